/*
 * Shows last week's result from a single request. updateData writes the captions and asks,
 * res_guild_week_rank_info copies the answer into the fields, and showBoxes draws both boxes from
 * those fields, so they must be filled before it runs. An answer that lacks one of its two objects
 * leaves the fields cleared and ends in a popup instead of the boxes.
 */
#include "game/zq/ui/guild/ZQGuildMenuRankLastWeekMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

using screenkit::text;

DefaultDialog* ZQGuildMenuRankLastWeekMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuRankLastWeekMiddleDialog(std::move(args)));
}

ZQGuildMenuRankLastWeekMiddleDialog::ZQGuildMenuRankLastWeekMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

engine::MenuCallback ZQGuildMenuRankLastWeekMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuRankLastWeekMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuRankLastWeekMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    screenkit::setChildText(childByTag(3000), 300, text("strGuildRenownRank"));
    screenkit::setChildText(childByTag(4000), 300, text("strGuildPlayerContributionRank"));
    ZQUserGameData* game = screenkit::gameData();
    ZQGuildData* guild = guildscreen::guildData();
    // Without game or guild data there are no numbers to ask with: the captions stay alone and no
    // request goes out. The test stands before the waiting popup so that it never opens for a
    // request that is not sent.
    if (!game || !guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_week_rank_info(
        this, httpreply_selector(ZQGuildMenuRankLastWeekMiddleDialog::res_guild_week_rank_info),
        guild->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildMenuRankLastWeekMiddleDialog::res_guild_week_rank_info(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_week_rank_info").withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    // The old result is dropped only once the reply has passed the ladder. A failed reply
    // therefore keeps the earlier values, while a passed one without its objects leaves zeros.
    m_guild = _ST_GUILD();
    m_nLosses = m_nWins = m_nPlayerRank = m_nPlayerUnique = m_nContributions = 0;
    const Json::Value& guild = JsonRead::member(result.value, "guild");
    const Json::Value& member = JsonRead::member(result.value, "member");
    // Both objects are needed, since showBoxes draws the two boxes together and would show rank 0
    // for the missing half.
    const bool both = guild.isObject() && member.isObject();
    // Traced before the test below, so a refused answer is recorded too, with "shown" false.
    engine::trace::emit("guild_week_info", {{"shown", both},
                                            {"rank", JsonRead::integer(guild, "slRank")},
                                            {"player_rank", JsonRead::integer(member, "slRank")}});
    if (!both) {
        guildscreen::showMessage(this, SafeFormat::format(text("ErrorCode"), 0), popups());
        return;
    }
    m_guild.rank = JsonRead::integer(guild, "slRank");
    m_guild.renown = JsonRead::integer(guild, "slGuildRenown");
    m_nLosses = JsonRead::integer(guild, "ssBattleLose");
    m_nWins = JsonRead::integer(guild, "ssBattleWin");
    m_guild.masterUnique = JsonRead::integer(guild, "slMasterUniqueNumber");
    m_guild.avatarXmlUnique = JsonRead::integer(guild, "slAvatarXmlUnique");
    m_guild.avatarExp = JsonRead::integer(guild, "slAvatarExp");
    m_nPlayerRank = JsonRead::integer(member, "slRank");
    m_nPlayerUnique = JsonRead::integer(member, "slPlayerUniqueNumber");
    m_nContributions = JsonRead::integer(member, "slContributions");
    showBoxes();
}

void ZQGuildMenuRankLastWeekMiddleDialog::showBoxes() {
    engine::Node* guildBox = childByTag(1000);
    // The card has the same tag as the box around it, so it is looked up in two steps: box 1000
    // first, then child 1000 of that box.
    engine::Node* guildCard = guildBox ? guildBox->childByTag(1000) : nullptr;
    screenkit::showChild(guildCard, 202, true);
    // Only the card id and experience come with the answer; the record's other fields keep their
    // defaults.
    _ST_AVATAR card;
    card.cardId = m_guild.avatarXmlUnique;
    card.exp = m_guild.avatarExp;
    guildmembers::drawCardFace(guildCard, card, 0, TargetingCallback());
    screenkit::setChildText(guildBox, 300, SafeFormat::format(text("strRankText"), m_guild.rank));
    screenkit::setChildText(guildBox, 301, SafeFormat::format("%s:%d", text("strGuildRenownText"), m_guild.renown));
    // The number of wars is not read from the answer but added up: 7 won and 3 lost show 10, 7 and
    // 3 in texts 302 to 304.
    screenkit::setChildText(guildBox, 302, SafeFormat::format("%d", m_nWins + m_nLosses));
    screenkit::setChildText(guildBox, 303, SafeFormat::format("%d", m_nWins));
    screenkit::setChildText(guildBox, 304, SafeFormat::format("%d", m_nLosses));

    engine::Node* playerBox = childByTag(2000);
    ZQUserGameData* game = screenkit::gameData();
    // The player's card is taken from the team as it stands now, not from the answer, so it may
    // differ from the one used last week. Without game data only the card is left out; the texts
    // below are still written.
    if (game) {
        engine::Node* playerCard = playerBox ? playerBox->childByTag(1000) : nullptr;
        screenkit::showChild(playerCard, 202, true);
        guildmembers::drawCardFace(playerCard, game->getZQPVPTeamData()->GetTeamMember(0), 0, TargetingCallback());
    }
    screenkit::setChildText(playerBox, 300, SafeFormat::format(text("strRankText"), m_nPlayerRank));
    screenkit::setChildText(playerBox, 301, SafeFormat::format("%s:%d", text("strContributionText"), m_nContributions));
}

void ZQGuildMenuRankLastWeekMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::tagOf(sender) == kList) changeMiddle(kListLayout);
}

void ZQGuildMenuRankLastWeekMiddleDialog::menuPopupCallback(engine::Ref*) {
    // Holds this screen until the method returns, in case removing the popup drops another
    // reference to it. The pressed button is not looked at: whichever it is, the popup closes.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}
