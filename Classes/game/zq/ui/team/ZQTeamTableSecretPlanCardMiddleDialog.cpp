/*
 * Shows a catalogue of strategy cards from a list of ids copied once, in the constructor, so a
 * cell index keeps its meaning for the life of the screen even if the table changes. Drawing looks
 * each id up in the player's collection and raises the met mark; a press reads that mark back to
 * decide whether the popup opens.
 */
#include "game/zq/ui/team/ZQTeamTableSecretPlanCardMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseSprite.h"

using screenkit::gameData;

ZQTeamTableSecretPlanCardMiddleDialog::ZQTeamTableSecretPlanCardMiddleDialog(MiddleDialogArgs&& args)
    : TeamGridScreen(std::move(args), false, false) {
    // The ids must be in place before setRows(), since the size of this vector is the entry count.
    // Ids of 0 or below are left out.
    if (ZQUserGameData* game = gameData())
        for (const auto& [id, record] : game->getZQTheOtherCardData()->secretPlanCardTable())
            if (id > 0) m_vecIds.push_back(id);
    setRows();
}

DefaultDialog* ZQTeamTableSecretPlanCardMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamTableSecretPlanCardMiddleDialog(std::move(args)));
}

void ZQTeamTableSecretPlanCardMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiSecretCardTable"));
    engine::trace::emit("item_table_screen", {{"kind", static_cast<int>(_ST_BAKE_ITEMCARD::kStrategy)},
                                              {"entries", static_cast<std::int64_t>(m_vecIds.size())}});
}

void ZQTeamTableSecretPlanCardMiddleDialog::updateCellData(DefaultDialog* cell, int index) {
    ZQUserGameData* game = gameData();
    if (!cell || !game || index < 0 || static_cast<std::size_t>(index) >= m_vecIds.size()) return;
    screenkit::showChild(cell, kChosenMark, false);
    const int cardId = m_vecIds[static_cast<std::size_t>(index)];
    const ZQUserCommonData::CollectionMap collection = game->getZQUserCommonData()->GetmapSecretPlanCollection();
    auto met = collection.find(cardId);
    // For a card not in the collection, hiding the chosen mark is the one change made to the cell.
    if (met == collection.end()) return;
    // The tint goes on the picture, not on the whole cell. The met mark is raised outside this
    // block, so a met card still opens its popup if the layout has no picture sprite.
    if (auto* picture = screenkit::child<BaseSprite>(cell, 200)) {
        _ST_BAKE_ITEMCARD bake;
        bake.cardId = cardId;
        bake.kind = _ST_BAKE_ITEMCARD::kStrategy;
        bake.scale = 0.33f;
        picture->initWithDownloadedBakeItemCardFileOrURL(bake);
        if (met->second.kind == _ST_COLLECTION::kSeen) picture->setColor(engine::Color3B(100, 100, 100));
    }
    screenkit::showChild(cell, kMetMark, true);
}

void ZQTeamTableSecretPlanCardMiddleDialog::ShowCardInfo(int index) {
    // Checked up front because the id is read further down with an unchecked subscript.
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecIds.size()) return;
    DefaultDialog* cell = cellOf(index);
    engine::Node* met = cell ? cell->childByTag(kMetMark) : nullptr;
    if (!met || !met->isVisible()) return;
    screenkit::CardPicker::showItemCardInfo(popupParent(), m_vecIds[static_cast<std::size_t>(index)],
                                            _ST_BAKE_ITEMCARD::kStrategy, cell->childByTag(200), true);
}
