#pragma once
// The party's slice of the battle's presentation: the members' attack poses and skill cut-ins,
// the effects of skill functions on the members, the orbs of cleared runs, attack counters, the
// party HP counter, skill gauges, the strategy-card points and the bar of icons of the functions
// in force. The contract of every step is BattlePresenter's.

#include <vector>

#include "game/zq/data/SkillDefinition.h"
#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/battle/core/BuffIconSlots.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"

class BattleTeamPresenter {
 public:
    virtual ~BattleTeamPresenter() = default;

    // Skills. Each answers a length.
    // The attack pose, sound and invoker effect of a member (team) or an enemy; answers the end
    // time.
    virtual float SkillInvoker(bool enemy, int slot, int icon, float delay) = 0;
    virtual float StartLeaderSkillEffect(float delay, int slot, int skillId, bool bond) = 0;
    virtual float StartNormalSkillEffect(float delay, int slot, int skillId) = 0;
    virtual float StartSecretPlanSkillEffect(float delay, int cardId) = 0;
    // The icon of a skill function in force (its icon tag and number) joins the icon bar at
    // delay; answers the length of its start (0 for tag 0: no icon).
    virtual float ShowSkillFuncEffect(const _ST_SKILL_FUNC& function, float delay) = 0;
    // A function of a fired skill was carried out on the members and enemies of targets (for
    // traces; takes no time).
    virtual void SkillFunctionPlayed(const _ST_SKILL_FUNC& function, const _ST_TARGET_LIST& targets, float delay) = 0;
    // The effect number on every member and enemy a skill function acted on, all at delay;
    // answers the length of the last one.
    virtual float ShowActiveSkillEffect(const _ST_TARGET_LIST& targets, int number, float delay) = 0;

    // Combat.
    // The orbs of one cleared run (or of one block cleared outside every run) fly from its centre
    // (board units) after delay: to each member fed (its attack value before and after), to the
    // party HP with the turn's heal points, or to the strategy-card view with the new total.
    virtual void FindAvatarAttackOrbMove(BoardPoint centre, int colour, int cells, const std::vector<MemberOrb>& fed,
                                         int healPoints, int strategyTotal, float delay) = 0;
    // A member's attack counter counting up to its points after the combo; its length.
    virtual float ComboCounter(int slot, int from, int to) = 0;
    // The party HP gauge running to hp; answers its length.
    virtual float PartyHealthGauge(int from, int to, int max, float delay) = 0;
    // The bar of the icons of the functions in force is drawn again after delay: emptied, then
    // the icons in order.
    virtual void RedrawBuffIcons(const std::vector<BuffIconPlacement>& icons, float delay) = 0;

    // The skill engine's steps on the party's side (the same contracts as SkillBattleHost's).
    virtual void CreateBuff(const std::vector<int>& removed, const std::vector<int>& runOut) = 0;
    virtual float PlayEffect_Sequence(float delay, int number) = 0;
    virtual float PlayEffect_7(float delay, int number) = 0;
    virtual float RunTeamHPCounter(int from, int to, float delay) = 0;
    virtual void SetTeamHPCounter(int teamMax, int hp) = 0;
    virtual float SetAvatarSkillGauge(int slot, int counter, float delay) = 0;
    virtual float ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST& targets, int number, float delay) = 0;
    virtual void SetTotalSecretPlanAni(int points, float delay) = 0;
};
