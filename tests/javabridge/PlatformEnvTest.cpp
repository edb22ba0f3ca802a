// The bridges reach the game only through the env handed to them: a recording env stands in for
// the whole game, and the context hands its own env in and takes it back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/zq/GameContext.h"
#include "platform/CCKakao.h"
#include "platform/CCPNS.h"
#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"
#include "platform/PlatformLinks.h"
#include "platform/Timer.h"

namespace {

struct SentEvent {
    int channel;
    std::string text;
};

// Keeps the channel and first text of an event and drops the two numbers and the second text. A
// null text is stored as an empty one, because building a std::string from null is undefined, so
// tests here cannot tell the two apart.
class RecordingEnv : public PlatformEnv {
 public:
    int sendJavaEvent(int channel, const char* text, int, int, const char*) override {
        sent.push_back({channel, text ? text : ""});
        return 0;
    }
    int publisher() const override { return 1; }
    bool inMainMenu() const override { return mainMenu; }
    std::string socialAccountId() const override { return "acct 7"; }
    std::string gameText(const std::string& key) const override { return key == "PM" ? "afternoon" : key; }

    bool mainMenu = false;
    std::vector<SentEvent> sent;
};

class PlatformEnvTest : public ::testing::Test {
 protected:
    // A context left by an earlier test is removed before the recorder goes in, because a context
    // takes its own env back when it is removed.
    void SetUp() override {
        GameContext::removeCtx();
        PlatformEnv::use(&env_);
    }
    // The recorder is a member of the fixture and dies with it, so the pointer must be withdrawn
    // here. Ending both bridges keeps a message or callback from reaching the next test.
    void TearDown() override {
        PlatformEnv::use(nullptr);
        CCKakao::end();
        CCPNS::end();
    }
    RecordingEnv env_;
};

TEST_F(PlatformEnvTest, BridgesSendThroughTheHandedInEnvWithItsFacts) {
    CCKakao::sharedKKO()->kkologin(nullptr, nullptr);
    redirectToHalvo("https://help.example/cs?game=zq");
    // 13:00 becomes 01:00, and the word before it comes from the env, whose gameText turns the key
    // "PM" into "afternoon".
    const std::string afternoon = Timer::converttime_t2String_OnlyTime_AMPM(Timer::makeTime(0, 0, 0, 13, 0, 0));

    ASSERT_EQ(env_.sent.size(), 2u);
    EXPECT_EQ(env_.sent[0].channel, JavaChannel::kKakaoLogin);
    EXPECT_EQ(env_.sent[1].channel, JavaChannel::kSupportPage);
    // The parameters must start right after the link, at position 31, and the space in "acct 7"
    // must arrive as %20.
    EXPECT_EQ(env_.sent[1].text.find("&p1=acct%207&"), std::string("https://help.example/cs?game=zq").size());
    EXPECT_EQ(afternoon, "afternoon 01:00");
}

TEST_F(PlatformEnvTest, APushMessageOutsideTheMainMenuGoesBackToJava) {
    CCPNS* push = CCPNS::sharedPNS();
    // Both rounds use the same push object, so the record is cleared and the message set again in
    // each.
    for (bool mainMenu : {false, true}) {
        SCOPED_TRACE(mainMenu ? "main menu" : "elsewhere");
        env_.sent.clear();
        env_.mainMenu = mainMenu;
        push->setPushMessage("hello", "0", 1);
        push->showPushPopup();
        if (mainMenu) {
            EXPECT_TRUE(env_.sent.empty());
        } else {
            ASSERT_EQ(env_.sent.size(), 1u);
            EXPECT_EQ(env_.sent[0].channel, JavaChannel::kShowPushMessage);
            EXPECT_EQ(env_.sent[0].text, "hello");
        }
    }
}

TEST_F(PlatformEnvTest, TheContextIsTheEnvWhileItExists) {
    // With the recorder withdrawn and no context made yet, the fallback env answers, and it
    // reports -1 for a send.
    PlatformEnv::use(nullptr);
    EXPECT_EQ(PlatformEnv::current().sendJavaEvent(JavaChannel::kKakaoLogin, "", 0, 0, ""), -1)
        << "before the game starts nothing is sent";

    GameContext* context = GameContext::getCtx();
    context->setPublisher(1);
    context->setSNSUserData("player-1", "token");
    EXPECT_EQ(PlatformEnv::current().publisher(), 1);
    EXPECT_EQ(PlatformEnv::current().socialAccountId(), "player-1");
    EXPECT_EQ(PlatformEnv::current().sendJavaEvent(JavaChannel::kKakaoLogin, "", 0, 0, ""), -1)
        << "no sender bound yet";

    // Removing the context brings the fallback back, whose facts are publisher 0 and a single
    // space as the account id.
    GameContext::removeCtx();
    EXPECT_EQ(PlatformEnv::current().publisher(), 0);
    EXPECT_EQ(PlatformEnv::current().socialAccountId(), " ");
}

}  // namespace
