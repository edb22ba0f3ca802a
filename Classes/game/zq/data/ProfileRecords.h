#pragma once
// Small records of the player's profile (ZQUserCommonData): the mailbox counts and notices, one
// treasure card's state, and the held hidden strategy cards of one id. Plain values.

#include <cstdint>
#include <string>
#include <vector>

// The mailbox counts and the notices the home screen cycles through; cleared together.
struct _ST_MESSAGENOTI {
    std::int32_t giftCount = 0;
    std::int32_t messageCount = 0;
    std::int32_t friendNewsCount = 0;
    std::int32_t inviteCount = 0;
    std::int32_t guildInviteCount = 0;
    std::vector<std::string> activityMessages;
    std::vector<std::string> adminPriorityMessages;
    std::vector<std::string> adminMessages;
    // Positions of the next activity and admin message to show.
    std::uint8_t activityCursor = 0;
    std::uint8_t adminCursor = 0;
};

// One treasure card's state ("treasurecard" of the player-info and sync replies). Held in 32
// bits: a making longer than 32767 s must not read as negative.
struct _ST_TREASURECARD {
    std::int32_t usingShieldItemCount = 0;  // "ssShieldItem"
    std::int32_t coolTime = 0;              // "Second": seconds
    std::int32_t onEnchant = 0;             // "ssCoolTimeH"
    std::int64_t endTime = 0;               // device time when the cool time ends
};

// The held hidden strategy cards of one card id.
struct _ST_SECRET_PLAN {
    std::vector<std::int64_t> uniqueNumbers;  // in the order the cards were listed
    std::int32_t count = 0;
};
