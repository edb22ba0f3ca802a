#pragma once
// One zq-host run of the game: the host's frame loop with the game library plugged in the way
// the app's Java part plugs it in on a device, against the development servers by default.
//
//   before the run   every build setting back to its default, then the --config file (a bad
//                    file ends the run with exit code 2 before anything starts), then
//                    --publisher;
//   start-up         the development game, download and chat servers on loopback ephemeral ports
//                    (unless --server names a game server), the game server answering from the
//                    development world (security keys from the run's seed, server time from the
//                    virtual clock, the download server named in its login answer); the game
//                    server's base URL put into the settings the game reads ("live_base_url",
//                    "development_base_url", and "allow_loopback_http" on when it is http to a
//                    loopback host) and into the HTTP transport; the secret store on the
//                    run's secrets folder (Folders::secrets: a user-only key file and a
//                    user-only file of encrypted values); then the library-load and native
//                    init entries at the surface size;
//   the game         the init scene installs, checks, patches and hands over to scene 2,
//                    whose start layer signs in and loads the player; with --player, the
//                    world's sample player (a guest account of --world's world) is the stored
//                    sign-in once scene 2 runs ("host_player_signin"), so it signs in as that
//                    player;
//   every frame      native events the host delivers go to the game's native event entry, and
//                    the requests the development servers logged are traced as
//                    "devserver_request" (secret field values as "***"); in lockstep
//                    (RunOptions::lockstepNetwork) the frame then waits until every request
//                    has its reply, and after a frame in which the script's chat sent a frame,
//                    until the chat server has handled everything sent to it;
//   the end          the transport is purged (a request in flight is cut short) while the
//                    servers still answer, then the game is shut down, the servers stopped and
//                    an empty in-memory secret store put back.
//
// The development servers serve the built download folder (defaultDownloadFolder()) or, when
// the build has none, an empty temporary folder that is removed after the run.
//
// GL thread (the thread that calls run()). One run per object; runs may follow one another in
// one process (tests).

#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "host/FacebookDevice.h"
#include "host/Host.h"
#include "host/RunOptions.h"

namespace devserver {
class DevServers;
}

namespace host {

class GameRun {
 public:
    explicit GameRun(RunOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs once; a second call returns the first result.
    RunResult run();

    // The frame loop, for callers that add hooks, answers or a startup of their own before run().
    Host& host() { return host_; }

    // Called once the development servers run and before the game starts, so that a caller
    // (tests) can add commands or faults. Not called when --server names the game server.
    using ServersReady = std::function<void(devserver::DevServers& servers)>;
    void setServersReady(ServersReady ready) { serversReady_ = std::move(ready); }
    // The development servers from their start until the end of run(); null before, after, and
    // with --server.
    devserver::DevServers* servers() { return servers_.get(); }

    // The download folder the build packs the sample resources into.
    static std::string defaultDownloadFolder();

 private:
    bool startGame(int width, int height);
    bool startServers();
    void stopServers();
    void traceServerRequests();
    // --player: puts the sample player's stored sign-in where the game keeps its own.
    void placePlayerSignIn();

    RunOptions options_;
    Host host_;
    std::optional<RunResult> result_;
    ServersReady serversReady_;
    std::unique_ptr<devserver::DevServers> servers_;
    // The Facebook bridge's answers, while the run builds the Facebook start layer.
    std::unique_ptr<FacebookDevice> facebook_;
    std::string temporaryDownloadFolder_;
    std::uint64_t lastRequestSeen_ = 0;
    std::string playerId_;  // --player: the guest id the player signs in with
    bool playerPlaced_ = false;
    bool installSeen_ = false;  // the init scene's install has started
    std::uint64_t chatFramesSeen_ = 0;
};

}  // namespace host
