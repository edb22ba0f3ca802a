/*
 * Pages through the friends a guild may invite and sends the invitations. Each page is one
 * request: askPage sends it, res_guild_invite_list fills the candidates and the row plan, and the
 * list view then calls drawListItemCallback for its rows. Drawing also records which friend stands
 * in which row, and menuCallback relies on that record to turn a pressed tag into a friend. The
 * chosen friend is kept in m_target through the question popup and the request until a successful
 * reply clears it.
 */
#include "game/zq/ui/guild/ZQGuildMenuAllianceInviteMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"

using screenkit::text;

namespace {

// Each list cell carries both boxes; drawListItemCallback hides both and then shows at most one of
// them.
constexpr int kFriendBox = 1000;
constexpr int kPageBox = 2000;
constexpr const char* kMembersMenuLayout = "ZQGuild_MenuAllianceMenuMiddleDialog.xml";

}  // namespace

DefaultDialog* ZQGuildMenuAllianceInviteMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQGuildMenuAllianceInviteMiddleDialog(std::move(args)));
}

// Because the start is the page and not an entry offset, page 2 is asked for with start 2 and
// count 6, not with start 10.
ZQGuildMenuAllianceInviteMiddleDialog::ZQGuildMenuAllianceInviteMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      // The guild script takes the page itself as the start.
      m_paging(kPageSize, kAskCount, [](int page, int) { return static_cast<long long>(page); }) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

engine::MenuCallback ZQGuildMenuAllianceInviteMiddleDialog::popups() {
    return engine::MenuCallback(this, &ZQGuildMenuAllianceInviteMiddleDialog::menuPopupCallback);
}

void ZQGuildMenuAllianceInviteMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiGuild_AllianceInvite", false);
    ZQGuildData* guild = guildscreen::guildData();
    // Anyone but the master is sent back to the guild home; the master's element keeps the back
    // target of its layout.
    if (guild && guild->getPosition() != kGuildPositionMaster && getElement())
        getElement()->SetAttribute("backtarget", guildscreen::kGuildHome);
    askPage();
}

// Asks for whatever page m_paging stands on, so callers move the paging first and then call this.
// Without game data nothing is sent and no waiting popup opens.
void ZQGuildMenuAllianceInviteMiddleDialog::askPage() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_guild_invite_list(
        this, httpreply_selector(ZQGuildMenuAllianceInviteMiddleDialog::res_guild_invite_list),
        game->getZQGuildData()->getGuildUniqueNumber(), game->getZQUserCommonData()->GetPlayerUniqueNumber(),
        static_cast<int>(m_paging.start()), m_paging.askCount());
}

void ZQGuildMenuAllianceInviteMiddleDialog::res_guild_invite_list(CCHttpData* reply) {
    const screenkit::ReplyResult result = screenkit::ReplyLadder("guild_invite_list")
                                              .withoutMaintenanceTest()
                                              .withoutResultCheck()
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& list = JsonRead::member(result.value, "list");
    const std::size_t count = list.isArray() ? list.size() : 0;
    // A reply without a list array counts as nothing to show on any page, while an empty array
    // does so only on the first page. The message's button 105 carries the action kMembersMenu, so
    // it leads to the members menu.
    if (!list.isArray() || (count == 0 && m_paging.page() == 0)) {
        screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                       .withText(text("strNothing"))
                                       .withButton(105, kMembersMenu)
                                       .withHandler(popups()));
        return;
    }
    // An empty page past the first means the list has ended before it, so the paging steps back
    // and the earlier page is asked for again: an empty page 2 leads to a request for page 1.
    if (count == 0) {
        if (m_paging.stepBackWhenEmpty(count)) askPage();
        return;
    }
    // The old page is dropped only once a filled one has arrived; the exits above leave the rows
    // and their friends as they were.
    m_vecCandidates.clear();
    m_mapRowFriend.clear();
    // Read once, so that the login texts of the whole page are measured against the same moment.
    const std::int64_t now = guildmembers::serverNow();
    for (const Json::Value& entry : list) {
        // Skipped entries make the candidates fewer than count, which is why the row plan below is
        // built from the vector's size.
        if (!entry.isObject()) continue;
        _ST_FRIEND candidate;
        candidate.read(entry, false);
        candidate.exp = JsonRead::integer(entry, "slExp");
        // A value of 1 disables the row's invite button when it is drawn; res_guild_invite_friend
        // writes the same 1 after a successful invitation.
        candidate.extraValue = JsonRead::integer(entry, "ucCheck");
        if (JsonRead::has(entry, "dtLoginTime"))
            candidate.lastConnectionText = guildmembers::lastLoginText(JsonRead::text(entry, "dtLoginTime"), now);
        m_vecCandidates.push_back(std::move(candidate));
    }
    // Must be set before the reload, since both the drawing and the press handling read the row
    // plan.
    m_rows = m_paging.rowsFor(m_vecCandidates.size());
    engine::trace::emit("guild_invite_candidates", {{"page", m_paging.page()},
                                                    {"friends", static_cast<int>(m_vecCandidates.size())},
                                                    {"rows", static_cast<int>(m_rows.cells())},
                                                    {"next", m_rows.nextRow}});
    screenkit::reloadListView1(static_cast<int>(m_rows.cells()));
}

void ZQGuildMenuAllianceInviteMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    engine::Node* pageBox = cell->childByTag(kPageBox);
    engine::Node* box = cell->childByTag(kFriendBox);
    if (pageBox) pageBox->setVisible(false);
    if (box) box->setVisible(false);
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pageBox, false, row);
    // With seven cells and both page rows, row 0 goes back, row 6 goes on, and rows 1 to 5 draw
    // candidates 0 to 4.
    if (m_rows.nextRow && row + 1 == static_cast<int>(m_rows.cells())) return screenkit::showPageRow(pageBox, true, row);
    const int index = row - (m_rows.previousRow ? 1 : 0);
    // The index is held below m_rows.shown as well as the vector's size, because the vector can
    // hold one candidate more than the page shows.
    if (!box || index < 0 || index >= static_cast<int>(m_rows.shown) || index >= static_cast<int>(m_vecCandidates.size()))
        return;
    const _ST_FRIEND& candidate = m_vecCandidates[static_cast<std::size_t>(index)];
    m_mapRowFriend[row] = RowFriend{candidate.playerUniqueNumber, candidate.nickName};
    box->setVisible(true);
    // The button takes the row as its tag, which is the key menuCallback looks up in
    // m_mapRowFriend.
    if (auto* button = screenkit::child<BaseButton>(box, 105)) button->setTagCCMenuItem(row);
    if (candidate.extraValue == 1) screenkit::enableButton(box, 105, false);
    screenkit::setChildText(box, 300, candidate.nickName);
    if (ZQUserGameData* game = screenkit::gameData()) {
        screenkit::setChildText(box, 301, SafeFormat::format("%d", game->getZQPlayerData()->getPlayerLevelbyEXP(candidate.exp)));
        screenkit::setChildText(box, 302, game->getZQPlayerData()->getPlayerBttleLevelInfobyEXP(candidate.pvpExp).name);
    }
    screenkit::setChildText(box, 303, candidate.lastConnectionText);
    _ST_AVATAR leader;
    leader.cardId = candidate.avatarXmlUnique;
    leader.exp = candidate.avatarExp;
    leader.overLevel = candidate.overLevelAvatar;
    leader.overSkill = candidate.overLevelSkill;
    guildmembers::drawCardFace(box, leader, candidate.playerUniqueNumber,
                               TargetingCallback(this, &ZQGuildMenuAllianceInviteMiddleDialog::targerSpriteCallback),
                               candidate.userURL);
}

void ZQGuildMenuAllianceInviteMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Tag 0 is the previous-page row only from the second page on; on the first page it is a
    // friend's row and falls through to the lookup. The last row is a page row only while
    // m_rows.nextRow is set. A tag with no recorded friend is ignored.
    if (tag == 0 && m_paging.page() > 0) {
        m_paging.previousPage();
        askPage();
        return;
    }
    if (m_rows.nextRow && tag + 1 == static_cast<int>(m_rows.cells())) {
        m_paging.nextPage();
        askPage();
        return;
    }
    const auto row = m_mapRowFriend.find(tag);
    if (row == m_mapRowFriend.end()) return;
    // Copied rather than referenced, so the choice does not depend on the map, which is cleared
    // when a new page arrives.
    m_target = row->second;
    m_nTargetRow = tag;
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kQuestionPopup)
                                   .withText(SafeFormat::format(text("strInviteRequestGuild"), m_target.nickName))
                                   .withButton(106, kInvite)
                                   .withHandler(popups()));
}

void ZQGuildMenuAllianceInviteMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Opening another screen may release this one, so it holds itself until the method returns.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQUserGameData* game = screenkit::gameData();
    switch (screenkit::actionOf(sender)) {
        case kMembersMenu:
            guildscreen::open(getMainMenuDialog(), kMembersMenuLayout);
            return;
        case kInvite: {
            // Number 0 is the empty RowFriend, meaning that no friend is chosen.
            if (!game || m_target.playerUniqueNumber == 0) return;
            const ZQUserCommonData& profile = *game->getZQUserCommonData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_guild_invite_friend(
                this, httpreply_selector(ZQGuildMenuAllianceInviteMiddleDialog::res_guild_invite_friend),
                game->getZQGuildData()->getGuildUniqueNumber(), profile.GetPlayerUniqueNumber(),
                m_target.playerUniqueNumber, profile.GetSecurityKey());
            return;
        }
        default:
            return;
    }
}

// Codes 10012 and 20000 share one text. On a failure the method leaves before m_target is cleared
// and before any button is disabled.
void ZQGuildMenuAllianceInviteMiddleDialog::res_guild_invite_friend(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("guild_invite_friend")
            .withoutMaintenanceTest()
            .withPopupForCodeZero()
            .withCodeText({10012, "strGuildJoinError24Hour", screenkit::noTextArguments, nullptr})
            .withCodeText({20000, "strGuildJoinError24Hour", screenkit::noTextArguments, nullptr})
            .withHandler(popups())
            .run(this, reply);
    if (!result.ok()) return;
    // The flag in the vector keeps the button disabled when the row is drawn again; the lines
    // below disable it in the row already on screen.
    for (_ST_FRIEND& candidate : m_vecCandidates)
        if (candidate.playerUniqueNumber == m_target.playerUniqueNumber) candidate.extraValue = 1;
    engine::Node* content = screenkit::listRowContent(LayoutManager::getLayoutManager()->getListView1(), m_nTargetRow);
    screenkit::enableButton(content ? content->childByTag(kFriendBox) : nullptr, 105, false);
    engine::trace::emit("guild_friend_invited", {{"friend", m_target.playerUniqueNumber}, {"row", m_nTargetRow}});
    m_target = RowFriend{};
    m_nTargetRow = 0;
    screenkit::openPopup(this, screenkit::PopupDescription(guildscreen::kMessagePopup)
                                   .withText(text("strInviteRequestSuccess"))
                                   .withHandler(popups()));
}

// Event 3 opens the card of the candidate whose player number is id and returns false. Events 1, 2
// and 4 return true without further work, and other events return false.
bool ZQGuildMenuAllianceInviteMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    if (event == 3) {
        for (const _ST_FRIEND& candidate : m_vecCandidates)
            if (candidate.playerUniqueNumber == id) ShowCardInfo(candidate);
        return false;
    }
    return event >= 1 && event <= 4;
}

void ZQGuildMenuAllianceInviteMiddleDialog::ShowCardInfo(const _ST_FRIEND& candidate) {
    _ST_AVATAR card;
    card.cardId = candidate.avatarXmlUnique;
    card.exp = candidate.avatarExp;
    card.overLevel = candidate.overLevelAvatar;
    card.overSkill = candidate.overLevelSkill;
    screenkit::showMemberCardInfo(this, card, 0);
}
