/*
 * Loads the treasure-card list from the server and draws it as a grid. updateData() opens a
 * waiting popup and sends the request; res_syncdata() turns the reply into the id list and the
 * stored card table, then reloads the grid. Cells take their order from the id list and their
 * content from the stored table, so both must be up to date before the reload. A failed reply
 * leads to a popup whose button ends in menuPopupCallback().
 */
#include "game/zq/ui/team/ZQTeamTableTreasureCardMiddleDialog.h"

#include <map>

#include "engine/Trace.h"
#include "game/zq/data/TreasureMaking.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseSprite.h"

using screenkit::gameData;

namespace {

constexpr const char* kTeamMenu = "ZQTeam_MiddleDialog.xml";
constexpr int kClose = 105;
constexpr int kToTeamMenu = 106;

// The player has not reached the card's map yet (the newest open map 0 opens everything).
bool locked(const _ST_TREASURECARD_INFO& card, int newestMap) {
    // With newest map 5, a card that opens at map 7 is locked and one that opens at map 5 is not.
    return newestMap > 0 && newestMap < card.openMap;
}

}  // namespace

ZQTeamTableTreasureCardMiddleDialog::ZQTeamTableTreasureCardMiddleDialog(MiddleDialogArgs&& args)
    : TeamGridScreen(std::move(args), false, false) {
    // The id list is still empty here, so the entry count is 0 until the reply arrives.
    setRows();
}

DefaultDialog* ZQTeamTableTreasureCardMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamTableTreasureCardMiddleDialog(std::move(args)));
}

void ZQTeamTableTreasureCardMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiTreasureCardTable"));
    ZQUserGameData* game = gameData();
    if (!game) return;
    // Opened before the request goes out, so the popup is already up when the reply comes.
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    NetworkManager::getNetworkManager()->req_syncdata(
        this, httpreply_selector(ZQTeamTableTreasureCardMiddleDialog::res_syncdata),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQTeamTableTreasureCardMiddleDialog::res_syncdata(CCHttpData* reply) {
    // The popup's one button leads back to the team menu.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("syncdata")
            .withRetag(kToTeamMenu)
            .withHandler(engine::MenuCallback(this, &ZQTeamTableTreasureCardMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    // Leaving before the clear below keeps the ids and the stored table as they were when the
    // reply is a failure.
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQTheOtherCardData* tables = game->getZQTheOtherCardData();
    m_vecIds.clear();
    std::map<int, _ST_TREASURECARD_INFO> fresh;
    // A card listed twice keeps its first record.
    for (_ST_TREASURECARD_INFO& card : treasuremaking::readTreasureInfos(result.value)) {
        // The vector keeps the server's order, which the map, sorted by id, would lose.
        m_vecIds.push_back(card.id);
        // The record is moved from here, so the card must not be read after this step.
        fresh.emplace(card.id, std::move(card));
    }
    // Taken before the fallback fills the same vector; afterwards its being non-empty would no
    // longer tell where the cards came from.
    const bool fromServer = !m_vecIds.empty();
    if (fromServer) {
        // Must happen before the reload, because updateCellData() reads the records from this
        // table and not from the reply.
        tables->replaceTreasureCardTable(std::move(fresh));
    } else {
        // The stored table is left in place when the server lists nothing. Ids of 0 or below are
        // skipped in this branch, whereas server ids are taken as sent.
        for (const auto& [id, card] : tables->treasureCardTable())
            if (id > 0) m_vecIds.push_back(id);
    }
    engine::trace::emit("treasure_table_loaded", {{"cards", static_cast<std::int64_t>(m_vecIds.size())},
                                                  {"from_server", fromServer}});
    updateTreasureCardList();
}

void ZQTeamTableTreasureCardMiddleDialog::updateTreasureCardList() {
    reloadList();
}

void ZQTeamTableTreasureCardMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    ZQUserGameData* game = gameData();
    if (!cell || !game || index < 0 || static_cast<std::size_t>(index) >= m_vecIds.size()) return;
    screenkit::showChild(cell, kChosenMark, false);
    const _ST_TREASURECARD_INFO& card =
        game->getZQTheOtherCardData()->getZQTreasureCardInfobyID(m_vecIds[static_cast<std::size_t>(index)]);
    // A record without a positive id counts as not found, and the cell gets neither lock nor
    // picture.
    if (card.id <= 0) return;
    const bool closed = locked(card, game->getZQMapInfoData()->getNewMapID());
    if (engine::Node* lock = cell->childByTag(kLockMark)) {
        // Written for open cards as well, so a lock shown by an earlier draw disappears once the
        // card is open.
        lock->setVisible(closed);
        lock->setOpacity(200);
    }
    if (closed) {
        screenkit::setChildText(cell, 300, card.openArea);
        return;
    }
    if (auto* picture = screenkit::child<BaseSprite>(cell, 200)) {
        _ST_BAKE_ITEMCARD bake;
        bake.cardId = card.id;
        bake.kind = _ST_BAKE_ITEMCARD::kTreasure;
        bake.scale = 0.33f;
        picture->initWithDownloadedBakeItemCardFileOrURL(bake);
    }
}

void ZQTeamTableTreasureCardMiddleDialog::ShowCardInfo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecIds.size()) return;
    // The cell is optional, unlike the id: without one the popup is still requested, with a null
    // picture node.
    DefaultDialog* cell = cellOf(index);
    // A locked card opens its popup too.
    screenkit::CardPicker::showItemCardInfo(popupParent(), m_vecIds[static_cast<std::size_t>(index)],
                                            _ST_BAKE_ITEMCARD::kTreasure, cell ? cell->childByTag(200) : nullptr, false);
}

void ZQTeamTableTreasureCardMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const int id = screenkit::actionOf(sender);
    // Other controls play the button sound but leave the popup up. kClose just removes it, while
    // kToTeamMenu, the id res_syncdata() gives the failure popup's button, also changes the
    // screen.
    if (id != kClose && id != kToTeamMenu) return;
    // The popup comes down first, while this screen is still in place; the layout change replaces
    // the screen and so stays the last step.
    layouts->removePriorityPopupDialog(popupParent());
    if (id == kToTeamMenu)
        layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kTeamMenu), nullptr);
}
