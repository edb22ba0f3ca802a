/*
 * Lets the player pick a new position for one guild member. The constructor builds the rows from
 * the guild data, updateData asks the server for the head counts, and the reply fills them in and
 * shows the list. A press is checked against those rows, its position is kept in
 * m_nTargetPosition, and a question popup follows; its yes sends the change, and the popup after a
 * successful reply leads back. The rows must therefore exist before the count reply arrives, and
 * the target must be set before the question opens.
 */
#include "game/zq/ui/guild/ZQGuildMenuManageSelectPositionMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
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
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

using screenkit::text;

namespace {

const engine::Color3B kGrey(166, 166, 166);
const engine::Color3B kBlue(0, 0, 255);
const engine::Color3B kRed(255, 0, 0);

// Does nothing when the cell has no label with that tag, so callers need not check first.
void colour(engine::Node* cell, int tag, const engine::Color3B& c) {
    if (auto* label = screenkit::child<UnitTTF>(cell, tag)) label->setColor(c);
}

}  // namespace

DefaultDialog* ZQGuildMenuManageSelectPositionMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuManageSelectPositionMiddleDialog(std::move(args)));
}

ZQGuildMenuManageSelectPositionMiddleDialog::ZQGuildMenuManageSelectPositionMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The rows come first because the later count reply fills existing rows and adds none. The
    // list itself starts with zero rows until that reply reloads it with the real number.
    initGuildPositionList();
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

engine::MenuCallback ZQGuildMenuManageSelectPositionMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuManageSelectPositionMiddleDialog::menuPopupCallback);
}

// Without guild data the rows stay empty and m_nCurrentPosition keeps its value,
// kGuildPositionMember from the start. Otherwise the current position is that of the change
// target, not that of the player.
void ZQGuildMenuManageSelectPositionMiddleDialog::initGuildPositionList() {
    m_rows.clear();
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    m_rows = guildmanage::positionRows(*guild);
    m_nCurrentPosition = guild->getChangeTargetAlliance().position;
}

// A position missing from the rows gives an empty name, which the popup texts then take as it is.
std::string ZQGuildMenuManageSelectPositionMiddleDialog::nameOfPosition(int position) const {
    for (const guildmanage::PositionRow& row : m_rows)
        if (row.position == position) return row.name;
    return std::string();
}

void ZQGuildMenuManageSelectPositionMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_ManageAllianceSetPosition", false);
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_position_count(
        this, httpreply_selector(ZQGuildMenuManageSelectPositionMiddleDialog::res_guild_position_count),
        guild->getGuildUniqueNumber());
}

void ZQGuildMenuManageSelectPositionMiddleDialog::res_guild_position_count(CCHttpData* reply) {
    // An error popup's button is retagged to kBack, so after a failed count the player leaves this
    // screen instead of staying with a list that has no numbers.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_position_count").withRetag(kBack).withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    guildmanage::fillPositionCounts(m_rows, JsonRead::member(result.value, "position"));
    std::string counts;
    // Builds one trace string of position, members and capacity: a position 2 with 1 of 3 and a
    // position 3 with 0 of 5 give "2:1/3,3:0/5".
    for (const guildmanage::PositionRow& row : m_rows)
        counts += (counts.empty() ? "" : ",") + SafeFormat::format("%d:%d/%d", row.position, row.membersNow, row.capacity);
    engine::trace::emit("guild_positions", {{"rows", static_cast<int>(m_rows.size())}, {"counts", counts}});
    screenkit::reloadListView1(static_cast<int>(m_rows.size()));
    // Row presses are switched on here, after the counts are in, because menuCallback judges a
    // full position by them.
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) list->setClickEnable(true);
}

// The name is grey for a position the player may not give and for the member's present one. A full
// position shows in the count instead: 3 of 5 is blue, 5 of 5 red. The marks match the refusals in
// menuCallback, so a changed rule has to change in both.
void ZQGuildMenuManageSelectPositionMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= static_cast<int>(m_rows.size())) return;
    const guildmanage::PositionRow& position = m_rows[static_cast<std::size_t>(row)];
    ZQGuildData* guild = guildscreen::guildData();
    const int own = guild ? guild->getPosition() : 0;
    screenkit::setChildText(cell, 300, position.name);
    if (!guildmanage::ranksAbove(own, position.position)) colour(cell, 300, kGrey);
    screenkit::setChildText(cell, 301, SafeFormat::format("(%d/%d)", position.membersNow, position.capacity));
    colour(cell, 301, position.membersNow < position.capacity ? kBlue : kRed);
    if (position.position == m_nCurrentPosition) {
        colour(cell, 300, kGrey);
        screenkit::setChildText(cell, 302, text("strCurPosition"));
        colour(cell, 302, kBlue);
    }
}

void ZQGuildMenuManageSelectPositionMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Rows carry LISTITEMDLG plus their index as tag; other groups are ignored. The index is still
    // checked against the rows before it is used.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int index = tag - LISTITEMDLG;
    ZQGuildData* guild = guildscreen::guildData();
    if (!guild || index < 0 || index >= static_cast<int>(m_rows.size())) return;
    const guildmanage::PositionRow& row = m_rows[static_cast<std::size_t>(index)];
    // The capacity test uses >=, so a position with capacity 0 is refused even when it has no
    // members (0 >= 0).
    const bool refused = row.position == m_nCurrentPosition || row.membersNow >= row.capacity ||
                         !guildmanage::ranksAbove(guild->getPosition(), row.position);
    engine::trace::emit("guild_position_chosen", {{"position", row.position}, {"refused", refused}});
    if (refused) {
        screenkit::sound(screenkit::kErrorSound);
        return;
    }
    // Kept in a member because the yes arrives later in menuPopupCallback, whose sender names the
    // action but not the row.
    m_nTargetPosition = row.position;
    const _ST_GUILDALLIANCE target = guild->getChangeTargetAlliance();
    const std::string question =
        SafeFormat::format(text("strPositionChange1"), nameOfPosition(m_nCurrentPosition), target.nickName) + "\n" +
        SafeFormat::format(text("strPositionChange2"), row.name);
    // Button 106 is given the action kSend. The value 106 is also kBack here, so the remapping is
    // what separates the yes from leaving the screen.
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(question)
                                   .withButton(106, kSend)
                                   .withHandler(popups()));
}

void ZQGuildMenuManageSelectPositionMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps the dialog alive to the end of the handler, since kBack and kGuildHome open another
    // screen in place of this one.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kBack:
            layouts->removePriorityPopupDialog(this);
            guildscreen::openBackTarget(this, getMainMenuDialog());
            return;
        case kSend: {
            // The question goes before the waiting popup opens: removal names just this dialog,
            // for which both are opened, so the other order could take away the wrong one.
            layouts->removePriorityPopupDialog(this);
            ZQUserGameData* game = screenkit::gameData();
            if (!game) return;
            ZQGuildData* guild = game->getZQGuildData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_position_setting(
                this, httpreply_selector(ZQGuildMenuManageSelectPositionMiddleDialog::res_guild_position_setting),
                guild->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber(),
                guild->getChangeTargetAlliance().playerUnique, static_cast<unsigned char>(m_nTargetPosition),
                game->getZQUserCommonData()->GetSecurityKey());
            return;
        }
        case kGuildHome:
            layouts->removePriorityPopupDialog(this);
            guildscreen::open(getMainMenuDialog(), guildscreen::kGuildHome);
            return;
        default:
            return;
    }
}

void ZQGuildMenuManageSelectPositionMiddleDialog::res_guild_position_setting(CCHttpData* reply) {
    screenkit::ReplyLadder ladder("guild_position_setting");
    // Each of these codes has a text key ending in its number: 10302 shows
    // "strSelectPositionError10302". Code 10001 below does not follow the pattern and gets its key
    // by hand.
    for (int code : {10300, 10301, 10302, 10303})
        ladder.withCodeText({code, "strSelectPositionError" + std::to_string(code), screenkit::noTextArguments, nullptr});
    ladder.withCodeText({10001, "strGuildInBattleError_PositionReset", screenkit::noTextArguments, nullptr});
    const screenkit::ReplyResult result = ladder.withRetag(kGuildHome).withHandler(popups()).run(this, reply);
    if (!result.ok()) return;
    // The counts in m_rows are not changed here. The popup's button 105 is remapped from kClose to
    // kBack, so confirming the message leaves the screen and the old numbers are not used for a
    // second choice.
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(SafeFormat::format(text("strManageAllianceSetPosition"),
                                                                nameOfPosition(m_nTargetPosition)))
                                   .withButton(105, kBack)
                                   .withHandler(popups()));
}
