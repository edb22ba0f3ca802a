/*
 * Draws the inventory submenu and opens the screen behind the pressed row. Its own part is the
 * notice and the badge of row 0; labels, the step from tag to row and the opening are left to
 * TeamSubmenu.
 */
#include "game/zq/ui/team/ZQTeamSlotListMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/TeamSubmenu.h"

ZQTeamSlotListMiddleDialog::ZQTeamSlotListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQTeamSlotListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamSlotListMiddleDialog(std::move(args)));
}

void ZQTeamSlotListMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiCardSlot"));
}

void ZQTeamSlotListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (row < 0 || row >= kRows) return;
    TeamSubmenu::drawLabel(cell, "ZQ_TeamMenu_SlotListText", row);
    // Row 0 counts the new cards; a zero count leaves the badge as laid out.
    ZQUserGameData* game = screenkit::gameData();
    // Missing game data counts as zero new cards, so the label is still drawn and only the badge
    // is skipped.
    const int fresh = game ? game->getZQUserCommonData()->GetNewCardCount() : 0;
    if (row == 0 && fresh > 0) TeamSubmenu::showBadge(cell, fresh);
}

void ZQTeamSlotListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int row = TeamSubmenu::rowOf(screenkit::tagOf(sender), kRows);
    // A negative row means the tag belongs to none of the three rows, and the press is dropped
    // before it is traced.
    if (row < 0) return;
    engine::trace::emit("submenu_press", {{"menu", "inventory"}, {"row", row}});
    TeamSubmenu::open(getMainMenuDialog(), getElement(), row);
}
