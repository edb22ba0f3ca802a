#include "host/BattleRun.h"

#include <httplib.h>
#include <json/json.h>

#include <sstream>

#include <chrono>
#include <filesystem>
#include <memory>

#include "devserver/DevServers.h"
#include "devserver/Fault.h"
#include "host/ServerUrl.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleScene.h"
#include "platform/ZipExtractor.h"
#include "host/LayoutViewer.h"
#include "host/Lockstep.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/BuildSettings.h"
#include "platform/CCPackFileSystem.h"
#include "platform/FileSecretStore.h"
#include "platform/JavaEvents.h"
#include "platform/JsonRead.h"
#include "platform/ZipExtractor.h"

#ifndef ZQ_BATTLE_SAMPLES_DIR
#define ZQ_BATTLE_SAMPLES_DIR "tools/samples"
#endif
#ifndef ZQ_DEFAULT_DOWNLOAD_DIR
#define ZQ_DEFAULT_DOWNLOAD_DIR "resources/download"
#endif

namespace host {

namespace {

// The development world's sample account, and the entry proof its dungeon entry would leave.
constexpr const char* kSampleAccount = "zqtester";
constexpr const char* kSamplePassword = "zqtester-pass";
constexpr const char* kSampleEnterKey = "WlFg";

// The run's own copy of the sample assets: the battle reads its layouts and pictures there and
// keeps its game data, resume documents and reward picture there, never in the built assets.
bool copyAssets(const std::string& from, const std::string& to, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) why = "cannot copy the sample assets to " + to + ": " + ec.message();
    return !ec;
}

// The development download folder's resource pack, as the install leaves it in the writable
// folder.
bool copyPack(const std::string& writable, std::string& why) {
    std::error_code ec;
    std::filesystem::copy_file(std::string(ZQ_DEFAULT_DOWNLOAD_DIR) + "/ZQ.dat", writable + "ZQ.dat",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) why = "cannot copy the resource pack to " + writable + ": " + ec.message();
    return !ec;
}

// Signs the sample player in at the world directly, as the start scene would have.
bool signIn(devserver::DevServers& servers, ZQUserGameData& game, std::string& why) {
    devserver::GameRequest login;
    login.method = "POST";
    login.script = "qap_login.php";
    login.cmd = "login";
    login.fields = {{"cmd", "login"},
                    {"ssLoginType", "2"},
                    {"wstrPlayerID", kSampleAccount},
                    {"wstrPlayerPW", kSamplePassword}};
    const Json::Value answer = servers.world()->login(login);
    const int player = answer["slPlayerUniqueNumber"].isInt() ? answer["slPlayerUniqueNumber"].asInt() : 0;
    if (player <= 0) {
        why = "the development world refused the sample player's sign-in";
        return false;
    }
    game.getZQUserCommonData()->SetPlayerUniqueNumber(player);
    game.getZQUserCommonData()->SetSecurityKey(static_cast<std::int16_t>(answer["ssSecurityKey"].asInt()));
    // Signed in with an account, not as a guest: the battle's shop sells to this player.
    game.setIntValue("LoginType", 2);
    return true;
}

// Signs the sample player in at the game server of base (--server), as the start scene would
// have: the login request over HTTP, its answer's player number and security key taken.
bool signInAt(const std::string& base, ZQUserGameData& game, std::string& why) {
    const std::size_t scheme = base.find("://");
    const std::size_t pathAt = scheme == std::string::npos ? std::string::npos : base.find('/', scheme + 3);
    if (pathAt == std::string::npos) {
        why = "the game server address has no path: " + base;
        return false;
    }
    httplib::Client client(base.substr(0, pathAt));
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    const std::string body = std::string("cmd=login&ssLoginType=2&wstrPlayerID=") + kSampleAccount +
                             "&wstrPlayerPW=" + kSamplePassword;
    const httplib::Result reply =
        client.Post(base.substr(pathAt) + "qap_login.php", body, "application/x-www-form-urlencoded");
    Json::Value answer;
    std::string errors;
    Json::CharReaderBuilder builder;
    std::istringstream in(reply ? reply->body : std::string());
    if (!reply || reply->status != 200 || !Json::parseFromStream(builder, in, &answer, &errors) || !answer.isObject()) {
        why = "the game server at " + base + " gave no usable answer to the sample player's sign-in";
        return false;
    }
    const int player = answer["slPlayerUniqueNumber"].isInt() ? answer["slPlayerUniqueNumber"].asInt() : 0;
    if (player <= 0) {
        why = "the game server at " + base + " refused the sample player's sign-in";
        return false;
    }
    game.getZQUserCommonData()->SetPlayerUniqueNumber(player);
    game.getZQUserCommonData()->SetSecurityKey(static_cast<std::int16_t>(answer["ssSecurityKey"].asInt()));
    game.setIntValue("LoginType", 2);
    return true;
}

// The request's fields in the order they were sent, as "name=value&...", secret values masked.
// Keeps the sample player's sign-in on the run's folder as a sign-in of the start scene would:
// the identity in the local store and the password in the secret store, so that a later start on
// the folder (a restart after a kill) signs in as the same player. False when either could not be
// kept.
bool keepSampleSignIn(ZQUserGameData& game) {
    const bool identity = game.saveSignInIdentity({kSampleAccount, 2, std::nullopt});
    const bool password = static_cast<bool>(game.setAccountPassword(kSamplePassword));
    return identity && password;
}

std::string formText(const devserver::LoggedRequest& entry) {
    std::string out;
    for (const auto& field : entry.fields) {
        if (!out.empty()) out += '&';
        out += field.name + "=" + (devserver::RequestLog::isSecretField(field.name) ? "***" : field.value);
    }
    return out;
}

}  // namespace

std::string battleSetupFile(int map) {
    return std::string(ZQ_BATTLE_SAMPLES_DIR) + "/battle-map-" + std::to_string(map) + ".json";
}

namespace {

// The tutorial's lines live in the language archive, which a battle run does not install: it is
// unpacked into the run's writable folder and read from there, and the battle speaks from it.
ZQTutorialData& standInTutorial() {
    static ZQTutorialData data;
    return data;
}

void loadTutorialData(Host& run) {
    const std::string folder = run.folders().writable + "battle_language/";
    const ZipExtractor::Result unpacked = ZipExtractor::extract(run.folders().assets + "Resources_en.zip", folder);
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string assets = files.writableRoot();
    files.setWritableRoot(folder);
    standInTutorial().initXmlData();
    files.setWritableRoot(assets);
    ZQBattleLayer::setStandInTutorialData(&standInTutorial());
    engine::trace::emit("battle_tutorial_data", {{"unpacked", unpacked.status.ok()}, {"files", unpacked.filesWritten}});
}

}  // namespace

namespace {

// What the campaign road leaves before a battle and a run straight into one lacks: the map's zone
// and field, and what a clear pays (the set-up's optional "rewards": "money", "bonus", "exp"), as
// the entry reply would give them.
void standInCampaignRoad(ZQUserGameData& game, const BattleSetup& setup, const std::string& file) {
    ZQMapInfoData* maps = game.getZQMapInfoData();
    maps->setCurBattleZoneNum(setup.zone);
    maps->setCurBattleFieldNum(maps->getBattleMapInfobyKey(setup.mapId).fieldNumber);
    std::string why;
    const std::optional<Json::Value> root = BattleSetupJson::readJsonFile(file, why);
    const Json::Value rewards = root ? JsonRead::member(*root, "rewards") : Json::Value();
    ZQUserBattleData* battle = game.getZQUserBattleData();
    battle->SetClearMapMoney(JsonRead::integer(rewards, "money"));
    battle->SetBonusMoney(JsonRead::integer(rewards, "bonus"));
    battle->SetClearMapExp(JsonRead::integer(rewards, "exp"));
}

}  // namespace

bool autoplayRunningBattle() {
    static engine::WeakRef<ZQBattleLayer> switched;
    auto* scene = dynamic_cast<ZQBattleScene*>(engine::Director::instance().runningScene());
    ZQBattleLayer* layer = scene ? scene->layer() : nullptr;
    if (!layer || !layer->flow() || switched.get() == layer) return false;
    layer->flow()->SetAutoPlay(true);
    switched = engine::WeakRef<ZQBattleLayer>(layer);
    engine::trace::emit("battle_autoplay", {{"on", layer->flow()->AutoPlayOn()}});
    return true;
}

RunResult runBattle(const RunOptions& options) {
    Host host(options);
    const int map = options.battleMap;
    auto servers = std::make_shared<devserver::DevServers>();
    auto lastSeen = std::make_shared<std::uint64_t>(0);
    // The Java part's answers (the store's) reach the game as on a device.
    host.nativeEvents().setHandler([](const NativeEvent& e) {
        nativeSendEvent(e.type, e.text1 ? e.text1->c_str() : nullptr, e.text2 ? e.text2->c_str() : nullptr, 0,
                        e.int1, e.int2);
    });
    host.setStartup([map, servers, &options](Host& run, int width, int height) {
        std::string why;
        std::optional<BattleSetup> setup = BattleSetupJson::readFile(battleSetupFile(map), why);
        if (!setup) {
            run.failStartup(why);
            return false;
        }
        if (!copyAssets(run.folders().assets, run.folders().writable, why)) {
            run.failStartup(why);
            return false;
        }
        engine::FileSystem::instance().setWritableRoot(run.folders().writable);
        SecretStore::install(std::make_unique<FileSecretStore>(run.folders().secrets));

        // --server names the game server to play against; otherwise the development servers run.
        const bool external = !options.server.empty();
        if (external && (!options.faults.empty() || !options.downloadFaults.empty() || !options.world.empty())) {
            run.failStartup("--fault, --download-fault and --world need the development servers, not --server");
            return false;
        }
        if (!external) {
            devserver::DevServersConfig config;
            config.dataDir = ZQ_DEFAULT_DOWNLOAD_DIR;
            config.world.dataDir = options.world;
            config.world.seed = static_cast<std::uint32_t>(run.seed() == 0 ? 1 : run.seed());
            config.world.clock = [] { return static_cast<std::time_t>(engine::Clock::instance().wall().seconds); };
            if (!servers->start(config)) {
                run.failStartup("the development servers did not start: " + servers->lastError());
                return false;
            }
            for (const auto& [cmd, fault] : options.faults) servers->game().faults().apply(cmd, fault);
            for (const auto& [path, fault] : options.downloadFaults) servers->downloads().faults().apply(path, fault);
            run.setServerFaults(&servers->game().faults());
        }
        const std::string base = external ? options.server : servers->gameBaseUrl();
        BuildSettings& settings = BuildSettings::instance();
        if (!external || isLoopbackHttp(base)) {
            if (const engine::Status set = settings.set(BuildSettings::kAllowLoopbackHttp, "1"); !set) {
                run.failStartup(set.reason());
                return false;
            }
        }
        NetworkManager::getNetworkManager()->setURL(base.c_str(), base.c_str(), (base + "patchlist.php").c_str(),
                                                    "NONE");
        CCAsyncHttp::setOriginalGameServerURL(base);
        if (external) {
            engine::trace::emit("game_server", {{"url", base}, {"development", false}});
        } else {
            engine::trace::emit("devservers_started", {{"game", base},
                                                       {"download", servers->downloadBaseUrl()},
                                                       {"data", std::string(ZQ_DEFAULT_DOWNLOAD_DIR)}});
        }

        engine::GLView& view = engine::GLView::shared();
        view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        engine::Director& director = engine::Director::instance();
        director.setGLView(&view);
        director.setAnimationInterval(1.0 / 60);
        view.setDesignResolutionSize(LayoutManager::kDesignWidth, LayoutManager::kDesignHeight,
                                     engine::ResolutionPolicy::FixedWidth);
        LayoutManager::getLayoutManager()->reset();
        LayoutManager::getLayoutManager()->setScreenSizeInPixels(static_cast<float>(width),
                                                                  static_cast<float>(height));

        // The player's game data, as the campaign leaves it after entering the dungeon: the
        // resource pack the patch step fetches holds its tables.
        // The language archive the install unpacks holds the localised tables.
        const ZipExtractor::Result unpacked =
            ZipExtractor::extract(run.folders().assets + "Resources_en.zip", run.folders().writable);
        if (!unpacked.status) {
            run.failStartup("cannot unpack the sample language archive: " + unpacked.status.reason());
            return false;
        }
        if (!copyPack(run.folders().writable, why) || !loadLocaleTable("en", why)) {
            run.failStartup(why);
            return false;
        }
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        GameContext* context = GameContext::getCtx();
        // The Java events go to the host's Java part, as the native start-up binds them (the
        // battle's store purchase and its ad use them).
        context->bindXXOSFuncPtr(&sendJavaEvent);
        context->setZQUserGameData(std::make_unique<ZQUserGameData>());
        ZQUserGameData& game = *context->getZQUserGameData();
        game.initXmData();
        // The game's own strings, as the init scene loads them.
        StringManager::getStringManager()->initData("ZQ/en/data/ZQStringData.xml", true);
        if (!(external ? signInAt(base, game, why) : signIn(*servers, game, why))) {
            run.failStartup(why);
            return false;
        }
        if (!keepSampleSignIn(game)) {
            run.failStartup("the sample player's sign-in could not be kept on " + run.folders().writable);
            return false;
        }
        if (game.GetZQIsPlaying() == 1) {
            // A battle of an earlier run on this folder was killed: the start goes the game's own
            // way, through scene 3's resume branch, which rebuilds it as scene 4 from its snapshots.
            engine::trace::emit("battle_run", {{"map", map}, {"resume", true}, {"seed", run.seed()}});
            context->CreateScene(kSceneMainMenu);
            context->RunScene();
            return director.runningSceneIs<ZQBattleScene>();
        }
        game.getZQMapInfoData()->setCurMapID(setup->mapId);
        standInCampaignRoad(game, *setup, battleSetupFile(map));
        game.setCharValue("Dungeon_Enter_Key", kSampleEnterKey);
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        engine::trace::emit("battle_run", {{"map", map},
                                           {"setup", battleSetupFile(map)},
                                           {"seed", run.seed()},
                                           {"player", game.getZQUserCommonData()->GetPlayerUniqueNumber()}});
        if (setup->zone == kTutorialZone) loadTutorialData(run);
        ZQBattleScene::setNextBattle(*setup, static_cast<long>(run.seed()));
        context->CreateScene(ZQBattleScene::kSceneId);
        context->RunScene();
        return director.runningSceneIs<ZQBattleScene>();
    });
    const auto traceRequests = [servers, lastSeen] {
        if (!servers->running()) return;
        for (const devserver::LoggedRequest& entry : servers->log().entriesAfter(*lastSeen)) {
            *lastSeen = entry.sequence;
            engine::trace::emit("devserver_request", {{"sequence", static_cast<std::int64_t>(entry.sequence)},
                                                      {"server", entry.server},
                                                      {"path", entry.path},
                                                      {"cmd", entry.cmd},
                                                      {"form", formText(entry)},
                                                      {"outcome", entry.outcome}});
        }
    };
    auto autoplayPending = std::make_shared<bool>(options.battleAutoplay);
    // A request the frame's input sent is answered before the frame runs (see the game run).
    host.addFrameInputHook([traceRequests] {
        waitForHttpReplies();
        traceRequests();
    });
    host.addFrameEndHook([traceRequests, autoplayPending] {
        // Once the battle stands, it plays itself.
        if (*autoplayPending && autoplayRunningBattle()) *autoplayPending = false;
        waitForHttpReplies();
        traceRequests();
    });
    host.addRunEndHook([traceRequests] {
        CCAsyncHttp::purgeSharedAsyncHttp();
        traceRequests();
        ZQBattleLayer::setStandInTutorialData(nullptr);
        ZQBattleScene::clearNextBattle();
        ZQ::ActionManager::getActionManager()->reset();
        CCPackFileSystem::getPackageManager()->zip_close();
    });
    RunResult result = host.run();
    GameContext::removeCtx();
    SecretStore::install(nullptr);
    host.setServerFaults(nullptr);
    servers->stop();
    CCAsyncHttp::setOriginalGameServerURL("");
    return result;
}

}  // namespace host
