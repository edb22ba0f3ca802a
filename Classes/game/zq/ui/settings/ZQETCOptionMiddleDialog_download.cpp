// The option screen's full download: every option archive, or every card picture, one file a frame.

#include <string>

#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/settings/SettingsKit.h"
#include "game/zq/ui/settings/ZQETCOptionMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/SafePath.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;

namespace {

constexpr const char* kOfferPopup = "ZQDefualtPopup3.xml";
constexpr const char* kProgressPopup = "ZQNetworkDownloading.xml";
constexpr const char* kPlainPopup = "ZQDefualtPopup.xml";
constexpr int kFileCounter = 400;
constexpr int kPercentCounter = 401;
// These two ids must equal the constants of the same name beside menuPopupCallback, which switches
// on them. If they differ, the buttons only close their popup.
constexpr int kPopupStartDownload = 131;
constexpr int kPopupCancelDownload = 107;

// Starts a counter at 0 with the given maximum: 12 files give 0 of 12. A popup layout without the
// counter is accepted, and nothing is set.
void prepareCounter(BaseCounter* counter, const char* format, int maximum) {
    if (!counter) return;
    counter->setTextFormat(format);
    counter->setFromValue(0);
    counter->setToValue(0);
    counter->setMaxValue(maximum);
    counter->updateValue(0);
}

}  // namespace

// The layout's button 106 is given the id 131, which leads menuPopupCallback to startFullDownload.
// Its other button keeps its id and just closes the offer.
void ZQETCOptionMiddleDialog::offerFullDownload() {
    screenkit::openPopup(settings::popupParent(this),
                         screenkit::PopupDescription(kOfferPopup)
                             .withText(screenkit::text("FullVersionDownLoad"))
                             .withButton(106, kPopupStartDownload)
                             .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback)));
}

// Takes the top popup to be the progress popup, which holds only during a download; otherwise it
// gives null, so that showCounter does not write into some other popup.
PopupDialog* ZQETCOptionMiddleDialog::progressPopup() const {
    PopupDialog* top = LayoutManager::getLayoutManager()->getTopPopupDialog();
    return m_bDownloading ? top : nullptr;
}

void ZQETCOptionMiddleDialog::showCounter(int tag, int value) const {
    if (auto* counter = screenkit::child<BaseCounter>(progressPopup(), tag)) counter->updateValue(value);
}

void ZQETCOptionMiddleDialog::startFullDownload() {
    // A second yes while files are being fetched must not rebuild the list that the index points
    // into.
    if (m_bDownloading) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The offer has to go before the progress popup opens, or the removal would hit the new one.
    layouts->removePriorityPopupDialog(settings::popupParent(this));
    PopupDialog* popup = screenkit::openPopup(
        settings::popupParent(this), screenkit::PopupDescription(kProgressPopup)
                                         .withText(screenkit::text("FullVersionDownLoading"))
                                         .withButton(105, kPopupCancelDownload)
                                         .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback)));
    // Uses the popup pointer directly, as progressPopup still gives null until m_bDownloading is
    // set further down.
    prepareCounter(screenkit::child<BaseCounter>(popup, kPercentCounter), "%d %%", 100);

    m_vecDownloadFiles.clear();
    m_bZipMode = false;
    if (ZQUserGameData* game = gameData()) {
        ZQOptionZipFileDownloadListData* archives = game->getZQOptionZipFileDownloadListData();
        // An archive fetched before is not fetched again; with none left the card pictures are.
        const std::vector<std::string> names = archives->getDownloadFilenameList();
        // The two vectors run in parallel. With a, b and c listed and b already fetched, the files
        // are a and c and the rows 0 and 2, so the place in the download is not the row in the
        // list.
        m_vecArchiveRows.clear();
        for (std::size_t row = 0; row < names.size(); ++row) {
            if (!archives->IsNeedDownload(static_cast<int>(row))) continue;
            m_vecDownloadFiles.push_back(names[row]);
            m_vecArchiveRows.push_back(static_cast<int>(row));
        }
        // Zip mode needs both the permission and at least one archive left. Otherwise the
        // collected names are dropped, and the card pictures take their place below.
        m_bZipMode = archives->IsEnableZipDownload() && !m_vecDownloadFiles.empty();
        if (!m_bZipMode) m_vecDownloadFiles.clear();
    }
    // Also reached without user data, as the picture names were copied when the screen was built.
    if (!m_bZipMode) m_vecDownloadFiles = m_vecCardImages;
    m_nDownloadTotal = static_cast<int>(m_vecDownloadFiles.size());
    m_nDownloadIndex = 0;
    // Has to be set before the first step runs, since the step returns at once while it is false.
    m_bDownloading = true;
    prepareCounter(screenkit::child<BaseCounter>(popup, kFileCounter), "%d / %d", m_nDownloadTotal);
    engine::trace::emit("option_download", {{"state", "started"},
                                            {"mode", m_bZipMode ? "zip" : "card"},
                                            {"index", 0},
                                            {"total", m_nDownloadTotal},
                                            {"name", ""}});
    // Nothing to fetch: the popup stays until its button cancels it.
    if (m_nDownloadTotal == 0) return;
    // The first fetch waits for the next frame, while the progress reader runs every frame until
    // the download is finished or cancelled.
    scheduleOnce(&ZQETCOptionMiddleDialog::schedule_downloadStep, 0);
    schedule(&ZQETCOptionMiddleDialog::schedule_downloadProgress);
}

void ZQETCOptionMiddleDialog::schedule_downloadStep(float) {
    if (!m_bDownloading || m_nDownloadIndex >= m_nDownloadTotal) return;
    showCounter(kFileCounter, m_nDownloadIndex);
    // The percentage has to be put back to 0 here for each file, because schedule_downloadProgress
    // skips 0 and would leave the last file's figure standing.
    showCounter(kPercentCounter, 0);
    const std::string& name = m_vecDownloadFiles[static_cast<std::size_t>(m_nDownloadIndex)];
    engine::trace::emit("option_download", {{"state", "fetching"},
                                            {"mode", m_bZipMode ? "zip" : "card"},
                                            {"index", m_nDownloadIndex},
                                            {"total", m_nDownloadTotal},
                                            {"name", name}});
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    // The user data takes the callback as a general selector, so the member pointer is cast to
    // that type. downloadCallback must keep its single bool parameter for this to compile.
    const auto done = static_cast<SEL_CardFileDownloaded>(&ZQETCOptionMiddleDialog::downloadCallback);
    if (m_bZipMode)
        cards->downloadWithZipFileURL(name, this, done);
    else
        cards->downloadWithCardImageFileURL(name, this, done);
}

void ZQETCOptionMiddleDialog::schedule_downloadProgress(float) {
    const int percent = CCAsyncHttp::sharedAsyncHttp()->downloadProgress();
    // Only 1 to 99 is shown: 57 is written, while 0 and 100 leave the counter as it is.
    if (percent >= 1 && percent <= 99) showCounter(kPercentCounter, percent);
}

void ZQETCOptionMiddleDialog::downloadCallback(bool ok) {
    // A cancelled download hears nothing more.
    if (!m_bDownloading) return;
    showCounter(kFileCounter, m_nDownloadIndex);
    const std::string name = m_vecDownloadFiles[static_cast<std::size_t>(m_nDownloadIndex)];
    // One failed file ends the whole download, and the files after it are not tried.
    if (!ok) {
        finishDownload(false, "download");
        return;
    }
    if (m_bZipMode) {
        // The list's names were refused unless they were plain relative paths; the join holds
        // the archive below the writable folder all the same, and the extraction holds every
        // entry below it. An archive that does not unpack is neither blanked nor stamped.
        const std::string root = engine::FileSystem::instance().writableRoot();
        const std::optional<std::string> archive = SafePath::join(root, name);
        // The path is tested first, so it is not used when the join gave none. Entries are
        // unpacked from the writable root, not from the archive's own folder.
        if (!archive || !CCWriteableFileSystem::ExtractZip(*archive, root)) {
            finishDownload(false, "extract");
            return;
        }
        // The archive is deleted only after it has been unpacked. A failed deletion or stamp is
        // just traced, and the download goes on.
        if (!CCWriteableFileSystem::delFile(*archive)) engine::trace::emit("option_download_kept", {{"name", name}});
        if (!CCWriteableFileSystem::finalizeStep()) engine::trace::emit("install_not_stamped", {});
        // Marked as fetched one by one, so after a later failure or cancel a new start asks only
        // for the rest. The row is looked up: in the example of a and c, index 1 marks row 2.
        if (ZQUserGameData* game = gameData())
            game->getZQOptionZipFileDownloadListData()->DownloadComplete(
                m_vecArchiveRows[static_cast<std::size_t>(m_nDownloadIndex)]);
    }
    engine::trace::emit("option_download", {{"state", "fetched"},
                                            {"mode", m_bZipMode ? "zip" : "card"},
                                            {"index", m_nDownloadIndex},
                                            {"total", m_nDownloadTotal},
                                            {"name", name}});
    // With 3 files, indexes 0 and 1 move on and 2 finishes. The next fetch is scheduled rather
    // than called, so this callback returns before it begins.
    if (m_nDownloadIndex < m_nDownloadTotal - 1) {
        ++m_nDownloadIndex;
        scheduleOnce(&ZQETCOptionMiddleDialog::schedule_downloadStep, 0);
        return;
    }
    finishDownload(true, "");
}

void ZQETCOptionMiddleDialog::finishDownload(bool ok, const char* reason) {
    m_bDownloading = false;
    unschedule(&ZQETCOptionMiddleDialog::schedule_downloadProgress);
    screenkit::sound(screenkit::kErrorSound);
    // Takes the progress popup away before the result popup opens below.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
    // At the end the name field carries the reason, "download" or "extract", and is empty on
    // success.
    engine::trace::emit("option_download", {{"state", ok ? "complete" : "failed"},
                                            {"mode", m_bZipMode ? "zip" : "card"},
                                            {"index", m_nDownloadIndex},
                                            {"total", m_nDownloadTotal},
                                            {"name", reason}});
    // On failure button 105 is given the cancel id and so leads to cancelDownload. On success it
    // keeps its own id, and the press only closes the popup.
    screenkit::PopupDescription popup(kPlainPopup);
    popup.withText(screenkit::text(ok ? "FullVersionDownLoadComplete" : "NetworkDisconnect"))
        .withHandler(engine::MenuCallback(this, &ZQETCOptionMiddleDialog::menuPopupCallback));
    // The failure's button stops the transport too.
    if (!ok) popup.withButton(105, kPopupCancelDownload);
    screenkit::openPopup(settings::popupParent(this), popup);
}

// Serves both the progress popup's button and the failure popup's. In the second case the download
// has already ended, so the trace says "closed" rather than "cancelled".
void ZQETCOptionMiddleDialog::cancelDownload() {
    const bool running = m_bDownloading;
    // Cleared before the transport is purged, so that a callback arriving from then on returns at
    // its first test and neither fetches nor opens a popup.
    m_bDownloading = false;
    // A step may be waiting for the next frame, between one file's answer and the next fetch.
    unschedule(&ZQETCOptionMiddleDialog::schedule_downloadStep);
    unschedule(&ZQETCOptionMiddleDialog::schedule_downloadProgress);
    CCAsyncHttp::purgeSharedAsyncHttp();
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(settings::popupParent(this));
    engine::trace::emit("option_download", {{"state", running ? "cancelled" : "closed"},
                                            {"mode", m_bZipMode ? "zip" : "card"},
                                            {"index", m_nDownloadIndex},
                                            {"total", m_nDownloadTotal},
                                            {"name", ""}});
}
