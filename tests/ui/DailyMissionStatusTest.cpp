// The global receiver's daily-mission status replies: each posts its notification with the
// receiver when it stored the reply and with null when the reply failed its check or was refused,
// and a failed reply changes no stored state (except today's list, emptied first).

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "UiFixture.h"
#include "engine/NotificationCenter.h"
#include "manager/DailyMissionState.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCHttpData.h"

using ui_test::UiTest;

namespace {

// Puts a table of good and failing replies through six status methods of the shared receiver, then
// checks what was posted and what DailyMissionState still holds. A Kind pairs a method with the
// notification it must post, the fixture's answer() builds a reply and calls that method, and
// Observer notes the number of posts and the last object. Receiver and state outlive a single
// test, so the fixture clears the handler and the state before each one.
class Observer : public engine::Ref {
 public:
    void notified(engine::Ref* object) {
        ++count;
        last = object;
    }
    int count = 0;
    engine::Ref* last = nullptr;
};

using ReplyMethod = void (CGlobalPacketReceiver::*)(CCHttpData*);

struct Kind {
    const char* notification;
    ReplyMethod method;
};

// Both tests loop over this table, so a row added here is checked for its posts and for its effect
// on the stored state.
const Kind kKinds[] = {
    {"nc_res_quest_goal_status_get", &CGlobalPacketReceiver::res_Quest_Goal_StatusGet},
    {"nc_res_quest_status_get_today", &CGlobalPacketReceiver::res_QuestStatusGet_Today},
    {"nc_res_quest_status_get_1on1", &CGlobalPacketReceiver::res_QuestStatusGet_1ON1},
    {"nc_res_goal_status_get_3try", &CGlobalPacketReceiver::res_GoalStatusGet_3Try},
    {"nc_res_goal_status_get_attend", &CGlobalPacketReceiver::res_GoalStatusGet_Attend},
    {"nc_res_goal_status_get_rank_n_clear", &CGlobalPacketReceiver::res_GoalStatusGet_RankNClear},
};

class DailyMissionStatusTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        DailyMissionState::reset();
        receiver_ = CGlobalPacketReceiver::sharedReceiver();
        receiver_->setErrorHandler(nullptr, engine::MenuCallback(), nullptr);
    }
    void TearDown() override {
        DailyMissionState::reset();
        UiTest::TearDown();
    }
    void answer(ReplyMethod method, const std::string& body, int result = 0) {
        CCHttpData* reply =
            CCHttpData::dataWithBytes(body.data(), static_cast<int>(body.size()), "http://127.0.0.1/", result);
        (receiver_->*method)(reply);
        // Gives up the helper's own reference once the method has returned, so the reply is not
        // there for later use unless the method retained it.
        reply->release();
    }
    CGlobalPacketReceiver* receiver_ = nullptr;
};

}  // namespace

TEST_F(DailyMissionStatusTest, EachReplyPostsTheReceiverWhenStoredAndNullOtherwise) {
    // Carries both arrays, so one body is good for all six methods whichever of the two a method
    // reads.
    const char* good =
        "{\"success\":\"true\",\"QuestStatusGet\":[{\"slQuestPerformCount\":1}],\"GoalStatusGet\":[{\"ucCompleted\":1}]}";
    const struct {
        const char* what;
        std::string body;
        int result;
        bool stored;
    } replies[] = {
        {"a good reply", good, 0, true},
        {"no reply bytes", "", 7, false},
        {"a server error page", "<html>404 Not Found</html>", 0, false},
        {"an unreadable body", "[1,2]", 0, false},
        {"a refusal", "{\"success\":\"false\",\"errcode\":0}", 0, false},
    };
    for (const Kind& kind : kKinds) {
        auto* observer = new Observer();
        engine::RefPtr<Observer> hold(observer);
        observer->release();
        engine::NotificationCenter::instance().addObserver(observer, &Observer::notified, kind.notification);
        for (const auto& reply : replies) {
            // Without this marker a reply that posted nothing would leave the previous reply's
            // object here to be compared.
            observer->last = observer;  // neither the receiver nor null
            const int before = observer->count;
            answer(kind.method, reply.body, reply.result);
            EXPECT_EQ(observer->count, before + 1) << kind.notification << ": " << reply.what;
            EXPECT_EQ(observer->last, reply.stored ? receiver_ : nullptr) << kind.notification << ": " << reply.what;
        }
        // Has to come before hold goes out of scope and drops the test's reference to the
        // observer.
        engine::NotificationCenter::instance().removeObserver(observer, kind.notification);
    }
}

TEST_F(DailyMissionStatusTest, FailedRepliesKeepTheStoredStateButEmptyTodaysList) {
    // The lists and the count get different numbers (2, 3, 4 and 5), so a value that ends up in
    // the wrong part shows.
    DailyMissionState::today().list.resize(2);
    DailyMissionState::today().rewarded = 1;
    DailyMissionState::threeTry().list.resize(3);
    DailyMissionState::rankNClear().resize(4);
    DailyMissionState::oneOnOne().mission.count = 5;
    // Result 0 stands for a delivered reply, so the failure comes from reading the body. All six
    // methods run before the first check, which also catches one method touching another's state.
    for (const Kind& kind : kKinds) answer(kind.method, "not json");
    EXPECT_TRUE(DailyMissionState::today().list.empty());
    // The emptying stops at the list: this field of the same record survives.
    EXPECT_EQ(DailyMissionState::today().rewarded, 1);
    EXPECT_EQ(DailyMissionState::threeTry().list.size(), 3u);
    EXPECT_EQ(DailyMissionState::rankNClear().size(), 4u);
    EXPECT_EQ(DailyMissionState::oneOnOne().mission.count, 5);
}
