/*
 * Holds a mode, two addresses and a clock under one mutex, and registers handlers on a GameServer
 * that build their answers from them. The setters work before or after install(), since a handler
 * reads the state anew for each request. A handler keeps the lock until it returns, so one answer
 * never mixes the state before and after a change.
 */
#include "devserver/StartRoad.h"

#include <iomanip>
#include <sstream>

#include "devserver/GameServer.h"

namespace devserver {

// Matches exactly, case included: "Newer" gives nullopt. The names must stay the same as those in
// modeName().
std::optional<StartRoad::Mode> StartRoad::parseMode(const std::string& text) {
    if (text == "normal") return Mode::Normal;
    if (text == "maintenance") return Mode::Maintenance;
    if (text == "newer") return Mode::Newer;
    if (text == "redirect") return Mode::Redirect;
    return std::nullopt;
}

const char* StartRoad::modeName(Mode mode) {
    switch (mode) {
        case Mode::Normal: return "normal";
        case Mode::Maintenance: return "maintenance";
        case Mode::Newer: return "newer";
        case Mode::Redirect: return "redirect";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "";
}

void StartRoad::setMode(Mode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

StartRoad::Mode StartRoad::mode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_;
}

void StartRoad::setRedirectURL(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    redirectURL_ = url;
}

void StartRoad::setDownloadURL(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    downloadURL_ = url;
}

void StartRoad::setClock(std::function<std::time_t()> clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ = std::move(clock);
}

// Each handler captures the shared_ptr by value, so the road lives as long as any handler does,
// even after the caller lets go of its own pointer.
void StartRoad::install(GameServer& server, std::shared_ptr<StartRoad> road) {
    server.on("qap_login.php", "get_connectserverinfo", [road](const GameRequest&) {
        Json::Value answer = GameServer::success();
        std::lock_guard<std::mutex> lock(road->mutex_);
        if (road->mode_ == Mode::Redirect) {
            Json::Value row(Json::objectValue);
            row["strConnectURL"] = road->redirectURL_;
            answer["rows"].append(row);
        }
        return answer;
    });
    server.on("qap_login.php", "get_maintainence", [road](const GameRequest&) {
        Json::Value answer = GameServer::success();
        std::lock_guard<std::mutex> lock(road->mutex_);
        const bool maintenance = road->mode_ == Mode::Maintenance;
        answer["ucMaintainenceMode"] = maintenance;
        answer["slVersion"] = road->mode_ == Mode::Newer ? kNewerVersion : kCurrentVersion;
        if (maintenance) {
            answer["strTitle"] = "Scheduled maintenance";
            answer["strStartTime"] = "2026-12-27 02:00";
            answer["strEndTime"] = "2026-12-27 04:00";
            answer["strText"] = "New cards are on their way.";
        }
        return answer;
    });
    server.on("qap_login.php", "get_version_updateinfo", [road](const GameRequest& request) {
        Json::Value answer = GameServer::success();
        std::lock_guard<std::mutex> lock(road->mutex_);
        // Both conditions are needed: in newer mode a client reporting 18010820 gets 1 and one
        // reporting 18010901 gets 0, while in the other modes no version is asked to update.
        const bool older = road->mode_ == Mode::Newer && request.integer("slVersion") < kNewerVersion;
        answer["ucResult"] = older ? 1 : 0;
        answer["slGoogleVersion"] = road->mode_ == Mode::Newer ? kNewerVersion : kCurrentVersion;
        if (older) {
            answer["strTitle"] = "A new version is out";
            answer["strText"] = "Please update the game to keep playing.";
        }
        return answer;
    });
    server.on("patchlist.php", "", [road](const GameRequest&) {
        Json::Value answer = GameServer::success();
        std::lock_guard<std::mutex> lock(road->mutex_);
        answer["wstrDownloadURL"] = road->downloadURL_;
        if (road->clock_) {
            // The clock runs with the mutex held, so it must not call this object's setters or
            // mode(), which would lock the same mutex again.
            const std::time_t now = road->clock_();
            std::tm local{};
            // localtime_r fills the caller's own buffer, whereas localtime may share one between
            // threads.
            localtime_r(&now, &local);
            std::ostringstream text;
            text << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
            answer["servertime"] = text.str();
        }
        return answer;
    });
}

}  // namespace devserver
