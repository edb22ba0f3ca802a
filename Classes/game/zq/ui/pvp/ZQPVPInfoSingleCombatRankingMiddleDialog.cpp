/*
 * Fetches a player ranking page by page, draws it into a list view and lets the player mark others
 * as rivals. updateData asks for the current page; the reply handler rebuilds the entries and the
 * row layout, and drawListItemCallback then fills the cells. Drawing also fills the map from row
 * to player number, which menuCallback uses to turn a button press into a rival request. The
 * paging object has to be moved before a request goes out, because the reply is read against the
 * page it holds then.
 */
#include "game/zq/ui/pvp/ZQPVPInfoSingleCombatRankingMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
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
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

namespace {

using screenkit::child;

// The row panel and the page panel lie side by side in a cell. kCardFrame repeats the number 1000
// but is looked up inside the row panel, so the two do not clash.
constexpr int kRowPanel = 1000;
constexpr int kPagePanel = 2000;
constexpr int kCardFrame = 1000;
constexpr int kRivalButton = 105;
constexpr int kTopBarGroup = 1000;
constexpr int kRankPanel = 47000;
// Ids that reach menuPopupCallback. kClose shares 105 with kRivalButton, but rival presses arrive
// at menuCallback instead.
constexpr int kClose = 105;
constexpr int kBack = 106;
constexpr int kDrawRow = 2;
constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// Walks down from the root dialog's top bar, because the panel lies outside this dialog. The
// result can be null, so check it before calling a method on it.
engine::Node* rankPanel() {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* top = root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
    return child<engine::Node>(child<engine::Node>(top, kTopBarGroup), kRankPanel);
}

}  // namespace

DefaultDialog* ZQPVPInfoSingleCombatRankingMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQPVPInfoSingleCombatRankingMiddleDialog(std::move(args)));
}

// The row count starts at 0, so the list has no rows to draw until a reply has filled m_vecRank
// and m_rows.
ZQPVPInfoSingleCombatRankingMiddleDialog::ZQPVPInfoSingleCombatRankingMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_paging(kPageSize, kAskCount, [](int page, int) { return static_cast<long long>(startOfPage(page)); }) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    request(startOfPage(m_paging.page()));
}

// Each ranking fetch goes through here, with start counted from 1. Page 0 asks from row 1 for 51
// rows, one more than the fifty a page holds.
void ZQPVPInfoSingleCombatRankingMiddleDialog::request(int start) {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_pvp_singlecombat_rank_get(
        this, httpreply_selector(ZQPVPInfoSingleCombatRankingMiddleDialog::res_pvp_singlecombat_rank_get),
        game().getZQUserCommonData()->GetPlayerUniqueNumber(), start, kAskCount);
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::res_pvp_singlecombat_rank_get(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_singlecombat_rank_get")
            .withoutResultCheck()
            .withRetag(kBack)
            .withHandler(engine::MenuCallback(this, &ZQPVPInfoSingleCombatRankingMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    ZQUserCommonData& common = *game().getZQUserCommonData();
    // Both fields are taken over only when the reply carries them, so a reply without them keeps
    // the earlier rival count and rank.
    if (JsonRead::has(v, "OldEnemyNow")) common.SetOldEnemyNow(JsonRead::integer(v, "OldEnemyNow"));
    if (JsonRead::has(v, "slRank")) m_nMyRank = JsonRead::integer(v, "slRank");
    engine::Node* panel = rankPanel();
    // Rank 0 stands for no rank to jump to. It is also the starting value, so a first reply
    // without "slRank" hides the panel too.
    if (m_nMyRank == 0 && panel) panel->setVisible(false);
    const Json::Value& list = JsonRead::member(v, "RankList");
    const std::size_t count = list.isArray() ? list.size() : 0;
    // A later page that comes back empty steps back one page and asks again. The page number falls
    // each time, so the retries end at page 0 at the latest, where an empty list leads to the
    // popup below.
    if (count == 0 && list.isArray() && m_paging.page() > 0) {
        m_paging.previousPage();
        request(startOfPage(m_paging.page()));
        return;
    }
    // A "RankList" that is missing or not an array also ends here. The return comes before
    // m_vecRank is cleared, so earlier entries stay as they were.
    if (count == 0) {
        openPopupText(screenkit::text("strNothing"), kBack, false);
        return;
    }
    m_vecRank.clear();
    for (const Json::Value& item : JsonRead::array(v, "RankList")) {
        if (item.isNull()) continue;
        _ST_PVP_ENEMY entry;
        // The last argument tells whether the entry's "sl64UID" is found among the player's SNS
        // friends.
        entry.SetJson(item, PvpEnemyList::Ranking, common.GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0);
        m_vecRank.push_back(entry);
    }
    // Null items were skipped above, so the rows are computed from the entries kept, not from the
    // length of the JSON list. The old row map is dropped here because its row numbers belong to
    // the previous layout; drawing fills it again.
    m_rows = m_paging.rowsFor(m_vecRank.size());
    m_mapRow.clear();
    engine::trace::emit("pvp_ranking", {{"page", m_paging.page()},
                                        {"entries", static_cast<int>(m_vecRank.size())},
                                        {"rows", static_cast<int>(m_rows.cells())},
                                        {"next", m_rows.nextRow},
                                        {"my_rank", m_nMyRank},
                                        {"first", m_vecRank.empty() ? 0 : m_vecRank.front().pvpRank}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The new row count is set before the view is reset, so that the rebuild works with this
    // reply's rows and not the last one's.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_rows.cells()));
    if (BaseListView* view = layouts->getListView1()) {
        view->resetBaseListView();
        view->dovisit(view->tag(), 0);
        view->setClickEnable(false);
    }
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    iteratorFriendandDoAction(row, kDrawRow, cell);
}

// Both panels are hidden first, so a cell shows exactly what this row needs and a row without an
// entry stays blank. The action argument is ignored.
void ZQPVPInfoSingleCombatRankingMiddleDialog::iteratorFriendandDoAction(int row, int, DefaultDialog* cell) {
    if (!cell) return;
    engine::Node* rowPanel = cell->childByTag(kRowPanel);
    engine::Node* pagePanel = cell->childByTag(kPagePanel);
    if (rowPanel) rowPanel->setVisible(false);
    if (pagePanel) pagePanel->setVisible(false);
    const int cells = static_cast<int>(m_rows.cells());
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pagePanel, false, row);
    if (m_rows.nextRow && row + 1 == cells) return screenkit::showPageRow(pagePanel, true, row);
    // The previous-page row shifts the players down by one: with it, row 1 is entry 0 and row 50
    // is entry 49; without it, row 0 is entry 0. The check against shown keeps an entry beyond the
    // page from being drawn.
    const int k = row - (m_rows.previousRow ? 1 : 0);
    if (k < 0 || k >= static_cast<int>(m_rows.shown) || k >= static_cast<int>(m_vecRank.size())) return;
    const _ST_PVP_ENEMY& entry = m_vecRank[static_cast<std::size_t>(k)];
    // Recorded while drawing, so menuCallback can find a player only for rows that have been drawn
    // since the last reply.
    m_mapRow[row] = entry.playerUniqueNumber;
    if (!rowPanel) return;
    rowPanel->setVisible(true);
    updateCellData(rowPanel, entry, row);
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::updateCellData(engine::Node* panel, const _ST_PVP_ENEMY& entry, int row) {
    ZQUserGameData& data = game();
    screenkit::setChildText(panel, 300, entry.nickName);
    screenkit::setChildText(panel, 301, SafeFormat::format("%d", entry.wins + entry.losses));
    screenkit::setChildText(panel, 302, SafeFormat::format("%d", entry.wins));
    screenkit::setChildText(panel, 303, SafeFormat::format("%d", entry.losses));
    screenkit::setChildText(panel, 305, data.getZQPlayerData()->getPlayerBttleLevelInfobyEXP(entry.pvpExp).name);
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(entry.leaderCardId);
    engine::Node* frame = panel->childByTag(kCardFrame);
    screenkit::showChild(frame, 202, true);
    if (auto* face = child<BaseSprite>(frame, 200))
        face->initWithDownloadedFaceFileOrURL(info.smallIcon, "ZQ_a0.png", nullptr, nullptr);
    // Elements count from 1 and the pictures from 0, so element 1 shows picture 0.
    screenkit::showArrayPicture(frame, 201, info.element - 1);
    const bool mine = entry.playerUniqueNumber == data.getZQUserCommonData()->GetPlayerUniqueNumber();
    // Two separate rules: a player who is already a rival keeps a visible but disabled button,
    // while the player's own row has its button hidden.
    screenkit::enableButton(panel, kRivalButton, !entry.rival);
    screenkit::showChild(panel, kRivalButton, !mine);
    // The picture address can also hold the text "NULL", which counts as no picture just like an
    // empty one.
    if (!entry.pictureURL.empty() && entry.pictureURL != "NULL")
        if (auto* picture = child<BaseSprite>(panel, 202)) picture->initWithDownloadedFileOrURL(entry.pictureURL.c_str(), nullptr);
    // The menu item carries the row number, which menuCallback reads back as its id. The button
    // itself is still looked up by kRivalButton when a rival has been marked.
    if (auto* button = child<BaseButton>(panel, kRivalButton)) button->setTagCCMenuItem(row);
    screenkit::setChildText(panel, 304, SafeFormat::format(screenkit::text("strRankText"), entry.pvpRank));
}

// Shows one of the two buttons and hides the other, so after a jump the bar offers only the way
// back.
void ZQPVPInfoSingleCombatRankingMiddleDialog::showTopBarButtons(bool myRankShown) {
    engine::Node* panel = rankPanel();
    screenkit::showChild(panel, 105, myRankShown);
    screenkit::showChild(panel, 106, !myRankShown);
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // The title bar's buttons are told apart by their full tag and must be handled first; below
    // this point the id is taken as a list row.
    if (tag == kMyRankButton) {
        showTopBarButtons(false);
        // The page is set only for the paging that follows, while the request starts at the rank
        // itself. Rank 120 gives page 120 / 50 + 1 = 3 and asks from row 120. The page is at least
        // 1, so even rank 7 keeps a way back to the top rows.
        m_paging.goToPage(pageOfRank(m_nMyRank));
        request(m_nMyRank);
        return;
    }
    if (tag == kTopButton) {
        showTopBarButtons(true);
        m_paging.goToPage(0);
        request(1);
        return;
    }
    const int id = screenkit::actionOf(sender);
    // On a later page row 0 is the previous-page row, so it must be caught before the map lookup.
    // The last row is the next-page row only when m_rows says there is one.
    if (m_paging.page() > 0 && id == 0) {
        m_paging.previousPage();
        request(startOfPage(m_paging.page()));
        return;
    }
    if (m_rows.nextRow && id + 1 == static_cast<int>(m_rows.cells())) {
        m_paging.nextPage();
        request(startOfPage(m_paging.page()));
        return;
    }
    m_nSelected = 0;
    ZQUserCommonData& common = *game().getZQUserCommonData();
    // The limit is checked against the local count, which ranking replies refresh and
    // res_pvp_setoldenem raises. With a maximum of 20, a count of 19 still sends and 20 shows the
    // popup.
    if (common.GetOldEnemyNow() >= common.GetOldEnemyMax()) {
        openPopupText(screenkit::text("setPVPOldEnemyError"), 0, false);
        return;
    }
    const auto found = m_mapRow.find(id);
    if (found == m_mapRow.end()) return;
    // Kept as a member because the reply handler needs to know which player the request was for.
    m_nSelected = found->second;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_pvp_set_singlecombatoldenemy(
        this, httpreply_selector(ZQPVPInfoSingleCombatRankingMiddleDialog::res_pvp_setoldenem),
        common.GetPlayerUniqueNumber(), m_nSelected, common.GetSecurityKey());
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::res_pvp_setoldenem(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("pvp_setoldenemy")
            .withHandler(engine::MenuCallback(this, &ZQPVPInfoSingleCombatRankingMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    openPopupText(screenkit::text("setPVPOldEnemy"), 0, false);
    ZQUserCommonData& common = *game().getZQUserCommonData();
    // Counted up locally so that the next press meets the right limit without fetching the ranking
    // again.
    common.SetOldEnemyNow(common.GetOldEnemyNow() + 1);
    // Looks for the row by player number in the current map. If the player is no longer listed,
    // nothing is redrawn and only the count changes.
    for (const auto& [row, unique] : m_mapRow) {
        if (unique != m_nSelected) continue;
        const int k = row - (m_rows.previousRow ? 1 : 0);
        // The flag in the entry keeps the button disabled when the cell is drawn again; the lines
        // below disable it in the cell on screen now.
        if (k >= 0 && k < static_cast<int>(m_vecRank.size())) m_vecRank[static_cast<std::size_t>(k)].rival = true;
        BaseListView* view = LayoutManager::getLayoutManager()->getListView1();
        // The list view may have no cell for this row at the moment, so each step of the lookup
        // can end in null.
        CCListViewCell* cell = view && view->getListView() ? view->getListView()->cellAtRow(static_cast<unsigned>(row))
                                                           : nullptr;
        engine::Node* panel = child<engine::Node>(cell ? cell->childByTag(LISTITEMDLG) : nullptr, kRowPanel);
        screenkit::enableButton(panel, kRivalButton, false);
    }
    engine::trace::emit("pvp_rival_marked", {{"player", m_nSelected}, {"rivals", common.GetOldEnemyNow()}});
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Removing the popup or changing the layout can release this dialog, so a reference is held
    // until the method returns.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != kClose && id != kBack) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->removePriorityPopupDialog(this);
    // The popup is already gone when the screen changes. kClose stops after removing it; kBack
    // goes on to the layout named in "backtarget".
    if (id == kBack)
        layouts->changeMainMenuMiddleLayout(
            getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(layout::text(getElement(), "backtarget")), nullptr);
}

void ZQPVPInfoSingleCombatRankingMiddleDialog::openPopupText(const std::string& text, int buttonId, bool errorSound) {
    screenkit::PopupDescription popup(kPopupLayout);
    popup.withText(text).withHandler(
        engine::MenuCallback(this, &ZQPVPInfoSingleCombatRankingMiddleDialog::menuPopupCallback));
    // With 0 the popup keeps the button of its layout. Another id is given to button 105, which is
    // how the "strNothing" popup reports kBack and leaves the screen.
    if (buttonId != 0) popup.withButton(105, buttonId);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}
