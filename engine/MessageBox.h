#pragma once
// The platform's message box. On a device it is a native alert over the game; the game never
// waits for it, so here showing one only records it: the box goes into a short in-memory history
// (for tests) and a "message_box" trace event carries its title and text. Showing never blocks.
//
// Thread: the GL thread (the trace event is emitted from the calling thread). The history is
// locked, so reading it from a test thread is safe.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/Callback.h"

namespace engine {

struct ShownMessageBox {
    std::string title;
    std::string text;
    std::string button;  // empty: the box has only the platform's own dismissal
};

class MessageBox {
 public:
    // How many recent boxes the history keeps; older ones are dropped first.
    static constexpr std::size_t kHistoryLimit = 1000;

    static void show(const std::string& title, const std::string& text);
    // A box with one button (the last box shown with a button replaces an earlier one that was
    // never pressed): the platform's plain alert, for an answer the game needs when its own popup
    // cannot be built (its layout missing). pressed runs once, when the button is pressed, and not
    // at all once its target is gone.
    static void showWithButton(const std::string& title, const std::string& text, const std::string& button,
                               Callback<void()> pressed);
    // The button of the box waiting for a press, if any.
    static std::optional<std::string> waitingButton();
    // Presses the waiting box's button (the platform's answer; tests and the host): the box goes
    // and its callback runs. False when no box waits. Traced as "message_box_pressed".
    static bool pressButton();

    // The boxes shown, oldest first, and a way to forget them (tests).
    static std::vector<ShownMessageBox> history();
    static void clearHistory();
};

}  // namespace engine
