// Writing a message to a friend: the parameter the opening screen passes, and the send as the
// server gets it (the ampersand escaped, no field added, nothing sent for an empty text).

#include <gtest/gtest.h>

#include <string>

#include "common/ScreenDriver.h"
#include "game/zq/ui/social/ZQSocialSendMessageMiddleDialog.h"

namespace {

using Screen = ZQSocialSendMessageMiddleDialog;
using testing_support::fieldOf;

TEST(SendMessageParameter, ThreeItemsAndTheNameKeptWhole) {
    const std::string longName(300, 'n');
    const struct {
        std::string text;
        int receiver;
        std::string back, name;
    } cases[] = {
        {"9001:ZQSocial_FriendListMiddleDialog.xml:Guildmaster", 9001, "ZQSocial_FriendListMiddleDialog.xml",
         "Guildmaster"},
        // A name longer than any fixed buffer, and one holding the separator, stay whole.
        {"9001:back.xml:" + longName, 9001, "back.xml", longName},
        {"9001:back.xml:a:b", 9001, "back.xml", "a:b"},
        {"9001", 9001, "", ""},
        {"", 0, "", ""},
        {"x12:back.xml:n", 0, "back.xml", "n"},
        {"-5:back.xml:n", 0, "back.xml", "n"},
        {"99999999999:back.xml:n", 0, "back.xml", "n"},
    };
    for (const auto& c : cases) {
        const Screen::Parameter got = Screen::parseParameter(c.text);
        EXPECT_EQ(got.receiver, c.receiver) << c.text;
        EXPECT_EQ(got.backTarget, c.back) << c.text;
        EXPECT_EQ(got.name, c.name) << c.text;
    }
}

std::string toMessage(const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQSocial_SendMessageMiddleDialog.xml "
           "9001:ZQSocial_FriendListMiddleDialog.xml:Guildmaster\n" +
           then;
}

TEST(SendMessageScreen, AnAmpersandIsEscapedAndAddsNoField) {
    testing_support::ScreenDriver driver;
    const auto run = driver.run(toMessage("on middle_changed name=SOCIAL_MAILBOX_SENDMESSAGE +20 press 340\n"
                                          "on middle_changed name=SOCIAL_MAILBOX_SENDMESSAGE +25 type \"a&b=c\"\n"
                                          "on middle_changed name=SOCIAL_MAILBOX_SENDMESSAGE +30 return\n"
                                          "on middle_changed name=SOCIAL_MAILBOX_SENDMESSAGE +40 press 105\n"
                                          "on message_sent +20 stop\n"));
    const auto sent = run.requestsFor("message_send");
    ASSERT_EQ(sent.size(), 1u);
    // The server's log holds the text as it decoded it: the escape went over the wire and came back.
    EXPECT_EQ(fieldOf(sent[0], "wstrMessage"), "a&b=c");
    EXPECT_EQ(fieldOf(sent[0], "slFriendUniqueNumber"), "9001");
    EXPECT_EQ(fieldOf(sent[0], "ssMessageType"), "0");
    EXPECT_EQ(fieldOf(sent[0], "b"), "(absent)") << "the typed text added a field";
    EXPECT_EQ(sent[0].fields.size(), 6u) << "cmd and the five fields";
    EXPECT_NE(run.find("message_sent", {{"receiver", "9001"}, {"sent", "true"}}), nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "Your message has been sent."}}), nullptr);
}

TEST(SendMessageScreen, AnEmptyTextSendsNothingAndOpensNoPopup) {
    testing_support::ScreenDriver driver;
    const auto run = driver.run(toMessage("on middle_changed name=SOCIAL_MAILBOX_SENDMESSAGE +20 press 105\n"
                                          "on middle_changed name=SOCIAL_MAILBOX_SENDMESSAGE +60 stop\n"));
    EXPECT_TRUE(run.requestsFor("message_send").empty());
    EXPECT_EQ(run.find("message_sent"), nullptr);
}

}  // namespace
