/*
 * Shows the trades of one exchange list and carries out the exchange the player confirms. The list
 * lives in the game data, so the draw, press and reply methods fetch it afresh through list() and
 * check it for null and their row against its size. A press stores the row in m_nExchanging, the
 * popup's yes sends the request, and the reply spends the materials and asks for the list again.
 * The arriving list then starts the effect, which m_bEffectPending has kept waiting, and the
 * result popup follows. Errors come in as notifications and end in a popup too.
 */
#include "game/zq/ui/shop/ZQShopExchangeHouseMiddleDialog.h"

#include <algorithm>

#include <json/reader.h>
#include <json/value.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/kit/CardSync.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ExchangeHouseKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"

using nsExchangeHouse::_MATERIAL;
using nsExchangeHouse::_TRADE;
using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kList = nsExchangeHouse::kExchangeHouse;
constexpr int kExchangeButton = 105;
constexpr int kRewardCell = 5000;
// Tags inside a material cell: the picture that takes the touch, and the mark that shows a choice
// is open.
constexpr int kTouchTarget = 200;
constexpr int kChoiceMark = 203;
// The same number as kChoiceMark, but looked up in the reward cell, while kChoiceMark is looked up
// in the material cells; the two never meet in one cell.
constexpr int kPercentMark = 203;
constexpr float kLeaveDelay = 0.1f;

const engine::Color3B kRemainingText(6, 179, 14);
const engine::Color3B kUsedUpText(208, 7, 7);

// The constructor pairs these names with its callbacks by index, so a change of order here needs
// the same change there. The destructor walks the whole array.
const char* kObserved[] = {LayoutManager::kNotificationExchangeList, "nc_curl_error", "nc_404_not_found_error",
                           LayoutManager::kNotificationCodeError};

// Answers null when the node has no such button, so callers test the result before using it.
engine::MenuItem* itemOf(engine::Node* node, int button) {
    auto* widget = child<BaseButton>(node, button);
    return widget ? widget->getMenuItem() : nullptr;
}

// A material the player may choose the cards of: a character card (not of status types 7 and
// 8) or a group, with more than one held and more held than needed.
bool choosable(int statusType, const _MATERIAL& material) {
    // With count 1, holding 2 leaves a choice and holding 1 does not. The test for more than one
    // held matters when count is 0: a single held card then still offers no choice.
    return statusType != 7 && statusType != 8 && material.have > 1 && material.have > material.count;
}

}  // namespace

ZQShopExchangeHouseMiddleDialog::ZQShopExchangeHouseMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // Each name in kObserved gets its own callback here; the destructor must remove the same set,
    // or the center would keep an observer that no longer exists.
    engine::NotificationCenter& center = engine::NotificationCenter::instance();
    center.addObserver(this, &ZQShopExchangeHouseMiddleDialog::callback_res_exchangehouse_list, kObserved[0]);
    center.addObserver(this, &ZQShopExchangeHouseMiddleDialog::callback_CURL_Error, kObserved[1]);
    center.addObserver(this, &ZQShopExchangeHouseMiddleDialog::callback_Web_Error, kObserved[2]);
    center.addObserver(this, &ZQShopExchangeHouseMiddleDialog::callback_Code_Error, kObserved[3]);
    if (ZQUserGameData* game = gameData()) game->getZQcardInfoData()->initSortCardList(false, false);
    // No rows until the trades are known; callback_res_exchangehouse_list sets the real number.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

ZQShopExchangeHouseMiddleDialog::~ZQShopExchangeHouseMiddleDialog() {
    for (const char* name : kObserved) engine::NotificationCenter::instance().removeObserver(this, name);
}

DefaultDialog* ZQShopExchangeHouseMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopExchangeHouseMiddleDialog(std::move(args)));
}

// Removes the server-chosen cards as well, unlike the handling of the exchange reply, which passes
// ServerChosen::Leave and loads those cards again.
bool ZQShopExchangeHouseMiddleDialog::expendMaterials(const _TRADE* trade, DefaultDialog* mainMenu) {
    ZQUserGameData* game = gameData();
    if (!game) return false;
    return exchangehouse::spendMaterials(*game, trade, mainMenu, exchangehouse::ServerChosen::Remove);
}

// Popups, the waiting popup included, are opened on this node and removed from it, so both sides
// must keep asking here for the parent.
engine::Node* ZQShopExchangeHouseMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

// Null while there is no game data. The pointer leads into shared data that the card choice works
// on as well, so changes made through it outlast this screen.
nsExchangeHouse::_INFO* ZQShopExchangeHouseMiddleDialog::list() const {
    ZQUserGameData* game = gameData();
    return game ? game->getExchangeHouseInfo(kList) : nullptr;
}

void ZQShopExchangeHouseMiddleDialog::requestList() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    // The reply goes to the layout manager and not to this screen, which learns of the new list
    // only through its observer callback_res_exchangehouse_list.
    NetworkManager::getNetworkManager()->req_exchangehouse_list(
        LayoutManager::getLayoutManager(), httpreply_selector(LayoutManager::res_exchange_house_tradeList),
        game->getZQUserCommonData()->GetPlayerUniqueNumber(), kList);
}

void ZQShopExchangeHouseMiddleDialog::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strExchangeHouse", false);
    // The rows themselves take no clicks; presses come from the exchange button and the material
    // pictures within them.
    if (BaseListView* view = layouts->getListView1()) view->setClickEnable(false);
    nsExchangeHouse::_INFO* info = list();
    if (!info) return;
    // A false refetch means the list in the game data is still to be used, with the cards chosen
    // for it. Asking the server here would replace it.
    if (info->refetch) {
        requestList();
        return;
    }
    // The kept list is good for one return only: the flag is set again at once, so the next
    // updateData asks the server. The callback is then run directly, with null, since it ignores
    // its argument.
    info->refetch = true;
    callback_res_exchangehouse_list(nullptr);
}

// Runs in two ways: as the observer of the list notification, and straight from updateData when
// the list was kept. Both need the rows rebuilt from the current trades.
void ZQShopExchangeHouseMiddleDialog::callback_res_exchangehouse_list(engine::Ref*) {
    nsExchangeHouse::_INFO* info = list();
    if (!info) return;
    const int trades = static_cast<int>(info->trades.size());
    engine::trace::emit("exchange_house_list", {{"trades", trades}});
    // Button 105 normally means close; here it is given kLeave, so that pressing it leaves the
    // screen. The method still goes on, so that the list view is emptied of older rows.
    if (trades == 0) {
        screenkit::openPopup(popupParent(),
                             screenkit::PopupDescription("ZQDefualtPopup.xml")
                                 .withText(screenkit::text("strNoEventExchangeList"))
                                 .withHandler(engine::MenuCallback(this, &ZQShopExchangeHouseMiddleDialog::menuPopupCallback))
                                 .withButton(105, kLeave));
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The row count is set before the view is reset and visited, so that the visit already works
    // with the new number of trades.
    layouts->setListItemRowNumofListview1(trades);
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        view->setClickEnable(false);
        view->dovisit(view->tag(), 0);
    }
    // Set by the exchange reply just before it asked for the list, so the effect plays over rows
    // that already show the new state.
    if (m_bEffectPending) playEffect();
}

void ZQShopExchangeHouseMiddleDialog::playEffect() {
    // Cleared first, so that a further list notification does not play the same effect again.
    m_bEffectPending = false;
    const float wait = exchangehouse::playResultEffect(
        popupParent(), engine::MenuCallback(this, &ZQShopExchangeHouseMiddleDialog::menuPopupCallback), m_nResult);
    // A negative wait means there is no effect to wait for, so no end callback is scheduled and no
    // result popup follows.
    if (wait < 0) return;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(wait),
         engine::CallFunc::create(engine::CallFuncCallback(this, &ZQShopExchangeHouseMiddleDialog::callfunc_effectFin))}));
}

void ZQShopExchangeHouseMiddleDialog::callfunc_effectFin() {
    // Takes the effect off before the result popup opens on the same parent.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    const std::string text = exchangehouse::resultText(m_nResult, m_nRewardKind, m_nRewardParam, m_nRewards);
    // A result without a text opens no popup; the result is still reset below.
    if (!text.empty())
        screenkit::openPopup(popupParent(),
                             screenkit::PopupDescription("ZQDefualtPopup.xml")
                                 .withText(text)
                                 .withHandler(engine::MenuCallback(this, &ZQShopExchangeHouseMiddleDialog::menuPopupCallback))
                                 .withButton(105, kClose));
    // Back to -1, the value for no result, once the text has been made from it.
    m_nResult = -1;
    m_bEffectPending = false;
}

void ZQShopExchangeHouseMiddleDialog::showError(const std::string& text, bool closeFirst) {
    // Network and web errors interrupt a request whose waiting popup may still be open, so they
    // ask for it to be closed first. A code error does not: the exchange reply has closed that
    // popup before it posts the code.
    if (closeFirst) LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    screenkit::openPopup(popupParent(),
                         screenkit::PopupDescription("ZQDefualtPopup.xml")
                             .withText(text)
                             .withHandler(engine::MenuCallback(this, &ZQShopExchangeHouseMiddleDialog::menuPopupCallback))
                             .withErrorSound());
}

void ZQShopExchangeHouseMiddleDialog::callback_CURL_Error(engine::Ref*) {
    showError(screenkit::text("NetworkDisconnect"), true);
}

void ZQShopExchangeHouseMiddleDialog::callback_Web_Error(engine::Ref*) {
    showError(screenkit::text("WebError"), true);
}

void ZQShopExchangeHouseMiddleDialog::callback_Code_Error(engine::Ref* notification) {
    auto* error = dynamic_cast<LayoutManager::ReplyErrorCode*>(notification);
    // A notification of another type, or none, counts as code 0 and still leads to a popup.
    const int code = error ? error->code() : 0;
    engine::trace::emit("exchange_refused", {{"code", code}});
    // Makes menuPopupCallback ask for the list again when this popup is closed, since the refused
    // trade may no longer match what the server holds.
    m_bErrorPending = true;
    showError(exchangehouse::codeErrorText(code), false);
}

// --- Rows ------------------------------------------------------------------------------------

void ZQShopExchangeHouseMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The view asks for rows by number while the list can change under it, so a row outside the
    // current trades is left undrawn.
    nsExchangeHouse::_INFO* info = list();
    if (!cell || !info || row < 0 || row >= static_cast<int>(info->trades.size())) return;
    _TRADE& trade = info->trades[static_cast<std::size_t>(row)];
    screenkit::setChildText(cell, 300, trade.title);
    screenkit::setChildText(cell, 301, trade.endDate + screenkit::text("strExchangeEndDate"));
    // Starts true and is joined with the answer of each filled slot. Empty slots are skipped, so a
    // trade with two materials depends on those two alone.
    bool satisfied = true;
    for (int k = 0; k < nsExchangeHouse::kMaterials; ++k) {
        // The cells are tagged in steps of 1000: k = 0 gives 1000 and k = 3 gives 4000.
        auto* slot = child<DefaultDialog>(cell, (k + 1) * 1000);
        const _MATERIAL& material = trade.materials[k];
        if (!slot) continue;
        if (exchangehouse::isEmptySlot(material)) {
            slot->setVisible(false);
            continue;
        }
        // Shown explicitly, because the same cell may have been hidden when it was drawn for an
        // empty slot.
        slot->setVisible(true);
        bool ok = false;
        if (exchangehouse::isCardKind(material.type)) {
            ok = fillCardMaterial(slot, trade, row, k);
        } else if (exchangehouse::isGroupKind(material.type)) {
            ok = fillGroupMaterial(slot, trade, row, k);
        } else {
            ok = fillItemMaterial(slot, material);
        }
        satisfied = satisfied && ok;
    }
    fillReward(child<DefaultDialog>(cell, kRewardCell), trade);
    engine::MenuItem* item = itemOf(cell, kExchangeButton);
    if (item) {
        // The row goes into the tag of the menu item, not of the button widget: menuCallback gets
        // the item as sender and works the row out from it, while the widget can still be found
        // under kExchangeButton.
        item->setEnabled(satisfied);
        item->setTag(LISTITEMDLG + row);
    }
    // A negative allowedCount means no limit. With 5 allowed and 3 rewarded the label shows 2 left
    // in green; at 5 of 5 it shows 0 in red.
    const bool usedUp = trade.allowedCount >= 0 && trade.allowedCount == trade.rewardedCount;
    screenkit::setChildText(cell, 302,
                            trade.allowedCount < 0
                                ? screenkit::text("strLimitless")
                                : SafeFormat::format("%d%s", trade.allowedCount - trade.rewardedCount,
                                                     screenkit::text("strRemainCount")));
    if (engine::Node* label = cell->childByTag(302)) label->setColor(usedUp ? kUsedUpText : kRemainingText);
    // Comes after the material test on purpose: a used-up trade stays disabled even when all its
    // materials are there.
    if (usedUp && item) item->setEnabled(false);
}

// Makes the picture open the card choice. Row and slot are packed into one number, which
// targerSpriteCallback unpacks with decodeCellDataIdx, so both sides must use the same pair of
// functions. A cell without the touch target is left alone.
void ZQShopExchangeHouseMiddleDialog::armChoice(DefaultDialog* cell, int row, int k, float longTouch) {
    auto* target = child<TargetingSprite>(cell, kTouchTarget);
    if (!target) return;
    target->SetTouchDuration(longTouch);
    target->setData(encodeCellDataIdx(row, k), layout::text(target->getElement(), "src"), this,
                    &ZQShopExchangeHouseMiddleDialog::targerSpriteCallback);
}

bool ZQShopExchangeHouseMiddleDialog::fillCardMaterial(DefaultDialog* cell, const _TRADE& trade, int row, int k) {
    const _MATERIAL& material = trade.materials[k];
    std::string name = exchangehouse::fillCardPictureAndName(cell, material.param);
    if (material.type == exchangehouse::kCardsAtMaxLevel) screenkit::setChildText(cell, 300, name + " (Max Lv)");
    // The shown amount is capped at the need: with 7 held and 3 needed this reads 3/3, while text
    // 302 below gives the full (7).
    screenkit::setChildText(cell, 301, SafeFormat::format("%d/%d", std::min(material.have, material.count), material.count));
    const bool satisfied = material.have >= material.count;
    ZQUserGameData* game = gameData();
    const int status = game ? game->getZQcardInfoData()->getZQcardStatusbyID(material.param).cardType : 0;
    // The choice is offered for character cards only, and not for the kind whose cards the server
    // picks, since a choice made there would not be sent.
    const bool mark = ZQcardInfoData::getCardTypebyID(material.param) == ZQcardInfoData::kCardKindCharacter &&
                      material.type != exchangehouse::kServerChosenCards && choosable(status, material);
    screenkit::showChild(cell, kChoiceMark, mark);
    if (mark) armChoice(cell, row, k, 0.4f);
    screenkit::setChildText(cell, 302, SafeFormat::format("(%d)", material.have));
    exchangehouse::colourMaterialCell(cell, satisfied);
    return satisfied;
}

bool ZQShopExchangeHouseMiddleDialog::fillGroupMaterial(DefaultDialog* cell, const _TRADE& trade, int row, int k) {
    const _MATERIAL& material = trade.materials[k];
    if (auto* picture = child<BaseSprite>(cell, 201)) {
        picture->initWithFile("ZQ/Image/RankingReward_6.png");
        picture->setScale(1.15f);
    }
    // A group that has no name counts as not satisfied, which keeps the exchange button of the
    // whole row disabled.
    const std::optional<std::string> name = exchangehouse::groupName(material.type, material.param);
    if (!name) {
        exchangehouse::colourMaterialCell(cell, false);
        return false;
    }
    screenkit::setChildText(cell, 300, *name);
    // Counts the cards chosen, not the cards held, unlike fillCardMaterial. With 9 held, 3 needed
    // and 2 chosen the cell reads 2/3 and is not satisfied, although (9) is shown below it.
    const int chosen = static_cast<int>(trade.selections[k].uniques.size());
    screenkit::setChildText(cell, 301, SafeFormat::format("%d/%d", std::min(chosen, material.count), material.count));
    const bool satisfied = chosen >= material.count;
    ZQUserGameData* game = gameData();
    const int status = game ? game->getZQcardInfoData()->getZQcardStatusbyID(material.param).cardType : 0;
    const bool mark = choosable(status, material);
    screenkit::showChild(cell, kChoiceMark, mark);
    if (mark) armChoice(cell, row, k, 0.2f);
    screenkit::setChildText(cell, 302, SafeFormat::format("(%d)", material.have));
    exchangehouse::colourMaterialCell(cell, satisfied);
    // Follows colourMaterialCell so that the held count keeps its own colour: it tells whether
    // enough cards are held at all, whereas the cell's colour tells whether enough are chosen.
    if (engine::Node* held = cell->childByTag(302))
        held->setColor(material.have < material.count ? kUsedUpText : kRemainingText);
    return satisfied;
}

bool ZQShopExchangeHouseMiddleDialog::fillItemMaterial(DefaultDialog* cell, const _MATERIAL& material) {
    if (auto* picture = child<BaseSprite>(cell, 201)) {
        picture->initWithFile(SafeFormat::format("ZQ/Image/RankingReward_%d.png", material.type));
        picture->setScale(1.15f);
    }
    screenkit::setChildText(cell, 300, screenkit::text("strGiftType" + std::to_string(material.type)));
    ZQUserGameData* game = gameData();
    // The amount comes from the player's items at the time of drawing, not from material.have as
    // for cards and groups. Without game data it is 0.
    const int held = game ? game->getItemCountByType(material.type) : 0;
    screenkit::setChildText(cell, 301, SafeFormat::format("%d/%d", std::min(held, material.count), material.count));
    screenkit::showChild(cell, kChoiceMark, false);
    screenkit::setChildText(cell, 302, SafeFormat::format("(%d)", held));
    const bool satisfied = held >= material.count;
    exchangehouse::colourMaterialCell(cell, satisfied);
    return satisfied;
}

// Takes the trade as non-const because it stores the reward's name in it; menuCallback later puts
// that name into its question.
void ZQShopExchangeHouseMiddleDialog::fillReward(DefaultDialog* cell, _TRADE& trade) {
    if (!cell) return;
    screenkit::setChildText(cell, 301, SafeFormat::format("x%d", trade.rewardCount));
    if (trade.rewardType == 3) {
        trade.rewardName = exchangehouse::fillCardPictureAndName(cell, trade.rewardParam);
    } else {
        if (auto* picture = child<BaseSprite>(cell, 201)) {
            const int kind = trade.rewardType;
            // These kinds bring their own picture and scale with the trade; the other kinds use
            // the pictures built into the game, by number where one is listed and the card gacha
            // picture for the rest.
            if (kind == 90 || exchangehouse::isGroupKind(kind)) {
                picture->initWithFile(trade.rewardImage);
                picture->setScaleX(trade.scaleX);
                picture->setScaleY(trade.scaleY);
            } else if (kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 7 || kind == 8 || kind == 9) {
                picture->initWithFile(SafeFormat::format("ZQ/Image/ZQ_Exchange_Icon_Type_%d.png", kind));
            } else {
                picture->initWithFile("ZQ/Image/ZQ_Exchange_Reward_Type_CardGacha.png");
            }
        }
        // Fills in a name only where the trade has none, so a name that came with the trade is
        // kept. Kind 90 stays as it is, even when empty.
        if (trade.rewardName.empty() && trade.rewardType != 90)
            trade.rewardName = screenkit::text("strGiftType" + std::to_string(trade.rewardType));
        screenkit::setChildText(cell, 300, trade.rewardName);
    }
    // A chance below 100 % shows instead of the count.
    const int percent = trade.successPercent / 10;
    // successPercent counts tenths of a percent and the division drops the rest: 755 gives 75 and
    // shows 75%, while 1000 gives 100, which falls outside 0 to 99 and leaves the count standing.
    if (percent < 0 || percent > 99) {
        screenkit::showChild(cell, kPercentMark, false);
        screenkit::setChildText(cell, 302, std::string());
        return;
    }
    screenkit::setChildText(cell, 301, std::string());
    if (engine::Node* mark = cell->childByTag(kPercentMark)) {
        mark->setVisible(true);
        mark->setScale(0.96f);
    }
    screenkit::setChildText(cell, 302, SafeFormat::format("%d%%", percent));
}

// --- Presses ---------------------------------------------------------------------------------

bool ZQShopExchangeHouseMiddleDialog::targerSpriteCallback(int event, int value, float, float) {
    // The four known events are answered with true, but only event 2 opens the choice. An event
    // outside 1 to 4 is declined with false.
    if (event < 1 || event > 4) return false;
    if (event != 2) return true;
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    if (!info || !game) return true;
    int trade = 0;
    int material = 0;
    decodeCellDataIdx(value, trade, material);
    // The value was packed when the row was drawn, and the list may have been replaced since, so
    // both parts are checked before they are used as indexes.
    if (trade < 0 || trade >= static_cast<int>(info->trades.size()) || material < 0 ||
        material >= nsExchangeHouse::kMaterials)
        return true;
    ZQTeamData* team = game->getZQTeamData();
    team->setIsMaterial(false);
    team->setSoulEnchantSelectIndex(static_cast<std::uint8_t>(value - 1));
    exchangehouse::openCardChoice(*info, trade, material, getMainMenuDialog(), kCardSelectLayout);
    return true;
}

void ZQShopExchangeHouseMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the last three digits, so the test passes for LISTITEMDLG plus 0 to
    // 999 and ignores other buttons. It relies on LISTITEMDLG being a multiple of 1000.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    nsExchangeHouse::_INFO* info = list();
    if (!info || row < 0 || row >= static_cast<int>(info->trades.size())) return;
    const _TRADE& trade = info->trades[static_cast<std::size_t>(row)];
    if (!trade.available) return;
    // Kept beyond the question: exchange() reads it when the player agrees, and the reply reads it
    // again to know whose materials to spend.
    m_nExchanging = row;
    screenkit::openPopup(popupParent(),
                         screenkit::PopupDescription("ZQDefualtPopup2.xml")
                             .withText(SafeFormat::format(screenkit::text("strAskExchange"), trade.rewardName))
                             .withHandler(engine::MenuCallback(this, &ZQShopExchangeHouseMiddleDialog::menuPopupCallback))
                             .withButton(106, kExchange));
}

void ZQShopExchangeHouseMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds the screen until the method returns, as closing the popup or the step after it could
    // otherwise release the last reference in the middle of the call.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
        case kConfirm:
            layouts->removePriorityPopupDialog(popupParent());
            // Set only by a code error, so closing an ordinary result popup does not ask for the
            // list again.
            if (m_bErrorPending) {
                m_bErrorPending = false;
                requestList();
            }
            return;
        case kLeave:
            layouts->removePriorityPopupDialog(popupParent());
            // The change of layout replaces this screen, so it is put off for kLeaveDelay instead
            // of being done inside the popup's own callback.
            runAction(engine::Sequence::create({engine::DelayTime::create(kLeaveDelay), engine::CallFunc::create([this] {
                                                    const std::string back = layout::text(getElement(), "backtarget");
                                                    LayoutManager* manager = LayoutManager::getLayoutManager();
                                                    manager->changeMainMenuMiddleLayout(
                                                        getMainMenuDialog(),
                                                        manager->getMainMiddleXmlDocWithFile(back), nullptr);
                                                })}));
            return;
        case kExchange:
            // The question is closed before exchange() opens the waiting popup on the same parent;
            // the other way round the removal could hit the waiting popup.
            layouts->removePriorityPopupDialog(popupParent());
            exchange();
            return;
        default:
            return;
    }
}

void ZQShopExchangeHouseMiddleDialog::exchange() {
    nsExchangeHouse::_INFO* info = list();
    ZQUserGameData* game = gameData();
    // The index was stored before the question was asked, so it is checked against the list as it
    // is now.
    if (!info || !game || m_nExchanging < 0 || m_nExchanging >= static_cast<int>(info->trades.size())) return;
    const _TRADE& trade = info->trades[static_cast<std::size_t>(m_nExchanging)];
    // Gathers the cards of each material from the trade as it stands, so the player's selections
    // have to be in it by this point.
    const DungeonEntry::MaterialLists materials = DungeonEntry::materialLists(&trade);
    engine::trace::emit("exchange_sent", {{"trade", m_nExchanging}, {"unique", trade.unique}});
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    ZQUserCommonData* profile = game->getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_exchangehouse_exchange(
        this, httpreply_selector(ZQShopExchangeHouseMiddleDialog::res_exchangehouse_exchange),
        profile->GetPlayerUniqueNumber(), profile->GetSecurityKey(), trade.unique,
        static_cast<unsigned char>(kList), trade.exchangeUnique, materials);
}

void ZQShopExchangeHouseMiddleDialog::res_exchangehouse_exchange(CCHttpData* reply) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Closes the waiting popup from exchange() before anything can return early, so that a bad
    // reply does not leave it standing.
    layouts->removePriorityPopupDialog(popupParent());
    const Json::CharReaderBuilder reader;
    Json::Value answer;
    if (layouts->parse_and_checkError(&reader, &answer, reply) != 1) return;
    ZQUserGameData* game = gameData();
    nsExchangeHouse::_INFO* info = list();
    if (!game || !info) return;
    game->getZQUserCommonData()->SetServerVersion(answer);
    m_nResult = JsonRead::integer(answer, "slResult");
    // A refusal without a result still says why: its error code stands for the result.
    if (!JsonRead::has(answer, "slResult") && JsonRead::text(JsonRead::member(answer, "success")) != "true")
        m_nResult = JsonRead::integer(answer, "errcode");
    if (m_nResult != 1 && m_nResult != 2) {
        const int code = m_nResult;
        // The field returns to -1 before the code is posted, so a refusal leaves no result behind
        // for a later effect or text.
        m_nResult = -1;
        layouts->postErrorCode(code);
        return;
    }
    m_nRewards = 0;
    for (const Json::Value& entry : JsonRead::array(answer, "Reward")) {
        if (entry.isNull()) continue;
        // Counts the entries that are not null and keeps kind and parameter of the first. Two
        // rewards with a null between them give a count of 2.
        if (m_nRewards++ == 0) {
            m_nRewardKind = JsonRead::integer(entry, "ucRewardType");
            m_nRewardParam = JsonRead::integer(entry, "slParam");
        }
    }
    engine::trace::emit("exchange_result", {{"result", m_nResult}, {"rewards", m_nRewards}, {"kind", m_nRewardKind}});
    // A reply without the counter, or with null in it, leaves the shown gift count as it was.
    if (JsonRead::has(answer, "slGiftNotReceiveCounter") && !JsonRead::member(answer, "slGiftNotReceiveCounter").isNull())
        game->UpdateMainMenuNewGiftCount(JsonRead::integer(answer, "slGiftNotReceiveCounter"));
    if (m_nExchanging >= 0 && m_nExchanging < static_cast<int>(info->trades.size())) {
        // A copy, so that the spending, which changes the game data the list belongs to, cannot
        // alter the trade before reloadServerChosenCards reads it.
        const _TRADE trade = info->trades[static_cast<std::size_t>(m_nExchanging)];
        // The server chooses the cards of a kind-75 material: the owned cards of that kind are
        // loaded again instead of removing a guess.
        exchangehouse::spendMaterials(*game, &trade, getMainMenuDialog(), exchangehouse::ServerChosen::Leave);
        reloadServerChosenCards(trade);
    } else {
        exchangehouse::spendMaterials(*game, nullptr, getMainMenuDialog(), exchangehouse::ServerChosen::Leave);
    }
    // Must be set before the request: callback_res_exchangehouse_list looks at it when the new
    // list arrives and starts the effect from there.
    m_bEffectPending = true;
    requestList();
}

void ZQShopExchangeHouseMiddleDialog::reloadServerChosenCards(const _TRADE& trade) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    for (int kind : exchangehouse::serverChosenCardKinds(trade)) {
        engine::trace::emit("exchange_cards_reloaded", {{"kind", kind}});
        // Material cards have their own sync request, answered in res_syncdata; other kinds go
        // through the general card sync.
        if (kind == ZQcardInfoData::kCardKindMaterial) {
            NetworkManager::getNetworkManager()->req_syncdata(
                this, httpreply_selector(ZQShopExchangeHouseMiddleDialog::res_syncdata),
                game->getZQUserCommonData()->GetPlayerUniqueNumber());
        } else {
            // The callback captures nothing and looks the game data up when the answer comes, so
            // it does not depend on this screen still being there.
            screenkit::CardSync::send([] {
                if (ZQUserGameData* data = gameData()) data->rebuildExchangeTradeInfo(kList);
            });
        }
    }
}

void ZQShopExchangeHouseMiddleDialog::res_syncdata(CCHttpData* reply) {
    // The list request sent right after the reload has its own waiting popup open, so this reply
    // must not close it.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("syncdata").keepingWaitingPopup().run(popupParent(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    if (JsonRead::has(result.value, "materialcard"))
        game->setTreasureMaterialCards(JsonRead::member(result.value, "materialcard"));
    // Works the trades out again from the cards now held, so that their counts follow the reload.
    // This happens even when the reply had no material cards.
    game->rebuildExchangeTradeInfo(kList);
}
