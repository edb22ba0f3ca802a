/*
 * Turns the words of the command line into a ParsedCommand or a single error message.
 * parseArguments picks the command from the first word; run and layout each have a loop that
 * splits words into names and values. For run, takesValue tells which names want a value, and
 * Parser::apply checks that value and stores it. The first problem ends the parse, and parsed is
 * filled in only when everything was accepted. Rules between options are checked after the loop,
 * so the order of the words does not matter to them.
 */
#include "host/RunOptions.h"

#include "host/Numbers.h"
#include "host/Script.h"
#include "host/ServerUrl.h"

#include "devserver/StartRoad.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace host {

namespace {

// Parses "WxH" with both sides in 1 .. kMaxSide.
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
    // "20x30" is no whole number. A side left out fails too, as parseInteger refuses empty text.
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::int64_t w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), w) || !parseInteger(text.substr(x + 1), h)) return false;
    // Checked in 64 bits before the casts to int, and width and height are written only after both
    // sides have passed, so a refused size leaves the defaults as they were.
    if (w < 1 || h < 1 || w > RunOptions::kMaxSide || h > RunOptions::kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Applies the options of the run command one at a time. It holds a reference to the caller's
// options, so each accepted value lands there directly; the caller must not move them away before
// the last apply. After a false result, error holds the message.
struct Parser {
    RunOptions& options;
    std::string error;

    // Returns false so that a check can store its message and leave apply in one statement.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Applies one option that takes a value.
    bool apply(const std::string& name, const std::string& value) {
        if (name == "--frames") {
            std::int64_t n = 0;
            if (!parseInteger(value, n) || n < 0)
                return fail("--frames needs a non-negative whole number, got \"" + value + "\"");
            // Frames and seconds are kept apart, and giving both is not refused here.
            options.frames = n;
        } else if (name == "--seconds") {
            double s = 0;
            // parseNumber has already refused infinities and NaN, so these two comparisons are
            // enough to bound the value.
            if (!parseNumber(value, s) || s < 0 || s > RunOptions::kMaxSeconds)
                return fail("--seconds needs a number of seconds from 0 to " +
                            std::to_string(static_cast<long>(RunOptions::kMaxSeconds)) + ", got \"" + value +
                            "\"");
            options.seconds = s;
        } else if (name == "--size") {
            if (!parseSize(value, options.width, options.height))
                return fail("--size needs WIDTHxHEIGHT in pixels (1 to " +
                            std::to_string(RunOptions::kMaxSide) + " each), got \"" + value + "\"");
        } else if (name == "--writable") {
            // Paths are stored as given, here and in the options below; whether they exist is not
            // looked at while parsing. A repeated option of this kind replaces the earlier value.
            options.writable = value;
        } else if (name == "--assets") {
            options.assets = value;
        } else if (name == "--trace") {
            options.trace = value;
        } else if (name == "--script") {
            options.script = value;
        } else if (name == "--seed") {
            std::int64_t n = 0;
            // Negative seeds are accepted, unlike a negative frame count.
            if (!parseInteger(value, n)) return fail("--seed needs a whole number, got \"" + value + "\"");
            options.seed = n;
        } else if (name == "--tz") {
            options.timeZone = value;
        } else if (name == "--until") {
            options.until = value;
        } else if (name == "--kill-at") {
            // The last '#' parts the name from the count: "load_chain_install#3" means the third
            // such event. Without a '#', n stays 1 and substr up to npos takes the whole value as
            // the name. "#2" passes the count check but is refused just below for its empty name,
            // and "name#" is refused because an empty count is no number.
            const std::size_t hash = value.rfind('#');
            std::int64_t n = 1;
            if (hash != std::string::npos && (!parseInteger(value.substr(hash + 1), n) || n < 1 || n > 1000000))
                return fail("--kill-at needs EVENT or EVENT#N (N from 1), got \"" + value + "\"");
            options.killAt = value.substr(0, hash);
            if (options.killAt.empty()) return fail("--kill-at needs an event name");
            options.killAtCount = static_cast<int>(n);
        } else if (name == "--screenshot") {
            // Only the first colon separates, so the file name may hold more of them:
            // "30:out:1.png" is frame 30 and the file "out:1.png". The npos test must come first,
            // because the later tests do arithmetic on the position.
            std::size_t colon = value.find(':');
            std::int64_t frame = 0;
            if (colon == std::string::npos || !parseInteger(value.substr(0, colon), frame) || frame < 0 ||
                colon + 1 == value.size())
                return fail("--screenshot needs FRAME:FILE, got \"" + value + "\"");
            // Appended, not replaced, which is what makes the option repeatable; several pictures
            // may name the same frame.
            options.screenshots.push_back({frame, value.substr(colon + 1)});
        } else if (name == "--screenshot-at") {
            std::size_t colon = value.find(':');
            // Refuses a missing colon, an empty event name and an empty file name alike. As above,
            // colons after the first belong to the file name.
            if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
                return fail("--screenshot-at needs EVENT:FILE, got \"" + value + "\"");
            options.screenshotsAt.push_back({value.substr(0, colon), value.substr(colon + 1)});
        } else if (name == "--shots") {
            options.shotsFolder = value;
        } else if (name == "--shot-width") {
            std::int64_t n = 0;
            if (!parseInteger(value, n) || n < 1 || n > RunOptions::kMaxSide)
                return fail("--shot-width needs a width in pixels (1 to " + std::to_string(RunOptions::kMaxSide) +
                            "), got \"" + value + "\"");
            options.shotWidth = static_cast<int>(n);
        } else if (name == "--server") {
            // This local hides the parser's member of the same name; fail is what carries the
            // reason over to the member. The options receive the base URL that gameServerBaseUrl
            // returns, not the text that was typed.
            std::string error;
            std::optional<std::string> url = gameServerBaseUrl(value, error);
            if (!url) return fail(error);
            options.server = *url;
        } else if (name == "--video-seconds") {
            double s = 0;
            if (!parseNumber(value, s) || s < 0 || s > RunOptions::kMaxSeconds)
                return fail("--video-seconds needs a number of seconds from 0 to " +
                            std::to_string(static_cast<long>(RunOptions::kMaxSeconds)) + ", got \"" + value +
                            "\"");
            options.videoSeconds = s;
        } else if (name == "--publisher") {
            std::int64_t n = 0;
            // Checked against the limits of int before the cast, so that a number too wide is
            // refused instead of wrapped: 4294967297 would otherwise turn into 1.
            if (!parseInteger(value, n) || n < std::numeric_limits<int>::min() ||
                n > std::numeric_limits<int>::max())
                return fail("--publisher needs a whole number, got \"" + value + "\"");
            options.publisher = static_cast<int>(n);
        } else if (name == "--config") {
            options.config = value;
        } else if (name == "--start-road") {
            // parseMode serves only as a check here; the options keep the mode as text.
            if (!devserver::StartRoad::parseMode(value))
                return fail("--start-road needs normal, maintenance, newer or redirect, got \"" + value + "\"");
            options.startRoad = value;
        } else if (name == "--start-layer") {
            if (value != "halvo" && value != "facebook")
                return fail("--start-layer needs halvo or facebook, got \"" + value + "\"");
            options.startLayer = value;
        } else if (name == "--language") {
            std::int64_t n = 0;
            if (!parseInteger(value, n) || n < 0 || n > 6)
                return fail("--language needs a button from 1 to 6, or 0, got \"" + value + "\"");
            options.language = static_cast<int>(n);
        } else if (name == "--battle") {
            std::int64_t n = 0;
            // The lower bound keeps 0 and negative numbers out, and the upper one keeps the cast
            // below within int.
            if (!parseInteger(value, n) || n < 1 || n > 1000000)
                return fail("--battle needs a map number, got \"" + value + "\"");
            options.battleMap = static_cast<int>(n);
        } else if (name == "--fault" || name == "--download-fault") {
            // Both fault options share this branch and differ only in the list they add to and in
            // the wording of the error. The value is split at its first '=', so "*=delay:200#2" is
            // the target "*" and the fault text "delay:200#2".
            const std::size_t eq = value.find('=');
            std::optional<devserver::Fault> fault =
                eq == std::string::npos || eq == 0 ? std::nullopt : devserver::parseFault(value.substr(eq + 1));
            const bool game = name == "--fault";
            if (!fault)
                return fail(name + (game ? " needs CMD=FAULT (" : " needs PATH=FAULT (") + devserver::kFaultForms +
                            ", with #N for the next N requests), got \"" + value + "\"");
            (game ? options.faults : options.downloadFaults).emplace_back(value.substr(0, eq), *fault);
        } else if (name == "--world") {
            if (value.empty()) return fail("--world needs a folder");
            options.world = value;
        } else if (name == "--kakao-friends") {
            if (value.empty()) return fail("--kakao-friends needs a file");
            options.kakaoFriends = value;
        } else if (name == "--player") {
            std::int64_t n = 0;
            if (!parseInteger(value, n) || n < 1 || n > std::numeric_limits<int>::max())
                return fail("--player needs a player number, got \"" + value + "\"");
            options.player = static_cast<int>(n);
        } else if (name == "--chat-fault") {
            // Assigned before it is tested, so a refused value leaves the option empty; the parse
            // ends there, and those options are not handed out. Given twice, the later fault
            // replaces the earlier one.
            options.chatFault = devserver::parseChatFault(value);
            if (!options.chatFault)
                return fail("--chat-fault needs split, burst, big, badlength[:N], short, nonul, badcount, close or "
                            "backlog, with #N for the next N frames, got \"" + value + "\"");
        } else if (name == "--outcome") {
            std::string reason;
            std::optional<DeviceOutcome> outcome = parseDeviceOutcome(value, reason);
            if (!outcome) {
                // The error is one line whatever the value holds.
                std::string shown;
                // Control characters become '?', so a value with a line break in it is shown as
                // "ad?skip". The cast matters where char is signed: the bytes of UTF-8 letters
                // would be negative there and be taken for control characters.
                for (char c : value) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
                return fail("--outcome \"" + shown + "\": " + reason);
            }
            // Collected in the order given, so the list can hold several outcomes for one kind of
            // question.
            options.outcomes.push_back(std::move(*outcome));
        } else {
            // Reached only by a name that takesValue lists but no branch above handles, which
            // makes a gap between the two show as an error.
            return fail("unknown option " + name);
        }
        return true;
    }
};

// Tells the run loop whether a name wants a value before the next word is consumed. A new option
// needs both an entry here and a branch in Parser::apply: without the entry it is refused as
// unknown and its branch never runs.
bool takesValue(const std::string& name) {
    static const char* const kNames[] = {
        "--frames", "--seconds",       "--size",      "--writable", "--assets",     "--trace",
        "--script", "--seed",          "--tz",        "--until",    "--kill-at",    "--screenshot", "--screenshot-at", "--shots",
        "--shot-width",
        "--server", "--video-seconds", "--publisher", "--config",   "--outcome",
        "--start-road", "--start-layer", "--language", "--battle", "--fault", "--download-fault", "--world", "--kakao-friends", "--player",
        "--chat-fault"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

// zq-host layout FILE [--size WxH] [--locale L] [--screenshot PNG] [--assets DIR] [--script FILE]
//                [--shots DIR]
ParseResult parseLayoutArguments(const std::vector<std::string>& args) {
    // Follows the same pattern as the run loop in parseArguments but with its own short list of
    // options, written straight into the layout part of the command. The first word is the command
    // itself, so the loop starts at 1.
    ParseResult result;
    ParsedCommand parsed;
    parsed.command = Command::Layout;
    LayoutViewOptions& layout = parsed.layout;
    auto failWith = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after a help request, so a wrong option later in the line is still
            // reported instead of the help.
            parsed.command = Command::Help;
            continue;
        }
        // rfind with position 0 can match only at the start, which makes this a test for a leading
        // "--". Words without it are the layout file, of which there may be one.
        if (arg.rfind("--", 0) != 0) {
            if (!layout.file.empty()) return failWith("layout takes one file, got \"" + arg + "\" too");
            layout.file = arg;
            continue;
        }
        std::string name = arg;
        std::string value;
        // "--size=720x1280" is split at its first '=', so the value itself may hold further ones.
        if (std::size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else {
            // Checked before a word is consumed, so a mistyped last option is called unknown and
            // not reported as lacking a value. Names written with '=' skip this check and are
            // caught by the final else below, so a new option must be added in both places.
            if (name != "--size" && name != "--locale" && name != "--screenshot" && name != "--assets" &&
                name != "--script" && name != "--shots")
                return failWith("unknown option " + name + " for layout");
            if (i + 1 >= args.size()) return failWith(name + " needs a value");
            // The next word is taken as it stands, even one that begins with "--", and the
            // increment keeps the loop from reading it again as an option.
            value = args[++i];
        }
        if (value.empty()) return failWith(name + " needs a value");
        if (name == "--size") {
            if (!parseSize(value, layout.width, layout.height))
                return failWith("--size needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(RunOptions::kMaxSide) +
                                " each), got \"" + value + "\"");
        } else if (name == "--locale") {
            // The locale names a folder: letters, digits, '-' and '_' only.
            for (char c : value)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                    return failWith("--locale needs a folder name such as en or ko, got \"" + value + "\"");
            layout.locale = value;
        } else if (name == "--screenshot") {
            layout.screenshot = value;
        } else if (name == "--assets") {
            layout.assets = value;
        } else if (name == "--script") {
            layout.script = value;
        } else if (name == "--shots") {
            layout.shotsFolder = value;
        } else {
            return failWith("unknown option " + name + " for layout");
        }
    }
    // Asked only now because the file may stand before or after the options. A help request
    // changed the command above and needs no file.
    if (parsed.command == Command::Layout && layout.file.empty()) return failWith("layout needs a layout FILE");
    result.parsed = std::move(parsed);
    return result;
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    ParsedCommand parsed;
    // Bound to parsed.options by reference, so parsed may be moved into the result only after the
    // loop has made its last call to apply.
    Parser parser{parsed.options, {}};

    auto failWith = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    // The words come without the program's own name: the first one is already the command.
    if (args.empty()) return failWith("no command given (try --help)");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        parsed.command = Command::Help;
        result.parsed = std::move(parsed);
        return result;
    }
    if (command == "layout") return parseLayoutArguments(args);
    if (command == "bench") {
        // The bench's runs are fixed; it takes no options.
        if (args.size() > 1) {
            // Only the first word after the command decides: help is answered at once, anything
            // else is refused.
            if (args[1] == "--help" || args[1] == "-h") {
                parsed.command = Command::Help;
                result.parsed = std::move(parsed);
                return result;
            }
            return failWith("bench takes no options, got \"" + args[1] + "\"");
        }
        parsed.command = Command::Bench;
        result.parsed = std::move(parsed);
        return result;
    }
    // A first word with a dash is most likely an option given without its command, so it gets a
    // message of its own. The empty test guards the look at the first character.
    if (command != "run") {
        if (!command.empty() && command[0] == '-')
            return failWith("unknown option " + command + " (try --help)");
        return failWith("unknown command \"" + command + "\" (try --help)");
    }
    parsed.command = Command::Run;

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // As for layout, the loop goes on after a help request and later words are still checked.
        if (arg == "--help" || arg == "-h") {
            parsed.command = Command::Help;
            continue;
        }
        // These switches match the whole word only. A form such as "--fresh=1" falls through to
        // the split below, where it gets its own message.
        if (arg == "--realtime") {
            parsed.options.realtime = true;
            continue;
        }
        if (arg == "--fresh") {
            parsed.options.fresh = true;
            continue;
        }
        if (arg == "--lockstep") {
            parsed.options.lockstepNetwork = true;
            continue;
        }
        if (arg == "--demo-scene") {
            parsed.options.demoScene = true;
            continue;
        }
        if (arg == "--autoplay") {
            parsed.options.battleAutoplay = true;
            continue;
        }
        if (arg == "--first-run") {
            parsed.options.firstRun = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        // Tells "--trace=" from "--trace": the first has a value that happens to be empty and must
        // not consume the next word, the second takes the next word as its value.
        bool inlineValue = false;
        // Only words with a leading "--" are split, so a stray "a=b" is reported whole as an
        // unexpected argument. The split is at the first '=', which lets "--fault=*=404" come out
        // as the name "--fault" and the value "*=404".
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // Bare switches have already been handled by the tests above, so a switch name that gets
        // here was written with '='. A new switch belongs in this list as well as in a test of its
        // own.
        if (name == "--realtime" || name == "--fresh" || name == "--demo-scene" || name == "--lockstep" ||
            name == "--autoplay" || name == "--first-run")
            return failWith(name + " takes no value");
        // Comes before the next word is taken, so an unknown name is reported as such even at the
        // end of the line.
        if (!takesValue(name)) {
            if (!name.empty() && name[0] == '-') return failWith("unknown option " + name);
            return failWith("unexpected argument \"" + arg + "\"");
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return failWith(name + " needs a value");
            value = args[++i];
        }
        // No option takes an empty value. Parser::apply can count on that, and the checks after
        // the loop can read an empty script, server or config as "not given".
        if (value.empty()) return failWith(name + " needs a value");
        if (!parser.apply(name, value)) return failWith(parser.error);
    }
    // The rules between options start here, when all words have been read.
    const RunOptions& o = parsed.options;
    if (o.battleMap && o.demoScene) return failWith("--battle and --demo-scene are two different runs");
    // Without a battle to run or a script to reach one, nothing would play itself.
    if (o.battleAutoplay && !o.battleMap && o.script.empty())
        return failWith("--autoplay plays the battle of --battle or the battles a --script run reaches");
    // Skipped after a help request, which runs nothing. The chain names the first clash it finds,
    // in the order server, config, publisher, and stays null when there is none.
    if (o.demoScene && parsed.command == Command::Run) {
        // The demo runs no game: options that configure the game would silently do nothing.
        const char* gameOption = !o.server.empty()   ? "--server"
                                 : !o.config.empty() ? "--config"
                                 : o.publisher       ? "--publisher"
                                                     : nullptr;
        if (gameOption) return failWith(std::string(gameOption) + " configures the game, not --demo-scene");
    }
    // The last use of parsed: the parser and o still refer to it, so neither may be used after the
    // move.
    result.parsed = std::move(parsed);
    return result;
}

// One text joined by the compiler from adjacent literals, so ZQ_DEFAULT_SHOTS_DIR in the middle of
// it must expand to a string literal. The defaults and limits are written out by hand: a change to
// a default, to a range in Parser::apply or to the list in takesValue has to be repeated here, or
// the help will tell something else than the parser does.
std::string usageText() {
    return "usage: zq-host run [options]\n"
           "       zq-host layout FILE [--size WxH] [--locale L] [--screenshot PNG] [--assets DIR]\n"
           "                      [--script FILE] [--shots DIR]\n"
           "       zq-host bench\n"
           "       zq-host --help\n"
           "\n"
           "Runs the game headless: frames on a virtual clock, touches and keys from a script,\n"
           "Java channels answered as a device would, everything observable written to a trace.\n"
           "Unless --server names a game server, the development game and download servers run\n"
           "in-process on loopback ports and the game uses them.\n"
           "\n"
           "options:\n"
           "  --frames N             run N frames of 1/60 s\n"
           "  --seconds S            run S seconds of virtual time (default 600 when neither is given)\n"
           "  --realtime             pace frames at 60 a second (default: as fast as possible)\n"
           "  --lockstep             each frame waits until every HTTP request has its reply, so that\n"
           "                         replies reach the game at the same frame however fast frames run\n"
           "  --size WxH             surface size in pixels (default 1080x1920)\n"
           "  --writable DIR         writable folder (default: zq-host under the user's data directory)\n"
           "  --fresh                empty the writable and caches folders first, as on a first run\n"
           "  --first-run            a new account of the development world starts without cards, so\n"
           "                         the main menu opens the first-card choice\n"
           "  --assets DIR           packaged assets folder (default: the built sample assets)\n"
           "  --trace FILE|-         write the trace as JSON lines to FILE or standard output\n"
           "  --script FILE          run the steps of FILE (taps, drags, keys, answers, ...)\n"
           "  --seed N               seed the random stream and the development server's security keys,\n"
           "                         and start the wall clock at a fixed instant\n"
           "  --tz ZONE              time zone of the process (sets TZ)\n"
           "  --until EVENT          end the run when a trace event of that name is emitted;\n"
           "                         reaching the frame or time limit first is a time-out\n"
           "  --kill-at EVENT[#N]    kill the process (SIGKILL) at the Nth trace event of that name\n"
           "                         (default the first), just after its trace line: a kill from\n"
           "                         outside at that point; a later run on the same --writable folder\n"
           "                         starts from what it left\n"
           "  --screenshot FRAME:FILE  write a PNG of the running scene after frame FRAME (repeatable)\n"
           "  --screenshot-at EVENT:FILE  write a PNG at the end of the frame in which the trace\n"
           "                         event EVENT is first emitted (repeatable)\n"
           "  --shots DIR            the folder a script's screenshot steps write a relative file\n"
           "                         name below (default: the build folder, " ZQ_DEFAULT_SHOTS_DIR ")\n"
           "  --shot-width W         scale every picture the run takes down to W pixels across (the\n"
           "                         height in proportion; default the surface's size)\n"
           "  --publisher N          the game's edition: 1 the publisher's, 0 the maker's, other plain\n"
           "  --config FILE          settings file (\"key = value\" lines) replacing built-in values\n"
           "  --server URL           use this http(s) game server instead of the development servers\n"
           "                         (the battle of --battle too: its player signs in there)\n"
           "  --start-road MODE      how the development server answers the start-up checks: normal,\n"
           "                         maintenance, newer (a newer app version) or redirect (default normal)\n"
           "  --start-layer KIND     the start layer of another edition instead of the publisher's:\n"
           "                         halvo (id and password, account transfer) or facebook\n"
           "  --language N           the language button pressed when the game offers a choice (1 to 6,\n"
           "                         default 1; 0 leaves it to the script)\n"
           "  --video-seconds S      seconds the start-up video plays before it ends (default 0.5)\n"
           "  --outcome \"WHAT HOW\"   how the device answers (repeatable): purchase success|fail,\n"
           "                         unfinished PRODUCT|none, ad watch|skip|error [TEXT],\n"
           "                         kakao success|fail, push answer|silent (default: success,\n"
           "                         none, watch, success, answer)\n"
           "  --demo-scene           run the engine's demo scene instead of the game\n"
           "  --battle MAP           run the puzzle battle of the sample set-up of map MAP (scene 4), its\n"
           "                         generator seeded with the run's seed, against the development\n"
           "                         servers with the sample player signed in\n"
           "  --fault CMD=FAULT      the development game server answers CMD (\"*\": every command) with\n"
           "                         FAULT: drop, cutshort (a readable start of the answer, then the\n"
           "                         connection closes), 404, empty, nonjson, array, maintenance,\n"
           "                         500 (status 500), errcode:N or delay:MS, with #N for the next N\n"
           "                         requests only (repeatable)\n"
           "  --download-fault PATH=FAULT\n"
           "                         the development download server answers PATH (below its root;\n"
           "                         \"*\": every file) with FAULT, as --fault does (repeatable)\n"
           "  --chat-fault FAULT     the development chat server breaks what it sends: split, burst, big,\n"
           "                         badlength[:N], short, nonul, badcount, close or backlog, with #N for\n"
           "                         the next N frames only\n"
           "  --autoplay             every battle plays itself (auto-play from its start): the battle of\n"
           "                         --battle, or each battle a --script run starts\n"
           "  --world DIR            the development world's folder (players, their cards and answers;\n"
           "                         default the built-in one)\n"
           "  --player N             sign in as the world's sample player N with its stored sign-in\n"
           "  --kakao-friends FILE   the device's Kakao friend lists (default host/data/kakao_friends.json)\n"
           "\n"
           "layout: builds FILE (a file, or a name below the assets folder) on an empty screen,\n"
           "prints the widget tree one line a widget and with --screenshot writes the frame as PNG\n"
           "(--locale: the language folder of \"/en/\" paths, default en). A layout whose top element\n"
           "is a PopupDialog opens as a popup on floor 1. --script runs the steps of FILE that have a\n"
           "frame (\"@N\": tap, drag, pinch, press, popup, middle, effect, widgets, screenshot, stop) and\n"
           "prints the trace events as they come; \"middle FILE [PARAMETER]\" changes the middle screen of a\n"
           "main-menu frame.\n"
           "\n"
           "zq-host bench plays a fixed set of seeded runs (the start-up road of each edition and\n"
           "with a slow start-up video) and prints their count, the time taken and one signature,\n"
           "a hash of their traces without folders and ports: the same on every run of one build,\n"
           "another when a traced behaviour changes.\n"
           "\n"
           "exit status: 0 the run reached its end, 1 the run failed, 2 bad arguments or script,\n"
           "3 time-out, 130 interrupted; a crash prints one line and ends with the signal.\n";
}

}  // namespace host
