/*
 * Lists the area codes held by the guild data and writes the touched one back there. The row
 * number itself is the area code, so the list order must match the codes. Nothing is kept in this
 * object: the choice lives in the guild data, and the create screen opened afterwards can read it
 * from there.
 */
#include "game/zq/ui/guild/ZQGuildSelectLocalMiddleDialog.h"

#include <cstdint>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "uicontrol/LayoutNames.h"

ZQGuildSelectLocalMiddleDialog::ZQGuildSelectLocalMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQGuildData* guild = guildscreen::guildData();
    // The row count is fixed at construction; without guild data the list is empty.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(guild ? guild->getAreaCodeNameListSize() : 0);
}

DefaultDialog* ZQGuildSelectLocalMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildSelectLocalMiddleDialog(std::move(args)));
}

void ZQGuildSelectLocalMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_SetRegion", false);
}

void ZQGuildSelectLocalMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    ZQGuildData* guild = guildscreen::guildData();
    if (cell && guild) screenkit::setChildText(cell, 300, guild->getAreaCodeNamebyIndex(row));
}

void ZQGuildSelectLocalMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    ZQGuildData* guild = guildscreen::guildData();
    // Integer division drops the last three digits, leaving the tag's group. LISTITEMDLG + 7
    // passes and gives row 7; a tag of another group is ignored.
    if (tag / 1000 * 1000 != LISTITEMDLG || !guild) return;
    const int row = tag - LISTITEMDLG;
    if (row < 0 || row >= guild->getAreaCodeNameListSize()) return;
    // The code is eight bits wide, so only rows 0 to 255 have codes of their own.
    const auto code = static_cast<std::uint8_t>(row);
    ZQUserGameData* game = screenkit::gameData();
    // A member's choice goes into a separate changed code, leaving the guild's current one as it
    // is. Without game data the player counts as a founder.
    if (game && game->getZQUserCommonData()->GetIsJoinGuild())
        guild->setChangeGuildAreaCode(code);
    else
        guild->setGuildAreaCode(code);
    engine::trace::emit("guild_region_chosen", {{"row", row}});
    // Comes last, after the code is stored, so the opened screen finds the new choice.
    guildscreen::open(getMainMenuDialog(), guildscreen::kCreateScreen);
}

void ZQGuildSelectLocalMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == 105) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
