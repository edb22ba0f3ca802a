#pragma once
// The battle generator's position in a running snapshot (code E_BATTLE_DATA_RANDOM_POSITION, the
// 48-bit state as decimal text): written at every save point, taken back when the battle is
// restored, so that a resumed battle draws exactly what the uninterrupted one would have and a
// kill cannot re-roll the board. A snapshot without it (an older one) resumes with the generator
// as it stands, as before.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

class BattleRandom;

class BattleRandomPosition {
 public:
    // Puts random's position under its code in root; nothing when random cannot tell its own.
    static void write(const BattleRandom& random, Json::Value& root);
    // The position root holds: none when the key is absent; none, with *why said, when it is no
    // decimal 48-bit state.
    static std::optional<std::uint64_t> read(const Json::Value& root, std::string* why = nullptr);
    // Moves random to root's position. True when it moved; false, random unchanged, when root
    // holds none, a bad one, or random cannot move.
    static bool restore(const Json::Value& root, BattleRandom& random);
};
