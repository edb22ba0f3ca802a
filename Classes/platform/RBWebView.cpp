/*
 * Asks the Java part to show, reload or close a web page over a rectangle given in design units.
 * showWebView and updateURL test the address first; showBody then scales the rectangle and writes
 * it as JSON for the show event. No page state is kept here, so removeWebView sends its event
 * whether or not a page is open.
 */
#include "platform/RBWebView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"
#include "platform/PlatformJson.h"
#include "platform/PlatformLinks.h"
#include "platform/PlatformTrace.h"

namespace {

constexpr const char* kBridge = "webview";

// value × scale cut toward zero; a value that is not a number, or does not fit an int, is held
// at 0 or at the int's range instead of being converted out of range.
int toPixels(float value, double scale) {
    const double pixels = static_cast<double>(value) * scale;
    // NaN answers false to both range tests below and would reach the cast, where converting it to
    // int is undefined.
    if (std::isnan(pixels)) return 0;
    if (pixels >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (pixels <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(pixels);
}

}  // namespace

RBWebView* RBWebView::sharedWebView() {
    static engine::RefPtr<RBWebView> instance;
    if (!instance) {
        instance = engine::RefPtr<RBWebView>::adopt(new RBWebView());
        instance->init();
    }
    return instance.get();
}

double RBWebView::screenScale() {
    const engine::Size& frame = engine::Director::instance().glView().frameSize();
    // The smaller ratio keeps the whole design frame within the screen: a 1080 by 1920 frame gives
    // min(1.6875, 2.0) = 1.6875, so x = 100 is sent as 168.
    return std::min(static_cast<double>(frame.width) / 640.0, static_cast<double>(frame.height) / 960.0);
}

std::string RBWebView::showBody(const char* url, float x, float y, float width, float height) {
    const double scale = screenScale();
    Json::Value body(Json::objectValue);
    body["url"] = url ? url : "";
    body["x"] = std::to_string(toPixels(x, scale));
    body["y"] = std::to_string(toPixels(y, scale));
    body["width"] = std::to_string(toPixels(width, scale));
    body["height"] = std::to_string(toPixels(height, scale));
    return writePlatformJson(body);
}

void RBWebView::showWebView(const char* url, float x, float y, float width, float height) {
    if (!isWebLink(url)) {
        platformRefused(kBridge, "showWebView", "not an http(s) address");
        return;
    }
    // The local string keeps the text alive for the whole call that gets its c_str().
    const std::string body = showBody(url, x, y, width, height);
    PlatformEnv::current().sendJavaEvent(JavaChannel::kWebViewShow, body.c_str(), 0, 0, "");
}

void RBWebView::updateURL(const char* url) {
    if (!isWebLink(url)) {
        platformRefused(kBridge, "updateURL", "not an http(s) address");
        return;
    }
    PlatformEnv::current().sendJavaEvent(JavaChannel::kWebViewLoad, url, 0, 0, "");
}

void RBWebView::removeWebView() {
    PlatformEnv::current().sendJavaEvent(JavaChannel::kWebViewClose, "", 0, 0, "");
}
