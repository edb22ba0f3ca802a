/*
 * Stores each box in one mutex-guarded, process-wide record and emits a trace event for it. Beside
 * the history there is a single waiting slot, made of a button and its callback: showWithButton
 * fills it, and pressButton empties it before running the callback. Trace events are emitted after
 * the mutex is released.
 */
#include "engine/MessageBox.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/Trace.h"

namespace engine {

namespace {

struct Shown {
    std::mutex mutex;
    std::deque<ShownMessageBox> boxes;
    std::optional<std::string> waitingButton;
    Callback<void()> pressed;
};

Shown& shownBoxes() {
    static Shown s;
    return s;
}

}  // namespace

namespace {

void record(ShownMessageBox box) {
    Shown& s = shownBoxes();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.boxes.push_back(std::move(box));
    while (s.boxes.size() > MessageBox::kHistoryLimit) s.boxes.pop_front();
}

}  // namespace

void MessageBox::show(const std::string& title, const std::string& text) {
    record(ShownMessageBox{title, text, {}});
    trace::emit("message_box", {{"title", title}, {"text", text}});
}

void MessageBox::showWithButton(const std::string& title, const std::string& text, const std::string& button,
                                Callback<void()> pressed) {
    record(ShownMessageBox{title, text, button});
    {
        // record has already released the mutex, which is not recursive, so the waiting slot is
        // filled under a second lock.
        Shown& s = shownBoxes();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.waitingButton = button;
        s.pressed = std::move(pressed);
    }
    trace::emit("message_box", {{"title", title}, {"text", text}, {"button", button}});
}

std::optional<std::string> MessageBox::waitingButton() {
    Shown& s = shownBoxes();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.waitingButton;
}

bool MessageBox::pressButton() {
    Callback<void()> pressed;
    std::string button;
    {
        Shown& s = shownBoxes();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.waitingButton) return false;
        button = *s.waitingButton;
        // The slot is emptied before the callback runs. A box shown by the callback therefore
        // stays waiting after this call, and a second press cannot run the same callback again.
        s.waitingButton.reset();
        pressed = std::move(s.pressed);
        s.pressed = Callback<void()>();
    }
    trace::emit("message_box_pressed", {{"button", button}});
    // Run outside the lock: the answer may show another box.
    pressed();
    return true;
}

std::vector<ShownMessageBox> MessageBox::history() {
    Shown& s = shownBoxes();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The copy is made under the lock, so the caller can go through it while other boxes are being
    // recorded.
    return std::vector<ShownMessageBox>(s.boxes.begin(), s.boxes.end());
}

void MessageBox::clearHistory() {
    Shown& s = shownBoxes();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.boxes.clear();
    s.waitingButton.reset();
    s.pressed = Callback<void()>();
}

}  // namespace engine
