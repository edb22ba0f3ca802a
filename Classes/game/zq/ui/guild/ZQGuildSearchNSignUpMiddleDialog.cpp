/*
 * Runs the guild search screen around one vector, m_vecGuild, and one index into it, m_nSelected.
 * The recommended request and the text search share a reply handler that refills the vector and
 * reloads the list, whose cells are then drawn by row index. A row press stores its index and
 * opens the details, and the popup's join button sends the request for that index. A successful
 * join reply marks the same entry and redraws. Since replies arrive later than the presses that
 * caused them, each step checks the index against the current vector before using it.
 */
#include "game/zq/ui/guild/ZQGuildSearchNSignUpMiddleDialog.h"

#include <optional>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/GuildSummary.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildDetailPopup.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildSearchRow.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"

using screenkit::text;

namespace {

// Layout name of the search row's cell, by which the draw callback tells it from a guild row.
constexpr const char* kSearchRowName = "search";

// The top bar's search mark (47000 of its 1000).
void showSearchMark(bool visible) {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    screenkit::showChild(top ? top->childByTag(1000) : nullptr, REMOTEDLG, visible);
}

}  // namespace

DefaultDialog* ZQGuildSearchNSignUpMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildSearchNSignUpMiddleDialog(std::move(args)));
}

ZQGuildSearchNSignUpMiddleDialog::ZQGuildSearchNSignUpMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // No guild is held until a reply arrives, so list 1 starts with no rows; redrawList gives it
    // the real count.
    layouts->setListItemRowNumofListview1(0);
    // List 2 is the one search row.
    layouts->setListItemRowNumofListview2(1);
}

// One handler serves the popups of this screen: search input, failed replies, guild details and
// join success. A popup button is therefore told apart by its action id alone, and a new popup
// must not reuse an id of PopupAction for another purpose.
engine::MenuCallback ZQGuildSearchNSignUpMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildSearchNSignUpMiddleDialog::menuPopupCallback);
}

// Filling the screen already sends a request, so the list appears when the reply comes and not
// when this returns. The row cells are prepared before that. The parameter is not used.
void ZQGuildSearchNSignUpMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_Join", false);
    guildsearchrow::prepare();
    askRecommended();
}

void ZQGuildSearchNSignUpMiddleDialog::askRecommended() {
    ZQUserGameData* game = screenkit::gameData();
    // Leaves before the waiting popup opens, so the popup is shown only when a request really
    // follows.
    if (!game) return;
    showSearchMark(false);
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_info_base_list(
        this, httpreply_selector(ZQGuildSearchNSignUpMiddleDialog::res_guild_info_base_list),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQGuildSearchNSignUpMiddleDialog::search() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    const std::optional<std::string> typed = guildsearchrow::typedSearch(this, popups());
    // Without an accepted text nothing has changed yet: the search mark and the list still belong
    // to the previous request.
    if (!typed) return;
    showSearchMark(true);
    screenkit::ReplyLadder::openWaitingPopup(this);
    // The reply goes to the same handler as the recommended list, since both carry their guilds
    // under "list"; only the search mark tells the player which one is shown.
    NetworkManager::getNetworkManager()->req_guild_info_search_list(
        this, httpreply_selector(ZQGuildSearchNSignUpMiddleDialog::res_guild_info_base_list),
        game->getZQUserCommonData()->GetPlayerUniqueNumber(), *typed);
}

// Takes the answer of both list requests. The reply passes through the ladder before the game data
// is looked at, so its handling does not depend on that data.
void ZQGuildSearchNSignUpMiddleDialog::res_guild_info_base_list(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_info_base_list").withoutResultCheck().withHandler(popups()).run(this, reply);
    ZQUserGameData* game = screenkit::gameData();
    if (!result.ok() || !game) return;
    // The old guilds are dropped only here, after the reply was accepted; a failed one leaves the
    // list on screen as it was.
    m_vecGuild.clear();
    const ZQGuildData* guilds = game->getZQGuildData();
    // Entries that are not objects are skipped, so a row number counts the vector and not the
    // server's array: if the second of three entries is skipped, rows 0 and 1 are the first and
    // third.
    for (const Json::Value& entry : JsonRead::array(result.value, "list"))
        if (entry.isObject()) m_vecGuild.push_back(guildsummary::readRow(entry, guilds));
    engine::trace::emit("guild_search_list", {{"guilds", static_cast<int>(m_vecGuild.size())}});
    redrawList();
}

// Must follow every change of m_vecGuild, because the list takes its row count from here and its
// cells are filled from the vector by index.
void ZQGuildSearchNSignUpMiddleDialog::redrawList() {
    screenkit::reloadListView1(static_cast<int>(m_vecGuild.size()));
}

void ZQGuildSearchNSignUpMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The search row comes through this callback too and has no guild behind it; without the name
    // test it would be filled with the guild of the same row number.
    if (!cell || layout::text(cell->getElement(), "name") == kSearchRowName) return;
    if (row < 0 || row >= static_cast<int>(m_vecGuild.size())) return;
    updateCellData(cell, m_vecGuild[static_cast<std::size_t>(row)]);
    // The press must report the row, not 105, which menuCallback would take for kSearch. Row 3
    // reports 45003.
    if (auto* button = screenkit::child<BaseButton>(cell, 105)) button->setTagCCMenuItem(GuildMemberListScreen::rowTag(row));
}

void ZQGuildSearchNSignUpMiddleDialog::updateCellData(DefaultDialog* cell, const _ST_GUILD& guild) {
    screenkit::setChildText(cell, 300, guild.name);
    screenkit::setChildText(cell, 301, guild.masterNickName);
    screenkit::setChildText(cell, 302, SafeFormat::format("%d", guild.rank));
    screenkit::setChildText(cell, 303, SafeFormat::format("%d", guild.goodsNow));
    screenkit::setChildText(cell, 304, SafeFormat::format("%d/%d", guild.memberNow, guild.memberMax));
    // Only a joinRequest of 1 disables the row's button, which also keeps the player from opening
    // the details to ask again.
    screenkit::enableButton(cell, 105, guild.joinRequest != 1);
}

void ZQGuildSearchNSignUpMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    const int row = GuildMemberListScreen::rowOfTag(tag);
    // Row tags are tried before the screen buttons: 45003 gives row 3, while 105 and 106 give a
    // negative row and reach the switch.
    if (row >= 0) {
        if (row >= static_cast<int>(m_vecGuild.size())) return;
        // Stored before the details open, since both showGuildDetailInfo and the later join press
        // read the guild from this index.
        m_nSelected = row;
        showGuildDetailInfo();
        return;
    }
    switch (tag) {
        case kSearch:
            search();
            return;
        case kRecommended:
            askRecommended();
            return;
        default:
            return;
    }
}

void ZQGuildSearchNSignUpMiddleDialog::showGuildDetailInfo() {
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vecGuild.size())) return;
    const _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(m_nSelected)];
    PopupDialog* popup = guilddetail::open(this, guild, popups());
    if (!popup) return;
    // The details popup is opened elsewhere; the question whether to join is this screen's own
    // addition to it.
    screenkit::setChildText(popup, 306, text("strDoYouWantJoin"));
    engine::trace::emit("guild_search_detail", {{"guild", guild.guildUnique}, {"name", guild.name}});
}

void ZQGuildSearchNSignUpMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps this screen alive until the callback returns, as the steps below close a popup and may
    // open another screen.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // Done before the switch for every button, so that the waiting popup opened for kJoin is not
    // the one removed. Closing needs nothing more, which is why kClose has no case and ends in the
    // default.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserGameData* game = screenkit::gameData();
    switch (screenkit::actionOf(sender)) {
        case kJoin: {
            // The guild is found again by index, as the popup's button carries only its action.
            // Nothing is sent and no waiting popup opens when the index no longer fits.
            if (!game || m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vecGuild.size())) return;
            const ZQUserCommonData& profile = *game->getZQUserCommonData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_join_request(
                this, httpreply_selector(ZQGuildSearchNSignUpMiddleDialog::res_guild_join_request),
                m_vecGuild[static_cast<std::size_t>(m_nSelected)].guildUnique, profile.GetPlayerUniqueNumber(),
                profile.GetSecurityKey());
            return;
        }
        case kNoGuildScreen:
            guildscreen::open(getMainMenuDialog(), guildscreen::kNoGuildScreen);
            return;
        default:
            return;
    }
}

void ZQGuildSearchNSignUpMiddleDialog::res_guild_join_request(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_join_request")
            // A player already in a guild is offered the no-guild screen, which leads a member home.
            .withCodeText({10008, "strGuildAlreadyJoin", screenkit::noTextArguments,
                           [this] { guildscreen::open(getMainMenuDialog(), guildscreen::kNoGuildScreen); }})
            .withCodeText({2627, "strGuildJoinErrorAlreayJoined", screenkit::noTextArguments, nullptr})
            .withCodeText({10012, "strGuildJoinError24Hour", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    if (!result.ok() || m_nSelected < 0 || m_nSelected >= static_cast<int>(m_vecGuild.size())) return;
    // A reference and not a copy, so that the mark set below stays in m_vecGuild and reaches the
    // redrawn row.
    _ST_GUILD& guild = m_vecGuild[static_cast<std::size_t>(m_nSelected)];
    // The list is not requested again after a join request; this local mark is what greys the row
    // at the redraw.
    guild.joinRequest = 1;
    engine::trace::emit("guild_join_requested", {{"guild", guild.guildUnique}});
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(SafeFormat::format(text("strJoinRequestSuccess"), guild.name))
                                   .withHandler(popups()));
    m_nSelected = 0;
    redrawList();
}
