/*
 * Lets the player choose a guild's region and activity, both when founding a guild and when
 * changing one. inGuild picks the mode: a founder's choice goes straight into the guild data and
 * leads on to the greeting screen, while a member's goes into separate edited values. Those are
 * sent by menuCallback and copied over the guild's own only when res_guild_info_change sees
 * success. The message shown then leads back through menuPopupCallback.
 */
#include "game/zq/ui/guild/ZQGuildCreateMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutNames.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kRegion = 105;
constexpr int kBattle = 106;
constexpr int kAmity = 107;
constexpr int kNext = 108;
constexpr int kSave = 109;

}  // namespace

ZQGuildCreateMiddleDialog::ZQGuildCreateMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    guildscreen::titleForChangingInfo(getElement());
}

DefaultDialog* ZQGuildCreateMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildCreateMiddleDialog(std::move(args)));
}

// Asked afresh at each use. It is false without game data, so a true answer also tells the caller
// that gameData() is not null.
bool ZQGuildCreateMiddleDialog::inGuild() const {
    ZQUserGameData* game = gameData();
    return game && game->getZQUserCommonData()->GetIsJoinGuild();
}

void ZQGuildCreateMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_SetRegionActivity", false);
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // A member gets the management screen as the way back, the other title picture, and save in
    // place of next. A founder keeps what the layout set up.
    if (inGuild()) {
        if (getElement()) getElement()->SetAttribute("backtarget", guildscreen::kManageScreen);
        guildscreen::showTitlePicture(SafeFormat::format("ZQ/%s/Image/ZQ_Mainmenu_TitleText_GuildManage_ChangeInfo.png", screenkit::text("Locale")));
        screenkit::showChild(this, kNext, false);
        screenkit::showChild(this, kSave, true);
    }
    screenkit::setChildText(this, 300, screenkit::text("strGuildCreateDes1"));
    screenkit::setChildText(this, 301, screenkit::text("strGuildCreateDes2"));
    // One flag chooses the source of both values, so region and activity come from the same pair
    // and are not mixed.
    const bool edited = guild->getIsChangeGuildInfo();
    const int area = edited ? guild->getChangeGuildAreaCode() : guild->getGuildAreaCode();
    const int type = edited ? guild->getChangeGuildActionType() : guild->getGuildActionType();
    // The tag 300 occurs in the dialog itself and in each group, so the group is looked up first;
    // asking the dialog directly would hit the description set above.
    screenkit::setChildText(childByTag(1000), 300, guild->getAreaCodeNamebyIndex(area));
    screenkit::setChildText(childByTag(2000), 300, screenkit::text("strBattleText"));
    screenkit::setChildText(childByTag(3000), 300, screenkit::text("strAmityText"));
    showActionType(type);
}

// Both groups use the same mark tag 201, and exactly one is asked to show: 0 marks battle, any
// other value amity.
void ZQGuildCreateMiddleDialog::showActionType(int type) {
    screenkit::showChild(childByTag(2000), 201, type == 0);
    screenkit::showChild(childByTag(3000), 201, type != 0);
}

void ZQGuildCreateMiddleDialog::menuCallback(engine::Ref* sender) {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    const int id = screenkit::actionOf(sender);
    switch (id) {
        case kRegion:
            guildscreen::open(getMainMenuDialog(), guildscreen::kRegionList);
            return;
        case kBattle:
        case kAmity: {
            const std::uint8_t type = id == kBattle ? 0 : 1;
            showActionType(type);
            // A member's choice is kept apart from the guild's real value, which stays as it was
            // if the change is never saved or is refused.
            if (inGuild())
                guild->setChangeGuildActionType(type);
            else
                guild->setGuildActionType(type);
            return;
        }
        case kNext:
        case kSave: {
            // Next and save share this branch; the membership decides what happens, not which of
            // the two was pressed.
            if (!inGuild()) {
                guildscreen::open(getMainMenuDialog(), guildscreen::kGreetingScreen);
                return;
            }
            // With nothing edited there is nothing to send, so the screen just goes back.
            if (!guild->getIsChangeGuildInfo()) {
                guildscreen::openBackTarget(this, getMainMenuDialog());
                return;
            }
            // No null check is needed here: inGuild was true above, which requires game data.
            ZQUserCommonData* profile = gameData()->getZQUserCommonData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_info_change(
                this, httpreply_selector(ZQGuildCreateMiddleDialog::res_guild_info_change), guild->getGuildUniqueNumber(),
                profile->GetPlayerUniqueNumber(), guild->getChangeGuildAreaCode(), guild->getChangeGuildActionType(),
                profile->GetSecurityKey());
            return;
        }
        default:
            return;
    }
}

void ZQGuildCreateMiddleDialog::res_guild_info_change(CCHttpData* reply) {
    const engine::MenuCallback popups(this, &ZQGuildCreateMiddleDialog::menuPopupCallback);
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_info_change").withHandler(popups).run(this, reply);
    // On failure the guild's values and the edited ones are both left alone, so the player can
    // press save again.
    if (!result.ok()) return;
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // The reply's own fields are not read for this; the edited values are taken over as they stand
    // when it arrives.
    guild->setGuildAreaCode(guild->getChangeGuildAreaCode());
    guild->setGuildActionType(guild->getChangeGuildActionType());
    // The message's button carries 106, which menuPopupCallback takes as the signal to leave the
    // screen.
    guildscreen::showMessage(this, screenkit::text("strGuildChangeInfoDes"), popups, 106);
}

void ZQGuildCreateMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    // Both ids close the popup, but only 106 also goes back. Any other id plays the sound and
    // leaves the popup open.
    if (id != 105 && id != 106) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id == 106) guildscreen::openBackTarget(this, getMainMenuDialog());
}
