/*
 * Turns the battle generator's state into decimal text in a JSON object and back. Writing leaves
 * the object untouched when the generator reports no position; restoring goes through the strict
 * reader first, so malformed text never reaches the generator.
 */
#include "game/zq/ui/battle/core/BattleRandomPosition.h"

#include <cstdint>

#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/ui/battle/core/BattleRandom.h"

namespace {

constexpr std::uint64_t kStates = std::uint64_t{1} << 48;

const std::string& key() {
    static const std::string code = std::to_string(E_BATTLE_DATA_RANDOM_POSITION);
    return code;
}

}  // namespace

void BattleRandomPosition::write(const BattleRandom& random, Json::Value& root) {
    const std::optional<std::uint64_t> position = random.position();
    if (!position) return;
    root[key()] = std::to_string(*position);
}

std::optional<std::uint64_t> BattleRandomPosition::read(const Json::Value& root, std::string* why) {
    // The object test comes first because JsonCpp's isMember is not meant for arrays or scalars. A
    // missing key leaves *why untouched, which separates an absent position from a malformed one.
    if (!root.isObject() || !root.isMember(key())) return std::nullopt;
    const Json::Value& value = root[key()];
    auto refuse = [why](const char* reason) -> std::optional<std::uint64_t> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!value.isString()) return refuse("the generator's position is no text");
    const std::string text = value.asString();
    // The largest state, 281474976710655, has 15 digits, so this cap also keeps the sum below from
    // overflowing 64 bits; 15-digit values from 281474976710656 up are refused after the loop.
    if (text.empty() || text.size() > 15) return refuse("the generator's position is no 48-bit number");
    std::uint64_t position = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return refuse("the generator's position is no decimal number");
        position = position * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (position >= kStates) return refuse("the generator's position is no 48-bit number");
    return position;
}

bool BattleRandomPosition::restore(const Json::Value& root, BattleRandom& random) {
    const std::optional<std::uint64_t> position = read(root);
    return position && random.moveTo(*position);
}
