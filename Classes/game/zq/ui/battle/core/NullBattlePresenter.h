/*
 * Answers the battle flow's presentation calls at once, so the flow can run with nothing drawn.
 * The answers come in two kinds that must not be mixed: some methods give a length, which is 0
 * here, and others give an end time, which is the delay passed in. The replay methods that answer
 * a length share one lookup, pvpLength, over the public table pvpMotionLengths, which is the only
 * state an object holds. Whoever wants a replay with real timing fills that table before the
 * replay asks for lengths.
 */
#pragma once
// The presenter of a headless battle: shows nothing and takes no time (every length is 0 and every
// end time is the delay it was given), so the flow moves on at the next frame after each step.
// The simulator, the bench and the tests run battles with it. GL thread only, like the flow.
//
// The replay's motions answer fixed lengths from a table by motion name (every node of a motion
// the same length; a name not in the table is missing), and a fighting slot has kPvpCardParts
// parts.

#include <algorithm>
#include <map>
#include <string>

#include "game/zq/ui/battle/core/BattlePresenter.h"

class NullBattlePresenter : public BattlePresenter {
 public:
    void StateEntered(int, int, int) override {}
    float BattleStart(int, int) override { return 0.0f; }
    float StageBanner(int, int, int) override { return 0.0f; }
    void StageLabel(int, int) override {}
    // The float reference is left unnamed and is not written, so the caller reads back whatever it
    // stored there before the call.
    float ShowEnemyCreate(int, float delay, float&, bool, int) override { return delay; }
    // The answer is a moment and not a length: a delay of 1.5 gives 1.5. Answering 0 would put the
    // end before the start.
    float EnemyReposition(const EnemyLayout&, float delay) override { return delay; }
    void EnablePuzzle(bool, float) override {}
    void PlaySound(int, float) override {}
    void ShowQuitPopup(int, int) override {}
    void ShowSkillInfoPopup() override {}
    void PlayMusic(const char*, float, bool) override {}
    void StopMusic() override {}
    float StartMapSkillEffect(float, int) override { return 0.0f; }
    float SkillInvoker(bool, int, int, float delay) override { return delay; }
    float StartLeaderSkillEffect(float, int, int, bool) override { return 0.0f; }
    float StartNormalSkillEffect(float, int, int) override { return 0.0f; }
    float StartSecretPlanSkillEffect(float, int) override { return 0.0f; }
    float EnemySkillBanner(int, int, float) override { return 0.0f; }
    float ShowSkillFuncEffect(const _ST_SKILL_FUNC&, float) override { return 0.0f; }
    void SkillFunctionPlayed(const _ST_SKILL_FUNC&, const _ST_TARGET_LIST&, float) override {}
    float ShowActiveSkillEffect(const _ST_TARGET_LIST&, int, float) override { return 0.0f; }
    float SquareIndicator(const PuzzleSolution&) override { return 0.0f; }
    float MatchIndicator(const PuzzleSolution&, bool) override { return 0.0f; }
    float RemoveBlocks(const PuzzlePassReport&) override { return 0.0f; }
    float ReplaceSpecialBlocks(const PuzzlePassReport&) override { return 0.0f; }
    float DropBlocks(const PuzzlePassReport&) override { return 0.0f; }
    float SpecialBlockDestroyLength(const _ST_PUZZLE_NODE&) override { return 0.0f; }
    void MoveWindow(float) override {}
    void ShowSolutionIndicator(const PuzzleHint&) override {}
    void HideSolutionIndicator() override {}
    void FindAvatarAttackOrbMove(BoardPoint, int, int, const std::vector<MemberOrb>&, int, int, float) override {}
    float ComboCounter(int, int, int) override { return 0.0f; }
    // An orb asked for at 0.8 answers 0.8, while the party gauge below answers a length of 0 for
    // the same delay. Keep that difference when adding methods here, because the callers' timing
    // depends on it.
    float AttackOrb(const _ST_ATTACKORB&, int, float delay, bool) override { return delay; }
    float PartyHealthGauge(int, int, int, float) override { return 0.0f; }
    void EnemyAttack(const EnemyAttackRecord&) override {}
    void EnemyAttackTurn(int, int) override {}
    void ShowTargetting(const std::array<int, 5>&) override {}
    float BattleClear() override { return 0.0f; }
    float BattleFail() override { return 0.0f; }
    float RankingTimeBonus(int) override { return 0.0f; }
    float ShowMultiClear(const MultiClearStep&, int, bool, float) override { return 0.0f; }
    void SetRankingData(int, float, bool) override {}
    void SetStageClock(int) override {}
    void RedrawBuffIcons(const std::vector<BuffIconPlacement>&, float) override {}
    void CreateBuff(const std::vector<int>&, const std::vector<int>&) override {}
    // Answers a length although it is given a delay, so the delay is not part of the result.
    float PlayEffect_Sequence(float, int) override { return 0.0f; }
    float PlayEffect_7(float, int) override { return 0.0f; }
    float RunTeamHPCounter(int, int, float) override { return 0.0f; }
    void SetTeamHPCounter(int, int) override {}
    float RunEnemyHPGauge(int, int, int, float) override { return 0.0f; }
    // Answers an end time, unlike the two gauge runs above, which answer lengths.
    float ShowSkillBuff(int, float delay, const char*) override { return delay; }
    void SetEnemyAttackTurnCount(int, int, float) override {}
    float SetAvatarSkillGauge(int, int, float) override { return 0.0f; }
    // Hands its delay back as an end time, while the avatar gauge just above answers a plain 0.
    // The two look alike, but their results cannot be swapped.
    float SetEnemySkillGauge(int, int, int, float delay) override { return delay; }
    void ShowEnemySkillGauge(int, int) override {}
    void ShowEnemyAttackTurn(int, bool) override {}
    float ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST&, int, float) override { return 0.0f; }
    float ChangeBlock(float delay, const std::vector<PuzzleBlockChange>&, int) override { return delay; }
    void SetTotalSecretPlanAni(int, float) override {}
    float AttackAvatarBySkill(int, const _ST_TARGET_LIST&, int, float) override { return 0.0f; }
    float AttackEnemyBySkill(int, int, int, int, float) override { return 0.0f; }
    void PlaySkillSound(float, int) override {}
    float EnemyChange(int, float, int) override { return 0.0f; }
    float EnemySkillDeath(int, float) override { return 0.0f; }
    void ShowTutorialPopup(int, int, bool) override {}
    void SetTutorialNextButton(int) override {}
    void CloseTutorialPopup() override {}
    void ShowTutorialPopupParts() override {}
    void RotateTutorialPopupParts() override {}
    void ShowTutorialArrow(int) override {}
    void HideTutorialArrow() override {}
    void ShowTutorialBox(int) override {}
    void RemoveTutorialBox() override {}
    void ShowTutorialCircles(const std::vector<int>&) override {}
    void RemoveTutorialCircles() override {}
    void PlayTutorialVoice(int, int) override {}
    void StopTutorialVoice() override {}

    // One count serves both sides, since PvpCardParts ignores its flag.
    static constexpr int kPvpCardParts = 4;
    // Lengths by motion name, open for the owner to fill. While it is empty every lookup misses,
    // so PvpMotionLength answers -1 and the methods that clamp answer 0.
    std::map<std::string, float> pvpMotionLengths;
    // Gives -1 for a name that is not in the table, which keeps a missing motion apart from one
    // stored with length 0. It uses find because the method is const and operator[] would insert
    // the missing name.
    float pvpLength(const std::string& name) const {
        auto it = pvpMotionLengths.find(name);
        return it == pvpMotionLengths.end() ? -1.0f : it->second;
    }
    // Passes the -1 through unclamped, so the caller can tell that the motion is missing.
    float PvpMotionLength(const std::string&, const std::string& name, int) override { return pvpLength(name); }
    int PvpCardParts(bool) override { return kPvpCardParts; }
    // Clamps at 0, so a missing motion takes no time: a stored 1.25 stays 1.25 and a miss becomes
    // 0. Without the clamp a caller adding the result to a clock would step back by one.
    float PvpRootEffect(const std::string& name, float) override { return std::max(0.0f, pvpLength(name)); }
    // The call carries no motion name, so the key is fixed; card creation takes time only if the
    // table has an entry under exactly this spelling.
    float PvpCardCreate(int, int, float) override { return std::max(0.0f, pvpLength("ZQ_EFF_PVPCardCreat")); }
    // The key is the motion named in the show record; its other fields do not affect the length.
    float PvpSkillEffect(const PvpSkillShow& show) override { return std::max(0.0f, pvpLength(show.motion)); }
    float PvpSlotMotion(bool, int, const std::string& name, float) override { return std::max(0.0f, pvpLength(name)); }
    void PvpSlotJump(bool, int, int) override {}
    void PvpFallenOverlay(bool, int, float, float) override {}
    void PvpSlotMoves(bool, const std::vector<std::pair<int, int>>&, float) override {}
    void PvpFighterName(bool, int) override {}
    void PvpGaugeRestart(bool, int, int, int, bool, float, float) override {}
    void PvpGaugeMove(bool, int, float, float) override {}
    float PvpCutIn(const PvpCutInShow& show) override { return std::max(0.0f, pvpLength(show.motion)); }
    void PvpPlayParts(bool, int, const std::vector<PvpPartSequence>&) override {}
    void PvpResult(const PvpResultShow&) override {}
    void PvpStopSlots() override {}
};
