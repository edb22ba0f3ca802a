// The battle layer's soul star shop: the product list from the game server, the store's
// unfinished-purchase check, the list and its confirmation, the store purchase through the Java
// part, the pending-purchase keys and "buy_soulstar", whose success credits the count and shows
// the continue popup with the new balance.
//
// Money first: the store's proof is parked by the store bridge before it reaches the layer, the
// layer writes the purchase's six keys in one save before it sends the proof, and the keys are
// cleared only once the server has credited it. A refused, lost or unreadable answer keeps them,
// so the proof is sent again from the popup or at the next sign-in.

#include <algorithm>
#include <cstdint>
#include <string>

#include <json/value.h>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/kit/StoragePopup.h"
#include "game/zq/ui/shop/PurchaseItemRow.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "network/CCHttpData.h"
#include "platform/CCAdjust.h"
#include "platform/CCInAppPurchase.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;

namespace {

constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestionPopup = "ZQDefualtPopup2.xml";
constexpr const char* kBigPopup = "ZQDefualtBigPopup.xml";
constexpr const char* kChargePopup = "ZQBattleGmae_ChargeCashPopup.xml";

}  // namespace

// ---------------------------------------------------------------- the product list

void ZQBattleLayer::ShowBuySoulStarPopup() {
    ShowWaitingPopup();
    shopListPending_ = true;
    ZQUserGameData* data = gameData();
    NetworkManager::getNetworkManager()->req_get_shop_iteminfos(
        this, httpreply_selector(ZQBattleLayer::res_get_shop_iteminfos),
        data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0,
        static_cast<unsigned char>(purchase_.platform()), nullptr);
}

void ZQBattleLayer::res_get_shop_iteminfos(CCHttpData* reply) {
    if (!shopListPending_ || leaving_) return;
    shopListPending_ = false;
    closeFirstFloor();
    const screenkit::ReplyResult result =
        replyLadder("get_shop_iteminfos")
            .onJudged([](const screenkit::ReplyResult& judged) {
                if (judged.outcome != replycheck::Outcome::Usable)
                    engine::trace::emit("battle_shop_list", {{"outcome", replycheck::name(judged.outcome)}});
            })
            .showingErrorsWith([this](const screenkit::ReplyResult&, const std::string& text) {
                showNotice(kMessagePopup, text, 116, true);
            })
            .onMaintenance([this] { LeaveBattle(kSceneInit); })
            .run(popupParent(), reply);
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    ZQUserGameData* data = gameData();
    if (data) data->getZQUserCommonData()->SetServerVersion(value);
    purchase_.readList(value);
    const int firstPurchase = purchase_.firstPurchase();
    engine::trace::emit("battle_shop_list", {{"outcome", "usable"},
                                             {"products", static_cast<std::int64_t>(purchase_.products().size())},
                                             {"firstPurchase", firstPurchase},
                                             {"platform", purchase_.platform()}});
    if (purchase_.asksUnfinishedFirst()) {
        ShowWaitingPopup();
        purchase_.askUnfinished(this, iap_selector(ZQBattleLayer::req_checkErrorbuySoulStar));
        return;
    }
    showFirstPurchaseOrList(firstPurchase >= 1);
}

void ZQBattleLayer::showFirstPurchaseOrList(bool firstPurchase) {
    if (!firstPurchase) {
        showChargeList();
        return;
    }
    CCAdjust::shareds_psharedAdjust()->send_ADJUST_FIRSTPAY();
    showNotice(kMessagePopup, screenkit::text("FirstPurchase"), 117, true);
}

void ZQBattleLayer::req_checkErrorbuySoulStar(bool, const char* text, const char*) {
    if (leaving_ || !purchase_.takeStoreAnswer()) return;
    closeFirstFloor();
    const std::string product = text ? text : "";
    engine::trace::emit("battle_store_answer", {{"check", true}, {"unfinished", !product.empty()}});
    // With no product in the list there is nothing the unfinished purchase could be shown as;
    // the list opens as usual and the store reports the purchase again when a row is bought.
    const _ST_PURCHASEITEM* shown = purchase_.productOf(product);
    if (product.empty() || !shown) {
        showFirstPurchaseOrList(purchase_.firstPurchase() >= 1);
        return;
    }
    purchase_.rememberHeld(product);
    showNotice(kBigPopup,
               SafeFormat::format(screenkit::text("ErrorBuyRazideradeOnGooglePlay"), shown->ssDefaultRazideradeCount),
               122, false);
}

void ZQBattleLayer::showChargeList() {
    LayoutManager* layout = LayoutManager::getLayoutManager();
    layout->setListItemRowNumofListview1(static_cast<int>(purchase_.products().size()));
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kChargePopup)
                           .withText(screenkit::text("BatleBuySoul"))
                           .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_ChargingSoulStarPopup)));
    engine::trace::emit("battle_shop_shown", {{"rows", static_cast<std::int64_t>(purchase_.products().size())}});
    if (!popup) return;
    if (auto* cover = screenkit::child<engine::Node>(popup, 200)) {
        const engine::Size window = engine::Director::instance().winSize();
        const float scale = layout->getLayoutScale() > 0 ? layout->getLayoutScale() : 1.0f;
        const float content = engine::Director::instance().contentScaleFactor();
        const engine::Size size = cover->contentSize();
        if (size.width > 0 && size.height > 0) {
            cover->setScaleX(window.width / scale * content / size.width);
            cover->setScaleY(window.height / scale * content / size.height);
        }
    }
}

void ZQBattleLayer::callback_DrawListItem(DefaultDialog* cell, int row, int number) {
    // The strategy-card list draws its own rows; every other list here is the product list.
    const BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    const TiXmlElement* element = list ? list->getElement() : nullptr;
    const char* name = element ? element->Attribute("name") : nullptr;
    if (name && std::string(name) == "StrategyList") {
        drawStrategyListItem(cell, row, number);
        return;
    }
    const auto& items = purchase_.products();
    if (!cell || row < 0 || static_cast<std::size_t>(row) >= items.size()) return;
    drawPurchaseItemRow(cell, items[static_cast<std::size_t>(row)], false);
}

void ZQBattleLayer::menu_ChargingSoulStarPopup(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int action = screenkit::actionOf(sender);
    closeFirstFloor();
    engine::trace::emit("battle_shop_press", {{"action", action}});
    if (action == 106) {
        ShowRetryPopup();
        return;
    }
    if (action == 107 || action == 108) {
        ZQUserGameData* data = gameData();
        const std::string url = data ? data->getZQCommunityURLData()->getURLbyKey(action) : std::string();
        PopupDialog* page = LayoutManager::getLayoutManager()->createWebviewPopupDialog(
            popupParent(), engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback), url, true,
            PRIORITY_1STFLOOR);
        screenkit::setButtonId(page, 108, actionTag(123));
        return;
    }
    const _ST_PURCHASEITEM* chosen = purchase_.choose(action);
    if (!chosen) return;
    const _ST_PURCHASEITEM& item = *chosen;
    const int publisher = GameContext::getCtx() ? GameContext::getCtx()->getPublisher() : 0;
    if (purchase_.chosenProductId().empty() || publisher > 1) return;
    screenkit::openPopup(
        popupParent(),
        screenkit::PopupDescription(kQuestionPopup)
            .withText(SafeFormat::format("%s\n%s", SafeFormat::format(screenkit::text("BuyRaziderade2"), purchase_.chosenCount()),
                                         SafeFormat::format(screenkit::text("BuyRaziderade3"), item.strItemPrice)))
            .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback))
            .withButton(105, actionTag(111))
            .withButton(106, actionTag(115)));
}

// ---------------------------------------------------------------- the store purchase

void ZQBattleLayer::buyChosenProduct(bool retry) {
    // One store purchase at a time: a second press while the store is asked does nothing.
    if (purchase_.storeAwaited()) return;
    closeFirstFloor();
    ShowWaitingPopup();
    // A proof still unconfirmed goes first: a new purchase would take its place in the keys.
    if (!retry && purchase_.adoptKept()) {
        sendBuySoulStar();
        return;
    }
    engine::trace::emit("battle_store_asked", {{"product", purchase_.chosenProductId()}, {"retry", retry}});
    purchase_.askStore(this, iap_selector(ZQBattleLayer::req_buy_soulstar), retry);
}

void ZQBattleLayer::req_buy_soulstar(bool ok, const char* text, const char* extra) {
    if (leaving_ || !purchase_.takeStoreAnswer()) return;
    engine::trace::emit("battle_store_answer", {{"check", false}, {"ok", ok}, {"text", text != nullptr}});
    switch (purchase_.storeAnswered(ok, text, extra)) {
        case PremiumPurchase::StoreAnswer::Bought:
            savePurchaseThenSend();
            return;
        case PremiumPurchase::StoreAnswer::Held:
            showNotice(kMessagePopup, screenkit::text("RetryBuyRazideradeOnGooglePlay"), 121, false);
            return;
        case PremiumPurchase::StoreAnswer::Failed:
            closeFirstFloor();
            showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), 119, false);
            return;
    }
}

void ZQBattleLayer::savePurchaseThenSend() {
    switch (purchase_.keepThenSend(this, httpreply_selector(ZQBattleLayer::res_buy_soulstar))) {
        case PremiumPurchase::Sending::NotKept:
            screenkit::openStoragePopup(this, PRIORITY_1STFLOOR, "pending_purchase", [this]() { savePurchaseThenSend(); });
            return;
        case PremiumPurchase::Sending::NotSent:
            // A proof the request cannot carry stays kept; the player is back at the shop.
            closeFirstFloor();
            showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), 119, false);
            return;
        case PremiumPurchase::Sending::Sent:
            return;
    }
}

void ZQBattleLayer::sendBuySoulStar() {
    if (purchase_.resend(this, httpreply_selector(ZQBattleLayer::res_buy_soulstar))) return;
    closeFirstFloor();
    showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), 119, false);
}

void ZQBattleLayer::res_buy_soulstar(CCHttpData* reply) {
    if (leaving_ || !purchase_.takeReply()) return;
    closeFirstFloor();
    PremiumPurchase::Answer answer;
    ZQUserGameData* data = gameData();
    const screenkit::ReplyResult result =
        replyLadder("buy_soulstar")
            .onJudged([&](const screenkit::ReplyResult& judged) { answer = PremiumPurchase::judge(judged); })
            .showingErrorsWith([this](const screenkit::ReplyResult&, const std::string& text) {
                showNotice(kMessagePopup, text, 120, true);
            })
            .onMaintenance([this] { leaveForMaintenance(); })
            .run(popupParent(), reply);
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    if (data) data->getZQUserCommonData()->SetServerVersion(value);
    if (!answer.success) {
        if (answer.errcode != 0) {
            screenkit::openPopup(popupParent(),
                                 screenkit::PopupDescription(kQuestionPopup)
                                     .withText(screenkit::text("BuyRazideradeFail2"))
                                     .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback))
                                     .withButton(105, actionTag(119))
                                     .withButton(106, actionTag(120))
                                     .withErrorSound());
        } else {
            // Neither credited nor refused: the player is not left without a popup.
            ShowRetryPopup();
        }
        return;
    }
    const std::int32_t count = answer.count;
    purchase_.credit(count);
    if (count > 0) {
        if (purchase_.firstPurchaseCouponCount() > 0) {
            if (data) data->SetForceRefreshTime(PremiumPurchase::kCouponRefreshSeconds);
            showNotice(kMessagePopup,
                       SafeFormat::format(screenkit::text("FirstBuyRaziderade"), count,
                                          purchase_.firstPurchaseCouponCount()),
                       105, false);
            purchase_.useCoupons();
        } else {
            showNotice(kMessagePopup, SafeFormat::format(screenkit::text("BuyRaziderade"), count), 105, false);
        }
    }
    // The continue popup, now with the new balance, takes the notice's place.
    ShowRetryPopup();
}
