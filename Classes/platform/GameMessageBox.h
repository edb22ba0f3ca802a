#pragma once
// The game's way to show a platform message box (title and text; never blocks, the game goes on).
// Every box shows in the trace as "message_box" with its title and text. GL thread.

#include <string>

class GameMessageBox {
 public:
    static void show(const std::string& title, const std::string& text);
};
