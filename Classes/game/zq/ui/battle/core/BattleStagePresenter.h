#pragma once
// The stage's slice of the battle's presentation: the states entered, the start, stage, clear
// and fail banners, the stage line, sounds and music, the battle's two menus (the quit popup and
// the skill information popup), the stage skill's cut-in, the multi-clear effect and the ranking
// zone's score line, stage clock and time bonus. The contract of every step is BattlePresenter's.

#include "game/zq/ui/battle/core/MultiClearStep.h"

class BattleStagePresenter {
 public:
    virtual ~BattleStagePresenter() = default;

    // The state machine entered a state (after its step ran); id 25 and 27 are told when their
    // calls run. For traces; takes no time.
    virtual void StateEntered(int id, int turn, int stageIndex) = 0;
    // "ZQ_EFF_BattleStart" with the stage number and count; its length.
    virtual float BattleStart(int stageNumber, int stageCount) = 0;
    // The map move and stage banner of a later stage (kind decides the banner); their length.
    virtual float StageBanner(int stageIndex, int stageCount, int kind) = 0;
    // The top labels "[ name, n/m ]".
    virtual void StageLabel(int stageNumber, int stageCount) = 0;
    virtual void PlaySound(int number, float delay) = 0;
    virtual void PlaySkillSound(float delay, int index) = 0;
    // The quit popup with the stage line, and the skill info popup (the battle's two menus).
    virtual void ShowQuitPopup(int stageNumber, int stageCount) = 0;
    virtual void ShowSkillInfoPopup() = 0;
    virtual void PlayMusic(const char* file, float volume, bool loop) = 0;
    virtual void StopMusic() = 0;
    // The stage skill's cut-in; its length.
    virtual float StartMapSkillEffect(float delay, int skillId) = 0;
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
};
