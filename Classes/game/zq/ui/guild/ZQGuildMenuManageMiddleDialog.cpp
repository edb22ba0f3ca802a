/*
 * Labels three management entries and leads a press on one of them to a screen or popup.
 * menuCallback takes the press, tests the player's position first and the pressed group second,
 * and then opens the target. Plain messages answer through menuPopupCallback, the choice of
 * settings through menuChangeInfoPopupCallback. Nothing is stored between presses: position and
 * battle status are read from the guild data at the moment of the press, so a change since the
 * screen opened counts at once.
 */
#include "game/zq/ui/guild/ZQGuildMenuManageMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"

using screenkit::text;

namespace {

bool manages(const ZQGuildData& guild) {
    return guild.getPosition() == kGuildPositionMaster || guild.getPosition() == kGuildPositionSubMaster;
}

}  // namespace

DefaultDialog* ZQGuildMenuManageMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuManageMiddleDialog(std::move(args)));
}

ZQGuildMenuManageMiddleDialog::ZQGuildMenuManageMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

void ZQGuildMenuManageMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Manage", false);
    screenkit::setChildText(childByTag(kDistribution), 300, text("strGuildManageMenuDistribution"));
    screenkit::setChildText(childByTag(kMembers), 300, text("strGuildManageMenuAlliance"));
    screenkit::setChildText(childByTag(kChangeInfo), 300, text("StrGuildManageMenuChangeInfo"));
    updateRemoteDlg();
}

void ZQGuildMenuManageMiddleDialog::updateRemoteDlg() {
    guildscreen::showGuildGoods();
}

void ZQGuildMenuManageMiddleDialog::showPermissionDlg() {
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .onFloor(PRIORITY_1STFLOOR)
                                   .withText(text("NoPermissionManage"))
                                   .withHandler(engine::MenuCallback(this, &ZQGuildMenuManageMiddleDialog::menuPopupCallback)));
}

void ZQGuildMenuManageMiddleDialog::menuCallback(engine::Ref* sender) {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // The division drops the last three digits, so a control anywhere within a group counts as
    // that group: tag 2105 gives 2000. A tag below 1000 gives 0 and ends in the default case.
    const int group = screenkit::tagOf(sender) / 1000 * 1000;
    engine::trace::emit("guild_manage_menu", {{"group", group}, {"allowed", manages(*guild)}});
    // Tested before the switch, so that a group added there later is covered too, and a press
    // outside the known groups also gets the message.
    if (!manages(*guild)) {
        showPermissionDlg();
        return;
    }
    const engine::MenuCallback popups(this, &ZQGuildMenuManageMiddleDialog::menuPopupCallback);
    switch (group) {
        case kDistribution:
            // Battle status 1 and 2 block the distribution alone; members and settings stay open
            // in either.
            if (guild->getBattleStatus() == 1 || guild->getBattleStatus() == 2) {
                screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                               .withText(text("strGuildInBattleError_Destribution"))
                                               .withHandler(popups));
                return;
            }
            guildscreen::open(getMainMenuDialog(), kDistributionScreen);
            return;
        case kMembers:
            guildscreen::open(getMainMenuDialog(), kMembersScreen);
            return;
        case kChangeInfo:
            // Needs its own handler, as actions 106 and 107 have no meaning in menuPopupCallback,
            // which would play the sound and leave the popup standing.
            screenkit::openPopup(this, screenkit::PopupDescription(kChangeInfoPopup)
                                           .withText(text("strGuildChangeInfoText"))
                                           .withHandler(engine::MenuCallback(
                                               this, &ZQGuildMenuManageMiddleDialog::menuChangeInfoPopupCallback)));
            return;
        default:
            return;
    }
}

void ZQGuildMenuManageMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == kClose) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}

void ZQGuildMenuManageMiddleDialog::menuChangeInfoPopupCallback(engine::Ref* sender) {
    // Holds a reference until the handler returns: opening another screen may give up the last
    // other one to this dialog while its code still runs.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kChangeRegion:
            layouts->removePriorityPopupDialog(this);
            // Has to come before the create screen opens, or that screen could start from an edit
            // left over from an earlier visit.
            if (ZQGuildData* guild = guildscreen::guildData()) guild->clearChangeGuildInfo();
            guildscreen::open(getMainMenuDialog(), guildscreen::kCreateScreen);
            return;
        case kChangeGreeting:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGreetingScreen);
            return;
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        default:
            return;
    }
}
