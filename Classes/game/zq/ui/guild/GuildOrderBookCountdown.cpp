/*
 * Works out the seconds left until the next order book and turns them into the popup's line,
 * splitting them into hours, minutes and seconds on the way.
 */
#include "game/zq/ui/guild/GuildOrderBookCountdown.h"

#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"

namespace guildorderbook {

std::optional<std::int64_t> secondsToNext(std::int64_t now, std::int64_t lastUse, std::int64_t periodSeconds) {
    // This guard also keeps the division below from dividing by zero.
    if (periodSeconds <= 0 || lastUse > now) return std::nullopt;
    // The periods passed since the last use, plus the one running now.
    const std::int64_t k = (now - lastUse) / periodSeconds + 1;
    // With now 10000, last use 1000 and period 3600, k is 9000 / 3600 + 1 = 3, leaving 1000 +
    // 10800 - 10000 = 1800 seconds.
    return lastUse + k * periodSeconds - now;
}

Clock split(std::int64_t remain) {
    Clock clock;
    // Hours are not wrapped into days; 7325 gives 2 h, 2 min, 5 s.
    clock.hours = remain / 3600;
    clock.minutes = static_cast<int>((remain / 60) % 60);
    clock.seconds = static_cast<int>(remain % 60);
    return clock;
}

std::string text(std::int64_t remain) {
    const Clock clock = split(remain);
    const std::string parts =
        SafeFormat::format("%s %s %s", SafeFormat::format(screenkit::text("strHrText"), static_cast<int>(clock.hours)),
                           SafeFormat::format(screenkit::text("strMinText"), clock.minutes),
                           SafeFormat::format(screenkit::text("strSecText"), clock.seconds));
    return SafeFormat::format(screenkit::text("strGuildNextOrderBookObtainTime"), parts);
}

}  // namespace guildorderbook
