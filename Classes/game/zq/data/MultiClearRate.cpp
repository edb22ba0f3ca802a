/*
 * Picks a rate by clamped position: with five rates, steps 3 and n 4, last is 3 and entry 2 is
 * returned.
 */
#include "game/zq/data/MultiClearRate.h"

#include <algorithm>
#include <cstddef>

float MultiClearRateOf(const std::vector<float>& rates, int steps, int n) {
    if (n < 1) return 1.0f;
    if (rates.empty()) return 0.0f;
    // steps is raised to 1 before the cast, as a negative value would become a huge unsigned one.
    const std::size_t last = std::min(rates.size(), static_cast<std::size_t>(std::max(steps, 1)));
    const std::size_t at = std::min(static_cast<std::size_t>(n), last) - 1;
    return rates[at];
}
