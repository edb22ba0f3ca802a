#pragma once
// The command line of zq-host, parsed by a pure function so that every accepted and refused
// form can be checked without running anything.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/Fault.h"
#include "devserver/chat/ChatFault.h"
#include "host/DeviceOutcome.h"
#include "host/LayoutViewer.h"

namespace host {

// A picture of the running scene to be written after a given frame has been drawn.
struct ScreenshotRequest {
    std::int64_t frame = 0;
    std::string file;
};

// A picture of the running scene to be written at the end of the frame in which a trace event
// of the given name is first emitted.
struct ScreenshotAtEvent {
    std::string event;
    std::string file;
};

struct RunOptions {
    // How long the run lasts. When both are given the run ends at whichever comes first; when
    // neither is, it lasts kDefaultSeconds of virtual time.
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    bool realtime = false;  // pace frames at 60 a second instead of running as fast as possible

    int width = 1080;  // surface size in pixels
    int height = 1920;

    std::string writable;  // empty: the default folder under the user's data directory
    bool fresh = false;    // empty the writable folder first, as on a first run
    std::string assets;    // empty: the built sample assets
    std::string trace;     // a file, "-" for standard output, empty for none
    std::string script;
    std::optional<std::int64_t> seed;  // fixes the random stream and the wall clock's start
    std::optional<std::string> timeZone;
    std::string until;  // end the run when a trace event of this name is emitted
    // Kill the process (SIGKILL, nothing more runs) at the killAtCount-th trace event of this
    // name, just after its trace line is written: a kill from outside at that very point
    // (--kill-at EVENT[#N]).
    std::string killAt;
    int killAtCount = 1;
    std::vector<ScreenshotRequest> screenshots;
    std::vector<ScreenshotAtEvent> screenshotsAt;
    // The folder a script's screenshot steps write below (--shots; Screenshots::scriptPicturePath).
    std::string shotsFolder = ZQ_DEFAULT_SHOTS_DIR;
    // Every picture the run takes is scaled down to this many pixels across, its height in
    // proportion (--shot-width); 0: the frame's size.
    int shotWidth = 0;
    std::optional<int> publisher;  // the game's edition for this run
    std::string config;            // settings file
    // The game server's base URL (validated, ending in "/"); empty: the development servers
    // are started in-process and the game is pointed at them.
    std::string server;
    // Seconds between the request to play the start-up video and its end; empty: the Java
    // part's default.
    std::optional<double> videoSeconds;
    // How the device answers platform requests, applied in order at the start of the run (a
    // script's outcome steps change them later).
    std::vector<DeviceOutcome> outcomes;
    // Run the engine's demo scene instead of the game (no servers, no settings).
    bool demoScene = false;
    // Run the puzzle battle of the sample set-up of this map as scene 4 against the development
    // servers, with the sample player signed in; 0: none.
    int battleMap = 0;
    // Faults the development game server injects, by command ("*": every request), in order
    // (--fault CMD=FAULT, repeatable).
    std::vector<std::pair<std::string, devserver::Fault>> faults;
    // Faults the development download server injects, by path below its root ("*": every file),
    // in order (--download-fault PATH=FAULT, repeatable).
    std::vector<std::pair<std::string, devserver::Fault>> downloadFaults;
    // The fault the development chat server injects into what it sends (--chat-fault FAULT[#N]).
    std::optional<devserver::ChatFault> chatFault;
    // Every battle plays itself (auto-play on from its start): the battle of --battle, or each
    // battle a game run starts (--autoplay).
    bool battleAutoplay = false;
    // Every HTTP request is answered before the next frame starts (the frame loop waits for the
    // transport), so that replies reach the game at the same frame on every run. The bench's runs
    // and the demo use it (--lockstep).
    bool lockstepNetwork = false;
    // How the development server answers the start road's checks: "normal", "maintenance",
    // "newer" (a newer app version exists) or "redirect" (--start-road).
    std::string startRoad = "normal";
    // The start layer built instead of the publisher's: "halvo" or "facebook" (--start-layer);
    // empty: the publisher's.
    std::string startLayer;
    // The language button (1 to 6) the player presses when the init scene offers a choice; 0:
    // none, a script presses it (--language).
    int language = 1;
    // The development world's folder (in the form of devserver/world/data/); empty: the built-in
    // one (--world).
    std::string world;
    // The device's Kakao friend lists (the form of host/data/kakao_friends.json); empty: that file
    // (--kakao-friends).
    std::string kakaoFriends;
    // The sample player of the development world the run signs in as, with its stored sign-in;
    // 0: the device's own (--player).
    int player = 0;
    // A new account of the development world starts without cards and so plays the first-card
    // choice (--first-run); otherwise it gets the template player's cards.
    bool firstRun = false;

    static constexpr double kDefaultSeconds = 600.0;
    static constexpr int kMaxSide = 16384;
    static constexpr double kMaxSeconds = 10.0 * 24 * 3600;
};

enum class Command { Run, Layout, Bench, Help };

struct ParsedCommand {
    Command command = Command::Help;
    RunOptions options;
    LayoutViewOptions layout;  // for Command::Layout
};

struct ParseResult {
    std::optional<ParsedCommand> parsed;
    std::string error;  // one line, without the program name; set exactly when parsed is empty
};

// Parses the arguments after the program name. Never throws; any unknown option, missing or
// malformed value gives an error text.
ParseResult parseArguments(const std::vector<std::string>& args);

// The text printed by --help.
std::string usageText();

}  // namespace host
