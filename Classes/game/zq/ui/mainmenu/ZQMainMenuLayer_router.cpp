// The main menu's button router, its screen switches with the refresh gate, and the back key.

#include <json/value.h>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/guild/ZQGuildMenuBoardReplyListMiddleDialog.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/MainMenuStandIn.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/start/AbsStartLayer.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseInputText.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

using screenkit::gameData;

namespace {

// Layout of the frame's plain popups, used for both the messages and the update request.
constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";
constexpr const char* kBoardReplyScreen = "GUILD_MENU_BOARD_REPLYLIST";
constexpr const char* kGambleLayout = "ZQShop_GambleMiddleDialog.xml";
constexpr const char* kMoneyShop = "ZQShop_BuyGameCoinMiddleDialog.xml";
constexpr const char* kGuildInfo = "ZQGuild_InfoMiddleDialog.xml";
constexpr const char* kGuildEntrance = "ZQGuildMainMiddleDialog.xml";

// Ids of the bars' buttons.
constexpr int kPlayerInfo = 105;
constexpr int kPveEnergy = 106;
constexpr int kPvpEnergy = 107;
constexpr int kPremium = 108;
constexpr int kMoney = 109;
constexpr int kBack = 110;
constexpr int kHelp = 111;
// Numbers repeat between the bars: 105 is kPlayerInfo at the top and kHomeTab at the bottom, 108
// is kPremium and kGuildTab. An id therefore has a meaning only together with the group that
// menuCallback split off.
constexpr int kHomeTab = 105;
constexpr int kGuildTab = 108;
constexpr int kMiniChat = 112;
constexpr int kChatSend = 128;

// Used by the bottom bar, where both party screens leave through req_party_change. The top bar and
// the back paths test for kPartyScreen alone.
bool isPartyScreen(const std::string& name) {
    return name == ZQMainMenuLayer::kPartyScreen || name == ZQMainMenuLayer::kPartyCardSelectScreen;
}

// Gives 0 when no game data is loaded, so requests can be built without a further null test.
int playerNumber() {
    ZQUserGameData* game = gameData();
    return game ? game->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

}  // namespace

// --- What stands in the frame -----------------------------------------------------------------

DefaultDialog* ZQMainMenuLayer::currentScreen() const {
    // The screen is whatever dialog hangs under the root with the DEFAULTDLG_MIDDLE tag. The
    // result is null without a root, without such a child, or when the child is of another type,
    // so callers must test it.
    DefaultDialog* root = rootDialog();
    return root ? dynamic_cast<DefaultDialog*>(root->childByTag(DEFAULTDLG_MIDDLE)) : nullptr;
}

// Without a screen the answer is an empty string, which callers treat as an ordinary case:
// pressBack ignores an empty backtarget, while keyBackClicked answers it with the exit question.
std::string ZQMainMenuLayer::currentAttribute(const char* name) const {
    DefaultDialog* current = currentScreen();
    return current ? layout::text(current->getElement(), name) : std::string();
}

std::string ZQMainMenuLayer::currentName() const {
    return currentAttribute("name");
}

// The card info popup is asked for separately because it is not covered by the top popup query.
// Both menuCallback and keyBackClicked stay idle while either one is up.
bool ZQMainMenuLayer::popupShown() const {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    return layouts->getTopPopupDialog() != nullptr || layouts->getCardInfoPopup() != nullptr;
}

void ZQMainMenuLayer::showFramePopup(const std::string& text, bool errorSound) {
    screenkit::PopupDescription popup(kPopupLayout);
    popup.withText(text).withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuPopupCallback));
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(rootDialog(), popup);
}

// True means the update popup has been opened and the caller must drop its own action. Only a
// server version above MARKETVERSION triggers it: with 12 here, a server at 13 opens the popup and
// one at 12 does not. Without game data the server version counts as 0.
bool ZQMainMenuLayer::showUpdateIfRequired() {
    ZQUserGameData* game = gameData();
    const int server = game ? game->getZQUserCommonData()->GetServerVersion() : 0;
    if (AbsStartLayer::MARKETVERSION >= server) return false;
    engine::trace::emit("main_menu_update_required", {{"server_version", server}});
    // Its one button opens the store page.
    screenkit::openPopup(rootDialog(), screenkit::PopupDescription(kPopupLayout)
                                           .withText(screenkit::text("UpdatePlease"))
                                           .withButton(105, kPopupUpdate)
                                           .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuPopupCallback))
                                           .withErrorSound());
    return true;
}

// --- The router -------------------------------------------------------------------------------

void ZQMainMenuLayer::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // A tag holds its bar in the thousands and the button in the rest: 2106 gives group 2106 /
    // 1000 * 1000 = 2000 and id 106. Group constants must be multiples of 1000 for a case to
    // match.
    const int group = tag / 1000 * 1000;
    const int id = tag % 1000;
    // Comes before the popup test and the button sound, so an outdated client gets the update
    // popup and no press is routed further.
    if (showUpdateIfRequired()) return;
    if (popupShown()) {
        engine::trace::emit("main_menu_press_ignored", {{"tag", tag}, {"reason", "popup"}});
        return;
    }
    engine::trace::emit("main_menu_press", {{"tag", tag}});
    screenkit::sound(screenkit::kButtonSound);
    switch (group) {
        case DEFAULTDLG_BOTTOM:
            pressBottomBar(sender, id);
            return;
        case DEFAULTDLG_TOP:
            pressTopBar(sender, id);
            return;
        case CHATDLG:
            // Other ids of the chat group end here and are not passed on to the screen.
            if (id == kMiniChat) showMiniChat(true, false);
            if (id == kChatSend) sendChatText();
            return;
        default:
            break;
    }
    // The input field is recognised by its whole tag, not by group and id. This test is reached
    // only when the group matched none of the three bars.
    if (tag == FONT_INPUTTEXT_CHAT) {
        sendChatText();
        return;
    }
    forward(sender);
}

// Last stop for presses the frame has no use for: the current middle dialog gets the original
// sender and reads the tag itself. With no such dialog the press is dropped.
void ZQMainMenuLayer::forward(engine::Ref* sender) {
    if (ZQAbsMiddleDialog* middle = LayoutManager::getLayoutManager()->getCurrentMiddleDialog())
        middle->menuCallback(sender);
}

void ZQMainMenuLayer::pressTopBar(engine::Ref* sender, int id) {
    const std::string name = currentName();
    switch (id) {
        case kPlayerInfo:
            // The waiting popup goes up before the request; res_get_ranks_pvpinfo runs the ladder
            // that ends the wait and then shows the numbers.
            screenkit::ReplyLadder::openWaitingPopup(rootDialog());
            NetworkManager::getNetworkManager()->req_get_ranks_pvpinfo(
                this, httpreply_selector(ZQMainMenuLayer::res_get_ranks_pvpinfo), playerNumber());
            return;
        case kPveEnergy:
            showRecoverPVEEnergyPopup();
            return;
        case kPvpEnergy:
            showRecoverPVPEnergyPopup();
            return;
        case kPremium:
        case kMoney: {
            ZQUserGameData* game = gameData();
            // A LoginType of 0 stops the premium shop only and shows a message instead; the money
            // button, which shares this case, goes on to its shop. Without game data the test
            // fails and the shop opens.
            if (id == kPremium && game && game->getIntValue("LoginType") == 0) {
                const bool maker = GameContext::getCtx()->getPublisher() == 0;
                showFramePopup(screenkit::text(maker ? "strGuestBuyRazideradeDesFacebook" : "strGuestBuyRazideradeDes"),
                               false);
                return;
            }
            const char* shop = id == kPremium ? kPremiumShopLayout : kMoneyShop;
            // The party screen is not left directly: req_party_change gets the shop as its target
            // and takes over the switch.
            if (name == kPartyScreen) {
                req_party_change(shop);
                return;
            }
            // The card selection screen has no such request on this path. Its team array is
            // initialised again before the shop replaces the screen.
            if (name == kPartyCardSelectScreen) initTeamArray();
            openMiddle(shop);
            return;
        }
        case kBack:
            pressBack(currentAttribute("backtarget"));
            return;
        case kHelp: {
            ZQUserGameData* game = gameData();
            DefaultDialog* current = currentScreen();
            // A screen offers help only if its layout element carries a "help" attribute, whose
            // number is the key into the community URL table.
            if (!game || !current || !layout::has(current->getElement(), "help")) return;
            const int key = layout::integer(current->getElement(), "help", 0);
            const std::string url = game->getZQCommunityURLData()->getURLbyKey(key);
            // A key without an address opens nothing, so no empty web view popup appears.
            if (url.empty()) return;
            PopupDialog* web = LayoutManager::getLayoutManager()->createWebviewPopupDialog(
                rootDialog(), engine::MenuCallback(this, &ZQMainMenuLayer::menuPopupCallback), url, true,
                PRIORITY_1STFLOOR);
            // Its close takes the platform's web view away too, which would otherwise stay over
            // the game.
            screenkit::setButtonId(web, 105, kPopupCloseWebView);
            return;
        }
        default:
            forward(sender);
            return;
    }
}

// Tests run from the most special case to the general one. The gamble list is known by its target
// and is tried first, whatever screen is shown; the party and reply list cases depend on the
// screen being left. Everything else goes through the refresh gate.
void ZQMainMenuLayer::pressBack(const std::string& backTarget) {
    if (backTarget.empty()) return;
    const std::string name = currentName();
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    if (backTarget == kGambleLayout) {
        // This screen is built from a document the layout manager supplies, not from a file name,
        // so it bypasses openMiddle and the refresh gate.
        layouts->changeMainMenuMiddleLayout(rootDialog(), layouts->getShopGambleListMiddleXmlDocWithFile(), nullptr);
    } else if (name == kPartyScreen) {
        req_party_change(backTarget);
    } else if (name == kBoardReplyScreen) {
        // The board's reply list goes back to its post itself.
        auto* replies = dynamic_cast<ZQGuildMenuBoardReplyListMiddleDialog*>(layouts->getCurrentMiddleDialogNode());
        if (replies) {
            replies->backMiddleDialog();
        } else {
            MainMenuStandIn::reachedNothing("backMiddleDialog");
        }
    } else {
        changeThroughRefreshGate(backTarget);
    }
}

// Works out the target in two steps: the guild tab chooses by membership, other tabs read "target"
// from their own layout element. A button that ends up without a target is left to the current
// screen through forward.
void ZQMainMenuLayer::pressBottomBar(engine::Ref* sender, int id) {
    engine::Node* bottom = bar(DEFAULTDLG_BOTTOM);
    auto* button = bottom ? dynamic_cast<BaseSprite*>(bottom->childByTag(id)) : nullptr;
    const TiXmlElement* element = button ? button->getElement() : nullptr;
    const std::string buttonName = layout::text(element, "name");
    const std::string name = currentName();
    // The button's layout name equals the name of the screen it leads to, so pressing the tab of
    // the screen already shown does nothing.
    if (buttonName == name) return;
    // The guild tab leads to one of two screens, so the equality test above cannot cover both. Any
    // button with GUILD in its name is ignored while a GUILD_MAIN or GUILD_INFO screen is up.
    if (buttonName.find("GUILD") != std::string::npos &&
        (name.find("GUILD_MAIN") != std::string::npos || name.find("GUILD_INFO") != std::string::npos))
        return;

    std::string target;
    ZQUserGameData* game = gameData();
    if (id == kGuildTab && game) {
        // Members go to the guild's info screen. For the others the guild data is reset first, so
        // the entrance does not start with values left from earlier.
        if (game->getZQUserCommonData()->GetIsJoinGuild()) {
            target = kGuildInfo;
        } else {
            game->getZQGuildData()->initData();
            target = kGuildEntrance;
        }
    }
    // Also catches the guild tab when there is no game data, since the choice above was skipped
    // then.
    if (target.empty()) target = layout::text(element, "target");
    if (target.empty()) {
        forward(sender);
        return;
    }
    // Must come before the map reset and the switches below: leaving a party screen is handed to
    // req_party_change, which receives the target.
    if (isPartyScreen(name)) {
        req_party_change(target);
        return;
    }
    // The current battle zone is cleared to -1 only on this direct way out; the party branch has
    // already returned.
    if (game) game->getZQMapInfoData()->setCurBattleZoneNum(-1);
    // The home tab opens its screen at once and never asks for fresh data; the remaining tabs pass
    // the gate.
    if (id == kHomeTab) {
        openMiddle(target);
        return;
    }
    changeThroughRefreshGate(target);
}

// Reached from the send button and from the input field's own tag. The mini chat call at the end
// runs even if nothing was sent.
void ZQMainMenuLayer::sendChatText() {
    engine::Node* top = bar(DEFAULTDLG_TOP);
    engine::Node* chatBar = top ? top->childByTag(CHATDLG) : nullptr;
    auto* box = screenkit::child<BaseInputText>(chatBar, FONT_INPUTTEXT_CHAT);
    ZqChat* chat = ZqChat::current();
    const std::string text = box ? box->getInputTextCharPtr() : std::string();
    // Needs a box, some text and a live chat. The box is cleared only after the text was handed
    // over, so without a chat the typed text stays.
    if (box && !text.empty() && chat) {
        chat->sendChat(text);
        box->setInitString("", false);
    }
    showMiniChat(false, true);
}

// --- The refresh gate -------------------------------------------------------------------------

void ZQMainMenuLayer::changeThroughRefreshGate(const std::string& file) {
    ZQUserGameData* game = gameData();
    const long long seconds = game ? game->GetRefreshTime() : 0;
    const bool ask = game && seconds >= kRefreshSeconds;
    engine::trace::emit("refresh_gate", {{"target", file}, {"seconds", seconds}, {"asked", ask}});
    if (!ask) {
        openMiddle(file);
        return;
    }
    // The target has to be stored before the request goes out, because the answer has no other way
    // to learn where the player was heading. A target left over from a failed answer is
    // overwritten here.
    m_strPendingLayout = file;
    // The clock is set when the request is made, not when it succeeds, and a failed answer does
    // not set it back.
    game->SetRefreshTime();
    screenkit::ReplyLadder::openWaitingPopup(rootDialog());
    NetworkManager::getNetworkManager()->req_get_recently_data(
        this, httpreply_selector(ZQMainMenuLayer::res_get_recently_data), playerNumber());
}

void ZQMainMenuLayer::res_get_recently_data(CCHttpData* reply) {
    // A failed answer switches nothing and says nothing; the target stays pending.
    const screenkit::ReplyResult result = screenkit::ReplyLadder("get_recently_data")
                                              .withoutResultCheck()
                                              .showingErrorsWith([](const screenkit::ReplyResult&, const std::string&) {})
                                              .onUnreadable([] {})
                                              .run(rootDialog(), reply);
    if (!result.ok()) return;
    ZQUserGameData* game = gameData();
    if (!game) return;
    const Json::Value& v = result.value;
    // The counts are stored before the bottom bar is updated, and the balances below before the
    // top bar, so each update runs with the new values in place.
    game->setNotidata(JsonRead::member(v, "adminmsg"), JsonRead::member(v, "activitydata"),
                      JsonRead::member(v, "gift_count"), JsonRead::member(v, "message_count"),
                      JsonRead::member(v, "friendnew_count"), JsonRead::member(v, "invite_count"),
                      JsonRead::member(v, "guildinvite_count"), JsonRead::member(v, "pvphistory_count"));
    UpdateMainMenuBottomData();

    ZQUserCommonData* profile = game->getZQUserCommonData();
    profile->SetRazideRadeCount(JsonRead::integer(v, "slSoulCount"));
    // Money and friend points are written only if the reply has them and they differ from the
    // profile; a missing field keeps the old balance.
    if (JsonRead::has(v, "slGameMoney") && JsonRead::integer(v, "slGameMoney") != profile->GetGameMoney())
        profile->SetGameMoney(JsonRead::integer(v, "slGameMoney"));
    if (JsonRead::has(v, "slFriendPoint") && JsonRead::integer(v, "slFriendPoint") != profile->GetFriendPoint())
        profile->SetFriendPoint(JsonRead::integer(v, "slFriendPoint"));
    UpdateMainMenuTopData();

    if (m_strPendingLayout.empty()) return;
    // The target is taken out of the member before the screen opens, so a change started while
    // opening can store its own target without losing it. The clear() is needed because a
    // moved-from string may still hold text.
    const std::string pending = std::move(m_strPendingLayout);
    m_strPendingLayout.clear();
    openMiddle(pending);
}

// --- The back key -----------------------------------------------------------------------------

void ZQMainMenuLayer::keyBackClicked() {
    // The key obeys the same popup rule as the buttons. It also does nothing while the bottom bar
    // is missing or hidden.
    if (popupShown()) return;
    engine::Node* bottom = bar(DEFAULTDLG_BOTTOM);
    if (!bottom || !bottom->isVisible()) return;
    const std::string backTarget = currentAttribute("backtarget");
    engine::trace::emit("main_menu_back_key", {{"backtarget", backTarget}});
    // A screen without a back target is the end of the way back, so the player is asked about
    // leaving the game; the answer arrives in menuPopupCallback.
    if (backTarget.empty()) {
        screenkit::openPopup(rootDialog(), screenkit::PopupDescription(ZQMainMenuLayer::kQuestionPopupLayout)
                                               .withText(screenkit::text("EXIT"))
                                               .withHandler(engine::MenuCallback(this, &ZQMainMenuLayer::menuPopupCallback)));
        return;
    }
    // The key acts only where the back button could be pressed: if the button is missing or its
    // menu item is disabled, the key is ignored too.
    auto* back = screenkit::child<BaseButton>(bottom, kBack);
    engine::MenuItem* item = back ? back->getMenuItem() : nullptr;
    if (!item || !item->isEnabled()) return;
    // As with the button, the party screen leaves through req_party_change instead of the gate.
    if (currentName() == kPartyScreen) {
        req_party_change(backTarget);
        return;
    }
    changeThroughRefreshGate(backTarget);
}
