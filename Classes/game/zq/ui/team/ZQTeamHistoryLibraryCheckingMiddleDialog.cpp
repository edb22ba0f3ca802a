/*
 * Shows one card of the history library and registers it by giving up an owned copy and paying a
 * price. updateData reads the mode and card, and updateInfoUI draws them and, for a registration,
 * lists the copies in m_vecCopies, whose indexes are the list's rows. A tap puts a copy's unique
 * number in m_llChosen (-1 for none), the register button asks, and the confirmed request ends in
 * res_HistoryLibrary_Add, which updates the local data and redraws in show mode. After a refusal
 * the cards and then the library are loaded again, and the library screen takes over.
 */
#include "game/zq/ui/team/ZQTeamHistoryLibraryCheckingMiddleDialog.h"

#include <algorithm>
#include <cstdio>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/HistoryLibraryProgress.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "game/zq/ui/team/ZQTeamHistoryLibraryMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

using screenkit::CardPicker;
using screenkit::gameData;

namespace {

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestion = "ZQDefualtPopup2.xml";
constexpr const char* kMoneyShop = "ZQShop_BuyGameCoinMiddleDialog.xml";
constexpr int kPicture = 200;
constexpr int kCopyArea = 201;
constexpr int kShownMark = 202;
constexpr int kHint = 300;
constexpr int kPrice = 301;
constexpr int kBonusPanel = 1000;
constexpr int kChosenMark = 294;
constexpr int kClose = 105;
constexpr int kYes = 106;
constexpr int kToShop = 107;
// These share their values with kYes and kToShop; which meaning applies depends on the handler the
// popup was given, so a popup must never be paired with the other handler.
constexpr int kReloadCards = 106;
constexpr int kReloadLibrary = 107;
// The picture keeps this grey until a copy that can pay is chosen; kWhite then restores its own
// colours.
const engine::Color3B kTint{100, 100, 100};
const engine::Color3B kWhite{255, 255, 255};

}  // namespace

// Prepares the sorted card list here because findCopies later takes the copies from it, not from
// the owned cards.
ZQTeamHistoryLibraryCheckingMiddleDialog::ZQTeamHistoryLibraryCheckingMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    if (ZQUserGameData* game = gameData()) {
        ZQcardInfoData* cards = game->getZQcardInfoData();
        cards->initSortCardList(false, false);
        cards->setSortingCardType(0);
        cards->setSortingCardType(0);
        cards->updateSortCardList();
    }
}

DefaultDialog* ZQTeamHistoryLibraryCheckingMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamHistoryLibraryCheckingMiddleDialog(std::move(args)));
}

// The parameter carries mode, card id and country at indexes 0, 1 and 2. A missing or unreadable
// number becomes 0, and a card id of 0 makes updateInfoUI return without drawing.
void ZQTeamHistoryLibraryCheckingMiddleDialog::updateData(const std::string& parameter) {
    screenkit::showNotice(screenkit::text("strNotiZQTeamHistoryLibraryChecking"));
    StringManager* strings = StringManager::getStringManager();
    std::string item;
    const auto number = [&](int index) {
        item.clear();
        if (!strings->getStringByIndex(parameter, item, index)) return 0;
        int value = 0;
        return std::sscanf(item.c_str(), "%d", &value) == 1 ? value : 0;
    };
    // Modes other than 1 fall back to 0, so a value such as 2 is treated like a missing one.
    m_nMode = number(0) == 1 ? 1 : 0;
    m_nCardId = number(1);
    m_nCountry = number(2);
    updateInfoUI();
}

// Without game data no copy counts as being at the top, so none can be chosen.
bool ZQTeamHistoryLibraryCheckingMiddleDialog::atTop(const _ST_AVATAR& copy) const {
    ZQUserGameData* game = gameData();
    if (!game) return false;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    return ZQTeamCombineRules(cards).levelOf(copy) >= cards.getZQcardInfobyID(copy.cardId).levelMax;
}

// Copies sitting in a deck are left out and so cannot be given up. Each call rebuilds the vector,
// so row numbers from before it no longer hold.
void ZQTeamHistoryLibraryCheckingMiddleDialog::findCopies() {
    m_vecCopies.clear();
    ZQUserGameData* game = gameData();
    if (!game) return;
    for (const _ST_SORT_CARD& card : game->getZQcardInfoData()->getSortCardList())
        if (card.cardId == m_nCardId && !card.checkAllDeck()) m_vecCopies.push_back(card);
}

void ZQTeamHistoryLibraryCheckingMiddleDialog::showPrice() {
    ZQUserGameData* game = gameData();
    auto* price = screenkit::child<UnitTTF>(this, kPrice);
    if (!price || !game) return;
    price->setString(SafeFormat::format("%d", m_nPrice));
    // Having exactly the price is enough: with a price of 500, money of 500 stays white and 499
    // turns red. menuCallback applies the same limit.
    price->setColor(game->getZQUserCommonData()->GetGameMoney() < m_nPrice ? engine::Color3B(255, 0, 0) : kWhite);
}

// Brings back the state before a choice: no copy, grey picture, hint shown and button off. The -1
// also fails the check for a positive number in menuPopupCallback, so nothing can be sent after
// it.
void ZQTeamHistoryLibraryCheckingMiddleDialog::unchoose() {
    m_llChosen = -1;
    if (engine::Node* picture = childByTag(kPicture)) picture->setColor(kTint);
    screenkit::showChild(this, kHint, true);
    screenkit::enableButton(this, kRegister, false);
}

// Runs for a new parameter and again after a successful registration, so each branch has to set or
// hide what the other one may have left on the screen.
void ZQTeamHistoryLibraryCheckingMiddleDialog::updateInfoUI() {
    ZQUserGameData* game = gameData();
    if (!game || m_nCardId < 1) return;
    ZQcardInfoData* cards = game->getZQcardInfoData();
    if (auto* picture = screenkit::child<TargetingSprite>(this, kPicture)) {
        _ST_BAKE_CARD bake;
        bake.cardId = m_nCardId;
        // Zero experience gives the card's starting level, since the picture stands for the card
        // in general and not for an owned copy.
        bake.level = cards->getCardLevelbyEXP(0, cards->getZQcardInfobyID(m_nCardId).levelTable);
        bake.scale = 0.507f;
        picture->initWithDownloadedBakeCardFileOrURL(bake);
        picture->SetTouchDuration(0.4f);
        picture->setData(0, "ZQ/Image/zeropoint.png", this, &ZQTeamHistoryLibraryCheckingMiddleDialog::targerSpriteCallback);
    }
    const HistoryLibraryProgress library(*cards);
    const _ST_ZQ_HISTORYCARD_STATUS* entry = library.entryOfCard(m_nCardId);
    const _ST_ZQ_HISTORYCARD_STATUS none;
    // A card without a library entry is drawn from a default record, so the price and bonus texts
    // are still written and m_nPrice does not keep the value of an earlier card.
    const _ST_ZQ_HISTORYCARD_STATUS& shown = entry ? *entry : none;
    m_nPrice = shown.price;
    engine::Node* panel = childByTag(kBonusPanel);
    const int bonuses[] = {shown.bonusHP, shown.bonusAttack, shown.bonusRecovery, shown.bonusAgility};
    // The order of the array fixes the nodes: HP goes to 300, attack to 301, recovery to 302 and
    // agility to 303 inside the panel.
    for (int i = 0; i < 4; ++i) screenkit::setChildText(panel, 300 + i, SafeFormat::format("+%d", bonuses[i]));
    screenkit::showChild(this, kShownMark, showMode());
    screenkit::showChild(this, kRegister, !showMode());
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (showMode()) {
        // In show mode the copy area, hint, price and list disappear just for a registered card;
        // in another state they stay as they were.
        if (cards->getHistoryCardType(m_nCardId) == HistoryLibraryProgress::kRegistered) {
            screenkit::showChild(this, kCopyArea, false);
            screenkit::showChild(this, kHint, false);
            screenkit::showChild(this, kPrice, false);
            if (BaseListView* list = layouts->getListView1()) {
                list->setVisible(false);
                if (CCListView* view = list->getListView()) view->setVisible(false);
            }
        }
    } else {
        if (engine::Node* picture = childByTag(kPicture)) picture->setColor(kTint);
        screenkit::showChild(this, kHint, true);
        screenkit::setChildText(this, kHint, screenkit::text("strHistoryLibarySelect"));
        showPrice();
        findCopies();
        // The row count comes from m_vecCopies, so findCopies has to run first, and the count has
        // to be set before the list is reset and drawn.
        layouts->setListItemRowNumofListview1(static_cast<int>(m_vecCopies.size()));
        if (BaseListView* list = layouts->getListView1()) {
            list->resetBaseListView();
            list->dovisit(BASELISTVIEW1, 0);
        }
        screenkit::enableButton(this, kRegister, false);
    }
    engine::trace::emit("history_card_shown", {{"card", m_nCardId},
                                               {"mode", showMode() ? "show" : "register"},
                                               {"state", cards->getHistoryCardType(m_nCardId)},
                                               {"price", m_nPrice},
                                               {"copies", static_cast<std::int64_t>(m_vecCopies.size())}});
}

// Rows are matched to m_vecCopies by index; a row outside it is left untouched, which covers a
// list that is longer than the present copies.
void ZQTeamHistoryLibraryCheckingMiddleDialog::drawListItemCallback(DefaultDialog* row, int rowIndex, int) {
    if (!row || rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= m_vecCopies.size()) return;
    auto* slot = screenkit::child<DefaultDialog>(row, 1000);
    if (!slot) return;
    const _ST_AVATAR& copy = m_vecCopies[static_cast<std::size_t>(rowIndex)];
    LayoutManager::getLayoutManager()->setCardFace(slot, copy, atTop(copy) ? 3 : 0);
    // The mark is derived from m_llChosen on each draw, so a redrawn row gets its mark back and a
    // cell used before for another copy does not keep a stale one.
    screenkit::showChild(slot, kChosenMark, copy.uniqueNumber == m_llChosen);
}

// Finds the card node of a row through list, view, cell and item. The result is null for a
// negative row or when a link is absent, for instance a row without a cell, so callers have to
// test it.
engine::Node* ZQTeamHistoryLibraryCheckingMiddleDialog::copySlot(int row) const {
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    CCListView* view = list ? list->getListView() : nullptr;
    CCListViewCell* cell = view && row >= 0 ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
    engine::Node* item = cell ? cell->childByTag(LISTITEMDLG) : nullptr;
    return item ? item->childByTag(1000) : nullptr;
}

// Row -1 stands for the card of the screen itself, shown from a record holding just its id; other
// values are rows of m_vecCopies.
void ZQTeamHistoryLibraryCheckingMiddleDialog::ShowCardInfo(int row) {
    if (row == -1) {
        _ST_AVATAR card;
        card.cardId = m_nCardId;
        if (card.cardId > 0) CardPicker::showCardInfo(popupParent(), card, childByTag(kPicture), false);
        return;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= m_vecCopies.size()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    // m_vecCopies is a snapshot, so the record is fetched again by unique number; the popup opens
    // just when that gives a card and the row's slot is visible.
    const _ST_AVATAR copy = game->getZQcardInfoData()->getCardbyUniqueID(m_vecCopies[static_cast<std::size_t>(row)].uniqueNumber);
    engine::Node* slot = copySlot(row);
    if (copy.cardId > 0 && slot && slot->isVisible()) CardPicker::showCardInfo(popupParent(), copy, slot->childByTag(200), true);
}

// Handles the touches on the large picture: event 2 plays the button sound and event 3 opens the
// card's details. While the middle layer is hidden both are swallowed without effect, yet still
// reported as handled; a missing layer counts as shown.
bool ZQTeamHistoryLibraryCheckingMiddleDialog::targerSpriteCallback(int event, int, float, float) {
    if (event < 1 || event > 4) return false;
    DefaultDialog* root = getMainMenuDialog();
    engine::Node* middle = root ? root->childByTag(DEFAULTDLG_MIDDLE) : nullptr;
    const bool shown = !middle || middle->isVisible();
    if (event == 2 && shown) callBackPlaySound(screenkit::kButtonSound);
    if (event == 3 && shown) ShowCardInfo(-1);
    return true;
}

// Receives long touches and taps on the copies as well as the register button. The touch kinds are
// sorted out first, and what remains is compared with kRegister.
void ZQTeamHistoryLibraryCheckingMiddleDialog::menuCallback(engine::Ref* sender) {
    const CardPicker::Press press = CardPicker::pressOf(sender);
    if (press.touch == CardPicker::Touch::LongTouch) {
        ShowCardInfo(press.index);
        return;
    }
    if (press.touch == CardPicker::Touch::Tap) {
        const int row = press.index;
        if (row < 0 || static_cast<std::size_t>(row) >= m_vecCopies.size()) return;
        // The money may have changed since the last draw, so the price gets its colour again.
        showPrice();
        engine::Node* slot = copySlot(row);
        engine::Node* mark = slot ? slot->childByTag(kChosenMark) : nullptr;
        const _ST_AVATAR& copy = m_vecCopies[static_cast<std::size_t>(row)];
        const char* outcome = "dropped";
        // The mark's visibility, not m_llChosen, decides the meaning of the tap: visible means the
        // copy has just been chosen, while a hidden mark or a missing slot drops the choice.
        if (mark && mark->isVisible()) {
            m_llChosen = copy.uniqueNumber;
            if (atTop(copy)) {
                outcome = "chosen";
                if (engine::Node* picture = childByTag(kPicture)) picture->setColor(kWhite);
                screenkit::showChild(this, kHint, false);
                screenkit::enableButton(this, kRegister, true);
            } else {
                // Only a copy at the card's highest level can pay for it: the choice is undone.
                outcome = "below_top";
                mark->setVisible(false);
                unchoose();
            }
        } else {
            unchoose();
        }
        engine::trace::emit("history_copy_tapped", {{"card", static_cast<std::int64_t>(copy.uniqueNumber)},
                                                    {"outcome", outcome}});
        return;
    }
    if (screenkit::actionOf(sender) != kRegister || showMode()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    // The money decides which question is asked. With a price of 300, 300 leads to the
    // confirmation, while 299 gives the coin message with button 106 retagged to kToShop, so the
    // same press opens the shop instead of sending the request.
    const bool enough = game->getZQUserCommonData()->GetGameMoney() >= m_nPrice;
    const std::string& name = game->getZQcardInfoData()->getwstrCardNamebyID(m_nCardId);
    screenkit::PopupDescription popup(kQuestion);
    popup.withHandler(engine::MenuCallback(this, &ZQTeamHistoryLibraryCheckingMiddleDialog::menuPopupCallback));
    if (enough) {
        popup.withText(SafeFormat::format(screenkit::text("strHistoryLibaryRegister"), name, name));
    } else {
        popup.withText(screenkit::text("strUseGameCoinError")).withButton(106, kToShop);
    }
    engine::trace::emit("history_register_checked", {{"card", m_nCardId}, {"enough", enough}, {"price", m_nPrice}});
    screenkit::openPopup(popupParent(), popup);
}

// Called for the first attempt and for a repeat after a failed transport. The popup in front is
// removed before the waiting popup opens; in the other order the removal could hit the waiting
// popup. m_llChosen and m_nCardId must stay unchanged until the reply, which uses them to update
// the local data.
void ZQTeamHistoryLibraryCheckingMiddleDialog::sendRegistration() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_HistoryLibrary_Add(
        this, httpreply_selector(ZQTeamHistoryLibraryCheckingMiddleDialog::res_HistoryLibrary_Add),
        profile->GetPlayerUniqueNumber(), m_llChosen, profile->GetSecurityKey());
}

// Serves both the question and the error popup of a failed transport, whose button arrives here as
// kYes. A repeat therefore passes the same ownership check as the first attempt.
void ZQTeamHistoryLibraryCheckingMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQUserGameData* game = gameData();
    switch (screenkit::actionOf(sender)) {
        case kYes: {
            // Only a card and an owned copy of it can be registered; otherwise the popup stays.
            const _ST_AVATAR copy = game ? ZQTeamCombineRules::ownedCard(game->getZQUserCommonData()->GetMapCard(), m_llChosen)
                                         : _ST_AVATAR();
            if (m_nCardId >= 1 && m_llChosen > 0 && copy.cardId >= 1) sendRegistration();
            return;
        }
        case kToShop:
            layouts->removePriorityPopupDialog(popupParent());
            // Kept as the last step because the shop takes this screen's place in the middle
            // layout.
            layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kMoneyShop),
                                                nullptr);
            return;
        case kClose:
            layouts->removePriorityPopupDialog(popupParent());
            return;
        default:
            return;
    }
}

// Second half of the reload, reached from res_loadcarddata or from the retry button. It opens its
// own waiting popup, so the caller must have closed the error popup already.
void ZQTeamHistoryLibraryCheckingMiddleDialog::sendLibraryReload() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_loadhistorylibraryinfo(
        this, httpreply_selector(ZQTeamHistoryLibraryCheckingMiddleDialog::res_loadhistorylibraryinfo),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

// Repeats the reload from the step that failed: kReloadCards loads the cards, with the library
// following from the reply, while kReloadLibrary asks for the library alone. Closing gives up the
// reload and leaves the screen as it is.
void ZQTeamHistoryLibraryCheckingMiddleDialog::menuLoadCardPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQUserGameData* game = gameData();
    switch (screenkit::actionOf(sender)) {
        case kReloadCards:
            layouts->removePriorityPopupDialog(popupParent());
            if (!game) return;
            screenkit::ReplyLadder::openWaitingPopup(popupParent());
            NetworkManager::getNetworkManager()->req_syncgamedata(
                this, httpreply_selector(ZQTeamHistoryLibraryCheckingMiddleDialog::res_loadcarddata),
                game->getZQUserCommonData()->GetPlayerUniqueNumber());
            return;
        case kReloadLibrary:
            layouts->removePriorityPopupDialog(popupParent());
            sendLibraryReload();
            return;
        case kClose:
            layouts->removePriorityPopupDialog(popupParent());
            return;
        default:
            return;
    }
}

void ZQTeamHistoryLibraryCheckingMiddleDialog::res_HistoryLibrary_Add(CCHttpData* reply) {
    // The error display may run when the screen is already gone, so it holds a weak reference and
    // does nothing once that is empty.
    engine::WeakRef<ZQTeamHistoryLibraryCheckingMiddleDialog> self(this);
    // Every failure's one button repeats a step: the registration after a failed transport, the
    // reload of the cards after a refusal.
    const auto show = [self](const screenkit::ReplyResult& judged, const std::string& text) {
        ZQTeamHistoryLibraryCheckingMiddleDialog* screen = self.get();
        if (!screen) return;
        // A reply that was usable and still failed is a refusal. Button 105 is retagged to 106 in
        // both cases, and the handler gives it its meaning: kReloadCards for a refusal, kYes and
        // so a new request otherwise.
        const bool refused = judged.outcome == replycheck::Outcome::Usable;
        screenkit::openPopup(
            screen->popupParent(),
            screenkit::PopupDescription(kPopup)
                .withText(refused ? screenkit::text("SyncCard") : text)
                .withButton(105, 106)
                .withHandler(refused ? engine::MenuCallback(screen, &ZQTeamHistoryLibraryCheckingMiddleDialog::menuLoadCardPopupCallback)
                                     : engine::MenuCallback(screen, &ZQTeamHistoryLibraryCheckingMiddleDialog::menuPopupCallback))
                .withErrorSound());
    };
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("HistoryLibrary_Add").showingErrorsWith(show).run(popupParent(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    ZQcardInfoData* cards = game->getZQcardInfoData();
    // The cards are changed in a copy and stored back in one call, after the chosen copy has been
    // taken out by its unique number.
    std::vector<_ST_AVATAR> owned = profile->GetMapCard();
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [this](const _ST_AVATAR& card) { return card.uniqueNumber == m_llChosen; }),
                owned.end());
    cards->setHistoryCardType(m_nCardId, HistoryLibraryProgress::kRegistered);
    // The sorted list is separate from the owned cards and has to lose the copy too, or findCopies
    // would offer it again.
    cards->eraseSortCardList(m_llChosen);
    profile->SetMapCard(owned);
    ZQUserGameData::updateMainMenuBottmLayer();
    const int before = profile->GetGameMoney();
    // The new balance is worked out here from the price shown, not read from the reply: 1000 with
    // a price of 300 becomes 700, and the top bar counts between the two values.
    profile->SetGameMoney(before - m_nPrice);
    screenkit::countTopBarMoney(before, profile->GetGameMoney());
    // Storing the cards marks the library again from the copies left: the registration stands.
    cards->setHistoryCardType(m_nCardId, HistoryLibraryProgress::kRegistered);
    m_llChosen = -1;
    // Has to be set before updateInfoUI, which then takes the show branch and hides the list, hint
    // and price for the card just marked as registered.
    m_nMode = 1;
    const HistoryLibraryProgress library(*cards);
    engine::trace::emit("history_registered", {{"card", m_nCardId},
                                               {"money", profile->GetGameMoney()},
                                               {"registered", library.total().registered}});
    updateInfoUI();
}

// Judges the replies of both reload steps alike, without the check of the result field. The retry
// value becomes the popup button's tag: 107, for example, repeats the library step without loading
// the cards again.
screenkit::ReplyResult ZQTeamHistoryLibraryCheckingMiddleDialog::judgeReload(const char* command, int retry,
                                                                         CCHttpData* reply) {
    // A failed step's popup repeats it (retry reaches menuLoadCardPopupCallback).
    return screenkit::ReplyLadder(command)
        .withoutResultCheck()
        .withRetag(retry)
        .withHandler(engine::MenuCallback(this, &ZQTeamHistoryLibraryCheckingMiddleDialog::menuLoadCardPopupCallback))
        .run(popupParent(), reply);
}

void ZQTeamHistoryLibraryCheckingMiddleDialog::res_loadcarddata(CCHttpData* reply) {
    const screenkit::ReplyResult result = judgeReload("syncgamedata", kReloadCards, reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    const Json::Value& info = JsonRead::object(result.value, "userinfo");
    // The money is replaced just when the reply names it; otherwise a missing field would be read
    // as a balance and overwrite the real one.
    if (JsonRead::has(info, "slGameMoney")) {
        ZQUserCommonData* profile = game->getZQUserCommonData();
        const int before = profile->GetGameMoney();
        profile->SetGameMoney(JsonRead::integer(info, "slGameMoney"));
        screenkit::countTopBarMoney(before, profile->GetGameMoney());
    }
    game->setLoadCardData(result.value);
    // The library is asked for after the new cards are stored, because storing cards can mark the
    // library again and would otherwise change freshly loaded states.
    sendLibraryReload();
}

// Ends the reload by storing the library and opening the library screen instead of this one. The
// chosen copy and the list are not refreshed here, since the layout change comes last and the
// screen is not drawn again.
void ZQTeamHistoryLibraryCheckingMiddleDialog::res_loadhistorylibraryinfo(CCHttpData* reply) {
    const screenkit::ReplyResult result = judgeReload("loadhistorylibraryinfo", kReloadLibrary, reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->setLoadHistoryLibraryInfo(result.value);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(),
                                        layouts->getMainMiddleXmlDocWithFile(ZQTeamHistoryLibraryMiddleDialog::kLayout),
                                        nullptr);
}
