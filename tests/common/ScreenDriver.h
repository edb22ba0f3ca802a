#pragma once
// The screen test driver: a script text run the way zq-host runs it, and what the run showed.
// A thin helper over host::GameRun (and the layout viewer) and host::parseScript, not a harness
// of its own: a game run starts from a fresh writable folder, in lockstep, on the plain edition's
// start road with the built sample assets and a fixed seed; a layout run builds one layout the
// way "zq-host layout" does. Either returns the trace lines, the development server's request
// log and the screenshots written, with small finders. The driver steps only the engine clock
// (the host's frames).
//
//     testing_support::ScreenDriver driver;
//     const auto run = driver.run("@1 fault login 404#1\non start_ready press 50105\n");
//     EXPECT_NE(run.find("popup_opened", {{"floor", "1"}}), nullptr);
//
// GL thread. Runs may follow one another; each puts the process back as a fresh one first.

#include <json/json.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/JsonParse.h"
#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "devserver/DevServers.h"
#include "devserver/RequestLog.h"
#include "host/GameRun.h"
#include "host/LayoutViewer.h"
#include "host/Script.h"

namespace testing_support {

// The decoded value of a logged request's field; "(absent)" when the request has none.
inline std::string fieldOf(const devserver::LoggedRequest& request, const std::string& name) {
    for (const devserver::FormField& f : request.fields)
        if (f.name == name) return f.value;
    return "(absent)";
}

// The road of the publisher's edition (publisher 1) on a fresh install to the home screen signed
// in with Kakao (player 10001), the home screen's entry chain closed as it opens; a step "on
// home_chain step=banners +N ..." goes on from there.
inline std::string kakaoHomeRoad() {
    return "on start_agreement press 1105\n"
           "on start_agreement press 2105\n"
           "on start_agreement press 1107\n"
           "on start_signin_choice press 3106\n"
           "on start_ready press 3105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n";
}

struct ScreenRun {
    host::RunResult result;
    std::string parseError;                          // the script's, when it did not parse (nothing ran)
    std::vector<Json::Value> trace;                  // one object a trace line, in order
    std::vector<devserver::LoggedRequest> requests;  // every request the development servers logged
    std::vector<std::string> screenshots;            // the pictures written, in order
    std::string output;                              // a layout run's printed widget tree and errors

    std::vector<Json::Value> events(const std::string& name) const {
        std::vector<Json::Value> out;
        for (const Json::Value& e : trace)
            if (e["ev"].asString() == name) out.push_back(e);
        return out;
    }

    // The first event of the name whose fields hold the given values (compared as text; a
    // number matches its decimal text); null when none does.
    const Json::Value* find(const std::string& name,
                            std::initializer_list<std::pair<std::string, std::string>> fields = {}) const {
        for (const Json::Value& e : trace) {
            if (e["ev"].asString() != name) continue;
            bool all = true;
            for (const auto& [field, value] : fields) all = all && textOf(e[field]) == value;
            if (all) return &e;
        }
        return nullptr;
    }

    // The index of that event in the trace; -1 when none.
    long indexOf(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> fields = {}) const {
        const Json::Value* found = find(name, fields);
        return found ? static_cast<long>(found - trace.data()) : -1;
    }

    // The texts screens set on popup labels ("popup_text"), in order.
    std::vector<std::string> popupTexts() const {
        std::vector<std::string> out;
        for (const Json::Value& e : events("popup_text")) out.push_back(e["text"].asString());
        return out;
    }

    // The last row count the list view of the tag reported ("list_rows"); empty when none.
    std::optional<int> rows(int listTag) const {
        std::optional<int> rows;
        for (const Json::Value& e : events("list_rows"))
            if (e["tag"].asInt() == listTag) rows = e["rows"].asInt();
        return rows;
    }

    // The logged requests of a game command, in order.
    std::vector<devserver::LoggedRequest> requestsFor(const std::string& cmd) const {
        std::vector<devserver::LoggedRequest> out;
        for (const devserver::LoggedRequest& r : requests)
            if (r.server == "game" && r.cmd == cmd) out.push_back(r);
        return out;
    }

    static std::string textOf(const Json::Value& v) {
        if (v.isString()) return v.asString();
        if (v.isBool()) return v.asBool() ? "true" : "false";
        if (v.isIntegral()) return std::to_string(v.asInt64());
        if (v.isNumeric()) return std::to_string(v.asDouble());
        return std::string();
    }
};

class ScreenDriver {
 public:
    // Frames a game run may last: two virtual minutes, well past the start road in lockstep.
    static constexpr std::int64_t kDefaultFrames = 60 * 120;

    ScreenDriver() : folder_("zq-screen") {
        options_.frames = kDefaultFrames;
        options_.fresh = true;
        options_.lockstepNetwork = true;
        options_.publisher = 2;
        options_.seed = 1;
        options_.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
        options_.writable = folder_ / "writable";
        options_.trace = folder_ / "trace.jsonl";
    }

    // The game run's options before run(): change the world, the player, the faults or the length.
    host::RunOptions& options() { return options_; }
    const TempFolder& folder() const { return folder_; }

    // Runs the game with the script text.
    ScreenRun run(const std::string& script) {
        ScreenRun out;
        if (!parses(script, out)) return out;
        resetProcess();
        host::RunOptions o = options_;
        o.script = folder_ / "screen.script";
        TempFolder::writeAll(o.script, script);
        std::shared_ptr<devserver::RequestLog> log;
        host::GameRun game(o);
        game.setServersReady([&log](devserver::DevServers& servers) { log = servers.game().sharedLog(); });
        out.result = game.run();
        resetProcess();
        if (log) out.requests = log->entries();
        readTrace(TempFolder::readAll(o.trace), out);
        return out;
    }

    // Builds the layout (a name below the built assets) on a screen of the size and runs the
    // script's frame steps over it.
    ScreenRun layout(const std::string& file, const std::string& script, int width = 1080, int height = 1920) {
        ScreenRun out;
        if (!parses(script, out)) return out;
        host::LayoutViewOptions view;
        view.file = file;
        view.width = width;
        view.height = height;
        view.assets = options_.assets;
        view.script = folder_ / "layout.script";
        TempFolder::writeAll(view.script, script);
        std::ostringstream printed, errors;
        out.result.exitCode = host::viewLayout(view, printed, errors);
        out.output = printed.str() + errors.str();
        readTrace(printed.str(), out);
        return out;
    }

 private:
    static bool parses(const std::string& script, ScreenRun& out) {
        host::ScriptParseResult parsed = host::parseScript(script, "screen.script");
        if (parsed.steps) return true;
        out.parseError = parsed.error;
        out.result.exitCode = 2;
        return false;
    }

    // Trace lines are the lines that hold a JSON object; the layout viewer prints its tree
    // among them.
    static void readTrace(const std::string& text, ScreenRun& out) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] != '{') continue;
            Json::Value value = parseJson(line);
            if (!value.isObject()) continue;
            if (value["ev"].asString() == "screenshot" && value["ok"].asBool())
                out.screenshots.push_back(value["path"].asString());
            out.trace.push_back(std::move(value));
        }
    }

    TempFolder folder_;
    host::RunOptions options_;
};

}  // namespace testing_support
