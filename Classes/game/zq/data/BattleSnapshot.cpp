/*
 * Turns a battle's set-up and its running state into JSON objects and stored text, and back. For
 * storage, encode writes an object as compact JSON, deflates it and puts it in Base64, and decode
 * undoes these steps in reverse, stopping at the first that fails. The set-up goes through
 * writeSetup and readSetup; readRunning needs the battle's stage count to check the current stage,
 * so the stages have to be known before it runs. A refused document gives nullopt and a reason in
 * *why, and no partly filled record reaches the caller. Board cells travel as single numbers that
 * packCell and unpackCell translate.
 */
#include "game/zq/data/BattleSnapshot.h"

#include <json/writer.h>

#include <string>

#include "platform/Base64.h"
#include "platform/Inflater.h"
#include "platform/JsonFieldTable.h"
#include "platform/JsonRead.h"

// Compares the same eleven values that readRunning fills in its carried part. A value added to the
// struct has to be added here too, or two records that differ only in it will compare equal.
bool operator==(const BattleCarriedValues& a, const BattleCarriedValues& b) {
    return a.turn == b.turn && a.stageTurn == b.stageTurn && a.tutorialBattle == b.tutorialBattle &&
           a.tutorialStep == b.tutorialStep && a.tutorialRefill == b.tutorialRefill &&
           a.allowedRow == b.allowedRow && a.allowedColumn == b.allowedColumn &&
           a.moveFromRow == b.moveFromRow && a.moveFromColumn == b.moveFromColumn &&
           a.moveToRow == b.moveToRow && a.moveToColumn == b.moveToColumn;
}

namespace BattleSnapshot {
namespace {

// Each record's snapshot keys in one table that drives both the writer and the reader, so the
// two can never disagree on a key or a width.
using Member = _ST_BATTLE_AVATAR;
using Enemy = _ST_BATTLE_ENEMY;

// The saved part of a member's owned card (its deck slots are not saved and its element comes
// from the card table), flattened so that every key is a plain field of the table.
struct SavedCard {
    // writeMember fills this struct by position, so the order of the fields matters: swapping two
    // of the same type would save each value under the other's key without a compile error.
    std::int64_t uniqueNumber = 0;
    std::int32_t cardId = 0;
    std::int32_t exp = 0;
    std::uint8_t leader = 0;
    std::uint8_t flag1 = 0;
    std::uint8_t flag2 = 0;
    std::uint8_t overLevel = 0;
    std::uint8_t overSkill = 0;
};

// These keys and those of kMemberFields are written into one flat object, so no key may appear in
// both tables.
constexpr auto kCardFields = makeJsonFieldTable(
    jsonField("au", &SavedCard::uniqueNumber), jsonField("ax", &SavedCard::cardId), jsonField("ae", &SavedCard::exp),
    jsonField("al", &SavedCard::leader), jsonField("as1", &SavedCard::flag1), jsonField("as2", &SavedCard::flag2),
    jsonField("ol", &SavedCard::overLevel), jsonField("os", &SavedCard::overSkill));

// A key has meaning only within its own table: "bs" is the leader skill here but the boss mark in
// kEnemyFields, where the leader skill is "ls".
constexpr auto kMemberFields = makeJsonFieldTable(
    jsonField("hp", &Member::HP), jsonField("mp", &Member::maxHP), jsonField("cs", &Member::skillTurns),
    jsonField("ms", &Member::maxSkillTurns), jsonField("bs", &Member::leaderSkillId),
    jsonField("dep", &Member::defence), jsonField("atp", &Member::attack), jsonField("agp", &Member::agility),
    jsonField("rep", &Member::recovery));

// Enemies get an object of their own, so keys such as "ae" and "cs" can be used again without
// clashing with a member's.
constexpr auto kEnemyFields = makeJsonFieldTable(
    jsonField("ei", &Enemy::enemyId), jsonField("cgm", &Enemy::clearGameMoney), jsonField("gas", &Enemy::soulDrop),
    jsonField("ghc", &Enemy::hiddenCardDrop), jsonField("gm", &Enemy::materialDrop),
    jsonField("gar", &Enemy::dropRank), jsonField("cxu", &Enemy::dropCardId), jsonField("ch", &Enemy::HP),
    jsonField("mh", &Enemy::maxHP), jsonField("ma", &Enemy::attackTurns), jsonField("ca", &Enemy::secondAttackTurns),
    jsonField("dep", &Enemy::defence), jsonField("atp", &Enemy::attack), jsonField("agp", &Enemy::agility),
    jsonField("rep", &Enemy::recovery), jsonField("ls", &Enemy::leaderSkillId), jsonField("cs", &Enemy::skillTurns),
    jsonField("ms", &Enemy::maxSkillTurns), jsonField("tc", &Enemy::turnCounter), jsonField("ae", &Enemy::exp),
    jsonField("sf", &Enemy::flag), jsonField("bs", &Enemy::bossMark));

// Copies the card's saved part into a SavedCard first, because a table entry points to a plain
// field and cannot reach one element of card.flags.
Json::Value writeMember(const Member& member) {
    const _ST_AVATAR& card = member.avatar;
    const SavedCard saved{card.uniqueNumber, card.cardId,   card.exp,       card.leader,
                          card.flags[0],     card.flags[1], card.overLevel, card.overSkill};
    Json::Value object(Json::objectValue);
    kCardFields.write(saved, object);
    kMemberFields.write(member, object);
    return object;
}

// Reverses writeMember: both tables read from the same object, then the flattened card values go
// back to their places. Whatever has no key stays as a default-built Member has it.
Member readMember(const Json::Value& object) {
    SavedCard saved;
    kCardFields.read(object, saved);
    Member member;
    kMemberFields.read(object, member);
    _ST_AVATAR& card = member.avatar;
    card.uniqueNumber = saved.uniqueNumber;
    card.cardId = saved.cardId;
    card.exp = saved.exp;
    card.leader = saved.leader;
    card.flags[0] = saved.flag1;
    card.flags[1] = saved.flag2;
    card.overLevel = saved.overLevel;
    card.overSkill = saved.overSkill;
    return member;
}

// Returns false so that a bool reader can record its reason and fail in one statement. Functions
// that return an optional ignore the result and return nullopt themselves. A null why drops the
// reason.
bool refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// A member that must be an array when present: true when it is absent, null or an array of at
// most limit entries; *out is the array (or none).
bool optionalArray(const Json::Value& root, const char* key, std::size_t limit, const Json::Value** out,
                   std::string* why) {
    *out = nullptr;
    const Json::Value& value = JsonRead::member(root, key);
    if (value.isNull()) return true;
    if (!value.isArray()) return refuse(why, std::string("\"") + key + "\" is not an array");
    // The limit is inclusive: an array of exactly limit entries passes.
    if (value.size() > limit) return refuse(why, std::string("\"") + key + "\" holds too many entries");
    *out = &value;
    return true;
}

// Elements of an array that must be objects or null.
bool objectOrNull(const Json::Value& value, const char* key, std::string* why) {
    // Null passes here, so each caller must deal with it before using the element: some skip it,
    // the enemy list ends at it, and the stage values keep an empty place for it.
    if (value.isNull() || value.isObject()) return true;
    return refuse(why, std::string("an element of \"") + key + "\" is not an object");
}

// JSON object keys are text, so a numeric code is looked up by its decimal form: 121 becomes
// "121".
std::string code(int value) {
    return std::to_string(value);
}

// The key text is a temporary that lives until the lookup returns. The result is a reference, not
// a copy, so root must outlive it.
const Json::Value& at(const Json::Value& root, int key) {
    return JsonRead::member(root, code(key).c_str());
}

// Fills a map keyed by each function's own instance number, so the array's order is not kept and a
// repeated instance leaves the later entry. After a refusal partway, out still holds the entries
// read before it; readRunning then drops the whole snapshot.
bool readFunctions(const Json::Value& root, int key, std::map<int, _ST_SKILL_FUNC>& out, std::string* why) {
    const Json::Value* list = nullptr;
    const std::string name = code(key);
    if (!optionalArray(root, name.c_str(), kMaxArrayEntries, &list, why)) return false;
    out.clear();
    if (!list) return true;
    for (const Json::Value& item : *list) {
        if (!objectOrNull(item, name.c_str(), why)) return false;
        if (item.isNull()) continue;
        _ST_SKILL_FUNC function;
        function.SetJson(item);
        out[function.functionInstance] = function;
    }
    return true;
}

// The position in the array is the slot number, so a null leaves its slot empty without moving the
// others: [null, {...}] fills slot 1 and leaves slot 0 empty.
bool readStates(const Json::Value& root, int key, std::array<std::optional<_ST_SKILL_ATTRIBUTE>, 5>& out,
                std::string* why) {
    const Json::Value* list = nullptr;
    const std::string name = code(key);
    if (!optionalArray(root, name.c_str(), kMaxArrayEntries, &list, why)) return false;
    // Clearing comes before the test for an absent list, so an absent key gives five empty slots
    // rather than leaving old states in place.
    for (auto& slot : out) slot.reset();
    if (!list) return true;
    // Entries past the five slots are not read.
    for (Json::ArrayIndex i = 0; i < list->size() && i < out.size(); ++i) {
        const Json::Value& item = (*list)[i];
        if (!objectOrNull(item, name.c_str(), why)) return false;
        if (item.isNull()) continue;
        _ST_SKILL_ATTRIBUTE state;
        state.Clear();
        state.SetJson(item);
        out[i] = std::move(state);
    }
    return true;
}

// Keeps absent and empty apart: no key gives nullopt, while an empty array gives a vector with no
// values.
bool readLimits(const Json::Value& root, int key, std::optional<std::vector<std::int32_t>>& out,
                std::string* why) {
    const Json::Value* list = nullptr;
    if (!optionalArray(root, code(key).c_str(), kMaxArrayEntries, &list, why)) return false;
    out.reset();
    if (!list) return true;
    std::vector<std::int32_t> values;
    // Entries past kLimitSlots are not read. A shorter array gives a shorter vector; it is not
    // padded.
    for (Json::ArrayIndex i = 0; i < list->size() && i < BattleRunningSnapshot::kLimitSlots; ++i) {
        values.push_back(JsonRead::integer((*list)[i]));
    }
    out = std::move(values);
    return true;
}

}  // namespace

// Puts colour and kind in one number from 1 to 24, each kind taking a block of six: colour 3 of
// kind 2 gives 3 + 12 = 15. A colour outside 1 to 6 gives 0, the empty cell, and a kind outside 1
// to 3 is packed as the plain colour.
int packCell(int colour, int kind) {
    if (colour < 1 || colour > 6) return 0;
    if (kind < 1 || kind > 3) return colour;
    return colour + 6 * kind;
}

Cell unpackCell(int value) {
    // An empty cell packs as 0; it must come back empty, not as a colour-6 block.
    if (value < 1 || value > kMaxCellCode) return {};
    // Colour 6 is the last of each block of six and leaves remainder 0, so it needs its own case.
    // Code 12 gives colour 6 and kind 1; code 15 leaves 3 and lies in 13 to 18, so it is colour 3
    // of kind 2.
    const int remainder = value % 6;
    Cell cell;
    cell.colour = remainder == 0 ? 6 : remainder;
    cell.kind = value <= 6 ? 0 : value <= 12 ? 1 : value <= 18 ? 2 : 3;
    return cell;
}

// Returns an empty string when deflating fails, so the caller has to check for that before storing
// the result.
std::string encode(const Json::Value& snapshot) {
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer put the whole document on one line without padding,
    // which keeps the text to be deflated short.
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, snapshot);
    std::optional<std::string> compressed = Inflater::deflate(text);
    return compressed ? __base64_encode(*compressed) : std::string();
}

std::optional<Json::Value> decode(std::string_view stored, std::string* why) {
    std::optional<std::string> compressed = __base64_decode(stored);
    if (!compressed) {
        refuse(why, "not Base64");
        return std::nullopt;
    }
    // The length of the stored text does not tell how large the document becomes, so the shared
    // document limit is passed along. An empty result is reported with the one reason below,
    // whatever stopped the inflating.
    std::optional<std::string> text = Inflater::inflate(*compressed, JsonRead::kMaxDocumentBytes);
    if (!text) {
        refuse(why, "not a complete zlib stream");
        return std::nullopt;
    }
    std::optional<Json::Value> root = JsonRead::parseObject(*text);
    // When parsing fails, root is already an empty optional, so the return below serves both
    // outcomes.
    if (!root) refuse(why, "not a JSON object");
    return root;
}

// The keys must match those of readSetup by hand: apart from members and enemies, no shared table
// ties the two functions together.
Json::Value writeSetup(const BattleSetupSnapshot& setup) {
    Json::Value root(Json::objectValue);
    root["eb"] = setup.expBuff;
    root["gmb"] = setup.gameMoneyBuff;
    root["cm"] = setup.clearMapMoney;
    root["bm"] = setup.bonusMoney;
    root["ce"] = setup.clearMapExp;
    root["rdb"] = setup.continuePrice;
    root["fu"] = setup.friendUnique;
    root["CurBattleFieldNum"] = setup.battleField;
    root["CurBattleZoneNum"] = setup.battleZone;
    root["CurMapID"] = setup.mapId;
    root["gfp"] = setup.friendPoints;
    Json::Value members(Json::arrayValue);
    for (const _ST_BATTLE_AVATAR& member : setup.members) members.append(writeMember(member));
    root["Members"] = members;
    // The array is written even when there are no stages, and readSetup takes an empty array as
    // stages being present.
    Json::Value stages(Json::arrayValue);
    for (const _ST_BATTLE_STAGE& stage : setup.stages) {
        Json::Value object(Json::objectValue);
        object["ucBoss"] = stage.boss;
        Json::Value enemies(Json::arrayValue);
        for (const _ST_BATTLE_ENEMY& enemy : stage.enemies) {
            // This object is the enemy's and hides the stage's object of the same name. After the
            // loop the name means the stage again, which is where "vecEnemies" goes.
            Json::Value object(Json::objectValue);
            kEnemyFields.write(enemy, object);
            enemies.append(object);
        }
        object["vecEnemies"] = enemies;
        stages.append(object);
    }
    root["BattleStages"] = stages;
    return root;
}

// Refuses on structure: a root, list or element of the wrong type, or a list that is too long. The
// plain numbers are stored as JsonRead gives them, without a range check here.
std::optional<BattleSetupSnapshot> readSetup(const Json::Value& root, std::string* why) {
    if (!root.isObject()) {
        refuse(why, "not a JSON object");
        return std::nullopt;
    }
    BattleSetupSnapshot setup;
    setup.friendUnique = JsonRead::integer(root, "fu");
    setup.battleField = JsonRead::integer(root, "CurBattleFieldNum");
    setup.battleZone = JsonRead::integer(root, "CurBattleZoneNum");
    setup.mapId = JsonRead::integer(root, "CurMapID");
    setup.clearMapMoney = JsonRead::integer(root, "cm");
    setup.clearMapExp = JsonRead::integer(root, "ce");
    setup.bonusMoney = JsonRead::integer(root, "bm");
    setup.continuePrice = JsonRead::integer(root, "rdb");
    setup.expBuff = JsonRead::integer(root, "eb");
    setup.gameMoneyBuff = JsonRead::integer(root, "gmb");
    setup.friendPoints = JsonRead::integer(root, "gfp");

    const Json::Value* members = nullptr;
    if (!optionalArray(root, "Members", kMaxArrayEntries, &members, why)) return std::nullopt;
    if (members) {
        for (const Json::Value& item : *members) {
            if (!objectOrNull(item, "Members", why)) return std::nullopt;
            // Null members are skipped and those after them close up: [A, null, B] gives A and B
            // at positions 0 and 1. Only real members count towards the five.
            if (item.isNull()) continue;
            // More than five members: the slots are full, the rest is not read.
            if (setup.members.size() >= 5) break;
            setup.members.push_back(readMember(item));
        }
    }

    const Json::Value* stages = nullptr;
    if (!optionalArray(root, "BattleStages", kMaxStages, &stages, why)) return std::nullopt;
    if (stages) {
        // Set for an empty array as well, so it tells a set-up with a stage list from one without
        // the key, not whether any stage exists.
        setup.hasStages = true;
        for (const Json::Value& item : *stages) {
            // A null stage is refused, not skipped, because stages are addressed by index and
            // dropping one would renumber those after it.
            if (!item.isObject()) {
                refuse(why, "a stage is not an object");
                return std::nullopt;
            }
            _ST_BATTLE_STAGE stage;
            stage.boss = JsonRead::uint8(item, "ucBoss");
            const Json::Value* enemies = nullptr;
            if (!optionalArray(item, "vecEnemies", kMaxArrayEntries, &enemies, why)) return std::nullopt;
            if (enemies) {
                for (const Json::Value& enemyItem : *enemies) {
                    if (!objectOrNull(enemyItem, "vecEnemies", why)) return std::nullopt;
                    // A null ends the enemy list: [A, null, B] gives A alone, and the entries
                    // behind the null are not looked at.
                    if (enemyItem.isNull()) break;
                    // The test runs before the enemy is added, so five pass and a sixth refuses
                    // the whole set-up, whereas extra members are just left unread.
                    if (stage.enemies.size() >= static_cast<std::size_t>(kMaxEnemies)) {
                        refuse(why, "a stage holds more than five enemies");
                        return std::nullopt;
                    }
                    _ST_BATTLE_ENEMY enemy;
                    kEnemyFields.read(enemyItem, enemy);
                    stage.enemies.push_back(enemy);
                }
            }
            setup.stages.push_back(std::move(stage));
        }
    }
    return setup;
}

// Adds its keys to the caller's root, replacing values already there under the same codes and
// leaving other keys alone. The two unique numbers come as arguments rather than from memory.
void writeMemory(const BattleMemory& memory, int skillUnique, int funcUnique, Json::Value& root) {
    auto put = [&root](int key, const Json::Value& value) { root[std::to_string(key)] = value; };

    // The fifth and sixth score counters trade places in the snapshot; the reader swaps back.
    Json::Value score(Json::objectValue);
    for (int i = 0; i < 12; ++i) {
        // The codes run from 202 for the first counter to 213 for the twelfth, apart from the
        // swapped pair: index 4 goes to 207 and index 5 to 206.
        int code = 202 + i;
        if (i == 4) code = 207;
        if (i == 5) code = 206;
        score[std::to_string(code)] = memory.scoreCounters[i];
    }
    put(201, score);

    Json::Value enemies(Json::arrayValue);
    // The entries carry no enemy id, so an enemy is known only by its position and the order of
    // memory.enemies must be kept.
    for (const BattleMemory::Enemy& enemy : memory.enemies) {
        Json::Value entry(Json::objectValue);
        entry["11"] = enemy.currentHP;
        entry["12"] = enemy.maxHP;
        entry["20"] = enemy.secondAttackTurn;
        enemies.append(entry);
    }
    put(109, enemies);

    put(121, memory.partyCurrentHP);
    // The total is added up afresh from the slots that hold a member, while the current HP is
    // written as stored. Slots of 300 and 200 and one with member 0 give 500. The sum is 64 bits
    // wide so that it cannot overflow on the way.
    std::int64_t totalHP = 0;
    for (const BattleMemory::PartySlot& slot : memory.party) {
        if (slot.member > 0) totalHP += slot.hp;
    }
    // Where std::int64_t and Json::Int64 are different types, the bare sum would fit several
    // Json::Value constructors equally well and fail to compile; the cast picks one.
    put(122, static_cast<Json::Int64>(totalHP));
    put(151, memory.currentStage);
    put(152, memory.battleState);
    put(123, memory.totalSecretPlan);
    put(126, skillUnique);
    put(127, funcUnique);
    put(132, memory.autoPlay);
    put(133, memory.autoPlayChosenByUser);
    put(134, memory.autoPlayLevel);
    put(135, memory.autoPlayUsesSkills);
    put(136, memory.autoPlayHPThreshold);
    put(163, memory.value163);
    put(164, memory.value164);
    put(153, memory.value153);
    put(154, memory.value154);
    put(155, static_cast<int>(memory.value155));
    put(157, static_cast<int>(memory.value157));
    put(158, static_cast<int>(memory.value158));
    put(159, memory.value159);
    put(160, memory.value160);
    put(161, memory.value161);
    put(162, memory.value162);
    // Both arrays are written even when empty, which readLimits would tell apart from an absent
    // key.
    Json::Value limits(Json::arrayValue);
    Json::Value specialLimits(Json::arrayValue);
    for (std::int32_t v : memory.limitBlockSlots) limits.append(v);
    for (std::int32_t v : memory.specialLimitBlockSlots) specialLimits.append(v);
    put(128, limits);
    put(129, specialLimits);
    // The six counters take codes 214 to 219, right after the last score code; those are keys of
    // the nested score object, these of root itself.
    for (int i = 0; i < 6; ++i) put(214 + i, memory.dailyMissionCounters[i]);
}

// Fills s step by step and returns it only after every check has passed. Each failure leaves at
// once, so *why names the first problem found in the order of the reads.
std::optional<BattleRunningSnapshot> readRunning(const Json::Value& root, int stageCount, std::string* why) {
    if (!root.isObject()) {
        refuse(why, "not a JSON object");
        return std::nullopt;
    }
    BattleRunningSnapshot s;
    s.skillUnique = JsonRead::integer(at(root, E_BATTLE_DATA_SKILL_UNIQUE));
    s.funcUnique = JsonRead::integer(at(root, E_BATTLE_DATA_FUNC_UNIQUE));
    s.autoPlay = JsonRead::boolean(at(root, E_BATTLE_DATA_AUTO_PLAY));
    s.autoPlayUser = JsonRead::boolean(at(root, E_BATTLE_DATA_AUTO_PLAY_USER));
    s.autoAiLevel = JsonRead::integer(at(root, E_BATTLE_DATA_AUTO_AI_LEVEL));
    s.autoUseSkill = JsonRead::boolean(at(root, E_BATTLE_DATA_AUTO_USE_SKILL));
    s.autoHP = JsonRead::integer(at(root, E_BATTLE_DATA_AUTO_HP));

    BattleCarriedValues& c = s.carried;
    c.turn = JsonRead::integer(at(root, E_BATTLE_DATA_TURN));
    c.stageTurn = JsonRead::integer(at(root, E_BATTLE_DATA_STAGE_TURN));
    c.tutorialBattle = JsonRead::boolean(at(root, E_BATTLE_DATA_TUTORIAL_BATTLE));
    c.tutorialStep = JsonRead::integer(at(root, E_BATTLE_DATA_TUTORIAL_STEP));
    // The cast keeps the low 16 bits, so this field cannot hold a negative value. The allowed row
    // and column below are signed, so a -1 comes through their casts unchanged.
    c.tutorialRefill = static_cast<std::uint16_t>(JsonRead::integer(at(root, E_BATTLE_DATA_TUTORIAL_REFILL)));
    c.allowedRow = static_cast<std::int8_t>(JsonRead::integer(at(root, E_BATTLE_DATA_ALLOWED_ROW)));
    c.allowedColumn = static_cast<std::int8_t>(JsonRead::integer(at(root, E_BATTLE_DATA_ALLOWED_COLUMN)));
    c.moveFromRow = JsonRead::integer(at(root, E_BATTLE_DATA_MOVE_FROM_ROW));
    c.moveFromColumn = JsonRead::integer(at(root, E_BATTLE_DATA_MOVE_FROM_COLUMN));
    c.moveToRow = JsonRead::integer(at(root, E_BATTLE_DATA_MOVE_TO_ROW));
    c.moveToColumn = JsonRead::integer(at(root, E_BATTLE_DATA_MOVE_TO_COLUMN));

    s.totalSecretPlan = JsonRead::integer(at(root, E_BATTLE_DATA_SECRET_PLAN));
    s.currentHP = JsonRead::integer(at(root, E_BATTLE_DATA_CURRENT_HP));
    s.totalHP = JsonRead::integer(at(root, E_BATTLE_DATA_TOTAL_HP));

    s.currentStage = JsonRead::integer(at(root, E_BATTLE_DATA_CURRENT_STAGE));
    // Stages count from 0: with three stages, 0, 1 and 2 pass. With a stage count of 0 nothing
    // passes, so a running state cannot be read without its stages.
    if (s.currentStage < 0 || s.currentStage >= stageCount) {
        refuse(why, "the current stage is not a stage of the battle");
        return std::nullopt;
    }
    s.battleState = JsonRead::integer(at(root, E_BATTLE_DATA_BATTLE_STATE));
    if (s.battleState < kFirstBattleState || s.battleState > kLastBattleState) {
        refuse(why, "the battle state is not a state of the battle");
        return std::nullopt;
    }

    // The board must be all there: five rows of seven cell codes.
    const Json::Value& board = at(root, E_BATTLE_DATA_BOARD);
    // An absent board gets its own reason, apart from that for a board of the wrong shape.
    if (board.isNull()) {
        refuse(why, "no board");
        return std::nullopt;
    }
    // The exact sizes of the board and of each row are what keep r and col inside the fixed array
    // s.board below, so these checks must stay ahead of the loops.
    if (!board.isArray() || board.size() != BattleRunningSnapshot::kRows) {
        refuse(why, "the board is not five rows");
        return std::nullopt;
    }
    for (Json::ArrayIndex r = 0; r < board.size(); ++r) {
        const Json::Value& row = board[r];
        if (!row.isArray() || row.size() != BattleRunningSnapshot::kColumns) {
            refuse(why, "a board row is not seven cells");
            return std::nullopt;
        }
        for (Json::ArrayIndex col = 0; col < row.size(); ++col) {
            const Json::Value& cell = row[col];
            // isInt comes first because asInt throws on a value it cannot convert, such as an
            // array. The cell stays in its packed form in s.board; it is not unpacked here.
            if (!cell.isInt() || cell.asInt() < 0 || cell.asInt() > kMaxCellCode) {
                refuse(why, "a board cell is not a cell code");
                return std::nullopt;
            }
            s.board[r][col] = cell.asInt();
        }
    }

    if (!readStates(root, E_BATTLE_DATA_PARTY_STATES, s.partyStates, why)) return std::nullopt;
    if (!readStates(root, E_BATTLE_DATA_ENEMY_STATES, s.enemyStates, why)) return std::nullopt;
    // The chain stops at the first list that fails, so a later one cannot overwrite its reason.
    if (!readFunctions(root, E_BATTLE_DATA_PARTY_FUNCTIONS, s.partyFunctions, why) ||
        !readFunctions(root, E_BATTLE_DATA_ENEMY_FUNCTIONS, s.enemyFunctions, why) ||
        !readFunctions(root, E_BATTLE_DATA_STRATEGY_FUNCTIONS, s.strategyFunctions, why) ||
        !readFunctions(root, E_BATTLE_DATA_STAGE_FUNCTIONS, s.stageFunctions, why)) {
        return std::nullopt;
    }

    // One pointer serves the three lists that follow, because optionalArray sets it back to null
    // before each lookup and nothing is carried over from the list before.
    const Json::Value* list = nullptr;
    if (!optionalArray(root, "106", kMaxArrayEntries, &list, why)) return std::nullopt;
    if (list) {
        // Marks the key as present even when its array is empty or holds only nulls, so an empty
        // list can be told from none.
        s.hasStageEffects = true;
        for (const Json::Value& item : *list) {
            if (!objectOrNull(item, "106", why)) return std::nullopt;
            if (item.isNull()) continue;
            _ST_APPLY_SKILL effect;
            effect.SetJson(item);
            s.stageEffects.push_back(std::move(effect));
        }
    }

    if (!optionalArray(root, "107", kMaxStages, &list, why)) return std::nullopt;
    if (list) {
        for (const Json::Value& item : *list) {
            if (!objectOrNull(item, "107", why)) return std::nullopt;
            if (item.isNull()) {
                // A null still adds an element, so the later entries keep their index: [null,
                // {...}] puts the values at index 1.
                s.stageValues.emplace_back();
                continue;
            }
            BattleRunningSnapshot::StageValues values;
            values.stageSkillId = JsonRead::integer(item, "63");
            values.stageSkillNumber = JsonRead::integer(item, "62");
            values.stageValue1 = JsonRead::integer(item, "58");
            values.stageValue2 = JsonRead::integer(item, "22");
            s.stageValues.emplace_back(values);
        }
    }

    if (!optionalArray(root, "108", kMaxArrayEntries, &list, why)) return std::nullopt;
    if (list) {
        s.hasSetupSkills = true;
        for (const Json::Value& item : *list) {
            if (!objectOrNull(item, "108", why)) return std::nullopt;
            if (item.isNull()) continue;
            _ST_SKILL_DATA skill;
            skill.SetJson(item);
            // std::move is only a cast, so skillNumber is still intact when it is used as the key.
            // A skill number that occurs twice keeps the later entry.
            s.setupSkills[skill.skillNumber] = std::move(skill);
        }
    }

    const Json::Value& score = at(root, E_BATTLE_DATA_SCORE);
    // Without a score the counters stay as built and hasScore is not set, so the snapshot is still
    // accepted; a score of the wrong type is refused.
    if (!score.isNull()) {
        if (!score.isObject()) {
            refuse(why, "the score is not an object");
            return std::nullopt;
        }
        s.hasScore = true;
        for (int i = 0; i < _ST_BATTLE_RANKING::kCounters; ++i) {
            // The fifth and sixth counters are stored under each other's codes.
            int key = 202 + i;
            if (i == 4) key = 207;
            if (i == 5) key = 206;
            // Indexes 4 and 5 read codes 207 and 206, the same exchange that writeMemory makes, so
            // each counter returns to the index it was written from.
            s.score.counters[static_cast<std::size_t>(i)] = JsonRead::integer(at(score, key));
        }
    }

    if (!readLimits(root, E_BATTLE_DATA_LIMIT_BLOCK, s.limitBlocks, why) ||
        !readLimits(root, E_BATTLE_DATA_LIMIT_SPECIAL_BLOCK, s.specialLimitBlocks, why)) {
        return std::nullopt;
    }
    // The daily counters sit under consecutive codes from the first one on, so the index is simply
    // added to it.
    for (int i = 0; i < BattleRunningSnapshot::kDailyMissions; ++i) {
        s.dailyMissions[static_cast<std::size_t>(i)] = JsonRead::integer(at(root, E_BATTLE_DATA_DAILY_MISSION_FIRST + i));
    }
    return s;
}

}  // namespace BattleSnapshot
