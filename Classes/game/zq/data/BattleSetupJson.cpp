/*
 * Converts a JSON description of a battle into a BattleSetup and back. read fills a local set-up
 * section by section and gives up at the first bad value, so the caller gets either a completely
 * checked set-up or none, with a reason text. The helpers each check one shape of value and pass
 * that reason on through the same optional pointer. write emits the keys read looks for, so a new
 * field needs a line on both sides to survive a round trip. The file functions add loading,
 * parsing and the path in the error text.
 */
#include "game/zq/data/BattleSetupJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "platform/JsonRead.h"

namespace BattleSetupJson {
namespace {

// The refusal texts in read spell out 255 and five by hand, so changing this limit or the next one
// means changing those texts too.
constexpr int kMaxStages = 255;
constexpr int kMaxEnemies = 5;
// Must stay at 255 or below, since an enemy's turns are stored in a single byte.
constexpr int kMaxTurns = 99;
constexpr Json::ArrayIndex kMaxStrategyCards = 100;
// Far above any card's values, low enough that sums of five cannot overflow an int.
constexpr long long kMaxStat = 100000000;

// Returns false in every case so that a check can record its reason and fail in one expression,
// either as a return value or inside an || chain. A null pointer means the caller does not want
// the reason.
bool refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// A whole number of the object within [low, high]; absent reads as fallback.
bool bounded(const Json::Value& object, const char* key, long long low, long long high, int fallback, int& out,
             std::string* why, const std::string& where) {
    // An explicit null is treated like a missing key. The fallback is stored without a range
    // check, so a caller may pass one outside the range, such as 0 for an id that must be at least
    // 1, and test for the key separately.
    const Json::Value& value = JsonRead::member(object, key);
    if (value.isNull()) {
        out = fallback;
        return true;
    }
    // The type test comes first because asDouble throws on a value that cannot be converted, such
    // as an object. Comparing with floor accepts 3.0 and refuses 3.5, and the range test comes
    // before the cast so that the narrowing to int below keeps the value.
    if (!value.isNumeric() || !std::isfinite(value.asDouble()) || value.asDouble() != std::floor(value.asDouble()) ||
        value.asDouble() < static_cast<double>(low) || value.asDouble() > static_cast<double>(high)) {
        return refuse(why, where + ": \"" + key + "\" is not a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high));
    }
    out = static_cast<int>(value.asInt64());
    return true;
}

bool readMember(const Json::Value& item, int slot, SkillMemberRecord& out, std::string* why) {
    const std::string where = "party slot " + std::to_string(slot);
    if (!item.isObject()) return refuse(why, where + " is not an object or null");
    // The chain stops at the first failure, so the reason names the first bad key in this order.
    // The out record may be half filled by then, and the caller has to drop it.
    return bounded(item, "id", 1, kMaxStat, 0, out.id, why, where) &&
           bounded(item, "element", 1, 4, 0, out.element, why, where) &&
           bounded(item, "level", 0, 999, 1, out.level, why, where) &&
           bounded(item, "rank", 0, 99, 0, out.rank, why, where) &&
           bounded(item, "maxHP", 1, kMaxStat, 0, out.maxHP, why, where) &&
           bounded(item, "AP", 0, kMaxStat, 0, out.AP, why, where) &&
           bounded(item, "DP", 0, kMaxStat, 0, out.DP, why, where) &&
           bounded(item, "RP", 0, kMaxStat, 0, out.RP, why, where) &&
           bounded(item, "AGP", 0, kMaxStat, 0, out.AGP, why, where) &&
           bounded(item, "maxSkillTurn", 0, kMaxTurns, 0, out.maxSkillTurn, why, where) &&
           bounded(item, "leaderSkill", 0, kMaxStat, 0, out.leaderSkillId, why, where) &&
           bounded(item, "bondSkill", 0, kMaxStat, 0, out.bondSkillId, why, where) &&
           bounded(item, "activeSkill", 0, kMaxStat, 0, out.activeSkillId, why, where) &&
           bounded(item, "gender", 0, 9, 0, out.genderCode, why, where) &&
           (JsonRead::has(item, "id") || refuse(why, where + " has no \"id\"")) &&
           (JsonRead::has(item, "element") || refuse(why, where + " has no \"element\"")) &&
           (JsonRead::has(item, "maxHP") || refuse(why, where + " has no \"maxHP\""));
}

bool readEnemy(const Json::Value& item, const std::string& where, _ST_BATTLE_ENEMY& out,
               std::pair<int, int>& interval, std::string* why) {
    // Values are read into plain ints and copied into the enemy only after every check has passed,
    // so a refused enemy leaves both out and interval untouched. It also lets the narrower fields
    // be cast after their ranges are known.
    if (!item.isObject()) return refuse(why, where + " is not an object");
    int id = 0, element = 0, level = 0, rank = 0, maxHP = 0, hp = 0, attack = 0, defence = 0, agility = 0;
    int turns = 0, minTurn = 0, maxTurn = 0, skill = 0, money = 0;
    if (!bounded(item, "id", 1, kMaxStat, 0, id, why, where) ||
        !bounded(item, "element", 1, 7, 0, element, why, where) ||
        !bounded(item, "level", 0, 999, 1, level, why, where) || !bounded(item, "rank", 0, 99, 0, rank, why, where) ||
        !bounded(item, "maxHP", 1, kMaxStat, 0, maxHP, why, where) ||
        !bounded(item, "attack", 0, kMaxStat, 0, attack, why, where) ||
        !bounded(item, "defence", 0, kMaxStat, 0, defence, why, where) ||
        !bounded(item, "agility", 0, kMaxStat, 0, agility, why, where) ||
        !bounded(item, "turns", 1, kMaxTurns, 1, turns, why, where) ||
        !bounded(item, "skill", 0, kMaxStat, 0, skill, why, where) ||
        !bounded(item, "money", 0, kMaxStat, 0, money, why, where)) {
        return false;
    }
    if (!JsonRead::has(item, "id") || !JsonRead::has(item, "element") || !JsonRead::has(item, "maxHP")) {
        return refuse(why, where + " needs \"id\", \"element\" and \"maxHP\"");
    }
    // These bounds depend on values read above, which is why they come in a second round. HP
    // defaults to the maximum and cannot exceed it; an HP of 0 is accepted and marks an empty slot
    // in the battle records.
    if (!bounded(item, "HP", 0, maxHP, maxHP, hp, why, where) ||
        !bounded(item, "minTurn", 1, kMaxTurns, turns, minTurn, why, where) ||
        !bounded(item, "maxTurn", minTurn, kMaxTurns, std::max(turns, minTurn), maxTurn, why, where)) {
        return false;
    }
    out.enemyId = id;
    out.element = static_cast<std::int16_t>(element);
    out.level = level;
    out.rank = static_cast<std::int16_t>(rank);
    out.maxHP = maxHP;
    out.HP = hp;
    out.attack = attack;
    out.defence = defence;
    out.agility = agility;
    out.attackTurns = static_cast<std::uint8_t>(turns);
    out.skillId = skill;
    out.clearGameMoney = money;
    interval = {minTurn, maxTurn};
    return true;
}

bool readFloats(const Json::Value& root, const char* key, std::size_t limit, std::vector<float>& out,
                std::string* why) {
    const Json::Value& list = JsonRead::member(root, key);
    // An absent list succeeds and leaves out as it was, while an empty list is refused. A caller
    // that passes in an empty vector can therefore tell afterwards that the key was absent because
    // the vector is still empty.
    if (list.isNull()) return true;
    if (!list.isArray() || list.empty() || list.size() > limit) {
        return refuse(why, std::string("config \"") + key + "\" is not a list of 1 to " + std::to_string(limit));
    }
    out.clear();
    for (const Json::Value& v : list) {
        if (!v.isNumeric() || !std::isfinite(v.asDouble()) || v.asDouble() < 0.0 || v.asDouble() > 1000.0) {
            return refuse(why, std::string("config \"") + key + "\" holds a value that is not a number 0 to 1000");
        }
        out.push_back(static_cast<float>(v.asDouble()));
    }
    return true;
}

// A whole-number list of at most limit entries, each within [low, high].
bool readInts(const Json::Value& list, const std::string& what, std::size_t limit, long long low, long long high,
              std::vector<int>& out, std::string* why) {
    // Unlike readFloats this accepts an empty list and refuses null, so callers with an optional
    // key must test for null first.
    if (!list.isArray() || list.size() > limit) {
        return refuse(why, what + " is not a list of at most " + std::to_string(limit));
    }
    // Clearing here lets one vector serve as scratch space for several lists in turn without
    // values of an earlier list leaking into the next.
    out.clear();
    for (const Json::Value& v : list) {
        if (!v.isNumeric() || !std::isfinite(v.asDouble()) || v.asDouble() != std::floor(v.asDouble()) ||
            v.asDouble() < static_cast<double>(low) || v.asDouble() > static_cast<double>(high)) {
            return refuse(why, what + " holds a value that is not a whole number from " + std::to_string(low) +
                                   " to " + std::to_string(high));
        }
        out.push_back(static_cast<int>(v.asInt64()));
    }
    return true;
}

// The ranking zone's point table: "battleClear", "stageClear", "useSkill", "killEnemy",
// "combo" (up to ten), "multi" (up to five), "blockCount", "specialBlock" (up to three) and
// "stageClearTime" (lists of minimum, maximum and points).
bool readRankingPoints(const Json::Value& object, _ST_RANKING_POINT& out, std::string* why) {
    const std::string where = "\"rankingPoints\"";
    if (!object.isObject()) return refuse(why, where + " is not an object");
    if (!bounded(object, "battleClear", 0, kMaxStat, 0, out.battleClear, why, where) ||
        !bounded(object, "stageClear", 0, kMaxStat, 0, out.stageClear, why, where) ||
        !bounded(object, "useSkill", 0, kMaxStat, 0, out.useSkill, why, where) ||
        !bounded(object, "killEnemy", 0, kMaxStat, 0, out.killEnemy, why, where)) {
        return false;
    }
    std::vector<int> values;
    // Copies an optional list over the front of a fixed-size table. The limit passed is the
    // table's own size, which keeps the index in range, and a shorter list leaves the later
    // entries at their defaults: three "combo" values change entries 0 to 2 only.
    const auto copyInto = [&](const char* key, auto& target, std::size_t limit) {
        const Json::Value& list = JsonRead::member(object, key);
        if (list.isNull()) return true;
        if (!readInts(list, where + " \"" + key + "\"", limit, 0, kMaxStat, values, why)) return false;
        for (std::size_t i = 0; i < values.size(); ++i) target[i] = values[i];
        return true;
    };
    if (!copyInto("combo", out.combo, out.combo.size()) || !copyInto("multi", out.multi, out.multi.size()) ||
        !copyInto("specialBlock", out.specialBlock, out.specialBlock.size())) {
        return false;
    }
    const Json::Value& blocks = JsonRead::member(object, "blockCount");
    if (!blocks.isNull()) {
        if (!readInts(blocks, where + " \"blockCount\"", _ST_RANKING_POINT::kMaxListEntries, 0, kMaxStat,
                      out.blockCount, why)) {
            return false;
        }
    }
    const Json::Value& times = JsonRead::member(object, "stageClearTime");
    if (times.isNull()) return true;
    if (!times.isArray() || times.size() > static_cast<Json::ArrayIndex>(_ST_RANKING_POINT::kMaxListEntries)) {
        return refuse(why, where + " \"stageClearTime\" is not a list of ranges");
    }
    for (const Json::Value& range : times) {
        if (!readInts(range, where + " \"stageClearTime\" range", 3, 0, kMaxStat, values, why)) return false;
        // readInts only sets an upper limit of three, so a range with one or two numbers gets this
        // far and has to be refused before values[2] is read.
        if (values.size() != 3) return refuse(why, where + " \"stageClearTime\" range is not minimum, maximum, points");
        out.stageClearTime.push_back({values[0], values[1], values[2]});
    }
    return true;
}

// One skill-table element ("<Skill id=...>" with its functions), read as the skill tables read
// their elements.
bool readSkill(const Json::Value& text, std::size_t index, _ST_SKILL& out, std::string* why) {
    const std::string where = "skill " + std::to_string(index);
    if (!text.isString()) return refuse(why, where + " is not the text of a skill element");
    pugi::xml_document document;
    if (!document.load_string(text.asCString())) return refuse(why, where + " is not an XML element");
    // The element is a handle into document, which is destroyed on return, so Set has to read
    // everything from it before then.
    const pugi::xml_node element = document.document_element();
    // A missing attribute and one that is not a number both read as 0, so id 0 cannot be used for
    // a skill.
    if (element.attribute("id").as_int() == 0) return refuse(why, where + " has no \"id\"");
    out.Set(element);
    return true;
}

// The strategy cards the party brings: {"id", "count" (default 1), "cost", "skill"}, at most
// one entry a card; listed in rising card id order as the battle keeps them.
bool readStrategyCards(const Json::Value& list, BattleSetup& setup, std::string* why) {
    if (list.isNull()) return true;
    if (!list.isArray() || list.size() > kMaxStrategyCards) {
        return refuse(why, "\"strategyCards\" is not a list of at most " + std::to_string(kMaxStrategyCards));
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = "strategy card " + std::to_string(i);
        if (!list[i].isObject()) return refuse(why, where + " is not an object");
        BattleStrategyCard card;
        int count = 0;
        if (!bounded(list[i], "id", 1, kMaxStat, 0, card.cardId, why, where) ||
            !bounded(list[i], "count", 1, 99, 1, count, why, where) ||
            !bounded(list[i], "cost", 0, 500, 0, card.cost, why, where) ||
            !bounded(list[i], "skill", 0, kMaxStat, 0, card.skillId, why, where)) {
            return false;
        }
        if (!JsonRead::has(list[i], "id")) return refuse(why, where + " has no \"id\"");
        // Looks through the cards already added to this set-up, so the check must come before the
        // push_back. With unique ids, the pairing of a card with its count and cost by id stays
        // unambiguous.
        if (setup.strategyCard(card.cardId)) return refuse(why, where + " names its card a second time");
        setup.strategyCards.push_back(card);
        setup.secretPlans.push_back({card.cardId, count});
    }
    // The two lists hold the same cards, one with cost and skill and the other with the count.
    // Both are put in order here so that the order of the input does not matter.
    std::sort(setup.strategyCards.begin(), setup.strategyCards.end(),
              [](const BattleStrategyCard& a, const BattleStrategyCard& b) { return a.cardId < b.cardId; });
    std::sort(setup.secretPlans.begin(), setup.secretPlans.end());
    return true;
}

}  // namespace

std::optional<BattleSetup> read(const Json::Value& root, std::string* why) {
    if (!root.isObject()) {
        refuse(why, "the set-up is not a JSON object");
        return std::nullopt;
    }
    BattleSetup setup;
    // One failing check ends the whole || chain, and the partly filled local set-up is discarded
    // with the return. Every later refusal in this function works the same way.
    if (!bounded(root, "map", 0, kMaxStat, 0, setup.mapId, why, "set-up") ||
        !bounded(root, "zone", 0, kMaxStat, 1, setup.zone, why, "set-up") ||
        !bounded(root, "partyHP", 0, kMaxStat, 0, setup.partyHP, why, "set-up") ||
        !bounded(root, "secretPlan", 0, 500, 0, setup.secretPlan, why, "set-up") ||
        !bounded(root, "minSecretPlan", 0, 500, 0, setup.minSecretPlan, why, "set-up") ||
        !readStrategyCards(JsonRead::member(root, "strategyCards"), setup, why)) {
        return std::nullopt;
    }

    const Json::Value& party = JsonRead::member(root, "party");
    if (!party.isArray() || party.size() > BattleSetup::kSlots) {
        refuse(why, "\"party\" is not a list of at most five slots");
        return std::nullopt;
    }
    for (Json::ArrayIndex i = 0; i < party.size(); ++i) {
        // A null keeps its place as an empty slot: for a party of A, null, B, member B sits in
        // slot 2. A list shorter than the party leaves the remaining slots empty.
        if (party[i].isNull()) continue;
        SkillMemberRecord member;
        if (!readMember(party[i], static_cast<int>(i), member, why)) return std::nullopt;
        setup.party[i] = member;
    }
    // An empty list or a list of nothing but nulls passes the checks above, and this is where it
    // is turned away.
    if (setup.totalHP() <= 0) {
        refuse(why, "the party has no member (its total HP is 0)");
        return std::nullopt;
    }

    const Json::Value& stages = JsonRead::member(root, "stages");
    if (!stages.isArray() || stages.empty() || stages.size() > kMaxStages) {
        refuse(why, "\"stages\" is not a list of 1 to 255 stages");
        return std::nullopt;
    }
    for (Json::ArrayIndex s = 0; s < stages.size(); ++s) {
        const std::string where = "stage " + std::to_string(s);
        const Json::Value& item = stages[s];
        if (!item.isObject()) {
            refuse(why, where + " is not an object");
            return std::nullopt;
        }
        BattleStageSetup entry;
        int kind = 0;
        if (!bounded(item, "kind", 0, 4, 0, kind, why, where)) return std::nullopt;
        entry.stage.boss = static_cast<std::uint8_t>(kind);
        const Json::Value& enemies = JsonRead::member(item, "enemies");
        // The size has to be checked before the loop, which uses the enemy's index for its attack
        // interval as well. A stage without "enemies" is allowed: a null value has size 0, so the
        // loop does not run.
        if (!enemies.isNull() && (!enemies.isArray() || enemies.size() > kMaxEnemies)) {
            refuse(why, where + ": \"enemies\" is not a list of at most five");
            return std::nullopt;
        }
        for (Json::ArrayIndex e = 0; e < enemies.size(); ++e) {
            _ST_BATTLE_ENEMY enemy;
            if (!readEnemy(enemies[e], where + " enemy " + std::to_string(e), enemy, entry.attackIntervals[e], why)) {
                return std::nullopt;
            }
            // Enemies are appended in input order with none skipped, which keeps enemy e and
            // attackIntervals[e] belonging together. write relies on the same match.
            entry.stage.enemies.push_back(enemy);
        }
        setup.stages.push_back(std::move(entry));
    }

    const Json::Value& tables = JsonRead::member(root, "colourTables");
    if (!tables.isNull()) {
        if (!tables.isArray() || tables.empty() || tables.size() > 2) {
            refuse(why, "\"colourTables\" is not a list of one or two tables");
            return std::nullopt;
        }
        for (const Json::Value& table : tables) {
            // Each table needs an entry for every colour, since position decides which colour a
            // percent belongs to.
            if (!table.isArray() || table.size() != puzzle::kColours) {
                refuse(why, "a colour table is not six percents");
                return std::nullopt;
            }
            std::array<int, puzzle::kColours> values{};
            int previous = 0;
            for (Json::ArrayIndex k = 0; k < table.size(); ++k) {
                // Percents may stay level or rise, and a 0 is exempt from that rule. 20, 0, 40,
                // 60, 80, 100 passes because 40 is compared with 20, not with the 0 between them;
                // 50, 0, 30 fails at the 30.
                if (!table[k].isInt() || table[k].asInt() < 0 || table[k].asInt() > 100 ||
                    (table[k].asInt() != 0 && table[k].asInt() < previous)) {
                    refuse(why, "a colour table holds a percent that is not 0 to 100 or falls");
                    return std::nullopt;
                }
                values[k] = table[k].asInt();
                if (values[k] != 0) previous = values[k];
            }
            // previous holds the last non-zero percent, so 0 here means that all six entries were
            // 0.
            if (previous == 0) {
                refuse(why, "a colour table draws no colour");
                return std::nullopt;
            }
            setup.colourTables.push_back(values);
        }
    }

    const Json::Value& map = JsonRead::member(root, "mapRecord");
    if (!map.isNull()) {
        if (!map.isObject() || !JsonRead::member(map, "name").isString() ||
            !(JsonRead::member(map, "image").isNull() || JsonRead::member(map, "image").isString())) {
            refuse(why, "\"mapRecord\" is not an object with a \"name\" text");
            return std::nullopt;
        }
        // The position is checked before known is set, and known is what makes write save the
        // record.
        if (!bounded(map, "positionType", 0, 9, 0, setup.map.positionType, why, "\"mapRecord\"")) return std::nullopt;
        setup.map.known = true;
        setup.map.name = JsonRead::text(map, "name");
        setup.map.image = JsonRead::text(map, "image");
        setup.map.premiumReward = JsonRead::boolean(map, "premiumReward");
    }
    const Json::Value& skills = JsonRead::member(root, "skills");
    if (!skills.isNull()) {
        if (!skills.isArray() || skills.size() > 1000) {
            refuse(why, "\"skills\" is not a list of at most 1000 skill elements");
            return std::nullopt;
        }
        for (Json::ArrayIndex i = 0; i < skills.size(); ++i) {
            _ST_SKILL skill;
            if (!readSkill(skills[i], i, skill, why)) return std::nullopt;
            // The parsed skill is for use in the battle and the original text is for write, which
            // saves the text instead of rebuilding the element. Both lists grow together, so an
            // index means the same skill in each.
            setup.skills.push_back(std::move(skill));
            setup.skillElements.push_back(skills[i].asString());
        }
    }
    const Json::Value& points = JsonRead::member(root, "rankingPoints");
    if (!points.isNull()) {
        // Read into a separate table first, so rankingPoints stays unset when the key is absent
        // and write then leaves the section out.
        _ST_RANKING_POINT table;
        if (!readRankingPoints(points, table, why)) return std::nullopt;
        setup.rankingPoints = table;
    }

    const Json::Value& config = JsonRead::member(root, "config");
    if (!config.isNull()) {
        if (!config.isObject()) {
            refuse(why, "\"config\" is not an object");
            return std::nullopt;
        }
        BattleConfiguration& c = setup.config;
        const Json::Value& comboRate = JsonRead::member(config, "comboRate");
        if (!comboRate.isNull()) {
            // Written as a negated "above 0" so that NaN is refused too; a plain "at most 0" test
            // would let it through, as every comparison with NaN is false.
            if (!comboRate.isNumeric() || !(comboRate.asDouble() > 0.0) || comboRate.asDouble() > 100.0) {
                refuse(why, "config \"comboRate\" is not a number above 0 and at most 100");
                return std::nullopt;
            }
            c.comboRate = static_cast<float>(comboRate.asDouble());
        }
        std::vector<float> rates;
        if (!readFloats(config, "rates", 4, rates, why)) return std::nullopt;
        if (!rates.empty()) {
            // readFloats has already refused more than four, so this catches one to three rates.
            // Either all four defaults are replaced or none is.
            if (rates.size() != 4) {
                refuse(why, "config \"rates\" is not four rates");
                return std::nullopt;
            }
            for (int i = 0; i < 4; ++i) c.incompatibleRates[static_cast<std::size_t>(i)] = rates[static_cast<std::size_t>(i)];
        }
        std::vector<float> percents;
        if (!readFloats(config, "nextComboPercents", 64, percents, why)) return std::nullopt;
        if (!percents.empty()) {
            c.nextComboPercents.clear();
            // readFloats allows values up to 1000, so they are capped at 100 here before the
            // fraction is cut off: 150 becomes 100 and 33.9 becomes 33.
            for (float p : percents) c.nextComboPercents.push_back(static_cast<int>(std::min(p, 100.0f)));
        }
        std::vector<float> bonuses;
        if (!readFloats(config, "comboBonuses", 64, bonuses, why)) return std::nullopt;
        if (!bonuses.empty()) c.comboBonuses = bonuses;
        // An absent key keeps the configuration's own default, so this flag is not simply read
        // like the ones below.
        c.useFriendsLeaderSkill = JsonRead::has(config, "friendLeaderSkill") ? JsonRead::boolean(config, "friendLeaderSkill")
                                                                              : c.useFriendsLeaderSkill;
        c.skipAvatarTurn = JsonRead::boolean(config, "skipAvatarTurn");
        c.enemyLeaderSkill = JsonRead::boolean(config, "enemyLeaderSkill");
        c.autoPlayMode = JsonRead::boolean(config, "autoPlay");
        c.autoPlayUser = c.autoPlayMode;
        c.autoUseSkill = JsonRead::boolean(config, "autoUseSkill");
        // autoHP is passed both as fallback and as target. The fallback goes in by value, so an
        // absent key writes the existing default back unchanged.
        if (!bounded(config, "autoLevel", 0, 10, 0, c.autoAiLevel, why, "config") ||
            !bounded(config, "autoHP", 0, 100, c.autoHP, c.autoHP, why, "config")) {
            return std::nullopt;
        }
        const Json::Value& levels = JsonRead::member(config, "autoLevels");
        if (!levels.isNull()) {
            // Six cumulative percents of the levels 1 to 6, ending at 100.
            std::array<int, 8> row{};
            // The length is settled before the loop, which keeps row[i + 2] within its eight
            // places. Entries 0 and 1 stay 0, so 10, 30, 50, 70, 90, 100 is stored as 0, 0, 10,
            // 30, 50, 70, 90, 100.
            bool good = levels.isArray() && levels.size() == 6;
            int previous = 0;
            for (Json::ArrayIndex i = 0; good && i < levels.size(); ++i) {
                good = levels[i].isInt() && levels[i].asInt() >= previous && levels[i].asInt() <= 100;
                if (good) previous = row[i + 2] = levels[i].asInt();
            }
            // previous is the last percent at this point. Requiring it to be 100 means that the
            // six levels cover the whole range; equal neighbours are fine, so 0, 0, 0, 0, 0, 100
            // is accepted.
            if (!good || previous != 100) {
                refuse(why, "config \"autoLevels\" is not six rising percents ending at 100");
                return std::nullopt;
            }
            c.autoLevels = row;
        }
        const Json::Value& window = JsonRead::member(config, "moveWindow");
        if (!window.isNull()) {
            if (!window.isNumeric() || !(window.asDouble() > 0.0) || window.asDouble() > 60.0) {
                refuse(why, "config \"moveWindow\" is not a number of seconds above 0 and at most 60");
                return std::nullopt;
            }
            c.moveWindow = static_cast<float>(window.asDouble());
        }
        std::vector<float> multiRates;
        if (!readFloats(config, "multiClearRates", 64, multiRates, why)) return std::nullopt;
        if (!multiRates.empty()) c.multiClearRates = multiRates;
        if (!bounded(config, "multiClearSteps", 1, 64, c.multiClearSteps, c.multiClearSteps, why, "config")) {
            return std::nullopt;
        }
    }
    return setup;
}

// Builds the tree in memory from the set-up without validating it. Floats are stored as doubles,
// which hold them exactly, so reading the same tree back narrows them to the same floats.
Json::Value write(const BattleSetup& setup) {
    Json::Value root(Json::objectValue);
    root["map"] = setup.mapId;
    root["zone"] = setup.zone;
    root["partyHP"] = setup.partyHP;
    root["secretPlan"] = setup.secretPlan;
    // Left out at 0, which is also the value read falls back to, so nothing is lost.
    if (setup.minSecretPlan > 0) root["minSecretPlan"] = setup.minSecretPlan;
    if (!setup.strategyCards.empty()) {
        Json::Value cards(Json::arrayValue);
        // Each entry is joined from two lists: the count from secretPlans, the cost and skill from
        // the card's row found by id. A plan without a row is skipped because there would be no
        // cost or skill to write.
        for (const auto& [cardId, count] : setup.secretPlans) {
            const BattleStrategyCard* row = setup.strategyCard(cardId);
            if (!row) continue;
            Json::Value card(Json::objectValue);
            card["id"] = cardId;
            card["count"] = count;
            card["cost"] = row->cost;
            card["skill"] = row->skillId;
            cards.append(card);
        }
        root["strategyCards"] = cards;
    }
    Json::Value party(Json::arrayValue);
    for (const auto& member : setup.party) {
        if (!member) {
            // An empty slot is written as null rather than skipped, otherwise the members after it
            // would move up a slot when read back.
            party.append(Json::Value());
            continue;
        }
        Json::Value m(Json::objectValue);
        m["id"] = member->id;
        m["element"] = member->element;
        m["level"] = member->level;
        m["rank"] = member->rank;
        m["maxHP"] = member->maxHP;
        m["AP"] = member->AP;
        m["DP"] = member->DP;
        m["RP"] = member->RP;
        m["AGP"] = member->AGP;
        m["maxSkillTurn"] = member->maxSkillTurn;
        m["leaderSkill"] = member->leaderSkillId;
        m["bondSkill"] = member->bondSkillId;
        m["activeSkill"] = member->activeSkillId;
        m["gender"] = member->genderCode;
        party.append(m);
    }
    root["party"] = party;
    Json::Value stages(Json::arrayValue);
    for (const BattleStageSetup& entry : setup.stages) {
        Json::Value s(Json::objectValue);
        s["kind"] = entry.stage.boss;
        Json::Value enemies(Json::arrayValue);
        for (std::size_t i = 0; i < entry.stage.enemies.size(); ++i) {
            const _ST_BATTLE_ENEMY& enemy = entry.stage.enemies[i];
            Json::Value e(Json::objectValue);
            e["id"] = enemy.enemyId;
            e["element"] = enemy.element;
            e["level"] = enemy.level;
            e["rank"] = enemy.rank;
            e["maxHP"] = enemy.maxHP;
            e["HP"] = enemy.HP;
            e["attack"] = enemy.attack;
            e["defence"] = enemy.defence;
            e["agility"] = enemy.agility;
            e["turns"] = enemy.attackTurns;
            // The interval is stored beside the enemies rather than in them, and the shared index
            // i finds it.
            e["minTurn"] = entry.attackIntervals[i].first;
            e["maxTurn"] = entry.attackIntervals[i].second;
            e["skill"] = enemy.skillId;
            e["money"] = enemy.clearGameMoney;
            enemies.append(e);
        }
        s["enemies"] = enemies;
        stages.append(s);
    }
    root["stages"] = stages;
    Json::Value tables(Json::arrayValue);
    for (const auto& table : setup.colourTables) {
        Json::Value t(Json::arrayValue);
        for (int v : table) t.append(v);
        tables.append(t);
    }
    // An empty list must not be written, because read refuses "colourTables" without a table and
    // takes a missing key as none.
    if (!setup.colourTables.empty()) root["colourTables"] = tables;
    const BattleConfiguration& c = setup.config;
    Json::Value config(Json::objectValue);
    config["comboRate"] = c.comboRate;
    Json::Value rates(Json::arrayValue);
    for (float r : c.incompatibleRates) rates.append(r);
    config["rates"] = rates;
    Json::Value percents(Json::arrayValue);
    for (int p : c.nextComboPercents) percents.append(p);
    config["nextComboPercents"] = percents;
    Json::Value bonuses(Json::arrayValue);
    for (float b : c.comboBonuses) bonuses.append(b);
    config["comboBonuses"] = bonuses;
    config["friendLeaderSkill"] = c.useFriendsLeaderSkill;
    config["skipAvatarTurn"] = c.skipAvatarTurn;
    config["enemyLeaderSkill"] = c.enemyLeaderSkill;
    config["autoPlay"] = c.autoPlayMode;
    config["autoUseSkill"] = c.autoUseSkill;
    config["autoLevel"] = c.autoAiLevel;
    config["autoHP"] = c.autoHP;
    if (c.autoLevels) {
        Json::Value levels(Json::arrayValue);
        // Starts at 2 because read shifts the six percents up by two places; the two leading zeros
        // are not part of the JSON list.
        for (std::size_t i = 2; i < c.autoLevels->size(); ++i) levels.append((*c.autoLevels)[i]);
        config["autoLevels"] = levels;
    }
    config["moveWindow"] = c.moveWindow;
    Json::Value multiRates(Json::arrayValue);
    for (float r : c.multiClearRates) multiRates.append(r);
    // Skipped when empty for the same reason as the colour tables: readFloats refuses an empty
    // list but accepts a missing key.
    if (!c.multiClearRates.empty()) config["multiClearRates"] = multiRates;
    config["multiClearSteps"] = c.multiClearSteps;
    root["config"] = config;
    if (setup.map.known) {
        Json::Value map(Json::objectValue);
        map["name"] = setup.map.name;
        map["image"] = setup.map.image;
        map["positionType"] = setup.map.positionType;
        map["premiumReward"] = setup.map.premiumReward;
        root["mapRecord"] = map;
    }
    if (!setup.skillElements.empty()) {
        Json::Value skills(Json::arrayValue);
        for (const std::string& element : setup.skillElements) skills.append(element);
        root["skills"] = skills;
    }
    if (setup.rankingPoints) {
        const _ST_RANKING_POINT& t = *setup.rankingPoints;
        Json::Value points(Json::objectValue);
        points["battleClear"] = t.battleClear;
        points["stageClear"] = t.stageClear;
        points["useSkill"] = t.useSkill;
        points["killEnemy"] = t.killEnemy;
        // Generic because it serves the fixed-size tables as well as vectors. An empty vector
        // becomes an empty array, which readInts accepts.
        const auto list = [](const auto& values) {
            Json::Value out(Json::arrayValue);
            for (int v : values) out.append(v);
            return out;
        };
        points["combo"] = list(t.combo);
        points["multi"] = list(t.multi);
        points["blockCount"] = list(t.blockCount);
        points["specialBlock"] = list(t.specialBlock);
        Json::Value times(Json::arrayValue);
        for (const _ST_RANKING_POINT::ClearTime& range : t.stageClearTime) {
            // The order minimum, maximum, points is the only thing that tells the three numbers
            // apart when they are read back.
            times.append(list(std::vector<int>{range.minimum, range.maximum, range.points}));
        }
        points["stageClearTime"] = times;
        root["rankingPoints"] = points;
    }
    return root;
}

std::optional<Json::Value> readJsonFile(const std::string& path, std::string& why) {
    // Binary mode passes the bytes to the parser unchanged, without newline translation on
    // platforms that do it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<Json::Value> root = JsonRead::parseObject(text.str());
    if (!root) why = path + " is not a JSON object";
    return root;
}

std::optional<BattleSetup> readFile(const std::string& path, std::string& why) {
    // why already contains the path when loading or parsing fails, so it is passed on as it is.
    // Only the reasons from read, which knows nothing of files, get the path put in front below.
    std::optional<Json::Value> root = readJsonFile(path, why);
    if (!root) return std::nullopt;
    std::string reason;
    std::optional<BattleSetup> setup = read(*root, &reason);
    if (!setup) why = path + ": " + reason;
    return setup;
}

}  // namespace BattleSetupJson
