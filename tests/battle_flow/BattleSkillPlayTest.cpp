// A fired skill played by the flow, function by function: nothing while the party has no HP;
// otherwise its targets, the skill engine carrying each function out, the enemies it killed
// handed once each to their death with its wait, its effect on the targets and its icon.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "battle_flow/BattleFlowFixture.h"

namespace {

using namespace battletest;

class SkillPresenter : public RecordingPresenter {
 public:
    std::vector<int> deaths;
    std::vector<int> effectTargets;
    std::vector<int> icons;
    // Returns no wait of its own, so the time the first test expects for a death has to come from
    // elsewhere.
    float EnemySkillDeath(int slot, float) override {
        deaths.push_back(slot);
        return 0.0f;
    }
    // Slots from successive calls run together in one list, and only enemy targets are kept; a
    // skill aimed at the party leaves no trace here.
    float ShowActiveSkillEffect(const _ST_TARGET_LIST& targets, int, float) override {
        for (int slot : targets.enemies) effectTargets.push_back(slot);
        return 0.25f;
    }
    float ShowSkillFuncEffect(const _ST_SKILL_FUNC& function, float) override {
        icons.push_back(function.buffIconTag);
        return 0.5f;
    }
};

// Member order matters: members are built in the order they are declared, and flow is given the
// random source, presenter and host, so it has to stay last. It is then also destroyed first,
// while they still exist.
struct SkillBattle {
    explicit SkillBattle(const BattleSetup& setup) : random(7), flow(setup, random, presenter, host) {
        // These values outlive a single battle, so setting them to 0 gives each test the same
        // start whatever ran before it.
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
    }
    EngineBattleRandom random;
    SkillPresenter presenter;
    RecordingHost host;
    BattleFlow flow;
};

// A function of a card skill read from its attributes, as the skill tables give it.
_ST_SKILL_FUNC function(const char* type, const char* amount, const char* retention, const char* target) {
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("Function");
    node.append_attribute("type") = type;
    node.append_attribute("amount") = amount;
    node.append_attribute("retention") = retention;
    node.append_attribute("target") = target;
    node.append_attribute("effect") = 3;
    // Set reads from the owning skill as well as the node, so the id and kind are filled in first.
    // They are fixed, so a function made here carries 10001 even if it is put into a skill without
    // an id.
    _ST_SKILL skill;
    skill.id = 10001;
    skill.kind = 1;
    _ST_SKILL_FUNC f;
    f.Set(node, skill, 0);
    f.SetAvatarInfo(0, 1, 0);
    return f;
}

TEST(BattleSkillPlay, AKillingSkillHandsEachDeadEnemyOverOnceAndWaitsForIt) {
    SkillBattle battle(smallSetup());
    battle.flow.InitView();
    // The cap of 5000 frames, about 83 seconds of battle time, keeps a flow that never reaches the
    // input state from hanging the test; the assertion after the loop then reports it.
    for (int frame = 0; frame < 5000 && battle.flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++frame)
        battle.flow.FrameMove(1.0f / 60);
    ASSERT_EQ(battle.flow.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);

    _ST_SKILL skill;
    skill.id = 10001;
    skill.kind = 1;
    // The amount has to stay above enemy 0's HP in smallSetup, or there is no death to check.
    skill.functions.push_back(function("Attack", "Add:Target:100000", "1:1", "Index:-1"));
    // The pointer is kept across the call, and the checks below read HP through it, so they see
    // the engine's own record change.
    _ST_SKILL_ATTRIBUTE* target = battle.flow.skill().GetEnemyAttribute(0);
    ASSERT_GT(target->HP, 0);
    const float added = battle.flow.ShowSkillEffect(skill, 0.0f);
    EXPECT_LT(target->HP, 1) << "the skill engine carried the attack out";
    EXPECT_EQ(battle.presenter.deaths, std::vector<int>{0}) << "one death, shown once";
    EXPECT_TRUE(battle.presenter.effectTargets.empty()) << "an instant attack shows its own flight instead";
    EXPECT_GE(added, 1.5f) << "the death's wait";
    EXPECT_GT(battle.flow.skill().GetEnemyAttribute(1)->HP, 0) << "the other enemy is untouched";

    // A fresh attack on the dead enemy kills nobody again.
    battle.presenter.deaths.clear();
    // HP is not restored in between, so the same skill now meets an enemy that is already dead.
    battle.flow.ShowSkillEffect(skill, 0.0f);
    EXPECT_TRUE(battle.presenter.deaths.empty());
}

TEST(BattleSkillPlay, NothingPlaysWhileThePartyHasNoHP) {
    SkillBattle battle(smallSetup());
    battle.flow.InitView();
    _ST_SKILL skill;
    skill.functions.push_back(function("Attack", "Add:Target:100000", "1:1", "Index:-1"));
    const int hp = battle.flow.skill().GetEnemyAttribute(0)->HP;
    battle.flow.SetPartyHP(0);
    // With 2.0 passed in, a result of 0 shows that the call neither hands that value back nor adds
    // a wait.
    EXPECT_FLOAT_EQ(battle.flow.ShowSkillEffect(skill, 2.0f), 0.0f);
    EXPECT_EQ(battle.flow.skill().GetEnemyAttribute(0)->HP, hp);
    EXPECT_TRUE(battle.presenter.deaths.empty());
}

TEST(BattleSkillPlay, AKeptFunctionShowsItsIconAndOneThatFiresOnceFreesItsSlot) {
    SkillBattle battle(smallSetup());
    battle.flow.InitView();
    BuffIconSlots& slots = battle.flow.buffIcons();
    // The two functions differ in their retention, "3:2" against "1:1", and the first two
    // arguments of each tag repeat those numbers. The tags are made by hand because the functions
    // go straight to the flow without being activated.
    _ST_SKILL_FUNC kept = function("AttackRate", "Add:Target:0.5", "3:2", "Index:1");
    kept.icon = 4;
    kept.buffIconTag = slots.MakeBuffIconTag(3, 2, false, 10001, 0, 0, 1);
    _ST_SKILL_FUNC once = function("AttackRate", "Add:Target:0.5", "1:1", "Index:1");
    once.icon = 4;
    once.buffIconTag = slots.MakeBuffIconTag(1, 1, false, 10002, 0, 0, 1);
    ASSERT_GT(kept.buffIconTag, 0);
    ASSERT_GT(once.buffIconTag, 0);
    EXPECT_FLOAT_EQ(battle.flow.ShowSkillFuncEffect(kept, 0.0f) - 0.25f, 0.5f) << "the icon's start";
    EXPECT_EQ(battle.presenter.icons, std::vector<int>{kept.buffIconTag});
    battle.flow.ShowSkillFuncEffect(once, 0.0f);
    // The one entry is still the kept function's from the call before.
    EXPECT_EQ(battle.presenter.icons.size(), 1u) << "no icon for a function that fires once";
    // A code of 0 means a free slot. The kept function's code is checked too, to show that only
    // the one slot was released.
    EXPECT_EQ(slots.code(once.buffIconTag), 0) << "its slot is free again";
    EXPECT_NE(slots.code(kept.buffIconTag), 0);
}

}  // namespace

// A set-up whose party leader guards everyone and whose first enemy dispels what party slot 0
// cast (its skill definitions registered from the set-up).
BattleSetup dispelSetup() {
    // The two dispels differ only in their target: Index:1 reaches what party slot 0 cast, while
    // Index:3 misses it. The same guard can thus serve both outcomes in one battle.
    BattleSetup setup = smallSetup();
    for (const char* text : {"<Skill id=\"10004\" icon=\"7\"><Function type=\"DP\" amount=\"Add:Target:40\" "
                             "retention=\"1:3\" target=\"All:1\"/></Skill>",
                             "<Skill id=\"110003\"><Function type=\"RemoveSkill\" amount=\"Add:Target:0\" "
                             "retention=\"1:1\" target=\"Index:1\"/></Skill>",
                             "<Skill id=\"110004\"><Function type=\"RemoveSkill\" amount=\"Add:Target:0\" "
                             "retention=\"1:1\" target=\"Index:3\"/></Skill>"}) {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(text));
        _ST_SKILL skill;
        skill.Set(document.document_element());
        setup.skills.push_back(skill);
    }
    return setup;
}

// Keeps a copy of the icons for each redraw, so a test can check both how many rebuilds there were
// and what each one drew.
class DispelPresenter : public RecordingPresenter {
 public:
    std::vector<std::vector<BuffIconPlacement>> redraws;
    void RedrawBuffIcons(const std::vector<BuffIconPlacement>& icons, float) override { redraws.push_back(icons); }
};

TEST(BattleSkillPlay, ADispelTakesTheDispelledStatsAwayAndRedrawsTheIconBarFromTheFunctionsInForce) {
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    EngineBattleRandom random(7);
    DispelPresenter presenter;
    RecordingHost host;
    BattleFlow flow(dispelSetup(), random, presenter, host);
    flow.InitView();
    for (int frame = 0; frame < 5000 && flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++frame)
        flow.FrameMove(1.0f / 60);
    ASSERT_EQ(flow.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
    ZQBattleSkill& skills = flow.skill();
    const int baseDP = skills.GetMyTeamAttribute(1)->DP;

    // Party slot 0 fires its guard, which keeps an icon.
    const auto fire = [&](int id, int slot, bool enemy) {
        const _ST_SKILL* definition = enemy ? skills.GetEnemySkillByID(id) : skills.GetAvatarSkillByID(id);
        ASSERT_NE(definition, nullptr) << "skill " << id << " came with the set-up";
        const _ST_SKILL_ATTRIBUTE& owner = enemy ? *skills.GetEnemyAttribute(slot) : *skills.GetMyTeamAttribute(slot);
        _ST_SKILL_DATA data;
        data.Set(*definition, owner.memberId, owner.element, slot, 0);
        skills.InitSkillData(data);
        // Enemy casts get tag 0 and so no icon slot. The 1 and 3 repeat the guard's retention of
        // "1:3", so another party skill fired this way would need its own numbers.
        const int tag = enemy ? 0 : flow.buffIcons().MakeBuffIconTag(1, 3, false, id, slot, 0, flow.turn());
        _ST_SKILL* fired = skills.ActivateSkill(*skills.GetSkillData(data.skillNumber), 0, flow.turn(), tag);
        ASSERT_NE(fired, nullptr);
        flow.ShowSkillEffect(*fired, 0.0f);
    };
    fire(10004, 0, false);
    ASSERT_EQ(skills.GetMyTeamAttribute(1)->DP, baseDP + 40);
    // The guard is the only party skill activated so far, so the first entry is the guard.
    const int guardTag = skills.GetMyTeamActivatedSkill().begin()->second.buffIconTag;
    ASSERT_GT(guardTag, 0);

    // A dispel of what another slot cast finds nothing: no rebuild.
    fire(110004, 0, true);
    EXPECT_EQ(skills.GetMyTeamAttribute(1)->DP, baseDP + 40);
    EXPECT_TRUE(presenter.redraws.empty());

    // The dispel of slot 0's casts: the guard's DP is gone at once, and the bar is drawn again
    // from the tables of functions in force, each icon's slot written again.
    flow.buffIcons().RemoveIconTag(guardTag);
    fire(110003, 0, true);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(skills.GetMyTeamAttribute(slot)->lastingEffects.empty()) << "slot " << slot;
        // Every slot is compared with slot 1's starting DP, so this relies on smallSetup giving
        // all four members the same value.
        EXPECT_EQ(skills.GetMyTeamAttribute(slot)->DP, baseDP) << "slot " << slot;
    }
    ASSERT_EQ(presenter.redraws.size(), 1u) << "one rebuild for the party";
    ASSERT_EQ(presenter.redraws[0].size(), 1u);
    EXPECT_EQ(presenter.redraws[0][0].tag, guardTag);
    // 7 is the icon attribute of skill 10004, and the tag above is the one it was fired with, not
    // a new one.
    EXPECT_EQ(presenter.redraws[0][0].icon, 7);
    EXPECT_NE(flow.buffIcons().code(guardTag), 0) << "the icon's slot is taken again";
}
