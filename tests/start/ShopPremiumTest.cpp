// The shop's soul star purchase on the main menu against a scripted wire and a recorded store:
// the list and its ad row, the purchase whose proof is kept until the server credits it (and
// sent again, the same body, after a lost or refused answer), the store's held product and its
// retry, the guest refusal and the rewarded video.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/shop/ZQShopBuyRazideRadeMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/BuildSettings.h"
#include "platform/CCInAppPurchase.h"
#include "platform/JavaChannels.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;
namespace probe = testing_support::probe;

// Balances are checked as this figure plus what the server credits, so a credit of 38 must read
// 88. A refused or lost answer must leave it at 50.
constexpr int kStartBalance = 50;
// Passed to completeBuySoulStar as the store's proof and compared with the kept record character
// for character. It is also the key under which the store's pending list is cleaned between cases.
constexpr const char* kProof = R"({"orderId":"GPA.7","productId":"zq.soulstar.35"})";
// The plus signs matter: the request body has to carry them in an escaped form, and the purchase
// table looks for that form just before "sig".
constexpr const char* kSignature = "+sig/na+ture==";

// Texts the screen formats, with their formats; every other key reads as itself.
const std::pair<const char*, const char*> kTexts[] = {
    {"BuyRaziderade2", "Buy %d"},
    {"BuyRaziderade3", "for %s?"},
    {"BuyRaziderade", "%d added"},
    {"ErrorBuyRazideradeOnGooglePlay", "%d held"},
    {"strCoolTimeViewADText", "wait %s"},
    {"strViewADResultUnplayablePopupText", "unplayable: %s"},
    {"strViewADRewardPopupText", "reward %d"},
    {"strBonusText", "+%d bonus"},
};
// Written to the string file with the key as its own value, so a test can compare popupText() with
// the key. A text that takes a number or a string belongs in kTexts with its format instead.
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "ServerResponseDataError", "NetworkWait",
                             "ErrorCode", "strGuestBuyRazideradeDes", "strGuestBuyRazideradeDesFacebook",
                             "RetryBuyRazideradeOnGooglePlay", "BuyRazideradeFail", "BuyRazideradeFail2",
                             "FirstPurchase", "strNotiBuyRazideRade", "strViewADText", "strEventText",
                             "strCoolTimeViewADPopupText", "strViewADResultPopupText", "strViewADNORewardPopupText",
                             "PlayerLevelString"};

// The count and the bonus are separate fields: the confirmation popup and the kept record use the
// count alone (35), while the server's credit in these tests is the sum (35 + 3 = 38). The price
// text is what the confirmation shows.
Json::Value product(const char* code, int count, int bonus, const char* price) {
    Json::Value row(Json::objectValue);
    row["strItemCode"] = code;
    row["strItemPrice"] = price;
    row["fItemPrice"] = 2.99;
    row["ssDefaultRazideradeCount"] = count;
    row["ssBonusRazideradeCount"] = bonus;
    row["ssChanceBonusRazideradeCount"] = 0;
    return row;
}

// Two products with a null row between them; ad seconds when given.
Json::Value shopList(std::optional<Json::Int64> adSeconds = std::nullopt) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    Json::Value rows(Json::arrayValue);
    rows.append(product("zq.soulstar.10", 10, 0, "$0.99"));
    // The null row must not take a place in the list: the 35 star product stands third in this
    // array but is row 1 on the screen, which is why buySecondRow presses row 1.
    rows.append(Json::Value());
    rows.append(product("zq.soulstar.35", 35, 3, "$2.99"));
    reply["ShopItems"]["rows"] = rows;
    // Leaving the field out is a case of its own and not the same as zero: without it there is no
    // ad row, while zero offers the video at once.
    if (adSeconds) reply["vungle_reward_receive_left_seconds"] = *adSeconds;
    return reply;
}

// The count is what the player is given, and the tests pass 38 against a kept purchase of 35. This
// shows that the balance follows the server's figure and not the one stored with the proof.
Json::Value credited(int count) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    reply["errcode"] = 0;
    reply["ssItemCount"] = count;
    return reply;
}

// Drives the shop from both outer sides: net() scripts what the server replies, java_ records what
// the game asks of the platform, and the tests play the store by calling CCInAppPurchase
// themselves. A store request therefore stays open until a test answers it, and settle() lets the
// result reach the screen.
class ShopPremiumTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        const fs::path writable = engine::FileSystem::instance().writableRoot();
        useSampleLayouts({ZQShopBuyRazideRadeMiddleDialog::kLayout, "ZQDefualtBigPopup.xml"});
        // Keys and values are joined into the XML as they are, without escaping, so a text added
        // to kTexts must not contain a double quote, an ampersand or a less-than sign.
        std::string strings = "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>";
        for (const auto& [key, value] : kTexts)
            strings += std::string("<String name=\"") + key + "\" value=\"" + value + "\"/>";
        for (const char* key : kKeys) strings += std::string("<String name=\"") + key + "\" value=\"" + key + "\"/>";
        strings += "</GameString></String>\n";
        testing_support::TempFolder::writeAll(writable / "shop-strings.xml", strings);
        StringManager::getStringManager()->initData((writable / "shop-strings.xml").string(), false);

        // The publisher edition sells soul stars (publishers above 1 show no confirmation).
        GameContext::getCtx()->setPublisher(1);
        // A signed-in player; the guest test sets this to 0 to get the refusal.
        game().setIntValue("LoginType", 3);
        // AddRazideRade takes a difference, so the present balance is subtracted first. A profile
        // that began with 20 would get 30 added and end at 50, whatever the base fixture left
        // there.
        game().getZQUserCommonData()->AddRazideRade(kStartBalance - game().getZQUserCommonData()->GetRazideRadeCount());
        giveCard();
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        net().answer("get_shop_iteminfos", Answer::json(shopList()));
        // Drops what the platform was asked while the menu opened, so that openShop can insist on
        // exactly one check for unfinished purchases.
        java_.clear();
    }

    ZQShopBuyRazideRadeMiddleDialog* screen() const {
        return dynamic_cast<ZQShopBuyRazideRadeMiddleDialog*>(
            LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode());
    }
    // The top bar's soul star button, then the store's check answered with held (none: nothing).
    void openShop(const char* held = nullptr) {
        // The order follows the real exchange: the press opens the screen, the screen asks the
        // store about unfinished purchases, and the reply comes in from outside. A failed ASSERT
        // here leaves this helper but not the calling test, so the first failure reported is the
        // one to read.
        pressTop(108);
        ASSERT_NE(screen(), nullptr);
        ASSERT_EQ(java_.take(JavaChannel::kCheckUnfinishedPurchase).size(), 1u);
        CCInAppPurchase::sharedIAP()->notiWeHaveItem(held);
        settle();
    }
    // A press of the screen carrying tag, as the main menu hands it on.
    void pressTag(int tag) {
        // adopt takes over the reference that new creates, so the node is released when this
        // helper returns. The handler gets a bare node with nothing set but its tag. The shop must
        // be the current screen, because screen() is used without a null check.
        engine::RefPtr<engine::Node> pressed = engine::RefPtr<engine::Node>::adopt(new engine::Node());
        pressed->setTag(tag);
        screen()->menuCallback(pressed.get());
        settle();
    }
    // Rows count what the list shows: with this fixture's list 0 and 1 are the products, and 2 is
    // the ad row when there is one.
    void pressRow(int row) { pressTag(45000 + row); }
    // Row 1 (35 soul stars) bought at the store, whose proof arrives; the server answers with
    // answer.
    void buySecondRow(const Answer& answer) {
        // Leaves the test just after the server's answer has been handled. The answer is scripted
        // before the store reports success, because that report is what sends buy_soulstar. The
        // confirmation joins two formats with a line break, "Buy %d" and "for %s?", and names 35
        // without the 3 bonus stars.
        openShop();
        net().answer("buy_soulstar", answer, 1);
        pressRow(1);
        ASSERT_EQ(popupLayout(), "ZQDefualtPopup2.xml");
        EXPECT_EQ(popupText(), "Buy 35\nfor $2.99?");
        pressPopup(106);
        const std::vector<testing_support::JavaCall> buys = java_.take(JavaChannel::kBuyProduct);
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(buys.front().first.value_or(""), "zq.soulstar.35");
        CCInAppPurchase::sharedIAP()->completeBuySoulStar(kProof, kSignature);
        settle();
    }
    // Bodies come back in the order they were sent, so index 0 is the first attempt and index 1
    // the resend.
    std::vector<std::string> buyBodies() {
        std::vector<std::string> out;
        for (const std::string& body : net().bodies())
            if (body.find("cmd=buy_soulstar") != std::string::npos) out.push_back(body);
        return out;
    }
    // The layout of the popup on floor 1 ("" without one).
    std::string popupLayout() const {
        // The trace still lists popups that have since closed, so popup() is asked first. After
        // that the last opening on floor 1 is the one showing, which is why the loop overwrites
        // its result instead of stopping at the first match.
        if (!popup()) return "";
        std::string layout;
        for (const engine::TraceEvent& e : capture_->named("popup_opened"))
            if (e.integer("floor") == 1) layout = e.text("layout");
        return layout;
    }
    int balance() { return game().getZQUserCommonData()->GetRazideRadeCount(); }
    // The cell of list row (null when it is not drawn).
    DefaultDialog* cell(int row) {
        // The list needs a couple of frames before its cells exist. Inside a cell the row's dialog
        // has the tag 45000 whatever the row, unlike the tags of presses, which add the row
        // number.
        frames(2);
        BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
        CCListView* view = list ? list->getListView() : nullptr;
        CCListViewCell* shown = view ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
        return shown ? dynamic_cast<DefaultDialog*>(shown->childByTag(45000)) : nullptr;
    }
};

TEST_F(ShopPremiumTest, ListSkipsNullRowsAndAsksTheStoreForHeldPurchases) {
    openShop();
    ASSERT_EQ(screen()->purchase().products().size(), 2u);
    EXPECT_EQ(screen()->rows(), 2) << "no ad row without its seconds";
    EXPECT_EQ(screen()->purchase().productListText().find("zq.soulstar.35") != std::string::npos, true);
    EXPECT_EQ(popup(), nullptr) << "nothing held, no first purchase: the list stands";
}

// A product that the list knows shows its own count, 35. An unknown code falls back to the first
// row's 10 and still gets the popup, so a held purchase is reported even if its product has left
// the list.
TEST_F(ShopPremiumTest, HeldProductIsShownWithItsRowsCountOrTheFirstRows) {
    const struct {
        const char* held;
        const char* text;
    } cases[] = {{"zq.soulstar.35", "35 held"}, {"zq.unknown", "10 held"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        openShop(c.held);
        ASSERT_EQ(popupLayout(), "ZQDefualtBigPopup.xml");
        EXPECT_EQ(popupText(), c.text);
        pressPopup(106);
        EXPECT_TRUE(buyBodies().empty()) << "neither button sends the product id as a proof";
        EXPECT_EQ(popup(), nullptr);
    }
}

// The purchase table: what the server's answer does to the kept proof, and what the popup
// offers.
TEST_F(ShopPremiumTest, ProofIsClearedOnlyOnSuccessAndEveryOtherAnswerKeepsItForTheResend) {
    // In all five cases the proof must still be on record after the first answer. resendOffered
    // says something narrower: whether button 106 of the popup sends it again at once. Code 0
    // shows no popup and the unreadable reply gives no resend, yet both keep the proof.
    const struct {
        const char* name;
        Answer answer;
        const char* popupLayout;  // "" for none
        std::string text;
        bool resendOffered;
    } cases[] = {
        {"transport error", Answer::dropped(), "ZQDefualtPopup.xml", "NetworkDisconnect", true},
        {"404", Answer::notFound(), "ZQDefualtPopup.xml", "WebError", true},
        {"refusal with a code", Answer::refused(12), "ZQDefualtPopup2.xml", "BuyRazideradeFail2", true},
        {"refusal with code 0", Answer::refused(0), "", "", false},
        {"unreadable", Answer::unreadable(), "ZQDefualtPopup.xml", "ServerResponseDataError", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buySecondRow(c.answer);
        const PendingPurchaseRecord kept = game().loadPendingPurchase();
        EXPECT_EQ(kept.data, kProof) << "kept";
        EXPECT_EQ(kept.extraData, kSignature);
        EXPECT_EQ(kept.itemIndex, 2);
        EXPECT_EQ(kept.changeCount, 35);
        EXPECT_EQ(balance(), kStartBalance);
        EXPECT_EQ(popupLayout(), c.popupLayout);
        if (*c.popupLayout) {
            EXPECT_EQ(popupText(), c.text);
        }
        ASSERT_EQ(buyBodies().size(), 1u);
        // The searched text is the percent-encoded form of "[[plus]]", which stands in the body
        // for the signature's leading plus sign.
        EXPECT_NE(buyBodies().front().find("%5B%5Bplus%5D%5Dsig"), std::string::npos) << "'+' escaped";
        if (c.resendOffered) {
            // The resend carries the same body; its success clears the proof.
            net().answer("buy_soulstar", Answer::json(credited(38)), 1);
            pressPopup(106);
            ASSERT_EQ(buyBodies().size(), 2u);
            EXPECT_EQ(buyBodies()[1], buyBodies()[0]);
            EXPECT_FALSE(game().loadPendingPurchase().pending());
            EXPECT_EQ(balance(), kStartBalance + 38);
        } else {
            if (popup()) pressPopup(105);
        }
        // Back to a clean state for the next case.
        ASSERT_TRUE(game().clearPendingPurchase());
        // The proof lives in two places, the game's saved record and the store's own pending list,
        // and both have to be emptied. A record left behind would be sent ahead of the next case's
        // purchase, and the store would not be asked to buy.
        CCInAppPurchase::pendingPurchaseStore().remove(kProof);
        // After a credited resend the balance is 88, so this adds -38; in the other cases it adds
        // 0.
        game().getZQUserCommonData()->AddRazideRade(kStartBalance - balance());
        if (popup()) LayoutManager::getLayoutManager()->removePriorityPopupDialog(LayoutManager::getLayoutManager()->getMainMenuDialog());
        showScreen("ZQMainMiddleDialog.xml");
        // Clears the recorded requests, which the next case needs because it expects exactly one
        // purchase body. The shop list is scripted again right after, since the next openShop asks
        // for it.
        net().reset();
        net().answer("get_shop_iteminfos", Answer::json(shopList()));
        java_.clear();
    }
}

// The reverse of the failure table: on success the saved record and the store's pending list are
// both empty, and the choice is back at row 0 although row 1 was bought.
TEST_F(ShopPremiumTest, CreditedPurchaseClearsTheProofAddsTheCountAndSendsTheRevenueEvents) {
    buySecondRow(Answer::json(credited(38)));
    EXPECT_FALSE(game().loadPendingPurchase().pending());
    EXPECT_TRUE(CCInAppPurchase::pendingPurchaseStore().pending().empty());
    EXPECT_EQ(balance(), kStartBalance + 38);
    EXPECT_EQ(popupText(), "38 added");
    EXPECT_EQ(screen()->purchase().chosenRow(), 0);
    EXPECT_FALSE(java_.take(JavaChannel::kAnalyticsRevenue).empty()) << "the price event";
    // The popup's button reloads the list.
    pressPopup(105);
    // One request came from opening the shop and the second from closing the popup.
    EXPECT_EQ(sent("get_shop_iteminfos"), 2);
}

TEST_F(ShopPremiumTest, KeptProofIsSentAgainBeforeANewPurchaseCouldTakeItsPlace) {
    // Planted before the shop opens, as if an earlier run had ended between the store's proof and
    // the server's credit.
    PendingPurchaseRecord kept;
    kept.platform = 2;
    kept.data = kProof;
    kept.extraData = kSignature;
    kept.itemIndex = 2;
    kept.changeCount = 35;
    ASSERT_TRUE(game().savePendingPurchase(kept));
    openShop();
    net().answer("buy_soulstar", Answer::json(credited(38)), 1);
    // Row 0 is the 10 star product, but the body must say 35: the press sends the kept purchase
    // and leaves the new one for later. Otherwise the new proof would overwrite one that is paid
    // for but not yet credited.
    pressRow(0);
    pressPopup(106);
    EXPECT_TRUE(java_.take(JavaChannel::kBuyProduct).empty()) << "the store is not asked yet";
    ASSERT_EQ(buyBodies().size(), 1u);
    EXPECT_NE(buyBodies().front().find("slRazideradeChangeCount=35"), std::string::npos) << "the kept purchase";
    EXPECT_FALSE(game().loadPendingPurchase().pending());
    EXPECT_EQ(balance(), kStartBalance + 38);
    // The next buy goes to the store.
    pressPopup(105);
    // Closing the credit popup reloads the list, so the store's reply is given by hand once more,
    // as openShop does, before a row is pressed.
    CCInAppPurchase::sharedIAP()->notiWeHaveItem(nullptr);
    settle();
    pressRow(0);
    pressPopup(106);
    EXPECT_EQ(java_.take(JavaChannel::kBuyProduct).size(), 1u);
}

TEST_F(ShopPremiumTest, StoreFailureAndHeldProductNeverReachTheServer) {
    openShop();
    pressRow(0);
    pressPopup(106);
    CCInAppPurchase::sharedIAP()->failBuySoulStar();
    settle();
    EXPECT_EQ(popupText(), "BuyRazideradeFail");
    pressPopup(105);

    pressRow(0);
    pressPopup(106);
    java_.clear();
    // The same notice that answers the opening check now arrives while a purchase is waiting. It
    // then leads to the retry popup, whose button 106 asks the store to finish that product. The
    // notice carries a product id and no proof, so nothing may go to the server.
    CCInAppPurchase::sharedIAP()->notiWeHaveItem("zq.soulstar.10");
    settle();
    EXPECT_EQ(popupText(), "RetryBuyRazideradeOnGooglePlay");
    pressPopup(106);
    const std::vector<testing_support::JavaCall> retries = java_.take(JavaChannel::kFinishPurchase);
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_EQ(retries.front().first.value_or(""), "zq.soulstar.10");
    EXPECT_TRUE(buyBodies().empty());
    EXPECT_FALSE(game().loadPendingPurchase().pending());
}

// The proof is saved even though the signature is missing, so the purchase is not lost, but
// without both parts no request is made and the player sees the failure text.
TEST_F(ShopPremiumTest, StoreSuccessWithoutItsSignatureSendsNothingAndKeepsTheProof) {
    openShop();
    pressRow(1);
    pressPopup(106);
    CCInAppPurchase::sharedIAP()->completeBuySoulStar(kProof, nullptr);
    settle();
    EXPECT_TRUE(buyBodies().empty());
    EXPECT_EQ(game().loadPendingPurchase().data, kProof);
    EXPECT_EQ(popupText(), "BuyRazideradeFail");
}

TEST_F(ShopPremiumTest, PrivacyPolicyOpensInTheBrowserOnlyInThePublishersEdition) {
    openShop();
    for (int publisher : {1, 2}) {
        SCOPED_TRACE(publisher);
        // Changed while the shop stays open, so the edition must be read at the time of the press
        // and not when the screen is built.
        GameContext::getCtx()->setPublisher(publisher);
        java_.clear();
        pressTag(1107);
        const std::vector<testing_support::JavaCall> pages = java_.take(JavaChannel::kWebPage);
        ASSERT_EQ(pages.size(), publisher == 1 ? 1u : 0u);
        if (publisher == 1) {
            EXPECT_EQ(pages.front().first.value_or(""), BuildSettings::instance().privacyPolicyURL());
        }
    }
}

TEST_F(ShopPremiumTest, GuestIsRefusedBeforeAnyRequest) {
    // The frame's own button refuses a guest; the screen refuses one that reaches it otherwise.
    game().setIntValue("LoginType", 0);
    // Opened by its layout, past the top bar's button, so that the screen's own check is the one
    // under test.
    showScreen(ZQShopBuyRazideRadeMiddleDialog::kLayout);
    settle();
    EXPECT_EQ(sent("get_shop_iteminfos"), 0);
    EXPECT_EQ(popupText(), "strGuestBuyRazideradeDes") << "the publisher's own text";
    pressPopup(106);
    EXPECT_EQ(screenName(), "MAIN") << "either button leaves to the back target";
}

// A negative value counts like a missing one and gives no ad row. Zero shows the play button. A
// positive value shows the wait as hours, minutes and seconds, so 65 reads 00:01:05, with the
// button hidden.
TEST_F(ShopPremiumTest, AdRowFollowsItsSeconds) {
    const struct {
        std::optional<Json::Int64> seconds;
        int rows;
        const char* label;  // "" when there is no ad row
        bool playShown;
    } cases[] = {
        {std::nullopt, 2, "", false},
        {-5, 2, "", false},
        {0, 3, "strViewADText", true},
        {65, 3, "wait 00:01:05", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds ? *c.seconds : -999);
        net().answer("get_shop_iteminfos", Answer::json(shopList(c.seconds)));
        openShop();
        EXPECT_EQ(screen()->rows(), c.rows);
        if (*c.label) {
            DefaultDialog* row = cell(2);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(probe::textOf(row, 301), c.label);
            EXPECT_EQ(probe::textOf(row, 300), "?");
            engine::Node* play = row->childByTag(206);
            ASSERT_NE(play, nullptr);
            EXPECT_EQ(play->isVisible(), c.playShown);
        }
        // Leaves the shop so that the next openShop builds it anew and asks for the list with the
        // next case's seconds.
        showScreen("ZQMainMiddleDialog.xml");
    }
}

TEST_F(ShopPremiumTest, AdCoolDownCountsDownAndThenOffersTheVideo) {
    net().answer("get_shop_iteminfos", Answer::json(shopList(3)));
    openShop();
    DefaultDialog* row = cell(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(probe::textOf(row, 301), "wait 00:00:03");
    pressRow(2);
    EXPECT_EQ(popupText(), "strCoolTimeViewADPopupText");
    EXPECT_TRUE(java_.take(JavaChannel::kPlayAd).empty());
    pressPopup(105);
    // 240 frames, enough to outlast the three second wait. The cell fetched before the wait is
    // read again afterwards, so the countdown has to update its label in place and not rebuild the
    // list.
    frames(4 * 60);
    EXPECT_EQ(probe::textOf(row, 301), "strViewADText");
    EXPECT_EQ(screen()->adSecondsLeft(), 0);
    pressRow(2);
    EXPECT_EQ(java_.take(JavaChannel::kPlayAd).size(), 1u);
}

TEST_F(ShopPremiumTest, AdAnswersLeadToTheRewardOrTheirPopup) {
    net().answer("get_shop_iteminfos", Answer::json(shopList(0)));
    openShop();
    // sent() counts from the start of the test, so the rewarded case has to stay last: the
    // expected counts run 0, 0, 1. A result of -1 shows the reason it came with, 0 means no
    // reward, and 1 leads to the server request whose count the popup names.
    const struct {
        int result;
        const char* reason;
        const char* text;
        bool rewardAsked;
    } cases[] = {
        {-1, "no fill", "unplayable: no fill", false},
        {0, nullptr, "strViewADResultPopupText", false},
        {1, nullptr, "reward 2", true},
    };
    Json::Value reward(Json::objectValue);
    reward["success"] = "true";
    reward["rewardRazideradeCount"] = 2;
    reward["vungle_reward_receive_left_seconds"] = 0;
    net().answer("vungle_reward_receive", Answer::json(reward));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        pressRow(2);
        ASSERT_EQ(java_.take(JavaChannel::kPlayAd).size(), 1u);
        CCInAppPurchase::sharedIAP()->onAdEnd(c.result, c.reason);
        settle();
        EXPECT_EQ(popupText(), c.text);
        EXPECT_EQ(sent("vungle_reward_receive"), c.rewardAsked ? 1 : 0);
        pressPopup(105);
    }
}

}  // namespace
}  // namespace start_test
