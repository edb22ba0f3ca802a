// The battle's save point: it runs once a turn on the frame thread, so a full five-member,
// three-stage running snapshot must be built into JSON, compressed, Base64-coded and written
// atomically into its XML document well within a frame (aim: under 2 ms). Also the set-up
// snapshot's write and both readers.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <unistd.h>

#include <string>

#include <json/writer.h>

#include "engine/FileSystem.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQUserGameData.h"

namespace {

// A temporary directory for the length of one benchmark. All three file roots point into it, so
// what is saved through them lands there and goes away with it.
struct Workspace {
    std::string root;
    Workspace() {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char pattern[] = "/tmp/zq-bench-snapshot-XXXXXX";
        if (::mkdtemp(pattern)) root = pattern;
        engine::FileSystem& files = engine::FileSystem::instance();
        files.setWritableRoot(root + "/");
        files.setAssetsRoot(root + "/");
        files.setCachesRoot(root + "/");
    }
    // FTW_DEPTH visits a directory after its contents, so it is empty when remove() reaches it;
    // FTW_PHYS keeps the walk from following symbolic links out of the tree.
    ~Workspace() {
        ::nftw(
            root.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};

// Works for any record with a GetJson that fills the value it is given.
template <class Record>
Json::Value json(const Record& record) {
    Json::Value value(Json::objectValue);
    record.GetJson(value);
    return value;
}

// Only the instance and the skill id derived from it vary; instance 5 gives skill id 10005. The
// lists get fixed sizes so that every function adds a similar amount of JSON.
_ST_SKILL_FUNC function(int instance) {
    _ST_SKILL_FUNC f;
    f.functionType = 3;
    f.functionInstance = instance;
    f.amounts = {1.5f, 2.0f, 0.25f};
    f.targets.resize(2);
    f.triggers.resize(1);
    f.skillId = 10000 + instance;
    return f;
}

_ST_APPLY_SKILL effect(int instance) {
    _ST_APPLY_SKILL e;
    e.functionType = 9;
    e.functionInstance = instance;
    e.appliedAmount = 0.5f;
    e.triggers.resize(1);
    return e;
}

// What a battle of five members against three stages of five enemies holds at a save point:
// a few functions and lasting effects per member, the stage's, the board and every counter.
void fillSnapshot(ZQBackUpGameData& backup) {
    // One counter numbers everything below, so no instance repeats: the four function lists take 1
    // to 40, the two state lists 41 to 80 and the last effects 81 to 84.
    int instance = 1;
    for (int code : {101, 102, 110, 103}) {
        Json::Value list(Json::arrayValue);
        for (int i = 0; i < 10; ++i) list.append(json(function(instance++)));
        backup.SetBackUpData(code, list);
    }
    // Two lists of five states with four lasting effects each.
    for (int code : {104, 105}) {
        Json::Value states(Json::arrayValue);
        for (int slot = 0; slot < 5; ++slot) {
            _ST_SKILL_ATTRIBUTE state;
            state.Clear();
            state.HP = 1000 + slot;
            for (int e = 0; e < 4; ++e) state.lastingEffects.push_back(effect(instance++));
            states.append(json(state));
        }
        backup.SetBackUpData(code, states);
    }
    Json::Value effects(Json::arrayValue);
    for (int i = 0; i < 4; ++i) effects.append(json(effect(instance++)));
    backup.SetBackUpData(106, effects);
    Json::Value stages(Json::arrayValue);
    for (int k = 0; k < 3; ++k) {
        Json::Value stage(Json::objectValue);
        stage["63"] = 900 + k;
        stage["62"] = k;
        stage["58"] = 0;
        stage["22"] = 0;
        stages.append(stage);
    }
    backup.SetBackUpData(107, stages);
    Json::Value skills(Json::arrayValue);
    for (int i = 0; i < 15; ++i) {
        _ST_SKILL_DATA skill;
        skill.skillNumber = i + 1;
        skill.skillId = 10000 + i;
        skill.triggers.resize(1);
        skills.append(json(skill));
    }
    backup.SetBackUpData(108, skills);
    Json::Value board(Json::arrayValue);
    for (int r = 0; r < 5; ++r) {
        Json::Value row(Json::arrayValue);
        // Values run from 1 to 24 and start again: row 3, column 3 gives 24 % 24 + 1 = 1, and the
        // last cell 34 % 24 + 1 = 11.
        for (int c = 0; c < 7; ++c) row.append((r * 7 + c) % 24 + 1);
        board.append(row);
    }
    backup.SetBackUpData(156, board);
    for (int code = 121; code <= 164; ++code) {
        // Each remaining code simply stores itself as its value. 156 is left out because it
        // already holds the board.
        if (code != 128 && code != 129 && code != 156) backup.SetBackUpData(code, code);
    }
    // These two have to follow the loop, which also writes codes 151 and 152.
    backup.SetBackUpData(152, 7);
    backup.SetBackUpData(151, 1);
    Json::Value score(Json::objectValue);
    // Codes 202 to 213 are nested as string keys in the object under 201, while 214 to 219 are
    // stored beside it.
    for (int i = 202; i <= 213; ++i) score[std::to_string(i)] = i;
    backup.SetBackUpData(201, score);
    for (int i = 214; i <= 219; ++i) backup.SetBackUpData(i, i);
}

// Five members with card ids 1 to 5 and three stages of five default enemies. hasStages is a
// separate flag, so it is set by hand as well as filling the list.
BattleSetupSnapshot setup() {
    BattleSetupSnapshot s;
    for (int i = 0; i < 5; ++i) {
        _ST_BATTLE_AVATAR m;
        m.avatar.cardId = i + 1;
        m.HP = 1000;
        s.members.push_back(m);
    }
    s.stages.resize(3);
    for (_ST_BATTLE_STAGE& stage : s.stages) stage.enemies.resize(5);
    s.hasStages = true;
    return s;
}

// The workspace comes first so that the roots are set before the user data is initialised, and,
// being destroyed last, it outlives the context. The snapshot is filled once, so every pass saves
// the same content.
void BM_SavePoint(benchmark::State& state) {
    Workspace workspace;
    GameContext* context = GameContext::getCtx();
    context->setZQUserGameData(std::make_unique<ZQUserGameData>());
    context->getZQUserGameData()->initXmData();
    ZQBackUpGameData& backup = *context->getBackupZQUserGameData();
    fillSnapshot(backup);
    for (auto _ : state) {
        backup.SaveZQBattleGameData();
    }
    // Read back from the user data after the last save, and before removeCtx(), since both the
    // data and the backup reference are reached through the context.
    state.counters["stored_bytes"] =
        static_cast<double>(std::string(context->getZQUserGameData()->GetZQUserBattleData("S")).size());
    GameContext::removeCtx();
}
BENCHMARK(BM_SavePoint)->Unit(benchmark::kMicrosecond);

// The save point without the file: compact JSON, zlib and Base64.
void BM_EncodeRunningSnapshot(benchmark::State& state) {
    // A backup of its own, without context or workspace, as only the encoding is timed.
    ZQBackUpGameData backup;
    fillSnapshot(backup);
    for (auto _ : state) benchmark::DoNotOptimize(BattleSnapshot::encode(backup.snapshot()));
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer leave out line breaks and padding, so json_bytes is
    // the compact size before compression.
    builder["indentation"] = "";
    state.counters["json_bytes"] = static_cast<double>(Json::writeString(builder, backup.snapshot()).size());
}
BENCHMARK(BM_EncodeRunningSnapshot)->Unit(benchmark::kMicrosecond);

void BM_ReadRunningSnapshot(benchmark::State& state) {
    ZQBackUpGameData backup;
    fillSnapshot(backup);
    // Encoded once outside the loop; the timing covers decoding and reading only.
    const std::string stored = BattleSnapshot::encode(backup.snapshot());
    for (auto _ : state) {
        std::optional<Json::Value> root = BattleSnapshot::decode(stored);
        benchmark::DoNotOptimize(BattleSnapshot::readRunning(*root, 3));
    }
}
BENCHMARK(BM_ReadRunningSnapshot)->Unit(benchmark::kMicrosecond);

// Times the full round trip in each pass: write, encode, decode and read. Only the construction of
// the set-up itself stays outside.
void BM_WriteAndReadSetUpSnapshot(benchmark::State& state) {
    const BattleSetupSnapshot s = setup();
    for (auto _ : state) {
        const std::string stored = BattleSnapshot::encode(BattleSnapshot::writeSetup(s));
        benchmark::DoNotOptimize(BattleSnapshot::readSetup(*BattleSnapshot::decode(stored)));
    }
}
BENCHMARK(BM_WriteAndReadSetUpSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
