/*
 * Plays whole battles on the fixture, takes the snapshots its host kept at the save points, and
 * checks that they bring a new battle back to the same point. A snapshot usually goes through
 * BattleSnapshot::encode and decode first, then into a second Battle that never ran InitView.
 * Restore only loads the values and names the state to enter, while Resume also enters it, so
 * digests and generator positions are compared after Restore, and playing on needs Resume or
 * callback_StateMove. The refusal tests spoil one value per copy of a good snapshot and expect a
 * battle still in state 0.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFlowFixture.h"
#include "common/JsonParse.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/ui/battle/core/BattleRandomPosition.h"

namespace {

using battletest::Battle;
using battletest::smallSetup;

// Gathers the names in a set so that two objects can be compared whatever order their keys come
// in. The value must be an object or null; null gives an empty set.
std::set<std::string> keysOf(const Json::Value& object) {
    const std::vector<std::string> names = object.getMemberNames();
    return std::set<std::string>(names.begin(), names.end());
}

// Compares the whole set of keys, so a key too many fails as surely as a missing one: a code added
// to the snapshot has to be added here as well.
TEST(BattleFlowSnapshot, SaveAtWaitInputHoldsEveryCode) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    // A reference into the host's vector: running the battle further could add a save, move the
    // vector's storage and leave it dangling.
    const RecordingHostSave& save = battle.host.saves.back();
    ASSERT_EQ(save.state, 6);
    // Through the stored form, as the resume documents keep it.
    const std::optional<Json::Value> decoded = BattleSnapshot::decode(BattleSnapshot::encode(save.snapshot));
    ASSERT_TRUE(decoded);
    std::set<std::string> expected;
    for (int code = 101; code <= 110; ++code) expected.insert(std::to_string(code));
    for (int code : {121, 122, 123, 126, 127, 128, 129, 132, 133, 134, 135, 136, 201}) {
        expected.insert(std::to_string(code));
    }
    for (int code = 151; code <= 167; ++code) expected.insert(std::to_string(code));
    for (int code = 214; code <= 219; ++code) expected.insert(std::to_string(code));
    EXPECT_EQ(keysOf(*decoded), expected);
    // Codes 202 to 213 are missing from the set above because they sit one level down, in the
    // object stored under 201.
    std::set<std::string> score;
    for (int code = 202; code <= 213; ++code) score.insert(std::to_string(code));
    EXPECT_EQ(keysOf((*decoded)["201"]), score);
    EXPECT_EQ((*decoded)["128"].size(), 6u);
    EXPECT_EQ((*decoded)["129"].size(), 6u);
    // 152 is the state the snapshot was taken in, the same 6 as save.state, and 163 is the turn,
    // which is 1 until the first move has been played out.
    EXPECT_EQ((*decoded)["152"].asInt(), 6);
    EXPECT_EQ((*decoded)["163"].asInt(), 1);
}

// Writes chosen blocks straight into the board and reads them back from a snapshot taken by hand.
// No frame runs in between, so no matching can change the cells first.
TEST(BattleFlowSnapshot, BoardCellsArePackedAndAPartyOfFourLeavesTheFifthSlotNull) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    struct Case {
        int row, column, colour, kind, packed;
    };
    // The expected codes fit colour + 6 * kind, with colours 1 to 6, 0 for an empty cell and kinds
    // 0 to 3. The cross on water is 4 + 3 * 6 = 22, and the row bomb on wind is 2 + 2 * 6 = 14.
    const std::vector<Case> cases = {
        {0, 0, E_PUZZLE_NODE_FIRE, E_PUZZLE_BOMB_COLUMN, 7},
        {1, 3, E_PUZZLE_NODE_WATER, E_PUZZLE_BOMB_CROSS, 22},
        {4, 6, E_PUZZLE_NODE_STRATEGY, E_PUZZLE_BOMB_NONE, 6},
        {2, 2, E_PUZZLE_NODE_WIND, E_PUZZLE_BOMB_ROW, 14},
        {3, 5, E_PUZZLE_NODE_EMPTY, E_PUZZLE_BOMB_NONE, 0},
    };
    for (const Case& c : cases) {
        battle.flow.board().cell(c.row, c.column).colour = c.colour;
        battle.flow.board().cell(c.row, c.column).kind = c.kind;
    }
    const Json::Value snapshot = battle.flow.Snapshot();
    for (const Case& c : cases) {
        EXPECT_EQ(snapshot["156"][c.row][c.column].asInt(), c.packed) << c.row << "," << c.column;
    }
    // The list keeps its five entries with a null for the empty slot, so an index in it is the
    // party slot itself. The enemy list below works likewise: stage 0 has two enemies, which fill
    // entries 0 and 1.
    ASSERT_EQ(snapshot["104"].size(), 5u);
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(snapshot["104"][slot].isObject()) << slot;
    EXPECT_TRUE(snapshot["104"][4].isNull());
    ASSERT_EQ(snapshot["105"].size(), 5u);
    EXPECT_TRUE(snapshot["105"][1].isObject());
    EXPECT_TRUE(snapshot["105"][2].isNull()) << "enemy slots past the stage are null";
}

// Every save point of a played battle resumes into a battle whose digest is the saved one, and
// two resumes of one snapshot with one seed play the same.
TEST(BattleFlowSnapshot, ResumeAtEverySavePointRestoresTheSavedDigest) {
    // The battle is played to its end first, and its saves are read only afterwards, when the
    // vector no longer grows.
    Battle saving(smallSetup());
    saving.flow.InitView();
    ASSERT_TRUE(saving.runToEnd());
    ASSERT_GE(saving.host.saves.size(), 5u);
    for (std::size_t i = 0; i < saving.host.saves.size(); ++i) {
        const RecordingHostSave& save = saving.host.saves[i];
        const Json::Value stored = *BattleSnapshot::decode(BattleSnapshot::encode(save.snapshot));
        // Seeded with 99 where the saving battle had 7, and without InitView, so an equal digest
        // can only come from the values in the snapshot.
        Battle resumed(smallSetup(), 99);
        const BattleResume result = resumed.flow.Restore(stored);
        ASSERT_TRUE(result.ok) << i << ": " << result.reason;
        EXPECT_EQ(resumed.flow.Digest(), save.digest) << "save point " << i << " in state " << save.state;
        // A battle resumes at the start of a step that can be run again, not in the saved state
        // itself. State 1 starts the opening over, 23 (the win) goes to 25, which sends the
        // result, and a save in 5 or 6, for example, goes to 21, which prepares the stage.
        const int expectedState = save.state == 1 ? 1 : save.state == 23 ? 25 : 21;
        EXPECT_EQ(result.enteredState, expectedState) << i;
    }

    // Resumes with a fixed seed and returns the trace by value, since the battle ends with the
    // call. The checks inside are EXPECT because gtest's ASSERT macros return without a value and
    // don't compile in a lambda that returns one.
    auto replay = [&](const RecordingHostSave& save) {
        Battle resumed(smallSetup(), 3);
        resumed.flow.Resume(save.snapshot);
        EXPECT_TRUE(resumed.runToEnd());
        return resumed.presenter.states;
    };
    // With at least five saves the index is 2 or more and never the last, so this is neither the
    // opening's save in state 1 nor the win's in state 23. Those two would not enter 21.
    const RecordingHostSave& middle = saving.host.saves[saving.host.saves.size() / 2];
    const std::vector<int> first = replay(middle);
    EXPECT_EQ(first.front(), 21) << "a resume prepares the saved stage again";
    EXPECT_EQ(first[1], 22);
    EXPECT_EQ(first, replay(middle));
}

// The snapshot carries the generator's position: a battle resumed from any save point plays the
// same whatever the generator was seeded with at the resume (a kill cannot re-roll the board),
// and its restored position is the one saved.
TEST(BattleFlowSnapshot, ResumedBattleDrawsFromTheSavedPositionWhateverTheResumesSeed) {
    // Unlike the replay above, which uses one seed twice, the two resumes here get different
    // seeds, so they can agree only if the position in the snapshot replaces the seeded one.
    Battle whole(smallSetup());
    whole.flow.InitView();
    ASSERT_TRUE(whole.runToEnd());
    for (std::size_t i = 0; i < whole.host.saves.size(); ++i) {
        const RecordingHostSave& save = whole.host.saves[i];
        SCOPED_TRACE("save point " + std::to_string(i) + " in state " + std::to_string(save.state));
        const Json::Value stored = *BattleSnapshot::decode(BattleSnapshot::encode(save.snapshot));
        ASSERT_TRUE(BattleRandomPosition::read(stored));
        // Returns the battle by pointer because it must not move: its flow works on the random,
        // presenter and host members beside it, and a moved copy would still point at the old
        // ones.
        auto play = [&](long seed) {
            auto resumed = std::make_unique<Battle>(smallSetup(), seed);
            const BattleResume result = resumed->flow.Restore(stored);
            EXPECT_TRUE(result.ok) << result.reason;
            // Checked before the state is entered, as from then on the battle may draw numbers and
            // the position would move.
            EXPECT_EQ(resumed->random.position(), BattleRandomPosition::read(stored));
            // Restore has entered nothing yet, so this starts the battle. For the save in state 23
            // it enters 25, which sends the result at once, and runToEnd then returns true without
            // a frame.
            resumed->flow.callback_StateMove(result.enteredState);
            EXPECT_TRUE(resumed->runToEnd());
            return resumed;
        };
        const std::unique_ptr<Battle> first = play(1234);
        const std::unique_ptr<Battle> second = play(99);
        EXPECT_EQ(first->presenter.states, second->presenter.states);
        EXPECT_EQ(first->host.results, second->host.results);
        EXPECT_EQ(first->flow.partyHP(), second->flow.partyHP());
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(first->host.saves.size(), second->host.saves.size());
        // Equal traces could still hide different boards or HP, so the digests are compared at
        // each later save too.
        for (std::size_t k = 0; k < first->host.saves.size(); ++k) {
            EXPECT_EQ(first->host.saves[k].digest, second->host.saves[k].digest) << "its save point " << k;
        }
    }
}

// A snapshot without the position (an older one), or with one that is no 48-bit state, resumes
// with the generator as it stands, as before.
TEST(BattleFlowSnapshot, SnapshotWithoutAUsablePositionLeavesTheGeneratorAsSeeded) {
    Battle saving(smallSetup());
    saving.flow.InitView();
    ASSERT_TRUE(saving.runToState(E_BATTLE_STATE_WAIT_INPUT));
    const std::string key = std::to_string(E_BATTLE_DATA_RANDOM_POSITION);
    // Positions that are absent or can't be used. The largest 48-bit value is 2^48 - 1, so 1 << 48
    // is the first one too large.
    const struct {
        const char* name;
        std::optional<Json::Value> position;  // none: the key is left out
    } cases[] = {
        {"no key", std::nullopt},
        {"a number, not text", Json::Value(12345)},
        {"not decimal", Json::Value("12a45")},
        {"negative", Json::Value("-5")},
        {"past 48 bits", Json::Value(std::to_string(std::uint64_t{1} << 48))},
        {"empty", Json::Value("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value snapshot = saving.host.saves.back().snapshot;
        // Taken out for each case first, so the case without a position really leaves the key
        // missing and the others put back only their own value.
        snapshot.removeMember(key);
        if (c.position) snapshot[key] = *c.position;
        Battle resumed(smallSetup(), 99);
        // Read before Restore, as the value the generator must still have afterwards. The restore
        // itself succeeds, since a missing position is no reason to refuse a battle.
        const std::optional<std::uint64_t> seeded = resumed.random.position();
        const BattleResume result = resumed.flow.Restore(snapshot);
        ASSERT_TRUE(result.ok) << result.reason;
        EXPECT_EQ(resumed.random.position(), seeded);
    }
    // The counterpart with the same seed: with a whole position the generator does leave its
    // seeded state, which shows that the cases above failed on the position alone.
    Battle resumed(smallSetup(), 99);
    ASSERT_TRUE(resumed.flow.Restore(saving.host.saves.back().snapshot).ok);
    EXPECT_EQ(resumed.random.position(), BattleRandomPosition::read(saving.host.saves.back().snapshot))
        << "a whole position is taken back";
}

// The multi-clear rate and the buff icon slots are added keys: a snapshot without them, or with
// values that are no such thing, resumes and plays to its end (the rate unset, the slots taken
// again from the restored skills); a whole one restores the digest it saved.
TEST(BattleFlowSnapshot, AddedKeysMissingOrSpoiledStillResume) {
    Battle saving(smallSetup());
    saving.flow.InitView();
    ASSERT_TRUE(saving.runToState(E_BATTLE_STATE_WAIT_INPUT));
    const Json::Value good = saving.host.saves.back().snapshot;
    const std::string rate = std::to_string(E_BATTLE_DATA_MULTI_CLEAR_RATE);
    const std::string slots = std::to_string(E_BATTLE_DATA_ICON_SLOTS);
    // Each case damages one of the two keys. The lambdas hold rate and slots by reference, so both
    // strings have to outlive the table. The slot lists are well-formed JSON with one thing wrong
    // each: a slot number outside 1 to 9, the same slot used twice, or an entry of two values in
    // place of eight.
    const struct {
        const char* name;
        std::function<void(Json::Value&)> spoil;
    } cases[] = {
        {"no rate", [&](Json::Value& v) { v.removeMember(rate); }},
        {"a rate of text", [&](Json::Value& v) { v[rate] = "fast"; }},
        {"a huge rate", [&](Json::Value& v) { v[rate] = 1e30; }},
        {"no slots", [&](Json::Value& v) { v.removeMember(slots); }},
        {"slots not a list", [&](Json::Value& v) { v[slots] = 4; }},
        {"slot 0", [&](Json::Value& v) { v[slots] = testing_support::parseJson("[[0, 1, 1, 7, 0, 0, 1, 1]]"); }},
        {"slot past 9", [&](Json::Value& v) { v[slots] = testing_support::parseJson("[[10, 1, 1, 7, 0, 0, 1, 1]]"); }},
        {"one slot twice",
         [&](Json::Value& v) { v[slots] = testing_support::parseJson("[[2, 1, 1, 7, 0, 0, 1, 1], [2, 1, 1, 8, 0, 0, 1, 1]]"); }},
        {"a short entry", [&](Json::Value& v) { v[slots] = testing_support::parseJson("[[2, 1]]"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value snapshot = good;
        c.spoil(snapshot);
        Battle resumed(smallSetup());
        // Resume and not Restore, because the battle has to be running for the frames that follow:
        // a bad list must not only load but also do no harm later in play.
        const BattleResume result = resumed.flow.Resume(snapshot);
        ASSERT_TRUE(result.ok) << result.reason;
        EXPECT_TRUE(resumed.runToEnd());
    }
    Battle whole(smallSetup());
    ASSERT_TRUE(whole.flow.Restore(good).ok);
    EXPECT_EQ(whole.flow.Digest(), saving.host.saves.back().digest);
}

// Covers a battle that stopped between the save in 23 and the sending of its result. Resume enters
// 25, which calls the host before any frame has run, and the 60 frames after it, one second, must
// not send the result a second time.
TEST(BattleFlowSnapshot, ResumeAfterTheWinSendsTheResultAgain) {
    Battle saving(smallSetup());
    saving.flow.InitView();
    ASSERT_TRUE(saving.runToEnd());
    ASSERT_EQ(saving.host.saves.back().state, 23);
    Battle resumed(smallSetup());
    const BattleResume result = resumed.flow.Resume(saving.host.saves.back().snapshot);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(resumed.host.results, 1);
    for (int frame = 0; frame < 60; ++frame) resumed.flow.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(resumed.host.results, 1);
}

// Each spoiled copy of good is refused with a reason, and nothing of the battle is entered.
struct SpoiledSnapshot {
    const char* name;
    // Edits the copy it is given in place; name is printed when a check on that case fails.
    std::function<void(Json::Value&)> spoil;
};

// Copies good afresh for each case, so the damage never adds up, and uses EXPECT so that one
// failing case doesn't hide the rest. The battle is new and has not run InitView: state 0 and an
// empty trace mean that Resume stopped before entering anything.
void expectRefused(const Json::Value& good, const std::vector<SpoiledSnapshot>& cases) {
    for (const SpoiledSnapshot& c : cases) {
        Json::Value spoiled = good;
        c.spoil(spoiled);
        Battle resumed(smallSetup());
        const BattleResume result = resumed.flow.Resume(spoiled);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.reason.empty()) << c.name;
        EXPECT_EQ(resumed.flow.CurrentStateId(), 0) << c.name;
        EXPECT_TRUE(resumed.presenter.states.empty()) << c.name;
    }
}

TEST(BattleFlowSnapshot, BadSnapshotsAreRefusedAndNothingIsEntered) {
    Battle saving(smallSetup());
    saving.flow.InitView();
    ASSERT_TRUE(saving.runToState(E_BATTLE_STATE_WAIT_INPUT));
    const Json::Value good = saving.host.saves.back().snapshot;

    // Most values lie just past a limit. The setup has two stages, so index 2 is the first one out
    // of range; the board has five rows of seven cells, so four rows or eight cells are one off;
    // and 25 follows 24, the code of colour 6 with kind 3.
    const std::vector<SpoiledSnapshot> cases = {
        {"not an object", [](Json::Value& s) { s = Json::Value(Json::arrayValue); }},
        {"no board", [](Json::Value& s) { s.removeMember("156"); }},
        {"a board of four rows", [](Json::Value& s) { s["156"].resize(4); }},
        {"a row of eight cells", [](Json::Value& s) { s["156"][2].append(1); }},
        {"a cell code of 25", [](Json::Value& s) { s["156"][0][0] = 25; }},
        {"a stage index out of range", [](Json::Value& s) { s["151"] = 2; }},
        {"a negative stage index", [](Json::Value& s) { s["151"] = -1; }},
        {"state 0", [](Json::Value& s) { s["152"] = 0; }},
        {"state 28", [](Json::Value& s) { s["152"] = 28; }},
        {"party states not a list", [](Json::Value& s) { s["104"] = 5; }},
    };
    expectRefused(good, cases);
    // Truncated or corrupt stored text never decodes.
    const std::string stored = BattleSnapshot::encode(good);
    // The size printed on a failure tells the three texts apart: half the stored length, 4 or 0.
    for (const std::string& text : {stored.substr(0, stored.size() / 2), std::string("@@@@"), std::string()}) {
        EXPECT_FALSE(BattleSnapshot::decode(text)) << text.size();
    }
}

// A snapshot whose values no battle can hold is refused before any of it is used, whether the
// value is out of its range or would only read as a value in range by being coerced.
TEST(BattleFlowSnapshot, ValuesOutOfTheirRangesAreRefusedAndNothingIsEntered) {
    Battle saving(smallSetup());
    saving.flow.InitView();
    ASSERT_TRUE(saving.runToState(E_BATTLE_STATE_WAIT_INPUT));
    const Json::Value good = saving.host.saves.back().snapshot;
    // The cases below write into these entries. On a null entry jsoncpp would quietly create a new
    // object, and the case would then test a card or enemy with a single field.
    ASSERT_TRUE(good["104"][0].isObject());
    ASSERT_TRUE(good["105"][0].isObject());

    // The limits for HP are read from the snapshot itself, so maximum + 1 stays one too many if
    // the setup changes. 1e18 doesn't fit a 32-bit int. Rows end at 4 and columns at 6, which puts
    // row 9 and column 7 off the board.
    const std::vector<SpoiledSnapshot> cases = {
        {"party HP above its maximum", [](Json::Value& s) { s["121"] = s["122"].asInt() + 1; }},
        {"negative party HP", [](Json::Value& s) { s["121"] = -1; }},
        {"party HP of 1e18", [](Json::Value& s) { s["121"] = 1e18; }},
        {"party maximum of 1e18", [](Json::Value& s) { s["122"] = 1e18; }},
        {"party HP as a text", [](Json::Value& s) { s["121"] = "NaN"; }},
        {"a card with -5 HP", [](Json::Value& s) { s["104"][0]["11"] = -5; }},
        {"a card above its maximum HP", [](Json::Value& s) { s["104"][0]["11"] = s["104"][0]["12"].asInt() + 1; }},
        {"a card HP of 1e18", [](Json::Value& s) { s["104"][0]["11"] = 1e18; }},
        {"an enemy with -1 HP", [](Json::Value& s) { s["105"][0]["11"] = -1; }},
        {"negative skill turns", [](Json::Value& s) { s["104"][0]["1"] = -3; }},
        {"a negative turn", [](Json::Value& s) { s["163"] = -1; }},
        {"a move from row 9", [](Json::Value& s) { s["159"] = 9; }},
        {"a move to column 7", [](Json::Value& s) { s["162"] = 7; }},
        {"a negative daily-mission count", [](Json::Value& s) { s["214"] = -1; }},
    };
    expectRefused(good, cases);
    // Shows that the refusals came from the spoiled values and not from something the good
    // snapshot has in common with them.
    Battle resumed(smallSetup());
    EXPECT_TRUE(resumed.flow.Resume(good).ok) << "the snapshot as saved resumes";
}

// A saved battle writes six limits per list, but a list of five is accepted too, and the slot it
// doesn't mention keeps the value the new battle was built with.
TEST(BattleFlowSnapshot, FiveLimitSlotsLeaveTheSixthAsItWas) {
    Battle saving(smallSetup());
    saving.flow.InitView();
    ASSERT_TRUE(saving.runToState(E_BATTLE_STATE_WAIT_INPUT));
    Json::Value snapshot = saving.host.saves.back().snapshot;
    snapshot["128"] = Json::Value(Json::arrayValue);
    snapshot["129"] = Json::Value(Json::arrayValue);
    // The lists get different values, 2 to 6 and 1 to 5, so reading one in place of the other
    // would fail at each index.
    for (int i = 0; i < 5; ++i) {
        snapshot["128"].append(i + 2);
        snapshot["129"].append(i + 1);
    }
    Battle resumed(smallSetup());
    ASSERT_TRUE(resumed.flow.Restore(snapshot).ok);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(resumed.flow.blockLimit(i), i + 2);
        EXPECT_EQ(resumed.flow.specialBlockLimit(i), i + 1);
    }
    EXPECT_EQ(resumed.flow.blockLimit(5), -1) << "a fresh battle's value (off)";
    EXPECT_EQ(resumed.flow.specialBlockLimit(5), 0);
}

}  // namespace
