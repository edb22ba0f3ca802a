// zq-board: the battle board on its own, for looking at fills, moves and cascades.
//
//   zq-board [--seed N] [--thresholds T1,T2,T3,T4,T5,T6] [--next-combo P0,P1,...] [--fill]
//            [--move "r2:1>5;c4:0>2"]... [--cascade] [--hint]
//
//   --seed N         seeds the battle generator once (default 1); the same seed prints the same
//                    boards on every run
//   --thresholds     the colour table's cumulative percents of colours 1..6 (default
//                    17,34,51,68,85,100)
//   --next-combo     the next-combo percents by combo count (default 0)
//   --fill           prints the board of the first fill
//   --move M         applies moves in order: "rR:A>B" turns row R so that column A lands on B,
//                    "cC:A>B" turns column C so that row A lands on B; ";" separates moves. With
//                    --cascade each move is followed by its cascade.
//   --cascade        runs the cascade (after the fill, or after each move), printing every pass:
//                    its clusters and runs, squares, blocks removed, special blocks, falls,
//                    refills and the board after it
//   --hint           prints the idle hint of the final board
//
// Boards print the top row (row 4) first; a cell is its colour digit (1 fire, 2 wind, 3 land,
// 4 water, 5 heal, 6 strategy, . empty) and its special kind: "|" column clear, "-" row clear,
// "+" cross clear. Exit status 0, or 2 with a message on a usage error.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/PuzzleBoard.h"
#include "game/zq/ui/battle/core/PuzzleCascade.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"

namespace {

// Drives a puzzle board from the command line and prints what happens to it. The arguments are
// parsed and checked completely before a board exists, so a malformed option produces a usage
// error and no board output. One seeded generator then serves the board, which is filled,
// optionally cascaded or moved, and finally searched for a hint. The steps share that one board,
// so each works on what the step before left behind. The print helpers only read the board and the
// cascade's reports.
struct Move {
    bool row = true;
    int index = 0;
    int from = 0;
    int to = 0;
    std::string text;
};

constexpr const char* kUsage =
    "usage: zq-board [--seed N] [--thresholds T1,...,T6] [--next-combo P0,P1,...] "
    "[--fill] [--move \"r2:1>5;c4:0>2\"]... [--cascade] [--hint]\n"
    "       zq-board --help\n";

// Returns the exit status so that main can report an error and leave in a single return statement.
int usage(const std::string& why) {
    std::fprintf(stderr, "zq-board: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Accepts a decimal number only if it uses up the whole text: "12" passes, while "12x", "12 " and
// an empty text give no value. Leading blanks and a sign are allowed, because strtol takes them.
std::optional<long> parseLong(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// Splits at commas and refuses the whole list if one item is bad. For "17,34" the first item is
// cut at position 2 and the second starts at 3, where no further comma is found and the loop ends.
std::optional<std::vector<int>> parseList(const std::string& text) {
    std::vector<int> values;
    size_t start = 0;
    // The bound includes text.size() so that the empty item after a trailing comma is still parsed
    // and refused; "1," is an error, not a list of one.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::optional<long> value = parseLong(item);
        // The limits keep the value well inside the range of int, so the cast below loses nothing.
        if (!value || *value < -1000000 || *value > 1000000) return std::nullopt;
        values.push_back(static_cast<int>(*value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

// "r2:1>5" or "c4:0>2".
std::optional<Move> parseMove(const std::string& text) {
    // For "r2:1>5" the colon is at 2 and the arrow at 4, which gives index "2", from "1" and to
    // "5". An omitted number, as in "r:1>5", becomes an empty piece that parseLong refuses.
    Move move;
    move.text = text;
    if (text.size() < 2 || (text[0] != 'r' && text[0] != 'c')) return std::nullopt;
    move.row = text[0] == 'r';
    const size_t colon = text.find(':');
    const size_t arrow = text.find('>');
    // With the arrow known to follow the colon, the unsigned length arrow - colon - 1 below cannot
    // wrap round.
    if (colon == std::string::npos || arrow == std::string::npos || arrow < colon) return std::nullopt;
    const std::optional<long> index = parseLong(text.substr(1, colon - 1));
    const std::optional<long> from = parseLong(text.substr(colon + 1, arrow - colon - 1));
    const std::optional<long> to = parseLong(text.substr(arrow + 1));
    if (!index || !from || !to) return std::nullopt;
    // A row move picks one of the rows and shifts along the columns; a column move is the reverse,
    // so the two limits swap. All three numbers are checked as long before they are narrowed to
    // int.
    const long lines = move.row ? puzzle::kRows : puzzle::kColumns;
    const long cells = move.row ? puzzle::kColumns : puzzle::kRows;
    if (*index < 0 || *index >= lines || *from < 0 || *from >= cells || *to < 0 || *to >= cells) return std::nullopt;
    move.index = static_cast<int>(*index);
    move.from = static_cast<int>(*from);
    move.to = static_cast<int>(*to);
    return move;
}

// The result is two characters wide for every cell, which keeps the columns in step. Colour 3 with
// kind 1 gives "3|", and a plain cell has a space in second place. The range checks also protect
// the index into kKinds.
std::string cellText(const _ST_PUZZLE_NODE& cell) {
    static const char kKinds[] = {' ', '|', '-', '+'};
    std::string text;
    text += cell.colour >= 1 && cell.colour <= 6 ? static_cast<char>('0' + cell.colour) : '.';
    text += cell.colour != 0 && cell.kind >= 0 && cell.kind <= 3 ? kKinds[cell.kind] : ' ';
    return text;
}

// Row 0 is the bottom of the board, so the rows are walked downwards from the highest. Blanks left
// at the end of a line by plain cells are trimmed.
void printBoard(const PuzzleGrid& grid, const char* indent) {
    for (int r = puzzle::kRows - 1; r >= 0; --r) {
        std::string line = indent;
        line += "r" + std::to_string(r) + " ";
        for (int c = 0; c < puzzle::kColumns; ++c) line += " " + cellText(grid.at(r, c));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
    std::printf("%s    ", indent);
    for (int c = 0; c < puzzle::kColumns; ++c) std::printf(" c%d", c);
    std::printf("\n");
}

// Seconds with two decimals.
std::string secondsText(float seconds) {
    // Rounding to whole hundredths before splitting lets the carry reach the seconds: 1.999
    // becomes 200 and prints as 2.00, not 1.100.
    const long hundredths = std::lround(static_cast<double>(seconds) * 100.0);
    std::string fraction = std::to_string(hundredths % 100);
    // Without the padding 1.05 seconds, which is 105 hundredths, would print as 1.5.
    if (fraction.size() < 2) fraction = "0" + fraction;
    return std::to_string(hundredths / 100) + "." + fraction;
}

// The switch has no default, so compilers that check enum switches can point out a cause added
// later; a value outside the enum falls through to "?".
const char* causeText(PuzzleRemovalCause cause) {
    switch (cause) {
        case PuzzleRemovalCause::Run: return "run";
        case PuzzleRemovalCause::Square: return "square";
        case PuzzleRemovalCause::Explosion: return "explosion";
    }
    return "?";
}

// The run must hold at least one cell, since the first and last are read unchecked. The span is
// taken from those two alone: a row run in row 2 from column 1 to 3 with colour 4 reads "row 2
// c1-3 colour 4 (3 cells)".
std::string runText(const _ST_REMOVE_GROUP& run) {
    const _ST_PUZZLE_NODE& first = run[0];
    const _ST_PUZZLE_NODE& last = run[run.size() - 1];
    std::string text;
    if (run.direction == E_NODE_DIRECTION_ROW)
        text = "row " + std::to_string(first.row) + " c" + std::to_string(first.column) + "-" +
               std::to_string(last.column);
    else
        text = "column " + std::to_string(first.column) + " r" + std::to_string(first.row) + "-" +
               std::to_string(last.row);
    text += " colour " + std::to_string(first.colour) + " (" + std::to_string(run.size()) + " cells)";
    // The special cell's position is printed only for a run with a non-zero kind.
    if (run.kind != 0)
        text += " kind " + std::to_string(run.kind) + " at (" + std::to_string(run.specialRow) + "," +
                std::to_string(run.specialColumn) + ")";
    return text;
}

void printPass(int number, const PuzzlePassReport& pass, const PuzzleBoard& board) {
    std::printf("pass %d: %d cluster%s, combo %d -> %d\n", number, pass.solution.clusterCount(),
                pass.solution.clusterCount() == 1 ? "" : "s", pass.comboCountBefore, board.comboCount);
    for (int k = 0; k < pass.solution.clusterCount(); ++k) {
        const PuzzleCluster cluster = pass.solution.cluster(k);
        std::printf("  cluster %d:\n", k);
        for (const _ST_REMOVE_GROUP& run : cluster) std::printf("    run %s\n", runText(run).c_str());
    }
    for (const PuzzleRunRemoval& run : pass.runs)
        std::printf("  run %d.%d: colour %d, %d cells, square bonus %d, orb level %d, sound %d\n", run.cluster,
                    run.run, run.colour, run.cells, run.squareBonus, run.orbLevel, run.sound);
    for (const PuzzleSquareClear& square : pass.squares)
        std::printf("  square (c%d,r%d) colour %d: %d cells%s\n", square.key.column, square.key.row, square.colour,
                    square.cells, square.bonus ? ", bonus" : "");
    std::string removed = "  removed:";
    for (const PuzzleBlockRemoval& removal : pass.removals) {
        removed += " (" + std::to_string(removal.row) + "," + std::to_string(removal.column) + ")";
        if (removal.cause != PuzzleRemovalCause::Run) removed += causeText(removal.cause);
        removed += "@" + secondsText(removal.time);
    }
    std::printf("%s\n  outside cells %d\n", removed.c_str(), pass.outsideCells);
    for (const PuzzleSpecialPlacement& special : pass.specials)
        std::printf("  special (%d,%d) colour %d kind %d%s\n", special.row, special.column, special.colour,
                    special.kind, special.kind != special.requestedKind ? " (limited)" : "");
    std::string falls = "  falls:";
    for (const PuzzleFall& fall : pass.falls)
        falls += " c" + std::to_string(fall.column) + " " + std::to_string(fall.fromRow) + ">" +
                 std::to_string(fall.toRow);
    std::printf("%s\n", falls.c_str());
    std::string refills = "  refills:";
    for (const PuzzleRefill& refill : pass.refills)
        refills += " (" + std::to_string(refill.row) + "," + std::to_string(refill.column) + ")=" +
                   std::to_string(refill.colour);
    std::printf("%s\n", refills.c_str());
    printBoard(board.grid(), "  ");
}

void runCascade(PuzzleBoard& board) {
    PuzzleCascade cascade(board);
    std::vector<PuzzlePassReport> passes;
    const PuzzleCascadeOutcome outcome = cascade.RunCascade(&passes);
    for (size_t i = 0; i < passes.size(); ++i) printPass(static_cast<int>(i + 1), passes[i], board);
    std::printf("cascade: %d pass%s, combo %d%s\n", outcome.passes, outcome.passes == 1 ? "" : "es", board.comboCount,
                outcome.settled ? "" : ", stopped at the pass limit");
}

}  // namespace

int main(int argc, char** argv) {
    long seed = 1;
    std::optional<std::vector<int>> thresholds;
    std::optional<std::vector<int>> nextCombo;
    bool fill = false, cascade = false, hint = false;
    std::vector<Move> moves;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and advances i, captured by reference, so
        // the main loop does not read it again as an option. Whatever follows is taken: in "--seed
        // --fill" the text "--fill" becomes the seed and is refused as a number.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string(argv[++i]);
        };
        if (arg == "--seed") {
            const std::optional<std::string> text = value("--seed");
            const std::optional<long> n = text ? parseLong(*text) : std::nullopt;
            if (!n) return usage("--seed needs a whole number");
            seed = *n;
        } else if (arg == "--thresholds") {
            const std::optional<std::string> text = value("--thresholds");
            thresholds = text ? parseList(*text) : std::nullopt;
            // The exact count matters because the board later receives only a bare pointer to
            // these values, without a length.
            if (!thresholds || thresholds->size() != 6) return usage("--thresholds needs six whole numbers");
        } else if (arg == "--next-combo") {
            const std::optional<std::string> text = value("--next-combo");
            nextCombo = text ? parseList(*text) : std::nullopt;
            if (!nextCombo) return usage("--next-combo needs whole numbers separated by commas");
        } else if (arg == "--move") {
            const std::optional<std::string> text = value("--move");
            if (!text) return usage("--move needs moves such as \"r2:1>5\"");
            size_t start = 0;
            while (start <= text->size()) {
                const size_t semicolon = text->find(';', start);
                const std::string item =
                    text->substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
                // Empty pieces are skipped, so a trailing ";" is harmless. Moves from repeated
                // --move options are appended in order, whereas a repeated --seed or table option
                // replaces the earlier value.
                if (!item.empty()) {
                    const std::optional<Move> move = parseMove(item);
                    if (!move) return usage("not a move on the board: \"" + item + "\" (rROW:FROM>TO or cCOLUMN:FROM>TO)");
                    moves.push_back(*move);
                }
                if (semicolon == std::string::npos) break;
                start = semicolon + 1;
            }
        } else if (arg == "--fill") {
            fill = true;
        } else if (arg == "--cascade") {
            cascade = true;
        } else if (arg == "--hint") {
            hint = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs("zq-board: the battle board on its own\n", stdout);
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return usage("unknown argument \"" + arg + "\"");
        }
    }
    // With no action requested, even if a seed or table was given, the first fill is shown. The
    // flag controls printing only; the board is filled in every case.
    if (!fill && !cascade && !hint && moves.empty()) fill = true;

    EngineBattleRandom random(seed);
    PuzzleBoard board(random);
    // Both tables are set before FillPuzzle so that they are in place for the first fill. The
    // thresholds are cumulative: with 17,34 at the front, colour 2 gets the 17 percent between
    // them.
    if (thresholds && !board.SetBlockRandomTable(thresholds->data()))
        return usage("thresholds must be 0..100, never fall among the non-zero ones, and not all be 0");
    if (nextCombo) board.settings().nextComboPercents = *nextCombo;

    const PuzzleFillOutcome filled = board.FillPuzzle();
    if (fill) {
        std::printf("seed %ld: first fill, %d removal round%s%s\n", seed, filled.rounds, filled.rounds == 1 ? "" : "s",
                    filled.settled ? "" : ", runs left (the table cannot avoid them)");
        board.FindSolution();
        printBoard(board.grid(), "");
        std::printf("squares: %d\n", board.squareMap().size());
    }
    if (cascade && moves.empty()) runCascade(board);
    for (const Move& move : moves) {
        // The arguments are row and column of the start, then row and column of the target.
        // "r2:1>5" becomes (2,1) to (2,5), and "c4:0>2" becomes (0,4) to (2,4). A move onto its
        // own cell is reported, but the board print and any cascade still follow.
        const PuzzleMoveResult result = move.row ? board.MovePuzzleArray(move.index, move.from, move.index, move.to)
                                                 : board.MovePuzzleArray(move.from, move.index, move.to, move.index);
        std::printf("move %s%s\n", move.text.c_str(), result == PuzzleMoveResult::SameCell ? ": nothing moves" : "");
        printBoard(board.grid(), "");
        if (cascade) {
            // Done only when a cascade follows; without --cascade the next move is applied
            // straight after this one.
            board.ResetMove();
            runCascade(board);
        }
    }
    if (hint) {
        // The search sees the board after all moves and cascades. Real colours start at 1, so
        // colour 0 can stand for no hint.
        const PuzzleHint found = FindSolutionIndicator(board.grid());
        if (found.colour == 0)
            std::printf("hint: none\n");
        else
            std::printf("hint: colour %d from (%d,%d) to (%d,%d)\n", found.colour, found.fromRow, found.fromColumn,
                        found.toRow, found.toColumn);
    }
    return 0;
}
