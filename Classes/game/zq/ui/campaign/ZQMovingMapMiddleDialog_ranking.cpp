// The world map's friends and its ranking popup: the social friends' folding icons on their
// zones, the popup's tabs and rows, the player's own row, the PVP reward tables, the long touches
// on cards and the countdown to the period's reset.

#include "game/zq/ui/campaign/ZQMovingMapMiddleDialog.h"

#include <cstdlib>

#include <tinyxml.h>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/CampaignCardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseFoldingListSprite.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/MapSprite.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"

namespace {

using screenkit::child;
using worldmapranking::Category;

constexpr const char* kRankingLayout = "ZQ/en/xml/ZQBattleMap_LankingsList.xml";
constexpr const char* kFriendInfoLayout = "ZQCommon_FriendInfo.xml";
constexpr const char* kPopup = "ZQDefualtPopup.xml";
constexpr const char* kCardTouchMask = "ZQ/Image/ZQ_CharFrame_Type_Red.png";

constexpr int kMap = 200;
constexpr int kMarkerGroupStep = 1000;
constexpr int kFriendGroup = 2000;
constexpr int kFirstFriendList = 200;
constexpr int kTouchBegan = 1;
constexpr int kLongTouch = 3;

// The popup.
constexpr int kTabGroup = 21000;
constexpr int kList = 40000;
constexpr int kPlayerPart = 1000;
constexpr int kRewardPart = 2000;
constexpr int kCardPart = 1000;
constexpr int kCountdownLabel = 300;
constexpr int kCountdownPicture = 204;
constexpr int kRowButton = 105;
// A negative number cannot clash with a row's index. It also reaches the row button of the
// player's own panel, where the popup's handler ignores it.
constexpr int kOwnRow = -1;
// A reward card's touch id is its card id times this.
constexpr int kRewardCardStep = 10000;
constexpr int kRankOption = 1;
constexpr short kRankRows = 10;
constexpr float kCardLongTouchSeconds = 0.4f;
constexpr float kCountdownSeconds = 1.0f;
// Kinds 3 and 4 show only the week and day tabs: those move one place left.
constexpr int kPvpKinds[] = {3, 4};

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// An empty text gives 0, so a description value the server did not send counts as zero in the sums
// below.
int number(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Turns a row's three values into the sentence for the category's code. The values travel as texts
// and become numbers here; a code without a description gives an empty string.
std::string description(int code, const std::string (&values)[3]) {
    const int d1 = number(values[0]);
    const int d2 = number(values[1]);
    const int d3 = number(values[2]);
    const ZQMapInfoData* maps = game().getZQMapInfoData();
    using worldmapranking::Description;
    switch (worldmapranking::descriptionOf(code)) {
        case Description::ClearedMaps:
            // The value serves twice, as the key of the map whose name is shown and as the source
            // of the count: 10 names map 10 and counts 6, while 0 counts 0.
            return SafeFormat::format(screenkit::text("strRankingDescription1"), maps->getBattleMapInfobyKey(d1).name,
                                      d1 < 1 ? 0 : d1 - 4);
        case Description::ClearedMapsSpan:
            // A span compares two states: with 12 and 20 the text names map 20 and counts 8.
            return SafeFormat::format(screenkit::text("strRankingDescription1"), maps->getBattleMapInfobyKey(d2).name,
                                      d2 - d1);
        case Description::Count:
            return SafeFormat::format(screenkit::text("strRankingDescription2_2"), d1);
        case Description::Achievements:
            return SafeFormat::format(screenkit::text("strRankingDescription3_2"), d1);
        case Description::AchievementsSpan:
            return SafeFormat::format(screenkit::text("strRankingDescription3_2"), d2 - d1);
        case Description::Pvp:
            // The first number is the sum of the first two values, which then follow one by one:
            // 7, 3 and 5 are passed as 10, 7, 3, 5.
            return SafeFormat::format(screenkit::text("strRankingDescription4"), d1 + d2, d1, d2, d3);
        case Description::None:
            break;
    }
    return std::string();
}

// Picture tag of node shows item index of its "srcArray", the locale folder put in.
void showLocalisedArrayPicture(const engine::Node* node, int tag, int index) {
    auto* picture = child<BaseSprite>(node, tag);
    std::string file;
    // An index for which the array gives no string leaves the picture as it was.
    if (!picture || !StringManager::getStringManager()->getStringByIndex(
                        layout::text(picture->getElement(), "srcArray"), file, index))
        return;
    picture->initWithFile(LayoutManager::getLayoutManager()->convertFolderToCurLocale(file));
}

// Makes the card's frame report touches to targetSpriteSNSListCallback. The id given here comes
// back as that method's id and is all it has to find the card by, so the number ranges of rows,
// rewards and the own panel must stay apart.
void armCard(engine::Node* cardPart, int id, ZQMovingMapMiddleDialog* screen) {
    auto* frame = child<TargetingSprite>(cardPart, 202);
    if (!frame) return;
    frame->setData(id, kCardTouchMask, screen, &ZQMovingMapMiddleDialog::targetSpriteSNSListCallback);
    frame->SetTouchDuration(kCardLongTouchSeconds);
}

}  // namespace

// ---- Friends on the map ----------------------------------------------------------------------

void ZQMovingMapMiddleDialog::placeFriendIcons() {
    // Goes through the marker groups and their folding lists, picks for each list the friends
    // whose map lies in its zone, and fills the slots from the front. It reads m_vecFriendsOnMap,
    // which must be filled before the call.
    MapSprite* map = child<MapSprite>(this, kMap);
    if (!map) return;
    const ZQMapInfoData* maps = game().getZQMapInfoData();
    // The number of children is only an upper limit for the tags to try: five children mean the
    // tags 1000 to 5000, and those without a friend group are passed over.
    const int groups = static_cast<int>(map->children().size());
    for (int g = 1; g <= groups; ++g) {
        engine::Node* markers = map->childByTag(g * kMarkerGroupStep);
        engine::Node* icons = markers ? markers->childByTag(kFriendGroup) : nullptr;
        if (!icons) continue;
        const int lists = static_cast<int>(icons->children().size());
        for (int i = 0; i < lists; ++i) {
            auto* list = child<BaseFoldingListSprite>(icons, kFirstFriendList + i);
            if (!list) continue;
            // A list without a zone in its "name" reads as -1 and stays unused.
            const int zone = layout::integer(list->getElement(), "name", -1);
            if (zone < 0) continue;
            // These pointers reach into m_vecFriendsOnMap, so that vector must not change while
            // the icons are being placed.
            std::vector<const _ST_SNSFRIENDONMAP*> here;
            for (const _ST_SNSFRIENDONMAP& person : m_vecFriendsOnMap) {
                // A map the table does not hold stands in no zone.
                const _ST_BATTLEMAP_INFO& record = maps->getBattleMapInfobyKey(person.mapId);
                if (record.mapId == person.mapId && record.zoneNumber == zone) here.push_back(&person);
            }
            // The number of icons shown can be smaller than the number of friends here; the slots
            // beyond it are not filled with friends.
            const int shown = worldmapranking::shownIcons(static_cast<int>(here.size()));
            const TargetingCallback report(this, &ZQMovingMapMiddleDialog::targerSpriteSNSCallback);
            for (int slot = 0; slot < shown; ++slot)
                list->setData(here[static_cast<std::size_t>(slot)]->rank, slot,
                              here[static_cast<std::size_t>(slot)]->pictureUrl, report);
            const int closing = worldmapranking::closingSlot(static_cast<int>(here.size()));
            // The closing slot carries -1 and no picture instead of a friend's rank.
            if (closing >= 0) list->setData(-1, closing, std::string(), report);
            // A zone without friends does not have its list switched on.
            if (shown > 0) list->setConditionalVisible(true);
            engine::trace::emit("world_map_friend_icons", {{"zone", zone},
                                                           {"friends", static_cast<int>(here.size())},
                                                           {"shown", shown},
                                                           {"closing", closing}});
        }
    }
}

// Opens the ranking on the first touch event only, and not while a popup is on top. The id is not
// used, so each friend icon leads to the same ranking in its starting category.
bool ZQMovingMapMiddleDialog::targerSpriteSNSCallback(int event, int, float, float) {
    if (event != kTouchBegan) return false;
    if (LayoutManager::getLayoutManager()->getTopPopupDialog()) return false;
    openRankingPopup(false);
    return true;
}

// ---- The ranking popup -----------------------------------------------------------------------

PopupDialog* ZQMovingMapMiddleDialog::rankingPopup() const {
    return m_ranking.get();
}

void ZQMovingMapMiddleDialog::openRankingPopup(bool fromPanel) {
    // Category, rows and countdown are cleared before the popup opens, so that nothing of an
    // earlier visit is drawn while the first answer is on its way.
    m_category = Category{};
    m_vecRanking.clear();
    stopResetCountdown();
    if (fromPanel) LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    // The reference is weak and doubles as the sign that the popup is open: the reply, the list
    // drawing and the card touches all test it first.
    m_ranking.reset(screenkit::openPopup(
        this, screenkit::PopupDescription(kRankingLayout)
                  .withHandler(engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuRankingPopupCallback))));
    // Sets the tabs and an empty list for the starting category; the rows follow when askRanking's
    // answer calls updateMenu again.
    updateMenu();
    askRanking();
}

void ZQMovingMapMiddleDialog::askRanking() {
    // The loading popup goes on the second floor, above the ranking popup on the first, so that it
    // can be removed alone when the answer comes.
    LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(this, this, PRIORITY_2NDFLOOR);
    const int code = m_category.code();
    engine::trace::emit("world_ranking_asked", {{"code", code}});
    NetworkManager::getNetworkManager()->req_get_ranks_type(
        this, httpreply_selector(ZQMovingMapMiddleDialog::res_snsfriendrankinglist_get),
        game().getZQUserCommonData()->GetPlayerUniqueNumber(), code, kRankOption, 0, kRankRows);
}

void ZQMovingMapMiddleDialog::stopResetCountdown() {
    // Clearing the number together with the timer keeps a later category without a reset time from
    // carrying over the old count.
    m_nResetCountdown = 0;
    unschedule(&ZQMovingMapMiddleDialog::schedule_ResetTimeTimer);
}

void ZQMovingMapMiddleDialog::menuRankingPopupCallback(engine::Ref* sender) {
    // The screen may be replaced further down, so this reference keeps it alive until the handler
    // returns.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int tag = screenkit::tagOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Tabs and row buttons share this handler and are told apart by the thousands of the tag:
    // 21110 gives 21 and is tab 110, while 7 gives 0 and is row 7. The button of the player's own
    // panel carries -1, which the range check below turns away.
    if (tag / 1000 != kTabGroup / 1000) {
        // A row's button carries its row.
        if (tag < 0 || tag >= static_cast<int>(m_vecRanking.size())) return;
        const int player = m_vecRanking[static_cast<std::size_t>(tag)].playerUniqueNumber;
        engine::trace::emit("world_ranking_row_pressed", {{"row", tag}, {"player", player}});
        // The countdown and the popup are ended before the middle layout changes, since both
        // belong to this screen.
        stopResetCountdown();
        layouts->removePriorityPopupDialog(this, PRIORITY_1STFLOOR);
        // The profile screen receives the player's number, a colon and the layout to come back to;
        // for player 42 the text starts with "42:ZQ/en/xml/".
        const std::string parameter = SafeFormat::format("%d:ZQ/en/xml/ZQBattleMap_MiddleDialog.xml", player);
        layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kFriendInfoLayout),
                                            parameter.c_str());
        return;
    }
    const int tab = tag % 1000;
    if (tab == worldmapranking::kCloseTab) {
        stopResetCountdown();
        m_vecRanking.clear();
        layouts->removePriorityPopupDialog(this, PRIORITY_1STFLOOR);
        // Dropping the reference makes an answer that is still travelling end early in
        // res_snsfriendrankinglist_get.
        m_ranking.reset();
        engine::trace::emit("world_ranking_closed");
        return;
    }
    // The tab is tried on a copy. When applyTab refuses it, the current category, its rows and its
    // countdown all stay untouched and no request goes out.
    Category next = m_category;
    if (!worldmapranking::applyTab(next, tab)) return;
    m_vecRanking.clear();
    // This test must come before the assignment below, because it asks whether the category being
    // left has a running countdown.
    if (worldmapranking::countdownRuns(m_category)) stopResetCountdown();
    m_category = next;
    engine::trace::emit("world_ranking_tab", {{"tab", tab}, {"code", m_category.code()}});
    askRanking();
}

// The popup's button carries kRankingAgain to menuPopupCallback. It stands on the second floor, so
// the ranking popup below stays open during the retry.
void ZQMovingMapMiddleDialog::openRankingRetry(const std::string& text) {
    screenkit::openPopup(this, screenkit::PopupDescription(kPopup)
                                   .onFloor(PRIORITY_2NDFLOOR)
                                   .withText(text)
                                   .withButton(105, kRankingAgain)
                                   .withHandler(engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuPopupCallback))
                                   .withErrorSound());
}

// Judges the answer, reads the rows, numbers them and redraws the popup. The order matters: the
// player's own data first, then the rows, then the ranks, and the list last of all.
void ZQMovingMapMiddleDialog::res_snsfriendrankinglist_get(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_ranks_type")
            .keepingWaitingPopup()
            .onJudged([this](const screenkit::ReplyResult&) {
                // Takes down the loading popup that askRanking opened on this floor; the ranking
                // popup on the first floor is not touched.
                LayoutManager::getLayoutManager()->removePriorityPopupDialog(this, PRIORITY_2NDFLOOR);
            })
            .showingErrorsWith([this](const screenkit::ReplyResult& judged, const std::string& text) {
                // A lost answer is asked for again; a refusal only closes, above the popup either way.
                if (judged.outcome != replycheck::Outcome::Usable) return openRankingRetry(text);
                screenkit::openPopup(this, screenkit::PopupDescription(kPopup)
                                               .onFloor(PRIORITY_2NDFLOOR)
                                               .withText(text)
                                               .withButton(105, kClose)
                                               .withHandler(engine::MenuCallback(
                                                   this, &ZQMovingMapMiddleDialog::menuPopupCallback))
                                               .withErrorSound());
            })
            .run(this, reply);
    if (!result.ok()) return;
    // The popup may have been closed while the answer travelled.
    if (!rankingPopup()) return;
    // Kept in a member because ownRankingRow reads it when the player is not among the listed
    // rows; it has to be set before sortRankingListNDrawMyRank runs.
    m_myInfo = JsonRead::member(result.value, "myinfo");
    m_vecRanking.clear();
    for (const Json::Value& element : JsonRead::array(result.value, "list")) {
        // Entries that are not objects are left out, so the row numbers follow the rows kept here
        // and not the positions in the server's list.
        if (element.isObject()) m_vecRanking.push_back(readRankingRow(element));
    }
    sortRankingListNDrawMyRank();
    // A countdown starts only for a category that shows one and only when the answer names the
    // seconds left; otherwise the number stays as it was.
    if (worldmapranking::countdownShows(m_category) && JsonRead::has(result.value, "second")) {
        m_nResetCountdown = JsonRead::int64(result.value, "second");
        // Removing the timer before setting it again keeps a second answer from making the count
        // run twice as fast.
        unschedule(&ZQMovingMapMiddleDialog::schedule_ResetTimeTimer);
        schedule(&ZQMovingMapMiddleDialog::schedule_ResetTimeTimer, kCountdownSeconds);
    }
    // Called after the ranks are set, since the list draws its cells from the finished
    // m_vecRanking.
    updateMenu();
    engine::trace::emit("world_ranking_list", {{"code", m_category.code()},
                                         {"rows", static_cast<int>(m_vecRanking.size())},
                                         {"shown", LayoutManager::getLayoutManager()->getListView1()
                                                       ? LayoutManager::getLayoutManager()->getListView1()->getRows()
                                                       : 0},
                                         {"countdown", m_nResetCountdown}});
}

// Turns one element of the answer into a row and decides what of the person may be shown. The name
// follows nameShown, the picture has its own rule below, and both depend on whether the player
// knows this user as a social friend.
_ST_SNSFRIENDRANKING ZQMovingMapMiddleDialog::readRankingRow(const Json::Value& element) const {
    _ST_SNSFRIENDRANKING row;
    row.userId = JsonRead::text(element, "wstrUserUID");
    const bool socialFriend = game().getZQUserCommonData()->GetMapSNSFriendOnGame(row.userId) != 0;
    switch (worldmapranking::nameShown(element, socialFriend)) {
        case worldmapranking::NameShown::Guest:
            row.displayName = screenkit::text("strGuestText");
            break;
        case worldmapranking::NameShown::UserName:
            row.displayName = JsonRead::text(element, "wstrUserName");
            break;
        case worldmapranking::NameShown::Secret:
            row.displayName = screenkit::text("strSecretText");
            break;
        case worldmapranking::NameShown::Nothing:
            break;
    }
    // A picture needs a login type other than 0, and then either the user's consent (1) or a
    // social friendship. A friend without consent is shown, a stranger without it is not, and a
    // login type of 0 hides the picture even for a friend.
    const bool shownOpenly = JsonRead::int16(element, "ssLoginType") != 0 &&
                             (JsonRead::integer(element, "ucUserPictureOpen") == 1 || socialFriend);
    if (shownOpenly && JsonRead::has(element, "wstrUserURL")) row.pictureUrl = JsonRead::text(element, "wstrUserURL");
    row.rankValue = JsonRead::integer(element, "slRankData");
    row.descriptions[0] = SafeFormat::format("%d", JsonRead::integer(element, "slDescriptionData1"));
    // The second and third values are written only when they were sent; a missing one keeps the
    // row's default instead of becoming the text "0".
    if (JsonRead::has(element, "slDescriptionData2"))
        row.descriptions[1] = SafeFormat::format("%d", JsonRead::integer(element, "slDescriptionData2"));
    if (JsonRead::has(element, "slDescriptionData3"))
        row.descriptions[2] = SafeFormat::format("%d", JsonRead::integer(element, "slDescriptionData3"));
    row.playerUniqueNumber = JsonRead::integer(element, "slPlayerUniqueNumber");
    row.exp = JsonRead::integer(element, "slExp");
    row.nickname = JsonRead::text(element, "wstrNickName");
    row.cardId = JsonRead::integer(element, "slAvatarXmlUnique");
    row.cardExp = JsonRead::integer(element, "slAvatarExp");
    row.cardOverLevel = JsonRead::uint8(element, "ucOverLevelAvatar");
    row.skillOverLevel = JsonRead::uint8(element, "ucOverLevelSkill");
    return row;
}

// Finds the player's leader for the current category: the codes of PVP look in the active PVP
// deck, the others in the normal one. Without a valid deck or a card in its first place the result
// is an empty card.
_ST_AVATAR ZQMovingMapMiddleDialog::ownLeaderCard() const {
    const ZQUserCommonData* profile = game().getZQUserCommonData();
    const bool pvp = worldmapranking::usesPvpParty(m_category.code());
    const int deck = pvp ? profile->GetActivatedPVPDeckIndex() : profile->GetActivatedDeckIndex();
    // Decks count from 1 to 3 but the party arrays from 0, so deck 2 reads index 1. The check
    // keeps any other number from reaching past the arrays.
    if (deck < 1 || deck > 3) return _ST_AVATAR();
    for (const _ST_AVATAR& card : profile->GetMapCard()) {
        // Each card stores its place in each deck, and place 1 is the leader's.
        const std::uint8_t slot = pvp ? card.pvpParty[deck - 1] : card.pveParty[deck - 1];
        if (slot == 1) return card;
    }
    return _ST_AVATAR();
}

// Builds a row for the player from the local profile, for a ranking that does not list them. Only
// the description values come from the server, out of m_myInfo.
_ST_SNSFRIENDRANKING ZQMovingMapMiddleDialog::ownRankingRow() const {
    const ZQUserCommonData* profile = game().getZQUserCommonData();
    _ST_SNSFRIENDRANKING row;
    const _ST_AVATAR leader = ownLeaderCard();
    row.cardId = leader.cardId;
    row.cardExp = leader.exp;
    row.cardOverLevel = leader.overLevel;
    row.skillOverLevel = leader.overSkill;
    row.pictureUrl = profile->GetSNSURL();
    row.displayName = profile->GetSNSName();
    row.nickname = profile->GetNickName();
    row.exp = profile->GetPVEExp();
    row.playerUniqueNumber = profile->GetPlayerUniqueNumber();
    int index = 0;
    for (const char* key : worldmapranking::ownValueKeys(m_category.code())) {
        if (m_myInfo.isObject() && JsonRead::has(m_myInfo, key))
            row.descriptions[index] = SafeFormat::format("%d", JsonRead::integer(m_myInfo, key));
        // The index moves on even when a key is missing, so that each later value still lands in
        // its own place: without the first key, the second value still goes to descriptions[1].
        ++index;
    }
    return row;
}

void ZQMovingMapMiddleDialog::sortRankingListNDrawMyRank() {
    // The numbering has to come first, as the rank drawn in the own panel is read from the row it
    // changes.
    worldmapranking::numberRows(m_vecRanking);
    PopupDialog* popup = rankingPopup();
    engine::Node* panel = popup ? popup->childByTag(kPlayerPart) : nullptr;
    const int me = game().getZQUserCommonData()->GetPlayerUniqueNumber();
    for (const _ST_SNSFRIENDRANKING& row : m_vecRanking) {
        if (row.playerUniqueNumber != me) continue;
        drawUserData(panel, kOwnRow, row);
        // When the server listed the player, that row is drawn as it is, with the shared rank it
        // was given.
        engine::trace::emit("world_ranking_my_row", {{"rank", row.rank}, {"listed", true}});
        return;
    }
    _ST_SNSFRIENDRANKING own = ownRankingRow();
    // Rank 0 stands for "not ranked"; drawUserData then shows the text for nothing in place of a
    // number.
    own.rank = 0;
    drawUserData(panel, kOwnRow, own);
    engine::trace::emit("world_ranking_my_row", {{"rank", 0}, {"listed", false}, {"card", own.cardId}});
}

// Brings the popup in line with m_category and m_vecRanking: tabs, countdown and list. It changes
// neither of the two, so it can be called again at any time while the popup is open.
void ZQMovingMapMiddleDialog::updateMenu() {
    PopupDialog* popup = rankingPopup();
    if (!popup) return;
    engine::Node* tabs = popup->childByTag(kTabGroup);
    for (const worldmapranking::TabState& state : worldmapranking::tabStates(m_category)) {
        auto* button = child<BaseButton>(tabs, state.tab);
        if (!button) continue;
        button->setVisible(state.visible);
        // The selected tab is disabled, so pressing it cannot send the same request again.
        if (engine::MenuItem* item = button->getMenuItem()) item->setEnabled(!state.selected);
    }
    // The week and day tabs of the PVP kinds stand where all-time and week stand otherwise.
    const bool pvpKind = m_category.kind == kPvpKinds[0] || m_category.kind == kPvpKinds[1];
    for (const int tab : {111, 112}) {
        auto* button = child<BaseButton>(tabs, tab);
        if (!button) continue;
        // For a PVP kind tab 111 takes the x of 110 and tab 112 that of 111; for the other kinds
        // each takes its own. Only x changes, the height stays.
        const int place = pvpKind ? tab - 1 : tab;
        // Each tab's own laid-out place, so that the move is undone for the other kinds.
        if (auto* holder = child<BaseButton>(tabs, place))
            button->setPosition(holder->getElementPosition().x, button->position().y);
    }
    const bool countdown = worldmapranking::countdownShows(m_category);
    screenkit::showChild(popup, kCountdownLabel, countdown);
    screenkit::showChild(popup, kCountdownPicture, countdown);

    const int code = m_category.code();
    int rows = static_cast<int>(m_vecRanking.size());
    // The two reward categories take their row count from the XML table, whatever number of
    // players the answer held.
    if (code == worldmapranking::kWeekRewards || code == worldmapranking::kDayRewards)
        rows = worldmapranking::rewardRows(rewardTable());
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) {
        // The count must be set before the list is reset and drawn, or it would be built for the
        // rows of the previous category.
        list->setRows(rows);
        list->resetBaseListView();
        list->dovisit(kList, 0);
        list->setClickEnable(false);
    }
}

// Gives the root of the week or day table by the current code, and null for any other code or a
// table that was not loaded or has a parse error.
const TiXmlElement* ZQMovingMapMiddleDialog::rewardTable() const {
    const TiXmlDocument* document = m_category.code() == worldmapranking::kWeekRewards ? m_pRewardWeek.get()
                                    : m_category.code() == worldmapranking::kDayRewards ? m_pRewardDay.get()
                                                                                          : nullptr;
    return document && !document->Error() ? document->FirstChildElement("ZQ_RankingReward") : nullptr;
}

void ZQMovingMapMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || !rankingPopup()) return;
    const int code = m_category.code();
    // The same list serves both kinds of content, so the code decides whether a cell shows a
    // reward or a player.
    if (code == worldmapranking::kWeekRewards || code == worldmapranking::kDayRewards) {
        drawRewardData(cell, row);
        return;
    }
    // The row is checked against the current vector, which is emptied on each change of tab.
    if (row < 0 || row >= static_cast<int>(m_vecRanking.size())) return;
    drawUserData(cell->childByTag(kPlayerPart), row, m_vecRanking[static_cast<std::size_t>(row)]);
}

// Draws the list's rows and the player's own panel alike. The row number is used only for the
// card's touch id and the button's tag; what is shown comes from the player record and the current
// category.
void ZQMovingMapMiddleDialog::drawUserData(engine::Node* part, int row, const _ST_SNSFRIENDRANKING& player) {
    if (!part) return;
    part->setVisible(true);
    part->setColor(engine::Color3B{160, 200, 160});
    const bool ranked = player.rank != 0;
    // Labels 300 and 305 exclude each other, and both are set on each call, so a part drawn again
    // for another player does not keep the old one.
    screenkit::showChild(part, 300, ranked);
    screenkit::showChild(part, 305, !ranked);
    if (ranked) {
        screenkit::setChildText(part, 300, SafeFormat::format("%d", player.rank));
    } else {
        screenkit::setChildText(part, 305, screenkit::text("strNothingText"));
    }
    screenkit::setChildText(part, 304, screenkit::text("strRankingText"));
    if (engine::Node* card = part->childByTag(kCardPart)) {
        static_cast<void>(CampaignCardFace::draw(card, player.cardId, {201, 202, 203}, false));
        armCard(card, row, this);
        // The over-level appears from 1 on, as in "+3"; at 0 a single space takes the place of an
        // earlier text.
        screenkit::setChildText(card, 330, player.cardOverLevel >= 1 ? SafeFormat::format("+%d", player.cardOverLevel)
                                                                     : std::string(" "));
    }
    // Without an address the picture stays as it is. That includes people whose picture
    // readRankingRow held back.
    if (!player.pictureUrl.empty()) {
        if (auto* picture = child<BaseSprite>(part, 202))
            picture->initWithDownloadedFileOrURL(player.pictureUrl.c_str(), "ZQ/Image/avatar/ZQ_a0.png");
    }
    const int level = game().getZQPlayerData()->getPlayerLevelbyEXP(player.exp);
    screenkit::setChildText(part, 301, SafeFormat::format("%d  %s", level, player.nickname));
    // The label is left alone when there is no name, which is the case for NameShown::Nothing.
    if (!player.displayName.empty()) screenkit::setChildText(part, 302, player.displayName);
    screenkit::setChildText(part, 303, description(m_category.code(), player.descriptions));
    // This tag is what menuRankingPopupCallback reads back to find the player in m_vecRanking.
    if (auto* button = child<BaseButton>(part, kRowButton)) button->setTagCCMenuItem(row);
}

void ZQMovingMapMiddleDialog::drawRewardData(DefaultDialog* cell, int row) {
    const TiXmlElement* reward = worldmapranking::rewardRow(rewardTable(), row);
    // A row without an entry in the table, or past its count, leaves the cell unchanged.
    if (!reward || row >= worldmapranking::rewardRows(rewardTable())) return;
    // A cell holds a player part and a reward part; one is hidden and the other shown.
    screenkit::showChild(cell, kPlayerPart, false);
    engine::Node* part = cell->childByTag(kRewardPart);
    if (!part) return;
    part->setVisible(true);
    screenkit::showArrayPicture(part, 201, row);
    screenkit::showArrayPicture(part, 203, row);
    if (auto* mirrored = child<UnitSprite>(part, 203)) {
        mirrored->setFlipX(true);
        // The mirrored picture is for the first row alone; the others hide it after it was set.
        mirrored->setVisible(row == 0);
    }
    showLocalisedArrayPicture(part, 202, row);
    if (layout::integer(reward, "id", 0) == 3) {
        // For a reward with id 3 the field "count" holds the id of a card and not a number of
        // pieces, so the card's face is drawn. Other rewards show the picture named in "src".
        const int cardId = layout::integer(reward, "count", 0);
        if (cardId >= 1) {
            if (engine::Node* card = part->childByTag(kCardPart)) {
                static_cast<void>(CampaignCardFace::draw(card, cardId, {201, 202, 203}, false));
                // The factor lifts the id out of the range of row numbers: card 321 is armed as
                // 3210000, which the touch handler divides back to 321.
                armCard(card, cardId * kRewardCardStep, this);
            }
        }
    } else if (auto* picture = child<BaseSprite>(part, 204)) {
        picture->initWithFile(layout::text(reward, "src"));
    }
    screenkit::setChildText(part, 300, layout::text(reward, "description2"));
}

bool ZQMovingMapMiddleDialog::targetSpriteSNSListCallback(int event, int id, float, float) {
    if (event != kLongTouch) return false;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    PopupDialog* popup = rankingPopup();
    // Touches count only while the ranking is the current popup, so a card cannot be opened
    // through a message or loading popup above it.
    if (!popup || layouts->getCurrentPopupDialog() != popup) return false;
    _ST_AVATAR card;
    if (id == kOwnRow) {
        card = ownLeaderCard();
    } else if (id > kRewardCardStep) {
        // A reward card is known by its id alone; its experience and over-levels stay at the
        // defaults of an empty card.
        card.cardId = id / kRewardCardStep;
    } else if (id >= 0 && id < static_cast<int>(m_vecRanking.size())) {
        // A listed player's card is rebuilt from the values the server sent, so the info shows
        // that player's levels and not those of a card the player owns.
        const _ST_SNSFRIENDRANKING& row = m_vecRanking[static_cast<std::size_t>(id)];
        card.cardId = row.cardId;
        card.exp = row.cardExp;
        card.overLevel = row.cardOverLevel;
        card.overSkill = row.skillOverLevel;
    } else {
        return false;
    }
    engine::trace::emit("world_ranking_card_touched", {{"id", id}, {"card", card.cardId}});
    screenkit::CardPicker::showCardInfoByKind(this, card, nullptr);
    return true;
}

void ZQMovingMapMiddleDialog::schedule_ResetTimeTimer(float) {
    // The count goes down before it is shown, so an answer of 3600 seconds first appears as 3599,
    // one second after it arrived. The label is written only while at least one second is left.
    --m_nResetCountdown;
    PopupDialog* popup = rankingPopup();
    if (!popup || !popup->childByTag(kCountdownLabel) || m_nResetCountdown < 1) return;
    screenkit::setChildText(popup, kCountdownLabel,
                            worldmapranking::countdownText(m_nResetCountdown, screenkit::text("strDayText"),
                                                           screenkit::text("strHrText"), screenkit::text("strMinText")));
}
