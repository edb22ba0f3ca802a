#pragma once
// The replay's slice of the battle's presentation: what the replay of a server-decided PVP or
// guild-war fight shows (the ready effect, the card creation, the bond and leader skills, the
// round start, the next-card rotation, the cut-ins and special actions, the fighters' motions
// with their hit effects, damage numbers and gauges, and the result). The replay flow decides
// every motion name, delay and HP value; the presenter plays them and answers lengths. The
// contract of every step is BattlePresenter's: a motion that is missing shows nothing and takes no
// time (its length reads 0, or negative where a call says so).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/zq/data/BattleRecords.h"

// A bond (team) or leader skill's effect.
struct PvpSkillShow {
    bool leader = false;
    std::string motion;          // "ZQ_EFF_Skill_Leader_1" or "ZQ_EFF_Skill_Team_<n>"
    float delay = 0.0f;
    int skillId = 0;             // the skill whose name is shown
    bool paired = false;         // placed for a pair (bond over leader) or alone
    std::vector<int> cardIds;    // the pictures: a leader shows the first only
};

// A cut-in (ids 1 to 5 and 9) or a special action (11 to 999) at the head of a round.
struct PvpCutInShow {
    int actionId = 0;
    std::string file;            // the motion file
    std::string motion;
    // The arrangement: normal (child 1 shows my fighter, child 2 the opponent's) or reversed
    // (swapped, mirrored, the whole effect flipped horizontally).
    bool reversed = false;
    // A cut-in whose child 3 is mirrored in the reversed arrangement.
    bool mirrorChild3 = false;
    // A special action's picture layout (1, 2, 3, 5, 7; 0: the motion's own pictures) and its
    // further cards (child tag, card id), shown mirrored, also horizontally when I do not act.
    int pictureLayout = 0;
    bool iAct = false;
    std::vector<std::pair<int, int>> specialCards;
    _ST_BATTLE_AVATAR mine;
    _ST_BATTLE_AVATAR enemy;
};

// What fires at a callback point of a fighter's motion (or at once when the motion is missing).
enum class PvpCallbackKind {
    Hit,         // "ZQ_EFF_PVPCardHit" with the damage number
    Critical,    // "ZQ_EFF_PVPCardCritical" with the damage number
    Miss,        // "ZQ_EFF_PVPCardMiss"
    HitGauge,    // "ZQ_PVP_HitEFF" and the gauge to hp
    Death,       // "ZQ_PVP_DeathEFF" and the gauge to hp
    SelfEffect,  // the self effect's motion (when named) and the gauge to hp
};

struct PvpCallbackRecord {
    PvpCallbackKind kind = PvpCallbackKind::Hit;
    bool mine = false;           // the side whose card and gauge it concerns
    int damage = 0;              // Hit, Critical: the drop from the HP last queued (may be negative)
    int hp = 0;                  // HitGauge, Death, SelfEffect: the gauge's new value
    float duration = 0.0f;       // the gauge change's length
    std::string effect;          // SelfEffect: the motion shown on the root ("" none)
    int x = 0;                   // SelfEffect: its offset
    int y = 0;
    bool changesGauge() const {
        return kind == PvpCallbackKind::HitGauge || kind == PvpCallbackKind::Death ||
               kind == PvpCallbackKind::SelfEffect;
    }
};

// One motion of a card part and the callback records it carries. An empty motion (missing from
// the files or without a node for the part) plays nothing and takes no time; its records fire at
// once at that point of the sequence, so a gauge always ends where the records say.
struct PvpPartStep {
    std::string motion;
    float length = 0.0f;
    std::vector<PvpCallbackRecord> callbacks;
};

// The sequence of one card part of a fighting slot.
struct PvpPartSequence {
    int part = 0;
    std::vector<PvpPartStep> steps;
};

// What the result shows.
struct PvpResultShow {
    bool won = false;
    // The card shown in the result (my member that was fighting); card id 0: none.
    _ST_BATTLE_AVATAR card;
};

class BattlePvpPresenter {
 public:
    static constexpr const char* kPvpEffects = "ZQ/effect/ZQ_PVPEFF.xml";

    virtual ~BattlePvpPresenter() = default;

    // The length of node `node` of motion name in file (node -1: the motion's whole length);
    // negative when the file, the motion or the node is missing.
    virtual float PvpMotionLength(const std::string& file, const std::string& name, int node) = 0;
    // How many card parts a side's fighting slot has (the nodes its motions move).
    virtual int PvpCardParts(bool mine) = 0;
    // An effect of the PVP motion file started after delay on the root, centred; its length.
    virtual float PvpRootEffect(const std::string& name, float delay) = 0;
    // The opponent's waiting slot shows its card through the creation effect after delay (the
    // face fades in at its end); the effect's length.
    virtual float PvpCardCreate(int slot, int cardId, float delay) = 0;
    virtual float PvpSkillEffect(const PvpSkillShow& show) = 0;
    // Every part of a side's slot stops and runs node i of motion name after delay; the longest
    // part's length (0 when none got a motion).
    virtual float PvpSlotMotion(bool mine, int slot, const std::string& name, float delay) = 0;
    // The next-card rotation: the fallen slot jumps to where slot `to` stands; its fallen
    // overlays 201 and 202 fade in after their delays; slots move to other slots' places (all
    // targets read before any move) in duration seconds.
    virtual void PvpSlotJump(bool mine, int slot, int to) = 0;
    virtual void PvpFallenOverlay(bool mine, int slot, float delay201, float delay202) = 0;
    virtual void PvpSlotMoves(bool mine, const std::vector<std::pair<int, int>>& moves, float duration) = 0;
    // The fighting card's name over its gauge.
    virtual void PvpFighterName(bool mine, int cardId) = 0;
    // A gauge restarted from `from` to `to` with that maximum (with sound 9, or in 0.01 s without)
    // after delay, and a gauge moved to value (its maximum raised to it when above) after delay.
    virtual void PvpGaugeRestart(bool mine, int to, int from, int maximum, bool sound, float duration, float delay) = 0;
    virtual void PvpGaugeMove(bool mine, int value, float duration, float delay) = 0;
    // A cut-in or special action; its length (0 when its motion is missing: nothing shown).
    virtual float PvpCutIn(const PvpCutInShow& show) = 0;
    // Every part of a side's fighting slot stops; the parts with steps run them (the opponent's
    // with a final 0.1 s move back to its place).
    virtual void PvpPlayParts(bool mine, int slot, const std::vector<PvpPartSequence>& parts) = 0;
    // The end: the skip button hidden, the result effect and popup (its button inert for 1 s).
    virtual void PvpResult(const PvpResultShow& show) = 0;
    // The skip: every slot of both sides and its children stop.
    virtual void PvpStopSlots() = 0;
};
