/*
 * Builds the main menu's frame and redraws its bars from the game data. init sets up the back key,
 * the timer and the chat notice; initView then starts the music and has CreateUI load the layout,
 * fill the bars and open the screen chooseFirstScreen picks. The redraws find their widgets by tag
 * below the weakly held root dialog, so they have effect only after CreateUI has set it. List
 * cells and party changes are handed to the LayoutManager's current middle dialog.
 */
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"

#include <optional>

#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/MainMenuFirstScreen.h"
#include "game/zq/ui/team/ZQTeamUnitOrganizationMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr const char* kLayout = "ZQMainMenu.xml";
constexpr const char* kMusic = "ZQ/Sound/ZQ_MENU_01.mp3";
constexpr const char* kChatConnectNotice = "nc_try_connect_to_chat_server";
constexpr float kConnectLogSeconds = 300;

// Top bar.
constexpr int kNickname = 300;
constexpr int kLevelText = 334;
constexpr int kExpCounter = 400;
constexpr int kPremiumCounter = 401;
constexpr int kMoneyCounter = 402;
// Bottom bar.
constexpr int kCollectionBadge = 400;
// Tags 400 to 402 occur in both bars with different meanings, so a lookup has to start from its
// own bar and not from the root.
constexpr int kShopBadge = 401;
constexpr int kMailBadge = 402;
constexpr int kGuildAttackIcon = 209;
constexpr int kGuildDefenceIcon = 210;

// A badge: hidden at 0, else shown with its number.
void showBadge(BaseCounter* badge, int count) {
    if (!badge) return;
    // At 0 the old number stays in the hidden counter; it is replaced before the badge is next
    // seen, as a positive count sets it again here.
    badge->setVisible(count > 0);
    if (count > 0) ZQMainMenuLayer::showCounter(badge, count, count);
}

}  // namespace

void ZQMainMenuLayer::showCounter(BaseCounter* counter, int value, int maximum) {
    if (!counter) return;
    counter->setMaxValue(maximum);
    // Start, target and current value get the same number, which leaves no span to count through.
    counter->setFromValue(value);
    counter->setToValue(value);
    counter->setCurValue(value);
    counter->updateValue(value);
}

ZQMainMenuLayer* ZQMainMenuLayer::create(ZQMainMenuScene*) {
    return engine::makeNode<ZQMainMenuLayer>();
}

bool ZQMainMenuLayer::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    // The key is tested first, so a store without a login type leaves the member at 0.
    if (ZQUserGameData* game = gameData())
        if (game->getCharValue("LoginType")) m_nLoginType = game->getIntValue("LoginType");
    schedule(&ZQMainMenuLayer::refreshMainMenuMiddleLayout, 1.0f);
    // The registration refers to this layer, so the destructor has to remove it under the same
    // notice name.
    engine::NotificationCenter::instance().addObserver(this, &ZQMainMenuLayer::callback0_tryChatConnect,
                                                       kChatConnectNotice);
    return true;
}

// Timers, actions and the chat notice all call back into this object, so each is ended here before
// the members go.
ZQMainMenuLayer::~ZQMainMenuLayer() {
    unscheduleAll();
    stopAllActions();
    engine::NotificationCenter::instance().removeObserver(this, kChatConnectNotice);
}

bool ZQMainMenuLayer::initView() {
    SoundManager::getSoundManager()->playBGM(kMusic, 0.5f, true);
    CreateUI();
    return true;
}

void ZQMainMenuLayer::CreateUI() {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The layer keeps ownership of the parsed document; the dialog is given only a raw pointer to
    // it.
    m_pLayoutDoc = layouts->getXmlDocWithFile(kLayout);
    // The root dialog's presses and list cells come back to this layer through these two
    // callbacks. The slot has to be filled before the updates below, as bar() looks through it and
    // they would otherwise find nothing to draw on.
    m_pRootDialog.reset(layouts->createDefaultDialog(this, engine::MenuCallback(this, &ZQMainMenuLayer::menuCallback),
                                                     ::DrawListItemCallback(this, &ZQMainMenuLayer::DrawListItemCallback),
                                                     m_pLayoutDoc.get()));
    UpdateMainMenuTopData();
    UpdateMainMenuBottomData();
    if (ZQUserGameData* game = gameData()) openFirstScreen(*game);
}

void ZQMainMenuLayer::openFirstScreen(ZQUserGameData& game) {
    // Choosing may clear the flag behind the chosen row, so it is done once per build and the
    // result kept; a second call could give a different screen.
    const MainMenuFirstScreen first = chooseFirstScreen(game);
    // The row is traced as its number in the enum, CardChoice being 0 and WorldMap 7, so
    // reordering Row changes what scripts read.
    engine::trace::emit("main_menu_first_screen",
                        {{"row", static_cast<int>(first.row)}, {"file", first.file}, {"parameter", first.parameter}});
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // This row has a loader of its own in place of a file name, so it cannot go through
    // openMiddle.
    if (first.row == MainMenuFirstScreen::Row::CardChoice) {
        layouts->changeMainMenuMiddleLayout(rootDialog(), layouts->getSelectCardMiddleXmlDocWithFile(), nullptr);
        return;
    }
    openMiddle(first.file, first.parameter);
    // Only the home screen goes on to reset the chat bar and start the connect log; a frame that
    // opens on another screen does neither here.
    if (first.row != MainMenuFirstScreen::Row::Home) return;
    const ZqChat* chat = ZqChat::current();
    // A missing chat object counts as not connected.
    showMiniChat(false, chat && chat->isConnected());
    schedule(&ZQMainMenuLayer::schedule_PerFiveMinutesProcess, kConnectLogSeconds);
}

void ZQMainMenuLayer::openMiddle(const std::string& file, const std::string& parameter) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // An empty parameter is passed as null, not as an empty string. The pointer belongs to
    // parameter and is good only as long as that string lives.
    layouts->changeMainMenuMiddleLayout(rootDialog(), layouts->getMainMiddleXmlDocWithFile(file),
                                        parameter.empty() ? nullptr : parameter.c_str());
}

// --- Bars -------------------------------------------------------------------------------------

engine::Node* ZQMainMenuLayer::bar(int tag) const {
    // Null before CreateUI and once the root dialog is gone, which is what lets the redraws below
    // return early.
    DefaultDialog* root = rootDialog();
    return root ? root->childByTag(tag) : nullptr;
}

void ZQMainMenuLayer::UpdateMainMenuTopData() {
    engine::Node* top = bar(DEFAULTDLG_TOP);
    ZQUserGameData* game = gameData();
    if (!top || !game) return;
    ZQUserCommonData* profile = game->getZQUserCommonData();
    showCounter(child<BaseCounter>(top, kPremiumCounter), profile->GetRazideRadeCount(), 0);
    showCounter(child<BaseCounter>(top, kMoneyCounter), profile->GetGameMoney(), 0);

    ZQPlayerData* levels = game->getZQPlayerData();
    // The level is derived from the total PVE experience, and the row looked up with it supplies
    // the bounds for the experience bar.
    const int level = levels->getPlayerLevelbyEXP(profile->GetPVEExp());
    if (auto* text = child<UnitTTF>(top, kLevelText))
        text->setString(SafeFormat::format(screenkit::text("PlayerLevelString"), level));
    const _ST_ZQ_PLAYER_LEVEL& row = levels->getPlayerLevelInfobyLevel(level);
    if (auto* exp = child<BaseCounter>(top, kExpCounter)) {
        exp->setTextFormat("%d/%d EXP");
        // Progress is counted within the level: a total of 1250 with 1000 accrued and 400 needed
        // reads "250/400 EXP".
        showCounter(exp, profile->GetPVEExp() - row.accruedExp, row.neededExp);
    }
    if (auto* nickname = child<UnitTTF>(top, kNickname)) nickname->setString(profile->GetNickName());
    engine::trace::emit("top_bar", {{"level", level},
                                    {"premium", profile->GetRazideRadeCount()},
                                    {"money", profile->GetGameMoney()}});
    // The stamina counters are refreshed along with the top bar, so a caller of this redraw needs
    // no separate stamina call.
    UpdateStaminaData();
}

void ZQMainMenuLayer::UpdateMainMenuBottomData() {
    engine::Node* bottom = bar(DEFAULTDLG_BOTTOM);
    ZQUserGameData* game = gameData();
    if (!bottom || !game) return;
    // These two bring the new-card and new-achievement counts up to date, so they have to run
    // before the sum below reads them.
    game->UpdateNewCardCount();
    game->UpdateNewAchievementCount(true);
    const int collection = game->getZQUserCommonData()->GetNewCardCount() + game->GetNewAchievementTotal() +
                           game->GetNewHistoryCount();
    showBadge(child<BaseCounter>(bottom, kCollectionBadge), collection);
    // No value means no trade count could be had; it adds 0, and the badge then shows the gambles
    // alone.
    const std::optional<int> trades = game->rebuildExchangeTradeInfo(1);
    const int shop = game->getZQcardInfoData()->getCurGambleCountAll() + trades.value_or(0);
    showBadge(child<BaseCounter>(bottom, kShopBadge), shop);
    engine::trace::emit("bottom_badges", {{"collection", collection}, {"shop", shop}});
    // The mail badge and the guild icons follow, so one call redraws the whole bottom bar, while
    // either part can also be redrawn alone.
    UpdateMainMenuSocialCount();
    UpdateMainMenuGuildBattleStatus();
}

void ZQMainMenuLayer::UpdateMainMenuSocialCount() {
    engine::Node* bottom = bar(DEFAULTDLG_BOTTOM);
    ZQUserGameData* game = gameData();
    if (!bottom || !game) return;
    const auto mail = static_cast<int>(game->getZQUserCommonData()->GetGIMMessageCnt());
    showBadge(child<BaseCounter>(bottom, kMailBadge), mail);
    engine::trace::emit("social_badge", {{"count", mail}});
}

void ZQMainMenuLayer::UpdateMainMenuGuildBattleStatus() {
    engine::Node* bottom = bar(DEFAULTDLG_BOTTOM);
    ZQUserGameData* game = gameData();
    if (!bottom || !game) return;
    engine::Node* attack = bottom->childByTag(kGuildAttackIcon);
    engine::Node* defence = bottom->childByTag(kGuildDefenceIcon);
    // Both icons are needed; with one missing, the other keeps the state it had.
    if (!attack || !defence) return;
    // Status 1 shows the attack icon and 2 the defence icon; any other value hides both, so they
    // are never lit together.
    const int status = game->getZQGuildData()->getBattleStatus();
    attack->setVisible(status == 1);
    defence->setVisible(status == 2);
}

// --- Lists ------------------------------------------------------------------------------------

void ZQMainMenuLayer::DrawListItemCallback(DefaultDialog* cell, int row, int column) {
    // The frame draws no cells itself; with no middle dialog open the cell is left as it is.
    if (ZQAbsMiddleDialog* middle = LayoutManager::getLayoutManager()->getCurrentMiddleDialog())
        middle->drawListItemCallback(cell, row, column);
}

// --- Duties -----------------------------------------------------------------------------------

void ZQMainMenuLayer::refreshMainMenuMiddleLayout(float) {
    // The stamina countdowns and the rest of the once-a-second check come with the frame's timers.
    ++m_nRefreshSeconds;
}

void ZQMainMenuLayer::schedule_PerFiveMinutesProcess(float) {
    // The answer is not read: the log only tells the server the player is here.
    ZQUserGameData* game = gameData();
    if (!game) return;
    // The player number and key are read anew on each run, so the log goes out with the profile as
    // it is then.
    ZQUserCommonData* profile = game->getZQUserCommonData();
    NetworkManager::getNetworkManager()->req_log_player_connect_info(profile->GetPlayerUniqueNumber(),
                                                                     profile->GetSecurityKey());
}

void ZQMainMenuLayer::initTeamArray() {
    if (ZQUserGameData* game = gameData()) game->InitTeamArray();
}

void ZQMainMenuLayer::req_party_change(const std::string& layout) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // The next layout is stored before the editor is asked to save, because the editor opens it
    // from there afterwards. When another screen is current, the layout is stored and traced but
    // no save is started.
    layouts->setNextMiddleDialogXml(layout);
    engine::trace::emit("party_change_asked", {{"next", layout}, {"screen", currentName()}});
    // The party editor saves its party and opens the next layout (a stand-in keeps it waiting).
    if (auto* editor = dynamic_cast<ZQTeamUnitOrganizationMiddleDialog*>(layouts->getCurrentMiddleDialog()))
        editor->req_party_change();
}
