/*
 * Takes the typed team name through check, confirmation and server, then fetches the first card
 * and opens the world map. An OK press is judged by checkName; a good name waits in m_strName
 * while the popup asks, and menuPopupCallback sends it. The two replies form a chain: an accepted
 * name triggers the card ask, and a granted card fills the profile, brings back the bars and
 * changes the screen. A refused or failed step ends the chain where it is, so the player stays
 * here and can press again.
 */
#include "game/zq/ui/team/ZQTutorialTeamNamingMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuScene.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/CCAdjust.h"
#include "platform/CVkWordFilter.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;
using screenkit::gameData;

namespace {

// Counted in characters: a name of 3 passes and one of 2 is refused, where checkName applies the
// limit.
constexpr int kShortestName = 3;

// A layout that has no such label is tolerated; its text is then simply not set.
void setLabel(engine::Node* screen, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(screen, tag)) label->setString(text);
}

// The first row's "result" of a reply; 0 when there is none.
int resultOf(const Json::Value& reply) {
    // The 0 for missing rows differs from the accepting 1, so both reply methods treat an answer
    // without rows as a refusal.
    const Json::Value& rows = JsonRead::array(reply, "rows");
    return rows.empty() ? 0 : JsonRead::integer(rows[0], "result");
}

// The frame's top bar redrawn from the profile (nickname, currencies, level).
void redrawTopBar() {
    // Outside the main menu scene, or while that scene has no layer, nothing is redrawn.
    auto* scene = dynamic_cast<ZQMainMenuScene*>(GameContext::getCtx()->getScene());
    if (ZQMainMenuLayer* layer = scene ? scene->layer() : nullptr) layer->UpdateMainMenuTopData();
}

}  // namespace

// DefaultDialog is the first base and so is built before the document is moved out of args into
// the second one.
ZQTutorialTeamNamingMiddleDialog::ZQTutorialTeamNamingMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQTutorialTeamNamingMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQTutorialTeamNamingMiddleDialog(std::move(args)));
}

// The order of the tests decides the message: a name that is both short and filtered counts as
// TooShort. Static and free of screen state, so it can be called without a dialog.
ZQTutorialTeamNamingMiddleDialog::NameCheck ZQTutorialTeamNamingMiddleDialog::checkName(const std::string& name,
                                                                                       int publisher,
                                                                                       CVkWordFilter* filter) {
    if (name.empty()) return NameCheck::Empty;
    // With publisher 2 a name of one character goes straight on to the filter.
    const bool needsLength = publisher == 0 || publisher == 1;
    // Characters count here, not bytes: two characters of three bytes each make 6 bytes and are
    // still too short.
    if (needsLength && StringManager::getUTF8_Length(name) < kShortestName) return NameCheck::TooShort;
    if (filter && filter->check(name)) return NameCheck::Filtered;
    return NameCheck::Good;
}

// The parameter is not used; the texts come from the string table, and label 300 joins two of them
// with a blank line between.
void ZQTutorialTeamNamingMiddleDialog::updateData(const std::string&) {
    setLabel(this, 300, screenkit::text("strTutorialTeamNaming1") + "\n\n" + screenkit::text("strTutorialTeamNaming2"));
    setLabel(this, 301, screenkit::text("strNameText"));
    setLabel(this, 302, screenkit::text("strTutorialTeamNaming3"));
    setLabel(this, 303, screenkit::text("strInputNameError"));
}

void ZQTutorialTeamNamingMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != kOk) return;
    // A missing edit box reads as an empty name, which ends in the silent Empty case below.
    auto* box = child<BaseEditBox>(this, kNameBox);
    const std::string name = box ? box->getEditBoxText() : std::string();
    const NameCheck check =
        checkName(name, GameContext::getCtx()->getPublisher(), CVkWordFilter::instanceBadWordNickName());
    // Indexed by the value of NameCheck, so the entries must stay in the order of that enum: Empty
    // is 0 and Good is 3. A new verdict needs its word at the same place here.
    static const char* const kChecks[] = {"empty", "too_short", "filtered", "good"};
    // The trace tells the verdict and the length, never the name itself before it is sent.
    engine::trace::emit("team_name_checked",
                        {{"verdict", kChecks[static_cast<int>(check)]}, {"chars", StringManager::getUTF8_Length(name)}});
    switch (check) {
        case NameCheck::Empty:
            return;
        case NameCheck::TooShort:
            showError("ChangeTeamNameError3", kClose);
            return;
        case NameCheck::Filtered:
            showError("ChangeTeamNameError4", kClose);
            return;
        case NameCheck::Good:
            break;
    }
    // Kept before the popup opens, because the popup's callback brings just a button id and
    // sendName reads the name from here. A refused name returns above and leaves the earlier value
    // as it was.
    m_strName = name;
    screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup2.xml")
                                   .withText(name + screenkit::text("strTutorialTeamNamingCheck2"))
                                   .withHandler(engine::MenuCallback(this, &ZQTutorialTeamNamingMiddleDialog::menuPopupCallback)));
}

// The callers here pass kClose, an id for which menuPopupCallback does no more than remove the
// popup.
void ZQTutorialTeamNamingMiddleDialog::showError(const std::string& key, int buttonId) {
    screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                   .withText(screenkit::text(key))
                                   .withButton(105, buttonId)
                                   .withHandler(engine::MenuCallback(this, &ZQTutorialTeamNamingMiddleDialog::menuPopupCallback))
                                   .withErrorSound());
}

// One handler serves the confirmation, the errors and the retry. The id is read while the sender's
// popup still stands, and the popup is removed before sendName or askCard puts up a waiting popup,
// so that the removal cannot hit the new one. Other ids just close.
void ZQTutorialTeamNamingMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id == kSendName) sendName();
    if (id == kAskCard) askCard();
}

// Sends the name kept by menuCallback, not what the edit box holds now, so the name sent is the
// one the player confirmed.
void ZQTutorialTeamNamingMiddleDialog::sendName() {
    ZQUserGameData* game = gameData();
    if (!game || m_strName.empty()) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_change_nick(this, httpreply_selector(ZQTutorialTeamNamingMiddleDialog::res_change_nick),
                                                         profile->GetPlayerUniqueNumber(), profile->GetSecurityKey(),
                                                         m_strName);
}

// Reached from an accepted name and from the retry button. A retry repeats just this request, with
// the card stored in the tutorial data, and does not send the name again.
void ZQTutorialTeamNamingMiddleDialog::askCard() {
    ZQUserGameData* game = gameData();
    if (!game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_firstselect_avatar(
        this, httpreply_selector(ZQTutorialTeamNamingMiddleDialog::res_firstselect_avatar),
        profile->GetPlayerUniqueNumber(), profile->GetSecurityKey(), game->getZQTutorialData()->getucAvatarUnique());
}

void ZQTutorialTeamNamingMiddleDialog::res_change_nick(CCHttpData* reply) {
    // The result is judged below instead of in the ladder, so a refused name gets a message of its
    // own.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("change_nick")
            .withoutResultCheck()
            .withHandler(engine::MenuCallback(this, &ZQTutorialTeamNamingMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    if (resultOf(result.value) != 1) {
        showError("ChangeTeamNameError", kClose);
        return;
    }
    // The profile takes the name once the server has accepted it, and before the redraw, which
    // reads the nickname from there.
    game->getZQUserCommonData()->SetNickName(m_strName);
    redrawTopBar();
    // The card ask follows at once, behind a waiting popup of its own.
    askCard();
}

void ZQTutorialTeamNamingMiddleDialog::res_firstselect_avatar(CCHttpData* reply) {
    // The retag gives the ladder's failure popup the id kAskCard, so its button leads through
    // menuPopupCallback back to askCard.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("firstselect_avatar")
            .withoutResultCheck()
            .withRetag(kAskCard)
            .withHandler(engine::MenuCallback(this, &ZQTutorialTeamNamingMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    const int granted = resultOf(result.value);
    engine::trace::emit("first_card_answer", {{"result", granted}});
    if (granted != 1) {
        // Nothing was granted: the player must not go on without a card.
        screenkit::openRetryPopup(this, screenkit::codeTextOf("ErrorCode", {std::int64_t{granted}}), kAskCard,
                                  engine::MenuCallback(this, &ZQTutorialTeamNamingMiddleDialog::menuPopupCallback));
        return;
    }
    // The cards and currencies go in before the bars and the map appear, so those start from the
    // new values.
    takeFirstCards(result.value);
    screenkit::showBars(true);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Without a main menu dialog the map change is left out, but the sign-up event below is still
    // sent.
    if (DefaultDialog* mainMenu = getMainMenuDialog())
        layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(kWorldMap), nullptr);
    CCAdjust::shareds_psharedAdjust()->send_ADJUST_SIGNUP();
}

// The values replace what the profile held; nothing is added up, so taking the same answer twice
// gives the same profile.
void ZQTutorialTeamNamingMiddleDialog::takeFirstCards(const Json::Value& reply) {
    ZQUserGameData* game = gameData();
    if (!game) return;
    game->setFirstSelectCards(JsonRead::member(reply, "rows"));
    ZQUserCommonData* profile = game->getZQUserCommonData();
    profile->SetGameMoney(JsonRead::integer(reply, "slGameMoney"));
    profile->SetRazideRadeCount(JsonRead::integer(reply, "slSoulCount"));
    profile->SetFriendPoint(JsonRead::integer(reply, "slFriendPoint"));
    profile->SetPVPPoint(JsonRead::integer(reply, "slPVPPoint"));
    // The shield item and the guild are optional in the answer: when the key is absent, the
    // profile keeps what it has.
    if (JsonRead::has(reply, "ssShieldItem")) profile->SetShieldItem(JsonRead::integer(reply, "ssShieldItem"));
    if (JsonRead::has(reply, "guildinfo")) {
        profile->SetIsJoinGuild(true);
        game->getZQGuildData()->setGuildInfoBase(JsonRead::member(reply, "guildinfo"));
    }
    // The redraws come last because they show the values set above.
    ZQUserGameData::updateMainMenuBottmLayer();
    redrawTopBar();
}
