// The development world keeps what each player owns: commands that change it are checked against
// the player's own cards, decks and guild position, and what they change shows in the next
// answer, for that player only.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <ctime>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/JsonParse.h"
#include "common/TempFolder.h"
#include "common/WorldServer.h"
#include "devserver/GameServer.h"
#include "devserver/RequestLog.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/GuildManageScripts.h"
#include "devserver/world/PremiumScripts.h"
#include "devserver/world/RewardScripts.h"
#include "devserver/world/StaminaScripts.h"
#include "devserver/world/WorldScripts.h"

namespace {

using devserver::GameWorld;

constexpr int kTester = 10001;        // the id-and-password sample account
constexpr int kMaster = 9001;         // master of the sample guild 1
constexpr int kMember = 9002;         // an ordinary member of it
constexpr long long kDeckCard = 100000000001LL;  // the tester's, in its first deck
constexpr long long kFreeCard = 100000000005LL;  // the tester's, in no deck
constexpr long long kMastersCard = 200000000003LL;
constexpr long long kStrategyCard = 100000000101LL;  // the tester's strategy cards
constexpr long long kOtherStrategyCard = 100000000102LL;

using testing_support::parseJson;

// Each test gets a world of its own, reached mostly through posted requests as a client would.
// Direct calls on world serve to set up amounts or to compare the stored state with what a reply
// claims.
class GameWorldHoldingsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // The world asks this function for the time, so it stands still until a test adds seconds
        // to clock. Cool-downs can then be tested to the exact second without waiting.
        config.clock = [this] { return clock.load(); };
        ASSERT_TRUE(startWorld(config));
    }


    // Signs a player in and returns its key.
    int signIn(int player) { return signInKey(player); }

    // A sale body of the client: ten numbered cards, 0 after the last.
    static std::string saleOf(const char* cmd, const char* field, int player, int key,
                              const std::vector<long long>& cards) {
        // Builds the body shared by both kinds of sale; cmd and field decide which kind it is. The
        // key is a parameter so that a test can send a wrong one.
        std::string body = std::string("cmd=") + cmd + "&slPlayerUniqueNumber=" + std::to_string(player) +
                           "&ssSecurityKey=" + std::to_string(key);
        // All ten numbered fields are written, counted from 1 while the vector counts from 0. With
        // one card, field 1 carries its number and fields 2 to 10 carry 0. An eleventh card in the
        // vector would be dropped silently.
        for (std::size_t i = 0; i < 10; ++i)
            body += "&" + std::string(field) + std::to_string(i + 1) + "=" +
                    std::to_string(i < cards.size() ? cards[i] : 0);
        return body;
    }
    static std::string sale(int player, int key, const std::vector<long long>& cards) {
        return saleOf("avatar_sell", "sl64AvatarUniqueNumber", player, key, cards);
    }

    // The body without its key field: a player number anyone can name.
    static std::string withoutKey(std::string body, int key) {
        // The key must be the one the body was built with. With another key find() returns npos
        // and erase() throws std::out_of_range, so a wrong call stops the test instead of sending
        // an unchanged body.
        const std::string field = "&ssSecurityKey=" + std::to_string(key);
        body.erase(body.find(field), field.size());
        return body;
    }

    // The sale with its first number "%zz5": no escape, so no number.
    static std::string badlyEncoded(std::string body) {
        // This works on a sale without cards, whose first field is 0; with a card in the first
        // place the text isn't found and replace() throws. Field 10 can't be hit by mistake,
        // because its "1" is followed by "0" and not by "=".
        const std::string first = "&sl64AvatarUniqueNumber1=0";
        body.replace(body.find(first), first.size(), "&sl64AvatarUniqueNumber1=%zz5");
        return body;
    }

    // The card numbers of the player's next card list.
    std::vector<long long> cardList(int player) {
        // Asks for the list over HTTP and sends no security key, since this load command answers
        // without one. The list holds strategy cards as well as character cards, and the tests of
        // both kinds of sale rely on that.
        Json::Value reply = post("qap_loaddata.php", "cmd=loadavatarinfo&slPlayerUniqueNumber=" + std::to_string(player));
        std::vector<long long> numbers;
        // Card numbers arrive as JSON strings, so they are parsed here. std::stoll throws on text
        // that isn't a number, which fails the test.
        for (const Json::Value& card : reply["avatar"]) numbers.push_back(std::stoll(card["sl64AvatarUniqueNumber"].asString()));
        return numbers;
    }

    static bool holds(const std::vector<long long>& cards, long long card) {
        return std::find(cards.begin(), cards.end(), card) != cards.end();
    }

    // The soul stars the player info answers.
    long long soulStars(int player) {
        // Reads the balance as the client sees it, not from the world's store, so the tests using
        // it also cover the player info answer.
        return post("qap_loaddata.php", "cmd=loadplayerinfo&slPlayerUniqueNumber=" +
                                            std::to_string(player))["userinfo"]["slSoulCount"]
            .asInt64();
    }

    // The world's clock, which the handlers' threads read.
    std::atomic<std::time_t> clock{1767258000};
};

// The refusals run first and must leave cards and money as they were. The sale of the same free
// card then succeeds, which also shows that none of the refused requests used it up.
TEST_F(GameWorldHoldingsTest, ASaleIsRefusedOrDoneAsTheSellersCardsAndKeyAllow) {
    const int key = signIn(kTester);
    signIn(kMaster);
    // The master's list is taken before any sale, so that it can be compared as a whole after the
    // tester's sale.
    const std::vector<long long> mastersCards = cardList(kMaster);
    const long long money = world->amountOf(kTester, "slGameMoney");
    ASSERT_GT(money, 0);

    struct Case {
        const char* what;
        std::string body;
        int errcode;
    };
    // Each row breaks one rule and keeps the rest of the request valid, so its code can be traced
    // to that rule. The expression key == 1 ? 2 : 1 gives a number that is sure to differ from the
    // real key, whatever the sign-in returned.
    const Case refused[] = {
        {"a card in a deck", sale(kTester, key, {kDeckCard}), GameWorld::kCardsOutOfDate},
        {"a free card with one in a deck", sale(kTester, key, {kFreeCard, kDeckCard}), GameWorld::kCardsOutOfDate},
        {"another player's card", sale(kTester, key, {kMastersCard}), GameWorld::kNotOwned},
        {"a card nobody owns", sale(kTester, key, {123456789012345LL}), GameWorld::kNotOwned},
        {"a wrong security key", sale(kTester, key == 1 ? 2 : 1, {kFreeCard}), GameWorld::kSignInAgain},
        {"an unknown player", sale(4242, key, {kFreeCard}), GameWorld::kSignInAgain},
        {"the player's number without the key", withoutKey(sale(kTester, key, {kFreeCard}), key),
         GameWorld::kSignInAgain},
        {"the same card twice", sale(kTester, key, {kFreeCard, kFreeCard}), GameWorld::kBadField},
        {"no card at all", sale(kTester, key, {}), GameWorld::kBadField},
        {"a number field given twice", sale(kTester, key, {kFreeCard}) + "&sl64AvatarUniqueNumber1=0",
         GameWorld::kBadField},
        {"a number badly percent-encoded", badlyEncoded(sale(kTester, key, {})), GameWorld::kBadField},
    };
    for (const Case& c : refused) {
        Json::Value reply = post("qap_team.php", c.body);
        EXPECT_EQ(reply["success"].asString(), "false") << c.what;
        EXPECT_EQ(reply["errcode"].asInt(), c.errcode) << c.what;
        // The list is fetched anew after each refusal. A sale naming a free card and a deck card
        // must be refused as a whole: selling the free one and reporting an error for the other
        // would fail here.
        const std::vector<long long> cards = cardList(kTester);
        EXPECT_TRUE(holds(cards, kDeckCard)) << c.what << ": the card is kept";
        EXPECT_TRUE(holds(cards, kFreeCard)) << c.what << ": nothing changed";
        EXPECT_EQ(world->amountOf(kTester, "slGameMoney"), money) << c.what;
    }

    // One card is sold, so the money rises by one kCardSalePrice. The reply, the card list and the
    // player info must all agree with that.
    Json::Value sold = post("qap_team.php", sale(kTester, key, {kFreeCard}));
    EXPECT_EQ(sold["success"].asString(), "true");
    EXPECT_EQ(sold["slGameMoney"].asInt64(), money + GameWorld::kCardSalePrice);
    const std::vector<long long> after = cardList(kTester);
    EXPECT_FALSE(holds(after, kFreeCard)) << "gone from the next list";
    EXPECT_TRUE(holds(after, kDeckCard));
    EXPECT_EQ(cardList(kMaster), mastersCards) << "another player's cards are unchanged";
    Json::Value info = post("qap_loaddata.php", "cmd=loadplayerinfo&slPlayerUniqueNumber=10001");
    EXPECT_EQ(info["userinfo"]["slGameMoney"].asInt64(), money + GameWorld::kCardSalePrice)
        << "the player info tells the money the sale paid";
    EXPECT_EQ(post("qap_team.php", sale(kTester, key, {kFreeCard}))["errcode"].asInt(), GameWorld::kNotOwned)
        << "a card sold once is no longer the seller's";

    // The request log keeps the sale's fields, the key masked where it is shown.
    const auto entries = server.log().entries();
    // The test has logged many avatar_sell requests, so the search runs from the newest entry
    // backwards. It finds the repeated sale that was just refused, which shows that refused
    // requests are logged with their fields too.
    auto last = std::find_if(entries.rbegin(), entries.rend(), [](const auto& e) { return e.cmd == "avatar_sell"; });
    ASSERT_NE(last, entries.rend());
    EXPECT_EQ(devserver::RequestLog::toJson(*last, true)["fields"]["ssSecurityKey"].asString(), "***");
}

// Strategy cards are sold by a command of their own, with its own field name. The test mirrors the
// character card sale and adds the rule that the two kinds can't be mixed in one request.
TEST_F(GameWorldHoldingsTest, AStrategyCardSaleSellsOnlyTheSellersStrategyCardsOnce) {
    const int key = signIn(kTester);
    const int mastersKey = signIn(kMaster);
    // Binds the command and the field name, so the rows below differ just in player, key and
    // cards.
    auto strategySale = [](int player, int sessionKey, const std::vector<long long>& cards) {
        return saleOf("hiddencard_sell", "sl64CardUniqueID", player, sessionKey, cards);
    };
    const long long money = world->amountOf(kTester, "slGameMoney");

    struct Case {
        const char* what;
        std::string body;
        int errcode;
    };
    // kFreeCard belongs to the tester and could be sold as a character card, so its refusal here
    // is about the kind of card. In the row for another player's card, the master uses a valid key
    // of its own, so ownership is what fails and not the sign-in.
    const Case refused[] = {
        {"a character card, not a strategy card", strategySale(kTester, key, {kFreeCard}),
         GameWorld::kNotOwned},
        {"a strategy card with a character card", strategySale(kTester, key, {kStrategyCard, kFreeCard}),
         GameWorld::kNotOwned},
        {"another player's strategy card", strategySale(kMaster, mastersKey, {kStrategyCard}),
         GameWorld::kNotOwned},
        {"a card nobody owns", strategySale(kTester, key, {123456789012345LL}), GameWorld::kNotOwned},
        {"more cards than the player holds: one named twice",
         strategySale(kTester, key, {kStrategyCard, kStrategyCard}), GameWorld::kBadField},
        {"no card at all", strategySale(kTester, key, {}), GameWorld::kBadField},
        {"a wrong security key", strategySale(kTester, key == 1 ? 2 : 1, {kStrategyCard}),
         GameWorld::kSignInAgain},
        {"the player's number without the key", withoutKey(strategySale(kTester, key, {kStrategyCard}), key),
         GameWorld::kSignInAgain},
    };
    for (const Case& c : refused) {
        Json::Value reply = post("qap_team.php", c.body);
        EXPECT_EQ(reply["success"].asString(), "false") << c.what;
        EXPECT_EQ(reply["errcode"].asInt(), c.errcode) << c.what;
        const std::vector<long long> cards = cardList(kTester);
        // Both cards are checked because the mixed row names both; a sale that took just the valid
        // half would be caught.
        EXPECT_TRUE(holds(cards, kStrategyCard) && holds(cards, kFreeCard)) << c.what << ": nothing sold";
        EXPECT_EQ(world->amountOf(kTester, "slGameMoney"), money) << c.what;
    }

    Json::Value sold = post("qap_team.php", strategySale(kTester, key, {kStrategyCard}));
    EXPECT_EQ(sold["success"].asString(), "true");
    EXPECT_EQ(sold["slGameMoney"].asInt64(), money + GameWorld::kCardSalePrice);
    EXPECT_FALSE(holds(cardList(kTester), kStrategyCard)) << "gone from the next list";
    // The request pairs the sold card with one still held. The whole request must fail, and the
    // next two checks show that the held card stayed and can still be sold alone.
    EXPECT_EQ(post("qap_team.php", strategySale(kTester, key, {kStrategyCard, kOtherStrategyCard}))["errcode"]
                  .asInt(),
              GameWorld::kNotOwned)
        << "a card sold once cannot be sold again, not even beside one still held";
    EXPECT_TRUE(holds(cardList(kTester), kOtherStrategyCard));
    EXPECT_EQ(post("qap_team.php", strategySale(kTester, key, {kOtherStrategyCard}))["success"].asString(),
              "true");
}

// Follows one balance through a purchase, an ad reward and dungeon continues. Replies name it
// slRazideRade while the player info names it slSoulCount, and the test requires both to tell the
// same number.
TEST_F(GameWorldHoldingsTest, SoulStarsBoughtSpentAndEarnedAreTheOneBalanceThePlayerInfoTells) {
    const int key = signIn(kTester);
    signIn(kMaster);
    const long long start = soulStars(kTester);
    const long long mastersStart = soulStars(kMaster);
    ASSERT_GT(start, 0);
    const std::string session = "&slPlayerUniqueNumber=10001&ssSecurityKey=" + std::to_string(key);
    // {"orderId":"order-1","productId":"zq.soulstar.10"}, percent-encoded.
    const std::string buy =
        "cmd=buy_soulstar" + session +
        "&slFriendUniqueNumber=0&ucPlatform=2&responseData=%7B%22orderId%22%3A%22order-1%22%2C"
        "%22productId%22%3A%22zq.soulstar.10%22%7D&signature=sig&slRazideradeChangeCount=0"
        "&ucAuthAge=0";
    Json::Value bought = post("qap_shop.php", buy);
    ASSERT_EQ(bought["success"].asString(), "true");
    EXPECT_EQ(bought["slRazideRade"].asInt64(), start + 10);
    EXPECT_EQ(soulStars(kTester), start + 10) << "the player info tells what was bought";
    // The same body is sent a second time, with the same orderId. The reply still tells start + 10
    // and not start + 20, so a client can repeat a purchase request without being credited twice.
    EXPECT_EQ(post("qap_shop.php", buy)["slRazideRade"].asInt64(), start + 10) << "one order, one credit";

    Json::Value reward = post("vungle.php", "cmd=vungle_reward_receive" + session);
    ASSERT_EQ(reward["success"].asString(), "true");
    // Adds up what the balance should be by now. With 120 at the start it is 130 after the
    // purchase, plus whatever amount the reward reply names.
    const long long earned = start + 10 + reward["rewardRazideradeCount"].asInt64();
    EXPECT_EQ(soulStars(kTester), earned);

    const std::string retry = "cmd=dungeon_retry" + session + "&slMapInfoID=12";
    Json::Value continued = post("qap_dungeon.php", retry);
    ASSERT_EQ(continued["success"].asString(), "true");
    const long long price = continued["slRetryRazideRade"].asInt64();
    // Needed by the loop further down as well: with a price of 0 the balance would never fall
    // below it and the loop would not end.
    ASSERT_GT(price, 0);
    EXPECT_EQ(continued["slRazideRade"].asInt64(), earned - price)
        << "the continue charges the balance earned";
    EXPECT_EQ(soulStars(kTester), earned - price);

    // Spends until less than one price is left, whatever the price and the rewards are. The next
    // continue must then fail on the balance, and the remainder must stay untouched.
    while (soulStars(kTester) >= price)
        ASSERT_EQ(post("qap_dungeon.php", retry)["success"].asString(), "true");
    const long long left = soulStars(kTester);
    Json::Value refused = post("qap_dungeon.php", retry);
    EXPECT_EQ(refused["errcode"].asInt(), devserver::PremiumCodes::kNotEnough);
    EXPECT_EQ(refused["slRazideRade"].asInt64(), left) << "the refusal tells the balance kept";
    EXPECT_EQ(soulStars(kTester), left);
    // The master was signed in throughout, so this catches a balance shared between players.
    EXPECT_EQ(soulStars(kMaster), mastersStart) << "another player's balance is its own";
}

// The three rewards share one pattern: pay the first claim, refuse the repeats, keep players
// apart. The table runs that pattern for each, and the part after the loop covers where they
// differ.
TEST_F(GameWorldHoldingsTest, ARewardForOpeningAPageIsPaidOnceOrOncePerPeriod) {
    const int key = signIn(kTester);
    const int mastersKey = signIn(kMaster);
    // The key parameter hides the outer key on purpose, so that claims can be sent for either
    // player and with a wrong key. The session fields are appended, so fields must start with the
    // cmd.
    auto claim = [&](int player, int key, const char* script, const std::string& fields) {
        return post(script, fields + "&slPlayerUniqueNumber=" + std::to_string(player) +
                                "&ssSecurityKey=" + std::to_string(key));
    };
    using devserver::RewardCodes;

    // paid is a plain function pointer. The two lambdas below can be stored in it because they
    // capture nothing; one that captured a variable would not convert.
    struct Case {
        const char* what;
        const char* script;
        std::string fields;
        long long pays;
        // The answer to a claim made again: whether it is paid, from its fields.
        bool (*paid)(const Json::Value&);
    };
    // Just the already-claimed code counts as not paid; another error would count as paid. That is
    // why the first claim is also checked for success and for the change in balance.
    auto unlessRefusedByCode = [](const Json::Value& r) {
        return !(r["success"].asString() == "false" && r["errcode"].asInt() == RewardCodes::kAlreadyClaimed);
    };
    // The banner script reports a repeat inside its first row, as ucResult, where the other two
    // scripts use errcode. This is why the table needs a check per reward.
    auto unlessEnteredBefore = [](const Json::Value& r) {
        return r["rows"][0]["ucResult"].asInt() != RewardCodes::kAlreadyEntered;
    };
    const Case cases[] = {
        {"the store page's review", "qap_social.php", "cmd=snsreward&ssSNSRewardType=10",
         RewardCodes::kSnsRewardSoulStars, unlessRefusedByCode},
        {"a banner's event page", "zq_event.php", "cmd=event_bannerparticipate&ucBannerEventType=1",
         RewardCodes::kBannerEventSoulStars, unlessEnteredBefore},
        {"a watched ad", "vungle.php", "cmd=vungle_reward_receive", RewardCodes::kAdSoulStars,
         unlessRefusedByCode},
    };
    for (const Case& c : cases) {
        const long long start = soulStars(kTester);
        Json::Value first = claim(kTester, key, c.script, c.fields);
        EXPECT_EQ(first["success"].asString(), "true") << c.what;
        EXPECT_TRUE(c.paid(first)) << c.what;
        EXPECT_EQ(soulStars(kTester), start + c.pays) << c.what << ": paid into the balance";
        // Two repeats are sent, not one, so a reward that merely alternated between paid and
        // refused would be caught.
        for (int again = 0; again < 2; ++again) {
            EXPECT_FALSE(c.paid(claim(kTester, key, c.script, c.fields))) << c.what << ": sent again";
            EXPECT_EQ(soulStars(kTester), start + c.pays) << c.what << ": nothing paid twice";
        }
        // key + 1 is a wrong key. The sign-in code must come back even though the reward has
        // already been claimed, so the key is checked ahead of the claim.
        EXPECT_EQ(claim(kTester, key + 1, c.script, c.fields)["errcode"].asInt(), GameWorld::kSignInAgain)
            << c.what;

        // The master claims after the tester has been paid and refused, which shows that the
        // record of claims is kept per player.
        const long long masters = soulStars(kMaster);
        EXPECT_TRUE(c.paid(claim(kMaster, mastersKey, c.script, c.fields)))
            << c.what << ": each player's own";
        EXPECT_EQ(soulStars(kMaster), masters + c.pays) << c.what;
    }

    // Once ever: another reward type or banner event is a reward of its own, the same one never
    // comes back; the ad comes back after its cool-down on the world's clock.
    EXPECT_EQ(claim(kTester, key, "qap_social.php", "cmd=snsreward&ssSNSRewardType=11")["success"].asString(),
              "true");
    // Banner event 2 is accepted although event 1 was entered in the loop, so entries are recorded
    // per event type.
    EXPECT_EQ(claim(kTester, key, "zq_event.php",
                    "cmd=event_bannerparticipate&ucBannerEventType=2")["rows"][0]["ucResult"]
                  .asInt(),
              RewardCodes::kEntered);
    // Type 0 is rejected as a bad field, not as a reward already claimed, so the type is checked
    // as a value of its own.
    EXPECT_EQ(claim(kTester, key, "qap_social.php", "cmd=snsreward&ssSNSRewardType=0")["errcode"].asInt(),
              GameWorld::kBadField);
    // The clock has not moved since the ad was claimed in the loop, so this leaves exactly one
    // second of the cool-down.
    clock += RewardCodes::kAdCoolDownSeconds - 1;
    // The shop's list tells the same cool-down as the ad's own answer.
    const std::string list = "cmd=get_shop_iteminfos&ucMarket=2&slPlayerUniqueNumber=";
    EXPECT_EQ(post("qap_shop.php", list + "10001")["vungle_reward_receive_left_seconds"].asInt(), 1);
    Json::Value early = claim(kTester, key, "vungle.php", "cmd=vungle_reward_receive");
    EXPECT_EQ(early["errcode"].asInt(), RewardCodes::kAlreadyClaimed);
    EXPECT_EQ(early["vungle_reward_receive_left_seconds"].asInt(), 1) << "one second of the cool-down left";
    // With the last second gone the claim is due. The early claim just refused must not have
    // restarted the cool-down, or this one would fail as well.
    clock += 1;
    const long long before = soulStars(kTester);
    Json::Value due = claim(kTester, key, "vungle.php", "cmd=vungle_reward_receive");
    EXPECT_EQ(due["success"].asString(), "true");
    // A paid claim starts a full cool-down, and its own reply already tells the new waiting time.
    EXPECT_EQ(due["vungle_reward_receive_left_seconds"].asInt(), RewardCodes::kAdCoolDownSeconds);
    EXPECT_EQ(soulStars(kTester), before + RewardCodes::kAdSoulStars);
    // Moves far past any ad cool-down, to show that the once-only reward doesn't come back with
    // time as the ad does.
    clock += 100 * RewardCodes::kAdCoolDownSeconds;
    EXPECT_EQ(claim(kTester, key, "qap_social.php", "cmd=snsreward&ssSNSRewardType=10")["errcode"].asInt(),
              RewardCodes::kAlreadyClaimed)
        << "a reward paid once is never paid again";
}

TEST_F(GameWorldHoldingsTest, FeedingTakesOnlyOwnedFreeCardsAndPartiesOnlyOwnedOnes) {
    const int key = signIn(kTester);
    // Sends an enchant request with one material in slot 1 and the other three slots at 0. The
    // answer therefore depends on ownership, on decks and on whether the materials complete an
    // evolution.
    auto feed = [&](long long target, long long victim) {
        return post("qap_team.php", "cmd=avatar_enchant&slPlayerUniqueNumber=10001&sl64TargetUnique=" +
                                        std::to_string(target) + "&ssSecurityKey=" + std::to_string(key) +
                                        "&ucUseSoulStar=0&sl64VictimUnique1=" + std::to_string(victim) +
                                        "&sl64VictimUnique2=0&sl64VictimUnique3=0&sl64VictimUnique4=0");
    };
    EXPECT_EQ(feed(kFreeCard, kDeckCard)["errcode"].asInt(), GameWorld::kCardsOutOfDate) << "a card in a deck";
    // The material is the tester's own free card, so the refusal can come just from the target.
    // The check afterwards shows that the material wasn't taken.
    EXPECT_EQ(feed(kMastersCard, kFreeCard)["errcode"].asInt(), GameWorld::kNotOwned) << "another's target";
    EXPECT_EQ(feed(kFreeCard, kFreeCard)["errcode"].asInt(), GameWorld::kBadField) << "fed to itself";
    EXPECT_TRUE(holds(cardList(kTester), kFreeCard));
    // The target stands in a deck and that isn't what refuses the request: the code is the
    // evolution's own. The same base evolves in the next test with this card in slot 1 and two
    // more materials, so one filled slot is not enough.
    EXPECT_EQ(feed(kDeckCard, kFreeCard)["errcode"].asInt(), GameWorld::kEvolutionRefused)
        << "a material of a kind the evolution does not name";
    EXPECT_TRUE(holds(cardList(kTester), kFreeCard)) << "a refused evolution takes nothing";

    // Only the first place is named, with the master's card. Ownership is checked for party places
    // just as for sales and feeding.
    std::string party = "cmd=party_change&slPlayerUniqueNumber=10001&ssActivePartySlotID=1&ssSecurityKey=" +
                        std::to_string(key) + "&sl64AvatarUniqueNumber1=" + std::to_string(kMastersCard);
    EXPECT_EQ(post("qap_team.php", party)["errcode"].asInt(), GameWorld::kNotOwned);
}

// The refusals go first because a successful evolution consumes the base and all three materials,
// after which none of the rows could be tested.
TEST_F(GameWorldHoldingsTest, AnEvolutionChecksItsRecordAndMakesTheEvolvedCardInTheBasesPlace) {
    const int key = signIn(kTester);
    // The tester's card 1 (at its maximum level, leading PVE and PVP deck 1) evolves into card 6
    // with two cards 5 and one card 10 in slots 1 to 3.
    constexpr long long kMaterialA = 100000000005LL, kMaterialB = 100000000035LL, kMaterialC = 100000000010LL;
    constexpr long long kBelowMaximum = 100000000006LL;  // card 6: no record in the sample table
    // The position in victims is the slot number less one, and slots beyond the end of the vector
    // are sent as 0. Order matters, because the record names a kind of card for each slot.
    auto evolve = [&](long long target, const std::vector<long long>& victims) {
        std::string body = "cmd=avatar_enchant&slPlayerUniqueNumber=10001&sl64TargetUnique=" + std::to_string(target) +
                           "&ssSecurityKey=" + std::to_string(key) + "&ucUseSoulStar=0";
        for (std::size_t i = 0; i < 4; ++i)
            body += "&sl64VictimUnique" + std::to_string(i + 1) + "=" + std::to_string(i < victims.size() ? victims[i] : 0);
        return post("qap_team.php", body);
    };
    // Three codes are told apart. Materials or a base that don't fit a record give
    // kEvolutionRefused, a card named twice gives kBadField, and a material standing in a deck
    // gives kCardsOutOfDate. The base itself may be in a deck, as kDeckCard is in five of these
    // rows.
    const struct {
        long long target;
        std::vector<long long> victims;
        int code;
        const char* why;
    } refusals[] = {
        {kDeckCard, {kMaterialA, kMaterialC, kMaterialB, 0}, GameWorld::kEvolutionRefused, "slots 2 and 3 swapped"},
        {kDeckCard, {kMaterialA, kMaterialB, 0, 0}, GameWorld::kEvolutionRefused, "slot 3 left empty"},
        {kDeckCard, {kMaterialA, kMaterialB, kMaterialC, 100000000011LL}, GameWorld::kEvolutionRefused, "slot 4 not used"},
        {kBelowMaximum, {kMaterialA, kMaterialB, kMaterialC, 0}, GameWorld::kEvolutionRefused, "no record"},
        {kDeckCard, {kMaterialA, kMaterialA, kMaterialC, 0}, GameWorld::kBadField, "a material named twice"},
        {kDeckCard, {kMaterialA, kMaterialB, 100000000002LL, 0}, GameWorld::kCardsOutOfDate, "a material in a deck"},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(evolve(refusal.target, refusal.victims)["errcode"].asInt(), refusal.code) << refusal.why;
    EXPECT_TRUE(holds(cardList(kTester), kMaterialA)) << "refusals take nothing";

    // The same cards as in the swapped row, now in the order the record asks for. Success here
    // also proves that the refusals left all three materials with the player.
    const Json::Value done = evolve(kDeckCard, {kMaterialA, kMaterialB, kMaterialC, 0});
    ASSERT_EQ(done["success"].asString(), "true");
    EXPECT_EQ(done["result"].asString(), "true");
    const Json::Value& card = done["avatar"];
    EXPECT_EQ(card["slAvatarXmlUnique"].asInt(), 6);
    // The base was at its maximum level, yet the evolved card starts again at no experience.
    EXPECT_EQ(card["slAvatarExp"].asInt(), 0);
    EXPECT_EQ(card["ucAvatarParty"].asInt(), 1) << "the deck places stay";
    EXPECT_EQ(card["ucPVPAvatarParty"].asInt(), 1);
    // The evolved card carries a number of its own, which is taken from the reply. The base's
    // number must vanish from the list while this one appears in it, so a client can't keep using
    // the old number.
    const long long evolved = std::stoll(card["sl64AvatarUniqueNumber"].asString());
    const std::vector<long long> after = cardList(kTester);
    EXPECT_TRUE(holds(after, evolved));
    for (long long gone : {kDeckCard, kMaterialA, kMaterialB, kMaterialC}) EXPECT_FALSE(holds(after, gone)) << gone;
}

TEST_F(GameWorldHoldingsTest, AnEvolutionMustKeepADeckOneHoldingTheBaseWithinTheCostLimit) {
    // The tester's PVE and PVP deck 1 cost 3 + 4 + 5 + 6 = 18 and 18; card 1 (cost 3) evolves into
    // card 6 (cost 5): a limit of 20 takes the rise, 19 does not.
    for (const auto& [limit, evolves] : {std::pair<int, bool>{19, false}, {20, true}}) {
        // The limit is changed in the data file itself, so each round works on a private copy of
        // the data folder and the files used by other tests stay as they are.
        testing_support::TempFolder folder("zq-evolution-world");
        const std::filesystem::path data = folder.path() / "data";
        // Without options, copy() takes the files directly inside the folder and not those in
        // subfolders. Data kept deeper would need the recursive option.
        std::filesystem::copy(devserver::GameWorld::defaultDataDir(), data);
        std::string table = testing_support::TempFolder::readAll(data / "evolution.json");
        // The text must match the file to the character, including the space after the colon. The
        // assertion below turns a reformatted file or a changed limit into a clear failure, where
        // replace() would otherwise throw.
        const std::string pinned = "\"costLimit\": 60";
        ASSERT_NE(table.find(pinned), std::string::npos);
        table.replace(table.find(pinned), pinned.size(), "\"costLimit\": " + std::to_string(limit));
        testing_support::TempFolder::writeAll(data / "evolution.json", table);
        devserver::GameWorldConfig config;
        config.seed = 7;
        config.dataDir = data.string();
        std::string error;
        // Loads the edited data into the world the running server already answers from. This
        // config sets no clock, so the reloaded world does not use the fixture's one.
        ASSERT_TRUE(world->load(config, &error)) << error;
        // The sign-in follows the load, so the key comes from the world that will check it.
        const int key = signIn(kTester);
        const Json::Value reply = post(
            "qap_team.php", "cmd=avatar_enchant&slPlayerUniqueNumber=10001&sl64TargetUnique=" + std::to_string(kDeckCard) +
                                "&ssSecurityKey=" + std::to_string(key) +
                                "&ucUseSoulStar=0&sl64VictimUnique1=100000000005&sl64VictimUnique2=100000000035"
                                "&sl64VictimUnique3=100000000010&sl64VictimUnique4=0");
        // The evolution removes a cost of 3 and adds one of 5, so each deck goes from 18 to 20. A
        // limit of 20 is met exactly and allowed, while 19 refuses it and must leave the base in
        // the list.
        if (evolves) {
            EXPECT_EQ(reply["success"].asString(), "true") << limit;
        } else {
            EXPECT_EQ(reply["errcode"].asInt(), GameWorld::kEvolutionRefused) << limit;
            EXPECT_TRUE(holds(cardList(kTester), kDeckCard)) << "the base stays";
        }
    }
}

// Combining costs money and gives experience per material. The balance is set once just below the
// price and once exactly at it, to pin the comparison down at its edge.
TEST_F(GameWorldHoldingsTest, ACombineChargesItsPriceFeedsFreeCardsAndGrowsTheTarget) {
    const int key = signIn(kTester);
    constexpr long long kFreeCard2 = 100000000011LL;  // the tester's, in no deck
    // Sends up to four materials and 0 for the slots left over. A material beyond the fourth would
    // be ignored.
    auto combine = [&](long long target, const std::vector<long long>& victims) {
        std::string body = "cmd=avatar_consolidate&slPlayerUniqueNumber=10001&sl64TargetUnique=" +
                           std::to_string(target) + "&ssSecurityKey=" + std::to_string(key);
        for (std::size_t i = 0; i < 4; ++i)
            body += "&sl64VictimUnique" + std::to_string(i + 1) + "=" +
                    std::to_string(i < victims.size() ? victims[i] : 0);
        return post("qap_team.php", body);
    };
    // Returns -1 when the card isn't in the list, a value that can't pass for unchanged
    // experience. The return type is written out because asInt64() and -1LL may have different
    // types, and a lambda can't deduce one from both.
    auto expOf = [&](long long card) -> long long {
        Json::Value reply = post("qap_loaddata.php", "cmd=loadavatarinfo&slPlayerUniqueNumber=10001");
        for (const Json::Value& c : reply["avatar"])
            if (std::stoll(c["sl64AvatarUniqueNumber"].asString()) == card) return c["slAvatarExp"].asInt64();
        return -1LL;
    };
    const long long money = world->amountOf(kTester, "slGameMoney");
    const long long exp = expOf(kDeckCard);

    // Refusals change nothing: a material in a deck, the target fed to itself, money short.
    EXPECT_EQ(combine(kDeckCard, {kDeckCard})["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_EQ(combine(kFreeCard, {kDeckCard})["errcode"].asInt(), GameWorld::kCardsOutOfDate);
    // changeAmount takes a difference, so the current money is subtracted to land on a chosen
    // value. The result is one less than the price of two materials, whatever the tester started
    // with.
    ASSERT_TRUE(world->changeAmount(kTester, "slGameMoney", GameWorld::kCombinePrice * 2 - 1 - money));
    Json::Value poor = combine(kDeckCard, {kFreeCard, kFreeCard2});
    // The refusal has to be complete: the money is reported as it stands, the material stays in
    // the list and the target gains nothing.
    EXPECT_EQ(poor["errcode"].asInt(), GameWorld::kNotEnoughGameMoney);
    EXPECT_EQ(poor["slGameMoney"].asInt64(), GameWorld::kCombinePrice * 2 - 1) << "the money as it stands";
    EXPECT_TRUE(holds(cardList(kTester), kFreeCard));
    EXPECT_EQ(expOf(kDeckCard), exp);

    // Money equal to the price is enough; the target may sit in a deck.
    ASSERT_TRUE(world->changeAmount(kTester, "slGameMoney", 1));
    // One more unit of money makes the balance equal to the price. The target is the deck card,
    // which was refused as a material but is allowed to grow.
    Json::Value done = combine(kDeckCard, {kFreeCard, kFreeCard2});
    EXPECT_EQ(done["success"].asString(), "true");
    EXPECT_EQ(done["iNeedMoney"].asInt64(), GameWorld::kCombinePrice * 2);
    // Price and experience both count per material, so two materials give twice each constant.
    EXPECT_EQ(done["upexp"].asInt64(), GameWorld::kCombineExp * 2);
    EXPECT_EQ(done["slGameMoney"].asInt64(), 0);
    EXPECT_EQ(world->amountOf(kTester, "slGameMoney"), 0);
    const std::vector<long long> after = cardList(kTester);
    EXPECT_FALSE(holds(after, kFreeCard));
    EXPECT_FALSE(holds(after, kFreeCard2));
    EXPECT_EQ(expOf(kDeckCard), exp + GameWorld::kCombineExp * 2) << "the next card list shows the gain";
}

// A registration uses up the card and charges money, and what remains is an entry for the kind of
// card. That is why the library is compared by slAvatarXmlUnique and not by card number.
TEST_F(GameWorldHoldingsTest, ALibraryRegistrationTakesAFreeCopyAndItsPriceOnce) {
    const int key = signIn(kTester);
    constexpr long long kTopCard5 = 100000000005LL;  // the tester's card 5, in no deck, price 500
    auto add = [&](long long card) {
        return post("ZQ_HistoryLibrary.php", "cmd=HistoryLibrary_Add&slPlayerUniqueNumber=10001&sl64AvatarUniqueNumber=" +
                                                 std::to_string(card) + "&ssSecurityKey=" + std::to_string(key));
    };
    // Collects the registered kinds in the order of the reply. The comparisons below are between
    // vectors, so they check the order and repeated entries as well as the contents.
    auto registered = [&] {
        std::vector<int> ids;
        Json::Value reply = post("qap_loaddata.php", "cmd=loadhistorylibraryinfo&slPlayerUniqueNumber=10001");
        for (const Json::Value& entry : reply["historylibrarydata"]) ids.push_back(entry["slAvatarXmlUnique"].asInt());
        return ids;
    };
    const std::vector<int> before = registered();
    const long long money = world->amountOf(kTester, "slGameMoney");

    // Refusals change nothing: a card not the player's, one in a deck, money short of the price.
    EXPECT_EQ(add(999999LL)["errcode"].asInt(), GameWorld::kNotOwned);
    // Sent while the tester still has its full money, so the refusal is about the deck and not the
    // price.
    EXPECT_EQ(add(kDeckCard)["errcode"].asInt(), GameWorld::kCardsOutOfDate);
    // Brings the money to exactly 499 from any starting amount, one below the price of 500.
    ASSERT_TRUE(world->changeAmount(kTester, "slGameMoney", 499 - money));
    Json::Value poor = add(kTopCard5);
    EXPECT_EQ(poor["errcode"].asInt(), GameWorld::kNotEnoughGameMoney);
    EXPECT_EQ(poor["slGameMoney"].asInt64(), 499);
    EXPECT_TRUE(holds(cardList(kTester), kTopCard5));
    EXPECT_EQ(registered(), before);
    // Without the key nobody can register another player's card.
    EXPECT_EQ(post("ZQ_HistoryLibrary.php", "cmd=HistoryLibrary_Add&slPlayerUniqueNumber=10001&sl64AvatarUniqueNumber=" +
                                                std::to_string(kTopCard5))["errcode"].asInt(),
              GameWorld::kSignInAgain);

    // Money equal to the price is enough: the copy and the money go, the card is registered.
    ASSERT_TRUE(world->changeAmount(kTester, "slGameMoney", 1));
    // 499 + 1 = 500 meets the price exactly and leaves 0. The card itself leaves the player's
    // list.
    Json::Value done = add(kTopCard5);
    EXPECT_EQ(done["success"].asString(), "true");
    EXPECT_EQ(done["slGameMoney"].asInt64(), 0);
    EXPECT_FALSE(holds(cardList(kTester), kTopCard5));
    // The new kind is expected at the end, with the earlier entries unchanged before it. A second
    // entry for the same kind, or a reordered library, would fail.
    std::vector<int> expected = before;
    expected.push_back(5);
    EXPECT_EQ(registered(), expected);

    // A second copy of a registered card is refused.
    ASSERT_TRUE(world->changeAmount(kTester, "slGameMoney", 5000));
    // This is another card of kind 5. The money was raised to 5000 first, so the refusal can't be
    // a matter of price, and the check after it shows that the copy isn't consumed.
    EXPECT_EQ(add(100000000035LL)["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_TRUE(holds(cardList(kTester), 100000000035LL));
}

// Two rules are covered: who may manage the guild, judged by the position the world holds for the
// sender, and how much may be given out, judged by the guild's goods.
TEST_F(GameWorldHoldingsTest, GuildManagementIsTheMastersAndDistributionsStayWithinTheGoods) {
    const int masterKey = signIn(kMaster);
    const int memberKey = signIn(kMember);
    auto deport = [&](int player, int key) {
        return post("qap_guild.php", "cmd=guild_manage_member_deport&slGuildUniqueNumber=1&slPlayerUniqueNumber=" +
                                         std::to_string(player) + "&slDeportUniqueNumber=20106&ssSecurityKey=" +
                                         std::to_string(key));
    };
    EXPECT_EQ(world->guildPositionOf(kMember), GameWorld::kMember);
    // The member signs with a valid key, so its position is the reason for the refusal. The master
    // deports the same player afterwards, which shows that this attempt had not removed anyone.
    EXPECT_EQ(deport(kMember, memberKey)["errcode"].asInt(), GameWorld::kGuildPosition) << "from position 6";
    EXPECT_EQ(post("qap_guild.php", "cmd=guild_mission_reset&slGuildUniqueNumber=1&slPlayerUniqueNumber=9002"
                                    "&ssSecurityKey=" + std::to_string(memberKey))["errcode"].asInt(),
              GameWorld::kGuildPosition)
        << "a reset is the managers'";
    EXPECT_EQ(deport(kMaster, masterKey)["success"].asString(), "true");

    // The amount is passed as text so that malformed values can be sent. It goes into the first
    // goods field, and the other five are 0.
    auto distribute = [&](const std::string& goods) {
        std::string body = "cmd=guild_manage_distribution&slGuildUniqueNumber=1&slPlayerUniqueNumber=9001";
        for (int i = 1; i <= 6; ++i) body += "&ssGoods" + std::to_string(i) + "=" + (i == 1 ? goods : "0");
        return post("qap_guild.php", body + "&ssSecurityKey=" + std::to_string(masterKey));
    };
    // A negative amount, a number followed by a letter and an empty value are all bad fields. A
    // parser that stopped at the first non-digit would read "1x" as 1 and give goods away.
    for (const char* bad : {"-1", "1x", ""}) EXPECT_EQ(distribute(bad)["errcode"].asInt(), GameWorld::kBadField) << bad;
    // A well-formed amount that is too large gets a code of its own, so a client can tell it from
    // a malformed one.
    EXPECT_EQ(distribute("999999")["errcode"].asInt(), devserver::guildmanage::kNotEnoughGoods) << "more than the goods";
    EXPECT_EQ(distribute("100")["success"].asString(), "true");
}

// Login type 0 is the guest sign-in. Sending the tester's ID and password with it must fail,
// although the account exists, because it isn't a guest account.
TEST_F(GameWorldHoldingsTest, AGuestSignInReachesOnlyGuestAccounts) {
    Json::Value reply =
        post("qap_login.php", "cmd=login&ssLoginType=0&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
    EXPECT_EQ(reply["errcode"].asInt(), GameWorld::kLoginFailed) << "an account with its own password";
    EXPECT_EQ(world->guestIdOf(kMaster), std::optional<std::string>("guest-9001"));
    // An existing account without a guest ID and an unknown player number both give an empty
    // optional, so callers can't use this to tell the two apart.
    EXPECT_EQ(world->guestIdOf(kTester), std::nullopt);
    EXPECT_EQ(world->guestIdOf(4242), std::nullopt);
}

// The sample data gives the master one message in box 0 and one in box 1. Listing works without a
// key, while removing needs one.
TEST_F(GameWorldHoldingsTest, MailIsListedByBoxAndOnlyTheOwnersToRemove) {
    const int key = signIn(kMaster);
    auto list = [&](int box) {
        return post("qap_social.php",
                    "cmd=message_get&slPlayerUniqueNumber=9001&slStartCount=0&slCount=51&ucMessageType=" +
                        std::to_string(box))["message"];
    };
    ASSERT_EQ(list(0).size(), 1u);
    EXPECT_EQ(list(0)[0]["slMessageUniqueNumber"].asInt(), 2001);
    ASSERT_EQ(list(1).size(), 1u);
    auto remove = [&](int message) {
        return post("qap_social.php", "cmd=message_remove&slPlayerUniqueNumber=9001&slMessageUniqueNumber=" +
                                          std::to_string(message) + "&ssSecurityKey=" + std::to_string(key));
    };
    // The master's key is valid here, so the refusal depends on who owns message 3001. Knowing a
    // message's number isn't enough to remove it.
    EXPECT_EQ(remove(3001)["errcode"].asInt(), GameWorld::kNotOwned) << "the member's message";
    EXPECT_EQ(remove(2001)["success"].asString(), "true");
    // The list is requested again, so an empty result means the removal was stored and not just
    // acknowledged.
    EXPECT_EQ(list(0).size(), 0u);
}

TEST_F(GameWorldHoldingsTest, TheMainMenusRefreshTellsWhatThePlayerHoldsNow) {
    const int key = signIn(kMaster);
    // Each call posts a new request. The count after the removal therefore comes from a new answer
    // and not from the copy kept in before.
    auto refresh = [&] { return post("qap_loaddata.php", "cmd=get_recently_data&slPlayerUniqueNumber=9001"); };
    Json::Value before = refresh();
    EXPECT_EQ(before["success"].asString(), "true");
    // The reply and the world use the same field names for these amounts, so one name serves for
    // both sides of the comparison.
    for (const char* field : {"slSoulCount", "slGameMoney", "slFriendPoint"})
        EXPECT_EQ(before[field].asInt64(), world->amountOf(kMaster, field)) << field;
    // The mail test lists a message for this player in box 0 and another in box 1, yet the count
    // is 1 and falls to 0 once 2001 is removed. Messages in box 1 are therefore not part of it.
    EXPECT_EQ(before["message_count"].asInt(), 1);
    EXPECT_EQ(before["friendnew_count"].asInt(), 1);
    // These counts are checked for being present as whole numbers and not for their values, so the
    // sample data can change without breaking the test.
    for (const char* count : {"gift_count", "invite_count", "guildinvite_count", "pvphistory_count"})
        EXPECT_TRUE(before[count].isIntegral()) << count << ": every count the menu needs is there";

    post("qap_social.php", "cmd=message_remove&slPlayerUniqueNumber=9001&slMessageUniqueNumber=2001&ssSecurityKey=" +
                               std::to_string(key));
    EXPECT_EQ(refresh()["message_count"].asInt(), 0) << "a message removed is no longer counted";
    signIn(kMember);
    EXPECT_EQ(post("qap_loaddata.php", "cmd=get_recently_data&slPlayerUniqueNumber=9002")["message_count"].asInt(), 1)
        << "each player's own mail";
}

TEST_F(GameWorldHoldingsTest, ACommandTheWorldHasNoAnswerForIsLoggedAsUnansweredNotAsASuccess) {
    signIn(kTester);
    // Registers a command name that the world has no answer for, so the request reaches the
    // data-backed handler and finds nothing there.
    devserver::answerFromData(server, "qap_team.php", {"avatar_unheard_of"}, world);
    Json::Value reply = post("qap_team.php", "cmd=avatar_unheard_of&slPlayerUniqueNumber=10001");
    EXPECT_EQ(reply["success"].asString(), "false");
    // The reply is a failure with the general code -1, and its message names the command, so
    // whoever reads it learns which one has no answer.
    EXPECT_EQ(reply["errcode"].asInt(), -1);
    EXPECT_NE(reply["strMessage"].asString().find("avatar_unheard_of"), std::string::npos);
    // The request was just posted, so the newest log entry is its own. The outcome must set it
    // apart from a command that was answered.
    EXPECT_EQ(server.log().entries().back().outcome, "no_handler");
}

// A recovery turns soul stars into stamina points. Two amounts change together, so the refusals
// check both of them.
TEST_F(GameWorldHoldingsTest, AStaminaRecoveryChargesTheChosenPointsOrChangesNothing) {
    const int key = signIn(kTester);
    const std::string session = "&slPlayerUniqueNumber=10001&ssSecurityKey=" + std::to_string(key);
    auto charge = [&](const char* cmd, const std::string& fields) {
        return post("qap_shop.php", std::string("cmd=") + cmd + session + fields);
    };
    // The tester: PVE 24 of 30, PVP full, 120 soul stars, a point at 2.
    const long long start = soulStars(kTester);
    struct Refusal {
        const char* what;
        const char* cmd;
        std::string fields;
        int code;
    };
    // The PVE pool lacks 30 - 24 = 6 points, so 7 is one too many. The PVP pool is full and lacks
    // none, so even 1 point is refused there. Asking for 0 points is refused as well.
    const Refusal refusals[] = {
        {"no point", "set_charge_energy", "&ssRecoverEnergy=0&ucFullEnergy=0", GameWorld::kBadField},
        {"more than missing", "set_charge_energy", "&ssRecoverEnergy=7&ucFullEnergy=0", GameWorld::kBadField},
        {"a full pool", "pvp_set_charge_energy", "&ssRecoverEnergy=1&ucFullEnergy=0", GameWorld::kBadField},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(charge(r.cmd, r.fields)["errcode"].asInt(), r.code) << r.what;
        EXPECT_EQ(world->amountOf(kTester, "ssStaminaNow"), 24) << r.what;
        EXPECT_EQ(soulStars(kTester), start) << r.what;
    }
    EXPECT_EQ(post("qap_shop.php", "cmd=set_charge_energy&slPlayerUniqueNumber=10001&ssRecoverEnergy=1")["errcode"].asInt(),
              GameWorld::kSignInAgain)
        << "without the session's key";

    // The charge follows ssRecoverEnergy even with ucFullEnergy set to 1: 3 points at 2 soul stars
    // cost 6, and stamina goes from 24 to 27 instead of the full 30.
    Json::Value done = charge("set_charge_energy", "&ssRecoverEnergy=3&ucFullEnergy=1");
    ASSERT_EQ(done["success"].asString(), "true");
    EXPECT_EQ(done["slUseSoulStar"].asInt(), 6);
    EXPECT_EQ(done["slChargeStamina"].asInt(), 3);
    EXPECT_EQ(done["slPVEStaminaChargeMax"].asInt(), 3);
    Json::Value info = post("qap_loaddata.php", "cmd=loadplayerinfo&slPlayerUniqueNumber=10001");
    EXPECT_EQ(info["userinfo"]["ssStaminaNow"].asInt(), 27);
    EXPECT_EQ(info["userinfo"]["slSoulCount"].asInt64(), start - 6);

    // Leaves exactly 1 soul star. From 120 the balance is now 114, and a change of -114 + 1 = -113
    // brings it to 1, which is less than the 2 that one point costs.
    ASSERT_TRUE(world->changeAmount(kTester, "slSoulCount", -(start - 6) + 1));
    // Three points are still lacking, so asking for 1 is a valid request and the refusal comes
    // from the balance alone.
    EXPECT_EQ(charge("set_charge_energy", "&ssRecoverEnergy=1&ucFullEnergy=0")["errcode"].asInt(),
              devserver::StaminaCodes::kNotEnough);
    EXPECT_EQ(world->amountOf(kTester, "ssStaminaNow"), 27);
    EXPECT_EQ(soulStars(kTester), 1);
}

TEST_F(GameWorldHoldingsTest, ANewAccountRegeneratesItsStaminaFromWhenItWasMade) {
    // An empty player ID with the guest login type makes a new account, whose number is read from
    // the reply because the test can't know it beforehand.
    Json::Value login = post("qap_login.php", "cmd=login&ssLoginType=0&wstrPlayerID=&wstrPlayerPW=ZQ.guest.signin");
    const int player = login["slPlayerUniqueNumber"].asInt();
    ASSERT_GT(player, 0);
    std::tm local{};
    // Reading the clock after the login still gives the time the account was made, since the clock
    // moves just when a test moves it.
    const std::time_t made = clock.load();
    // The expected text is in local time, because that is how the answer gives its dates.
    // localtime_r fills the caller's struct, so the server's threads can't overwrite it as they
    // could the shared buffer of localtime.
    localtime_r(&made, &local);
    std::ostringstream formatted;
    formatted << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    const std::string text = formatted.str();
    // The 100 seconds separate the time of making the account from the time of asking. A world
    // that filled in the current time when answering would fail both comparisons below.
    clock += 100;
    Json::Value info =
        post("qap_loaddata.php", "cmd=loadplayerinfo&slPlayerUniqueNumber=" + std::to_string(player))["userinfo"];
    EXPECT_EQ(info["dtStaminaUseDate"].asString(), text);
    EXPECT_EQ(info["dtPVPStaminaUseDate"].asString(), text);
}

}  // namespace

// The map entry: each entry of a known map costs its energy from the player's stamina and answers
// the map's stages with a fresh key; too little stamina, an unknown map, a bad material field and
// a wrong key are refused with their codes, charging nothing.
TEST_F(GameWorldHoldingsTest, AMapEntryChargesItsEnergyAndAnswersItsStages) {
    // The test stands after the unnamed namespace is closed, but the fixture and constants
    // declared there stay visible to the rest of the file.
    const int key = signIn(kTester);
    // The key is a parameter so that a wrong one can be sent. extra is appended at the end and
    // must begin with "&" when it isn't empty.
    const auto enter = [&](int map, int withKey, const std::string& extra = "") {
        return post("qap_dungeon.php", "cmd=dungeon_enter&slPlayerUniqueNumber=" + std::to_string(kTester) +
                                           "&slFriendUniqueNumber=0&slMapInfoID=" + std::to_string(map) +
                                           "&ssSecurityKey=" + std::to_string(withKey) +
                                           "&slSacrifiedUnique1=0&slSacrifiedUnique2=0&slSacrifiedUnique3=0"
                                           "&slSacrifiedUnique4=0&ssActiveSlotID=1" + extra);
    };
    const std::int64_t before = world->amountOf(kTester, "ssStaminaNow");
    const Json::Value first = enter(5, key);
    ASSERT_EQ(first["success"].asString(), "true");
    // Map 5 takes 3 points per entry, so a tester starting at 24 has 21 left, and 18 after the
    // second entry below.
    EXPECT_EQ(first["stamina"].asInt64(), before - 3);
    ASSERT_TRUE(first["enemylist"].isArray());
    EXPECT_EQ(first["enemylist"].size(), 2u);
    // Each stage is an object whose enemies sit under text keys such as "0", not in an array, so
    // the lookup uses an index for the stage and a string for the enemy.
    EXPECT_EQ(first["enemylist"][0]["0"]["EnemyID"].asInt(), 1);
    EXPECT_FALSE(first.isMember("enemylistByMap"));
    const Json::Value second = enter(5, key);
    // Entering the same map twice must give two different keys, so one entry can't be taken for
    // the other.
    EXPECT_NE(second["wstrSoulKey"].asString(), first["wstrSoulKey"].asString());

    const struct {
        const char* name;
        int map;
        bool goodKey;
        const char* extra;
        int code;
    } refused[] = {
        {"an unknown map", 999, true, "", 11000},
        {"a wrong key", 5, false, "", 11006},
        {"a material that is no card number", 5, true, "&sl64MaterialParam3=x", GameWorld::kBadField},
    };
    // Taken after the two paid entries. One comparison after the loop is enough, because a charge
    // made by any of the three refusals would still show in it.
    const std::int64_t left = world->amountOf(kTester, "ssStaminaNow");
    for (const auto& c : refused) {
        const Json::Value reply = enter(c.map, c.goodKey ? key : key + 1, c.extra);
        EXPECT_EQ(reply["success"].asString(), "false") << c.name;
        EXPECT_EQ(reply["errcode"].asInt(), c.code) << c.name;
    }
    EXPECT_EQ(world->amountOf(kTester, "ssStaminaNow"), left);

    while (world->amountOf(kTester, "ssStaminaNow") >= 5) ASSERT_EQ(enter(8, key)["success"].asString(), "true");
    // The loop above enters map 8 for as long as at least 5 points are left and requires every
    // entry to succeed. What remains must be too little for one more, and the refusal then tells
    // the current stamina, so the client can show it without another request.
    const Json::Value tired = enter(8, key);
    EXPECT_EQ(tired["errcode"].asInt(), 11002);
    EXPECT_EQ(tired["ssStaminaNow"].asInt64(), world->amountOf(kTester, "ssStaminaNow"));
    EXPECT_TRUE(tired["ssStaminaMax"].isIntegral());
    EXPECT_TRUE(tired["slExp"].isIntegral());
}
