// The skill engine's records: member resets, definitions by kind and activation.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "SkillBattleFixture.h"

using battle_skills_test::member;
using battle_skills_test::SkillBattle;

namespace {

// Checks the skill engine from the records it is given to the tables it keeps. Definitions come
// from XML through this helper or from records filled by hand; the engine files them by kind, and
// an owned skill record then activates its definition, which numbers the functions and keeps the
// lasting ones by side. The SkillBattle tests write member records and texts into the fixture's
// query first and call the engine after, since the engine reads the query at the time of the call.
// A failed XML load is recorded but does not stop the caller.
_ST_SKILL skillFromXml(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    _ST_SKILL skill;
    skill.Set(document.document_element());
    return skill;
}

}  // namespace

TEST(SkillEngineTables, KindsPickTheirTables) {
    struct Case {
        int kind;
        SkillTableKind table;
    };
    // The cases sit on the edges of the ranges: 8 is still the party's while 9 is a secret plan,
    // 10 is followed by the enemies' 11, and 18 by the stage's 19. Kind 40 shows that the stage
    // table also takes kinds well past its first.
    const Case cases[] = {
        {0, SkillTableKind::MyTeam},     {1, SkillTableKind::MyTeam},  {8, SkillTableKind::MyTeam},
        {9, SkillTableKind::SecretPlan}, {10, SkillTableKind::SecretPlan}, {11, SkillTableKind::Enemy},
        {18, SkillTableKind::Enemy},     {19, SkillTableKind::Stage},  {40, SkillTableKind::Stage},
    };
    for (const Case& c : cases) EXPECT_EQ(skillTableOfKind(c.kind), c.table) << c.kind;
}

TEST_F(SkillBattle, FullResetsTakeTheRecordAndPartialResetsKeepTheBattleState) {
    SkillMemberRecord record = member(150, 3, 900);
    record.RP = 5;
    record.AP = 60;
    record.DP = 70;
    record.AGP = 80;
    record.type = 2;
    record.country = 4;
    record.genderCode = 1;
    record.leaderSkillId = 10001;
    record.bondSkillId = 20002;
    record.activeSkillId = 30003;
    query.team[2] = record;
    engine.SetupMyTeamMember(2);
    // A reference to the slot and not a copy, so the checks after the partial reset below read the
    // new state through it.
    const _ST_SKILL_ATTRIBUTE& t = team(2);
    EXPECT_EQ(t.memberId, 150);
    EXPECT_EQ(t.element, 3);
    EXPECT_EQ(t.gender, 2) << "the card's gender code plus 1";
    EXPECT_EQ(t.country, 4);
    EXPECT_EQ(t.type, 2);
    EXPECT_EQ(t.slotIndex, 2);
    EXPECT_EQ(t.skill1Id, 20002) << "bond";
    EXPECT_EQ(t.skill2Id, 10001) << "leader";
    EXPECT_EQ(t.skill3Id, 30003) << "active";
    EXPECT_EQ(t.HP, 900);
    EXPECT_EQ(t.skillTurns, 4);
    EXPECT_EQ(t.maxAttackTurns, 0);
    EXPECT_EQ(t.selectionValue, 0);
    EXPECT_FALSE(t.enemy);

    // These four values differ from what a full reset leaves, so the checks can tell the fields a
    // partial reset keeps (HP, skillTurns) from those it puts back (locked, attackRate).
    team(2).HP = 300;
    team(2).locked = true;
    team(2).attackRate = 2.0f;
    team(2).skillTurns = 1;
    engine.ResetAvatarAttributeByIndex(2, false);
    EXPECT_EQ(t.HP, 300);
    EXPECT_EQ(t.furtherValue, 300) << "the previous HP is kept first";
    EXPECT_EQ(t.skillTurns, 1);
    EXPECT_FALSE(t.locked);
    EXPECT_EQ(t.attackRate, 1.0f);

    // A slot without a card is left as it was.
    query.team[3].id = 0;
    // 77 is a marker: if the set-up wrote to the slot in spite of the id 0, the HP would change.
    team(3).HP = 77;
    engine.SetupMyTeamMember(3);
    EXPECT_EQ(team(3).HP, 77);

    // An enemy fills the skill slots differently from a party member: the leader skill goes to
    // skill1Id, where a member has the bond skill, and skill2Id stays 0.
    SkillMemberRecord foe = member(250, 2, 4000);
    foe.maxAttackTurn = 3;
    foe.leaderSkillId = 110001;
    foe.activeSkillId = 120002;
    foe.furtherCounter = 9;
    query.enemies[4] = foe;
    engine.SetupEnemyMember(4);
    const _ST_SKILL_ATTRIBUTE& e = enemy(4);
    EXPECT_TRUE(e.enemy);
    EXPECT_EQ(e.attackTurns, 3);
    EXPECT_EQ(e.maxAttackTurns, 3);
    EXPECT_EQ(e.skill1Id, 110001);
    EXPECT_EQ(e.skill2Id, 0);
    EXPECT_EQ(e.skill3Id, 120002);
    EXPECT_EQ(e.selectionValue, 9);
    // For an enemy the element decides whether the slot is used; the record's id is still 250
    // here, and the set-up is skipped all the same.
    query.enemies[4].element = 0;
    enemy(4).HP = 5;
    engine.SetupEnemyMember(4);
    EXPECT_EQ(enemy(4).HP, 5) << "an enemy slot without an element is left alone";
}

TEST_F(SkillBattle, SideTotalsCountOnlyTheStagesEnemiesWithAnElement) {
    // The maximum counts the dead enemy in slot 1 as well, the current HP does not, hence 3000
    // against 2000.
    EXPECT_EQ(engine.GetMyeamMaxHP(), 500);
    EXPECT_EQ(engine.GetEnemyMaxHP(), 3000);
    EXPECT_EQ(engine.GetEnemyHP(), 2000);
    engine.SetEnemyCount(2);
    EXPECT_EQ(engine.GetEnemyMaxHP(), 2000);
    // The count is held at the five enemy slots, which also brings slot 2 back into the sums for
    // the overflow check below.
    engine.SetEnemyCount(99);
    EXPECT_EQ(engine.GetEnemyCount(), 5);
    // Two slots at the int maximum overflow a plain int sum, so the total has to be limited while
    // adding or be kept in a wider type.
    enemy(0).maxHP = 2147483647;
    enemy(2).maxHP = 2147483647;
    EXPECT_EQ(engine.GetEnemyMaxHP(), 2147483647) << "a sum past the int range is held at its limit";
}

TEST_F(SkillBattle, DefinitionsAreNamedAndStoredByKind) {
    query.texts[10001] = {"Fire Wall", "Raises attack"};
    // A secret plan looks up its text under its own id less 3000, so plan 90001 takes the text of
    // 87001. The stage skill below has no text entry and gets the name "NoSkill".
    query.texts[90001 - 3000] = {"Plan", "A strategy card"};
    _ST_SKILL card;
    card.id = 10001;
    card.kind = 1;
    engine.InitSkillData(card);
    _ST_SKILL plan;
    plan.id = 90001;
    plan.kind = 9;
    engine.InitSkillData(plan);
    _ST_SKILL stage;
    stage.id = 190001;
    stage.kind = 19;
    engine.InitSkillData(stage);

    ASSERT_NE(engine.GetAvatarSkillByID(10001), nullptr);
    EXPECT_EQ(engine.GetAvatarSkillByID(10001)->name, "Fire Wall");
    EXPECT_EQ(engine.GetAvatarSkillByID(10001)->script, "Raises attack");
    ASSERT_NE(engine.GetSecretPlanSkillByID(90001), nullptr);
    EXPECT_EQ(engine.GetSecretPlanSkillByID(90001)->name, "Plan") << "named after its strategy card";
    ASSERT_NE(engine.GetStageSkillByID(190001), nullptr);
    EXPECT_EQ(engine.GetStageSkillByID(190001)->name, "NoSkill");
    EXPECT_EQ(engine.GetEnemySkillByID(10001), nullptr);
    EXPECT_EQ(engine.GetSkill(plan).size(), 1u);

    // An effect finds its definition in two steps: skillKind picks the table, then skillId the
    // entry. With id 5 the second step fails and gives null, yet the activated table is still
    // found, because that choice needs the kind alone.
    _ST_APPLY_SKILL effect;
    effect.skillId = 190001;
    effect.skillKind = 19;
    EXPECT_EQ(engine.GetSkillByID(effect), engine.GetStageSkillByID(190001));
    effect.skillId = 5;
    EXPECT_EQ(engine.GetSkillByID(effect), nullptr);
    EXPECT_EQ(&engine.GetActivatedSkill(effect), &engine.GetStageActivatedSkill());
}

TEST_F(SkillBattle, ActivationNumbersTheFunctionsAndKeepsThoseThatRepeat) {
    // The XML names no kind, so the side has to follow from the id: 110007 ends up with the
    // enemies. The two functions differ in retention, which decides below which of them is kept.
    _ST_SKILL skill = skillFromXml(
        "<S id=\"110007\" icon=\"4\">"
        "<F type=\"AP\" amount=\"Add:Self:10\" retention=\"3:2:Temporary\" target=\"Self\"/>"
        "<F type=\"Attack\" amount=\"Mul:5\" retention=\"1:1\" target=\"All:1\"/>"
        "</S>");
    engine.InitSkillData(skill);
    _ST_SKILL_DATA data;
    data.Set(skill, 205, 3, 1, 0);
    engine.InitSkillData(data);
    ASSERT_EQ(engine.GetSkillData(data.skillNumber), engine.GetSkillData(1));

    // The arguments 2 and 7 come back as casterValueA and casterValueB, and 55 is the icon tag,
    // which is written to the record as well as to the first function.
    _ST_SKILL* fired = engine.ActivateSkill(data, 2, 7, 55);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(data.buffIconTag, 55);
    ASSERT_EQ(fired->functions.size(), 2u);
    const _ST_SKILL_FUNC& lasting = fired->functions[0];
    EXPECT_EQ(lasting.functionInstance, 1);
    // Retention "3:2:Temporary" is read in order: three firings less the one just made leave 2,
    // the second number is the duration, and the word sets temporary to 1.
    EXPECT_EQ(lasting.remainingRetention, 2) << "fires three times in all";
    EXPECT_EQ(lasting.duration, 2) << "every second turn";
    EXPECT_EQ(lasting.temporary, 1);
    EXPECT_EQ(lasting.casterValueA, 2);
    EXPECT_EQ(lasting.casterValueB, 7);
    EXPECT_EQ(lasting.buffIconTag, 55) << "the first function carries the icon";
    EXPECT_TRUE(lasting.enemy);
    EXPECT_EQ(lasting.ownerId, 205);
    EXPECT_EQ(lasting.ownerElement, 3);
    EXPECT_EQ(lasting.ownerSlot, 1);
    EXPECT_EQ(fired->functions[1].functionInstance, 2);
    EXPECT_EQ(fired->functions[1].buffIconTag, 0);

    // The once-only function is not kept; the repeating one is, in the enemies' table.
    ASSERT_EQ(engine.GetEnemyActivatedSkill().size(), 1u);
    // The table is keyed by functionInstance, which is why two activations of one skill can lie
    // side by side.
    EXPECT_EQ(engine.GetEnemyActivatedSkill().begin()->first, 1);
    EXPECT_TRUE(engine.GetMyTeamActivatedSkill().empty());

    // Firing again gives new numbers; both copies stay.
    fired = engine.ActivateSkill(data, 2, 8, 0);
    // The first activation used up 1 and 2, the latter for the function that was not kept, so this
    // one starts at 3.
    EXPECT_EQ(fired->functions[0].functionInstance, 3);
    EXPECT_EQ(engine.GetEnemyActivatedSkill().size(), 2u);
}

TEST_F(SkillBattle, AOnceOnlyFunctionLosesItsIconUnlessTheSkillTriggersWithoutLimit) {
    _ST_SKILL skill = skillFromXml("<S id=\"10009\"><F type=\"HP\" retention=\"1:1\" target=\"Self\"/></S>");
    engine.InitSkillData(skill);
    _ST_SKILL_DATA data;
    data.Set(skill, 101, 1, 0, 0);
    _ST_SKILL* fired = engine.ActivateSkill(data, 0, 1, 42);
    // Retention "1:1" leaves nothing to fire later, so tag 42 is handed back to the host and
    // cleared in the function; otherwise an icon would stay with no effect behind it.
    EXPECT_EQ(query.removedIconTags, std::vector<int>{42});
    EXPECT_EQ(fired->functions[0].buffIconTag, 0);
    EXPECT_TRUE(engine.GetMyTeamActivatedSkill().empty());

    // A triggerCount of -1 means no limit. The same function is now kept and holds on to its icon,
    // although its own retention is unchanged.
    data.triggerCount = -1;
    // Tag 42 from the first activation is still in the log and would fail the empty check.
    query.removedIconTags.clear();
    fired = engine.ActivateSkill(data, 0, 1, 43);
    EXPECT_TRUE(query.removedIconTags.empty());
    EXPECT_EQ(fired->functions[0].buffIconTag, 43);
    EXPECT_EQ(engine.GetMyTeamActivatedSkill().size(), 1u);
}

TEST_F(SkillBattle, ActivationRefusesUnnumberedRecordsAndStoresMissingDefinitionsEmpty) {
    _ST_SKILL_DATA unnumbered;
    unnumbered.skillId = 10001;
    unnumbered.skillKind = 1;
    // A record whose skillNumber was not set is turned down before anything is written: its icon
    // tag stays 0 and no definition entry appears.
    EXPECT_EQ(engine.ActivateSkill(unnumbered, 0, 1, 9), nullptr);
    EXPECT_EQ(unnumbered.buffIconTag, 0);
    EXPECT_EQ(engine.GetAvatarSkillByID(10001), nullptr);

    _ST_SKILL_DATA unknown = unnumbered;
    unknown.skillNumber = 4;
    // With a number the call goes through even though skill 10001 was not defined. An empty
    // definition is stored and returned, so a non-null result does not prove that the skill was
    // known.
    _ST_SKILL* fired = engine.ActivateSkill(unknown, 0, 1, 9);
    ASSERT_NE(fired, nullptr);
    EXPECT_TRUE(fired->functions.empty());
    EXPECT_EQ(engine.GetAvatarSkillByID(10001), fired);
}

TEST_F(SkillBattle, ClearingEmptiesTheActivatedTablesButKeepsDefinitionsAndSkills) {
    _ST_SKILL skill = skillFromXml("<S id=\"190003\"><F type=\"AP\" retention=\"Always\"/></S>");
    engine.InitSkillData(skill);
    _ST_SKILL_DATA data;
    data.Set(skill, 0, kStageSkillOwnerElement, 0, 0);
    engine.InitSkillData(data);
    engine.ActivateSkill(data, 0, 1, 0);
    engine.GetStageSkillVecData().push_back(_ST_APPLY_SKILL());
    engine.SetSecretPlanList({{2001, 1}});
    team(0).currentSkillDamage = 5;
    enemy(2).skillDamaged = 6;

    EXPECT_EQ(engine.GetStageActivatedSkill().size(), 1u);
    // Both calls come before the checks: the tables and lists belong to Clear, the damage counters
    // of the members to ClearDamage.
    engine.Clear();
    engine.ClearDamage();
    EXPECT_TRUE(engine.GetStageActivatedSkill().empty());
    EXPECT_TRUE(engine.GetStageSkillVecData().empty());
    EXPECT_TRUE(engine.GetSecretPlanList().empty());
    EXPECT_NE(engine.GetStageSkillByID(190003), nullptr);
    EXPECT_EQ(engine.GetMapSkillData().size(), 1u);
    EXPECT_EQ(team(0).currentSkillDamage, 0);
    EXPECT_EQ(enemy(2).skillDamaged, 0);
}

TEST(SkillEffectRecord, AnEffectDescribingASetUpSkillCarriesNoFunction) {
    _ST_SKILL_DATA data;
    data.skillNumber = 3;
    data.skillId = 10004;
    data.skillKind = 1;
    data.icon = 12;
    data.buffIconTag = 34;
    data.enemy = false;
    data.ownerId = 101;
    data.ownerElement = 2;
    data.ownerSlot = 4;
    appendSkillConditions("Combo:>=:3", data.triggers);
    _ST_APPLY_SKILL effect;
    // A leftover function type shows that Set overwrites the field instead of leaving it alone.
    effect.functionType = 9;
    // The caster values and the target come from the arguments, the owner from the data record;
    // the two sides have different ids and slots (201 in slot 1, 101 in slot 4), so a mix-up would
    // show.
    effect.Set(data, 1.5f, 2, 6, true, 201, 3, 1);
    EXPECT_EQ(effect.functionType, 0);
    EXPECT_EQ(effect.functionInstance, 0);
    EXPECT_EQ(effect.remainingTurns, -1);
    EXPECT_EQ(effect.appliedAmount, 1.5f);
    EXPECT_EQ(effect.casterValueA, 2);
    EXPECT_EQ(effect.casterValueB, 6);
    EXPECT_EQ(effect.skillId, 10004);
    EXPECT_EQ(effect.icon, 12);
    EXPECT_EQ(effect.buffIconTag, 34);
    EXPECT_EQ(effect.triggers, data.triggers);
    EXPECT_TRUE(effect.targetEnemy);
    EXPECT_EQ(effect.targetId, 201);
    EXPECT_EQ(effect.targetSlot, 1);
    EXPECT_EQ(effect.functionOwnerId, 101);
    EXPECT_EQ(effect.functionOwnerSlot, 4);
}
