// The samples are tests: every script under host/samples/ and the command lines the README quotes
// run as a user runs them (the built programs, from the source folder), and each must still show
// what its header or the README promises: the trace events (with the field values that matter)
// and the files it writes. Every run also ends well, with no "script_error" (a trigger that never
// fired is one) and no screenshot that failed. The documents are held to the table: every command
// the README quotes and every row of docs/samples.md is a row here (or, for the make targets, the
// Makefile's arguments are), and docs/samples.md lists only events its row asserts.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "common/JsonParse.h"
#include "common/ProgramRun.h"
#include "common/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::quoted;

// A trace event the run must show: its name and fields with these values (as text); a value
// starting with "~" asks only that the field's text holds the rest.
struct Shows {
    // Compared whole with the event's "ev" member, so neither a part of a name nor a "~" pattern
    // works here.
    std::string event;
    // A list of pairs and not a map, because an entry may name one field several times: the login
    // of the legacy-password row gives "fields" three "~" patterns, and one and the same event has
    // to satisfy all three. Left empty, the name alone decides, as in {"start_ready", {}, 2}.
    std::vector<std::pair<std::string, std::string>> fields = {};
    // A minimum and not an exact number: more such events pass as well. Entries are counted apart
    // from each other, so writing the same entry twice still asks for one event only; to ask for
    // two, put 2 here.
    int atLeast = 1;  // how many such events at least
};

// One case of the table, filled by position, so the order of the members is part of every row. The
// first five have no default. A row that needs a late member has to write the ones before it: a
// row with a secret and no seed ends in "", 0, "" and then the secret. The optional texts use ""
// for "none" and must not be null, because the test looks at their first character.
struct Sample {
    // Becomes the last part of the GoogleTest name, so it has to be unique in the table and made
    // of letters, digits and underscores.
    const char* name;     // the case's name
    // Looked up by programPath. The tests of the documents also put it in front of the command to
    // get the line as a reader would type it, "zq-host run ...".
    const char* program;  // the program, as the build names it
    // Pasted into a shell line without being quoted, so the shell splits it. A character the shell
    // treats specially has to be quoted inside the text, as in --move "r2:1>5", where a bare ">"
    // would redirect the output. The same text is compared with the README, docs/samples.md and
    // the Makefile, so a change here needs the same change there.
    const char* command;  // its arguments as the header or the README gives them
    // Printed beside a failure to say what was expected in words. No check reads it; what is
    // enforced stands in the members below.
    const char* promise;  // what the header or the README says the run shows
    // The order of the entries is not checked, only that enough events match each. Empty for the
    // programs that are judged by their output. DocsTableListsEveryScript also reads the event
    // names, so removing an entry here can make a row of docs/samples.md fail.
    std::vector<Shows> shows;
    // Relative to the case's temporary folder, because the test passes that folder as --shots to
    // runs and layouts, whatever folder the command itself names. A picture counts as written when
    // it exists and is not empty.
    std::vector<const char*> files = {};   // pictures written (below the run's shots folder)
    // Names only, without fields: any event of that name fails the case. The three main-menu rows
    // show the use: two of them forbid "debug_report_offered", while the row whose ranking answer
    // is unreadable asks for it.
    std::vector<const char*> never = {};   // events the run must not show
    // Searched for as a plain part of the standard output. What the program writes to its standard
    // error goes to a file and is not searched.
    const char* output = "";               // text the program's output holds (tools without a trace)
    // With 0 the program has to end by itself. A number above 0 puts the timeout command in front,
    // as the development server's row does with 3; its --preserve-status hands on the program's
    // own exit status in place of timeout's 124, so the server still has to end with 0 after the
    // signal.
    int stopAfter = 0;  // seconds after which a program that serves until stopped is sent SIGINT
    // Copied, not used in place, so the run changes its own copy and the folder in the source tree
    // stays as it was. The legacy-password row uses it to start from a device that already has
    // stored data.
    const char* seed = "";    // a folder (below the source folder) the run's writable folder starts as
    // Three rows use it, for a stored password, an access token and a purchase. It is searched for
    // as plain bytes, so the text has to be distinctive enough not to turn up by chance.
    const char* secret = "";  // a text neither the trace nor any file of the writable folder holds
};

// A case is shown by its name (not its bytes) in test names and messages.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// Maps the name used in the rows to the path the build put into a macro; the macros spell the
// hyphens as underscores because a hyphen cannot stand in an identifier. The same six names are
// listed in the regular expression of EveryReadmeCommandIsARow, so a new program has to be added
// in both places.
std::string programPath(const std::string& program) {
    if (program == "zq-host") return ZQ_TOOL_zq_host;
    if (program == "zq-board") return ZQ_TOOL_zq_board;
    if (program == "zq-battle-sim") return ZQ_TOOL_zq_battle_sim;
    if (program == "zq-skill-dump") return ZQ_TOOL_zq_skill_dump;
    if (program == "zq-skill-scenario") return ZQ_TOOL_zq_skill_scenario;
    if (program == "zq-devserver") return ZQ_TOOL_zq_devserver;
    // A name outside the list is handed on as it stands, and the shell then looks for it on its
    // search path. A misspelt program normally ends there with the shell's "not found" status,
    // which the test's check of the exit status reports.
    return program;
}

// Gives a JSON value the spelling the table uses, so that a row can write each expected value as
// text whatever its type in the trace. Text stays as it is, a boolean becomes true or false, a
// whole number its digits, and the rest compact JSON.
std::string fieldText(const Json::Value& v) {
    // Taken raw, without the JSON writer, which would put quotes around it: the reason "stop" has
    // to read stop for {"reason", "stop"} to match.
    if (v.isString()) return v.asString();
    if (v.isBool()) return v.asBool() ? "true" : "false";
    // JsonCpp also calls a real number without a fraction integral, so 1.0 becomes "1" and a row
    // need not know how the number was written. The 64-bit form is needed for numbers past 32
    // bits, such as the war log 880000000001; asInt would throw on one.
    if (v.isIntegral()) return std::to_string(v.asInt64());
    // What is left here is a number with a fraction, an object, an array or null.
    Json::StreamWriterBuilder builder;
    // An empty indentation makes JsonCpp write everything on one line with nothing around the
    // colon and the comma. Patterns such as "ssLoginType":"2" are written in just that form, so
    // any other setting would stop them from matching an object.
    builder["indentation"] = "";
    // Members of an object come out in the order of their keys, since JsonCpp keeps them sorted. A
    // pattern may therefore span two neighbours, as "slCount":"100","slMaterialXmlUnique":"6001"
    // does, but only when the keys are written in that order.
    return Json::writeString(builder, v);
}

// Decides whether one event answers one entry: the name must be equal and each listed field must
// hold. Fields that the entry does not list are ignored, so an event may gain fields without any
// row changing.
bool matches(const Json::Value& e, const Shows& s) {
    // The type is tested first because JsonCpp refuses a lookup by name on a value that is neither
    // an object nor null; the "or" stops before that lookup happens.
    if (!e.isObject() || e["ev"].asString() != s.event) return false;
    // All pairs are tested against this one event. Two patterns that hold in two different events
    // do not add up to a match.
    for (const auto& [field, value] : s.fields) {
        // Without this test a missing field would read as null and be compared as the text "null".
        // An absent field is simply no match, even where the expected value is empty.
        if (!e.isMember(field)) return false;
        // Both kinds of comparison work on the text form, so "~" can also look inside an object or
        // a number.
        const std::string text = fieldText(e[field]);
        // The emptiness test guards value[0] and gives the empty value its own meaning:
        // {"refused", ""} wants the field there with an empty text. With "~ZQ_Banner_1s.png" the
        // "~" is cut off and the rest may stand anywhere in the field, so a full address that
        // contains the file name matches; without the "~" only the bare name would.
        const bool holds = !value.empty() && value[0] == '~' ? text.find(value.substr(1)) != std::string::npos
                                                             : text == value;
        // One field that fails settles the event, and the rest need not be looked at.
        if (!holds) return false;
    }
    // Also reached with no fields listed, where the equal name was the whole condition.
    return true;
}

// Writes an entry back as one line for the failure message, since the struct itself would not
// print readably. The minimum is left out because the failed comparison prints both numbers.
std::string describe(const Shows& s) {
    std::string text = s.event;
    // A "~" is kept, so the reader can see which kind of comparison failed: {"url",
    // "~ZQ_Banner_1s.png"} reads url=~ZQ_Banner_1s.png, and {"class", "ZQInitScene"} reads
    // class=ZQInitScene.
    for (const auto& [field, value] : s.fields) text += " " + field + "=" + value;
    return text;
}

// Only ties the test to its parameter type. It needs no set-up of its own, unlike a test that runs
// the game in-process, because the sample runs as a separate program and leaves nothing behind in
// this one.
class SampleRun : public ::testing::TestWithParam<Sample> {};

// Runs one row from start to end. It builds a shell line from the row and the test's own folders,
// runs the program, requires exit status 0, collects the trace events from the trace file or the
// output, and then checks events, pictures, output and secret against the row. The conditions that
// the later checks build on are ASSERTs and stop the case; the checks themselves are EXPECTs, so
// one run reports all that is wrong with it.
TEST_P(SampleRun, KeepsWhatItPromises) {
    // A reference into the parameter that GoogleTest keeps for the length of the test. The lambda
    // that looks for the secret captures it, which is fine as it is used inside this body only.
    const Sample& sample = GetParam();
    // Takes in what the case produces: trace.jsonl, the writable folder, stderr.txt and, for runs
    // and layouts, the pictures. It has to outlive the checks, so it stands at the top of the
    // test.
    testing_support::TempFolder folder{"zq-sample"};
    // Named here because three steps need the same path: the option given to the program, the
    // reading of the events and the search for the secret.
    const std::string trace = folder.file("trace.jsonl");
    // Stays empty for the other tools, which therefore run with just the arguments of their row.
    std::string extra;
    const std::string command = sample.command;
    // rfind with position 0 tests for a prefix. The program alone does not decide: the help row
    // also starts zq-host, but with "--help", so it gets no folders and is not asked for a trace.
    const bool isHostRun = std::string(sample.program) == "zq-host" && command.rfind("run", 0) == 0;
    // The layout viewer is the second kind of row with a trace. It prints its events and is given
    // neither --writable nor --trace, only the folder for pictures.
    const bool isLayout = std::string(sample.program) == "zq-host" && command.rfind("layout", 0) == 0;
    // The run's own folders are the test's (given last, they win over the command's).
    if (isHostRun) extra = " --writable " + quoted(folder.file("writable")) + " --trace " + quoted(trace);
    // An empty text ends at its first character, so this is true only for rows that name a folder.
    // The copy has to be made before the program starts, as the run finds its stored data there.
    if (*sample.seed) {
        // The target is the same path that --writable names. The recursive option is needed for a
        // folder with folders inside. A failed copy throws and fails the case before anything
        // runs.
        fs::copy(fs::path(ZQ_SOURCE_DIR) / sample.seed, folder.file("writable"), fs::copy_options::recursive);
    }
    // Appended with += so that a run keeps its two other folders, while a layout starts from the
    // empty text and gets this option alone. It comes after the row's own arguments, and that
    // matters for the "make demo" row, which names "--shots docs": the later option wins and the
    // pictures in the source tree are not overwritten.
    if (isHostRun || isLayout) extra += " --shots " + quoted(folder.path().string());
    // A server is stopped as a person stops it (its exit status is then its own).
    const std::string stop =
        sample.stopAfter > 0 ? "timeout --preserve-status -s INT " + std::to_string(sample.stopAfter) + " " : "";
    // The line reads: change to the source folder, then optional timeout, program, arguments, the
    // test's options, and the standard error into a file. The change of folder is needed because
    // rows name relative paths such as host/samples/guide.script, and "&&" keeps the program from
    // running elsewhere if it fails. The timeout stands after the "cd", a shell command it could
    // not start. Paths are quoted, the row's command is not. Keeping the standard error apart
    // leaves run.out to the program's own output, from which a layout's events are read.
    const testing_support::ProgramRun run = testing_support::runProgram(
        "cd " + quoted(ZQ_SOURCE_DIR) + " && " + stop + quoted(programPath(sample.program)) + " " + command + extra +
        " 2>" + quoted(folder.file("stderr.txt")));
    // Added to each failure reported from here to the end of the test, so the single checks below
    // need not repeat which command ran or what it had promised.
    SCOPED_TRACE(std::string(sample.program) + " " + command + "\npromise: " + sample.promise);
    // Stops the case, since a trace of a run that failed would only add a list of missing events
    // to the real cause. The output is cut to 4000 characters because a layout's whole trace may
    // be in it.
    ASSERT_EQ(run.status, 0) << run.out.substr(0, 4000);

    // The trace: the trace file of a run, the JSON lines of a layout's output.
    std::vector<Json::Value> events;
    // The lambda is called on the spot, so the trace file is read only for a run; in the other
    // case the stream takes the captured output. Both give one text, and the loop below does not
    // care where it came from.
    std::istringstream lines(isHostRun ? [&] {
        // Read after the program has ended, so the file is complete. If it is not there, the
        // stream yields no characters, and the check for an empty list below reports a run without
        // a trace.
        std::ifstream in(trace);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }()
                                       : run.out);
    // Line by line, as each event is one JSON object on a line of its own. A last line without a
    // line break is still read.
    for (std::string line; std::getline(lines, line);) {
        // Output may mix plain text with events. Looking at the first character leaves the plain
        // lines out without trying to parse them; testing for an empty line first keeps line[0]
        // meaningful.
        if (line.empty() || line[0] != '{') continue;
        // Starts as false so that only a parse that reports success lets the line through.
        bool ok = false;
        Json::Value value = testing_support::parseJson(line, &ok);
        // Keeps objects that carry an event name. A line that cannot be parsed is passed over here
        // without a failure of its own, and shows up below only if a row needed its event. The
        // name is tested after the parse result, and the value is moved because the loop has no
        // more use for it.
        if (ok && value.isMember("ev")) events.push_back(std::move(value));
    }
    // The other programs are judged by their output and their list is allowed to be empty.
    if (isHostRun || isLayout) {
        // Guards the checks that look for unwanted events: over an empty list the loop for
        // "script_error", failed pictures and forbidden names would have nothing to find and would
        // pass. It stops the case, since all expected events would be missing too.
        ASSERT_FALSE(events.empty()) << "the run traced nothing";
    }

    // Each entry is counted over the whole trace. Neither the order of the entries nor the order
    // of the events plays a part, so a row that has to prove an order needs a script that can only
    // go on after the earlier step.
    for (const Shows& s : sample.shows) {
        // Starts again for each entry. One event may therefore count for two entries when it
        // matches both, as a login request does for an entry on its "cmd" alone and for one with
        // patterns as well.
        int count = 0;
        // Goes through all events without stopping at the first match, as the minimum may be
        // higher than one and the message prints the full number.
        for (const Json::Value& e : events) count += matches(e, s) ? 1 : 0;
        // Does not stop the test, so a changed run lists all entries it no longer shows. Example:
        // the lost daily reports ask for 10 faulted "QuestPerform" requests; with 9 in the trace
        // the message shows 9 against 10 and the entry as text.
        EXPECT_GE(count, s.atLeast) << "the run no longer shows " << describe(s);
    }
    // One pass for what no event may be, apart from the pass above, which is about what must be
    // there.
    for (const Json::Value& e : events) {
        // Holds for all rows without being written in them. A trigger that never fired is traced
        // under this name, so a script that waits for something the run no longer does fails here
        // even if the row's own entries are all met. The event's text is printed to show which
        // trigger it was.
        EXPECT_NE(e["ev"].asString(), "script_error") << fieldText(e);
        // Only picture events carry "ok" as the answer to whether the file was written, so the
        // name is tested before the field is read.
        if (e["ev"].asString() == "screenshot") {
            // A missing "ok" reads as null and JsonCpp turns null into false, so an event without
            // the field fails as well. The check covers pictures that the row does not list under
            // its files.
            EXPECT_TRUE(e["ok"].asBool()) << fieldText(e);
        }
        // Comparing the name is enough, as these events are unwanted in any form. Each occurrence
        // is reported with its fields, which helps to see where in the run it came from.
        for (const char* never : sample.never) EXPECT_NE(e["ev"].asString(), never) << fieldText(e);
    }
    // The traced answer tells what the program believes it wrote; this looks at the disk. It also
    // finds a picture that the script never asked for, since then there is no picture event to
    // fail.
    for (const char* file : sample.files) {
        // The path join puts the bare file name below the folder given as --shots.
        const fs::path path = folder.path() / file;
        // The order of the two tests matters: file_size throws for a path that does not exist, and
        // the "and" keeps it from being asked. An empty file counts as not written.
        EXPECT_TRUE(fs::exists(path) && fs::file_size(path) > 0) << file << " was not written";
    }
    // Mostly for rows without a trace, where this text is the only thing checked besides the exit
    // status.
    if (*sample.output) {
        // A short and stable part of the output is enough, for instance "cascade: " for the
        // board's move, so other lines may change freely. The message shows up to 4000 characters
        // of what was printed.
        EXPECT_NE(run.out.find(sample.output), std::string::npos) << run.out.substr(0, 4000);
    }
    // Rows without a secret skip the search. This is needed, because an empty text is found at the
    // start of any text and would fail each of them.
    if (*sample.secret) {
        // Answers whether one file holds the text. It is a lambda because both the trace and the
        // files of the writable folder are asked the same question.
        auto holds = [&sample](const fs::path& path) {
            // Binary, because stored files need not be text and are to be searched as they are on
            // the disk.
            std::ifstream in(path, std::ios::binary);
            // The extra parentheses around the first argument are needed: without them the line
            // would declare a function named text and not read the file.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // std::string finds the secret even behind zero bytes, which a search in a C string
            // would not pass.
            return text.find(sample.secret) != std::string::npos;
        };
        // The requests are traced with their secret fields replaced by "***". The row's own
        // patterns show this for the fields they name, and this check shows it for the rest of the
        // trace.
        EXPECT_FALSE(holds(trace)) << "the trace holds the secret";
        // Walks into the folders below as well. It runs after the program has ended, so the files
        // are in their final state. For the legacy-password row the folder began as a copy of the
        // stored device data, so the search also covers what the run did with the old files. If
        // the folder is not there the iterator throws, which fails the case.
        for (const auto& entry : fs::recursive_directory_iterator(folder.file("writable"))) {
            // Folders come up in the walk too and cannot be read as a stream of characters.
            if (!entry.is_regular_file()) continue;
            // Names the file, and goes on to the next one, so all files that hold the text are
            // listed in one run.
            EXPECT_FALSE(holds(entry.path())) << entry.path() << " holds the secret";
        }
    }
}

// The table. The command lines are the scripts' headers' and the README's, as they stand.
const Sample kSamples[] = {
    // make demo (its DEMO_ARGS) and the README's account of it.
    {"MakeDemoAgreesAndStartsAsAGuest", "zq-host",
     "run --fresh --lockstep --seconds 600 --first-run --script host/samples/agreement_guest.script --shots docs "
     "--shot-width 270",
     "the terms agreement (picture), setAgreementInfo, the guest start, the ready screen (picture), the start press, "
     "the main menu's first screen, the first-card choice with its story (picture), the starters (picture), the team "
     "name (picture), change_nick and firstselect_avatar, the world map (picture)",
     {{"devserver_request", {{"cmd", "setAgreementInfo"}}}, {"devserver_request", {{"cmd", "login"}}},
      {"start_push", {{"ready", "true"}}}, {"start_pressed", {{"tag", "3105"}}},
      {"scene_replaced", {{"class", "ZQMainMenuScene"}}}, {"middle_changed", {{"name", "TUTORIAL_SELECTAVATAR"}}},
      {"first_story_end"}, {"middle_changed", {{"name", "TUTORIAL_TEAMNAMING"}}},
      {"devserver_request", {{"cmd", "change_nick"}}}, {"devserver_request", {{"cmd", "firstselect_avatar"}}},
      {"java_channel", {{"channel", "44"}}}, {"middle_changed", {{"name", "BATTLEMAP"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"demo-agreement.png", "demo-signin-choice.png", "demo-ready.png", "demo-main-menu.png", "demo-first-card.png",
      "demo-team-name.png", "demo-world-map.png"},
     {"message_box"}},
    // make demo-kakao.
    {"MakeDemoKakaoSignsInWithKakaoAndItsFriends", "zq-host",
     "run --fresh --lockstep --seconds 600 --script host/samples/kakao_signin.script --until middle_changed",
     "the Kakao sign-in (channel 25), the two friend lists (28, 29), the friend relation sync, the main menu",
     {{"java_channel", {{"channel", "25"}}}, {"java_channel", {{"channel", "28"}}}, {"java_channel", {{"channel", "29"}}},
      {"devserver_request", {{"cmd", "snsfriend_relation_connect"}}},
      {"devserver_request", {{"cmd", "snsfriend_relation_disconnect"}}}, {"start_pressed", {{"tag", "3105"}}},
      {"scene_replaced", {{"class", "ZQMainMenuScene"}}}, {"middle_changed", {{"name", "MAIN"}}}},
     {"demo-kakao-ready.png"}, {"message_box"}},
    {"HalvoSignInMovesTheLegacyPasswordAndTransfersTheAccount", "zq-host",
     "run --lockstep --seconds 600 --start-layer halvo --script host/samples/halvo_signin.script",
     "the legacy password in the secret store, the login of type 2 with the password masked, the id on the "
     "clipboard only, the transfer to zqhalvo02 and its login of type 2",
     {{"secret_store_installed"}, {"password_moved_to_secret_store"}, {"start_player_id_recovered"},
      {"devserver_request",
       {{"cmd", "login"}, {"fields", "~\"ssLoginType\":\"2\""}, {"fields", "~\"wstrPlayerID\":\"zqhalvo01\""},
        {"fields", "~\"wstrPlayerPW\":\"***\""}}},
      {"start_stage", {{"stage", "ready"}}}, {"java_channel", {{"channel", "7"}}},
      {"devserver_request", {{"cmd", "check_transfer"}, {"fields", "~\"wstrHJID\":\"zqhalvo02\""}}},
      {"start_transfer_answer", {{"accepted", "true"}}},
      {"devserver_request", {{"cmd", "login"}, {"fields", "~\"wstrPlayerID\":\"zqhalvo02\""}}},
      {"start_ready", {}, 2}, {"run_ended", {{"reason", "stop"}}}},
     {"halvo-idcode.png", "halvo-transfer.png"}, {"message_box", "http_request_refused"}, "", 0,
     "host/data/halvo_device", "old-device-pw-4471"},
    {"FacebookSignInTicksBothBoxesAndSyncsTheFriends", "zq-host",
     "run --fresh --lockstep --seconds 600 --start-layer facebook --script host/samples/facebook_signin.script "
     "--until middle_changed",
     "both boxes ticked, the Facebook sign-in, the login of type 1 with slFaceBookUID, the relation sync, the "
     "ready screen (picture), the main menu",
     {{"devserver_request", {{"cmd", "setAgreementInfo"}}}, {"facebook_answer", {{"kind", "signin"}}},
      {"facebook_answer", {{"kind", "graph"}}},
      {"devserver_request",
       {{"cmd", "login"}, {"fields", "~\"ssLoginType\":\"1\""}, {"fields", "~\"slFaceBookUID\":\"770010001\""}}},
      {"friend_sync_send"}, {"devserver_request", {{"cmd", "snsfriend_relation_connect"}}},
      {"start_ready", {{"start_button", "2105"}}}, {"scene_replaced", {{"class", "ZQMainMenuScene"}}},
      {"middle_changed", {{"name", "MAIN"}}}},
     {"demo-facebook-ready.png"}, {"message_box"}, "", 0, "", "host-facebook-access-token-0001"},
    {"PlainEditionPressesStart", "zq-host", "run --fresh --lockstep --publisher 2 --script host/samples/start_press.script",
     "a plain edition's road: the ready screen (picture), the start press of 50105, the main menu, then the stop",
     {{"start_ready"}, {"start_pressed", {{"tag", "50105"}}}, {"scene_replaced", {{"class", "ZQMainMenuScene"}}},
      {"middle_changed", {{"name", "MAIN"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"demo-ready.png"}},
    {"MainMenuSwitchesScreensAndRefreshesAfterFiveMinutes", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/main_menu.script",
     "scene_replaced to ZQMainMenuScene, middle_changed MAIN with bottom_tabs and a picture of the bars, a "
     "middle_changed for each bottom-bar press, the player button's get_ranks_pvpinfo, and after 300 s the "
     "team tab's get_recently_data before its middle_changed to the team menu",
     {{"scene_replaced", {{"class", "ZQMainMenuScene"}}}, {"middle_changed", {{"name", "MAIN"}}, 2},
      {"bottom_tabs", {{"name", "MAIN"}}}, {"top_bar"}, {"bottom_badges"},
      {"middle_changed", {{"name", "SHOP"}}}, {"middle_changed", {{"name", "SOCIAL"}}},
      {"bottom_tabs", {{"mark", "203"}}}, {"devserver_request", {{"cmd", "get_ranks_pvpinfo"}}},
      {"my_info_popup"},
      {"refresh_gate", {{"target", "ZQTeam_MiddleDialog.xml"}, {"asked", "true"}}},
      {"devserver_request", {{"cmd", "get_recently_data"}}},
      {"middle_changed", {{"name", "TEAM"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"main_menu_home.png", "main_menu_refreshed.png"}, {"debug_report_offered"}},
    {"MainMenuRefreshThatFailsChangesNothing", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault get_recently_data=nonjson#1 --script host/samples/main_menu.script",
     "the late press asks get_recently_data, whose unreadable answer shows no popup and changes nothing",
     {{"refresh_gate", {{"asked", "true"}}},
      {"reply_ladder", {{"cmd", "get_recently_data"}, {"outcome", "unreadable"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"main_menu_home.png", "main_menu_refreshed.png"}, {"debug_report_offered"}},
    {"MainMenuOffersTheDebugReportOfAnUnreadableReply", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault get_ranks_pvpinfo=nonjson --script host/samples/main_menu.script",
     "the player button's unreadable answer offers the debug report (ServerResponseDataError)",
     {{"reply_ladder", {{"cmd", "get_ranks_pvpinfo"}, {"verdict", "unreadable"}}}, {"debug_report_offered"},
      {"popup_opened", {{"layout", "ZQDefualtPopup.xml"}, {"floor", "1"}}},
      {"popup_text", {{"tag", "300"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"main_menu_home.png", "main_menu_refreshed.png"}},
    {"MainMenuStaminaRegeneratesAndIsRecovered", "zq-host",
     "run --fresh --lockstep --publisher 2 --seconds 1300 --script host/samples/main_menu_stamina.script",
     "the top bar's countdown and PVE counter at 0, 600 and 1200 s one point higher each time, the connect "
     "log every 300 s, the recovery popup (picture) bought with set_charge_energy and its result text, then "
     "get_ranks_pvpinfo and the information popup (picture)",
     {{"widget_tree", {{"tag", "51000"}}, 4}, {"stamina_refreshed", {{"pool", "pve"}, {"now", "24"}, {"countdown", "true"}}},
      {"stamina_point", {{"pool", "pve"}, {"now", "25"}}}, {"stamina_point", {{"pool", "pve"}, {"now", "26"}}},
      {"devserver_request",
       {{"cmd", "log_player_connect_info"}, {"fields", "~\"ssSecurityKey\":\"***\""}, {"fields", "~\"ucPlatform\":\"2\""}},
       4},
      {"popup_opened", {{"layout", "ZQRecoverEnergyPopup.xml"}, {"floor", "1"}}},
      {"stamina_recovery_offer", {{"count", "3"}, {"full", "true"}}},
      {"stamina_recovery_offer", {{"count", "1"}, {"full", "false"}}},
      {"devserver_request", {{"cmd", "set_charge_energy"}}},
      {"stamina_charged", {{"pool", "pve"}, {"from", "26"}, {"to", "27"}}},
      {"popup_text", {{"text", "Your stamina has been recovered."}}},
      {"devserver_request", {{"cmd", "get_ranks_pvpinfo"}}}, {"my_info_popup", {{"wins", "14"}, {"losses", "9"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"main_menu_recover.png", "main_menu_my_info.png"}, {"debug_report_offered"}},
    {"MainMenuStaminaOffersTheDebugReportOfAnUnreadableRecord", "zq-host",
     "run --fresh --lockstep --publisher 2 --seconds 1300 --fault get_ranks_pvpinfo=nonjson --script "
     "host/samples/main_menu_stamina.script",
     "the player button's unreadable record offers the debug report (ServerResponseDataError)",
     {{"stamina_charged"}, {"reply_ladder", {{"cmd", "get_ranks_pvpinfo"}, {"verdict", "unreadable"}}},
      {"debug_report_offered"}, {"run_ended", {{"reason", "stop"}}}},
     {"main_menu_recover.png", "main_menu_my_info.png"}, {"my_info_popup"}},
    {"FirstRunPlaysTheStoryTakesAStarterAndNamesTheTeam", "zq-host",
     "run --fresh --lockstep --publisher 2 --first-run --script host/samples/first_run.script",
     "the first-card choice with the start story (picture), starter 551's cell (45002) and its confirmation, the "
     "team name typed and confirmed: change_nick then firstselect_avatar, one channel 44 event, the world map",
     {{"middle_changed", {{"name", "TUTORIAL_SELECTAVATAR"}}}, {"first_story_line", {}, 4}, {"first_story_end"},
      {"first_card_asked", {{"card", "551"}}}, {"middle_changed", {{"name", "TUTORIAL_TEAMNAMING"}}},
      {"team_name_checked", {{"verdict", "good"}, {"chars", "7"}}},
      {"devserver_request", {{"cmd", "change_nick"}, {"fields", "~\"wstrNickName\":\"Valiant\""}}},
      {"devserver_request", {{"cmd", "firstselect_avatar"}, {"fields", "~\"slAvatarXmlUniqueNumber\":\"551\""}}},
      {"first_card_answer", {{"result", "1"}}}, {"java_channel", {{"channel", "44"}}},
      {"middle_changed", {{"name", "BATTLEMAP"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"first_run_story.png", "first_run_cards.png", "first_run_name.png", "first_run_world_map.png"},
     {"message_box"}},
    {"PartyEditorSwapsTwoCardsAndSavesEachSetOnLeaving", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9003 --script host/samples/party_editor.script",
     "the team tab's team menu, its first row's editor, two cards swapped through the picker and back: one "
     "party_change with ssActivePartySlotID and twelve card fields; the PVP tab and the same swap: pvp_party_change",
     {{"middle_changed", {{"name", "TEAM"}}}, {"team_menu_press", {{"row", "0"}, {"outcome", "open"}}},
      {"middle_changed", {{"name", "TEAM_UNITORGANIZATION"}}},
      {"middle_changed", {{"name", "TEAM_UNITORGANIZATION_CARDSELECT"}}},
      {"party_pick_applied", {{"slot", "2"}, {"from_slot", "3"}}, 2},
      {"devserver_request",
       {{"cmd", "party_change"}, {"fields", "~\"ssActivePartySlotID\":\"1\""},
        {"fields", "~\"sl64AvatarUniqueNumber2\":\"400000000003\""},
        {"fields", "~\"sl64AvatarUniqueNumber12\":\"0\""}}},
      {"party_leave", {{"pvp", "false"}, {"verdict", "nothing"}}},
      {"devserver_request",
       {{"cmd", "pvp_party_change"}, {"fields", "~\"ssActivePVPPartySlotID\":\"1\""},
        {"fields", "~\"sl64AvatarUniqueNumber3\":\"400000000002\""}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"party_team_menu.png", "party_editor.png", "party_picker.png", "party_editor_pvp.png"},
     {"message_box"}},
    {"HomeScreenRunsItsEntryChainAndFetchesItsBanners", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/home_entry.script",
     "the home screen as the first screen, its entry chain (daily bonus, get_noticelist and the notice, "
     "pvp_getenemyhistory and the history), each pictured, then the banners fetched and "
     "stored as ZQ/<name>, the big banner once; back home no small banner is fetched again",
     {{"middle_changed", {{"name", "MAIN"}}, 2},
      {"popup_opened", {{"layout", "ZQDailyLoginBonusPopup.xml"}, {"floor", "1"}}},
      {"daily_bonus_shown", {{"day", "1"}, {"checked", "1"}}},
      {"devserver_request", {{"cmd", "get_noticelist"}}},
      {"popup_opened", {{"layout", "ZQNoticePopupDialog.xml"}}},
      {"notice_shown", {{"index", "0"}, {"count", "1"}, {"next", "false"}, {"previous", "false"}}},
      {"devserver_request", {{"cmd", "pvp_getenemyhistory"}}},
      {"popup_opened", {{"layout", "ZQPVPHistoryPopup.xml"}}},
      {"pvp_history_read", {{"entries", "2"}, {"rows", "2"}}},
      {"picture_download_asked", {{"url", "~ZQ_Banner_1s.png"}}},
      {"picture_download_saved", {{"path", "ZQ/ZQ_Banner_1s.png"}}},
      {"picture_download_saved", {{"path", "ZQ/ZQ_Banner_2s.jpg"}}},
      {"picture_download_saved", {{"path", "ZQ/ZQ_Banner_2.jpg"}}},
      {"home_big_banner", {{"id", "3"}}},
      {"home_banner", {{"path", "ZQ/ZQ_Banner_1s.png"}}, 2},
      {"middle_changed", {{"name", "SHOP"}}},
      {"run_ended", {{"reason", "stop"}}}},
      {"home_bonus.png", "home_notice.png", "home_history.png", "home_big_banner.png", "home_again.png"}},
    {"HomeChainGoesOnAfterAnUnreadableHistory", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault pvp_getenemyhistory=nonjson --script host/samples/home_entry.script",
     "the history's answer unreadable: the debug report offered and sent, then the chain goes on to the banners",
     {{"middle_changed", {{"name", "MAIN"}}},
      {"devserver_request", {{"cmd", "pvp_getenemyhistory"}}},
      {"debug_report_offered"},
      {"devserver_request", {{"cmd", "senddebugdata"}}},
      {"home_chain", {{"step", "banners"}}},
      {"home_big_banner", {{"id", "3"}}},
      {"middle_changed", {{"name", "SHOP"}}},
      {"run_ended", {{"reason", "stop"}}}}},
    {"SettingsSwitchesDownloadsAndSignsTheGuestOut", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/settings.script",
     "the ETC menu from the bottom bar, the option screen: music off paused and stored, push A off on "
     "channel 20 with the alarm covered, the option archives fetched and unpacked, a cancelled card "
     "download, the shop tab, then a request over the new transport, then the guest's sign-out to the init scene",
     {{"middle_changed", {{"name", "ETC"}}, 2},
      {"middle_changed", {{"name", "ETC_OPTION"}}},
      {"java_channel", {{"channel", "21"}}},
      {"sound", {{"kind", "music"}, {"action", "pause"}}},
      {"option_switch", {{"setting", "SOUNDBGM"}, {"value", "0"}}},
      {"java_channel", {{"channel", "20"}, {"a", "0"}, {"b", "1"}}},
      {"devserver_request", {{"server", "download"}, {"path", "~ZQ_Option_Voice_en.zip"}}},
      {"devserver_request", {{"server", "download"}, {"path", "~ZQ_Option_Art_en.zip"}}},
      {"popup_text", {{"text", "Every card picture is on this device."}}},
      {"option_download", {{"state", "cancelled"}, {"mode", "card"}}},
      {"middle_changed", {{"name", "SHOP"}}},
      {"devserver_request", {{"cmd", "get_user_point_detail_info"}}},
      {"member_point_detail", {{"paid", "120"}, {"free", "35"}}},
      {"middle_changed", {{"name", "ETC_MEMBERCENTER"}}},
      {"member_signed_out", {{"login_type", "0"}, {"how", "logout"}}},
      {"scene_replaced", {{"class", "ZQInitScene"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"settings_etc.png", "settings_push_off.png", "settings_download_done.png", "settings_member.png"},
     {"message_box"}},
    {"SettingsKakaoWithdrawalLeavesTheAppLinkThenTheGame", "zq-host",
     "run --fresh --lockstep --seconds 600 --script host/samples/settings_kakao.script",
     "the member centre of a Kakao account: the withdrawal question, channel 27, then withdrawal, then the init scene",
     {{"middle_changed", {{"name", "ETC_MEMBERCENTER"}}},
      {"popup_text", {{"text", "~Withdraw your account"}}},
      {"java_channel", {{"channel", "27"}}},
      {"devserver_request", {{"cmd", "withdrawal"}}},
      {"member_signed_out", {{"login_type", "3"}, {"how", "withdrawal"}}},
      {"scene_replaced", {{"class", "ZQInitScene"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"settings_kakao_member.png"},
     {"message_box"}},
    {"WorldFaultFailsOneSignInAndTheRetryGoesOn", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/world_faults.script",
     "the next sign-in fails with the 404 page, the WebError popup on floor 1, its retry, the main menu",
     {{"script_fault", {{"cmd", "login"}, {"fault", "404#1"}}}, {"popup_opened", {{"floor", "1"}}},
      {"devserver_request", {{"cmd", "login"}}, 2}, {"middle_changed", {{"name", "MAIN"}}},
      {"run_ended", {{"reason", "stop"}}}}},
    {"CardPopupDownloadsTheArtAndTurns", "zq-host", "run --fresh --lockstep --publisher 2 --script host/samples/card_popup.script",
     "the placeholder card composed, the art asked and saved, the card composed again, front and back pictures, closed",
     {{"card_composed"}, {"picture_download_asked"},
      {"picture_download_saved", {{"path", "ZQ/Image/avatar/ZQ_UI_cardImage_1.jpg"}}},
      {"card_rebaked", {{"card", "1"}}}, {"card_popup_back_shown"}, {"card_popup_hiding"}, {"card_popup_closed"}},
     {"card_front.png", "card_back.png"}},
    {"CardCombineFeedsThreeCardsAndShowsTheResult", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/card_combine.script",
     "the combine screen, a material in a deck refused, avatar_consolidate with three materials and a zero, the "
     "result popup ticking a second apart, the money lowered by the price, the boast (showoff type 2) and a "
     "next card list without the materials",
     {{"middle_changed", {{"name", "TEAM_COMBINE"}}, 2},
      {"combine_material_tapped", {{"outcome", "refused"}}},
      {"card_info_shown"},
      {"combine_checked", {{"check", "warning"}}},
      {"devserver_request",
       {{"cmd", "avatar_consolidate"},
        {"fields", "~\"sl64VictimUnique3\":\"10002000030\",\"sl64VictimUnique4\":\"0\""}}},
      {"combine_applied", {{"base_found", "true"}, {"removed", "3"}, {"cost", "150"}, {"money", "248350"}}},
      {"popup_opened", {{"layout", "ZQCombineEffectPopup.xml"}}},
      {"combine_bar_tick", {{"levels", "2"}}, 3},
      {"combine_result_panel", {{"after", "~8 (+2)"}}},
      {"widget_tree", {{"tag", "51000"}, {"tree", "~text=\"248500\""}}},
      {"widget_tree", {{"tag", "51000"}, {"tree", "~text=\"248350\""}}},
      {"devserver_request", {{"cmd", "showoff"}, {"fields", "~\"ucType\":\"2\""}}},
      {"combine_picker_opened", {{"cards", "33"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"combine_before.png", "combine_result.png", "combine_after.png", "combine_next_picker.png"}},
    {"CardCombineRefusesWhatItCannotDoAndReloadsStaleCards", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/card_combine_refusals.script",
     "CombineError1, CombineError3, CombineError2 and CombineError5 refused locally; the server's 5000 shows "
     "SyncCard, whose confirm sends syncgamedata and opens a fresh picker",
     {{"combine_picker_refused", {{"text", "CombineError1"}}},
      {"combine_checked", {{"check", "no_material"}}},
      {"combine_picker_refused", {{"text", "CombineError2"}}},
      {"combine_picker_refused", {{"text", "CombineError5"}}},
      {"combine_material_tapped", {{"outcome", "removed"}, {"materials", "3"}}},
      {"reply_ladder", {{"cmd", "avatar_consolidate"}, {"code", "5000"}, {"text", "SyncCard"}}},
      {"devserver_request", {{"cmd", "syncgamedata"}}},
      {"combine_picker_opened", {{"material", "false"}, {"cards", "36"}}, 2},
      {"run_ended", {{"reason", "stop"}}}},
     {"combine_synced_picker.png"}, {"combine_applied"}},
    {"CardEvolutionEvolvesADeckLeaderAndPutsTheEvolvedCardInItsPlace", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/card_evolution.script",
     "card 1 chosen with its path keys, the slots filled by themselves, avatar_enchant with the materials in "
     "their slots, a zero and ucUseSoulStar 0, the result popup, the boast (showoff type 1), the picker again and "
     "deck 1 led by the evolved card",
     {{"evolution_preview", {{"level", "10"}, {"evolves", "true"}, {"path", "3:6:9:12"}}},
      {"middle_changed", {{"name", "TEAM_EVOLUTION"}}},
      {"evolution_slots", {{"ready", "true"}, {"used", "3"}, {"slots", "1:5:0;2:5:0;3:10:2"}}},
      {"devserver_request",
       {{"cmd", "avatar_enchant"}, {"fields", "~\"sl64TargetUnique\":\"10002000001\""},
        {"fields", "~\"ucUseSoulStar\":\"0\""}, {"fields", "~\"sl64VictimUnique4\":\"0\""}}},
      {"evolution_applied", {{"applied", "true"}, {"evolved", "true"}, {"card", "6"}, {"removed", "3"}}},
      {"popup_opened", {{"layout", "ZQEvolutionEffectPopup.xml"}}},
      {"devserver_request", {{"cmd", "showoff"}, {"fields", "~\"ucType\":\"1\""}}},
      {"middle_changed", {{"name", "TEAM_EVOLUTION_CARDSELECT"}}, 2},
      {"party_info", {{"deck", "1"}, {"cost", "20"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"evolution_before.png", "evolution_effect.png", "evolution_after.png", "evolution_party.png"}},
    {"CardEvolutionRefusesWhatItCannotDoAndReloadsStaleCards", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/card_evolution_refusals.script",
     "EvolutionError1 and EnchantError2 refused locally (the slot without a card tinted); slot 3's other card "
     "chosen in material mode and sent in position 3; the server's 5000 shows SyncCard, whose confirm sends "
     "syncgamedata and opens a fresh picker",
     {{"evolution_refused", {{"text", "EvolutionError1"}}},
      {"evolution_slots", {{"ready", "false"}, {"slots", "1:6001:0;2:6002:0;3:6005:0"}}},
      {"evolution_checked", {{"check", "EnchantError2"}}},
      {"evolution_picker_opened", {{"material", "true"}, {"cards", "2"}}},
      {"evolution_card_tapped", {{"card", "10002000010"}, {"material", "true"}, {"outcome", "chosen"}}},
      {"devserver_request", {{"cmd", "avatar_enchant"}, {"fields", "~\"sl64VictimUnique3\":\"10002000010\""}}},
      {"reply_ladder", {{"cmd", "avatar_enchant"}, {"code", "5000"}, {"text", "SyncCard"}}},
      {"devserver_request", {{"cmd", "syncgamedata"}}},
      {"evolution_picker_opened", {{"material", "false"}, {"cards", "6"}}, 3},
      {"evolution_slots", {{"ready", "true"}}, 2},
      {"run_ended", {{"reason", "stop"}}}},
     {"evolution_missing_material.png", "evolution_synced_picker.png"}, {"evolution_applied"}},
    {"CardSaleSellsThreeFreeCardsForTheServersMoney", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/card_sale.script",
     "the sale submenu and the card sale, a card in a deck refused before any request, three cards chosen, the "
     "rare-card warning, avatar_sell with the three cards and seven zeros, the money from the reply's slGameMoney "
     "in the top bar, the list without the three, and the inventory grid of the 33 cards left, its visit stored "
     "on leaving",
     {{"middle_changed", {{"name", "TEAM_SELLLIST"}}},
      {"middle_changed", {{"name", "TEAM_SELLCARD"}}},
      {"sale_card_tapped", {{"outcome", "refused"}, {"cards", "0"}}},
      {"sale_card_tapped", {{"outcome", "added"}, {"cards", "3"}}},
      {"sale_checked", {{"check", "warning"}, {"cards", "3"}}},
      {"devserver_request",
       {{"cmd", "avatar_sell"},
        {"fields", "~\"sl64AvatarUniqueNumber3\":\"10002000030\",\"sl64AvatarUniqueNumber4\":\"0\""}}},
      {"sale_applied", {{"sale", "card"}, {"sold", "3"}, {"money", "248800"}, {"cards", "33"}}},
      {"widget_tree", {{"tag", "51000"}, {"tree", "~text=\"248800\""}}},
      {"middle_changed", {{"name", "TEAM_SLOTCARD"}}},
      {"card_slot_screen", {{"cards", "33"}}},
      {"card_slot_visit_saved"},
      {"run_ended", {{"reason", "stop"}}}},
     {"sale_list.png", "sale_after.png", "sale_slot_grid.png"}},
    {"CardCollectionShowsTheItemGridsAndTheCatalogues", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/card_collection.script",
     "the inventory's strategy-card and treasure-material grids, then the card, strategy-card and treasure-card "
     "catalogues, the last from the stored treasure table when the server's list is empty",
     {{"middle_changed", {{"name", "TEAM_SLOTLIST"}}},
      {"item_slot_screen", {{"kind", "2"}, {"entries", "2"}}},
      {"item_slot_screen", {{"kind", "0"}}},
      {"middle_changed", {{"name", "TEAM_TABLELIST"}}},
      {"middle_changed", {{"name", "TEAM_TABLECARD"}}},
      {"card_table_screen"},
      {"item_table_screen", {{"kind", "2"}}},
      {"devserver_request", {{"cmd", "syncdata"}}},
      {"treasure_table_loaded", {{"from_server", "false"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"collection_strategy.png", "collection_cards.png", "collection_treasures.png"}},
    {"HistoryLibraryRegistersACopyAtItsHighestLevel", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/history_library.script",
     "the library view with two cards registered, country 5's first card, its registration screen with two "
     "copies, the copy at its highest level chosen, HistoryLibrary_Add with it, the price taken and the card "
     "shown registered, and the library view with the new bonus totals",
     {{"history_library_shown", {{"registered", "2"}, {"hp", "40"}}},
      {"history_country_shown", {{"country", "4"}, {"entries", "7"}}},
      {"history_card_shown", {{"card", "5"}, {"mode", "register"}, {"copies", "2"}}},
      {"history_copy_tapped", {{"outcome", "chosen"}}},
      {"devserver_request", {{"cmd", "HistoryLibrary_Add"}, {"fields", "~\"sl64AvatarUniqueNumber\":\"10002000005\""}}},
      {"history_registered", {{"card", "5"}, {"money", "248000"}}},
      {"history_card_shown", {{"card", "5"}, {"mode", "show"}, {"state", "3"}}},
      {"history_library_shown", {{"registered", "3"}, {"hp", "60"}, {"attack", "15"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"history_registered.png", "history_after.png"}},
    {"AchievementsClaimAStoryAndRefuseAResetShortOfGold", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/achievements.script",
     "the team menu's achievement row, the four families with their badges, the story list and its first "
     "complete story: the completion effect, achievement_reward with slAchievementID 202, ucAchieveType 1 and the "
     "key, the soul star paid and the talk screen over the whole screen, its three lines and its close; the "
     "claimed story's reset short of gold (strUseGameCoinError) "
     "and its yes to the gold shop",
     {{"middle_changed", {{"name", "TEAM_ACHIEVEMENT"}}},
      {"achievement_menu_row", {{"row", "1"}, {"badge", "2"}}},
      {"achievement_list_built", {{"family", "1"}, {"rows", "3"}, {"claimable", "2"}}},
      {"achievement_row", {{"row", "0"}, {"id", "202"}, {"state", "claimable"}}},
      {"middle_changed", {{"name", "TEAM_ACHIEVEMENT_STORY_ITEM"}}},
      {"popup_opened", {{"layout", "ZQDummyPopup.xml"}}},
      {"achievement_effect", {{"name", "Guild_Success"}, {"played", "true"}}},
      {"devserver_request",
       {{"cmd", "achievement_reward"}, {"fields", "~\"slAchievementID\":\"202\""},
        {"fields", "~\"ucAchieveType\":\"1\""}, {"fields", "~\"ssSecurityKey\":\"***\""}}},
      {"achievement_claim_answer", {{"id", "202"}, {"outcome", "claimed"}, {"points", "20"}, {"soul_stars", "121"}}},
      {"middle_changed", {{"name", "TEAM_ACHIEVEMENT_STORY_TALK"}}},
      {"full_screen", {{"on", "true"}}},
      {"achievement_talk", {{"family", "1"}, {"scene", "true"}, {"lines", "3"}}},
      {"achievement_talk_line", {{"line", "0"}, {"top", "true"}, {"speaker", "12"}}},
      {"achievement_talk_line", {{"line", "2"}, {"last", "true"}}},
      {"full_screen", {{"on", "false"}}},
      {"achievement_item_shown", {{"id", "202"}, {"state", "rewarded"}}},
      {"achievement_list_built", {{"family", "1"}, {"claimable", "1"}}},
      {"achievement_reset_check", {{"id", "201"}, {"allowed", "false"}, {"text", "strUseGameCoinError"}}},
      {"popup_text", {{"text", "Not enough gold. Go to the gold shop?"}}},
      {"middle_changed", {{"name", "SHOP_BUYGAMECOIN"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"achievement_menu.png", "achievement_list.png", "achievement_talk.png"},
     {"message_box"}},
    {"GuideRunsOverTheTitleScreen", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/guide.script --writable build/guide-writable",
     "guide 10003: speech, pointer at the start button handed to the screen, message; guide_complete with its setting",
     {{"guide_step", {}, 3}, {"guide_pointer"}, {"screen_menu", {{"tag", "50105"}}},
      {"guide_complete", {{"guide", "10003"}, {"setting", "Guide_10003_10002"}}}},
     {"guide_speech.png", "guide_pointer.png", "guide_message.png"}, {"guide_skipped"}},
    // The campaign's screens.
    {"BattleStartEntersTheBattleOfMapFive", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/battle_start.script",
     "map 5 chosen, the start screen (picture), two presses and one dungeon_enter, the stages set up, the "
     "missing pictures fetched behind the progress popup (picture), the starting state saved, the battle (picture)",
     {{"script_map", {{"map", "5"}}}, {"middle_changed", {{"name", "BATTLE_START"}}},
      {"devserver_request", {{"cmd", "dungeon_enter"}, {"fields", "~\"slMapInfoID\":\"5\""}}},
      {"dungeon_entered", {{"map", "5"}, {"stages", "2"}}},
      {"card_download", {{"state", "fetching"}}, 2},
      {"popup_opened", {{"layout", "ZQNetworkDownloading.xml"}}},
      {"card_download", {{"state", "finished"}}},
      {"file_written", {{"path", "ZQ/ZQOriginalBattleData.xml"}}},
      {"scene_replaced", {{"class", "ZQBattleScene"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"battle_start_screen.png", "battle_start_downloading.png", "battle_start_battle.png"}},
    {"BattleStartRefusedShowsThePopupAndStays", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault dungeon_enter=errcode:11000 --script host/samples/battle_start.script",
     "the refused entry's popup, and the scene stays the main menu",
     {{"devserver_request", {{"cmd", "dungeon_enter"}}},
      {"reply_ladder", {{"cmd", "dungeon_enter"}, {"code", "11000"}}},
      {"popup_opened", {{"layout", "ZQDefualtPopup.xml"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"battle_start_screen.png", "battle_start_refused.png"}, {"dungeon_entered", "card_download"}},
    {"BattleResultBooksTheWonMapOnceAndLevelsUp", "zq-host",
     "run --fresh --lockstep --battle 5 --autoplay --script host/samples/battle_result.script",
     "map 5 won and reported, the after-battle talk (picture) leading on to the result fed \"0\": the clear "
     "booked once, the bar ticking with sound 09, the level-up 3.2 s in with its effects (picture), the soul "
     "stars and the field show-off, the guide; opened again without a parameter it books nothing (picture)",
     {{"battle_result", {{"won", "true"}}}, {"battle_report_applied"}, {"battle_leave", {{"scene", "3"}}},
      {"scene_replaced", {{"class", "ZQMainMenuScene"}}},
      {"middle_changed", {{"name", "BATTLE_TALK"}}},
      {"middle_update_data", {{"parameter", "ZQBattle_ResultMiddleDialog.xml:2"}}},
      {"story_line", {{"line", "3"}, {"last", "true"}}},
      {"story_left", {{"battle", "false"}}},
      {"middle_changed", {{"name", "BATTLE_RESULT"}}}, {"middle_update_data", {{"parameter", "0"}}},
      {"battle_result_shown", {{"booked", "true"}, {"money", "150"}, {"exp", "200"}, {"level", "1"}, {"new_level", "3"}}},
      {"popup_opened", {{"layout", "ZQDummyPopup.xml"}}},
      {"sound", {{"path", "~ZQ/Sound/09.mp3"}}, 3},
      {"battle_result_exp_tick", {{"step", "2"}, {"last", "true"}}},
      {"battle_result_level_up", {{"new_level", "3"}, {"stamina", "13"}, {"stamina_max", "13"}}},
      {"battle_result_effect", {{"name", "RankUpEffect"}, {"found", "true"}}},
      {"battle_result_effect", {{"name", "LevelUpEffect"}, {"found", "true"}}},
      {"battle_result_notice", {{"notice", "soul_stars"}}},
      {"battle_result_soul_stars", {{"added", "2"}}},
      {"battle_result_notice", {{"notice", "new_field"}}},
      {"devserver_request", {{"cmd", "showoff"}, {"form", "~ucType=4"}}},
      {"battle_result_notice", {{"notice", "guide"}}},
      {"battle_result_shown", {{"booked", "false"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"battle_result_talk.png", "battle_result_level_up.png", "battle_result.png"}},
    {"ZoneTutorialTellsItsLineAndEntersTheFirstTutorialBattle", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9004 --script host/samples/zone_tutorial.script",
     "zone 0's list for a player who cleared nothing: the tutorial's first line (picture), the pointer over the "
     "first row (picture), the row's short dungeon_enter with its key masked, the pictures behind the waiting "
     "popup, the starting state saved and the battle of map 50001 (picture)",
     {{"script_map", {{"map", "50001"}}}, {"middle_changed", {{"name", "BATTLE_ZONE"}}},
      {"zone_list", {{"zone", "0"}, {"rows", "1"}}},
      {"popup_opened", {{"layout", "ZQTutorialPopup.xml"}}}, {"tutorial_popup", {{"name", "Tutorial1_ZONE1"}}},
      {"zone_tutorial_pointer", {{"shown", "true"}}}, {"zone_row_pressed", {{"map", "50001"}}},
      {"devserver_request", {{"cmd", "dungeon_enter"}, {"fields", "~\"slMapInfoID\":\"50001\""}}},
      {"devserver_request", {{"cmd", "dungeon_enter"}, {"fields", "~\"ssSecurityKey\":\"***\""}}},
      {"dungeon_entered", {{"map", "50001"}, {"stages", "1"}}}, {"card_download", {{"state", "finished"}}},
      {"file_written", {{"path", "ZQ/ZQOriginalBattleData.xml"}}},
      {"scene_replaced", {{"class", "ZQBattleScene"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"zone_tutorial_line.png", "zone_tutorial_pointer.png", "zone_tutorial_battle.png"},
     {"zone_tutorial_line_missing"}},
    {"ZoneTutorialEntryRefusedSignsOut", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9004 --fault dungeon_enter=errcode:11006 --script host/samples/zone_tutorial.script",
     "the refused tutorial entry's sign-in text, whose button signs out to the init scene",
     {{"reply_ladder", {{"cmd", "dungeon_enter"}, {"code", "11006"}}},
      {"popup_text", {{"text", "Your session has ended. Please sign in again."}}},
      {"scene_replaced", {{"class", "ZQInitScene"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"zone_tutorial_line.png", "zone_tutorial_pointer.png", "zone_tutorial_refused.png"}, {"dungeon_entered"}},
    {"ZoneStaminaRefusesTheMapAndOffersTheRecovery", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9005 --script host/samples/zone_stamina.script",
     "zone 1's list (picture); the first row's press short of stamina opens the two-button refusal (picture) "
     "without a dungeon_enter, whose 106 opens the recovery popup (picture)",
     {{"middle_changed", {{"name", "BATTLE_ZONE"}}}, {"zone_list", {{"zone", "1"}}},
      {"zone_row_pressed", {{"map", "5"}, {"cost", "3"}, {"stamina", "2"}}},
      {"sound", {{"path", "~ZQ/Sound/20.mp3"}}},
      {"popup_opened", {{"layout", "ZQDefualtPopup2.xml"}}},
      {"popup_text", {{"text", "Not enough stamina for this map. Recover it now?"}}},
      {"popup_opened", {{"layout", "ZQRecoverEnergyPopup.xml"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"zone_stamina_list.png", "zone_stamina_refused.png", "zone_stamina_recover.png"}, {"dungeon_entered"}},
    {"WorldMapFirstVisitTeachesTheWayToTheFirstZone", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9004 --size 640x960 --script host/samples/world_map_first.script",
     "a player who cleared no map: no request, the bottom bar disabled, the five tutorial lines (picture), the arrow "
     "over the first zone (picture), a panel press ignored, the tutorial zone's spot opening its map list",
     {{"middle_changed", {{"name", "BATTLEMAP"}}}, {"bottom_buttons", {{"enabled", "false"}}},
      {"world_map_first_visit"}, {"tutorial_popup", {{"name", "Tutorial1_MAP1"}}},
      {"tutorial_popup", {{"name", "Tutorial1_MAP5"}}}, {"world_map_arrow", {{"shown", "true"}}},
      {"world_map_press", {{"id", "112"}, {"ignored", "true"}}},
      {"world_map_spot_touched", {{"zone", "0"}, {"taken", "true"}}}, {"world_map_snapshot", {{"saved", "true"}}},
      {"file_written", {{"path", "ZQ/Image/viewingMap.jpg"}}}, {"middle_changed", {{"name", "BATTLE_ZONE"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"world_map_first_line.png", "world_map_first_arrow.png"},
     {"world_map_chain", "world_map_tutorial_line_missing"}},
    {"WorldMapChainZoneTripAndPresent", "zq-host",
     "run --fresh --lockstep --publisher 2 --size 640x960 --script host/samples/world_map.script",
     "the entry chain (status, then the maps), the app review offered once (picture), a zone's spot and back without "
     "asking for the maps again (picture), the map dragged and zoomed (picture), the present claimed with its effect "
     "(picture) and reward popup (picture), the next present counting down (picture)",
     {{"middle_changed", {{"name", "BATTLEMAP"}}}, {"devserver_request", {{"cmd", "Quest_Goal_StatusGet"}}},
      {"world_map_chain", {{"step", "status"}, {"stored", "true"}}},
      {"devserver_request", {{"cmd", "loadmapinfo"}}}, {"world_map_maps_stored"},
      {"world_map_chain", {{"step", "app_review"}}}, {"middle_changed", {{"name", "BATTLE_ZONE"}}},
      {"world_map_chain", {{"step", "maps"}, {"refresh", "false"}}}, {"world_map_chain", {{"step", "end"}}},
      {"map_zoom"}, {"present_box_pressed", {{"ready", "true"}}},
      {"devserver_request", {{"cmd", "buy_avatar_present"}}}, {"present_received", {{"type", "3"}, {"card", "12"}}},
      {"daily_mission_reward_effect", {{"effect", "GetPresentEffect"}, {"found", "true"}}},
      {"popup_text", {{"text", "~Received: "}}}, {"present_box", {{"ready", "false"}, {"remaining", "7200"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"world_map_review.png", "world_map.png", "world_map_back.png", "world_map_moved.png",
      "world_map_present_effect.png", "world_map_present_reward.png", "world_map_present_countdown.png"},
     {"world_map_tutorial_line_missing"}},
    {"MapInfoLeadsThroughTheReinforcementChoiceToTheBattleStart", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/map_info.script",
     "map 5's information (picture), the reinforcement list's first page (pictures), help asked of the friend in "
     "use, the next page and back, the first friend chosen (picture) and the battle start with that card (picture)",
     {{"script_map", {{"map", "5"}}},
      {"middle_changed", {{"name", "BATTLE_MAPINFO"}}},
      // The sample guest has cleared map 5 and collected both its cards; its story is told after
      // the battle only, so it is offered once the map is cleared.
      {"map_info_shown", {{"map", "5"}, {"enemies", "2"}, {"collected", "2"}, {"percent", "100"}, {"story", "2"},
                          {"backtarget", "ZQBattle_ZoneMiddleDialog.xml"}, {"direct", "false"}}},
      {"map_info_start", {{"outcome", "reinforcement"}}},
      {"middle_changed", {{"name", "BATTLE_SELECTREINFORCEMENT"}}},
      {"devserver_request", {{"cmd", "getfriendlist"}, {"fields", "~\"slStartCount\":\"0\""}}, 2},
      {"devserver_request", {{"cmd", "getfriendlist"}, {"fields", "~\"slStartCount\":\"50\""}}},
      {"devserver_request", {{"cmd", "getfriendlist"}, {"fields", "~\"slCount\":\"51\""}}, 3},
      {"reinforcement_list", {{"page", "0"}, {"entries", "53"}, {"more", "true"}, {"rows", "54"}}},
      {"reinforcement_list", {{"page", "1"}, {"rows", "10"}}},
      {"popup_opened", {{"layout", "ZQDefualtPopup3.xml"}}},
      {"devserver_request", {{"cmd", "request_connect"}, {"fields", "~\"needPushSend\":\"1\""}}},
      {"reinforcement_chosen", {{"player", "20001"}, {"flag", "1"}}},
      {"middle_changed", {{"name", "BATTLE_REINFORCEMENTINFO"}}},
      {"middle_changed", {{"name", "BATTLE_START"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"map_info.png", "reinforcement_list.png", "reinforcement_list_end.png", "reinforcement_help.png",
      "reinforcement_page2.png", "reinforcement_info.png", "map_info_battle_start.png"}},
    {"MapFriendsRankingTabsAndTheSpecialField", "zq-host",
     "run --fresh --lockstep --size 640x960 --script host/samples/map_friends.script",
     "the Kakao road into the world map, the friends on their zones (picture), the ranking popup from a friend "
     "icon, every tab asking for its category (pictures of the achievements and the daily rewards), the close tab, "
     "and field 201's list with its open special zone and time left (picture)",
     {{"devserver_request", {{"cmd", "snsfriend_maplist_get"}}},
      {"world_map_friend_icons", {{"zone", "2"}, {"friends", "2"}, {"shown", "2"}, {"closing", "2"}}},
      {"world_map_friend_icons", {{"zone", "3"}, {"friends", "1"}, {"shown", "1"}, {"closing", "-1"}}},
      {"folding_list", {{"id", "2"}, {"unfolded", "true"}}},
      {"popup_opened", {{"layout", "ZQ/en/xml/ZQBattleMap_LankingsList.xml"}}},
      {"devserver_request", {{"cmd", "get_ranks_type"}, {"fields", "~\"ucRankType\":\"0\""}}},
      {"world_ranking_my_row", {{"rank", "3"}, {"listed", "true"}}},
      {"world_ranking_list", {{"code", "0"}, {"rows", "4"}}},
      {"world_ranking_tab", {{"tab", "106"}, {"code", "100"}}},
      {"world_ranking_tab", {{"tab", "107"}, {"code", "200"}}},
      {"world_ranking_my_row", {{"rank", "0"}, {"listed", "false"}}},
      {"world_ranking_tab", {{"tab", "111"}, {"code", "210"}}},
      {"world_ranking_list", {{"code", "210"}, {"countdown", "266400"}}},
      {"world_ranking_tab", {{"tab", "114"}, {"code", "211"}}},
      {"world_ranking_list", {{"code", "211"}, {"countdown", "0"}}},
      {"world_ranking_tab", {{"tab", "108"}, {"code", "310"}}},
      {"world_ranking_tab", {{"tab", "112"}, {"code", "320"}}},
      {"world_ranking_tab", {{"tab", "109"}, {"code", "410"}}},
      {"devserver_request", {{"cmd", "get_ranks_type"}, {"fields", "~\"ucRankType\":\"522\""}}},
      {"world_ranking_list", {{"code", "522"}, {"shown", "3"}}},
      {"world_ranking_list", {{"code", "511"}, {"shown", "5"}}},
      {"world_ranking_closed"},
      {"battle_field_list", {{"field", "201"}, {"rows", "2"}}},
      {"battle_field_left_time", {{"zone", "2001"}, {"text", "strLeftTimeDays"}}},
      {"middle_changed", {{"name", "BATTLE_FIELD"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"map_friends.png", "map_friends_achievements.png", "map_friends_rewards.png", "map_friends_field.png"}},
    {"RankingZoneWaitsOutOrBuysOffItsCoolTimeAndListsTheRanks", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/ranking_zone.script",
     "the ranking field's zone list (picture); map 1001's ranking zone asks get_myrank (picture), its cool time "
     "runs out (picture) and enter opens the reinforcement choice; map 1002's cool time is bought off (picture): "
     "dungeon_cooltime_reset, the top bar's premium counter 10 lower, the reinforcement choice; the total ranks "
     "from 0 and 100 (pictures) and a nickname searched into the rank popup (picture)",
     {{"script_map", {{"map", "1001"}}},
      {"zone_list", {{"field", "101"}, {"zone", "1001"}, {"rows", "2"}}},
      {"zone_row_pressed", {{"map", "1001"}}},
      {"middle_changed", {{"name", "BATTLE_RANKINGZONE"}}, 3},
      {"devserver_request", {{"cmd", "get_myrank"}, {"fields", "~\"slMapInfoID\":\"1001\""}}},
      {"ranking_zone_shown", {{"map", "1001"}, {"free", "false"}}},
      {"ranking_zone_ranks", {{"top", "3"}}},
      {"ranking_cool_time_over", {{"map", "1001"}}},
      {"ranking_zone_entry", {{"outcome", "free"}}},
      {"middle_changed", {{"name", "BATTLE_SELECTREINFORCEMENT"}}, 2},
      {"ranking_zone_shown", {{"map", "1002"}, {"free", "false"}}},
      {"ranking_zone_entry", {{"outcome", "cool_time"}, {"price", "10"}}},
      {"popup_opened", {{"layout", "ZQDefualtPopup2.xml"}}},
      {"popup_text", {{"text", "The dungeon is cooling down. Enter now for 10 soul stars?"}}},
      {"devserver_request", {{"cmd", "dungeon_cooltime_reset"}, {"fields", "~\"slMapInfoID\":\"1002\""}}},
      {"ranking_cool_time_reset", {{"map", "1002"}, {"used", "10"}, {"from", "120"}, {"to", "110"}}},
      {"widget_tree", {{"tag", "51000"}, {"tree", "~text=\"110\""}}},
      {"ranking_zone_shown", {{"map", "1002"}, {"free", "true"}}},
      {"middle_changed", {{"name", "BATTLE_RANKINGLIST"}}},
      {"devserver_request", {{"cmd", "get_ranklist"}, {"fields", "~\"slStartCount\":\"0\""}}},
      {"devserver_request", {{"cmd", "get_ranklist"}, {"fields", "~\"slStartCount\":\"100\""}}},
      {"devserver_request", {{"cmd", "get_ranklist"}, {"fields", "~\"slCount\":\"101\""}}, 2},
      {"ranking_list", {{"mode", "total"}, {"page", "0"}, {"rows", "100"}, {"first", "1"}, {"next", "true"}}},
      {"ranking_list", {{"mode", "total"}, {"page", "1"}, {"rows", "100"}, {"first", "101"}, {"next", "true"}}},
      {"devserver_request", {{"cmd", "search_friendrank"}, {"fields", "~\"wstrNickName\":\"Aren\""}}},
      {"ranking_search", {{"found", "true"}, {"rank", "9"}}},
      {"popup_opened", {{"layout", "ZQBattleZoneRankPopup.xml"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"ranking_zone_list.png", "ranking_zone.png", "ranking_zone_free.png", "ranking_reset_offer.png",
      "ranking_list.png", "ranking_list_page2.png", "ranking_search.png"},
     {"ranking_reset_refused"}},
    {"ShopPremiumBuysSoulStarsAndClearsTheProofOnlyOnceCredited", "zq-host",
     "run --fresh --lockstep --publisher 1 --script host/samples/shop_premium.script",
     "the purchase screen from the top bar, the held-purchase check (channel 1), the store purchase (channel 0), "
     "the proof kept, sent with its '+' escaped and masked, credited, then cleared",
     {{"middle_changed", {{"name", "SHOP_BUYRAZIDERADE"}}}, {"devserver_request", {{"cmd", "get_shop_iteminfos"}}},
      {"java_channel", {{"channel", "1"}}}, {"shop_store_answer", {{"check", "true"}}},
      {"java_channel", {{"channel", "0"}}}, {"purchase_keys_saved", {{"saved", "true"}}},
      {"buy_soulstar_sent", {{"sent", "true"}, {"plusEscaped", "1"}}},
      {"devserver_request",
       {{"cmd", "buy_soulstar"}, {"fields", "~\"responseData\":\"***\""}, {"fields", "~\"signature\":\"***\""}}},
      {"purchase_credited", {{"added", "10"}}}, {"purchase_keys_cleared", {{"cleared", "true"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"shop_premium.png", "shop_premium_bought.png"}, {}, "", 0, "", "HOST.TEST-1"},
    {"ShopPremiumKeepsTheProofOfALostConfirmation", "zq-host",
     "run --fresh --lockstep --publisher 1 --fault buy_soulstar=drop#1 --script host/samples/shop_premium.script",
     "the confirmation lost: the failure popup offers the resend and the proof stays kept",
     {{"purchase_keys_saved", {{"saved", "true"}}}, {"buy_soulstar_reply", {{"outcome", "network_error"}}},
      {"reply_ladder", {{"cmd", "buy_soulstar"}, {"text", "NetworkDisconnect"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"shop_premium.png"}, {"purchase_keys_cleared", "purchase_credited"}},
    {"ShopMoneySpendsSoulStarsOnMoneyStaminaAndACouponAndRefusesAShortBalance", "zq-host",
     "run --fresh --lockstep --script host/samples/shop_money.script",
     "the game money screen from the top bar, its first offer bought and the top bar counting to the answer's "
     "balances, the third bought twice, 3 of 6 PVE points recovered, a coupon redeemed with the mailbox badge "
     "rising, and a card slot offer one soul star short refused before anything is sent",
     {{"middle_changed", {{"name", "SHOP_BUYGAMECOIN"}}},
      {"devserver_request", {{"cmd", "buy_gamemoney_soulstar"}, {"fields", "~\"ssProductID\":\"1\""}}},
      {"shop_money_bought", {{"premium", "115"}, {"money", "258500"}, {"premiumBefore", "120"}}},
      {"shop_money_bought", {{"premium", "15"}}},
      {"middle_changed", {{"name", "SHOP_RECOVERPVEENERGY"}}},
      {"shop_recover_offer", {{"pool", "pve"}, {"amount", "6"}, {"buttons", "true"}}},
      {"shop_recover_offer", {{"pool", "pve"}, {"amount", "3"}, {"price", "6"}}},
      {"devserver_request",
       {{"cmd", "set_charge_energy"}, {"fields", "~\"ssRecoverEnergy\":\"3\""}, {"fields", "~\"ucFullEnergy\":\"0\""}}},
      {"shop_recover_done", {{"from", "24"}, {"to", "27"}, {"premium", "9"}}},
      {"middle_changed", {{"name", "SHOP_SERIALNUMBER"}}},
      {"devserver_request", {{"cmd", "redeem_receive"}, {"fields", "~\"strRedeemCode\":\"WELCOME2026\""}}},
      {"coupon_redeemed", {{"name", "Welcome coupon"}, {"gifts", "4"}}},
      {"social_badge", {{"count", "7"}}},
      {"middle_changed", {{"name", "SHOP_EXPANTIONSLOT"}}},
      {"shop_offer_buy", {{"command", "set_expand_slot"}, {"sent", "false"}}},
      {"popup_text", {{"text", "You do not have enough soul stars. Visit the shop?"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"shop_money_offers.png", "shop_money.png", "shop_recover.png", "shop_coupon.png", "shop_slots_short.png"}},
    {"ShopDrawBuysAnElevenDrawRevealsItAndRefusesAShortBalance", "zq-host",
     "run --fresh --lockstep --publisher 1 --seed 7 --script host/samples/shop_draw.script",
     "the shop menu from the shop tab, the price list before the card draw screen, the eleven-card draw sent, "
     "its new pictures fetched, the top bar counting down by the shown price, the draw credited once, the reveal "
     "woken at its motion's end and skipped to the last record, the list of eleven in three rows, and the same "
     "draw refused before anything is sent once the balance is short",
     {{"middle_changed", {{"name", "SHOP"}}},
      {"shop_menu_press", {{"source", "Gamble"}}},
      {"devserver_request", {{"cmd", "get_gacha_probability"}}},
      {"shop_price_list", {{"first", "0"}}},
      {"middle_changed", {{"name", "SHOP_GAMBLE"}}},
      {"middle_update_data", {{"number", "67"}, {"parameter", "0"}}},
      {"gamble_check", {{"kind", "2"}, {"price", "100"}, {"balance", "120"}}},
      {"devserver_request", {{"cmd", "buy_avatar11_soulstar"}}},
      {"gamble_result", {{"kind", "2"}, {"records", "11"}, {"premium", "20"}, {"premiumBefore", "120"}}},
      {"picture_download_asked"},
      {"picture_download_saved"},
      {"card_download", {{"state", "finished"}}},
      {"middle_changed", {{"name", "SHOP_GAMBLE_VIEW"}}},
      {"gamble_credit", {{"credited", "true"}, {"cards", "11"}}},
      {"effect_started", {{"file", "ZQ/effect/MenuEffect.xml"}}},
      {"popup_opened", {{"layout", "ZQGambleEffectPopup.xml"}}},
      {"gamble_reveal", {{"step", "ready"}, {"index", "1"}}},
      {"gamble_reveal", {{"step", "skipped"}, {"index", "9"}}},
      {"gamble_reveal", {{"step", "shown"}, {"index", "10"}}},
      {"gamble_reveal", {{"step", "closed"}}},
      {"gamble_list", {{"rows", "3"}, {"records", "11"}}},
      {"gamble_buy", {{"kind", "2"}, {"balance", "20"}, {"sent", "false"}}},
      {"popup_text", {{"text", "You do not have enough soul stars. Visit the shop?"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"shop_menu.png", "shop_gamble.png", "shop_draw_reveal.png", "shop_draw_list.png", "shop_draw_short.png"}},
    {"ExchangeHouseChoosesCardsTradesThemAndShowsTheGridWithoutThem", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/exchange_house.script",
     "the exchange house from the shop menu's row, its list asked and shown, a material's card choice with two "
     "taps kept by OK, the kept list shown without a request, the trade sent with the chosen cards and the money "
     "numbered by material (the server-chosen card sending nothing), the materials spent locally, the cards "
     "loaded again, the list asked again, the success effect and the reward text, and the choice again without "
     "the cards given",
     {{"middle_changed", {{"name", "SHOP"}}},
      {"shop_menu_press", {{"source", "ExchangeHouse"}}},
      {"devserver_request", {{"cmd", "get_exchange_list"}, {"fields", "~\"ucExchangeType\":\"1\""}}, 2},
      {"exchange_list_loaded", {{"kind", "1"}, {"trades", "4"}}},
      {"exchange_list_rebuilt", {{"kind", "1"}, {"trades", "4"}}},
      {"middle_changed", {{"name", "SHOP_EXCHANGEHOUSE"}}},
      {"exchange_house_list", {{"trades", "4"}}},
      {"middle_changed", {{"name", "SHOP_EXCHANGEHOUSE_CARDSELECT"}}},
      {"exchange_choice", {{"kind", "1"}, {"candidates", "6"}, {"chosen", "2"}, {"needed", "2"}}},
      {"exchange_choice_tapped", {{"chosen", "2"}}, 2},
      {"exchange_choice_saved", {{"chosen", "2"}}},
      {"devserver_request",
       {{"cmd", "exchange_items"}, {"fields", "~\"sl64MaterialParam6\":\"300\""}}},
      {"devserver_request", {{"cmd", "exchange_items"}, {"fields", "~\"sl64MaterialParam2\""}}},
      {"exchange_result", {{"result", "1"}, {"rewards", "1"}, {"kind", "3"}}},
      {"exchange_materials_spent", {{"spent", "true"}, {"trade", "104"}, {"cards", "2"}, {"left", "1"}}},
      {"exchange_cards_reloaded", {{"kind", "3"}}},
      {"cards_sync_asked"},
      {"effect_started", {{"motion", "ExchangeSuccessEffect"}}},
      {"popup_text", {{"text", "Received: Ash DuelistC"}}},
      {"exchange_choice", {{"kind", "1"}, {"candidates", "4"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"exchange_house.png", "exchange_choice.png", "exchange_effect.png", "exchange_result.png", "exchange_after.png"},
     {"exchange_refused"}},
    {"ExchangeHouseRefusalShowsItsTextSpendsNothingAndAsksForTheListAgain", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault exchange_items=errcode:10711 --script "
     "host/samples/exchange_house_refused.script",
     "a refused exchange spends nothing, shows the refusal's text by its code and its button asks for the list again",
     {{"devserver_request", {{"cmd", "exchange_items"}}},
      {"exchange_refused", {{"code", "10711"}}},
      {"popup_text", {{"text", "This exchange cannot be made again."}}},
      {"devserver_request", {{"cmd", "get_exchange_list"}}, 2},
      {"run_ended", {{"reason", "stop"}}}},
     {"exchange_refused.png"},
     {"exchange_materials_spent", "exchange_result"}},
    {"ExchangeZoneChoosesCardsWarnsOfTheRankAndEntersWithTheMaterials", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/exchange_zone.script",
     "the material dungeon's row of the special dungeons' field list opening its zone screen, which asks for "
     "its list, the card choice kept, the rank question after the "
     "delayed row tap, the map information, the reinforcement and the battle start, the entry sent with the "
     "chosen cards and the money numbered by material, the cards spent and the battle started",
     {{"middle_changed", {{"name", "BATTLE_FIELD"}}},
      {"battle_field_row_pressed", {{"row", "1"}, {"zone", "2014"}}},
      {"middle_changed", {{"name", "BATTLE_EXCHANGE_ZONE"}}},
      {"devserver_request", {{"cmd", "material_dungeon_getlist"}, {"fields", "~\"ucMaterialDungeonType\":\"1\""}}},
      {"exchange_list_rebuilt", {{"kind", "4"}, {"trades", "1"}, {"available", "1"}}},
      {"exchange_zone_list", {{"zone", "2014"}, {"keys", "false"}, {"maps", "1"}, {"trades", "1"}}, 2},
      {"middle_changed", {{"name", "BATTLE_EXCHANGE_ZONE_CARDSELECT"}}},
      {"exchange_choice", {{"kind", "4"}, {"candidates", "2"}, {"needed", "2"}}},
      {"exchange_choice_saved", {{"chosen", "2"}}},
      {"exchange_zone_tapped", {{"row", "0"}, {"outcome", "ask"}}},
      {"popup_text", {{"text", "A card of rank A or above will be given. Enter anyway?"}}},
      {"middle_changed", {{"name", "BATTLE_MAPINFO"}}},
      {"middle_changed", {{"name", "BATTLE_START"}}},
      {"devserver_request", {{"cmd", "dungeon_enter"}, {"fields", "~\"sl64MaterialParam16\":\"200\""}}},
      {"devserver_request", {{"cmd", "dungeon_enter"}, {"fields", "~\"sl64MaterialParam6\""}}},
      {"exchange_materials_spent", {{"spent", "true"}, {"trade", "2014"}, {"cards", "4"}}},
      {"dungeon_entered", {{"map", "2014"}}},
      {"scene_replaced", {{"class", "ZQBattleScene"}}}},
     {"exchange_zone.png", "exchange_zone_warning.png", "exchange_zone_battle.png"}},
    // The battle samples (their headers' command lines).
    {"BattleCascadeMakesARunAndTheBoardPlaysItsSteps", "zq-host",
     "run --battle 5 --seed 3 --script host/samples/battle_cascade.script --frames 540",
     "the drag once the battle waits makes a run along row 1: the board's indicator, removal, special blocks, fall",
     {{"battle_state", {{"id", "6"}, {"turn", "1"}}}, {"touch", {{"phase", "began"}, {"x", "236"}, {"y", "1534"}}},
      {"battle_board", {{"step", "indicator"}}}, {"battle_board", {{"step", "remove"}}},
      {"battle_board", {{"step", "special"}}}, {"battle_board", {{"step", "fall"}}}},
     {"battle_cascade_start.png", "battle_cascade_mid_drag.png", "battle_cascade_bursts.png",
      "battle_cascade_after.png"}},
    {"BattleDragMovesRowTwoAndTheTurnPlaysOut", "zq-host", "run --battle 5 --seed 3 --script host/samples/battle_drag.script",
     "row 2 dragged right once the battle waits; the turn plays out and the battle waits for the second move",
     {{"touch", {{"phase", "began"}, {"x", "540"}, {"y", "1382"}}}, {"touch", {{"phase", "ended"}}},
      {"battle_state", {{"id", "6"}, {"turn", "2"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"battle_start.png", "battle_mid_drag.png", "battle_after_cascade.png"}},
    {"BattleCoinsCountUpAndReachTheCounter", "zq-host",
     "run --battle 8 --seed 5 --script host/samples/battle_coins.script --frames 600",
     "the first hit kills the enemy, which drops 120 coins; the top bar's coin counter (label 330) grows by 120",
     {{"enemy_death", {{"slot", "0"}}}, {"battle_drop", {{"kind", "2"}, {"amount", "120"}}},
      {"battle_coin_count", {{"text", "+120"}}}, {"battle_drop_counter", {{"label", "330"}, {"added", "120"}}}},
     {"battle_coins_start.png", "battle_coins_counting.png", "battle_coins_arrived.png"}},
    {"BattleIdleHintShowsAndADragTakesItAway", "zq-host",
     "run --battle 5 --seed 3 --script host/samples/battle_idle_hint.script",
     "four seconds untouched show the idle hint on its cell; a drag hides it",
     {{"battle_hint", {{"shown", "true"}, {"row", "1"}, {"column", "1"}}}, {"battle_hint", {{"shown", "false"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"battle_hint_before.png", "battle_hint_box.png", "battle_hint_gone.png"}},
    {"BattleInfoAndQuitPopupsOpenFromTheTopPartAndClose", "zq-host",
     "run --battle 9 --seed 3 --script host/samples/battle_info.script",
     "the info button opens the information popup with its rows, its button closes it; the quit button opens the "
     "quit popup with the map and stage line, its back button closes it",
     {{"press", {{"tag", "51105"}, {"found", "true"}}}, {"battle_info_popup", {{"rows", "4"}}},
      {"table_reloaded", {{"tag", "3000"}, {"type", "3"}, {"rows", "4"}}},
      {"popup_closed", {{"layout", "ZQBattleSkillInfoPopup.xml"}}}, {"press", {{"tag", "51104"}, {"found", "true"}}},
      {"battle_quit_popup", {{"opened", "true"}, {"line", "[ Skill Field, 1/2 ]"}}},
      {"popup_closed", {{"layout", "ZQBattleGmae_QuitPopup.xml"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"battle_info_rows.png", "battle_info_quit.png", "battle_info_closed.png"}},
    {"BattleSkillsShowAnEnemyStrikeTheSkillPopupAndTheSkillPlayed", "zq-host",
     "run --battle 9 --seed 3 --script host/samples/battle_skills.script",
     "an enemy skill strikes the party; a full gauge's skill button opens the skill popup, whose use plays the "
     "skill's cut-in with the member's card art and its function",
     {{"battle_enemy_skill_strike", {{"slot", "1"}, {"struck", "5"}}}, {"enemy_skill_strike", {{"slot", "1"}}},
      {"battle_skill_popup", {{"slot", "3"}, {"skill", "10004"}, {"decorated", "true"}}},
      {"battle_effect", {{"motion", "ZQ_EFF_SkillInfo"}, {"made", "true"}}},
      {"battle_skill_popup_pressed", {{"action", "106"}}},
      {"battle_effect", {{"motion", "ZQ_EFF_SkillActive"}, {"made", "true"}}},
      {"battle_cut_in", {{"slot", "3"}, {"art_parts", "2"}, {"skill", "10004"}}},
      {"battle_skill_function", {{"skill", "10004"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"battle_skills_enemy_strike.png", "battle_skills_popup.png", "battle_skills_cut_in.png",
      "battle_skills_after.png"}},
    {"BattleStrategyTutorialPlaysItsCardOnScreen", "zq-host",
     "run --battle 50004 --seed 3 --script host/samples/battle_strategy.script",
     "the strategy tutorial's pages and hinted moves, the arrow at the strategy-card view, whose tap opens the "
     "strategy-card popup with its card; play uses it without a request and its cut-in plays; the last pages end it",
     {{"battle_tutorial_next", {{"tag", "1109"}}},
      {"battle_tutorial", {{"what", "arrow"}, {"made", "true"}}},
      {"battle_strategy_popup", {{"cards", "1"}, {"chosen", "2006"}}},
      {"battle_strategy_row", {{"row", "0"}, {"card", "2006"}, {"picture", "true"}}},
      {"battle_strategy_pressed", {{"action", "106"}}},
      {"battle_strategy_played", {{"card", "2006"}, {"sent", "false"}}},
      {"battle_effect", {{"motion", "ZQ_EFF_SkillActive"}, {"made", "true"}}},
      {"battle_strategy_cut_in", {{"card", "2006"}, {"picture", "true"}}},
      {"battle_tutorial_next", {{"tag", "1111"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"battle_strategy_arrow.png", "battle_strategy_popup.png", "battle_strategy_cut_in.png",
      "battle_strategy_end.png"}},
    {"LostBattleBuysSoulStarsFromTheContinuePopup", "zq-host",
     "run --battle 10 --seed 3 --autoplay --publisher 1 --script host/samples/battle_lost_purchase.script",
     "map 10 lost by auto-play; the continue popup's shop: the list, the store's held purchases, the first row "
     "bought at the store, its proof kept before it is sent and cleared once credited, the new balance",
     {{"battle_continue_popup", {{"free", "false"}, {"balance", "0"}}},
      {"devserver_request", {{"cmd", "get_shop_iteminfos"}}},
      {"java_channel", {{"channel", "1"}}},
      {"battle_shop_shown", {{"rows", "4"}}},
      {"java_channel", {{"channel", "0"}, {"text1", "zq.soulstar.10"}}},
      {"purchase_keys_saved", {{"saved", "true"}, {"row", "1"}, {"count", "10"}}},
      {"buy_soulstar_sent", {{"sent", "true"}}},
      {"devserver_request", {{"cmd", "buy_soulstar"}, {"outcome", "ok"}}},
      {"purchase_keys_cleared", {{"cleared", "true"}}},
      {"purchase_credited", {{"count", "10"}, {"added", "10"}}},
      {"battle_continue_popup", {{"balance", "10"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"battle_lost.png", "battle_lost_bought.png"}},
    {"AchievementViewsShowClaimedCardsOverTheWholeScreen", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/achievement_views.script",
     "the claimed paired-card achievement's view with its cards flying in, its close back to the item screen, the "
     "claimed chronicle's view and a long touch on its first card opening the card popup",
     {{"middle_changed", {{"name", "TEAM_ACHIEVEMENT_PAIREDCARD_VIEW"}}},
      {"full_screen", {{"on", "true"}}},
      {"achievement_view", {{"family", "0"}, {"id", "301"}, {"cards", "2"}, {"animated", "true"}}},
      {"full_screen", {{"on", "false"}}},
      {"middle_changed", {{"name", "TEAM_ACHIEVEMENT_PAIREDCARD_ITEM"}}},
      {"middle_changed", {{"name", "TEAM_ACHIEVEMENT_CHRONICLE_VIEW"}}},
      {"achievement_view", {{"family", "3"}, {"id", "1"}, {"cards", "3"}, {"animated", "false"}}},
      {"card_info_shown", {{"card", "1"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"achievement_view_paired.png", "achievement_view_chronicle.png", "achievement_view_card.png"}},
    {"BattleTutorialIsPlayedByFollowingItsHints", "zq-host",
     "run --battle 50001 --seed 3 --script host/samples/battle_tutorial.script",
     "each wait opens the step's speech popup, its presses (1105 to 1113) show the hint, the four scripted moves "
     "and the free one play, the last press ends the tutorial",
     {{"tutorial_popup", {{"name", "Tutorial1_BATTLE1"}}}, {"tutorial_popup", {{"name", "Tutorial1_BATTLE10"}}},
      {"battle_tutorial_next", {{"tag", "1105"}}}, {"battle_tutorial_next", {{"tag", "1109"}}, 2},
      {"battle_tutorial_next", {{"tag", "1113"}, {"step", "5"}}}, {"battle_hint", {{"shown", "true"}}, 4},
      {"battle_tutorial", {{"what", "box_removed"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"tutorial_1_popup_1.png", "tutorial_1_popup_2.png", "tutorial_1_hint_row_2.png", "tutorial_1_popup_3.png",
      "tutorial_1_hint_column_1.png", "tutorial_1_popup_4.png", "tutorial_1_popup_5.png",
      "tutorial_1_hint_column_6.png", "tutorial_1_popup_6.png", "tutorial_1_hint_column_5.png",
      "tutorial_1_popup_7.png", "tutorial_1_popup_8.png", "tutorial_1_popup_9.png", "tutorial_1_popup_10.png",
      "tutorial_1_done.png"}},
    // The layout viewer's samples (the trace is the program's output).
    {"PopupFloorsAnswerThePressOnTheTopFloor", "zq-host", "layout ZQDefualtPopup.xml --script host/samples/popup_floors.script",
     "two popups on two floors; floor 2's answers the press and closes",
     {{"popup_opened", {{"floor", "1"}}}, {"popup_opened", {{"floor", "2"}}}, {"popup_button", {{"tag", "1105"}}},
      {"popup_closed", {{"floor", "2"}}}},
     {"popup_floor1.png", "popup_floor2.png"}},
    {"CardListDragsFlicksHoldsAndPresses", "zq-host",
     "layout ZQ/xml/ZQ_LayoutDemoList.xml --size 540x960 --script host/samples/card_list.script",
     "rows built, the glide, the springs, rows at rest, the long touch and the presses (tag 45000 + row)",
     {{"list_row_built", {}, 10}, {"list_glide"}, {"list_spring"}, {"list_rest"}, {"list_long_touch"},
      {"list_item_pressed", {{"long", "true"}}}, {"list_item_pressed", {{"tag", "45018"}, {"long", "false"}}}},
     {"card_list_before.png", "card_list_gliding.png", "card_list_after.png"}},
    {"EffectBattleStartPlaysWithItsSound", "zq-host",
     "layout ZQ/xml/ZQ_EffectDemo.xml --script host/samples/effect_battle_start.script",
     "the battle's opening effect (1.0 s) and its sound, pictures at 0.0, 0.5 and 1.0 s",
     {{"effect_started", {{"motion", "ZQ_EFF_BattleStart"}, {"length", "1"}}},
      {"sound", {{"kind", "effect"}, {"action", "play"}}}},
     {"effect_0.0s.png", "effect_0.5s.png", "effect_1.0s.png"}},
    {"MapDragsAndPinches", "zq-host", "layout ZQ/xml/ZQ_MapDemo.xml --size 640x960 --script host/samples/map_pinch.script",
     "a drag, a pinch in and one out, each zoom step a map_zoom",
     {{"map_zoom", {}, 4}, {"map_zoom", {{"factor", "1.05"}}}},
     {"map_start.png", "map_dragged.png", "map_zoomed_out.png"}},
    {"MiddleScreensSwapThreeTimes", "zq-host", "layout ZQMainMenu.xml --script host/samples/middle_screens.script",
     "home, card draw (floors 3 then 1 closed), guild entrance (the chat in guild mode)",
     {{"middle_changed", {{"name", "MAIN"}}}, {"middle_changed", {{"name", "SHOP_GAMBLE"}}},
      {"middle_changed", {{"name", "GUILD_MAIN"}}}, {"popup_closed", {{"floor", "3"}}}, {"popup_closed", {{"floor", "1"}}},
      {"middle_update_data", {}, 3}, {"bottom_tabs"}, {"title_bar"}, {"chat_closed"}},
     {"middle_main.png", "middle_gamble.png", "middle_gamble_sliding.png", "middle_guild.png"}},
    {"NicknameIsTypedAndReportedByCountOnly", "zq-host", "layout ZQ/xml/ZQ_LayoutDemo.xml --script host/samples/nickname.script",
     "four characters in the text field (the fifth closes the keyboard), a name in the edit box ended by return",
     {{"text_field_report", {{"chars", "4"}}}, {"text_field_report", {{"tag", "341"}, {"chars", "3"}}},
      {"keyboard_opened", {}, 2}, {"keyboard_closed", {}, 2}},
     {"nickname.png"}},
    {"ScreenDriverPressesAStandInsButton",
     "zq-host",
     "layout ZQMainMenu.xml --script host/samples/screen_driver.script",
     "a stand-in screen's button 105 handed to screen 146 as 52105, the widget tree under 52000, a picture",
     {{"middle_button", {{"number", "146"}, {"tag", "52105"}}},
      {"widget_tree", {{"tag", "52000"}, {"found", "true"}}}},
     {"screen_driver.png"}},
    {"ChatWireJoinsSendsAndReconnects", "zq-host", "run --fresh --lockstep --publisher 2 --script host/samples/chat_wire.script",
     "the chat joins, registers, enters open room 2, hears the echo member, loses the peer and registers again",
     {{"chat_connected"}, {"chat_frame_sent", {{"opcode", "2"}}}, {"chat_join_done"}, {"chat_enter_answer"},
      {"chat_line"}, {"chat_socket_closed"}, {"chat_reconnected"}, {"chat_reregistered"},
      {"run_ended", {{"reason", "stop"}}}}},
    {"GameChatShowsRoomsNoticesAndMaskedLines", "zq-host", "run --fresh --lockstep --publisher 2 --script host/samples/game_chat.script",
     "the room list filled (rooms 1, 2, 4 and the new room 3), room 2 entered with its notices, a masked line sent and "
     "mirrored, the echo's answer, a silent reconnection that asks for the list again, guild mode, the chat closed",
     {{"popup_opened", {{"layout", "ZQChatRoomList.xml"}, {"floor", "1"}}},
      {"table_reloaded", {{"type", "1"}, {"rows", "4"}}},
      {"chat_room_popup", {{"layout", "ZQChatRoomLV.xml"}, {"room", "2"}, {"opened", "true"}}},
      {"table_reloaded", {{"type", "2"}, {"rows", "2"}}},
      {"chat_history_line", {{"kind", "notice"}, {"notice", "ChatRoomMemberN"}}},
      {"chat_history_line", {{"kind", "notice"}, {"notice", "ChatRoomEnter"}}},
      {"devserver_request", {{"server", "chat"}, {"cmd", "11"}, {"fields", "~\"text\":\"hello ***\""}}},
      {"chat_history_line", {{"kind", "own"}, {"masked", "true"}}},
      {"chat_history_line", {{"kind", "line"}}},
      {"chat_reconnected"},
      {"devserver_request", {{"server", "chat"}, {"path", "connection/2"}, {"cmd", "22"}}},
      {"table_reloaded", {{"type", "2"}, {"rows", "4"}}, 2},
      {"bottom_tabs", {{"guild_mode", "true"}}},
      {"chat_guild_mode", {{"on", "true"}}},
      {"chat_closed"},
      {"devserver_request", {{"server", "chat"}, {"method", "close"}, {"outcome", "closed by client"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"game_chat_rooms.png", "game_chat.png"},
     {"chat_timeout_handled"}},
    {"GameChatTimeOutShowsOnePopup", "zq-host",
     "run --fresh --lockstep --publisher 2 --chat-fault backlog --script host/samples/game_chat_timeout.script",
     "a connection that never completes times out after 3 s of virtual time: ZQChatTimeOut.xml once, closed by its button",
     {{"chat_timeout_handled", {{"guild_mode", "false"}, {"reconnection", "false"}, {"shown", "ZQChatTimeOut.xml"}}},
      {"popup_opened", {{"layout", "ZQChatTimeOut.xml"}, {"floor", "1"}}},
      {"chat_join_done", {{"connected", "false"}}},
      {"popup_closed", {{"layout", "ZQChatTimeOut.xml"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"game_chat_timeout.png"},
     {"chat_room_popup", "table_reloaded", "chat_frame_sent"}},
    {"SocialMenuChatRowConnectsThenOpensTheRooms", "zq-host",
     "run --fresh --lockstep --publisher 1 --script host/samples/social_chat.script",
     "the social tab's seven rows, the chat row's connection completing on a poll before the room list opens and "
     "fills, room 2 entered, a line sent and the echo's answer, 126 minimising to the hidden chat bar, the home "
     "tab cancelling and closing the chat",
     {{"middle_changed", {{"name", "SOCIAL"}}},
      {"social_menu_row", {{"row", "4"}, {"name", "chatting"}}},
      {"social_menu_row", {{"row", "6"}, {"name", "guild_invite"}}},
      {"social_menu_press", {{"row", "4"}, {"target", "chat"}}},
      {"chat_connect_asked", {{"guild", "false"}, {"mode", "0"}, {"outcome", "join"}}},
      {"chat_join_done", {{"connected", "true"}}},
      {"popup_opened", {{"layout", "ZQChatRoomList.xml"}, {"floor", "1"}}},
      {"table_reloaded", {{"type", "1"}, {"rows", "4"}}},
      {"chat_room_popup", {{"layout", "ZQChatRoomLV.xml"}, {"room", "2"}, {"opened", "true"}}},
      {"devserver_request", {{"server", "chat"}, {"cmd", "11"}, {"fields", "~\"text\":\"hello\""}}},
      {"chat_history_line", {{"kind", "own"}}},
      {"chat_history_line", {{"kind", "line"}}},
      {"chat_popup_press", {{"popup", "room"}, {"tag", "~126"}}},
      {"mini_chat", {{"open", "false"}, {"connected", "true"}}},
      {"chat_connect_cancelled"},
      {"chat_closed"},
      {"devserver_request", {{"server", "chat"}, {"method", "close"}, {"outcome", "closed by client"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"social.png", "social_chat_rooms.png", "chat_room.png", "social_minimised.png"},
     {"chat_timeout_handled"}},
    {"SocialMenuChatRowTimesOutWithoutARoomList", "zq-host",
     "run --fresh --lockstep --publisher 1 --chat-fault backlog --script host/samples/social_chat_timeout.script",
     "the chat row's connection never completes: ZQChatTimeOut.xml after 3 s, no room list, closed by its button",
     {{"social_menu_press", {{"target", "chat"}}},
      {"chat_timeout_handled", {{"guild_mode", "false"}, {"reconnection", "false"}, {"shown", "ZQChatTimeOut.xml"}}},
      {"popup_opened", {{"layout", "ZQChatTimeOut.xml"}, {"floor", "1"}}},
      {"chat_join_done", {{"connected", "false"}}},
      {"popup_closed", {{"layout", "ZQChatTimeOut.xml"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"social_chat_timeout.png"},
     {"chat_room_popup", "table_reloaded"}},
    {"FriendListPagesGivesAndAsksFriendsBack", "zq-host",
     "run --fresh --lockstep --publisher 1 --script host/samples/social_friends.script",
     "the social menu's friend row after a Kakao sign-in: the first page of 50 friends and a next-page row, a "
     "daily gift, a come-back push request and a second one refused inside the cool time, page 2 asked from 50, "
     "a friend's row opening the profile",
     {{"middle_changed", {{"name", "SOCIAL_FRIENDLIST"}}},
      {"devserver_request", {{"cmd", "getfriendlist"}, {"fields", "~\"slStartCount\":\"0\""}}},
      {"friend_list", {{"page", "0"}, {"rows", "51"}, {"next", "true"}}},
      {"devserver_request", {{"cmd", "daily_free_gift_send"}, {"fields", "~\"ucDailyFreeGiftType\":\"4\""}}},
      {"friend_gift_sent", {{"friend", "9001"}}},
      {"devserver_request", {{"cmd", "request_connect"}, {"fields", "~\"needPushSend\":\"1\""}}},
      {"friend_cool_time", {{"friend", "9001"}, {"refused", "true"}}},
      {"devserver_request", {{"cmd", "getfriendlist"}, {"fields", "~\"slStartCount\":\"50\""}}},
      {"friend_list", {{"page", "1"}, {"rows", "7"}, {"next", "false"}}},
      {"middle_changed", {{"name", "COMMON_FRIENDINFO"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"social_friends.png", "social_friends_cooltime.png", "social_friends_page2.png"},
     {"friend_kakao_answer"}},
    {"FriendProfileLoadsInThreeStepsAsksBackAndSendsAMessage", "zq-host",
     "run --fresh --lockstep --publisher 1 --script host/samples/social_profile.script",
     "the friend list's third friend's profile after a Kakao sign-in: its three requests in order and the "
     "friend's buttons, a come-back push request and a second one refused inside the cool time, a message "
     "whose ampersand reaches the server as typed",
     {{"middle_changed", {{"name", "SOCIAL_FRIENDLIST"}}},
      {"middle_changed", {{"name", "COMMON_FRIENDINFO"}}},
      {"devserver_request", {{"cmd", "get_user_detail_playerinfo"}, {"fields", "~\"slFriendUniqueNumber\":\"9001\""}}},
      {"devserver_request", {{"cmd", "loadmapclear"}, {"fields", "~\"slPlayerUniqueNumber\":\"9001\""}}},
      {"devserver_request", {{"cmd", "loadavatarinfo"}, {"fields", "~\"slPlayerUniqueNumber\":\"9001\""}}},
      {"friend_info_shown", {{"player", "9001"}, {"detail", "true"}}},
      {"friend_info_buttons", {{"shown", "105:109:111"}}},
      {"devserver_request", {{"cmd", "request_connect"}, {"fields", "~\"needPushSend\":\"1\""}}},
      {"friend_cool_time", {{"friend", "9001"}, {"refused", "true"}}},
      {"middle_changed", {{"name", "SOCIAL_MAILBOX_SENDMESSAGE"}}},
      {"devserver_request", {{"cmd", "message_send"}, {"fields", "~\"wstrMessage\":\"a&b=c\""}}},
      {"message_sent", {{"receiver", "9001"}, {"sent", "true"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"friend_profile.png", "friend_profile_cooltime.png", "friend_message_sent.png"},
     {"friend_info_stopped", "friend_kakao_answer"}},
    {"MailboxCollectsEveryGiftOpensTheAdvertAndRemovesCheckedMessages", "zq-host",
     "run --fresh --lockstep --script host/samples/mailbox.script",
     "the social menu's mailbox row on the guest road: the messages, the gifts tab, every gift collected with "
     "each kind's amount in the summary, the advertisement's two pictures from the download server and its link "
     "in the web view, two checked messages removed together",
     {{"middle_changed", {{"name", "SOCIAL_MAILBOX"}}},
      {"devserver_request", {{"cmd", "message_get"}, {"fields", "~\"ucMessageType\":\"0\""}}},
      {"mailbox_list", {{"tab", "0"}, {"entries", "4"}}},
      {"devserver_request", {{"cmd", "gift_get"}}},
      {"mailbox_list", {{"tab", "1"}, {"entries", "9"}}},
      {"devserver_request", {{"cmd", "gift_receive_all"}}},
      {"mailbox_gifts_received", {{"parts", "5"}, {"cards", "3"}}},
      {"popup_text", {{"text", "You received 500 Game money, 30 friend points, 50 shields, 20 card slots, 3 cards."}}},
      {"devserver_request", {{"server", "download"}, {"path", "/ZQ/Image/advertise/ZQ_Advertise_1.jpg"}}},
      {"devserver_request", {{"server", "download"}, {"path", "/ZQ/Image/advertise/ZQ_Barcode_1.png"}}},
      {"mailbox_advertise_shown", {{"gift", "8"}, {"image", "ZQ_Advertise_1.jpg"}, {"barcode", "ZQ_Barcode_1.png"}}},
      {"mailbox_advertise_link", {{"opened", "true"}}},
      {"java_channel", {{"channel", "36"}, {"text1", "~https://example.invalid/spring-event"}}},
      {"devserver_request", {{"cmd", "message_multi_remove"}, {"fields", "~\"strMessageUniqueNumberList\":\"1:3\""}}},
      {"mailbox_list", {{"tab", "0"}, {"entries", "2"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"gifts.png", "gifts_collected.png", "advertise.png", "advertise_link.png", "mailbox_removed.png"},
     {"mailbox_gift_received"}},
    {"ReplyLadderShowsTheSignInsNetworkError", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault login=drop#1 --script host/samples/reply_ladder.script",
     "the ladder judges the lost sign-in a network error, its popup's button signs in again, the start button",
     {{"reply_ladder", {{"cmd", "login"}, {"outcome", "network_error"}, {"text", "NetworkDisconnect"}}},
      {"popup_opened", {{"layout", "ZQDefualtPopup.xml"}, {"floor", "1"}}}, {"start_ready"},
      {"run_ended", {{"reason", "stop"}}}}},
    {"DailyReportSendsTheBattlesCountersOnLeavingIt", "zq-host",
     "run --fresh --lockstep --battle 5 --autoplay --script host/samples/daily_report.script",
     "the won battle leaves scene 4 and its six daily-mission counters go in one QuestPerform report",
     {{"daily_mission_report", {{"sent", "true"}}},
      {"devserver_request",
       {{"cmd", "QuestPerform"}, {"outcome", "ok"}, {"form", "~&slPlayerUniqueNumber=10001&ucQuestType0=15&slPerformCount0="},
        {"form", "~&ucQuestType5=20&slPerformCount5="}, {"form", "~&ssSecurityKey=***"}}},
      {"run_ended", {{"reason", "stop"}}}}},
    {"DailyReportIsSentAgainEverySecondUntilTaken", "zq-host",
     "run --fresh --lockstep --battle 5 --autoplay --fault QuestPerform=drop#10 --script host/samples/daily_report.script",
     "ten lost reports, each sent again a second later, then the eleventh taken",
     {{"devserver_request", {{"cmd", "QuestPerform"}, {"outcome", "~fault"}}, 10},
      {"devserver_request", {{"cmd", "QuestPerform"}, {"outcome", "ok"}}}, {"run_ended", {{"reason", "stop"}}}}},
    {"DailyMissionsMenuTodayAndTheClaimedReward", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/daily_missions.script",
     "the menu's combined status and five rows, today's quests and their claim, the reward effect, the reward "
     "popup, then the three-try, rank-and-clear, one-on-one and attendance screens and the attendance claim",
     {{"middle_changed", {{"name", "BATTLE_DAILYMISSION"}}}, {"devserver_request", {{"cmd", "Quest_Goal_StatusGet"}}},
      {"middle_changed", {{"name", "BATTLE_DAILYMISSION_TODAY"}}}, {"devserver_request", {{"cmd", "QuestStatusGet"}}, 2},
      {"devserver_request", {{"cmd", "QuestComplete_Reward_Receive"}, {"outcome", "ok"}}},
      {"daily_mission_reward_effect", {{"found", "true"}}},
      {"popup_opened", {{"layout", "ZQGambleEffectPopup.xml"}}},
      {"popup_text", {{"text", "Received: 500 Game money"}}},
      {"middle_changed", {{"name", "BATTLE_DAILYMISSION_3TRY"}}}, {"devserver_request", {{"cmd", "GoalStatusGet"}}, 3},
      {"middle_changed", {{"name", "BATTLE_DAILYMISSION_RANK_N_CLEAR"}}},
      {"middle_changed", {{"name", "BATTLE_DAILYMISSION_1ON1"}}}, {"middle_changed", {{"name", "BATTLE_DAILYMISSION_ATTEND"}}},
      {"devserver_request", {{"cmd", "Goal_Reward_Receive"}, {"outcome", "ok"}}},
      {"popup_text", {{"text", "Received: 300 Game money"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"daily_missions_menu.png", "daily_missions_today.png", "daily_missions_effect.png", "daily_missions_reward.png",
      "daily_missions_3try.png", "daily_missions_rank_n_clear.png", "daily_missions_1on1.png",
      "daily_missions_attend.png", "daily_missions_attend_reward.png"}},
    {"PvpSingleCombatPagesPicksADeckAndEntersTheReplay", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/pvp_single.script",
     "the hub's single-combat button and the menu's open row to the opponents' pages (start 1, 2, 1), an "
     "opponent's team check with deck 2 swiped in, the entry with the key masked, the opponent's pictures first, "
     "the last fight's time stored and the replay scene",
     {{"middle_changed", {{"name", "PVP_MAIN"}}},
      {"pvp_list_menu_press", {{"row", "1"}, {"open", "true"}, {"target", "ZQPVP_SingleCombat_EnemyListMiddleDialog.xml"}}},
      {"middle_changed", {{"name", "PVP_SINGLECOMBAT_ENEMYLIST"}}},
      {"devserver_request", {{"cmd", "pvp_singlecombatenemylist"}, {"fields", "~\"slStartCount\":\"1\""}}, 2},
      {"devserver_request", {{"cmd", "pvp_singlecombatenemylist"}, {"fields", "~\"slStartCount\":\"2\""}}},
      {"pvp_enemy_list", {{"page", "0"}, {"enemies", "51"}, {"rows", "51"}, {"next", "true"}}},
      {"pvp_enemy_list", {{"page", "1"}, {"enemies", "5"}, {"rows", "6"}, {"next", "false"}}},
      {"popup_opened", {{"layout", "ZQPVPBattleStartPopup.xml"}}}, {"pvp_deck_shown", {{"deck", "2"}}},
      {"devserver_request",
       {{"cmd", "pvp_entersinglecombat"}, {"outcome", "ok"}, {"fields", "~\"ssActiveSlotID\":\"2\",\"ssSecurityKey\":\"***\""}}},
      {"pvp_entered", {{"deck", "2"}, {"rounds", "4"}, {"lastPlayStored", "true"}}},
      {"card_download", {{"state", "fetching"}}},
      {"scene_replaced", {{"class", "ZQPVPBattleScene"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"pvp_single_list.png", "pvp_single_team.png", "pvp_single_team_deck2.png"}},
    {"PvpHubOpensEachListMenuByItsButton", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/pvp_hub.script",
     "the hub on the PVP team set, its tournament, single-combat and information menus by their buttons (back to "
     "the hub between them), the gated menus' row 0 grey and row 1 open for a player at the unlimited level; the "
     "tournament's holders of material 6001 (start 0, count 100), a shielded holder's trap and the result screen "
     "without a fight, then an unshielded holder's fight and the replay scene",
     {{"middle_changed", {{"name", "PVP_MAIN"}, {"number", "91"}}}, {"pvp_hub", {{"pvpTeams", "1"}}},
      {"middle_changed", {{"name", "PVP_TOURNAMENT_LISTMENU"}, {"number", "92"}}},
      {"pvp_list_menu_row", {{"menu", "ZQPVPTournamentListMenuMiddleDialog"}, {"row", "0"}, {"open", "false"}}},
      {"pvp_list_menu_row", {{"menu", "ZQPVPTournamentListMenuMiddleDialog"}, {"row", "1"}, {"open", "true"}}},
      {"middle_changed", {{"name", "PVP_SINGLECOMBAT_LISTMENU"}, {"number", "95"}}},
      {"pvp_list_menu_row", {{"menu", "ZQPVPSingleCombatListMenuMiddleDialog"}, {"row", "0"}, {"open", "false"}}},
      {"middle_changed", {{"name", "PVP_INFO_LISTMENU"}, {"number", "97"}}},
      {"pvp_list_menu_row", {{"menu", "ZQPVPInfoListMenuMiddleDialog"}, {"row", "3"}, {"open", "true"}}},
      {"middle_changed", {{"name", "PVP_TOURNAMENT_ENEMYLIST"}, {"number", "94"}}},
      {"devserver_request",
       {{"cmd", "pvp_tournamentenemylist"},
        {"fields", "~\"slCount\":\"100\",\"slMaterialXmlUnique\":\"6001\""},
        {"fields", "~\"slStartCount\":\"0\""}},
       2},
      {"pvp_enemy_list", {{"page", "0"}, {"enemies", "55"}, {"rows", "51"}, {"next", "true"}}},
      {"devserver_request",
       {{"cmd", "pvp_entertournament"}, {"outcome", "ok"}, {"fields", "~\"slEnemyPlayerUniqueNumber\":\"9002\",\"slMaterialXmlUnique\":\"6001\""}}},
      {"popup_opened", {{"layout", "ZQDummyPopup.xml"}}},
      {"pvp_shield_trap", {{"enemy", "9002"}, {"material", "6001"}, {"effect", "true"}}},
      {"middle_changed", {{"name", "PVP_RESULT"}, {"number", "100"}}},
      {"devserver_request",
       {{"cmd", "pvp_entertournament"}, {"outcome", "ok"}, {"fields", "~\"slEnemyPlayerUniqueNumber\":\"9001\",\"slMaterialXmlUnique\":\"6001\""}}},
      {"pvp_entered", {{"enemy", "9001"}, {"material", "6001"}, {"rounds", "4"}, {"lastPlayStored", "false"}}},
      {"scene_replaced", {{"class", "ZQPVPBattleScene"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"pvp_hub.png", "pvp_tournament_menu.png", "pvp_single_menu.png", "pvp_info_menu.png", "pvp_tournament_list.png",
      "pvp_tournament_trap.png", "pvp_tournament_shield_result.png"}},
    {"TreasureCardIsMadeOnTheWorldClockAndCollected", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9072 --seconds 900 --script host/samples/treasure.script",
     "the treasure cards by the tournament menu's open row: the sync with two cards and six materials, the making "
     "of card 4001 by its five materials (302 s), its two notifications, the countdown to the collect picture, the "
     "collect and the treasure result (its prizes booked, the completion effect with the baked card, the bars "
     "back at its end), then a sync with the five materials gone and the card's hour of re-make wait; two shields bought and one placed "
     "on the card through the shield popup",
     {{"pvp_list_menu_press", {{"row", "1"}, {"open", "true"}}},
      {"middle_changed", {{"name", "PVP_TOURNAMENT_SELECTMATERIAL"}, {"number", "93"}}},
      {"devserver_request", {{"cmd", "syncdata"}, {"outcome", "ok"}}},
      {"treasure_sync", {{"treasures", "2"}, {"materials", "6"}, {"making", "false"}}},
      {"popup_opened", {{"layout", "ZQDefualtPopup2.xml"}}},
      {"devserver_request",
       {{"cmd", "treasurecard_enchant_begin"},
        {"outcome", "ok"},
        {"fields", "~\"sl64VictimUnique1\":\"907260000001\""},
        {"fields", "~\"sl64VictimUnique5\":\"907260000005\""}}},
      {"java_call", {{"a", "23"}, {"b", "7004001"}, {"c", "302"}}},
      {"treasure_sync", {{"making", "true"}, {"seconds", "302"}}},
      {"java_call", {{"a", "23"}, {"b", "6006001"}, {"c", "2"}}},
      {"treasure_made", {{"treasure", "4001"}, {"collect", "true"}}},
      {"devserver_request", {{"cmd", "treasurecard_enchant"}, {"outcome", "ok"}}},
      {"treasure_collected", {{"treasure", "4001"}, {"materials", "1"}}},
      {"middle_changed", {{"name", "ETC_TREASURERESULT"}, {"number", "102"}}},
      {"treasure_result_booked",
       {{"readable", "true"}, {"treasure", "4001"}, {"cards", "1"}, {"money", "4500"}, {"premium", "7"}, {"pvp_points", "30"}}},
      {"popup_opened", {{"layout", "ZQDummyPopup.xml"}}},
      {"treasure_result_effect", {{"name", "TreasuerCompleteEffect"}, {"found", "true"}, {"treasure", "4001"}, {"card", "true"}}},
      {"popup_closed", {{"layout", "ZQDummyPopup.xml"}}},
      {"treasure_result_effect_end", {{"guide", "false"}}},
      {"treasure_sync", {{"materials", "1"}, {"making", "false"}, {"shields", "3"}, {"wait", "~359"}}},
      {"popup_opened", {{"layout", "ZQPVPBuyShieldItemPopup.xml"}}, 2},
      {"treasure_shield_count", {{"mode", "1"}, {"count", "2"}, {"maximum", "99"}}},
      {"devserver_request", {{"cmd", "pvp_buy_shielditem_soulstar"}, {"outcome", "ok"}, {"fields", "~\"slCount\":\"2\""}}},
      {"treasure_shields", {{"owned", "5"}}},
      {"treasure_shield_count", {{"mode", "2"}, {"count", "1"}, {"maximum", "5"}}},
      {"devserver_request",
       {{"cmd", "pvp_addshielditem_new"},
        {"outcome", "ok"},
        {"fields", "~\"slClientViewCount\":\"0\",\"slCount\":\"1\""}}},
      {"treasure_sync", {{"shields", "4"}, {"placed", "1"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"treasure_cards.png", "treasure_making.png", "treasure_made.png", "treasure_complete.png", "treasure_result.png",
      "treasure_shields.png"}},
    {"PvpSingleCombatRefusalWithCodeZeroClosesTheWaitingPopup", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault pvp_entersinglecombat=errcode:0 --script host/samples/pvp_single.script",
     "a refusal with code 0: its popup replaces the waiting popup, shows the code, and the scene stays",
     {{"devserver_request", {{"cmd", "pvp_entersinglecombat"}}},
      {"reply_ladder", {{"cmd", "pvp_entersinglecombat"}, {"code", "0"}, {"text", "ErrorCode"}}},
      {"popup_text", {{"text", "Something went wrong (error 0)."}}}, {"run_ended", {{"reason", "stop"}}}},
     {"pvp_single_list.png", "pvp_single_team.png", "pvp_single_refused.png"}, {"pvp_entered", "pvp_replay_ready"}},
    {"PvpReplayPlaysTheSingleCombatAndReturnsToThePvpResult", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/pvp_replay.script",
     "the single combat entered from the hub plays in the replay scene: its states 29, 30, 31, 36 and 32 round by "
     "round, then 35; the effects of the PVP motion file; the result popup, whose button is inert for its first "
     "second and then returns to the main menu, whose first screen is the PVP result",
     {{"devserver_request", {{"cmd", "pvp_entersinglecombat"}, {"outcome", "ok"}}},
      {"scene_replaced", {{"class", "ZQPVPBattleScene"}}},
      {"pvp_replay_ready", {{"layout", "ZQPVPBattleGame.xml"}}},
      {"battle_state", {{"id", "29"}}}, {"battle_state", {{"id", "30"}}}, {"battle_state", {{"id", "31"}}, 2},
      {"battle_state", {{"id", "36"}}}, {"battle_state", {{"id", "32"}}}, {"battle_state", {{"id", "35"}}},
      {"battle_effect", {{"file", "ZQ/effect/ZQ_PVPEFF.xml"}, {"made", "true"}}},
      {"popup_opened", {{"layout", "ZQPVPResultPopup.xml"}}},
      {"popup_tap", {{"tag", "1105"}}, 2}, {"pvp_result_pressed", {{"enabled", "true"}}},
      {"scene_replaced", {{"class", "ZQMainMenuScene"}}, 2},
      {"main_menu_first_screen", {{"file", "ZQPVP_ResultMiddleDialog.xml"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"pvp_replay_round.png", "pvp_replay_result.png"}},
    {"PvpResultBooksOnceShowsTheBattleLogAndOffersTheRematch", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/pvp_result.script",
     "back from the replay the main menu's first screen is the PVP result, which books the lost fight once; the "
     "battle log lists the sample fight to its last win; back on the result nothing is booked again and the top "
     "bar's counters 401 and 402 read as before; the rematch opens the opponent list with the opponent alone",
     {{"scene_replaced", {{"class", "ZQMainMenuScene"}}, 2},
      {"middle_changed", {{"name", "PVP_RESULT"}, {"number", "100"}}, 2},
      {"pvp_result_screen", {{"booked", "true"}, {"type", "1"}, {"action", "2"}, {"exp", "5"}}},
      {"widget_tree", {{"tag", "51000"}, {"tree", "~text=\"248500\""}}, 2},
      {"widget_tree", {{"tag", "51000"}, {"tree", "~tag=401 COUNTER_2"}}, 2},
      {"middle_changed", {{"name", "PVP_BATTLELOG"}, {"number", "101"}}},
      {"pvp_battle_log", {{"rounds", "4"}, {"last", "strPVPActionIDLastWin"}}},
      {"pvp_result_screen", {{"booked", "false"}, {"exp", "0"}, {"money", "0"}}},
      {"pvp_rematch", {{"type", "1"}}},
      {"middle_changed", {{"name", "PVP_SINGLECOMBAT_ENEMYLIST"}}, 2},
      {"run_ended", {{"reason", "stop"}}}},
     {"pvp_result.png", "pvp_battle_log.png"}, {"pvp_level_up"}},
    {"PvpRankingJumpsToMyRankMarksARivalAndTheRecordsOpenTheirDetail", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/pvp_ranking.script",
     "the information menu's ranking asks from row 1 for 51 players, the my-rank button asks from rank 120 and shows "
     "page 3, and a player's rival button sends pvp_setoldenemy with the key masked and says the player is marked; "
     "the records row lists the player's two records and the first one's detail opens",
     {{"middle_changed", {{"name", "PVP_INFO_SINGLECOMBAT_RANKING"}, {"number", "99"}}},
      {"devserver_request",
       {{"cmd", "pvp_singlecombat_rank_get"}, {"fields", "~\"slCount\":\"51\",\"slPlayerUniqueNumber\":\"10002\",\"slStartCount\":\"1\""}}},
      {"pvp_ranking", {{"page", "0"}, {"entries", "51"}, {"rows", "51"}, {"next", "true"}, {"my_rank", "120"}}},
      {"devserver_request", {{"cmd", "pvp_singlecombat_rank_get"}, {"fields", "~\"slStartCount\":\"120\""}}},
      {"pvp_ranking", {{"page", "3"}, {"rows", "52"}, {"first", "120"}}},
      {"devserver_request", {{"cmd", "pvp_setoldenemy"}, {"outcome", "ok"}, {"fields", "~\"ssSecurityKey\":\"***\""}}},
      {"popup_text", {{"text", "Marked as your rival."}}},
      {"pvp_rival_marked", {{"player", "30121"}, {"rivals", "3"}}},
      {"middle_changed", {{"name", "PVP_INFO_RECORDLIST"}, {"number", "98"}}},
      {"devserver_request", {{"cmd", "pvp_getenemyhistory"}, {"outcome", "ok"}}, 2},
      {"pvp_record_list", {{"records", "2"}}},
      {"popup_opened", {{"layout", "ZQPVPRecordDetailInfoPopup.xml"}}},
      {"pvp_record_detail", {{"type", "1"}, {"action", "1"}, {"opened", "true"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"pvp_ranking.png", "pvp_ranking_mine.png", "pvp_ranking_rival.png", "pvp_records.png", "pvp_record_detail.png"}},
    {"PvpReplaySkipShowsTheResultAtOnce", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/pvp_replay_skip.script",
     "the skip during the first round's actions: the result at once and the replay moves no further",
     {{"battle_state", {{"id", "32"}}}, {"pvp_replay_skipped", {}}, {"battle_state", {{"id", "35"}}},
      {"popup_opened", {{"layout", "ZQPVPResultPopup.xml"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"pvp_replay_skipped.png"}, {"pvp_result_pressed"}},
    {"SnsInviteListsNineHundredAndOneFriendsInvitesOneAndCollectsTheReward", "zq-host",
     "run --fresh --lockstep --publisher 1 --kakao-friends host/data/kakao_friends_901.json --script "
     "host/samples/sns_invite.script",
     "the home screen's invitations after a Kakao sign-in: the invite list asked for, 900 rows with next on, the "
     "last friend on page 1 with previous on, the invitation through channel 31 with that friend's id, the "
     "answer greying the friend and re-tagging the popup's OK to 107, the reward asked for and shown",
     {{"middle_changed", {{"name", "MAIN_SNSINVITE"}, {"class", "ZQMainSNSInviteMiddleDialog"}}},
      {"devserver_request", {{"cmd", "publisher_invite_list"}, {"outcome", "ok"}}},
      {"sns_invite_list", {{"cause", "list"}, {"friends", "901"}, {"page", "0"}, {"rows", "900"}, {"previous", "false"}, {"next", "true"}}},
      {"sns_invite_list", {{"cause", "page"}, {"page", "1"}, {"rows", "1"}, {"previous", "true"}, {"next", "false"}}},
      {"java_channel", {{"channel", "31"}, {"text1", "77000901"}}},
      {"sns_invite_answer", {{"ok", "true"}, {"code", "0"}, {"text", "SNSMessageSuccess"}, {"retag", "107"}}},
      {"devserver_request",
       {{"cmd", "publisher_invite_accrue"}, {"outcome", "ok"}, {"fields", "~\"ssSecurityKey\":\"***\",\"wstrUserUID\":\"77000901\""}}},
      {"popup_text", {{"text", "Friends invited: 1. Reward: 500 game money. Thank you for inviting your friend."}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"sns_invite_page0.png", "sns_invite_page1.png", "sns_invite_sent.png", "sns_invite_reward.png"},
     {"middle_placeholder_created"}},
    {"SnsInviteRefusedForAnInvalidRequestSignsOut", "zq-host",
     "run --fresh --lockstep --publisher 1 --script host/samples/sns_invite_refused.script",
     "the one invitable friend of the default lists invited, the scripted -500 invalid-request answer's popup "
     "with its OK re-tagged 108, the sign-out back to the start scene, the device's later answer dropped",
     {{"sns_invite_list", {{"cause", "list"}, {"friends", "1"}, {"rows", "1"}, {"next", "false"}}},
      {"java_channel", {{"channel", "31"}, {"text1", "88000201"}}},
      {"sns_invite_answer",
       {{"ok", "false"}, {"code", "-500"}, {"text", "SNSSendFail-500_InvaildRequestParameter_Text"}, {"retag", "108"}}},
      {"popup_text", {{"text", "Your sign-in has expired. Please sign in again."}}},
      {"platform_answer", {{"bridge", "kakao"}, {"answer", "returnResultCode"}, {"delivered", "false"}}},
      {"sns_invite_signed_out"}, {"scene_replaced", {{"class", "ZQStartScene"}}}, {"run_ended", {{"reason", "stop"}}}},
     {"sns_invite_signout.png"}},
    {"RecommendCodeScreenAsksForItsGiftsAndSendsATypedCode", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/recommend_code.script",
     "the recommend-code screen chosen by its layout's root: the gifts asked for (0 of 5), send with an empty box "
     "sending nothing, a typed code sent in one encoded field and refused as no player's id, a sample player's id "
     "thanked, the same code sent again refused as a second one",
     {{"middle_changed", {{"name", "MAIN_JHVSNSINVITE"}, {"class", "ZQJHVMainSNSInviteMiddleDialog"}}},
      {"devserver_request", {{"cmd", "get_recommend_info_for_HVJ"}, {"outcome", "ok"}}},
      {"recommend_info", {{"received", "0"}, {"maximum", "5"}}},
      {"http_request", {{"body", "~&wstrFriendHJID=zq%26friend%3D1&ssLoginType=0&ssPublisher=2&"}}},
      {"devserver_request", {{"cmd", "reward_invited_friend_for_HVJ"}, {"outcome", "ok"}}},
      {"reply_ladder", {{"cmd", "reward_invited_friend_for_HVJ"}, {"code", "12007"}, {"text", "strHVJInviteError12007"}}},
      {"popup_text", {{"text", "No player has that id."}}},
      {"http_request", {{"body", "~&wstrFriendHJID=guest-9001&"}}},
      {"reply_ladder", {{"cmd", "reward_invited_friend_for_HVJ"}, {"verdict", "ok"}}},
      {"popup_text", {{"text", "Thank you! Your gift waits in the mailbox."}}},
      {"reply_ladder", {{"cmd", "reward_invited_friend_for_HVJ"}, {"code", "12006"}, {"text", "strHVJInviteError12006"}}},
      {"popup_text", {{"text", "You entered a recommend code already."}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"recommend_code.png", "recommend_code_sent.png", "recommend_code_thanks.png"},
     {"middle_placeholder_created"}},
    {"RecommendCodeRefusalShowsItsOwnText", "zq-host",
     "run --fresh --lockstep --publisher 2 --fault reward_invited_friend_for_HVJ=errcode:12006 --script "
     "host/samples/recommend_code.script",
     "the refusal 12006 of the first send shows strHVJInviteError12006",
     {{"reply_ladder", {{"cmd", "reward_invited_friend_for_HVJ"}, {"code", "12006"}, {"text", "strHVJInviteError12006"}}},
      {"popup_text", {{"text", "You entered a recommend code already."}}}, {"run_ended", {{"reason", "stop"}}}},
     {"recommend_code.png", "recommend_code_sent.png"}},
    // Other command lines: the usage, the start road's other answers, the board (a run that would
    // last its default ten minutes ends at what it shows).
    {"HostHelp", "zq-host", "--help", "the usage", {}, {}, {}, "usage: zq-host run [options]"},
    {"StartRoadMaintenance", "zq-host", "run --fresh --lockstep --start-road maintenance --until init_popup",
     "the maintenance answer's popup", {{"init_check", {{"outcome", "maintenance"}}}, {"init_popup", {{"kind", "maintenance"}}}}},
    {"StartRoadNewer", "zq-host", "run --fresh --lockstep --start-road newer --until init_popup",
     "a newer app version's popup", {{"init_popup", {{"kind", "error"}}}}},
    {"StartRoadRedirect", "zq-host", "run --fresh --lockstep --start-road redirect --until init_hand_over",
     "the connect answer names another address, which the game then uses",
     {{"init_game_server", {{"redirected", "true"}}}, {"init_hand_over"}}},
    {"BoardFill", "zq-board", "--seed 7 --fill", "the board's first fill", {}, {}, {}, "seed 7: first fill"},
    {"BoardMoveAndCascade", "zq-board", "--seed 7 --fill --move \"r2:1>5\" --cascade", "the move and the cascade",
     {}, {}, {}, "cascade: "},
    {"GuildFoundedFromTheNoGuildScreenOpensTheGuildHome", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/guild_found.script",
     "the no-guild screen, its condition popup and creation check, the name checked, a region, the greeting and the "
     "creation (the premium lowered after its success), the guild home with its member list and the guild chat room",
     {{"middle_changed", {{"name", "GUILD_MAIN"}}},
      {"bottom_tabs", {{"name", "GUILD_MAIN"}, {"guild_mode", "true"}}},
      {"guild_create_conditions", {{"level", "true"}, {"price", "true"}}},
      {"devserver_request", {{"cmd", "guild_create_check"}}},
      {"guild_check_answer", {{"check", "create"}, {"result", "1"}}},
      {"middle_changed", {{"name", "GUILD_NAMING"}}},
      {"devserver_request", {{"cmd", "guild_check_name"}, {"fields", "~\"wstrGuildName\":\"Iron Owls\""}}},
      {"middle_changed", {{"name", "GUILD_CREATE"}}, 2},
      {"guild_region_chosen", {{"row", "2"}}},
      {"middle_changed", {{"name", "GUILD_GREETINGSETTING"}}},
      {"devserver_request", {{"cmd", "guild_create"}, {"fields", "~\"ssSecurityKey\":\"***\""}}},
      {"devserver_request", {{"cmd", "guild_create"}, {"fields", "~\"wstrGuildName\":\"Iron Owls\""}}},
      {"guild_founded", {{"premium_before", "120"}, {"premium_after", "70"}, {"joined", "true"}}},
      {"middle_changed", {{"name", "GUILD_INFO"}}},
      {"guild_member_list", {{"members", "1"}}},
      {"devserver_request", {{"server", "chat"}, {"cmd", "2"}}},
      {"devserver_request", {{"server", "chat"}, {"cmd", "13"}, {"fields", "~\"type\":\"3\""}}}},
     {"guild_entrance.png", "guild_home.png"}},
    {"GuildLeftByAPlainMemberLeadsBackToTheNoGuildScreen", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9002 --script host/samples/guild_leave.script",
     "the guild home of the sample guild's member with its information popup, the members menu, leaving confirmed "
     "and accepted, the chat out of the guild room, home, and the guild tab's no-guild screen",
     {{"middle_changed", {{"name", "GUILD_INFO"}}},
      {"guild_member_list", {{"members", "12"}}},
      {"popup_opened", {{"layout", "ZQGuildInfoPopup.xml"}}},
      {"devserver_request", {{"server", "chat"}, {"cmd", "13"}, {"fields", "~\"type\":\"3\""}}},
      {"middle_changed", {{"name", "GUILD_MENU_ALLIANCEMENU"}}},
      {"guild_leave_rule", {{"rule", "member"}}},
      {"devserver_request", {{"cmd", "guild_leave"}}},
      {"popup_text", {{"text", "You have left the guild."}}},
      {"guild_chat_exit", {{"in_room", "true"}}},
      {"devserver_request", {{"server", "chat"}, {"cmd", "16"}, {"fields", "~\"type\":\"3\""}}},
      {"middle_changed", {{"name", "MAIN"}}},
      {"middle_changed", {{"name", "GUILD_MAIN"}}}},
     {"guild_member_home.png", "guild_info_popup.png"}},
    {"GuildHomeworkWorkedToCompletionAndACoolTimeCountedOut", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9002 --script host/samples/guild_homework.script",
     "the sample guild's member on the homework screen (picture): a task worked to 100 percent with the goods "
     "risen and its popup's timeline ending in the success effect (picture); another task's cool time counted "
     "down on the virtual clock until its button comes alive (picture)",
     {{"middle_changed", {{"name", "GUILD_MENU_HOMEWORK"}}},
      {"devserver_request", {{"cmd", "guild_politics_list"}}},
      {"guild_homework_list", {{"tasks", "4"}, {"rows", "5"}}},
      {"guild_homework_row", {{"task", "2"}, {"state", "1"}, {"enabled", "false"}}},
      {"devserver_request", {{"cmd", "guild_politics_work"}, {"fields", "~\"slPoliticsID\":\"1\""}}},
      {"guild_homework_worked", {{"task", "1"}, {"progress_before", "90"}, {"progress", "100"},
                                 {"player_goods", "340"}, {"guild_goods", "8500"}}},
      {"popup_opened", {{"layout", "ZQGuildHomeWorkInfoPopup.xml"}}},
      {"effect_started", {{"motion", "Guild_Success"}}},
      {"guild_homework_line", {{"task", "1"}}},
      {"guild_homework_ready", {{"task", "2"}}},
      {"guild_homework_row", {{"task", "2"}, {"state", "0"}, {"enabled", "true"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_homework.png", "guild_homework_worked.png", "guild_homework_ready.png"}},
    {"GuildBoardPagedWrittenAndRepliedWithTextsWhole", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9002 --script host/samples/guild_board.script",
     "the sample guild's member on the board: page 3 of 23 posts without a next-page row (picture), a post "
     "whose title and content hold ':', apostrophes, '&' and '+' written and shown unchanged as the player's "
     "own (picture), a reply written and listed unchanged (picture), the top bar's back opening the post "
     "again (picture)",
     {{"middle_changed", {{"name", "GUILD_MENU_BOARD"}}},
      {"devserver_request", {{"cmd", "guild_board_list"}, {"fields", "~\"slPage\":\"1\""}}},
      {"guild_board_list", {{"page", "1"}, {"posts", "10"}, {"total", "23"}, {"rows", "11"}, {"next", "true"}}},
      {"guild_board_list", {{"page", "2"}, {"rows", "12"}, {"next", "true"}}},
      {"guild_board_list", {{"page", "3"}, {"posts", "3"}, {"rows", "4"}, {"next", "false"}}},
      {"guild_board_view", {{"mode", "write"}}},
      {"devserver_request",
       {{"cmd", "guild_board_write"},
        {"fields", "~\"wstrContent\":\"Meet at gate 1: bring 'potions' & cards + luck\",\"wstrTitle\":\"Plan: day 2 'raid'\""}}},
      {"guild_board_view", {{"mode", "read"}, {"post", "24"}, {"own", "true"}, {"title", "Plan: day 2 'raid'"},
                            {"content", "Meet at gate 1: bring 'potions' & cards + luck"}}, 2},
      {"middle_changed", {{"name", "GUILD_MENU_BOARD_REPLYLIST"}}},
      {"devserver_request", {{"cmd", "guild_board_reply_write"}, {"fields", "~\"wstrReply\":\"Count me in: 2 'healers'\""}}},
      {"guild_board_replies", {{"post", "24"}, {"replies", "1"}, {"texts", "Count me in: 2 'healers'"}}},
      {"guild_board_back", {{"post", "24"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_board_page3.png", "guild_board_post.png", "guild_board_replies.png", "guild_board_back.png"}},
    {"GuildNewsAndRankingsThroughTheNewsMenuAndTheJumpGoesOnWithoutAGap", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9002 --script host/samples/guild_news_rank.script",
     "the sample guild's member through the news menu: the alliance news with its texts and ages (picture), a "
     "distribution's breakdown by its 64-bit number (picture), this week's ranking (picture), last week's result "
     "(picture) and list, the jump to rank 25 on page 3 with a previous-page row (picture) and the next page "
     "starting right after the last rank shown",
     {{"middle_changed", {{"name", "GUILD_MENU_NEWS_N_RANK"}}},
      {"middle_changed", {{"name", "GUILD_MENU_NEWSLIST"}}},
      {"devserver_request", {{"cmd", "guild_message_list"}, {"fields", "~\"ucMessageType\":\"0\""}}},
      {"guild_news_list", {{"type", "0"}, {"items", "8"}}},
      {"guild_news_row", {{"section", "9"}, {"text", "Delphine is now the guild's Member."}, {"age", "1 h ago"}}},
      {"guild_news_row", {{"section", "10"}, {"breakdown", "true"}}},
      {"devserver_request", {{"cmd", "guild_distribution_history"}, {"fields", "~\"sl64UniqueNumber\":\"9000000000123\""}}},
      {"popup_opened", {{"layout", "ZQGuildDistributionInfoPopup.xml"}}},
      {"guild_distribution_shown", {{"total", "2950"}}},
      {"middle_changed", {{"name", "GUILD_MENU_RANK"}}},
      {"guild_rank_list", {{"guilds", "20"}, {"first_rank", "1"}}},
      {"middle_changed", {{"name", "GUILD_MENU_RANK_LASTWEEK"}}},
      {"guild_week_info", {{"shown", "true"}, {"rank", "25"}}},
      {"guild_week_list", {{"page", "0"}, {"start", "1"}, {"next", "true"}, {"own_rank", "25"}}},
      {"guild_week_list_jump", {{"rank", "25"}, {"page", "3"}}},
      {"guild_week_list", {{"page", "3"}, {"start", "25"}, {"first_rank", "25"}, {"last_rank", "34"}, {"rows", "12"}}},
      {"guild_week_list", {{"page", "4"}, {"start", "35"}, {"first_rank", "35"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_news.png", "guild_distribution.png", "guild_rank.png", "guild_week.png", "guild_week_jump.png"}},
    {"GuildMissionRegisteredFoughtAndMet", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9002 --autoplay --script host/samples/guild_mission.script",
     "the sample guild's member on the mission screen (picture): mission 1 registered, its map's information fed "
     "the mission screen (picture), the battle played by auto-play and won, the result of the guild mission zone "
     "(picture) and back to the missions: met at 3/3 with its button off (picture)",
     {{"middle_changed", {{"name", "GUILD_MENU_MISSION"}}},
      {"devserver_request", {{"cmd", "guild_mission_list"}}},
      {"guild_mission_row", {{"mission", "1"}, {"count", "0"}, {"needed", "3"}, {"registered", "false"}}},
      {"devserver_request", {{"cmd", "guild_mission_regist"}, {"fields", "~\"slMissionID\":\"1\""}}},
      {"guild_mission_registered", {{"mission", "1"}}},
      {"middle_changed", {{"name", "BATTLE_MAPINFO"}}},
      {"middle_update_data", {{"parameter", "ZQGuild_MenuMissionMiddleDialog.xml"}}},
      {"map_info_shown", {{"map", "3001"}, {"backtarget", "ZQGuild_MenuMissionMiddleDialog.xml"}}},
      {"devserver_request", {{"cmd", "dungeon_enter"}}},
      {"scene_replaced", {{"class", "ZQBattleScene"}}},
      {"battle_autoplay", {{"on", "true"}}},
      {"devserver_request", {{"cmd", "dungeon_clear"}}},
      {"middle_changed", {{"name", "BATTLE_RESULT"}}},
      {"middle_changed", {{"name", "GUILD_MENU_MISSION"}}},
      {"guild_mission_row", {{"mission", "1"}, {"count", "3"}, {"met", "true"}, {"enabled", "false"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_mission.png", "guild_mission_map.png", "guild_mission_result.png", "guild_mission_met.png"}},
    {"GuildWarFromTheWarMenuToTheWarLog", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9010 --script host/samples/guild_war.script",
     "a member of guild 3 at war with guild 4: the war menu from the guild home, the war info counting down to "
     "the start on the virtual clock (picture), the battlefield refreshed 10 ticks after each reply with the "
     "points rising and the get-point effects, its countdown red at 60 s (picture), the war's end (picture), the "
     "end call, the war log's final state, the result effect and the war log screen (picture)",
     {{"middle_changed", {{"name", "GUILD_MENU_BATTLE"}}},
      {"devserver_request", {{"cmd", "guild_battle_info"}}},
      {"guild_war_state", {{"status", "1"}}},
      {"guild_war_start_check", {{"result", "1"}, {"outcome", "war_info"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_ENTER"}}},
      {"guild_war_info", {{"status", "1"}, {"enemy", "Tidewatch"}}},
      {"guild_war_enter_enabled", {}},
      {"devserver_request", {{"cmd", "guild_battle_enter_check"}}},
      {"guild_war_enter_check", {{"result", "1"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_ATTACK"}}},
      {"bottom_tabs", {{"guild_mode", "true"}}},
      {"guild_war_board", {{"gates", "2"}, {"occupied", "2"}, {"my_points", "5"}, {"holds_gate", "true"}}},
      {"devserver_request", {{"cmd", "guild_battle_info"}}},
      {"effect_started", {{"motion", "ZQ_EFF_GuildAttack_GetPoint"}}},
      {"guild_war_get_point", {{"gate", "1"}, {"step", "1"}}},
      {"guild_war_board", {{"attack_points", "1"}, {"my_points", "6"}}},
      {"devserver_request", {{"cmd", "guild_battle_info"}}},
      {"guild_war_board", {{"attack_points", "3"}, {"my_points", "8"}}},
      {"guild_war_countdown_red", {{"label", "303"}, {"left", "60"}}},
      {"guild_war_over", {}},
      {"popup_text", {{"text", "The guild war is over. See the result."}}},
      {"devserver_request", {{"cmd", "guild_battle_end_call"}}},
      {"guild_war_end_call", {{"result", "1"}}},
      {"devserver_request", {{"cmd", "guild_battle_log"}}},
      {"guild_war_board", {{"attack_points", "240"}, {"result", "true"}}},
      {"effect_started", {{"motion", "GuildBattleResultWin"}}},
      {"guild_war_result", {{"won", "true"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_RESULT"}}},
      {"devserver_request", {{"cmd", "guild_battle_log"}, {"fields", "~\"sl64GuildBattleLogUniqueNumber\":\"880000000001\""}}},
      {"guild_war_outcome", {{"side", "attacker"}, {"won", "true"}}},
      {"guild_war_log", {{"log", "true"}, {"players", "2"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_RECORDLIST"}}},
      {"devserver_request", {{"cmd", "guild_battle_history"}}},
      {"guild_war_records", {{"rows", "1"}}},
      {"guild_war_record_opened", {{"log", "880000000001"}, {"layout", "ZQGuild_MenuBattleResultMiddleDialog.xml"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_RESULT"}}},
      {"devserver_request", {{"cmd", "guild_battle_log"}}},
      {"guild_war_log", {{"log", "true"}, {"players", "2"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_war_info.png", "battlefield.png", "guild_war_over.png", "guild_war_log.png", "guild_war_records.png",
      "guild_war_log_reopened.png"}},
    {"GuildWarDeclaredAndAGateFoughtIntoTheReplay", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9001 --script host/samples/guild_war_attack.script",
     "the sample guild's master finds no war in the war menu, lists the enemy guilds (picture), opens a "
     "candidate (picture) and declares; the war info counts down, the battlefield opens, gate 2 is tapped, the "
     "team confirmation swiped to deck 2 (picture) and the attack sent with the gate and the deck (the key "
     "masked); the pictures fetched, the chat closed and the guild-war replay (picture), then the battlefield "
     "again with the master's occupation effect (picture)",
     {{"middle_changed", {{"name", "GUILD_MENU_BATTLE"}}},
      {"guild_war_state", {{"status", "0"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_GUILD_LIST"}}},
      {"guild_battle_enemy_list", {{"guilds", "3"}}},
      {"popup_opened", {{"layout", "ZQGuildBattleDetailInfoPopup.xml"}}},
      {"devserver_request", {{"cmd", "guild_battle_regist"}, {"fields", "~\"slDefenseGuildUniqueNumber\":\"5\""}}},
      {"guild_battle_declared", {{"result", "1"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_ENTER"}}},
      {"guild_war_enter_enabled", {}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_ATTACK"}}},
      {"guild_war_gate_touch", {{"gate", "2"}, {"outcome", "attack"}}},
      {"popup_opened", {{"layout", "ZQPVPBattleStartPopup.xml"}}},
      {"pvp_deck_shown", {{"deck", "2"}}},
      {"devserver_request",
       {{"cmd", "pvp_enterguildbattle_attackgate"},
        {"fields", "~\"ssActiveSlotID\":\"2\",\"ssSecurityKey\":\"***\",\"ucGateNumber\":\"2\""}}},
      {"guild_gate_attack", {{"step", "fight"}, {"gate", "2"}, {"deck", "2"}}},
      {"picture_download_asked", {{"url", "~ZQ_UI_cardImage_"}}},
      {"chat_closed", {}},
      {"scene_replaced", {{"class", "ZQGuildBattlePVPScene"}}},
      {"popup_opened", {{"layout", "ZQPVPResultPopup.xml"}}},
      {"scene_replaced", {{"class", "ZQMainMenuScene"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_ATTACK"}}},
      {"guild_war_effect", {{"effect", "GuildBattleMyOccupy"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_war_enemies.png", "guild_war_enemy.png", "guild_war_team.png", "guild_war_replay.png",
      "guild_war_after_attack.png"}},
    {"GuildWarRewardsHandedOutByTheMaster", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9001 --script host/samples/guild_war_rewards.script",
     "the sample guild's master opens the reward distribution from the war menu (twelve members), a typed -5 "
     "keeps the second member's amount with the error sound, 50 is taken, and the hand-out sends every member's "
     "amount in list order, which the world accepts",
     {{"middle_changed", {{"name", "GUILD_MENU_BATTLE"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_REWARD"}}},
      {"devserver_request", {{"cmd", "guild_battle_contributions"}}},
      {"guild_war_contributions", {{"members", "12"}}},
      {"popup_opened", {{"layout", "ZQGuildDistributionPopup.xml"}}},
      {"guild_war_reward_amount", {{"row", "1"}, {"taken", "false"}, {"goods", "80"}}},
      {"sound", {{"path", "~ZQ/Sound/20.mp3"}}},
      {"guild_war_reward_amount", {{"row", "1"}, {"taken", "true"}, {"goods", "50"}}},
      {"guild_war_reward_sent", {{"members", "12"}}},
      {"devserver_request", {{"cmd", "guild_battle_reward"}, {"fields", "~\"wstrManualData\":\"9001:100.9002:50.20101:70."}}},
      {"popup_text", {{"text", "The war rewards were handed out."}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_war_rewards.png", "guild_war_reward_refused.png", "guild_war_rewards_handed.png"}},
    {"GuildInvitationJoinedThenTheMemberListAndADetail", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9006 --script host/samples/guild_lists.script",
     "the social tab's guild invitations (the full guild's join greyed), one joined with the inviter's number, the "
     "guild home, the member list of 13 in order with its header, a card popup by a long touch and a member's details "
     "after one card request",
     {{"middle_changed", {{"name", "SOCIAL_INVITEGUILD"}}},
      {"devserver_request", {{"cmd", "guild_invite_message"}, {"fields", "~\"slCount\":\"51\""}}},
      {"guild_invitations", {{"invitations", "2"}, {"next", "false"}}},
      {"popup_opened", {{"layout", "ZQGuildDetailInfoPopup.xml"}}},
      {"devserver_request", {{"cmd", "guild_join_accept_invite"}, {"fields", "~\"slGuildUniqueNumber\":\"9001\""}}},
      {"middle_changed", {{"name", "GUILD_INFO"}}},
      {"middle_changed", {{"name", "GUILD_MENU_ALLIANCELIST"}}},
      {"guild_alliance_list",
       {{"members", "13"}, {"order", "9001,20101,20102,20103,20104,20105,9002,20106,20107,20108,20109,20110,9006"}}},
      {"card_popup_opened", {{"layout", "ZQ/en/xml/ZQCardInfoPopup.xml"}}},
      {"devserver_request", {{"cmd", "pvp_avatar_get"}}},
      {"guild_member_popup", {{"player", "9001"}, {"cards", "4"}}}},
     {"guild_invitations.png", "guild_invitation_detail.png", "guild_members.png", "guild_member_card.png",
      "guild_member_detail.png"}},
    {"GuildMasterAcceptsAnApplicantAndInvitesAFriend", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9001 --script host/samples/guild_master_lists.script",
     "the join requests (two applicants), an applicant's details after one card request, the accept and the list "
     "again with one left; the friends the guild may invite five a page, one invited and its button greyed",
     {{"middle_changed", {{"name", "GUILD_MENU_ALLIANCEREQUEST"}}},
      {"guild_join_requests", {{"applicants", "2"}}},
      {"devserver_request", {{"cmd", "pvp_avatar_get"}}},
      {"guild_member_popup", {{"player", "20201"}}},
      {"devserver_request", {{"cmd", "guild_join_accept"}, {"fields", "~\"slMemberUniqueNumber\":\"20201\""}}},
      {"guild_join_requests", {{"applicants", "1"}}},
      {"middle_changed", {{"name", "GUILD_MENU_ALLIANCEINVITE"}}},
      {"devserver_request", {{"cmd", "guild_invite_list"}, {"fields", "~\"slCount\":\"6\""}}},
      {"guild_invite_candidates", {{"friends", "6"}, {"rows", "6"}, {"next", "true"}}},
      {"popup_opened", {{"layout", "ZQDefualtPopup2.xml"}}},
      {"devserver_request", {{"cmd", "guild_invite_friend"}, {"fields", "~\"slFriendUniqueNumber\":\"9003\""}}},
      {"guild_friend_invited", {{"friend", "9003"}}}},
     {"guild_requests.png", "guild_applicant.png", "guild_invite_friends.png", "guild_friend_invited.png"}},
    {"GuildSearchFindsOwlsAndAsksToJoinOne", "zq-host",
     "run --fresh --lockstep --publisher 2 --script host/samples/guild_search.script",
     "the no-guild screen's join opening the search with thirty recommended guilds, \"owl\" searched (four guilds), "
     "a guild's details and the join request, its row greyed",
     {{"middle_changed", {{"name", "GUILD_SEARCHNSIGNUP"}}},
      {"guild_search_list", {{"guilds", "30"}}},
      {"guild_search", {{"characters", "3"}, {"sent", "true"}}},
      {"devserver_request", {{"cmd", "guild_info_search_list"}, {"fields", "~\"wstrSearchWord\":\"owl\""}}},
      {"guild_search_list", {{"guilds", "4"}}},
      {"popup_opened", {{"layout", "ZQGuildDetailInfoPopup.xml"}}},
      {"devserver_request", {{"cmd", "guild_join_request"}, {"fields", "~\"slGuildUniqueNumber\":\"101\""}}},
      {"guild_join_requested", {{"guild", "101"}}}},
     {"guild_search.png", "guild_search_owl.png", "guild_search_detail.png", "guild_join_requested.png"}},
    {"GuildMasterGivesAPositionAndDistributesGoods", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9001 --script host/samples/guild_manage.script",
     "the management menu from the guild home, the members, a member's position picker with each "
     "position's members and capacity, position 3 given; the war menu's defence: the castle's two gates, a keeper "
     "named on gate 2 from the keeper picker; then the distribution: 100 goods for each of the six ordinary "
     "members sent and the guild's goods 600 lower",
     {{"middle_changed", {{"name", "GUILD_MENU_MANAGE"}}},
      {"middle_changed", {{"name", "GUILD_MENU_MANAGE_ALLIANCE"}}},
      {"guild_manage_actions", {{"player", "20104"}, {"self", "false"}}},
      {"middle_changed", {{"name", "GUILD_MENU_MANAGE_SELELCTPOSITION"}}},
      {"devserver_request", {{"cmd", "guild_position_count"}}, 2},
      {"guild_positions", {{"rows", "6"}, {"counts", "1:1/1,2:1/1,3:2/3,4:1/2,5:1/2,6:6/14"}}},
      {"devserver_request", {{"cmd", "guild_position_setting"}, {"fields", "~\"slMemberUniqueNumber\":\"20104\""}}},
      {"devserver_request", {{"cmd", "guild_position_setting"}, {"fields", "~\"ucPositionID\":\"3\""}}},
      {"reply_ladder", {{"cmd", "guild_position_setting"}, {"verdict", "ok"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_DEFENCE"}}, 2},
      {"guild_defence_gates", {{"gates", "2"}, {"keepers", "1:20101"}}},
      {"middle_changed", {{"name", "GUILD_MENU_BATTLE_DEFENCE_ALLIANCE"}}},
      {"devserver_request", {{"cmd", "guild_manage_tactics_setting"}, {"fields", "~\"slKeeperUniqueNumber\":\"20102\""}}},
      {"devserver_request", {{"cmd", "guild_manage_tactics_setting"}, {"fields", "~\"ucGateNumber\":\"2\""}}},
      {"guild_defence_gates", {{"gates", "2"}, {"keepers", "1:20101,2:20102"}}},
      {"middle_changed", {{"name", "GUILD_MENU_MANAGE_DISTRIBUTION"}}},
      {"guild_distribution_counts", {{"counts", "1,1,3,0,1,6"}}},
      {"guild_distribution_amount", {{"position", "6"}, {"amount", "100"}, {"total", "600"}}},
      {"devserver_request", {{"cmd", "guild_manage_distribution"}, {"fields", "~\"ssGoods6\":\"100\""}}},
      {"guild_goods_distributed", {{"goods", "7800"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_positions.png", "guild_defence.png", "guild_defence_kept.png", "guild_distribution.png",
      "guild_distributed.png"}},
    {"GuildMemberMayNotManage", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9002 --script host/samples/guild_manage_member.script",
     "an ordinary member's management menu: the distribution, the members and the settings each show "
     "\"NoPermissionManage\" and open nothing",
     {{"middle_changed", {{"name", "GUILD_MENU_MANAGE"}}},
      {"guild_manage_menu", {{"group", "1000"}, {"allowed", "false"}}},
      {"guild_manage_menu", {{"group", "2000"}, {"allowed", "false"}}},
      {"guild_manage_menu", {{"group", "3000"}, {"allowed", "false"}}},
      {"popup_text", {{"text", "Only the guild master and the sub-master can manage the guild."}}, 3},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_manage_refused.png"},
     {"guild_positions", "guild_distribution_counts", "guild_manage_members", "guild_goods_distributed"}},
    {"FriendSearchRefusesAShortNameFindsNeoAndSendsTheRequest", "zq-host",
     "run --fresh --lockstep --publisher 1 --script host/samples/social_search.script",
     "the social menu's search row after a Kakao sign-in: a two-character name refused on the device, \"neo\" "
     "searched as typed, the one player found and the friend request sent",
     {{"middle_changed", {{"name", "SOCIAL_SEARCHFRIEND"}}},
      {"friend_search_entry", {{"characters", "2"}, {"refused", "ChangeTeamNameError3"}}},
      {"friend_search_entry", {{"characters", "3"}, {"refused", ""}}},
      {"devserver_request", {{"cmd", "search_friend"}, {"fields", "~\"wstrFriendNickName\":\"neo\""}}},
      {"middle_changed", {{"name", "SOCIAL_SEARCHFRIEND_LIST"}}},
      {"friend_search_results", {{"results", "1"}}},
      {"devserver_request", {{"cmd", "set_friend_invite"}, {"fields", "~\"slFriendUniqueNumber\":\"9086\""}}},
      {"friend_request_sent", {{"player", "9086"}, {"sent", "true"}}},
      {"popup_text", {{"text", "Your friend request has been sent."}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"social_search.png", "social_search_sent.png"},
     {"friend_action_refused"}},
    {"FriendRequestsAcceptOneRefuseTheFullListsAndRefuseTheOther", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9086 --script host/samples/social_requests.script",
     "Neo's two friend requests: the first accepted, the second refused on the device by the full list and then "
     "refused, the page asked again and empty",
     {{"middle_changed", {{"name", "SOCIAL_INVITELIST"}}},
      {"devserver_request", {{"cmd", "invite_get"}, {"fields", "~\"slStartCount\":\"0\""}}},
      {"friend_requests", {{"page", "0"}, {"requests", "2"}, {"rows", "2"}}},
      {"devserver_request", {{"cmd", "set_friend_request"}, {"fields", "~\"slFriendUniqueNumber\":\"9002\""}}},
      {"friend_request_accepted", {{"player", "9002"}, {"accepted", "true"}}},
      {"friend_add_refused", {{"text", "AddFriendError1"}, {"now", "57"}, {"max", "57"}}},
      {"devserver_request", {{"cmd", "set_message_invite_remove"}, {"fields", "~\"slFriendUniqueNumber\":\"9003\""}}},
      {"friend_request_refused", {{"removed", "true"}}},
      {"friend_requests", {{"requests", "0"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"social_requests.png", "social_requests_accepted.png"},
     {"friend_action_refused"}},
    {"BoastSendsTheNewCardToAFriendByKakaoLink", "zq-host",
     "run --fresh --lockstep --publisher 1 --seed 7 --script host/samples/social_boast.script",
     "the draw results' boast offer answered yes: the player's social-network friends, the first one's boast "
     "confirmed and sent as a Kakao link message on channel 32 with the four values, answered as sent",
     {{"gamble_boast"},
      {"middle_changed", {{"name", "COMMON_BOAST"}}},
      {"devserver_request", {{"cmd", "getfriendlist"}, {"fields", "~\"ucFriendType\":\"1\""}}},
      {"boast_friends", {{"page", "0"}, {"friends", "2"}}},
      {"boast_send", {{"player", "20001"}, {"sent", "true"}}},
      {"java_channel", {{"channel", "32"}, {"text1", "~\"uid\" : \"88000101\""}}},
      {"java_channel", {{"channel", "32"}, {"text1", "~\"sender_nick\" : \"Tester\""}}},
      {"java_channel", {{"channel", "32"}, {"text1", "~zq_kakao_invite_200x150.jpg"}}},
      {"boast_answer", {{"ok", "true"}, {"text", "SNSMessageSuccess"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"social_boast.png", "social_boast_sent.png"}},
    {"GuildGoodsSpentOnAnUpgradeABuffAndABarter", "zq-host",
     "run --fresh --lockstep --publisher 2 --player 9001 --script host/samples/guild_trade.script",
     "the sample guild's master raises the missions facility (the progress popup, the new level), buys the war "
     "attack buff with the guild's goods (the price the only material value; the buff then running with its cool "
     "time) and barters for a card whose reveal closes with a tap",
     {{"middle_changed", {{"name", "GUILD_MENU_UPGRADE"}}},
      {"guild_upgrade_row", {{"row", "2"}, {"level", "1"}, {"enabled", "true"}, {"shown", "true"}}},
      {"devserver_request", {{"cmd", "guild_upgrade_status"}, {"fields", "~\"ucUpgradeItem\":\"3\""}}},
      {"reply_ladder", {{"cmd", "guild_upgrade_status"}, {"verdict", "ok"}}},
      {"popup_opened", {{"layout", "ZQGuildProgressPopup.xml"}}},
      {"popup_text", {{"text", "The upgrade is done."}}},
      {"devserver_request", {{"cmd", "guild_info_base"}}},
      {"guild_upgrade_row", {{"row", "2"}, {"level", "2"}, {"at_max", "true"}, {"shown", "false"}}},
      {"guild_exchange_gate", {{"mode", "buff"}, {"opened", "true"}}},
      {"middle_changed", {{"name", "GUILD_MENU_EXCHANGE_HOUSE"}}},
      {"devserver_request", {{"cmd", "get_exchange_list"}, {"fields", "~\"ucExchangeType\":\"3\""}}},
      {"exchange_list_loaded", {{"kind", "3"}, {"trades", "2"}}},
      {"guild_exchange_row", {{"row", "0"}, {"button", "on"}}},
      {"devserver_request", {{"cmd", "exchange_items"}, {"fields", "~\"sl64MaterialParam1\":\"2000\""}}},
      {"guild_exchange_result", {{"result", "1"}, {"kind", "82"}}},
      {"popup_text", {{"text", "The buff is on."}}},
      {"guild_exchange_clock", {}},
      {"guild_exchange_row", {{"row", "0"}, {"button", "running"}, {"seconds_left", "1800"}}},
      {"middle_changed", {{"name", "GUILD_MENU_TRADEHOUSE"}}},
      {"guild_menu_row", {{"screen", "trade_house"}, {"row", "2"}}},
      {"middle_changed", {{"name", "GUILD_MENU_TRADEHOUSE_VIEW"}}},
      {"devserver_request", {{"cmd", "guild_barter_avatar"}, {"fields", "~\"ucGachaType\":\"2\""}}},
      {"guild_barter_won", {{"card", "6"}, {"list", "normal"}}},
      {"popup_opened", {{"layout", "ZQGambleEffectPopup.xml"}}},
      {"guild_barter_reveal", {{"step", "ready"}}},
      {"guild_barter_reveal", {{"step", "closed"}}},
      {"popup_closed", {{"layout", "ZQGambleEffectPopup.xml"}}},
      {"run_ended", {{"reason", "stop"}}}},
     {"guild_upgrade.png", "guild_upgrade_progress.png", "guild_upgraded.png", "guild_buffs.png",
      "guild_buff_running.png", "guild_barter_reveal.png", "guild_barter_closed.png"}},
    // The README's table of the tools (its examples).
    {"BattleSimPlaysTheSkillSample", "zq-battle-sim", "--map 9 --seed 3 --autoplay",
     "the sample battle of skills played by auto-play: each skill's functions, the state trace, the result", {}, {}, {}, "\"result\":\"win\""},
    {"BattleSimReplaysTheSamplePvpFight", "zq-battle-sim", "--pvp tools/samples/pvp-fight.json",
     "a stored PVP fight replayed headless: its states with their waits, the gauges, the result", {}, {}, {},
     "{\"result\":\"WIN\",\"rounds\":2,\"skipped\":0}"},
    {"SkillDumpSelects", "zq-skill-dump", "select All:0", "the members the targets choose", {}, {}, {},
     "All:0 -> team 0,1,2,3,4 | enemies 0,1,2"},
    {"SkillScenarioRunsTheSample", "zq-skill-scenario", "tools/samples/skill-scenario.json",
     "the sample skill scenario's steps", {}, {}, {}, "start stage 0 team HP 400/500"},
    {"DevServerPrintsItsAddresses", "zq-devserver", "", "the three servers' addresses, serving until stopped", {}, {},
     {}, "game http://127.0.0.1:", 3},
};

// Makes one test of each row. ValuesIn copies the rows, and the table stands above this line
// because it has to be declared before it is used. The lambda gives the row's name in place of a
// running number, so a single sample can be chosen with a filter, as in
// Samples/SampleRun.KeepsWhatItPromises/HostHelp, and keeps its name when rows are added before
// it.
INSTANTIATE_TEST_SUITE_P(Samples, SampleRun, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

// Every script under host/samples/ has its row (a new script needs one).
TEST(SampleTable, EveryScriptUnderTheSamplesFolderHasARow) {
    // Bare file names such as "guide.script", the form in which the folder is listed below. A set,
    // as two or more rows may run the same script with different faults.
    std::set<std::string> covered;
    // Built from the command lines and not from a column of its own, so a script counts only when
    // some row really passes it to a program.
    for (const Sample& s : kSamples) {
        // Copied into a std::string because the row holds a plain pointer and the search below
        // needs find and substr.
        const std::string command = s.command;
        // Finds each mention in the command and not just the first. The assignment inside the
        // condition keeps the position found, and the step of one character makes the next search
        // start behind it; without the step it would find the same place for ever.
        for (std::size_t at = 0; (at = command.find("host/samples/", at)) != std::string::npos; ++at) {
            // A path ends at the next blank, which works as long as the names of the scripts have
            // no blanks in them.
            const std::size_t end = command.find(' ', at);
            // Without a blank the path runs to the end of the command, and npos has to be passed
            // on as it is, since subtracting from it would give a wrong length in principle. In
            // "run --battle 5 --seed 3 --script host/samples/battle_cascade.script --frames 540"
            // the path starts at 33 and the blank is at 67, so 34 characters are cut out and the
            // file name "battle_cascade.script" is stored.
            covered.insert(fs::path(command.substr(at, end == std::string::npos ? end : end - at)).filename().string());
        }
    }
    // Reads the folder as it is now, so a script that was just added is found without being
    // registered anywhere. Only the folder itself is listed, not folders inside it. A folder that
    // cannot be opened throws and fails the test, so it cannot pass by finding nothing.
    for (const auto& entry : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / "host/samples")) {
        // Leaves out data and other files that may lie beside the scripts.
        if (entry.path().extension() != ".script") continue;
        // Both sides are bare file names. The check does not stop at the first miss, so all
        // scripts without a row are named at once.
        EXPECT_TRUE(covered.count(entry.path().filename().string())) << entry.path().filename() << " has no row";
    }
}

// The documents against the table.

std::string sourceText(const std::string& name) {
    // The name is relative to the source folder that the build passes in, so the result does not
    // depend on the folder the tests are started from.
    std::ifstream in(fs::path(ZQ_SOURCE_DIR) / name);
    // ASSERT can only be used in a function that returns nothing, so this reports the failure and
    // goes on. The caller then works with an empty text, and its own checks may fail as a
    // consequence; this message is the first one and names the cause.
    EXPECT_TRUE(in) << name << " cannot be read";
    // A stream that could not be opened gives an iterator that is at its end at once, so the
    // result is empty and not undefined.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs of blanks as one space, none at the ends.
std::string squeezed(const std::string& text) {
    // Brings command lines from four places to one form, so that they can be compared as whole
    // texts: string literals in the table, continued lines in the Makefile, code in the README and
    // cells in docs/samples.md. Example: "  zq-host \n\t run " becomes "zq-host run".
    std::string out;
    for (char c : text) {
        // Line breaks count as blanks because a value may have been joined from several lines.
        const bool blank = c == ' ' || c == '\t' || c == '\n';
        // Drops a blank at the very start and one that follows a blank already written. Since a
        // run is cut down to its first blank, out never ends in two of them.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        // A tab or a line break is written as a space, so the test on the last character above
        // needs to know only one kind of blank.
        out += blank ? ' ' : c;
    }
    // Taking off one character is enough, as there can be at most one blank at the end. The
    // development server's row depends on it: its command is empty, so "zq-devserver " with the
    // joining blank becomes "zq-devserver", the way a document quotes it.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    // Text made only of blanks comes back empty.
    return out;
}

// A Makefile variable's value ("NAME ?= ..." with its continued lines).
std::string makeVariable(const std::string& makefile, const std::string& name) {
    // Reads the file's text as lines instead of asking make, so nothing is expanded: a reference
    // to another variable inside the value would stay as written and match no row.
    std::istringstream lines(makefile);
    // Collects the pieces with a blank before each; the surplus blanks go when the whole is
    // squeezed at the end.
    std::string value;
    // True while the line before ended in a backslash, that is, while the current line belongs to
    // the value whatever it looks like.
    bool inside = false;
    // Runs until the first definition of the name is complete, or to the end of the file when
    // there is none.
    for (std::string line; std::getline(lines, line);) {
        // Outside a value, only a line that starts with the name, one blank and one of the three
        // assignment signs is taken. The blank belongs to what is compared, so DEMO_ARGS does not
        // match a longer name that begins the same way. An indented line or a "+=" is passed over.
        // Inside a value the first test fails at once and the line is taken unseen.
        if (!inside && line.rfind(name + " ?=", 0) != 0 && line.rfind(name + " :=", 0) != 0 &&
            line.rfind(name + " =", 0) != 0)
            continue;
        // Cuts at the first "=", which is the end of the assignment sign in all three forms. Later
        // ones belong to the value, as in an option written "--size=...". Continued lines have no
        // such sign and are left whole.
        if (!inside) line = line.substr(line.find('=') + 1);
        // Decides about the next line, and at the same time tells the line below whether there is
        // a backslash to remove. An empty line ends the value, and the test for it has to come
        // before back().
        inside = !line.empty() && line.back() == '\\';
        // Example: "NAME ?= a \" followed by "  b" adds " a " and then "  b", each behind a blank,
        // and is squeezed to "a b" in the end. The backslash goes, as make itself reads it as a
        // blank here.
        value += " " + (inside ? line.substr(0, line.size() - 1) : line);
        // Only the first definition counts, and stopping here keeps the lines after it out of the
        // value.
        if (!inside) break;
    }
    // A name that is not found gives an empty text. The command built from it is then a bare
    // "zq-host run", which no row has, so the tests that use it fail and show it.
    return squeezed(value);
}

// The table's rows by their whole command line ("zq-host run ..."), and the make targets the
// README and docs/samples.md name by the command they stand for.
std::map<std::string, const Sample*> rowsByCommand() {
    // The values point into the table, which lives as long as the program, so the map may be
    // returned and kept without copying rows.
    std::map<std::string, const Sample*> rows;
    // The key is the squeezed line with the program in front, the form in which the documents
    // quote a command. Should two rows ever have the same line, the later one would take the place
    // of the earlier, and docs/samples.md would be compared with that one only.
    for (const Sample& s : kSamples) rows[squeezed(std::string(s.program) + " " + s.command)] = &s;
    // Each test builds its own map, so none depends on another having run before it.
    return rows;
}

// Lets a document name a short make target where the table has the long command. The options are
// read from the Makefile and not repeated here, so a change of the target's arguments without the
// same change in its row is noticed.
std::string commandOfMake(const std::string& target) {
    // Read before the target is looked at, so a Makefile that cannot be read is reported for any
    // argument.
    const std::string makefile = sourceText("Makefile");
    // "zq-host run" is written here because the variable holds just the options behind it. For
    // "make demo" the result has to equal the first row's command, down to "--shots docs
    // --shot-width 270".
    if (target == "make demo") return "zq-host run " + makeVariable(makefile, "DEMO_ARGS");
    if (target == "make demo-kakao") return "zq-host run " + makeVariable(makefile, "DEMO_KAKAO_ARGS");
    // Anything else is taken to be a command already and is handed back unchanged. The table of
    // docs/samples.md can therefore pass its command cells through here without first telling the
    // two kinds apart.
    return target;
}

// Holds the two targets to the table: what a reader starts with make has to be the exact line that
// a sample test runs. A difference of one option counts, since the whole lines are compared.
TEST(SampleTable, MakeDemoTargetsRunAsRows) {
    // Built once and used for both targets.
    const auto rows = rowsByCommand();
    // The names are the ones commandOfMake knows. A target added there has to be added here as
    // well to be checked.
    for (const char* target : {"make demo", "make demo-kakao"}) {
        // No squeezing is needed here: the value comes squeezed from makeVariable and is joined
        // with one blank.
        const std::string command = commandOfMake(target);
        // Prints the line that was put together, so it can be compared with the row by eye.
        EXPECT_TRUE(rows.count(command)) << target << " runs \"" << command << "\", which no row runs";
    }
}

// Every command the README quotes (a code span or a code block line starting with a program's
// name) is a row's, or one of the seeded benches the "signatures" test runs.
TEST(SampleTable, EveryReadmeCommandIsARow) {
    // The keys have the program in front, as the README's commands do.
    const auto rows = rowsByCommand();
    // The script that the benches are looked up in. It is searched as plain text and not run.
    const std::string signatures = sourceText("scripts/signatures.sh");
    // Kept in a variable because the regular expression's iterators point into it while the loop
    // below runs; a temporary would be gone by then.
    const std::string readme = sourceText("README.md");
    std::vector<std::string> texts;  // the code spans, then the code block lines (without a comment)
    // A code span on a single line. Leaving line breaks out keeps one stray backquote from pairing
    // with another far down the text and swallowing what lies between.
    const std::regex span("`([^`\n]+)`");
    // Takes the text inside the backquotes, which is the first group. The default iterator "end"
    // marks the end of the matches. All spans are collected here, whatever they hold, and sorted
    // out below.
    for (std::sregex_iterator it(readme.begin(), readme.end(), span), end; it != end; ++it) texts.push_back((*it)[1]);
    // The README is read a second time for its code blocks, because their lines have no backquotes
    // for the expression to find.
    std::istringstream lines(readme);
    // A code block is known by an indentation of four blanks. What follows a "#" is a remark for
    // the reader and is cut off; without a "#" find gives npos and the whole line stays. Other
    // indented text comes in too, but falls out below when it does not start with a program's
    // name.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("    ", 0) == 0) texts.push_back(line.substr(0, line.find('#')));
    // After the name there has to be a blank or nothing, so a word that only begins with a
    // program's name does not count. A program named alone does count: "zq-devserver" is a command
    // without arguments and has its row. The names are the ones that programPath knows.
    const std::regex command("^(zq-host|zq-board|zq-battle-sim|zq-skill-dump|zq-skill-scenario|zq-devserver)( .*)?$");
    // Counts what was recognised, for the check after the loop.
    int commands = 0;
    // Spans and block lines are treated alike from here on, and a command quoted in both ways is
    // checked twice.
    for (const std::string& text : texts) {
        // Squeezed before the match, because block lines start with blanks and may have one left
        // before the removed remark, while the expression wants the name at the very start.
        const std::string line = squeezed(text);
        // Passes over the other code of the README, such as file names, options by themselves and
        // make targets.
        if (!std::regex_match(line, command)) continue;
        ++commands;
        // The quotes are part of what is looked for, so the script has to hold exactly this line
        // as one quoted argument, not a longer one that contains it. The blank before "bench" asks
        // for the word by itself; a line that only has an option ending in it does not qualify.
        const bool bench = signatures.find("\"" + line + "\"") != std::string::npos && line.find(" bench") != std::string::npos;
        // Either proof is enough: a row of the table or a bench of the script. All quoted commands
        // are checked before the test ends, so one run lists all that have no row.
        EXPECT_TRUE(rows.count(line) || bench) << "the README quotes \"" << line << "\", which no row runs";
    }
    // Keeps the test from passing over nothing. Were the README to mark its code in another way,
    // the loop would find no command, and no single comparison would fail.
    EXPECT_GT(commands, 0) << "the README quotes no command";
}

// docs/samples.md: a row for every script, each with a command the table runs (the row that runs
// that script) and only events that row asserts.
TEST(SampleTable, DocsTableListsEveryScript) {
    // Used to go from the command in the document to its row, and from there to the events that
    // the row asserts.
    const auto rows = rowsByCommand();
    // Filled while the document is read and used twice: to notice a script with two rows at once,
    // and after the loop to find the scripts that have none.
    std::map<std::string, std::string> documented;  // script -> its line
    // The stream keeps its own copy of the text, so the temporary string may go.
    std::istringstream lines(sourceText("docs/samples.md"));
    // The content of a code span, as in the README's expression but without the care for line
    // breaks, since it is only applied to cells of one line.
    const std::regex cellCode("`([^`]+)`");
    // Each row of the table is one line of the document, so a line can be judged by itself.
    for (std::string line; std::getline(lines, line);) {
        // A row is known by the backquote in its first cell. This leaves out the heading, the line
        // of dashes under it and the prose around the table.
        if (line.rfind("| `", 0) != 0) continue;
        // "| a | b | c | d |": the cells between the bars.
        std::string inner = squeezed(line.substr(1));
        // Takes off the bar at the right edge. The one at the left went with substr(1), so only
        // the bars between cells are left. The blank that stood before the last bar is removed
        // when the cell is squeezed.
        if (!inner.empty() && inner.back() == '|') inner.pop_back();
        // In the order of the document: script, command, what it shows, events.
        std::vector<std::string> cells;
        // Without a condition, because the last cell has no bar behind it and still has to be
        // stored; the loop is left from the inside after that.
        for (std::size_t at = 0;;) {
            // A bar parts two cells only with a blank on either side, so one inside a cell without
            // blanks does not cut it.
            const std::size_t bar = inner.find(" | ", at);
            // For the last cell npos is passed on as the length and takes the rest of the line.
            // "`a` | `b` | c | `d` " gives "`a`", "`b`", "c" and "`d`".
            cells.push_back(squeezed(inner.substr(at, bar == std::string::npos ? std::string::npos : bar - at)));
            // Comes after the push, so the last cell is in the list by now.
            if (bar == std::string::npos) break;
            // Three is the length of the separator, blank, bar, blank; the next cell starts right
            // after it.
            at = bar + 3;
        }
        // Stops the test, because the cells are used by their number below, up to the fourth. A
        // missing cell and a surplus bar with blanks around it both end here, with the line in the
        // message.
        ASSERT_EQ(cells.size(), 4u) << "a row of script, command, what it shows, events: " << line;
        // Gives the first code span of a cell, so the script and command cells may have words
        // around their code.
        auto codeOf = [&](const std::string& cell) {
            // Holds positions in the cell's text, and so must not leave this lambda.
            std::smatch m;
            // str() copies the text out of the match. Without a code span the result is empty, and
            // an empty command is not among the rows, so the check below reports it.
            return std::regex_search(cell, m, cellCode) ? m[1].str() : std::string();
        };
        // A bare file name such as "guide.script", without its folder; the two comparisons that
        // use it below rely on that.
        const std::string script = codeOf(cells[0]);
        // Puts the script's name on the failures of this row. It lasts for one turn of the loop.
        SCOPED_TRACE(script);
        // emplace does not replace an entry that is there and tells so in "second", which makes
        // the insertion the test for a duplicate as well.
        EXPECT_TRUE(documented.emplace(script, line).second) << "two rows";
        // A make target is turned into its command and a command stays as it is. Squeezing comes
        // last, so a command with uneven blanks in the document still meets its key.
        const std::string command = squeezed(commandOfMake(codeOf(cells[1])));
        const auto row = rows.find(command);
        // Has to stop the test, as the lines below read the row through this iterator, and the end
        // of the map must not be dereferenced.
        ASSERT_NE(row, rows.end()) << "\"" << command << "\" is not a command the table runs";
        // The line above only shows that the command belongs to some row. This one ties it to the
        // script in the first cell, so a command copied from the neighbouring row is noticed.
        EXPECT_NE(command.find("host/samples/" + script), std::string::npos) << "the command runs another script";
        // The names of the events the row asks for, without their fields, since the document lists
        // names only. A set, as many rows ask for one event several times with different fields.
        std::set<std::string> asserted;
        // Only "shows" counts. An event that a row forbids is not one it asserts, so the document
        // cannot give it as proof.
        for (const Shows& shows : row->second->shows) asserted.insert(shows.event);
        // Counts the code spans of the last cell, whether they are right or not, so a cell with a
        // wrong event is not also reported as empty.
        int events = 0;
        // Each code span in the cell is taken as the name of an event, so the document must not
        // put other code there. The document may list fewer events than the row asserts, but none
        // beyond them. The count goes up in the step of the loop, together with the iterator.
        for (std::sregex_iterator it(cells[3].begin(), cells[3].end(), cellCode), end; it != end; ++it, ++events)
            EXPECT_TRUE(asserted.count((*it)[1])) << (*it)[1] << " is not among the events " << row->second->name << " asserts";
        // Without it a row with an empty last cell, or with names outside backquotes, would pass
        // with nothing compared.
        EXPECT_GT(events, 0) << "a row lists the events that prove it";
    }
    // The other direction: the loop above goes from the document to the table, this one from the
    // folder to the document, and so finds scripts that the document does not mention at all.
    for (const auto& entry : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / "host/samples")) {
        // The same choice of files as in EveryScriptUnderTheSamplesFolderHasARow, so both tests
        // speak of the same scripts.
        if (entry.path().extension() != ".script") continue;
        // The document is keyed by the file name with its extension, so a first cell that leaves
        // ".script" out does not count as a row for the script.
        EXPECT_TRUE(documented.count(entry.path().filename().string()))
            << entry.path().filename() << " has no row in docs/samples.md";
    }
}

}  // namespace
