/*
 * Lists the player's friends from the social network page by page and sends an invitation to the
 * one chosen. updateData asks the server for the invitation list; its answer fills m_vecFriends,
 * and updatePageView cuts the visible page m_vecPage out of it, whose indexes the row buttons
 * carry. A press keeps the friend's id in m_strSelected and opens a question; its yes sends the
 * message through CCKakao. The answer switches that friend off and shows a popup whose button may
 * lead on to askReward or signOut. m_strSelected must stay set until the reward is answered, since
 * a retry uses it again.
 */
#include "game/zq/ui/home/ZQMainSNSInviteMiddleDialog.h"

#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/SnsInviteRules.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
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
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;

namespace {

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
// The question has a layout of its own; answers and their texts use kPopupLayout.
constexpr const char* kQuestionLayout = "ZQDefualtPopup2.xml";
constexpr int kCountPanel = 2000;
constexpr int kRowPanel = 1000;
// The screen's two panels whose divider 204 stretches across by its layout width.
constexpr int kDividerPanels[] = {1000, 3000};
constexpr int kDivider = 204;
constexpr int kInviteButton = 105;
constexpr int kCountLabel = 300;
// The same number as kInviteButton, but on a popup's button: the invitation button sits in a row
// and reaches menuCallback, this one reaches the popup callbacks.
constexpr int kClose = 105;
constexpr int kInvitationKind = 2;
const engine::Color3B kGreyed{100, 100, 100};

int publisher() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getPublisher() : 0;
}

// Null without game data; the callers test it before use.
ZQUserCommonData* profile() {
    ZQUserGameData* game = screenkit::gameData();
    return game ? game->getZQUserCommonData() : nullptr;
}

// Wraps the text lookup as a plain function whose address can be handed to
// snsinvite::rewardMessage.
std::string fromTable(const std::string& key) {
    return screenkit::text(key);
}

void greyItem(engine::MenuItem* item) {
    if (!item) return;
    item->setEnabled(false);
    item->setColor(kGreyed);
}

}  // namespace

DefaultDialog* ZQMainSNSInviteMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQMainSNSInviteMiddleDialog(std::move(args)));
}

ZQMainSNSInviteMiddleDialog::ZQMainSNSInviteMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    // The list has no rows until the friends arrive; updatePageView sets the real number.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

// Editions other than 0 and 1 have no friend list here and ask for nothing. The count already
// known is shown at once, before the request.
void ZQMainSNSInviteMiddleDialog::updateData(const std::string&) {
    const int edition = publisher();
    if (edition != 0 && edition != 1) return;
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSNSInvite", false);
    ZQUserCommonData* common = profile();
    if (!common) return;
    showInvitedCount(common->GetUserInviteFriend());
    for (int panel : kDividerPanels) screenkit::scaleAcrossByLayoutWidth(child<engine::Node>(childByTag(panel), kDivider));
    // Opened before the request goes out, so the answer finds the popup in place.
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_publisher_invite_list(
        this, httpreply_selector(ZQMainSNSInviteMiddleDialog::res_publisher_invite_list),
        common->GetPlayerUniqueNumber());
}

void ZQMainSNSInviteMiddleDialog::showInvitedCount(int count) {
    auto* label = child<UnitTTF>(childByTag(kCountPanel), kCountLabel);
    if (!label) return;
    label->setString(SafeFormat::format("%d", count));
    // Three digits need the smaller font: 99 keeps the layout's size, 100 is drawn at 22.
    if (count > 99) label->setFontSize(22);
}

// Replaces the whole friend list and starts again at the first page. A failed answer returns
// before anything is changed.
void ZQMainSNSInviteMiddleDialog::res_publisher_invite_list(CCHttpData* reply) {
    // The list's error popup only closes: the screen stays as it was.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("publisher_invite_list").run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    m_nInviteCount = JsonRead::integer(v, "slInviteCount");
    ZQUserCommonData* common = profile();
    if (!common) return;
    // Built from the friends known to the game, a lookup by id and the ids the answer names as
    // invited.
    m_vecFriends = snsinvite::invitableFriends(
        common->GetListSNSFriendOnGame(),
        [common](const std::string& id) { return common->GetMapSNSFriendOnGame(id); }, snsinvite::invitedIds(v));
    // An empty list is drawn too: rows of an earlier answer must not stay on screen.
    m_nPage = 0;
    updatePageView("list");
}

// The one place that fills m_vecPage. Call it after each change of m_vecFriends or m_nPage, else
// the rows on screen and the indexes on their buttons no longer fit the data. cause goes only to
// the trace.
void ZQMainSNSInviteMiddleDialog::updatePageView(const char* cause) {
    const snsinvite::PageView view = snsinvite::pageOf(m_vecFriends.size(), m_nPage);
    // Copies the page's slice: with first 10 and count 4 it takes elements 10 to 13. As these are
    // copies, a friend blocked in m_vecFriends shows as blocked only after this has run again.
    m_vecPage.assign(m_vecFriends.begin() + static_cast<std::ptrdiff_t>(view.first),
                     m_vecFriends.begin() + static_cast<std::ptrdiff_t>(view.first + view.count));
    // With a single page both buttons are hidden; otherwise each is enabled only if there is a
    // page on its side.
    for (int button : {106, 107}) screenkit::showChild(this, button, view.paging);
    if (view.paging) {
        if (auto* previous = child<BaseButton>(this, 106)) {
            if (engine::MenuItem* item = previous->getMenuItem()) item->setEnabled(view.previous);
        }
        if (auto* next = child<BaseButton>(this, 107)) {
            if (engine::MenuItem* item = next->getMenuItem()) item->setEnabled(view.next);
        }
    }
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Set before the list is rebuilt below, which would otherwise work with the last page's number
    // of rows.
    layouts->setListItemRowNumofListview1(static_cast<int>(m_vecPage.size()));
    if (BaseListView* list = layouts->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
        list->setClickEnable(false);
    }
    engine::trace::emit("sns_invite_list", {{"cause", cause},
                                            {"friends", static_cast<int>(m_vecFriends.size())},
                                            {"page", m_nPage},
                                            {"rows", static_cast<int>(m_vecPage.size())},
                                            {"previous", view.previous},
                                            {"next", view.next}});
}

void ZQMainSNSInviteMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The row indexes m_vecPage, so a row outside the current page is left undrawn.
    if (!cell || row < 0 || row >= static_cast<int>(m_vecPage.size())) return;
    const _ST_SNSFRIENDONGAME& entry = m_vecPage[static_cast<std::size_t>(row)];
    engine::Node* panel = cell->childByTag(kRowPanel);
    if (!panel) return;
    panel->setVisible(true);
    // Without an address the row keeps the picture of its layout.
    if (auto* picture = child<BaseSprite>(panel, 200); picture && !entry.profileImageUrl.empty())
        picture->initWithDownloadedFileOrURL(entry.profileImageUrl.c_str(), nullptr);
    screenkit::setChildText(panel, 300, entry.nickname);
    if (auto* button = child<BaseButton>(panel, kInviteButton)) {
        if (!entry.supportedDevice || entry.messageBlocked) greyItem(button->getMenuItem());
        // The button's tag becomes the row, which menuCallback reads back to find the friend.
        button->setTagCCMenuItem(row);
    }
}

// Takes the screen's own buttons by tag first; whatever is left is read as a row of the current
// page.
void ZQMainSNSInviteMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag == kBack || tag == kPrevious || tag == kNext) {
        if (tag == kBack) {
            LayoutManager* layouts = LayoutManager::getLayoutManager();
            // The screen to go back to is named by the layout; without a name the press does
            // nothing.
            const std::string target = layout::text(getElement(), "backtarget");
            if (!target.empty() && getMainMenuDialog())
                layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(target),
                                                    nullptr);
            return;
        }
        // The limits are tested here too, so the page number stays in range even if a press comes
        // through a button that should be off.
        if (tag == kPrevious && m_nPage > 0) --m_nPage;
        if (tag == kNext && snsinvite::pageOf(m_vecFriends.size(), m_nPage).next) ++m_nPage;
        updatePageView("page");
        return;
    }
    const int row = screenkit::actionOf(sender);
    if (row < 0 || row >= static_cast<int>(m_vecPage.size())) return;
    const _ST_SNSFRIENDONGAME& entry = m_vecPage[static_cast<std::size_t>(row)];
    // The same two conditions that grey the button in drawListItemCallback; change both together.
    if (entry.messageBlocked || !entry.supportedDevice) return;
    // The id is kept, not the row: the page is drawn again before the answer popup and the reward
    // request need the friend.
    m_strSelected = entry.userId;
    screenkit::PopupDescription question(kQuestionLayout);
    question.withHandler(engine::MenuCallback(this, &ZQMainSNSInviteMiddleDialog::menuPopupCallback));
    // Publisher 1 asks with the friend's name in the text; the others keep the layout's own
    // question.
    if (publisher() == 1)
        question.withText(SafeFormat::format(screenkit::text("SNSMessageCheckInvite"), entry.nickname));
    screenkit::openPopup(this, question);
}

// Serves the question and the answer popups. The question sends 105 for no and 106 for yes; an
// answer popup sends the id that showAnswerPopup put on its buttons.
void ZQMainSNSInviteMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    switch (screenkit::actionOf(sender)) {
        case kClose:
            layouts->removePriorityPopupDialog(this);
            return;
        case 106:
            // The question must go before the waiting popup opens.
            layouts->removePriorityPopupDialog(this);
            // Only publisher 1 has an invitation message; the others' yes only closes the question.
            if (publisher() != 1 || m_strSelected.empty()) return;
            screenkit::ReplyLadder::openWaitingPopup(this);
            CCKakao::sharedKKO()->kkoInviteLinkMessage(
                this, kakaoresult_selector(ZQMainSNSInviteMiddleDialog::res_kakaoInvite), kInvitationKind,
                m_strSelected.c_str());
            return;
        case snsinvite::kAskReward:
            layouts->removePriorityPopupDialog(this);
            askReward();
            return;
        case snsinvite::kSignOut:
            // The popup is not closed here, since signOut moves on to another scene.
            signOut();
            return;
        default:
            return;
    }
}

// Handles the error popup of the reward request. It is closed first, because askReward opens the
// waiting popup again.
void ZQMainSNSInviteMiddleDialog::menuNetworkPopupCallback(engine::Ref* sender) {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // 105 asks again; the popup's other button only closes it.
    if (screenkit::actionOf(sender) == kClose) askReward();
}

// Reached from an answer popup and from the retry. It works on the friend in m_strSelected and
// does nothing when none was chosen.
void ZQMainSNSInviteMiddleDialog::askReward() {
    ZQUserCommonData* common = profile();
    if (!common || m_strSelected.empty()) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_publisher_invite_accrue(
        this, httpreply_selector(ZQMainSNSInviteMiddleDialog::res_publisher_invite_accrue),
        common->GetPlayerUniqueNumber(), m_strSelected, common->GetSecurityKey());
}

// Clears the stored sign-in, then starts the first scene. The data must be cleared before that
// scene is created, so that it does not find the old player.
void ZQMainSNSInviteMiddleDialog::signOut() {
    GameContext* context = GameContext::getCtx();
    if (!context) return;
    context->setSNSUserData(" ", " ");
    if (ZQUserGameData* game = context->getZQUserGameData()) {
        game->setCharValue("PlayerID", "");
        game->setIntValue("LoginType", -1);
    }
    engine::trace::emit("sns_invite_signed_out", {});
    context->CreateScene(kSceneStart);
    context->RunScene();
}

void ZQMainSNSInviteMiddleDialog::res_kakaoInvite(bool ok, int code, const char* message) {
    // This answer does not pass through a ReplyLadder, so the waiting popup is closed by hand.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The friend asked is not offered again, whatever the answer: the page is drawn again with
    // that friend's button off.
    for (_ST_SNSFRIENDONGAME& entry : m_vecFriends)
        if (entry.userId == m_strSelected) entry.messageBlocked = true;
    if (!m_vecFriends.empty()) updatePageView("answer");
    ZQUserCommonData* common = profile();
    // Picks the text key, its argument and the button's id from the result. The daily limit and
    // the waiting time count as 0 without a profile, and a null message as an empty one.
    const snsinvite::KakaoAnswer answer = snsinvite::kakaoAnswer(
        ok, code, message ? message : "", screenkit::text("SNSSendFail-500_InvalidReceiver"),
        screenkit::text("SNSSendFail-500_InvalidRequestParameter"),
        common ? common->GetInviteMessageDailyMaxCount() : 0, common ? common->GetInviteMessageCoolTime() : 0);
    const std::string text = answer.hasArgument
                                 ? screenkit::codeTextOf(answer.key, {static_cast<std::int64_t>(answer.argument)})
                                 : screenkit::text(answer.key);
    engine::trace::emit("sns_invite_answer", {{"ok", ok}, {"code", code}, {"text", answer.key}, {"retag", answer.retag}});
    // An id of 0 means nothing follows, so the button just closes. Any other id, such as
    // kAskReward, comes back to menuPopupCallback and starts the next step.
    showAnswerPopup(text, answer.retag != 0 ? answer.retag : kClose);
}

void ZQMainSNSInviteMiddleDialog::showAnswerPopup(const std::string& text, int id) {
    // Both of the popup's buttons carry id: its other button must neither trap the player nor
    // send the question's yes (106) a second time.
    screenkit::openPopup(this, screenkit::PopupDescription(kPopupLayout)
                                   .withText(text)
                                   .withButton(105, id)
                                   .withButton(106, id)
                                   .withHandler(engine::MenuCallback(this, &ZQMainSNSInviteMiddleDialog::menuPopupCallback)));
}

// A failed request opens a popup with a handler of its own, because its 105 means "ask again" and
// not "close" as in menuPopupCallback.
void ZQMainSNSInviteMiddleDialog::res_publisher_invite_accrue(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("publisher_invite_accrue")
            .withHandler(engine::MenuCallback(this, &ZQMainSNSInviteMiddleDialog::menuNetworkPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    ZQUserGameData* game = screenkit::gameData();
    ZQUserCommonData* common = profile();
    if (!game || !common) return;
    // Stored first and then read back, so the label and the message show the same number as the
    // profile.
    common->SetUserInviteFriend(JsonRead::int16(v, "ssUserInviteFriend"));
    showInvitedCount(common->GetUserInviteFriend());
    const std::string message = snsinvite::rewardMessage(v, common->GetUserInviteFriend(), &fromTable);
    showAnswerPopup(message, kClose);
    // The gift badge of the main menu changes only if the answer carries a new count; a missing
    // field must not reset it.
    if (JsonRead::has(v, "slGiftNotReceiveCounter"))
        game->UpdateMainMenuNewGiftCount(JsonRead::integer(v, "slGiftNotReceiveCounter"));
}
