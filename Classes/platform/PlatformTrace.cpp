/*
 * Turns a bridge's report of an answer or a refusal into one engine trace event with named fields,
 * leaving the wording to the caller.
 */
#include "platform/PlatformTrace.h"

#include "engine/Trace.h"

void platformAnswer(const char* bridge, const char* answer, bool delivered) {
    engine::trace::emit("platform_answer",
                        {{"bridge", bridge}, {"answer", answer}, {"delivered", delivered}});
}

void platformRefused(const char* bridge, const char* request, const char* reason) {
    engine::trace::emit("platform_refused", {{"bridge", bridge}, {"request", request}, {"reason", reason}});
}
