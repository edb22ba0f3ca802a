#pragma once
// A small battle for the flow's tests: a party of up to five, stages of plain enemies, the
// presenter that shows nothing (recording the states entered) and a host that keeps every save
// point's snapshot and digest. Frames run at 1/60 s; a drag is made whenever the battle waits for
// input with no window open, so a battle plays to its end without a script.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"

namespace battletest {

inline SkillMemberRecord member(int id, int element, int maxHP = 1500, int ap = 400) {
    SkillMemberRecord m;
    m.id = id;
    m.element = element;
    m.level = 10;
    m.maxHP = maxHP;
    m.AP = ap;
    m.DP = 50;
    m.RP = 150;
    m.AGP = 8;
    m.maxSkillTurn = 5;
    return m;
}

inline _ST_BATTLE_ENEMY enemy(int id, int element, int hp, int attack = 100, int turns = 2) {
    _ST_BATTLE_ENEMY e;
    e.enemyId = id;
    e.element = static_cast<std::int16_t>(element);
    e.level = 3;
    e.maxHP = hp;
    e.HP = hp;
    e.attack = attack;
    e.defence = 20;
    e.attackTurns = static_cast<std::uint8_t>(turns);
    return e;
}

inline BattleStageSetup stage(int kind, std::vector<_ST_BATTLE_ENEMY> enemies) {
    BattleStageSetup s;
    s.stage.boss = static_cast<std::uint8_t>(kind);
    s.stage.enemies = std::move(enemies);
    for (std::size_t i = 0; i < s.stage.enemies.size() && i < 5; ++i) {
        s.attackIntervals[i] = {s.stage.enemies[i].attackTurns, s.stage.enemies[i].attackTurns};
    }
    return s;
}

// Four members (slot 4 empty) and two stages: an ordinary one and a boss stage.
inline BattleSetup smallSetup() {
    BattleSetup setup;
    setup.mapId = 5;
    setup.zone = 1;
    for (int slot = 0; slot < 4; ++slot) setup.party[slot] = member(100 + slot, slot + 1);
    setup.stages.push_back(stage(0, {enemy(1, 1, 900), enemy(2, 2, 900)}));
    setup.stages.push_back(stage(1, {enemy(3, 4, 1500, 150, 2)}));
    setup.colourTables.push_back({30, 55, 75, 90, 100, 100});
    return setup;
}

class RecordingPresenter : public NullBattlePresenter {
 public:
    std::vector<int> states;
    std::vector<PuzzleHint> hintsShown;
    int hintsHidden = 0;
    void StateEntered(int id, int, int) override { states.push_back(id); }
    void ShowSolutionIndicator(const PuzzleHint& hint) override { hintsShown.push_back(hint); }
    void HideSolutionIndicator() override { ++hintsHidden; }
};

class RecordingHost : public BattleFlowHost {
 public:
    struct SavePoint {
        Json::Value snapshot;
        std::string digest;
        int state = 0;
    };
    std::vector<SavePoint> saves;
    int results = 0;
    int retries = 0;

    void SaveBattlePoint(BattleFlow& flow) override {
        saves.push_back({flow.Snapshot(), flow.Digest(), flow.GetCurrentBattleState()});
    }
    void callback_ResultBattle() override { ++results; }
    void ShowRetryPopup() override { ++retries; }
    int& skillUniqueCounter() override { return CSkillUnique::Instance(); }
    int& funcUniqueCounter() override { return CFuncUnique::Instance(); }
};

// One battle with its generator, presenter and host.
struct Battle {
    explicit Battle(const BattleSetup& setup, long seed = 7) : random(seed), flow(setup, random, presenter, host) {
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
    }

    EngineBattleRandom random;
    RecordingPresenter presenter;
    RecordingHost host;
    BattleFlow flow;

    // Makes a move when the battle waits for input: the hint's, else row 0 by one.
    void move() {
        const PuzzleHint hint = FindSolutionIndicator(flow.board().grid());
        if (hint.colour != 0 && flow.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn)) return;
        flow.DragBlock(0, 0, 0, 1);
    }

    bool over() const { return host.results > 0 || host.retries > 0; }

    // Frames until stop() holds (checked before each frame), the battle is over or the limit.
    bool runUntil(const std::function<bool()>& stop, int frameLimit = 200000) {
        for (int frame = 0; frame < frameLimit; ++frame) {
            if (stop()) return true;
            if (over()) return false;
            if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) move();
            flow.FrameMove(1.0f / 60.0f);
        }
        return stop();
    }
    bool runToEnd(int frameLimit = 2000000) {
        return runUntil([this] { return over(); }, frameLimit);
    }
    bool runToState(int id) {
        return runUntil([this, id] { return flow.CurrentStateId() == id; });
    }
};

}  // namespace battletest

using RecordingHostSave = battletest::RecordingHost::SavePoint;
