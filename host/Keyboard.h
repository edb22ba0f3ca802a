#pragma once
// The host's on-screen keyboard. A text field that takes input attaches a sink; the script's
// "type", "delete" and "return" steps reach whichever sink is attached. With none attached the
// keys go nowhere, as on a device with the keyboard closed, and the trace says so. GL thread.

#include <string>

namespace host {

// What a text field implements to receive keys. Calls come on the GL thread, from the frame
// loop; a sink may detach itself (or attach another) from inside any of them.
class KeyboardSink {
 public:
    virtual ~KeyboardSink() = default;
    // Text typed as one piece (UTF-8).
    virtual void insertText(const std::string& text) = 0;
    // The delete-backward key.
    virtual void deleteBackward() = 0;
    // The return key; a single-line field usually closes the keyboard here.
    virtual void pressReturn() = 0;
    // True for a password field: what is typed into it is masked in the trace.
    virtual bool secureEntry() const { return false; }
};

class Keyboard {
 public:
    // Attaches sink in place of any other; the keyboard does not own it, and the sink must
    // detach before it is destroyed.
    void attach(KeyboardSink* sink) { sink_ = sink; }
    // Detaches sink if it is the one attached (a stale detach leaves a newer sink alone).
    void detach(KeyboardSink* sink) {
        if (sink_ == sink) sink_ = nullptr;
    }
    KeyboardSink* attached() const { return sink_; }

    // Each is traced as "keyboard" (action "type", "delete" or "return"; the typed text, masked
    // for a secure sink; whether a sink was attached) and then handed to the attached sink.
    void type(const std::string& text);
    void deleteBackward();
    void pressReturn();

 private:
    KeyboardSink* sink_ = nullptr;
};

}  // namespace host
