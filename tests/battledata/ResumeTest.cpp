// The battle resume documents across a restart: the set-up snapshot and the running snapshot are
// written to disk, read back by a new game data object over the same folder, and refused whole
// when they are damaged; the in-progress mark answers only for its own player.

#include <json/json.h>

#include <functional>

#include "BattleDataFixture.h"
#include "engine/Trace.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSnapshot.h"
#include "platform/Base64.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/Inflater.h"

namespace battledata_test {
namespace {

// Values vary with the slot, so a member restored into the wrong slot shows up. Slot 0 is the
// leader, and the card id is slot + 1 because 0 means no card. The sums over five slots are 5010
// hit points, 510 defence and 260 recovery, which the set-up test expects as totals.
_ST_BATTLE_AVATAR member(int slot) {
    _ST_BATTLE_AVATAR m;
    m.avatar.uniqueNumber = 5000000000LL + slot;  // past 32 bits
    m.avatar.cardId = slot + 1;
    m.avatar.exp = 40 * slot;
    m.avatar.leader = slot == 0 ? 1 : 0;
    m.avatar.flags[0] = 3;
    m.avatar.flags[1] = 4;
    m.avatar.overLevel = 1;
    m.avatar.overSkill = 2;
    m.HP = 1000 + slot;
    m.maxHP = 1000 + slot;
    m.defence = 100 + slot;
    m.attack = 300 + slot;
    m.agility = 20 + slot;
    m.recovery = 50 + slot;
    m.skillTurns = 3;
    m.maxSkillTurns = 6;
    m.leaderSkillId = 700 + slot;
    return m;
}

// The id picks the entry of the enemy table, while the seed changes the money and hit points, so
// two enemies with the same id can still be told apart. Current HP is 100 below the maximum, which
// shows when the two are swapped.
_ST_BATTLE_ENEMY enemy(int id, int seed) {
    _ST_BATTLE_ENEMY e;
    e.enemyId = id;
    e.clearGameMoney = 10 * seed;
    e.dropRank = 2;
    e.maxHP = 800 + seed;
    e.HP = 700 + seed;
    e.defence = 30;
    e.attackTurns = 2;
    e.secondAttackTurns = 3;
    e.attack = 90;
    e.agility = 6;
    e.leaderSkillId = 55;
    e.exp = 12;
    e.recovery = 4;
    e.maxSkillTurns = 5;
    e.skillTurns = 1;
    e.turnCounter = 7;
    e.soulDrop = 1;
    e.hiddenCardDrop = 0;
    e.materialDrop = 1;
    e.dropCardId = 6001;
    e.flag = 1;
    return e;
}

// Five members and three stages (2, 1 and 3 enemies, the last a boss stage) at map 3 of zone 2.
void setUpBattle(ZQUserGameData& data) {
    ZQUserBattleData& battle = *data.getZQUserBattleData();
    // Clear comes first because it empties the members and stages that the following lines fill.
    battle.Clear();
    for (int i = 0; i < 5; ++i) battle.SetBattleMember(i, member(i));
    std::vector<_ST_BATTLE_STAGE> stages(3);
    stages[0].enemies = {enemy(1, 1), enemy(2, 2)};
    stages[1].enemies = {enemy(3, 3)};
    stages[2].boss = 1;
    stages[2].enemies = {enemy(2, 4), enemy(3, 5), enemy(1, 6)};
    stages[2].enemies[1].bossMark = 1;
    battle.SetBattleStageList(stages);
    battle.SetFriendUniqueNumber(4242);
    battle.SetClearMapMoney(1500);
    battle.SetBonusMoney(250);
    battle.SetClearMapExp(320);
    battle.SetRetryRazideRade(5);
    // From here on the values live outside the battle record: buffs on the game data, friend
    // points on the team data and the position on the map data. The set-up snapshot has to gather
    // them from these owners and put them back there.
    data.SetExpBuffStatus(1);
    data.SetGameMoneyBuffStatus(2);
    data.getZQTeamData()->setGetFriendPoint(30);
    data.getZQMapInfoData()->setCurBattleFieldNum(1);
    data.getZQMapInfoData()->setCurBattleZoneNum(2);
    data.getZQMapInfoData()->setCurMapID(3);
}

// Deflates the text and then Base64-codes it, the form in which the snapshots are stored. With it
// a test can hand an edited JSON document straight to the decoders, without going through the
// normal save.
std::string coded(const std::string& text) {
    return __base64_encode(*Inflater::deflate(text));
}

// An empty indentation makes the writer put out JSON without line breaks or padding.
std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

TEST_F(BattleDataTest, SetUpSnapshotComesBackAfterARestart) {
    ZQUserGameData& first = start();
    setUpBattle(first);
    first.SaveOriginalBattleDataXML();
    ASSERT_NE(readText(resumeFile("ZQOriginalBattleData.xml")).find("<ZQOriginalBattleData value="), std::string::npos);

    // The second start() stands for the restart. What is checked from here on has to come from the
    // file and the tables, so the first object is not used again.
    ZQUserGameData& data = start();
    ASSERT_TRUE(data.OriginalBattleDataDecoding());
    EXPECT_TRUE(data.GetIsDecoding());
    ZQUserBattleData& battle = *data.getZQUserBattleData();
    const ZQcardInfoData& cards = *data.getZQcardInfoData();
    // The snapshot fields are compared with a freshly built member for the same slot; the fields
    // further down in the loop are filled from the card table during decoding.
    for (int i = 0; i < 5; ++i) {
        const _ST_BATTLE_AVATAR want = member(i);
        const _ST_BATTLE_AVATAR& got = battle.GetBattleMember(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(got.avatar.uniqueNumber, want.avatar.uniqueNumber);
        EXPECT_EQ(got.avatar.cardId, want.avatar.cardId);
        EXPECT_EQ(got.avatar.exp, want.avatar.exp);
        EXPECT_EQ(got.avatar.leader, want.avatar.leader);
        EXPECT_EQ(got.avatar.flags[0], 3);
        EXPECT_EQ(got.avatar.flags[1], 4);
        EXPECT_EQ(got.avatar.overLevel, 1);
        EXPECT_EQ(got.avatar.overSkill, 2);
        EXPECT_EQ(got.HP, want.HP);
        EXPECT_EQ(got.maxHP, want.maxHP);
        EXPECT_EQ(got.defence, want.defence);
        EXPECT_EQ(got.attack, want.attack);
        EXPECT_EQ(got.agility, want.agility);
        EXPECT_EQ(got.recovery, want.recovery);
        EXPECT_EQ(got.skillTurns, 3);
        EXPECT_EQ(got.maxSkillTurns, 6);
        EXPECT_EQ(got.leaderSkillId, want.leaderSkillId);
        // From the card table.
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(want.avatar.cardId);
        const _ST_ZQ_CARD_STATUS& stats = cards.getZQcardStatusbyID(want.avatar.cardId);
        // The naming is easy to mix up: the card's first normal skill becomes activeSkillId and
        // the card's leader skill becomes secondSkillId. The member's leaderSkillId is a different
        // value, 700 + slot, and comes from the snapshot.
        EXPECT_EQ(got.activeSkillId, info.normalSkills[0]);
        EXPECT_EQ(got.secondSkillId, info.leaderSkill);
        // The level is not taken from the snapshot but worked out from the saved experience with
        // the card's own level table.
        EXPECT_EQ(got.level, cards.getCardLevelbyEXP(want.avatar.exp, stats.levelTable));
        EXPECT_EQ(got.avatar.element, info.element);
        EXPECT_EQ(got.rank, info.rank);
        EXPECT_EQ(got.type, stats.cardType);
    }
    EXPECT_EQ(battle.GetBattleMember(0).activeSkillId, 10010) << "the sample card 1's first normal skill";
    EXPECT_EQ(battle.GetBattleMember(0).avatar.element, 1);
    // setUpBattle sets none of these totals; decoding adds them up from the members: 1000 + 1001 +
    // 1002 + 1003 + 1004 = 5010 hit points, 100 to 104 make 510 and 50 to 54 make 260. Current
    // heal points start at the total.
    EXPECT_EQ(battle.GetTotalHealPoint(), 5010);
    EXPECT_EQ(battle.GetCurrentHealPoint(), 5010);
    EXPECT_EQ(battle.GetTotalDefense(), 510);
    EXPECT_EQ(battle.GetTotalRecover(), 260);
    EXPECT_EQ(battle.GetFriendUniqueNumber(), 4242);
    // Only the map data was given the id 3 before saving. Decoding also sets it on the battle
    // record.
    EXPECT_EQ(battle.GetMapInfoID(), 3);
    EXPECT_EQ(battle.GetClearMapMoney(), 1500);
    EXPECT_EQ(battle.GetBonusMoney(), 250);
    EXPECT_EQ(battle.GetClearMapExp(), 320);
    EXPECT_EQ(battle.GetRetryRazideRade(), 5);
    EXPECT_EQ(data.GetExpBuffStatus(), 1);
    EXPECT_EQ(data.GetGameMoneyBuffStatus(), 2);
    EXPECT_EQ(data.getZQTeamData()->getGetFriendPoint(), 30);
    EXPECT_EQ(data.getZQMapInfoData()->getCurBattleFieldNum(), 1);
    EXPECT_EQ(data.getZQMapInfoData()->getCurBattleZoneNum(), 2);
    EXPECT_EQ(data.getZQMapInfoData()->getCurMapID(), 3);

    ASSERT_EQ(battle.GetMaxStage(), 3);
    EXPECT_EQ(battle.GetBattleStage(0).enemies.size(), 2u);
    EXPECT_EQ(battle.GetBattleStage(1).enemies.size(), 1u);
    ASSERT_EQ(battle.GetBattleStage(2).enemies.size(), 3u);
    EXPECT_EQ(battle.GetBattleStage(2).boss, 1);
    // This is the second enemy of the last stage, built with seed 5: HP 705, maximum 805, money
    // 50. Its boss mark was set separately, so it is checked as a plain 1.
    const _ST_BATTLE_ENEMY want = enemy(3, 5);
    const _ST_BATTLE_ENEMY& boss = battle.GetBattleStage(2).enemies[1];
    EXPECT_EQ(boss.enemyId, 3);
    EXPECT_EQ(boss.bossMark, 1);
    EXPECT_EQ(boss.HP, want.HP);
    EXPECT_EQ(boss.maxHP, want.maxHP);
    EXPECT_EQ(boss.clearGameMoney, want.clearGameMoney);
    EXPECT_EQ(boss.attackTurns, 2);
    EXPECT_EQ(boss.secondAttackTurns, 3);
    EXPECT_EQ(boss.turnCounter, 7);
    EXPECT_EQ(boss.exp, 12);
    EXPECT_EQ(boss.dropCardId, 6001);
    // From the enemy and card tables.
    const _ST_ZQ_ENEMY_STATUS& status = cards.getZQEnemyStatusbyID(3);
    EXPECT_EQ(boss.level, status.level);
    EXPECT_EQ(boss.skillId, status.skillId);
    EXPECT_EQ(boss.kind, status.kind);
    // Element and rank take two steps: the enemy id leads to its status, and the card id in that
    // status leads to the card that holds them.
    EXPECT_EQ(boss.element, cards.getZQcardInfobyID(status.cardId).element);
    EXPECT_EQ(boss.rank, cards.getZQcardInfobyID(status.cardId).rank);
}

// Null is treated differently in the two lists. In the members it is skipped and the later ones
// move up, so slot 4 ends empty. Among the enemies it ends the list, so the fourth enemy is
// dropped although it is well formed.
TEST_F(BattleDataTest, NullMembersTakeNoSlotAndANullEnemyEndsItsStage) {
    ZQUserGameData& data = start();
    BattleSetupSnapshot setup;
    for (int i = 0; i < 5; ++i) setup.members.push_back(member(i));
    _ST_BATTLE_STAGE stage;
    stage.enemies = {enemy(1, 1), enemy(2, 2), enemy(3, 3), enemy(1, 4)};
    setup.stages = {stage};
    // The document is built by the real writer and then edited, so the two nulls are the sole
    // difference from a normal snapshot.
    Json::Value root = BattleSnapshot::writeSetup(setup);
    root["Members"][1] = Json::Value();
    root["BattleStages"][0]["vecEnemies"][2] = Json::Value();
    data.SetOriginalBattleData("ZQOriginalBattleData", coded(compact(root)));

    ASSERT_TRUE(data.OriginalBattleDataDecoding());
    ZQUserBattleData& battle = *data.getZQUserBattleData();
    EXPECT_EQ(battle.GetBattleMember(0).cardId(), 1);
    EXPECT_EQ(battle.GetBattleMember(1).cardId(), 3) << "the third element moves into slot 1";
    EXPECT_EQ(battle.GetBattleMember(3).cardId(), 5);
    EXPECT_EQ(battle.GetBattleMember(4).cardId(), 0);
    // The skipped member, with 1001 hit points, is missing from the total, which comes to 4009.
    EXPECT_EQ(battle.GetTotalHealPoint(), 1000 + 1002 + 1003 + 1004);
    ASSERT_EQ(battle.GetMaxStage(), 1);
    EXPECT_EQ(battle.GetBattleStage(0).enemies.size(), 2u);
}

// Every code of the running snapshot, as the battle layer and the context store them.
struct RunningRecords {
    // Restored functions are looked up by their instance number, so callers pass a different one
    // for each function in a list. The flag for the enemy side follows even numbers. The amounts
    // 1.5 and 2.0 are exact in binary, so they survive JSON and compare equal.
    _ST_SKILL_FUNC function(int instance) const {
        _ST_SKILL_FUNC f;
        f.functionType = 3;
        f.functionInstance = instance;
        f.amounts = {1.5f, 2.0f};
        f.retentionAmount = 2;
        f.skillId = 10010;
        f.enemy = instance % 2 == 0;
        return f;
    }
    // The amount 0.25 is also exact as a float, which the equality checks after decoding need.
    _ST_APPLY_SKILL effect() const {
        _ST_APPLY_SKILL e;
        e.functionType = 9;
        e.functionInstance = 4;
        e.appliedAmount = 0.25f;
        e.remainingTurns = 2;
        e.targetEnemy = true;
        e.targetSlot = 1;
        return e;
    }
    // Clear runs before the assignments, since it would wipe them otherwise. The three skill
    // numbers are saved here, while the skill ids are expected to come from the member on
    // decoding.
    _ST_SKILL_ATTRIBUTE state(int hp) const {
        _ST_SKILL_ATTRIBUTE s;
        s.Clear();
        s.HP = hp;
        s.maxHP = hp + 100;
        s.skill1Number = 11;
        s.skill2Number = 12;
        s.skill3Number = 13;
        s.locked = true;
        s.lastingEffects = {effect()};
        return s;
    }
    // The skill number 12 is the key under which this record is found again in setupSkills().
    _ST_SKILL_DATA skill() const {
        _ST_SKILL_DATA d;
        d.skillNumber = 12;
        d.skillId = 700;
        d.skillKind = 2;
        d.ownerSlot = 0;
        return d;
    }
    // GetJson fills a value passed in by the caller, so an object has to exist first. The template
    // serves the function, effect, state and skill records alike.
    template <class Record>
    static Json::Value json(const Record& record) {
        Json::Value value(Json::objectValue);
        record.GetJson(value);
        return value;
    }

    // Fills the backup with one value per code, keyed by the numbers the decoder reads. It needs
    // no battle to be set up, but the stage index and the states it stores only make sense next to
    // the three stages of setUpBattle.
    void store(ZQBackUpGameData& backup) const {
        Json::Value party(Json::arrayValue);
        party.append(json(function(1)));
        party.append(json(function(2)));
        backup.SetBackUpData(101, party);
        // Codes 102, 110 and 103 hold the enemy, strategy and stage functions. The code doubles as
        // the instance number, so a list restored into the wrong container is missed under its
        // key.
        for (int code : {102, 110, 103}) {
            Json::Value list(Json::arrayValue);
            list.append(json(function(code)));
            backup.SetBackUpData(code, list);
        }
        Json::Value states(Json::arrayValue);
        states.append(json(state(900)));
        // Party states are stored by slot. The null keeps slot 1 empty without moving the later
        // ones, unlike a null in the member list of the set-up snapshot.
        states.append(Json::Value());
        states.append(json(state(902)));
        states.append(json(state(903)));
        states.append(json(state(904)));
        backup.SetBackUpData(104, states);
        Json::Value enemies(Json::arrayValue);
        // The current stage has one enemy, so the first place is filled and the other two are
        // null.
        enemies.append(json(state(300)));
        enemies.append(Json::Value());
        enemies.append(Json::Value());
        backup.SetBackUpData(105, enemies);
        Json::Value effects(Json::arrayValue);
        effects.append(json(effect()));
        backup.SetBackUpData(106, effects);
        Json::Value stages(Json::arrayValue);
        // There is one entry per stage. Key 63 is the stage skill id, 62 its number, and 58 and 22
        // are the two stage values, the second negative to show that the sign is kept.
        for (int k = 0; k < 3; ++k) {
            Json::Value stage(Json::objectValue);
            stage["63"] = 900 + k;
            stage["62"] = 20 + k;
            stage["58"] = k;
            stage["22"] = -k;
            stages.append(stage);
        }
        backup.SetBackUpData(107, stages);
        Json::Value skills(Json::arrayValue);
        skills.append(json(skill()));
        backup.SetBackUpData(108, skills);
        Json::Value board(Json::arrayValue);
        for (int r = 0; r < 5; ++r) {
            Json::Value row(Json::arrayValue);
            // The board has 5 rows of 7 cells. The 35 cells run through the codes 0 to 24 and then
            // 0 to 9 again, so each valid code appears; row 3, column 4 gives 25 % 25 = 0.
            for (int c = 0; c < 7; ++c) row.append((r * 7 + c) % 25);
            board.append(row);
        }
        backup.SetBackUpData(156, board);
        Json::Value enemyHP(Json::arrayValue);
        enemyHP.append(Json::Value(Json::objectValue));
        backup.SetBackUpData(109, enemyHP);
        // Code 121 is the current heal points and 122 the total. They differ, so a swap or a
        // leftover from the set-up snapshot shows.
        backup.SetBackUpData(121, 4000);
        backup.SetBackUpData(122, 5010);
        backup.SetBackUpData(123, 9);
        // Codes 126 and 127 hold the skill and function number counters. They are restored so that
        // numbering goes on from where the saved battle stopped.
        backup.SetBackUpData(126, 31);
        backup.SetBackUpData(127, 57);
        Json::Value limits(Json::arrayValue);
        for (int v : {1, 2, 3, 4, 5, 6}) limits.append(v);
        backup.SetBackUpData(128, limits);
        Json::Value special(Json::arrayValue);
        // Five values for a list of six slots: the reader must accept the short list and leave the
        // last slot alone.
        for (int v : {6, 7, 8, 9, 10}) special.append(v);
        backup.SetBackUpData(129, special);
        // Codes 132 to 136 are the automatic play settings, which are restored into the shared
        // ZQBattleInfo and not into the battle record.
        backup.SetBackUpData(132, true);
        backup.SetBackUpData(133, true);
        backup.SetBackUpData(134, 2);
        backup.SetBackUpData(135, false);
        backup.SetBackUpData(136, 35);
        // Stage index 1 is the second of the three stages, so the enemy states belong to that
        // stage's single enemy.
        backup.SetBackUpData(151, 1);
        backup.SetBackUpData(152, 7);
        backup.SetBackUpData(153, true);
        backup.SetBackUpData(154, 4);
        // 40000 does not fit a signed 16-bit value, and the next line stores a negative row, so
        // both width and sign are tested.
        backup.SetBackUpData(155, 40000);
        backup.SetBackUpData(157, -2);
        backup.SetBackUpData(158, 3);
        backup.SetBackUpData(159, 1);
        backup.SetBackUpData(160, 2);
        backup.SetBackUpData(161, 3);
        backup.SetBackUpData(162, 4);
        backup.SetBackUpData(163, 12);
        backup.SetBackUpData(164, 5);
        Json::Value score(Json::objectValue);
        for (int i = 0; i < 12; ++i) score[std::to_string(202 + i)] = 100 + i;
        // Codes 206 and 207 are stored the other way round from the counters they feed. They get
        // the values 7 and 5, well away from the 100s around them, so the swap is plain to see.
        score["206"] = 7;
        score["207"] = 5;
        backup.SetBackUpData(201, score);
        // The six daily mission counters, codes 214 to 219, sit at the top level of the snapshot
        // and not inside the score object.
        for (int i = 0; i < 6; ++i) backup.SetBackUpData(214 + i, 60 + i);
    }
};

TEST_F(BattleDataTest, RunningSnapshotComesBackAfterARestart) {
    ZQUserGameData& first = start();
    setUpBattle(first);
    first.SaveOriginalBattleDataXML();
    const RunningRecords records;
    records.store(backup());
    backup().SaveZQBattleGameData();
    ASSERT_NE(readText(resumeFile("ZQBattleData.xml")).find("<S value="), std::string::npos);

    ZQUserGameData& data = start();
    // The set-up snapshot has to be decoded first. The running snapshot refers to its stages and
    // takes card ids, skills and levels from its members and enemies.
    ASSERT_TRUE(data.OriginalBattleDataDecoding());
    ASSERT_TRUE(data.BattleDataDecoding());
    EXPECT_TRUE(data.GetIsDecoding());
    ZQBackUpGameData& restored = backup();
    ZQUserBattleData& battle = *data.getZQUserBattleData();

    // These counters are shared by the whole process and not owned by the game data, so the check
    // is that decoding writes the saved numbers into them.
    EXPECT_EQ(CSkillUnique::Instance(), 31);
    EXPECT_EQ(CFuncUnique::Instance(), 57);
    ZQBattleInfo* settings = ZQBattleInfo::share();
    EXPECT_TRUE(settings->getAutoPlayMode());
    EXPECT_TRUE(settings->getAutoPlayUser());
    EXPECT_EQ(settings->getAutoAiLevel(), 2);
    EXPECT_FALSE(settings->getAutoUseSkill());
    EXPECT_EQ(settings->getAutoHP(), 35);
    // The expected values are filled in by hand because codes 153 to 164 do not follow the order
    // of the fields: the turn counts come last, as 163 and 164, and 156 is the board.
    BattleCarriedValues carried;
    carried.turn = 12;
    carried.stageTurn = 5;
    carried.tutorialBattle = true;
    carried.tutorialStep = 4;
    carried.tutorialRefill = 40000;
    carried.allowedRow = -2;
    carried.allowedColumn = 3;
    carried.moveFromRow = 1;
    carried.moveFromColumn = 2;
    carried.moveToRow = 3;
    carried.moveToColumn = 4;
    EXPECT_TRUE(data.GetBattleCarriedValues() == carried);
    EXPECT_EQ(battle.GetTotalSecretPlan(), 9);
    // Decoding the set-up snapshot had put the current heal points at the full 5010. The running
    // snapshot comes second and must win with 4000.
    EXPECT_EQ(battle.GetCurrentHealPoint(), 4000);
    EXPECT_EQ(battle.GetTotalHealPoint(), 5010);
    EXPECT_EQ(battle.GetCurrentStage(), 1);
    EXPECT_EQ(restored.GetBattleState(), 7);

    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int code = (r * 7 + c) % 25;
            // Packing the restored cell again compares colour and kind in one go, since the code
            // is made from both.
            EXPECT_EQ(ZQBackUpGameData::BackupPuzzleDataBySL32(restored.board()[r][c]), code) << r << "," << c;
        }
    }

    // Party states: saved fields from the snapshot, the rest from the members and the card table.
    EXPECT_EQ(restored.partyStates()[1].memberId, -1) << "a null slot stays clear";
    const _ST_SKILL_ATTRIBUTE& lead = restored.partyStates()[0];
    EXPECT_EQ(lead.HP, 900);
    EXPECT_EQ(lead.maxHP, 1000);
    EXPECT_TRUE(lead.locked);
    EXPECT_EQ(lead.skill1Number, 11);
    ASSERT_EQ(lead.lastingEffects.size(), 1u);
    EXPECT_TRUE(lead.lastingEffects[0] == records.effect());
    const _ST_BATTLE_AVATAR& member0 = battle.GetBattleMember(0);
    EXPECT_EQ(lead.memberId, 1);
    // The three skill places of a state do not follow the names in the member: place 1 takes the
    // second skill, place 2 the leader skill and place 3 the active skill.
    EXPECT_EQ(lead.skill1Id, member0.secondSkillId);
    EXPECT_EQ(lead.skill2Id, member0.leaderSkillId);
    EXPECT_EQ(lead.skill3Id, member0.activeSkillId);
    EXPECT_EQ(lead.level, member0.level);
    EXPECT_EQ(lead.slotIndex, 0);
    // Slot 4 still has its own index and its 904 hit points, so the null in slot 1 did not shift
    // the states after it.
    EXPECT_EQ(restored.partyStates()[4].slotIndex, 4);
    EXPECT_EQ(restored.partyStates()[4].HP, 904);
    // Enemy states of the current stage (stage 1 has one enemy).
    const _ST_SKILL_ATTRIBUTE& foe = restored.enemyStates()[0];
    EXPECT_EQ(foe.HP, 300);
    // The enemy of stage 1 has id 3, and the state's member id is the card behind that enemy, not
    // the enemy id. Its first skill is the enemy's own leaderSkillId, 55.
    EXPECT_EQ(foe.memberId, data.getZQcardInfoData()->getZQEnemyStatusbyID(3).cardId);
    EXPECT_EQ(foe.skill1Id, 55);
    EXPECT_EQ(foe.skill2Id, 0);

    // The size is checked before indexing, because looking up a missing key with [] would add an
    // entry and hide a loss.
    ASSERT_EQ(restored.partyFunctions().size(), 2u);
    EXPECT_TRUE(restored.partyFunctions()[2] == records.function(2));
    EXPECT_TRUE(restored.enemyFunctions()[102] == records.function(102));
    EXPECT_TRUE(restored.strategyFunctions()[110] == records.function(110));
    EXPECT_TRUE(restored.stageFunctions()[103] == records.function(103));
    ASSERT_EQ(restored.stageEffects().size(), 1u);
    EXPECT_TRUE(restored.stageEffects()[0] == records.effect());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(battle.GetBattleStage(k).stageSkillId, 900 + k);
        EXPECT_EQ(battle.GetBattleStage(k).stageSkillNumber, 20 + k);
        EXPECT_EQ(battle.GetBattleStage(k).stageValue1, k);
        EXPECT_EQ(battle.GetBattleStage(k).stageValue2, -k);
    }
    ASSERT_EQ(restored.setupSkills().count(12), 1u);
    EXPECT_TRUE(restored.setupSkills()[12] == records.skill());

    const auto& score = restored.GetRankingData().counters;
    EXPECT_EQ(score[4], 5) << "code 207 holds the fifth counter";
    EXPECT_EQ(score[5], 7) << "code 206 holds the sixth counter";
    EXPECT_EQ(score[0], 100);
    EXPECT_EQ(score[11], 111);
    EXPECT_EQ(restored.GetLimitBlock(), (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(restored.GetLimitSpecailBlock(), (std::array<std::int32_t, 6>{6, 7, 8, 9, 10, 0}))
        << "a five-value list leaves slot 5 as it was";
    EXPECT_EQ(data.battleDailyMissionCounters(), (std::array<std::int32_t, 6>{60, 61, 62, 63, 64, 65}));
}

TEST_F(BattleDataTest, TheContextsScoreWriterAndTheReaderAgreeOnTheSwappedCounters) {
    // What GameContext writes for the score is what the reader takes back, in counter order.
    ZQUserGameData& data = start();
    setUpBattle(data);
    data.SaveOriginalBattleDataXML();
    // BattleDataDecoding checks the saved stage index against the stages, so the set-up snapshot
    // must be decoded before it, even without a restart.
    ASSERT_TRUE(data.OriginalBattleDataDecoding());
    // The full set of records goes in first so that the snapshot is complete; then the score alone
    // is replaced. The board, for one, must be there or decoding is refused.
    RunningRecords().store(backup());
    Json::Value score(Json::objectValue);
    for (int i = 0; i < 12; ++i) {
        int code = 202 + i;
        // Counter 4 goes out under 207 and counter 5 under 206, as the reader expects. With i + 1
        // as the value, a swap made on one side only would give 6 at index 4 and 5 at index 5.
        if (i == 4) code = 207;
        if (i == 5) code = 206;
        score[std::to_string(code)] = i + 1;
    }
    backup().SetBackUpData(201, score);
    backup().SaveZQBattleGameData();
    ASSERT_TRUE(data.BattleDataDecoding());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(backup().GetRankingData().counters[i], i + 1) << i;
}

TEST_F(BattleDataTest, EachResumeDocumentWrittenIsTraced) {
    ZQUserGameData& data = start();
    engine::trace::Capture capture;
    setUpBattle(data);
    data.SaveOriginalBattleDataXML();
    // An empty board is enough here: saving does not check the snapshot, and the event still
    // reports ok. Such a board would be refused on decoding.
    backup().SetBackUpData(156, Json::Value(Json::arrayValue));
    backup().SaveZQBattleGameData();
    data.SaveZQIsPlaying(1);
    std::vector<std::string> files;
    for (const engine::TraceEvent& event : capture.named("resume_document_saved")) {
        files.push_back(event.text("file"));
        EXPECT_EQ(event.text("ok"), "true");
    }
    // The comparison covers order as well as names, so the events have to follow the order of the
    // three saves.
    EXPECT_EQ(files, (std::vector<std::string>{"ZQOriginalBattleData.xml", "ZQBattleData.xml", "ZQGameIsPlaying.xml"}));
}

TEST_F(BattleDataTest, ClearedBackupSavesAnEmptySnapshot) {
    ZQUserGameData& data = start();
    RunningRecords().store(backup());
    // The backup is filled beyond what store() does: a limit slot and a strategy function are set
    // directly on the object, so the test sees that clearing reaches these members and not just
    // the snapshot.
    backup().SetLimitBlockIndex(5, 9);
    backup().strategyFunctions()[1] = _ST_SKILL_FUNC();
    backup().ClearBackUpData();
    EXPECT_TRUE(backup().snapshot().isObject());
    EXPECT_EQ(backup().snapshot().size(), 0u);
    EXPECT_TRUE(backup().strategyFunctions().empty());
    EXPECT_TRUE(backup().setupSkills().empty());
    EXPECT_EQ(backup().GetLimitBlock()[5], -1);
    backup().SaveZQBattleGameData();
    // Clearing does not remove the stored element. The save still writes one, and it decodes to an
    // empty JSON object.
    const char* stored = data.GetZQUserBattleData("S");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(CCWriteableFileSystem::CompressedBase64ToString(stored), "{}");
}

TEST_F(BattleDataTest, InProgressMarkAnswersOnlyForItsOwnPlayer) {
    ZQUserGameData& data = start();
    // The player id must be set before the mark is saved, because the mark records it. The cases
    // below rely on the id still being 1001 after each start().
    data.setCharValue("PlayerID", "1001");
    data.SaveZQIsPlaying(1);
    EXPECT_EQ(data.GetZQIsPlaying(), 1);
    const std::string written = readText(resumeFile("ZQGameIsPlaying.xml"));
    EXPECT_NE(written.find("version=\"100\""), std::string::npos);
    EXPECT_EQ(written.find("1001"), std::string::npos) << "the player id is stored coded";

    struct Case {
        const char* name;
        std::string mark;
        int expected;
    };
    const std::string mine = CCWriteableFileSystem::StringToCompressedBase64("1001");
    const std::string other = CCWriteableFileSystem::StringToCompressedBase64("2002");
    const std::string empty = CCWriteableFileSystem::StringToCompressedBase64("");
    // The mark counts when its value is 1, its version is 100 and its player id, if there is one,
    // matches. A missing player id is accepted, but a missing version is not, and an id that
    // cannot be decoded is refused and not treated as missing.
    const Case cases[] = {
        {"this player", "value=\"1\" version=\"100\" BP=\"" + mine + "\"", 1},
        {"another player", "value=\"1\" version=\"100\" BP=\"" + other + "\"", 0},
        {"an empty player id", "value=\"1\" version=\"100\" BP=\"" + empty + "\"", 1},
        {"no player id", "value=\"1\" version=\"100\"", 1},
        {"version 99", "value=\"1\" version=\"99\" BP=\"" + mine + "\"", 0},
        {"no version", "value=\"1\" BP=\"" + mine + "\"", 0},
        {"a player id that does not decode", "value=\"1\" version=\"100\" BP=\"=A==\"", 0},
        {"no battle", "value=\"0\" version=\"100\" BP=\"" + mine + "\"", 0},
    };
    for (const Case& c : cases) {
        // The file is written before start() so that the new object finds this mark on disk.
        writeText(resumeFile("ZQGameIsPlaying.xml"), "<ROOT><IsPlaying " + c.mark + "/></ROOT>");
        ZQUserGameData& restarted = start();
        EXPECT_EQ(restarted.GetZQIsPlaying(), c.expected) << c.name;
    }
    writeText(resumeFile("ZQGameIsPlaying.xml"), "<ROOT></ROOT>");
    EXPECT_EQ(start().GetZQIsPlaying(), 0) << "no mark";
}

// A running snapshot that is refused leaves the decoded flag false and changes nothing.
TEST_F(BattleDataTest, BadRunningSnapshotsAreRefusedWhole) {
    ZQUserGameData& data = start();
    setUpBattle(data);
    data.SaveOriginalBattleDataXML();
    ASSERT_TRUE(data.OriginalBattleDataDecoding());
    RunningRecords().store(backup());
    // This is a copy, so the edits below cannot reach the backup's own snapshot.
    const Json::Value good = backup().snapshot();
    ZQUserBattleData& battle = *data.getZQUserBattleData();
    // The set-up decoding left 5010 here, while the good snapshot holds 4000. A refused snapshot
    // that had been applied in part would therefore show in this value.
    const int hpBefore = battle.GetCurrentHealPoint();
    // The good snapshot would set the counter to 31, so 0 afterwards proves that it was not
    // touched.
    CSkillUnique::Instance() = 0;

    using Edit = std::function<void(Json::Value&)>;
    struct Case {
        const char* name;
        Edit edit;
    };
    // The table fixes the limits of the reader: a board of exactly 5 rows of 7 numeric cells with
    // codes 0 to 24, a battle state that is neither 0 nor 28, a stage index from 0 to 2 for three
    // stages, and the right JSON type for each list or object. The function array of 5000 entries
    // is refused for its size.
    const Case cases[] = {
        {"no board", [](Json::Value& s) { s.removeMember("156"); }},
        {"board of four rows", [](Json::Value& s) { s["156"].resize(4); }},
        {"board row of eight cells", [](Json::Value& s) { s["156"][2].append(1); }},
        {"board as an object", [](Json::Value& s) { s["156"] = Json::Value(Json::objectValue); }},
        {"cell code 25", [](Json::Value& s) { s["156"][0][0] = 25; }},
        {"negative cell", [](Json::Value& s) { s["156"][4][6] = -1; }},
        {"cell given as text", [](Json::Value& s) { s["156"][1][1] = "3"; }},
        {"battle state 0", [](Json::Value& s) { s["152"] = 0; }},
        {"battle state 28", [](Json::Value& s) { s["152"] = 28; }},
        {"stage index at the stage count", [](Json::Value& s) { s["151"] = 3; }},
        {"negative stage index", [](Json::Value& s) { s["151"] = -1; }},
        {"functions as an object", [](Json::Value& s) { s["101"] = Json::Value(Json::objectValue); }},
        {"a skill state that is a number", [](Json::Value& s) { s["104"][0] = 5; }},
        {"an effect that is text", [](Json::Value& s) { s["106"][0] = "x"; }},
        {"oversize function array", [](Json::Value& s) { s["102"].resize(5000); }},
        {"score as an array", [](Json::Value& s) { s["201"] = Json::Value(Json::arrayValue); }},
        {"limits as text", [](Json::Value& s) { s["128"] = "1,2,3"; }},
    };
    for (const Case& c : cases) {
        // Each case edits a new copy, so one fault is tested at a time.
        Json::Value snapshot = good;
        c.edit(snapshot);
        data.SaveZQBattleData("S", coded(compact(snapshot)));
        // The flag is raised first, so the false result below must come from the refusal and
        // cannot be left over from the previous case.
        data.SetIsDecoding(true);
        EXPECT_FALSE(data.BattleDataDecoding()) << c.name;
        EXPECT_FALSE(data.GetIsDecoding()) << c.name;
        // The good snapshot carries state 7. Reading 0 shows that the checks were finished before
        // anything was stored in the backup.
        EXPECT_EQ(backup().GetBattleState(), 0) << c.name;
        EXPECT_EQ(battle.GetCurrentHealPoint(), hpBefore) << c.name;
        EXPECT_EQ(CSkillUnique::Instance(), 0) << c.name;
    }

    std::string good64 = coded(compact(good));
    // These texts fail earlier than the edited snapshots: in Base64, in inflating, in parsing, or
    // because the top level is not an object.
    const struct {
        const char* name;
        std::string stored;
    } texts[] = {
        {"not Base64", "=abc"},
        {"truncated zlib", good64.substr(0, good64.size() / 2)},
        {"invalid JSON", coded("{\"156\": [")},
        {"a JSON array", coded("[1,2,3]")},
        {"empty", ""},
    };
    for (const auto& t : texts) {
        data.SaveZQBattleData("S", t.stored);
        EXPECT_FALSE(data.BattleDataDecoding()) << t.name;
        EXPECT_FALSE(data.GetIsDecoding()) << t.name;
    }
    data.removeElementBattleData("S");
    EXPECT_FALSE(data.BattleDataDecoding()) << "no element";

    data.SaveZQBattleData("S", good64);
    // The earlier refusals must not block later reading on the same object. This also shows that
    // the cases failed because of their edits and not because the starting snapshot was bad.
    EXPECT_TRUE(data.BattleDataDecoding()) << "the unchanged snapshot still reads";
}

TEST_F(BattleDataTest, BadSetUpSnapshotsAreRefused) {
    ZQUserGameData& data = start();
    BattleSetupSnapshot setup;
    for (int i = 0; i < 5; ++i) setup.members.push_back(member(i));
    // The second stage keeps an empty enemy list, which is allowed, as the last check of this test
    // shows.
    setup.stages.resize(2);
    setup.stages[0].enemies = {enemy(1, 1)};
    const Json::Value good = BattleSnapshot::writeSetup(setup);

    using Edit = std::function<void(Json::Value&)>;
    const struct {
        const char* name;
        Edit edit;
    } cases[] = {
        {"six enemies in a stage",
         [](Json::Value& s) {
             // One enemy plus five copies makes six in the stage.
             for (int i = 0; i < 5; ++i) s["BattleStages"][0]["vecEnemies"].append(s["BattleStages"][0]["vecEnemies"][0]);
         }},
        {"members as an object", [](Json::Value& s) { s["Members"] = Json::Value(Json::objectValue); }},
        {"a member that is a number", [](Json::Value& s) { s["Members"][2] = 7; }},
        {"a stage that is null", [](Json::Value& s) { s["BattleStages"][1] = Json::Value(); }},
        {"enemies as text", [](Json::Value& s) { s["BattleStages"][0]["vecEnemies"] = "1"; }},
        {"300 stages",
         [](Json::Value& s) {
             // The two original stages plus 300 make 302. In the 8-bit stage count that would read
             // as 302 - 256 = 46, so the list has to be refused before it is stored.
             for (int i = 0; i < 300; ++i) s["BattleStages"].append(Json::Value(Json::objectValue));
         }},
    };
    for (const auto& c : cases) {
        Json::Value snapshot = good;
        c.edit(snapshot);
        data.SetOriginalBattleData("ZQOriginalBattleData", coded(compact(snapshot)));
        EXPECT_FALSE(data.OriginalBattleDataDecoding()) << c.name;
        EXPECT_FALSE(data.GetIsDecoding()) << c.name;
        // Nothing was decoded earlier in this test, so a count of 0 shows that no stage of the
        // refused snapshot was taken over.
        EXPECT_EQ(data.getZQUserBattleData()->GetMaxStage(), 0) << c.name;
    }
    for (const char* stored : {"=abc", "eJzLSM3JyQcABiwCFQ", ""}) {
        data.SetOriginalBattleData("ZQOriginalBattleData", stored);
        EXPECT_FALSE(data.OriginalBattleDataDecoding()) << stored;
    }
    data.removeElementOriginalBattleData();
    EXPECT_FALSE(data.OriginalBattleDataDecoding()) << "no element";
    data.SetOriginalBattleData("ZQOriginalBattleData", coded(compact(good)));
    EXPECT_TRUE(data.OriginalBattleDataDecoding());
}

// CreateScene is asked for the main menu both times. A valid mark with two readable snapshots
// turns the request into the battle scene, and a damaged set-up snapshot lets the menu through.
TEST_F(BattleDataTest, AMarkedBattleResumesIntoTheBattleSceneAndABadOneFallsBackToTheMenu) {
    ZQUserGameData& first = start();
    // The id is set ahead of SaveZQIsPlaying, which stores it in the mark. Without a matching id
    // the battle would not be resumed.
    first.setCharValue("PlayerID", "7");
    setUpBattle(first);
    first.SaveOriginalBattleDataXML();
    RunningRecords().store(backup());
    backup().SaveZQBattleGameData();
    first.SaveZQIsPlaying(1);

    engine::trace::Capture capture;
    start();
    GameContext::getCtx()->CreateScene(kSceneMainMenu);
    // Exactly one scene may be created, so the menu must not come up briefly before the battle.
    ASSERT_EQ(capture.named("scene_created").size(), 1u);
    EXPECT_EQ(capture.named("scene_created")[0].integer("id"), kSceneBattle);
    // A successful resume leaves the mark in place, so the battle can be resumed again after
    // another restart. The second half of the test depends on this.
    EXPECT_EQ(GameContext::getCtx()->getZQUserGameData()->GetZQIsPlaying(), 1);
    EXPECT_EQ(backup().GetBattleState(), 7);

    // A damaged set-up snapshot: the mark is cleared first and the menu comes up.
    writeText(resumeFile("ZQOriginalBattleData.xml"), "<R><ZQOriginalBattleData value=\"=bad\"/></R>");
    // Without this the event from the first half would still be counted and the size check below
    // would see two.
    capture.clear();
    start();
    GameContext::getCtx()->CreateScene(kSceneMainMenu);
    ASSERT_EQ(capture.named("scene_created").size(), 1u);
    EXPECT_EQ(capture.named("scene_created")[0].integer("id"), kSceneMainMenu);
    // A further start() reads the mark from the folder again, so a mark cleared in memory alone
    // would fail here.
    EXPECT_EQ(start().GetZQIsPlaying(), 0) << "the cleared mark is on disk";
}

}  // namespace
}  // namespace battledata_test
