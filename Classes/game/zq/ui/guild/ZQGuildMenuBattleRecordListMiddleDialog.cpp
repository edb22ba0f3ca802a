/*
 * Fetches the guild's war history and shows it as a list whose rows open the log of a single war.
 * updateData sends the request, the reply handler rebuilds m_vecRecords and then tells the layout
 * manager how many rows to show, and drawListItemCallback fills each cell from that vector. The
 * row number is the link between the steps: it is written into a button's tag when a cell is
 * filled, read back in menuCallback and kept in m_nSelectedRow for showGuildDetailInfo. Popups
 * raised by the reply ladder or by an empty history report to menuPopupCallback.
 */
#include "game/zq/ui/guild/ZQGuildMenuBattleRecordListMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/GuildSummary.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/guild/ZQGuildMenuBattleResultMiddleDialog.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"

namespace {

// 105 occurs twice without clashing: kPopupClose is compared with a popup sender's action, while
// kRowButton looks up a child inside a list cell.
constexpr int kPopupClose = 105;
constexpr int kPopupBack = 106;
constexpr int kRowButton = 105;
constexpr int kAttackedPicture = 203;
constexpr int kDefendedPicture = 204;

}  // namespace

DefaultDialog* ZQGuildMenuBattleRecordListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuBattleRecordListMiddleDialog(std::move(args)));
}

ZQGuildMenuBattleRecordListMiddleDialog::ZQGuildMenuBattleRecordListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The row count is held by the layout manager, not by this dialog, so it starts at 0 here and
    // grows only once m_vecRecords has rows to match it.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

_ST_GUILDBATTLERESULT ZQGuildMenuBattleRecordListMiddleDialog::readRecord(const Json::Value& entry, int ownGuild,
                                                                         const ZQGuildData* guilds) {
    _ST_GUILDBATTLERESULT record;
    // An entry that is not an object still gives a record, with the default values. The reply
    // handler drops only null entries, so such an entry takes up a row.
    if (!entry.isObject()) return record;
    // The summary is read first because guildUnique and name are overwritten below with those of
    // the other guild in the war.
    guildsummary::read(entry, record.guild);
    if (JsonRead::has(entry, "sl64UniqueNumber")) record.logId = JsonRead::text(entry, "sl64UniqueNumber");
    if (JsonRead::has(entry, "dtBattleStartDate")) record.startDate = JsonRead::text(entry, "dtBattleStartDate");
    if (JsonRead::has(entry, "dtBattleEndDate")) record.endDate = JsonRead::text(entry, "dtBattleEndDate");
    if (JsonRead::has(entry, "slGuildGoodsNow")) record.guildGoods = JsonRead::integer(entry, "slGuildGoodsNow");
    const int attacker = JsonRead::integer(entry, "slAttackGuildUniqueNumber");
    const int defender = JsonRead::integer(entry, "slDefenseGuildUniqueNumber");
    const bool result = JsonRead::has(entry, "ucIsAttackGuildWin");
    const bool attackerWon = JsonRead::integer(entry, "ucIsAttackGuildWin") == 1;
    record.attacked = attacker == ownGuild ? 1 : 0;
    // A war without the win flag counts as not won for either side; otherwise a defender would win
    // it merely because attackerWon is false. Example for own guild 7: attacker 3, defender 7 and
    // flag 0 give attacked 0, won 1, guildUnique 3 and the name from "strAttackGuildName".
    record.won = result && (record.attacked ? attackerWon : !attackerWon) ? 1 : 0;
    const char* nameKey = record.attacked ? "strDefenseGuildName" : "strAttackGuildName";
    record.guild.guildUnique = record.attacked ? defender : attacker;
    if (JsonRead::has(entry, nameKey)) record.guild.name = JsonRead::text(entry, nameKey);
    // displayName receives the whole guild summary, so the other guild's number and raw name have
    // to be in place before this call.
    record.guild.name = guildsummary::displayName(record.guild, guilds);
    return record;
}

std::string ZQGuildMenuBattleRecordListMiddleDialog::ageText(const std::string& endDate, std::int64_t now) {
    // The same day rule as a member's last login.
    return guildmembers::lastLoginText(endDate, now);
}

void ZQGuildMenuBattleRecordListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_WarLog", false);
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    // The waiting popup opens only once a request is certain; without guild data the method has
    // already returned and no popup is left waiting for a reply.
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_battle_history(
        this, httpreply_selector(ZQGuildMenuBattleRecordListMiddleDialog::res_guild_battle_history),
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuBattleRecordListMiddleDialog::res_guild_battle_history(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_battle_history")
            .withoutResultCheck()
            .withHandler(engine::MenuCallback(this, &ZQGuildMenuBattleRecordListMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const ZQGuildData* guild = guildscreen::guildData();
    // Guild data is looked up again because the reply comes later than the request. If it is gone,
    // own is 0 and a war with a nonzero attacker number is listed as defended.
    const int own = guild ? guild->getGuildUniqueNumber() : 0;
    // Emptied first, so a second reply replaces the rows instead of adding to them.
    m_vecRecords.clear();
    for (const Json::Value& entry : JsonRead::array(result.value, "list")) {
        // Row numbers therefore count kept records, not places in the reply: war A, null, war B
        // gives rows 0 and 1, with war B in row 1.
        if (entry.isNull()) continue;
        m_vecRecords.push_back(readRecord(entry, own, guild));
    }
    engine::trace::emit("guild_war_records", {{"rows", static_cast<int>(m_vecRecords.size())}});
    if (m_vecRecords.empty()) {
        // The popup's button 105 is given the action kPopupBack, so pressing it leaves the screen
        // instead of only closing the message.
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(screenkit::text("strNothing"))
                                       .withButton(105, kPopupBack)
                                       .withHandler(engine::MenuCallback(
                                           this, &ZQGuildMenuBattleRecordListMiddleDialog::menuPopupCallback)));
        return;
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The new count has to be set before the view is reset and visited, so that the rows it asks
    // for agree with m_vecRecords.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecRecords.size()));
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        view->dovisit(view->tag(), 0);
        // The list itself takes no clicks; a war is opened through the button inside its row.
        view->setClickEnable(false);
    }
}

void ZQGuildMenuBattleRecordListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= static_cast<int>(m_vecRecords.size())) return;
    updateCellData(cell, m_vecRecords[static_cast<std::size_t>(row)], row);
}

void ZQGuildMenuBattleRecordListMiddleDialog::updateCellData(DefaultDialog* cell, const _ST_GUILDBATTLERESULT& record,
                                                             int row) {
    if (!cell || layout::text(cell->getElement(), "name") == "search") return;
    screenkit::setChildText(cell, 300, record.guild.name);
    screenkit::setChildText(cell, 301, record.guild.masterNickName);
    screenkit::setChildText(cell, 302, SafeFormat::format("%d", record.guildGoods));
    screenkit::setChildText(cell, 303, SafeFormat::format("%d/%d", static_cast<int>(record.guild.memberNow),
                                                          static_cast<int>(record.guild.memberMax)));
    screenkit::setChildText(cell, 304, screenkit::text(record.won ? "strBattleWinText" : "strBattleLoseText"));
    const std::string age = ageText(record.endDate, guildmembers::serverNow());
    if (!age.empty()) screenkit::setChildText(cell, 305, age);
    // Both pictures are set on each call, one shown and one hidden, so the result does not depend
    // on what the cell showed before.
    screenkit::showChild(cell, kAttackedPicture, record.attacked != 0);
    screenkit::showChild(cell, kDefendedPicture, record.attacked == 0);
    // rowTag packs the row into the button's tag and menuCallback unpacks it with rowOfTag, so the
    // two must stay a matching pair.
    if (auto* button = screenkit::child<BaseButton>(cell, kRowButton))
        button->setTagCCMenuItem(GuildMemberListScreen::rowTag(row));
}

void ZQGuildMenuBattleRecordListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int row = GuildMemberListScreen::rowOfTag(screenkit::tagOf(sender));
    // A sender whose tag does not decode to an existing record is ignored, and the earlier
    // selection stays.
    if (row < 0 || row >= static_cast<int>(m_vecRecords.size())) return;
    m_nSelectedRow = row;
    showGuildDetailInfo();
}

void ZQGuildMenuBattleRecordListMiddleDialog::showGuildDetailInfo() {
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_vecRecords.size())) return;
    // A copy, so the log id passed to changeMiddle does not depend on m_vecRecords staying alive
    // while the screen changes.
    const _ST_GUILDBATTLERESULT record = m_vecRecords[static_cast<std::size_t>(m_nSelectedRow)];
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    const char* layout = ZQGuildMenuBattleResultMiddleDialog::layoutFor(record.won != 0, record.attacked != 0);
    engine::trace::emit("guild_war_record_opened", {{"row", m_nSelectedRow}, {"log", record.logId}, {"layout", layout}});
    changeMiddle(layout, record.logId);
}

void ZQGuildMenuBattleRecordListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to the dialog until the end of the method, since removing the popup and
    // changing the screen could otherwise release it while it is still in use.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != kPopupClose && id != kPopupBack) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Going back comes after the popup has been removed; kPopupClose stops at the removal and
    // stays on this screen.
    if (id == kPopupBack) guildscreen::openBackTarget(this, getMainMenuDialog());
}
