#pragma once
// Points the UI framework's hooks into the game (manager/UiGameHooks.h). GameContext calls it
// when it is made. GL thread only.

void installUiGameHooks();
