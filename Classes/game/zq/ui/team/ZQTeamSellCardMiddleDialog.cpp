/*
 * Fills in the card-specific steps of a sale whose common flow belongs to TeamSaleScreen. The list
 * and the chosen marks live in the shared ZQcardInfoData, not in this dialog: the constructor
 * clears the marks, markChosen sets them, and removeSold clears them again after a sale. sendSale
 * names res_card_sell as its reply handler, which passes the answer on to answerSale.
 */
#include "game/zq/ui/team/ZQTeamSellCardMiddleDialog.h"

#include <algorithm>

#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"

using screenkit::gameData;

namespace {

const TeamSaleScreen::Kind kCardSale{"card", "avatar_sell", "strNotiSellAvatarCard", "SyncCard",
                                     ZQTeamSellCardMiddleDialog::kLayout, true};

// Finds the owned card with this unique number; without game data the result is a default record.
_ST_AVATAR ownedCard(long long unique) {
    ZQUserGameData* game = gameData();
    return game ? ZQTeamCombineRules::ownedCard(game->getZQUserCommonData()->GetMapCard(), unique) : _ST_AVATAR();
}

}  // namespace

ZQTeamSellCardMiddleDialog::ZQTeamSellCardMiddleDialog(MiddleDialogArgs&& args)
    : TeamSaleScreen(std::move(args), kCardSale) {
    // Marks left from an earlier selection are dropped before the rows are set up, so the screen
    // starts with nothing chosen.
    if (ZQUserGameData* game = gameData()) game->getZQcardInfoData()->clearSelectCardUniqueList();
    setRows();
}

DefaultDialog* ZQTeamSellCardMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamSellCardMiddleDialog(std::move(args)));
}

// Returns its own copy, each sort record turned into an _ST_AVATAR in the same order, so later
// changes to the shared list do not reach a result already handed out.
std::vector<_ST_AVATAR> ZQTeamSellCardMiddleDialog::listed() const {
    ZQUserGameData* game = gameData();
    if (!game) return {};
    const std::vector<_ST_SORT_CARD>& list = game->getZQcardInfoData()->getSortCardList();
    return std::vector<_ST_AVATAR>(list.begin(), list.end());
}

// The price depends on the card id and on the level that the combine rules work out for this card,
// so two copies of one card can differ in price.
int ZQTeamSellCardMiddleDialog::priceOf(const _ST_AVATAR& card) const {
    ZQUserGameData* game = gameData();
    if (!game) return 0;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    return cards.getCardSellMoney(card.cardId, ZQTeamCombineRules(cards).levelOf(card));
}

// drawCard passes the same answer to setCardMini, so a change here also alters how the cards are
// drawn.
bool ZQTeamSellCardMiddleDialog::sellable(const _ST_AVATAR& card) const {
    return !card.checkAllDeck();
}

void ZQTeamSellCardMiddleDialog::drawCard(DefaultDialog* cell, const _ST_AVATAR& card) {
    if (card.cardId > 0) LayoutManager::getLayoutManager()->setCardMini(cell, card, sellable(card));
}

void ZQTeamSellCardMiddleDialog::markChosen(long long unique, bool chosen) {
    if (ZQUserGameData* game = gameData()) game->getZQcardInfoData()->setSelectCardUnique(unique, chosen);
}

// The choice arrives as unique numbers, but the rule needs whole records, so each number is looked
// up among the owned cards first.
bool ZQTeamSellCardMiddleDialog::warns(const std::vector<long long>& chosen) const {
    ZQUserGameData* game = gameData();
    if (!game) return false;
    std::vector<_ST_AVATAR> cards;
    for (long long unique : chosen) cards.push_back(ownedCard(unique));
    return ZQTeamCombineRules(*game->getZQcardInfoData()).needsWarning(cards);
}

// listed() only copies the shared list, so that list has to be built anew before the rows are.
void ZQTeamSellCardMiddleDialog::beforeRebuild() {
    if (ZQUserGameData* game = gameData()) game->getZQcardInfoData()->initSortCardList(false, false);
}

void ZQTeamSellCardMiddleDialog::updateRemoteDlg() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // The count comes from the owned cards rather than the sorted list, so it does not depend on
    // what the list currently shows.
    screenkit::showTopBarCount(static_cast<int>(profile->GetMapCard().size()), profile->GetCardSlotMax());
}

void ZQTeamSellCardMiddleDialog::ShowCardInfo(int index) {
    _ST_AVATAR card;
    if (!cardAt(index, card)) return;
    DefaultDialog* cell = cellOf(index);
    screenkit::CardPicker::showCardInfo(popupParent(), card, cell ? cell->childByTag(200) : nullptr);
}

void ZQTeamSellCardMiddleDialog::sendSale(const CardSaleSelection::RequestNumbers& cards) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_avatar_sell(this, httpreply_selector(ZQTeamSellCardMiddleDialog::res_card_sell),
                                                         profile->GetPlayerUniqueNumber(), cards,
                                                         profile->GetSecurityKey());
}

void ZQTeamSellCardMiddleDialog::res_card_sell(CCHttpData* reply) {
    answerSale(reply);
}

void ZQTeamSellCardMiddleDialog::removeSold(const std::vector<long long>& sold) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    ZQcardInfoData* cards = game->getZQcardInfoData();
    // Works on a copy that is written back once, after the loop. Cards match by unique number, not
    // card id: selling 11 and 12 out of 11, 12 and 13 leaves 13, even if all three share an id. A
    // number that is not owned removes nothing.
    std::vector<_ST_AVATAR> owned = profile->GetMapCard();
    for (long long unique : sold) {
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [unique](const _ST_AVATAR& card) { return card.uniqueNumber == unique; }),
                    owned.end());
        // The sorted list is separate from the owned cards; without this step listed() would go on
        // returning the sold card.
        cards->eraseSortCardList(unique);
    }
    cards->clearSelectCardUniqueList();
    profile->SetMapCard(owned);
    // Comes last, when the shortened card list is already stored in the profile.
    ZQUserGameData::updateMainMenuBottmLayer();
}
