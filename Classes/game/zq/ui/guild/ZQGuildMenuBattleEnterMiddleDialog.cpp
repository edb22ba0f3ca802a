/*
 * Shows the war the guild is about to fight, with side, enemy, expected goods, buffs and a
 * countdown, and holds the enter button back until the start. updateData disables the button,
 * starts the chat panel and asks for the battle info; the reply fills m_stInfo, and updateUI then
 * draws it and starts the timer. The timer enables the button once the start is reached, and a
 * press still asks the server before the battlefield opens. Messages that end the visit carry the
 * kToWarMenu action, which menuPopupCallback turns into a change to the war menu.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleEnterMiddleDialog.h"

#include <utility>

#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/GuildWarRules.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/SimpleChatCell.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/ZQTableView.h"

using screenkit::text;

namespace {

// The texts are numbered from 1 to this count in their keys, so adding one to the table has no
// effect until this is raised.
constexpr int kRuleTexts = 7;
constexpr const char* kAttackBuffIcon = "ZQ/Image/ZQ_Icon_GuildBattle_AttackBuff.png";
constexpr const char* kGoodsBuffIcon = "ZQ/Image/ZQ_Icon_GuildBattle_MaterialBuff.png";
constexpr const char* kDefenceBuffIcon = "ZQ/Image/ZQ_Icon_GuildBattle_DefenceBuff.png";

// A missing child, or one that is not a UnitSprite, is skipped. The picture is set before the icon
// becomes visible.
void showIcon(engine::Node* group, int tag, const char* picture) {
    if (auto* icon = screenkit::child<UnitSprite>(group, tag)) {
        icon->initWithFile(picture);
        icon->setVisible(true);
    }
}

}  // namespace

ZQGuildMenuBattleEnterMiddleDialog::ZQGuildMenuBattleEnterMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // Both notices are bound to this object for its whole life; the destructor removes them by the
    // same two names, and one left behind would call into a deleted dialog.
    engine::NotificationCenter& notices = engine::NotificationCenter::instance();
    notices.addObserver(this, &ZQGuildMenuBattleEnterMiddleDialog::callback_TV_ClickCell, SimpleChatCell::kClickNotice);
    notices.addObserver(this, &ZQGuildMenuBattleEnterMiddleDialog::callback_TV_EndofTouch, ZQTableView::kEndOfTouch);
}

ZQGuildMenuBattleEnterMiddleDialog::~ZQGuildMenuBattleEnterMiddleDialog() {
    engine::NotificationCenter& notices = engine::NotificationCenter::instance();
    notices.removeObserver(this, SimpleChatCell::kClickNotice);
    notices.removeObserver(this, ZQTableView::kEndOfTouch);
    guildwarscreen::WarChatPanel::removeSpacers();
}

DefaultDialog* ZQGuildMenuBattleEnterMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleEnterMiddleDialog(std::move(args)));
}

engine::MenuCallback ZQGuildMenuBattleEnterMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuBattleEnterMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuBattleEnterMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_WarDeclare", false);
    // Enter starts disabled on each update and the info reply does not enable it either; that is
    // left to schedule_CoolTimeTimer.
    enableEnter(false);
    engine::Node* war = childByTag(kWarGroup);
    // The panel gets null when the war group is missing, so the lookup does not go through a null
    // pointer.
    m_chat.start(war ? war->childByTag(1000) : nullptr, this, {47900, 205, 105});
    guildwarscreen::requestBattleInfo(this, this,
                                      httpreply_selector(ZQGuildMenuBattleEnterMiddleDialog::res_guild_battle_info));
}

// The flag and the button's look change together, since menuCallback decides by the flag and not
// by the button. Enabling one without the other would give a live button that does nothing or a
// grey one that works.
void ZQGuildMenuBattleEnterMiddleDialog::enableEnter(bool enabled) {
    m_bEnterEnabled = enabled;
    screenkit::enableButton(childByTag(kWarGroup), kEnterButton, enabled);
    if (enabled) engine::trace::emit("guild_war_enter_enabled", {});
}

void ZQGuildMenuBattleEnterMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the last three digits, so a tag of 5300 becomes 5000. Every tag from
    // the group's number up to 999 above it therefore opens the rules.
    if (tag / 1000 * 1000 == kRulesGroup) {
        showRulesPopup();
        return;
    }
    // The button is recognised by the sum of its group and its own tag, while enableEnter passes
    // the two separately.
    if (tag == kWarGroup + kEnterButton) {
        // A press before the start is dropped without sound or message.
        if (!m_bEnterEnabled) return;
        screenkit::ReplyLadder::openWaitingPopup(this);
        NetworkManager::getNetworkManager()->req_guild_battle_enter_check(
            this, httpreply_selector(ZQGuildMenuBattleEnterMiddleDialog::res_guild_battle_enter_check),
            guildwarscreen::myGuild());
        return;
    }
    if (tag == kChatSend) m_chat.send(childByTag(47900));
}

void ZQGuildMenuBattleEnterMiddleDialog::showRulesPopup() {
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(guildwarscreen::kRulePopup).withHandler(popups()));
    if (!popup) return;
    screenkit::setChildText(popup, 300, text("strBattleGuildRuleTitle"));
    std::string rules;
    // The texts are joined in number order with nothing between them, so line breaks have to be in
    // the texts themselves.
    for (int n = 1; n <= kRuleTexts; ++n) rules += text("strBattleGuildRuleText" + std::to_string(n));
    if (auto* scroll = screenkit::child<BaseTextScrollSprite>(popup, 301)) scroll->initWithTextureByString(rules);
    engine::trace::emit("guild_war_rules", {{"length", static_cast<std::int64_t>(rules.size())}});
}

void ZQGuildMenuBattleEnterMiddleDialog::res_guild_battle_info(CCHttpData* reply) {
    // The ladder's result check is off because slResult has more than one valid answer here: the
    // code below tells a found war, no war and an error apart.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_battle_info")
                                              .withoutResultCheck()
                                              .withRetag(kToWarMenu)
                                              .withHandler(popups())
                                              .run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    const std::int64_t code = JsonRead::int64(result.value, "slResult");
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (code == guildwarscreen::kWarFound) {
        const Json::Value& info = JsonRead::object(JsonRead::member(result.value, "info"));
        // Fills m_stInfo and returns our side, worked out with our own guild number. When it
        // returns kNoWar the status in the guild data is left as it was.
        const int side = guildwar::readWarInfo(info, guild->getGuildUniqueNumber(), m_stInfo);
        if (side != guildwar::kNoWar) guild->setBattleStatus(static_cast<std::uint8_t>(side));
        // Fields are copied only when the reply has them, so a missing log number or position does
        // not overwrite the stored one with a default.
        if (JsonRead::has(info, "sl64GuildBattleLogUniqueNumber"))
            guild->setGuildBattleLogUniqueNumber(JsonRead::text(info, "sl64GuildBattleLogUniqueNumber"));
        if (JsonRead::has(info, "ucPosition")) guild->setPosition(JsonRead::uint8(info, "ucPosition"));
        layouts->UpdateBottomGuildBattleUI(3);
        updateUI();
        return;
    }
    if (code == guildwarscreen::kNoWar) {
        // The stored status is reset, so a war from an earlier reply does not live on in the guild
        // data.
        guild->setBattleStatus(guildwar::kNoWar);
        layouts->UpdateBottomGuildBattleUI(3);
        guildscreen::showMessage(this, text("NoGuildBattleNow"), popups(), kToWarMenu);
        return;
    }
    // Any other code shows its own error text and leaves the stored battle status untouched.
    guildscreen::showMessage(this, screenkit::codeTextOf("ErrorCode", {code}), popups(), kToWarMenu);
}

void ZQGuildMenuBattleEnterMiddleDialog::updateUI() {
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // Needs m_stInfo to be filled already, because the timer counts towards its startDate;
    // res_guild_battle_info calls this after reading the info.
    schedule(&ZQGuildMenuBattleEnterMiddleDialog::schedule_CoolTimeTimer, 1.0f);
    // Any status other than attacking is drawn as defending, so exactly one of the two picture
    // pairs below is shown.
    const bool attacker = guild->getBattleStatus() == guildwar::kAttacking;
    for (int tag : {200, 201}) screenkit::showChild(this, tag, attacker);
    for (int tag : {202, 203}) screenkit::showChild(this, tag, !attacker);
    engine::Node* war = childByTag(kWarGroup);
    screenkit::setChildText(war, 300, SafeFormat::format(text(attacker ? "strBattleGuildEnterAttack" : "strBattleGuildEnterDefense"),
                                                         m_stInfo.enemyGuildName));
    screenkit::setChildText(war, 301, SafeFormat::format(text("strBattleGuildEnterExpectedGoodsWin"), m_stInfo.winGoods));
    screenkit::setChildText(war, 302, SafeFormat::format(text("strBattleGuildEnterExpectedGoodsLose"), m_stInfo.loseGoods));
    // The defender has a single buff, so it always takes the first place, text 303 and icon 200.
    if (!attacker && m_stInfo.defenceBuff) {
        screenkit::setChildText(war, 303, text("strBattleGuildEnterBuffDefence"));
        showIcon(war, 200, kDefenceBuffIcon);
    }
    if (attacker) {
        if (m_stInfo.attackBuff) {
            screenkit::setChildText(war, 303, text("strBattleGuildEnterBuffAttack"));
            showIcon(war, 200, kAttackBuffIcon);
        }
        if (m_stInfo.attackGoodsBuff) {
            // The goods buff moves down only when the attack buff holds the first place. With
            // both, goods uses text 304 and icon 201; alone it takes 303 and 200, so no gap is
            // left.
            screenkit::setChildText(war, m_stInfo.attackBuff ? 304 : 303, text("strBattleGuildEnterBuffGoods"));
            showIcon(war, m_stInfo.attackBuff ? 201 : 200, kGoodsBuffIcon);
        }
    }
    // The starts_in value is zero or negative when the war has already begun.
    engine::trace::emit("guild_war_info", {{"status", guild->getBattleStatus()},
                                           {"enemy", m_stInfo.enemyGuildName},
                                           {"win_goods", m_stInfo.winGoods},
                                           {"lose_goods", m_stInfo.loseGoods},
                                           {"starts_in", m_stInfo.startDate - guildwarscreen::now()}});
}

void ZQGuildMenuBattleEnterMiddleDialog::schedule_CoolTimeTimer(float) {
    // The rest is worked out from the clock on each tick instead of being counted down, so late or
    // lost ticks do not add up. With a start of 1000 and a clock of 997 it is 3.
    const std::int64_t left = m_stInfo.startDate - guildwarscreen::now();
    screenkit::setChildText(childByTag(kCountdownGroup), 300, guildwar::countdownText(left));
    // Zero already counts as started. If the war began before the screen opened, the first tick
    // gets here with a negative rest and enables the button.
    if (left > 0) return;
    // Stopped before enabling, so the button is enabled and traced once, not every second.
    unschedule(&ZQGuildMenuBattleEnterMiddleDialog::schedule_CoolTimeTimer);
    enableEnter(true);
}

void ZQGuildMenuBattleEnterMiddleDialog::res_guild_battle_enter_check(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_battle_enter_check")
                                              .withoutResultCheck()
                                              .withoutServerVersion()
                                              .withRetag(kToWarMenu)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    // The local countdown just opens the button; this answer decides. 1 goes to the battlefield,
    // and anything else shows a message whose action leads to the war menu.
    const int answer = JsonRead::integer(result.value, "ucResult");
    engine::trace::emit("guild_war_enter_check", {{"result", answer}});
    if (answer == 1) {
        changeMiddle(guildwarscreen::kBattlefield);
        return;
    }
    guildscreen::showMessage(this, text("strGuildBattleEnterErr"), popups(), kToWarMenu);
}

// Fed by the cell click notice, whose sender is ignored; together with callback_TV_EndofTouch it
// passes the chat's touches on to the panel.
void ZQGuildMenuBattleEnterMiddleDialog::callback_TV_ClickCell(engine::Ref*) {
    m_chat.touch();
}

void ZQGuildMenuBattleEnterMiddleDialog::callback_TV_EndofTouch(engine::Ref*) {
    m_chat.endOfTouch();
}

void ZQGuildMenuBattleEnterMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Closing removes the popup and stays on this screen; kToWarMenu also leaves it. Other actions
    // get the button sound and nothing more.
    if (id == kClose) {
        layouts->removePriorityPopupDialog(this);
    } else if (id == kToWarMenu) {
        // The popup is removed while this dialog is still the current one, because changeMiddle
        // moves on to another screen.
        layouts->removePriorityPopupDialog(this);
        changeMiddle(guildwarscreen::kWarMenu);
    }
}
