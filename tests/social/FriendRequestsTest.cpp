// The friend search and the friend requests: the entry's length rule, what the results and the
// requests hand the profile (and which buttons the profile then shows), the device's own check
// before a friend is added, and the screens on the development world: a searched text reaching
// the server as typed, the refusals of a request and of an accept with their texts, and an
// accept blocked on the screen after the server's "cannot add".

#include <gtest/gtest.h>

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/ScreenDriver.h"
#include "devserver/world/GameWorld.h"
#include "game/zq/ui/social/FriendRequests.h"
#include "game/zq/ui/social/ZQBoastMiddleDialog.h"
#include "game/zq/ui/social/ZQFriendInfoMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialInviteListMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialSearchFriendListMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialSearchFriendMiddleDialog.h"
#include "platform/CCKakao.h"

namespace {

using testing_support::fieldOf;

TEST(FriendSearchEntry, NamesOfTwoCharactersOrFewerAreRefusedUnderThePublishersOwnEditions) {
    const struct {
        // The text as typed, in UTF-8, so its byte length can differ from the number of characters
        // the rule counts.
        const char* typed;
        int publisher;
        // The key of the refusal's text, or empty when the name may be searched. "ab" is refused
        // for publishers 0 and 1 and accepted for publisher 2, so the edition decides and not the
        // length alone.
        const char* refusal;
    } cases[] = {
        {"ab", 0, "ChangeTeamNameError3"},
        {"ab", 1, "ChangeTeamNameError3"},
        {"ab", 2, ""},
        {"a", 1, "ChangeTeamNameError3"},
        {"abc", 1, ""},
        // Two Korean characters are six bytes but two characters; three are searched.
        {"\xea\xb0\x80\xeb\x82\x98", 1, "ChangeTeamNameError3"},
        {"\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQSocialSearchFriendMiddleDialog::refusalOf(c.typed, c.publisher), c.refusal)
            << c.typed << " " << c.publisher;
}

// The rows go through the real hand-over: the list dialog packs a parameter text, parseParameter
// unpacks it and buttonsFor chooses from the result. A change of the text's layout on one side
// only fails here.
TEST(FriendRequestProfiles, TheProfileOffersOnlyWhatTheRowStillAllows) {
    using Info = ZQFriendInfoMiddleDialog;
    using Ids = std::vector<int>;
    // A search result: the request only to a player free to ask (friendship 2).
    const struct {
        int friendship;
        // Button tags that stay visible but cannot be pressed; an empty list means the request can
        // be sent.
        Ids disabled;
    } results[] = {{2, {}}, {1, {107}}, {0, {107}}, {7, {107}}};
    for (const auto& c : results) {
        _ST_FRIEND player;
        player.playerUniqueNumber = 9086;
        player.snsUID = "88000777";
        // friendType takes a std::uint8_t, so the table's values have to stay within 0 to 255.
        player.friendType = static_cast<std::uint8_t>(c.friendship);
        const Info::Parameter parameter =
            Info::parseParameter(ZQSocialSearchFriendListMiddleDialog::profileParameter(player));
        EXPECT_EQ(parameter.player, 9086);
        EXPECT_EQ(parameter.snsUID, "88000777");
        // Just 1 and 2 are carried over as the flag. Friendship 7 arrives as 0 and is then treated
        // like 0: button 107 is shown and disabled.
        EXPECT_EQ(parameter.flag, c.friendship == 1 || c.friendship == 2 ? c.friendship : 0) << c.friendship;
        const Info::Buttons buttons = Info::buttonsFor(parameter, 10001, 3, false);
        // Button 107 is shown in each of the four rows; what the friendship changes is whether it
        // is enabled.
        EXPECT_EQ(buttons.shown, Ids{107}) << c.friendship;
        EXPECT_EQ(buttons.disabled, c.disabled) << c.friendship;
    }
    // A friend request: accept and refuse until it was accepted on this visit.
    for (const bool accepted : {false, true}) {
        // The empty snsUID has to survive the packing too: an empty field in the parameter must
        // not shift the player number or the accepted mark.
        const Info::Parameter parameter =
            Info::parseParameter(ZQSocialInviteListMiddleDialog::profileParameter(9002, "", 0, accepted));
        EXPECT_EQ(parameter.player, 9002);
        // Accepting takes 106 and 108 away altogether, where a search result keeps its button and
        // disables it. The parentheses around Ids{106, 108} keep the macro from splitting its
        // arguments at that comma.
        EXPECT_EQ(Info::buttonsFor(parameter, 9086, 0, false).shown, accepted ? Ids{} : (Ids{106, 108}))
            << accepted;
    }
}

// The arguments are the friends held, the maximum and whether the screen is blocked. An empty
// result lets the request go; otherwise the result is the key of the text to show.
TEST(FriendRequestCheck, AFullListOrABlockedScreenRefusesBeforeAnythingGoes) {
    // The last free place still counts: 56 of 57 passes and 57 of 57 does not.
    EXPECT_EQ(friendrequests::refusalOf(56, 57, false), "");
    EXPECT_EQ(friendrequests::refusalOf(57, 57, false), "AddFriendError1");
    // A count already above the maximum is refused as well, so the check has to be "at least" and
    // not "equal".
    EXPECT_EQ(friendrequests::refusalOf(60, 57, false), "AddFriendError1");
    // The block refuses on its own, with its own key, although 3 of 57 leaves plenty of room.
    EXPECT_EQ(friendrequests::refusalOf(3, 57, true), "AddFriendError3");
}

// Signed in with Kakao (player 10001, maximum 60), from the home screen to the search entry.
std::string toSearch(const std::string& typed, const std::string& then) {
    // The four lines on SOCIAL_SEARCHFRIEND wait for the same event, so their offsets alone give
    // the order: open the entry at 20, type at 25, return at 30, search at 40. The typed text is
    // put between the quotes without escaping, and "then" has to consist of whole lines that end
    // in a newline.
    return testing_support::kakaoHomeRoad() +
           "on home_chain step=banners +30 middle ZQSocial_SearchFriendMiddleDialog.xml\n"
           "on middle_changed name=SOCIAL_SEARCHFRIEND +20 press 340\n"
           "on middle_changed name=SOCIAL_SEARCHFRIEND +25 type \"" +
           typed +
           "\"\n"
           "on middle_changed name=SOCIAL_SEARCHFRIEND +30 return\n"
           "on middle_changed name=SOCIAL_SEARCHFRIEND +40 press 105\n" +
           then;
}

// GoogleTest builds a new fixture, and so a new driver, for each test; options set in one test do
// not reach the next.
class FriendSearchScreenTest : public ::testing::Test {
 protected:
    // Publisher 1 is under the length rule, so a text typed in these tests needs three characters
    // or more to reach the server.
    void SetUp() override { driver.options().publisher = 1; }
    testing_support::ScreenDriver driver;
};

// The characters &, = and % have a meaning of their own in a form-encoded request, so the field
// comes back whole only if they were escaped on the way out and decoded once on the way in.
TEST_F(FriendSearchScreenTest, TheTypedTextReachesTheServerAsTypedAndNothingFoundLeadsBack) {
    const auto run = driver.run(toSearch("a&b=c%'x",
                                         "on reply_ladder cmd=search_friend +10 press 105\n"
                                         "on reply_ladder cmd=search_friend +30 stop\n"));
    const auto asked = run.requestsFor("search_friend");
    // This has to be an ASSERT: the next lines read asked[0], which does not exist when no request
    // went out.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(fieldOf(asked[0], "wstrFriendNickName"), "a&b=c%'x");
    EXPECT_EQ(fieldOf(asked[0], "slPlayerUniqueNumber"), "10001");
    EXPECT_NE(run.find("popup_text", {{"text", "No player has that nickname."}}), nullptr);
    // The last change of screen is what counts, since the same screen was already passed on the
    // way to the search.
    EXPECT_EQ(run.events("middle_changed").back()["name"].asString(), "SOCIAL_SEARCHFRIEND")
        << "its button leads back";
}

// These refusals come from the server's answer and not from the device's own check, so the request
// has to leave the device in both rows.
TEST_F(FriendSearchScreenTest, ARefusedRequestShowsItsCodesText) {
    const struct {
        const char* fault;
        const char* text;
    } cases[] = {
        {"errcode:14006", "Your friend list is full (60/60).\nRemove a friend to make room."},
        {"errcode:14007", "This player cannot be asked to be your friend."},
    };
    // The same driver runs once for each row, and the events and requests are judged for that run
    // alone.
    for (const auto& c : cases) {
        // The fault is set at +10, ahead of the press at +20 that sends the request; the other way
        // round the request could be answered without it.
        const auto run = driver.run(
            toSearch("neo", std::string("on friend_search_results +10 fault set_friend_invite ") + c.fault +
                                "#1\n"
                                "on friend_search_results +20 press 1000\n"
                                "on friend_request_sent +10 stop\n"));
        // Here "sent" tells the outcome and not the traffic: it is false although one request was
        // recorded.
        EXPECT_NE(run.find("friend_request_sent", {{"player", "9086"}, {"sent", "false"}}), nullptr)
            << c.fault;
        EXPECT_NE(run.find("popup_text", {{"text", c.text}}), nullptr) << c.fault;
        // Exactly one request shows both that the device let it go and that the refusal did not
        // set off another try.
        EXPECT_EQ(run.requestsFor("set_friend_invite").size(), 1u) << c.fault;
    }
}

// Signed in as the sample player Neo (9086: 56 friends of 57, asked by Bram and Corvin), from
// the home screen to the friend requests.
std::string toRequests(const std::string& then) {
    // Each popup on the way is closed by a line waiting for its own layout, and the request list
    // is opened from the home chain's banners step. The caller's lines are appended unchanged, so
    // they can rely on the friend_requests event that follows.
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_big_banner +5 press 105\n"
           "on home_chain step=banners +30 middle ZQSocial_InviteListMiddleDialog.xml\n" +
           then;
}

// One free place (56 of 57) matters here: with a full list the device's own check would refuse the
// accept and the server's codes would never be seen.
class FriendRequestScreenTest : public ::testing::Test {
 protected:
    void SetUp() override {
        driver.options().publisher = 2;
        // The player has to be chosen before run(), since the whole script plays within that call.
        driver.options().player = 9086;
    }
    testing_support::ScreenDriver driver;
};

// The player holds 56 friends, yet the text says 57/57: both numbers are the maximum, and the
// count held is not used.
TEST_F(FriendRequestScreenTest, AFullListAnswerNamesTheMaximumTwice) {
    const auto run =
        driver.run(toRequests("on friend_requests +10 fault set_friend_request errcode:14009#1\n"
                              "on friend_requests +20 press 1000\n"
                              "on friend_request_accepted +10 stop\n"));
    // A full list does not block the screen; "blocked" stays false here and becomes true for code
    // 14010 in the next test.
    EXPECT_NE(run.find("friend_request_accepted",
                       {{"player", "9002"}, {"accepted", "false"}, {"blocked", "false"}}),
              nullptr);
    EXPECT_NE(run.find("popup_text",
                       {{"text", "Your friend list is full (57/57).\nRemove a friend to make room."}}),
              nullptr);
}

// The first accept (1000) gets the server's 14010, 105 closes its popup, and the accept on the
// second row (1001) is then stopped on the device. The block therefore holds for the whole screen
// and not just for the row that was refused.
TEST_F(FriendRequestScreenTest, CannotAddBlocksFurtherAcceptsOnTheScreen) {
    const auto run =
        driver.run(toRequests("on friend_requests +10 fault set_friend_request errcode:14010#1\n"
                              "on friend_requests +20 press 1000\n"
                              "on friend_request_accepted +10 press 105\n"
                              "on friend_request_accepted +20 press 1001\n"
                              "on friend_add_refused +10 stop\n"));
    EXPECT_EQ(run.requestsFor("set_friend_request").size(), 1u)
        << "the second accept never reaches the server";
    EXPECT_NE(run.find("friend_request_accepted", {{"accepted", "false"}, {"blocked", "true"}}), nullptr);
    // The event carries the text's key, the same one refusalOf returns for a blocked screen, while
    // the popup shows the resolved text.
    EXPECT_NE(run.find("friend_add_refused", {{"text", "AddFriendError3"}}), nullptr);
    int shown = 0;
    // Each comparison adds 0 or 1. The text is expected twice: once for the server's answer and
    // once for the device's own refusal, which share the same wording.
    for (const std::string& text : run.popupTexts())
        shown += text == "This player cannot be asked to be your friend.";
    EXPECT_EQ(shown, 2);
}

// No fault is set, so the accept succeeds; 105 closes its popup and pressing 0 opens the profile
// of the row just accepted.
TEST_F(FriendRequestScreenTest, TheAcceptedRowsProfileIsAskedWithoutItsButtons) {
    const auto run =
        driver.run(toRequests("on friend_requests +20 press 1000\n"
                              "on friend_request_accepted +10 press 105\n"
                              "on friend_request_accepted +20 press 0\n"
                              "on friend_info_buttons +5 stop\n"));
    EXPECT_NE(run.find("middle_changed", {{"name", "COMMON_FRIENDINFO"}}), nullptr);
    // An empty "shown" is the screen's counterpart of the empty button list that buttonsFor gives
    // for an accepted request.
    EXPECT_NE(run.find("friend_info_buttons", {{"shown", ""}}), nullptr) << "accepted: no accept or refuse";
}

// The way back ends at the first colon and the card ids follow the last one; what lies between is
// the name. "Lord: of "all":[3]" after the screen's name thus gives the name "Lord: of "all"" and
// the ids "[3]".
TEST(BoastParameter, TheCardNameKeepsItsColonsAndOnlyTheBoastingScreensGiveTexts) {
    const struct {
        const char* text;
        const char* back;
        const char* name;
        // Empty when no second colon follows the name, as in the row with "Alone".
        const char* ids;
    } cases[] = {
        {"ZQShop_GambleViewMiddleDialog.xml:[SS] Phoenix:[26]", "ZQShop_GambleViewMiddleDialog.xml",
         "[SS] Phoenix", "[26]"},
        {"ZQBattle_ResultMiddleDialog.xml:Lord: of \"all\":[3]", "ZQBattle_ResultMiddleDialog.xml",
         "Lord: of \"all\"", "[3]"},
        {"ZQBattle_ResultMiddleDialog.xml:Alone", "ZQBattle_ResultMiddleDialog.xml", "Alone", ""},
        // Any other screen sets only the way back.
        {"ZQMainMiddleDialog.xml:Name:[1]", "ZQMainMiddleDialog.xml", "", ""},
        {"", "", "", ""},
    };
    // The empty text is a valid input and leaves all three fields empty.
    for (const auto& c : cases) {
        const ZQBoastMiddleDialog::Parameter got = ZQBoastMiddleDialog::parseParameter(c.text);
        EXPECT_EQ(got.backTarget, c.back) << c.text;
        EXPECT_EQ(got.cardName, c.name) << c.text;
        EXPECT_EQ(got.cardIds, c.ids) << c.text;
    }
}

// The body is parsed back instead of compared as text, so the test holds whatever the order of the
// keys or the spacing. An unescaped quote in the name would end the value early and fail the
// parse.
TEST(BoastLink, ANameWithQuotesAndColonsStaysOneValue) {
    const std::string body =
        CCKakao::linkMessageBody("88000101", "http://127.0.0.1/ZQ/Image/avatar/zq_kakao_invite_200x150.jpg",
                                 "Tester", "Ann \"the\" Brave: [SS]", nullptr, nullptr);
    Json::Value link;
    std::string errors;
    // newCharReader() hands over a raw pointer that the caller has to delete, hence the
    // unique_ptr.
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(body.data(), body.data() + body.size(), &link, &errors)) << errors;
    EXPECT_EQ(link["uid"].asString(), "88000101");
    EXPECT_EQ(link["imageUrl"].asString(), "http://127.0.0.1/ZQ/Image/avatar/zq_kakao_invite_200x150.jpg");
    EXPECT_EQ(link["sender_nick"].asString(), "Tester");
    EXPECT_EQ(link["item_name"].asString(), "Ann \"the\" Brave: [SS]");
    // The two null arguments leave their keys out altogether; written as null or as empty texts
    // they would raise the count above four.
    EXPECT_EQ(link.size(), 4u) << "no receiver nickname, no item count";
}

// The draw's boast offer answered yes after a Kakao sign-in (player 10001), to the boast.
std::string toBoast(const std::string& then) {
    // The last argument of the "middle" line is the text that parseParameter splits: back to
    // ZQShop_GambleViewMiddleDialog.xml, the card name Ann and the ids [26].
    return testing_support::kakaoHomeRoad() +
           "on popup_opened layout=ZQDefualtBannerPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQCommon_BoastMiddleDialog.xml "
           "ZQShop_GambleViewMiddleDialog.xml:Ann:[26]\n" +
           then;
}

class BoastScreenTest : public ::testing::Test {
 protected:
    void SetUp() override { driver.options().publisher = 1; }
    testing_support::ScreenDriver driver;
};

TEST_F(BoastScreenTest, ABoastedFriendIsNotBoastedTwiceInAVisit) {
    // The boasted friend's button is off whatever Kakao answered: a second press sends nothing.
    const auto run =
        driver.run(toBoast("on boast_friends +20 press 0\n"
                           "on boast_friends +40 press 106\n"
                           "on boast_answer +20 press 105\n"
                           "on boast_answer +30 press 0\n"
                           "on boast_answer +50 stop\n"));
    EXPECT_NE(run.find("boast_answer", {{"ok", "true"}}), nullptr);
    // Friend 0 is pressed twice in the script, before and after the answer, but a single send is
    // recorded.
    EXPECT_EQ(run.events("boast_send").size(), 1u);
    int links = 0;
    // Other messages pass over java_channel as well, so just those on channel 32 are counted as
    // links.
    for (const Json::Value& e : run.events("java_channel")) links += e["channel"].asInt() == 32;
    EXPECT_EQ(links, 1);
}

TEST_F(BoastScreenTest, AFriendWhoBlockedMessagesCannotBeBoastedWhateverTheServerSays) {
    // Aren (88000101) plays and lets the server show the profile, but blocked Kakao messages.
    const std::string friends = (driver.folder().path() / "kakao_friends.json").string();
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before run() reads it. supported_device is true, which leaves message_blocked as
    // the one thing in this entry that can turn the button off.
    std::ofstream(friends)
        << R"({"app_friends": [{"user_id": "88000101", "nickname": "Mira", "profile_image_url": "",
                                   "supported_device": true, "message_blocked": true}], "other_friends": []})";
    driver.options().kakaoFriends = friends;
    const auto run =
        driver.run(toBoast("on boast_friends +20 press 0\n"
                           "on boast_friends +40 stop\n"));
    // This shows that the friend list was reached; without it the two checks for missing events
    // would also pass on a run that stopped too early.
    EXPECT_NE(run.find("boast_friends", {{"page", "0"}}), nullptr);
    EXPECT_EQ(run.find("friend_cool_time"), nullptr) << "the button is off: its press does nothing";
    EXPECT_EQ(run.find("menu_item_activated", {{"tag", "0"}}), nullptr);
}

TEST_F(BoastScreenTest, UnderAnotherEditionTheYesOnlyCloses) {
    // This replaces the publisher 1 set in SetUp, and has to come before run().
    driver.options().publisher = 2;
    // A new guest has no social-network friends: the pool's first friend is given their type.
    namespace fs = std::filesystem;
    // The world is copied into the driver's own folder, because the edit below must not touch the
    // data the other tests use.
    const fs::path world = driver.folder().path() / "world";
    // copy_file does not create folders, so the target has to exist first.
    fs::create_directories(world);
    for (const auto& entry : fs::directory_iterator(devserver::GameWorld::defaultDataDir()))
        fs::copy_file(entry.path(), world / entry.path().filename());
    Json::Value data;
    {
        // The inner scope closes the input before the same file is truncated and written again.
        std::ifstream in(world / "world.json");
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &data, nullptr));
    }
    // The index is written 0u because a plain 0 could also be taken as a null key pointer, which
    // makes the call ambiguous.
    data["replies"]["getfriendlist"]["friends"][0u]["ssFriendType"] = 1;
    std::ofstream(world / "world.json", std::ios::trunc) << data.toStyledString();
    driver.options().world = world.string();
    const auto run = driver.run(
        "on start_ready press 50105\n"
        "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
        "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
        "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
        "on home_big_banner +5 press 105\n"
        "on home_chain step=banners +30 middle ZQCommon_BoastMiddleDialog.xml "
        "ZQShop_GambleViewMiddleDialog.xml:Ann:[26]\n"
        "on boast_friends +20 press 0\n"
        "on boast_friends +40 press 106\n"
        "on boast_send +20 stop\n");
    // The yes is handled and reported as not sent, which tells this case apart from a press that
    // did nothing.
    EXPECT_NE(run.find("boast_send", {{"sent", "false"}}), nullptr);
    EXPECT_EQ(run.find("boast_answer"), nullptr);
    // A run without java_channel events passes too; what is ruled out is a link on channel 32.
    for (const Json::Value& e : run.events("java_channel")) EXPECT_NE(e["channel"].asInt(), 32);
}

}  // namespace
