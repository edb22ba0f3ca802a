// The player's profile: server time from the engine clock, the stamina notification, the
// game-money analytics rule, message cursors, the hidden-card and material indices, the
// collections and the treasure card states. Clock and time zone are pinned by the fixture.
#include <limits>
#include <map>

#include "GameDataFixture.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQProfileLinks.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "platform/JavaChannels.h"
#include "platform/JsonRead.h"

namespace gamedata_test {
namespace {

// Records what the profile asks of the other tables; card kinds by the id ranges of the card table.
class RecordingLinks : public ZQProfileLinks {
 public:
    // An id missing from `types` counts as kind 3, the kind whose cards
    // GainedCardsEnterTheCollectionOfTheirKind finds in GetmapCollection, so a test needs entries
    // only where the kind matters.
    int cardType(int cardId) override {
        auto it = types.find(cardId);
        return it == types.end() ? 3 : it->second;
    }
    void cardObtained(int cardId) override { obtained.push_back(cardId); }
    // The answer acts as the id of the waiting notification: the profile keeps it and hands it
    // back when it removes the notification. The delay is recorded before the answer is known, so
    // a refused request shows up in `delays` too.
    int scheduleStaminaFull(int delaySeconds) override {
        delays.push_back(delaySeconds);
        return scheduleAnswer;
    }
    int compositionDeckIndex(bool pvp) override { return pvp ? pvpDeck : pveDeck; }
    void setCompositionDeckIndex(bool pvp, int index) override { (pvp ? pvpDeck : pveDeck) = index; }
    // Only the size of each list is kept, one entry per call, so a test can see both how often the
    // profile reported a replacement and how many cards it passed.
    void ownedCardsReplaced(const std::vector<_ST_AVATAR>& cards) override {
        replaced.push_back(cards.size());
    }

    std::map<int, int> types;
    std::vector<int> obtained;
    std::vector<int> delays;
    std::vector<std::size_t> replaced;
    // Any distinctive non-zero number would do, since the tests look for it again in the removal
    // call. RefusedScheduleKeepsTheNotificationAlreadyWaiting sets it to 0 to play a refusal.
    int scheduleAnswer = 5000000;
    // The two decks start with different numbers so that a read from the wrong party gives a wrong
    // result instead of passing by chance.
    int pveDeck = 1;
    int pvpDeck = 2;
};

class ProfileTest : public GameDataTest {
 protected:
    // The base fixture goes first because it pins the clock the profile reads; the links are
    // attached before any test body runs, as the stamina, collection and deck calls all go through
    // them.
    void SetUp() override {
        GameDataTest::SetUp();
        profile_.setLinks(&links_);
    }
    // The links are detached in the reverse order of SetUp, before the base fixture is torn down.
    void TearDown() override {
        profile_.setLinks(nullptr);
        GameDataTest::TearDown();
    }

    // Takes the recorded Java calls out and keeps just the notification removals. Calls on other
    // channels are lost with them, so call this once per step: a second call sees only what
    // happened since the first.
    std::vector<JavaCall> removals() {
        std::vector<JavaCall> found;
        for (const JavaCall& call : takeJava()) {
            if (call.channel == JavaChannel::kLocalNotificationRemove) found.push_back(call);
        }
        return found;
    }

    // Declared before `profile_` so that it is destroyed after it; the profile is given its
    // address.
    RecordingLinks links_;
    ZQUserCommonData profile_;
};

// Fills in just the id and the unique number, which are all that the list, index and count tests
// look at; the other fields keep the defaults of _ST_AVATAR.
_ST_AVATAR card(int id, std::int64_t unique) {
    _ST_AVATAR avatar;
    avatar.cardId = id;
    avatar.uniqueNumber = unique;
    return avatar;
}

// The open info and guild flags are first set to false because their defaults are true: without
// that step a Clear that left them alone would still pass. The count and the hidden card are moved
// off their defaults for the same reason.
TEST_F(ProfileTest, ClearGivesTheDefaults) {
    profile_.SetRazideRadeCount(50);
    profile_.SetSNSOpenInfo(false);
    profile_.SetIsJoinGuild(false);
    profile_.SetGiftCount(3);
    profile_.SetListSecretPlan({card(2001, 1)});
    profile_.Clear();
    EXPECT_TRUE(profile_.GetSNSOpenInfo());
    EXPECT_TRUE(profile_.GetSNSGetMessage());
    EXPECT_TRUE(profile_.GetIsNewNotice());
    EXPECT_TRUE(profile_.GetIsShowPVPPopup());
    EXPECT_TRUE(profile_.GetIsJoinGuild());
    EXPECT_FALSE(profile_.GetSNSMessageBlocked());
    EXPECT_FALSE(profile_.GetFirstHistoryCheck());
    EXPECT_EQ(profile_.GetRazideRadeCount(), 0);
    EXPECT_EQ(profile_.GetGIMMessageCnt(), 0);
    EXPECT_EQ(profile_.GetPlayerUniqueNumber(), 0);
    EXPECT_EQ(profile_.GetSecurityKey(), 0);
    EXPECT_FALSE(profile_.getIsHaveSecretPlanbyID(2001));
    EXPECT_EQ(profile_.GetNextActivityMessage(), nullptr);
}

// The stored difference is device time minus server time, so it is positive when the server is
// behind: kNow - (kNow - 90) = 90. Later server times are the current clock minus that figure.
TEST_F(ProfileTest, ServerTimeIsTheEngineClockLessTheDifferenceTakenAtLogin) {
    // The server is 90 seconds behind the device.
    profile_.SetCurrentServerTime(kNow - 90);
    EXPECT_EQ(profile_.GetCurrentServerTime(), kNow - 90);
    EXPECT_EQ(profile_.GetTimeDifferentiation(), 90);
    EXPECT_EQ(profile_.GetCurrentDeviceTimeToServerTime(), kNow - 90);
    // With the clock at kNow + 600 the converted time is kNow + 600 - 90, so it moves on with the
    // device without another reply.
    engine::Clock::instance().advance(600);
    EXPECT_EQ(profile_.GetCurrentDeviceTimeToServerTime(), kNow - 90 + 600);
    EXPECT_EQ(profile_.GetTimeDifferentiation(), 90) << "the difference is taken once, at login";
}

TEST_F(ProfileTest, ServerVersionIsTakenOnlyWhenAboveZero) {
    // The rows run in order on one profile, and the second column is the version held after each
    // reply. 12 outlives a missing field, 0 and -3; the text "15" is read as a number and replaces
    // it; the array then leaves 15 in place.
    const char* replies[][2] = {
        {R"({"slGoogleVersion": 12})", "12"},   {R"({"success":"true"})", "12"},
        {R"({"slGoogleVersion": 0})", "12"},    {R"({"slGoogleVersion": -3})", "12"},
        {R"({"slGoogleVersion": "15"})", "15"}, {R"({"slGoogleVersion": [1]})", "15"},
    };
    for (const auto& reply : replies) {
        profile_.SetServerVersion(*JsonRead::parseObject(reply[0]));
        EXPECT_EQ(std::to_string(profile_.GetServerVersion()), reply[1]) << reply[0];
    }
}

// Setting the maximums asks for nothing: `delays` holds one entry after the first current value is
// set. That entry is the shortfall times 600 seconds, here 10 missing PVP points, so 6000.
TEST_F(ProfileTest, StaminaBelowItsMaximumSchedulesTheFullNotificationAndFullStaminaRemovesIt) {
    profile_.SetPVEStaminaMax(50);
    profile_.SetPVPStaminaMax(10);
    profile_.SetPVEStaminaNow(50);
    EXPECT_EQ(links_.delays, (std::vector<int>{6000})) << "PVE is full but PVP is still 0 of 10";
    links_.delays.clear();

    profile_.SetPVPStaminaNow(7);
    ASSERT_EQ(links_.delays.size(), 1u);
    EXPECT_EQ(links_.delays[0], 1800) << "three points short, 600 s a point";
    // Going from one shortfall to another schedules again without sending a removal; removal is
    // kept for the moment when both kinds are full.
    EXPECT_TRUE(removals().empty());

    profile_.SetPVPStaminaNow(10);
    EXPECT_EQ(links_.delays.size(), 1u) << "nothing more to schedule";
    // The id in the removal is the one the links returned when the notification was scheduled, so
    // the profile has to remember it between calls.
    const auto removed = removals();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].a, 5000000);

    // The id is forgotten once used. If it stayed, every later update at full stamina would send
    // another removal for a notification that is already gone.
    profile_.SetPVPStaminaNow(10);
    EXPECT_TRUE(removals().empty()) << "only a scheduled notification is removed";
}

// The delay must cover the kind that takes longest to fill. PVE lacks 5 points and PVP lacks 1,
// which gives 3000 seconds, neither 600 nor the 3600 of a sum.
TEST_F(ProfileTest, StaminaShortfallIsTheLargerOfBothKinds) {
    profile_.SetPVEStaminaMax(50);
    profile_.SetPVPStaminaMax(10);
    profile_.SetPVPStaminaNow(9);
    // Setting PVP to 9 already scheduled for the 50 points PVE lacked at that time; that entry is
    // dropped so that the next one stands alone.
    links_.delays.clear();
    profile_.SetPVEStaminaNow(45);
    ASSERT_EQ(links_.delays.size(), 1u);
    EXPECT_EQ(links_.delays[0], 5 * 600);
}

TEST_F(ProfileTest, RefusedScheduleKeepsTheNotificationAlreadyWaiting) {
    profile_.SetPVEStaminaMax(50);
    profile_.SetPVEStaminaNow(40);  // scheduled as 5000000
    // An answer of 0 means nothing was scheduled. Storing it over 5000000 would lose the only id
    // by which the earlier notification can be removed.
    links_.scheduleAnswer = 0;
    profile_.SetPVEStaminaNow(45);
    // Empties the record so that the removal found below can come only from the step to full
    // stamina.
    takeJava();
    profile_.SetPVEStaminaNow(50);
    const auto removed = removals();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].a, 5000000);
}

TEST_F(ProfileTest, SoulStarBalanceNeverGoesBelowZeroNorPastTheLargestCount) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    // In each row `from` + `applied` equals `balance`: AddRazideRade returns the change that
    // really took place, not the one asked for. With 3 and -5 the balance stops at 0 and the
    // answer is -3. The two 64-bit extremes need limiting before the sum is formed or narrowed,
    // since 5 plus the largest 64-bit value would overflow.
    struct Case {
        std::int32_t from;
        std::int64_t delta;
        std::int32_t balance;
        std::int32_t applied;
    } cases[] = {
        {120, -5, 115, -5},
        {0, -5, 0, 0},  // a continue charged for what the player does not have
        {3, -5, 0, -3},
        {10, 7, 17, 7},
        {static_cast<std::int32_t>(kLargest) - 1, 5, static_cast<std::int32_t>(kLargest), 1},
        {5, std::numeric_limits<std::int64_t>::min(), 0, -5},
        {5, std::numeric_limits<std::int64_t>::max(), static_cast<std::int32_t>(kLargest),
         static_cast<std::int32_t>(kLargest) - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.delta));
        profile_.SetRazideRadeCount(c.from);
        EXPECT_EQ(profile_.AddRazideRade(c.delta), c.applied);
        EXPECT_EQ(profile_.GetRazideRadeCount(), c.balance);
    }
    // The setter applies the lower bound by itself, without passing through AddRazideRade.
    profile_.SetRazideRadeCount(-5);
    EXPECT_EQ(profile_.GetRazideRadeCount(), 0) << "a negative figure from a reply is kept as none";
}

TEST_F(ProfileTest, LargeGameMoneySpendIsReportedToAnalytics) {
    // The limit is a single drop of 8,000,000 or more, counted as old amount minus new. It
    // includes the limit itself and does not depend on the sign of the balance: 0 to -8,000,000 is
    // a drop of exactly that size.
    struct Case {
        int from;
        int to;
        bool reported;
    } cases[] = {
        {9000000, 1000000, true},   // 8,000,000 at once
        {9000000, 1000001, false},  // 7,999,999
        {1000000, 9000000, false},  // a gain
        {0, -8000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        profile_.SetGameMoney(c.from);
        // The capture must start after the opening amount is set, because that call may itself be
        // a large drop. Before the last row the money stands at 9,000,000, so setting it to 0 is a
        // spend above the limit and would be counted as well.
        engine::trace::Capture trace;
        profile_.SetGameMoney(c.to);
        int events = 0;
        for (const auto& event : trace.events()) {
            // Events are counted instead of merely looked for, so a spend reported twice fails
            // too.
            events += event.name == "analytics_event" && event.text("event") == "ADJUST_GAMEMONEY";
        }
        EXPECT_EQ(events, c.reported ? 1 : 0);
        EXPECT_EQ(profile_.GetGameMoney(), c.to);
    }
}

TEST_F(ProfileTest, ActivityMessagesWrapAndAdminMessagesRunOnceUntilReset) {
    // The activity cursor starts over after the last text, so the third call returns the first one
    // again.
    profile_.SetActivityMessage({"first", "second"});
    EXPECT_STREQ(profile_.GetNextActivityMessage(), "first");
    EXPECT_STREQ(profile_.GetNextActivityMessage(), "second");
    EXPECT_STREQ(profile_.GetNextActivityMessage(), "first");

    // The admin cursor does not wrap: past its end it answers null until something resets it.
    // GetAdminPriorityMessage does so as a side effect, even when it has no message to return.
    profile_.SetAdminMessage({"notice"});
    EXPECT_STREQ(profile_.GetNextAdminMessage(), "notice");
    EXPECT_EQ(profile_.GetNextAdminMessage(), nullptr);
    EXPECT_EQ(profile_.GetNextAdminMessage(), nullptr);
    EXPECT_EQ(profile_.GetAdminPriorityMessage(), nullptr) << "no priority message, but the cursor resets";
    EXPECT_STREQ(profile_.GetNextAdminMessage(), "notice");

    profile_.SetAdminPriorityMessage({"urgent"});
    EXPECT_STREQ(profile_.GetAdminPriorityMessage(), "urgent");

    // The five mailbox counts are added up, 1 + 2 + 3 + 4 + 5 = 15, and only the sum is read back.
    profile_.SetGIMMessageCnt(1, 2, 3, 4, 5);
    EXPECT_EQ(profile_.GetGIMMessageCnt(), 15);
    // One call empties both message lists, the priority message and the mailbox total, after which
    // each reader gives null or 0.
    profile_.ClearNotiNActivityMessage();
    EXPECT_EQ(profile_.GetGIMMessageCnt(), 0);
    EXPECT_EQ(profile_.GetNextActivityMessage(), nullptr);
    EXPECT_EQ(profile_.GetNextAdminMessage(), nullptr);
    EXPECT_EQ(profile_.GetAdminPriorityMessage(), nullptr);
}

// The result is the number of seconds since the last message to that friend, not the time still to
// wait. A friend with no record gets the whole cool time, 3600, so a caller comparing against it
// sees the wait as over. Each friend has a separate record: 78 is not affected by the message to
// 77.
TEST_F(ProfileTest, MessageCoolTimeCountsFromTheLastMessageToThatFriend) {
    profile_.SetMessageCoolTime(3600);
    EXPECT_EQ(profile_.GetSentMessageCoolTime(77), 3600) << "a first message is always allowed";
    profile_.SetSentMessageCoolTime(77);
    engine::Clock::instance().advance(125);
    EXPECT_EQ(profile_.GetSentMessageCoolTime(77), 125);
    EXPECT_EQ(profile_.GetSentMessageCoolTime(78), 3600);
}

TEST_F(ProfileTest, HiddenCardIndexFollowsTheListWithSixtyFourBitUniqueNumbers) {
    // Too large for 32 bits: cut down it would become 705032704, and the comparisons below would
    // fail.
    const std::int64_t big = 5000000000LL;
    profile_.SetListSecretPlan({card(2001, big), card(2001, big + 1), card(2002, 9)});
    EXPECT_EQ(profile_.getHaveSecretPlanCountbyID(2001), 2);
    EXPECT_EQ(profile_.getSecretPlanUniqueNumbersbyID(2001), (std::vector<std::int64_t>{big, big + 1}));

    // A card is removed by id and unique number together, from the list as well as from the index
    // by id. The other copy of 2001 must stay in both.
    profile_.RemoveSecretPlan(2001, big);
    EXPECT_EQ(profile_.getHaveSecretPlanCountbyID(2001), 1);
    EXPECT_EQ(profile_.getSecretPlanUniqueNumbersbyID(2001), (std::vector<std::int64_t>{big + 1}))
        << "the index drops the card the list dropped";
    EXPECT_EQ(profile_.GetListSecretPlan().size(), 2u);

    // Both arguments have to match the same card. The first call has a held id with a foreign
    // number, the second a held number under another id, and neither may change the list or the
    // index.
    profile_.RemoveSecretPlan(2001, 12345);    // not held
    profile_.RemoveSecretPlan(2999, big + 1);  // no such id
    EXPECT_EQ(profile_.getHaveSecretPlanCountbyID(2001), 1);
    EXPECT_EQ(profile_.GetListSecretPlan().size(), 2u);

    // When the last copy goes, the id itself must vanish from the index; an empty entry left
    // behind could still read as held.
    profile_.RemoveSecretPlan(2001, big + 1);
    EXPECT_FALSE(profile_.getIsHaveSecretPlanbyID(2001));
    EXPECT_EQ(profile_.getHaveSecretPlanCountbyID(2001), 0);
    EXPECT_TRUE(profile_.getIsHaveSecretPlanbyID(2002));
}

TEST_F(ProfileTest, MaterialCountsAreRebuiltWithTheList) {
    profile_.SetListTreasureMaterialCard({card(6001, 1), card(6001, 2), card(6005, 3)});
    EXPECT_EQ(profile_.getHaveMaterialCountbyID(6001), 2);
    EXPECT_TRUE(profile_.getIsHaveMaterialbyID(6005));
    EXPECT_FALSE(profile_.getIsHaveMaterialbyID(6002));
    // Counts start from nothing with each list. Had the second list been added to the first, 6001
    // would still read 2.
    profile_.SetListTreasureMaterialCard({card(6005, 3)});
    EXPECT_EQ(profile_.getHaveMaterialCountbyID(6001), 0);
}

TEST_F(ProfileTest, GainedCardsEnterTheCollectionOfTheirKind) {
    // Kind 3 goes to the card collection, 2 to the hidden cards and 1 to the treasures; 0 and 4
    // are the material and shop kinds, which have no collection.
    links_.types = {{100, 3}, {2001, 2}, {4001, 1}, {6001, 0}, {10001, 4}};
    profile_.SetCurrentServerTime(kNow - 30);
    // This one is entered with state 2, merely seen, so it is missing from `obtained` below. The
    // others come with state 3 and are all reported, even the two that join no collection.
    profile_.UpdatemapCollection(100, 2);
    profile_.UpdatemapCollection(2001, 3);
    profile_.UpdatemapCollection(4001, 3);
    profile_.UpdatemapCollection(6001, 3);
    profile_.UpdatemapCollection(10001, 3);

    const auto cards = profile_.GetmapCollection();
    ASSERT_EQ(cards.count(100), 1u);
    EXPECT_EQ(cards.at(100).kind, 2);
    EXPECT_EQ(cards.at(100).firstGetTime, kNow - 30) << "the server's time";
    EXPECT_EQ(profile_.GetmapSecretPlanCollection().count(2001), 1u);
    EXPECT_EQ(profile_.GetmapTreasureCollection().count(4001), 1u);
    // The sum shows that nothing was filed twice or in a wrong map: three collected cards, one in
    // each.
    EXPECT_EQ(cards.size() + profile_.GetmapSecretPlanCollection().size() +
                  profile_.GetmapTreasureCollection().size(),
              3u)
        << "material and shop item cards join no collection";
    EXPECT_EQ(links_.obtained, (std::vector<int>{2001, 4001, 6001, 10001}));

    // The clock moves so that a rewritten first time would differ from kNow - 30. The state may
    // rise from 2 to 3 but must not fall back.
    engine::Clock::instance().advance(100);
    profile_.UpdatemapCollection(100, 3);  // seen, now obtained
    EXPECT_EQ(profile_.GetmapCollection().at(100).kind, 3);
    EXPECT_EQ(profile_.GetmapCollection().at(100).firstGetTime, kNow - 30) << "the first time stays";
    profile_.UpdatemapCollection(100, 2);  // an obtained card is never lowered
    EXPECT_EQ(profile_.GetmapCollection().at(100).kind, 3);
}

TEST_F(ProfileTest, DeckIndexFollowsThePartyBeingEdited) {
    // The index is not held by the profile: it is read from and written to the links, for PVE
    // until isPVP(1) switches the party.
    EXPECT_EQ(profile_.GetCurDeckIndex(), 1);
    profile_.isPVP(1);
    EXPECT_EQ(profile_.GetCurDeckIndex(), 2);
    profile_.SetCurDeckIndex(3);
    EXPECT_EQ(links_.pvpDeck, 3);
    EXPECT_EQ(links_.pveDeck, 1);
}

TEST_F(ProfileTest, TreasureCardStatesReadZeroUntilWritten) {
    EXPECT_EQ(profile_.getZQTreasureCardCoolTimebyID(4001), 0);
    // Each state is stored separately by card id, so writing the cool time of 4001 or the enchant
    // value of 4002 leaves the other states of both cards at 0.
    profile_.setZQTreasureCardCoolTimebyID(4001, 30);
    profile_.setZQUsingShieldItemCountbyID(4001, 2);
    profile_.setZQTreasureCardOnEnchantbyID(4002, 7);
    EXPECT_EQ(profile_.getZQTreasureCardCoolTimebyID(4001), 30);
    EXPECT_EQ(profile_.getZQUsingShieldItemCountbyID(4001), 2);
    EXPECT_EQ(profile_.getZQTreasureCardOnEnchantbyID(4002), 7);
    EXPECT_EQ(profile_.getZQTreasureCardEndTimebyID(4002), 0);
    EXPECT_EQ(profile_.getZQTreasureCardOnEnchantbyID(4001), 0);
}

TEST_F(ProfileTest, OwnedCardsAndSocialFriendsReplaceWhole) {
    profile_.SetMapCard({card(1, 1), card(2, 2)});
    EXPECT_EQ(profile_.GetMapCard().size(), 2u);
    EXPECT_EQ(links_.replaced, (std::vector<std::size_t>{2})) << "the history marks follow";
    // Friends are looked up by their text id, and one never stored reads 0.
    profile_.SetMapSNSFriendOnGame("u1", 2);
    EXPECT_EQ(profile_.GetMapSNSFriendOnGame("u1"), 2);
    EXPECT_EQ(profile_.GetMapSNSFriendOnGame("nobody"), 0);
}

TEST_F(ProfileTest, ProtectedFieldsDoNotHoldTheirValueInClear) {
    profile_.SetRazideRadeCount(123456789);
    profile_.SetPlayerUniqueNumber(987654321);
    // Searches the bytes of the profile object itself at every offset, aligned or not, for the
    // plain 32-bit pattern. Memory the object merely points to is not covered.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&profile_);
    const auto contains = [&](std::int32_t value) {
        for (std::size_t i = 0; i + sizeof value <= sizeof profile_; ++i) {
            if (std::memcmp(bytes + i, &value, sizeof value) == 0) return true;
        }
        return false;
    };
    EXPECT_FALSE(contains(123456789));
    EXPECT_FALSE(contains(987654321));
    // The getters must still return the real numbers, or a profile that simply lost them would
    // pass the search.
    EXPECT_EQ(profile_.GetRazideRadeCount(), 123456789);
    EXPECT_EQ(profile_.GetPlayerUniqueNumber(), 987654321);
}

}  // namespace
}  // namespace gamedata_test
