// 10,000 skill lookups by id spread over the four skill tables of a resource pack (card, enemy,
// stage and strategy-card skills, 400 skills each, both element formats): through the per-table
// index, read once, against re-reading the table from the pack and walking it up to the skill on
// every lookup. The counter "per_lookup" is the time of one lookup.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/SkillTables.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"

namespace {

constexpr int kLookups = 10000;
constexpr int kSkillsPerTable = 400;

struct TableLayout {
    const char* path;
    int firstId;  // current-format ids; every fourth skill is in the older format instead
    bool isEnemy;
    bool isStage;
};

const TableLayout kTables[] = {
    {SkillTables::kAvatarSkillPath, 10000, false, false},
    {SkillTables::kEnemySkillPath, 110000, true, false},
    {SkillTables::kMapSkillPath, 190000, false, true},
    {SkillTables::kHiddenCardSkillPath, 90000, false, false},
};

std::string tableXml(const TableLayout& layout) {
    std::string xml = "<SkillList>";
    for (int i = 0; i < kSkillsPerTable; ++i) {
        if (i % 4 == 3) {
            xml += "<Skill ID=\"" + std::to_string(1000 + i) +
                   "\" slTriggerType=\"1\" rlTriggerAmounts=\"30:2\" slIconNum=\"3\">"
                   "<F slFunctionID=\"1\" slTargetType=\"3\" slTargets=\"1:2\" slAmountType=\"2\" "
                   "rlAmounts=\"0.5\" slRetentionType=\"2\" slRetentionAmount=\"1\"/></Skill>";
        } else {
            xml +=
                "<Skill id=\"" + std::to_string(layout.firstId + i) +
                "\" sequence=\"1\" effect=\"2\" icon=\"3\" trigger=\"SkillTurn:3;HP_P:<=:50\" "
                "triggerCount=\"2\">"
                "<F type=\"AP\" amount=\"Mul:Target:AP:1.5\" retention=\"3:2:Temporary\" "
                "target=\"All:-1;Element:2\" when=\"Attack\" trigger=\"Combo:>=:3\"/>"
                "<F type=\"HP\" amount=\"Add:Self:10\" retention=\"Stage\" target=\"Index:1:2:3\"/></Skill>";
        }
    }
    return xml + "</SkillList>";
}

int idOf(const TableLayout& layout, int i) {
    return i % 4 == 3 ? 1000 + i : layout.firstId + i;
}

struct Lookup {
    int table;
    int id;
};

class Fixture {
 public:
    static Fixture& get() {
        static Fixture fixture;
        return fixture;
    }

    std::vector<Lookup> lookups;

    ~Fixture() {
        CCPackFileSystem::getPackageManager()->zip_close();
        GameContext::removeCtx();
        std::filesystem::remove_all(folder_);
    }

 private:
    Fixture() {
        folder_ = std::filesystem::temp_directory_path() / "zq_bench_skills";
        std::filesystem::create_directories(folder_);
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(folder_.string() + "/");
        tools::ZipBuilder pack;
        for (const TableLayout& layout : kTables) pack.file(layout.path, tableXml(layout));
        pack.write((folder_ / "ZQ.dat").string());
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        // A fixed spread of ids over the four tables (a multiplicative walk, no clock).
        unsigned state = 12345;
        for (int i = 0; i < kLookups; ++i) {
            state = state * 1103515245u + 12345u;
            const int table = static_cast<int>((state >> 16) % 4);
            const int index = static_cast<int>((state >> 4) % kSkillsPerTable);
            lookups.push_back({table, idOf(kTables[table], index)});
        }
    }

    std::filesystem::path folder_;
};

const SkillTable& indexedTable(int table) {
    SkillTables& tables = SkillTables::shared();
    switch (table) {
        case 0:
            return tables.avatarSkills();
        case 1:
            return tables.enemySkills();
        case 2:
            return tables.mapSkills();
        default:
            return tables.hiddenCardSkills();
    }
}

// The lookup without an index: read the table from the pack, walk its skills in order to the
// first with the id, and read that one.
_ST_SKILL lookUpByReparsing(const TableLayout& layout, int id) {
    _ST_SKILL skill;
    std::unique_ptr<pugi::xml_document> document =
        MasterTableXml::open(DataTableFile{layout.path, DataTableSource::Pack});
    if (!document) return skill;
    for (pugi::xml_node element : document->document_element().children()) {
        const int current = element.attribute("id").as_int();
        if (current != 0) {
            if (current == id) {
                skill.Set(element);
                return skill;
            }
            continue;
        }
        if (element.attribute("ID") && element.attribute("ID").as_int() == id) {
            skill.SetVer1(element, layout.isEnemy, layout.isStage);
            return skill;
        }
    }
    return skill;
}

void setCounters(benchmark::State& state) {
    const double lookups = static_cast<double>(state.iterations()) * kLookups;
    state.SetItemsProcessed(static_cast<std::int64_t>(lookups));
    state.counters["per_lookup"] =
        benchmark::Counter(lookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SkillLookupThroughIndex(benchmark::State& state) {
    Fixture& fixture = Fixture::get();
    SkillTables::shared().reset();
    for (int table = 0; table < 4; ++table) indexedTable(table);  // read once, outside the timing
    for (auto _ : state) {
        for (const Lookup& lookup : fixture.lookups) {
            const _ST_SKILL& skill = indexedTable(lookup.table).get(lookup.id);
            benchmark::DoNotOptimize(&skill);
        }
    }
    setCounters(state);
}
BENCHMARK(BM_SkillLookupThroughIndex)->Unit(benchmark::kMillisecond);

void BM_SkillLookupByReparsingTheTable(benchmark::State& state) {
    Fixture& fixture = Fixture::get();
    for (auto _ : state) {
        for (const Lookup& lookup : fixture.lookups) {
            _ST_SKILL skill = lookUpByReparsing(kTables[lookup.table], lookup.id);
            benchmark::DoNotOptimize(skill);
        }
    }
    setCounters(state);
}
BENCHMARK(BM_SkillLookupByReparsingTheTable)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
