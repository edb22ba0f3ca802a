#include "engine/MessageBox.h"

#include <deque>
#include <mutex>

#include "engine/Trace.h"

namespace engine {

namespace {

struct Shown {
    std::mutex mutex;
    std::deque<ShownMessageBox> boxes;
};

Shown& shownBoxes() {
    static Shown s;
    return s;
}

}  // namespace

void MessageBox::show(const std::string& title, const std::string& text) {
    {
        Shown& s = shownBoxes();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.boxes.push_back(ShownMessageBox{title, text});
        while (s.boxes.size() > kHistoryLimit) s.boxes.pop_front();
    }
    trace::emit("message_box", {{"title", title}, {"text", text}});
}

std::vector<ShownMessageBox> MessageBox::history() {
    Shown& s = shownBoxes();
    std::lock_guard<std::mutex> lock(s.mutex);
    return std::vector<ShownMessageBox>(s.boxes.begin(), s.boxes.end());
}

void MessageBox::clearHistory() {
    Shown& s = shownBoxes();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.boxes.clear();
}

}  // namespace engine
