/*
 * Settles the game's language, installs the packaged files on a worker thread, then builds the
 * string table, game data and sound settings. The language comes from the local store, from the
 * language list or from a chooser shown to the player. setAction prepares the worker's input and
 * starts it; runInstall reports back through m_iState and a few atomic flags, which
 * schedule_actionTimer polls until finishInstallStep can take over. The flags use relaxed order,
 * so they are to be read after an acquire load of kStateFinished or after the join.
 */
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/kit/StoragePopup.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "engine/XmlLoad.h"
#include "game/zq/AbsScene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/AbsUserGameData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "platform/CVkWordFilter.h"
#include "platform/CCWriteableFileSystem.h"
#include "uicontrol/BaseDialog.h"

namespace {

constexpr const char* kStringTablePattern = "ZQ/%s/data/ZQStringData.xml";
constexpr const char* kLanguageButtonPattern = "ZQ/Image/UI_Language_%s.png";

// Plain text replacement of the first %s, not printf formatting: the code "en" turns the table
// pattern into ZQ/en/data/ZQStringData.xml. A pattern without the marker comes back unchanged.
std::string withCode(const char* pattern, const std::string& code) {
    std::string out(pattern);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, code);
    return out;
}

// A missing document, ROOT, element or attribute gives the same empty string as an empty value, so
// callers have one case to test.
std::string elementValue(TiXmlDocument* document, const char* name) {
    if (!document) return {};
    const TiXmlElement* root = document->FirstChildElement("ROOT");
    const TiXmlElement* element = root ? root->FirstChildElement(name) : nullptr;
    const char* value = element ? element->Attribute("value") : nullptr;
    return value ? value : "";
}

void setElementValue(TiXmlDocument& document, const char* name, const std::string& value) {
    TiXmlElement* root = document.FirstChildElement("ROOT");
    if (!root) return;
    TiXmlElement* element = root->FirstChildElement(name);
    // TinyXML inserts a copy of the temporary element and returns that copy, so the attribute has
    // to be set through the returned pointer.
    if (!element) element = root->InsertEndChild(TiXmlElement(name))->ToElement();
    if (element) element->SetAttribute("value", value.c_str());
}

}  // namespace

ZQInitLayer* ZQInitLayer::create() {
    return engine::makeNode<ZQInitLayer>();
}

ZQInitLayer::ZQInitLayer()
    : m_random(static_cast<long>(engine::Clock::instance().wall().seconds)) {}

// The worker holds a raw pointer to this layer, reading its strings and writing its flags, so the
// members may not go before it has ended. Destroying the layer during an install therefore blocks
// until the install is over.
ZQInitLayer::~ZQInitLayer() {
    joinInstallThread();
}

bool ZQInitLayer::initView() {
    if (!engine::Layer::init()) return false;
    CreateUI();
    return true;
}

void ZQInitLayer::CreateUI() {
    engine::Director& director = engine::Director::instance();
    const engine::Size window = director.winSize();
    const float csf = director.contentScaleFactor();
    const engine::Vec2 centre(window.width / 2, window.height / 2);

    m_pBackground = engine::Sprite::create(kBackgroundImage);
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_pBackground->setPosition(centre);
        const engine::Size size = m_pBackground->contentSize();
        if (size.width > 0 && size.height > 0) {
            m_pBackground->setScale(std::max(window.width / size.width, window.height / size.height));
        }
        addChild(m_pBackground, 1, kBackgroundTag);
    }

    // The window size is turned back into pixels before it is compared with the 640 x 960 design:
    // 540 x 960 at a content scale of 2 gives 1080 / 640 = 1.6875 and 1920 / 960 = 2.0, so
    // m_fLayoutScale becomes 1.6875. These factors replace those set by the logo layer.
    const float horizontal = window.width * csf / 640;
    const float vertical = window.height * csf / 960;
    m_fLayoutScale = std::min(horizontal, vertical);
    LayoutManager::getLayoutManager()->setScaleFactors(horizontal, vertical, m_fLayoutScale);

    // The frame's picture is one of the packaged files, found where the engine finds it: on the
    // first run the writable folder does not hold it yet.
    m_pFrame = DefaultDialog::create(this, nullptr, engine::MenuCallback(this, &ZQInitLayer::menuCallback));
    if (m_pFrame) {
        m_pFrame->engine::Sprite::initWithFile(kFrameImage);
        m_pFrame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_pFrame->setPosition(centre);
        addChild(m_pFrame, 100, kFrameTag);
    }

    // Has to be loaded before the branch below, because initLanguage reads its list from this
    // document.
    m_pLanguageDoc = GameContext::getCtx()->getXmlDocWithFile(kLanguageFile, false, false);

    // readStoredLanguage also fills m_strStringPath, which CreateLoadingUI and the install step
    // then rely on. It is tried after the existence test, so a first run does not attempt to parse
    // a store.
    if (CCWriteableFileSystem::isUserDataFileExist(AbsUserGameData::kStoreFileName) && readStoredLanguage()) {
        engine::trace::emit("init_language_source", {{"source", "store"}, {"path", m_strStringPath}});
        CreateLoadingUI();
    } else {
        // The caches copy is carried over when the writable folder has no store at all; a store
        // that exists but gives no language is not overwritten by it. The carried store does not
        // settle the language in this pass, since initLanguage runs either way.
        if (!CCWriteableFileSystem::isUserDataFileExist(AbsUserGameData::kStoreFileName) &&
            CCWriteableFileSystem::isCachesUserDataFileExist(AbsUserGameData::kStoreFileName)) {
            carryOverCachesStore();
        }
        initLanguage();
    }
    if (m_pFrame) m_pFrame->setScale(m_fLayoutScale);
    // While the chooser is up there is no loading UI to place yet; chooseLanguage makes this call
    // itself once it has built one.
    if (m_bLoadingUIBuilt) rePositionView();
}

// The string-table path kept in the local store. A store without one (or with an empty one)
// gives no language: the languages are offered as on a first run.
bool ZQInitLayer::readStoredLanguage() {
    const std::string path =
        engine::FileSystem::instance().writableRoot() + "ZQ/" + AbsUserGameData::kStoreFileName;
    m_pLocalStore = std::make_unique<TiXmlDocument>(path);
    // Read as the game data reads the store: a link, a folder or an oversize file is no store
    // (the game data sets it aside when it opens the store).
    const std::optional<std::string> bytes = AbsUserGameData::readStoreFile(path).bytes;
    // On a failed read or parse the document is dropped, so m_pLocalStore never keeps a
    // half-loaded store. A store that loads but has no language stays in place, though the result
    // is still false.
    if (!bytes || engine::XmlLoad::tiny(*m_pLocalStore, *bytes) != engine::XmlLoad::Outcome::Loaded) {
        m_pLocalStore.reset();
        return false;
    }
    m_strStringPath = elementValue(m_pLocalStore.get(), "LANGUAGE");
    return !m_strStringPath.empty();
}

// An older install kept the local store under the caches folder: it is carried over to the
// writable folder with its data version reset (its patches are fetched again) and its card images
// marked as missing. A store that cannot be read is reported and nothing is saved.
void ZQInitLayer::carryOverCachesStore() {
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string writableFolder = files.writableRoot() + "ZQ";
    const bool folderMade = CCWriteableFileSystem::mkdir_recur(writableFolder, 0755);
    const std::string oldPath = files.cachesRoot() + "ZQ/" + AbsUserGameData::kStoreFileName;
    std::optional<std::string> bytes = AbsUserGameData::readStoreFile(oldPath).bytes;
    TiXmlDocument document(oldPath);
    // ROOT is checked here because setElementValue silently does nothing without it, and the store
    // would be saved with its old version and card mark.
    if (!bytes || engine::XmlLoad::tiny(document, *bytes) != engine::XmlLoad::Outcome::Loaded ||
        !document.FirstChildElement("ROOT")) {
        engine::MessageBox::show(oldPath, AbsUserGameData::kFileErrorTitle);
        engine::trace::emit("init_caches_store", {{"path", oldPath}, {"carried", false}});
        return;
    }
    // finishInstallStep looks for exactly this 1: it replaces it with the packaged version and, on
    // that branch, leaves CardDownloadComplete at 0.
    setElementValue(document, "DataVersion", "1");
    setElementValue(document, "CardDownloadComplete", "0");
    TiXmlPrinter printer;
    document.Accept(&printer);
    // Without the folder no write is tried and carried is traced as false. The result goes to the
    // writable folder, and the file under caches is left as it was.
    const bool saved =
        folderMade &&
        engine::AtomicFile::write(writableFolder + "/" + AbsUserGameData::kStoreFileName, printer.Str()).ok();
    engine::trace::emit("init_caches_store", {{"path", oldPath}, {"carried", saved}});
}

// Collects the enabled languages listed under the current publisher's element, up to
// kMaxLanguages. None enabled falls back to the first one listed, a single one is taken without
// asking, and two or more bring up the chooser.
void ZQInitLayer::initLanguage() {
    m_strLanguageCode.fill(std::string());
    int count = 0;
    const TiXmlElement* root = m_pLanguageDoc ? m_pLanguageDoc->FirstChildElement("Localizing") : nullptr;
    GameContext* context = GameContext::getCtx();
    const std::string publisher = context->getPublisherElementString(context->getPublisher());
    const TiXmlElement* list = root && !publisher.empty() ? root->FirstChildElement(publisher.c_str()) : nullptr;
    std::string firstListed;
    for (const TiXmlElement* candidate = list ? list->FirstChildElement() : nullptr;
         candidate && count < kMaxLanguages; candidate = candidate->NextSiblingElement()) {
        const char* code = candidate->Attribute("LocalCode");
        if (!code || !*code) continue;
        // Remembered before the enable test, so that a disabled language can still serve as the
        // fallback.
        if (firstListed.empty()) firstListed = code;
        int enable = 0;
        // A missing or non-numeric enable attribute counts as disabled, just like a value other
        // than 1.
        if (candidate->QueryIntAttribute("enable", &enable) != TIXML_SUCCESS || enable != 1) continue;
        // Slots fill from 0 without gaps, whatever entries were skipped in the file. The button
        // tags and chooseLanguage depend on this slot number, not on the position in the list.
        m_strLanguageCode[count++] = code;
    }

    if (count == 0) {
        // No language is enabled: the first listed one is taken rather than leaving the game
        // without a string table.
        engine::trace::emit("init_language_source", {{"source", "fallback"}, {"path", firstListed}});
        if (firstListed.empty()) return;
        m_strStringPath = withCode(kStringTablePattern, firstListed);
        CreateLoadingUI();
        return;
    }
    if (count == 1) {
        m_strStringPath = withCode(kStringTablePattern, m_strLanguageCode[0]);
        engine::trace::emit("init_language_source", {{"source", "file"}, {"path", m_strStringPath}});
        CreateLoadingUI();
        return;
    }

    const float csf = engine::Director::instance().contentScaleFactor();
    engine::Sprite* holder = engine::Sprite::create(kBlankImage);
    if (!holder) holder = engine::Sprite::create();
    engine::Menu* menu = engine::Menu::create();
    if (!holder || !menu || !m_pFrame) return;
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size frameSize = m_pFrame->contentSize();
    // The holder becomes a child of the frame, so its centre is worked out in the frame's own
    // coordinates, not the window's.
    holder->setPosition(engine::Vec2(frameSize.width / 2, frameSize.height / 2));
    menu->setPosition(engine::Vec2(0, 0));
    std::string codes;
    for (int j = 0; j < kMaxLanguages; ++j) {
        if (m_strLanguageCode[j].empty()) continue;
        const std::string image = withCode(kLanguageButtonPattern, m_strLanguageCode[j]);
        engine::Sprite* normal = engine::Sprite::create(image);
        engine::Sprite* pressed = engine::Sprite::create(image);
        engine::MenuItemSprite* button = engine::MenuItemSprite::create(
            normal, pressed, nullptr, engine::MenuCallback(this, &ZQInitLayer::menuCallback));
        if (!button) continue;
        // Tags start at 1, and menuCallback takes the 1 off again to get back to the slot.
        button->setTag(j + 1);
        // Three buttons to a row, in pixels divided by the content scale. Slot 4 is column 1 of
        // row 1: x = 123 + 126 = 249 and y = 171 - 86 = 85, which at a scale of 2 become 124.5 and
        // 42.5.
        button->setPosition(engine::Vec2(static_cast<float>((j % 3) * 123 + 126) / csf,
                                         static_cast<float>(171 - (j / 3) * 86) / csf));
        menu->addChild(button, 0, j + 1);
        if (!codes.empty()) codes += ",";
        codes += m_strLanguageCode[j];
    }
    holder->addChild(menu, 0, 0);
    m_pFrame->addChild(holder, 0, kChooserTag);
    m_pChooser.reset(holder);
    // This state keeps onEnter and schedule_startAction from starting an install while no
    // string-table path has been chosen.
    m_iState.store(kStateChoosing, std::memory_order_release);
    engine::trace::emit("init_language_chooser", {{"codes", codes}});
}

// Language buttons and the loading screen's items share this callback. The range 1 to
// kMaxLanguages is tested first, so the other item ids must lie outside it.
void ZQInitLayer::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    if (id >= 1 && id <= kMaxLanguages) {
        chooseLanguage(id - 1);
    } else if (id == kTipItem) {
        showNextTip();
    } else if (id == kBubbleItem || id == kGirlItem) {
        showNextGirlLine();
    }
}

void ZQInitLayer::chooseLanguage(int slot) {
    // Leaving kStateChoosing is what makes a second press harmless: once a choice has been taken,
    // later calls stop here.
    if (state() != kStateChoosing || m_strLanguageCode[slot].empty()) return;
    if (m_pFrame) {
        if (engine::Node* holder = m_pChooser.get()) m_pFrame->removeChild(holder, true);
        m_pChooser.reset(nullptr);
    }
    // The path must be set before CreateLoadingUI and setAction, as the finished install loads the
    // string table from it.
    m_strStringPath = withCode(kStringTablePattern, m_strLanguageCode[slot]);
    engine::trace::emit("init_language_chosen", {{"button", slot + 1}, {"path", m_strStringPath}});
    CreateLoadingUI();
    rePositionView();
    m_iState.store(kStateIdle, std::memory_order_release);
    // Called directly because onEnter passed over the install while the choice was open and
    // nothing else is scheduled to start it.
    setAction();
}

void ZQInitLayer::onEnter() {
    engine::Layer::onEnter();
    // The install step starts once the scene's fade has ended, unless a language is awaited.
    if (state() != kStateChoosing && !m_bThreadRunning && !m_bGameDataReady && !m_bInstallFailed &&
        !m_bActionPending) {
        // Marks the start as scheduled, so entering again before the timer fires does not schedule
        // a second one. A failed install is not restarted by entering either; that is left to the
        // popup's button.
        m_bActionPending = true;
        scheduleOnce(&ZQInitLayer::schedule_startAction, AbsScene::kFadeSeconds);
    }
}

void ZQInitLayer::onExit() {
    unschedule(&ZQInitLayer::schedule_actionTimer);
    engine::Layer::onExit();
}

void ZQInitLayer::schedule_startAction(float) {
    m_bActionPending = false;
    // The conditions are tested again because they may have changed during the fade. An empty path
    // means that no language was settled, so there is no table to install for.
    if (state() == kStateChoosing || m_bThreadRunning || m_bGameDataReady || m_strStringPath.empty()) return;
    setAction();
}

// Starts one install attempt, the first or a repeated one. Everything the previous attempt left
// behind is joined or reset before the new thread exists, so no flag from an old run can be taken
// for a new result.
void ZQInitLayer::setAction() {
    joinInstallThread();
    m_bInstalled.store(false, std::memory_order_relaxed);
    // Starts as true because runInstall skips the extraction when initializeData returns false.
    // finishInstallStep must then carry on with the game data and not report an archive failure.
    m_bExtracted.store(true, std::memory_order_relaxed);
    m_bStamped.store(false, std::memory_order_relaxed);
    m_bBlanked.store(false, std::memory_order_relaxed);
    m_bInstallFailed = false;
    // No real percentage equals -1, so the first poll during copying shows its figure even when
    // that is 0%.
    m_iShownPercent = -1;
    m_iState.store(kStateIdle, std::memory_order_release);
    schedule(&ZQInitLayer::schedule_actionTimer);

    engine::FileSystem& files = engine::FileSystem::instance();
    // The worker reads these three strings without a lock. They are complete before
    // pthread_create, and must not be changed while the thread runs.
    m_strWritablePath = files.writableRoot();
    m_strLocale = CCWriteableFileSystem::locale();
    // The packaged folder is derived from where the engine finds the file list:
    // /app/assets/filelist_xx.txt gives /app/assets/, with the closing slash kept. Backslashes are
    // turned round first so that the search for the last slash works on such paths too; a name
    // without a slash gives an empty folder.
    std::string list = files.fullPathForName("filelist_" + m_strLocale + ".txt");
    std::replace(list.begin(), list.end(), '\\', '/');
    const std::size_t slash = list.rfind('/');
    m_strAssetPath = slash == std::string::npos ? std::string() : list.substr(0, slash + 1);

    // Stored before the thread is created: afterwards the worker may already have moved on to
    // kStateCopying or kStateFinished, and this store would wipe that out.
    m_iState.store(kStateThreadStarted, std::memory_order_release);
    const int error = pthread_create(&m_thread, nullptr, &ZQInitLayer::callUpdateThread, this);
    m_bThreadRunning = error == 0;
    engine::trace::emit("init_install_started", {{"started", m_bThreadRunning}});
    // Without a thread nobody would report the end, so it is reported here. The next poll reaches
    // finishInstallStep with installed false and extracted true, and the game data is built
    // without an install.
    if (!m_bThreadRunning) m_iState.store(kStateFinished, std::memory_order_release);
}

void* ZQInitLayer::callUpdateThread(void* arg) {
    static_cast<ZQInitLayer*>(arg)->runInstall();
    return nullptr;
}

// Runs on the worker thread. It touches the prepared strings and the atomics, and leaves labels,
// popups and traces to the polling side.
void ZQInitLayer::runInstall() {
    m_iState.store(kStateCopying, std::memory_order_release);
    const bool installed = CCWriteableFileSystem::initializeData(m_strAssetPath, m_strWritablePath);
    m_bInstalled.store(installed, std::memory_order_relaxed);
    if (installed) {
        const std::string archive = m_strWritablePath + "Resources_" + m_strLocale + ".zip";
        const bool extracted = CCWriteableFileSystem::ExtractZip(archive, m_strWritablePath);
        m_bExtracted.store(extracted, std::memory_order_relaxed);
        // A failed extraction keeps the archive and leaves the install unstamped, so that the
        // next attempt installs again.
        if (extracted) {
            // The archive is deleted after it has unpacked, never before. Whether the deletion
            // worked is recorded for the trace and does not hold back the stamp.
            m_bBlanked.store(CCWriteableFileSystem::delFile(archive), std::memory_order_relaxed);
            m_bStamped.store(CCWriteableFileSystem::finalizeStep(), std::memory_order_relaxed);
        }
    }
    // Must stay the last store: its release order makes the relaxed results above visible to the
    // poll that reads kStateFinished with acquire.
    m_iState.store(kStateFinished, std::memory_order_release);
}

// m_bThreadRunning means that a thread is still to be joined, not that it is still busy. Clearing
// it lets the timer, setAction and the destructor all call this freely, as joining the same
// pthread twice is undefined.
void ZQInitLayer::joinInstallThread() {
    if (!m_bThreadRunning) return;
    pthread_join(m_thread, nullptr);
    m_bThreadRunning = false;
}

// Polls the worker from the scheduler, so the interface is changed on this side alone. In
// kStateThreadStarted there is nothing to show yet and the poll just waits for the next call.
void ZQInitLayer::schedule_actionTimer(float) {
    const int current = m_iState.load(std::memory_order_acquire);
    if (current == kStateCopying) {
        showInstallProgress();
    } else if (current == kStateFinished) {
        joinInstallThread();
        // The copy may end between two polls: its last count is shown before the next step, so
        // the screen never stops at a figure the copy had already passed.
        if (m_bInstalled.load(std::memory_order_relaxed)) showInstallProgress();
        finishInstallStep();
    }
}

void ZQInitLayer::showInstallProgress() {
    // The fraction is cut, not rounded: 0.426 shows as 42%, and 100% appears when the progress
    // reaches 1. An unchanged figure returns below without touching the label or the trace.
    const int percent = static_cast<int>(CCWriteableFileSystem::getProgress() * 100);
    if (percent == m_iShownPercent) return;
    m_iShownPercent = percent;
    const std::string text = std::to_string(percent) + "%";
    setProgressText(text);
    engine::trace::emit("init_install_progress", {{"percent", percent}, {"text", text}});
}

void ZQInitLayer::finishInstallStep() {
    // Stopped first, so that one attempt is finished once. A retry schedules the poll again
    // through setAction.
    unschedule(&ZQInitLayer::schedule_actionTimer);
    m_iState.store(kStateIdle, std::memory_order_release);
    const bool installed = m_bInstalled.load(std::memory_order_relaxed);
    const bool extracted = m_bExtracted.load(std::memory_order_relaxed);
    engine::trace::emit("init_install_done", {{"installed", installed},
                                               {"extracted", extracted},
                                               {"blanked", m_bBlanked.load(std::memory_order_relaxed)},
                                               {"stamped", m_bStamped.load(std::memory_order_relaxed)}});
    if (!extracted) {
        m_bInstallFailed = true;
        engine::trace::emit("init_install_failed", {{"reason", "the resource archive did not unpack"}});
        // The archive is kept and the install unstamped: a press tries the install again. The
        // archive ships with the app, so what failed is the storage, never a download.
        showErrorPopup(screenkit::storageFullText(), kRetryInstall);
        return;
    }

    // The string table comes first: making the game data reads its "Locale".
    StringManager::getStringManager()->initData(m_strStringPath, true);
    GameContext* context = GameContext::getCtx();
    context->setZQUserGameData(std::make_unique<ZQUserGameData>());
    ZQUserGameData* game = context->getZQUserGameData();
    // Saved under the name readStoredLanguage looks up, which lets a later start skip the language
    // choice.
    game->setCharValue("LANGUAGE", m_strStringPath);

    if (installed) {
        // With a packaged version of 12, a stored 1 becomes 12 and the card mark is left alone; a
        // stored 9 stays 9 and the cards are marked complete; a stored 15 is marked complete too
        // and then lowered to 12. Without an install in this run, both values stay as they were.
        const int packaged = std::atoi(CCWriteableFileSystem::strVersion().c_str());
        if (game->getIntValue("DataVersion") == 1) {
            game->setIntValue("DataVersion", packaged);
        } else {
            game->setIntValue("CardDownloadComplete", 1);
        }
        if (game->getIntValue("DataVersion") > packaged) game->setIntValue("DataVersion", packaged);
    }

    const bool music = game->getIntValue("SOUNDBGM") != 0;
    const bool effects = game->getIntValue("SOUNDEFF") != 0;
    SoundManager::getSoundManager()->soundBGMOnOff(music);
    SoundManager::getSoundManager()->soundEFFOnOff(effects);
    CVkWordFilter::instanceBadWordChat()->load(kBadWordFile);
    CVkWordFilter::instanceBadWordNickName()->load(kBadWordFile);

    if (m_pFrame) {
        if (engine::Node* dots = m_pFrame->childByTag(kDotStripTag)) dots->setScaleX(1);
    }
    // From here on onEnter and schedule_startAction no longer start an install, even if the layer
    // is entered again before the next step is due.
    m_bGameDataReady = true;
    scheduleOnce(&ZQInitLayer::schedule_ViewLoading, kCheckDelaySeconds);
    engine::trace::emit("init_game_data_ready", {{"language", m_strStringPath},
                                                  {"data_version", game->getIntValue("DataVersion")},
                                                  {"card_download_complete", game->getIntValue("CardDownloadComplete")},
                                                  {"bgm", music},
                                                  {"effects", effects}});
}
