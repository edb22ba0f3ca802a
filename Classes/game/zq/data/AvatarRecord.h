#pragma once
// _ST_AVATAR: one card the player owns, as the server's card lists report it. A plain value
// record copied everywhere (party editing, battle set-up, card popups). A new record is all zero.

#include <cstdint>

struct _ST_AVATAR {
    // "sl64AvatarUniqueNumber" (sent as text by the server).
    std::int64_t uniqueNumber = 0;
    // "slAvatarXmlUnique": the card's id in the card table.
    std::int32_t cardId = 0;
    // "slAvatarExp".
    std::int32_t exp = 0;
    // "ucAvatarLeader".
    std::uint8_t leader = 0;
    // Slot + 1 in PVE decks 1..3 ("ucAvatarParty", "ucAvatarParty2", "ucAvatarParty3") and PVP
    // decks 1..3 ("ucPVPAvatarParty", ...); 0 = not in that deck.
    std::uint8_t pveParty[3] = {0, 0, 0};
    std::uint8_t pvpParty[3] = {0, 0, 0};
    // Set to 0 by the loaders; nothing reads them yet.
    std::uint8_t flags[2] = {0, 0};
    // "ucOverLevelAvatar" and "ucOverLevelSkill".
    std::uint8_t overLevel = 0;
    std::uint8_t overSkill = 0;
    // The low byte of the card table's element of this card.
    std::uint8_t element = 0;

    // True when the card sits in any of the six decks (the leader flag does not count): such a
    // card cannot be fed to another, sold or given up by any card picker.
    bool checkAllDeck() const {
        for (int i = 0; i < 3; ++i)
            if (pveParty[i] != 0 || pvpParty[i] != 0) return true;
        return false;
    }
};
