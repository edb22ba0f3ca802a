/*
 * Shows the rewards of the map just won, adds them to the user's data and plays the level-up
 * sequence. showTexts copies the map, money and experience into members; book, run only for a
 * non-empty parameter, adds them and fills m_exp, which the bar ticks and effect callbacks then
 * read. Without a gained level book calls showNotiPopup at once. With one,
 * callfunc_EffectLevelUpStart, callfunc_EffectInfoStart and callfunc_EffectEnd follow each other
 * through delayed actions, and the popup's button or a missing piece leads on to the notices. The
 * popup is held weakly, so each of the three looks it up again.
 */
#include "game/zq/ui/campaign/ZQBattleResultMiddleDialog.h"

#include <string>
#include <utility>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/MenuItem.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQResultData.h"
#include "game/zq/data/ZQUserBattleData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/ui/kit/CardFace.h"
#include "game/zq/ui/kit/CardPicker.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/SoundManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "engine/LabelBMFont.h"
#include "uicontrol/UnitTTF.h"

namespace {

using screenkit::child;

constexpr int kTitlePanel = 1000;
constexpr int kRewardPanel = 2000;
constexpr int kExpBuffMark = 201;
constexpr int kMoneyBuffMark = 202;
constexpr int kNextMapButton = 105;
constexpr int kZoneButton = 106;
constexpr int kBackButton = 107;
constexpr int kRewardList = 40000;
constexpr int kListRows = 45000;
constexpr int kRowPicture = 200;
// The top bar's experience bar, level, premium currency and stamina.
constexpr int kExpCounter = 400;
constexpr int kLevelLabel = 334;
constexpr int kStaminaCounter = 403;
constexpr int kGuildMissionZone = 4001;
// Maps with an id above this value get no next-map button.
constexpr int kSpecialMaps = 10000;
// Sets both the interval of the bar's ticks and the delays before the level-up effects, so
// changing it moves them together.
constexpr float kTick = 0.8f;
constexpr float kBarDuration = 0.5f;
constexpr int kTickSound = 9;
// This guide takes over from the notice chain in callfunc_EffectEnd when it is not complete and
// the new level has reached the value below.
constexpr int kLevelUpGuide = 20007;
constexpr int kLevelUpGuideLevel = 10;
// The level-up popup: its effect holders, its full-window button and that button's item.
constexpr const char* kLevelUpPopup = "ZQDummyPopup.xml";
constexpr int kRankUpHolder = 200;
constexpr int kLevelUpHolder = 201;
constexpr int kWindowButton = 105;
constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";
constexpr const char* kLevelUpSound = "ZQ/Sound/ZQ_LEVELUP_PVE.mp3";

ZQUserGameData& game() {
    return *GameContext::getCtx()->getZQUserGameData();
}

// The bar belongs to the root dialog and not to this screen, so its counters are looked up at each
// use. The result is null while there is no root dialog.
engine::Node* topBar() {
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root->childByTag(DEFAULTDLG_TOP) : nullptr;
}

// Both ranges include their ends: 2015 and 2021 are exchange zones, while 2016 to 2020 are not.
// zoneList picks its layout by this.
bool exchangeZone(int zone) {
    return (zone >= 2014 && zone <= 2015) || (zone >= 2021 && zone <= 2040);
}

// A bitmap-font number put into child n of an effect; nothing when the child is missing.
void putNumber(engine::Node* effect, int n, const char* font, int value) {
    engine::Node* slot = effect ? effect->childByTag(n) : nullptr;
    if (!slot) return;
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(SafeFormat::format("%d", value), font))
        slot->addChild(label);
}

}  // namespace

DefaultDialog* ZQBattleResultMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleResultMiddleDialog(std::move(args)));
}

ZQBattleResultMiddleDialog::ZQBattleResultMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    ZQUserGameData& data = game();
    const ZQResultData& result = *data.getZQResultData();
    // A reward picture takes a row of its own ahead of the cards: three cards and a picture make 4
    // rows, with the picture at row 0. The drawing and card popup methods shift their row by the
    // same rule.
    const int rows = static_cast<int>(result.GetVecAvatar().size()) + (result.GetRewardItemURL().empty() ? 0 : 1);
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(rows);
    // This has to run before m_bNewCardShowOff is set below, because m_strBoastText starts empty
    // and the flag only records whether it has been filled.
    updateShowOffGetNewSoul();
    m_bSoulStarReward = result.GetSoulStar() != 0;
    // The friend notice needs a current battle zone and a friend member flag of 0.
    m_bAddFriend = data.getZQMapInfoData()->getCurBattleZoneNum() != 0 && data.getZQTeamData()->GetFriendMemberFlag() == 0;
    m_bNewCardShowOff = !m_strBoastText.empty();
}

void ZQBattleResultMiddleDialog::updateData(const std::string& parameter) {
    showTexts();
    // Returning before book keeps the money, friend points and experience from being added a
    // second time, since book adds to the stored totals on each call.
    if (parameter.empty()) {
        engine::trace::emit("battle_result_shown", {{"map", m_nMapId}, {"booked", false}});
        return;
    }
    book();
}

void ZQBattleResultMiddleDialog::showTexts() {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiBattleResult", false);
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    // The map played is the current map id; its record may be the table's empty one.
    m_nMapId = maps->getCurMapID();
    m_map = maps->getCurBattleMapInfo();
    const int zone = maps->getCurBattleZoneNum();
    // The target is written into the layout element, where zoneList and the kBackTarget popup
    // action read it later.
    if (zone == kGuildMissionZone && getElement())
        getElement()->SetAttribute("backtarget", "ZQGuild_MenuMissionMiddleDialog.xml");
    // The button needs a map id of at most 10000 and a following map: map 10000 with next map 12
    // shows it, map 10001 does not.
    screenkit::showChild(this, kNextMapButton, !(m_nMapId > kSpecialMaps || m_map.nextMapId < 1));

    engine::Node* title = child<engine::Node>(this, kTitlePanel);
    screenkit::setChildText(title, 300, SafeFormat::format(screenkit::text("BattleResultClearText1"), m_map.name.c_str()));
    screenkit::setChildText(title, 301, screenkit::text("BattleResultClearTextWin"));

    const ZQUserBattleData& battle = *data.getZQUserBattleData();
    m_nMoney = battle.GetBonusMoney() + battle.GetClearMapMoney();
    m_nExpGained = battle.GetClearMapExp();
    engine::Node* rewards = child<engine::Node>(this, kRewardPanel);
    // Guild missions show three goods and contribution lines in place of experience, money and
    // achievement points, and return before those are written.
    if (zone == kGuildMissionZone) {
        const ZQResultData& result = *data.getZQResultData();
        const std::pair<const char*, int> lines[] = {
            {"strGuildMissionResult1", result.getMissionRewardPlayerGoods()},
            {"strGuildMissionResult2", result.getMissionRewardGuildGoods()},
            {"strGuildMissionResult3", result.getMissionRewardPlayerContribution()}};
        int tag = 300;
        for (const auto& [key, value] : lines) {
            // A missing label is only logged. The tag still moves on, so the other lines keep
            // their places at 300, 301 and 302.
            if (!child<UnitTTF>(rewards, tag))
                engine::Log::print(engine::LogLevel::Warn, "ZQBattleResultMiddleDialog", "%s function:%s line:%d",
                                   __FILE__, __func__, __LINE__);
            screenkit::setChildText(rewards, tag, SafeFormat::format(screenkit::text(key), value));
            ++tag;
        }
        // This overrides the choice made above for the next-map button; back is the only one of
        // the three buttons left showing.
        screenkit::showChild(this, kNextMapButton, false);
        screenkit::showChild(this, kZoneButton, false);
        screenkit::showChild(this, kBackButton, true);
        return;
    }
    screenkit::setChildText(rewards, 300, SafeFormat::format(screenkit::text("BattleResultPrizeText1"), m_nExpGained));
    const bool expBuff = battle.getExpBuff() > 0;
    screenkit::showChild(rewards, kExpBuffMark, expBuff);
    screenkit::setChildText(rewards, 301, SafeFormat::format(screenkit::text("BattleResultPrizeText2"), m_nMoney));
    // The money mark is only ever switched on here; without a buff it keeps the visibility the
    // layout gave it, unlike the experience mark, which is set either way.
    if (battle.getGameMoneyBuff() > 0) {
        screenkit::showChild(rewards, kMoneyBuffMark, true);
        engine::Node* mark = child<engine::Node>(rewards, kMoneyBuffMark);
        // Beside the experience mark when both show; at its own place otherwise.
        if (mark && expBuff) mark->setPosition(mark->position().x + 40.0f, mark->position().y);
    }
    screenkit::setChildText(rewards, 302,
                            SafeFormat::format("%s : %d", screenkit::text("strAchievePointText").c_str(),
                                               data.GetLastAchievementPoint()));
}

void ZQBattleResultMiddleDialog::book() {
    ZQUserGameData& data = game();
    ZQUserCommonData& common = *data.getZQUserCommonData();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    // The updated clear list is stored before the map data is initialised again. m_map must then
    // be fetched anew, because it still holds the copy showTexts took before this clear was
    // counted, and the perfect-clear test below looks at its state.
    common.SetListMapClear(BattleResultBooking::countClear(common.GetListMapClear(), m_nMapId));
    maps->initMapData();
    m_map = maps->getCurBattleMapInfo();
    // A record with zone number 0, such as an empty one, never earns the perfect-clear reward.
    m_bPerfectReward = m_map.zoneNumber != 0 && m_map.state == kMapStateAllCollected;

    // The old amount is kept so that the top bar can count up from it: 500 with 120 won counts
    // from 500 to 620.
    const int moneyBefore = common.GetGameMoney();
    common.SetGameMoney(moneyBefore + m_nMoney);
    screenkit::countTopBarMoney(moneyBefore, common.GetGameMoney());
    const int friendPoints = data.getZQResultData()->getRewardFriendPoint();
    if (friendPoints > 0) common.SetFriendPoint(common.GetFriendPoint() + friendPoints);

    // Has to be worked out before SetPVEExp below, as it starts from the total held before this
    // battle.
    m_exp = BattleResultBooking::expProgress(*data.getZQPlayerData(), common.GetPVEExp(), m_nExpGained);
    engine::trace::emit("battle_result_shown", {{"map", m_nMapId},
                                                {"booked", true},
                                                {"money", m_nMoney},
                                                {"exp", m_nExpGained},
                                                {"level", m_exp.oldLevel},
                                                {"new_level", m_exp.newLevel},
                                                {"perfect", m_bPerfectReward}});
    // With no experience gained there is nothing for the bar to play, so the notices start at
    // once.
    if (m_nExpGained < 1) {
        showNotiPopup();
        return;
    }
    // The final total is stored right away. The ticks that follow only change what the bar
    // displays, so cutting them short loses no experience.
    common.SetPVEExp(m_exp.newExp);
    m_nExpStep = 0;
    if (auto* bar = child<BaseCounter>(topBar(), kExpCounter)) {
        bar->setTextFormat("%d/%d");
        bar->setDuration(kBarDuration);
        // The bar shows experience within the old level: a total of 130 with 100 accrued and 50
        // needed reads 30/50. Start and end are equal, so it stands still until the first tick.
        bar->start(m_exp.oldExp - m_exp.accrued[0], m_exp.oldExp - m_exp.accrued[0], m_exp.needed[0], 0);
    }
    schedule(&ZQBattleResultMiddleDialog::schedule_updateExpBar, kTick);
    // Without a new level the notices do not wait for the bar, which goes on ticking behind them.
    if (m_exp.levelsGained() == 0) {
        showNotiPopup();
        return;
    }
    // Only a weak reference is kept, so the popup may close before the delayed callbacks run; they
    // test for that.
    m_levelUpPopup.reset(screenkit::openPopup(this, screenkit::PopupDescription(kLevelUpPopup).withHandler(
                                                        engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback))));
    // The wait grows with the levels gained so that the bar can run through them first: one level
    // gives 0.8 * (1 + 2) = 2.4 s, two give 3.2 s.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kTick * static_cast<float>(m_exp.levelsGained() + 2)),
         engine::CallFunc::create(this, &ZQBattleResultMiddleDialog::callfunc_EffectLevelUpStart)}));
}

// Plays one step of the bar. barStep decides from m_exp and the step number whether to add to the
// value on show or to start a fresh run with its own maximum, and marks the last step, after which
// the method unschedules itself.
void ZQBattleResultMiddleDialog::schedule_updateExpBar(float) {
    callBackPlaySound(kTickSound);
    const BattleResultBooking::BarStep tick = BattleResultBooking::barStep(m_exp, m_nExpStep);
    if (auto* bar = child<BaseCounter>(topBar(), kExpCounter)) {
        bar->setTextFormat("%d/%d");
        if (tick.add)
            bar->addValue(tick.amount, tick.maximum, 0);
        else
            bar->start(tick.from, tick.to, tick.maximum, 0);
    }
    engine::trace::emit("battle_result_exp_tick", {{"step", m_nExpStep}, {"to", tick.add ? tick.amount : tick.to},
                                                   {"maximum", tick.maximum}, {"last", tick.last}});
    // The label is set before the step moves on, so going from level 7 to 9 it reads 7, then 8,
    // then 9. Without a gained level the step stays at 0 and the label is left alone.
    if (m_exp.levelsGained() > 0) {
        if (auto* level = child<UnitTTF>(topBar(), kLevelLabel))
            level->setString(SafeFormat::format(screenkit::text("PlayerLevelString"), m_exp.oldLevel + m_nExpStep));
        ++m_nExpStep;
    }
    if (tick.last) unschedule(&ZQBattleResultMiddleDialog::schedule_updateExpBar);
}

void ZQBattleResultMiddleDialog::callfunc_EffectLevelUpStart() {
    // The new level's row counts whatever the effects do.
    ZQUserCommonData& common = *game().getZQUserCommonData();
    const ZQPlayerData& levels = *game().getZQPlayerData();
    const _ST_ZQ_PLAYER_LEVEL oldRow = levels.getPlayerLevelInfobyLevel(m_exp.oldLevel);
    const _ST_ZQ_PLAYER_LEVEL& newRow = levels.getPlayerLevelInfobyLevel(m_exp.newLevel);
    BattleResultBooking::applyLevelRow(common, newRow);
    // The values are read back after the level row has been applied. Equal start and end values
    // show the new stamina at once instead of counting up to it.
    if (auto* stamina = child<BaseCounter>(topBar(), kStaminaCounter)) {
        stamina->setTextFormat("%d/%d");
        stamina->start(common.GetPVEStaminaNow(), common.GetPVEStaminaNow(), common.GetPVEStaminaMax(), 0);
    }
    engine::trace::emit("battle_result_level_up", {{"level", m_exp.oldLevel},
                                                   {"new_level", m_exp.newLevel},
                                                   {"stamina", common.GetPVEStaminaNow()},
                                                   {"stamina_max", common.GetPVEStaminaMax()},
                                                   {"friend_max", common.GetFriendMax()}});
    static_cast<void>(oldRow);

    PopupDialog* popup = m_levelUpPopup.get();
    if (!popup) {
        // The popup is gone (or never opened): nothing stands in the way of the notices.
        showNotiPopup();
        return;
    }
    SoundManager::getSoundManager()->playEffect(kLevelUpSound, 1.0f, false);
    float length = 0;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffectStop(kMotionFile, "RankUpEffect", &length, false, false, 0, 1.0f);
    engine::trace::emit("battle_result_effect", {{"name", "RankUpEffect"}, {"found", effect != nullptr}});
    if (!effect) {
        // Without its effect the popup would stand blank: it closes and the chain goes on.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
        showNotiPopup();
        return;
    }
    if (engine::Node* holder = popup->childByTag(kRankUpHolder)) holder->addChild(effect);
    // The button and its item are stretched over the whole window so that a tap anywhere will
    // count, but the item stays disabled until callfunc_EffectEnd so that the popup cannot be
    // dismissed through it while the effects play.
    if (auto* button = child<BaseButton>(popup, kWindowButton)) {
        const engine::Size window = engine::Director::instance().winSize();
        button->setContentSize(window);
        if (engine::MenuItem* item = button->getMenuItem()) {
            item->setContentSize(window);
            item->setEnabled(false);
        }
    }
    // The second effect starts after a fixed 0.8 s, not after the length reported for the first
    // one, so the two may overlap.
    runAction(engine::Sequence::create({engine::DelayTime::create(kTick),
                                        engine::CallFunc::create(this, &ZQBattleResultMiddleDialog::callfunc_EffectInfoStart)}));
}

// Second stage, started from callfunc_EffectLevelUpStart. The popup may have closed during the
// delay; the notices then run straight away, as they would otherwise never be reached.
void ZQBattleResultMiddleDialog::callfunc_EffectInfoStart() {
    PopupDialog* popup = m_levelUpPopup.get();
    if (!popup) {
        showNotiPopup();
        return;
    }
    float length = 0;
    engine::Node* effect =
        ZQ::ActionManager::getActionManager()->startEffectStop(kMotionFile, "LevelUpEffect", &length, false, false, 0, 1.0f);
    engine::trace::emit("battle_result_effect", {{"name", "LevelUpEffect"}, {"found", effect != nullptr}});
    // The window button is still disabled at this point, so the popup has to be closed from here
    // for the notices to go on.
    if (!effect) {
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
        showNotiPopup();
        return;
    }
    const ZQPlayerData& levels = *game().getZQPlayerData();
    const _ST_ZQ_PLAYER_LEVEL& before = levels.getPlayerLevelInfobyLevel(m_exp.oldLevel);
    const _ST_ZQ_PLAYER_LEVEL& after = levels.getPlayerLevelInfobyLevel(m_exp.newLevel);
    constexpr const char* kBig = "ZQ/Font/Haett38w.fnt";
    constexpr const char* kSmall = "ZQ/Font/Haett30w.fnt";
    // Odd slots take the old level's figures and even slots the new one's, in pairs: 1 and 2 hold
    // the level itself, 9 and 10 the stamina limit. A new pair needs matching children in the
    // effect, since putNumber silently skips a missing one.
    putNumber(effect, 1, kBig, m_exp.oldLevel);
    putNumber(effect, 2, kBig, m_exp.newLevel);
    putNumber(effect, 3, kSmall, before.hiddenCard);
    putNumber(effect, 4, kSmall, after.hiddenCard);
    putNumber(effect, 5, kSmall, before.friendMax);
    putNumber(effect, 6, kSmall, after.friendMax);
    putNumber(effect, 7, kSmall, before.costLimit);
    putNumber(effect, 8, kSmall, after.costLimit);
    putNumber(effect, 9, kSmall, before.staminaMax);
    putNumber(effect, 10, kSmall, after.staminaMax);
    if (engine::Node* holder = popup->childByTag(kLevelUpHolder)) holder->addChild(effect);
    // Here the effect's own length is the delay, so the button is enabled only once the numbers
    // have played.
    runAction(engine::Sequence::create({engine::DelayTime::create(length),
                                        engine::CallFunc::create(this, &ZQBattleResultMiddleDialog::callfunc_EffectEnd)}));
}

void ZQBattleResultMiddleDialog::callfunc_EffectEnd() {
    ZQUserGameData& data = game();
    // Reaching level 10 or more with the guide not yet complete closes the popup and starts the
    // guide instead of the notices. Going from 9 to 10 qualifies, and so does going from 12 to 13
    // if the guide is still open.
    if (!data.getZQGuideData()->isComplete(kLevelUpGuide) && m_exp.newLevel >= kLevelUpGuideLevel) {
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
        startGuide(kLevelUpGuide);
        ZQGuideData* guides = data.getZQGuideData();
        // This is a copy taken after startGuide, so the changed tag counts only once it is written
        // back. The last step gets an id that menuCallback ignores, which leaves the screen in
        // place when it is pressed.
        _ST_GUIDEINFO guide = guides->getCurGuideInfo();
        if (!guide.steps.empty()) {
            guide.steps.back().tag = kGuideLastStep;
            guides->setCurGuideInfo(guide);
        }
        return;
    }
    PopupDialog* popup = m_levelUpPopup.get();
    BaseButton* button = child<BaseButton>(popup, kWindowButton);
    engine::MenuItem* item = button ? button->getMenuItem() : nullptr;
    // Without a usable item the player could not move on from the popup, so it is closed and the
    // notices start by themselves.
    if (!item) {
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
        showNotiPopup();
        return;
    }
    // From now on a tap is accepted, and the kContinue tag makes menuPopupCallback close the popup
    // and run the notices.
    item->setEnabled(true);
    item->setTag(kContinue);
}

void ZQBattleResultMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    const ZQResultData& result = *game().getZQResultData();
    auto* picture = child<BaseSprite>(cell, kRowPicture);
    if (!picture) return;
    const std::string& url = result.GetRewardItemURL();
    // With a reward picture, row 0 is the picture and the rest move down by one, so row 2 shows
    // cards[1]; without one, row 2 shows cards[2].
    if (!url.empty()) {
        if (row == 0) {
            picture->initWithDownloadedFileOrURL(url.c_str(), nullptr);
            return;
        }
        --row;
    }
    const std::vector<_ST_AVATAR> cards = result.GetVecAvatar();
    if (row < 0 || row >= static_cast<int>(cards.size())) return;
    screenkit::showGainedCard(picture, cards[static_cast<std::size_t>(row)]);
}

// Opens the popup for the card behind a list row. The reward picture's row has no card and is
// ignored, as are rows out of range and cards with an id below 1.
void ZQBattleResultMiddleDialog::ShowCardInfo(int row) {
    const ZQResultData& result = *game().getZQResultData();
    if (!result.GetRewardItemURL().empty()) {
        if (row == 0) return;
        --row;
    }
    const std::vector<_ST_AVATAR> cards = result.GetVecAvatar();
    if (row < 0 || row >= static_cast<int>(cards.size())) return;
    const _ST_AVATAR& card = cards[static_cast<std::size_t>(row)];
    if (card.cardId < 1) return;
    BaseListView* list = child<BaseListView>(this, kRewardList);
    CCListViewCell* cell = list && list->getListView() ? list->getListView()->cellAtRow(static_cast<unsigned>(row))
                                                       : nullptr;
    engine::Node* source = child<engine::Node>(cell ? cell->childByTag(kListRows) : nullptr, kRowPicture);
    screenkit::CardPicker::showCardInfoByKind(this, card, source);
}

void ZQBattleResultMiddleDialog::menuCallback(engine::Ref* sender) {
    const screenkit::CardPicker::Press press = screenkit::CardPicker::pressOf(sender);
    // Touches on cards are dealt with before the buttons and always end here, so a card touch is
    // never taken for a button id. Only a long touch has an effect.
    if (press.touch != screenkit::CardPicker::Touch::None) {
        if (press.touch == screenkit::CardPicker::Touch::LongTouch) ShowCardInfo(press.index);
        return;
    }
    switch (screenkit::actionOf(sender)) {
        case kNextMapButton:
            nextMap();
            return;
        case kZoneButton:
        case kBackButton:
            zoneList();
            return;
        default:
            // A guide's last step (117) and every other press leave the screen as it is.
            return;
    }
}

void ZQBattleResultMiddleDialog::openPopupText(const char* layout, const std::string& text, int buttonId,
                                               bool errorSound) {
    screenkit::PopupDescription popup(layout);
    popup.withText(text).withHandler(engine::MenuCallback(this, &ZQBattleResultMiddleDialog::menuPopupCallback));
    // An id of 0 leaves the layout's button as it is. Any other id is given to button 106 and
    // comes back in menuPopupCallback, which picks the follow-up from it.
    if (buttonId != 0) popup.withButton(106, buttonId);
    if (errorSound) popup.withErrorSound();
    screenkit::openPopup(this, popup);
}

// Besides answering, this opens a popup when it returns true, so the caller must stop there. Cards
// are tested before strategy cards, so at most one popup opens; a count equal to the limit is
// already full, for example 50 of 50.
bool ZQBattleResultMiddleDialog::slotsFull() {
    const ZQUserCommonData& common = *game().getZQUserCommonData();
    if (static_cast<int>(common.GetMapCard().size()) >= common.GetCardSlotMax()) {
        openPopupText("ZQDefualtPopup2.xml", screenkit::text("strIsFullCardSlot"), kPartyMenu, false);
        return true;
    }
    if (static_cast<int>(common.GetListSecretPlan().size()) >= common.GetSecretPlanCardSlotMax()) {
        openPopupText("ZQDefualtPopup2.xml", screenkit::text("strIsFullSecretPlanCardSlot"), kSellStrategyCards, false);
        return true;
    }
    return false;
}

// Checks that the next map exists, then the stamina, then the free slots, and opens a popup at the
// first one that fails. The current field, zone and map are changed only after all three pass, so
// a refusal leaves the selection on the map just played.
void ZQBattleResultMiddleDialog::nextMap() {
    ZQUserGameData& data = game();
    ZQMapInfoData* maps = data.getZQMapInfoData();
    const _ST_BATTLEMAP_INFO next = maps->getBattleMapInfobyKey(m_map.nextMapId);
    const ZQUserCommonData& common = *data.getZQUserCommonData();
    if (next.mapId <= 0) {
        openPopupText("ZQDefualtPopup.xml", screenkit::text("strNotFoundNextMap"), 0, false);
        return;
    }
    // The next map's full cost, whatever event halves it in the zone list.
    if (common.GetPVEStaminaNow() < next.enterEnergy) {
        openPopupText("ZQDefualtPopup2.xml", screenkit::text("NoPveEnergyGotoShop"), kStaminaOffer, false);
        return;
    }
    if (slotsFull()) return;
    // The three numbers are set together, and before the layout changes, so that the map info
    // screen opens with a matching selection.
    maps->setCurBattleFieldNum(next.fieldNumber);
    maps->setCurBattleZoneNum(next.zoneNumber);
    maps->setCurMapID(next.mapId);
    changeMiddle("ZQBattle_MapInfoMiddleDialog.xml");
}

void ZQBattleResultMiddleDialog::zoneList() {
    ZQMapInfoData* maps = game().getZQMapInfoData();
    const int zone = maps->getCurBattleZoneNum();
    // The guild mission zone goes back to the target showTexts stored in the element, and it skips
    // the slot check that the other zones have to pass.
    if (zone == kGuildMissionZone) {
        changeMiddle(layout::text(getElement(), "backtarget"));
        return;
    }
    if (slotsFull()) return;
    const int zoneNumber = maps->getBattleZoneInfobyKey(zone).zoneNumber;
    changeMiddle(exchangeZone(zoneNumber) ? "ZQBattle_ExchangeZoneMiddleDialog.xml" : "ZQBattle_ZoneMiddleDialog.xml");
}

void ZQBattleResultMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    // Closing the popup or changing the middle layout may release this dialog while the method is
    // still running; the extra reference keeps it alive to the end.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    // The id is read before the popup is removed, because the sender is one of its buttons and may
    // go with it.
    const int id = screenkit::actionOf(sender);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Removed before the switch, since several cases open another popup or change the screen.
    layouts->removePriorityPopupDialog(this);
    switch (id) {
        case kContinue:
            showNotiPopup();
            return;
        case kInvite: {
            // The waiting popup stays up while the request runs. The notices are not continued
            // from here; the reply arrives in res_set_friend_invite.
            screenkit::ReplyLadder::openWaitingPopup(this);
            const ZQUserCommonData& common = *game().getZQUserCommonData();
            NetworkManager::getNetworkManager()->req_set_friend_invite(
                this, static_cast<SEL_HttpReply>(&ZQBattleResultMiddleDialog::res_set_friend_invite),
                common.GetPlayerUniqueNumber(), game().getZQTeamData()->GetPartyFriend().playerUniqueNumber,
                "friend invite", "request friend_friend!!", common.GetSecurityKey());
            return;
        }
        case kTakeSoulStars:
            // The stars are taken first, then the next pending notice is shown.
            takeSoulStars();
            showNotiPopup();
            return;
        case kStaminaOffer:
            MainMenuEnv::current().showRecoverPVEEnergyPopup();
            return;
        case kBackTarget:
            changeMiddle(layout::text(getElement(), "backtarget"));
            return;
        case kPartyMenu:
            changeMiddle("ZQTeam_MiddleDialog.xml");
            return;
        case kSellStrategyCards:
            changeMiddle("ZQTeam_SellSecretPlanMiddleDialog.xml");
            return;
        default:
            // 105 and 110 only close: the chain stops here.
            return;
    }
}
