#include "game/zq/GameContext.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "engine/XmlLoad.h"
#include "game/zq/AbsScene.h"
#include "game/zq/BattleMemorySource.h"
#include "game/zq/GameUiEnv.h"
#include "game/zq/SceneFactory.h"
#include "game/zq/ScreenList.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ChatCellClasses.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/mainmenu/MainMenuStandIn.h"
#include "manager/LayoutManager.h"
#include "manager/globalPacketReceiver.h"
#include "manager/StringManager.h"
#include "platform/BuildSettings.h"
#include "platform/CCPackFileSystem.h"
#include "platform/PlatformEnv.h"

namespace {

// Constant-initialised, so it outlives every object made on first use: the application object
// may still destroy the context while the process ends.
std::unique_ptr<GameContext> theContext;

std::unique_ptr<GameContext>& contextSlot() {
    return theContext;
}

// What the platform bridges see of the game while the context exists.
class ContextEnv final : public PlatformEnv {
 public:
    explicit ContextEnv(GameContext& context) : context_(context) {}

    int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2) override {
        return context_.sendJavaEvent(channel, text, a, b, text2);
    }
    int publisher() const override { return context_.getPublisher(); }
    bool inMainMenu() const override { return context_.getSceneID() == kSceneMainMenu; }
    std::string socialAccountId() const override { return context_.getSNSId(); }
    std::string gameText(const std::string& key) const override {
        return StringManager::getStringManager()->getStringValue(key);
    }

 private:
    GameContext& context_;
};

}  // namespace

GameContext* GameContext::getCtx() {
    auto& slot = contextSlot();
    if (!slot) slot.reset(new GameContext());
    return slot.get();
}

void GameContext::removeCtx() {
    contextSlot().reset();
}

GameContext::GameContext()
    : m_pChat(ZqChat::createOwned()),
      m_pPlatformEnv(std::make_unique<ContextEnv>(*this)),
      m_pUiEnv(std::make_unique<GameUiEnv>(*this)),
      m_pMainMenuEnv(std::make_unique<MainMenuStandIn>(m_pChat.get())),
      m_pBackupData(std::make_unique<ZQBackUpGameData>()),
      m_mapPublisherNames{{0, "MORVANESOFT"}, {1, "HALVO"}} {
    // The one place where the game is wired into the layers below it.
    PlatformEnv::use(m_pPlatformEnv.get());
    UiGameEnv::use(m_pUiEnv.get());
    MainMenuEnv::use(m_pMainMenuEnv.get());
    installScreens();
    if (!ChatCellClasses::install()) engine::Log::assertion("jni/../../Classes/game/zq/GameContext", "GameContext", __LINE__);
}

GameContext::~GameContext() {
    if (PlatformEnv::inUse(m_pPlatformEnv.get())) PlatformEnv::use(nullptr);
    if (UiGameEnv::inUse(m_pUiEnv.get())) UiGameEnv::use(nullptr);
    // A main menu's env stands over the context's and forwards to it: it is taken back too.
    MainMenuEnv::use(nullptr);
    // The chat stops polling and lets go of its connection before it goes.
    if (m_pChat) m_pChat->close();
    m_pGameData.reset();
    m_pBackupData.reset();
    m_pCardData.reset();
    m_pPendingScene.reset();
}

std::string GameContext::getOriginalGameServerURL() {
    return m_strOriginalGameServerURL;
}
void GameContext::setOriginalGameServerURL(const std::string& url) {
    m_strOriginalGameServerURL = url;
}
std::string GameContext::getReDirectGameServerURL() {
    return m_strReDirectGameServerURL;
}
void GameContext::setReDirectGameServerURL(const std::string& url) {
    m_strReDirectGameServerURL = url;
}

bool GameContext::init(int publisher) {
    m_nPublisher = publisher;
    return true;
}

int GameContext::sendJavaEvent(int channel, const char* text, int a, int b, const char* text2) {
    if (!m_pJavaSender) return -1;
    return m_pJavaSender(channel, text, a, b, text2);
}

void GameContext::setSNSUserData(const std::string& id, const std::string& token) {
    m_strSNSId = id;
    m_strSNSToken = token;
}

void GameContext::setZQUserGameData(std::unique_ptr<ZQUserGameData> data) {
    m_pGameData = std::move(data);
}

void GameContext::setZQCardManager(ZQCardData* data) {
    m_pCardData = engine::RefPtr<ZQCardData>::adopt(data);
}

std::string GameContext::getPublisherElementString(int id) const {
    auto it = m_mapPublisherNames.find(id);
    if (it != m_mapPublisherNames.end()) return it->second;
    // A plain edition's block in the language file is named after its number.
    return id > 1 ? "PUBLISHER" + std::to_string(id) : std::string();
}

AbsScene* GameContext::getScene() const {
    return m_pScene.get();
}

void GameContext::CreateScene(int id) {
    engine::Director::instance().purgeCachedData();

    if (m_nSceneID == kSceneBattle && !CGlobalPacketReceiver::s_bWaitServerFlush)
        CGlobalPacketReceiver::sharedReceiver()->flushDailyMissionData();

    // A scene created but never run goes now; the director holds no reference to it.
    m_pPendingScene.reset();

    const SceneFactory& factory = SceneFactory::instance();
    engine::RefPtr<AbsScene> scene;
    int createdId = id;
    switch (id) {
        case kSceneInit:
        case kSceneStart:
        case kScenePVPReplay:
        case kSceneGuildWarReplay:
            scene = factory.create(id);
            break;
        case kSceneMainMenu: {
            CSkillUnique::Instance() = 0;
            CFuncUnique::Instance() = 0;
            ZQUserGameData* data = m_pGameData.get();
            if (data && data->GetZQIsPlaying() == 1) {
                // The mark goes first, so a snapshot that cannot be decoded is not tried again at
                // every start.
                data->SaveZQIsPlaying(0);
                // Both snapshots must decode for the battle to resume (the running one into the
                // battle scene just made); otherwise the player lands in the main menu with the
                // mark left cleared.
                const char* unreadable = nullptr;
                if (!data->OriginalBattleDataDecoding()) {
                    unreadable = "set-up snapshot";
                } else {
                    scene = factory.create(kSceneBattle);
                    if (!data->BattleDataDecoding()) unreadable = "running snapshot";
                }
                if (!unreadable) {
                    data->SaveZQIsPlaying(1);
                    createdId = kSceneBattle;
                } else {
                    engine::trace::emit("battle_not_resumed", {{"unreadable", unreadable}});
                    scene = factory.create(kSceneMainMenu);
                }
            } else {
                if (data) {
                    data->removeElementBattleData("S");
                    data->removeElementOriginalBattleData();
                    data->SaveZQBattleDataXML();
                }
                scene = factory.create(kSceneMainMenu);
            }
            break;
        }
        case kSceneBattle:
            scene = factory.create(kSceneBattle);
            if (m_pGameData) m_pGameData->ResetTotalSecretPlan();
            break;
        default:
            break;
    }

    if (!scene) {
        engine::trace::emit("scene_not_created", {{"id", id}});
        return;
    }
    m_pPendingScene = scene;
    m_pScene.reset(scene.get());
    m_nSceneID = createdId;
    engine::trace::emit("scene_created",
                        {{"id", createdId}, {"requested", id}, {"class", scene->className()}});
}

void GameContext::RunScene() {
    if (!m_pPendingScene) return;

    // The old scene's widgets are about to go.
    LayoutManager::getLayoutManager()->clearSceneSlots();

    // Held here while it runs, so a CreateScene from inside runThisScene cannot free it.
    engine::RefPtr<AbsScene> scene = std::move(m_pPendingScene);
    scene->runThisScene();
    scene.reset();

    engine::Log::write(engine::LogLevel::Debug, "GameContext",
                       engine::TextureCache::instance().dumpCachedTextureInfo());
}

void GameContext::SaveMemoryScene(BattleMemorySource* layer) {
    if (m_nSceneID != kSceneBattle || !layer || !m_pBackupData) return;

    layer->SaveMemoryPuzzle();
    layer->SaveMemorySkillBuff();
    const BattleMemory memory = layer->collectBattleMemory();
    Json::Value values(Json::objectValue);
    BattleSnapshot::writeMemory(memory, CSkillUnique::Instance(), CFuncUnique::Instance(), values);
    // The keys are the decimal codes writeMemory wrote.
    for (const std::string& key : values.getMemberNames()) {
        m_pBackupData->SetBackUpData(std::atoi(key.c_str()), values[key]);
    }
}

void GameContext::SaveBattleScene() {
    // The snapshot goes into the player's battle data document, which needs the game data.
    if (m_nSceneID != kSceneBattle || !m_pGameData || !m_pBackupData) return;
    // The snapshot first, then the mark: a mark never points at a snapshot not yet written.
    m_pBackupData->SaveZQBattleGameData();
    if (m_pGameData->GetZQIsPlaying() != 1) m_pGameData->SaveZQIsPlaying(1);
}

void GameContext::loadEnergyTime() {
    if (m_nSceneID != kSceneMainMenu || m_pPendingScene) return;
    AbsScene* scene = m_pScene.get();
    if (!scene || engine::Director::instance().runningScene() != scene) return;
    MainMenuEnv::current().updateMainMenuStamina();
}

std::string GameContext::getDisplayVersion() {
    const BuildSettings& settings = BuildSettings::instance();
    std::string live;
    if (m_nPublisher == 1) live = settings.liveBaseURL();
    if (m_nPublisher == 0) live = settings.makerLiveBaseURL();
    const char* original = getOriginalGameServerURL() == live ? "l" : "t";
    const char* redirected = getReDirectGameServerURL() == live ? "l" : "t";
    return std::string(original) + redirected + settings.displayVersion();
}

std::unique_ptr<TiXmlDocument> GameContext::getXmlDocWithFile(const std::string& path,
                                                              bool relativeToWritable, bool fromPack) {
    const engine::FileSystem& files = engine::FileSystem::instance();
    const std::string fullPath = relativeToWritable ? files.writableRoot() + path : path;

    std::string bytes;
    bool found = false;
    if (fromPack) {
        std::size_t size = 0;
        if (auto entry = CCPackFileSystem::getPackageManager()->zip_get(path.c_str(), &size)) {
            bytes.assign(entry.get(), size);
            found = true;
        }
    } else if (auto content = files.read(fullPath)) {
        bytes = std::move(*content);
        found = true;
    }
    if (!found) {
        engine::MessageBox::show("can not get file data", fullPath);
        return nullptr;
    }

    // A document that does not parse, or nests too deep to parse safely, comes back with its
    // error set and no content, as an unreadable one always has.
    auto document = std::make_unique<TiXmlDocument>(fullPath);
    (void)engine::XmlLoad::tiny(*document, bytes);
    return document;
}

void GameContext::purgeCachedData(int row) {
    if (row % 10 == 0) engine::Director::instance().purgeCachedData();
}
