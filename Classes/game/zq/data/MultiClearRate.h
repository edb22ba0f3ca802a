#pragma once
// The damage rate of n clusters cleared in one fall: the battle settings' rate list holds the
// rates of 1 to steps clusters (entry n - 1). Shared by the battle settings and the battle core so
// that the rule is decided once.

#include <vector>

// 1.0 for n below 1; otherwise entry n - 1, the last step's entry for n above steps (or above the
// list's length); 0 for an empty list. A steps value below 1 counts as 1.
float MultiClearRateOf(const std::vector<float>& rates, int steps, int n);
