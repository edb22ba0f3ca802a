#pragma once
// The battle's presenter on engine nodes: each presentation step the flow asks for is played on
// the battle dialog, and its answer is the length of what was played (the motion's own length,
// read from the motion file), so the flow waits exactly as long as the player watches. A step
// whose motion file or motion is missing shows nothing and takes no time; a missing sound file
// plays nothing. The view implements the presenter itself, so every step is its decision (a
// compile-time check holds it to that): a step with nothing to show says so where it is defined.
//
// It holds the dialog weakly: once the battle dialog is gone every step shows nothing and
// answers as a headless battle would. Sounds after a delay run as actions on the dialog, so they
// go with it. Nothing here draws from the battle generator or changes the battle.
//
// Trace: "battle_state" (id, turn, stage) for every state entered, "battle_effect" (file,
// motion, length, made) for every effect step, "battle_sound" (number, path, delay) and
// "battle_music" (path, volume, loop; or stopped). GL thread only.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/zq/ui/battle/ZQBattleBoardEffects.h"
#include "game/zq/ui/battle/ZQBattleDropView.h"
#include "game/zq/ui/battle/ZQBattleEnemyView.h"
#include "game/zq/ui/battle/ZQBattleHintView.h"
#include "game/zq/ui/battle/ZQBattleTutorialView.h"
#include "game/zq/ui/battle/ZQBattleTeamView.h"
#include "game/zq/ui/battle/core/BattleSetup.h"
#include "game/zq/ui/battle/core/BattlePresenter.h"

class BaseCounter;
class ZQPoupupCardInfo;
class ZQcardInfoData;
class BattleFlow;
class ZQBattleBoardView;

namespace engine {
class Node;
}
class BattleFlow;

// The sound file of battle sound number n: the voices (39 to 46, 54 and 71 to 78) are
// "ZQ/<locale>/Sound/%02d.mp3", any other number above 9 "ZQ/Sound/%d.mp3", the rest
// "ZQ/Sound/%02d.mp3". Empty for a negative number or a voice without a locale.
std::string BattleSoundPath(int number, const std::string& locale);

class ZQBattleView final : public BattlePresenter {
 public:
    static constexpr const char* kPuzzleEffects = "ZQ/effect/ZQ_PuzzleEFF.xml";
    static constexpr const char* kBattleEffects = "ZQ/effect/ZQ_BattleEffect.xml";
    // Depth of the banners over the battle dialog.
    static constexpr int kBannerDepth = 1000;

    // dialog: the battle dialog that effects are added to (held weakly; may be null).
    explicit ZQBattleView(engine::Node* dialog);
    ZQBattleView(const ZQBattleView&) = delete;
    ZQBattleView& operator=(const ZQBattleView&) = delete;

    // ---- The stage (ZQBattleView.cpp): states, banners, sounds, music and the two menus.
    void StateEntered(int id, int turn, int stageIndex) override;
    float BattleStart(int stageNumber, int stageCount) override;
    float BattleClear() override;
    float BattleFail() override;
    // The quit popup is the layer's (its handler is the battle's popup handler).
    void ShowQuitPopup(int stageNumber, int stageCount) override;
    void setQuitPopup(std::function<void(int, int)> show) { quitPopup_ = std::move(show); }
    // ---- The ranking zone and the multi-clear step (ZQBattleView_ranking.cpp).
    float ShowMultiClear(const MultiClearStep& step, int clusters, bool maleLeader, float multiplier) override;
    // Label 301 of the top part: "%s %d" of "strScoreText" and the total.
    void SetRankingData(int total, float delay, bool sound) override;
    // Label 300 of the top part: "%02d:%02d".
    void SetStageClock(int seconds) override;
    // "TimeBonusEffect" beside the score line: the time-bonus text and "+bonus" in digit pictures;
    // its length (after which the flow redraws the score).
    float RankingTimeBonus(int bonus) override;
    // The ranking zone's top part: the drop counters' pictures and labels (200 to 202, 330 to 332)
    // hidden.
    void ShowRankingTop();
    void PlaySound(int number, float delay) override;
    void PlaySkillSound(float delay, int index) override;
    void PlayMusic(const char* file, float volume, bool loop) override;
    void StopMusic() override;
    float AttackOrb(const _ST_ATTACKORB& hit, int attackerSlot, float delay, bool lockOn) override;

    // ---- The enemy side (ZQBattleView_enemies.cpp): the enemies' views, entry and places, their
    // counters and gauges, the targeting marks, taps and the information popup, their strikes,
    // deaths and drops, the stage banners and the enemy skill banner.
    // The flow whose enemies are shown (read for their states and records; taps go to it).
    void setFlow(BattleFlow* flow);
    float StageBanner(int stageIndex, int stageCount, int kind) override;
    void StageLabel(int stageNumber, int stageCount) override;
    // The field part's image 200: the map's picture "ZQ/Image/<image>.jpg" at x 320 and a height
    // by the map's position type. A map whose record is unknown shows no picture (traced).
    void InitMap(const BattleMapSetup& map);
    float ShowEnemyCreate(int slot, float delay, float& extra, bool isNew, int cardId) override;
    float EnemyReposition(const EnemyLayout& layout, float delay) override;
    void EnemyAttack(const EnemyAttackRecord& record) override;
    void EnemyAttackTurn(int slot, int counter) override;
    void ShowTargetting(const std::array<int, 5>& order) override;
    float RunEnemyHPGauge(int slot, int from, int to, float delay) override;
    void SetEnemyAttackTurnCount(int slot, int value, float delay) override;
    float SetEnemySkillGauge(int slot, int turn, int maxTurn, float delay) override;
    void ShowEnemySkillGauge(int slot, int on) override;
    void ShowEnemyAttackTurn(int slot, bool on) override;
    float EnemySkillBanner(int slot, int skillId, float delay) override;
    float EnemySkillDeath(int slot, float delay) override;
    float EnemyChange(int slot, float delay, int enemyId) override;
    // An enemy's skill buff effect at the enemy after delay; answers delay + its length.
    float ShowSkillBuff(int enemySlot, float delay, const char* effectName) override;
    // An enemy skill striking party members (callback_EnemySkillAttack after delay: the attack
    // motion, tint, blood, the struck members' shake and impacts, the party gauge); the strike
    // takes delay + 2.7 s.
    float AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType, float delay) override;
    // A skill hit of a member on an enemy: the kings' or generals' attack effect of their skills,
    // the flight from the member's element icon and the enemy's HP; answers the end time.
    float AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) override;
    // The hit of a party member on an enemy lands at impact: the enemy's HP counter runs to the
    // hit's HP and a killing hit plays the death and the drop.
    void EnemyHitLanded(const _ST_ATTACKORB& hit, float impact);
    // A touch on an enemy's sprite (1 began, 2 tapped, 3 long touch, 4 released after a long
    // touch): a tap chooses the target, a long touch opens the enemy's information popup.
    bool callback_TargetSprite(int event, int slot, float x, float y);
    void ShowEnemyInfoDlg(int slot, float x, float y);
    // The card information popup of the party member in slot, filled with its card and its live
    // state (sound 5037); nothing for an empty slot.
    void ShowMyTeamInfoPopup(int slot);
    // The item card popup of a strategy card (kind 2; any other kind opens nothing), flying out
    // of returnTo (may be null), with the card's script text (sound 5037; "battle_strategy_card_info").
    void ShowSelectCard(int kind, int cardId, engine::Node* returnTo);
    // An enemy's hit reaction after delay: for an index above 0 the skill's frame sequence
    // ("ZQ/Image/battle/skill/<i>/skill<i>_<n>.jpg", 0.1 s a frame, 100 points above the sprite,
    // scaled 1.5) with the skill sound of the index; then the sprite flashes red (0.2 s to
    // (255, 100, 100), 0.1 s back). Answers the sequence's length + 0.3 ("enemy_hit_reaction").
    float HitEnemyAni(int slot, float delay, int index);
    // Closes the information popup (a touch on the battle began).
    void HideEnemyInfoDlg();
    // The drop counters start as the battle's drop counters stand (a resume counts earlier kills).
    void InitTopDialog();
    ZQBattleEnemyView& enemies() { return enemies_; }
    ZQBattleDropView& drops() { return drops_; }

    // ---- The board's steps (ZQBattleView_board.cpp).
    // board: the block sprites' view (owned by the layer, outlives this view; may be null). Makes
    // the idle hint's hand on its board node, sizes the board cover (the board part's child
    // kBoardCoverTag) over the board and shows it.
    static constexpr int kBoardCoverTag = 5000;
    void setBoard(ZQBattleBoardView* board);
    void ShowSolutionIndicator(const PuzzleHint& hint) override;
    void HideSolutionIndicator() override;
    float SquareIndicator(const PuzzleSolution& solution) override;
    float MatchIndicator(const PuzzleSolution& solution, bool multi) override;
    float RemoveBlocks(const PuzzlePassReport& pass) override;
    float ReplaceSpecialBlocks(const PuzzlePassReport& pass) override;
    float DropBlocks(const PuzzlePassReport& pass) override;
    float SpecialBlockDestroyLength(const _ST_PUZZLE_NODE& block) override;
    float ChangeBlock(float delay, const std::vector<PuzzleBlockChange>& changes, int effect) override;
    void EnablePuzzle(bool enabled, float delay) override;
    // The move window's bar (counter 401 of the board part's node 2000): shown and running from
    // 100 to 0 over seconds; hidden by 0.
    void MoveWindow(float seconds) override;
    const ZQBattleHintView& hintView() const { return hint_; }
    const ZQBattleBoardEffects& boardEffects() const { return effects_; }

    // The tutorial battles' script (ZQBattleTutorialView).
    void ShowTutorialPopup(int tutorial, int page, bool showNext) override { tutorial_.ShowTutorialPopup(tutorial, page, showNext); }
    void SetTutorialNextButton(int id) override { tutorial_.SetTutorialNextButton(id); }
    void CloseTutorialPopup() override { tutorial_.CloseTutorialPopup(); }
    void ShowTutorialPopupParts() override { tutorial_.ShowTutorialPopupParts(); }
    void RotateTutorialPopupParts() override { tutorial_.RotateTutorialPopupParts(); }
    void ShowTutorialArrow(int target) override { tutorial_.ShowTutorialArrow(target); }
    void HideTutorialArrow() override { tutorial_.HideTutorialArrow(); }
    void ShowTutorialBox(int kind) override { tutorial_.ShowTutorialBox(kind); }
    void RemoveTutorialBox() override { tutorial_.RemoveTutorialBox(); }
    void ShowTutorialCircles(const std::vector<int>& slots) override { tutorial_.ShowTutorialCircles(slots); }
    void RemoveTutorialCircles() override { tutorial_.RemoveTutorialCircles(); }
    void PlayTutorialVoice(int tutorial, int page) override { tutorial_.PlayTutorialVoice(tutorial, page); }
    void StopTutorialVoice() override { tutorial_.StopTutorialVoice(); }
    ZQBattleTutorialView& tutorial() { return tutorial_; }

    // ---- The party and the skills (ZQBattleView_team.cpp).
    float ComboCounter(int slot, int from, int to) override;
    float PartyHealthGauge(int from, int to, int max, float delay) override;
    float RunTeamHPCounter(int from, int to, float delay) override;
    void SetTeamHPCounter(int teamMax, int hp) override;
    float SetAvatarSkillGauge(int slot, int counter, float delay) override;
    float StartLeaderSkillEffect(float delay, int slot, int skillId, bool upper) override;
    float StartMapSkillEffect(float delay, int skillId) override;
    float StartNormalSkillEffect(float delay, int slot, int skillId) override;
    // The strategy card's cut-in: its composed picture, and under it the skill box with the
    // card's class and its history scrolling by ("battle_strategy_cut_in").
    float StartSecretPlanSkillEffect(float delay, int cardId) override;
    // Fills a skill box ("ZQ_EFF_SkillInfo"): name baked on its part 2, script baked on its part 1
    // scrolling by from right to left for ever; an empty text or a missing part shows nothing.
    static void fillSkillInfo(engine::Node* info, const std::string& name, const std::string& script);
    // The cut-in of a member's skill shows the member's big card on its parts 1 and 2 and the
    // skill's name (traced "battle_cut_in").
    void showCutInCard(engine::Node* cutIn, int slot, int skillId);
    // The attack pose (0.6 s before delay) of a member or an enemy, sound 0 at delay and the
    // invoker effect with the skill's icon number; answers its end time.
    float SkillInvoker(bool enemy, int slot, int icon, float delay) override;
    // Traced only ("battle_skill_function"); the effects themselves are the other steps'.
    void SkillFunctionPlayed(const _ST_SKILL_FUNC& function, const _ST_TARGET_LIST& targets, float delay) override;
    float PlayEffect_Sequence(float delay, int number) override;
    float PlayEffect_7(float delay, int number) override;
    float ShowSkillFuncEffect(const _ST_SKILL_FUNC& function, float delay) override;
    float ShowActiveSkillEffect(const _ST_TARGET_LIST& targets, int number, float delay) override;
    float ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST& targets, int number, float delay) override;
    // "ZQ_EFF_%d" of number (1 when negative) over a member view or an enemy view, with the
    // skill icon sound of the number; its length.
    float PlayEffect_AvatarTarget(int slot, float delay, int number);
    float PlayEffect_EnemyTarget(int slot, float delay, int number);
    void PlaySkillIconSound(float delay, int index);
    void CreateBuff(const std::vector<int>& removed, const std::vector<int>& runOut) override;
    void SetTotalSecretPlanAni(int points, float delay) override;
    // The orbs of one cleared run fly from the run's centre (board point) to the members they
    // fed, the party HP or the strategy-card view, starting after delay.
    void FindAvatarAttackOrbMove(BoardPoint centre, int colour, int cells, const std::vector<MemberOrb>& fed,
                                 int healPoints, int strategyTotal, float delay) override;
    // The party HP counter against the party's total max HP, and the low-HP warning with it.
    void SetAvatarHealPointGauge(int value, bool animate, float delay, float duration);
    void PlayHeartSound(float delay);
    // A hit that did not kill lands: its impact, its number and the enemy's flinch.
    void callback_EnemyHitEnd(const _ST_ATTACKORB& hit, engine::Vec2 landing);
    void RedrawBuffIcons(const std::vector<BuffIconPlacement>& icons, float delay) override;
    ZQBattleTeamView& team() { return team_; }

    // The locale of voice files ("Locale" of the string table unless set).
    void setLocale(std::string locale) { locale_ = std::move(locale); }
    // The battle-information popup the battle dialog's info button opens (the layer's).
    void ShowSkillInfoPopup() override {
        if (skillInfoPopup_) skillInfoPopup_();
    }
    void setSkillInfoPopup(std::function<void()> show) { skillInfoPopup_ = std::move(show); }
    // Whether the enemy in a slot is the boss of a boss stage (its death plays a second longer).
    void setBossOfBossStage(std::function<bool(int)> test) { bossOfBossStage_ = std::move(test); }
    // The move window's bar (counter 401 in the board part's node 2000); null without it.
    BaseCounter* moveWindowBar() const;

    // ---- The replay of a PVP fight (ZQBattleView_pvp.cpp), on the replay's root dialog: its top
    // (1000, the opponent) and bottom (2000, mine) dialogs hold the card slots in their child 1000,
    // the middle dialog (52000) the fighters' names and gauges. A step's callback records fire when
    // its motion ends (at once for a step without a motion), so a gauge always ends where the
    // records say. The result popup is the layer's.
    float PvpMotionLength(const std::string& file, const std::string& name, int node) override;
    int PvpCardParts(bool mine) override;
    float PvpRootEffect(const std::string& name, float delay) override;
    float PvpCardCreate(int slot, int cardId, float delay) override;
    float PvpSkillEffect(const PvpSkillShow& show) override;
    float PvpSlotMotion(bool mine, int slot, const std::string& name, float delay) override;
    void PvpSlotJump(bool mine, int slot, int to) override;
    void PvpFallenOverlay(bool mine, int slot, float delay201, float delay202) override;
    void PvpSlotMoves(bool mine, const std::vector<std::pair<int, int>>& moves, float duration) override;
    void PvpFighterName(bool mine, int cardId) override;
    void PvpGaugeRestart(bool mine, int to, int from, int maximum, bool sound, float duration, float delay) override;
    void PvpGaugeMove(bool mine, int value, float duration, float delay) override;
    float PvpCutIn(const PvpCutInShow& show) override;
    void PvpPlayParts(bool mine, int slot, const std::vector<PvpPartSequence>& parts) override;
    void PvpResult(const PvpResultShow& show) override;
    void setPvpResult(std::function<void(const PvpResultShow&)> show) { pvpResult_ = std::move(show); }
    void PvpStopSlots() override;
    // A fighter's big card picture (composed by the game's card manager) on the sprite node,
    // mirrored as asked; nothing when either is missing.
    void showPvpCard(engine::Node* node, const _ST_BATTLE_AVATAR& card, float scale, bool flipX, bool flipY);

 private:
    // A picture, motion, layout child or popup a step needs is missing: traced once a name
    // ("battle_missing"), never every frame.
    void traceMissingOnce(const std::string& what);
    // The game's card tables (card art, skill names, histories); null without game data.
    static ZQcardInfoData* cardTables();
    // Fills a card information popup with a card, its experience and the fighter's live state (an
    // enemy's id for an enemy) and the card's history text; false when there is nothing to show.
    bool fillCardInfo(ZQPoupupCardInfo* popup, int cardId, int experience, int enemyId,
                      const _ST_SKILL_ATTRIBUTE* fighter);
    std::set<std::string> missingTraced_;
    // The pictures of skill frame sequence number: frames 1 to frames (at most kMaxSequenceFrames).
    static constexpr int kMaxSequenceFrames = 1000;
    static std::vector<std::string> sequencePictures(int number, int frames, const char* extension);
    // Starts motion name of file on the dialog at (x, y) of the dialog's size at depth; its length.
    float banner(const char* file, const char* name, float x, float y, int depth);
    void playSoundFile(const std::string& path, float delay);

    // Whether the enemy in slot is the boss of the stage's boss.
    bool isBoss(int slot) const;
    void removeBossGlow(int slot, bool boss);
    // The field part's map picture.
    static constexpr int kFieldPicture = 200;
    // What the view shows of the enemy in slot as its stage is set up.
    EnemyViewSetup enemySetup(int slot) const;
    void setUpStageEnemies();

    engine::WeakRef<engine::Node> dialog_;
    ZQBattleBoardView* board_ = nullptr;
    ZQBattleHintView hint_;
    ZQBattleBoardEffects effects_;
    BattleFlow* flow_ = nullptr;
    ZQBattleEnemyView enemies_;
    ZQBattleDropView drops_;
    std::string locale_;
    std::function<bool(int)> bossOfBossStage_;
    ZQBattleTutorialView tutorial_;
    // The party's side.
    float teamMaxHP(int fallback) const;
    int memberElement(int slot) const;
    ZQBattleTeamView team_;
    // Delayed calls hold the view weakly: they do nothing once it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Draws for looks only (angles, number offsets); never the battle generator.
    engine::Rand48 cosmetic_{48};
    std::function<void()> skillInfoPopup_;
    std::function<void(int, int)> quitPopup_;
    std::function<void(const PvpResultShow&)> pvpResult_;
    // The replay's nodes: a side's slot, its gauge, a callback record's effect.
    engine::Node* pvpSlot(bool mine, int slot) const;
    BaseCounter* pvpGauge(bool mine) const;
    void pvpCallback(const PvpCallbackRecord& record, engine::Node* part);
};
