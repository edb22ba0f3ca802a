#pragma once
// The cascade of a move, data side: the removal of the clusters a search found (runs in order,
// the squares they touch, the special blocks that go off and clear their lines outward), the new
// special blocks the runs leave, and the fall and refill of every column, repeated until a search
// finds no run. The battle's states run one step each; headless callers run whole cascades.
// Every step reports what it did, in order and with its time offsets, for the presentation to
// play and for tests and tools to read. GL thread only.

#include <string>
#include <vector>

#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"

enum class PuzzleRemovalCause {
    Run,        // a cell of a run
    Square,     // a cell of a marked square a run touched
    Explosion,  // a cell on the line of a special block that went off
};

// One block removed.
struct PuzzleBlockRemoval {
    int row = 0;
    int column = 0;
    int colour = 0;
    int kind = 0;  // a special kind here means the block went off
    float time = 0.0f;
    PuzzleRemovalCause cause = PuzzleRemovalCause::Run;
    bool outside = false;  // in no run of the solution: it sends one orb of its own
    // The square mark the block carried (its effect goes with it), -1 when none.
    int squareColumn = -1;
    int squareRow = -1;
};

// One run removed: what its orbs carry.
struct PuzzleRunRemoval {
    int cluster = 0;
    int run = 0;
    int colour = 0;       // the colour of the run's first cell
    int cells = 0;        // the run's length
    int squareBonus = 0;  // 2 for each marked square the run cleared whole inside the solution
    int orbLevel = 0;     // by combo count: 0 or 1 gives 0, 2 to 4 gives 1, 5 or more 2
    int sound = 0;        // 27 + cluster index, at most 35
    BoardPoint centre;    // ((low + high column) x 45 + 50, (low + high row) x 45 + 50)
    float start = 0.0f;
};

// One marked square a run cleared.
struct PuzzleSquareClear {
    _SQUARE_GRID key;
    int colour = 0;
    int cells = 0;              // its cells that went with it
    bool bonus = false;         // every one of them was in the solution
    float time = 0.0f;          // the latest end time when it went
};

// A special block a run left.
struct PuzzleSpecialPlacement {
    int row = 0;
    int column = 0;
    int colour = 0;
    int kind = 0;           // 0 when the colour's special-block limit was positive
    int requestedKind = 0;  // the kind the run makes
};

struct PuzzleFall {
    int column = 0;
    int fromRow = 0;
    int toRow = 0;
};

struct PuzzleRefill {
    int row = 0;
    int column = 0;
    int colour = 0;
    int rank = 0;  // among the column's new blocks, from 0: it enters at y = 500 + 90 x rank
};

// Everything one pass of the cascade did.
struct PuzzlePassReport {
    PuzzleSolution solution;
    int comboCountBefore = 0;
    std::vector<PuzzleBlockRemoval> removals;
    std::vector<PuzzleRunRemoval> runs;
    std::vector<PuzzleSquareClear> squares;
    std::vector<PuzzleSpecialPlacement> specials;
    std::vector<PuzzleFall> falls;
    std::vector<PuzzleRefill> refills;
    int outsideCells = 0;
    float removalEnd = 0.0f;  // the larger of the running start time and the latest end time
};

// What the cascade asks of the presentation and the attack. The defaults make a headless run:
// effects take no time and orb flights start the next run at once.
class PuzzleCascadeTiming {
 public:
    virtual ~PuzzleCascadeTiming() = default;
    // The length of the effect a special block plays before its lines go off.
    virtual float specialBlockDestroyLength(const _ST_PUZZLE_NODE& block);
    // A run was removed and its orbs fly: returns when the next run starts; may raise latestEnd.
    virtual float runRemoved(const PuzzleRunRemoval& run, float start, float& latestEnd);
    // A refused operation, as the battle's assertion line (source, function, message).
    virtual void assertion(const std::string& function, const std::string& message);
};

struct PuzzleCascadeOutcome {
    int passes = 0;        // passes that removed something
    bool settled = false;  // the last search found no run
};

class PuzzleCascade {
 public:
    static constexpr float kExplosionStep = 0.05f;  // seconds between a line's steps outward
    // Passes after which a cascade stops even when refills keep making runs; the next search
    // (the next move) clears what is left.
    static constexpr int kMaxPasses = 64;

    explicit PuzzleCascade(PuzzleBoard& board, PuzzleCascadeTiming* timing = nullptr);

    // Removes one block at t (a special block goes off first, its lines clearing outward);
    // latestEnd grows to the latest time anything was removed; a block in no run of the current
    // solution counts in outsideCells. A cell off the board is refused with an assertion line and
    // changes nothing; an empty cell removes nothing. Returns the time after the block went.
    float RemoveBlock(int row, int column, float t, float& latestEnd, bool squareFlag, int& outsideCells,
                      PuzzleRemovalCause cause = PuzzleRemovalCause::Run);
    // A special block going off: its kind is cleared first (so it goes off once), then its row
    // (kind 2), its column (kind 1) or both (kind 3) are cleared from the block outward, each
    // step that removed something 0.05 s after the one before. A special block on the line goes
    // off in turn on a timeline of its own (latestEnd takes its end; the line keeps its pace).
    // Returns the time after the last step.
    float ExplosionBomb(int row, int column, int kind, float t, float& latestEnd, int& outsideCells,
                        PuzzleRemovalCause selfCause = PuzzleRemovalCause::Explosion);

    // One pass's steps after a search (board.FindSolution): the clusters removed in order,
    // raising the combo count and multiplier; the special blocks placed; the columns settled.
    // Returns the removal's wait (the larger of the running start and the latest end).
    float RemoveSolutionBlocks(PuzzlePassReport& report);
    void ReplaceSpecialBlocks(PuzzlePassReport& report);
    void DropAndRefill(PuzzlePassReport& report);

    // One whole pass: a search and, when it found a cluster, the three steps. False when the
    // search found nothing (the cascade is over).
    bool RunPass(PuzzlePassReport& report);
    // Passes until a search finds no run, at most kMaxPasses; reports appended when given.
    PuzzleCascadeOutcome RunCascade(std::vector<PuzzlePassReport>* reports = nullptr);

 private:
    PuzzleBoard& board_;
    PuzzleCascadeTiming defaultTiming_;
    PuzzleCascadeTiming* timing_;
    PuzzlePassReport* report_ = nullptr;  // where removals are recorded while a step runs
};
