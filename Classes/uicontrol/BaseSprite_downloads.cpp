// The picture loaders of BaseSprite: pictures from the writable cache, or fetched from the
// download server first.

#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "manager/UiGameEnv.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "platform/SafePath.h"
#include "uicontrol/BaseSprite.h"

namespace {

using PictureDownload::cached;
using PictureDownload::cacheNameByLastSegment;
using PictureDownload::cacheNameFromZQ;
using PictureDownload::failed;
using PictureDownload::isPicture;
using PictureDownload::refused;
using PictureDownload::replyUrl;
using PictureDownload::store;

constexpr const char* kAvatarFolder = "ZQ/Image/avatar/";

// One GET whose reply reaches handler on widget while the widget lives.
void request(BaseSprite* widget, const std::string& url, void (BaseSprite::*handler)(CCHttpData*)) {
    // Held weakly so that a pending download neither keeps the widget alive nor calls into a
    // destroyed one.
    engine::WeakRef<BaseSprite> weak(widget);
    PictureDownload::request(url, widget, [weak, handler](CCHttpData* data) {
        if (BaseSprite* live = weak.get()) (live->*handler)(data);
    });
}

std::string downloadUrl() {
    return UiGameEnv::current().downloadURL();
}

// Makes a short-lived sprite just to measure the picture. Gives 0 when it cannot be loaded.
float heightOfPicture(const std::string& fullPath) {
    engine::RefPtr<engine::Sprite> probe(engine::Sprite::create(fullPath));
    return probe ? probe->contentSize().height : 0;
}

}  // namespace

int BaseSprite::initWithDownloadedFileOrURL(const char* url, const char* reference) {
    if (!url || std::string_view(url).size() <= 2) return 1;
    const std::string address = url;
    if (address == "NULL") return 0;
    // Kept as a full path for the reply handler, which has no other way to learn it. Without a
    // reference it is emptied, so one left by an earlier call cannot set the size of this picture.
    m_strReferencePath = reference ? writablePath(reference) : std::string();
    const std::string name = cacheNameByLastSegment(address, kAvatarFolder);
    if (name.empty()) {
        refused(address, "no plain file name");
        return 1;
    }
    if (cached(name)) {
        // The target height has to be known before initWithFile replaces the content size. A
        // reference path shorter than 3 characters counts as none, and the present height is then
        // the target. With a reference 60 high and a picture 120 high both scales become 0.5,
        // which keeps the proportions.
        const float target =
            m_strReferencePath.size() >= 3 ? heightOfPicture(m_strReferencePath) : contentSize().height;
        const engine::Vec2 anchor = anchorPoint();
        if (initWithFile(name) && contentSize().height > 0) {
            setScaleX(target / contentSize().height);
            setScaleY(target / contentSize().height);
        }
        setAnchorPoint(anchor);
        return 1;
    }
    request(this, address, &BaseSprite::initWithDownloadedFile);
    return 1;
}

void BaseSprite::initWithDownloadedFile(CCHttpData* data) {
    if (failed(data)) return;
    const std::string url = replyUrl(data);
    const std::string name = cacheNameByLastSegment(url, kAvatarFolder);
    if (name.empty()) return refused(url, "no plain file name");
    if (!isPicture(data, false)) return refused(url, "not a picture");
    // The body goes to the cache first because the picture is then loaded from there by name, just
    // as a later call will find it.
    if (!store(data, name)) return refused(url, "not written");
    // Read before the load below, which changes the content size.
    const float before = contentSize().height;
    const float target = m_strReferencePath.size() >= 3 ? heightOfPicture(m_strReferencePath) : before;
    const engine::Vec2 anchor = anchorPoint();
    if (initWithFile(name) && contentSize().height > 0) {
        const float height = contentSize().height;
        setScaleX((m_fFixW != 0 ? m_fFixH : target) / height);
        setScaleY((m_fFixH != 0 ? m_fFixH : target) / height);
    }
    setAnchorPoint(anchor);
}

int BaseSprite::initWithDownloadedFaceFileOrURL(const std::string& file, const std::string& placeholder,
                                                engine::Ref* target, SEL_FaceLoaded selector) {
    // Set before the cache is tried, because a cached face reports within this same call. A newer
    // call replaces target and selector, so a reply still under way reports to the newer target.
    m_faceTarget.reset(target);
    m_faceSelector = selector;
    const bool safe = SafePath::isSafeRelative(file) && file.find('/') == std::string::npos;
    const std::string name = safe ? kAvatarFolder + file : std::string();
    // The selector runs here before the method returns, so the caller must be ready for it when it
    // makes the call.
    if (safe && cached(name)) {
        if (initWithFile(name)) recordShown(name);
        reportFace(true);
        return 1;
    }
    m_strPlaceholderPath = kAvatarFolder + placeholder;
    // The placeholder has to load before a download is started: when it cannot be shown, the
    // method ends with no request and no report.
    if (!initWithFile(m_strPlaceholderPath)) return 1;
    const std::string base = downloadUrl();
    // An empty base would leave an address without a server, so nothing is requested.
    if (!safe || base.empty()) {
        refused(base + kAvatarFolder + file, safe ? "no download URL" : "no plain file name");
        return 1;
    }
    request(this, base + name, &BaseSprite::initWithDownloadedFaceFile);
    return 1;
}

void BaseSprite::initWithDownloadedFaceFile(CCHttpData* data) {
    // Loads a picture while keeping the anchor and both scales, so a face that replaces its
    // placeholder stays where and as enlarged as the dialog set it, even if the initialiser resets
    // them.
    auto keepPlacing = [this](const std::string& path) {
        const engine::Vec2 anchor = anchorPoint();
        const float sx = scaleX(), sy = scaleY();
        initWithFile(path);
        setAnchorPoint(anchor);
        setScaleX(sx);
        setScaleY(sy);
    };
    // Decides who handles a failed transfer: with a live target and a selector the target is told
    // and the picture is left alone; otherwise the placeholder is loaded again.
    const bool hasCallback = m_faceTarget && m_faceSelector;
    if (failed(data)) {
        refused(replyUrl(data), "transport error");
        if (hasCallback) return reportFace(false);
        return keepPlacing(m_strPlaceholderPath);
    }
    const std::string url = replyUrl(data);
    const std::string name = cacheNameByLastSegment(url, kAvatarFolder);
    if (name.empty() || !isPicture(data, false) || !store(data, name)) {
        refused(url, name.empty() ? "no plain file name" : "not a picture");
        return reportFace(true);
    }
    // Shown before the report, so the target already sees the new picture and its size.
    keepPlacing(name);
    reportFace(true);
}

int BaseSprite::initWithDownloadedFileOrURL2(const char* path, SEL_PictureLoaded selector, engine::Ref* target,
                                             const char* placeholder) {
    if (!path || std::string_view(path).size() <= 2) return 1;
    m_completionSelector = selector;
    m_completionTarget.reset(target);
    const std::string given = path;
    // Cuts the path down to its cache name: "host/res/ZQ/Image/a.png" gives "ZQ/Image/a.png",
    // where the + 1 drops the leading slash. A path that begins with "ZQ/" has no slash before it
    // and is taken as it stands.
    const std::size_t at = given.find("/ZQ/");
    const std::string local = at != std::string::npos ? given.substr(at + 1) : given;
    if (SafePath::isSafeRelative(local) && cached(local)) {
        const engine::Vec2 anchor = anchorPoint();
        initWithFile(local);
        setAnchorPoint(anchor);
        reportCompletion();
        return 1;
    }
    // Fills the time until the reply; with a null placeholder the present picture stays.
    if (placeholder) {
        const engine::Vec2 anchor = anchorPoint();
        initWithFile(placeholder);
        setAnchorPoint(anchor);
    }
    std::string url = given;
    // Only a path that begins with "ZQ/" gets the server put in front; anything else is requested
    // as given.
    if (given.compare(0, 3, "ZQ/") == 0) url = downloadUrl() + given;
    request(this, url, &BaseSprite::initWithDownloadedFile2);
    return 1;
}

void BaseSprite::initWithDownloadedFile2(CCHttpData* data) {
    if (failed(data)) {
        refused(replyUrl(data), "transport error");
        return reportCompletion();
    }
    const std::string url = replyUrl(data);
    if (url.find("/ZQ/") == std::string::npos) return refused(url, "no ZQ folder in the URL");
    const std::string name = cacheNameFromZQ(url);
    if (name.empty()) {
        refused(url, "unsafe cache path");
        return reportCompletion();
    }
    if (!isPicture(data, true)) {
        refused(url, "not a picture");
        return reportCompletion();
    }
    if (!store(data, name)) {
        refused(url, "not written");
        return reportCompletion();
    }
    const engine::Vec2 anchor = anchorPoint();
    if (initWithFile(name) && contentSize().height > 0) {
        const float height = contentSize().height;
        if (m_fFixW != 0) setScaleX(m_fFixH / height);
        if (m_fFixH != 0) setScaleY(m_fFixH / height);
    }
    // Restored before the completion report, so the target finds the widget in its final placing.
    setAnchorPoint(anchor);
    reportCompletion();
}

void BaseSprite::reportFace(bool usable) {
    engine::Ref* target = m_faceTarget.get();
    if (!target || !m_faceSelector) return;
    // The selector may release the last reference to its own target, for instance by closing a
    // dialog. This extra reference keeps the object alive until the call has returned.
    engine::RefPtr<engine::Ref> keep(target);
    (target->*m_faceSelector)(usable);
}

void BaseSprite::reportCompletion() {
    engine::Ref* target = m_completionTarget.get();
    if (!target || !m_completionSelector) return;
    // Holds the target through the call, for the same reason as in reportFace.
    engine::RefPtr<engine::Ref> keep(target);
    (target->*m_completionSelector)();
}
