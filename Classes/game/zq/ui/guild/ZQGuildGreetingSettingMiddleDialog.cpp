/*
 * Takes one greeting text and sends it in one of two requests, chosen by the player's membership
 * flag when the save button is pressed rather than by a mode kept in the dialog. updateData
 * prepares the screen, menuCallback checks the text and sends it, and the reply handler belonging
 * to that request changes the local data. In the editing case m_strText carries the sent text from
 * the press to the reply. Popup buttons come back through menuPopupCallback, which decides where
 * the player goes next.
 */
#include "game/zq/ui/guild/ZQGuildGreetingSettingMiddleDialog.h"

#include <cstdint>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/CVkWordFilter.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseEditBox.h"

using screenkit::child;
using screenkit::gameData;

// Both bases read args, but only its document is moved out, so the dialog pointer, element and
// handler stay usable. The title is set in the body because getElement() needs its base
// constructed first.
ZQGuildGreetingSettingMiddleDialog::ZQGuildGreetingSettingMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    guildscreen::titleForChangingInfo(getElement());
}

// The constructor is private, so outside code builds the dialog here. The new object goes straight
// to handOverMiddleDialog, and nothing in this class keeps the pointer.
DefaultDialog* ZQGuildGreetingSettingMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildGreetingSettingMiddleDialog(std::move(args)));
}

// Reads the flag afresh on each call. Missing game data also gives false, which looks the same as
// founding, so menuCallback tests the game data itself before it relies on this answer.
bool ZQGuildGreetingSettingMiddleDialog::inGuild() const {
    ZQUserGameData* game = gameData();
    return game && game->getZQUserCommonData()->GetIsJoinGuild();
}

// Popup buttons need their own callback because the numbers overlap: 105 is the save button in
// menuCallback but the way back in menuPopupCallback.
engine::MenuCallback ZQGuildGreetingSettingMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildGreetingSettingMiddleDialog::menuPopupCallback);
}

void ZQGuildGreetingSettingMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_SetHello", false);
    // A founder skips this block, so the element keeps the back target it came with and no title
    // picture is requested.
    if (inGuild()) {
        if (getElement()) getElement()->SetAttribute("backtarget", guildscreen::kManageScreen);
        guildscreen::showTitlePicture(
            SafeFormat::format("ZQ/%s/Image/ZQ_Mainmenu_TitleText_GuildChangeGreeting.png", screenkit::text("Locale")));
    }
    screenkit::scaleByLayoutSize(child<engine::Node>(childByTag(1000), 201));
    screenkit::setChildText(childByTag(1000), 300, screenkit::text("strGuildGreetingDes"));
}

void ZQGuildGreetingSettingMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != kSave) return;
    ZQUserGameData* game = gameData();
    ZQGuildData* guild = guildscreen::guildData();
    if (!game || !guild) return;
    auto* box = child<BaseEditBox>(childByTag(1000), kTextBox);
    // A missing edit box gives an empty string and so ends in the same silent return as an empty
    // text.
    const std::string text = box ? box->getEditBoxText() : std::string();
    if (text.empty()) return;
    CVkWordFilter* filter = CVkWordFilter::instanceBadWordNickName();
    // The filter runs before the waiting popup opens and before m_strText is set, so a refused
    // text leaves no trace of a request.
    if (filter && filter->check(text)) {
        guildscreen::showMessage(this, screenkit::text("instanceBadWordError"), popups());
        return;
    }
    const ZQUserCommonData* profile = game->getZQUserCommonData();
    // Opened after the last early return: from here on both branches send a request, so the popup
    // never waits for an answer that was not asked for.
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager* network = NetworkManager::getNetworkManager();
    if (inGuild()) {
        // Kept for res_guild_info_introduce, which takes the greeting from here and not from the
        // reply. Reading the edit box at that time could pick up text typed after the press.
        m_strText = text;
        network->req_guild_info_introduce(this, httpreply_selector(ZQGuildGreetingSettingMiddleDialog::res_guild_info_introduce),
                                          guild->getGuildUniqueNumber(), profile->GetPlayerUniqueNumber(), text,
                                          profile->GetSecurityKey());
        return;
    }
    // The founding text is not kept in m_strText, since res_guild_create fills the guild data from
    // the "info" object of the answer.
    network->req_guild_create(this, httpreply_selector(ZQGuildGreetingSettingMiddleDialog::res_guild_create),
                              profile->GetPlayerUniqueNumber(), guild->getGuildName(), guild->getGuildAreaCode(),
                              guild->getGuildActionType(), text, profile->GetSecurityKey());
}

void ZQGuildGreetingSettingMiddleDialog::res_guild_info_introduce(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_info_introduce").withHandler(popups()).run(this, reply);
    // After a failure the stored greeting stays as it was, so local data changes only once the
    // server has accepted the text.
    if (!result.ok()) return;
    if (ZQGuildData* guild = guildscreen::guildData()) guild->setGuildIntroduce(m_strText);
    // The popup button carries 107, which menuPopupCallback treats like 105: close the popup and
    // go to the back target.
    guildscreen::showMessage(this, screenkit::text("strGuildChangeGreetingDes"), popups(), kBackAfterSave);
}

void ZQGuildGreetingSettingMiddleDialog::res_guild_create(CCHttpData* reply) {
    // Every refusal shows its popup (code 0 too), whose button leads back to the no-guild screen.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_create")
            .withPopupForCodeZero()
            .withCodeText({10012, "strGuildCreateError24Hour", screenkit::noTextArguments, nullptr})
            .withRetag(kNoGuildScreen)
            .withHandler(popups())
            .run(this, reply);
    ZQUserGameData* game = gameData();
    // This return guards everything below. The ladder has already handled the reply by then, even
    // when the game data is gone.
    if (!result.ok() || !game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    const Json::Value& info = JsonRead::member(result.value, "info");
    // Without an "info" object the membership flag and guild data stay untouched, while the
    // balance and screen steps below still run. The trace then records "joined" as false.
    if (info.isObject()) {
        profile->SetIsJoinGuild(true);
        game->getZQGuildData()->setGuildInfoBase(info);
    }
    // Paid only now that the server made the guild.
    const int before = profile->GetRazideRadeCount();
    const int after = before - guildscreen::foundingPrice();
    profile->SetRazideRadeCount(after);
    ZQUserGameData::updateMainMenuBottmLayer();
    shopscreen::countTo(shopscreen::topCounter(getMainMenuDialog(), shopscreen::kPremiumCounter), "%d", before, after, before);
    engine::trace::emit("guild_founded", {{"premium_before", before}, {"premium_after", after}, {"joined", info.isObject()}});
    // Comes last, so the guild home opens on membership, guild data and balance that are already
    // updated.
    guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
}

void ZQGuildGreetingSettingMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (id) {
        case kBack:
        case kBackAfterSave:
            // The popup is taken down before the screen changes, so it does not stay on top of the
            // next one.
            layouts->removePriorityPopupDialog(this);
            guildscreen::openBackTarget(this, getMainMenuDialog());
            return;
        // Leaves the greeting screen itself open, unlike the other handled ids.
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        // Reached from a refused founding, whose popup button res_guild_create retags with this
        // id.
        case kNoGuildScreen:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kNoGuildScreen);
            return;
        default:
            return;
    }
}
