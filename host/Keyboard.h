#pragma once
// The host's soft keyboard. Text fields attach through the engine's IME dispatcher; the host
// plays the platform side: when a field asks for the keyboard it "slides up" over the bottom of
// the screen (the show notices go out at the start of the next frame, as a device reports them
// after the call), and the script's "type", "delete" and "return" steps are fed to the attached
// field, a typed text one character at a time as keys are pressed. With no field attached the
// keys go nowhere, as on a device with the keyboard closed; a field that gives the keyboard up
// halfway (its limit reached) gets none of the rest.
//
// Traced as "keyboard" (action "type", "delete" or "return"; for "type" the number of characters,
// never the text, since what a player types may be a password or a private message; whether a
// field was attached). The dispatcher itself traces "keyboard_opened" and "keyboard_closed".
// GL thread.

#include <string>

#include "engine/Geometry.h"
#include "engine/IME.h"

namespace host {

class Keyboard : public engine::KeyboardPlatform {
 public:
    // Share of the visible height the keyboard covers, and how long it takes to slide.
    static constexpr float kHeightFraction = 0.4f;
    static constexpr float kSlideSeconds = 0.25f;

    Keyboard() = default;
    ~Keyboard() override;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Becomes the IME dispatcher's platform (replacing any) until uninstall or destruction.
    void install();
    void uninstall();

    void type(const std::string& text);
    void deleteBackward();
    // The return key: a line feed typed on its own.
    void pressReturn();

    bool isShown() const { return shown_; }
    // Sends the show or hide notices asked for since the last call. The host calls it at the
    // start of each frame.
    void deliverNotices();

    // The keyboard's place when shown, in world points (y up): the bottom of the visible area.
    static engine::Rect shownRect();

    void openKeyboard(bool secure) override;
    void closeKeyboard() override;

 private:
    enum class Pending { None, Show, Hide };
    bool installed_ = false;
    bool shown_ = false;
    Pending pending_ = Pending::None;
};

}  // namespace host
