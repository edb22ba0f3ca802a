#pragma once
// What the gate attack (GuildGateAttack) needs of the screen it runs on, the guild war's
// battlefield. The host outlives nothing: the attack holds the host's screen node weakly and
// calls the host only while that node lives, so a host is the screen itself or lives as long.
// GL thread only.

namespace engine {
class Node;
}

class GuildGateAttackHost {
 public:
    // The occupation effect the battlefield plays on its next battle info when the answer does not
    // name another: none, or a guild mate holding the attacked gate.
    enum PendingEffect : int { kNoEffect = 0, kGuildMateOccupies = 1 };

    virtual ~GuildGateAttackHost() = default;

    // The screen the attack's popups open on.
    virtual engine::Node* attackScreen() = 0;
    // The gate the player touched (1 and up).
    virtual int chosenGate() const = 0;
    // The PVP stamina an attack needs (the battle info's; 5 before one came).
    virtual int staminaNeed() const = 0;
    // The waiting popup and the battle info asked for again. A pending effect other than
    // kNoEffect also sets the returning flag, so the answer plays it.
    virtual void refreshBattleInfo(PendingEffect pending) = 0;
    // The screen is left for the replay: its 1 s countdown stops and its returning flag is set.
    virtual void stopCountdownForReplay() = 0;
};
