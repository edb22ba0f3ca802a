#pragma once
// zq-host run --battle MAP: the puzzle battle of the sample set-up of one map, played as scene 4
// without servers or the game's start-up, as the campaign leaves it after the dungeon is entered.
// The built sample assets serve as the writable folder (the battle reads its layout, motion
// files, pictures and sounds there and writes nothing), the string table holds only the locale
// "en", and the battle generator is seeded with the run's seed, so a run with a seed and a
// script is the same every time. Everything else is an ordinary run: the script, the trace, the
// screenshots and the frame limit. GL thread.

#include <string>

#include "host/Host.h"
#include "host/RunOptions.h"

namespace host {

// The sample set-up file of a map.
std::string battleSetupFile(int map);

// Runs the battle; exit status 1 with the reason when the set-up cannot be read.
RunResult runBattle(const RunOptions& options);

}  // namespace host
