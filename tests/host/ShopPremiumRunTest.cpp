// The shop's soul star purchase whose confirmation is lost, then the game started again on the same
// folder: the first run (the shop sample with the game server's answer to "buy_soulstar" dropped)
// keeps the proof, and the second one resends it at the start, where the server credits it once
// and the proof is cleared.

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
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

// Runs the host to its end in a shell and returns its parsed trace. Calls with the same folder
// share one writable folder, so a later run finds what an earlier one stored there. The trace file
// is named after name, so two runs in one folder need different names. The options go into the
// command as they are, so a caller quotes the paths in them.
std::vector<Json::Value> runHost(const TempFolder& folder, const std::string& name, const std::string& options) {
    const std::string trace = folder.file(name + ".jsonl");
    // The cd lets options name the sample scripts relative to the source folder, and exec puts the
    // host in the shell's place. Its output is thrown away, so the trace and the exit status are
    // what a test can look at.
    const std::string command = "cd " + quoted(ZQ_SOURCE_DIR) + " && exec " + quoted(ZQ_TOOL_zq_host) +
                                " run --lockstep --publisher 1 --writable " + quoted(folder.file("writable")) +
                                " --shots " + quoted(folder.path().string()) + " --trace " + quoted(trace) + " " +
                                options + " > /dev/null 2>&1";
    // An ASSERT cannot be used in a function that returns a value. After a failed run the trace is
    // therefore still read, and the printed command can be repeated by hand.
    EXPECT_EQ(runProgram(command).status, 0) << command;
    return testing_support::readTraceFile(trace);
}

TEST(ShopPremiumRun, LostConfirmationKeepsTheProofAndTheNextStartResendsItOnce) {
    TempFolder folder{"zq-shop-premium"};
    const std::vector<Json::Value> first =
        runHost(folder, "first", "--fresh --fault buy_soulstar=drop#1 --script host/samples/shop_premium.script");
    const auto saved = testing_support::traceEventsNamed(first, "purchase_keys_saved");
    // The size is asserted, not just expected, because front() on an empty vector is undefined.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved.front()["saved"].asBool());
    const auto replies = testing_support::traceEventsNamed(first, "buy_soulstar_reply");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies.front()["outcome"].asString(), "network_error");
    EXPECT_TRUE(testing_support::traceEventsNamed(first, "purchase_keys_cleared").empty()) << "the proof is kept";
    EXPECT_TRUE(testing_support::traceEventsNamed(first, "purchase_credited").empty());

    const std::string script = folder.file("restart.script");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the host opens it.
    std::ofstream(script) << "on start_ready +30 stop\n";
    // This run goes without --fresh, on the writable folder the first run left. Its script only
    // stops the run, so a buy_soulstar request in this trace cannot come from a scripted press.
    const std::vector<Json::Value> second = runHost(folder, "second", "--script " + quoted(script));
    const auto resent = testing_support::traceEventsNamed(second, "start_purchase_resent");
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_TRUE(resent.front()["sent"].asBool());
    const auto answers = testing_support::traceEventsNamed(second, "start_purchase_answer");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers.front()["cleared"].asBool());
    EXPECT_EQ(answers.front()["added"].asInt(), 10) << "the first row's soul stars, credited once";
    int sent = 0;
    for (const Json::Value& e : testing_support::traceEventsNamed(second, "devserver_request")) {
        // The server also traces its other requests, and only the purchase is counted here.
        if (e["cmd"].asString() != "buy_soulstar") continue;
        ++sent;
        // The fields are JSON text held in a string, so the mask is searched for with its quotes.
        EXPECT_NE(e["fields"].asString().find("\"signature\":\"***\""), std::string::npos) << "the proof masked";
    }
    // Zero would mean the proof was never resent, two that it was sent again after its answer.
    EXPECT_EQ(sent, 1);
}

TEST(ShopPremiumRun, AdCoolDownOfTheWorldIsShownOnTheAdRow) {
    namespace fs = std::filesystem;
    TempFolder folder{"zq-shop-ad"};
    // The development world with 65 s of the video's cool-down left in the shop's list.
    const fs::path world = folder.file("world");
    // The world is copied because the test rewrites world.json, and the source tree must stay as
    // it is.
    fs::copy(fs::path(ZQ_SOURCE_DIR) / "devserver/world/data", world, fs::copy_options::recursive);
    Json::Value data;
    {
        // The inner block closes this reader before the same file is opened again for writing.
        std::ifstream in(world / "world.json");
        Json::CharReaderBuilder reader;
        std::string errors;
        ASSERT_TRUE(Json::parseFromStream(reader, in, &data, &errors)) << errors;
    }
    data["replies"]["get_shop_iteminfos"]["vungle_reward_receive_left_seconds"] = 65;
    std::ofstream(world / "world.json") << Json::StyledWriter().write(data);
    // The shop sample up to its list: the picture of the ad row, then the run ends.
    const std::string script = folder.file("ad.script");
    {
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/host/samples/shop_premium.script");
        std::ofstream out(script);
        // Only lines that begin with "on " are kept, since rfind with position 0 matches nowhere
        // else. Those that mention the shop's list answer, the popup or the purchase are dropped,
        // so the steps added below take their place.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("on ", 0) == 0 && line.find("shop_store_answer") == std::string::npos &&
                line.find("ZQDefualtPopup2.xml") == std::string::npos && line.find("buy_soulstar") == std::string::npos)
                out << line << "\n";
        // The screenshot at +30 comes before the stop at +80, so the run is still going when the
        // picture is taken.
        out << "on shop_store_answer check=true +30 screenshot shop_premium_ad.png\n"
            << "on shop_store_answer check=true +80 stop\n";
    }
    const std::vector<Json::Value> run =
        runHost(folder, "ad", "--fresh --world " + quoted(world.string()) + " --script " + quoted(script));
    const auto lists = testing_support::traceEventsNamed(run, "shop_premium_list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.front()["adSeconds"].asInt(), 65);
    // The list has one row more than it has products, so 5 products would give 6 rows.
    EXPECT_EQ(lists.front()["rows"].asInt(), lists.front()["products"].asInt() + 1) << "the ad row last";
    EXPECT_TRUE(fs::exists(folder.path() / "shop_premium_ad.png"));
    // A line of the filtered script that the host reports as an error fails the test here.
    EXPECT_TRUE(testing_support::traceEventsNamed(run, "script_error").empty());
}

}  // namespace
