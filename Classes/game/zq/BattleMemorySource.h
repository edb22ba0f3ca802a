#pragma once
// What GameContext::SaveMemoryScene reads of a running puzzle battle. The battle layer implements
// it: it stores its own board and skill state into the backup object itself, and hands the context
// the remaining values in one record, which the context writes under their snapshot codes. GL
// thread only; the context keeps no reference to the source after the call.

#include <array>
#include <cstdint>
#include <vector>

struct BattleMemory {
    // The twelve score counters of the running battle in their field order.
    std::array<int, 12> scoreCounters{};

    struct Enemy {
        int currentHP = 0;
        int maxHP = 0;
        int secondAttackTurn = 0;  // an 8-bit value in the battle's records
    };
    // The enemies of the current stage, in stage order.
    std::vector<Enemy> enemies;

    int partyCurrentHP = 0;

    struct PartySlot {
        int member = 0;  // above 0 when the slot holds a member
        int hp = 0;
    };
    std::array<PartySlot, 5> party{};

    int currentStage = 0;
    int battleState = 0;
    int totalSecretPlan = 0;

    // Auto-play settings.
    bool autoPlay = false;
    bool autoPlayChosenByUser = false;
    int autoPlayLevel = 0;
    bool autoPlayUsesSkills = false;
    int autoPlayHPThreshold = 0;

    // Values the battle layer takes back on a resume, named by their snapshot codes.
    std::int32_t value163 = 0;
    std::int32_t value164 = 0;
    bool value153 = false;
    std::int32_t value154 = 0;
    std::uint16_t value155 = 0;  // unsigned, as the tutorial battle keeps its refill index
    std::int8_t value157 = 0;
    std::int8_t value158 = 0;
    std::int32_t value159 = 0;
    std::int32_t value160 = 0;
    std::int32_t value161 = 0;
    std::int32_t value162 = 0;
    // The six block limits and the six special-block limits, by colour.
    std::array<std::int32_t, 6> limitBlockSlots{};
    std::array<std::int32_t, 6> specialLimitBlockSlots{};
    // The daily-mission counters gathered in this battle.
    std::array<std::int32_t, 6> dailyMissionCounters{};
};

class BattleMemorySource {
 public:
    virtual ~BattleMemorySource() = default;

    // Stores the board into the backup object.
    virtual void SaveMemoryPuzzle() = 0;
    // Stores the skill and buff state into the backup object.
    virtual void SaveMemorySkillBuff() = 0;
    // The values the context writes itself.
    virtual BattleMemory collectBattleMemory() = 0;
};
