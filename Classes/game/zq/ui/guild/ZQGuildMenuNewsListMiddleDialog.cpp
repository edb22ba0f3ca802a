/*
 * Shows one kind of guild news as a list and, for a goods distribution, the breakdown behind it.
 * The parameter given to updateData picks the kind and sends the request; the answer replaces the
 * held items as a whole and reloads the list, whose rows are then drawn from them by index. Row
 * numbers travel out with the card and the button of each row and come back in the touch and menu
 * callbacks, which check them against the current items. A breakdown answer first updates the held
 * figures, and the popup is then filled from those.
 */
#include "game/zq/ui/guild/ZQGuildMenuNewsListMiddleDialog.h"

#include <cstdlib>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

namespace {

// The child of a row that holds its button. A press is recognised by the row tag that
// updateCellData puts on the menu item, not by this number.
constexpr int kBreakdownButton = 105;

// Builds just enough of a card to draw and to show its details; fields not set here keep their
// defaults. The two over levels are narrowed to 8 bits, so a value outside 0 to 255 would wrap:
// 256 becomes 0.
_ST_AVATAR targetCard(const _ST_GUILDMESSAGE& item) {
    _ST_AVATAR card;
    card.cardId = item.targetAvatar;
    card.exp = item.targetAvatarExp;
    card.overLevel = static_cast<std::uint8_t>(item.overLevelAvatar);
    card.overSkill = static_cast<std::uint8_t>(item.overLevelSkill);
    return card;
}

// Gives an empty name while there is no guild data, so callers can format the result without a
// test of their own.
std::string positionName(int position) {
    const ZQGuildData* guild = guildscreen::guildData();
    return guild ? guild->getPositionName(position) : std::string();
}

}  // namespace

DefaultDialog* ZQGuildMenuNewsListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuNewsListMiddleDialog(std::move(args)));
}

ZQGuildMenuNewsListMiddleDialog::ZQGuildMenuNewsListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The list starts with a row count of 0, as there are no items to draw until the first answer
    // sets the real count.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

engine::MenuCallback ZQGuildMenuNewsListMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuNewsListMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuNewsListMiddleDialog::updateData(const std::string& parameter) {
    ZQGuildData* guild = guildscreen::guildData();
    // Without a parameter or guild data nothing is requested and the notice text stays as it was.
    // The guild is needed for its unique number, which goes into the request.
    if (parameter.empty() || !guild) return;
    // As atoi reads it: a leading number, anything else 0.
    m_ucMessageType = static_cast<std::uint8_t>(std::strtol(parameter.c_str(), nullptr, 10));
    // Any type but 0 gets the war log's notice here, while eventText knows only 0 and 1.
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey(
        m_ucMessageType != 0 ? "strNotiGuild_NewsNRankWarLog" : "strNotiGuild_NewsNRankAlliance", false);
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_message_list(
        this, httpreply_selector(ZQGuildMenuNewsListMiddleDialog::res_guild_message_list), guild->getGuildUniqueNumber(),
        m_ucMessageType);
}

void ZQGuildMenuNewsListMiddleDialog::res_guild_message_list(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_message_list").withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    // The new items replace the old ones before the empty test, so on an empty answer the row
    // checks in the callbacks refuse every index.
    m_vecMessage = guildnews::readMessages(JsonRead::member(result.value, "message"));
    engine::trace::emit("guild_news_list",
                        {{"type", static_cast<int>(m_ucMessageType)}, {"items", static_cast<int>(m_vecMessage.size())}});
    if (m_vecMessage.empty()) {
        // The list is not reloaded in this case; the message's button carries kBack, which
        // menuPopupCallback turns into the way back.
        guildscreen::showMessage(this, text("strNothing"), popups(), kBack);
        return;
    }
    screenkit::reloadListView1(static_cast<int>(m_vecMessage.size()));
}

// Picks the format by section number and passes the names in the order that format expects, so a
// changed text must keep its placeholders in step. For type 0, section 2 reads
// "strGuildAllianceNewsSection2" and fills in the player, then the target; the position section
// takes the target and the position's name, and the rest take the target alone.
std::string ZQGuildMenuNewsListMiddleDialog::eventText(int type, const _ST_GUILDMESSAGE& item) {
    if (type == 0) {
        const std::string& format = text("strGuildAllianceNewsSection" + std::to_string(item.section));
        if (item.section == 2 || item.section == 3) return SafeFormat::format(format, item.playerName, item.targetName);
        if (item.section == guildnews::kPositionSection)
            return SafeFormat::format(format, item.targetName, positionName(item.targetPosition));
        return SafeFormat::format(format, item.targetName);
    }
    if (type == 1)
        return SafeFormat::format(text("strGuildBattleNewsSection" + std::to_string(item.section)), item.targetName);
    return std::string();
}

// Some age texts take a count and others are shown as they stand; age.formatted tells which, so a
// text without a placeholder never goes through the formatter.
std::string ZQGuildMenuNewsListMiddleDialog::ageText(int minutes) {
    const guildnews::Age age = guildnews::ageOf(minutes);
    return age.formatted ? SafeFormat::format(text(age.key), age.count) : text(age.key);
}

void ZQGuildMenuNewsListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= static_cast<int>(m_vecMessage.size())) return;
    updateCellData(cell, m_vecMessage[static_cast<std::size_t>(row)], row);
}

void ZQGuildMenuNewsListMiddleDialog::updateCellData(DefaultDialog* cell, const _ST_GUILDMESSAGE& item, int row) {
    const std::string event = eventText(m_ucMessageType, item);
    const std::string age = ageText(item.minutes);
    screenkit::setChildText(cell, 300, event);
    screenkit::setChildText(cell, 301, age);
    // The row goes along as the card's id and comes back as id in targerSpriteCallback, where it
    // is used as an index into the items.
    guildmembers::drawCardFace(cell->childByTag(1000), targetCard(item), row,
                               TargetingCallback(this, &ZQGuildMenuNewsListMiddleDialog::targerSpriteCallback));
    const bool breakdown = item.section == guildnews::kDistributionSection;
    // Visibility is set both ways, so a cell drawn again for another item does not keep the button
    // of the earlier one.
    screenkit::showChild(cell, kBreakdownButton, breakdown);
    if (auto* button = screenkit::child<BaseButton>(cell, kBreakdownButton))
        button->setTagCCMenuItem(GuildMemberListScreen::rowTag(row));
    engine::trace::emit("guild_news_row", {{"row", row}, {"section", item.section}, {"text", event}, {"age", age},
                                           {"breakdown", breakdown}});
}

bool ZQGuildMenuNewsListMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    // Event 3 opens the card's details when id is still a valid row: with 7 items, ids 0 to 6
    // pass. It returns false either way, whereas events 1, 2 and 4 return true with no further
    // action.
    if (event == 3) {
        if (id >= 0 && id < static_cast<int>(m_vecMessage.size())) ShowCardInfo(m_vecMessage[static_cast<std::size_t>(id)]);
        return false;
    }
    return event == 1 || event == 2 || event == 4;
}

void ZQGuildMenuNewsListMiddleDialog::ShowCardInfo(const _ST_GUILDMESSAGE& item) {
    screenkit::showMemberCardInfo(this, targetCard(item), 0);
}

void ZQGuildMenuNewsListMiddleDialog::menuCallback(engine::Ref* sender) {
    // The tag is turned back into a row by the counterpart of the rowTag call in updateCellData; a
    // negative row or one past the items ends the call.
    const int row = GuildMemberListScreen::rowOfTag(screenkit::tagOf(sender));
    ZQGuildData* guild = guildscreen::guildData();
    if (row < 0 || row >= static_cast<int>(m_vecMessage.size()) || !guild) return;
    m_nSelected = row;
    const _ST_GUILDMESSAGE& item = m_vecMessage[static_cast<std::size_t>(row)];
    // The section is tested again although other rows hide the button, since item.param is sent as
    // the number of a distribution.
    if (item.section != guildnews::kDistributionSection) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_distribution_history(
        this, httpreply_selector(ZQGuildMenuNewsListMiddleDialog::res_guild_distribution_history), item.param,
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuNewsListMiddleDialog::res_guild_distribution_history(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_distribution_history").withoutResultCheck().withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    // A figure the answer lacks keeps the one shown last.
    for (int i = 0; i < kPositions; ++i) {
        // The loop counts from 0 but the keys from 1: i = 0 reads "ucPosition1Count" and
        // "slGoods1", i = 5 reads "ucPosition6Count" and "slGoods6".
        const std::string count = "ucPosition" + std::to_string(i + 1) + "Count";
        const std::string goods = "slGoods" + std::to_string(i + 1);
        if (JsonRead::has(result.value, count.c_str())) m_counts[i] = JsonRead::integer(result.value, count.c_str());
        if (JsonRead::has(result.value, goods.c_str())) m_goods[i] = JsonRead::integer(result.value, goods.c_str());
    }
    showDistribution();
}

void ZQGuildMenuNewsListMiddleDialog::showDistribution() {
    std::int64_t total = 0;
    // One factor is widened before the multiplication, so the product is formed in 64 bits: 100000
    // members with 50000 goods each make 5000000000, more than 32 bits hold.
    for (int i = 0; i < kPositions; ++i) total += static_cast<std::int64_t>(m_counts[i]) * m_goods[i];
    PopupDialog* popup =
        screenkit::openPopup(this, screenkit::PopupDescription(kDistributionPopup).withHandler(popups()));
    engine::trace::emit("guild_distribution_shown", {{"total", total}});
    if (!popup) return;
    // Three columns of six children each: names at 300 to 305, counts at 306 to 311, goods at 312
    // to 317. The ranges touch, so a larger kPositions would run one column into the next.
    // Positions are numbered from 1, hence j + 1 for the name.
    for (int j = 0; j < kPositions; ++j) {
        screenkit::setChildText(popup, 300 + j, positionName(j + 1));
        screenkit::setChildText(popup, 306 + j, SafeFormat::format("x%d", m_counts[j]));
        screenkit::setChildText(popup, 312 + j, SafeFormat::format("%d", m_goods[j]));
    }
    screenkit::setChildText(popup, 330, text("strGuildDistributionDetailInfo"));
    screenkit::setChildText(popup, 331, SafeFormat::format(text("strGuildDistributedGoods"), total));
}

void ZQGuildMenuNewsListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference until the return, so this object outlives the calls below even if one of
    // them drops the last other reference.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The popup is removed first, whichever button was pressed; just kBack also leaves the screen.
    if (screenkit::actionOf(sender) == kBack) guildscreen::openBackTarget(this, getMainMenuDialog());
}
