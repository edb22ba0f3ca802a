/*
 * Runs a menu whose rows lead to other guild screens. The targets come from the layout element, so
 * the code fixes only the pictures of the first rows, and a press needs no request. The row number
 * serves twice: it selects the target and is handed to the opened screen as its parameter.
 */
#include "game/zq/ui/guild/ZQGuildMenuNewsNRankMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace {
// The row pictures' numbers of the first three rows.
constexpr int kRowPictures[] = {1, 2, 4};
}  // namespace

ZQGuildMenuNewsNRankMiddleDialog::ZQGuildMenuNewsNRankMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQGuildMenuNewsNRankMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuNewsNRankMiddleDialog(std::move(args)));
}

void ZQGuildMenuNewsNRankMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_NewsNRank", false);
}

void ZQGuildMenuNewsNRankMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // Rows past the picture table return before the lookup, which also keeps the index inside the
    // array.
    if (!cell || row < 0 || row >= static_cast<int>(std::size(kRowPictures))) return;
    if (auto* caption = screenkit::child<UnitSprite>(cell, 201))
        caption->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_Text_Guild_NewsMenu%d.png", screenkit::text("Locale"),
                                                 kRowPictures[row]));
}

void ZQGuildMenuNewsNRankMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // The integer division drops the last three digits, so only tags from LISTITEMDLG to
    // LISTITEMDLG + 999 pass; LISTITEMDLG + 2 gives row 2.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    const std::string target = screenkit::listTarget(getElement(), row);
    engine::trace::emit("guild_menu_row", {{"screen", "news_n_rank"}, {"row", row}, {"target", target}});
    // A row without a target is still traced, then leaves the screen as it is.
    if (target.empty()) return;
    changeMiddle(target, std::to_string(row));
}

void ZQGuildMenuNewsNRankMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // Any button makes the sound, but the popup goes away for action 105 alone.
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
