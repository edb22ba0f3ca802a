// The card table's downloads: card art, localised card-name pictures and archives, fetched from
// the download server by GET and saved in the writable folder.

#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "manager/StringManager.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "platform/SafePath.h"

namespace {

// Serves both as the folder below the writable folder and as the path appended to the download
// URL, so the two layouts must match. Names are appended directly, which is why it ends in a
// slash.
constexpr const char* kAvatarFolder = "ZQ/Image/avatar/";

// Gives an empty text while there is no game data or no common data; the callers then request the
// bare relative path. They append that path without a separator, so the URL has to end with its
// own slash.
std::string downloadUrl() {
    ZQUserGameData* game = GameContext::getCtx()->getZQUserGameData();
    ZQUserCommonData* common = game ? game->getZQUserCommonData() : nullptr;
    return common ? common->GetDownloadURL() : std::string();
}

// Looks the locale up on each call: with "Locale" giving "en" the result is "ZQ/en/Image/".
std::string localeImageFolder() {
    return "ZQ/" + StringManager::getStringManager()->getStringValue("Locale") + "/Image/";
}

// The single way an outcome reaches the caller. A request without a living target or without a
// selector ends here silently.
void report(const ZQcardInfoData::CardFileRequest& request, bool present) {
    engine::Ref* target = request.target.get();
    if (!target || !request.selector) return;
    // The request holds its target only weakly, so this strong reference keeps the object alive if
    // the callback drops the last other one.
    engine::RefPtr<engine::Ref> keep(target);
    (target->*request.selector)(present);
}

// The closure owns its copy of the request and captures no table object, so the handlers can be
// static and a reply does not depend on the table that sent it.
void send(const std::string& url, ZQcardInfoData::CardFileRequest request,
          void (*handler)(CCHttpData*, const ZQcardInfoData::CardFileRequest&)) {
    PictureDownload::request(url, nullptr, [request = std::move(request), handler](CCHttpData* data) {
        handler(data, request);
    });
}

// The slash test is added because a safe relative path may still name a subfolder: "a/b.png" is
// refused here, "b.png" passes.
bool plainFileName(const std::string& name) {
    return SafePath::isSafeRelative(name) && name.find('/') == std::string::npos;
}

// The image replies: folder is where the picture goes.
void saveImage(CCHttpData* data, const ZQcardInfoData::CardFileRequest& request, const std::string& folder) {
    const std::string url = PictureDownload::replyUrl(data);
    if (PictureDownload::failed(data) || data->size() <= 0) {
        PictureDownload::refused(url, PictureDownload::failed(data) ? "transport error" : "empty body");
        return report(request, false);
    }
    // The file name comes from the reply's URL, while request.name only helps to recognise the
    // picture type below.
    const std::string name = PictureDownload::cacheNameByLastSegment(url, folder);
    if (name.empty()) {
        PictureDownload::refused(url, "no plain file name");
        return report(request, false);
    }
    if (!PictureDownload::isPicture(data, false, request.name)) {
        PictureDownload::refused(url, "not a picture");
        return report(request, false);
    }
    if (!PictureDownload::store(data, name)) {
        PictureDownload::refused(url, "not written");
        return report(request, false);
    }
    report(request, true);
}

}  // namespace

bool ZQcardInfoData::downloadWithCardImageFileURL(const std::string& name, engine::Ref* target,
                                                  SEL_CardFileDownloaded selector) {
    CardFileRequest request{CardFileKind::CardImage, name, target, selector};
    // Refusals and cache hits call the selector before this function returns, so the caller must
    // be ready for its callback when it makes the call.
    if (!plainFileName(name)) {
        PictureDownload::refused(kAvatarFolder + name, "no plain file name");
        report(request, false);
        return true;
    }
    if (PictureDownload::cached(kAvatarFolder + name)) {
        report(request, true);
        return true;
    }
    // The URL is built from name rather than request.name, since request may already be moved from
    // when the first argument is evaluated.
    send(downloadUrl() + kAvatarFolder + name, std::move(request), &ZQcardInfoData::saveDownloadedCardImageFile);
    return true;
}

bool ZQcardInfoData::downloadWithCardNameImageFileURL(const std::string& name, engine::Ref* target,
                                                      SEL_CardFileDownloaded selector) {
    CardFileRequest request{CardFileKind::CardNameImage, name, target, selector};
    const std::string folder = localeImageFolder();
    // The second check covers the whole path, because the folder contains the locale text from the
    // string table.
    if (!plainFileName(name) || !SafePath::isSafeRelative(folder + name)) {
        PictureDownload::refused(folder + name, "no plain file name");
        report(request, false);
        return true;
    }
    if (PictureDownload::cached(folder + name)) {
        report(request, true);
        return true;
    }
    send(downloadUrl() + folder + name, std::move(request), &ZQcardInfoData::saveDownloadedCardNameImageFile);
    return true;
}

bool ZQcardInfoData::downloadWithZipFileURL(const std::string& path, engine::Ref* target,
                                            SEL_CardFileDownloaded selector) {
    CardFileRequest request{CardFileKind::Archive, path, target, selector};
    // Subfolders are allowed here, unlike for images, so only the path's safety is tested.
    if (!SafePath::isSafeRelative(path)) {
        PictureDownload::refused(path, "unsafe archive path");
        report(request, false);
        return true;
    }
    send(downloadUrl() + path, std::move(request), &ZQcardInfoData::saveDownloadedZipFile);
    return true;
}

void ZQcardInfoData::saveDownloadedCardImageFile(CCHttpData* data, const CardFileRequest& request) {
    saveImage(data, request, kAvatarFolder);
}

void ZQcardInfoData::saveDownloadedCardNameImageFile(CCHttpData* data, const CardFileRequest& request) {
    saveImage(data, request, localeImageFolder());
}

void ZQcardInfoData::saveDownloadedZipFile(CCHttpData* data, const CardFileRequest& request) {
    const std::string url = PictureDownload::replyUrl(data);
    // Stays null for a good body; otherwise the first failing test names the reason. The size test
    // must precede the text search, where a negative size cast to size_t would become a huge
    // length.
    const char* reason = nullptr;
    if (PictureDownload::failed(data))
        reason = "transport error";
    else if (data->size() <= 0)
        reason = "empty body";
    else if (std::string_view(data->bytes(), static_cast<std::size_t>(data->size())).find("404 Not Found") !=
             std::string_view::npos)
        reason = "not found page";
    else if (!SafePath::isSafeRelative(request.name))
        reason = "unsafe archive path";
    if (reason) {
        PictureDownload::refused(url, reason);
        return report(request, false);
    }
    if (!PictureDownload::store(data, request.name)) {
        PictureDownload::refused(url, "not written");
        return report(request, false);
    }
    report(request, true);
}
