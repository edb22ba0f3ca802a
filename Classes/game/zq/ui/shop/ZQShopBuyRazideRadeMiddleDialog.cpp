/*
 * Sells soul stars and rewards watched ads, as a chain of asynchronous steps joined by popups. The
 * list reply fills purchase_ and the ad cool-down, from which the rows are drawn. A pressed
 * product row leads through a question popup to the store, whose proof is kept, sent to the game
 * server and credited when the reply comes. Each answer must match a request still marked as
 * pending, here or inside purchase_, and is dropped otherwise. Popup buttons come back to
 * menuPopupCallback with an id that picks the next step, so retries re-enter the same chain.
 */
#include "game/zq/ui/shop/ZQShopBuyRazideRadeMiddleDialog.h"

#include <utility>

#include <json/value.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/kit/StoragePopup.h"
#include "game/zq/ui/shop/PurchaseItemRow.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/BuildSettings.h"
#include "platform/CCAdjust.h"
#include "platform/JsonRead.h"
#include "platform/PlatformLinks.h"
#include "platform/RBWebView.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using screenkit::gameData;

namespace {

constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestionPopup = "ZQDefualtPopup2.xml";
constexpr const char* kBigPopup = "ZQDefualtBigPopup.xml";
// Read by readAdSeconds from two replies: the product list and the answer to the ad reward
// request.
constexpr const char* kAdSecondsKey = "vungle_reward_receive_left_seconds";

// Popup ids (menuPopupCallback).
constexpr int kClose = 105;
// These ids are what a popup button answers with, not the button's own number: in the purchase
// question, button 106 is given id 107 (kBuy). They must stay within kClose to kResendAdReward,
// because menuPopupCallback ignores an id outside that range.
constexpr int kResend = 106;
constexpr int kBuy = 107;
constexpr int kReload = 108;
constexpr int kLeave = 109;
constexpr int kCloseRefusal = 110;
constexpr int kRetryAtStore = 111;
constexpr int kResendAdReward = 112;

// Presses of the screen.
constexpr int kNoticePage = 47105;
constexpr int kTermsPage = 47106;
constexpr int kPrivacyPolicy = 1107;
// This 108 is separate from kReload and from kNoticeLinkId: the web view popup has its own
// callback, and the link ids are keys for getURLbyKey, so the equal numbers never meet in one
// switch.
constexpr int kWebViewClose = 108;
constexpr int kNoticeLinkId = 108;
constexpr int kTermsLinkId = 107;
// The cell's parts.
constexpr int kCountLabel = 300;
constexpr int kPriceLabel = 301;
constexpr int kPlayMark = 206;
// The top bar's soul star counter.
constexpr int kPremiumCounter = 401;
// The countdown's action on its label.
constexpr int kCountdownTag = 9501;

// A cell or layout without a UnitTTF under this tag is left as it is, so callers need not check
// for the part first.
void setLabel(engine::Node* parent, int tag, const std::string& text) {
    if (auto* label = screenkit::child<UnitTTF>(parent, tag)) label->setString(text);
}

void setShown(engine::Node* parent, int tag, bool shown) {
    if (auto* node = screenkit::child<engine::Node>(parent, tag)) node->setVisible(shown);
}

// Without a game context the answer is -1, which matches neither publisher 0 nor publisher 1 in
// the tests below.
int publisher() {
    return GameContext::getCtx() ? GameContext::getCtx()->getPublisher() : -1;
}

}  // namespace

// DefaultDialog is the first base and so is built from args.element before args.document is moved
// into ZQAbsMiddleDialog. The row count is set to 0 because no products are known until the list
// reply arrives; redrawList sets the real count then.
ZQShopBuyRazideRadeMiddleDialog::ZQShopBuyRazideRadeMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    purchase_.askPlatform();
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

DefaultDialog* ZQShopBuyRazideRadeMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopBuyRazideRadeMiddleDialog(std::move(args)));
}

engine::Node* ZQShopBuyRazideRadeMiddleDialog::popupParent() {
    DefaultDialog* mainMenu = getMainMenuDialog();
    return mainMenu ? static_cast<engine::Node*>(mainMenu) : this;
}

// An empty text is not passed on, so the popup keeps whatever its layout file shows. updateData
// relies on this for a publisher that has no guest message.
void ZQShopBuyRazideRadeMiddleDialog::showNotice(const char* file, const std::string& text, int id, bool errorSound) {
    screenkit::PopupDescription notice(file);
    notice.withHandler(engine::MenuCallback(this, &ZQShopBuyRazideRadeMiddleDialog::menuPopupCallback))
        .withButton(105, id)
        .withButton(106, id);
    if (!text.empty()) notice.withText(text);
    if (errorSound) notice.withErrorSound();
    screenkit::openPopup(popupParent(), notice);
}

// The ad row exists while adSecondsLeft_ is 0 or more, and it stands after the last product. With
// 5 products and a cool-down of 0 there are 6 rows and the ad is row 5; with -1 there are 5 rows
// and row 5 does not exist. drawListItemCallback and menuCallback repeat this test, so the three
// must change together.
int ZQShopBuyRazideRadeMiddleDialog::rows() const {
    const int products = static_cast<int>(purchase_.products().size());
    return adSecondsLeft_ >= 0 ? products + 1 : products;
}

std::int64_t ZQShopBuyRazideRadeMiddleDialog::serverNow() const {
    ZQUserGameData* data = gameData();
    return data ? data->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime() : 0;
}

// ---------------------------------------------------------------- opening and the list

void ZQShopBuyRazideRadeMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiBuyRazideRade", false);
    ZQUserGameData* data = gameData();
    // Missing game data counts as a guest. Test mode lets a guest through to the list.
    if ((!data || data->getIntValue("LoginType") == 0) && !layouts->getIsTestMode()) {
        // A guest has no account a purchase could be credited to.
        std::string text;
        if (publisher() == 0) text = screenkit::text("strGuestBuyRazideradeDesFacebook");
        if (publisher() == 1) text = screenkit::text("strGuestBuyRazideradeDes");
        showNotice(kMessagePopup, text, kLeave, false);
        engine::trace::emit("shop_premium_list", {{"outcome", "guest"}});
        return;
    }
    // The screen's parameter travels as the event URL of this first request. A later reload from a
    // popup passes null, so the event URL is not repeated.
    requestList(parameter.empty() ? nullptr : parameter.c_str());
}

void ZQShopBuyRazideRadeMiddleDialog::requestList(const char* eventUrl) {
    ZQUserGameData* data = gameData();
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    // Set before the request goes out, so that the reply is accepted however early it comes.
    // res_get_shop_iteminfos clears it, and a second reply to the same request then finds it false
    // and is ignored.
    listPending_ = true;
    NetworkManager::getNetworkManager()->req_get_shop_iteminfos(
        this, httpreply_selector(ZQShopBuyRazideRadeMiddleDialog::res_get_shop_iteminfos),
        data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0,
        static_cast<unsigned char>(purchase_.platform()), eventUrl);
}

// Turns the seconds left into an end time on the server's clock, so later draws and ticks can work
// out the rest instead of counting down. With 90 seconds left at server time 1000, adEndTime_
// becomes 1090. If the key is absent or null, both fields keep their old values and the result is
// false.
bool ZQShopBuyRazideRadeMiddleDialog::readAdSeconds(const Json::Value& reply) {
    if (!reply.isObject() || !reply.isMember(kAdSecondsKey) || reply[kAdSecondsKey].isNull()) return false;
    adSecondsLeft_ = JsonRead::int64(reply, kAdSecondsKey);
    // A negative figure means no ad is offered.
    if (adSecondsLeft_ < 0) adSecondsLeft_ = -1;
    adEndTime_ = serverNow() + (adSecondsLeft_ > 0 ? adSecondsLeft_ : 0);
    return true;
}

void ZQShopBuyRazideRadeMiddleDialog::redrawList() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The new count must be in place before the list is reset and visited, or the redraw would
    // work from the count of the previous list.
    layouts->setListItemRowNumofListview1(rows());
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
    }
}

void ZQShopBuyRazideRadeMiddleDialog::res_get_shop_iteminfos(CCHttpData* reply) {
    if (!listPending_) return;
    listPending_ = false;
    // The ladder gets id 108 together with menuPopupCallback, whose 108 case requests the list
    // again. The judged hook traces failures alone; a usable list is traced further down, once its
    // products and rows are known.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_shop_iteminfos")
            .withoutResultCheck()
            .withRetag(kReload)
            .withHandler(engine::MenuCallback(this, &ZQShopBuyRazideRadeMiddleDialog::menuPopupCallback))
            .onJudged([](const screenkit::ReplyResult& judged) {
                if (!judged.ok()) engine::trace::emit("shop_premium_list", {{"outcome", replycheck::name(judged.outcome)}});
            })
            .run(popupParent(), reply);
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    purchase_.readList(value);
    // readAdSeconds leaves the field alone when the reply has no cool-down, so without this reset
    // an ad row from an earlier list would stay.
    adSecondsLeft_ = -1;
    readAdSeconds(value);
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiBuyRazideRade", false);
    redrawList();
    engine::trace::emit("shop_premium_list", {{"outcome", "usable"},
                                              {"products", static_cast<std::int64_t>(purchase_.products().size())},
                                              {"rows", rows()},
                                              {"adSeconds", adSecondsLeft_},
                                              {"platform", purchase_.platform()}});
    // The store's check goes before the first purchase notice, so the two popups do not compete.
    // The notice is not lost: req_checkErrorbuySoulStar shows it when the check finds nothing to
    // tell of.
    if (purchase_.asksUnfinishedFirst()) {
        screenkit::ReplyLadder::openWaitingPopup(popupParent());
        purchase_.askUnfinished(this, iap_selector(ZQShopBuyRazideRadeMiddleDialog::req_checkErrorbuySoulStar));
        return;
    }
    if (purchase_.firstPurchase() > 0) showFirstPurchase();
}

void ZQShopBuyRazideRadeMiddleDialog::showFirstPurchase() {
    CCAdjust::shareds_psharedAdjust()->send_ADJUST_FIRSTPAY();
    showNotice(kMessagePopup, screenkit::text("FirstPurchase"), kClose, true);
}

// Here text carries the product id of an unfinished purchase, and null or empty means there is
// none. The ok flag is not looked at. The waiting popup opened by res_get_shop_iteminfos comes off
// before any notice is shown.
void ZQShopBuyRazideRadeMiddleDialog::req_checkErrorbuySoulStar(bool, const char* text, const char*) {
    if (!purchase_.takeStoreAnswer()) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    const std::string product = text ? text : "";
    engine::trace::emit("shop_store_answer", {{"check", true}, {"unfinished", !product.empty()}});
    const _ST_PURCHASEITEM* shown = purchase_.productOf(product);
    // The message needs the product's soul star count, so an id that is not in the current list is
    // handled like no unfinished purchase at all and is not remembered as held.
    if (product.empty() || !shown) {
        if (purchase_.firstPurchase() >= 1) showFirstPurchase();
        return;
    }
    purchase_.rememberHeld(product);
    // The store delivers the held product when its row is bought again (the retry at the store);
    // this popup only tells of it, so neither button resends anything.
    showNotice(kBigPopup,
               SafeFormat::format(screenkit::text("ErrorBuyRazideradeOnGooglePlay"), shown->ssDefaultRazideradeCount),
               kClose, false);
}

void ZQShopBuyRazideRadeMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0) return;
    const auto& items = purchase_.products();
    if (adSecondsLeft_ >= 0 && static_cast<std::size_t>(row) == items.size()) {
        setLabel(cell, kCountLabel, "?");
        UnitTTF* label = screenkit::child<UnitTTF>(cell, kPriceLabel);
        // A redraw may find the label still counting. Without stopping that action, each redraw
        // would add another chain of ticks to the same label.
        if (label) label->stopActionByTag(kCountdownTag);
        if (adSecondsLeft_ != 0) {
            setShown(cell, kPlayMark, false);
            // The time left is worked out anew from adEndTime_, since the stored figure may be old
            // by the time the row is drawn. If the end has passed meanwhile, the label shows
            // 00:00:00 once and the tick a second later replaces it with the ad text.
            adSecondsLeft_ = adEndTime_ - serverNow();
            if (adSecondsLeft_ < 0) adSecondsLeft_ = 0;
            if (label) {
                label->setString(coolDownText(adSecondsLeft_));
                // The sequence fires once after a second; callback_countdownVungleReward starts
                // the next one, so the chain ends by itself when the cool-down is over.
                engine::Action* tick = engine::Sequence::create(
                    {engine::DelayTime::create(1.0f),
                     engine::CallFuncN::create(this, &ZQShopBuyRazideRadeMiddleDialog::callback_countdownVungleReward)});
                tick->setTag(kCountdownTag);
                label->runAction(tick);
            }
        } else {
            setShown(cell, kPlayMark, true);
            setLabel(cell, kPriceLabel, screenkit::text("strViewADText"));
        }
        return;
    }
    if (static_cast<std::size_t>(row) >= items.size()) return;
    setShown(cell, kPlayMark, false);
    drawPurchaseItemRow(cell, items[static_cast<std::size_t>(row)], true);
}

// Splits the seconds into clock fields: 3725 gives 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and
// 3725 % 60 = 5 seconds, shown as "01:02:05". The clock is formatted first and then put into the
// localized text as one string.
std::string ZQShopBuyRazideRadeMiddleDialog::coolDownText(std::int64_t seconds) {
    const std::string clock = SafeFormat::format("%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                                                 static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return SafeFormat::format(screenkit::text("strCoolTimeViewADText"), clock);
}

void ZQShopBuyRazideRadeMiddleDialog::callback_countdownVungleReward(engine::Node* node) {
    auto* label = dynamic_cast<UnitTTF*>(node);
    // Reading the clock at each tick keeps a late tick from stretching the cool-down.
    // adSecondsLeft_ is updated before the label is checked because pressAdRow decides by it: once
    // it reaches 0, a press plays the ad even if the list has not been redrawn.
    const std::int64_t seconds = adEndTime_ - serverNow();
    adSecondsLeft_ = seconds > 0 ? seconds : 0;
    if (!label) return;
    if (seconds > 0) {
        label->setString(coolDownText(seconds));
        engine::Action* tick = engine::Sequence::create(
            {engine::DelayTime::create(1.0f),
             engine::CallFuncN::create(this, &ZQShopBuyRazideRadeMiddleDialog::callback_countdownVungleReward)});
        tick->setTag(kCountdownTag);
        label->runAction(tick);
        return;
    }
    // The play mark stays hidden until the row is drawn again.
    label->setString(screenkit::text("strViewADText"));
}

// ---------------------------------------------------------------- presses

void ZQShopBuyRazideRadeMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag == kNoticePage || tag == kTermsPage) {
        ZQUserGameData* data = gameData();
        // Without game data the URL is empty and the web view popup still opens.
        const std::string url =
            data ? data->getZQCommunityURLData()->getURLbyKey(tag == kNoticePage ? kNoticeLinkId : kTermsLinkId)
                 : std::string();
        LayoutManager::getLayoutManager()->createWebviewPopupDialog(
            popupParent(), engine::MenuCallback(this, &ZQShopBuyRazideRadeMiddleDialog::menuZQJHWebViewPopupCallback),
            url, true, PRIORITY_1STFLOOR);
        return;
    }
    if (tag == kPrivacyPolicy) {
        if (publisher() == 1 && !LayoutManager::getLayoutManager()->getIsTestMode())
            redirectToWeb(BuildSettings::instance().privacyPolicyURL().c_str());
        return;
    }
    // Integer division drops the last three digits, so a tag passes when it lies in the block of
    // 1000 that starts at LISTITEMDLG. LISTITEMDLG + 3 passes and gives row 3; a tag from another
    // block is ignored.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    if (adSecondsLeft_ >= 0 && static_cast<std::size_t>(row) == purchase_.products().size()) {
        pressAdRow();
        return;
    }
    pressRow(row);
}

// The press only selects the row and asks. The choice stays in purchase_, where buy finds it after
// the popup's answer, so no row number has to travel through the popup. A row without an item or
// product id, or a publisher above 1, gets no question.
void ZQShopBuyRazideRadeMiddleDialog::pressRow(int row) {
    const _ST_PURCHASEITEM* item = purchase_.choose(row);
    if (!item || purchase_.chosenProductId().empty() || publisher() > 1) return;
    screenkit::openPopup(
        popupParent(),
        screenkit::PopupDescription(kQuestionPopup)
            .withText(SafeFormat::format("%s\n%s", SafeFormat::format(screenkit::text("BuyRaziderade2"), purchase_.chosenCount()),
                                         SafeFormat::format(screenkit::text("BuyRaziderade3"), item->strItemPrice)))
            .withHandler(engine::MenuCallback(this, &ZQShopBuyRazideRadeMiddleDialog::menuPopupCallback))
            .withButton(105, kClose)
            .withButton(106, kBuy));
}

void ZQShopBuyRazideRadeMiddleDialog::menuZQJHWebViewPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) != kWebViewClose) return;
    // The web view is taken down before the dialog that frames it. Another button of this popup
    // makes the sound and changes nothing.
    RBWebView::sharedWebView()->removeWebView();
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
}

void ZQShopBuyRazideRadeMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id < kClose || id > kResendAdReward) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The answered popup has to go before the action runs. Most actions open a waiting popup or a
    // notice on the same parent, and a removal afterwards could take that new popup away instead.
    // The two close ids need nothing more than this and end in the default case.
    layouts->removePriorityPopupDialog(popupParent());
    switch (id) {
        case kResend:
            resend();
            break;
        case kBuy:
            buy(false);
            break;
        case kReload:
            requestList(nullptr);
            break;
        case kLeave: {
            const TiXmlElement* element = getElement();
            const char* back = element ? element->Attribute("backtarget") : nullptr;
            // A layout without a "backtarget" leaves the player on this screen with the popup
            // closed.
            if (back && *back)
                layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(back),
                                                    nullptr);
            break;
        }
        case kRetryAtStore:
            buy(true);
            break;
        case kResendAdReward:
            requestAdReward();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- the purchase

void ZQShopBuyRazideRadeMiddleDialog::buy(bool retry) {
    // One store request at a time: while an answer is outstanding, another buy does nothing. A
    // retry skips the check for a kept proof below, since it asks the store to deliver a purchase
    // it already holds.
    if (purchase_.storeAwaited()) return;
    // A proof still unconfirmed goes first: a new purchase would take its place in the keys.
    if (!retry && purchase_.adoptKept()) {
        resend();
        return;
    }
    // The waiting popup stands while the store's own purchase screen is shown.
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    purchase_.askStore(this, iap_selector(ZQShopBuyRazideRadeMiddleDialog::req_buy_soulstar), retry);
}

void ZQShopBuyRazideRadeMiddleDialog::req_buy_soulstar(bool ok, const char* text, const char* extra) {
    if (!purchase_.takeStoreAnswer()) return;
    engine::trace::emit("shop_store_answer", {{"check", false}, {"ok", ok}, {"text", text != nullptr}});
    // The waiting popup from buy is still up here. After Bought it stays, covering the request to
    // the game server as well; after Held or Failed the chain with the store is over, so it is
    // removed before the notice. The Held notice answers with 111, which leads back to buy(true).
    switch (purchase_.storeAnswered(ok, text, extra)) {
        case PremiumPurchase::StoreAnswer::Bought:
            keepThenSend();
            return;
        case PremiumPurchase::StoreAnswer::Held:
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
            showNotice(kMessagePopup, screenkit::text("RetryBuyRazideradeOnGooglePlay"), kRetryAtStore, false);
            return;
        case PremiumPurchase::StoreAnswer::Failed:
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
            showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), kClose, false);
            return;
    }
}

// The proof is stored first and sent second, so a request that gets lost does not lose the
// purchase. If storing fails nothing is sent: the storage popup's retry puts the waiting popup
// back and runs this method again from the start.
void ZQShopBuyRazideRadeMiddleDialog::keepThenSend() {
    switch (purchase_.keepThenSend(this, httpreply_selector(ZQShopBuyRazideRadeMiddleDialog::res_buy_soulstar))) {
        case PremiumPurchase::Sending::NotKept:
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
            screenkit::openStoragePopup(popupParent(), PRIORITY_1STFLOOR, "pending_purchase", [this]() {
                screenkit::ReplyLadder::openWaitingPopup(popupParent());
                keepThenSend();
            });
            return;
        case PremiumPurchase::Sending::NotSent:
            // A proof the request cannot carry stays kept (the next start tries it again).
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
            showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), kClose, false);
            return;
        case PremiumPurchase::Sending::Sent:
            return;
    }
}

// Sends the kept proof without going to the store. It serves the player's resend button as well as
// buy, when an older proof is found there. If purchase_ cannot send it, no reply will come to end
// the wait, so the waiting popup is removed here.
void ZQShopBuyRazideRadeMiddleDialog::resend() {
    if (purchase_.replyAwaited()) return;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    if (purchase_.resend(this, httpreply_selector(ZQShopBuyRazideRadeMiddleDialog::res_buy_soulstar))) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    showNotice(kMessagePopup, screenkit::text("BuyRazideradeFail"), kClose, false);
}

void ZQShopBuyRazideRadeMiddleDialog::res_buy_soulstar(CCHttpData* reply) {
    if (!purchase_.takeReply()) return;
    // Filled by the judged hook while the ladder runs, so it may be read only after run has
    // returned a usable result.
    PremiumPurchase::Answer answer;
    // A lost or unreadable answer, or maintenance, keeps the proof: only a success clears it.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("buy_soulstar")
            .withoutResultCheck()
            .withRetag(kResend)
            .withHandler(engine::MenuCallback(this, &ZQShopBuyRazideRadeMiddleDialog::menuPopupCallback))
            .onJudged([&](const screenkit::ReplyResult& judged) { answer = PremiumPurchase::judge(judged); })
            .run(popupParent(), reply);
    if (!result.ok()) return;
    if (!answer.success) {
        // Refused: the proof stays kept; the second button sends it again.
        if (answer.errcode != 0) {
            screenkit::openPopup(popupParent(),
                                 screenkit::PopupDescription(kQuestionPopup)
                                     .withText(screenkit::text("BuyRazideradeFail2"))
                                     .withHandler(engine::MenuCallback(this, &ZQShopBuyRazideRadeMiddleDialog::menuPopupCallback))
                                     .withButton(105, kCloseRefusal)
                                     .withButton(106, kResend)
                                     .withErrorSound());
        }
        return;
    }
    ZQUserGameData* data = gameData();
    const std::int32_t count = answer.count;
    // credit returns the amount to add to the counter in the top bar, while the popup text names
    // the count from the reply. A count of 0 or less still passes through credit, but changes no
    // display and opens no popup.
    const std::int32_t added = purchase_.credit(count);
    if (count <= 0) return;
    ZQUserGameData::updateMainMenuBottmLayer();
    if (DefaultDialog* mainMenu = getMainMenuDialog()) {
        if (auto* counter = screenkit::child<BaseCounter>(mainMenu->childByTag(DEFAULTDLG_TOP), kPremiumCounter))
            counter->addValue(added, 0, 0);
    }
    std::string text;
    // With no first purchase coupons the plain message is enough. Otherwise the message names the
    // coupon count too, and it is put together before useCoupons runs, so it shows the count this
    // purchase was made with.
    if (purchase_.firstPurchaseCouponCount() < 1) {
        text = SafeFormat::format(screenkit::text("BuyRaziderade"), count);
    } else {
        if (data) data->SetForceRefreshTime(PremiumPurchase::kCouponRefreshSeconds);
        text = SafeFormat::format(screenkit::text("FirstBuyRaziderade"), count, purchase_.firstPurchaseCouponCount());
        purchase_.useCoupons();
        // Indexing a const Json::Value by a missing name yields null, so a reply without the gift
        // counter leaves the displayed gift count unchanged.
        const Json::Value& gifts = result.value["slGiftNotReceiveCounter"];
        if (data && !gifts.isNull()) data->UpdateMainMenuNewGiftCount(JsonRead::integer(result.value, "slGiftNotReceiveCounter"));
    }
    // Both buttons answer with 108, so closing the success message reloads the list and with it
    // the first purchase state.
    showNotice(kMessagePopup, text, kReload, false);
}

// ---------------------------------------------------------------- the rewarded video

void ZQShopBuyRazideRadeMiddleDialog::pressAdRow() {
    if (adSecondsLeft_ != 0) {
        showNotice(kMessagePopup, screenkit::text("strCoolTimeViewADPopupText"), kClose, true);
        return;
    }
    if (adPending_) return;
    adPending_ = true;
    CCInAppPurchase::sharedIAP()->playAd(this, iap_selector(ZQShopBuyRazideRadeMiddleDialog::req_vungle_reward_receive));
}

void ZQShopBuyRazideRadeMiddleDialog::req_vungle_reward_receive(bool ok, const char* text, const char*) {
    if (!adPending_) return;
    adPending_ = false;
    engine::trace::emit("shop_ad_answer", {{"ok", ok}, {"reason", text != nullptr}});
    // On failure text may carry a reason, which goes into the message; with null a general message
    // is shown. No reward is requested and the cool-down is unchanged, so the row can be pressed
    // again.
    if (!ok) {
        const std::string text300 =
            text ? SafeFormat::format(screenkit::text("strViewADResultUnplayablePopupText"), std::string(text))
                 : screenkit::text("strViewADResultPopupText");
        showNotice(kMessagePopup, text300, kClose, true);
        return;
    }
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    // A watched ad grants nothing by itself: the game server decides on the reward in its reply.
    requestAdReward();
}

// Also reached through popup id 112, which repeats the request without playing the ad again.
// adRewardPending_ stops a second request while one is out. Without game data the player number
// and the key are sent as 0.
void ZQShopBuyRazideRadeMiddleDialog::requestAdReward() {
    if (adRewardPending_) return;
    ZQUserGameData* data = gameData();
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    adRewardPending_ = true;
    NetworkManager::getNetworkManager()->req_vungle_reward_receive(
        this, httpreply_selector(ZQShopBuyRazideRadeMiddleDialog::res_vungle_reward_receive),
        data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0,
        data ? data->getZQUserCommonData()->GetSecurityKey() : 0);
}

void ZQShopBuyRazideRadeMiddleDialog::res_vungle_reward_receive(CCHttpData* reply) {
    if (!adRewardPending_) return;
    adRewardPending_ = false;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("vungle_reward_receive")
            .withoutResultCheck()
            .withoutServerVersion()
            .withRetag(kResendAdReward)
            .withHandler(engine::MenuCallback(this, &ZQShopBuyRazideRadeMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    // The flag is compared as the text "true"; another value, or none, gives the message without a
    // reward and leaves the cool-down as it was.
    const bool success = JsonRead::text(value, "success") == "true";
    std::int64_t reward = 0;
    std::string text;
    if (!success) {
        text = screenkit::text("strViewADNORewardPopupText");
    } else {
        // The new cool-down must be read before redrawList, because drawing the ad row takes its
        // time from adEndTime_. A reply with 3600 seconds turns the row from the ad text into a
        // countdown starting near 01:00:00.
        const bool cooling = readAdSeconds(value);
        reward = JsonRead::int64(value, "rewardRazideradeCount");
        if (cooling) {
            ZQUserGameData::updateMainMenuBottmLayer();
            redrawList();
            text = SafeFormat::format(screenkit::text("strViewADRewardPopupText"), static_cast<int>(reward));
        }
    }
    engine::trace::emit("shop_ad_reply", {{"success", success}, {"reward", reward}, {"seconds", adSecondsLeft_}});
    showNotice(kMessagePopup, text, kClose, true);
}
