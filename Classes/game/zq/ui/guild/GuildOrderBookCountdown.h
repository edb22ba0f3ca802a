#pragma once
// The guild information popup's countdown to the next order book. A book recovers every period
// (the guild's recovery hours x 3600 s) counted from the last use: the next one comes at the first
// of lastUse + k x period (k = 1, 2, ...) that lies after now, found in closed form. A period of 0
// or less never brings a book, so there is no countdown; neither is there while the last use lies
// ahead of now (a device clock behind the server's): the popup's line stays as it was.

#include <cstdint>
#include <optional>
#include <string>

namespace guildorderbook {

// Seconds until the next book, in 1..period; none as described above.
std::optional<std::int64_t> secondsToNext(std::int64_t now, std::int64_t lastUse, std::int64_t periodSeconds);

// remain as whole hours, the minutes past them and the seconds past those.
struct Clock {
    std::int64_t hours = 0;
    int minutes = 0;
    int seconds = 0;
};
Clock split(std::int64_t remain);

// "strGuildNextOrderBookObtainTime" with "%s %s %s" of the hour, minute and second texts
// ("strHrText", "strMinText", "strSecText") of remain, each through the checked formatter.
std::string text(std::int64_t remain);

}  // namespace guildorderbook
