// The gacha list of the card table: loading, lookups, affordable draws and the guide's order.

#include <map>
#include <string>
#include <vector>

#include "CardTablesFixture.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace cards_test {
namespace {

// Feeds made-up gacha rows to the card table and checks what it keeps, finds, counts and reorders.
// Rows built by entry() go through load(), which writes the pack file, has the table read it and
// hands it the fake player. The balances sit in a map that a test can change after loading, and a
// currency missing from the map reads as 0. The table keeps a current list, which tests replace or
// reorder, and the loaded list, from which initGambleList() restores the current one.
class Balances : public ZQCardPlayerSource {
 public:
    std::map<ZQGambleCurrency, std::int64_t> balance;
    std::int64_t gambleBalance(ZQGambleCurrency currency) const override {
        auto it = balance.find(currency);
        return it == balance.end() ? 0 : it->second;
    }
    std::vector<_ST_AVATAR> ownedCards() const override { return {}; }
};

// The last argument replaces the enabling attribute instead of adding to it, so a caller that
// passes its own attributes must include bEnable itself or the row is dropped on loading.
std::string entry(int kind, int value, int price, const std::string& more = "bEnable=\"1\"") {
    return "<Gamble slGachaType=\"" + std::to_string(kind) + "\" ucType=\"" + std::to_string(value) +
           "\" slPrice=\"" + std::to_string(price) + "\" " + more + "/>";
}

class GambleListTest : public CardTablesTest {
 protected:
    // The pack must be written before initXmData(), which reads it. The table gets the address of
    // player_, so balances set after this call still count. Calling it again replaces the whole
    // list, which the table-driven test relies on.
    void load(const std::string& rows) {
        writePack({{"ZQ/data/ZQ_ShopGambleList.xml", "<ZQ_ShopGambleList>" + rows + "</ZQ_ShopGambleList>"}});
        table_.initXmData();
        table_.setPlayerSource(&player_);
    }
    std::vector<int> kindsInOrder() const {
        std::vector<int> kinds;
        for (const _ST_GAMBLE_INFO& e : table_.getGambleInfoList()) kinds.push_back(e.kind);
        return kinds;
    }
    // Positions are read apart from the kinds because they need not match the index in the list
    // once the guide's order is set.
    std::vector<int> positionsInOrder() const {
        std::vector<int> positions;
        for (const _ST_GAMBLE_INFO& e : table_.getGambleInfoList()) positions.push_back(e.position);
        return positions;
    }

    ZQcardInfoData table_;
    Balances player_;
};

// Positions number the kept rows, not the rows of the file: five rows go in, the second and third
// are dropped, and the last gets position 2 instead of 4.
TEST_F(GambleListTest, OnlyEnabledRowsAreLoadedWithTheirPositionsAndReducedPrices) {
    load(entry(1, 0, 50, "bEnable=\"1\" barNameImg=\"ZQ_Bar_Soul.png\"") +  // kept
         entry(2, 0, 500, "") +                                             // no bEnable
         entry(3, 0, 1000, "bEnable=\"0\"") +                               // disabled
         entry(3, 1, 1000, "bEnable=\"1\" slPriceRazideRade=\"0\"") +       // keeps slPrice
         entry(5, 0, 200, "bEnable=\"2\" slPriceRazideRade=\"150\""));      // reduced price
    const std::vector<_ST_GAMBLE_INFO> list = table_.getGambleInfoList();
    // Stops the test here on a wrong size, since the lines below index the list directly.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(positionsInOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list[0].kind, GACHA_SOULSTAR);
    EXPECT_EQ(list[0].barImage, "ZQ_Bar_Soul.png");
    EXPECT_EQ(list[0].group, 0);
    EXPECT_EQ(list[1].value, 1);
    // A reduced price of 0 means no reduction, so 1000 stays, while the next row's 150 replaces
    // its 200.
    EXPECT_EQ(list[1].price, 1000);
    EXPECT_EQ(list[2].price, 150);

    // Lookup needs both kind and value: the two rows of kind 3 differ only in value, and just the
    // one with value 1 was enabled.
    EXPECT_EQ(table_.getGambleInfo(GACHA_GAMEMONEY, 1).position, 1);
    EXPECT_EQ(table_.getGambleInfo(GACHA_GAMEMONEY, 0).position, -1) << "the disabled row is not there";
    EXPECT_EQ(table_.getGambleInfobyIndex(2).kind, GACHA_MP);
    // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end. A miss
    // gives an entry with position -1, not an error, and callers can test for that.
    for (int i : {-1, 3, 100}) {
        const _ST_GAMBLE_INFO none = table_.getGambleInfobyIndex(i);
        EXPECT_EQ(none.position, -1) << i;
        EXPECT_EQ(none.kind, 0) << i;
        EXPECT_EQ(none.barImage, "") << i;
    }
}

// A plain draw count is the balance divided by the price, rounded down: 12 at price 5 gives 2. For
// kinds sold in tens at price 10, a balance of 215 pays for two tens at 100 each and leaves 15,
// which is above 10 and adds one, giving 3. A balance of 210 leaves exactly 10, which adds
// nothing.
TEST_F(GambleListTest, AffordableDrawsByKindPriceAndBalance) {
    const struct {
        int kind;
        int price;
        ZQGambleCurrency currency;
        std::int64_t balance;
        int draws;
    } cases[] = {
        {GACHA_SOULSTAR, 5, ZQGambleCurrency::SoulStar, 12, 2},
        {GACHA11_SOULSTAR, 50, ZQGambleCurrency::SoulStar, 120, 2},
        {GACHA_GAMEMONEY, 1000, ZQGambleCurrency::GameMoney, 999, 0},
        {GACHA10_GAMEMONEY, 1000, ZQGambleCurrency::GameMoney, 3000, 3},
        {GACHA_MP, 200, ZQGambleCurrency::FriendPoint, 1000, 5},
        {GACHA10_MP, 200, ZQGambleCurrency::FriendPoint, 1000, 5},
        {GACHA_BP, 7, ZQGambleCurrency::PvpPoint, 50, 7},
        {GACHA10_BP, 7, ZQGambleCurrency::PvpPoint, 50, 7},
        {GACHA_FREECOUPON, 1, ZQGambleCurrency::FreeCoupon, 4, 4},
        {GACHA_PREMIUMCOUPON, 2, ZQGambleCurrency::PremiumCoupon, 5, 2},
        // Draws sold in tens: ten prices for ten, and a remainder above one price for one more.
        {GACHA_N_GAMEMONEY, 10, ZQGambleCurrency::GameMoney, 215, 3},
        {GACHA_N_GAMEMONEY, 10, ZQGambleCurrency::GameMoney, 210, 2},
        {GACHA_N_GAMEMONEY, 10, ZQGambleCurrency::GameMoney, 211, 3},
        {GACHA_N_MP, 10, ZQGambleCurrency::FriendPoint, 99, 1},
        {GACHA_N_MP, 10, ZQGambleCurrency::FriendPoint, 10, 0},
        {GACHA_N_BP, 3, ZQGambleCurrency::PvpPoint, 64, 3},
        // Kinds without a currency, a price of 0 or less, and a balance below 0.
        {GACHA_PLATINUMCOUPON, 1, ZQGambleCurrency::PremiumCoupon, 100, 0},
        {GACHA_GUILD, 1, ZQGambleCurrency::GameMoney, 100, 0},
        {PACKAGE_SOULSTAR, 1, ZQGambleCurrency::SoulStar, 100, 0},
        {GACHA_SOULSTAR, 0, ZQGambleCurrency::SoulStar, 100, 0},
        {GACHA_N_GAMEMONEY, 0, ZQGambleCurrency::GameMoney, 100, 0},
        {GACHA_SOULSTAR, -5, ZQGambleCurrency::SoulStar, 100, 0},
        {GACHA_SOULSTAR, 5, ZQGambleCurrency::SoulStar, -100, 0},
        // A 64-bit balance that pays for more draws than an int holds stops at the int limit.
        {GACHA_SOULSTAR, 1, ZQGambleCurrency::SoulStar, 1LL << 40, 2147483647},
    };
    for (const auto& c : cases) {
        load(entry(c.kind, 0, c.price));
        // Only the expected currency is filled and the others read 0, so a kind that drew on the
        // wrong currency would count 0 draws and fail.
        player_.balance = {{c.currency, c.balance}};
        EXPECT_EQ(table_.getCurGambleCountbyIndex(0), c.draws)
            << "kind " << c.kind << " price " << c.price << " balance " << c.balance;
    }
    // The last case is still loaded, with a balance that pays for the int limit at index 0, so a 0
    // here can only come from the index.
    EXPECT_EQ(table_.getCurGambleCountbyIndex(1), 0) << "past the end";
    EXPECT_EQ(table_.getCurGambleCountbyIndex(-1), 0);
    // Index 0 gave the int limit just before, so the 0 that follows is due to the removed player
    // alone.
    table_.setPlayerSource(nullptr);
    EXPECT_EQ(table_.getCurGambleCountbyIndex(0), 0) << "no player, no balance";
}

// The decoy rows are cheap so that counting one by mistake shows at once: at price 1 the 35 soul
// stars would add 35 draws instead of 3. The right sum is 35/10, 250/100, 1500/1000 and 4/1, each
// rounded down, which makes 10.
TEST_F(GambleListTest, AllAffordableDrawsSumTheFirstSingleDrawOfEachCurrency) {
    load(entry(GACHA_SOULSTAR, 1, 1) +      // value 1: not a single draw
         entry(GACHA_SOULSTAR, 0, 10) +     // 3
         entry(GACHA_SOULSTAR, 0, 1) +      // a later entry of the same kind does not count
         entry(GACHA_MP, 0, 100) +          // 2
         entry(GACHA_GAMEMONEY, 0, 1000) +  // 1
         entry(GACHA_N_GAMEMONEY, 0, 1) +   // kinds sold in tens are not summed
         entry(GACHA_FREECOUPON, 0, 1));    // 4; no PVP-point or premium-coupon entry
    player_.balance = {{ZQGambleCurrency::SoulStar, 35},
                       {ZQGambleCurrency::FriendPoint, 250},
                       {ZQGambleCurrency::GameMoney, 1500},
                       {ZQGambleCurrency::PvpPoint, 100},
                       {ZQGambleCurrency::FreeCoupon, 4}};
    EXPECT_EQ(table_.getCurGambleCountAll(), 3 + 2 + 1 + 4);
}

TEST_F(GambleListTest, GuideOrderPutsOneEntryFirstAndShiftsTheOthersPositions) {
    load(entry(1, 0, 1) + entry(3, 0, 1) + entry(5, 0, 1) + entry(7, 0, 1));
    // The argument is an index into the current list: index 2 is the entry of kind 5. It moves to
    // the front with position 0 and the others keep their order.
    table_.setGuideGambleList(2);
    EXPECT_EQ(kindsInOrder(), (std::vector<int>{5, 1, 3, 7}));
    // Each other entry has its old position raised by one, even the one that stood behind the
    // moved entry: 0, 1 and 3 become 1, 2 and 4. Position 3 is therefore unused, and a position
    // can't serve as an index here.
    EXPECT_EQ(positionsInOrder(), (std::vector<int>{0, 1, 2, 4}));

    // Puts back the loaded order and positions, so the out-of-range calls below start from a known
    // list.
    table_.initGambleList();
    EXPECT_EQ(kindsInOrder(), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(positionsInOrder(), (std::vector<int>{0, 1, 2, 3}));
    for (int i : {-1, 4}) {
        table_.setGuideGambleList(i);
        EXPECT_EQ(kindsInOrder(), (std::vector<int>{1, 3, 5, 7}))
            << "an index outside the list changes nothing";
    }
}

TEST_F(GambleListTest, CurrentAndResultListsAreReplacedWholeAndAReloadRestoresTheFile) {
    load(entry(1, 0, 10) + entry(3, 0, 100));
    // This is a copy, so the edits below reach the table only through setGambleInfoList().
    std::vector<_ST_GAMBLE_INFO> shop = table_.getGambleInfoList();
    shop[0].price = 20;
    shop[0].group = 4;
    table_.setGambleInfoList(shop);
    EXPECT_EQ(table_.getGambleInfo(1, 0).price, 20);
    EXPECT_EQ(table_.getGambleInfo(1, 0).group, 4);
    table_.initGambleList();
    EXPECT_EQ(table_.getGambleInfo(1, 0).price, 10) << "the loaded list is kept apart";

    _ST_AVATAR drawn;
    drawn.cardId = 12;
    // The same card twice stays two results, as a draw may give duplicates.
    table_.setResultGambleList({drawn, drawn});
    EXPECT_EQ(table_.getResultGambleList().size(), 2u);

    // An empty pack takes the gacha file away, and the reload must clear what the first load left
    // behind.
    writePack({});
    table_.initXmData();
    EXPECT_TRUE(table_.getGambleInfoList().empty()) << "an unreadable gacha file leaves both lists empty";
    // Copies the loaded list over the current one again, which shows that the loaded list was
    // emptied too and can't bring old rows back.
    table_.initGambleList();
    EXPECT_TRUE(table_.getGambleInfoList().empty());
    EXPECT_EQ(table_.getGambleInfo(1, 0).position, -1);
}

}  // namespace
}  // namespace cards_test
