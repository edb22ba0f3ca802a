#pragma once
// The game's list of main-menu screens: installs the creator of every screen class the game has
// built into the screen table (MiddleDialogRegistry), one explicit call a screen, so the UI
// framework never names a screen. A class not listed here is shown by the placeholder. Called
// once when the game context is made. GL thread only.

void installScreens();
