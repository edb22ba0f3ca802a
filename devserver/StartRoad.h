#pragma once
// The development game server's answers to the start road's checks and its patch list:
//   get_connectserverinfo  success; with a redirect, rows[0]."strConnectURL" names it;
//   get_maintainence       "ucMaintainenceMode" false, or true with the notice texts ("strTitle",
//                          "strStartTime", "strEndTime", "strText"); "slVersion" the newest app
//                          version the server knows;
//   get_version_updateinfo "ucResult" 0 (this version may play) or 1 with "strTitle" and
//                          "strText" asking for the update;
//   patchlist.php          "wstrDownloadURL" (the download server) and "servertime".
// The answers follow the mode, which a test, zq-host (--start-road) or zq-devserver sets:
//   normal       nothing to report; the version is the client's own;
//   maintenance  the server is in maintenance;
//   newer        a newer app version exists and the version answer asks for the update;
//   redirect     the connect answer redirects the game to another address of this server.
// Thread-safe: server threads answer while the mode changes.

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

class GameServer;

class StartRoad {
 public:
    enum class Mode { Normal, Maintenance, Newer, Redirect };

    // The app version the development server plays with, and the newer one it offers.
    static constexpr int kCurrentVersion = 18010820;
    static constexpr int kNewerVersion = 18010901;

    // "normal", "maintenance", "newer", "redirect"; nullopt for anything else.
    static std::optional<Mode> parseMode(const std::string& text);
    static const char* modeName(Mode mode);

    void setMode(Mode mode);
    Mode mode() const;
    // The address the redirect names (set by DevServers to another spelling of the game server).
    void setRedirectURL(const std::string& url);
    // The download server's base URL, for the patch-list answer.
    void setDownloadURL(const std::string& url);
    // The patch-list answer's "servertime" ("%Y-%m-%d %H:%M:%S" in the process time zone, as the
    // game reads it); none when not set.
    void setClock(std::function<std::time_t()> clock);

    // Registers the four answers on server.
    static void install(GameServer& server, std::shared_ptr<StartRoad> road);

 private:
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Normal;
    std::string redirectURL_;
    std::string downloadURL_;
    std::function<std::time_t()> clock_;
};

}  // namespace devserver
