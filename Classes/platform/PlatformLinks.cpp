/*
 * Sends the app's outgoing links and clipboard texts to the Java part as single events through the
 * env in use. Web addresses must pass isWebLink first, and a refused one is traced instead of
 * sent; store and clipboard texts go without that check.
 */
#include "platform/PlatformLinks.h"

#include <string>

#include "network/FormEncoding.h"
#include "network/ServerAddress.h"
#include "platform/BuildSettings.h"
#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"
#include "platform/PlatformTrace.h"

namespace {

constexpr const char* kBridge = "links";

// The event's answer is dropped, so callers cannot tell whether anything was sent.
void send(int channel, const char* text, int a) {
    PlatformEnv::current().sendJavaEvent(channel, text, a, 0, "");
}

}  // namespace

bool isWebLink(const char* url) { return url && ServerAddress::isWebLink(url); }

void redirectToMarket(const char* text, bool flag) {
    send(JavaChannel::kStorePage, text, flag ? 0 : 1);
}

void redirectToAppStoreOrMarket(const char* text, bool flag) {
    redirectToMarket(text, flag);
}

void redirectToCommunity(const char* url) {
    if (!isWebLink(url)) {
        platformRefused(kBridge, "redirectToCommunity", "not an http(s) address");
        return;
    }
    send(JavaChannel::kWebPage, url, 0);
}

void redirectToWeb(const char* url) {
    redirectToCommunity(url);
}

void redirectToHalvo(const char* url) {
    // Tested here as well as in redirectToHalvoCenter1vs1, because the url is copied into a string
    // below, which a null pointer would break.
    if (!isWebLink(url)) {
        platformRefused(kBridge, "redirectToHalvo", "not an http(s) address");
        return;
    }
    std::string link = url;
    // Starting with "&" continues an existing query: a url ending in "?id=7" goes out ending in
    // "?id=7&p1=...&p2=...".
    link += "&p1=";
    link += FormEncoding::percentEncode(PlatformEnv::current().socialAccountId());
    link += "&p2=";
    link += FormEncoding::percentEncode(BuildSettings::instance().displayVersion());
    redirectToHalvoCenter1vs1(link.c_str());
}

void redirectToHalvoCenter1vs1(const char* url) {
    if (!isWebLink(url)) {
        platformRefused(kBridge, "redirectToHalvoCenter1vs1", "not an http(s) address");
        return;
    }
    send(JavaChannel::kSupportPage, url, 0);
}

void redirectToClipBoard(const char* text) {
    send(JavaChannel::kClipboard, text, 0);
}

void redirectIDPWToClipBoard(const char* text) {
    redirectToClipBoard(text);
}
