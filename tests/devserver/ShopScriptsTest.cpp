// The development world's shop commands that spend the kept soul stars (card slots, game money)
// and its coupon codes: the charges, the refusals that change nothing, the offers the game's own
// table sells at, and a coupon redeemed once per player.

#include <gtest/gtest.h>
#include <json/value.h>

#include <pugixml.hpp>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/ShopScripts.h"

namespace {

using devserver::GameWorld;
using devserver::ShopCodes;

constexpr int kTester = 10001;  // the id-and-password sample account: 120 soul stars, 80 slots, 3 gifts

// The helpers post as the signed-in player by way of session, while amount() reads the world
// directly. A test can therefore compare what a reply says with what the world keeps.
class ShopScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        ASSERT_EQ(login["success"].asString(), "true");
        // Number and key are joined once, with a leading "&", so that shop() and redeem() can
        // place them right after the command.
        session = "&slPlayerUniqueNumber=10001&ssSecurityKey=" + std::to_string(login["ssSecurityKey"].asInt());
    }
    // Fields follow the session text without a separator, so they have to begin with "&".
    Json::Value shop(const char* cmd, const std::string& fields) {
        return post("qap_shop.php", std::string("cmd=") + cmd + session + fields);
    }
    // The code goes into the body as it is given, so a caller writes special characters
    // percent-encoded: "%20%20" stands for two spaces.
    Json::Value redeem(const std::string& code) {
        return post("qap_social.php", "cmd=redeem_receive" + session + "&strRedeemCode=" + code);
    }
    long long amount(const char* field) const { return world->amountOf(kTester, field); }

    std::string session;
};

TEST_F(ShopScriptsTest, PurchasesChargeTheirOffersPriceAndAnswerTheBalancesAfterIt) {
    // The second money offer costs 22 soul stars for 50000 game money, so 120 becomes 98 and
    // 248500 becomes 298500.
    Json::Value money = shop("buy_gamemoney_soulstar", "&ssProductID=2");
    ASSERT_EQ(money["success"].asString(), "true");
    EXPECT_EQ(money["slSoulCount"].asInt64(), 120 - 22);
    EXPECT_EQ(money["slGameMoney"].asInt64(), 248500 + 50000);
    // This purchase starts from the 98 soul stars left by the first one. Its price of 10 leaves
    // 88, and its five slots turn 80 into 85.
    Json::Value slots = shop("set_expand_slot", "&ssProductID=1");
    ASSERT_EQ(slots["success"].asString(), "true");
    EXPECT_EQ(slots["ssAvatarSlotMax"].asInt(), 85);
    EXPECT_EQ(slots["slSoulCount"].asInt64(), 120 - 22 - 10);
    // The player info answers what is kept.
    Json::Value info = post("qap_loaddata.php", "cmd=loadplayerinfo&slPlayerUniqueNumber=10001");
    EXPECT_EQ(info["userinfo"]["ssAvatarSlotMax"].asInt(), 85);
    EXPECT_EQ(info["userinfo"]["slSoulCount"].asInt64(), 88);
    EXPECT_EQ(info["userinfo"]["slGameMoney"].asInt64(), 298500);
}

TEST_F(ShopScriptsTest, RefusedPurchasesChangeNothing) {
    // Nine is chosen to lie between two prices: one below the 10 of the first slot offer, yet
    // enough for the 5 of the first money offer bought at the end.
    ASSERT_TRUE(world->changeAmount(kTester, "slSoulCount", -(120 - 9)));  // 9 left
    // Product numbers start at 1, so 0 and 4 probe just outside the three money offers and below
    // the slot offers. The last two rows name existing offers and fail on the balance alone.
    const struct {
        const char* what;
        const char* cmd;
        const char* fields;
        int code;
    } cases[] = {
        {"no product", "set_expand_slot", "&ssProductID=0", GameWorld::kBadField},
        {"past the offers", "buy_gamemoney_soulstar", "&ssProductID=4", GameWorld::kBadField},
        {"one soul star short", "set_expand_slot", "&ssProductID=1", ShopCodes::kNotEnough},
        {"short of the money offer", "buy_gamemoney_soulstar", "&ssProductID=2", ShopCodes::kNotEnough},
    };
    // The cases share one world and run in order. The three amounts are checked after each, so a
    // refusal that charged or granted something is reported under its own name.
    for (const auto& c : cases) {
        EXPECT_EQ(shop(c.cmd, c.fields)["errcode"].asInt(), c.code) << c.what;
        EXPECT_EQ(amount("slSoulCount"), 9) << c.what;
        EXPECT_EQ(amount("ssAvatarSlotMax"), 80) << c.what;
        EXPECT_EQ(amount("slGameMoney"), 248500) << c.what;
    }
    // The post bypasses shop(), which would add the key. The 9 soul stars would cover this offer,
    // so the refusal can come from the missing key alone.
    EXPECT_EQ(post("qap_shop.php", "cmd=buy_gamemoney_soulstar&slPlayerUniqueNumber=10001&ssProductID=1")["errcode"].asInt(),
              GameWorld::kSignInAgain)
        << "without the session's key";
    // The same offer goes through with the key, and 9 - 5 = 4 shows that none of the refusals
    // touched the balance.
    EXPECT_EQ(shop("buy_gamemoney_soulstar", "&ssProductID=1")["slSoulCount"].asInt64(), 4) << "a price of 5 of 9";
}

TEST_F(ShopScriptsTest, SlotsStopAtTheLargestCount) {
    // changeAmount adds a difference: 80 + (kMostSlots - 80 - 5) leaves the player five below the
    // largest count, exactly the room one first offer fills.
    ASSERT_TRUE(world->changeAmount(kTester, "ssAvatarSlotMax", ShopCodes::kMostSlots - 80 - 5));
    ASSERT_EQ(shop("set_expand_slot", "&ssProductID=1")["success"].asString(), "true") << "exactly to the largest";
    // The balance is taken after the purchase that succeeded: 120 - 10 = 110 would pay for
    // another, so the next refusal comes from the slot limit and must leave these stars alone.
    const long long balance = amount("slSoulCount");
    EXPECT_EQ(shop("set_expand_slot", "&ssProductID=1")["errcode"].asInt(), ShopCodes::kSlotLimit);
    EXPECT_EQ(amount("ssAvatarSlotMax"), ShopCodes::kMostSlots);
    EXPECT_EQ(amount("slSoulCount"), balance);
}

// The server's prices are the ones the game shows: the rows on sale of its item purchase table.
TEST_F(ShopScriptsTest, OffersAreTheRowsOnSaleOfTheGamesItemTable) {
    pugi::xml_document table;
    ASSERT_TRUE(table.load_file((std::string(ZQ_SOURCE_DIR) + "/resources/pack/ZQ/data/ZQ_ItemPurchase.xml").c_str()));
    const struct {
        // Each function returns the first of its offers and writes their number into the int it is
        // given, so one loop can check both kinds.
        const char* item;
        const devserver::ShopOffer* (*offers)(int&);
    } items[] = {{"expansionslot", &devserver::slotOffers}, {"gamemoney", &devserver::moneyOffers}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        int count = 0;
        const devserver::ShopOffer* offers = item.offers(count);
        int row = 0;
        // pugixml gives an empty node for a missing child, so a renamed table section yields no
        // rows here and is caught by the count comparison after the loop.
        for (pugi::xml_node r : table.child("ItemPurchase").child(item.item).children()) {
            // A row not on sale is skipped without advancing row, so the offers must match the
            // rows on sale in the table's order.
            if (r.attribute("ucSell").as_int() != 1) continue;
            // This has to stop the test before offers[row] is read, or a table with more rows on
            // sale than the server has offers would index past the array.
            ASSERT_LT(row, count);
            EXPECT_EQ(offers[row].quantity, r.attribute("slCount").as_int()) << row;
            EXPECT_EQ(offers[row].price, r.attribute("slSoulStar").as_int()) << row;
            ++row;
        }
        // The loop alone would miss offers at the end that the table does not sell; equal counts
        // rule them out.
        EXPECT_EQ(row, count);
    }
}

TEST_F(ShopScriptsTest, ACouponIsRedeemedOncePerPlayerAndItsGiftWaits) {
    // The order matters, as the second row repeats the coupon the first one used. The waiting
    // gifts go from the account's 3 to 4 and then 5, so the refused repeat in between added none.
    const struct {
        const char* code;
        int errcode;  // 0: redeemed
        int eventType;
        int gifts;
    } cases[] = {
        {"WELCOME2026", 0, 0, 4},
        {"WELCOME2026", ShopCodes::kUsedCoupon, 0, 0},
        {"FESTIVAL-77", 0, 1, 5},
        {"SPRING2025", ShopCodes::kExpiredCoupon, 0, 0},
        {"welcome2026", ShopCodes::kUnknownCoupon, 0, 0},
        {"%20%20", ShopCodes::kUnknownCoupon, 0, 0},
        {"", ShopCodes::kUnknownCoupon, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Json::Value reply = redeem(c.code);
        if (c.errcode != 0) {
            EXPECT_EQ(reply["success"].asString(), "false");
            EXPECT_EQ(reply["errcode"].asInt(), c.errcode);
            // The event type and gift count of a refused row are placeholders and are not
            // compared. That the lower-case code is unknown shows that letter case counts.
            continue;
        }
        ASSERT_EQ(reply["success"].asString(), "true");
        EXPECT_EQ(reply["ucEventType"].asInt(), c.eventType);
        EXPECT_EQ(reply["slGiftNotReceiveCounter"].asInt(), c.gifts);
    }
}

}  // namespace
