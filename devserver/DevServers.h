#pragma once
// The development servers as one unit, for the host and for tests that run the whole game: the
// game server, the download server and the chat server on loopback ports (ephemeral by default),
// sharing one request log, with every known game script installed and answered from a
// development world (GameWorld) whose login answer names the download and the chat server. The host starts them before the game
// and points the game at gameBaseUrl() and downloadBaseUrl(); stop() (or destruction) ends all.
//
//     devserver::DevServers servers;
//     devserver::DevServersConfig config;
//     config.dataDir = "build/resources/download";
//     if (!servers.start(config)) die(servers.lastError());
//     game.setBaseUrl(servers.gameBaseUrl());

#include <memory>
#include <optional>
#include <string>

#include "devserver/DownloadServer.h"
#include "devserver/GameServer.h"
#include "devserver/LoopbackServer.h"
#include "devserver/RequestLog.h"
#include "devserver/StartRoad.h"
#include "devserver/chat/ChatServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct DevServersConfig {
    int gamePort = 0;      // 0: any free port
    int downloadPort = 0;  // 0: any free port
    int chatPort = 0;      // 0: any free port
    std::string dataDir;   // the download server's folder
    std::string logFile;   // JSON lines of every request; none when empty
    std::optional<TlsFiles> tls;
    std::string baseFolder = "/zq/";
    std::size_t maxBodyBytes = 1 << 20;
    // The world the game server answers from (its data folder, key seed, clock, chat address);
    // its download URL is always the download server's base URL, and its chat address the chat
    // server's unless one is given here.
    GameWorldConfig world;
    // How the start road's checks answer at first.
    StartRoad::Mode startRoad = StartRoad::Mode::Normal;
};

class DevServers {
 public:
    DevServers() = default;
    ~DevServers();
    DevServers(const DevServers&) = delete;
    DevServers& operator=(const DevServers&) = delete;

    // Starts both servers and loads the world; on failure (a port in use, an unusable
    // certificate, an unreadable world) nothing is left running and lastError() says why.
    // Call once per instance; stop() then start() again is allowed.
    bool start(const DevServersConfig& config);
    void stop();
    bool running() const;
    const std::string& lastError() const { return lastError_; }

    // Valid after a successful start and until the next start.
    GameServer& game() { return *game_; }
    DownloadServer& downloads() { return *downloads_; }
    ChatServer& chat() { return *chat_; }
    RequestLog& log() { return *log_; }
    // The answers of the start road's checks and patch list (their mode can change at any time);
    // valid after a successful start.
    StartRoad& startRoad() { return *startRoad_; }
    // The world the game server answers from; valid after a successful start.
    const std::shared_ptr<GameWorld>& world() const { return world_; }

    int gamePort() const;
    int downloadPort() const;
    int chatPort() const;
    std::string gameBaseUrl() const;      // e.g. "http://127.0.0.1:40123/zq/"
    std::string downloadBaseUrl() const;  // e.g. "http://127.0.0.1:40124/"
    std::string chatAddress() const;      // e.g. "127.0.0.1:40125"

 private:
    std::shared_ptr<RequestLog> log_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<DownloadServer> downloads_;
    std::unique_ptr<ChatServer> chat_;
    std::shared_ptr<GameWorld> world_;
    std::shared_ptr<StartRoad> startRoad_;
    std::string lastError_;
};

}  // namespace devserver
