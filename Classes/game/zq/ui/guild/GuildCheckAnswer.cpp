/*
 * Maps a check and its result number to an Answer that the caller carries out, without showing or
 * sending anything itself. Numbers that the switch does not list for the given check give the
 * default Answer, which is Nothing.
 */
#include "game/zq/ui/guild/GuildCheckAnswer.h"

namespace guildcheck {

namespace {

Answer message(const char* key, bool withLevelLimit = false, int buttonId = 105) {
    Answer answer;
    answer.kind = Answer::Kind::Message;
    answer.key = key;
    answer.withLevelLimit = withLevelLimit;
    answer.buttonId = buttonId;
    return answer;
}

}  // namespace

Answer answerOf(Check check, std::int64_t result) {
    const bool create = check == Check::Create;
    switch (result) {
        case 1: {
            Answer answer;
            answer.kind = Answer::Kind::GoOn;
            return answer;
        }
        case 10012:
            return message(create ? "strGuildCreateError24Hour" : "strGuildJoinError24Hour");
        case 10002:
            return message(create ? "strGuildCreateError" : "strGuildJoinError", true);
        case 10003:
            return create ? message("strUseRazideRadeError") : Answer{};
        case 10004:
            // The already-joined message has a different number in each check: 10004 for creation
            // and 10008 for joining. Either number in the other check gives Nothing.
            return create ? message("strGuildAlreadyJoin", false, kReopenNoGuildScreen) : Answer{};
        case 10008:
            return create ? Answer{} : message("strGuildAlreadyJoin", false, kReopenNoGuildScreen);
        default:
            return Answer{};
    }
}

}  // namespace guildcheck
