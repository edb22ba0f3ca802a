/*
 * Shows a fixed menu of two rows and turns a press on either into a call on the current
 * MainMenuEnv, which brings up the matching recovery popup. The constructor announces the row
 * count, drawListItemCallback picks each picture from the row index, and menuCallback recognises
 * the same index added to LISTITEMDLG. The screen keeps no row data of its own.
 */
#include "game/zq/ui/shop/ZQShopRecoverListMiddleDialog.h"

#include <utility>

#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace {

// Sets the length of the list and also bounds the drawing. Another row would need a press tag, a
// case in menuCallback and a picture as well.
constexpr int kRows = 2;
constexpr int kRowPicture = 201;
constexpr int kPveRow = LISTITEMDLG;
constexpr int kPvpRow = LISTITEMDLG + 1;

}  // namespace

ZQShopRecoverListMiddleDialog::ZQShopRecoverListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(kRows);
}

DefaultDialog* ZQShopRecoverListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopRecoverListMiddleDialog(std::move(args)));
}

void ZQShopRecoverListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiRecoverMenu", false);
}

void ZQShopRecoverListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= kRows) return;
    // Rows count from 0 but the pictures from 1, so row 0 loads Text1 and row 1 loads Text2.
    if (auto* picture = screenkit::child<UnitSprite>(cell, kRowPicture))
        picture->initWithFile(
            SafeFormat::format("ZQ/%s/Image/ZQ_ShopRecoverMenu_Text%d.png", screenkit::text("Locale"), row + 1));
}

void ZQShopRecoverListMiddleDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::tagOf(sender)) {
        case kPveRow:
            MainMenuEnv::current().showRecoverPVEEnergyPopup();
            return;
        case kPvpRow:
            MainMenuEnv::current().showRecoverPVPEnergyPopup();
            return;
        default:
            return;
    }
}

void ZQShopRecoverListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // The popup is looked for on the parent that shopscreen::popupParent gives for this screen.
    if (screenkit::actionOf(sender) == shopscreen::kClose)
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(shopscreen::popupParent(getMainMenuDialog(), this));
}
