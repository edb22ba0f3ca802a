#pragma once
// zq-host run --battle MAP: the puzzle battle of the sample set-up of one map, played as scene 4
// as the campaign leaves it after the dungeon is entered: the development servers run on
// loopback (with the run's --fault faults), the development world's sample player is signed in
// with its entry proof stored, and the won battle is reported to the game server, its reply
// applied and the main menu asked for. The built sample assets are copied into the run's writable
// folder with the language archive unpacked and the resource pack beside it, where the battle reads
// its layout, motion files, pictures, sounds and tables and keeps its game data; the strings are
// the game's own of the locale "en", and the battle generator is seeded with the run's seed, so
// a run with a seed and a script is the same every time. Every request the servers logged is
// traced as "devserver_request" (its fields in order, secret values masked) at the end
// of the frame, and each frame waits for the replies of its requests. Everything else is an
// ordinary run: the script, the trace, the screenshots and the frame limit. GL thread.

#include <string>

#include "host/Host.h"
#include "host/RunOptions.h"

namespace host {

// The sample set-up file of a map.
std::string battleSetupFile(int map);

// Runs the battle; exit status 1 with the reason when the set-up cannot be read.
RunResult runBattle(const RunOptions& options);

// When a battle scene stands whose flow has not been switched yet, turns its auto-play on (as
// its auto-play button would) and traces "battle_autoplay"; true when it did. Each layer is
// switched once: a battle the player switched off again stays off.
bool autoplayRunningBattle();

}  // namespace host
