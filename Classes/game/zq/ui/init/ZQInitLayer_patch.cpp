// The init layer's data-update phase: the patch-list reply, the patch-list document, the card
// archives and the patch files, then the hand-over to scene 2.

#include <tinyxml.h>
#include <json/value.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQZipFileDownloadListData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "network/ServerAddress.h"
#include "platform/ArchiveCheck.h"
#include "platform/CCPackFileSystem.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/SafePath.h"
#include "platform/Timer.h"
#include "uicontrol/BaseDialog.h"

using screenkit::gameData;
using screenkit::text;

namespace {

constexpr const char* kPatchListFile = "patchlist.xml";
constexpr const char* kUpdateDataImage = "ZQ/%s/Image/ZQ_Text_UpdateData.png";
constexpr const char* kCheckNewDataImage = "ZQ/%s/Image/ZQ_Text_CheckNewData.png";
constexpr int kConnectTimeoutSeconds = 10;
constexpr int kLowSpeedSeconds = 15;
// A patch-list document of this many characters or fewer is no list: the one in hand stands.
constexpr std::size_t kShortestPatchList = 20;

// Names are appended to this without a separator, so the address must end in a slash. Without game
// data the result is empty.
std::string downloadBase() {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->GetDownloadURL() : std::string();
}

// A transfer that brought nothing usable: no reply, a failed transfer, or no bytes.
bool failedTransfer(const CCHttpData* reply) {
    return !reply || reply->getResult() != 0 || reply->size() <= 0;
}

// Expects a reply that failedTransfer has let through, as it reads the bytes without a null test.
// It catches an error page that arrives as a successful transfer and would otherwise be saved as
// the file.
bool holdsNotFound(const CCHttpData* reply) {
    return std::string_view(reply->bytes(), static_cast<std::size_t>(reply->size())).find("404 Not Found") !=
           std::string_view::npos;
}

// A whole decimal number (an optional sign and digits only) in the int range.
bool decimal(const char* text, int& value) {
    if (!text || !*text) return false;
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    if (!*digits) return false;
    long long n = 0;
    for (const char* c = digits; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        n = n * 10 + (*c - '0');
        // Checked after every digit, so n stays small enough for the next step however long the
        // text is. 2147483647 passes and 2147483648 does not; value is untouched when the result
        // is false.
        if (n > 0x7fffffffLL) return false;
    }
    value = static_cast<int>(*text == '-' ? -n : n);
    return true;
}

void download(const std::string& url, engine::Ref* target, SEL_HttpReply selector) {
    CCAsyncHttp::sharedAsyncHttp()->reqHttpAsync(url, "", target, selector, kConnectTimeoutSeconds,
                                                 kLowSpeedSeconds, CCAsyncHttp::ReplyKind::Download);
}

}  // namespace

void ZQInitLayer::showStatusImage(const char* pattern) {
    auto* status = screenkit::child<engine::Sprite>(m_pFrame, kStatusImageTag);
    if (!status) return;
    std::string path(pattern);
    if (const std::size_t at = path.find("%s"); at != std::string::npos)
        path.replace(at, 2, text("Locale"));
    status->initWithFile(path);
}

void ZQInitLayer::res_patchlist(CCHttpData* reply) {
    Json::Value answer;
    if (!sortReply("patchlist", reply, kRetryPatchList, answer)) return;
    m_bPatchListAnswered = true;
    const Json::Value& serverTime = JsonRead::member(answer, "servertime");
    // Without a server time 0 is kept, and readPatchList then takes bundles whatever their
    // patchtime.
    m_tServerTime = serverTime.isNull() ? 0 : Timer::convertString2time_t(JsonRead::text(serverTime));
    ZQUserGameData* game = gameData();
    const std::string url = JsonRead::text(JsonRead::member(answer, "wstrDownloadURL"));
    // Downloads are written into the game's storage: only an address the game may use becomes
    // the download base; otherwise the one in hand stays.
    if (ServerAddress::isUsableServerAddress(url)) {
        if (game) game->getZQUserCommonData()->SetDownloadURL(url);
    } else {
        engine::trace::emit("server_address_refused", {{"use", "download"}, {"url", url}});
    }
    download(downloadBase() + kPatchListFile, this, httpreply_selector(ZQInitLayer::res_get_patchXmlfile));
}

// Each failure shows a popup with kRetryPatchList and stops here; the other ways through all end
// in startCardDownload.
void ZQInitLayer::res_get_patchXmlfile(CCHttpData* reply) {
    if (failedTransfer(reply)) {
        engine::trace::emit("init_check", {{"step", "patchlist.xml"}, {"outcome", "network_error"}});
        showErrorPopup(text("NetworkDisconnect"), kRetryPatchList);
        return;
    }
    if (holdsNotFound(reply)) {
        engine::trace::emit("init_check", {{"step", "patchlist.xml"}, {"outcome", "not_found"}});
        showErrorPopup(text("WebError"), kRetryPatchList);
        return;
    }
    const std::string body(reply->bytes(), std::strlen(reply->bytes()));
    if (body.size() > kShortestPatchList) {
        // readPatchList reads the list back from the file by name, so the write has to come first.
        const std::string saved = engine::FileSystem::instance().writableRoot() + kPatchListFile;
        if (engine::Status written = engine::AtomicFile::write(saved, body); !written) {
            engine::trace::emit("init_patch_list_not_saved", {{"reason", written.reason()}});
        }
        if (!readPatchList()) {
            engine::trace::emit("init_check", {{"step", "patchlist.xml"}, {"outcome", "unreadable"}});
            showErrorPopup(text("WebError"), kRetryPatchList);
            return;
        }
    } else {
        // A body of 20 characters ends up here and one of 21 is read; m_vecPatchList is left as it
        // was.
        engine::trace::emit("init_patch_list", {{"short", true}, {"files", m_vecPatchList.size()}});
    }
    startCardDownload();
}

// Rebuilds the list of files from the bundles newer than the stored version. False means that no
// document with a patchlist root could be read; a list with nothing new gives true and no files,
// and the start goes on without patches.
bool ZQInitLayer::readPatchList() {
    m_vecPatchList.clear();
    m_mapPatch.clear();
    ZQUserGameData* game = gameData();
    const char* local = game ? game->getCharValue("DataVersion") : nullptr;
    // A missing DataVersion counts as 0, so every bundle numbered 1 or higher is new.
    const int low = local ? std::atoi(local) : 0;
    int high = 0;
    std::string taken;
    std::unique_ptr<TiXmlDocument> document = GameContext::getCtx()->getXmlDocWithFile(kPatchListFile, true, false);
    const TiXmlElement* root = document && !document->Error() ? document->FirstChildElement("patchlist") : nullptr;
    if (!root) return false;
    const TiXmlElement* first = root ? root->FirstChildElement("bundle") : nullptr;
    for (const TiXmlElement* bundle = first; bundle; bundle = bundle->NextSiblingElement()) {
        const char* patchTime = bundle->Attribute("patchtime");
        const Timer::Time due = patchTime ? Timer::convertString2time_t(patchTime) : 0;
        // A bundle is held back only when both times are known: due at 2000 with a server time of
        // 1500 it is skipped, while at 2000 or with no server time it goes on to the version test.
        if (due > 0 && m_tServerTime > 0 && m_tServerTime < due) continue;
        const char* versionText = bundle->Attribute("version");
        int version = 0;
        if (!decimal(versionText, version) || version <= low) continue;
        // A lower bundle listed after a higher one is not taken.
        if (version < high) continue;
        // An equal version gets this far, so one version may be spread over several bundles. With
        // 3 stored and 4, 6, 5, 6 listed, the bundles 4, 6 and 6 are taken and the target becomes
        // 6.
        high = version;
        m_strTargetVersion = versionText;
        if (!taken.empty()) taken += ",";
        taken += versionText;
        // A bundle with a patchtime has its files under a folder named after its version: path
        // a.png in version 7 is fetched from 7/a.png but still stored as a.png.
        const std::string prefix = due > 0 ? std::string(versionText) + "/" : std::string();
        for (const TiXmlElement* file = bundle->FirstChildElement("file"); file; file = file->NextSiblingElement()) {
            const char* path = file->Attribute("path");
            if (!path) continue;
            // The path names both the place below the download URL and the file written into
            // the game's storage: one that could lead out of either, or that names a file the
            // game keeps itself (the store, the settings, the secrets), is not taken.
            if (!SafePath::isSafeRelative(path) || SafePath::isReservedName(path)) {
                engine::trace::emit("init_patch_refused", {{"path", path}, {"bundle", versionText}});
                continue;
            }
            // Keyed by path, so a file in several bundles is fetched once. As the versions taken
            // never fall along the way, the entry left standing is from the highest one: a.png in
            // 4 and 6 comes from 6.
            m_mapPatch[path] = ST_PATHINFO{version, prefix + path, path};
        }
    }
    for (const auto& entry : m_mapPatch) m_vecPatchList.push_back(entry.second);
    m_iPatchCount = static_cast<int>(m_vecPatchList.size());
    engine::trace::emit("init_patch_list",
                        {{"bundles", taken}, {"files", m_iPatchCount}, {"target", m_strTargetVersion}});
    return true;
}

// Card archives come before the patch files. Without any to fetch this goes straight to
// downloadPatchFileURL; otherwise cardZipDownloadCallback does so after the last one.
void ZQInitLayer::startCardDownload() {
    m_vecCardZip.clear();
    ZQUserGameData* game = gameData();
    ZQZipFileDownloadListData* list = game ? game->getZQZipFileDownloadListData() : nullptr;
    showStatusImage(kUpdateDataImage);
    if (list && list->IsNeedDownload() && !list->getDownloadFilenameList().empty()) {
        m_vecCardZip = list->getDownloadFilenameList();
        m_iCardZipIndex = 0;
        for (int tag : {kInstallBackTag, kInstallTextTag}) {
            if (engine::Node* node = m_pFrame ? m_pFrame->childByTag(tag) : nullptr) node->setVisible(true);
        }
        scheduleOnce(&ZQInitLayer::schedule_CardZipDownload, 0);
        return;
    }
    downloadPatchFileURL();
}

void ZQInitLayer::schedule_CardZipDownload(float) {
    unschedule(&ZQInitLayer::schedule_CardZipDownload);
    // Also guarantees that count below is not zero.
    if (m_iCardZipIndex < 0 || m_iCardZipIndex >= static_cast<int>(m_vecCardZip.size())) return;
    // Polls the transfer's byte counts until cardZipDownloadCallback unschedules it.
    schedule(&ZQInitLayer::schedule_DownloadProgess);
    const int count = static_cast<int>(m_vecCardZip.size());
    // Counts finished archives, not bytes: with index 1 of 4 it shows 25%.
    setProgressText(std::to_string(m_iCardZipIndex * 100 / count) + "%");
    m_strShownDownload.clear();
    // The card table fetches the archive from the download URL and writes it, atomically, under
    // its name below the writable folder; the outcome comes back to cardZipDownloadCallback.
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->getZQcardInfoData()->downloadWithZipFileURL(
        m_vecCardZip[m_iCardZipIndex], this,
        static_cast<SEL_CardFileDownloaded>(&ZQInitLayer::cardZipDownloadCallback));
}

// The transfer's own percentage only decides whether there is something to show; the figure
// displayed is again that of finished archives. With index 1 of 4 and 51200 of 204800 bytes the
// label reads 25% (50.0KB/200.0KB).
void ZQInitLayer::schedule_DownloadProgess(float) {
    const int percent = CCAsyncHttp::sharedAsyncHttp()->downloadProgress();
    if (percent < 1 || percent > 99 || m_vecCardZip.empty()) return;
    const double received = std::max(0.0, CCAsyncHttp::m_CurrentToDownload.load(std::memory_order_relaxed));
    const double expected = std::max(0.0, CCAsyncHttp::m_TotalToDownload.load(std::memory_order_relaxed));
    const int done = m_iCardZipIndex * 100 / static_cast<int>(m_vecCardZip.size());
    const std::string shown = SafeFormat::format("%d%% (%.1fKB/%.1fKB)", done, received / 1024, expected / 1024);
    if (shown == m_strShownDownload) return;
    m_strShownDownload = shown;
    setProgressText(shown);
    engine::trace::emit("init_download_progress", {{"text", shown}});
}

void ZQInitLayer::cardZipDownloadCallback(bool ok) {
    unschedule(&ZQInitLayer::schedule_DownloadProgess);
    const std::string name = m_iCardZipIndex < static_cast<int>(m_vecCardZip.size()) ? m_vecCardZip[m_iCardZipIndex]
                                                                                     : std::string();
    const std::string root = engine::FileSystem::instance().writableRoot();
    if (ok) {
        // An archive that does not unpack is neither blanked nor stamped: the retry fetches it
        // again, and so does the next start.
        const std::string archive = root + name;
        // From here ok stands for the unpacking, so a broken archive takes the same popup and
        // retry as a failed download. The index has not moved, which leaves the retry at this
        // archive.
        ok = CCWriteableFileSystem::ExtractZip(archive, root);
        if (ok) {
            // A failure to delete the archive, or of finalizeStep, is only traced: the contents
            // are already unpacked and the update goes on.
            if (!CCWriteableFileSystem::delFile(archive)) engine::trace::emit("init_card_archive_kept", {{"name", name}});
            if (!CCWriteableFileSystem::finalizeStep()) engine::trace::emit("install_not_stamped", {});
        }
    }
    engine::trace::emit("init_card_archive", {{"name", name}, {"outcome", ok ? "unpacked" : "failed"}});
    if (!ok) {
        showErrorPopup(text("SNSRequestFail"), kRetryCardArchive);
        return;
    }
    // The size is cast before 1 is taken off, so an empty list gives -1 rather than a huge
    // unsigned number.
    if (m_iCardZipIndex < static_cast<int>(m_vecCardZip.size()) - 1) {
        ++m_iCardZipIndex;
        scheduleOnce(&ZQInitLayer::schedule_CardZipDownload, 0);
        return;
    }
    // Reported only after the last archive is unpacked; a failure on the way returns above without
    // it.
    if (ZQUserGameData* game = gameData()) game->getZQZipFileDownloadListData()->DownloadComplete();
    showStatusImage(kCheckNewDataImage);
    downloadPatchFileURL();
}

// Fetches one file per call. saveDownloadedPatchFile advances the index and calls again, and once
// the index reaches the end, or at once for an empty list, handOver follows.
void ZQInitLayer::downloadPatchFileURL() {
    if (m_iPatchIndex < m_iPatchCount && m_iPatchIndex < static_cast<int>(m_vecPatchList.size())) {
        download(downloadBase() + m_vecPatchList[m_iPatchIndex].urlPath, this,
                 httpreply_selector(ZQInitLayer::saveDownloadedPatchFile));
        return;
    }
    handOver();
}

void ZQInitLayer::saveDownloadedPatchFile(CCHttpData* reply) {
    if (m_iPatchIndex >= static_cast<int>(m_vecPatchList.size())) return;
    const ST_PATHINFO& entry = m_vecPatchList[m_iPatchIndex];
    // An empty body is a failed download too: writing it would leave an empty file that later
    // starts take for the patched one.
    if (failedTransfer(reply)) {
        engine::trace::emit("init_patch_file", {{"path", entry.localPath}, {"outcome", "failed"}});
        showErrorPopup(text("SNSRequestFail"), kRetryPatchFile);
        return;
    }
    if (holdsNotFound(reply)) {
        engine::trace::emit("init_patch_file", {{"path", entry.localPath}, {"outcome", "not_found"}});
        showErrorPopup(SafeFormat::format("patch err :%s", entry.urlPath), kRetryPatchFile);
        return;
    }
    // Counts the files before this one, rounded down: index 3 of 8 gives 37%.
    setProgressText(std::to_string(m_iPatchCount > 0 ? m_iPatchIndex * 100 / m_iPatchCount : 0) + "%");
    const std::string root = engine::FileSystem::instance().writableRoot();
    // The path was already checked in readPatchList; join decides again at the point of writing,
    // and an empty result means refused.
    const std::optional<std::string> path = SafePath::join(root, entry.localPath);
    const std::string_view bytes(reply->bytes(), static_cast<std::size_t>(reply->size()));
    // Starts as the failure, so that a branch which saves nothing leaves a fitting word. It also
    // selects the popup below.
    const char* outcome = path ? "not_saved" : "refused";
    if (path) {
        const std::size_t slash = path->rfind('/');
        if (!CCWriteableFileSystem::mkdir_recur(path->substr(0, slash), 0755)) {
            // outcome stays "not_saved"
        } else if (ArchiveCheck::isArchiveName(entry.localPath)) {
            // A truncated or garbled archive is never kept: once the version is stamped, later
            // starts would not fetch it again.
            const ArchiveCheck::Written kept = ArchiveCheck::writeChecked(*path, bytes);
            if (kept.kept()) {
                outcome = "saved";
            } else if (kept.outcome == ArchiveCheck::Written::Outcome::Broken) {
                outcome = "broken";
                engine::trace::emit("init_archive_refused", {{"path", entry.localPath}, {"reason", kept.reason}});
            }
        } else if (engine::AtomicFile::write(*path, bytes)) {
            outcome = "saved";
        }
    }
    engine::trace::emit("init_patch_file", {{"path", entry.localPath}, {"outcome", outcome}});
    // Compared through string_view, because == on two const char* would compare addresses. These
    // two outcomes get the request popup, while not_saved is a storage problem and gets the
    // storage popup.
    if (std::string_view(outcome) == "broken" || std::string_view(outcome) == "refused") {
        // Nothing is kept; the retry fetches it again.
        showErrorPopup(text("SNSRequestFail"), kRetryPatchFile);
        return;
    }
    if (std::string_view(outcome) != "saved") {
        showStoragePopup(entry.localPath, kRetryPatchFile);
        return;
    }
    // Moves on only once the file is saved, so every failure above leaves the index on this file
    // for the retry.
    ++m_iPatchIndex;
    downloadPatchFileURL();
}

void ZQInitLayer::handOver() {
    if (m_bHandedOver) return;
    // Set before the work starts, so that a second call cannot create the scene again.
    m_bHandedOver = true;
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* game = context->getZQUserGameData();
    // Written only now, when the whole list has been gone through. An update broken off earlier
    // keeps the old number, and readPatchList finds the same bundles new at the next start.
    if (game) game->setCharValue("DataVersion", m_strTargetVersion);
    // Loaded a second time after CreateLoadingUI, since the patch files may have replaced the
    // tables.
    StringManager::getStringManager()->initData(m_strStringPath, true);
    if (game) game->initXmData();
    context->setZQCardManager(new ZQCardData());
    if (m_pFrame) {
        // With the touch areas gone the tips and the guide no longer react to touches while the
        // scenes change.
        for (int tag : {kTipAreaTag, kBubbleAreaTag, kGirlAreaTag}) {
            if (engine::Node* area = m_pFrame->childByTag(tag)) m_pFrame->removeChild(area, true);
        }
    }
    showStatusImage(kBlankImage);
    engine::trace::emit("init_hand_over", {{"data_version", m_strTargetVersion}});
    // Comes last: nothing here uses the layer once the new scene has been created and run.
    context->CreateScene(2);
    context->RunScene();
}
