/*
 * Fetches files by URL and decides what may be kept. A request goes out through the shared
 * transport with a Relay as its target, and the reply comes back to the handler through that
 * Relay. The other functions are separate steps for the handler: test the reply, derive a cache
 * name, check the body, store it. They keep no state between calls.
 */
#include "network/PictureDownload.h"

#include <utility>

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Trace.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "platform/SafePath.h"

namespace PictureDownload {
namespace {

// Hands a download's reply to its handler while the owner lives. The transport retains the
// relay, never the owner, so a closed screen is freed at once and its reply goes nowhere.
class Relay : public engine::Ref {
 public:
    // A WeakRef reads null both for "no owner given" and for "owner gone"; watched_ remembers
    // which it was, so a request without an owner still gets its reply.
    Relay(engine::Ref* owner, std::function<void(CCHttpData*)> handler)
        : owner_(owner), watched_(owner != nullptr), handler_(std::move(handler)) {}

    void onReply(CCHttpData* data) {
        engine::RefPtr<engine::Ref> keep(owner_.get());  // the handler may release the owner
        if (watched_ && !keep) {
            engine::trace::emit("picture_download_dropped", {{"url", replyUrl(data)}, {"reason", "caller gone"}});
            return;
        }
        if (handler_) handler_(data);
    }

 private:
    engine::WeakRef<engine::Ref> owner_;
    bool watched_;
    std::function<void(CCHttpData*)> handler_;
};

// The view points into the reply's own buffer, so it must not outlive data, and data must not be
// null.
std::string_view bodyOf(const CCHttpData* data) {
    return std::string_view(data->bytes(), static_cast<std::size_t>(data->size()));
}

}  // namespace

void request(const std::string& url, engine::Ref* owner, std::function<void(CCHttpData*)> handler) {
    engine::trace::emit("picture_download_asked", {{"url", url}});
    auto* relay = new Relay(owner, std::move(handler));
    // Gives the creation reference to the autorelease pool, so the transport's own retain is what
    // carries the relay on to the reply.
    relay->autorelease();
    CCAsyncHttp::sharedAsyncHttp()->reqHttpAsync(url, "", relay, httpreply_selector(Relay::onReply), kConnectTimeout,
                                                 kLowSpeedTime, CCAsyncHttp::ReplyKind::Download);
}

bool failed(const CCHttpData* data) { return !data || data->getResult() != 0; }

std::string replyUrl(const CCHttpData* data) { return data && data->url() ? data->url() : ""; }

bool cached(const std::string& path) {
    return !path.empty() && engine::FileSystem::instance().exists(engine::FileSystem::instance().writableRoot() + path);
}

std::string cacheNameByLastSegment(const std::string& url, const std::string& folder) {
    const std::size_t slash = url.rfind('/');
    const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    if (!SafePath::isSafeRelative(name) || name.find('/') != std::string::npos) return "";
    return folder + name;
}

std::string cacheNameFromZQ(const std::string& url) {
    const std::size_t at = url.find("/ZQ/");
    if (at == std::string::npos) return "";
    const std::string rest = url.substr(at + 4);
    if (!SafePath::isSafeRelative(rest)) return "";
    return "ZQ/" + rest;
}

PictureKind sniff(std::string_view body, bool allowExif, std::string_view nameHint) {
    // The length tests come first because substr throws when it starts past the end. A signature
    // outranks the name: a PNG body called "x.jpg" is Png.
    if (body.size() >= 8 && body.substr(1, 3) == "PNG") return PictureKind::Png;
    if (body.size() >= 10 && (body.substr(6, 4) == "JFIF" || (allowExif && body.substr(6, 4) == "Exif")))
        return PictureKind::Jpeg;
    if (nameHint.find(".png") != std::string_view::npos) return PictureKind::Png;
    if (nameHint.find(".jpg") != std::string_view::npos) return PictureKind::Jpeg;
    return PictureKind::None;
}

bool isPicture(const CCHttpData* data, bool allowExif, std::string_view nameHint) {
    // A size below zero would turn into a huge length in bodyOf, so it is refused here.
    if (!data || data->size() <= 0) return false;
    const std::string_view body = bodyOf(data);
    if (sniff(body, allowExif, nameHint) == PictureKind::None) return false;
    // A name hint alone gets past sniff, so decoding has the last word; the decoded image is then
    // dropped.
    engine::RefPtr<engine::Image> image(engine::Image::create());
    return image && image->initWithImageData(body.data(), body.size());
}

bool store(const CCHttpData* data, const std::string& name) {
    // Writes whatever bytes the reply holds: failed and, for pictures, isPicture are for the
    // caller to ask first.
    if (!data || !engine::FileSystem::instance().write(name, bodyOf(data))) return false;
    engine::trace::emit("picture_download_saved", {{"url", replyUrl(data)}, {"path", name}});
    return true;
}

void refused(const std::string& url, const char* reason) {
    engine::trace::emit("picture_download_refused", {{"url", url}, {"reason", reason}});
}

}  // namespace PictureDownload
