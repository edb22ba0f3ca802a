#include "devserver/DevServers.h"

#include <ctime>

#include "devserver/GameScripts.h"

namespace devserver {

DevServers::~DevServers() {
    stop();
}

bool DevServers::start(const DevServersConfig& config) {
    stop();
    lastError_.clear();
    log_ = std::make_shared<RequestLog>();
    if (!config.logFile.empty() && !log_->openFile(config.logFile)) {
        lastError_ = "cannot open the request log " + config.logFile;
        return false;
    }

    GameServerConfig gameConfig;
    gameConfig.port = config.gamePort;
    gameConfig.baseFolder = config.baseFolder;
    gameConfig.maxBodyBytes = config.maxBodyBytes;
    gameConfig.tls = config.tls;
    game_ = std::make_unique<GameServer>(gameConfig, log_);

    DownloadServerConfig downloadConfig;
    downloadConfig.port = config.downloadPort;
    downloadConfig.root = config.dataDir;
    downloadConfig.tls = config.tls;
    downloads_ = std::make_unique<DownloadServer>(downloadConfig, log_);

    if (!game_->start()) {
        lastError_ = config.tls ? "cannot start the game server (port " + std::to_string(config.gamePort) +
                                      " in use, or unusable certificate or key)"
                                : "cannot start the game server on port " + std::to_string(config.gamePort);
        stop();
        return false;
    }
    if (!downloads_->start()) {
        lastError_ = "cannot start the download server on port " + std::to_string(config.downloadPort);
        stop();
        return false;
    }

    // The chat server answers from the world the game server keeps (its sessions and guilds).
    world_ = std::make_shared<GameWorld>();
    ChatServerConfig chatConfig;
    chatConfig.port = config.chatPort;
    chat_ = std::make_unique<ChatServer>(chatConfig, log_, world_);
    if (!chat_->start()) {
        lastError_ = "cannot start the chat server on port " + std::to_string(config.chatPort);
        world_.reset();
        stop();
        return false;
    }

    // The world's login answer names the download and chat servers, whose ports are known only
    // now; the scripts go in before start() returns, so no caller sees the game server without
    // them.
    GameWorldConfig worldConfig = config.world;
    worldConfig.downloadURL = downloads_->baseUrl();
    if (worldConfig.chatAddress.empty()) worldConfig.chatAddress = chat_->address();
    std::string error;
    if (!world_->load(worldConfig, &error)) {
        lastError_ = "cannot read the development game world: " + error;
        world_.reset();
        stop();
        return false;
    }
    installGameScripts(*game_, world_);
    // The redirect names the same game server by another loopback name, so that the game's
    // requests visibly move to the address the connect answer gave.
    startRoad_ = std::make_shared<StartRoad>();
    startRoad_->setMode(config.startRoad);
    startRoad_->setDownloadURL(downloads_->baseUrl());
    std::string redirect = game_->baseUrl();
    if (const std::size_t at = redirect.find("127.0.0.1"); at != std::string::npos) redirect.replace(at, 9, "localhost");
    startRoad_->setRedirectURL(redirect);
    startRoad_->setClock(config.world.clock ? config.world.clock : [] { return std::time(nullptr); });
    StartRoad::install(*game_, startRoad_);
    return true;
}

void DevServers::stop() {
    if (game_) game_->stop();
    if (downloads_) downloads_->stop();
    if (chat_) chat_->stop();
}

bool DevServers::running() const {
    return game_ && game_->running() && downloads_ && downloads_->running() && chat_ && chat_->running();
}

int DevServers::gamePort() const {
    return game_ ? game_->port() : 0;
}

int DevServers::downloadPort() const {
    return downloads_ ? downloads_->port() : 0;
}

int DevServers::chatPort() const {
    return chat_ ? chat_->port() : 0;
}

std::string DevServers::chatAddress() const {
    return chat_ ? chat_->address() : std::string();
}

std::string DevServers::gameBaseUrl() const {
    return game_ ? game_->baseUrl() : std::string();
}

std::string DevServers::downloadBaseUrl() const {
    return downloads_ ? downloads_->baseUrl() : std::string();
}

}  // namespace devserver
