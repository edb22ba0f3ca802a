#pragma once
// What the no-guild screen does with the "slResult" of its two checks, the creation check
// ("guild_create_check") and the join check ("guild_join_check"): go on (the naming screen, the
// guild search), show a message (with the error sound; the level message formatted with the
// check's level limit; "strGuildAlreadyJoin" re-tagged so that its button reopens the no-guild
// screen, whose base-info refresh moves a member to the guild home), or nothing at all.

#include <cstdint>
#include <string>

namespace guildcheck {

enum class Check { Create, Join };

struct Answer {
    enum class Kind { Nothing, GoOn, Message };
    Kind kind = Kind::Nothing;
    // The message's string key (Message only).
    std::string key;
    // The key's format takes the check's level limit.
    bool withLevelLimit = false;
    // The id the message's button carries (105: it only closes).
    int buttonId = 105;
};

// The id of the message button that reopens the no-guild screen.
constexpr int kReopenNoGuildScreen = 107;

Answer answerOf(Check check, std::int64_t result);

}  // namespace guildcheck
