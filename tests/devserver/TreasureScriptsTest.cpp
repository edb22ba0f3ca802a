// The development world's treasure-card making: the sync answer with the player's materials and
// the making clock, the start of a making by the five material cards, the collect once the clock
// has run out (the cards taken, once only), and the refusals that change nothing.

#include <gtest/gtest.h>
#include <json/value.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/TreasureScripts.h"

namespace {

using devserver::TreasureCodes;

// The sample tournament player: materials 6001..6005 of treasure card 4001 (made in 302 s) and
// 6006 of 4002.
constexpr int kPlayer = 9072;
// The position in this list is part of the request: the cards stand in the order of materials 6001
// to 6005, and the same cards in another order are refused.
const char* const kFive[] = {"907260000001", "907260000002", "907260000003", "907260000004", "907260000005"};

// A making depends on time, so the fixture keeps a clock the tests advance by hand. Commands go
// out through team() and their effects are read back through sync().
class TreasureScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        // The lambda keeps its own shared pointer to the counter, so the counter lives as long as
        // the clock that reads it. Being atomic, it can be advanced here while another thread
        // reads it.
        config.clock = [now = now_] { return static_cast<std::time_t>(now->load()); };
        ASSERT_TRUE(startWorld(config));
        const Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=0&wstrPlayerID=guest-9072&wstrPlayerPW=ZQ.guest.signin");
        ASSERT_EQ(login["success"].asString(), "true");
        key_ = "&ssSecurityKey=" + std::to_string(login["ssSecurityKey"].asInt());
    }

    // Taking a reference to an array of exactly five makes the compiler reject any other length.
    // The fields are numbered from 1, so cards[0] goes into sl64VictimUnique1.
    static std::string victims(const char* const (&cards)[5]) {
        std::string fields;
        for (int i = 0; i < 5; ++i) fields += "&sl64VictimUnique" + std::to_string(i + 1) + "=" + cards[i];
        return fields;
    }
    // withKey is there for the refusal test; leaving it out sends the session's key.
    Json::Value team(const std::string& cmd, const std::string& fields, bool withKey = true) {
        return post("qap_team.php", "cmd=" + cmd + "&slPlayerUniqueNumber=" + std::to_string(kPlayer) + fields +
                                        (withKey ? key_ : std::string()));
    }
    Json::Value sync() {
        return post("qap_loaddata.php", "cmd=syncdata&slPlayerUniqueNumber=" + std::to_string(kPlayer));
    }
    // A null value means that the reply does not list the card, which the tests use as the sign
    // that nothing was begun. It is not the same as a listed card with no time left.
    static Json::Value stateOf(const Json::Value& reply, int treasure) {
        for (const Json::Value& state : reply["treasurecard"])
            if (state["slTreasureXmlUnique"].asInt() == treasure) return state;
        return Json::Value();
    }

    std::shared_ptr<std::atomic<long long>> now_ = std::make_shared<std::atomic<long long>>(1798300800);
    std::string key_;
};

}  // namespace

TEST_F(TreasureScriptsTest, AMakingCountsDownOnTheWorldClockAndItsCollectTakesTheFiveCardsOnce) {
    const Json::Value first = sync();
    // Six cards are the five materials of 4001 and the single one of 4002, so the collect can be
    // seen to take just its own.
    EXPECT_EQ(first["materialcard"].size(), 6u);
    EXPECT_TRUE(stateOf(first, 4001).isNull());

    const Json::Value begun = team("treasurecard_enchant_begin", victims(kFive));
    ASSERT_EQ(begun["success"].asString(), "true") << begun.toStyledString();
    EXPECT_EQ(stateOf(begun, 4001)["Second"].asInt(), 302);
    // ssCoolTimeH is 1 while a making runs; the shield test sees 0 for a card that is listed
    // without one.
    EXPECT_EQ(stateOf(begun, 4001)["ssCoolTimeH"].asInt(), 1);

    *now_ += 300;
    // Of the 302 seconds 300 have passed, so 2 remain. Until they are over the cards can neither
    // be collected nor used to begin again, and the two refusals have different codes.
    EXPECT_EQ(stateOf(sync(), 4001)["Second"].asInt(), 2);
    EXPECT_EQ(team("treasurecard_enchant", victims(kFive))["errcode"].asInt(), TreasureCodes::kNotMade);
    EXPECT_EQ(team("treasurecard_enchant_begin", victims(kFive))["errcode"].asInt(), TreasureCodes::kMaking);

    *now_ += 2;
    // The clock now stands exactly 302 seconds after the start, so this also tests that a collect
    // is accepted at the very end and not just after it. The balances are read first, to measure
    // what it pays.
    const std::int64_t money = world->amountOf(kPlayer, "slGameMoney");
    const std::int64_t stars = world->amountOf(kPlayer, "slSoulCount");
    const Json::Value collected = team("treasurecard_enchant", victims(kFive));
    ASSERT_EQ(collected["success"].asString(), "true") << collected.toStyledString();
    EXPECT_EQ(collected["slTreasureCardXmlID"].asInt(), 4001);
    // The card's prizes are paid once, into the player's cards and purse.
    ASSERT_EQ(collected["cardset"].size(), 1u);
    EXPECT_EQ(collected["cardset"][0]["slCardXmlID"].asInt(), 12);
    EXPECT_FALSE(collected["cardset"][0]["slCardUniqueID"].asString().empty());
    EXPECT_EQ(collected["slMoney"].asInt(), 1500);
    EXPECT_EQ(collected["slRazideRade"].asInt(), 2);
    EXPECT_EQ(collected["slPVPPoint"].asInt(), 30);
    EXPECT_FALSE(collected.isMember("PvpInfo")) << "no PVP experience among this card's prizes";
    // The reply gives the prize amounts, not the new balances, so the purse is compared with what
    // it held before plus 1500 game money and 2 soul stars.
    EXPECT_EQ(world->amountOf(kPlayer, "slGameMoney"), money + 1500);
    EXPECT_EQ(world->amountOf(kPlayer, "slSoulCount"), stars + 2);
    const Json::Value after = sync();
    ASSERT_EQ(after["aLastestTreasureCompleteTime"].size(), 1u) << "the collect is the card's last completion";
    EXPECT_EQ(after["aLastestTreasureCompleteTime"][0]["slTreasureXmlUnique"].asInt(), 4001);
    // The clock has not moved since the collect, so its present time must equal the recorded
    // completion.
    EXPECT_EQ(after["aLastestTreasureCompleteTime"][0]["dtLastestMadeTime"].asString(),
              devserver::GameWorld::timeText(static_cast<std::time_t>(now_->load())));
    // Five of the six cards are gone. The remaining 6006 belongs to treasure card 4002 and must
    // survive.
    ASSERT_EQ(after["materialcard"].size(), 1u);
    EXPECT_EQ(after["materialcard"][0]["slAvatarXmlUnique"].asInt(), 6006);
    EXPECT_TRUE(stateOf(after, 4001).isNull());
    // The cards are gone: a second collect names cards the player no longer owns.
    EXPECT_EQ(team("treasurecard_enchant", victims(kFive))["errcode"].asInt(), TreasureCodes::kNoSuchCards);
}

TEST_F(TreasureScriptsTest, AMakingNeedsTheFiveMaterialsInOrderAndTheSessionsKey) {
    // Each list differs from kFive in one respect: the first two cards exchanged, the fifth given
    // as "0", or the fifth replaced by another card's number.
    const char* const swapped[] = {kFive[1], kFive[0], kFive[2], kFive[3], kFive[4]};
    const char* const missing[] = {kFive[0], kFive[1], kFive[2], kFive[3], "0"};
    const char* const foreign[] = {kFive[0], kFive[1], kFive[2], kFive[3], "400500000001"};
    const struct {
        const char* what;
        std::string fields;
        bool withKey;
        int errcode;
    } cases[] = {
        {"materials out of order", victims(swapped), true, TreasureCodes::kNoSuchCards},
        {"a material missing", victims(missing), true, TreasureCodes::kNoSuchCards},
        {"a card that is no owned material", victims(foreign), true, TreasureCodes::kNoSuchCards},
        {"without the session's key", victims(kFive), false, devserver::GameWorld::kSignInAgain},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(team("treasurecard_enchant_begin", c.fields, c.withKey)["errcode"].asInt(), c.errcode) << c.what;
        // Checking after each case keeps them independent: a making begun by mistake would show
        // here rather than spoil the cases that follow.
        EXPECT_TRUE(stateOf(sync(), 4001).isNull()) << c.what;
    }
}

TEST_F(TreasureScriptsTest, ShieldsAreBoughtWithSoulStarsAndPlacedOnAListedCardByTheCountItShows) {
    // The shield commands go to another script than team() uses, so they get their own helper. buy
    // and place hold pvp by reference and can be used only while it is in scope.
    const auto pvp = [this](const std::string& fields) {
        return post("qap_pvp.php", fields + "&slPlayerUniqueNumber=" + std::to_string(kPlayer) + key_);
    };
    const auto buy = [&pvp](int count) { return pvp("cmd=pvp_buy_shielditem_soulstar&slCount=" + std::to_string(count)); };
    // shown is the number of shields the client believes the card has, sent along with the number
    // to add.
    const auto place = [&pvp](int card, int shown, int count) {
        return pvp("cmd=pvp_addshielditem_new&slTreasureXmlUnique=" + std::to_string(card) +
                   "&slClientViewCount=" + std::to_string(shown) + "&slCount=" + std::to_string(count));
    };
    ASSERT_EQ(sync()["ssShieldItem"].asInt(), 3);
    const std::int64_t stars = world->amountOf(kPlayer, "slSoulCount");

    const Json::Value bought = buy(2);
    ASSERT_EQ(bought["success"].asString(), "true") << bought.toStyledString();
    EXPECT_EQ(bought["ssShielditem"].asInt(), 5);
    // Two shields bring the 3 owned to 5 and cost twice kShieldPrice, counted from the balance
    // read before the purchase.
    EXPECT_EQ(bought["slSoulCount"].asInt64(), stars - 2 * TreasureCodes::kShieldPrice);
    // The requests run while the array is filled, in the order written, each against the 5 shields
    // owned and none placed. A count of 100 breaks the purchase limit, while 99 is within it and
    // fails on soul stars. Placing 6 exceeds the 5 owned, although its shown count of 0 is right.
    const struct {
        const char* what;
        Json::Value reply;
        int errcode;
    } refusals[] = {
        {"no shield", buy(0), devserver::GameWorld::kBadField},
        {"more than a purchase holds", buy(100), devserver::GameWorld::kBadField},
        {"more than the soul stars pay", buy(99), TreasureCodes::kShieldsUnpaid},
        {"a card not listed", place(4999, 0, 1), TreasureCodes::kShieldsRefused},
        {"more than owned", place(4001, 0, 6), TreasureCodes::kShieldsUnpaid},
        {"a wrong count shown", place(4001, 2, 1), TreasureCodes::kShieldsMiscounted},
    };
    for (const auto& r : refusals) EXPECT_EQ(r.reply["errcode"].asInt(), r.errcode) << r.what;
    // A miscounted request is answered with the count the card really has, here 0, so a client can
    // correct its view.
    EXPECT_EQ(place(4001, 2, 1)["shielditemcount"].asInt(), 0);
    EXPECT_EQ(world->amountOf(kPlayer, "slSoulCount"), stars - 2 * TreasureCodes::kShieldPrice);

    // With the right count shown, 4 of the 5 shields move to the card and 1 stays with the player.
    EXPECT_EQ(place(4001, 0, 4)["shielditemcount"].asInt(), 4);
    const Json::Value after = sync();
    EXPECT_EQ(after["ssShieldItem"].asInt(), 1);
    EXPECT_EQ(stateOf(after, 4001)["ssShieldItem"].asInt(), 4);
    // Shields alone make the card appear in the list, so being listed does not mean that a making
    // runs.
    EXPECT_EQ(stateOf(after, 4001)["ssCoolTimeH"].asInt(), 0);
}
