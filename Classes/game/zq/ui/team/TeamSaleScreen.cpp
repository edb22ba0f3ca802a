/*
 * Runs a card sale from choosing to the server's answer. A tap toggles a card in m_selection,
 * which then drives the cell marks, the count and total texts, and the request. The sell button
 * opens a question, its confirm reaches sell through menuPopupCallback, and sell sends the chosen
 * numbers behind a waiting popup. answerSale handles the reply: on success it removes the sold
 * cards, takes over the money and redraws. The Kind and the overridable steps, such as listed,
 * priceOf and sellable, fit this one flow to different card lists.
 */
#include "game/zq/ui/team/TeamSaleScreen.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/CardSync.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

using screenkit::CardPicker;
using screenkit::gameData;

namespace {

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kQuestion = "ZQDefualtPopup2.xml";
constexpr int kCounts = 1000;

const char* outcomeName(CardSaleSelection::Outcome outcome) {
    switch (outcome) {
        case CardSaleSelection::Outcome::Added: return "added";
        case CardSaleSelection::Outcome::Removed: return "removed";
        case CardSaleSelection::Outcome::Full: return "full";
        case CardSaleSelection::Outcome::Refused: return "refused";
    }
    // Reached only by a value outside the enum; without a default, the compiler can warn when a
    // new outcome has no name here.
    return "";
}

}  // namespace

TeamSaleScreen::TeamSaleScreen(MiddleDialogArgs&& args, const Kind& kind)
    : TeamGridScreen(std::move(args), kind.characterCards, kind.characterCards), m_kind(kind) {}

void TeamSaleScreen::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text(m_kind.notice));
    showHoldings();
    showSelection();
    engine::trace::emit("sale_screen", {{"sale", m_kind.name}, {"cards", static_cast<std::int64_t>(listed().size())}});
}

void TeamSaleScreen::showSelection() {
    engine::Node* counts = childByTag(kCounts);
    // The 10 is part of the text, so it has to change together with CardSaleSelection::kMaxCards.
    screenkit::setChildText(counts, 300, SafeFormat::format("%d / 10", static_cast<int>(m_selection.size())));
    screenkit::setChildText(counts, 301, SafeFormat::format("%lld", m_selection.total()));
}

// An index is just a position in the current list and goes stale when the list changes, which is
// why the selection remembers unique numbers. The card is copied out, so the caller's copy
// survives such a change; card is left untouched on false.
bool TeamSaleScreen::cardAt(int index, _ST_AVATAR& card) const {
    if (index < 0) return false;
    const std::vector<_ST_AVATAR> cards = listed();
    if (static_cast<std::size_t>(index) >= cards.size()) return false;
    card = cards[static_cast<std::size_t>(index)];
    return true;
}

void TeamSaleScreen::updateCellData(DefaultDialog* cell, int index) {
    _ST_AVATAR card;
    if (!cell || !cardAt(index, card)) return;
    drawCard(cell, card);
    // The marks are worked out from the card and the selection at each draw, so a cell that is
    // drawn again shows the right state.
    CardPicker::markCell(cell, !sellable(card), m_selection.contains(card.uniqueNumber));
}

void TeamSaleScreen::updateRightDataView(int index) {
    _ST_AVATAR card;
    if (!cardAt(index, card)) return;
    // The price and sellable state are those at the time of the tap; for a card already chosen
    // toggle ignores both and takes off the price it joined at.
    const CardSaleSelection::Outcome outcome = m_selection.toggle(card.uniqueNumber, priceOf(card), sellable(card));
    switch (outcome) {
        case CardSaleSelection::Outcome::Added:
        case CardSaleSelection::Outcome::Removed:
            // Only these two outcomes changed the selection, so only they are passed on to
            // markChosen.
            markChosen(card.uniqueNumber, outcome == CardSaleSelection::Outcome::Added);
            break;
        case CardSaleSelection::Outcome::Full:
            screenkit::openPopup(popupParent(),
                                 screenkit::PopupDescription(kPopup)
                                     .withText(screenkit::text("DeliverError"))
                                     .withHandler(engine::MenuCallback(this, &TeamSaleScreen::menuPopupCallback))
                                     .withErrorSound());
            break;
        case CardSaleSelection::Outcome::Refused:
            screenkit::sound(screenkit::kErrorSound);
            break;
    }
    // The list toggled the cell's mark before the press came: the cell shows the selection again.
    if (DefaultDialog* cell = cellOf(index)) updateCellData(cell, index);
    showSelection();
    engine::trace::emit("sale_card_tapped", {{"sale", m_kind.name},
                                             {"card", static_cast<std::int64_t>(card.uniqueNumber)},
                                             {"outcome", outcomeName(outcome)},
                                             {"cards", static_cast<std::int64_t>(m_selection.size())},
                                             {"total", m_selection.total()}});
}

void TeamSaleScreen::openQuestion(const char* layout, const std::string& text, bool errorSound) {
    // A named object rather than one chain, so that the error sound can be added on a condition.
    screenkit::PopupDescription popup(layout);
    popup.withText(text).withHandler(engine::MenuCallback(this, &TeamSaleScreen::menuPopupCallback));
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(popupParent(), popup);
}

void TeamSaleScreen::onButton(int id) {
    switch (id) {
        // One popup at most opens per press: an empty selection first, then the warning, then the
        // plain question with count and total. The warning takes the place of the plain question,
        // as both use the same layout and a confirm on either leads to sell.
        case kSell: {
            const char* check = "confirm";
            if (m_selection.empty()) {
                check = "empty";
                openQuestion(kPopup, screenkit::text("DeliverError2"), false);
            } else if (warns(m_selection.uniques())) {
                check = "warning";
                openQuestion(kQuestion, screenkit::text("Combinewarning"), true);
            } else {
                openQuestion(kQuestion,
                             SafeFormat::format(screenkit::text("DeliverConfirm"), static_cast<int>(m_selection.size()),
                                                static_cast<int>(m_selection.total())),
                             false);
            }
            engine::trace::emit("sale_checked", {{"sale", m_kind.name}, {"check", check},
                                                 {"cards", static_cast<std::int64_t>(m_selection.size())},
                                                 {"total", m_selection.total()}});
            return;
        }
        // The sale menu takes this screen's place in the middle area, so nothing more is done on
        // the screen after the change.
        case kBack: {
            LayoutManager* layouts = LayoutManager::getLayoutManager();
            layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kSaleMenu),
                                                nullptr);
            return;
        }
        default:
            return;
    }
}

void TeamSaleScreen::menuPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != kClose && id != kConfirm) return;
    // The question is removed before sell opens the waiting popup on the same parent; in the other
    // order the removal could take the waiting popup instead.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    if (id == kConfirm) sell();
}

void TeamSaleScreen::sell() {
    // A confirm that arrives with nothing chosen sends no request and opens no waiting popup.
    if (m_selection.empty()) return;
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    // The selection stays as it is while the request runs; answerSale clears it after a successful
    // reply, so a failed sale leaves the cards chosen.
    sendSale(m_selection.requestNumbers());
}

void TeamSaleScreen::answerSale(CCHttpData* reply) {
    // The rebuild runs as the callback of a card sync, when this screen may already be gone. The
    // weak reference lets it end quietly then, where a captured this would dangle.
    engine::WeakRef<TeamSaleScreen> self(this);
    const auto rebuild = [self] {
        TeamSaleScreen* screen = self.get();
        if (!screen) return;
        // Comes before the layout change, while the screen is still in place to do its own
        // preparation.
        screen->beforeRebuild();
        LayoutManager* layouts = LayoutManager::getLayoutManager();
        layouts->changeMainMenuMiddleLayout(screen->getMainMenuDialog(),
                                            layouts->getMainMiddleXmlDocWithFile(screen->m_kind.layout), nullptr);
    };
    // Reply code 5000 is given the kind's staleText and an action of its own: the cards are synced
    // and the screen is then built again from its layout, so that it lists the synced cards.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder(m_kind.command)
            .withCodeText({5000, m_kind.staleText, screenkit::noTextArguments,
                           [rebuild] { screenkit::CardSync::send(rebuild); }})
            .withHandler(engine::MenuCallback(this, &TeamSaleScreen::menuPopupCallback))
            .run(popupParent(), reply);
    // After a failed reply the card list, the selection and the money on this screen stay
    // untouched.
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Copied before the selection is cleared below, since removeSold and the trace still need the
    // numbers.
    const std::vector<long long> sold = m_selection.uniques();
    removeSold(sold);
    m_selection.clear();
    // Read before the new amount is stored, so the top bar can count from old to new, for example
    // from 500 to 800. When the reply has no money both values are equal.
    const int before = profile->GetGameMoney();
    // The money is the server's; a reply without it leaves the money as it was rather than 0.
    if (JsonRead::has(result.value, "slGameMoney")) profile->SetGameMoney(JsonRead::integer(result.value, "slGameMoney"));
    screenkit::countTopBarMoney(before, profile->GetGameMoney());
    // Needs removeSold to have run, so that the row count and cells come from the shortened list,
    // and the cleared selection, so that no cell is drawn as chosen.
    reloadList();
    showSelection();
    showHoldings();
    engine::trace::emit("sale_applied", {{"sale", m_kind.name},
                                         {"sold", static_cast<std::int64_t>(sold.size())},
                                         {"money", profile->GetGameMoney()},
                                         {"cards", static_cast<std::int64_t>(listed().size())}});
}
