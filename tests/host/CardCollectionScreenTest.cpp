// The treasure-card catalogue against the server's treasure list: a list replaces the stored
// treasure table (each card once, a card beyond the player's newest map locked with where it
// opens), and a failed list's popup leads back to the team menu.

#include "common/ScreenDriver.h"
#include "common/MainMenuRoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <json/json.h>

#include "common/JsonParse.h"
#include "devserver/world/GameWorld.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The road of card_collection.script to the treasure-card catalogue, with fault on "syncdata".
std::string toTreasures(const std::string& fault, const std::string& then) {
    // The pieces are joined as plain text, so each must end with a newline. The fault line goes
    // ahead of the road so that it is set before the catalogue asks for "syncdata"; then has to
    // hold the stop that ends the run.
    return "@1 fault syncdata " + fault +
           "\n" + testing_support::kToTeamTab +
           "on middle_changed name=TEAM +20 tap 540 1329\n"
           "on middle_changed name=TEAM_TABLELIST +20 tap 540 904\n" +
           then;
}

TEST(CardCollectionScreen, TheServersTreasureListReplacesTheStoredTable) {
    ScreenDriver driver;
    // The world is edited in a copy inside the driver's own folder, which leaves the default data
    // as it is for the other tests.
    const std::filesystem::path world = driver.folder().path() / "world";
    std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
    Json::Value data = testing_support::parseJson(testing_support::TempFolder::readAll(world / "world.json"));
    Json::Value list(Json::arrayValue);
    // Four rows that should give two cards: 4001 with map 900, 4001 again with other values, a
    // null that is no record, and 4002.
    for (const char* row : {R"({"ID":4001,"OpenMap":900,"OpenArea":"The far isle"})",
                            R"({"ID":4001,"OpenMap":1,"OpenArea":"listed twice"})", "null",
                            R"({"ID":4002,"OpenMap":1,"OpenArea":"near"})"})
        list.append(testing_support::parseJson(row));
    data["replies"]["syncdata"]["xml_TreasureInfo"] = list;
    testing_support::TempFolder::writeAll(world / "world.json", Json::writeString(Json::StreamWriterBuilder(), data));
    // The run reads its options, so the edited world has to be named before it.
    driver.options().world = world.string();
    const ScreenRun run = driver.run(toTreasures("none", "on treasure_table_loaded +20 widgets 52000\n"
                                                         "on treasure_table_loaded +25 stop\n"));
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    // Four rows less the repeated 4001 and the null leave 2; from_server tells this table from the
    // stored one.
    EXPECT_NE(run.find("treasure_table_loaded", {{"cards", "2"}, {"from_server", "true"}}), nullptr);
    const Json::Value* tree = run.find("widget_tree", {{"tag", "52000"}});
    ASSERT_NE(tree, nullptr);
    EXPECT_NE((*tree)["tree"].asString().find("text=\"The far isle\""), std::string::npos)
        << "the first record of 4001 stands, locked beyond the newest map";
    EXPECT_EQ((*tree)["tree"].asString().find("listed twice"), std::string::npos);
}

TEST(CardCollectionScreen, AFailedTreasureListLeadsBackToTheTeamMenu) {
    ScreenDriver driver;
    // The press comes 20 frames after the failed reply, and the stop another 20 later, which
    // leaves time for the menu to change.
    const ScreenRun run = driver.run(toTreasures("404", "on reply_ladder cmd=syncdata +20 press 106\n"
                                                        "on reply_ladder cmd=syncdata +40 stop\n"));
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("reply_ladder", {{"cmd", "syncdata"}, {"text", "WebError"}}), nullptr);
    EXPECT_EQ(run.find("treasure_table_loaded"), nullptr);
    // The road passes through the team menu once on its way to the catalogue, so a count of 1
    // would mean that the popup's button led nowhere.
    int teamMenus = 0;
    for (const Json::Value& e : run.events("middle_changed"))
        if (e["name"].asString() == "TEAM") ++teamMenus;
    EXPECT_EQ(teamMenus, 2) << "the popup's button returned to the team menu";
}

}  // namespace
