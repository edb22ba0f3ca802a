// The shop's screens that spend soul stars, on the main menu against a scripted wire: the game
// money and card slot offers (the balance checked before anything is sent, the server's figures
// taken as given, each screen's refusals), the stamina recovery twins with their amount, the
// recovery menu and the coupon code.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/shop/ZQShopBuyGameCoinMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopExpansionSlotMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverListMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverPvEEnergyMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopRecoverPvPEnergyMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopSerialNumberMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "start/MainMenuFixture.h"
#include "tools/ZipBuilder.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseInputText.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/TextFieldTTFAction.h"
#include "uicontrol/UnitTTF.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;
namespace probe = testing_support::probe;

// Texts the screens format, with their formats; the other keys read as themselves.
const std::pair<const char*, const char*> kTexts[] = {
    {"BuyGameCoinAsk", "pay %d for %d coins?"}, {"BuySlotAsk", "pay %d for %d slots?"},
    {"ErrorCode", "error %d"},                  {"ShopRecoverPVE", "PVE for %d"},
    {"ShopRecoverPVP", "PVP for %d"},           {"strSlotText", "Slots"},
    {"strGameMoneyText", "Coins"},              {"strRazideRadeText", "stars"},
};
// These keys read as themselves, so a popup's text names the key that was used. "ErrorCode" is not
// among them because it takes the code: refusal 12 reads "error 12".
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "ServerResponseDataError", "NetworkWait",
                             "PlayerLevelString", "strUseRazideRadeError", "strExpandSlotErr",
                             "ShopExpansionSlotResult", "shopRecoverPveError", "shopRecoverPvpError",
                             "shopRecoverPveResult", "shopRecoverPvpResult", "CouponEventFail14048",
                             "CouponEventFail14049", "CouponEventFail14050", "RewardsComplete", "RewardsTypeDes",
                             "ChangeTeamNameError2", "SocialSerialNumber", "strNotiRedeemCode",
                             "strNotiBuyGameMoney", "strNotiExpansionSlot", "strNotiRecoverPVE", "strNotiRecoverPVP",
                             "strNotiRecoverMenu", "strNotiBuyRazideRade", "ShopRecoverPVEAll"};
const char* const kLayouts[] = {
    ZQShopBuyGameCoinMiddleDialog::kLayout,      ZQShopExpansionSlotMiddleDialog::kLayout,
    ZQShopRecoverListMiddleDialog::kLayout,      ZQShopRecoverPvEEnergyMiddleDialog::kLayout,
    ZQShopRecoverPvPEnergyMiddleDialog::kLayout, ZQShopSerialNumberMiddleDialog::kLayout,
    "ZQDefualtPopup.xml",                        "ZQRecoverEnergyPopup.xml"};

// Two slot offers and two game money offers (a third row not on sale).
constexpr const char* kOffers =
    "<ItemPurchase>"
    "<expansionslot><Row ucSell=\"1\" slCount=\"5\" slSoulStar=\"10\"/><Row ucSell=\"1\" slCount=\"10\" "
    "slSoulStar=\"18\"/></expansionslot>"
    "<gamemoney><Row ucSell=\"1\" slCount=\"1000\" slSoulStar=\"5\"/><Row ucSell=\"0\" slCount=\"9\" "
    "slSoulStar=\"1\"/><Row ucSell=\"1\" slCount=\"5000\" slSoulStar=\"20\"/></gamemoney>"
    "</ItemPurchase>";

// The smallest success reply, without any balances. Tests add the fields a screen reads; where
// they send it bare, as for slots and stamina, the new figures must come from the screen's own
// sums.
Json::Value ok() {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    reply["errcode"] = 0;
    return reply;
}

// Sets up a player with 50 soul stars, 300 coins and one card in one slot, and a menu on which any
// shop screen can be opened by its layout. The tests change the live profile, script the reply to
// one command, press by tag and then compare the profile, the popup and the top bar.
class ShopSpendingTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        const fs::path writable = engine::FileSystem::instance().writableRoot();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // The purchase screen is a mere destination here. It is written with just a name, so that
        // a test can tell from screenName() that the "not enough soul stars" popup led to it.
        writeScreen("ZQShop_BuyRazideRadeMiddleDialog.xml", "SHOP_BUYRAZIDERADE");
        std::string strings = "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>";
        for (const auto& [key, value] : kTexts)
            strings += std::string("<String name=\"") + key + "\" value=\"" + value + "\"/>";
        for (const char* key : kKeys) strings += std::string("<String name=\"") + key + "\" value=\"" + key + "\"/>";
        strings += "</GameString></String>\n";
        testing_support::TempFolder::writeAll(writable / "shop-strings.xml", strings);
        StringManager::getStringManager()->initData((writable / "shop-strings.xml").string(), false);

        // The offers reach the game the way its data does, from a pack. The order matters: the
        // archive is written, then opened, and initXmData reads the table from it last.
        tools::ZipBuilder pack;
        pack.file("ZQ/data/ZQ_ItemPurchase.xml", kOffers);
        ASSERT_TRUE(pack.write((writable / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        game().getZQItemData()->initXmData();
        // One price entry: two soul stars for each stamina point, used for both pools. Three
        // missing points therefore cost 6, a figure that the recovery tests rely on.
        Json::Value prices(Json::objectValue);
        prices["raziderade_needs"][0]["ID"] = 5;
        prices["raziderade_needs"][0]["slNeedPoint"] = 2;
        game().getZQSoulStarPriceTableData()->setLoadRazideRadeNeedsinfo(prices);

        giveCard();
        profile().SetRazideRadeCount(50);
        profile().SetGameMoney(300);
        // Together with the single card from giveCard this makes the slots exactly full, which the
        // red slot label depends on.
        profile().SetCardSlotMax(1);
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
    }

    // Returns the game's own profile and not a copy, so a test can change a balance while a screen
    // is open and the next press sees it.
    ZQUserCommonData& profile() { return *game().getZQUserCommonData(); }
    template <class T>
    T* screen() const {
        // Null when another kind of screen is current. A shared base class works as T too, which
        // is how the recovery tests treat both stamina screens alike.
        return dynamic_cast<T*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    }
    void open(const char* layout) {
        showScreen(layout);
        settle();
    }
    // A press of the current screen carrying tag, as the main menu hands it on.
    void pressTag(int tag) {
        // adopt takes over the node's first reference, so it is freed when the helper ends. The
        // current screen is looked up at the press, so the same helper serves whichever shop
        // screen is open.
        engine::RefPtr<engine::Node> pressed = engine::RefPtr<engine::Node>::adopt(new engine::Node());
        pressed->setTag(tag);
        auto* current = LayoutManager::getLayoutManager()->getCurrentMiddleDialog();
        ASSERT_NE(current, nullptr);
        current->menuCallback(pressed.get());
        settle();
    }
    // The layout of the popup on floor 1 ("" without one).
    std::string popupLayout() const {
        // Closed popups remain in the trace, hence the check that one is open now. The loop keeps
        // the last match, which is the most recent opening on that floor.
        if (!popup()) return "";
        std::string layout;
        for (const engine::TraceEvent& e : capture_->named("popup_opened"))
            if (e.integer("floor") == 1) layout = e.text("layout");
        return layout;
    }
    void closePopup() {
        // Does nothing when no popup is open, so loops can call it after every case, including
        // those that expect no popup.
        if (popup()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
    }
    // Returns the last request of that command, or an empty string. The match must start at the
    // first character and include the ampersand after the name: a search for set_charge_energy
    // would otherwise also find pvp_set_charge_energy.
    std::string body(const std::string& cmd) const {
        std::string found;
        for (const std::string& b : ScriptedNetwork::instance().bodies())
            if (b.rfind("cmd=" + cmd + "&", 0) == 0) found = b;
        return found;
    }
    // The tests read tag 401 for soul stars, 402 for game money and 404 for the PvP stamina. The
    // dialogs on the way are not checked for null, so the menu must be open.
    BaseCounter* topCounter(int tag) const {
        return dynamic_cast<BaseCounter*>(menu()->rootDialog()->childByTag(DEFAULTDLG_TOP)->childByTag(tag));
    }
    // Row row of the offer screen pressed and its confirmation answered yes.
    void buyRow(int row) {
        // Presses are told apart by LISTITEMDLG plus the row among the offers on sale. Nothing is
        // sent until button 106 of the confirmation is pressed.
        pressTag(LISTITEMDLG + row);
        ASSERT_EQ(popupLayout(), "ZQDefualtPopup2.xml");
        pressPopup(106);
    }
};

// ---------------------------------------------------------------- the two offer screens

TEST_F(ShopSpendingTest, TheTopBarOpensTheGameMoneyOffersAndTheConfirmationNamesPriceAndQuantity) {
    pressTop(109);
    auto* shop = screen<ZQShopBuyGameCoinMiddleDialog>();
    ASSERT_NE(shop, nullptr);
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    ASSERT_NE(list, nullptr);
    // The table has three game money rows, and the middle one has ucSell 0, so it must be dropped.
    EXPECT_EQ(probe::rowsOf(menu()->rootDialog(), BASELISTVIEW1), 2) << "the rows on sale only";
    pressTag(LISTITEMDLG + 1);
    EXPECT_EQ(popupText(), "pay 20 for 5000 coins?") << "row 1 is the second offer on sale";
    // The id counts the offers on sale from 1, so screen row 1 gives 2, although the 5000 coin
    // offer stands third in the table. Row 0 gives 1, as the next test reads from the request.
    EXPECT_EQ(shop->productId(), 2);
    pressPopup(105);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(sent("buy_gamemoney_soulstar"), 0);
    pressTag(LISTITEMDLG + 2);
    EXPECT_EQ(popup(), nullptr) << "a press past the offers chooses nothing";
}

// The balance against the price, on both screens: equal is enough, one short sends nothing and
// offers the purchase screen, whose second button opens it.
TEST_F(ShopSpendingTest, ABalanceEqualToThePriceBuysAndOneShortSendsNothing) {
    const struct {
        const char* layout;
        const char* command;
        int price;  // of row 0
    } screens[] = {{ZQShopBuyGameCoinMiddleDialog::kLayout, "buy_gamemoney_soulstar", 5},
                   {ZQShopExpansionSlotMiddleDialog::kLayout, "set_expand_slot", 10}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.command);
        // For the coin screen these are 5 and 4, for the slot screen 10 and 9: the exact price and
        // one below it.
        for (int balance : {s.price, s.price - 1}) {
            SCOPED_TRACE(balance);
            open(s.layout);
            // Comes after the screen has opened and before the press, so the count of sent
            // requests starts at zero for each balance.
            net().reset();
            // A refusal is scripted on purpose: the case with enough soul stars can then show that
            // a request went out and still expect an unchanged balance, as in the other case.
            net().answer(s.command, Answer::refused(12));
            // Set with the screen already open, so the check must use the balance at the time of
            // the press.
            profile().SetRazideRadeCount(balance);
            buyRow(0);
            const bool enough = balance >= s.price;
            EXPECT_EQ(sent(s.command), enough ? 1 : 0);
            if (enough) {
                const std::string request = body(s.command);
                // "&ssProductID=1" is 14 characters long, so this demands that the product id is
                // the last field of the request, with nothing after the 1.
                EXPECT_EQ(request.substr(request.size() - 14), "&ssProductID=1") << request;
                EXPECT_EQ(popupText(), "error 12");
                pressPopup(106);
                EXPECT_EQ(popup(), nullptr) << "the error popup's second button only closes: nothing is bought again";
                EXPECT_EQ(sent(s.command), 1);
            } else {
                EXPECT_EQ(popupText(), "strUseRazideRadeError");
                pressPopup(106);
                EXPECT_EQ(screenName(), "SHOP_BUYRAZIDERADE");
            }
            EXPECT_EQ(profile().GetRazideRadeCount(), balance) << "a refusal changes nothing";
            closePopup();
        }
    }
}

TEST_F(ShopSpendingTest, GameMoneyBalancesAreTheServersFiguresAndTheTopBarCountsToThem) {
    open(ZQShopBuyGameCoinMiddleDialog::kLayout);
    Json::Value reply = ok();
    // Figures that no local sum gives: the server's word counts.
    reply["slSoulCount"] = 41;
    // A local sum would give 50 - 5 = 45 soul stars and 300 + 1000 = 1300 coins, so 41 and 777 can
    // come from nowhere but the reply.
    reply["slGameMoney"] = 777;
    net().answer("buy_gamemoney_soulstar", Answer::json(reply));
    buyRow(0);
    EXPECT_EQ(profile().GetRazideRadeCount(), 41);
    EXPECT_EQ(profile().GetGameMoney(), 777);
    EXPECT_EQ(popup(), nullptr) << "no popup on success";
    // The counters must start from the balances before the purchase, so the old figures have to be
    // taken before the reply overwrites the profile.
    for (const auto& [tag, from, to] : {std::tuple{401, 50, 41}, std::tuple{402, 300, 777}}) {
        BaseCounter* counter = topCounter(tag);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->getFromValue(), from);
        EXPECT_EQ(counter->getToValue(), to);
        EXPECT_FLOAT_EQ(counter->getDuration(), 0.3f);
        EXPECT_EQ(counter->getTextFormat(), "%d");
    }
}

// Each screen's refusals: the slot screen has its own text for 13047 and none for code 0; the
// game money screen shows "ErrorCode" for every code, 0 included.
TEST_F(ShopSpendingTest, RefusalsShowEachScreensTextAndChangeNothing) {
    const struct {
        const char* layout;
        const char* command;
        int code;
        const char* text;  // "" for no popup
    } cases[] = {
        {ZQShopExpansionSlotMiddleDialog::kLayout, "set_expand_slot", 13047, "strExpandSlotErr"},
        {ZQShopExpansionSlotMiddleDialog::kLayout, "set_expand_slot", 0, ""},
        {ZQShopExpansionSlotMiddleDialog::kLayout, "set_expand_slot", 7, "error 7"},
        {ZQShopBuyGameCoinMiddleDialog::kLayout, "buy_gamemoney_soulstar", 0, "error 0"},
        {ZQShopBuyGameCoinMiddleDialog::kLayout, "buy_gamemoney_soulstar", 13047, "error 13047"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.code));
        open(c.layout);
        net().answer(c.command, Answer::refused(c.code));
        buyRow(0);
        // Code 0 on the slot screen opens no popup, so an empty string stands for that and can be
        // compared like the other texts.
        EXPECT_EQ(popup() ? popupText() : std::string(), c.text);
        EXPECT_EQ(profile().GetRazideRadeCount(), 50);
        EXPECT_EQ(profile().GetGameMoney(), 300);
        EXPECT_EQ(profile().GetCardSlotMax(), 1);
        closePopup();
    }
}

TEST_F(ShopSpendingTest, SlotLabelIsRedAtTheMaximumAndWhiteAgainAfterAnExpansion) {
    open(ZQShopExpansionSlotMiddleDialog::kLayout);
    // The label sits in the top bar and outlives the purchase, so the same pointer is read before
    // and after. Its green channel tells the two colours apart: 0 for red and 255 for white.
    UnitTTF* label = dynamic_cast<UnitTTF*>(
        probe::find(probe::find(menu()->rootDialog()->childByTag(DEFAULTDLG_TOP), REMOTEDLG), 300));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Slots : 1/1");
    EXPECT_EQ(label->color().g, 0) << "one card in one slot: red";
    net().answer("set_expand_slot", Answer::json(ok()));
    // Row 1 offers 10 slots for 18 soul stars. The reply has no balances, so the screen itself
    // works out 1 + 10 = 11 slots and 50 - 18 = 32 soul stars.
    buyRow(1);
    EXPECT_EQ(profile().GetCardSlotMax(), 11);
    EXPECT_EQ(profile().GetRazideRadeCount(), 32) << "the price comes off";
    EXPECT_EQ(topCounter(401)->getCurValue(), 32) << "shown at once";
    EXPECT_EQ(label->string(), "Slots : 1/11");
    EXPECT_EQ(label->color().g, 255) << "white again";
    EXPECT_EQ(popupText(), "ShopExpansionSlotResult");
    pressPopup(106);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(sent("set_expand_slot"), 1) << "the result popup's buttons buy nothing";
}

TEST_F(ShopSpendingTest, OfferReplyFaultsChangeNothing) {
    const Answer faults[] = {Answer::dropped(), Answer::notFound(), Answer::unreadable()};
    for (const char* layout : {ZQShopBuyGameCoinMiddleDialog::kLayout, ZQShopExpansionSlotMiddleDialog::kLayout}) {
        for (const Answer& fault : faults) {
            SCOPED_TRACE(std::string(layout) + " " + fault.body);
            open(layout);
            // Both commands get the fault, because the loop visits both screens and each sends its
            // own. The buy passes the balance check first (50 against 5 or 10), so it is the reply
            // that fails and not the purchase.
            net().answer("buy_gamemoney_soulstar", fault);
            net().answer("set_expand_slot", fault);
            buyRow(0);
            EXPECT_EQ(profile().GetRazideRadeCount(), 50);
            EXPECT_EQ(profile().GetGameMoney(), 300);
            EXPECT_EQ(profile().GetCardSlotMax(), 1);
            closePopup();
        }
    }
}

// ---------------------------------------------------------------- stamina recovery

class RecoverTest : public ShopSpendingTest {
 protected:
    // Call this before opening a screen, which takes its starting amount from these values. The
    // present value may exceed the maximum: one case uses 12 of 10.
    void pool(bool pve, int now, int maximum) {
        if (pve) {
            profile().SetPVEStaminaMax(static_cast<std::int16_t>(maximum));
            profile().SetPVEStaminaNow(static_cast<std::int16_t>(now));
        } else {
            profile().SetPVPStaminaMax(static_cast<std::int16_t>(maximum));
            profile().SetPVPStaminaNow(static_cast<std::int16_t>(now));
        }
    }
    // The PvE and PvP screens share this base class, so one set of helpers and tests covers both.
    ShopRecoverEnergyMiddleDialog* twin() const { return screen<ShopRecoverEnergyMiddleDialog>(); }
    // The child that holds the amount, the price text and the buttons. Presses inside it carry
    // DEFAULTDLG1 plus the button's tag, which is why the tests press DEFAULTDLG1 + 105 to buy.
    engine::Node* group() const { return twin() ? twin()->childByTag(DEFAULTDLG1) : nullptr; }
    // Also false when the screen, the button or its menu item is missing, so read a false together
    // with other checks that the screen is there.
    bool enabled(int button) const {
        auto* b = dynamic_cast<BaseButton*>(group() ? group()->childByTag(button) : nullptr);
        return b && b->getMenuItem() && b->getMenuItem()->isEnabled();
    }
};

// With 7 of 10 points the choice runs from 1 to 3 and starts at the top. The price follows at two
// soul stars a point: 3 costs 6 and 1 costs 2. Button 107 adds and 106 takes away, and stepping
// past either end lands on the other.
TEST_F(RecoverTest, AmountStartsAtTheMissingPointsAndWrapsWithinThem) {
    for (bool pve : {true, false}) {
        SCOPED_TRACE(pve ? "pve" : "pvp");
        pool(pve, 7, 10);
        open(pve ? ZQShopRecoverPvEEnergyMiddleDialog::kLayout : ZQShopRecoverPvPEnergyMiddleDialog::kLayout);
        ASSERT_NE(twin(), nullptr);
        EXPECT_EQ(twin()->amount(), 3);
        EXPECT_EQ(probe::textOf(group(), 301), "3");
        EXPECT_EQ(probe::textOf(group(), 300), pve ? "PVE for 6" : "PVP for 6");
        pressTag(DEFAULTDLG1 + 107);
        EXPECT_EQ(twin()->amount(), 1) << "plus from 3 wraps to 1";
        EXPECT_EQ(probe::textOf(group(), 300), pve ? "PVE for 2" : "PVP for 2");
        pressTag(DEFAULTDLG1 + 106);
        EXPECT_EQ(twin()->amount(), 3) << "minus from 1 wraps to 3";
        pressTag(DEFAULTDLG1 + 106);
        EXPECT_EQ(twin()->amount(), 2);
        EXPECT_TRUE(enabled(106));
        EXPECT_TRUE(enabled(107));
    }
}

// A pool full or one point short has nothing to choose: both buttons are off and change nothing.
TEST_F(RecoverTest, FullOrOneShortTurnsBothButtonsOff) {
    // The amount is the gap to the maximum and never below zero: 9 of 10 gives 1, 10 gives 0, and
    // 12 gives 0 and not -2. Buying an amount of 0 shows an error and sends nothing, while the
    // single point can still be bought with both buttons off.
    const struct {
        int now;
        int amount;
        const char* buyText;  // what buying shows ("" when it sends)
    } cases[] = {{9, 1, ""}, {10, 0, "shopRecoverPveError"}, {12, 0, "shopRecoverPveError"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        pool(true, c.now, 10);
        open(ZQShopRecoverPvEEnergyMiddleDialog::kLayout);
        EXPECT_EQ(twin()->amount(), c.amount);
        EXPECT_FALSE(enabled(106));
        EXPECT_FALSE(enabled(107));
        pressTag(DEFAULTDLG1 + 106);
        pressTag(DEFAULTDLG1 + 107);
        EXPECT_EQ(twin()->amount(), c.amount);
        // The same command is counted in every case, so earlier requests are dropped just before
        // the buy is pressed.
        net().reset();
        pressTag(DEFAULTDLG1 + 105);
        EXPECT_EQ(sent("set_charge_energy"), *c.buyText ? 0 : 1);
        if (*c.buyText) {
            EXPECT_EQ(popupText(), c.buyText);
            pressPopup(106);
            EXPECT_EQ(screenName(), "SHOP_RECOVERPVEENERGY") << "the one-answer popup's second button only closes";
        }
        closePopup();
    }
}

// Three missing points at two soul stars each use up the 6 that the player has, so equality must
// pass the balance check. The reply carries no figures, so 2 + 3 = 5 stamina and 6 - 6 = 0 soul
// stars are worked out by the screen.
TEST_F(RecoverTest, ABuySendsTheAmountAndItsSuccessAddsItAndCountsTheStamina) {
    pool(false, 2, 5);
    profile().SetRazideRadeCount(6);  // exactly the three points' price
    open(ZQShopRecoverPvPEnergyMiddleDialog::kLayout);
    net().answer("pvp_set_charge_energy", Answer::json(ok()));
    pressTag(DEFAULTDLG1 + 105);
    const std::string sentBody = body("pvp_set_charge_energy");
    EXPECT_NE(sentBody.find("&ssRecoverEnergy=3&ucFullEnergy=0"), std::string::npos) << sentBody;
    EXPECT_EQ(profile().GetPVPStaminaNow(), 5);
    EXPECT_EQ(profile().GetRazideRadeCount(), 0);
    EXPECT_EQ(topCounter(401)->getCurValue(), 0);
    BaseCounter* stamina = topCounter(404);
    // The two counters behave differently: the soul stars stand at their new value at once, while
    // the stamina runs from 2 to 5.
    EXPECT_EQ(stamina->getFromValue(), 2);
    EXPECT_EQ(stamina->getToValue(), 5);
    EXPECT_EQ(stamina->getTextFormat(), "%d/%d");
    EXPECT_FLOAT_EQ(stamina->getDuration(), 0.3f);
    EXPECT_EQ(popupText(), "shopRecoverPvpResult");
    // The screen stays open, so it has to work out the gap again after the purchase: 5 of 5 leaves
    // 0, and the buttons go off.
    EXPECT_EQ(twin()->amount(), 0) << "nothing left to buy";
    EXPECT_FALSE(enabled(106));
}

TEST_F(RecoverTest, OneSoulStarShortOffersThePurchaseScreenAndRefusalsChangeNothing) {
    pool(true, 7, 10);
    profile().SetRazideRadeCount(5);
    open(ZQShopRecoverPvEEnergyMiddleDialog::kLayout);
    pressTag(DEFAULTDLG1 + 105);
    EXPECT_EQ(sent("set_charge_energy"), 0);
    EXPECT_EQ(popupText(), "strUseRazideRadeError");
    pressPopup(106);
    EXPECT_EQ(screenName(), "SHOP_BUYRAZIDERADE");

    // Exactly the price of the three missing points, so the request is sent and it is the reply's
    // handling that must leave stamina and balance alone. With 5 the press would stop at the
    // balance check.
    profile().SetRazideRadeCount(6);
    for (const Answer& answer : {Answer::refused(0), Answer::refused(11017), Answer::dropped()}) {
        open(ZQShopRecoverPvEEnergyMiddleDialog::kLayout);
        net().answer("set_charge_energy", answer);
        pressTag(DEFAULTDLG1 + 105);
        EXPECT_EQ(profile().GetPVEStaminaNow(), 7);
        EXPECT_EQ(profile().GetRazideRadeCount(), 6);
        closePopup();
    }
}

TEST_F(RecoverTest, TheMenuRowsOpenTheMainMenusRecoveryOfEachPool) {
    // The gaps differ on purpose, 10 - 7 = 3 and 5 - 1 = 4, so the recovery count shows which pool
    // a row opened. The third press is past the two rows and must open nothing.
    pool(true, 7, 10);
    pool(false, 1, 5);
    open(ZQShopRecoverListMiddleDialog::kLayout);
    EXPECT_EQ(probe::rowsOf(menu()->rootDialog(), BASELISTVIEW1), 2);
    pressTag(LISTITEMDLG);
    EXPECT_EQ(popupLayout(), "ZQRecoverEnergyPopup.xml");
    EXPECT_EQ(menu()->recoveryCount(), 3);
    closePopup();
    pressTag(LISTITEMDLG + 1);
    EXPECT_EQ(menu()->recoveryCount(), 4);
    closePopup();
    pressTag(LISTITEMDLG + 2);
    EXPECT_EQ(popup(), nullptr);
}

// ---------------------------------------------------------------- coupon codes

class CouponTest : public ShopSpendingTest {
 protected:
    // Puts the code straight into the input field (tag 340) without keyboard events. The coupon
    // screen must already be open, as redeem makes sure.
    void type(const std::string& code) {
        auto* field = dynamic_cast<BaseInputText*>(screen<ZQShopSerialNumberMiddleDialog>()->childByTag(340));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->getTextField(), nullptr);
        field->setInitString(code, false);
    }
    // Opens the screen anew each time, so a code left from an earlier case does not count. The
    // reply is scripted even for an empty code, so that a request sent by mistake would show in
    // the count.
    void redeem(const std::string& code, const Answer& answer) {
        open(ZQShopSerialNumberMiddleDialog::kLayout);
        type(code);
        net().answer("redeem_receive", answer);
        pressTag(DEFAULTDLG_MIDDLE + 105);
    }
    // Replaces the event name file and has the game read it again. The order of the list matters,
    // since a reply's event type is used as a position in it. Names go into the XML unescaped, so
    // keep them to plain words.
    void names(const std::vector<std::string>& list) {
        std::string file = "<EventCouponName>";
        for (const std::string& name : list) file += "<Coupon Name=\"" + name + "\"/>";
        file += "</EventCouponName>";
        testing_support::TempFolder::writeAll(
            fs::path(engine::FileSystem::instance().writableRoot()) / "ZQ/en/data/EventCouponName.xml", file);
        game().getZQCouponEventData()->initXmlData();
    }
};

TEST_F(CouponTest, AnEmptyFieldSendsNothingAndATypedCodeIsSentEncoded) {
    redeem("", Answer::json(ok()));
    EXPECT_EQ(sent("redeem_receive"), 0);
    EXPECT_EQ(popup(), nullptr);
    // A code that tries to add a field reaches the server as one text.
    redeem("AB&slPlayerUniqueNumber=1 +", Answer::refused(14048));
    const std::string sentBody = body("redeem_receive");
    // The ampersand, the equals sign, the space and the plus become %26, %3D, %20 and %2B. The
    // ampersand that closes the searched text shows that the whole input stayed inside one field.
    EXPECT_NE(sentBody.find("&strRedeemCode=AB%26slPlayerUniqueNumber%3D1%20%2B&"),
              std::string::npos)
        << sentBody;
    EXPECT_EQ(sentBody.find("slPlayerUniqueNumber=1&"), std::string::npos);
    EXPECT_EQ(popupText(), "CouponEventFail14048");
    closePopup();
    // The field's report of an overrun of its character limit.
    pressTag(-1);
    EXPECT_EQ(popupText(), "ChangeTeamNameError2");
    EXPECT_EQ(sent("redeem_receive"), 1);
}

TEST_F(CouponTest, RefusalsShowTheirCodesTextAndTheCodeStaysTyped) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{14048, "CouponEventFail14048"},
                 {14049, "CouponEventFail14049"},
                 {14050, "CouponEventFail14050"},
                 {0, "error 0"},
                 {14051, "error 14051"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        redeem("SPRING", Answer::refused(c.code));
        EXPECT_EQ(popupText(), c.text);
        auto* field = dynamic_cast<BaseInputText*>(screen<ZQShopSerialNumberMiddleDialog>()->childByTag(340));
        // The player can correct a mistyped code, because a refusal leaves the field as it was.
        EXPECT_EQ(field->getInputTextCharPtr(), "SPRING");
        closePopup();
    }
    EXPECT_EQ(profile().GetGiftCount(), 0);
}

TEST_F(CouponTest, ASuccessNamesItsEventAndRaisesTheMailboxBadge) {
    // The event type picks a name by position. With two names, 2 is past the end and gives the
    // first, "Welcome"; with three it gives "Spring". A null type also reads as the first. With no
    // names at all, the title and its blank line are left out.
    const struct {
        std::vector<std::string> names;
        Json::Value eventType;
        const char* text;
    } cases[] = {
        {{"Welcome", "Festival"}, 2, "Welcome\n\nRewardsComplete\nRewardsTypeDes"},
        {{"Welcome", "Festival", "Spring"}, 2, "Spring\n\nRewardsComplete\nRewardsTypeDes"},
        {{"Welcome", "Festival"}, Json::Value(), "Welcome\n\nRewardsComplete\nRewardsTypeDes"},
        {{}, 1, "RewardsComplete\nRewardsTypeDes"},
    };
    // Raised before each reply, so the cases expect 4, 5, 6 and 7. A badge that was not updated
    // would keep the previous figure and fail.
    int gifts = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        names(c.names);
        Json::Value reply = ok();
        reply["ucEventType"] = c.eventType;
        reply["slGiftNotReceiveCounter"] = ++gifts;
        redeem("WELCOME", Answer::json(reply));
        EXPECT_EQ(popupText(), c.text);
        EXPECT_EQ(profile().GetGiftCount(), gifts);
        closePopup();
    }
    // Without a gift count the badge stays.
    Json::Value plain = ok();
    // The reply has no gift count, and the badge must stay at 7: a missing field is not to be read
    // as zero.
    redeem("WELCOME", Answer::json(plain));
    EXPECT_EQ(profile().GetGiftCount(), gifts);
}

// Positions 0 to 2 are within the three names. Both 3, the first one past the end, and -1 fall
// back to "a", so a bad index from the server still gives a name. An empty list has no first name
// and gives an empty string.
TEST(CouponEventName, IndexPastTheNamesReadsTheFirst) {
    const std::vector<std::string> names = {"a", "b", "c"};
    const struct {
        std::int64_t index;
        const char* name;
    } cases[] = {{0, "a"}, {2, "c"}, {3, "a"}, {-1, "a"}, {255, "a"}};
    for (const auto& c : cases) EXPECT_EQ(ZQShopSerialNumberMiddleDialog::eventName(names, c.index), c.name) << c.index;
    EXPECT_EQ(ZQShopSerialNumberMiddleDialog::eventName({}, 0), "");
}

}  // namespace
}  // namespace start_test
