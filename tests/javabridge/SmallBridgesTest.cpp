// The web view, the links, push and local notifications, and analytics.

#include <json/reader.h>
#include <json/value.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <sstream>

#include "BridgeFixture.h"
#include "common/TimeZoneGuard.h"
#include "engine/Clock.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "platform/CCAdjust.h"
#include "platform/PlatformLinks.h"
#include "platform/RBWebView.h"

namespace bridge_test {
namespace {

// Reports bad JSON as a failure but still returns a value, so the caller's own checks run too. A
// call that carried no text is parsed as an empty document and fails here.
Json::Value parse(const std::optional<std::string>& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text.value_or(""));
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

// --- Web view -------------------------------------------------------------------------------

using WebView = BridgeTest;

// One factor, frame width / 640, scales all four numbers, and the fraction is cut off. At 1080
// wide it is 1.6875, so x 20 gives 33.75 and is sent as 33, and height 700 gives 1181.25 and is
// sent as 1181. The frame's height plays no part: 1920 / 960 would be 2 and would turn y 100 into
// 200.
TEST_F(WebView, TheRectangleIsSentInPixelsOfTheFrame) {
    struct Case {
        float frameWidth, frameHeight;
        float x, y, width, height;
        std::vector<std::string> expected;  // x, y, width, height
    };
    // The third row shows that cutting goes toward zero, -5.5 to -5 and not -6. The last row
    // covers values no int can hold: NaN becomes 0, and infinity and the huge numbers stop at the
    // int limits, since a plain cast of them would be undefined.
    const std::vector<Case> cases = {
        {1080, 1920, 20, 100, 600, 700, {"33", "168", "1012", "1181"}},
        {720, 1280, 20, 100, 600, 700, {"22", "112", "675", "787"}},
        {640, 960, -5.5f, 0, 640, 960, {"-5", "0", "640", "960"}},
        {1080,
         1920,
         std::nanf(""),
         std::numeric_limits<float>::infinity(),
         3e30f,
         -3e30f,
         {"0", "2147483647", "2147483647", "-2147483648"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        // The frame size is shared state read when the view is shown, so it has to be set before
        // the call.
        engine::GLView::shared().setFrameSize(c.frameWidth, c.frameHeight);
        RBWebView::sharedWebView()->showWebView("https://notice.example/list?page=1", c.x, c.y, c.width,
                                                c.height);
        std::vector<JavaCall> calls = takeJava();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].channel, 36);
        Json::Value body = parse(calls[0].first);
        EXPECT_EQ(body["url"].asString(), "https://notice.example/list?page=1");
        // asString also converts JSON numbers, so this compares the values without fixing whether
        // they are sent as numbers or as strings.
        EXPECT_EQ((std::vector<std::string>{body["x"].asString(), body["y"].asString(),
                                            body["width"].asString(), body["height"].asString()}),
                  c.expected);
    }
}

// Both entry points check the link themselves: six refused links through two calls each leave
// twelve traces and send nothing. Null and empty count as refused, and so does an address without
// a scheme.
TEST_F(WebView, OnlyWebPagesAreShown) {
    RBWebView* view = RBWebView::sharedWebView();
    engine::trace::Capture capture;
    for (const char* url : std::vector<const char*>{"javascript:alert(1)", "file:///data/data/app/secret",
                                                    "intent://scan", "", nullptr, "notice.example/page"}) {
        view->showWebView(url, 0, 0, 10, 10);
        view->updateURL(url);
    }
    EXPECT_TRUE(takeJava().empty());
    EXPECT_EQ(capture.named("platform_refused").size(), 12u);

    // The scheme is matched without regard to case, and the link is passed on as it was written.
    view->updateURL("HTTP://notice.example/2");
    view->removeWebView();
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].channel, 37);
    EXPECT_EQ(calls[0].first, std::string("HTTP://notice.example/2"));
    EXPECT_EQ(calls[1].channel, 38);
}

// --- Links ----------------------------------------------------------------------------------

using Links = BridgeTest;

// The clipboard takes any text, even an empty one, while an empty web link is refused. In the two
// market calls the flag false is expected as 1 and true as 0.
TEST_F(Links, EachLinkGoesOutOnItsChannel) {
    redirectToAppStoreOrMarket("com.halvo.zq", false);
    redirectToMarket("com.halvo.zq", true);
    redirectToWeb("https://cafe.example/zq");
    redirectToCommunity("http://cafe.example/zq");
    redirectIDPWToClipBoard("player-id");
    redirectToClipBoard("");
    std::vector<JavaCall> calls = takeJava();
    // This must stop the test on a mismatch, because the loop below indexes calls by the length of
    // the expected list.
    ASSERT_EQ(calls.size(), 6u);
    const std::vector<std::tuple<int, std::string, int>> expected = {
        {4, "com.halvo.zq", 1},           {4, "com.halvo.zq", 0}, {5, "https://cafe.example/zq", 0},
        {5, "http://cafe.example/zq", 0}, {7, "player-id", 0},    {7, "", 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].channel, std::get<0>(expected[i]));
        EXPECT_EQ(calls[i].first, std::get<1>(expected[i]));
        EXPECT_EQ(calls[i].a, std::get<2>(expected[i]));
    }
}

// The id is percent-encoded before it joins the link. Sent raw, the & in the third id would end p1
// and start a second p2, and the # would turn the rest into a fragment. The link already has a
// query, so the parameters are joined with &.
TEST_F(Links, TheSupportLinkCarriesTheSocialIdAndVersionAsParameters) {
    struct Case {
        std::string socialId;
        std::string sent;
    };
    const std::string base = "https://help.example/cs/1vs1?game=zq";
    const std::vector<Case> cases = {
        {"12345", base + "&p1=12345&p2=v2.13.08"},
        {" ", base + "&p1=%20&p2=v2.13.08"},
        {"a&p2=forged#x", base + "&p1=a%26p2%3Dforged%23x&p2=v2.13.08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.socialId);
        GameContext::getCtx()->setSNSUserData(c.socialId, "token");
        redirectToHalvo(base.c_str());
        std::vector<JavaCall> calls = takeJava();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].channel, 6);
        EXPECT_EQ(calls[0].first, c.sent);
    }
}

TEST_F(Links, WebLinksThatAreNotHttpAreRefused) {
    for (const char* url :
         std::vector<const char*>{"market://details?id=x", "javascript:void(0)", "", nullptr, "httpx://a"}) {
        redirectToWeb(url);
        redirectToHalvo(url);
        redirectToHalvoCenter1vs1(url);
    }
    EXPECT_TRUE(takeJava().empty());
}

// --- Push and local notifications -----------------------------------------------------------

using Push = BridgeTest;

// The title holds quotes, a backslash and Hangul, and the message ends in characters that would
// close the string, object and array early if they were not escaped. The 5000 letters before them
// would show a text cut off by a fixed buffer.
TEST_F(Push, ALocalNotificationIsAJsonArrayWhoseTextsSurviveWhole) {
    const std::string title = "Stamina \"full\" \\o/ 가득";
    const std::string message = std::string(5000, 'm') + "\"}]";
    CCPNS::sharedPNS()->add(3000007, 600, "ticker", title.c_str(), message.c_str());
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 23);
    // The id and the delay travel as the two numbers of the call, outside the JSON.
    EXPECT_EQ(calls[0].a, 3000007);
    EXPECT_EQ(calls[0].b, 600);
    Json::Value body = parse(calls[0].first);
    ASSERT_TRUE(body.isArray());
    ASSERT_EQ(body.size(), 1u);
    // getMemberNames returns the keys sorted, so this demands exactly these three keys whatever
    // order they were written in.
    EXPECT_EQ(body[0].getMemberNames(), (std::vector<std::string>{"message", "ticker", "title"}));
    EXPECT_EQ(body[0]["ticker"].asString(), "ticker");
    EXPECT_EQ(body[0]["title"].asString(), title);
    EXPECT_EQ(body[0]["message"].asString(), message);
}

// One missing text is enough to drop the whole notification, and remove accepts only ids above
// zero. Everything up to the first check must leave the record empty, so the single call found
// later belongs to the last remove.
TEST_F(Push, NotificationsWithMissingTextsOrNoIdSendNothing) {
    CCPNS* pns = CCPNS::sharedPNS();
    pns->add(1, 10, nullptr, "t", "m");
    pns->add(1, 10, "k", nullptr, "m");
    pns->add(1, 10, "k", "t", nullptr);
    pns->remove(0);
    pns->remove(-4);
    EXPECT_TRUE(takeJava().empty());
    pns->remove(2000001);
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 24);
    EXPECT_EQ(calls[0].a, 2000001);
}

// The player here is 500. A message is kept when its owner is "0", matches the player, or is null
// or not a number. Leading space is skipped, so " 500" matches, while "-1" is a real number for
// somebody else and is dropped.
TEST_F(Push, AMessageForAnotherPlayerOfTheDeviceIsDropped) {
    struct Case {
        const char* owner;
        bool kept;
    };
    const std::vector<Case> cases = {{"0", true},   {"500", true},  {"501", false}, {nullptr, true},
                                     {"abc", true}, {" 500", true}, {"-1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.owner));
        // Each round starts with a new object, so the message and state of the round before cannot
        // pass for this one's.
        CCPNS::end();
        CCPNS* pns = CCPNS::sharedPNS();
        pns->setOwner(500);
        pns->setPushMessage("earlier", "0", 1);
        pns->setPushMessage("news", c.owner, 3);
        EXPECT_EQ(pns->getPushMessage(), c.kept ? "news" : "earlier");
        // A dropped message leaves the earlier text in place but sets the state to 0, although the
        // earlier message came with state 1.
        EXPECT_EQ(pns->getPushState(), c.kept ? 3 : 0);
    }
}

// The scene and the state decide together. In the main menu, or with state 0 elsewhere, the
// message goes to the registered screen, and to nobody if there is none. With another state
// outside the main menu it goes to Java, even when a screen is registered.
TEST_F(Push, AReceivedMessageIsShownByTheMainMenuOrHandedBackToJava) {
    struct Case {
        int scene;
        int state;
        bool registered;
        bool toScreen;
        bool toJava;
    };
    const std::vector<Case> cases = {
        {kSceneMainMenu, 1, true, true, false}, {kSceneMainMenu, 1, false, false, false},
        {kSceneInit, 1, true, false, true},     {kSceneInit, 0, true, true, false},
        {kSceneInit, 0, false, false, false},   {kSceneBattle, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + " state " + std::to_string(c.state));
        // Ending the object also drops the callback of the round before, which the unregistered
        // cases depend on.
        CCPNS::end();
        GameContext::getCtx()->CreateScene(c.scene);
        auto menu = screen("menu");
        CCPNS* pns = CCPNS::sharedPNS();
        if (c.registered)
            pns->setPushMessageCallback(menu.get(), pushmessage_selector(Screen::onPushMessage));
        pns->setPushMessage("guild war starts", "0", c.state);
        pns->showPushPopup();
        std::vector<std::string> answers = takeAnswers();
        std::vector<JavaCall> calls = takeJava();
        EXPECT_EQ(answers.size(), c.toScreen ? 1u : 0u);
        if (c.toScreen && !answers.empty()) {
            EXPECT_EQ(answers[0], "menu.push(null,null,\"guild war starts\")");
        }
        ASSERT_EQ(calls.size(), c.toJava ? 1u : 0u);
        if (c.toJava) {
            EXPECT_EQ(calls[0].first, std::string("guild war starts"));
        }
        // Showing a message does not use it up: the text can still be read afterwards, wherever it
        // went.
        EXPECT_EQ(pns->getPushMessage(), "guild war starts");
    }
}

// Covers both a message that was never set and one set to an empty text. A screen is registered,
// so silence cannot be put down to a missing receiver.
TEST_F(Push, AnEmptyMessageShowsNothing) {
    auto menu = screen("menu");
    CCPNS* pns = CCPNS::sharedPNS();
    pns->setPushMessageCallback(menu.get(), pushmessage_selector(Screen::onPushMessage));
    pns->showPushPopup();
    pns->setPushMessage("", "0", 1);
    pns->showPushPopup();
    EXPECT_TRUE(takeAnswers().empty());
    EXPECT_TRUE(takeJava().empty());
}

// Registering takes one reference on the screen and registering null gives it back. Without that
// release the screen would outlive its use, and without the reference the callback could point at
// a destroyed screen.
TEST_F(Push, TheMessageScreenIsHeldOnlyWhileRegistered) {
    auto menu = screen("menu");
    const unsigned before = menu->referenceCount();
    CCPNS* pns = CCPNS::sharedPNS();
    pns->setPushMessageCallback(menu.get(), pushmessage_selector(Screen::onPushMessage));
    EXPECT_EQ(menu->referenceCount(), before + 1);
    pns->setPushMessageCallback(nullptr, nullptr);
    EXPECT_EQ(menu->referenceCount(), before);
    // In the main menu a registered screen would get the message, so the empty answer below proves
    // the callback is really gone.
    GameContext::getCtx()->CreateScene(kSceneMainMenu);
    pns->setPushMessage("hello", "0", 1);
    pns->showPushPopup();
    EXPECT_TRUE(takeAnswers().empty());
}

// A request stores the screen and its callback, and the first result uses them up. The second
// result, (1,1), finds nobody waiting and is ignored, until getPushValue registers the screen
// again for (0,1). The reference count returns to its start, so each answer also releases the
// screen.
TEST_F(Push, ThePushSwitchesAnswerTheWaitingScreenOnce) {
    auto option = screen("option");
    const unsigned before = option->referenceCount();
    CCPNS* pns = CCPNS::sharedPNS();
    pns->setPushValue(option.get(), pushvalue_selector(Screen::onPushValue), 1, 0);
    pns->resultPushValue(1, 0);
    pns->resultPushValue(1, 1);
    pns->getPushValue(option.get(), pushvalue_selector(Screen::onPushValue));
    pns->resultPushValue(0, 1);
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"option.switches(1,0)", "option.switches(0,1)"}));
    EXPECT_EQ(option->referenceCount(), before);
    std::vector<JavaCall> calls = takeJava();
    // Only the two requests send something to Java; the results come from there and are not
    // echoed.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].channel, 20);
    EXPECT_EQ(calls[0].a, 1);
    EXPECT_EQ(calls[0].b, 0);
    EXPECT_EQ(calls[1].channel, 21);
}

TEST_F(Push, RegistrationAndQuittingSendTheirChannels) {
    CCPNS::sharedPNS()->registerGCMToken();
    CCPNS::sharedPNS()->finishApp();
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].channel, 18);
    EXPECT_EQ(calls[1].channel, 41);
}

// --- Analytics ------------------------------------------------------------------------------

class Analytics : public BridgeTest {
 protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The once-a-day events depend on local midnight, so the zone is fixed and the tests do
        // not vary with the machine they run on.
        zone_.emplace("Asia/Seoul");
        engine::UserDefault& settings = engine::UserDefault::instance();
        // These settings hold the day each event was last sent. A value left by another test could
        // hold back the first send of the day.
        for (const char* key :
             {CCAdjust::kDailyPayUserKey, CCAdjust::kGachaDailyKey, CCAdjust::kGacha11DailyKey})
            settings.remove(key);
        GameContext::getCtx()->setPublisher(1);
    }
    // Undoes the set-up in reverse order, with the base fixture last. The clock is shared, so a
    // wall time left in March 2026 would carry over into later tests.
    void TearDown() override {
        zone_.reset();
        engine::Clock::instance().reset();
        engine::Clock::instance().setWallStart(0);
        BridgeTest::TearDown();
    }

    // Sets the clock's wall time to a UTC instant.
    static void setWallTime(int year, int month, int day, int hour, int minute, int second) {
        // tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2. The
        // zeroed start leaves the other fields defined.
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        utc.tm_min = minute;
        utc.tm_sec = second;
        // Resetting first drops the time added by advance, so the wall time is exactly the given
        // instant. timegm reads the fields as UTC; mktime would take them as Seoul time and land
        // nine hours off.
        engine::Clock::instance().reset();
        engine::Clock::instance().setWallStart(timegm(&utc));
    }

    // Empties the record and writes each call as channel:token, such as 44:a12e01, so one
    // comparison checks both. It reads the text without a check, so it suits only calls that carry
    // one.
    std::vector<std::string> sentTokens() {
        std::vector<std::string> tokens;
        for (const JavaCall& call : takeJava())
            tokens.push_back(std::to_string(call.channel) + ":" + *call.first);
        return tokens;
    }

    // Optional because the zone is entered in SetUp and has to be left in TearDown, before the
    // object itself is destroyed.
    std::optional<testing_support::TimeZoneGuard> zone_;
};

TEST_F(Analytics, AOnceADayEventIsSentOncePerLocalDayAndAgainAfterMidnight) {
    // 23:58:30 in Seoul (UTC+9) on 10 March.
    setWallTime(2026, 3, 10, 14, 58, 30);
    CCAdjust* adjust = CCAdjust::shareds_psharedAdjust();
    adjust->send_ADJUST_DAILYPAYUSER_UNIQUE();
    adjust->send_ADJUST_DAILYPAYUSER_UNIQUE();
    // Each event remembers its own day, so the daily payer event just sent does not hold this one
    // back.
    adjust->send_ADJUST_GACHA_SOULSTAR_UNIQUE();
    EXPECT_EQ(sentTokens(), (std::vector<std::string>{"44:a12e01", "44:a12e06"}));

    engine::Clock::instance().advance(60);  // 23:59:30: still the same local day
    adjust->send_ADJUST_DAILYPAYUSER_UNIQUE();
    EXPECT_TRUE(sentTokens().empty());

    engine::Clock::instance().advance(60);  // 00:00:30 on 11 March
    adjust->send_ADJUST_DAILYPAYUSER_UNIQUE();
    adjust->send_ADJUST_DAILYPAYUSER_UNIQUE();
    adjust->send_ADJUST_GACHA11_SOULSTAR_UNIQUE();
    EXPECT_EQ(sentTokens(), (std::vector<std::string>{"44:a12e01", "44:a12e07"}));
    // What is stored is the start of the local day in seconds, here 1773154800, which still fits
    // an int.
    EXPECT_EQ(engine::UserDefault::instance().getInteger(CCAdjust::kDailyPayUserKey),
              static_cast<int>(CCAdjust::getDayByTimeStamp()));
}

// Midnight of 10 March in UTC would be 1773100800, nine hours later than the value expected here,
// so a day counted in UTC fails. The 120 seconds lead to 00:00:30, which moves the result by one
// whole day of 86400 seconds.
TEST_F(Analytics, TheDayIsLocalMidnightInTheProcessTimeZone) {
    setWallTime(2026, 3, 10, 14, 58, 30);                  // 23:58:30 in Seoul
    EXPECT_EQ(CCAdjust::getDayByTimeStamp(), 1773068400);  // 2026-03-10 00:00 +09:00
    engine::Clock::instance().advance(120);
    EXPECT_EQ(CCAdjust::getDayByTimeStamp(), 1773068400 + 86400);
}

// Publisher and platform together choose the table. Publisher 7 has none, so there is no token and
// the send is silently skipped.
TEST_F(Analytics, TokensComeFromTheTableOfThePublisherAndPlatform) {
    struct Case {
        int publisher;
        bool senderBound;
        std::optional<std::string> loginToken;
    };
    const std::vector<Case> cases = {
        {1, true, "a12e00"},  // the store platform answers 2
        {0, true, "a02e00"},
        {7, true, std::nullopt},
        {1, false, std::nullopt},  // unbound: no platform
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("publisher " + std::to_string(c.publisher));
        GameContext::getCtx()->setPublisher(c.publisher);
        // The platform is learned by asking through the bound sender, so without one even
        // publisher 1 finds no table.
        GameContext::getCtx()->bindXXOSFuncPtr(c.senderBound ? &sendJavaEvent : nullptr);
        EXPECT_EQ(CCAdjust::shareds_psharedAdjust()->getEventKey(ADJUST_LOGIN), c.loginToken);
        CCAdjust::shareds_psharedAdjust()->send_ADJUST_LOGIN();
        EXPECT_EQ(sentTokens().size(), c.loginToken && c.senderBound ? 1u : 0u);
    }
}

// The setting's name ends in publisher 1 and platform 2, and a token's place in the list is its
// event's number. The blank second entry keeps its place, so ADJUST_FIRSTPAY still finds tok002 at
// index 2, but counts as no token. ADJUST_SIGNUP lies beyond the end and has none either.
TEST_F(Analytics, TokenTablesAreSettings) {
    ASSERT_TRUE(BuildSettings::instance().loadText("adjust_tokens_1_2 = tok000, ,tok002\n", "test.conf"));
    CCAdjust* adjust = CCAdjust::shareds_psharedAdjust();
    EXPECT_EQ(adjust->getEventKey(ADJUST_LOGIN), std::optional<std::string>("tok000"));
    EXPECT_EQ(adjust->getEventKey(ADJUST_DAILYPAYUSER_UNIQUE), std::nullopt);
    EXPECT_EQ(adjust->getEventKey(ADJUST_FIRSTPAY), std::optional<std::string>("tok002"));
    EXPECT_EQ(adjust->getEventKey(ADJUST_SIGNUP), std::nullopt);
    adjust->send_ADJUST_FIRSTPAY();
    adjust->send_ADJUST_SIGNUP();
    EXPECT_EQ(sentTokens(), (std::vector<std::string>{"44:tok002"}));
}

// Guards against a send operation wired to another event's token. The gaps in the list, 01, 06 and
// 07, belong to the once-a-day events, and 13 is the purchase event, which uses a channel of its
// own.
TEST_F(Analytics, EachSendOperationSendsItsEventsToken) {
    CCAdjust* a = CCAdjust::shareds_psharedAdjust();
    a->send_ADJUST_LOGIN();
    a->send_ADJUST_FIRSTPAY();
    a->send_ADJUST_DAILYPAYUSER();
    a->send_ADJUST_GACHA_SOULSTAR();
    a->send_ADJUST_GACHA11_SOULSTAR();
    a->send_ADJUST_TREASURE();
    a->send_ADJUST_CHARGE_PVE_STAMINA();
    a->send_ADJUST_CHARGE_PVP_STAMINA();
    a->send_ADJUST_GAMEMONEY();
    a->send_ADJUST_SIGNUP();
    EXPECT_EQ(sentTokens(),
              (std::vector<std::string>{"44:a12e00", "44:a12e02", "44:a12e03", "44:a12e04", "44:a12e05",
                                        "44:a12e08", "44:a12e09", "44:a12e10", "44:a12e11", "44:a12e12"}));
}

// The price travels as an int: 4.99 is cut to 4, NaN becomes 0 and 1e12 stops at 2147483647. An
// odd price changes only the number; the event is still sent, hence three calls.
TEST_F(Analytics, ARevenueEventCarriesTheIntegerPartOfThePrice) {
    CCAdjust* adjust = CCAdjust::shareds_psharedAdjust();
    adjust->send_ADJUST_PURCHASE_PRICE(4.99);
    adjust->send_ADJUST_PURCHASE_PRICE(std::nan(""));
    adjust->send_ADJUST_PURCHASE_PRICE(1e12);
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 3u);
    for (const JavaCall& call : calls) {
        EXPECT_EQ(call.channel, 45);
        EXPECT_EQ(call.first, std::string("a12e13"));
    }
    EXPECT_EQ(calls[0].a, 4);
    EXPECT_EQ(calls[1].a, 0);
    EXPECT_EQ(calls[2].a, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace bridge_test
