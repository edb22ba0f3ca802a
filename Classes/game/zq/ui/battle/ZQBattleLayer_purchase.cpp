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
#include <limits>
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
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

using screenkit::gameData;

namespace {

constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestionPopup = "ZQDefualtPopup2.xml";
constexpr const char* kBigPopup = "ZQDefualtBigPopup.xml";
constexpr const char* kChargePopup = "ZQBattleGmae_ChargeCashPopup.xml";
// The store platform that asks for unfinished purchases first.
constexpr int kGooglePlay = 2;
// Seconds the player data's last refresh moves back after a first purchase with coupons.
constexpr int kCouponRefreshSeconds = 1200;

void setLabel(engine::Node* parent, int tag, const std::string& text) {
    if (auto* label = screenkit::child<UnitTTF>(parent, tag)) label->setString(text);
}

int countOf(const char* text) {
    return text ? static_cast<int>(std::count(text, text + std::char_traits<char>::length(text), '+')) : 0;
}

}  // namespace

int ZQBattleLayer::storePlatform() const {
    ZQUserGameData* data = gameData();
    return data ? data->getZQItemData()->getPlatformEnum() : 0;
}

// ---------------------------------------------------------------- the product list

void ZQBattleLayer::ShowBuySoulStarPopup() {
    ShowWaitingPopup();
    shopListPending_ = true;
    ZQUserGameData* data = gameData();
    NetworkManager::getNetworkManager()->req_get_shop_iteminfos(
        this, httpreply_selector(ZQBattleLayer::res_get_shop_iteminfos),
        data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0, static_cast<unsigned char>(platform_),
        nullptr);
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
    products_ = ReadPurchaseItems(value);
    firstPurchaseCouponCount_ = JsonRead::integer(value, "ucFirstPurchasePremiumCouponCount");
    const int firstPurchase = JsonRead::integer(value, "ucFirstPurchase");
    engine::trace::emit("battle_shop_list", {{"outcome", "usable"},
                                             {"products", static_cast<std::int64_t>(products_.items.size())},
                                             {"firstPurchase", firstPurchase},
                                             {"platform", platform_}});
    if (platform_ == kGooglePlay) {
        firstPurchase_ = firstPurchase;
        ShowWaitingPopup();
        storePending_ = true;
        CCInAppPurchase::sharedIAP()->checkErrorbuySoulStar(products_.productListText.c_str(), this,
                                                            iap_selector(ZQBattleLayer::req_checkErrorbuySoulStar));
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
    if (!storePending_ || leaving_) return;
    storePending_ = false;
    closeFirstFloor();
    const std::string product = text ? text : "";
    engine::trace::emit("battle_store_answer", {{"check", true}, {"unfinished", !product.empty()}});
    // With no product in the list there is nothing the unfinished purchase could be shown as;
    // the list opens as usual and the store reports the purchase again when a row is bought.
    if (product.empty() || products_.items.empty()) {
        showFirstPurchaseOrList(firstPurchase_ >= 1);
        return;
    }
    receipt_ = product;
    const auto& items = products_.items;
    auto row = std::find_if(items.begin(), items.end(),
                            [&](const _ST_PURCHASEITEM& item) { return item.strItemCode == product; });
    const _ST_PURCHASEITEM& shown = row != items.end() ? *row : items.front();
    showNotice(kBigPopup, SafeFormat::format(screenkit::text("ErrorBuyRazideradeOnGooglePlay"), shown.ssDefaultRazideradeCount),
               122, false);
}

void ZQBattleLayer::showChargeList() {
    LayoutManager* layout = LayoutManager::getLayoutManager();
    layout->setListItemRowNumofListview1(static_cast<int>(products_.items.size()));
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kChargePopup)
                           .withText(screenkit::text("BatleBuySoul"))
                           .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_ChargingSoulStarPopup)));
    engine::trace::emit("battle_shop_shown", {{"rows", static_cast<std::int64_t>(products_.items.size())}});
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
    if (!cell || row < 0 || static_cast<std::size_t>(row) >= products_.items.size()) return;
    const _ST_PURCHASEITEM& item = products_.items[static_cast<std::size_t>(row)];
    setLabel(cell, 300, SafeFormat::format("%d", item.ssDefaultRazideradeCount));
    setLabel(cell, 301, item.strItemPrice);
    if (auto* ribbon = screenkit::child<UnitSprite>(cell, 204)) {
        ribbon->setVisible(item.ssBonusRazideradeCount > 0);
        if (item.ssBonusRazideradeCount > 0)
            ribbon->setRotation(static_cast<float>(layout::real(ribbon->getElement(), "rot", 0)));
    }
    const std::int64_t bonus =
        static_cast<std::int64_t>(item.ssBonusRazideradeCount) + item.ssChanceBonusRazideradeCount;
    if (auto* mark = screenkit::child<UnitSprite>(cell, 205)) mark->setVisible(bonus >= 1);
    if (auto* text = screenkit::child<engine::Node>(cell, 302)) text->setVisible(bonus >= 1);
    if (bonus >= 1) setLabel(cell, 302, SafeFormat::format(screenkit::text("strBonusText"), static_cast<int>(bonus)));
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
    if (action < 0 || static_cast<std::size_t>(action) >= products_.items.size()) return;
    const _ST_PURCHASEITEM& item = products_.items[static_cast<std::size_t>(action)];
    chosenRow_ = action + 1;
    chosenProductId_ = item.strItemCode;
    chosenCount_ = item.ssDefaultRazideradeCount;
    const int publisher = GameContext::getCtx() ? GameContext::getCtx()->getPublisher() : 0;
    if (chosenProductId_.empty() || publisher > 1) return;
    screenkit::openPopup(
        popupParent(),
        screenkit::PopupDescription(kQuestionPopup)
            .withText(SafeFormat::format("%s\n%s", SafeFormat::format(screenkit::text("BuyRaziderade2"), chosenCount_),
                                         SafeFormat::format(screenkit::text("BuyRaziderade3"), item.strItemPrice)))
            .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback))
            .withButton(105, actionTag(111))
            .withButton(106, actionTag(115)));
}

// ---------------------------------------------------------------- the store purchase

void ZQBattleLayer::buyChosenProduct(bool retry) {
    // One store purchase at a time: a second press while the store is asked does nothing.
    if (storePending_) return;
    closeFirstFloor();
    ShowWaitingPopup();
    storePending_ = true;
    engine::trace::emit("battle_store_asked", {{"product", chosenProductId_}, {"retry", retry}});
    CCInAppPurchase* store = CCInAppPurchase::sharedIAP();
    if (retry) {
        store->retrybuySoulStar(chosenProductId_.c_str(), this, iap_selector(ZQBattleLayer::req_buy_soulstar));
    } else {
        store->buySoulStar(chosenProductId_.c_str(), this, iap_selector(ZQBattleLayer::req_buy_soulstar));
    }
}

void ZQBattleLayer::req_buy_soulstar(bool ok, const char* text, const char* extra) {
    if (!storePending_ || leaving_) return;
    storePending_ = false;
    engine::trace::emit("battle_store_answer", {{"check", false}, {"ok", ok}, {"text", text != nullptr}});
    if (ok) {
        receipt_ = text ? text : "";
        extraReceipt_ = extra ? extra : "";
        savePurchaseThenSend();
        return;
    }
    if (text) {
        // The store holds an unconsumed purchase of the product: it can be delivered again.
        receipt_ = text;
        showNotice(kMessagePopup, screenkit::text("RetryBuyRazideradeOnGooglePlay"), 121, false);
        return;
    }
    closeFirstFloor();
    showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), 119, false);
}

void ZQBattleLayer::savePurchaseThenSend() {
    PendingPurchaseRecord record;
    bool saved = false;
    if (ZQUserGameData* data = gameData()) {
        record = data->loadPendingPurchase();
        record.platform = platform_;
        record.data = receipt_;
        record.extraData = extraReceipt_;
        record.itemIndex = chosenRow_;
        record.changeCount = chosenCount_;
        record.ageIndex = ageBracket_;
        saved = data->savePendingPurchase(record);
    }
    engine::trace::emit("purchase_keys_saved", {{"saved", saved}, {"row", chosenRow_}, {"count", chosenCount_}});
    if (!saved) {
        // The proof is sent only once it is kept: a kill before the answer must find it pending.
        screenkit::openStoragePopup(this, PRIORITY_1STFLOOR, "pending_purchase", [this]() { savePurchaseThenSend(); });
        return;
    }
    sendBuySoulStar();
}

void ZQBattleLayer::sendBuySoulStar() {
    ZQUserGameData* data = gameData();
    const int player = data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    const short key = data ? data->getZQUserCommonData()->GetSecurityKey() : 0;
    const bool sent = NetworkManager::getNetworkManager()->req_buy_soulstar(
        this, httpreply_selector(ZQBattleLayer::res_buy_soulstar), player, 0, key, platform_, receipt_.c_str(),
        extraReceipt_.c_str(), chosenCount_, static_cast<unsigned char>(ageBracket_));
    // The proofs never go into the trace; how many of their '+' the request escapes does.
    engine::trace::emit("buy_soulstar_sent", {{"sent", sent},
                                              {"platform", platform_},
                                              {"plusEscaped", countOf(receipt_.c_str()) + countOf(extraReceipt_.c_str())}});
    if (!sent) {
        // A proof the request cannot carry stays kept; the player is back at the shop.
        closeFirstFloor();
        showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), 119, false);
        return;
    }
    buyPending_ = true;
}

void ZQBattleLayer::res_buy_soulstar(CCHttpData* reply) {
    if (!buyPending_ || leaving_) return;
    buyPending_ = false;
    closeFirstFloor();
    bool success = false;
    int errcode = 0;
    std::int32_t count = 0;
    ZQUserGameData* data = gameData();
    const screenkit::ReplyResult result =
        replyLadder("buy_soulstar")
            .onJudged([&](const screenkit::ReplyResult& judged) {
                success = JsonRead::text(judged.value, "success") == "true";
                errcode = JsonRead::integer(judged.value, "errcode");
                count = JsonRead::integer(judged.value, "ssItemCount");
                engine::trace::emit("buy_soulstar_reply", {{"outcome", replycheck::name(judged.outcome)},
                                                           {"success", success},
                                                           {"errcode", errcode},
                                                           {"count", count}});
            })
            .showingErrorsWith([this](const screenkit::ReplyResult&, const std::string& text) {
                showNotice(kMessagePopup, text, 120, true);
            })
            .onMaintenance([this] { leaveForMaintenance(); })
            .run(popupParent(), reply);
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    if (data) data->getZQUserCommonData()->SetServerVersion(value);
    if (!success) {
        if (errcode != 0) {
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
    InitInAppData();
    std::int32_t added = 0;
    if (count > 0 && data) added = data->getZQUserCommonData()->AddRazideRade(count);
    engine::trace::emit("purchase_credited", {{"count", count}, {"added", added}, {"balance", premiumBalance()}});
    if (count > 0) {
        if (chosenRow_ > 0) sendSDKLogBuyCash(chosenRow_);
        if (firstPurchaseCouponCount_ > 0) {
            if (data) data->SetForceRefreshTime(kCouponRefreshSeconds);
            showNotice(kMessagePopup,
                       SafeFormat::format(screenkit::text("FirstBuyRaziderade"), count, firstPurchaseCouponCount_), 105,
                       false);
            firstPurchaseCouponCount_ = 0;
        } else {
            showNotice(kMessagePopup, SafeFormat::format(screenkit::text("BuyRaziderade"), count), 105, false);
        }
    }
    // The continue popup, now with the new balance, takes the notice's place.
    ShowRetryPopup();
    chosenRow_ = 0;
}

void ZQBattleLayer::InitInAppData() {
    if (!receipt_.empty()) CCInAppPurchase::pendingPurchaseStore().remove(receipt_);
    bool cleared = true;
    if (ZQUserGameData* data = gameData()) cleared = data->clearPendingPurchase();
    receipt_.clear();
    extraReceipt_.clear();
    engine::trace::emit("purchase_keys_cleared", {{"cleared", cleared}});
}

void ZQBattleLayer::sendSDKLogBuyCash(int row) {
    CCAdjust* adjust = CCAdjust::shareds_psharedAdjust();
    adjust->send_ADJUST_DAILYPAYUSER();
    adjust->send_ADJUST_DAILYPAYUSER_UNIQUE();
    if (row >= 1 && static_cast<std::size_t>(row) <= products_.items.size())
        adjust->send_ADJUST_PURCHASE_PRICE(products_.items[static_cast<std::size_t>(row) - 1].fItemPrice);
}
