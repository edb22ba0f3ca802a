/*
 * Fills in the strategy-card steps of the sale flow in TeamSaleScreen. Unlike the character-card
 * sale it reads the profile's own list directly and keeps no chosen marks in ZQcardInfoData.
 * sendSale names res_hiddencard_sell as its reply handler, which passes the answer to answerSale,
 * and removeSold writes the shortened list back to the profile. The rows and the top bar count
 * both come from that list.
 */
#include "game/zq/ui/team/ZQTeamSellSecretPlanMiddleDialog.h"

#include <algorithm>

#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseSprite.h"

using screenkit::gameData;

namespace {

const TeamSaleScreen::Kind kStrategySale{"strategy", "hiddencard_sell", "strNotiSellSecretCard", "SyncSecretPlanCard",
                                         ZQTeamSellSecretPlanMiddleDialog::kLayout, false};

constexpr float kPictureScale = 0.33f;

}  // namespace

ZQTeamSellSecretPlanMiddleDialog::ZQTeamSellSecretPlanMiddleDialog(MiddleDialogArgs&& args)
    : TeamSaleScreen(std::move(args), kStrategySale) {
    // Called here rather than in the base constructor, because virtual calls made while the base
    // is being built would not reach overrides of this class such as listed().
    setRows();
}

DefaultDialog* ZQTeamSellSecretPlanMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamSellSecretPlanMiddleDialog(std::move(args)));
}

// Returns a copy in the profile's order, or an empty list without game data.
std::vector<_ST_AVATAR> ZQTeamSellSecretPlanMiddleDialog::listed() const {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->GetListSecretPlan() : std::vector<_ST_AVATAR>();
}

// The record is looked up by card id alone, so all copies of one strategy card have the same
// price.
int ZQTeamSellSecretPlanMiddleDialog::priceOf(const _ST_AVATAR& card) const {
    ZQUserGameData* game = gameData();
    return game ? game->getZQTheOtherCardData()->getZQSecretPlanCardInfobyID(card.cardId).sellPrice : 0;
}

void ZQTeamSellSecretPlanMiddleDialog::drawCard(DefaultDialog* cell, const _ST_AVATAR& card) {
    // An id of zero or below names no card to draw, and the cell is left as it is.
    if (card.cardId <= 0) return;
    if (auto* picture = screenkit::child<BaseSprite>(cell, 200)) {
        _ST_BAKE_ITEMCARD bake;
        bake.cardId = card.cardId;
        bake.kind = _ST_BAKE_ITEMCARD::kStrategy;
        bake.scale = kPictureScale;
        picture->initWithDownloadedBakeItemCardFileOrURL(bake);
    }
}

// Reads the profile's list afresh on each call, so calling it after removeSold shows the smaller
// count.
void ZQTeamSellSecretPlanMiddleDialog::updateInfoUI() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::showTopBarCount(static_cast<int>(profile->GetListSecretPlan().size()),
                               profile->GetSecretPlanCardSlotMax());
}

void ZQTeamSellSecretPlanMiddleDialog::ShowCardInfo(int index) {
    _ST_AVATAR card;
    // Both tests are needed: cardAt can fail for the index, and a record it does find may still
    // have no usable card id.
    if (!cardAt(index, card) || card.cardId <= 0) return;
    DefaultDialog* cell = cellOf(index);
    screenkit::CardPicker::showItemCardInfo(popupParent(), card.cardId, _ST_BAKE_ITEMCARD::kStrategy,
                                            cell ? cell->childByTag(200) : nullptr, true);
}

void ZQTeamSellSecretPlanMiddleDialog::sendSale(const CardSaleSelection::RequestNumbers& cards) {
    // Without game data there is no player number or key to send, so no request goes out.
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_hiddencard_sell(
        this, httpreply_selector(ZQTeamSellSecretPlanMiddleDialog::res_hiddencard_sell),
        profile->GetPlayerUniqueNumber(), cards, profile->GetSecurityKey());
}

void ZQTeamSellSecretPlanMiddleDialog::res_hiddencard_sell(CCHttpData* reply) {
    answerSale(reply);
}

void ZQTeamSellSecretPlanMiddleDialog::removeSold(const std::vector<long long>& sold) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    // Filters a copy in one pass and keeps the order of the rest: selling 5 and 9 out of 5, 7 and
    // 9 leaves 7. The profile changes only when the copy is stored at the end.
    std::vector<_ST_AVATAR> hidden = profile->GetListSecretPlan();
    // Selling every card empties the list; otherwise each sold card leaves it.
    hidden.erase(std::remove_if(hidden.begin(), hidden.end(),
                                [&sold](const _ST_AVATAR& card) {
                                    // Compares unique numbers, so another copy with the same card
                                    // id stays in the list.
                                    return std::find(sold.begin(), sold.end(), card.uniqueNumber) != sold.end();
                                }),
                 hidden.end());
    profile->SetListSecretPlan(hidden);
}
