/*
 * Shows a paged list of candidates for the fifth team slot and handles what follows a touch on
 * one. Paging goes from askPage() to res_loadfriendlist(), which stores the entries, page number
 * and more flag both here and in the team data before showList() redraws. Drawing and touching
 * translate a row through the same ReinforcementList::rowAt() call, so both rely on m_nShownPage,
 * m_bMore and m_vecShown describing one and the same reply. m_paging runs ahead of them while a
 * request is pending. A touched entry leads either to choose() or to offerHelp(), and the help
 * path works on the m_nChosenNumber and m_strChosenPlatformId noted at the touch.
 */
#include "game/zq/ui/campaign/ZQBattleSelectReinforcementMiddleDialog.h"

#include <algorithm>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/CampaignCardFace.h"
#include "game/zq/ui/campaign/ReinforcementList.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/CCKakao.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"

namespace {

using screenkit::child;

// A cell holds both an entry box and a page-turn box under these tags; a draw shows one and hides
// the other.
constexpr int kEntryBox = 1000;
constexpr int kPageBox = 2000;
constexpr int kBadgeBox = 3000;
constexpr int kFaceTouch = 202;
constexpr float kFaceTouchSeconds = 0.4f;
constexpr int kRankingZone = 1001;
constexpr int kGuideNewestMap = 5;
constexpr int kListGuide = 10003;
// Compared with two different login types: that of the touched entry and the player's own
// "LoginType" setting.
constexpr int kPlatformAccount = 3;
constexpr int kSkillLevelOfABorrowedCard = 5;
// Friend-member flags of team member 4.
constexpr int kRecommendedMember = 0;
constexpr int kFriendMember = 1;
constexpr int kSystemMember = 2;
constexpr int kMessageKind = 3;
// Reply codes of the push request that get a text of their own in res_help_push_send().
constexpr std::int64_t kPushRefused = 14510;
constexpr std::int64_t kPushUnknownPlayer = 14520;
const engine::Color3B kGrey{100, 100, 100};

// Needs a GameContext that already holds its user data, since the pointer is dereferenced at once.
ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// A tag the layout lacks is passed over, so cells with fewer widgets can be tinted too.
void tint(engine::Node* node, int tag) {
    if (engine::Node* widget = child<engine::Node>(node, tag)) widget->setColor(kGrey);
}

}  // namespace

DefaultDialog* ZQBattleSelectReinforcementMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleSelectReinforcementMiddleDialog(std::move(args)));
}

// Builds the lookup of platform friends once, so later changes to the common data's friend list do
// not reach this screen. Friends with inGameState 0 or no id are left out, and of two records with
// one id the later wins. The list starts with 0 rows until showList() knows the real number.
// Friend points come from the team data because a return to this screen may show the stored list
// without a reply to read them from.
ZQBattleSelectReinforcementMiddleDialog::ZQBattleSelectReinforcementMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData& data = game();
    for (const _ST_SNSFRIENDONGAME& f : data.getZQUserCommonData()->GetListSNSFriendOnGame())
        if (f.inGameState != 0 && !f.userId.empty()) m_platformFriends[f.userId] = f;
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    m_nFriendPoints = data.getZQTeamData()->getGetFriendPoint();
}

// Opens the screen from stored state if there is some. The page number is restored before the list
// is looked at, because both the redraw and a new request depend on it. A stored list that is
// empty counts as none, so in that case the server is asked.
void ZQBattleSelectReinforcementMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSelectFriend", false);
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    // Entered from the ranking zone, the back button has to lead to that zone's own screen, so the
    // layout's back target is replaced.
    if (maps->getBattleZoneInfobyKey(maps->getCurBattleZoneNum()).zoneNumber == kRankingZone && getElement())
        getElement()->SetAttribute("backtarget", "ZQBattle_RankingzoneMiddleDialog.xml");
    ZQTeamData* team = data.getZQTeamData();
    // A negative stored page becomes 0, so -1 opens the first page.
    m_nShownPage = std::max(team->getCurViewPage(), 0);
    m_paging = pagingAt(m_nShownPage);
    m_vecShown = team->GetReinforcementList();
    if (!m_vecShown.empty()) {
        // Coming back: the list as it was left, without asking again.
        m_bMore = team->getListDown() != 0;
        showList();
        return;
    }
    askPage(true);
}

// Asks for the page m_paging stands on, which need not be the page on display. The last two
// arguments are opposites: 0 and 1 for the opening request, 1 and 0 for a page turn or a step
// back. The waiting popup opens before the request is sent.
void ZQBattleSelectReinforcementMiddleDialog::askPage(bool first) {
    screenkit::ReplyLadder::openWaitingPopup(this);
    ZQUserCommonData* common = game().getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_loadfriendlist(
        this, httpreply_selector(ZQBattleSelectReinforcementMiddleDialog::res_loadfriendlist),
        common->GetPlayerUniqueNumber(), static_cast<int>(m_paging.start()), m_paging.askCount(),
        ReinforcementList::kFriend, first ? 0 : 1, first ? 1 : 0);
}

// Takes over a page in a fixed order: judge the reply, update the friend counts, deal with an
// empty page, read the entries, store them, redraw. Nothing the rows are read by changes until the
// reply has proved usable and not empty beyond the first page.
void ZQBattleSelectReinforcementMiddleDialog::res_loadfriendlist(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("getfriendlist")
            .withHandler(engine::MenuCallback(this, &ZQBattleSelectReinforcementMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) {
        // The list stays as it was, and so does the page its rows are read by.
        m_paging = pagingAt(m_nShownPage);
        return;
    }
    const Json::Value& value = result.value;
    ZQUserGameData& data = game();
    ZQUserCommonData* common = data.getZQUserCommonData();
    // Both counts are taken only if the reply carries them, and before the empty-page check, so
    // they are kept even when another page has to be asked for.
    if (JsonRead::has(value, "slPublisherFriendCount"))
        common->SetSNSFriendNow(JsonRead::integer(value, "slPublisherFriendCount"));
    if (JsonRead::has(value, "ssFriendNow")) common->SetFriendNow(JsonRead::int16(value, "ssFriendNow"));

    // A later page that came back empty (friends left meanwhile): the page before it again.
    if (m_paging.stepBackWhenEmpty(JsonRead::array(value, "friend").size())) {
        // The paging has already stepped back here, so adding 1 names the page that was empty: if
        // page 3 came back empty, page() is 2 and the trace says 3.
        engine::trace::emit("reinforcement_page_empty", {{"page", m_paging.page() + 1}});
        askPage(false);
        return;
    }

    // The reader gets what it needs from the game data as callbacks and values. The leader's level
    // is worked out once and captured by value, so the system cards of one reply are all picked
    // for the same level.
    ReinforcementList::Sources sources;
    sources.playsOnPlatform = [this](const std::string& id) { return playsOnPlatform(id); };
    const int level = leaderLevel();
    ZQcardInfoData* cards = data.getZQcardInfoData();
    sources.systemCard = [cards, level] { return cards->GetRandomCard(level); };
    sources.systemName = screenkit::text("strSystemFriend");
    ReinforcementList::Page page = ReinforcementList::read(value, sources);

    ZQTeamData* team = data.getZQTeamData();
    // The points are optional in the reply; without them the earlier value stays. They are set
    // before showList(), because updateCellData() uses them for each entry's points.
    if (page.friendPoints) {
        m_nFriendPoints = *page.friendPoints;
        team->setGetFriendPoint(m_nFriendPoints);
    }
    // From here the fields describe the new page together. page.shown is moved from, so the team
    // data below is filled from m_vecShown.
    m_vecShown = std::move(page.shown);
    m_bMore = page.more;
    m_nShownPage = m_paging.page();
    // List, page and more flag are stored as a set, since updateData() restores all three when the
    // screen is opened again. Storing one without the others would make rowAt() misread the rows.
    team->SetReinforcementList(m_vecShown);
    team->setCurViewPage(m_nShownPage);
    team->setListDown(m_bMore ? 1 : 0);
    showList();
    // The guide is tied to a fresh reply: a list restored by updateData() returns before reaching
    // this point and does not open it.
    if (data.getZQMapInfoData()->getNewMapID() == kGuideNewestMap)
        data.getZQGuideData()->showGuidePopup(
            this, engine::MenuCallback(this, &ZQBattleSelectReinforcementMiddleDialog::menuCallback), this, kListGuide, 0);
}

// Redraws from the current fields, so m_nShownPage, m_bMore and m_vecShown must be set beforehand.
// The row count covers the page-turn rows as well as the entries, and is handed over before the
// visit that draws the cells.
void ZQBattleSelectReinforcementMiddleDialog::showList() {
    const int rows = ReinforcementList::rows(m_nShownPage, m_bMore, m_vecShown.size());
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setListItemRowNumofListview1(rows);
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
    }
    engine::trace::emit("reinforcement_list", {{"page", m_nShownPage},
                                               {"entries", static_cast<int>(m_vecShown.size())},
                                               {"more", m_bMore},
                                               {"rows", rows}});
}

void ZQBattleSelectReinforcementMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    iteratorFriendandDoAction(row, kDraw, cell);
}

// Serves both drawing and choosing, so that a row means the same entry in each. The cell is used
// for drawing only and may be null for kChoose. Rows that match nothing are ignored.
void ZQBattleSelectReinforcementMiddleDialog::iteratorFriendandDoAction(int row, E_LIST_ACTIONTYPE action,
                                                                        DefaultDialog* cell) {
    const ReinforcementList::Row what = ReinforcementList::rowAt(row, m_nShownPage, m_bMore, m_vecShown.size());
    if (what.kind == ReinforcementList::Row::Kind::None) return;
    const bool entry = what.kind == ReinforcementList::Row::Kind::Entry;
    if (action == kDraw) {
        // Both boxes are set on each draw, so the result does not depend on what the cell showed
        // before.
        screenkit::showChild(cell, kEntryBox, entry);
        screenkit::showChild(cell, kPageBox, !entry);
        if (!entry) {
            engine::Node* box = child<engine::Node>(cell, kPageBox);
            // Tags 200 and 202 belong to the previous-page row, 201 and 203 to the next-page row.
            const bool previous = what.kind == ReinforcementList::Row::Kind::Previous;
            screenkit::showChild(box, 200, previous);
            screenkit::showChild(box, 202, previous);
            screenkit::showChild(box, 201, !previous);
            screenkit::showChild(box, 203, !previous);
            return;
        }
        // The index is what.entry and not row, because page-turn rows take up rows without having
        // an entry in m_vecShown.
        const _ST_FRIEND& shown = m_vecShown[static_cast<std::size_t>(what.entry)];
        updateCellData(child<DefaultDialog>(cell, kEntryBox), shown, what.entry, shown.useFlag == 0);
        return;
    }
    if (!entry) return;
    // Only a list whose rows name the screen they lead to chooses.
    const BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    const std::string target = layout::text(list ? list->getCellTemplate() : nullptr, "target");
    if (target.empty()) return;
    // A copy, so the entry stays valid through the layout change or popup that follows even if
    // m_vecShown is replaced.
    const _ST_FRIEND chosen = m_vecShown[static_cast<std::size_t>(what.entry)];
    // Noted for the help path, which runs later from a popup button when only these fields still
    // tell who was touched.
    m_nChosenNumber = chosen.playerUniqueNumber;
    m_strChosenName = chosen.nickName;
    m_strChosenPlatformId = chosen.snsUID;
    const auto platform = m_platformFriends.find(chosen.snsUID);
    // No message goes to a player who blocks them or keeps the information closed.
    if ((chosen.loginType == kPlatformAccount && platform != m_platformFriends.end() && platform->second.messageBlocked) ||
        !chosen.infoOpen)
        m_strChosenPlatformId.clear();
    // A useFlag of 0 means the card is free and joins at once; any other value leads to the offer
    // to call the friend.
    if (chosen.useFlag == 0) {
        choose(chosen, target);
    } else {
        offerHelp(chosen);
    }
}

// Fills one entry's box. index is the position in m_vecShown, handed to the face's touch sprite so
// that a long touch can find the entry again. An entry whose card is not available is drawn in
// grey and its label 304 is left alone.
void ZQBattleSelectReinforcementMiddleDialog::updateCellData(DefaultDialog* box, const _ST_FRIEND& entry, int index,
                                                             bool available) {
    if (!box) return;
    ZQUserGameData& data = game();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    // The level is not sent as such: it is derived from the card's experience with the level table
    // of that card's status record.
    const int level = cards.getCardLevelbyEXP(entry.avatarExp, cards.getZQcardStatusbyID(entry.avatarXmlUnique).levelTable);
    screenkit::setChildText(box, 300, SafeFormat::format("%d", level));
    screenkit::setChildText(box, 301, entry.nickName);
    screenkit::setChildText(box, 302,
                            SafeFormat::format("%d", data.getZQPlayerData()->getPlayerBttleLevelInfobyEXP(entry.pvpExp).level));
    // A card id missing from the card data gives a record with cardId 0 or less; the face and its
    // touch area are then not drawn, while names, levels and points still are.
    const bool known = cards.getZQcardInfobyID(entry.avatarXmlUnique).cardId > 0;
    screenkit::showChild(box, kFaceTouch, known);
    if (known) {
        if (auto* touch = child<TargetingSprite>(box, kFaceTouch)) {
            touch->SetTouchDuration(kFaceTouchSeconds);
            touch->setData(index, layout::text(touch->getElement(), "src"), this,
                           &ZQBattleSelectReinforcementMiddleDialog::targerSpriteCallback);
        }
        CampaignCardFace::draw(box, entry.avatarXmlUnique, CampaignCardFace::Tags{200, 201, 204}, !available);
        // The cast gives %d an int whatever the width of the field. A value of 3 shows as "+3",
        // and 0 clears the label.
        screenkit::setChildText(box, 330,
                                entry.overLevelAvatar != 0 ? SafeFormat::format("+%d", int(entry.overLevelAvatar)) : "");
    }
    // The points depend on the entry, the publisher, the leader's level, the entry's card level
    // and the player's friend points, so they are computed at drawing time and not stored with the
    // entry.
    const int points = ReinforcementList::friendPoints(entry, GameContext::getCtx()->getPublisher(), leaderLevel(),
                                                       level, m_nFriendPoints);
    screenkit::setChildText(box, 303, SafeFormat::format(screenkit::text("BattleSelectUnionText3"), points));
    engine::Node* badges = child<engine::Node>(box, kBadgeBox);
    screenkit::showChild(badges, 201, entry.friendType == ReinforcementList::kRecommended);
    screenkit::showChild(badges, 200, entry.friendType != ReinforcementList::kRecommended);
    // The address can also be the literal word NULL, which counts as no picture just like an empty
    // one.
    if (!entry.userURL.empty() && entry.userURL != "NULL")
        if (auto* picture = child<BaseSprite>(box, 203)) picture->initWithDownloadedFileOrURL(entry.userURL.c_str(), nullptr);
    if (available) {
        screenkit::setChildText(box, 304, screenkit::text("BattleSelectUnionText1"));
    } else {
        box->setColor(kGrey);
        // The picture widgets are tinted one by one in addition to the box itself.
        for (int tag : {200, 201, 203, 204}) tint(box, tag);
    }
}

// Event 3 opens the card and returns false; 1, 2 and 4 return true, and any other event returns
// false without doing anything.
bool ZQBattleSelectReinforcementMiddleDialog::targerSpriteCallback(int event, int index, float, float) {
    if (event == 3) {
        ShowCardInfo(index);
        return false;
    }
    return event == 1 || event == 2 || event == 4;
}

// The index was fixed when the cell was drawn, so it is checked against the list as it is now. The
// card is put together from the entry's own fields, because it belongs to another player.
void ZQBattleSelectReinforcementMiddleDialog::ShowCardInfo(int index) {
    if (index < 0 || index >= static_cast<int>(m_vecShown.size())) return;
    const _ST_FRIEND& entry = m_vecShown[static_cast<std::size_t>(index)];
    _ST_AVATAR card;
    card.cardId = entry.avatarXmlUnique;
    card.exp = entry.avatarExp;
    card.overLevel = entry.overLevelAvatar;
    card.overSkill = entry.overLevelSkill;
    if (card.cardId < 1) return;
    screenkit::CardPicker::showCardInfo(this, card, nullptr);
}

// Turns a press into a page request or a choice. Page turns move m_paging alone; the rows keep
// being read by m_nShownPage until the reply arrives.
void ZQBattleSelectReinforcementMiddleDialog::menuCallback(engine::Ref* sender) {
    const screenkit::CardPicker::Press press = screenkit::CardPicker::pressOf(sender);
    if (press.touch == screenkit::CardPicker::Touch::None) return;
    // A press that closes the card popup is no choice.
    if (LayoutManager::getLayoutManager()->getCardInfoPopup()) return;
    const ReinforcementList::Row what =
        ReinforcementList::rowAt(press.index, m_nShownPage, m_bMore, m_vecShown.size());
    switch (what.kind) {
        case ReinforcementList::Row::Kind::Previous:
            m_paging.previousPage();
            askPage(false);
            return;
        case ReinforcementList::Row::Kind::Next:
            m_paging.nextPage();
            askPage(false);
            return;
        case ReinforcementList::Row::Kind::Entry:
            iteratorFriendandDoAction(press.index, kChoose, nullptr);
            return;
        case ReinforcementList::Row::Kind::None:
            return;
    }
}

// Puts the borrowed card into slot 4 and the entry into the party data, then changes the screen.
// The team data is complete before the layout change, so the screen that opens finds the chosen
// reinforcement in it.
void ZQBattleSelectReinforcementMiddleDialog::choose(const _ST_FRIEND& entry, const std::string& target) {
    _ST_AVATAR card;
    card.uniqueNumber = entry.avatarUniqueNumber;
    card.cardId = entry.avatarXmlUnique;
    card.exp = entry.avatarExp;
    // Both skill levels get the fixed value 5, as the entry brings none to use in their place.
    card.flags[0] = card.flags[1] = kSkillLevelOfABorrowedCard;
    card.overLevel = entry.overLevelAvatar;
    card.overSkill = entry.overLevelSkill;
    // The player number is tested first: 0 gives flag 2 whatever the friend type says. Otherwise a
    // friend gives 1 and any other type gives 0.
    const int flag = entry.playerUniqueNumber == 0                        ? kSystemMember
                     : entry.friendType == ReinforcementList::kFriend ? kFriendMember
                                                                       : kRecommendedMember;
    ZQTeamData* team = game().getZQTeamData();
    team->SetTeamMember(4, card, flag);
    team->SetPartyFriend(entry);
    engine::trace::emit("reinforcement_chosen",
                        {{"player", entry.playerUniqueNumber}, {"card", card.cardId}, {"flag", flag}, {"target", target}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}

// Opens the popup whose buttons lead to ask() by way of menuPopupCallback(). The wording goes by
// the entry's own platform id, whereas ask() goes by m_strChosenPlatformId, which may have been
// emptied at the touch.
void ZQBattleSelectReinforcementMiddleDialog::offerHelp(const _ST_FRIEND& entry) {
    const int loginType = game().getIntValue("LoginType");
    const bool platformFriend = playsOnPlatform(entry.snsUID);
    std::string help;
    // A platform friend of a player with login type 3 gets the text with the nickname. Login type
    // 1, or someone who is no platform friend, gets the general text. In the remaining case help
    // stays empty and the popup keeps the text of its layout.
    if (platformFriend && loginType == kPlatformAccount) {
        help = SafeFormat::format(screenkit::text("strFriendHelpDes1"), entry.nickName);
    } else if (loginType == 1 || !platformFriend) {
        help = screenkit::text("strFriendHelpDes");
    }
    PopupDialog* popup = screenkit::openPopup(
        this, screenkit::PopupDescription("ZQDefualtPopup3.xml")
                  .withHandler(engine::MenuCallback(this, &ZQBattleSelectReinforcementMiddleDialog::menuPopupCallback))
                  .withErrorSound());
    if (popup && !help.empty())
        screenkit::setChildText(popup, 300, SafeFormat::format("%s\n%s", help, screenkit::text("strFriendHelpDes3")));
}

// Handles the buttons of each popup this screen opens. The button id is read before the popup is
// removed, since the sender may go with it, and the popup is removed before acting, so that a new
// popup opened by the action is not the one taken away.
void ZQBattleSelectReinforcementMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds the screen for the length of the call, as removing the popup or changing the scene
    // could release it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    switch (id) {
        case kAsk:
            ask();
            return;
        case kPushRequest:
            screenkit::ReplyLadder::openWaitingPopup(this);
            sendPushRequest();
            return;
        case kSignInAgain: {
            // The stored sign-in is reset before the start scene is created, so that scene no
            // longer finds the old player id and login type.
            GameContext* context = GameContext::getCtx();
            context->setSNSUserData(" ", " ");
            game().setCharValue("PlayerID", "");
            game().setIntValue("LoginType", -1);
            context->CreateScene(kSceneStart);
            context->RunScene();
            return;
        }
        default:
            return;
    }
}

// Picks the way to reach the chosen player: a refusal within the cool time, a push for someone not
// reachable on the platform, or what the publisher's edition offers for a platform friend.
void ZQBattleSelectReinforcementMiddleDialog::ask() {
    ZQUserCommonData* common = game().getZQUserCommonData();
    const int since = static_cast<int>(common->GetSentMessageCoolTime(m_nChosenNumber));
    const int coolTime = common->GetMessageCoolTime();
    // With a cool time of 60 and 40 seconds gone, the popup names 60 and the remaining 20. At
    // exactly 60 the request goes through.
    if (since < coolTime) {
        engine::trace::emit("reinforcement_help", {{"outcome", "cool_time"}, {"seconds", coolTime - since}});
        showPopup("ZQDefualtPopup.xml",
                  SafeFormat::format(screenkit::text("strCheckMessageCoolTime"), coolTime, coolTime - since), kClose);
        return;
    }
    // An id emptied at the touch fails this test too, so a player who blocks messages gets a push
    // and no platform message.
    if (!playsOnPlatform(m_strChosenPlatformId)) {
        screenkit::ReplyLadder::openWaitingPopup(this);
        sendPushRequest();
        return;
    }
    switch (GameContext::getCtx()->getPublisher()) {
        case 1: {
            screenkit::ReplyLadder::openWaitingPopup(this);
            engine::trace::emit("reinforcement_help", {{"outcome", "platform_message"}});
            const std::string text = SafeFormat::format(screenkit::text("strPushPleaseLogin_SNS"), common->GetNickName());
            CCKakao::sharedKKO()->kkoMessage(this, kakaoresult_selector(ZQBattleSelectReinforcementMiddleDialog::res_kakaoMessage),
                                             kMessageKind, m_strChosenPlatformId.c_str(), text.c_str());
            return;
        }
        case 0:
            screenkit::ReplyLadder::openWaitingPopup(this);
            sendPushRequest();
            return;
        default:
            // Other editions have no way to reach a platform friend; nothing waits for an answer.
            engine::trace::emit("reinforcement_help", {{"outcome", "nothing"}});
            return;
    }
}

// Expects the waiting popup to be open already. The cool time starts when the request is sent, not
// when it is answered, so a refused push starts the wait as well.
void ZQBattleSelectReinforcementMiddleDialog::sendPushRequest() {
    ZQUserCommonData* common = game().getZQUserCommonData();
    common->SetSentMessageCoolTime(m_nChosenNumber);
    const std::string& nick = common->GetNickName();
    engine::trace::emit("reinforcement_help", {{"outcome", "push"}, {"target", m_nChosenNumber}});
    NetworkManager::getNetworkManager()->req_help_push_send(
        this, httpreply_selector(ZQBattleSelectReinforcementMiddleDialog::res_help_push_send),
        common->GetPlayerUniqueNumber(), m_nChosenNumber, common->GetSecurityKey(),
        screenkit::text("strPushPleaseLoginTitle"), SafeFormat::format(screenkit::text("strPushPleaseLogin_IOS"), nick),
        SafeFormat::format(screenkit::text("strPushPleaseLogin_Android"), nick), 1);
}

// Ends the wait opened by ask(). On success the cool time starts and the server is told, so a
// second wait begins that res_help_push_send() ends. On failure the code selects both the text and
// what the popup's button does.
void ZQBattleSelectReinforcementMiddleDialog::res_kakaoMessage(bool ok, int code, const char* text) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    engine::trace::emit("reinforcement_platform_message", {{"ok", ok}, {"code", code}});
    ZQUserCommonData* common = game().getZQUserCommonData();
    if (ok) {
        // The server hears of the request too, without sending a push of its own.
        common->SetSentMessageCoolTime(m_nChosenNumber);
        screenkit::ReplyLadder::openWaitingPopup(this);
        // Blank texts and a last argument of 0 distinguish this call from sendPushRequest(), which
        // passes real texts and 1.
        NetworkManager::getNetworkManager()->req_help_push_send(
            this, httpreply_selector(ZQBattleSelectReinforcementMiddleDialog::res_help_push_send),
            common->GetPlayerUniqueNumber(), m_nChosenNumber, common->GetSecurityKey(), " ", " ", " ", 0);
        return;
    }
    // A null text becomes an empty string, so the comparisons below can be made without a check.
    const std::string platformText = text ? text : "";
    std::string key = "SNSMessageFail";
    int buttonId = kClose;
    if (code == -10) {
        key = "SNSSendMessageFail-10";
    } else if (code == -11) {
        key = "SNSSendMessageFail-11";
    } else if (code == -16) {
        key = "strPleaseLoginMessageBlockUser";
        // Here the button sends a push in place of the platform message; that path goes straight
        // to sendPushRequest() and does not pass the cool-time test in ask().
        buttonId = kPushRequest;
    } else if (code == -500 && platformText == screenkit::text("SNSSendFail-500_InvalidReceiver")) {
        // Code -500 covers several failures, told apart by comparing the platform's text with
        // string data. Those strings therefore have to match the platform's wording exactly;
        // otherwise the general failure text is shown.
        key = "SNSSendMessageFail-10";
    } else if (code == -500 && platformText == screenkit::text("SNSSendFail-500_InvalidRequestParameter")) {
        key = "SNSSendFail-500_InvaildRequestParameter_Text";
        buttonId = kSignInAgain;
    }
    showPopup("ZQDefualtPopup.xml", screenkit::text(key), buttonId);
}

// Answers both kinds of request, the real push and the notice after a platform message, so each
// ends with the same success popup.
void ZQBattleSelectReinforcementMiddleDialog::res_help_push_send(CCHttpData* reply) {
    const engine::MenuCallback popups(this, &ZQBattleSelectReinforcementMiddleDialog::menuPopupCallback);
    const screenkit::ReplyResult result = screenkit::ReplyLadder("request_connect")
                                              .withCodeText({kPushRefused, "strPushPleaseLoginError14510", {}, {}})
                                              .withCodeText({kPushUnknownPlayer, "strPushPleaseLoginError14520", {}, {}})
                                              .withHandler(popups)
                                              .run(this, reply);
    if (!result.ok()) return;
    showPopup("ZQDefualtPopup.xml", screenkit::text("strPushPleaseLoginSuccess"), kClose);
}

// buttonId becomes the action of button 105, and menuPopupCallback() receives it as the id to
// switch on.
void ZQBattleSelectReinforcementMiddleDialog::showPopup(const std::string& layout, const std::string& text, int buttonId) {
    screenkit::openPopup(this, screenkit::PopupDescription(layout)
                                   .withText(text)
                                   .withButton(105, buttonId)
                                   .withHandler(engine::MenuCallback(this, &ZQBattleSelectReinforcementMiddleDialog::menuPopupCallback)));
}

bool ZQBattleSelectReinforcementMiddleDialog::playsOnPlatform(const std::string& platformId) const {
    return !platformId.empty() && m_platformFriends.count(platformId) != 0;
}

// Makes a fresh fifty-entry paging on the given page, used to start from a stored page and to undo
// a page turn that failed.
screenkit::ListPaging ZQBattleSelectReinforcementMiddleDialog::pagingAt(int page) {
    screenkit::ListPaging paging = screenkit::ListPaging::ofFifty();
    paging.goToPage(page);
    return paging;
}

// Slot 0 of the team is the leader. The level is derived from experience on each call, so it
// follows the team as it currently stands.
int ZQBattleSelectReinforcementMiddleDialog::leaderLevel() const {
    ZQUserGameData& data = game();
    const _ST_AVATAR leader = data.getZQTeamData()->GetTeamMember(0);
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    return cards.getCardLevelbyEXP(leader.exp, cards.getZQcardStatusbyID(leader.cardId).levelTable);
}
