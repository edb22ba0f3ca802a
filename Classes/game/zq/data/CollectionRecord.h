#pragma once
// _ST_COLLECTION: one card the player has met, in one of the profile's three collections
// (character, treasure and hidden cards, each keyed by card id). A plain value record.

#include <cstdint>

struct _ST_COLLECTION {
    // Kinds of an entry.
    static constexpr std::uint8_t kSeen = 2;
    static constexpr std::uint8_t kObtained = 3;

    std::int32_t cardId = 0;        // "slAvatarXmlUnique"
    std::uint8_t kind = 0;          // "ucType": kSeen or kObtained
    std::int64_t firstGetTime = 0;  // "dtFirstGet", seconds since the epoch
};
