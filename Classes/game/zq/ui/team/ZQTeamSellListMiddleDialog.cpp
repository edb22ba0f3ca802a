/*
 * Draws a short submenu and opens the screen behind the pressed row. Labels, the step from tag to
 * row and the opening itself are left to TeamSubmenu, while updateData builds the shared card list
 * ahead of the sale.
 */
#include "game/zq/ui/team/ZQTeamSellListMiddleDialog.h"

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/team/TeamSubmenu.h"
#include "manager/LayoutManager.h"

ZQTeamSellListMiddleDialog::ZQTeamSellListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQTeamSellListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTeamSellListMiddleDialog(std::move(args)));
}

void ZQTeamSellListMiddleDialog::updateData(const std::string&) {
    screenkit::showNotice(screenkit::text("strNotiSellCard"));
    // ZQTeamSellCardMiddleDialog::listed() copies this shared list, so building it here gives that
    // screen its cards.
    if (ZQUserGameData* game = screenkit::gameData()) game->getZQcardInfoData()->initSortCardList(false, false);
}

void ZQTeamSellListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (row >= 0 && row < kRows) TeamSubmenu::drawLabel(cell, "ZQ_TeamMenu_SellListText", row);
}

void ZQTeamSellListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int row = TeamSubmenu::rowOf(screenkit::tagOf(sender), kRows);
    // A negative row means the sender is not one of this menu's rows; nothing is traced or opened
    // then.
    if (row < 0) return;
    engine::trace::emit("submenu_press", {{"menu", "sale"}, {"row", row}});
    TeamSubmenu::open(getMainMenuDialog(), getElement(), row);
}

void ZQTeamSellListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // The button sound plays for whatever action arrives, but only action 105 removes the popup.
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
