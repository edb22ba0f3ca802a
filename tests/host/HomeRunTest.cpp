// The home screen's banners across two sign-ins on one folder: the first run fetches and stores the
// small banners and shows the once-only big banner; the second run (a new sign-in, the same
// storage) fetches the small banners again, as each sign-in's banner list starts unfetched, and
// keeps the big banner closed.

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ProgramRun.h"
#include "common/TempFolder.h"
#include "common/TraceFile.h"

namespace {

using testing_support::quoted;
using testing_support::runProgram;
using testing_support::TempFolder;

std::vector<Json::Value> runHost(const TempFolder& folder, const std::string& name, const std::string& options) {
    const std::string trace = folder.file(name + ".jsonl");
    const std::string command = "cd " + quoted(ZQ_SOURCE_DIR) + " && exec " + quoted(ZQ_TOOL_zq_host) +
                                " run --lockstep --publisher 2 --writable " + quoted(folder.file("writable")) +
                                " --trace " + quoted(trace) + " " + options + " > /dev/null 2>&1";
    EXPECT_EQ(runProgram(command).status, 0) << command;
    return testing_support::readTraceFile(trace);
}

int asked(const std::vector<Json::Value>& trace, const std::string& tail) {
    int count = 0;
    for (const Json::Value& e : testing_support::traceEventsNamed(trace, "picture_download_asked")) {
        const std::string url = e["url"].asString();
        if (url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0) ++count;
    }
    return count;
}

TEST(HomeRun, ANewSignInFetchesTheSmallBannersAgainAndTheOnceOnlyBigOneStaysClosed) {
    TempFolder folder{"zq-home-run"};
    const std::vector<Json::Value> first = runHost(folder, "first", "--fresh --script host/samples/home_entry.script");
    EXPECT_EQ(asked(first, "ZQ_Banner_1s.png"), 1);
    EXPECT_EQ(asked(first, "ZQ_Banner_2s.jpg"), 1);
    EXPECT_EQ(testing_support::traceEventsNamed(first, "home_big_banner").size(), 1u);

    const std::string script = folder.file("again.script");
    std::ofstream(script) << "on start_ready press 50105\n"
                             "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
                             "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
                             "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
                             "on home_chain step=banners +600 stop\n";
    const std::vector<Json::Value> second = runHost(folder, "second", "--script " + quoted(script));
    EXPECT_EQ(asked(second, "ZQ_Banner_1s.png"), 1) << "the new sign-in's list starts unfetched";
    EXPECT_EQ(asked(second, "ZQ_Banner_2s.jpg"), 1);
    EXPECT_TRUE(testing_support::traceEventsNamed(second, "home_big_banner").empty()) << "shown once, stays closed";
    EXPECT_EQ(asked(second, "ZQ_Banner_2.jpg"), 0);
}

}  // namespace
