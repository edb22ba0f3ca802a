/*
 * Searches for players by name, lists them and lets the user open a profile or send a friend
 * request from a row. updateData sends the search, its reply fills m_vecResult and rebuilds the
 * list, and drawing a row ties its index to a player number in m_mapRowPlayer. The row index
 * travels in the button tags to menuCallback, which uses that map to find the player again. A
 * friend request keeps its player and row in m_target until the reply comes, which then updates
 * both the visible row and the stored record.
 */
#include "game/zq/ui/social/ZQSocialSearchFriendListMiddleDialog.h"

#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/social/FriendRequests.h"
#include "game/zq/ui/social/SocialRows.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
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
// Equal to kRequestGroup but unrelated to it: this is the tag of a cell's child, while
// kRequestGroup is an offset added to a row index in a button's menu tag.
constexpr int kRowPanel = 1000;
constexpr int kRequestGroup = 1000;
// This and kRequestButton serve to find the buttons in a row. A press does not report them,
// because drawListItemCallback gives the menu items tags made from the row.
constexpr int kProfileButton = 105;
constexpr int kRequestButton = 106;
constexpr int kAskedMark = 202;
constexpr int kFriendMark = 203;
constexpr int kPicture = 204;
constexpr int kRowFrame = 206;
// The full-list and the cannot-add answers of a friend request.
constexpr int kFullList = 14006;
constexpr int kCannotAdd = 14007;
constexpr int kNoSuchPlayer = 14000;

// Returns a reference, so the context and its user data must exist whenever this screen calls it.
ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

ZQUserCommonData& profile() {
    return *game().getZQUserCommonData();
}

}  // namespace

DefaultDialog* ZQSocialSearchFriendListMiddleDialog::create(const MiddleDialogEntry&,
                                                            MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialSearchFriendListMiddleDialog(std::move(args)));
}

ZQSocialSearchFriendListMiddleDialog::ZQSocialSearchFriendListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The list starts with no rows, as there is nothing to draw until the search reply has filled
    // m_vecResult.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

// Joins five fields with colons. Player 42 with an empty snsUID, login type 1 and friendship
// kAsked gives "42:ZQSocial_SearchFriendListMiddleDialog.xml::1:0"; the empty field keeps its
// place. Any friendship other than kFriend or kFree is also passed as 0.
std::string ZQSocialSearchFriendListMiddleDialog::profileParameter(const _ST_FRIEND& player) {
    const int friendship = player.friendType == kFriend || player.friendType == kFree ? player.friendType : 0;
    return SafeFormat::format("%d:%s:%s:%d:%d", player.playerUniqueNumber, kLayout, player.snsUID.c_str(),
                              player.loginType, friendship);
}

void ZQSocialSearchFriendListMiddleDialog::updateData(const std::string& parameter) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->setNotiTextbyStringDataKey("strNotiSearchFriendList", false);
    screenkit::ReplyLadder::openWaitingPopup(this);
    ZQSocialData* social = game().getZQSocialData();
    // An empty parameter leaves the stored text alone, so the request below repeats the last
    // search.
    if (!parameter.empty()) social->SetSearchFriend(parameter);
    NetworkManager::getNetworkManager()->req_search_friend(
        this, httpreply_selector(ZQSocialSearchFriendListMiddleDialog::res_search_friend),
        profile().GetPlayerUniqueNumber(), social->GetSearchFriend());
    // No result stands behind the rows while the reply is awaited, so clicks on the list are
    // turned off.
    if (BaseListView* rows = layouts->getListView1()) rows->setClickEnable(false);
}

// A reply that fails is answered by the ladder's popup and stops here. A good one becomes records,
// and ends either in a rebuilt list or in the nothing-found popup.
void ZQSocialSearchFriendListMiddleDialog::res_search_friend(CCHttpData* reply) {
    // Every popup that ends the search leads back, whichever button is pressed.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("search_friend")
            .withoutMaintenanceTest()
            .withCodeText({kNoSuchPlayer, "SocialNoSearch", screenkit::noTextArguments, {}})
            .withRetag(kBack)
            .withHandler(popups())
            .run(this, reply);
    if (!result.ok()) return;
    const ZQUserCommonData& common = profile();
    const Json::Value& list = JsonRead::member(result.value, "search");
    // If "search" is not an array the loop does not run, so such a reply ends as an empty result.
    // Entries that are not objects are skipped.
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
        const Json::Value& item = list[i];
        if (!item.isObject()) continue;
        _ST_FRIEND player;
        player.read(item, common.GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0);
        // Set after read(), so that the reply's friendship is what the record keeps; the row marks
        // and the request button depend on it.
        player.friendType = JsonRead::uint8(item, "ucFriendShip");
        m_vecResult.push_back(std::move(player));
    }
    engine::trace::emit("friend_search_results", {{"results", static_cast<int>(m_vecResult.size())}});
    if (m_vecResult.empty()) return showNothingFound();
    // The records must be in place first, since drawListItemCallback checks each row against the
    // size of m_vecResult.
    socialrows::rebuildList(static_cast<int>(m_vecResult.size()));
}

// The button has to answer kBack: with kClose, menuPopupCallback would find m_vecResult still
// empty and open this popup again.
void ZQSocialSearchFriendListMiddleDialog::showNothingFound() {
    screenkit::openPopup(this, screenkit::PopupDescription(kPopupLayout)
                                   .withText(text("SocialNoSearch"))
                                   .withButton(105, kBack)
                                   .withErrorSound()
                                   .withHandler(popups()));
}

void ZQSocialSearchFriendListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell || row < 0 || row >= static_cast<int>(m_vecResult.size())) return;
    const _ST_FRIEND& player = m_vecResult[static_cast<std::size_t>(row)];
    // Presses find their player through this entry, so a row that was not drawn does not react to
    // one.
    m_mapRowPlayer[row] = player.playerUniqueNumber;
    engine::Node* panel = cell->childByTag(kRowPanel);
    // Row 3 gets tag 3 on the profile button and 1003 on the request button, which menuCallback
    // takes apart again. The two ranges stay distinct for rows 0 to 999.
    if (auto* button = child<BaseButton>(panel, kProfileButton)) button->setTagCCMenuItem(row);
    if (auto* button = child<BaseButton>(panel, kRequestButton))
        button->setTagCCMenuItem(row + kRequestGroup);
    if (player.friendType == kAsked) screenkit::showChild(cell, kAskedMark, true);
    if (player.friendType == kFriend) screenkit::showChild(cell, kFriendMark, true);
    // Tested against kFree and not against the two marks, so a friendship value outside the enum
    // also disables the request.
    if (player.friendType != kFree) screenkit::enableButton(panel, kRequestButton, false);
    screenkit::showChild(cell, kRowFrame, true);
    // The first tag is 303 if the panel has such a child and 300 otherwise, so both kinds of panel
    // go through the same drawing call.
    const socialrows::RowTags tags{panel && panel->childByTag(303) ? 303 : 300, 301, 302};
    socialrows::drawPlayer(
        panel, {player.exp, player.pvpExp, player.nickName, player.avatarXmlUnique, player.overLevelAvatar},
        tags, row, TargetingCallback(this, &ZQSocialSearchFriendListMiddleDialog::targerSpriteCallback));
    // The text "NULL" counts as no picture, just like an empty address.
    if (!player.userURL.empty() && player.userURL != "NULL")
        if (auto* picture = child<BaseSprite>(cell, kPicture))
            picture->initWithDownloadedFileOrURL(player.userURL.c_str(), nullptr);
}

// Tag 1003 has group 1000 and requests row 3; tag 3 has group 0 and opens the profile of row 3.
// Any other tag goes to openProfile too, where one without a drawn row, such as -1, does nothing.
void ZQSocialSearchFriendListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    const int group = tag / 1000 * 1000;
    if (group == kRequestGroup) return sendRequest(tag - group);
    openProfile(tag);
}

// The pointer leads into m_vecResult and is good only until that vector changes. It is null when
// no result has the number.
_ST_FRIEND* ZQSocialSearchFriendListMiddleDialog::resultOf(int player) {
    for (_ST_FRIEND& result : m_vecResult)
        if (result.playerUniqueNumber == player) return &result;
    return nullptr;
}

void ZQSocialSearchFriendListMiddleDialog::sendRequest(int row) {
    const auto found = m_mapRowPlayer.find(row);
    if (found == m_mapRowPlayer.end()) return;
    // Stored before the request goes out, because res_set_friend_invite takes the player and row
    // from here.
    m_target = Target{found->second, row};
    const ZQUserCommonData& common = profile();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_set_friend_invite(
        this, httpreply_selector(ZQSocialSearchFriendListMiddleDialog::res_set_friend_invite),
        common.GetPlayerUniqueNumber(), m_target.player, "friend invite",
        SafeFormat::format(text("strPushInviteFriend"), common.GetNickName().c_str()),
        common.GetSecurityKey());
}

void ZQSocialSearchFriendListMiddleDialog::openProfile(int row) {
    const auto found = m_mapRowPlayer.find(row);
    const _ST_FRIEND* player = found == m_mapRowPlayer.end() ? nullptr : resultOf(found->second);
    if (!player) return;
    // Held in a local so that the pointer from c_str() stays valid throughout the layout change.
    const std::string parameter = profileParameter(*player);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(
        getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kProfileLayout), parameter.c_str());
}

// Refusals show their popup inside accepted(), with special texts for the full-list and cannot-add
// codes, and leave the row as it was. After an accepted request the row is changed in place,
// without a new search.
void ZQSocialSearchFriendListMiddleDialog::res_set_friend_invite(CCHttpData* reply) {
    const bool sent = friendrequests::accepted(
        this, "set_friend_invite", reply, popups(),
        [](std::int64_t code) { return friendrequests::refusalText(code, kFullList, kCannotAdd, nullptr); });
    engine::trace::emit("friend_request_sent",
                        {{"player", m_target.player}, {"row", m_target.row}, {"sent", sent}});
    if (!sent) return;
    engine::Node* content =
        socialrows::contentOf(LayoutManager::getLayoutManager()->getListView1(), m_target.row);
    screenkit::enableButton(child<engine::Node>(content, kRowPanel), kRequestButton, false);
    screenkit::showChild(content, kAskedMark, true);
    // The record must follow the visible row, or the next redraw would treat the player as free
    // and leave the request button enabled.
    if (_ST_FRIEND* player = resultOf(m_target.player)) player->friendType = kAsked;
    screenkit::openPopup(this, screenkit::PopupDescription(kPopupLayout)
                                   .withText(text("SocialInviteMessageSend"))
                                   .withHandler(popups()));
}

void ZQSocialSearchFriendListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Removing the popup or changing the layout may drop the last other reference to this screen,
    // while its members are still used afterwards. This one holds it until the method returns.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            // With no results there is only an empty list behind the closed popup, so the
            // nothing-found popup follows and offers the way back.
            if (m_vecResult.empty()) showNothingFound();
            return;
        case kBack:
            layouts->removePriorityPopupDialog(this);
            layouts->changeMainMenuMiddleLayout(
                getMainMenuDialog(),
                layouts->getMainMiddleXmlDocWithFile(layout::text(getElement(), "backtarget")), nullptr);
            return;
        default:
            layouts->removePriorityPopupDialog(this);
            return;
    }
}

// The id is the row given to drawPlayer, and ShowCardInfo uses it as an index into m_vecResult.
bool ZQSocialSearchFriendListMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    return socialrows::answerCardTouch(event, [this, id] { ShowCardInfo(id); });
}

void ZQSocialSearchFriendListMiddleDialog::ShowCardInfo(int index) {
    // The index comes from a touch, so it is checked before the record is read.
    if (index < 0 || index >= static_cast<int>(m_vecResult.size())) return;
    const _ST_FRIEND& player = m_vecResult[static_cast<std::size_t>(index)];
    socialrows::showLeaderCard(this, player.avatarUniqueNumber, player.avatarXmlUnique, player.avatarExp,
                               player.overLevelAvatar, player.overLevelSkill, index);
}
