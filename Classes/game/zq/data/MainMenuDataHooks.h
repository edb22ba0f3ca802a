#pragma once
// The calls the game data makes into the main menu: offering the debug report of the last server
// answer, refreshing the bottom bar's badges and redrawing the social badge. The main menu scene
// implements this interface beside its scene class; the game data finds the running scene through
// GameContext and asks it only when that scene is one (a cross-cast at run time), so in the
// battle, the replays or the start scene these calls do nothing.
//
// GL thread only.

class MainMenuDataHooks {
 public:
    virtual ~MainMenuDataHooks() = default;

    // Offers the debug report of the last server answer (the main menu layer's sendDebugData).
    virtual void sendDebugData() = 0;
    // Refreshes the bottom bar's badges (UpdateMainMenuBottomData).
    virtual void UpdateMainMenuBottomData() = 0;
    // Redraws the social badge (UpdateMainMenuSocialCount).
    virtual void UpdateMainMenuSocialCount() = 0;
};
