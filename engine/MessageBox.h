#pragma once
// The platform's message box. On a device it is a native alert over the game; the game never
// waits for it, so here showing one only records it: the box goes into a short in-memory history
// (for tests) and a "message_box" trace event carries its title and text. Showing never blocks.
//
// Thread: the GL thread (the trace event is emitted from the calling thread). The history is
// locked, so reading it from a test thread is safe.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct ShownMessageBox {
    std::string title;
    std::string text;
};

class MessageBox {
 public:
    // How many recent boxes the history keeps; older ones are dropped first.
    static constexpr std::size_t kHistoryLimit = 1000;

    static void show(const std::string& title, const std::string& text);

    // The boxes shown, oldest first, and a way to forget them (tests).
    static std::vector<ShownMessageBox> history();
    static void clearHistory();
};

}  // namespace engine
