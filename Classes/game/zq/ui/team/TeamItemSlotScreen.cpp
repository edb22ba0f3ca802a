/*
 * Groups the player's item cards by id once, in the constructor, and draws the resulting entries
 * through the team grid. A Kind chooses the source list, the picture kind, the texts and whether
 * the top bar is filled. The entries are not rebuilt later, so a changed inventory shows on a
 * newly made screen.
 */
#include "game/zq/ui/team/TeamItemSlotScreen.h"

#include <map>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BakeCardRecords.h"
#include "uicontrol/BaseSprite.h"

using screenkit::gameData;

namespace {

constexpr float kPictureScale = 0.33f;

}  // namespace

// m_kind is held as a reference, so the Kind passed in must outlive the screen.
TeamItemSlotScreen::TeamItemSlotScreen(MiddleDialogArgs&& args, const Kind& kind)
    : TeamGridScreen(std::move(args), false, false), m_kind(kind) {
    if (ZQUserGameData* game = gameData()) {
        ZQUserCommonData* profile = game->getZQUserCommonData();
        // The map both counts and sorts: cards with ids 12, 5, 12 become the entries 5 x 1 and 12
        // x 2.
        std::map<std::int32_t, std::int32_t> counts;
        for (const _ST_AVATAR& card :
             kind.strategy ? profile->GetListSecretPlan() : profile->GetListTreasureMaterialCard())
            ++counts[card.cardId];
        for (const auto& [cardId, count] : counts) m_vecEntries.push_back({cardId, count});
    }
    // Called here rather than in the base constructor, because entryCount is pure virtual there
    // and m_vecEntries is not yet built. Without game data this sets the rows for zero entries.
    setRows();
}

void TeamItemSlotScreen::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text(m_kind.notice));
    ZQUserGameData* game = gameData();
    if (game && m_kind.strategy) {
        ZQUserCommonData* profile = game->getZQUserCommonData();
        // Counts the cards held, not the cells: three cards of one id count as 3 though they share
        // a cell.
        screenkit::showTopBarCount(static_cast<int>(profile->GetListSecretPlan().size()),
                                   profile->GetSecretPlanCardSlotMax());
    }
    engine::trace::emit("item_slot_screen", {{"kind", m_kind.itemKind},
                                             {"entries", static_cast<std::int64_t>(m_vecEntries.size())}});
}

void TeamItemSlotScreen::updateCellData(DefaultDialog* cell, int index) {
    if (!cell || index < 0 || static_cast<std::size_t>(index) >= m_vecEntries.size()) return;
    const Entry& entry = m_vecEntries[static_cast<std::size_t>(index)];
    screenkit::showChild(cell, kChosenMark, false);
    if (entry.cardId < 1) return;
    if (auto* picture = screenkit::child<BaseSprite>(cell, 200)) {
        _ST_BAKE_ITEMCARD bake;
        bake.cardId = entry.cardId;
        bake.kind = m_kind.itemKind;
        bake.scale = kPictureScale;
        picture->initWithDownloadedBakeItemCardFileOrURL(bake);
    }
    screenkit::setChildText(cell, 300, SafeFormat::format(m_kind.countFormat, static_cast<int>(entry.count)));
}

void TeamItemSlotScreen::ShowCardInfo(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecEntries.size()) return;
    const Entry& entry = m_vecEntries[static_cast<std::size_t>(index)];
    if (entry.cardId < 1) return;
    DefaultDialog* cell = cellOf(index);
    // The cell is null when the entry's row is not drawn; the popup then opens without a source
    // picture.
    screenkit::CardPicker::showItemCardInfo(popupParent(), entry.cardId, m_kind.itemKind,
                                            cell ? cell->childByTag(200) : nullptr, m_kind.strategy);
}
