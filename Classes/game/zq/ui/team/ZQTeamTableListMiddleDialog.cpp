/*
 * Runs a short submenu through TeamSubmenu: one row number picks a cell's label when the list is
 * drawn and, worked back from the tag of the pressed control, the screen to open. The class keeps
 * no state of its own between calls.
 */
#include "game/zq/ui/team/ZQTeamTableListMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/TeamSubmenu.h"

ZQTeamTableListMiddleDialog::ZQTeamTableListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQTeamTableListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamTableListMiddleDialog(std::move(args)));
}

void ZQTeamTableListMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiCardTableMenu"));
}

void ZQTeamTableListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // Rows from kRows on stay unlabelled, so a list of four rows would get text in rows 0 to 2.
    if (row < 0 || row >= kRows) return;
    TeamSubmenu::drawLabel(cell, "ZQ_TeamMenu_TableListText", row);
}

void ZQTeamTableListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int row = TeamSubmenu::rowOf(screenkit::tagOf(sender), kRows);
    // A tag that belongs to no row gives a negative number, and the press ends without a trace
    // event.
    if (row < 0) return;
    engine::trace::emit("submenu_press", {{"menu", "collection"}, {"row", row}});
    TeamSubmenu::open(getMainMenuDialog(), getElement(), row);
}
