// The mailbox as a player meets it on the development world (player 10001 signed in with Kakao):
// one gift collected credits its kind within its cap and says so, a card gift joins its list,
// an old received gift is not listed, and the advertising popup keeps to its sound forms (only a
// picture saved under a plain name, only a web link opened).

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ScreenDriver.h"
#include "devserver/world/GameWorld.h"

namespace {

namespace fs = std::filesystem;

// Builds the opening of a script: the road to the home screen, the mailbox opened at the banners
// step, then a press of 45108 once tab 0 is listed. The lines in `then` wait for tab 1, which that
// press brings up, and have to include a stop.
std::string toGifts(const std::string& then) {
    return testing_support::kakaoHomeRoad() +
           "on home_chain step=banners +30 middle ZQSocial_MailBoxMiddleDialog.xml\n"
           "on mailbox_list tab=0 +5 press 45108\n" +
           then;
}

// The test framework builds a new fixture for every test, so options and folder start fresh.
// Within one test the loops reuse the same driver and change only its world between runs.
class MailboxScreenTest : public ::testing::Test {
 protected:
    void SetUp() override { driver.options().publisher = 1; }

    // A copy of the sample world whose new-account mailbox holds gifts, the player holding shields
    // and card slots as given.
    void useGifts(const Json::Value& gifts, int shields = 2, int slots = 80) {
        // The target is emptied first because copy_file fails when the file is already there, and
        // a loop calls this once per case. Only the top level is copied and copy_file does not
        // take a directory, so the sample folder must stay flat.
        const fs::path from = devserver::GameWorld::defaultDataDir();
        const fs::path to = driver.folder().path() / "world";
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), to / entry.path().filename());
        Json::Value player;
        {
            // The inner block closes the input before the same file is truncated for writing
            // below. The fatal assertion can stand here only because the function returns void.
            std::ifstream in(to / "player-10001.json");
            ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &player, nullptr));
        }
        // A reference into `player`, so the edits below land in the document that is written back.
        // Gifts go into the mailbox_welcome reply, while shields and card slots sit in two
        // different parts of loadplayerinfo.
        Json::Value& replies = player["replies"];
        replies["mailbox_welcome"]["gifts"] = gifts;
        replies["loadplayerinfo"]["pvpinfo"]["ssShieldItem"] = shields;
        replies["loadplayerinfo"]["userinfo"]["ssAvatarSlotMax"] = slots;
        // The unnamed stream is destroyed at the end of this statement, so the file is complete
        // before a run can read it.
        std::ofstream(to / "player-10001.json", std::ios::trunc) << player.toStyledString();
        // Takes effect for the runs that follow, so useGifts has to come before driver.run.
        driver.options().world = to.string();
    }

    // The defaults describe a gift not yet received and one day old. Age is given in days instead
    // of as a date, so the data does not depend on the day the test runs.
    static Json::Value gift(int number, int kind, int param, int received = 0, int ageDays = 1) {
        Json::Value g;
        g["slGiftUniqueNumber"] = number;
        g["ssGiftType"] = 1;
        g["ucParamType"] = kind;
        g["slGiftParam"] = param;
        g["ucGiftReceive"] = received;
        g["ageDays"] = ageDays;
        return g;
    }

    // Starting from arrayValue keeps an empty list an array; a default Json::Value would be
    // written as null.
    static Json::Value listOf(std::initializer_list<Json::Value> gifts) {
        Json::Value list(Json::arrayValue);
        for (const Json::Value& g : gifts) list.append(g);
        return list;
    }

    testing_support::ScreenDriver driver;
};

// Each case ends at the cap or below it: 248500 + 500 = 249000 fits, 29990 + 50 = 30040 is cut to
// 30000, and 3190 + 20 = 3210 is cut to 3200. The 248500 is not set by useGifts; it comes from the
// copied sample player, so changing that file changes this row.
TEST_F(MailboxScreenTest, OneGiftCreditsItsKindWithinItsCapAndSaysSo) {
    const struct {
        int kind, param, shields, slots;
        const char* before;
        const char* after;
        const char* shown;
    } cases[] = {
        {2, 500, 2, 80, "248500", "249000", "You received 500 game money."},
        {9, 50, 29990, 80, "29990", "30000", "You can hold 30000 shields at most; the rest of the gift is lost."},
        {10, 20, 2, 3190, "3190", "3200", "You can have 3200 card slots at most; the rest of the gift is lost."},
    };
    for (const auto& c : cases) {
        useGifts(listOf({gift(1, c.kind, c.param)}), c.shields, c.slots);
        const auto run = driver.run(toGifts("on mailbox_list tab=1 +5 press 1000\n"
                                            "on mailbox_gift_received +5 stop\n"));
        EXPECT_NE(run.find("mailbox_gift_received",
                           {{"kind", std::to_string(c.kind)}, {"before", c.before}, {"after", c.after}}),
                  nullptr)
            << c.kind;
        // std::find compares whole strings, so the popup text must match to the last character.
        const auto texts = run.popupTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << c.kind;
        // One press must lead to exactly one request, also when part of the gift is lost to the
        // cap.
        EXPECT_EQ(run.requestsFor("gift_receive").size(), 1u);
    }
}

// For kind 3 the parameter is a card number, so gift(1, 3, 3) must be reported as card 3. Of the
// three gifts put in, two entries remain: the new one and the one received 3 days ago.
TEST_F(MailboxScreenTest, ACardGiftJoinsItsListAndAnOldReceivedGiftIsNotListed) {
    // Gift 2 was received 15 days ago; gift 3, received 3 days ago, stays listed without a button.
    useGifts(listOf({gift(1, 3, 3), gift(2, 2, 100, 1, 15), gift(3, 2, 100, 1, 3)}));
    const auto run = driver.run(toGifts("on mailbox_list tab=1 +5 press 1000\n"
                                        "on mailbox_gift_received +5 stop\n"));
    EXPECT_NE(run.find("mailbox_list", {{"tab", "1"}, {"entries", "2"}, {"rows", "2"}}), nullptr);
    EXPECT_NE(run.find("mailbox_gift_received", {{"kind", "3"}, {"card", "3"}}), nullptr);
}

TEST_F(MailboxScreenTest, ALongTouchOnAGiftCardShowsTheCardOfItsKind) {
    // A character, a strategy and a material card.
    for (const int card : {3, 2001, 6001}) {
        // The kind stays 3 in every round and only the parameter changes, so the card shown can
        // only follow from the parameter.
        useGifts(listOf({gift(1, 3, card)}));
        // The drag begins and ends on the same point, so the touch is held in place and does not
        // scroll the list. The later stop leaves time for the card to be prepared and shown.
        const auto run = driver.run(toGifts("on mailbox_list tab=1 +10 drag 222 692 222 692 50\n"
                                            "on mailbox_list tab=1 +70 stop\n"));
        EXPECT_NE(run.find("card_rebaked", {{"card", std::to_string(card)}}), nullptr) << card;
        EXPECT_NE(run.find("card_popup_ready"), nullptr) << card;
    }
}

// Kind 12 still produces the received event, but with 0 before and 0 after. The layout name is
// compared as spelled here, so keep the spelling in step with the event.
TEST_F(MailboxScreenTest, AGiftOfAnUnknownKindOpensAPopupWithoutTextAndChangesNothing) {
    useGifts(listOf({gift(1, 12, 500)}));
    const auto run = driver.run(toGifts("on mailbox_list tab=1 +5 press 1000\n"
                                        "on mailbox_gift_received +5 stop\n"));
    EXPECT_NE(run.find("mailbox_gift_received", {{"kind", "12"}, {"before", "0"}, {"after", "0"}}), nullptr);
    EXPECT_NE(run.find("popup_opened", {{"layout", "ZQDefualtPopup.xml"}}), nullptr);
}

// The only gift is already received, and at one day old it is still recent. Press 45112 reports
// through mailbox_gifts_received, a different event from the single gift's mailbox_gift_received,
// so the stop line must wait for the plural name.
TEST_F(MailboxScreenTest, CollectingNothingSaysSo) {
    useGifts(listOf({gift(1, 2, 100, 1, 1)}));
    const auto run = driver.run(toGifts("on mailbox_list tab=1 +5 press 45112\n"
                                        "on mailbox_gifts_received +5 stop\n"));
    const auto texts = run.popupTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "There was nothing to receive."), texts.end());
}

TEST_F(MailboxScreenTest, TheAdvertisingPopupSavesOnlyPicturesUnderPlainNamesAndOpensOnlyWebLinks) {
    const struct {
        const char* picture;
        const char* link;
        bool shown;
        bool opened;
        const char* refusal;
    } cases[] = {
        {"ZQ/Image/advertise/ZQ_Advertise_1.jpg", "https://a.b/c", true, true, ""},
        {"ZQ/Image/advertise/ZQ_Advertise_1.jpg", "javascript:alert(1)", true, false, ""},
        // A body that is no picture, a name that climbs, an address ending in "/": nothing saved,
        // the popup stays on its loading animation.
        {"patchlist.xml", "https://a.b/c", false, false, "not a picture"},
        {"ZQ/Image/advertise/..", "https://a.b/c", false, false, ""},
        {"ZQ/Image/advertise/", "https://a.b/c", false, false, ""},
    };
    for (const auto& c : cases) {
        // gift() fills in type 1, which is overwritten with 100 on the next line; the picture,
        // link and coupon are fields that ordinary gifts here do not carry.
        Json::Value advert = gift(8, 100, 0, 0, 0);
        advert["ssGiftType"] = 100;
        advert["strAdvertiseURL"] = c.picture;
        advert["strAdvertiseLinkURL"] = c.link;
        advert["strRewardCoupon"] = "CODE";
        useGifts(listOf({advert}));
        // The last line ends the run at a fixed point. Without it, cases whose popup never reports
        // itself shown would wait for an event that does not come.
        const auto run = driver.run(toGifts("on mailbox_list tab=1 +5 press 2000\n"
                                            "on mailbox_advertise_shown +5 tap 540 700\n"
                                            "on mailbox_advertise_link +5 stop\n"
                                            "@1500 stop\n"));
        EXPECT_EQ(run.find("mailbox_advertise_shown") != nullptr, c.shown) << c.picture;
        // The last three cases carry a good web link and still expect no opening, because the link
        // is tapped only after the popup has been shown. Channel 36 must be called exactly when
        // the link is reported opened.
        EXPECT_EQ(run.find("mailbox_advertise_link", {{"opened", "true"}}) != nullptr, c.opened) << c.link;
        EXPECT_EQ(run.find("java_channel", {{"channel", "36"}}) != nullptr, c.opened) << c.link;
        // Only a case that names a reason checks for the refusal event; the others check the
        // outcome alone.
        if (*c.refusal) {
            EXPECT_NE(run.find("picture_download_refused", {{"reason", c.refusal}}), nullptr) << c.picture;
        }
        if (c.shown) continue;
        // A run may save other pictures on its way to the mailbox, so only addresses containing
        // "advertise" count against it.
        for (const Json::Value& saved : run.events("picture_download_saved"))
            EXPECT_EQ(saved["url"].asString().find("advertise"), std::string::npos) << saved["url"].asString();
    }
}

// The new account's welcome mail: messages 1 to 4, then the news 5 (a new card's boast), 6 (an
// answer of kind 2) and 7 (a boast of a kind the point table lacks).
std::string toMessages(const std::string& then) {
    // Stays on tab 0, where the messages are. The tests below do not call useGifts, so they depend
    // on the mail in the unchanged sample world.
    return testing_support::kakaoHomeRoad() +
           "on home_chain step=banners +30 middle ZQSocial_MailBoxMiddleDialog.xml\n" + then;
}

// Slots count from 0: after everything is selected, press 1 unchecks slot 1, which holds message
// 2, and 45114 removes messages 1, 3 and 4. The three offsets count from the same event, so their
// order is what makes the uncheck come before the removal.
TEST(MailboxMessages, SelectAllThenOneUncheckedRemovesTheOthersInSlotOrder) {
    testing_support::ScreenDriver driver;
    driver.options().publisher = 1;
    const auto run = driver.run(toMessages("on mailbox_list tab=0 +5 press 45110\n"
                                           "on mailbox_list tab=0 +10 press 1\n"
                                           "on mailbox_list tab=0 +15 press 45114\n"
                                           "on mailbox_list tab=0 entries=1 +5 stop\n"));
    const auto removed = run.requestsFor("message_multi_remove");
    // A fatal check, since removed[0] would be read out of range if nothing was sent.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(testing_support::fieldOf(removed[0], "strMessageUniqueNumberList"), "1:3:4");
    EXPECT_NE(run.find("mailbox_list", {{"tab", "0"}, {"entries", "1"}}), nullptr);
}

TEST(MailboxMessages, AMessageIsAnsweredOnTheSendMessageScreen) {
    testing_support::ScreenDriver driver;
    driver.options().publisher = 1;
    const auto run = driver.run(toMessages("on mailbox_list tab=0 +5 press 4000\n"
                                           "on middle_changed name=SOCIAL_MAILBOX_SENDMESSAGE +5 stop\n"));
    EXPECT_NE(run.find("middle_changed", {{"name", "SOCIAL_MAILBOX_SENDMESSAGE"}}), nullptr);
}

TEST(MailboxNews, ABoastIsAnsweredAnAnswerCollectedAndAnUnknownKindDeleted) {
    testing_support::ScreenDriver driver;
    driver.options().publisher = 1;
    // Each press waits for the list to shrink from 3 to 2 to 1, so it acts on the entry then
    // standing first: message 5, then 6, then 7. Pressing sooner would hit the list before the
    // previous entry is gone.
    const auto run = driver.run(toMessages("on mailbox_list tab=0 +5 press 45109\n"
                                           "on mailbox_list tab=2 entries=3 +5 press 5000\n"
                                           "on mailbox_list tab=2 entries=2 +5 press 1000\n"
                                           "on mailbox_list tab=2 entries=1 +5 press 3000\n"
                                           "on mailbox_list tab=2 entries=0 +5 stop\n"));
    // Answering the boast and collecting the answer both go out as receive_showoff, in that order.
    // The unknown kind goes through message_remove instead, and reply_showoff is not used at all.
    const auto collected = run.requestsFor("receive_showoff");
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(testing_support::fieldOf(collected[0], "slMessageUniqueNumber"), "5");
    EXPECT_EQ(testing_support::fieldOf(collected[1], "slMessageUniqueNumber"), "6");
    const auto deleted = run.requestsFor("message_remove");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(testing_support::fieldOf(deleted[0], "slMessageUniqueNumber"), "7");
    EXPECT_TRUE(run.requestsFor("reply_showoff").empty());
}

}  // namespace
