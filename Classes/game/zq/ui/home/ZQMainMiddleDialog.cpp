/*
 * Draws the home screen and leads from it to the other screens. updateData fills the leader card,
 * grade, shortcuts and counters, then starts the entry chain in ShowNotiPopup. The chain takes one
 * step per call and clears that step's flag, so button 105 of a popup can call it again to reach
 * the next step, with the banners last. Popup buttons arrive in menuPopupCallback, which tells
 * them apart by ids that must stay distinct across the popups. The banner count and current banner
 * are members shared by the chain and these callbacks.
 */
#include "game/zq/ui/home/ZQMainMiddleDialog.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrame.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/home/PvpHistoryView.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/PictureDownload.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/ZQPoupupCardInfo.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

using screenkit::child;

namespace {

constexpr int kPanel = 1000;
// In seconds: 3 x 24 x 60 x 60 = 259200. It is compared with a difference of server times, so
// "dtLastPlayPVP" has to be stored in seconds too.
constexpr double kThreeDays = 259200;

// The constructor and the destructor must use the same name, or the observer would not be taken
// off again.
constexpr const char* kExchangeNotice = "nc_update_exchange_house_list";
constexpr int kLeaderCard = 201;
constexpr int kLeaderTarget = 2;
constexpr float kLeaderScale = 0.75f;
constexpr int kGlint = 203;

// Once a process run (nothing clears it): the card-selection list and the exchange house's trade
// list of kind 1 asked by the first feed of the home screen.
bool s_tradeListAsked = false;

constexpr const char* kBonusPopup = "ZQDailyLoginBonusPopup.xml";
constexpr const char* kReminderPopup = "ZQDefualtPopup3.xml";

// The ids of the screen's popups (menuPopupCallback).
enum PopupId {
    // One callback serves several popups, so a button whose layout id already has another meaning
    // here is re-tagged, as 106 to 110 in the PVP reminder and 108 to 111 in the link popup. These
    // ids are apart from those of menuCallback, where 105 opens the PVP screen.
    kNextOfChain = 105,
    kRecoverPve = 106,
    kEnterEvent = 107,
    kCloseBannerLink = 108,
    kOpenBannerLink = 109,
    kOpenPvp = 110,
    kCloseLink = 111,
};

// A node without such a label is left alone, so a layout may omit it.
void setLabel(engine::Node* node, int tag, const std::string& text) {
    if (auto* label = child<UnitTTF>(node, tag)) label->setString(text);
}

void chainStep(const char* step) {
    engine::trace::emit("home_chain", {{"step", step}});
}

LayoutManager& layouts() {
    return *LayoutManager::getLayoutManager();
}

}  // namespace

ZQMainMiddleDialog::ZQMainMiddleDialog(const MiddleDialogEntry&, MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    engine::NotificationCenter::instance().addObserver(this, &ZQMainMiddleDialog::callback_res_exchangehouse_list,
                                                       kExchangeNotice);
}

// Without this the notification would still be sent to a dialog that has been destroyed.
ZQMainMiddleDialog::~ZQMainMiddleDialog() {
    engine::NotificationCenter::instance().removeObserver(this, kExchangeNotice);
}

DefaultDialog* ZQMainMiddleDialog::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQMainMiddleDialog(entry, std::move(args)));
}

// Layouts without group 1000 hold the children directly, so the dialog itself stands in and the
// result is never null. The cast is needed because a const method hands out a node that its
// callers change.
engine::Node* ZQMainMiddleDialog::panel() const {
    engine::Node* group = childByTag(kPanel);
    return group ? group : const_cast<ZQMainMiddleDialog*>(this);
}

bool ZQMainMiddleDialog::isCurrentScreen() const {
    return layouts().getCurrentMiddleDialogNode() == this;
}

std::string ZQMainMiddleDialog::bannerFileName(const std::string& url) {
    return PictureDownload::cacheNameByLastSegment(url, "ZQ/");
}

// The drawing steps check the game data themselves; the check below guards only the trade list.
void ZQMainMiddleDialog::updateData(const std::string&) {
    layouts().setNotiTextbyStringDataKey("strNotiMain", false);
    showLeaderCard();
    showGrade();
    showGlint();
    showShortcuts();
    showCounters();
    ShowNotiPopup();
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    if (!s_tradeListAsked) {
        // Set before the request goes out, so opening the home screen again doesn't repeat it,
        // even when no answer came.
        s_tradeListAsked = true;
        game->getZQcardInfoData()->initSortCardList(false, false);
        // The reply goes to the layout manager and not to this dialog, so it doesn't depend on
        // this screen still being open.
        NetworkManager::getNetworkManager()->req_exchangehouse_list(
            LayoutManager::getLayoutManager(),
            httpreply_selector(LayoutManager::res_exchange_house_tradeList_by_mainlayer),
            game->getZQUserCommonData()->GetPlayerUniqueNumber(), 1);
    }
    // Called directly to show the trades already held; the notification calls it again when the
    // list changes. The argument is ignored, so null will do.
    callback_res_exchangehouse_list(nullptr);
}

void ZQMainMiddleDialog::callback_res_exchangehouse_list(engine::Ref*) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    // No result from the rebuild counts as zero trades, which hides the counter.
    const int trades = game->rebuildExchangeTradeInfo(1).value_or(0);
    if (engine::Node* counter = panel()->childByTag(402)) {
        counter->setVisible(trades > 0);
        // This label 300 is a child of the counter; the panel has a 300 of its own, which shows
        // the grade.
        setLabel(counter, 300, SafeFormat::format("%d", trades));
    }
    // The bottom bar's shop badge counts draws and trades, as the frame draws it.
    MainMenuEnv::current().UpdateMainMenuBottomData();
}

void ZQMainMiddleDialog::ShowMyLeaderCard() {
    ZQUserGameData* game = screenkit::gameData();
    if (game) screenkit::showMemberCardInfo(layouts().getRootDialog(), game->getZQTeamData()->GetTeamMember(0), 0);
}

void ZQMainMiddleDialog::showLeaderCard() {
    ZQUserGameData* game = screenkit::gameData();
    auto* leader = child<TargetingSprite>(panel(), kLeaderCard);
    if (!game || !leader) return;
    // Member 0 of the team is the leader. An id of 0 or less means there is no card, and the
    // sprite then stays as the layout made it.
    const _ST_AVATAR card = game->getZQTeamData()->GetTeamMember(0);
    if (card.cardId <= 0) return;
    const ZQcardInfoData& cards = *game->getZQcardInfoData();
    _ST_BAKE_CARD bake;
    bake.cardId = card.cardId;
    bake.experience = card.exp;
    // The level is not stored: it is worked out from the experience with the level table of this
    // very card.
    bake.level = cards.getCardLevelbyEXP(card.exp, cards.getZQcardStatusbyID(card.cardId).levelTable);
    bake.overLevel = card.overLevel;
    bake.overSkillLevel = card.overSkill;
    bake.scale = kLeaderScale;
    leader->initWithDownloadedBakeCardFileOrURL(bake);
    leader->SetTouchDuration(0.4f);
    leader->setData(kLeaderTarget, "ZQ/Image/zeropoint.png", this, &ZQMainMiddleDialog::targerSpriteCallback);
}

// Builds a looping animation whose frames are windows cut from one picture. It needs the draw
// button's menu item, since the size of that item fixes where the first window lies; without the
// sprite, the item or the texture nothing is animated.
void ZQMainMiddleDialog::showGlint() {
    auto* glint = child<UnitSprite>(panel(), kGlint);
    auto* draw = child<BaseButton>(panel(), 108);
    engine::MenuItem* item = draw ? draw->getMenuItem() : nullptr;
    if (!glint || !item) return;
    const std::string source = layout::text(glint->getElement(), "src");
    if (!glint->initWithFile(source) || !glint->texture()) return;
    glint->setVisible(true);
    const float csf = engine::Director::instance().contentScaleFactor();
    // The layout gives pixels while the frame's rectangle is in points, hence the division by the
    // content scale factor: 200 pixels at a factor of 2 are 100 points.
    const engine::Size window(static_cast<float>(layout::real(glint->getElement(), "w")) / csf,
                              static_cast<float>(layout::real(glint->getElement(), "h")) / csf);
    const engine::Size button = item->contentSize();
    // The window slides back across the picture in ten steps, then rests.
    std::vector<engine::Ref*> frames;
    for (int step = 0; step < homerules::kGlintFrames; ++step) {
        // The offset is cut to a whole number after scaling, so the window never starts at a
        // fraction through it. Were the step 15 and the factor 2, frame 3 would move back 22 and
        // not 22.5. Frame 0 starts at the button's width and height, and later ones start nearer
        // the origin on both axes.
        const float back = static_cast<float>(static_cast<int>(step * homerules::kGlintStep / csf));
        frames.push_back(engine::SpriteFrame::create(
            glint->texture(), engine::Rect(button.width - back, button.height - back, window.width, window.height)));
    }
    // Drawing the screen again would otherwise put a second endless loop on the same sprite.
    glint->stopAllActions();
    glint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::Animate::create(engine::Animation::create(frames, homerules::kGlintFrameSeconds)),
         engine::DelayTime::create(homerules::kGlintRestSeconds)})));
}

void ZQMainMiddleDialog::showShortcuts() {
    ZQUserGameData* game = screenkit::gameData();
    GameContext* context = GameContext::getCtx();
    if (!game || !context) return;
    // Invitations go through the social sign-in: a guest of publisher 1 sees the button greyed;
    // publisher 0 has no invitations at all.
    const homerules::Shortcut invite =
        homerules::invitationShortcut(context->getPublisher(), game->getIntValue("LoginType"));
    if (auto* button = child<BaseButton>(panel(), 107)) {
        // Greyed still counts as visible; only Hidden takes the button away.
        button->setVisible(invite != homerules::Shortcut::Hidden);
        // The item is fetched for the greyed case alone, so a normal button skips the block.
        // Disabling stops the presses and the colour makes that visible.
        if (engine::MenuItem* item = invite == homerules::Shortcut::Greyed ? button->getMenuItem() : nullptr) {
            item->setEnabled(false);
            item->setColor(engine::Color3B{100, 100, 100});
        }
    }
    screenkit::showChild(panel(), 115, true);
    screenkit::showChild(panel(), 111, true);
}

// Level and grade are both looked up from the same PVP experience. Label 301 takes its pattern
// from the string table, which must accept one integer; label 300 joins the row's name, its grade
// number and the grade word.
void ZQMainMiddleDialog::showGrade() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQPlayerData* levels = game->getZQPlayerData();
    const int exp = game->getZQUserCommonData()->GetPVPExp();
    const _ST_ZQ_PLAYER_BATTLE_LEVEL row = levels->getPlayerBttleLevelInfobyEXP(exp);
    setLabel(panel(), 301, SafeFormat::format(screenkit::text("strPVPLevelText"), levels->getPlayerBttleLevelbyEXP(exp)));
    setLabel(panel(), 300, SafeFormat::format("%s %d%s", row.name, row.grade, screenkit::text("strGradeText")));
    // PVP not open yet: its shortcut is greyed and does nothing.
    if (!game->getZQGuideData()->enablePVPPlay()) {
        auto* pvp = child<BaseButton>(panel(), 105);
        if (engine::MenuItem* item = pvp ? pvp->getMenuItem() : nullptr) {
            item->setEnabled(false);
            item->setColor(engine::Color3B{100, 100, 100});
        }
    }
}

void ZQMainMiddleDialog::showCounters() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    // One mark stands for three sources: unread messages, gifts and friend news. It goes out only
    // when all three counts are 0.
    if (engine::Node* mail = panel()->childByTag(204))
        mail->setVisible(profile.GetMessageCount() != 0 || profile.GetGiftCount() != 0 ||
                         profile.GetFriendNewsCount() != 0);
    const int draws = game->getZQcardInfoData()->getCurGambleCountAll();
    if (engine::Node* counter = panel()->childByTag(400)) {
        counter->setVisible(draws > 0);
        setLabel(counter, 300, SafeFormat::format("%d", draws));
    }
}

// Replaces the middle screen, which may be this dialog, so callers make it their last step.
void ZQMainMiddleDialog::openFile(const char* file) {
    LayoutManager& manager = layouts();
    manager.changeMainMenuMiddleLayout(getMainMenuDialog(), manager.getMainMiddleXmlDocWithFile(file), nullptr);
}

void ZQMainMiddleDialog::menuCallback(engine::Ref* sender) {
    switch (screenkit::actionOf(sender)) {
        case 105:
            return openFile("ZQPVPMainMiddleDialog.xml");
        case 106:
            return openFile("ZQSocial_MailBoxMiddleDialog.xml");
        case 107:
        case 113:
            return openFile("ZQ/en/xml/ZQMain_SNSInviteMiddleDialog.xml");
        case 108: {
            LayoutManager& manager = layouts();
            manager.changeMainMenuMiddleLayout(getMainMenuDialog(), manager.getShopGambleListMiddleXmlDocWithFile(),
                                               nullptr);
            return;
        }
        case 109:
            return openAdventure();
        case 111: {
            // The link's key is not in the code: it is the "help" attribute of child 110 in the
            // layout, a number written as text. A missing child, attribute or address ends the
            // case with nothing opened.
            engine::Node* marker = panel()->childByTag(110);
            auto* widget = dynamic_cast<DefaultDialog*>(marker);
            ZQUserGameData* game = screenkit::gameData();
            const char* key = widget ? layout::raw(widget->getElement(), "help") : nullptr;
            if (!game || !key) return;
            const std::string url = game->getZQCommunityURLData()->getURLbyKey(std::atoi(key));
            if (url.empty()) return;
            layouts().createWebviewPopupDialog(layouts().getRootDialog(),
                                               engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback), url,
                                               true, PRIORITY_1STFLOOR);
            return;
        }
        case 114: {
            ZQUserGameData* game = screenkit::gameData();
            if (!game) return;
            PopupDialog* popup = layouts().createWebviewPopupDialog(
                layouts().getRootDialog(), engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback),
                game->getZQCommunityURLData()->getURLbyKey(103), true, PRIORITY_1STFLOOR);
            // Closing with 108 would count as the end of a banner link and could restart the
            // banner change, so the button gets the id that closes and does nothing more.
            screenkit::setButtonId(popup, 108, kCloseLink);
            return;
        }
        case 112:
        case 115:
            return openFile("ZQShop_ExchangeHouseMiddleDialog.xml");
        default:
            return;
    }
}

// Goes straight to the newest map when the player can enter it. The checks run before the current
// map is changed, so a refusal leaves the former choice in place.
void ZQMainMiddleDialog::openAdventure() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQMapInfoData* maps = game->getZQMapInfoData();
    const _ST_BATTLEMAP_INFO& map = maps->getBattleMapInfobyKey(maps->getNewMapID());
    // Id 0 means the lookup found no new map; the map list is opened instead.
    if (map.mapId == 0) return openFile("ZQ/en/xml/ZQBattleMap_MiddleDialog.xml");
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    if (profile.GetPVEStaminaNow() < map.enterEnergy) {
        // The answer comes to menuPopupCallback, where 106 leads on to the popup for recovering
        // energy.
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription("ZQDefualtPopup2.xml")
                                 .withText(screenkit::text("NoPveEnergyGotoShop"))
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback))
                                 .withErrorSound());
        return;
    }
    // Both stores need at least one free slot: 49 cards of 50 pass, 50 of 50 don't. When either is
    // full the player gets the map list instead.
    const bool room = static_cast<int>(profile.GetMapCard().size()) < profile.GetCardSlotMax() &&
                      static_cast<int>(profile.GetListSecretPlan().size()) < profile.GetSecretPlanCardSlotMax();
    if (!room) return openFile("ZQ/en/xml/ZQBattleMap_MiddleDialog.xml");
    // Field, zone and map are set together before the map's screen is opened, so they are in place
    // while it is built.
    maps->setCurBattleFieldNum(map.fieldNumber);
    maps->setCurBattleZoneNum(map.zoneNumber);
    maps->setCurMapID(map.mapId);
    openFile("ZQBattle_MapInfoMiddleDialog.xml");
}

// ---- The entry chain --------------------------------------------------------------------------

void ZQMainMiddleDialog::ShowNotiPopup() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    // The order of the steps is their priority. With a bonus day of 3 and a new notice, the first
    // call shows the bonus and sets the day to 0; its button 105 calls again, the day no longer
    // holds, and the notice follows. A new step must clear its own condition in the same way, or
    // the chain would stay at it.
    if (profile.GetDailyLoginDayCount() > 0) {
        chainStep("daily_bonus");
        ShowDailyBonus();
        return;
    }
    if (checkShowNotice()) {
        chainStep("notice");
        // Cleared before the notice is made, so that a following call passes on to the next step.
        profile.SetIsNewNotice(false);
        MainMenuEnv::current().createNoticeData(false);
        return;
    }
    if (profile.GetFirstHistoryCheck()) {
        chainStep("pvp_history");
        // Cleared when the request is sent and not when the reply arrives, so the history is asked
        // for once.
        profile.SetFirstHistoryCheck(false);
        screenkit::ReplyLadder::openWaitingPopup(layouts().getRootDialog());
        NetworkManager::getNetworkManager()->req_pvp_getenemyhistory(
            this, httpreply_selector(ZQMainMiddleDialog::res_pvp_getenemyhistory), profile.GetPlayerUniqueNumber(),
            profile.GetSecurityKey());
        return;
    }
    // Both must hold: enough time has passed and the reminder is still allowed. The flag is
    // cleared just below, so another call in the chain goes on to the banners.
    if (checkThreeDaysPVPPlay() && profile.GetIsShowPVPPopup()) {
        chainStep("pvp_reminder");
        profile.SetIsShowPVPPopup(false);
        // Written when the reminder is shown, though the player hasn't played: the next one is
        // then due only after another three days.
        game->setDoubleValue("dtLastPlayPVP", static_cast<double>(profile.GetCurrentDeviceTimeToServerTime()));
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kReminderPopup)
                                 .withText(screenkit::text("strPVPPlayNow"))
                                 .withButton(106, kOpenPvp)
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback)));
        return;
    }
    const std::vector<_ST_BANNER> banners = profile.GetVectorMainBanner();
    // Stored even when it is 0, because the popup callbacks read the member to decide whether
    // banners go on changing.
    m_nBannerCount = static_cast<int>(banners.size());
    chainStep("banners");
    if (m_nBannerCount > 0) {
        m_nBannerIndex = 0;
        showBanner(true);
    }
}

// Type 2 is never shown, and no type is without a new-notice flag and a date above 0. Type 0 also
// compares with the date the player last viewed a notice; other types skip that comparison.
bool ZQMainMiddleDialog::checkShowNotice() const {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return false;
    const ZQUserCommonData& profile = *game->getZQUserCommonData();
    const int type = profile.GetNoticeType();
    if (type == 2 || !profile.GetIsNewNotice() || profile.GetLastNoticeDate() <= 0) return false;
    if (type != 0) return true;
    const std::string seen = game->getCharValue("dtNoticeLastViewDate") ? game->getCharValue("dtNoticeLastViewDate") : "";
    // A notice never viewed counts as seen at time 0, so a notice with a date passes. The
    // comparison is strict: one viewed at exactly the notice's time is not shown again.
    const Timer::Time seenAt = seen.empty() ? 0 : Timer::convertString2time_t(seen);
    return seenAt < profile.GetLastNoticeDate();
}

// False while PVP is locked, so the reminder doesn't point to a screen the player can't use. The
// limit itself is not enough: a difference of 259200 gives false, 259201 gives true.
bool ZQMainMiddleDialog::checkThreeDaysPVPPlay() const {
    ZQUserGameData* game = screenkit::gameData();
    if (!game || !game->getZQGuideData()->enablePVPPlay()) return false;
    const double now = static_cast<double>(game->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime());
    return now - game->getDoubleValue("dtLastPlayPVP") > kThreeDays;
}

void ZQMainMiddleDialog::ShowDailyBonus() {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& profile = *game->getZQUserCommonData();
    PopupDialog* popup =
        screenkit::openPopup(layouts().getRootDialog(),
                             screenkit::PopupDescription(kBonusPopup)
                                 .withText(screenkit::text("strDailyLoginBonus"))
                                 .withHandler(engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback)));
    // The day is kept in a local and the stored count is cleared before the popup is checked. The
    // cells below still need the value, and the chain won't return to this step even if no popup
    // was made.
    const int day = profile.GetDailyLoginDayCount();
    profile.SetDailyLoginDayCount(0);
    if (!popup) return;
    const std::vector<DailyLoginBonusRow> rows = game->getZQDailyLoginBonusInfoData()->getDailyLoginBonusInfolist();
    // Rows beyond the cells of the layout are left out, which also keeps bonusCell within its
    // range.
    const int count = std::min(static_cast<int>(rows.size()), homerules::kBonusCells);
    int checked = 0;
    for (int i = 0; i < count; ++i) {
        const homerules::BonusCell where = homerules::bonusCell(i);
        engine::Node* cell = child<engine::Node>(child<engine::Node>(popup, where.groupTag), where.cellTag);
        // A cell the layout lacks is skipped and is not counted as checked.
        if (!cell) continue;
        cell->setVisible(true);
        // The day itself counts as reached: on day 3 the rows for days 1, 2 and 3 are marked, the
        // row for day 4 is not.
        const bool reached = day >= rows[i].day;
        if (engine::Node* mark = cell->childByTag(201)) mark->setVisible(reached);
        if (reached) ++checked;
        // A row without a positive amount keeps the label and icon of the layout. The icon's path
        // is made from the locale and the reward type, so each type in the table needs a picture
        // for the locale.
        if (rows[i].parameter > 0) {
            setLabel(cell, 331, SafeFormat::format("%d", rows[i].parameter));
            if (auto* icon = child<UnitSprite>(cell, 200))
                icon->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_DailyBonus_Icon_%d.png",
                                                      screenkit::text("Locale"), rows[i].rewardType));
        }
    }
    engine::trace::emit("daily_bonus_shown", {{"day", day}, {"rows", count}, {"checked", checked}});
}

// ---- Popups -------------------------------------------------------------------------------------

void ZQMainMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    callBackPlaySound(screenkit::kButtonSound);
    DefaultDialog* root = layouts().getRootDialog();
    switch (id) {
        case kNextOfChain:
            // Removed first, since ShowNotiPopup may open its next popup on this same root and the
            // removal must not take that one.
            layouts().removePriorityPopupDialog(root);
            ShowNotiPopup();
            return;
        case kRecoverPve:
            layouts().removePriorityPopupDialog(root);
            MainMenuEnv::current().showRecoverPVEEnergyPopup();
            return;
        case kEnterEvent: {
            layouts().removePriorityPopupDialog(root);
            ZQUserGameData* game = screenkit::gameData();
            if (!game) return;
            const ZQUserCommonData& profile = *game->getZQUserCommonData();
            // The event is that of the banner held in m_stBanner, so the member must still
            // describe the banner the player pressed. Its type is narrowed to a byte for the
            // request.
            NetworkManager::getNetworkManager()->req_event_bannerparticipate(
                this, httpreply_selector(ZQMainMiddleDialog::res_event_bannerparticipate),
                profile.GetPlayerUniqueNumber(), static_cast<unsigned char>(m_stBanner.eventType),
                profile.GetSecurityKey());
            return;
        }
        case kCloseBannerLink:
            layouts().removePriorityPopupDialog(root);
            // With a single banner there is nothing to change to, so the change restarts only from
            // two on.
            if (m_nBannerCount >= 2) restartBannerChange();
            return;
        case kOpenBannerLink:
            layouts().removePriorityPopupDialog(root);
            // The page uses this same callback and its close button keeps id 108, so closing it
            // ends in kCloseBannerLink. That is why the banner change is not restarted here.
            layouts().createWebviewPopupDialog(root, engine::MenuCallback(this, &ZQMainMiddleDialog::menuPopupCallback),
                                               m_stBanner.openURL, true, PRIORITY_1STFLOOR);
            return;
        case kOpenPvp:
            layouts().removePriorityPopupDialog(root);
            openFile("ZQPVPMainMiddleDialog.xml");
            return;
        case kCloseLink:
            layouts().removePriorityPopupDialog(root);
            return;
        default:
            return;
    }
}

// Does for button 105 of a first-floor popup what kCloseBannerLink does above, but names the
// priority to remove. Other buttons are ignored.
void ZQMainMiddleDialog::menuPriorityPopupCallback(engine::Ref* sender) {
    if (screenkit::actionOf(sender) != 105) return;
    layouts().removePriorityPopupDialog(layouts().getRootDialog(), PRIORITY_1STFLOOR);
    if (m_nBannerCount >= 2) restartBannerChange();
}

void ZQMainMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    // The row is checked against the history held now, so an empty history draws nothing. The size
    // is cast to int so that a negative row is compared as negative and not as a huge unsigned
    // number.
    if (!cell || !layouts().getTopPopupDialog() || row < 0 || row >= static_cast<int>(m_vecHistory.size())) return;
    updateHistoryCellData(cell, m_vecHistory[static_cast<std::size_t>(row)], row);
}

void ZQMainMiddleDialog::updateHistoryCellData(DefaultDialog* cell, const _ST_PVP_HISTORY& entry, int row) {
    pvphistoryview::showRow(cell, entry, row, TargetingCallback(this, &ZQMainMiddleDialog::targerSpriteHistoryListCallback));
}

// Event 3 opens the card of the touched row and returns false; 1, 2 and 4 return true with no
// action, and other events return false.
bool ZQMainMiddleDialog::targerSpriteHistoryListCallback(int event, int row, float, float) {
    if (event == 3) {
        ShowCardInfo(row);
        return false;
    }
    return event == 1 || event == 2 || event == 4;
}

void ZQMainMiddleDialog::ShowCardInfo(int row) {
    // The row comes from a touch, so it is checked again here before it is used as an index.
    if (row < 0 || row >= static_cast<int>(m_vecHistory.size())) return;
    const _ST_PVP_ENEMY& enemy = m_vecHistory[static_cast<std::size_t>(row)].enemy;
    if (enemy.leaderCardId <= 0) return;
    // The history knows only the enemy leader's id and experience; the other fields of the card
    // stay as _ST_AVATAR sets them up.
    _ST_AVATAR card;
    card.cardId = enemy.leaderCardId;
    card.exp = enemy.leaderCardExp;
    screenkit::showMemberCardInfo(layouts().getRootDialog(), card, row);
    engine::trace::emit("pvp_history_card", {{"row", row}, {"card", enemy.leaderCardId}});
}
