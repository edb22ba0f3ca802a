/*
 * Draws the achievement families as list rows and opens the pressed family's layout.
 * drawListItemCallback fills one cell from the game data, and menuCallback turns the press tag
 * back into a row and looks up its target in the layout. The screen stores no state of its own, so
 * the badge counts are as fresh as the last draw of each row.
 */
#include "game/zq/ui/team/ZQTeamAchievementDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

ZQTeamAchievementDialog::ZQTeamAchievementDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQTeamAchievementDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamAchievementDialog(std::move(args)));
}

void ZQTeamAchievementDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiTeamAchievement"));
    // The guide gets this screen's own menuCallback, so its presses go through the same tag filter
    // as the rows.
    if (ZQUserGameData* game = gameData())
        game->getZQGuideData()->showGuidePopupNext(
            this, engine::MenuCallback(this, &ZQTeamAchievementDialog::menuCallback), this, 0);
}

void ZQTeamAchievementDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= kRows) return;
    if (auto* caption = child<UnitSprite>(cell, kCaptionImage))
        caption->initWithFile(
            SafeFormat::format("ZQ/%s/Image/ZQ_text_%02d_2.png", screenkit::text("Locale"), row + 9));
    ZQUserGameData* game = gameData();
    const int count = game ? game->GetNewAchievement(row) : 0;
    if (auto* badge = child<BaseCounter>(cell, kBadge)) {
        badge->setVisible(count != 0);
        if (count != 0) ZQMainMenuLayer::showCounter(badge, count, count);
    }
    engine::trace::emit("achievement_menu_row", {{"row", row}, {"badge", count}});
}

void ZQTeamAchievementDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Rounding down to the thousand lets only list cells through: 45002 becomes 45000, which
    // leaves row 2.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    const std::string target = screenkit::listTarget(getElement(), row);
    // Traced before the empty check, so a press on a row that opens nothing still leaves a record.
    engine::trace::emit("achievement_menu_press", {{"row", row}, {"target", target}});
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}
