#pragma once
// What the battle shows, as one interface: every presentation step of the flow (banners, effects,
// cut-ins, orbs, numbers, gauges, sounds, music, the board cover) is one call. A call that starts
// something takes the delay in seconds after which it starts and answers a time as it says: a
// length (0 when nothing was shown) or an end time counted from the same origin as the delay. The
// flow adds these up and waits that long before the next state, so a presenter decides how long
// the battle pauses but never what happens in it: no call answers a rule, and none may move the
// battle (change a state, draw from the battle generator, touch the board).
//
// The skill engine's presentation steps are the same calls as SkillBattleHost's, so the view
// implements them once. The view (engine nodes) implements this interface; NullBattlePresenter
// shows nothing and takes no time, so a battle runs headless at one step per frame.
//
// Called on the GL thread only; the presenter outlives the flow that calls it.

#include <array>
#include <vector>

#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/battle/core/BattleEnemies.h"
#include "game/zq/ui/battle/core/BuffIconSlots.h"
#include "game/zq/ui/battle/core/MultiClearStep.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"

// One enemy hit on the party, as the view plays it after its delay.
struct EnemyAttackRecord {
    int slot = 0;
    // The party HP before and after the hit.
    int hpBefore = 0;
    int hpAfter = 0;
    int reloadedCounter = 0;
    int element = 0;
    int rankGroup = 0;
    float delay = 0.0f;
};

class BattlePresenter {
 public:
    virtual ~BattlePresenter() = default;

    // ---- The flow's own steps.
    // The state machine entered a state (after its step ran); id 25 and 27 are told when their
    // calls run. For traces; takes no time.
    virtual void StateEntered(int id, int turn, int stageIndex) = 0;
    // "ZQ_EFF_BattleStart" with the stage number and count; its length.
    virtual float BattleStart(int stageNumber, int stageCount) = 0;
    // The map move and stage banner of a later stage (kind decides the banner); their length.
    virtual float StageBanner(int stageIndex, int stageCount, int kind) = 0;
    // The top labels "[ name, n/m ]".
    virtual void StageLabel(int stageNumber, int stageCount) = 0;
    // An enemy's appearance on its view, started after delay; answers the end time and adds to
    // extra the time its entry effect runs past it.
    virtual float ShowEnemyCreate(int slot, float delay, float& extra, bool isNew, int cardId) = 0;
    // The living enemies slide to their places; answers the end time.
    virtual float EnemyReposition(const EnemyLayout& layout, float delay) = 0;
    // The board cover fades out (enabled) or in.
    virtual void EnablePuzzle(bool enabled, float delay) = 0;
    virtual void PlaySound(int number, float delay) = 0;
    // The quit popup with the stage line, and the skill info popup (the battle's two menus).
    virtual void ShowQuitPopup(int stageNumber, int stageCount) = 0;
    virtual void ShowSkillInfoPopup() = 0;
    virtual void PlayMusic(const char* file, float volume, bool loop) = 0;
    virtual void StopMusic() = 0;

    // Skills. Each answers a length.
    virtual float StartMapSkillEffect(float delay, int skillId) = 0;
    // The attack pose, sound and invoker effect of a member (team) or an enemy; answers the end
    // time.
    virtual float SkillInvoker(bool enemy, int slot, int icon, float delay) = 0;
    virtual float StartLeaderSkillEffect(float delay, int slot, int skillId, bool bond) = 0;
    virtual float StartNormalSkillEffect(float delay, int slot, int skillId) = 0;
    virtual float StartSecretPlanSkillEffect(float delay, int cardId) = 0;
    virtual float EnemySkillBanner(int slot, int skillId, float delay) = 0;
    // The icon of a skill function in force (its icon tag and number) joins the icon bar at
    // delay; answers the length of its start (0 for tag 0: no icon).
    virtual float ShowSkillFuncEffect(const _ST_SKILL_FUNC& function, float delay) = 0;
    // A function of a fired skill was carried out on the members and enemies of targets (for
    // traces; takes no time).
    virtual void SkillFunctionPlayed(const _ST_SKILL_FUNC& function, const _ST_TARGET_LIST& targets, float delay) = 0;
    // The effect number on every member and enemy a skill function acted on, all at delay;
    // answers the length of the last one.
    virtual float ShowActiveSkillEffect(const _ST_TARGET_LIST& targets, int number, float delay) = 0;

    // The board's steps. Each answers a length.
    virtual float SquareIndicator(const PuzzleSolution& solution) = 0;
    virtual float MatchIndicator(const PuzzleSolution& solution, bool multi) = 0;
    virtual float RemoveBlocks(const PuzzlePassReport& pass) = 0;
    virtual float ReplaceSpecialBlocks(const PuzzlePassReport& pass) = 0;
    virtual float DropBlocks(const PuzzlePassReport& pass) = 0;
    // The length of the effect a special block plays before its lines go off (the cascade times
    // the lines' removals after it).
    virtual float SpecialBlockDestroyLength(const _ST_PUZZLE_NODE& block) = 0;
    // The move window's bar: opened with its length, closed with 0.
    virtual void MoveWindow(float seconds) = 0;
    // The idle hint: the box at the target cell, the from cell's block blinking and the hand
    // gliding from the block to the box, for ever. Called again while a hint stands it changes
    // nothing; a hint of colour 0 shows nothing. Hide takes it all away at once (nothing when none
    // stands).
    virtual void ShowSolutionIndicator(const PuzzleHint& hint) = 0;
    virtual void HideSolutionIndicator() = 0;

    // Combat.
    // The orbs of one cleared run (or of one block cleared outside every run) fly from its centre
    // (board units) after delay: to each member fed (its attack value before and after), to the
    // party HP with the turn's heal points, or to the strategy-card view with the new total.
    virtual void FindAvatarAttackOrbMove(BoardPoint centre, int colour, int cells, const std::vector<MemberOrb>& fed,
                                         int healPoints, int strategyTotal, float delay) = 0;
    // A member's attack counter counting up to its points after the combo; its length.
    virtual float ComboCounter(int slot, int from, int to) = 0;
    // An orb's flight and hit; answers its end time (AttackFlightEndTime for the plain timing).
    virtual float AttackOrb(const _ST_ATTACKORB& hit, int attackerSlot, float delay, bool lockOn) = 0;
    // The party HP gauge running to hp; answers its length.
    virtual float PartyHealthGauge(int from, int to, int max, float delay) = 0;
    // One enemy hit on the party, played after the record's delay.
    virtual void EnemyAttack(const EnemyAttackRecord& record) = 0;
    virtual void EnemyAttackTurn(int slot, int counter) = 0;
    // The targeting marks of the enemies for their order (0 not chosen, 1 the target, 2 the one
    // chosen before it, ...); all 0 takes every mark away.
    virtual void ShowTargetting(const std::array<int, 5>& order) = 0;
    // "ZQ_EFF_BattleClear", "ZQ_EFF_BattleFail" and the ranking time bonus; their lengths.
    virtual float BattleClear() = 0;
    virtual float BattleFail() = 0;
    virtual float RankingTimeBonus(int bonus) = 0;
    // The multi-clear effect of a fall of clusters and its voice: the pair of a leader of gender 1
    // when maleLeader, else the other pair (a drawn voice draws from the presentation's own
    // stream); multiplier is the damage rate it gave. Answers the step's wait.
    virtual float ShowMultiClear(const MultiClearStep& step, int clusters, bool maleLeader, float multiplier) = 0;
    // The ranking zone's score line shows total after delay, with sound 55 when sound.
    virtual void SetRankingData(int total, float delay, bool sound) = 0;
    // The ranking zone's stage clock shows whole seconds as minutes and seconds.
    virtual void SetStageClock(int seconds) = 0;
    // The bar of the icons of the functions in force is drawn again after delay: emptied, then
    // the icons in order.
    virtual void RedrawBuffIcons(const std::vector<BuffIconPlacement>& icons, float delay) = 0;

    // ---- The skill engine's steps (the same contracts as SkillBattleHost's).
    virtual void CreateBuff(const std::vector<int>& removed, const std::vector<int>& runOut) = 0;
    virtual float PlayEffect_Sequence(float delay, int number) = 0;
    virtual float PlayEffect_7(float delay, int number) = 0;
    virtual float RunTeamHPCounter(int from, int to, float delay) = 0;
    virtual void SetTeamHPCounter(int teamMax, int hp) = 0;
    virtual float RunEnemyHPGauge(int slot, int from, int to, float delay) = 0;
    virtual float ShowSkillBuff(int enemySlot, float delay, const char* effectName) = 0;
    virtual void SetEnemyAttackTurnCount(int slot, int value, float delay) = 0;
    virtual float SetAvatarSkillGauge(int slot, int counter, float delay) = 0;
    virtual float SetEnemySkillGauge(int slot, int turn, int maxTurn, float delay) = 0;
    virtual void ShowEnemySkillGauge(int slot, int on) = 0;
    virtual void ShowEnemyAttackTurn(int slot, bool on) = 0;
    virtual float ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST& targets, int number, float delay) = 0;
    virtual float ChangeBlock(float delay, const std::vector<PuzzleBlockChange>& changes, int effect) = 0;
    virtual void SetTotalSecretPlanAni(int points, float delay) = 0;
    virtual float AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType,
                                      float delay) = 0;
    virtual float AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) = 0;
    virtual void PlaySkillSound(float delay, int index) = 0;
    virtual float EnemyChange(int slot, float delay, int enemyId) = 0;
    virtual float EnemySkillDeath(int slot, float delay) = 0;

    // ---- The tutorial battles' script (none takes time; the flow keeps the script's own waits).
    // The speech popup of the script line "Tutorial<tutorial>_BATTLE<page>", with its next button
    // (tag 105) or without it (and then its parts 201, 202, 300, 200 and 105 hidden).
    virtual void ShowTutorialPopup(int tutorial, int page, bool showNext) = 0;
    // The top speech popup's next button re-tagged to 1000 + id.
    virtual void SetTutorialNextButton(int id) = 0;
    // The top speech popup closed (nothing when none is open).
    virtual void CloseTutorialPopup() = 0;
    // The top popup's parts 201, 202, 300, 200 and 105 shown again.
    virtual void ShowTutorialPopupParts() = 0;
    // The top popup's parts 200 to 203 turned by their layout's rotation.
    virtual void RotateTutorialPopupParts() = 0;
    // The tutorial arrow shown and bouncing at a target (tutorial::ArrowTarget), or hidden.
    virtual void ShowTutorialArrow(int target) = 0;
    virtual void HideTutorialArrow() = 0;
    // The blinking box (tutorial::BoxKind) on the board part (tag 10000), or removed.
    virtual void ShowTutorialBox(int kind) = 0;
    virtual void RemoveTutorialBox() = 0;
    // The blinking circles on the views of the given party slots, or removed.
    virtual void ShowTutorialCircles(const std::vector<int>& slots) = 0;
    virtual void RemoveTutorialCircles() = 0;
    // The voice of a script line, and every tutorial voice stopped.
    virtual void PlayTutorialVoice(int tutorial, int page) = 0;
    virtual void StopTutorialVoice() = 0;
};
