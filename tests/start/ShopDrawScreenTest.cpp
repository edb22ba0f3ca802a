// The card draw's screens on the main menu against a scripted wire: the balance checked before a
// draw is sent (equal is enough), the counted draw's count in its request, the "not enough" answer
// taken only for the kind's own code, the eleven-draw's odds popup, the results' reveal on
// the virtual clock (the button waking at the motion's end less 0.1 s, a record every 3 s, the skip
// to the last), a draw credited once, a missing motion going straight to the list with the bars
// shown, and the package items sold in order behind their purchase condition.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/shop/ZQShopBuyPackageItemMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopGambleMiddleDialog.h"
#include "game/zq/ui/shop/ZQShopGambleViewMiddleDialog.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

namespace probe = testing_support::probe;

constexpr int kFramesPerSecond = 60;
// The same relative path names the motions in the ActionManager and their file under the writable
// root, so one test can remove both.
constexpr const char* kMotions = "ZQ/effect/MenuEffect.xml";

const char* const kLayouts[] = {ZQShopGambleMiddleDialog::kLayout, ZQShopGambleViewMiddleDialog::kLayout,
                                ZQShopBuyPackageItemMiddleDialog::kLayout, ZQShopGambleViewMiddleDialog::kEffectPopup,
                                "ZQDefualtPopup.xml", "ZQNetworkDownloading.xml"};

// Only the card id and the unique number are set. The unique number tells two copies of a card
// apart, so records of one draw are given different ones.
_ST_AVATAR card(int id, std::int64_t unique) {
    _ST_AVATAR record;
    record.cardId = id;
    record.uniqueNumber = unique;
    return record;
}

class ShopDrawScreenTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        std::vector<_ST_GAMBLE_INFO> offers;
        for (const auto& [kind, price] : {std::pair{1, 5}, std::pair{2, 100}, std::pair{13, 10}}) {
            _ST_GAMBLE_INFO offer;
            // The position is the list's size before the offer is added: 0, 1 and 2. The tests
            // press rows by it, so LISTITEMDLG + 1 is kind 2 at 100 and LISTITEMDLG + 2 is kind 13
            // at 10. Reordering the offers would change what those presses buy.
            offer.position = static_cast<int>(offers.size());
            offer.kind = kind;
            offer.price = price;
            offers.push_back(offer);
        }
        game().getZQcardInfoData()->setGambleInfoList(offers);
        giveCard();
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
    }

    ZQUserCommonData& profile() { return *game().getZQUserCommonData(); }
    void TearDown() override {
        // The ActionManager is shared by the whole process, so motions loaded in one test would
        // otherwise still be there in the next.
        ZQ::ActionManager::getActionManager()->RemoveXML(kMotions);
        MainMenuTest::TearDown();
    }
    // The length of the last motion started.
    float motionSeconds() const {
        const auto started = capture_->named("effect_started");
        // The length is traced as text. Without any motion the result is 0, which the reveal test
        // rules out before it does arithmetic with it.
        return started.empty() ? 0.0f : std::stof(started.back().text("length"));
    }
    void open(const char* layout, const char* parameter) {
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        layouts->changeMainMenuMiddleLayout(menu()->rootDialog(), layouts->getMainMiddleXmlDocWithFile(layout),
                                            parameter);
        // The new screen has to be in place before a test casts the current middle dialog or
        // presses its rows.
        settle();
    }
    ZQShopGambleViewMiddleDialog* view() const {
        return dynamic_cast<ZQShopGambleViewMiddleDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    }
    // A missing button also reads as asleep, so a false here says nothing about whether the popup
    // is open; the reveal test asserts that separately.
    bool buttonAwake() const {
        BaseButton* button = probe::findButton(popup(), 105);
        return button && button->getMenuItem() && button->getMenuItem()->isEnabled();
    }
    // Both bars have to be visible, so a false means that at least one of them is hidden.
    bool barsShown() const {
        return menu()->rootDialog()->childByTag(DEFAULTDLG_TOP)->isVisible() &&
               menu()->rootDialog()->childByTag(DEFAULTDLG_BOTTOM)->isVisible();
    }
    // Half a frame is added so that the cast rounds to the nearest frame and does not cut off:
    // 0.15 s is 9 frames even if the float product falls just short of 9.
    void seconds(float s) { frames(static_cast<int>(s * kFramesPerSecond + 0.5f)); }
};

TEST_F(ShopDrawScreenTest, ADrawIsSentOnlyWhenTheBalancePaysItEqualIncluded) {
    // The offer costs 100: the first balance pays it exactly and the second is one short.
    for (int balance : {100, 99}) {
        SCOPED_TRACE(balance);
        net().reset();
        // A refusal is enough of an answer, since the test only asks whether the request went out,
        // and no cards have to be credited.
        net().answer("buy_avatar11_soulstar", Answer::refused(12));
        profile().SetRazideRadeCount(balance);
        open(ZQShopGambleMiddleDialog::kLayout, "0");
        pressTag(LISTITEMDLG + 1);
        ASSERT_EQ(popupText().empty(), false);
        // Button 106 is the confirming one in this popup.
        pressPopup(106);
        EXPECT_EQ(sent("buy_avatar11_soulstar"), balance >= 100 ? 1 : 0);
        if (balance < 100) {
            EXPECT_NE(popup(), nullptr) << "the refusal";
            // The popup alone would not prove the refusal, as the purchase question was a popup
            // too; the trace says that nothing was sent.
            EXPECT_EQ(capture_->named("gamble_buy").back().text("sent"), "false");
        }
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
    }
}

TEST_F(ShopDrawScreenTest, ACountedDrawAsksTheDrawsTheBalancePays) {
    const struct {
        int points;
        int count;
        bool sent;
    } cases[] = {{95, 9, true}, {250, 10, true}, {5, 0, false}};
    // A draw costs 10 points. 95 points pay 9 draws, the rest being left over; 250 would pay 25
    // but the count stops at 10; 5 pay none, and then the confirm must send nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        net().reset();
        net().answer("buy_avatarN_friendpoint", Answer::refused(12));
        profile().SetFriendPoint(c.points);
        open(ZQShopGambleMiddleDialog::kLayout, "0");
        pressTag(LISTITEMDLG + 2);
        auto* screen = dynamic_cast<ZQShopGambleMiddleDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->pullCount(), c.count);
        pressPopup(106);
        EXPECT_EQ(sent("buy_avatarN_friendpoint"), c.sent ? 1 : 0);
        if (c.sent) {
            // The & on both sides pins the whole field, so a count of 1 could not pass for 10.
            EXPECT_NE(body("buy_avatarN_friendpoint").find("&ucCount=" + std::to_string(c.count) + "&"),
                      std::string::npos)
                << body("buy_avatarN_friendpoint");
        }
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
    }
}

// The "not enough" code of the draw's own kind takes the server's balance and leads back to the
// shop menu; the same code on another kind, or without the balance, is a plain error.
TEST_F(ShopDrawScreenTest, ANotEnoughAnswerTakesTheServersBalanceOnlyForItsOwnCode) {
    const struct {
        const char* what;
        int code;
        bool withBalance;
        // Three amounts are kept apart: 150 is the balance before, 100 the price and 7 the
        // server's figure. A result of 7 can only have been taken from the answer, and 150 shows
        // that nothing was deducted for a refused draw.
        int premiumAfter;
        int closeId;  // what the popup's first button was re-tagged to
    } cases[] = {{"its code with the balance", 13042, true, 7, ZQShopGambleMiddleDialog::kToShopMenu},
                 {"its code without the balance", 13042, false, 150, ZQShopGambleMiddleDialog::kClose},
                 {"another kind's code", 13011, true, 150, ZQShopGambleMiddleDialog::kClose}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value refusal(Json::objectValue);
        refusal["success"] = "false";
        refusal["errcode"] = c.code;
        if (c.withBalance) refusal["slSoulCount"] = 7;
        net().reset();
        net().answer("buy_avatar11_soulstar", Answer::json(refusal));
        // 150 covers the price of 100, so the screen's own check lets the draw through and the
        // "not enough" has to come from the server.
        profile().SetRazideRadeCount(150);
        open(ZQShopGambleMiddleDialog::kLayout, "0");
        pressTag(LISTITEMDLG + 1);
        pressPopup(106);
        settle();
        EXPECT_EQ(sent("buy_avatar11_soulstar"), 1);
        EXPECT_EQ(profile().GetRazideRadeCount(), c.premiumAfter);
        // The button is still found by 105; the id it was re-tagged to sits on its menu item and
        // decides where a press leads.
        BaseButton* close = probe::findButton(popup(), 105);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->getMenuItem()->tag(), c.closeId);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
    }
}

// The odds of the eleven-draw come with its best card's odds in their own popup.
TEST_F(ShopDrawScreenTest, TheElevenDrawsOddsShowTheBestCardsOddsToo) {
    // These two layouts are not among those SetUp prepares, because no other test here opens them.
    useSampleLayouts({"ZQGambleProbabilityPopup.xml", "ZQGambleProbabilityPopup2.xml"});
    Json::Value odds(Json::objectValue);
    odds["success"] = "true";
    // Indexing a member that does not exist yet makes jsoncpp create the array and its first
    // entry.
    odds["RankProbability"][0]["rank"] = 12;
    odds["RankProbability"][0]["percent"] = 2.5;
    odds["MaxRankProbability"][0]["rank"] = 12;
    odds["MaxRankProbability"][0]["percent"] = 10;
    net().answer("get_soul_gacha_rank_probability", Answer::json(odds));
    open(ZQShopGambleMiddleDialog::kLayout, "0");
    // One answer holds both tables; the button pressed decides which layout shows them.
    const struct {
        int button;
        const char* layout;
    } cases[] = {{105, "ZQGambleProbabilityPopup.xml"}, {106, "ZQGambleProbabilityPopup2.xml"}};
    for (const auto& c : cases) {
        pressTag(c.button);
        ASSERT_FALSE(capture_->named("gamble_odds").empty());
        EXPECT_EQ(capture_->named("gamble_odds").back().text("layout"), c.layout);
        EXPECT_NE(popup(), nullptr);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
    }
    EXPECT_NE(body("get_soul_gacha_rank_probability").find("ucGachaGroup="), std::string::npos);
}

TEST_F(ShopDrawScreenTest, TheRevealWakesAtTheMotionsEndShowsARecordEveryThreeSecondsAndSkipsToTheLast) {
    std::vector<_ST_AVATAR> records;
    for (int i = 0; i < 9; ++i) records.push_back(card(1 + i, 100 + i));
    game().getZQcardInfoData()->setResultGambleList(records);
    // Counted before the screen opens, because opening it is what credits the nine records.
    const std::size_t owned = profile().GetMapCard().size();
    open(ZQShopGambleViewMiddleDialog::kLayout, "0");
    const float length = motionSeconds();
    // This rules out the 0 that stands for no motion and keeps length - 0.2 a real wait.
    ASSERT_GT(length, 1.0f);
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(view()->revealShown());
    EXPECT_FALSE(barsShown());
    EXPECT_EQ(profile().GetMapCard().size(), owned + 9) << "credited before the reveal";
    EXPECT_FALSE(buttonAwake());

    // The button should wake at length - 0.1. This step stops at length - 0.2, where it still
    // sleeps, and the next one reaches length - 0.05, where it is awake and the index has moved to
    // 1.
    seconds(length - 0.2f);
    EXPECT_FALSE(buttonAwake());
    EXPECT_EQ(view()->revealIndex(), 0);
    seconds(0.15f);
    EXPECT_TRUE(buttonAwake());
    EXPECT_EQ(view()->revealIndex(), 1);
    // The next record is due 3 s after the wake, of which 0.05 s have passed. This step makes it
    // 2.95 s, so the index stays at 1, and the following 0.15 s makes it 3.1 s, which brings up 2.
    seconds(2.9f);
    EXPECT_EQ(view()->revealIndex(), 1);
    seconds(0.15f);
    EXPECT_EQ(view()->revealIndex(), 2);

    pressPopup(105);
    // The indexes run from 0 to 8. The skip stops at 7, one before the last, so that the ordinary
    // three-second advance brings up 8.
    EXPECT_EQ(view()->revealIndex(), 7) << "the next advance shows the last record";
    EXPECT_TRUE(view()->revealShown());
    seconds(3.1f);
    EXPECT_EQ(view()->revealIndex(), 8);
    // On the last record the same button has nothing left to skip, so it ends the reveal: the list
    // takes over and the bars return.
    pressPopup(105);
    EXPECT_FALSE(view()->revealShown());
    EXPECT_TRUE(barsShown());
    EXPECT_EQ(probe::rowsOf(menu()->rootDialog(), BASELISTVIEW1).value_or(-1), 3) << "nine records, four a row";

    // The same result shown again credits nothing.
    open(ZQShopGambleViewMiddleDialog::kLayout, "0");
    EXPECT_EQ(profile().GetMapCard().size(), owned + 9);
}

TEST_F(ShopDrawScreenTest, AMissingMotionListsTheDrawAtOnceWithTheBars) {
    // Removing the file alone is not enough, since motions already loaded would still play; both
    // the file and the loaded copy have to go before the screen opens.
    std::filesystem::remove(std::filesystem::path(engine::FileSystem::instance().writableRoot()) / kMotions);
    ZQ::ActionManager::getActionManager()->RemoveXML(kMotions);
    game().getZQcardInfoData()->setResultGambleList({card(1, 5), card(2, 6)});
    open(ZQShopGambleViewMiddleDialog::kLayout, "0");
    ASSERT_NE(view(), nullptr);
    EXPECT_FALSE(view()->revealShown());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(barsShown());
    EXPECT_EQ(probe::rowsOf(menu()->rootDialog(), BASELISTVIEW1).value_or(-1), 1);
    // A single event with the step "missing" shows that the reveal was never begun, not begun and
    // then broken off.
    ASSERT_EQ(capture_->named("gamble_reveal").size(), 1u);
    EXPECT_EQ(capture_->named("gamble_reveal")[0].text("step"), "missing");
}

TEST_F(ShopDrawScreenTest, PackagesAreSoldInOrderBehindThePurchaseCondition) {
    const std::string list =
        R"({"slSumPurchasedCash":50,"slBuyPackageItemCondition":100,"aProbilityList":[
             {"wstrDesc":"PACKAGE_SOULSTAR","ucType":1,"slNeedPoint":30},
             {"wstrDesc":"GACHA_SOULSTAR","ucType":0,"slNeedPoint":5,"ucGachaGroup":1},
             {"wstrDesc":"PACKAGE_SOULSTAR","ucType":2,"slNeedPoint":60},null]})";
    // With -1 as the purchased package, row 0 is the one on sale.
    profile().setPurchasedPackage(-1);
    // 200 covers either package, at 30 and at 60, so the balance cannot be what stops the
    // purchase.
    profile().SetRazideRadeCount(200);
    open(ZQShopBuyPackageItemMiddleDialog::kLayout, list.c_str());
    auto* screen = dynamic_cast<ZQShopBuyPackageItemMiddleDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    ASSERT_NE(screen, nullptr);
    // Of the four entries the draw and the null are dropped. What is left is numbered anew, so
    // packages()[1] is the third entry of the list, with its ucType 2 as the value.
    ASSERT_EQ(screen->packages().size(), 2u) << "the packages only";
    EXPECT_EQ(screen->packages()[1].value, 2);

    pressTag(LISTITEMDLG + 1);
    EXPECT_EQ(popup(), nullptr) << "only the next package is on sale";
    pressTag(LISTITEMDLG);
    EXPECT_NE(popup(), nullptr) << "50 bought of the 100 needed";
    EXPECT_EQ(capture_->named("package_buy").back().text("reason"), "condition");
    EXPECT_EQ(sent("buy_package_soulstar"), 0);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());

    // A list that is not JSON lists nothing.
    open(ZQShopBuyPackageItemMiddleDialog::kLayout, "<html>");
    // Opening the layout again builds a new screen, so the pointer from before must not be used
    // any more and is fetched anew.
    screen = dynamic_cast<ZQShopBuyPackageItemMiddleDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->packages().empty());
}

}  // namespace
}  // namespace start_test
