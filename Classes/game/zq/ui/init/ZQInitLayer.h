#pragma once
// The init scene's layer. On a cold start it
//   1. builds the screen (background, the root frame every widget hangs on) and settles the
//      language: the string-table path kept in the local store, else (after carrying over the
//      local store of an older install from the caches folder) the enabled languages of
//      "ZQ/data/LocalizingInfo.xml" for the running publisher: one is taken at once, two to six
//      are offered as buttons 1..6 of a chooser;
//   2. runs the install step on a thread of its own (the packaged file list copied into the
//      writable folder, the resource archive unpacked, blanked and the install stamped) while
//      the frame poll shows the copy's "%d%%";
//   3. when the thread has finished (state 4), makes the player's game data, stores the
//      language, loads the string table, settles the data version, the sound switches and the
//      two word filters.
//
// A failed extraction keeps the archive, leaves the install unstamped and ends the step without
// game data; the next start installs again. A thread that cannot be started counts as a run that
// installed nothing.
//
// Threads: everything runs on the GL thread except callUpdateThread. They share m_iState (the
// synchronising value: the thread stores 4 with release order after its results, the poll loads
// it with acquire order), the install results (atomics) and the two paths and the locale (written
// before the thread starts, only read by it). The thread is joined when the poll sees state 4,
// and at the latest when the layer goes.
//
// After the set-up the layer asks the game server, one step after the other: its connect address
// (a redirect is taken only when it is an address the game may use), its maintenance state and,
// when the server knows a newer app, the version answer; then the patch list. Every reply is
// sorted here (no reply or a failed transfer, a "404 Not Found" page, a body that is no JSON
// object); each failure opens a popup whose button resumes the road at the step it names
// (menuNetworkPopupCallback), an unreadable reply the debug report. Nothing retries on its own.
//
// Trace: "init_language_source" (source: store, caches, file; path), "init_language_chooser"
// (codes), "init_language_chosen" (button, path), "init_install_started" (started),
// "init_install_progress" (percent, once per change), "init_install_done" (installed,
// extracted, blanked, stamped), "init_install_failed" (reason), "init_game_data_ready" (language,
// data_version, card_download_complete, bgm, effects), "init_check" (step, outcome),
// "init_game_server" (url, redirected), "init_popup" (kind, text, retry), "init_popup_button"
// (id), "init_patch_list_requested" (version, target), "init_patch_list" (bundles taken, files,
// target), "init_patch_refused" (path), "init_card_archive" (name, outcome),
// "init_download_progress" (text), "init_patch_file" (path, outcome), "init_hand_over"
// (data_version).
//
// The data update: the patch-list answer names the download URL (taken only when it is an address
// the game may use) and the server time; the document "patchlist.xml" is fetched, saved and read
// back, and its bundles above the local data version, due by the server time and not listed
// after a higher one, give the files to fetch (a later bundle's path replaces an earlier one's);
// the card archives are fetched once per install (unpacked, blanked and stamped, or kept
// unstamped when they do not unpack), then the patch files one by one in local-path order. Paths
// from the document go through the safe path join: a refused one is skipped, and nothing is
// written outside the writable folder. Every file is written atomically.

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Random.h"

class CCHttpData;
class DefaultDialog;
class TiXmlDocument;
namespace Json {
class Value;
}

namespace engine {
class Sprite;
}

// One patch file to fetch: the version of the bundle that brings it, where it is below the
// download URL and where it goes below the writable folder.
struct ST_PATHINFO {
    int version = 0;
    std::string urlPath;
    std::string localPath;
};

class ZQInitLayer : public engine::Layer {
 public:
    // The install step's states.
    enum State : int {
        kStateIdle = 0,
        kStateChoosing = 1,
        kStateThreadStarted = 2,
        kStateCopying = 3,
        kStateFinished = 4,
    };

    // The app version this build reports to the game server.
    static constexpr int MARKETVERSION = 18010820;

    // Ids the layer's popup buttons answer with (menuNetworkPopupCallback).
    enum PopupId : int {
        kRetryPatchList = 105,
        kRetryMaintenance = 106,
        kRetryVersion = 107,
        kOpenStore = 108,
        kRetryPatchFileOld = 109,
        kNoticePage = 110,
        kSupportPage = 111,
        kWebViewClosed = 112,
        kRetryConnect = 113,
        kRetryPatchFile = 114,
        kRetryCardArchive = 115,
        // The install step again, after a resource archive that did not unpack.
        kRetryInstall = 116,
    };
    // Community links the maintenance popup opens.
    static constexpr int kNoticeLinkKey = 103;
    static constexpr int kSupportLinkKey = 109;

    // Between the set-up and the first server check.
    static constexpr float kCheckDelaySeconds = 0.5f;
    static constexpr int kMaxLanguages = 6;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kFrameTag = 2;
    // Children of the frame.
    static constexpr int kChooserTag = 0;
    static constexpr int kDotStripTag = 1;
    static constexpr int kStatusImageTag = 2;
    static constexpr int kProgressLabelTag = 4;
    // The loading screen's other widgets.
    static constexpr int kDotBackgroundTag = 0;
    static constexpr int kPetalsTag = 3;
    static constexpr int kInstallBackTag = 5;
    static constexpr int kInstallTextTag = 6;
    static constexpr int kTipLabelTag = 8;
    static constexpr int kTipAreaTag = 9;
    static constexpr int kGirlTag = 10;
    static constexpr int kTouchHintTag = 11;
    static constexpr int kEyesTag = 12;
    static constexpr int kRoseTag = 13;
    static constexpr int kBubbleTag = 14;
    static constexpr int kGirlLineTag = 15;
    static constexpr int kBubbleAreaTag = 16;
    static constexpr int kGirlAreaTag = 17;
    static constexpr int kTipPanelTag = 18;
    // The ids the touch areas answer with.
    static constexpr int kTipItem = 7;
    static constexpr int kBubbleItem = 8;
    static constexpr int kGirlItem = 9;

    static constexpr const char* kBackgroundImage = "ZQ/Image/ZQ_InitLayerBG.jpg";
    static constexpr const char* kFrameImage = "ZQ/Image/frame_Root.png";
    static constexpr const char* kBlankImage = "ZQ/Image/zeropoint.png";
    static constexpr const char* kLanguageFile = "ZQ/data/LocalizingInfo.xml";
    static constexpr const char* kBadWordFile = "ZQ/data/ZQ_BadWordChat.txt";

    // A new initialised layer (autoreleased), or null.
    static ZQInitLayer* create();

    ZQInitLayer();
    ~ZQInitLayer() override;
    std::string className() const override { return "ZQInitLayer"; }

    bool init() override { return initView(); }
    // The layer's own initialisation, then CreateUI.
    bool initView();
    // Builds the screen and settles the language source.
    void CreateUI();
    // Offers the enabled languages (or takes the only one).
    void initLanguage();
    // Starts the install step: paths, the per-frame poll, the thread.
    void setAction();
    // The install thread's body; arg is the layer. Returns 0.
    static void* callUpdateThread(void* arg);
    // The per-frame poll of the install step.
    void schedule_actionTimer(float dt);
    // Shows the copy's count as a whole percentage when it changed since the last showing.
    void showInstallProgress();
    // The layer's buttons: 1..6 the language chooser, 7 the tip panel, 8 the bubble, 9 the guide.
    void menuCallback(engine::Ref* sender);
    // The delayed start of the install step once the scene's fade has ended.
    void schedule_startAction(float dt);

    // The server checks: started once, 0.5 s after the set-up.
    void schedule_ViewLoading(float dt);
    void res_get_connectserverinfo(CCHttpData* reply);
    void res_get_maintainence(CCHttpData* reply);
    void res_get_version_updateinfo(CCHttpData* reply);
    void res_patchlist(CCHttpData* reply);
    void res_get_patchXmlfile(CCHttpData* reply);
    // The card archives and the patch files.
    void startCardDownload();
    void schedule_CardZipDownload(float dt);
    void schedule_DownloadProgess(float dt);
    void cardZipDownloadCallback(bool ok);
    void downloadPatchFileURL();
    void saveDownloadedPatchFile(CCHttpData* reply);
    // Every error, maintenance and update popup of the layer answers here.
    void menuNetworkPopupCallback(engine::Ref* sender);
    // The debug report of an unreadable reply: a question popup, then the report on "yes".
    // Whichever the answer (once the report has gone), the error popup offers the step whose
    // reply was unreadable again (retry, one of the popup handler's ids).
    void sendDebugData(int retry);
    void sendDebugDatauPopupCallback(engine::Ref* sender);
    void res_senddebugdata(CCHttpData* reply);

    // The loading screen: its widgets, the story (tips and guide lines), the placement, and the
    // guide's animations.
    void startStory();
    void rePositionView();
    void initTipGirl();
    void showTipGirlEyes1Animation();
    void showTipGirlEyes2Animation();
    void showTipGirlEyes3Animation();
    void showTipGirlAnimation();
    void showTipGirlRoseAnimation();

    void onEnter() override;
    void onExit() override;

    // Observers (tests, the host).
    int state() const { return m_iState.load(std::memory_order_acquire); }
    const std::string& stringPath() const { return m_strStringPath; }
    const std::array<std::string, kMaxLanguages>& languageCodes() const { return m_strLanguageCode; }
    // True once the state-4 set-up has made the game data.
    bool gameDataReady() const { return m_bGameDataReady; }
    bool installFailed() const { return m_bInstallFailed; }
    DefaultDialog* frame() const { return m_pFrame; }
    // The language chooser's holder while it is shown (it shares tag 0 with the dot background).
    engine::Node* chooser() const { return m_pChooser.get(); }
    float layoutScale() const { return m_fLayoutScale; }
    float girlScale() const { return m_fGirlScale; }
    const std::vector<std::string>& tips() const { return m_vecTips; }
    const std::vector<std::string>& girlLines() const { return m_vecGirlLines; }
    int tipIndex() const { return m_iTipIndex; }
    int girlIndex() const { return m_iGirlIndex; }
    // The progress label's text.
    std::string progressText() const;
    // The data version the local data will have once the patches are in.
    const std::string& targetVersion() const { return m_strTargetVersion; }
    // True once the patch list was asked for (the checks are through).
    bool patchListRequested() const { return m_bPatchListRequested; }
    // True once a usable patch-list answer arrived.
    bool patchListAnswered() const { return m_bPatchListAnswered; }
    // The patch files of the last patch-list document, in local-path order, and the next one.
    const std::vector<ST_PATHINFO>& patchList() const { return m_vecPatchList; }
    int patchIndex() const { return m_iPatchIndex; }
    const std::vector<std::string>& cardArchives() const { return m_vecCardZip; }
    std::int64_t serverTime() const { return m_tServerTime; }
    // True once the road has handed over to scene 2.
    bool handedOver() const { return m_bHandedOver; }

 private:
    bool readStoredLanguage();
    void carryOverCachesStore();
    void chooseLanguage(int slot);
    // The loading screen's widgets (the string table loaded first), then the story.
    void CreateLoadingUI();
    void setProgressText(const std::string& text);
    // A window point in the frame's space.
    engine::Vec2 framePoint(float x, float y) const;
    void showNextTip();
    void showNextGirlLine();
    static std::string restingPicture(int tag);
    void playPictures(int tag, const char* pattern, const std::vector<int>& numbers, float perFrame, float delay,
                      unsigned loops, float pauseAfter);
    void finishInstallStep();
    void joinInstallThread();
    void runInstall();

    // The error popup "ZQDefualtPopup.xml" with text; retry > 0 is the id its button 105 answers
    // with; when the layout cannot be built with that button, the plain message box with a retry
    // stands in.
    void showErrorPopup(const std::string& text, int retry);
    // The storage popup of a write that failed (what names it); its retry answers as retry.
    void showStoragePopup(const std::string& what, int retry);
    // What a press of a popup's button carrying id does (the retries, the pages, the store).
    void runPopupAnswer(int id);
    void showMaintenancePopup(const Json::Value& reply);
    void openWebPage(int linkKey);
    void requestConnectInfo();
    void requestMaintenance();
    void requestVersion(int version);
    void requestPatchList(int version);
    void continueToPatchList();
    // Opens the resource pack, records the data version, loads the tables and starts scene 2.
    void handOver();
    // Reads the saved "patchlist.xml" into the patch files to fetch and the target version.
    // False when the document is no patch list (not XML, or without its "patchlist" root): an
    // unreadable list is a failed step, never a list without patches.
    bool readPatchList();
    void showStatusImage(const char* pattern);
    // Sorts a reply of step: false (after its popup) unless it is a JSON object, kept in value.
    bool sortReply(const char* step, CCHttpData* reply, int retry, Json::Value& value);

    DefaultDialog* m_pFrame = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    engine::WeakRef<engine::Node> m_pChooser;
    std::atomic<int> m_iState{kStateIdle};
    std::atomic<bool> m_bInstalled{false};
    std::atomic<bool> m_bExtracted{true};
    std::atomic<bool> m_bStamped{false};
    std::atomic<bool> m_bBlanked{false};
    pthread_t m_thread{};
    bool m_bThreadRunning = false;
    bool m_bLoadingUIBuilt = false;
    bool m_bGameDataReady = false;
    bool m_bInstallFailed = false;
    bool m_bActionPending = false;
    int m_iShownPercent = -1;
    std::string m_strWritablePath;
    std::string m_strAssetPath;
    std::string m_strLocale;
    std::string m_strStringPath;
    std::string m_strTargetVersion;
    bool m_bPatchListRequested = false;
    bool m_bPatchListAnswered = false;
    // The step the open debug-report popup offers again, and whether its report is awaited.
    int m_iRetryAfterReport = 0;
    bool m_bDebugReportAwaited = false;
    void leaveDebugReport();
    bool m_bHandedOver = false;
    std::int64_t m_tServerTime = 0;
    std::map<std::string, ST_PATHINFO> m_mapPatch;
    std::vector<ST_PATHINFO> m_vecPatchList;
    int m_iPatchCount = 0;
    int m_iPatchIndex = 0;
    std::vector<std::string> m_vecCardZip;
    int m_iCardZipIndex = 0;
    std::string m_strShownDownload;
    std::array<std::string, kMaxLanguages> m_strLanguageCode;
    float m_fLayoutScale = 1;
    float m_fGirlScale = 1;
    std::vector<std::string> m_vecTips;
    int m_iTipIndex = 0;
    std::vector<std::string> m_vecGirlLines;
    int m_iGirlIndex = 0;
    // Cosmetic draws (the first tip, the guide's animation), seeded from the clock.
    engine::Rand48 m_random;
    std::unique_ptr<TiXmlDocument> m_pLocalStore;
    std::unique_ptr<TiXmlDocument> m_pLanguageDoc;
};
