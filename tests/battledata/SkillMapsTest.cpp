// The backup object's skill maps: the card skills the party can use and the enemy skills of the
// stages still to play, looked up in the skill tables.

#include "BattleDataFixture.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQUserBattleData.h"

namespace battledata_test {
namespace {

// Fills battle data by hand, lets ZQBackUpGameData build its skill maps from it, and compares the
// resulting ids. The skill table has to be written with writePack before either Init call, because
// a skill id without a table row gets no entry. Each filter is proved by an id that only that
// filter would drop.
class SkillMapsTest : public BattleDataTest {};

std::vector<int> keys(const ZQBackUpGameData::SkillMap& map) {
    std::vector<int> out;
    for (const auto& [id, skill] : map) out.push_back(id);
    return out;
}

TEST_F(SkillMapsTest, CardSkillsAreTheOuterLeadersAndEveryActiveSkill) {
    std::string skills = "<SkillList>";
    for (int id : {700, 701, 702, 703, 704, 9000, 9001, 9002, 9003}) {
        skills += "<Skill ID=\"" + std::to_string(id) + "\"/>";
    }
    skills += "</SkillList>";
    writePack({{"ZQ/data/AvatarSkill.xml", skills}});
    ZQUserBattleData battle;
    for (int slot = 0; slot < 5; ++slot) {
        _ST_BATTLE_AVATAR member;
        // Card id 0 marks the slot as empty. Skill 9002 does have a table row, so its absence from
        // the result comes from the empty slot alone.
        member.avatar.cardId = slot == 2 ? 0 : slot + 1;  // slot 2 is empty
        member.leaderSkillId = 700 + slot;
        member.activeSkillId = 9000 + slot;  // 9004 is in no table
        battle.SetBattleMember(slot, member);
    }
    ZQBackUpGameData backup;
    // A leftover entry under key 1. The expected list lacks it, so the Init call must clear the
    // map before filling it.
    backup.GetAvatarNormalSkillData()[1] = _ST_SKILL();
    backup.InitAvatarAllSkillData(battle);
    EXPECT_EQ(keys(backup.GetAvatarNormalSkillData()), (std::vector<int>{700, 704, 9000, 9001, 9003}));
}

TEST_F(SkillMapsTest, EnemySkillsAreThoseOfLivingEnemiesFromTheCurrentStageOn) {
    writePack({{"ZQ/data/EnemySkill.xml",
                "<SkillList><Skill ID=\"5001\"/><Skill ID=\"5002\"/><Skill ID=\"5003\"/><Skill ID=\"5004\"/></SkillList>"}});
    const auto foe = [](int skill, int hp) {
        _ST_BATTLE_ENEMY enemy;
        enemy.enemyId = 1;
        enemy.skillId = skill;
        enemy.HP = hp;
        return enemy;
    };
    std::vector<_ST_BATTLE_STAGE> stages(3);
    stages[0].enemies = {foe(5001, 10)};
    stages[1].enemies = {foe(5002, 10), foe(5004, 0)};
    // Neither 9999, which has no table row, nor 0 yields an entry.
    stages[2].enemies = {foe(5003, 5), foe(9999, 5), foe(0, 5)};
    ZQUserBattleData battle;
    battle.SetBattleStageList(stages);
    // Stages count from 0, so 5001 is dropped although its enemy still has 10 HP.
    battle.SetCurrentStage(1);
    ZQBackUpGameData backup;
    backup.InitEnemyAllSkillData(battle);
    EXPECT_EQ(keys(backup.GetEnemyAllSkillData()), (std::vector<int>{5002, 5003}));
}

}  // namespace
}  // namespace battledata_test
