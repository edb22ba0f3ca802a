#include "host/GameRun.h"

#include <json/value.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "devserver/DevServers.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Trace.h"
#include "host/BattleRun.h"
#include "host/ChatSteps.h"
#include "host/JsonText.h"
#include "host/Lockstep.h"
#include "host/ServerUrl.h"
#include "game/zq/ui/init/ZQInitLayer.h"
#include "game/zq/ui/init/ZQInitScene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "uicontrol/BaseDialog.h"
#include "network/CCAsyncHttp.h"
#include "platform/BuildSettings.h"
#include "platform/FileSecretStore.h"
#include "platform/NativeEntries.h"

#ifndef ZQ_DEFAULT_DOWNLOAD_DIR
#define ZQ_DEFAULT_DOWNLOAD_DIR "resources/download"
#endif

namespace host {

namespace {

bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// A new empty folder under the system's temporary folder; empty when none can be made.
std::string makeTemporaryFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zq-host-download-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return std::string();
    return std::string(buffer.data());
}

// The host's frames cost next to no real time, while the init scene's install thread copies at
// the disk's pace: without waiting, thousands of frames would pass per copied file. So a frame
// waits real time for a running install: at most one frame's length, so that the frames keep the
// install's pace and its progress shows, or in lockstep until it has finished, so that the run's
// trace does not depend on the disk.
void waitForInstall(bool lockstep) {
    auto* scene = dynamic_cast<ZQInitScene*>(engine::Director::instance().runningScene());
    ZQInitLayer* layer = scene ? scene->layer() : nullptr;
    if (!layer) return;
    const auto running = [layer] {
        const int state = layer->state();
        return state == ZQInitLayer::kStateThreadStarted || state == ZQInitLayer::kStateCopying;
    };
    const auto deadline = std::chrono::steady_clock::now() +
                          (lockstep ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(kLockstepHangGuard)
                                    : std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::microseconds(16667)));
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The player's press on the init scene's language chooser: button `button` once the choice is
// offered.
void pressLanguage(int button) {
    auto* scene = dynamic_cast<ZQInitScene*>(engine::Director::instance().runningScene());
    ZQInitLayer* layer = scene ? scene->layer() : nullptr;
    if (!layer || button <= 0 || layer->state() != ZQInitLayer::kStateChoosing || !layer->frame()) return;
    engine::Node* holder = layer->chooser();
    engine::Node* menu = holder ? holder->childByTag(0) : nullptr;
    engine::Node* item = menu ? menu->childByTag(button) : nullptr;
    engine::trace::emit("host_language_pressed", {{"button", button}, {"offered", item != nullptr}});
    if (item) layer->menuCallback(item);
}

}  // namespace

void GameRun::placePlayerSignIn() {
    if (playerId_.empty() || playerPlaced_) return;
    // While the init scene runs, before the start scene signs in as it starts, as a device that
    // signed in as that player before keeps it; on a fresh install only once the install has
    // copied the first store (which would replace the value).
    auto* init = dynamic_cast<ZQInitScene*>(engine::Director::instance().runningScene());
    ZQInitLayer* layer = init ? init->layer() : nullptr;
    if (!layer) return;
    const int state = layer->state();
    const bool installing = state == ZQInitLayer::kStateThreadStarted || state == ZQInitLayer::kStateCopying;
    if (installing || state == ZQInitLayer::kStateFinished) installSeen_ = true;
    if (installing || state == ZQInitLayer::kStateChoosing || (options_.fresh && !installSeen_)) return;
    ZQUserGameData* game = GameContext::getCtx() ? GameContext::getCtx()->getZQUserGameData() : nullptr;
    if (!game) return;
    game->setCharValue("PlayerID", playerId_);
    playerPlaced_ = true;
    engine::trace::emit("host_player_signin", {{"player", options_.player}, {"id", playerId_}});
}

GameRun::GameRun(RunOptions options) : options_(options), host_(std::move(options)) {}

GameRun::~GameRun() {
    stopServers();
}

std::string GameRun::defaultDownloadFolder() {
    return ZQ_DEFAULT_DOWNLOAD_DIR;
}

RunResult GameRun::run() {
    if (result_) return *result_;

    BuildSettings& settings = BuildSettings::instance();
    settings.resetToDefaults();
    if (!options_.config.empty()) {
        if (const engine::Status loaded = settings.loadFile(options_.config); !loaded) {
            result_ = RunResult{2, loaded.reason(), 0};
            return *result_;
        }
    }
    if (options_.publisher) {
        if (const engine::Status set = settings.set(BuildSettings::kPublisher, std::to_string(*options_.publisher));
            !set) {
            result_ = RunResult{2, set.reason(), 0};
            return *result_;
        }
    }

    if (!options_.startLayer.empty()) {
        if (const engine::Status set = settings.set(BuildSettings::kStartLayer, options_.startLayer); !set) {
            result_ = RunResult{2, set.reason(), 0};
            return *result_;
        }
    }
    if (options_.startLayer == "facebook") {
        facebook_ = std::make_unique<FacebookDevice>();
        std::string error;
        if (!facebook_->load(FacebookDevice::defaultAnswersFile(), error)) {
            result_ = RunResult{2, error, 0};
            return *result_;
        }
        host_.addFrameEndHook([this] { facebook_->onFrameEnd(engine::Clock::instance().monotonicSeconds()); });
    }

    // Every battle the game starts plays itself.
    if (options_.battleAutoplay) host_.addFrameEndHook([] { autoplayRunningBattle(); });

    host_.setStartup([this](Host&, int width, int height) { return startGame(width, height); });
    host_.nativeEvents().setHandler([](const NativeEvent& e) {
        nativeSendEvent(e.type, e.text1 ? e.text1->c_str() : nullptr, e.text2 ? e.text2->c_str() : nullptr, 0,
                        e.int1, e.int2);
    });
    // A request the frame's input sent (a press, a due event) is answered before the frame runs, so
    // its reply reaches the frame's pump however fast the worker is that day.
    if (options_.lockstepNetwork) {
        host_.addFrameInputHook([this] {
            waitForHttpReplies();
            traceServerRequests();
        });
    }
    host_.addFrameEndHook([this] {
        pressLanguage(options_.language);
        waitForInstall(options_.lockstepNetwork);
        placePlayerSignIn();
        // In lockstep every request of the frame has its reply, and the servers have logged it,
        // before their log is traced.
        if (options_.lockstepNetwork) waitForHttpReplies();
        // Likewise the chat peer has handled and answered every frame the chat sent this frame.
        if (options_.lockstepNetwork && servers_ && scriptChatFramesSent() != chatFramesSeen_) {
            chatFramesSeen_ = scriptChatFramesSent();
            servers_->chat().waitIdle(kLockstepHangGuard);
        }
        traceServerRequests();
    });
    host_.addRunEndHook([this] {
        // Cut short what is in flight while the servers still answer, so that the worker is
        // never left waiting on a server that has gone.
        CCAsyncHttp::purgeSharedAsyncHttp();
        // The chat closes before the servers stop, and its close is in the log traced here.
        endScriptChat();
        if (servers_) servers_->chat().waitIdle(kLockstepHangGuard);
        traceServerRequests();
    });

    result_ = host_.run();
    nativeShutdown();
    stopServers();
    // The next run (tests) starts with the secrets of neither this run nor its folder.
    SecretStore::install(nullptr);
    return *result_;
}

bool GameRun::startGame(int width, int height) {
    std::string url = options_.server;
    const bool development = url.empty();
    if (!development && options_.player != 0) {
        host_.failStartup("--player signs in at the development servers, not at --server");
        return false;
    }
    if (development) {
        if (!startServers()) return false;
        url = servers_->gameBaseUrl();
    }

    BuildSettings& settings = BuildSettings::instance();
    engine::Status usable = settings.set(BuildSettings::kLiveBaseURL, url);
    if (usable) usable = settings.set(BuildSettings::kDevelopmentBaseURL, url);
    // A development server's answers name other loopback http servers (the download server); the
    // game takes such addresses only while this setting is on. Any other server keeps the
    // configured value.
    if (usable && isLoopbackHttp(url)) usable = settings.set(BuildSettings::kAllowLoopbackHttp, "1");
    if (!usable) {
        host_.failStartup("the game server address is not usable: " + usable.reason());
        return false;
    }
    CCAsyncHttp::setOriginalGameServerURL(url);
    engine::trace::emit("game_server", {{"url", url}, {"development", development}});

    // The platform's protected storage, before the game can read or keep a secret.
    SecretStore::install(std::make_unique<FileSecretStore>(host_.folders().secrets));
    engine::trace::emit("secret_store_installed", {{"folder", host_.folders().secrets}});

    nativeLibraryLoad(nullptr);
    nativeInit(width, height);
    if (!gameApplication()) {
        host_.failStartup("the game did not start");
        return false;
    }
    return true;
}

bool GameRun::startServers() {
    std::string data = defaultDownloadFolder();
    if (!isFolder(data)) {
        temporaryDownloadFolder_ = makeTemporaryFolder();
        if (temporaryDownloadFolder_.empty()) {
            host_.failStartup("cannot make a temporary download folder for the development servers");
            return false;
        }
        data = temporaryDownloadFolder_;
    }

    // The game server answers from the development world: its security keys follow the run's
    // seed and its server time the virtual clock, so a seeded run is the same every time. The
    // servers fill in the download address themselves once their port is known.
    devserver::DevServersConfig config;
    config.dataDir = data;
    config.world.seed = static_cast<std::uint32_t>(host_.seed());
    if (config.world.seed == 0) config.world.seed = 1;  // 0 would ask the world for a random seed
    config.world.clock = [] { return static_cast<std::time_t>(engine::Clock::instance().wall().seconds); };
    config.world.dataDir = options_.world;
    config.world.newPlayersGetTemplateCards = !options_.firstRun;
    config.startRoad = devserver::StartRoad::parseMode(options_.startRoad).value_or(devserver::StartRoad::Mode::Normal);
    servers_ = std::make_unique<devserver::DevServers>();
    lastRequestSeen_ = 0;
    if (!servers_->start(config)) {
        host_.failStartup("the development servers did not start: " + servers_->lastError());
        stopServers();
        return false;
    }

    if (options_.player != 0) {
        std::optional<std::string> id = servers_->world()->guestIdOf(options_.player);
        if (!id) {
            host_.failStartup("--player " + std::to_string(options_.player) +
                              ": the development world has no such player signing in as a guest");
            stopServers();
            return false;
        }
        playerId_ = *id;
    }
    for (const auto& [cmd, fault] : options_.faults) servers_->game().faults().apply(cmd, fault);
    for (const auto& [path, fault] : options_.downloadFaults) servers_->downloads().faults().apply(path, fault);
    host_.setServerFaults(&servers_->game().faults());
    engine::trace::emit("devservers_started", {{"game", servers_->gameBaseUrl()},
                                               {"world", options_.world.empty() ? devserver::GameWorld::defaultDataDir()
                                                                                : options_.world},
                                               {"player", options_.player},
                                               {"download", servers_->downloadBaseUrl()},
                                               {"chat", servers_->chatAddress()},
                                               {"data", data},
                                               {"temporary", !temporaryDownloadFolder_.empty()}});
    if (options_.chatFault) servers_->chat().setFault(*options_.chatFault);
    setScriptChatPeer(&servers_->chat());
    if (serversReady_) serversReady_(*servers_);
    return true;
}

void GameRun::stopServers() {
    host_.setServerFaults(nullptr);
    setScriptChatPeer(nullptr);
    if (servers_) {
        servers_->stop();
        servers_.reset();
    }
    if (!temporaryDownloadFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryDownloadFolder_, ec);
        temporaryDownloadFolder_.clear();
    }
}

void GameRun::traceServerRequests() {
    if (!servers_ || !servers_->running()) return;
    for (const devserver::LoggedRequest& entry : servers_->log().entriesAfter(lastRequestSeen_)) {
        lastRequestSeen_ = entry.sequence;
        const Json::Value json = devserver::RequestLog::toJson(entry, true);
        engine::trace::emit("devserver_request",
                            {{"sequence", static_cast<std::int64_t>(entry.sequence)},
                             {"server", entry.server},
                             {"method", entry.method},
                             {"path", entry.path},
                             {"cmd", entry.cmd},
                             {"fields", compactJson(json["fields"])},
                             {"status", entry.status},
                             {"outcome", entry.outcome},
                             {"reply_bytes", static_cast<std::int64_t>(entry.replyBytes)}});
    }
}

}  // namespace host
