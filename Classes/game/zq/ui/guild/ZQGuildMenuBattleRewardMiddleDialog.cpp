/*
 * Lets the guild's goods be divided among its members by hand and sends the division to the
 * server. The contributions reply fills m_vecMembers, touching a row opens a popup for that
 * member's amount, and the send button turns the whole vector into one text for the reward
 * request. Until then a typed amount exists only in the member's rewardGoods, so the vector is
 * both what the list shows and what will be sent. m_nSelectedRow ties the open popup to its
 * member. A successful reward updates the shared guild data and leads on to the war menu.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleRewardMiddleDialog.h"

#include <limits>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/DecimalNumber.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

namespace {

constexpr int kAmountBox = 340;
constexpr const char* kStartAmount = "100";

}  // namespace

DefaultDialog* ZQGuildMenuBattleRewardMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleRewardMiddleDialog(std::move(args)));
}

ZQGuildMenuBattleRewardMiddleDialog::ZQGuildMenuBattleRewardMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // No rows until the contributions arrive, since the shared count in the layout manager would
    // otherwise not match the still empty m_vecMembers.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

std::optional<int> ZQGuildMenuBattleRewardMiddleDialog::typedAmount(const std::string& typed) {
    const std::optional<std::int64_t> value = DecimalNumber::whole(typed);
    // The range is checked in 64 bits before narrowing to int. "3000000000" is a whole number but
    // lies above 2147483647, so it is refused like a negative one; "0" is accepted and means no
    // goods.
    if (!value || *value < 0 || *value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*value);
}

// Writes number:goods pairs separated by dots. Member 11 with 100 and member 12 with 0 give
// "11:100.12:0", so members who get nothing are listed too, and an empty list gives an empty text.
std::string ZQGuildMenuBattleRewardMiddleDialog::manualDataOf(const std::vector<_ST_GUILDALLIANCE>& members) {
    std::string data;
    for (const _ST_GUILDALLIANCE& member : members) {
        if (!data.empty()) data += '.';
        data += std::to_string(member.playerUnique) + ':' + std::to_string(member.rewardGoods);
    }
    return data;
}

void ZQGuildMenuBattleRewardMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_battle_contributions(
        this, httpreply_selector(ZQGuildMenuBattleRewardMiddleDialog::res_guild_battle_contributions),
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuBattleRewardMiddleDialog::res_guild_battle_contributions(CCHttpData* reply) {
    // The ladder runs before guild data is tested, so the reply is still dealt with when that data
    // is gone.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_battle_contributions")
            .withoutMaintenanceTest()
            .withHandler(engine::MenuCallback(this, &ZQGuildMenuBattleRewardMiddleDialog::menuPopupCallback))
            .run(this, reply);
    ZQGuildData* guild = guildscreen::guildData();
    if (!result.ok() || !guild) return;
    // The guild's goods are copied at this moment, and the amount popup works with this copy and
    // m_nTotal rather than asking again.
    m_nGuildGoods = guild->getGuildGoodsNow();
    // A reply without "total" keeps the earlier value.
    if (JsonRead::has(result.value, "total")) m_nTotal = JsonRead::integer(result.value, "total");
    // The whole vector is replaced, so amounts typed but not yet sent do not survive another
    // contributions reply.
    m_vecMembers = guildmembers::readMembers(JsonRead::member(result.value, "list"), guildmembers::MemberKeys::Member,
                                             guildmembers::serverNow());
    // This reaches beyond the screen: the member count in the shared guild data is overwritten
    // with the length of the list just read, narrowed to 16 bits.
    guild->setGuildMemberNow(static_cast<std::int16_t>(m_vecMembers.size()));
    engine::trace::emit("guild_war_contributions",
                        {{"members", static_cast<int>(m_vecMembers.size())}, {"total", m_nTotal}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecMembers.size()));
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        // List clicks are not switched off here, because touching a cell is how a member is
        // chosen.
        view->dovisit(view->tag(), 0);
    }
}

void ZQGuildMenuBattleRewardMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= static_cast<int>(m_vecMembers.size())) return;
    updateCellData(cell, m_vecMembers[static_cast<std::size_t>(row)]);
}

void ZQGuildMenuBattleRewardMiddleDialog::updateCellData(DefaultDialog* cell, const _ST_GUILDALLIANCE& member) {
    screenkit::setChildText(cell, 300, member.nickName);
    screenkit::setChildText(cell, 301, SafeFormat::format("%d", member.contributions));
    // The level is worked out from the member's experience through the player data; without game
    // data the cell keeps the text it has.
    if (ZQUserGameData* game = screenkit::gameData())
        screenkit::setChildText(cell, 302, SafeFormat::format("%d", game->getZQPlayerData()->getPlayerLevelbyEXP(member.pveExp)));
    screenkit::setChildText(cell, 304, SafeFormat::format("%s:%d", text("strDistributionText"), member.rewardGoods));
    if (const ZQGuildData* guild = guildscreen::guildData())
        screenkit::setChildText(cell, 305, guild->getPositionName(member.position));
}

void ZQGuildMenuBattleRewardMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    // What remains of the tag after taking off the action tells where the touch came from: for a
    // tag of LISTITEMDLG + 3 with action 3, the group is LISTITEMDLG and the id is row 3.
    const int group = screenkit::tagOf(sender) - id;
    // A list cell's touch always names a row, even the row numbered like the send button.
    const bool cell = group == LISTITEMDLG || group == LISTITEMDLG2;
    if (!cell && id == kSend) {
        ZQUserGameData* game = screenkit::gameData();
        ZQGuildData* guild = guildscreen::guildData();
        if (!game || !guild) return;
        // Built from all members at the moment of sending, including those whose amount was never
        // opened in the popup.
        m_strManualData = manualDataOf(m_vecMembers);
        engine::trace::emit("guild_war_reward_sent", {{"members", static_cast<int>(m_vecMembers.size())}});
        screenkit::ReplyLadder::openWaitingPopup(this);
        const ZQUserCommonData& profile = *game->getZQUserCommonData();
        NetworkManager::getNetworkManager()->req_guild_battle_reward(
            this, httpreply_selector(ZQGuildMenuBattleRewardMiddleDialog::res_guild_battle_reward),
            guild->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(), profile.GetSecurityKey(), m_strManualData);
        // Ends the send branch here, so the button's id is not also taken as a row number below.
        return;
    }
    if (id < 0 || id >= static_cast<int>(m_vecMembers.size())) return;
    m_nSelectedRow = id;
    showManualDistribution();
}

void ZQGuildMenuBattleRewardMiddleDialog::showManualDistribution() {
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_vecMembers.size())) return;
    const _ST_GUILDALLIANCE& member = m_vecMembers[static_cast<std::size_t>(m_nSelectedRow)];
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kPopupLayout)
                  .withHandler(engine::MenuCallback(this, &ZQGuildMenuBattleRewardMiddleDialog::menuPopupCallback)));
    // Set even when no popup was opened, so takeTypedAmount cannot read the amount box of an
    // earlier one.
    m_distributionPopup.reset(popup);
    if (!popup) return;
    screenkit::scaleByLayoutSize(popup->childByTag(205));
    screenkit::scaleByLayoutSize(popup->childByTag(200));
    screenkit::setChildText(popup, 330, text("strDistributionText"));
    // The goods left are the guild's goods minus the reply's total, for example 5000 - 1200 =
    // 3800. The subtraction is done in long long, so two ints far apart cannot overflow it.
    screenkit::setChildText(popup, 331,
                            SafeFormat::format("%s : %d", text("strLeaveGuildMaterial"),
                                               static_cast<long long>(m_nGuildGoods) - m_nTotal));
    screenkit::setChildText(popup, 300, SafeFormat::format("%s:", member.nickName));
    // The box starts with the same text each time, not with the member's present rewardGoods.
    if (auto* box = screenkit::child<BaseEditBox>(popup, kAmountBox)) box->setEditBoxText(kStartAmount);
}

// The result says whether the popup may close, not whether an amount was stored.
bool ZQGuildMenuBattleRewardMiddleDialog::takeTypedAmount() {
    auto* box = screenkit::child<BaseEditBox>(m_distributionPopup.get(), kAmountBox);
    // With no box or no valid row there is nothing to correct, so true lets the popup close
    // without changing a member.
    if (!box || m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_vecMembers.size())) return true;
    // An emptied box counts as 0 and takes the member's goods away, instead of being refused as
    // text that is not a number.
    if (box->getEditBoxText().empty()) box->setEditBoxText("0");
    const std::optional<int> amount = typedAmount(box->getEditBoxText());
    _ST_GUILDALLIANCE& member = m_vecMembers[static_cast<std::size_t>(m_nSelectedRow)];
    // A refused text leaves the earlier amount in place; after 500, typing "3000000000" keeps 500
    // and returns false.
    if (amount) member.rewardGoods = *amount;
    engine::trace::emit("guild_war_reward_amount",
                        {{"row", m_nSelectedRow}, {"taken", amount.has_value()}, {"goods", member.rewardGoods}});
    return amount.has_value();
}

void ZQGuildMenuBattleRewardMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // The dialog must outlive this call even when kPopupToWarMenu replaces the screen.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kPopupClose:
            // Closing drops whatever is in the box; the member keeps the amount it had.
            layouts->removePriorityPopupDialog(this);
            return;
        case kPopupTake:
            // A refused text stays in the box for the player to put right.
            if (!takeTypedAmount()) {
                screenkit::sound(screenkit::kErrorSound);
                return;
            }
            // The accepted amount now waits in m_vecMembers; nothing goes to the server before the
            // send button is used.
            layouts->removePriorityPopupDialog(this);
            return;
        case kPopupToWarMenu:
            layouts->removePriorityPopupDialog(this);
            changeMiddle(kWarMenuLayout);
            return;
        default:
            return;
    }
}

void ZQGuildMenuBattleRewardMiddleDialog::res_guild_battle_reward(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_battle_reward")
            .withoutMaintenanceTest()
            .withHandler(engine::MenuCallback(this, &ZQGuildMenuBattleRewardMiddleDialog::menuPopupCallback))
            .run(this, reply);
    // After a failure the typed amounts are still in m_vecMembers, so the same division can be
    // sent again.
    if (!result.ok()) return;
    if (ZQGuildData* guild = guildscreen::guildData()) {
        // Each balance is replaced only when the reply carries it, so a missing key does not reset
        // the stored one.
        if (JsonRead::has(result.value, "slGuildGoodsNow")) guild->setGuildGoodsNow(JsonRead::integer(result.value, "slGuildGoodsNow"));
        if (JsonRead::has(result.value, "slPlayerGoodsNow")) guild->setPlayerGoodsNow(JsonRead::integer(result.value, "slPlayerGoodsNow"));
    }
    // The message's button 105 carries kPopupToWarMenu instead of the plain close action, so
    // confirming it leaves this screen, where the amounts already sent would still be standing.
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(text("strSuccessGuildReward"))
                                   .withButton(105, kPopupToWarMenu)
                                   .withHandler(engine::MenuCallback(
                                       this, &ZQGuildMenuBattleRewardMiddleDialog::menuPopupCallback)));
}
