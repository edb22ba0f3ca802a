// zq-battle-sim: plays a puzzle battle headless, with the presenter that shows nothing, and
// prints what happens: one JSON line per state entered, one per turn, one per save point (with the
// digest of the whole battle), then the result line.
//
//   zq-battle-sim [--setup FILE | --map ID] [--seed N] [--moves "r2:1>3;c4:0>2"] [--autoplay]
//                 [--max-turns N] [--save-after N FILE] [--resume FILE] [--samples DIR]
//   zq-battle-sim bench [--autoplay] [--samples DIR]
//   zq-battle-sim --pvp FILE
//
// --setup reads a set-up file (BattleSetupJson.h); --map plays the sample set-up of a map
// (DIR/battle-map-ID.json); with neither the first sample map is played. --moves gives the
// player's moves, one a turn: "rR:C>C2" drags the block of row R from column C to column C2, "cC:R>R2"
// the block of column C from row R to row R2; once they run out each turn plays the idle hint's
// move (or turns row 0 by one); before a move, a strategy card the points pay is played (not under
// --autoplay, which plays no card). --autoplay lets the battle play itself. --save-after N FILE writes
// the snapshot file at the first save point from turn N on (N 0: the set-up's save point);
// --resume FILE continues the battle of such a file and first prints the digest of what it
// restored; the battle plays on as saved, auto-play as the snapshot kept it. The last line is
// "WIN <from>-><to>", "LOSE <from>-><to>" or "UNFINISHED ...".
// A tutorial battle (--map 50001) is played as its script asks: each popup's next button pressed,
// the permitted move dragged; its popups, hints, arrows and boxes print as "tutorial" lines.
//
// bench plays 1,000 seeded battles, the sample maps in turn, and prints their count, the time, the
// battles a second, the win rate (with --autoplay: of the auto-play planner) and a signature (a
// hash of all their traces): a change that alters no behaviour keeps the signature.
//
// --pvp FILE replays a stored PVP fight (an enter reply whose "motions" object gives the motion
// lengths) headless: one line per state entered with its wait, one per gauge value shown, and
// the result line; the same file always prints the same lines.
//
// Exit status 0 after a battle or a bench, 1 for a set-up or snapshot that is refused (with the
// reason), 2 for a usage error.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/AtomicFile.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "zq_battle_sim_pvp.h"

#ifndef ZQ_BATTLE_SAMPLES_DIR
#define ZQ_BATTLE_SAMPLES_DIR "tools/samples"
#endif

namespace {

// The bench's maps: plain battles, the ranking zone (7) and a battle of skills (9).
const int kSampleMaps[] = {5, 6, 7, 9};
constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames one turn may take before the run is given up (a battle that cannot move on).
constexpr long kFramesPerTurnLimit = 100000;

struct Move {
    int row = 0;
    int column = 0;
    int toRow = 0;
    int toColumn = 0;
};

std::optional<std::vector<Move>> parseMoves(const std::string& text, std::string& why) {
    std::vector<Move> moves;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ';')) {
        if (item.empty()) continue;
        char axis = 0;
        int line = 0, from = 0, to = 0;
        char colon = 0, arrow = 0;
        std::istringstream in(item);
        if (!(in >> axis >> line >> colon >> from >> arrow >> to) || colon != ':' || arrow != '>' ||
            (axis != 'r' && axis != 'c') || !in.eof()) {
            why = "a move is not rR:C>C or cC:R>R: \"" + item + "\"";
            return std::nullopt;
        }
        Move move;
        if (axis == 'r') {
            move = {line, from, line, to};
        } else {
            move = {from, line, to, line};
        }
        if (!puzzle::onBoard(move.row, move.column) || !puzzle::onBoard(move.toRow, move.toColumn) ||
            (move.row == move.toRow && move.column == move.toColumn)) {
            why = "a move leaves the board or goes nowhere: \"" + item + "\"";
            return std::nullopt;
        }
        moves.push_back(move);
    }
    return moves;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// Records the states and prints the lines a person would follow the battle by.
class TracePresenter final : public NullBattlePresenter {
 public:
    explicit TracePresenter(bool print) : print_(print) {}

    BattleFlow* flow = nullptr;
    std::vector<int> states;
    std::uint64_t signature = 1469598103934665603ull;

    void StateEntered(int id, int turn, int stageIndex) override {
        states.push_back(id);
        mix(static_cast<std::uint64_t>(id));
        if (flow && id == E_BATTLE_STATE_WAIT_INPUT) {
            mix(static_cast<std::uint64_t>(flow->partyHP()));
            for (int slot = 0; slot < flow->skill().GetEnemyCount(); ++slot) {
                mix(static_cast<std::uint64_t>(flow->skill().GetEnemyAttribute(slot)->HP));
            }
        }
        if (!print_) return;
        std::cout << "{\"state\":" << id << ",\"turn\":" << turn << ",\"stage\":" << stageIndex << "}\n";
        if (flow && id == E_BATTLE_STATE_WAIT_INPUT) {
            Json::Value line(Json::objectValue);
            line["turn"] = turn;
            line["hp"] = flow->partyHP();
            Json::Value enemies(Json::arrayValue);
            for (int slot = 0; slot < flow->skill().GetEnemyCount(); ++slot) {
                enemies.append(flow->skill().GetEnemyAttribute(slot)->HP);
            }
            line["enemies"] = enemies;
            std::cout << compact(line) << "\n";
        }
    }

    // Skills as they fire: the cut-ins, then each function with its targets and the HP after it.
    float StartLeaderSkillEffect(float, int slot, int skillId, bool bond) override {
        skillLine(bond ? "leader (after the bond)" : "leader", slot, skillId);
        return 0.0f;
    }
    float StartNormalSkillEffect(float, int slot, int skillId) override {
        skillLine("active", slot, skillId);
        return 0.0f;
    }
    float StartSecretPlanSkillEffect(float, int cardId) override {
        skillLine("strategy card", -1, cardId);
        return 0.0f;
    }
    float EnemySkillBanner(int slot, int skillId, float) override {
        skillLine("enemy", slot, skillId);
        return 0.0f;
    }
    float StartMapSkillEffect(float, int skillId) override {
        skillLine("stage", -1, skillId);
        return 0.0f;
    }
    void SkillFunctionPlayed(const _ST_SKILL_FUNC& function, const _ST_TARGET_LIST& targets, float) override {
        if (!print_ || !flow) return;
        Json::Value line(Json::objectValue);
        line["skill"] = function.skillId;
        line["function"] = std::string(skillFunctionTypeName(function.functionType));
        line["owner"] = (function.enemy ? "enemy " : "member ") + std::to_string(function.ownerSlot);
        Json::Value team(Json::arrayValue);
        for (int slot : targets.myTeam) team.append(slot);
        Json::Value enemies(Json::arrayValue);
        for (int slot : targets.enemies) enemies.append(slot);
        line["team_targets"] = team;
        line["enemy_targets"] = enemies;
        line["hp"] = flow->partyHP();
        Json::Value enemyHP(Json::arrayValue);
        for (int slot = 0; slot < flow->skill().GetEnemyCount(); ++slot) {
            enemyHP.append(flow->skill().GetEnemyAttribute(slot)->HP);
        }
        line["enemy_hp"] = enemyHP;
        std::cout << compact(line) << "\n";
    }
    // A fall of several clusters at once, with the damage rate it gave.
    float ShowMultiClear(const MultiClearStep& step, int clusters, bool, float multiplier) override {
        mix(static_cast<std::uint64_t>(clusters));
        if (!print_) return 0.0f;
        Json::Value line(Json::objectValue);
        line["multi_clear"] = clusters;
        line["effect"] = step.effect ? step.effect : "";
        line["multiplier"] = multiplier;
        std::cout << compact(line) << "\n";
        return 0.0f;
    }

    // The tutorial's script, as the player would see it.
    void ShowTutorialPopup(int tutorial, int page, bool showNext) override {
        tutorialLine("popup", "Tutorial" + std::to_string(tutorial) + "_BATTLE" + std::to_string(page) +
                                  (showNext ? "" : " (no next button)"));
    }
    void SetTutorialNextButton(int id) override { tutorialLine("next_button", std::to_string(id)); }
    void CloseTutorialPopup() override { tutorialLine("close", ""); }
    void ShowTutorialArrow(int target) override { tutorialLine("arrow", std::to_string(target)); }
    void HideTutorialArrow() override { tutorialLine("arrow_hidden", ""); }
    void ShowTutorialBox(int kind) override { tutorialLine("box", std::to_string(kind)); }
    void RemoveTutorialBox() override { tutorialLine("box_removed", ""); }
    void ShowSolutionIndicator(const PuzzleHint& h) override {
        tutorialLine("hint", std::to_string(h.fromRow) + "," + std::to_string(h.fromColumn) + ">" +
                                 std::to_string(h.toRow) + "," + std::to_string(h.toColumn));
    }

    void skillLine(const char* what, int slot, int skillId) {
        mix(static_cast<std::uint64_t>(skillId));
        if (!print_) return;
        Json::Value line(Json::objectValue);
        line["skill_fired"] = what;
        line["slot"] = slot;
        line["id"] = skillId;
        std::cout << compact(line) << "\n";
    }

    void mix(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            signature ^= (value >> (8 * i)) & 0xff;
            signature *= 1099511628211ull;
        }
    }

 private:
    void tutorialLine(const char* what, const std::string& value) {
        if (!print_) return;
        Json::Value line(Json::objectValue);
        line["tutorial"] = what;
        if (!value.empty()) line["value"] = value;
        std::cout << compact(line) << "\n";
    }

    bool print_;
};

class SimHost final : public BattleFlowHost {
 public:
    SimHost(bool print, const BattleSetup& setup) : print_(print), setup_(setup) {}

    int saveAfter = -1;
    std::string saveFile;
    bool saved = false;
    bool saveFailed = false;
    int savePoints = 0;

    void SaveBattlePoint(BattleFlow& flow) override {
        const int point = savePoints++;
        if (!print_ && saveAfter < 0) return;
        const Json::Value snapshot = flow.Snapshot();
        const std::string digest = flow.Digest();
        if (print_) {
            std::cout << "{\"save\":" << point << ",\"state\":" << flow.GetCurrentBattleState()
                      << ",\"turn\":" << flow.turn() << ",\"digest\":\"" << digest << "\"}\n";
        }
        if (saveAfter >= 0 && !saved && flow.turn() >= saveAfter) {
            Json::Value file(Json::objectValue);
            file["setup"] = BattleSetupJson::write(setup_);
            file["S"] = BattleSnapshot::encode(snapshot);
            file["digest"] = digest;
            const engine::Status status = engine::AtomicFile::write(saveFile, compact(file) + "\n");
            saved = true;
            saveFailed = !status.ok();
            if (print_) {
                std::cout << "{\"saved\":\"" << saveFile << "\",\"ok\":" << (status.ok() ? "true" : "false")
                          << "}\n";
            }
        }
    }
    void callback_ResultBattle() override {}
    void ShowRetryPopup() override {}
    int& skillUniqueCounter() override { return CSkillUnique::Instance(); }
    int& funcUniqueCounter() override { return CFuncUnique::Instance(); }

 private:
    bool print_;
    const BattleSetup& setup_;
};

struct RunOptions {
    long seed = 1;
    std::vector<Move> moves;
    bool autoplay = false;
    int maxTurns = 200;
    int saveAfter = -1;
    std::string saveFile;
    bool print = true;
};

struct RunResult {
    std::string line;
    std::uint64_t signature = 0;
    bool won = false;
    bool finished = false;
};

// A tutorial battle is played as its script asks: every next button pressed, the permitted
// move dragged, and what a step waits for (the skill, the target, the strategy card) done. True
// when the tutorial took the turn's input.
bool playTutorial(BattleFlow& flow, bool print) {
    if (!flow.tutorialBattle()) return false;
    auto say = [print](const char* what, int value) {
        if (print) std::cout << "{\"tutorial\":\"" << what << "\",\"value\":\"" << value << "\"}\n";
    };
    for (int presses = 0; presses < 20 && flow.TutorialNextButton() != 0; ++presses) {
        say("press", flow.TutorialNextButton());
        flow.callback_TutorialPopup(1000 + flow.TutorialNextButton());
    }
    if (!flow.tutorialBattle()) return false;
    if (flow.TutorialTimerRunning() || flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT) return true;
    // The player's acts the steps wait for; the skill and the strategy card end in state 6 again.
    const int step = flow.tutorialStep();
    flow.TutorialSkillUsed();
    flow.TutorialStrategyCardUsed();
    if (flow.tutorialStep() != step) {
        say("acted_at_step", step);
        flow.callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);
        return true;
    }
    flow.TutorialTargetChosen();
    if (flow.tutorialStep() != step) {
        say("acted_at_step", step);
        return true;
    }
    const tutorial::PermittedMove& move = flow.permittedMove();
    if (!move.restricted()) return false;
    flow.DragBlock(move.fromRow, move.fromColumn, move.toRow, move.toColumn);
    return true;
}

// Plays the first strategy card the party holds whose Cost the points pay and whose skill can
// act now, as a player would before moving; its use is accepted at once (the simulator has no
// server). True when a card went to state 8.
bool playStrategyCard(BattleFlow& flow, const BattleSetup& setup, bool print) {
    if (flow.tutorialBattle()) return false;
    for (const auto& [cardId, count] : flow.skill().GetSecretPlanList()) {
        const BattleStrategyCard* row = setup.strategyCard(cardId);
        if (count < 1 || !row || flow.strategyPoints() < row->cost) continue;
        SecretPlanCardRecord card;
        card.cardId = cardId;
        card.cost = row->cost;
        card.skillId = row->skillId;
        for (const _ST_SKILL& skill : setup.skills)
            if (skill.id == row->skillId) card.skill = skill;
        if (card.skillId > 0 && flow.CheckSecretPlanSkill(card.skill).refusal != SkillRefusal::None) continue;
        const int left = flow.PaySecretPlanCard(card);
        if (print) {
            Json::Value line(Json::objectValue);
            line["strategy_card"] = cardId;
            line["cost"] = card.cost;
            line["skill"] = card.skillId;
            line["points_left"] = left;
            std::cout << compact(line) << "\n";
        }
        flow.PlaySecretPlanCard(card);
        return true;
    }
    return false;
}

// Makes one move of the turn on a board waiting for input: the scripted one, else the idle
// hint's, else row 0 by one. True when a move window opened.
bool playTurn(BattleFlow& flow, const RunOptions& options, std::size_t& nextMove) {
    if (playTutorial(flow, options.print)) return false;
    if (nextMove < options.moves.size()) {
        const Move& m = options.moves[nextMove++];
        if (flow.DragBlock(m.row, m.column, m.toRow, m.toColumn) && flow.MoveWindowOpen()) return true;
    }
    const PuzzleHint hint = FindSolutionIndicator(flow.board().grid());
    if (hint.colour != 0 && flow.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn) &&
        flow.MoveWindowOpen()) {
        return true;
    }
    return flow.DragBlock(0, 0, 0, 1) && flow.MoveWindowOpen();
}

RunResult runBattle(const BattleSetup& setup, const RunOptions& options, const Json::Value* resume,
                    const std::string& resumeDigest, int& status) {
    RunResult result;
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    EngineBattleRandom random(options.seed);
    TracePresenter presenter(options.print);
    SimHost host(options.print, setup);
    host.saveAfter = options.saveAfter;
    host.saveFile = options.saveFile;
    BattleFlow flow(setup, random, presenter, host);
    presenter.flow = &flow;
    if (options.autoplay) flow.SetAutoPlay(true);

    if (resume) {
        const BattleResume restored = flow.Restore(*resume);
        if (!restored.ok) {
            std::cerr << "zq-battle-sim: the snapshot is refused: " << restored.reason << "\n";
            status = 1;
            return result;
        }
        const std::string digest = flow.Digest();
        // A file that carries the digest of the battle it saved must restore that battle.
        if (!resumeDigest.empty() && digest != resumeDigest) {
            std::cerr << "zq-battle-sim: the snapshot is refused: the restored battle's digest " << digest
                      << " is not the saved " << resumeDigest << "\n";
            status = 1;
            return result;
        }
        if (options.print) {
            std::cout << "{\"resumed\":true,\"state\":" << restored.enteredState << ",\"digest\":\"" << digest
                      << "\",\"saved_digest\":\"" << resumeDigest << "\"}\n";
        }
        // The battle goes on as saved, its play mode included (a tutorial turns auto-play off).
        flow.callback_StateMove(restored.enteredState);
    } else {
        flow.InitView();
    }

    std::size_t nextMove = 0;
    long framesThisTurn = 0;
    int lastTurn = flow.turn();
    while (!flow.ResultSent() && !flow.RetryShown()) {
        if (flow.turn() > options.maxTurns) break;
        if (flow.turn() != lastTurn) {
            lastTurn = flow.turn();
            framesThisTurn = 0;
        }
        if (++framesThisTurn > kFramesPerTurnLimit) break;
        if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen() && !flow.AutoPlayOn() &&
            !playStrategyCard(flow, setup, options.print)) {
            playTurn(flow, options, nextMove);
        }
        flow.FrameMove(static_cast<float>(kFrameSeconds));
    }

    const std::vector<int>& states = presenter.states;
    auto transition = [&](int from, int to) { return std::to_string(from) + "->" + std::to_string(to); };
    if (flow.ResultSent()) {
        result.won = true;
        result.finished = true;
        result.line = "WIN " + transition(E_BATTLE_STATE_RESULT_BATTLE, E_BATTLE_STATE_SEND_RESULT);
    } else if (flow.RetryShown()) {
        result.finished = true;
        result.line = "LOSE " + transition(E_BATTLE_STATE_FAIL_BATTLE, E_BATTLE_STATE_RETRY_POPUP);
    } else {
        result.line = "UNFINISHED at turn " + std::to_string(flow.turn()) + " in state " +
                      std::to_string(flow.CurrentStateId());
    }
    presenter.mix(result.won ? 1 : 2);
    result.signature = presenter.signature;
    if (options.print) {
        std::string trace;
        for (int id : states) trace += (trace.empty() ? "" : " ") + std::to_string(id);
        Json::Value line(Json::objectValue);
        line["result"] = result.won ? "win" : result.finished ? "lose" : "unfinished";
        line["turn"] = flow.turn();
        line["hp"] = flow.partyHP();
        if (flow.RankingZone()) line["score"] = flow.RankingTotal();
        line["trace"] = trace;
        std::cout << compact(line) << "\n" << result.line << "\n";
    }
    if (host.saveFailed) {
        std::cerr << "zq-battle-sim: the snapshot file could not be written: " << options.saveFile << "\n";
        status = 1;
    }
    return result;
}

constexpr const char* kUsage =
    "usage: zq-battle-sim [--setup FILE | --map ID] [--seed N] [--moves LIST] [--autoplay]\n"
    "                     [--max-turns N] [--save-after N FILE] [--resume FILE] [--samples DIR]\n"
    "       zq-battle-sim bench [--autoplay] [--samples DIR]\n"
    "       zq-battle-sim --pvp FILE   (a stored PVP fight replayed headless)\n"
    "       zq-battle-sim --help\n";

int usage(const std::string& why) {
    std::cerr << "zq-battle-sim: " << why << "\n" << kUsage;
    return 2;
}

bool parseNumber(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) return false;
    out = value;
    return true;
}

int bench(bool autoplay, const std::string& samples) {
    std::vector<BattleSetup> setups;
    for (int map : kSampleMaps) {
        std::string why;
        std::optional<BattleSetup> setup = BattleSetupJson::readFile(samples + "/battle-map-" + std::to_string(map) + ".json", why);
        if (!setup) {
            std::cerr << "zq-battle-sim: " << why << "\n";
            return 1;
        }
        setups.push_back(*setup);
    }
    constexpr int kBattles = 1000;
    std::uint64_t signature = 1469598103934665603ull;
    int battles = 0;
    int wins = 0;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBattles; ++i) {
        const BattleSetup& setup = setups[static_cast<std::size_t>(i) % setups.size()];
        RunOptions options;
        options.seed = 1 + i / static_cast<int>(setups.size());
        options.autoplay = autoplay;
        options.print = false;
        const RunResult result = runBattle(setup, options, nullptr, "", status);
        for (int k = 0; k < 8; ++k) {
            signature ^= (result.signature >> (8 * k)) & 0xff;
            signature *= 1099511628211ull;
        }
        ++battles;
        if (result.won) ++wins;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Json::Value line(Json::objectValue);
    line["battles"] = battles;
    line["seconds"] = seconds;
    line["battles_per_second"] = seconds > 0.0 ? battles / seconds : 0.0;
    line["wins"] = wins;
    line["win_rate"] = static_cast<double>(wins) / battles;
    static const char kHex[] = "0123456789abcdef";
    std::string digits(16, '0');
    for (int i = 15; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = kHex[signature & 0xf];
        signature >>= 4;
    }
    line["signature"] = digits;
    if (autoplay) line["autoplay"] = true;
    std::cout << compact(line) << "\n";
    std::cout << "bench: " << battles << " battles in " << seconds << " s, signature " << digits << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    if (!args.empty() && args[0] == "--pvp") {
        if (args.size() != 2) return usage("--pvp takes one fight file");
        return playPvpFight(args[1]);
    }
    std::string samples = ZQ_BATTLE_SAMPLES_DIR;
    bool isBench = !args.empty() && args[0] == "bench";
    RunOptions options;
    std::string setupPath;
    long map = -1;
    std::string resumePath;
    for (std::size_t i = isBench ? 1 : 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--autoplay") {
            options.autoplay = true;
        } else if (a == "--samples") {
            if (!value(samples)) return usage("--samples needs a folder");
        } else if (isBench) {
            return usage("bench takes only --autoplay and --samples");
        } else if (a == "--setup") {
            if (!value(setupPath)) return usage("--setup needs a file");
        } else if (a == "--map") {
            if (!value(v) || !parseNumber(v, 0, 1000000000, map)) return usage("--map needs a map id");
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v, 0, 0x7fffffffL, n)) return usage("--seed needs a number");
            options.seed = n;
        } else if (a == "--moves") {
            if (!value(v)) return usage("--moves needs a list");
            std::string why;
            std::optional<std::vector<Move>> moves = parseMoves(v, why);
            if (!moves) return usage(why);
            options.moves = *moves;
        } else if (a == "--max-turns") {
            if (!value(v) || !parseNumber(v, 0, 100000, n)) return usage("--max-turns needs a number");
            options.maxTurns = static_cast<int>(n);
        } else if (a == "--save-after") {
            if (!value(v) || !parseNumber(v, 0, 100000, n) || !value(options.saveFile)) {
                return usage("--save-after needs a turn and a file");
            }
            options.saveAfter = static_cast<int>(n);
        } else if (a == "--resume") {
            if (!value(resumePath)) return usage("--resume needs a file");
        } else {
            return usage("unknown option " + a);
        }
    }
    if (isBench) return bench(options.autoplay, samples);
    if (!setupPath.empty() && map >= 0) return usage("--setup and --map exclude each other");

    std::string why;
    std::optional<BattleSetup> setup;
    Json::Value running;
    std::string savedDigest;
    if (!resumePath.empty()) {
        std::optional<Json::Value> file = BattleSetupJson::readJsonFile(resumePath, why);
        if (!file || !file->isObject()) {
            std::cerr << "zq-battle-sim: the snapshot file is refused: " << (why.empty() ? "not an object" : why) << "\n";
            return 1;
        }
        std::string reason;
        setup = BattleSetupJson::read((*file)["setup"], &reason);
        if (!setup) {
            std::cerr << "zq-battle-sim: the snapshot file's set-up is refused: " << reason << "\n";
            return 1;
        }
        const Json::Value& stored = (*file)["S"];
        std::optional<Json::Value> decoded =
            stored.isString() ? BattleSnapshot::decode(stored.asString(), &reason) : std::nullopt;
        if (!decoded) {
            std::cerr << "zq-battle-sim: the snapshot is refused: "
                      << (stored.isString() ? reason : std::string("no \"S\"")) << "\n";
            return 1;
        }
        running = *decoded;
        if ((*file)["digest"].isString()) savedDigest = (*file)["digest"].asString();
    } else {
        const std::string path = !setupPath.empty()
                                     ? setupPath
                                     : samples + "/battle-map-" + std::to_string(map >= 0 ? map : kSampleMaps[0]) +
                                           ".json";
        setup = BattleSetupJson::readFile(path, why);
        if (!setup) {
            std::cerr << "zq-battle-sim: the set-up is refused: " << why << "\n";
            return 1;
        }
    }
    int status = 0;
    runBattle(*setup, options, resumePath.empty() ? nullptr : &running, savedDigest, status);
    return status;
}
