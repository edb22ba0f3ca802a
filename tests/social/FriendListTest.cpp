// The friend list: what a failed Kakao message shows, the message cool time, and the screen as a
// player meets it on the development world (how many rows a page makes, the gift, the refusal
// inside the cool time).

#include <gtest/gtest.h>

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/ScreenDriver.h"
#include "devserver/world/GameWorld.h"
#include "game/zq/ui/social/SocialMessage.h"
#include "game/zq/ui/social/ZQSocialFriendListMiddleDialog.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fieldOf;

// These two texts are what kakaoFailure compares an answer with. They are handed in as arguments,
// so the rule can be tested without loading a string table.
constexpr const char* kReceiver = "invalid receiver";
constexpr const char* kParameter = "invalid request parameter";

using socialmessage::Follow;

// Codes -10, -11 and -16 decide the text by themselves, while -500 needs the answer too: the
// receiver text leads to the same key as -10, the parameter text to the sign-out, and other
// answers to the general failure. Under -3 the parameter text has no effect. In these cases
// pleaseLogin makes a difference just for -16, where it turns Close into Push.
TEST(FriendListKakaoAnswer, EachFailureShowsItsTextAndOnlySomeRetagTheButton) {
    const struct {
        int code;
        const char* answer;
        bool pleaseLogin;
        const char* key;
        Follow follow;
    } cases[] = {
        {-10, "", false, "SNSSendMessageFail-10", Follow::Close},
        {-11, "", true, "SNSSendMessageFail-11", Follow::Close},
        {-16, "", false, "SNSSendMessageFail-16", Follow::Close},
        // A come-back request the friend cannot get by Kakao offers the push notification.
        {-16, "", true, "SNSSendMessageFail-16", Follow::Push},
        {-500, kReceiver, false, "SNSSendMessageFail-10", Follow::Close},
        {-500, kParameter, true, "SNSSendFail-500_InvaildRequestParameter_Text", Follow::SignOut},
        {-500, kParameter, false, "SNSSendFail-500_InvaildRequestParameter_Text", Follow::SignOut},
        {-500, "something else", false, "SNSMessageFail", Follow::Close},
        {-500, "", false, "SNSMessageFail", Follow::Close},
        {-3, kParameter, false, "SNSMessageFail", Follow::Close},
        {7, "", true, "SNSMessageFail", Follow::Close},
    };
    for (const auto& c : cases) {
        const socialmessage::KakaoFailure got =
            socialmessage::kakaoFailure(c.code, std::string(c.answer), c.pleaseLogin, kReceiver, kParameter);
        EXPECT_EQ(got.key, c.key) << c.code << " " << c.answer;
        EXPECT_EQ(got.follow, c.follow) << c.code << " " << c.answer;
    }
}

TEST(FriendListKakaoAnswer, AMissingStringTableTextMatchesNoAnswer) {
    // The answer and both expected texts are empty here, so a plain comparison would find them
    // equal and report a receiver or parameter failure. Empty expected texts must therefore count
    // as no match.
    EXPECT_EQ(socialmessage::kakaoFailure(-500, std::string(), false, "", "").key, "SNSMessageFail");
}

TEST(FriendListCoolTime, TheSecondsLeftCountFromTheLastMessage) {
    const struct {
        // The first number is the seconds passed since the last message, not a clock time. What is
        // left is the cool time minus that, never below 0: 3600 - 100 leaves 3500, while 5000
        // would give -1400 and reads 0. At exactly 3600 the wait is over.
        long long since, coolTime, left;
    } cases[] = {{100, 3600, 3500}, {3599, 3600, 1}, {3600, 3600, 0}, {5000, 3600, 0}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(socialmessage::coolTimeLeft(c.since, c.coolTime), c.left) << c.since;
}

// Signed in with Kakao (player 10001, publisher 1), from the home screen to the friend list.
std::string toList(const std::string& then) {
    // The script is plain text with one command to a line, so what is passed in must be whole
    // lines. The list opens at +30 after the banners step, which leaves room for a test to set a
    // fault on the same step with a smaller offset.
    return testing_support::kakaoHomeRoad() +
           "on home_chain step=banners +30 middle ZQSocial_FriendListMiddleDialog.xml\n" +
           then;
}

// GoogleTest builds a new fixture for each test, so options set in one do not reach another.
// Within one test the driver can run several times and keeps its options between runs.
class FriendListScreenTest : public ::testing::Test {
 protected:
    void SetUp() override { driver.options().publisher = 1; }

    // A copy of the sample world whose friend pool holds its first `friends` entries.
    void usePool(unsigned friends) {
        const fs::path from = devserver::GameWorld::defaultDataDir();
        const fs::path to = driver.folder().path() / "world";
        // One test calls usePool several times, and copy_file fails when its target exists, so the
        // folder of the call before has to go first.
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), to / entry.path().filename());
        Json::Value world;
        std::ifstream in(to / "world.json");
        // ASSERT_TRUE returns from the function it stands in, which works in functions returning
        // void; usePool must stay one.
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &world, nullptr));
        Json::Value& pool = world["replies"]["getfriendlist"]["friends"];
        // Starting from an array value makes usePool(0) write an empty list rather than null. The
        // loop also stops at the size of the sample pool, so a larger number keeps the whole pool.
        Json::Value kept(Json::arrayValue);
        for (unsigned i = 0; i < friends && i < pool.size(); ++i) kept.append(pool[i]);
        pool = kept;
        // The pool is a reference into world, so the assignment above already changed what is
        // written here. The unnamed stream closes at the end of the statement, and the file is
        // complete before a run reads it.
        std::ofstream(to / "world.json", std::ios::trunc) << world.toStyledString();
        driver.options().world = to.string();
    }

    testing_support::ScreenDriver driver;
};

// A page holds 50 friends, but the screen asks for 51: the extra one tells it that another page
// exists. With 51 friends the list shows 50 of them and a next row, again 51 rows; with 50 it
// shows the friends alone.
TEST_F(FriendListScreenTest, FiftyFriendsMakeNoNextRowAndFiftyOneMakeOne) {
    const struct {
        unsigned pool;
        const char* rows;
        const char* next;
    } cases[] = {{50, "50", "false"}, {51, "51", "true"}, {3, "3", "false"}};
    for (const auto& c : cases) {
        usePool(c.pool);
        const auto run = driver.run(toList("on friend_list +5 stop\n"));
        EXPECT_NE(run.find("friend_list", {{"page", "0"}, {"rows", c.rows}, {"next", c.next}}), nullptr) << c.pool;
        // The number in the event is checked against the rows the run itself counts, so a wrong
        // report cannot pass alone.
        EXPECT_EQ(run.rows(40000), std::stoi(c.rows)) << c.pool;
        const auto asked = run.requestsFor("getfriendlist");
        ASSERT_EQ(asked.size(), 1u) << c.pool;
        EXPECT_EQ(fieldOf(asked[0], "slCount"), "51");
        EXPECT_EQ(fieldOf(asked[0], "slStartCount"), "0");
        EXPECT_EQ(fieldOf(asked[0], "ucFriendType"), "0");
    }
}

TEST_F(FriendListScreenTest, NoFriendAtAllSaysSoAndItsButtonLeadsBack) {
    // An empty list is not reported as friend_list, so the script waits for the popup instead.
    usePool(0);
    const auto run = driver.run(toList("on popup_opened layout=ZQDefualtPopup.xml +5 press 105\n"
                                       "on middle_changed name=SOCIAL +5 stop\n"));
    EXPECT_EQ(run.find("friend_list"), nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "There is nothing to show yet."}}), nullptr);
    EXPECT_NE(run.find("middle_changed", {{"name", "SOCIAL"}}), nullptr) << "either button leads back";
}

// A pressed number joins the button and the row: 1000 plus the row is the gift, 2000 plus the row
// the come-back request, so 1002 and 2002 belong to the third row. Commands on the same event are
// ordered by their offsets: the popup is closed at +20 before the next button is pressed at +40.
TEST_F(FriendListScreenTest, AGiftGoesOnceAndAComeBackRequestInsideTheCoolTimeSendsNothing) {
    // The third row is the guild master (9001), who signed in with an id: no Kakao question.
    const auto run = driver.run(toList("on friend_list page=0 +20 press 1002\n"
                                       "on friend_gift_sent +20 press 105\n"
                                       "on friend_gift_sent +40 press 2002\n"
                                       "on popup_opened layout=ZQDefualtPopup3.xml +20 press 106\n"
                                       "on reply_ladder cmd=request_connect +20 press 105\n"
                                       "on reply_ladder cmd=request_connect +40 press 2002\n"
                                       "on friend_cool_time refused=true +20 stop\n"));
    const auto gifts = run.requestsFor("daily_free_gift_send");
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(fieldOf(gifts[0], "slFriendUniqueNumber"), "9001");
    EXPECT_EQ(fieldOf(gifts[0], "ucDailyFreeGiftType"), "4");
    EXPECT_NE(run.find("popup_text", {{"text", "Your gift is on its way."}}), nullptr);
    const auto asks = run.requestsFor("request_connect");
    ASSERT_EQ(asks.size(), 1u) << "the second press inside the cool time sends nothing";
    EXPECT_EQ(fieldOf(asks[0], "slTargetPlayerUniqueNumber"), "9001");
    // This friend gets the request through the server's push, so the flag is 1 and the message
    // text is filled in; compare the Kakao friends in the next test.
    EXPECT_EQ(fieldOf(asks[0], "needPushSend"), "1");
    EXPECT_EQ(fieldOf(asks[0], "message_Android"), "Tester asks for your help in battle!");
    const Json::Value* refused = run.find("friend_cool_time", {{"refused", "true"}});
    // The pointer is dereferenced below, so the test has to stop when the event is absent.
    ASSERT_NE(refused, nullptr);
    // The sample player's message cool time is 60 s; the second press comes about a second later.
    EXPECT_GE((*refused)["left"].asInt(), 55);
    // Together the two bounds accept one to five seconds between the message and the second press:
    // 60 - 59 and 60 - 55.
    EXPECT_LE((*refused)["left"].asInt(), 59);
    // The text is searched with the seconds taken from the event, so the popup and the event have
    // to agree on the number.
    bool shown = false;
    for (const std::string& text : run.popupTexts())
        shown = shown || text.find("once every 60 seconds. Wait " + std::to_string((*refused)["left"].asInt())) !=
                             std::string::npos;
    EXPECT_TRUE(shown) << "the popup names the cool time and the seconds left";
}

// The gift goes to row 0 and the come-back request to row 1, two different friends, so the gift's
// message cannot put the second one inside a cool time. Each is confirmed in its own popup before
// it is sent.
TEST_F(FriendListScreenTest, KakaoFriendsGetTheGiftAndTheComeBackRequestByKakaoMessage) {
    // Rows 0 and 1 are the player's Kakao friends who play (20001 and 20002).
    const auto run = driver.run(toList("on friend_list page=0 +20 press 1000\n"
                                       "on popup_opened layout=ZQDefualtPopup2.xml +20 press 106\n"
                                       "on friend_gift_sent +20 press 105\n"
                                       "on friend_gift_sent +40 press 2001\n"
                                       "on popup_opened layout=ZQDefualtPopup3.xml +20 press 106\n"
                                       "on reply_ladder cmd=request_connect +20 stop\n"));
    const auto gifts = run.requestsFor("daily_free_gift_send");
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(fieldOf(gifts[0], "slFriendUniqueNumber"), "20001");
    EXPECT_NE(run.find("popup_text", {{"text", "Send Aren a gift and a Kakao message?"}}), nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "Bex's card is resting.\nAsk the friend to come online?"}}),
              nullptr);
    // The Kakao message went; the server only records the request.
    const auto asks = run.requestsFor("request_connect");
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(fieldOf(asks[0], "slTargetPlayerUniqueNumber"), "20002");
    // With the flag at 0 the title and the message are sent as a single blank, not as empty texts.
    EXPECT_EQ(fieldOf(asks[0], "needPushSend"), "0");
    EXPECT_EQ(fieldOf(asks[0], "title"), " ");
    EXPECT_EQ(fieldOf(asks[0], "message_Android"), " ");
    // Other channels may report events as well, so those of channel 33 are counted alone: one for
    // the gift and one for the come-back request.
    int kakaoMessages = 0;
    for (const Json::Value& e : run.events("java_channel")) kakaoMessages += e["channel"].asInt() == 33;
    EXPECT_EQ(kakaoMessages, 2);
}

// The fault is set at +10 and the list opens at +30 of the same step, so the list's request meets
// it. The popup layout and its button are those of the empty list; the outcome network_error tells
// the two cases apart.
TEST_F(FriendListScreenTest, ALostListReplyShowsTheErrorWhoseCloseButtonLeadsBackToo) {
    const auto run = driver.run("on home_chain step=banners +10 fault getfriendlist drop#1\n" +
                                toList("on popup_opened layout=ZQDefualtPopup.xml +5 press 105\n"
                                       "on middle_changed name=SOCIAL +5 stop\n"));
    EXPECT_NE(run.find("reply_ladder", {{"cmd", "getfriendlist"}, {"outcome", "network_error"}}), nullptr);
    EXPECT_EQ(run.find("friend_list"), nullptr);
    EXPECT_NE(run.find("middle_changed", {{"name", "SOCIAL"}}), nullptr) << "the close button leads back";
}

TEST_F(FriendListScreenTest, ALaterPageThatComesBackEmptyAsksThePageBeforeAgain) {
    // Every friend of the pool is of type 2, the third tab's (107).
    usePool(56);
    {
        Json::Value world;
        const fs::path file = driver.folder().path() / "world" / "world.json";
        std::ifstream in(file);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &world, nullptr));
        // The loop variable is a reference, so the type is changed inside world itself and reaches
        // the file written next.
        for (Json::Value& f : world["replies"]["getfriendlist"]["friends"]) f["ssFriendType"] = 2;
        std::ofstream(file, std::ios::trunc) << world.toStyledString();
    }
    std::string script = "on friend_list type=0 +20 press 45107\n";
    // Ten drags at +40 to +400, each 1000 units upward, bring the next row into view. The fault
    // follows at +440, after the tab's first page has arrived, and the press on row 50 at +460, so
    // the second page's request meets the fault.
    for (int i = 0; i < 10; ++i) script += "on friend_list type=2 +" + std::to_string(40 + 40 * i) + " drag 540 1500 540 500 2\n";
    // The second page's answer carries no list.
    script += "on friend_list type=2 +440 fault getfriendlist errcode:0#1\n"
              "on friend_list type=2 +460 press 50\n"
              "on friend_list type=2 +700 stop\n";
    const auto run = driver.run(toList(script));
    const auto asked = run.requestsFor("getfriendlist");
    // The trace is: the first tab from 0, the third tab from 0, its second page from 50, then 50 -
    // 50 = 0 again. The last request keeps friend type 2, so the player stays on the chosen tab.
    ASSERT_EQ(asked.size(), 4u) << "kind 0, kind 2 page 1, page 2, page 1 again";
    EXPECT_EQ(fieldOf(asked[1], "ucFriendType"), "2");
    EXPECT_EQ(fieldOf(asked[2], "slStartCount"), "50");
    EXPECT_EQ(fieldOf(asked[3], "slStartCount"), "0");
    EXPECT_EQ(fieldOf(asked[3], "ucFriendType"), "2");
}

}  // namespace
