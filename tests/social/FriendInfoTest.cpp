// Another player's profile: its parameter (items of any length kept whole, the last two read only
// for the friend screens), the buttons each opening screen gives, which cards and map it lists,
// and the screen on the development world: the three requests in order, a chain that stops at a
// failed step with its waiting popup gone, one's own profile without buttons, and a Kakao
// come-back message whose answer signs the player out.

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ScreenDriver.h"
#include "devserver/world/GameWorld.h"
#include "game/zq/ui/social/ZQFriendInfoMiddleDialog.h"

namespace {

using Screen = ZQFriendInfoMiddleDialog;
using testing_support::fieldOf;

constexpr const char* kList = "ZQ/en/xml/ZQSocial_FriendListMiddleDialog.xml";
// The friend list names its layout as the sample assets keep it.
constexpr const char* kListLayout = "ZQSocial_FriendListMiddleDialog.xml";

TEST(FriendInfoParameter, ItemsAreReadWholeAndTheLastTwoOnlyForTheFriendScreens) {
    const std::string longId(300, '7');
    const struct {
        std::string text;
        int player;
        std::string back, uid;
        int login, flag, type;
    } cases[] = {
        {"9001:" + std::string(kList) + ":88000101:3:1:2", 9001, kList, "88000101", 3, 1, 2},
        // An item longer than any fixed buffer stays whole.
        {"9001:" + std::string(kList) + ":" + longId + ":1:1:0", 9001, kList, longId, 1, 1, 0},
        {"12:ZQSocial_SearchFriendListMiddleDialog.xml:u:1:2", 12, "ZQSocial_SearchFriendListMiddleDialog.xml", "u", 1, 2, 0},
        {"12:ZQSocial_InviteListMiddleDialog.xml:u:1:1", 12, "ZQSocial_InviteListMiddleDialog.xml", "u", 1, 1, 0},
        // The world map's ranking names no flags: the items after the login type are not read.
        {"12:ZQ/en/xml/ZQBattleMap_MiddleDialog.xml:u:1:1:3", 12, "ZQ/en/xml/ZQBattleMap_MiddleDialog.xml", "u", 1, 0, 0},
        {"12", 12, "", "", 0, 0, 0},
        {"", 0, "", "", 0, 0, 0},
        // Not numbers, a login type longer than three characters, a negative player.
        {"x1:" + std::string(kList) + ":u:1234:y:z", 0, kList, "u", 0, 0, 0},
        {"-5:back.xml", 0, "back.xml", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Screen::Parameter got = Screen::parseParameter(c.text);
        EXPECT_EQ(got.player, c.player) << c.text;
        EXPECT_EQ(got.backTarget, c.back) << c.text;
        EXPECT_EQ(got.snsUID, c.uid) << c.text;
        EXPECT_EQ(got.loginType, c.login) << c.text;
        EXPECT_EQ(got.flag, c.flag) << c.text;
        EXPECT_EQ(got.friendType, c.type) << c.text;
    }
}

TEST(FriendInfoButtons, TheOpeningScreenDecidesWhichShow) {
    using Ids = std::vector<int>;
    const struct {
        const char* name;
        std::string back;
        int player, flag, type, login;
        bool snsFriend;
        Ids shown, disabled;
    } cases[] = {
        {"a friend", kList, 9001, 1, 0, 1, false, {105, 109, 111}, {}},
        {"one's own profile", kList, 10001, 1, 0, 1, false, {}, {}},
        {"a social friend, signed in with Kakao", kList, 9001, 1, 0, 3, true, {105, 109, 111}, {105}},
        {"a friend of a friend type, by id", kList, 9001, 1, 2, 1, false, {105, 109, 111}, {105}},
        {"a social friend, as a guest", kList, 9001, 1, 0, 0, true, {105, 109, 111}, {}},
        {"a friend request", "ZQSocial_InviteListMiddleDialog.xml", 9001, 0, 0, 1, false, {106, 108}, {}},
        {"a request accepted this visit", "ZQSocial_InviteListMiddleDialog.xml", 9001, 1, 0, 1, false, {}, {}},
        {"a search result to invite", "ZQSocial_SearchFriendListMiddleDialog.xml", 9001, 2, 0, 1, false, {107}, {}},
        {"a search result not to invite", "ZQSocial_SearchFriendListMiddleDialog.xml", 9001, 1, 0, 1, false, {107}, {107}},
        {"the ranking", "ZQ/en/xml/ZQBattleMap_MiddleDialog.xml", 9001, 0, 0, 1, false, {}, {}},
    };
    for (const auto& c : cases) {
        Screen::Parameter parameter;
        parameter.player = c.player;
        parameter.backTarget = c.back;
        parameter.flag = c.flag;
        parameter.friendType = c.type;
        const Screen::Buttons got = Screen::buttonsFor(parameter, 10001, c.login, c.snsFriend);
        EXPECT_EQ(got.shown, c.shown) << c.name;
        EXPECT_EQ(got.disabled, c.disabled) << c.name;
    }
}

Json::Value parsed(const std::string& text) {
    Json::Value value;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

TEST(FriendInfoCards, OnlyKnownCardsUpToTwoThousandAreListedAndTheFarthestMapBelowTenThousand) {
    const Json::Value cards = parsed(
        R"({"avatar": [null, {"slAvatarXmlUnique": 5, "ucAvatarLeader": 1, "slAvatarExp": 30, "ucOverLevelAvatar": 2},
                       {"slAvatarXmlUnique": 2001}, {"slAvatarXmlUnique": 2000}, {"slAvatarXmlUnique": 77}, 3,
                       {"slAvatarXmlUnique": 9}]})");
    const auto known = [](int id) { return id != 77; };
    const std::vector<_ST_AVATAR> listed = Screen::listedCards(cards, known);
    std::vector<int> ids;
    for (const _ST_AVATAR& card : listed) ids.push_back(card.cardId);
    EXPECT_EQ(ids, (std::vector<int>{5, 2000, 9}));
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0].leader, 1);
    EXPECT_EQ(listed[0].exp, 30);
    EXPECT_EQ(listed[0].overLevel, 2);
    EXPECT_TRUE(Screen::listedCards(parsed(R"({"avatar": null})"), known).empty());

    const struct {
        const char* reply;
        int map;
    } maps[] = {
        {R"({"mapclear": [{"slMapXmlUnique": 3}, null, {"slMapXmlUnique": 10001}, {"slMapXmlUnique": 12}]})", 12},
        {R"({"mapclear": [{"slMapXmlUnique": 10000}]})", 10000},
        {R"({"mapclear": []})", 0},
        {R"({})", 0},
    };
    for (const auto& m : maps) EXPECT_EQ(Screen::farthestMap(parsed(m.reply)), m.map) << m.reply;
}

TEST(FriendInfoFriendCheck, ABlockedOrFullListRefuses) {
    EXPECT_EQ(Screen::friendRefusal(10, 30, false), "");
    EXPECT_EQ(Screen::friendRefusal(30, 30, false), "AddFriendError1");
    EXPECT_EQ(Screen::friendRefusal(10, 30, true), "AddFriendError3");
}

// Signed in with Kakao (player 10001, publisher 1), the profile opened from the home screen with
// the parameter the friend list gives.
std::string toProfile(const std::string& parameter, const std::string& then) {
    return testing_support::kakaoHomeRoad() +
           "on home_chain step=banners +30 middle ZQCommon_FriendInfo.xml " +
           parameter + "\n" + then;
}

// The profile's requests: from its first on (the main menu asked the player's own maps and cards
// before).
std::vector<std::string> commandsOf(const testing_support::ScreenRun& run) {
    std::vector<std::string> out;
    bool profile = false;
    for (const auto& request : run.requests)
        if ((profile = profile || request.cmd == "get_user_detail_playerinfo") &&
            (request.cmd == "get_user_detail_playerinfo" || request.cmd == "loadmapclear" || request.cmd == "loadavatarinfo"))
            out.push_back(request.cmd + ":" + fieldOf(request, request.cmd == "get_user_detail_playerinfo"
                                                                     ? "slFriendUniqueNumber"
                                                                     : "slPlayerUniqueNumber"));
    return out;
}

class FriendInfoScreenTest : public ::testing::Test {
 protected:
    void SetUp() override { driver.options().publisher = 1; }
    testing_support::ScreenDriver driver;
};

TEST_F(FriendInfoScreenTest, TheThreeRequestsGoInOrderAndTheProfileDrawsAfterTheThird) {
    const auto run = driver.run(toProfile(std::string("9001:") + kListLayout + "::1:1:0", "on friend_info_buttons +5 stop\n"));
    EXPECT_EQ(commandsOf(run),
              (std::vector<std::string>{"get_user_detail_playerinfo:9001", "loadmapclear:9001", "loadavatarinfo:9001"}));
    const Json::Value* shown = run.find("friend_info_shown", {{"player", "9001"}, {"detail", "true"}});
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(run.indexOf("friend_info_shown"), run.indexOf("reply_ladder", {{"cmd", "loadavatarinfo"}}));
    const int cards = (*shown)["cards"].asInt();
    EXPECT_EQ((*shown)["rows"].asInt(), (cards + 3) / 4);
    // The guild master's info has a card maximum: the count shows both.
    EXPECT_NE((*shown)["count"].asString().find("(" + std::to_string(cards) + "/"), std::string::npos);
    EXPECT_NE(run.find("friend_info_buttons", {{"shown", "105:109:111"}}), nullptr);
}

TEST_F(FriendInfoScreenTest, OnesOwnProfileShowsNoButtons) {
    const auto run = driver.run(toProfile(std::string("10001:") + kListLayout + "::3:1:0", "on friend_info_buttons +5 stop\n"));
    EXPECT_NE(run.find("friend_info_shown", {{"player", "10001"}, {"detail", "true"}}), nullptr);
    EXPECT_NE(run.find("friend_info_buttons", {{"shown", ""}, {"disabled", "0"}}), nullptr);
}

// A failed step stops the chain: no later request, nothing drawn, the waiting popup gone (the
// error popup of a lost reply is the one left open).
TEST_F(FriendInfoScreenTest, AFailedStepStopsTheChainAndClosesTheWaitingPopup) {
    const struct {
        const char* name;
        const char* fault;
        const char* step;
        std::size_t asked;  // requests of the chain sent
        bool popup;         // an error popup is left
    } cases[] = {
        {"the detail lost", "get_user_detail_playerinfo drop", "detail", 1, true},
        {"the detail refused with code 0", "get_user_detail_playerinfo errcode:0", "detail", 1, false},
        {"the cleared maps lost", "loadmapclear drop", "maps", 2, true},
        {"the cleared maps unreadable", "loadmapclear nonjson", "maps", 2, false},
        {"the cards lost", "loadavatarinfo drop", "cards", 3, true},
    };
    for (const auto& c : cases) {
        testing_support::ScreenDriver one;
        one.options().publisher = 1;
        // The fault once the main menu has loaded the player's own maps and cards.
        const auto run = one.run(std::string("on home_chain step=banners +10 fault ") + c.fault + "#1\n" +
                                 toProfile(std::string("9001:") + kListLayout + "::1:1:0",
                                           "on friend_info_stopped +30 stop\n"));
        EXPECT_NE(run.find("friend_info_stopped", {{"step", c.step}}), nullptr) << c.name;
        EXPECT_EQ(commandsOf(run).size(), c.asked) << c.name;
        EXPECT_EQ(run.find("friend_info_shown"), nullptr) << c.name;
        // The waiting popup was closed after it opened; only the error popup (if any) is left.
        const auto opened = run.events("popup_opened");
        const auto closed = run.events("popup_closed");
        EXPECT_EQ(opened.size() - closed.size(), c.popup ? 1u : 0u) << c.name;
    }
}

// The first friend of the sample pool is a Kakao friend who plays: the come-back request goes by
// Kakao message, and an answer that the request's parameters were invalid offers the sign-out.
TEST_F(FriendInfoScreenTest, AnInvalidKakaoSessionAnswerSignsOut) {
    const auto run = driver.run(toProfile(std::string("20001:") + kListLayout + ":88000101:3:1:2",
                                          "on friend_info_buttons +10 press 111\n"
                                          "on popup_opened layout=ZQDefualtPopup3.xml +10 press 106\n"
                                          "on java_channel channel=33 answer 33 \"invalid request parameter\" \"\" -500\n"
                                          "on friend_kakao_answer +10 press 105\n"
                                          "on friend_sign_out +10 stop\n"));
    EXPECT_NE(run.find("friend_cool_time", {{"friend", "20001"}, {"refused", "false"}}), nullptr);
    EXPECT_NE(run.find("java_channel", {{"channel", "33"}}), nullptr);
    EXPECT_NE(run.find("friend_kakao_answer",
                       {{"code", "-500"}, {"text", "SNSSendFail-500_InvaildRequestParameter_Text"}, {"retag", "112"}}),
              nullptr);
    EXPECT_NE(run.find("friend_sign_out"), nullptr);
    EXPECT_TRUE(run.requestsFor("request_connect").empty()) << "a failed message records nothing on the server";
}

// The message time is recorded when the player confirms, before the Kakao message goes: a
// message that failed still waits its cool time.
TEST_F(FriendInfoScreenTest, AFailedKakaoMessageStillWaitsItsCoolTime) {
    const auto run = driver.run(toProfile(std::string("20001:") + kListLayout + ":88000101:3:1:2",
                                          "on friend_info_buttons +10 press 111\n"
                                          "on popup_opened layout=ZQDefualtPopup3.xml +10 press 106\n"
                                          "on java_channel channel=33 answer 33 \"\" \"\" -11\n"
                                          "on friend_kakao_answer +10 press 105\n"
                                          "on friend_kakao_answer +30 press 111\n"
                                          "on friend_cool_time refused=true +10 stop\n"));
    EXPECT_NE(run.find("friend_kakao_answer", {{"code", "-11"}, {"text", "SNSSendMessageFail-11"}, {"retag", "0"}}), nullptr);
    EXPECT_NE(run.find("friend_cool_time", {{"friend", "20001"}, {"refused", "true"}}), nullptr);
    const std::vector<Json::Value> channels = run.events("java_channel");
    EXPECT_EQ(std::count_if(channels.begin(), channels.end(), [](const Json::Value& e) { return e["channel"].asInt() == 33; }),
              1)
        << "one Kakao message only";
}

// A detail without the card maximum shows the count's text alone.
TEST_F(FriendInfoScreenTest, ADetailWithoutTheCardMaximumShowsTheCountTextAlone) {
    namespace fs = std::filesystem;
    const fs::path to = driver.folder().path() / "world";
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(devserver::GameWorld::defaultDataDir()))
        fs::copy_file(entry.path(), to / entry.path().filename());
    Json::Value world;
    {
        std::ifstream in(to / "world.json");
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &world, nullptr));
    }
    world["replies"]["get_user_detail_playerinfo"]["detail"][0u].removeMember("ssAvatarSlotMax");
    std::ofstream(to / "world.json", std::ios::trunc) << world.toStyledString();
    driver.options().world = to.string();
    const auto run = driver.run(toProfile(std::string("20001:") + kListLayout + ":88000101:3:1:2", "on friend_info_buttons +5 stop\n"));
    const Json::Value* shown = run.find("friend_info_shown", {{"player", "20001"}});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ((*shown)["count"].asString(), "Cards ");
    // The pool friend's canned cards: its leader and two more.
    EXPECT_EQ((*shown)["cards"].asInt(), 3);
    EXPECT_EQ((*shown)["rows"].asInt(), 1);
}

// Removing a friend asks first; the server's yes leads back to the screen that opened the profile.
TEST_F(FriendInfoScreenTest, ARemovedFriendLeadsBackToTheList) {
    const auto run = driver.run(toProfile(std::string("9001:") + kListLayout + "::1:1:0",
                                          "on friend_info_buttons +10 press 105\n"
                                          "on popup_opened layout=ZQDefualtPopup2.xml +10 press 106\n"
                                          "on friend_removed +5 stop\n"));
    const auto removed = run.requestsFor("set_friend_remove");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(fieldOf(removed[0], "slFriendUniqueNumber"), "9001");
    EXPECT_NE(run.find("popup_text", {{"text", "Remove this player from your friends?"}}), nullptr);
    EXPECT_GT(run.indexOf("middle_changed", {{"name", "SOCIAL_FRIENDLIST"}}), run.indexOf("friend_removed"));
}

}  // namespace
