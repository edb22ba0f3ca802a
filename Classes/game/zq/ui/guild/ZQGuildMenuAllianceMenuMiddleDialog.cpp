/*
 * Draws the guild's members menu and decides what a pressed row does for the player's position. A
 * press goes from menuCallback either to another screen named by the row template or, for the
 * leave row, to pressLeave. Leaving takes two popups: the question's button comes back through
 * menuPopupCallback, which sends the request, and res_guild_leave then clears the guild data and
 * shows a message whose button leads home. Position, war status and member count are read from the
 * shared guild data at the moment of the press, so nothing is cached here.
 */
#include "game/zq/ui/guild/ZQGuildMenuAllianceMenuMiddleDialog.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

using screenkit::child;
using screenkit::gameData;

ZQGuildMenuAllianceMenuMiddleDialog::ZQGuildMenuAllianceMenuMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQGuildMenuAllianceMenuMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuAllianceMenuMiddleDialog(std::move(args)));
}

engine::MenuCallback ZQGuildMenuAllianceMenuMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuAllianceMenuMiddleDialog::menuPopupCallback);
}

// War is tested first, so it overrides position: (1, 2, 1) gives AtWar although the master is
// alone. Without a war, (1, 0, 5) gives MasterWithMembers, (1, 0, 1) gives MasterAlone and (2, 0,
// 5) gives Member. It is static and depends on its three arguments alone.
ZQGuildMenuAllianceMenuMiddleDialog::LeaveRule ZQGuildMenuAllianceMenuMiddleDialog::leaveRuleOf(int position,
                                                                                               int warStatus,
                                                                                               int members) {
    if (warStatus == 1 || warStatus == 2) return LeaveRule::AtWar;
    if (position == 1) return members > 1 ? LeaveRule::MasterWithMembers : LeaveRule::MasterAlone;
    return LeaveRule::Member;
}

void ZQGuildMenuAllianceMenuMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Alliance", false);
}

void ZQGuildMenuAllianceMenuMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    // Rows count from 0 but the pictures from 1, so row 0 loads the picture ending in
    // AllianceMenu1.png from the folder of the current locale.
    if (auto* caption = child<UnitSprite>(cell, 201))
        caption->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_Text_Guild_AllianceMenu%d.png", screenkit::text("Locale"), row + 1));
    ZQGuildData* guild = guildscreen::guildData();
    // Only row 1 goes on to the badge, and only with at least one open request; a count of 0
    // leaves the cell's badge as the layout made it.
    if (row != 1 || !guild || guild->getCountJoinRequest() < 1) return;
    auto* badge = child<BaseCounter>(cell, 400);
    if (!badge) {
        engine::Log::assertion("ZQGuildMenuAllianceMenuMiddleDialog", "drawListItemCallback", 0);
        return;
    }
    badge->setVisible(true);
    ZQMainMenuLayer::showCounter(badge, guild->getCountJoinRequest(), guild->getCountJoinRequest());
}

void ZQGuildMenuAllianceMenuMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    ZQGuildData* guild = guildscreen::guildData();
    // Integer division cuts the last three digits, so a tag of LISTITEMDLG + 3 passes the test and
    // gives row 3 below. This holds as long as LISTITEMDLG is a multiple of 1000 and a row stays
    // under 1000.
    if (tag / 1000 * 1000 != LISTITEMDLG || !guild) return;
    const int row = tag - LISTITEMDLG;
    const int position = guild->getPosition();
    engine::trace::emit("guild_members_menu", {{"row", row}, {"position", position}});
    // The permission test comes before any screen is opened. It covers rows 1 and 2 alone, so the
    // leave row stays open to every position.
    if ((row == 1 || row == 2) && position != 1 && position != 2) {
        guildscreen::showMessage(this, screenkit::text("NoPermission"), popups());
        return;
    }
    if (row == kLeaveRow) {
        pressLeave();
        return;
    }
    guildscreen::open(getMainMenuDialog(), screenkit::listTarget(getElement(), row));
}

void ZQGuildMenuAllianceMenuMiddleDialog::pressLeave() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    const LeaveRule rule = leaveRuleOf(guild->getPosition(), guild->getBattleStatus(), guild->getGuildMemberNow());
    // Indexed by the value of LeaveRule, so the order here must follow the enum's; a new rule
    // needs a name at the same place.
    static const char* const kRules[] = {"at_war", "master_with_members", "master_alone", "member"};
    engine::trace::emit("guild_leave_rule", {{"rule", kRules[static_cast<int>(rule)]}});
    switch (rule) {
        case LeaveRule::AtWar:
            guildscreen::showMessage(this, screenkit::text("strGuildInBattleError_LeaveGuild"), popups());
            return;
        case LeaveRule::MasterWithMembers:
            guildscreen::showMessage(this, screenkit::text("strMasterGuildExitCheck"), popups());
            return;
        case LeaveRule::MasterAlone:
        case LeaveRule::Member:
            // Nothing is sent yet. Button 106 of the question carries kLeave, and the request goes
            // out when menuPopupCallback receives that id. The two rules differ here only in the
            // text of the question.
            LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
            screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                           .withText(screenkit::text(rule == LeaveRule::MasterAlone
                                                                         ? "strGuildWithdrawWhenOneMember"
                                                                         : "strGuildExitCheck1"))
                                           .withButton(106, kLeave)
                                           .withHandler(popups()));
            return;
    }
}

void ZQGuildMenuAllianceMenuMiddleDialog::res_guild_leave(CCHttpData* reply) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Code 10001 shows the same text as the local war check, because a war may have started on the
    // server after pressLeave read the local status.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_leave")
            .withoutMaintenanceTest()
            .withPopupForCodeZero()
            .withCodeText({10001, "strGuildInBattleError_LeaveGuild", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    // A refused or failed reply stops here, so the guild data survives unless the server has
    // agreed.
    if (!result.ok() || !gameData()) return;
    // The data is cleared before the message opens, so the home screen reached through the
    // message's kHome button already finds the player without a guild.
    guildscreen::forgetGuild();
    guildscreen::showMessage(this, screenkit::text("strGuildExitSuccess"), popups(), kHome);
}

void ZQGuildMenuAllianceMenuMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // The id is read before any case takes down the popup the sender sits on.
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (id) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kLeave: {
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = gameData();
            if (!game) return;
            const ZQUserCommonData* profile = game->getZQUserCommonData();
            // Sent at once, without a waiting popup.
            NetworkManager::getNetworkManager()->req_guild_leave(
                this, httpreply_selector(ZQGuildMenuAllianceMenuMiddleDialog::res_guild_leave),
                game->getZQGuildData()->getGuildUniqueNumber(), profile->GetPlayerUniqueNumber(), profile->GetSecurityKey());
            return;
        }
        case kHome:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kHomeScreen);
            return;
        default:
            return;
    }
}
