/*
 * Runs the screen where a player enters a friend's recommend code and collects the reward for it.
 * updateData fills the texts from the counts held so far and then asks the server, whose reply
 * overwrites m_nReceived and m_nMaximum and redraws label 305. Both replies go through a
 * ReplyLadder first, and the handlers continue only when its result is ok. The ladder's popups
 * come back by two routes: after the info request button 105 asks again, after the reward request
 * the popup is just closed.
 */
#include "game/zq/ui/home/ZQJHVMainSNSInviteMiddleDialog.h"

#include <cstdint>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "network/FormEncoding.h"
#include "platform/JsonRead.h"
#include "platform/RBWebView.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseEditBox.h"

using screenkit::child;

namespace {

constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr int kClose = 105;
constexpr int kCloseWeb = 108;
// Both ends are inclusive: errorKey and the loop that registers the code texts use the same range,
// so a new code with its own text needs only a wider range and a string for it.
constexpr std::int64_t kFirstOwnCode = 12005;
constexpr std::int64_t kLastOwnCode = 12008;

// Pairs of child tag and string key. updateData turns the first column into a number with
// std::stoi, which throws on text that is no number. Tag 305 is left out because showCounts fills
// it with numbers.
const char* const kTexts[][2] = {{"300", "strHVJInviteDes1"},   {"301", "strHVJInviteDes2"},
                                 {"302", "strHVJInviteDes2_1"}, {"303", "strHVJInviteDes2_2"},
                                 {"304", "strHVJInviteDes3"},   {"306", "strHVJInviteDes4"},
                                 {"307", "strHVJInviteDes5"},   {"308", "strHVJInviteDes5_1"}};

// A value that is not stored can come as null, and a std::string must not be built from null, so
// it becomes an empty string.
std::string storedText(ZQUserGameData& game, const char* key) {
    const char* value = game.getCharValue(key);
    return value ? value : "";
}

}  // namespace

DefaultDialog* ZQJHVMainSNSInviteMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQJHVMainSNSInviteMiddleDialog(std::move(args)));
}

// Only the document is moved out of args; the first base reads the other fields.
ZQJHVMainSNSInviteMiddleDialog::ZQJHVMainSNSInviteMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
}

// rfind with position 0 tests the start of the link only. The id is encoded so that its characters
// can't end or split the parameter: the id "a&b" is appended as "?id=a%26b". The question mark is
// added as it is, so the link must bring no query of its own.
std::string ZQJHVMainSNSInviteMiddleDialog::pageAddress(const std::string& link, const std::string& playerId) {
    if (link.rfind("https://", 0) != 0) return std::string();
    return link + "?id=" + FormEncoding::percentEncode(playerId);
}

// 12006 gives "strHVJInviteError12006", while 12004 and 12009 give "ErrorCode". The cast makes the
// argument fit %lld on platforms where std::int64_t is a long.
std::string ZQJHVMainSNSInviteMiddleDialog::errorKey(std::int64_t code) {
    if (code >= kFirstOwnCode && code <= kLastOwnCode) return SafeFormat::format("strHVJInviteError%lld", static_cast<long long>(code));
    return "ErrorCode";
}

void ZQJHVMainSNSInviteMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiSNSInvite", false);
    for (const auto& row : kTexts) screenkit::setChildText(this, std::stoi(row[0]), screenkit::text(row[1]));
    // Shows the counts held now, 0 of 0 on a new dialog, until askInfo's reply brings the real
    // ones.
    showCounts();
    screenkit::showChild(this, 105, true);
    askInfo();
}

// The pattern comes from the string table and must take two integers, the received count before
// the maximum.
void ZQJHVMainSNSInviteMiddleDialog::showCounts() {
    screenkit::setChildText(this, 305, SafeFormat::format(screenkit::text("strHVJInviteDes3_1"), m_nReceived, m_nMaximum));
}

void ZQJHVMainSNSInviteMiddleDialog::askInfo() {
    ZQUserGameData* game = screenkit::gameData();
    // Leaves before the waiting popup opens, so that no popup waits for a request that was not
    // sent.
    if (!game) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_get_recommend_info_for_HVJ(
        this, httpreply_selector(ZQJHVMainSNSInviteMiddleDialog::res_get_recommend_info_for_HVJ),
        game->getZQUserCommonData()->GetPlayerUniqueNumber());
}

void ZQJHVMainSNSInviteMiddleDialog::menuCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    ZQUserGameData* game = screenkit::gameData();
    GameContext* context = GameContext::getCtx();
    if (!game || !context) return;
    switch (screenkit::actionOf(sender)) {
        case 105: {
            const std::string url =
                pageAddress(game->getZQCommunityURLData()->getURLbyKey(kPageLink), storedText(*game, "PlayerID"));
            // Emitted before the check, so a press that opens nothing is recorded too, with opened
            // false.
            engine::trace::emit("recommend_page", {{"opened", !url.empty()}});
            if (url.empty()) return;
            // The page's buttons come back to menuPopupCallback, whose case for 108 takes down the
            // web view as well as the popup.
            LayoutManager::getLayoutManager()->createWebviewPopupDialog(
                this, engine::MenuCallback(this, &ZQJHVMainSNSInviteMiddleDialog::menuPopupCallback), url, true,
                PRIORITY_1STFLOOR);
            return;
        }
        case 106: {
            // A layout without the edit box is treated like an empty box.
            auto* box = child<BaseEditBox>(this, kCodeBox);
            const std::string code = box ? box->getEditBoxText() : std::string();
            // An empty box sends nothing.
            if (code.empty()) return;
            ZQUserCommonData* common = game->getZQUserCommonData();
            screenkit::ReplyLadder::openWaitingPopup(this);
            NetworkManager::getNetworkManager()->req_reward_invited_friend_for_HVJ(
                this, httpreply_selector(ZQJHVMainSNSInviteMiddleDialog::res_reward_invited_friend_for_HVJ),
                storedText(*game, "PlayerID"), code, static_cast<short>(game->getIntValue("LoginType")),
                static_cast<short>(context->getPublisher()), common->GetSecurityKey());
            return;
        }
        default:
            return;
    }
}

void ZQJHVMainSNSInviteMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    // The web view is a shared object apart from the popup, so 108 needs this call as well as the
    // removal of the popup.
    if (id == kCloseWeb) RBWebView::sharedWebView()->removeWebView();
    if (id == kClose || id == kCloseWeb || id == 106) LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
}

void ZQJHVMainSNSInviteMiddleDialog::menuNetworkPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // The old popup goes first, because askInfo opens a waiting popup on this same dialog and the
    // removal must not meet that one.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (screenkit::actionOf(sender) == kClose) askInfo();
}

void ZQJHVMainSNSInviteMiddleDialog::res_get_recommend_info_for_HVJ(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("get_recommend_info_for_HVJ")
            .withHandler(engine::MenuCallback(this, &ZQJHVMainSNSInviteMiddleDialog::menuNetworkPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& v = result.value;
    // A field the reply lacks keeps its former number instead of falling to 0.
    if (JsonRead::has(v, "ssReceivedRecommendGift")) m_nReceived = JsonRead::integer(v, "ssReceivedRecommendGift");
    if (JsonRead::has(v, "ssMaxRecommendGift")) m_nMaximum = JsonRead::integer(v, "ssMaxRecommendGift");
    showCounts();
    engine::trace::emit("recommend_info", {{"received", m_nReceived}, {"maximum", m_nMaximum}});
}

void ZQJHVMainSNSInviteMiddleDialog::showPopup(const std::string& text) {
    screenkit::openPopup(this, screenkit::PopupDescription(kPopupLayout)
                                   .withText(text)
                                   .withHandler(engine::MenuCallback(this, &ZQJHVMainSNSInviteMiddleDialog::menuPopupCallback)));
}

// The code texts have to be registered before run, which judges the reply with them. On success
// the result popup opens first; the gift count of the main menu changes only when the reply
// carries a new one.
void ZQJHVMainSNSInviteMiddleDialog::res_reward_invited_friend_for_HVJ(CCHttpData* reply) {
    screenkit::ReplyLadder ladder("reward_invited_friend_for_HVJ");
    ladder.withHandler(engine::MenuCallback(this, &ZQJHVMainSNSInviteMiddleDialog::menuPopupCallback));
    // The refusals of a recommend code have their own texts; any other code shows "ErrorCode".
    for (std::int64_t code = kFirstOwnCode; code <= kLastOwnCode; ++code)
        ladder.withCodeText({code, errorKey(code), {}, {}});
    const screenkit::ReplyResult result = ladder.run(this, reply);
    if (!result.ok()) return;
    showPopup(screenkit::text("strHVJInviteResult"));
    if (JsonRead::has(result.value, "slGiftNotReceiveCounter"))
        if (ZQUserGameData* game = screenkit::gameData())
            game->UpdateMainMenuNewGiftCount(JsonRead::integer(result.value, "slGiftNotReceiveCounter"));
}
