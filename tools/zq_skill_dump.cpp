// zq-skill-dump: prints skills as the battle reads them, and target selections on a small fixed
// battle.
//
//   zq-skill-dump FILE ID [--card|--enemy|--stage]
//       the skill ID of the skill table FILE: its triggers, cool-down, retention and each
//       function's amounts, targets, retention, when and triggers. The older format's table flags
//       follow the file name (EnemySkill: enemy, MapSkill: stage) unless an option names them.
//   zq-skill-dump select TARGETS [--rolls R,R,...] [--turn N]
//       the members that TARGETS ("All:0", "Random:<=:30;CountSum:2") chooses in a battle of five
//       party members and three enemies; --rolls scripts the percent rolls (1 to 100) in order,
//       --turn sets the turn counter.
//   zq-skill-dump scenario
//       a fixed set of selections, with the rolls and turns each uses.
//
// Exit status 0 on success, 1 when the file cannot be read or holds no such skill, 2 on a usage
// error.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/SkillTable.h"
#include "game/zq/ui/battle/core/PlainBattleSkillQuery.h"
#include "game/zq/ui/battle/core/SkillDescription.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

constexpr const char* kUsage =
    "usage: zq-skill-dump FILE ID [--card|--enemy|--stage]\n"
    "       zq-skill-dump select TARGETS [--rolls R,R,...] [--turn N]\n"
    "       zq-skill-dump scenario\n"
    "       zq-skill-dump --help\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

std::optional<int> wholeInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> rollList(std::string_view text) {
    std::vector<int> rolls;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::optional<int> roll = wholeInt(text.substr(0, comma));
        if (!roll || *roll < 1 || *roll > 100) return std::nullopt;
        rolls.push_back(*roll);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return rolls;
}

int dumpSkill(const std::string& path, std::string_view idText, const std::vector<std::string_view>& options) {
    const std::optional<int> id = wholeInt(idText);
    if (!id) {
        std::cerr << "zq-skill-dump: the skill id must be a whole number: " << idText << "\n";
        return 2;
    }
    bool isEnemy = path.find("EnemySkill") != std::string::npos;
    bool isStage = path.find("MapSkill") != std::string::npos;
    for (std::string_view option : options) {
        if (option == "--card") {
            isEnemy = isStage = false;
        } else if (option == "--enemy") {
            isEnemy = true;
            isStage = false;
        } else if (option == "--stage") {
            isEnemy = false;
            isStage = true;
        } else {
            return usage();
        }
    }

    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        std::cerr << "zq-skill-dump: cannot read " << path << ": " << parsed.description() << "\n";
        return 1;
    }
    SkillTable table(isEnemy, isStage);
    if (!table.build(document)) {
        std::cerr << "zq-skill-dump: " << path << " holds no SkillList\n";
        return 1;
    }
    const _ST_SKILL* skill = table.find(*id);
    if (!skill) {
        std::cerr << "zq-skill-dump: no skill " << *id << " in " << path << "\n";
        return 1;
    }
    std::cout << describeSkill(*skill);
    return 0;
}

// Five party members (card ids 101 to 105, elements 1 2 3 4 1, 100 HP) and three enemies (ids 201
// to 203, elements 1 2 3, 1000 HP).
struct SmallBattle {
    explicit SmallBattle(const std::vector<int>& rolls, int turn)
        : random(ScriptedBattleRandom::percentRolls(rolls)), query(random) {
        for (int slot = 0; slot < 5; ++slot) query.team[slot] = record(101 + slot, slot % 4 + 1, 100);
        for (int slot = 0; slot < 3; ++slot) query.enemies[slot] = record(201 + slot, slot + 1, 1000);
        query.battleTurn = turn;
        query.teamHeal = 500;
        engine.SetBattleLayer(&query);
        engine.SetEnemyCount(3);
        for (int slot = 0; slot < 5; ++slot) {
            engine.SetupMyTeamMember(slot);
            engine.SetupEnemyMember(slot);
        }
    }

    static SkillMemberRecord record(int id, int element, int hp) {
        SkillMemberRecord r;
        r.id = id;
        r.element = element;
        r.maxHP = hp;
        r.level = 1;
        return r;
    }

    std::string select(const std::string& targets) {
        _ST_SKILL_FUNC function;
        appendSkillConditions(targets, function.targets);
        _ST_TARGET_LIST chosen;
        chosen.GetTarget2(function, engine);
        return describeTargets(chosen);
    }

    ScriptedBattleRandom random;
    PlainBattleSkillQuery query;
    ZQBattleSkill engine;
};

int selectOnce(const std::string& targets, const std::vector<std::string_view>& options) {
    std::vector<int> rolls;
    int turn = 1;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i + 1 >= options.size()) return usage();
        if (options[i] == "--rolls") {
            const std::optional<std::vector<int>> list = rollList(options[++i]);
            if (!list) {
                std::cerr << "zq-skill-dump: rolls are numbers from 1 to 100 separated by commas\n";
                return 2;
            }
            rolls = *list;
        } else if (options[i] == "--turn") {
            const std::optional<int> value = wholeInt(options[++i]);
            if (!value) return usage();
            turn = *value;
        } else {
            return usage();
        }
    }
    SmallBattle battle(rolls, turn);
    std::cout << targets << " -> " << battle.select(targets) << "\n";
    if (battle.random.overrun() > 0) {
        std::cout << "(" << battle.random.overrun() << " rolls past the script read as 1)\n";
    }
    return 0;
}

int scenario() {
    for (const char* targets : {"All:0", "All:-1", "Index:1:2:3"}) {
        SmallBattle battle({}, 1);
        std::cout << targets << " -> " << battle.select(targets) << "\n";
    }
    const std::vector<std::vector<int>> rollSets = {{10, 90, 90, 90, 90}, {90, 90, 90, 90, 10}, {90, 90, 90, 90, 90}};
    for (const std::vector<int>& rolls : rollSets) {
        SmallBattle battle(rolls, 1);
        std::cout << "Random:<=:30;CountSum:2 rolls";
        for (std::size_t i = 0; i < rolls.size(); ++i) std::cout << (i ? "," : " ") << rolls[i];
        std::cout << " -> " << battle.select("Random:<=:30;CountSum:2") << "\n";
    }
    for (const char* targets : {"Turn_M:3:2:0;All:1", "Turn_T:2:3:1;All:1"}) {
        std::cout << targets << " holds on turns";
        for (int turn = 1; turn <= 12; ++turn) {
            SmallBattle battle({}, turn);
            _ST_SKILL_FUNC function;
            appendSkillConditions(targets, function.targets);
            _ST_TARGET_LIST chosen;
            if (chosen.GetTarget2(function, battle.engine)) std::cout << " " << turn;
        }
        std::cout << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::cout << kUsage;
        return 0;
    }
    std::vector<std::string_view> rest;
    for (int i = 3; i < argc; ++i) rest.emplace_back(argv[i]);
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    if (first == "scenario") return argc == 2 ? scenario() : usage();
    if (argc < 3) return usage();
    if (first == "select") return selectOnce(argv[2], rest);
    return dumpSkill(argv[1], argv[2], rest);
}
