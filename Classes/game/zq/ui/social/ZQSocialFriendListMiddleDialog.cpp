/*
 * Shows a player's friends a page at a time under a row of tabs. updateData picks up the saved tab
 * and page and asks the server, and the reply fills m_vecFriend and m_rows, from which
 * drawListItemCallback paints cells on demand. Drawing a friend row also stores a RowSummary,
 * which the gift, come-back and profile presses look up by the row number carried in the button
 * tag. A press that messages or gives first records m_target, because the popup answers, Kakao
 * results and server replies that follow carry no friend themselves. Leaving for a profile saves
 * page and type for the return.
 */
#include "game/zq/ui/social/ZQSocialFriendListMiddleDialog.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/social/SocialMessage.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/CCKakao.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace {

using screenkit::child;
using screenkit::text;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kQuestionLayout = "ZQDefualtPopup2.xml";
constexpr const char* kComeBackLayout = "ZQDefualtPopup3.xml";
constexpr const char* kRowCellName = "buttonUI";
// This number serves twice: it is the child tag under which cellOf finds a drawn cell's content,
// and it is the thousands part of a tab button's tag, by which menuCallback tells tabs from rows.
constexpr int kTabCell = 45000;
constexpr int kFirstTab = 105;
constexpr int kTabs = 4;
// The two panels are child tags inside a row cell, while the two groups below are offsets added to
// a row number in button tags. The equal values never meet, since one pair is looked up among
// children and the other is decoded from a sender.
constexpr int kRowPanel = 1000;
constexpr int kPagePanel = 2000;
constexpr int kGiftGroup = 1000;
constexpr int kComeBackGroup = 2000;
constexpr int kKakaoLogin = 3;
constexpr int kInGameFriend = 2;
constexpr float kTouchSeconds = 0.4f;

// Neither pointer is tested, so the game context and its user data must exist before this is
// called. publisher() below is the one helper that copes without a context, and it then answers 0,
// the same as for edition 0.
ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

ZQUserCommonData& profile() {
    return *game().getZQUserCommonData();
}

int publisher() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getPublisher() : 0;
}

int playerLoginType() {
    return game().getIntValue("LoginType");
}

// A drawn row's cell of a list view (list cells carry the group 45000); null when not drawn.
engine::Node* cellOf(BaseListView* list, int row) {
    CCListView* view = list ? list->getListView() : nullptr;
    // The row is checked for being negative before the cast, since -1 as unsigned would become a
    // huge row number.
    CCListViewCell* cell = view && row >= 0 ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
    return cell ? cell->childByTag(kTabCell) : nullptr;
}

engine::Node* tabCell() {
    return cellOf(LayoutManager::getLayoutManager()->getListView2(), 0);
}

}  // namespace

DefaultDialog* ZQSocialFriendListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialFriendListMiddleDialog(std::move(args)));
}

ZQSocialFriendListMiddleDialog::ZQSocialFriendListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_paging(screenkit::ListPaging::social()) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The friend list starts with no rows because nothing has been loaded yet; res_loadfriendlist
    // sets the real count. The tab list has exactly one row, the one tabCell() reads.
    layouts->setListItemRowNumofListview1(0);
    layouts->setListItemRowNumofListview2(1);
    // The player's social-network friends who play, as they stood when the list opened.
    const ZQUserCommonData& common = profile();
    // A listed friend whose map value is 0 is left out, so isSnsFriend answers false for that one.
    // The copied entry also supplies the messageBlocked flag that drawGiftItem checks.
    for (const _ST_SNSFRIENDONGAME& sns : common.GetListSNSFriendOnGame())
        if (common.GetMapSNSFriendOnGame(sns.userId) != 0) m_mapSnsFriend[sns.userId] = sns;
}

void ZQSocialFriendListMiddleDialog::updateData(const std::string&) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiFriendList", false);
    if (BaseListView* tabs = layouts->getListView2()) tabs->setClickEnable(false);
    ZQSocialData* social = game().getZQSocialData();
    // The type is read before it is cleared, so a saved tab is used for one opening only and does
    // not leak into a later visit.
    const int kind = social->GetCurType();
    social->ClearCurType();
    engine::Node* cell = tabCell();
    // Edition 0 gets tab button 108, which is kind 3, and edition 1 gets 106, which is kind 1.
    // This must come before the first load, because the loop there sets the enabled state of
    // visible tabs only.
    if (publisher() == 0) screenkit::showChild(cell, 108, true);
    if (publisher() == 1) screenkit::showChild(cell, 106, true);
    req_FirstloadFriendIist(kind);
}

void ZQSocialFriendListMiddleDialog::req_FirstloadFriendIist(int kind) {
    // The third kind is the second list seen from its own tab.
    m_nListType = kind == 3 ? 1 : kind;
    ZQSocialData* social = game().getZQSocialData();
    // The saved page is taken once and then cleared, so a return from a profile lands on the page
    // it left, while a later tab press starts from the cleared value. The old row layout is
    // dropped until a reply brings a new one.
    m_paging.goToPage(social->GetCurPage());
    social->ClearCurPage();
    m_rows = screenkit::PageRows{};
    engine::Node* cell = tabCell();
    for (int i = 0; i < kTabs; ++i) {
        auto* tab = child<BaseButton>(cell, kFirstTab + i);
        engine::MenuItem* item = tab && tab->isVisible() ? tab->getMenuItem() : nullptr;
        if (item) item->setEnabled(i != kind);
    }
    askPage();
}

void ZQSocialFriendListMiddleDialog::askPage() {
    // The waiting popup goes up before the request is sent. The range comes from m_paging, so
    // callers must move to the wanted page before calling this.
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_loadfriendlist(
        this, httpreply_selector(ZQSocialFriendListMiddleDialog::res_loadfriendlist),
        profile().GetPlayerUniqueNumber(), static_cast<int>(m_paging.start()), m_paging.askCount(),
        static_cast<unsigned char>(m_nListType), 1, 0);
}

void ZQSocialFriendListMiddleDialog::res_loadfriendlist(CCHttpData* reply) {
    // Every error popup of the list leads back, whichever button is pressed.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("getfriendlist")
            .withoutResultCheck()
            .withRetag(kBack)
            .withHandler(engine::MenuCallback(this, &ZQSocialFriendListMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    ZQUserCommonData& common = profile();
    // Each count is stored only when the reply carries it; a missing field leaves the earlier
    // number in place instead of turning it to 0.
    if (JsonRead::has(v, "slPublisherFriendCount")) common.SetSNSFriendNow(JsonRead::integer(v, "slPublisherFriendCount"));
    if (JsonRead::has(v, "ssFriendNow")) common.SetFriendNow(JsonRead::integer(v, "ssFriendNow"));
    const Json::Value& list = JsonRead::member(v, "friend");
    const std::size_t count = list.isArray() ? list.size() : 0;
    // Only type 0 reports an empty first page with a popup, whose close button is retagged to
    // kBack and so leaves the screen. Another type with no friends on page 0 goes on below and
    // draws a list without friends.
    if (m_nListType == 0 && (!list.isArray() || (count == 0 && m_paging.page() == 0))) {
        showPopup(kPopupLayout, text("strNothing"), kBack);
        return;
    }
    if (count == 0 && m_paging.page() > 0) {
        // A later page that came back empty: the one before it is asked for again.
        if (m_paging.stepBackWhenEmpty(count)) askPage();
        return;
    }
    // Friends and summaries are replaced together. Summaries are keyed by row number, so one kept
    // from the previous page would make a press act on a friend who is no longer shown there.
    m_vecFriend.clear();
    m_mapRowSummary.clear();
    for (const Json::Value& item : list) {
        if (!item.isObject()) continue;
        _ST_FRIEND buddy;
        // The second argument tells the record whether this user id is among the player's
        // social-network friends in the game, which the profile data knows and the reply item is
        // not asked for.
        buddy.read(item, common.GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0);
        m_vecFriend.push_back(std::move(buddy));
    }
    m_rows = m_paging.rowsFor(m_vecFriend.size());
    engine::trace::emit("friend_list", {{"page", m_paging.page()},
                                        {"type", m_nListType},
                                        {"friends", static_cast<int>(m_vecFriend.size())},
                                        {"rows", static_cast<int>(m_rows.cells())},
                                        {"next", m_rows.nextRow}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // m_vecFriend, m_rows and this row count are all in place before the list is reset and
    // visited, because drawListItemCallback reads the first two to decide what a cell shows.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_rows.cells()));
    if (BaseListView* rows = layouts->getListView1()) {
        rows->resetBaseListView();
        rows->dovisit(rows->tag(), 0);
        rows->setClickEnable(false);
    }
}

void ZQSocialFriendListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || layout::text(cell->getElement(), "name") != kRowCellName) return;
    engine::Node* rowPanel = cell->childByTag(kRowPanel);
    engine::Node* pagePanel = cell->childByTag(kPagePanel);
    // Both panels are hidden first, as one cell layout serves friend rows and page rows. A row
    // that matches neither case then stays blank instead of showing the layout's defaults.
    if (rowPanel) rowPanel->setVisible(false);
    if (pagePanel) pagePanel->setVisible(false);
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pagePanel, false, row);
    if (m_rows.nextRow && row + 1 == static_cast<int>(m_rows.cells())) return screenkit::showPageRow(pagePanel, true, row);
    // A previous-page row takes row 0 and pushes the friends down by one. With it, row 3 shows
    // m_vecFriend[2]; without it, row 3 shows m_vecFriend[3]. The bounds check covers both the
    // page's shown count and the friends really read.
    const int k = row - (m_rows.previousRow ? 1 : 0);
    if (k < 0 || k >= static_cast<int>(m_rows.shown) || k >= static_cast<int>(m_vecFriend.size())) return;
    drawFriendRow(cell, row, m_vecFriend[static_cast<std::size_t>(k)]);
}

void ZQSocialFriendListMiddleDialog::drawFriendRow(DefaultDialog* cell, int row, _ST_FRIEND& buddy) {
    engine::Node* panel = cell->childByTag(kRowPanel);
    if (!panel) return;
    panel->setVisible(true);
    // The row number is packed into the tags that menuCallback takes apart: row 3 gives 3 for the
    // profile, 1003 for the gift and 2003 for the come-back button. Row numbers must stay below
    // 1000 or they would run into the next group.
    if (auto* button = child<BaseButton>(panel, 105)) button->setTagCCMenuItem(row);
    if (auto* button = child<BaseButton>(panel, 107)) button->setTagCCMenuItem(row + kComeBackGroup);
    RowSummary summary{buddy.playerUniqueNumber, buddy.snsUID,      buddy.loginType,
                       buddy.nickName,           buddy.friendType,  buddy.infoOpen};
    drawGiftItem(panel, row, buddy, summary);
    // Stored only after drawGiftItem, which may set infoOpen to false in the summary. Storing it
    // earlier would leave the presses with the value from before that change.
    m_mapRowSummary[row] = summary;

    ZQUserGameData& data = game();
    screenkit::setChildText(panel, 300, SafeFormat::format("%d", data.getZQPlayerData()->getPlayerLevelbyEXP(buddy.exp)));
    screenkit::setChildText(panel, 301, buddy.nickName);
    screenkit::setChildText(panel, 302, data.getZQPlayerData()->getPlayerBttleLevelInfobyEXP(buddy.pvpExp).name);
    const int index = row - (m_rows.previousRow ? 1 : 0);
    if (auto* touch = child<TargetingSprite>(panel, 202)) {
        touch->SetTouchDuration(kTouchSeconds);
        // The sprite gets the friend's index, not the row, because the callback hands it to
        // ShowCardInfo, which indexes m_vecFriend directly. On a page with a previous-page row,
        // row 1 therefore carries index 0.
        touch->setData(index, layout::text(touch->getElement(), "src"), this,
                       &ZQSocialFriendListMiddleDialog::targerSpriteCallback);
    }
    screenkit::showCardFace(panel, data.getZQcardInfoData()->getZQcardInfobyID(buddy.avatarXmlUnique), {200, 201, 203});
    screenkit::setChildText(panel, 330, buddy.overLevelAvatar != 0 ? SafeFormat::format("+%d", int(buddy.overLevelAvatar)) : "");
    // The server text "NULL" counts as no picture, like an empty one. The picture is a child of
    // the cell itself, unlike the card face's 203, which is looked up inside the row panel.
    if (!buddy.userURL.empty() && buddy.userURL != "NULL")
        if (auto* picture = child<BaseSprite>(cell, 203)) picture->initWithDownloadedFileOrURL(buddy.userURL.c_str(), nullptr);
}

void ZQSocialFriendListMiddleDialog::drawGiftItem(engine::Node* panel, int row, _ST_FRIEND& buddy, RowSummary& summary) {
    auto* button = child<BaseButton>(panel, 106);
    if (button) button->setTagCCMenuItem(row + kGiftGroup);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    const int edition = publisher();
    // Outside editions 0 and 1 only giftSendable decides, and neither the friend's infoOpen nor
    // the block flag is looked at.
    if (edition != 0 && edition != 1) {
        if (item) item->setEnabled(buddy.giftSendable);
        return;
    }
    const auto sns = m_mapSnsFriend.find(buddy.snsUID);
    const bool blocked = sns != m_mapSnsFriend.end() && sns->second.messageBlocked;
    if (buddy.infoOpen && !blocked) {
        if (!item) return;
        if (playerLoginType() != 0) {
            // For a signed-in player two things must hold: the friend has a login type other than
            // 0, and a gift may still be sent. A friend with login type 0 keeps a disabled button
            // even when giftSendable is true.
            item->setEnabled(buddy.loginType != 0 && buddy.giftSendable);
        } else {
            // A guest sees the button dimmed; its press explains why a guest cannot send.
            item->setColor({100, 100, 100});
            item->setEnabled(true);
        }
        return;
    }
    // A blocked friend is treated like one whose information is closed. The flag is cleared in the
    // record and in the summary, so the come-back offer and the profile parameter built later see
    // the same answer as this row.
    buddy.infoOpen = false;
    summary.infoOpen = false;
    if (item) item->setEnabled(false);
    screenkit::showChild(panel, 200, true);
}

const ZQSocialFriendListMiddleDialog::RowSummary* ZQSocialFriendListMiddleDialog::summaryOf(int row) const {
    const auto found = m_mapRowSummary.find(row);
    return found == m_mapRowSummary.end() ? nullptr : &found->second;
}

bool ZQSocialFriendListMiddleDialog::isSnsFriend(const std::string& snsUID) const {
    return !snsUID.empty() && m_mapSnsFriend.count(snsUID) != 0;
}

void ZQSocialFriendListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Splits the tag into its thousands and the rest: 1003 gives group 1000 and id 3, and 45106
    // gives group 45000 and id 106, which is tab kind 1.
    const int group = tag / 1000 * 1000;
    const int id = tag - group;
    if (group == kTabCell) {
        req_FirstloadFriendIist(id - kFirstTab);
        return;
    }
    // The page rows are tested before the plain row group, since their tags lie in group 0 too and
    // would otherwise reach openProfile. On page 0 tag 0 is the first friend; on a later page it
    // is the way back.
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
    if (group == kGiftGroup) return pressGift(id);
    if (group == kComeBackGroup) return pressComeBack(id);
    if (group == 0) return openProfile(id);
}

void ZQSocialFriendListMiddleDialog::pressGift(int row) {
    // A guest gets only an explanation, before any target is set, which is why drawGiftItem leaves
    // the dimmed button pressable. Editions other than 0 and 1 have no text of their own here.
    if (playerLoginType() == 0) {
        const int edition = publisher();
        screenkit::PopupDescription popup(kPopupLayout);
        if (edition == 0) popup.withText(text("strGuestSendGiftDesFacebook"));
        if (edition == 1) popup.withText(text("strGuestSendGiftDes"));
        popup.withHandler(engine::MenuCallback(this, &ZQSocialFriendListMiddleDialog::menuPopupCallback));
        screenkit::openPopup(this, popup);
        return;
    }
    const RowSummary* summary = summaryOf(row);
    // A row without a summary was not drawn as a friend on this page, and its press is ignored. A
    // friend still in cool time ends the press as well, before m_target is touched.
    if (!summary || socialmessage::refusedByCoolTime(this, summary->playerUniqueNumber, popups())) return;
    m_target = Target{summary->playerUniqueNumber, summary->snsUID, false, row};
    // The Kakao route needs both login type 3 and a map value of 2 for that user id. It asks
    // first, then sends the message, and the gift follows from res_kakaoMessage; otherwise the
    // gift goes out at once.
    m_target.kakaoGift = summary->loginType == kKakaoLogin &&
                         profile().GetMapSNSFriendOnGame(summary->snsUID) == kInGameFriend;
    if (m_target.kakaoGift) {
        screenkit::openPopup(
            this, screenkit::PopupDescription(kQuestionLayout)
                      .withText(SafeFormat::format(text("SNSMessageCheckSendGift"), summary->nickName.c_str()))
                      .withButton(106, kKakaoGift)
                      .withHandler(engine::MenuCallback(this, &ZQSocialFriendListMiddleDialog::menuPopupCallback)));
        return;
    }
    sendGift();
}

void ZQSocialFriendListMiddleDialog::pressComeBack(int row) {
    const RowSummary* summary = summaryOf(row);
    if (!summary || socialmessage::refusedByCoolTime(this, summary->playerUniqueNumber, popups())) return;
    m_target = Target{summary->playerUniqueNumber, summary->snsUID, false, row};
    const socialmessage::ComeBackOffer offer = socialmessage::comeBackOffer(
        isSnsFriend(summary->snsUID), summary->infoOpen, playerLoginType(), summary->nickName);
    screenkit::PopupDescription popup(kComeBackLayout);
    popup.withText(offer.text).withHandler(popups());
    // The offer decides what button 106 means, and its retag selects the matching case in
    // menuPopupCallback, which takes the friend from m_target.
    if (offer.way == socialmessage::Way::Push) popup.withButton(106, kPushRequest);
    if (offer.way == socialmessage::Way::Kakao) popup.withButton(106, kKakaoRequest);
    screenkit::openPopup(this, popup);
}

void ZQSocialFriendListMiddleDialog::openProfile(int row) {
    const RowSummary* summary = summaryOf(row);
    if (!summary) return;
    // Player 812 with user id 55, login type 3, open information and friend type 1 gives "812:",
    // the layout, then ":55:3:1:1". The order must match what the profile screen's parseParameter
    // expects.
    const std::string parameter =
        // The way back names the list's layout where the sample assets keep it.
        SafeFormat::format("%d:%s:%s:%d:%d:%d", summary->playerUniqueNumber, kLayout, summary->snsUID.c_str(),
                           summary->loginType, summary->infoOpen ? 1 : 0, summary->friendType);
    ZQSocialData* social = game().getZQSocialData();
    // Page and type are saved before the layout changes, because this list is left behind and
    // updateData reads them when the list is opened again.
    social->SetCurPage(m_paging.page());
    social->SetCurType(m_nListType);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kProfileLayout),
                                        parameter.c_str());
}

void ZQSocialFriendListMiddleDialog::sendGift() {
    ZQUserCommonData& common = profile();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_daily_free_gift_send(
        this, httpreply_selector(ZQSocialFriendListMiddleDialog::res_gift_send), common.GetPlayerUniqueNumber(),
        m_target.playerUniqueNumber, kGiftType, common.GetSecurityKey());
}

void ZQSocialFriendListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference to the screen for the whole call, since closing a popup or changing the
    // middle layout may drop other references while this function is still running.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    ZQUserCommonData& common = profile();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case kBack:
            layouts->removePriorityPopupDialog(this);
            changeMiddle(layout::text(getElement(), "backtarget"));
            return;
        case kKakaoGift:
            layouts->removePriorityPopupDialog(this);
            screenkit::ReplyLadder::openWaitingPopup(this);
            // The cool time starts when the message is handed over, not when it succeeds, so a
            // failed Kakao send also counts.
            common.SetSentMessageCoolTime(m_target.playerUniqueNumber);
            CCKakao::sharedKKO()->kkoMessage(
                this, kakaoresult_selector(ZQSocialFriendListMiddleDialog::res_kakaoMessage), -1,
                m_target.snsUID.c_str(),
                SafeFormat::format(text("strSNSMessageSendPVEPoint"), common.GetSNSName().c_str()).c_str());
            return;
        case kGift:
            layouts->removePriorityPopupDialog(this);
            sendGift();
            return;
        case kSignOut:
            layouts->removePriorityPopupDialog(this);
            socialmessage::signOut();
            return;
        case kPushRequest:
            socialmessage::askByPush(this, httpreply_selector(ZQSocialFriendListMiddleDialog::res_help_push_send),
                                     m_target.playerUniqueNumber);
            return;
        case kKakaoRequest:
            socialmessage::askByKakao(this, kakaoresult_selector(ZQSocialFriendListMiddleDialog::res_kakaoPleaseLogin),
                                      m_target.playerUniqueNumber, m_target.snsUID);
            return;
        default:
            layouts->removePriorityPopupDialog(this);
            return;
    }
}

void ZQSocialFriendListMiddleDialog::res_gift_send(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("daily_free_gift_send")
            .withoutMaintenanceTest()
            .withHandler(engine::MenuCallback(this, &ZQSocialFriendListMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    // The row may have scrolled away while the request ran, and then cellOf finds no cell to
    // update. The loop over m_vecFriend keeps the gift marked as sent, so drawing the row again
    // does not enable it for a signed-in player.
    engine::Node* panel = child<engine::Node>(cellOf(LayoutManager::getLayoutManager()->getListView1(), m_target.row), kRowPanel);
    if (auto* button = child<BaseButton>(panel, 106))
        if (engine::MenuItem* item = button->getMenuItem()) item->setEnabled(false);
    for (_ST_FRIEND& buddy : m_vecFriend)
        if (buddy.playerUniqueNumber == m_target.playerUniqueNumber) buddy.giftSendable = false;
    engine::trace::emit("friend_gift_sent", {{"friend", m_target.playerUniqueNumber}, {"row", m_target.row}});
    showPopup(kPopupLayout, text("SocialGiftSendPVEPoint"));
}

void ZQSocialFriendListMiddleDialog::res_help_push_send(CCHttpData* reply) {
    socialmessage::comeBackAnswered(this, reply, popups());
}

void ZQSocialFriendListMiddleDialog::showKakaoFailure(int code, const char* answer, bool pleaseLogin) {
    socialmessage::showKakaoFailure(this, code, answer, pleaseLogin, kPushRequest, kSignOut, popups());
}

void ZQSocialFriendListMiddleDialog::res_kakaoMessage(bool ok, int code, const char* answer) {
    // The waiting popup is removed before either outcome, as a failure opens its own popup and
    // sendGift opens a new waiting one. The gift request is made only once Kakao reports success.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (!ok) return showKakaoFailure(code, answer, false);
    sendGift();
}

void ZQSocialFriendListMiddleDialog::res_kakaoPleaseLogin(bool ok, int code, const char* answer) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (!ok) return showKakaoFailure(code, answer, true);
    // The message went by Kakao; the server only records the request.
    socialmessage::recordKakaoRequest(this, httpreply_selector(ZQSocialFriendListMiddleDialog::res_help_push_send),
                                      m_target.playerUniqueNumber);
}

bool ZQSocialFriendListMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    // Event 3 opens the card information and returns false; 1, 2 and 4 return true without further
    // action, and other events return false.
    if (event == 3) {
        ShowCardInfo(id);
        return false;
    }
    return event >= 1 && event <= 4;
}

void ZQSocialFriendListMiddleDialog::ShowCardInfo(int index) {
    // The index was given to the sprite when its row was drawn, so it is checked against the
    // friends held now, which a newer page may have replaced with fewer.
    if (index < 0 || index >= static_cast<int>(m_vecFriend.size())) return;
    const _ST_FRIEND& buddy = m_vecFriend[static_cast<std::size_t>(index)];
    _ST_AVATAR card;
    card.uniqueNumber = buddy.avatarUniqueNumber;
    card.cardId = buddy.avatarXmlUnique;
    card.exp = buddy.avatarExp;
    card.overLevel = buddy.overLevelAvatar;
    screenkit::showMemberCardInfo(this, card, index);
}

void ZQSocialFriendListMiddleDialog::showPopup(const std::string& layout, const std::string& message, int closeRetag,
                                               bool errorSound) {
    screenkit::PopupDescription popup(layout);
    popup.withText(message).withHandler(engine::MenuCallback(this, &ZQSocialFriendListMiddleDialog::menuPopupCallback));
    // With closeRetag 0 button 105 keeps the action the layout gives it. Passing kBack, as for an
    // empty list, makes closing the popup leave the screen.
    if (closeRetag != 0) popup.withButton(105, closeRetag);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}
