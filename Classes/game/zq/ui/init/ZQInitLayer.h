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
// Trace: "init_language_source" (source: store, caches, file; path), "init_language_chooser"
// (codes), "init_language_chosen" (button, path), "init_install_started" (started),
// "init_install_progress" (percent, once per change), "init_install_done" (installed,
// extracted, blanked, stamped), "init_install_failed" (reason), "init_game_data_ready" (language,
// data_version, card_download_complete, bgm, effects).

#include <pthread.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "engine/Layer.h"

class DefaultDialog;
class TiXmlDocument;

namespace engine {
class Sprite;
}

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

    static constexpr int kMaxLanguages = 6;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kFrameTag = 2;
    // Children of the frame.
    static constexpr int kChooserTag = 0;
    static constexpr int kDotStripTag = 1;
    static constexpr int kStatusImageTag = 2;
    static constexpr int kProgressLabelTag = 4;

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
    // The layer's buttons: 1..6 the language chooser.
    void menuCallback(engine::Ref* sender);
    // The delayed start of the install step once the scene's fade has ended.
    void schedule_startAction(float dt);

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
    float layoutScale() const { return m_fLayoutScale; }

 private:
    bool readStoredLanguage();
    void carryOverCachesStore();
    void chooseLanguage(int slot);
    // The loading screen's widgets this step drives: dot strip, status image, progress label.
    void CreateLoadingUI();
    void finishInstallStep();
    void joinInstallThread();
    void runInstall();

    DefaultDialog* m_pFrame = nullptr;
    engine::Sprite* m_pBackground = nullptr;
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
    std::array<std::string, kMaxLanguages> m_strLanguageCode;
    float m_fLayoutScale = 1;
    std::unique_ptr<TiXmlDocument> m_pLocalStore;
    std::unique_ptr<TiXmlDocument> m_pLanguageDoc;
};
