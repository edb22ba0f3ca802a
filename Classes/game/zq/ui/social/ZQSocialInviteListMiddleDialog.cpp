/*
 * Lists the friend requests the player received and lets the player accept or refuse each, or look
 * at the sender's profile. A page reply fills m_vecMessage and m_rows; drawing a row then writes
 * its entry in m_mapRowNote, from which menuCallback learns whom a button is for. An answer is
 * sent with its row kept in m_nAnsweredRow, which the reply handlers use to find the row again.
 * Accepted rows stay in the list with their buttons off, while a refusal reloads the page once its
 * popup is closed.
 */
#include "game/zq/ui/social/ZQSocialInviteListMiddleDialog.h"

#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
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
constexpr int kRequestBox = 1000;
constexpr int kPageBox = 2000;
// Offsets added to a row to form a button's tag, unrelated to the box tags of the same value
// above. Row 3 has 1003 for accept and 2003 for refuse, which works as long as rows stay below
// 1000.
constexpr int kAcceptGroup = 1000;
constexpr int kRefuseGroup = 2000;
constexpr int kProfileButton = 105;
constexpr int kAcceptButton = 106;
constexpr int kRefuseButton = 107;
constexpr int kShownMark = 202;
constexpr int kPicture = 203;
constexpr int kAcceptedMark = 205;

// Dereferenced without a test, so the game data must exist whenever this screen is created or
// called.
ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

ZQUserCommonData& profile() {
    return *game().getZQUserCommonData();
}

}  // namespace

DefaultDialog* ZQSocialInviteListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQSocialInviteListMiddleDialog(std::move(args)));
}

ZQSocialInviteListMiddleDialog::ZQSocialInviteListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      m_paging(screenkit::ListPaging::social()) {
    // Takes up the page that menuCallback stored before it opened a profile. The stored page is
    // cleared at once, so it serves for one return only.
    ZQSocialData* social = game().getZQSocialData();
    m_paging.goToPage(social->GetCurPage());
    social->ClearCurPage();
    const ZQUserCommonData& common = profile();
    // Taken once, when the screen opens: 50 friends of at most 50 sets it, 49 does not. Later
    // changes to the friend count do not touch it; see checkIsFriend for how the two are combined.
    m_bBlocked = common.GetFriendNow() >= common.GetFriendMax();
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

// Joins the fields with colons, the accepted flag last. Sender 42 with SNS id abc, login type 0
// and an accepted request gives 42, the layout name, abc, 0 and 1 in that order; the profile
// screen receives this as its parameter.
std::string ZQSocialInviteListMiddleDialog::profileParameter(int sender, const std::string& snsUID,
                                                             int loginType, bool accepted) {
    return SafeFormat::format("%d:%s:%s:%d", sender, kLayout, snsUID.c_str(), loginType) +
           (accepted ? ":1" : ":0");
}

void ZQSocialInviteListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiInvite", false);
    askPage();
}

// Also serves as the reload: it asks for whatever page m_paging stands on, so callers move the
// page first.
void ZQSocialInviteListMiddleDialog::askPage() {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_invite_get(
        this, httpreply_selector(ZQSocialInviteListMiddleDialog::res_load_invitedata),
        profile().GetPlayerUniqueNumber(), static_cast<int>(m_paging.start()), m_paging.askCount());
}

void ZQSocialInviteListMiddleDialog::res_load_invitedata(CCHttpData* reply) {
    // The transport's popups lead back; a page is read whatever its result says.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("invite_get")
                                              .withoutResultCheck()
                                              .withRetag(kBack)
                                              .withHandler(popups())
                                              .run(this, reply);
    if (!result.ok()) return;
    ZQUserCommonData& common = profile();
    // Cleared as soon as a reply has come through, even when its list turns out empty; the menu is
    // redrawn only if the count changes.
    if (common.GetInviteCount() > 0) {
        common.SetInviteCount(0);
        MainMenuEnv::current().UpdateMainMenuSocialCount();
    }
    const Json::Value& list = JsonRead::member(result.value, "invite");
    const std::size_t count = list.isArray() ? list.size() : 0;
    if (!list.isArray() || (count == 0 && m_paging.page() == 0)) {
        // The last request just refused: its row goes before the popup says there is none.
        if (m_vecMessage.size() == 1)
            if (engine::Node* content =
                    socialrows::contentOf(LayoutManager::getLayoutManager()->getListView1(), 0))
                content->setVisible(false);
        engine::trace::emit("friend_requests", {{"page", m_paging.page()}, {"requests", 0}, {"rows", 0}});
        showPopup(text("strNothing"), kBack);
        return;
    }
    // Past the first page, an empty reply means that the page no longer has requests. The paging
    // steps back and the request is repeated only if stepBackWhenEmpty returns true.
    if (count == 0) {
        if (m_paging.stepBackWhenEmpty(count)) askPage();
        return;
    }
    m_vecMessage.clear();
    // The notes and the accepted marks are keyed by row, not by player, so they must go with the
    // old page; a mark left on row 2 would turn off the buttons of another sender.
    m_mapRowNote.clear();
    m_setAccepted.clear();
    for (const Json::Value& item : list) {
        if (!item.isObject()) continue;
        _ST_MESSAGE request;
        // The second argument tells whether the sender's SNS id is found among the player's SNS
        // friends on the game.
        request.read(item, common.GetMapSNSFriendOnGame(JsonRead::text(item, "sl64UID")) != 0);
        m_vecMessage.push_back(std::move(request));
    }
    m_rows = m_paging.rowsFor(m_vecMessage.size());
    engine::trace::emit("friend_requests", {{"page", m_paging.page()},
                                            {"requests", static_cast<int>(m_vecMessage.size())},
                                            {"rows", static_cast<int>(m_rows.cells())},
                                            {"next", m_rows.nextRow}});
    socialrows::rebuildList(static_cast<int>(m_rows.cells()));
}

void ZQSocialInviteListMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    iteratorMessageandDoAction(row, cell);
}

void ZQSocialInviteListMiddleDialog::iteratorMessageandDoAction(int row, DefaultDialog* cell) {
    if (!cell) return;
    engine::Node* requestBox = cell->childByTag(kRequestBox);
    engine::Node* pageBox = cell->childByTag(kPageBox);
    // Hidden before any case is chosen, so that a row outside the page shows neither box.
    if (requestBox) requestBox->setVisible(false);
    if (pageBox) pageBox->setVisible(false);
    if (row == 0 && m_rows.previousRow) return screenkit::showPageRow(pageBox, false, row);
    if (m_rows.nextRow && row + 1 == static_cast<int>(m_rows.cells()))
        return screenkit::showPageRow(pageBox, true, row);
    // With a previous-page row, row 1 is request 0; without it, row 0 is. Notes, tags and accepted
    // marks use the row, while the leader card uses the index.
    const int index = row - (m_rows.previousRow ? 1 : 0);
    if (index < 0 || index >= static_cast<int>(m_rows.shown) ||
        index >= static_cast<int>(m_vecMessage.size()))
        return;
    const _ST_MESSAGE& request = m_vecMessage[static_cast<std::size_t>(index)];
    // The list's own senders have no login type.
    m_mapRowNote[row] = RowNote{request.playerUniqueNumber, request.snsUID, 0};
    if (!requestBox) return;
    requestBox->setVisible(true);
    if (auto* button = child<BaseButton>(requestBox, kProfileButton)) button->setTagCCMenuItem(row);
    if (auto* button = child<BaseButton>(requestBox, kAcceptButton))
        button->setTagCCMenuItem(row + kAcceptGroup);
    if (auto* button = child<BaseButton>(requestBox, kRefuseButton))
        button->setTagCCMenuItem(row + kRefuseGroup);
    // Set both ways on each draw, so a cell drawn again for an accepted row gets its mark back and
    // one drawn for an open request has working buttons.
    const bool accepted = m_setAccepted.count(row) != 0;
    screenkit::enableButton(requestBox, kAcceptButton, !accepted);
    screenkit::enableButton(requestBox, kRefuseButton, !accepted);
    screenkit::showChild(requestBox, kAcceptedMark, accepted);
    updateCellData(requestBox, request, index);
}

void ZQSocialInviteListMiddleDialog::updateCellData(engine::Node* box, const _ST_MESSAGE& request,
                                                    int index) {
    screenkit::showChild(box, kShownMark, true);
    socialrows::drawLabels(box, {request.exp, request.pvpExp, request.nickName, 0, 0}, {303, 301, 302});
    // The tag of the request box is used once more, this time for the card's node inside that box.
    // The index handed over comes back as the id in targerSpriteCallback.
    socialrows::drawCard(child<engine::Node>(box, kRequestBox), request.avatarXmlUnique,
                         request.overLevelAvatar, index,
                         TargetingCallback(this, &ZQSocialInviteListMiddleDialog::targerSpriteCallback));
    // The address can also be the literal word NULL, which is treated like an empty one: no
    // picture is loaded.
    if (!request.userURL.empty() && request.userURL != "NULL")
        if (auto* picture = child<BaseSprite>(box, kPicture))
            picture->initWithDownloadedFileOrURL(request.userURL.c_str(), nullptr);
}

const ZQSocialInviteListMiddleDialog::RowNote* ZQSocialInviteListMiddleDialog::noteOf(int row) const {
    const auto found = m_mapRowNote.find(row);
    return found == m_mapRowNote.end() ? nullptr : &found->second;
}

void ZQSocialInviteListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division splits the tag: 2003 gives group 2000 and id 3, 1000 gives group 1000 and
    // id 0, and a plain row such as 7 gives group 0.
    const int group = tag / 1000 * 1000;
    const int id = tag - group;
    // The page rows are tested before the groups, as they carry plain row numbers. On the first
    // page tag 0 is a request and goes on to the profile branch.
    if (tag == 0 && m_paging.page() > 0) {
        m_paging.previousPage();
        return askPage();
    }
    if (m_rows.nextRow && tag + 1 == static_cast<int>(m_rows.cells())) {
        m_paging.nextPage();
        return askPage();
    }
    const ZQUserCommonData& common = profile();
    NetworkManager* network = NetworkManager::getNetworkManager();
    if (group == kAcceptGroup) {
        const RowNote* note = noteOf(id);
        // checkIsFriend may refuse on the device, in which case nothing is sent and m_nAnsweredRow
        // keeps its value. Refusing a request needs no such test, as it adds no friend.
        if (!note || !checkIsFriend()) return;
        m_nAnsweredRow = id;
        screenkit::ReplyLadder::openWaitingPopup(this);
        network->req_set_friend_request(
            this, httpreply_selector(ZQSocialInviteListMiddleDialog::res_set_friend_request),
            common.GetPlayerUniqueNumber(), note->player, common.GetSecurityKey());
        return;
    }
    if (group == kRefuseGroup) {
        const RowNote* note = noteOf(id);
        if (!note) return;
        m_nAnsweredRow = id;
        screenkit::ReplyLadder::openWaitingPopup(this);
        network->req_set_message_invite_remove(
            this, httpreply_selector(ZQSocialInviteListMiddleDialog::res_set_message_invite_remove),
            common.GetPlayerUniqueNumber(), note->player, common.GetSecurityKey());
        return;
    }
    const RowNote* note = noteOf(tag);
    if (!note) return;
    const std::string parameter =
        profileParameter(note->player, note->snsUID, note->loginType, m_setAccepted.count(tag) != 0);
    // Stored before the layout changes, because the next list screen reads it in its constructor
    // to return to this page.
    game().getZQSocialData()->SetCurPage(m_paging.page());
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(
        getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(kProfileLayout), parameter.c_str());
}

bool ZQSocialInviteListMiddleDialog::checkIsFriend() {
    // A full list names itself first; the blocked refusal is for a list with room.
    const ZQUserCommonData& common = profile();
    // Opened at 50 of 50, the screen is blocked: while the count is still 50 this passes false,
    // and once it has dropped to 49 it passes true.
    return friendrequests::mayAddFriend(this, m_bBlocked && common.GetFriendNow() < common.GetFriendMax(),
                                        popups());
}

void ZQSocialInviteListMiddleDialog::res_set_friend_request(CCHttpData* reply) {
    const bool accepted =
        friendrequests::accepted(this, "set_friend_request", reply, popups(), [this](std::int64_t code) {
            // The address of m_bBlocked goes along with the code, so a refusal can change what
            // checkIsFriend passes the next time.
            return friendrequests::refusalText(code, kFullList, kCannotAdd, &m_bBlocked);
        });
    const RowNote* note = noteOf(m_nAnsweredRow);
    engine::trace::emit("friend_request_accepted", {{"player", note ? note->player : 0},
                                                    {"row", m_nAnsweredRow},
                                                    {"accepted", accepted},
                                                    {"blocked", m_bBlocked}});
    if (!accepted) return;
    // The row is changed in place and the page is not asked again. The entry in m_setAccepted
    // repeats the same state on later draws and gives the profile its accepted flag.
    engine::Node* content =
        socialrows::contentOf(LayoutManager::getLayoutManager()->getListView1(), m_nAnsweredRow);
    engine::Node* box = child<engine::Node>(content, kRequestBox);
    screenkit::enableButton(box, kAcceptButton, false);
    screenkit::enableButton(box, kRefuseButton, false);
    screenkit::showChild(box, kAcceptedMark, true);
    m_setAccepted.insert(m_nAnsweredRow);
    ZQUserCommonData& common = profile();
    // The local count is raised by hand, since no fresh one is read here and checkIsFriend
    // compares it with the maximum on the next accept.
    common.SetFriendNow(static_cast<std::int16_t>(common.GetFriendNow() + 1));
    showPopup(text("SettingFriend"));
}

void ZQSocialInviteListMiddleDialog::res_set_message_invite_remove(CCHttpData* reply) {
    const bool removed =
        friendrequests::accepted(this, "set_message_invite_remove", reply, popups(), nullptr);
    engine::trace::emit("friend_request_refused", {{"row", m_nAnsweredRow}, {"removed", removed}});
    // The row stays until the player closes this popup; kReload then asks for the page again. A
    // failed removal leaves the list as it is.
    if (removed) showPopup(text("SocialInviteMessageDelete"), kReload);
}

void ZQSocialInviteListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Keeps the screen alive to the end of the callback, as the change of layout below can release
    // it.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Read before the popup is removed, since the sender is one of its buttons and may go with it.
    const int id = screenkit::actionOf(sender);
    layouts->removePriorityPopupDialog(this);
    // The way back is not fixed in the code: the screen's own layout element names it in
    // "backtarget".
    if (id == kBack)
        layouts->changeMainMenuMiddleLayout(
            getMainMenuDialog(),
            layouts->getMainMiddleXmlDocWithFile(layout::text(getElement(), "backtarget")), nullptr);
    if (id == kReload) askPage();
}

// answerCardTouch decides from the event whether the card is shown; the id is an index into
// m_vecMessage, not a row.
bool ZQSocialInviteListMiddleDialog::targerSpriteCallback(int event, int id, float, float) {
    return socialrows::answerCardTouch(event, [this, id] { ShowCardInfo(id); });
}

void ZQSocialInviteListMiddleDialog::ShowCardInfo(int index) {
    // Checked against the list as it is now, since the page may have been replaced after the card
    // was drawn.
    if (index < 0 || index >= static_cast<int>(m_vecMessage.size())) return;
    const _ST_MESSAGE& player = m_vecMessage[static_cast<std::size_t>(index)];
    socialrows::showLeaderCard(this, player.avatarUniqueNumber, player.avatarXmlUnique, player.avatarExp,
                               player.overLevelAvatar, player.overLevelSkill, index);
}

void ZQSocialInviteListMiddleDialog::showPopup(const std::string& message, int closeRetag, bool errorSound) {
    screenkit::PopupDescription popup(kPopupLayout);
    popup.withText(message).withHandler(popups());
    // Zero leaves button 105 without a new id; kBack or kReload makes its press arrive in
    // menuPopupCallback as that action.
    if (closeRetag != 0) popup.withButton(105, closeRetag);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}
