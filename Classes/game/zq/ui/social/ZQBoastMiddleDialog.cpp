/*
 * Lists the player's social network friends page by page and sends a chosen one a Kakao link
 * message with the card's name. updateData parses the parameter and asks for a page; the reply
 * fills m_vecFriend and m_rows and rebuilds the list, and drawing the rows fills m_mapRowFriend. A
 * row's button goes through pressFriend and a question popup to sendBoast, and res_kakaoboast
 * takes the answer. pressFriend must run before sendBoast, as the target's ids wait in members
 * between those callbacks.
 */
#include "game/zq/ui/social/ZQBoastMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/social/SocialMessage.h"
#include "game/zq/ui/social/SocialRows.h"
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

namespace {

using screenkit::child;
using screenkit::text;

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kQuestionLayout = "ZQDefualtPopup2.xml";
constexpr const char* kDrawResults = "ZQShop_GambleViewMiddleDialog.xml";
constexpr const char* kBattleResult = "ZQBattle_ResultMiddleDialog.xml";
constexpr int kFriendPanel = 1000;
constexpr int kPagePanel = 2000;
constexpr int kBoastButton = 105;
constexpr int kPicture = 203;
constexpr int kSocialFriendType = 1;
constexpr int kKakaoEdition = 1;

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

ZQUserCommonData& profile() {
    return *game().getZQUserCommonData();
}

}  // namespace

// Cuts at the first and the last ':'. "ZQShop_GambleViewMiddleDialog.xml:Ace:Two:7" gives that
// layout, the name "Ace:Two" and the ids "7". Without a ':' find returns npos and the whole text
// becomes the back target.
ZQBoastMiddleDialog::Parameter ZQBoastMiddleDialog::parseParameter(const std::string& text) {
    Parameter parameter;
    const std::size_t first = text.find(':');
    parameter.backTarget = text.substr(0, first);
    // Other back layouts get no card name or ids, even when the text holds more parts.
    parameter.texts = parameter.backTarget == kDrawResults || parameter.backTarget == kBattleResult;
    if (!parameter.texts || first == std::string::npos) return parameter;
    const std::size_t last = text.rfind(':');
    // With a single ':' the rest is the name and cardIds stays empty.
    if (last == first) {
        parameter.cardName = text.substr(first + 1);
        return parameter;
    }
    parameter.cardName = text.substr(first + 1, last - first - 1);
    parameter.cardIds = text.substr(last + 1);
    return parameter;
}

DefaultDialog* ZQBoastMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBoastMiddleDialog(std::move(args)));
}

ZQBoastMiddleDialog::ZQBoastMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_paging(screenkit::ListPaging::social()) {
    // The row count starts at 0 because no page has arrived yet; the first reply rebuilds the list
    // with its real rows.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    const ZQUserCommonData& common = profile();
    // Keyed by user id so that a page's reply can look a friend up by snsUID. The copy is taken
    // once, here, and entries whose id maps to 0 are left out.
    for (const _ST_SNSFRIENDONGAME& sns : common.GetListSNSFriendOnGame())
        if (common.GetMapSNSFriendOnGame(sns.userId) != 0) m_mapSnsFriend[sns.userId] = sns;
}

// An empty text keeps the parameter parsed earlier and just asks for the current page again.
void ZQBoastMiddleDialog::updateData(const std::string& text) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiBoast", false);
    if (!text.empty()) {
        m_parameter = parseParameter(text);
        // Written to the element because the kBack popup action reads the way back from there.
        if (getElement()) getElement()->SetAttribute("backtarget", m_parameter.backTarget);
        if (m_parameter.texts) m_strInviteImageUrl = profile().GetDownloadURL() + kInvitePicture;
    }
    askPage();
}

// Asks for the page m_paging stands on, so callers move the paging first. A failed reply leaves
// the paging alone, and a retry therefore asks for the same page.
void ZQBoastMiddleDialog::askPage() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_loadfriendlist(
        this, httpreply_selector(ZQBoastMiddleDialog::res_loadsnsfriendlist),
        profile().GetPlayerUniqueNumber(), static_cast<int>(m_paging.start()), m_paging.askCount(),
        kSocialFriendType, 1, 0);
}

void ZQBoastMiddleDialog::res_loadsnsfriendlist(CCHttpData* reply) {
    // A lost page is asked for again from its error popup.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("getfriendlist")
                                              .withoutResultCheck()
                                              .withRetag(kRetry)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    ZQUserCommonData& common = profile();
    if (JsonRead::has(v, "slPublisherFriendCount"))
        common.SetSNSFriendNow(JsonRead::integer(v, "slPublisherFriendCount"));
    if (JsonRead::has(v, "ssFriendNow")) common.SetFriendNow(JsonRead::integer(v, "ssFriendNow"));
    const Json::Value& list = JsonRead::member(v, "friend");
    const std::size_t count = list.isArray() ? list.size() : 0;
    // No list at all, or an empty first page, ends in a popup whose close button leads back.
    if (!list.isArray() || (count == 0 && m_paging.page() == 0)) {
        engine::trace::emit("boast_friends", {{"page", m_paging.page()}, {"friends", 0}, {"rows", 0}});
        showPopup(kPopupLayout, text("strNothing"), kBack);
        return;
    }
    // An empty later page is not drawn: when the paging can step back, the page it then stands on
    // is asked for.
    if (count == 0) {
        if (m_paging.stepBackWhenEmpty(count)) askPage();
        return;
    }
    // Both go together: m_mapRowFriend is keyed by list row, and a leftover row would send a boast
    // to a friend of the page before.
    m_vecFriend.clear();
    m_mapRowFriend.clear();
    for (const Json::Value& item : list) {
        if (!item.isObject()) continue;
        _ST_FRIEND buddy;
        buddy.read(item, common.GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0);
        // A friend who blocked messages cannot be boasted to, whatever the server says.
        const auto sns = m_mapSnsFriend.find(buddy.snsUID);
        if (sns != m_mapSnsFriend.end() && sns->second.messageBlocked) buddy.infoOpen = false;
        m_vecFriend.push_back(std::move(buddy));
    }
    // Counted from m_vecFriend, not from the reply, because entries that are no objects were
    // skipped. m_rows has to be set before rebuildList, since drawing the rows reads it.
    m_rows = m_paging.rowsFor(m_vecFriend.size());
    engine::trace::emit("boast_friends", {{"page", m_paging.page()},
                                          {"friends", static_cast<int>(m_vecFriend.size())},
                                          {"rows", static_cast<int>(m_rows.cells())},
                                          {"next", m_rows.nextRow}});
    socialrows::rebuildList(static_cast<int>(m_rows.cells()));
}

// Maps a list row to a friend. With 50 friends between both page rows, row 0 turns back, rows 1 to
// 50 are indexes 0 to 49 and row 51 turns on; without a previous-page row, row and index are
// equal.
void ZQBoastMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    engine::Node* panel = cell->childByTag(kFriendPanel);
    engine::Node* pages = cell->childByTag(kPagePanel);
    if (panel) panel->setVisible(false);
    if (pages) pages->setVisible(false);
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pages, false, row);
    if (m_rows.nextRow && row + 1 == static_cast<int>(m_rows.cells()))
        return screenkit::showPageRow(pages, true, row);
    const int index = row - (m_rows.previousRow ? 1 : 0);
    if (index < 0 || index >= static_cast<int>(m_rows.shown) || index >= static_cast<int>(m_vecFriend.size()))
        return;
    const _ST_FRIEND& buddy = m_vecFriend[static_cast<std::size_t>(index)];
    m_mapRowFriend[row] = RowFriend{buddy.playerUniqueNumber, buddy.snsUID, buddy.loginType, buddy.nickName};
    if (!panel) return;
    panel->setVisible(true);
    // The button carries the list row, which menuCallback gets back as the tag; the leader card
    // below carries the index into m_vecFriend, which ShowCardInfo expects.
    if (auto* button = child<BaseButton>(panel, kBoastButton)) button->setTagCCMenuItem(row);
    screenkit::enableButton(panel, kBoastButton, buddy.infoOpen && m_setBoasted.count(buddy.snsUID) == 0);
    socialrows::drawPlayer(
        panel, {buddy.exp, buddy.pvpExp, buddy.nickName, buddy.avatarXmlUnique, buddy.overLevelAvatar},
        {300, 301, 302}, index, TargetingCallback(this, &ZQBoastMiddleDialog::targerSpriteCallback));
    if (!buddy.userURL.empty())
        if (auto* picture = child<BaseSprite>(cell, kPicture))
            picture->initWithDownloadedFileOrURL(buddy.userURL.c_str(), nullptr);
}

// The tag is a list row. On a first page of 50 friends with a next-page row, tag 50 turns the page
// and tag 0 is the first friend; on later pages tag 0 turns back.
void ZQBoastMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag == 0 && m_paging.page() > 0) {
        m_paging.previousPage();
        return askPage();
    }
    if (m_rows.nextRow && tag + 1 == static_cast<int>(m_rows.cells())) {
        m_paging.nextPage();
        return askPage();
    }
    pressFriend(tag);
}

void ZQBoastMiddleDialog::pressFriend(int row) {
    const auto found = m_mapRowFriend.find(row);
    if (found == m_mapRowFriend.end()) return;
    const RowFriend& buddy = found->second;
    if (socialmessage::refusedByCoolTime(this, buddy.player, popups())) return;
    // Copied out of the map, because the page may be replaced before the question or Kakao is
    // answered.
    m_strTargetSnsId = buddy.snsUID;
    m_nTargetPlayer = buddy.player;
    screenkit::openPopup(
        this, screenkit::PopupDescription(kQuestionLayout)
                  .withText(SafeFormat::format(text("SNSMessageCheckBoast"), buddy.nickName.c_str()))
                  .withButton(106, kSend)
                  .withHandler(popups()));
}

void ZQBoastMiddleDialog::sendBoast() {
    GameContext* context = GameContext::getCtx();
    const bool kakao = context && context->getPublisher() == kKakaoEdition;
    engine::trace::emit("boast_send", {{"player", m_nTargetPlayer}, {"sent", kakao}});
    if (!kakao) return;
    ZQUserCommonData& common = profile();
    screenkit::ReplyLadder::openWaitingPopup(this);
    // Set when the message is sent, not when Kakao answers, so a failed boast has its cool time
    // set too.
    common.SetSentMessageCoolTime(m_nTargetPlayer);
    // The link's body is written as JSON by the bridge, so a name with quotes stays one value.
    CCKakao::sharedKKO()->kkoLinkMessage(this, kakaoresult_selector(ZQBoastMiddleDialog::res_kakaoboast), -1,
                                         m_strTargetSnsId.c_str(), m_strInviteImageUrl.c_str(),
                                         common.GetNickName().c_str(), m_parameter.cardName.c_str(), nullptr,
                                         nullptr);
}

void ZQBoastMiddleDialog::res_kakaoboast(bool ok, int code, const char* message) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Marked whatever Kakao answered: a failed boast is not offered again this visit.
    m_setBoasted.insert(m_strTargetSnsId);
    // Switches the button off at once on rows already drawn. For a row that is not drawn contentOf
    // gives null; it gets its state from m_setBoasted when it is drawn.
    for (const auto& [row, buddy] : m_mapRowFriend)
        if (buddy.snsUID == m_strTargetSnsId)
            screenkit::enableButton(
                child<engine::Node>(
                    socialrows::contentOf(LayoutManager::getLayoutManager()->getListView1(), row),
                    kFriendPanel),
                kBoastButton, false);
    const socialmessage::KakaoFailure failure = ok ? socialmessage::KakaoFailure{"SNSMessageSuccess"}
                                                   : socialmessage::kakaoFailure(code, message, false);
    engine::trace::emit("boast_answer", {{"ok", ok}, {"code", code}, {"text", failure.key}});
    showPopup(kPopupLayout, text(failure.key),
              failure.follow == socialmessage::Follow::SignOut ? kSignOut : 0);
}

void ZQBoastMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps the dialog alive to the end of the call, since going back or signing out may release
    // it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Read before the popup is removed, because the sender is a button of that popup. The removal
    // in turn comes before the switch, so that it cannot take away a waiting popup opened by
    // sendBoast or askPage.
    const int id = screenkit::actionOf(sender);
    layouts->removePriorityPopupDialog(this);
    switch (id) {
        case kSend:
            sendBoast();
            return;
        case kSignOut:
            socialmessage::signOut();
            return;
        case kBack:
            layouts->changeMainMenuMiddleLayout(
                getMainMenuDialog(),
                layouts->getMainMiddleXmlDocWithFile(layout::text(getElement(), "backtarget")), nullptr);
            return;
        case kRetry:
            askPage();
            return;
        default:
            return;
    }
}

bool ZQBoastMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    return socialrows::answerCardTouch(event, [this, id] { ShowCardInfo(id); });
}

void ZQBoastMiddleDialog::ShowCardInfo(int index) {
    if (index < 0 || index >= static_cast<int>(m_vecFriend.size())) return;
    const _ST_FRIEND& player = m_vecFriend[static_cast<std::size_t>(index)];
    // The popup belongs to the friend's own row (after the previous-page row from page 2 on).
    socialrows::showLeaderCard(this, player.avatarUniqueNumber, player.avatarXmlUnique, player.avatarExp,
                               player.overLevelAvatar, player.overLevelSkill,
                               index + (m_rows.previousRow ? 1 : 0));
}

// A closeRetag of 0 leaves the close button its own id, which menuPopupCallback answers by
// closing; kBack or kSignOut make the same button act as well.
void ZQBoastMiddleDialog::showPopup(const std::string& layout, const std::string& message, int closeRetag) {
    screenkit::PopupDescription popup(layout);
    popup.withText(message).withHandler(popups());
    if (closeRetag != 0) popup.withButton(105, closeRetag);
    screenkit::openPopup(this, popup);
}
