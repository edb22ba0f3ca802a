#pragma once
// What the card widgets ask the game's card composer to draw: plain value records, passed and
// kept by value. Each has a key that tells two requests apart for the composer's cache.

#include <cstdint>
#include <string>

// A battle member's current stats, as a card popup shows them over the card's own.
struct BattleMemberStats {
    std::int32_t hp = 0;
    std::int32_t attack = 0;
    std::int32_t recovery = 0;
    std::int32_t agility = 0;
};

// One character card.
struct _ST_BAKE_CARD {
    std::int32_t cardId = 0;
    std::int32_t level = 0;
    std::int32_t experience = 0;
    std::uint8_t overLevel = 0;
    std::uint8_t overSkillLevel = 0;
    float scale = 1;
    bool front = true;        // false: the back (stats, skills, experience)
    bool plain = false;       // hides the level text, the top-level frame and the type picture
    bool showBonuses = false; // back only: the history-library bonus and the battle differences
    std::int32_t enemyId = 0; // an enemy's fixed stats; stat numbers hidden
    // The battle member's current stats, copied from its skill state so that a record kept for a
    // later re-bake never points at a member that has gone.
    bool hasBattleMember = false;
    std::int32_t memberHP = 0;
    std::int32_t memberAttack = 0;
    std::int32_t memberRecovery = 0;
    std::int32_t memberAgility = 0;

    // Copies the member's current HP, AP, RP and AGP; null clears them.
    void setBattleMember(const BattleMemberStats* member);
    std::string key() const;
};

// A strategy, treasure or material card.
struct _ST_BAKE_ITEMCARD {
    enum : std::int32_t { kMaterial = 0, kTreasure = 1, kStrategy = 2 };
    std::int32_t cardId = 0;
    std::int32_t kind = kMaterial;
    float scale = 1;
    std::string key() const;
};

// A shop item card.
struct _ST_BAKE_SHOP_ITEMCARD {
    std::int32_t giftType = 0;
    std::int32_t count = 0;
    float scale = 1;
    std::string key() const;
};
