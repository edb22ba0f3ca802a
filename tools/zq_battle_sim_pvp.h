#pragma once
#include <string>

// Replays the stored fight in path headless and prints its lines; the exit status (1: refused).
int playPvpFight(const std::string& path);
