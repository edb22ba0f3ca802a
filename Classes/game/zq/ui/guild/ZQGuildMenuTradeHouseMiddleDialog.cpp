/*
 * Runs a menu whose rows all open the same view screen, told apart only by the row number handed
 * over as text. Cells get their caption picture by row, and a press comes back as a tag from which
 * the row is worked out again. The goods display is refreshed through updateRemoteDlg, which
 * updateData also calls on opening.
 */
#include "game/zq/ui/guild/ZQGuildMenuTradeHouseMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/ui/guild/GuildSetScreen.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace {
// Rows with a picture of their own; later rows keep the layout's.
constexpr int kPictureRows = 4;
}  // namespace

ZQGuildMenuTradeHouseMiddleDialog::ZQGuildMenuTradeHouseMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

DefaultDialog* ZQGuildMenuTradeHouseMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuTradeHouseMiddleDialog(std::move(args)));
}

void ZQGuildMenuTradeHouseMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    updateRemoteDlg();
}

void ZQGuildMenuTradeHouseMiddleDialog::updateRemoteDlg() {
    guildset::showPlayerGoods();
}

void ZQGuildMenuTradeHouseMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= kPictureRows) return;
    if (auto* caption = screenkit::child<UnitSprite>(cell, 201))
        caption->initWithFile(
            SafeFormat::format("ZQ/%s/Image/ZQ_ShopGamble_Text4_%d.png", screenkit::text("Locale"), row + 1));
}

void ZQGuildMenuTradeHouseMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division cuts the tag down to its group of a thousand. With the list at 40000, tag
    // 40002 gives 40000 and so row 2, while 47105 gives 47000 and is ignored.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    engine::trace::emit("guild_menu_row", {{"screen", "trade_house"}, {"row", row}, {"target", kViewLayout}});
    changeMiddle(kViewLayout, std::to_string(row));
}

void ZQGuildMenuTradeHouseMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // The sound answers any button, but only action 105 closes the popup.
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
