/*
 * Builds small stored fights and notes down what a replay of them would put on the screen, so that
 * tests can compare plain lists. A test fills a PlainPvpFight from member and record, hands it to
 * a PvpReplayFlow together with the recording presenter and a fixed random source, and calls Start
 * and then runToRest. The presenter's lists grow over the whole replay and are not cleared between
 * rounds, so each keeps the order of the calls.
 */
#pragma once
// A small fight and a presenter that records what the replay shows.

#include <string>
#include <utility>
#include <vector>

#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "game/zq/ui/battle/core/PvpFightData.h"
#include "game/zq/ui/battle/core/PvpReplayFlow.h"

namespace pvptest {

inline _ST_BATTLE_AVATAR member(std::int64_t unique, int cardId) {
    _ST_BATTLE_AVATAR m;
    m.avatar.uniqueNumber = unique;
    m.avatar.cardId = cardId;
    return m;
}

// The HP values are what each fighter has left after the action, not the damage; the damage shown
// is the difference from the record before. A defenderHP of 0 marks the blow that ends the round.
inline _ST_PVP_BATTLE_HISTORY record(int id, std::int64_t attacker, int attackerHP, std::int64_t defender, int defenderHP,
                                     std::string effect = "", int layout = 0) {
    _ST_PVP_BATTLE_HISTORY r;
    r.actionId = id;
    r.attackerUnique = attacker;
    r.attackerHP = attackerHP;
    r.defenderUnique = defender;
    r.defenderHP = defenderHP;
    r.effect = std::move(effect);
    r.skillIndex = layout;
    return r;
}

// Always the same draw: the attack variant is 1 + value % 3.
class FixedRandom final : public BattleRandom {
 public:
    // The default 0 gives variant 1 + 0 % 3 = 1, which is why the tests give a length to MyAttack1
    // and to no other variant.
    long value = 0;
    long next() override { return value; }
};

struct GaugeChange {
    bool mine;
    int hp;
};

// The calls that return a length pass on the base class's answer after recording, so the waits of
// the flow still follow the motion lengths a test sets.
class RecordingPvpPresenter : public NullBattlePresenter {
 public:
    std::vector<int> states;
    std::vector<PvpCutInShow> cutIns;
    std::vector<PvpSkillShow> skills;
    std::vector<std::pair<bool, std::vector<PvpPartSequence>>> plays;
    std::vector<GaugeChange> gauges;  // restarts, moves and the callbacks' gauge changes, in order
    std::vector<PvpCallbackRecord> callbacks;
    // Each pair is a slot and the slot whose place it takes. The side is not kept, so a test that
    // reads jumps or moves has to know whose card fell.
    std::vector<std::pair<int, int>> jumps;
    std::vector<std::pair<int, int>> moves;
    std::vector<PvpResultShow> results;
    std::vector<int> names;
    int stops = 0;

    void StateEntered(int id, int, int) override { states.push_back(id); }
    float PvpSkillEffect(const PvpSkillShow& show) override {
        skills.push_back(show);
        return NullBattlePresenter::PvpSkillEffect(show);
    }
    float PvpCutIn(const PvpCutInShow& show) override {
        cutIns.push_back(show);
        return NullBattlePresenter::PvpCutIn(show);
    }
    // Walks the callbacks at once, part by part and step by step, without waiting for motions. The
    // lists are therefore in order of parts, not of time: a later record's damage can stand before
    // an earlier record's gauge change.
    void PvpPlayParts(bool mine, int, const std::vector<PvpPartSequence>& parts) override {
        plays.emplace_back(mine, parts);
        for (const PvpPartSequence& part : parts) {
            for (const PvpPartStep& step : part.steps) {
                for (const PvpCallbackRecord& callback : step.callbacks) {
                    callbacks.push_back(callback);
                    if (callback.changesGauge()) gauges.push_back({callback.mine, callback.hp});
                }
            }
        }
    }
    void PvpGaugeRestart(bool mine, int to, int, int, bool, float, float) override { gauges.push_back({mine, to}); }
    void PvpGaugeMove(bool mine, int value, float, float) override { gauges.push_back({mine, value}); }
    void PvpSlotJump(bool, int slot, int to) override { jumps.emplace_back(slot, to); }
    void PvpSlotMoves(bool, const std::vector<std::pair<int, int>>& m, float) override {
        moves.insert(moves.end(), m.begin(), m.end());
    }
    void PvpFighterName(bool, int cardId) override { names.push_back(cardId); }
    void PvpResult(const PvpResultShow& show) override { results.push_back(show); }
    void PvpStopSlots() override { ++stops; }

    // The last gauge value shown for a side (-1: none).
    int lastGauge(bool mine) const {
        // Searches from the end, because both sides share one list and the newest entry may belong
        // to the other side.
        for (auto it = gauges.rbegin(); it != gauges.rend(); ++it) {
            if (it->mine == mine) return it->hp;
        }
        return -1;
    }
};

// Me: cards 101 (unique 11), 102 (12); the opponent: 201 (21), 202 (22). Member t-1 fights first.
inline PlainPvpFight twoOnTwo() {
    PlainPvpFight fight;
    fight.mine[0] = member(11, 101);
    fight.mine[1] = member(12, 102);
    fight.enemy[0] = member(21, 201);
    fight.enemy[1] = member(22, 202);
    return fight;
}

// Runs the replay frame by frame until it rests (or a bound of frames).
inline void runToRest(PvpReplayFlow& flow, float dt = 1.0f / 60.0f, int frames = 100000) {
    // The bound keeps a replay that never rests from hanging the test: 100000 frames of 1/60 s are
    // about 28 minutes of replay time.
    for (int i = 0; i < frames && !flow.stopped(); ++i) {
        // The waiting state alone is not the end, as the replay passes through it once more with a
        // next state recorded. It rests when no next state is left.
        if (flow.machine().CurrentId() == E_BATTLE_STATE_WAIT_ACTION && flow.machine().NextId() == 0) return;
        flow.FrameMove(dt);
    }
}

}  // namespace pvptest
