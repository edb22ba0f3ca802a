/*
 * Runs the guild war menu and routes its three entries by the war state of the player's guild.
 * Opening requests the battle info, and res_guild_battle_info stores status and log number in the
 * shared guild data and adjusts the war entry's picture and text. The defence entry later relies
 * on that stored status, while the war entry sends the same request again with another handler and
 * decides from the fresh answer. Messages return through menuPopupCallback, which does no more
 * than close them.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/GuildWarRules.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/GuildWarScreen.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

using screenkit::text;

// The document is moved out of args for the second base, after the first base has read the other
// members.
ZQGuildMenuBattleMiddleDialog::ZQGuildMenuBattleMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQGuildMenuBattleMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleMiddleDialog(std::move(args)));
}

engine::MenuCallback ZQGuildMenuBattleMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuBattleMiddleDialog::menuPopupCallback);
}

// A found war wins whatever the position, so ordinary members can open the war info too. The
// position counts only for the no-war code: 10501 with the sub-master's position gives EnemyList,
// with a position outside the range NoPermission. A code that is neither gives Error even for the
// master.
ZQGuildMenuBattleMiddleDialog::StartCheck ZQGuildMenuBattleMiddleDialog::startCheckOf(std::int64_t result, int position) {
    if (result == guildwarscreen::kWarFound) return StartCheck::WarInfo;
    if (result != guildwarscreen::kNoWar) return StartCheck::Error;
    // A range test, which relies on the master's value not being above the sub-master's and on no
    // other position lying between them.
    return position >= kGuildPositionMaster && position <= kGuildPositionSubMaster ? StartCheck::EnemyList
                                                                                  : StartCheck::NoPermission;
}

// Captions and balance are set from local data first, so the menu is readable while the request
// runs; the reply may then replace the war caption.
void ZQGuildMenuBattleMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_War", false);
    screenkit::setChildText(childByTag(kWarGroup), 300, text("strGuildBattleMenuBattle1"));
    screenkit::setChildText(childByTag(kDefenceGroup), 300, text("strGuildBattleMenuDefence"));
    screenkit::setChildText(childByTag(kRecordsGroup), 300, text("strGuildBattleMenuLog"));
    updateRemoteDlg();
    guildwarscreen::requestBattleInfo(this, this, httpreply_selector(ZQGuildMenuBattleMiddleDialog::res_guild_battle_info));
}

void ZQGuildMenuBattleMiddleDialog::updateRemoteDlg() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::showTopBarBalance(SafeFormat::format("%s : %d", text("strBattleTicketText"), guild->getOrderBook()));
}

void ZQGuildMenuBattleMiddleDialog::menuCallback(engine::Ref* sender) {
    // Integer division drops the last three digits, so any button inside a group stands for its
    // entry: 2105 becomes 2000, and 105 becomes 0, which matches no case.
    const int group = screenkit::tagOf(sender) / 1000 * 1000;
    switch (group) {
        case kWarGroup:
            // Asked again on the press because the war may have begun or ended since the menu
            // opened. The separate handler changes screens instead of redrawing this one.
            guildwarscreen::requestBattleInfo(this, this,
                                              httpreply_selector(ZQGuildMenuBattleMiddleDialog::res_battle_start_check));
            return;
        case kDefenceGroup:
            pressDefence();
            return;
        case kRecordsGroup:
            changeMiddle(guildwarscreen::kWarRecords);
            return;
        default:
            return;
    }
}

// Decides from the stored status without a request, so it reflects the last reply that set it.
void ZQGuildMenuBattleMiddleDialog::pressDefence() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    const int status = guild->getBattleStatus();
    engine::trace::emit("guild_war_defence_entry", {{"status", status}});
    if (status == guildwar::kNoWar) {
        changeMiddle(guildwarscreen::kDefence);
        return;
    }
    // An ongoing attack or defence is an expected refusal and goes straight to the message. Any
    // other status also sounds the error and closes the current priority popup first; the text is
    // the same.
    if (status != guildwar::kAttacking && status != guildwar::kDefending) {
        screenkit::sound(screenkit::kErrorSound);
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    }
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(text("strBattleGuildDefenceErr"))
                                   .withButton(105, kClose)
                                   .withHandler(popups()));
}

// The result check is off because the no-war code is a normal answer here, not an error. The guild
// data is fetched after the ladder has run, and without it nothing is stored or shown.
void ZQGuildMenuBattleMiddleDialog::res_guild_battle_info(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_battle_info").withoutResultCheck().withHandler(popups()).run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (code == guildwarscreen::kWarFound) {
        const Json::Value& info = JsonRead::object(JsonRead::member(result.value, "info"));
        if (JsonRead::has(info, "sl64GuildBattleLogUniqueNumber"))
            guild->setGuildBattleLogUniqueNumber(JsonRead::text(info, "sl64GuildBattleLogUniqueNumber"));
        const int side = guildwar::sideOf(guild->getGuildUniqueNumber(), JsonRead::integer(info, "slAttackGuildUniqueNumber"),
                                          JsonRead::integer(info, "slDefenseGuildUniqueNumber"));
        // A side of kNoWar does not overwrite the stored status. Note that guildwar::kNoWar is a
        // status, while guildwarscreen::kNoWar is a reply code; the two must not be exchanged.
        if (side != guildwar::kNoWar) guild->setBattleStatus(static_cast<std::uint8_t>(side));
        // Called after the status is stored, here and in the no-war branch, so that the bottom bar
        // is updated with the new state in place.
        layouts->UpdateBottomGuildBattleUI(3);
        // Passes the stored status rather than side, so the picture agrees with what pressDefence
        // will read.
        showWarState(guild->getBattleStatus());
        return;
    }
    if (code == guildwarscreen::kNoWar) {
        guild->setBattleStatus(guildwar::kNoWar);
        layouts->UpdateBottomGuildBattleUI(3);
        engine::trace::emit("guild_war_state", {{"status", 0}});
        return;
    }
    // An unknown code leaves status and log number unchanged and shows the code in a message.
    guildscreen::showMessage(this, screenkit::codeTextOf("ErrorCode", {code}), popups(), kClose);
}

void ZQGuildMenuBattleMiddleDialog::showWarState(int status) {
    engine::trace::emit("guild_war_state", {{"status", status}});
    // Without a war the layout's own pictures and the caption set in updateData stay.
    if (status == guildwar::kNoWar) return;
    engine::Node* group = childByTag(kWarGroup);
    // The peace pictures are hidden before one war picture is shown, so they do not overlap. They
    // are not shown again here, so the change lasts for the life of the dialog.
    for (int tag : {200, 201, 202}) screenkit::showChild(group, tag, false);
    // Two-way choice: every status other than kAttacking that gets this far is drawn as a defence.
    const bool attacking = status == guildwar::kAttacking;
    screenkit::showChild(group, attacking ? 203 : 204, true);
    screenkit::setChildText(group, 300, text(attacking ? "strBattleGuildAttackText" : "strBattleGuildDefenceText"));
}

// Answers the press on the war entry. It reads the guild's position but writes no guild data, so
// status and log number stay as the opening request left them.
void ZQGuildMenuBattleMiddleDialog::res_battle_start_check(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_battle_info").withoutResultCheck().withHandler(popups()).run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    const StartCheck check = startCheckOf(code, guild->getPosition());
    // Indexed by the enumerator's value, so the order must match StartCheck: NoPermission is 2 and
    // gives "no_permission". A new enumerator needs a name at the same place.
    static const char* const kNames[] = {"war_info", "enemy_list", "no_permission", "error"};
    engine::trace::emit("guild_war_start_check",
                        {{"result", code}, {"position", guild->getPosition()}, {"outcome", kNames[static_cast<int>(check)]}});
    switch (check) {
        case StartCheck::WarInfo:
            changeMiddle(guildwarscreen::kWarInfo);
            return;
        case StartCheck::EnemyList:
            changeMiddle(guildwarscreen::kEnemyList);
            return;
        case StartCheck::NoPermission:
            guildscreen::showMessage(this, text("NoPermission"), popups(), kClose);
            return;
        case StartCheck::Error:
            guildscreen::showMessage(this, screenkit::codeTextOf("ErrorCode", {code}), popups(), kClose);
            return;
    }
}

void ZQGuildMenuBattleMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // Buttons with another id make the sound and leave the popup open.
    if (screenkit::actionOf(sender) == kClose) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
