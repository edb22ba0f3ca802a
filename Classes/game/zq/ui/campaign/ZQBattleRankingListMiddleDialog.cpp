/*
 * Asks for one of two rank lists and fills the first list view from the reply. updateData picks
 * the mode from its parameter and sends the first request; the reply handlers pass the array to
 * showRanks, which turns it into m_vecRanks, and showList sets the row count and redraws, with
 * drawListItemCallback reading the rows back by index. In total mode the page buttons move m_nPage
 * and ask again through askPage. The nickname search runs beside this and ends in a popup, leaving
 * the rows alone.
 */
#include "game/zq/ui/campaign/ZQBattleRankingListMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/CampaignCardFace.h"
#include "game/zq/ui/campaign/ZQBattleRankingZoneMiddleDialog.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/BaseInputText.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/PopupDialog.h"

namespace {

using screenkit::setChildText;

// Child tags of the screen itself. Numbers such as 300 return below for a row and for the result
// popup; they do not clash because each lookup starts from its own parent.
constexpr int kBackground = 200;
constexpr int kMapName = 300;
constexpr int kWeek = 301;
constexpr int kColumnTitle = 302;
constexpr int kPreviousPage = 105;
constexpr int kNextPage = 106;
constexpr int kSearch = 107;
constexpr int kNickNameField = 340;
// A row's labels.
constexpr int kRank = 300;
constexpr int kLeaderName = 301;
constexpr int kNickName = 302;
constexpr int kScore = 303;
// The search result popup's labels and card panel.
constexpr int kFoundNickName = 300;
constexpr int kFoundLevel = 301;
constexpr int kFoundScore = 302;
constexpr int kFoundRank = 303;
constexpr int kFoundCard = 1000;

constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kRankPopup = "ZQBattleZoneRankPopup.xml";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

int playerLevel(int exp) {
    return game().getZQPlayerData()->getPlayerLevelbyEXP(exp);
}

}  // namespace

DefaultDialog* ZQBattleRankingListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleRankingListMiddleDialog(std::move(args)));
}

ZQBattleRankingListMiddleDialog::ZQBattleRankingListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The row count is held by the LayoutManager, outside this screen, so it is set to zero here
    // until a reply brings rows.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

void ZQBattleRankingListMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strLastText", false);
    ZQBattleRankingZoneMiddleDialog::stretch(childByTag(kBackground), 590.0f, 70.0f);
    ZQUserGameData& data = game();
    const int mapId = data.getZQMapInfoData()->getCurMapID();
    setChildText(this, kMapName, data.getZQMapInfoData()->getBattleMapInfobyKey(mapId).name);
    setChildText(this, kWeek, RankingZoneRules::weekText(screenkit::text("BattleZoneRank2"), Timer::getCurTime()));
    setChildText(this, kColumnTitle, screenkit::text("strNameText"));

    // Friends' ranks are asked for without an offset or a row count, so there are no pages to turn
    // and both page buttons go.
    if (parameter == "1") {
        m_nMode = kFriends;
        screenkit::showChild(this, kPreviousPage, false);
        screenkit::showChild(this, kNextPage, false);
        screenkit::ReplyLadder::openWaitingPopup(this);
        NetworkManager::getNetworkManager()->req_get_friendrank(
            this, httpreply_selector(ZQBattleRankingListMiddleDialog::res_get_friendrank),
            data.getZQUserCommonData()->GetPlayerUniqueNumber(), mapId);
    } else if (parameter == "0") {
        m_nMode = kTotal;
        screenkit::enableButton(this, kPreviousPage, false);
        askPage();
    }
}

// Asks for the page m_nPage names, so callers change m_nPage first. The offset is in rows: with
// 100 rows to a page, page 2 starts at offset 200. The number of rows asked for is a constant of
// its own, separate from the page size.
void ZQBattleRankingListMiddleDialog::askPage() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_get_ranklist(
        this, httpreply_selector(ZQBattleRankingListMiddleDialog::res_get_ranklist),
        game().getZQMapInfoData()->getCurMapID(), m_nPage * RankingZoneRules::kPageRows, RankingZoneRules::kAskedRows);
}

void ZQBattleRankingListMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::tagOf(sender) < 0) return;  // the text field's own reports
    switch (screenkit::actionOf(sender)) {
        case kNextPage:
            if (m_nMode != kTotal) return;
            ++m_nPage;
            if (m_nPage == 1) screenkit::enableButton(this, kPreviousPage, true);
            askPage();
            return;
        case kPreviousPage:
            // Stopping at page 0 keeps the offset that askPage works out from going negative.
            if (m_nMode != kTotal || m_nPage == 0) return;
            --m_nPage;
            if (m_nPage == 0) screenkit::enableButton(this, kPreviousPage, false);
            askPage();
            return;
        case kSearch:
            search();
            return;
        default:
            return;
    }
}

void ZQBattleRankingListMiddleDialog::search() {
    auto* field = screenkit::child<BaseInputText>(this, kNickNameField);
    // A missing field reads as an empty nickname, so the return below also guards the use of field
    // after it.
    const std::string nickName = field ? field->getInputTextCharPtr() : std::string();
    if (nickName.empty()) return;
    field->onClickTrackNode(false);
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_search_friendrank(
        this, httpreply_selector(ZQBattleRankingListMiddleDialog::res_search_friendrank),
        game().getZQMapInfoData()->getCurMapID(), nickName);
}

namespace {

// One set-up for the three replies of this screen: a popup the ladder raises reports kBack to
// menuPopupCallback, which leaves for the layout's back target.
screenkit::ReplyLadder listLadder(const char* command, ZQBattleRankingListMiddleDialog* screen) {
    screenkit::ReplyLadder ladder(command);
    ladder.withRetag(ZQBattleRankingListMiddleDialog::kBack)
        .withHandler(engine::MenuCallback(screen, &ZQBattleRankingListMiddleDialog::menuPopupCallback));
    return ladder;
}

}  // namespace

void ZQBattleRankingListMiddleDialog::res_get_ranklist(CCHttpData* reply) {
    const screenkit::ReplyResult result = listLadder("get_ranklist", this).run(this, reply);
    if (!result.ok()) return;
    showRanks(result.value, "totalRank");
}

void ZQBattleRankingListMiddleDialog::res_get_friendrank(CCHttpData* reply) {
    const screenkit::ReplyResult result = listLadder("get_friendrank", this).run(this, reply);
    if (!result.ok()) return;
    showRanks(result.value, "friendRank");
}

void ZQBattleRankingListMiddleDialog::showRanks(const Json::Value& reply, const char* key) {
    const Json::Value& ranks = JsonRead::member(reply, key);
    // A reply without the list keeps the rows shown.
    if (!ranks.isArray()) return;
    // The rank number rowsOf gets for the first row: page 0 starts at 1 and page 2 at 2 * 100 + 1
    // = 201. Friends' ranks have no pages and start at 1.
    const int first = m_nMode == kTotal ? m_nPage * RankingZoneRules::kPageRows + 1 : 1;
    m_vecRanks = RankingZoneRules::rowsOf(ranks, first, playerLevel);
    int shown = static_cast<int>(m_vecRanks.size());
    bool next = false;
    if (m_nMode == kTotal) {
        // The count of rows received settles both whether a further page exists and how many rows
        // to show, so the list may show fewer than m_vecRanks holds.
        next = RankingZoneRules::hasNextPage(m_vecRanks.size());
        shown = RankingZoneRules::shownRows(m_vecRanks.size());
        screenkit::enableButton(this, kNextPage, next);
    }
    // m_vecRanks is replaced before this call, since drawListItemCallback takes its texts from it.
    showList(shown);
    engine::trace::emit("ranking_list", {{"mode", m_nMode == kTotal ? "total" : "friends"},
                                         {"page", m_nPage},
                                         {"rows", shown},
                                         {"first", m_vecRanks.empty() ? 0 : m_vecRanks.front().rank},
                                         {"next", next}});
}

void ZQBattleRankingListMiddleDialog::showList(int rows) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The count goes in before the list is reset and drawn again, so the redraw works with the new
    // number of rows; without a list view only the count changes.
    layouts->setListItemRowNumofListview1(rows);
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
        list->setClickEnable(false);
    }
}

void ZQBattleRankingListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // row counts from zero into m_vecRanks. The sign is tested before the cast, since a negative
    // value would turn into a huge index.
    if (!cell || row < 0 || static_cast<std::size_t>(row) >= m_vecRanks.size()) return;
    const _ST_RANKINFO& rank = m_vecRanks[static_cast<std::size_t>(row)];
    setChildText(cell, kRank, SafeFormat::format("%d", rank.rank));
    setChildText(cell, kLeaderName, game().getZQcardInfoData()->getwstrCardNamebyID(rank.leaderCardId));
    setChildText(cell, kNickName, rank.nickName);
    setChildText(cell, kScore, SafeFormat::format("%d", rank.score));
}

void ZQBattleRankingListMiddleDialog::res_search_friendrank(CCHttpData* reply) {
    // This ladder skips the result check; the reply's own success field and result array decide
    // below whether a player was found.
    const screenkit::ReplyResult result = listLadder("search_friendrank", this).withoutResultCheck().run(this, reply);
    if (!result.ok()) return;
    const Json::Value& found = JsonRead::array(result.value, "result");
    const bool success = JsonRead::text(result.value, "success") == "true";
    // The order matters: found[0] is looked at only once the array is known to have an element. A
    // success other than the exact text true counts as not found, whatever the array holds.
    if (!success || found.empty() || !found[0].isObject()) {
        engine::trace::emit("ranking_search", {{"found", false}});
        screenkit::openPopup(this, screenkit::PopupDescription(kPopup)
                                       .withText(screenkit::text("SocialNoSearch"))
                                       .withButton(105, kClose)
                                       .withButton(106, kClose)
                                       .withHandler(engine::MenuCallback(
                                           this, &ZQBattleRankingListMiddleDialog::menuPopupCallback))
                                       .withErrorSound());
        return;
    }
    showSearchResult(found[0]);
}

void ZQBattleRankingListMiddleDialog::showSearchResult(const Json::Value& found) {
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription(kRankPopup)
                  .withButton(105, kClose)
                  .withHandler(engine::MenuCallback(this, &ZQBattleRankingListMiddleDialog::menuPopupCallback)));
    const int rank = JsonRead::integer(found, "slRank");
    engine::trace::emit("ranking_search", {{"found", true}, {"rank", rank}});
    if (!popup) return;
    setChildText(popup, kFoundNickName, JsonRead::text(found, "wstrNickName"));
    setChildText(popup, kFoundLevel, SafeFormat::format("%d", playerLevel(JsonRead::integer(found, "slExp"))));
    setChildText(popup, kFoundScore, SafeFormat::format("%d", JsonRead::integer(found, "slScore")));
    // The GetRank text serves as the format itself and takes the rank as its one argument, unlike
    // the bare numbers above.
    setChildText(popup, kFoundRank, SafeFormat::format(screenkit::text("GetRank"), rank));
    if (engine::Node* card = popup->childByTag(kFoundCard)) {
        card->setVisible(true);
        CampaignCardFace::draw(card, JsonRead::integer(found, "slLeaderAvatarXmlUnique"), {200, 201, 203}, false);
    }
}

void ZQBattleRankingListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to this screen until the method returns, because changing the middle
    // layout at the end can drop the screen while its own code still runs.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id != kBack) return;
    const std::string back = layout::text(getElement(), "backtarget");
    // A layout that names no back target leaves the screen standing, with only the popup closed.
    if (back.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(back), nullptr);
}
