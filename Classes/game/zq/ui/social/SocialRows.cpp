/*
 * Fills the player rows and card panels of the social lists and finds or rebuilds those rows.
 * drawPlayer combines the labels, worked out from experience figures, with the card face, its
 * touch area and its level mark. A touch on the card comes back through the caller's callback,
 * where answerCardTouch decides whether to show the card, for which showLeaderCard builds a record
 * from loose figures. The drawing functions do nothing without a panel or game data.
 */
#include "game/zq/ui/social/SocialRows.h"

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace socialrows {

namespace {

constexpr int kRowContent = 45000;

}  // namespace

// Level and grade are not passed in: each is looked up in the player table, the level from exp and
// the grade from pvpExp.
void drawLabels(engine::Node* panel, const PlayerFigures& player, RowTags tags) {
    ZQUserGameData* data = screenkit::gameData();
    if (!panel || !data) return;
    screenkit::setChildText(
        panel, tags.level,
        SafeFormat::format("%d", data->getZQPlayerData()->getPlayerLevelbyEXP(player.exp)));
    screenkit::setChildText(panel, tags.nickName, player.nickName);
    screenkit::setChildText(panel, tags.grade,
                            data->getZQPlayerData()->getPlayerBttleLevelInfobyEXP(player.pvpExp).name);
}

void drawCard(engine::Node* panel, std::int32_t cardId, std::int32_t overLevel, int touchId,
              const TargetingCallback& touch) {
    ZQUserGameData* data = screenkit::gameData();
    if (!panel || !data) return;
    // The touch area is optional: a panel without child 202 still gets its face and level mark.
    if (auto* area = screenkit::child<TargetingSprite>(panel, 202)) {
        area->SetTouchDuration(kCardTouchSeconds);
        area->setData(touchId, layout::text(area->getElement(), "src"), touch);
    }
    screenkit::showCardFace(panel, data->getZQcardInfoData()->getZQcardInfobyID(cardId), {200, 201, 203});
    // Level 3 shows "+3". At 0 the label is set to empty text, so a reused panel does not keep an
    // earlier card's mark.
    screenkit::setChildText(panel, 330, overLevel != 0 ? SafeFormat::format("+%d", int(overLevel)) : "");
}

void drawPlayer(engine::Node* panel, const PlayerFigures& player, RowTags tags, int touchId,
                const TargetingCallback& touch) {
    drawLabels(panel, player, tags);
    drawCard(panel, player.cardId, player.overLevel, touchId, touch);
}

// Event 3 shows the card and returns false; 1, 2 and 4 return true, and other events false.
bool answerCardTouch(int event, const std::function<void()>& show) {
    if (event == 3) {
        if (show) show();
        return false;
    }
    return event >= 1 && event <= 4;
}

void showLeaderCard(engine::Node* owner, std::int64_t uniqueNumber, std::int32_t cardId, std::int32_t exp,
                    std::int32_t overLevel, std::int32_t overSkill, int member) {
    _ST_AVATAR card;
    card.uniqueNumber = uniqueNumber;
    card.cardId = cardId;
    card.exp = exp;
    // The record keeps these levels in 8 bits, so a value above 255 would wrap: 256 becomes 0.
    card.overLevel = static_cast<std::uint8_t>(overLevel);
    card.overSkill = static_cast<std::uint8_t>(overSkill);
    screenkit::showMemberCardInfo(owner, card, member);
}

// The row count is set before the list is reset, so that the rebuild runs with the new number.
void rebuildList(int cells) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(cells);
    if (BaseListView* rows = layouts->getListView1()) {
        rows->resetBaseListView();
        rows->dovisit(rows->tag(), 0);
        rows->setClickEnable(false);
    }
}

engine::Node* contentOf(BaseListView* list, int row) {
    CCListView* view = list ? list->getListView() : nullptr;
    // The sign is tested before the cast, as -1 would otherwise turn into a huge row number. Each
    // missing step gives null, so callers must test the result.
    CCListViewCell* cell = view && row >= 0 ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
    return cell ? cell->childByTag(kRowContent) : nullptr;
}

}  // namespace socialrows
