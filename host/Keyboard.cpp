/*
 * Plays the platform side of the engine's IME dispatcher. Requests to open or close only set a
 * pending notice; deliverNotices later flips the shown flag and sends the matching pair of notices
 * with the slide's rectangles. Scripted keys go straight to the dispatcher and depend on an
 * attached delegate, not on the shown flag.
 */
#include "host/Keyboard.h"

#include "engine/Director.h"
#include "engine/Trace.h"
#include "engine/TextRasterizer.h"

namespace host {

namespace {
engine::IMEDispatcher& ime() {
    return engine::IMEDispatcher::instance();
}
}  // namespace

Keyboard::~Keyboard() {
    uninstall();
}

void Keyboard::install() {
    ime().setPlatform(this);
    installed_ = true;
}

void Keyboard::uninstall() {
    // Clears the platform only while it is still this object, so a keyboard installed later keeps
    // its place.
    if (installed_ && ime().platform() == this) ime().setPlatform(nullptr);
    installed_ = false;
    pending_ = Pending::None;
    shown_ = false;
}

void Keyboard::type(const std::string& text) {
    const bool attached = ime().hasAttachedDelegate();
    engine::trace::emit("keyboard", {{"action", "type"},
                                     {"chars", static_cast<std::int64_t>(engine::utf8Length(text))},
                                     {"attached", attached}});
    // One key a character: a character starts at every byte that is not a continuation byte.
    std::size_t start = 0;
    // Asked again before each character, because handling one may detach the delegate.
    while (start < text.size() && ime().hasAttachedDelegate()) {
        std::size_t end = start + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        ime().dispatchInsertText(text.substr(start, end - start));
        start = end;
    }
}

void Keyboard::deleteBackward() {
    const bool attached = ime().hasAttachedDelegate();
    engine::trace::emit("keyboard", {{"action", "delete"}, {"attached", attached}});
    if (attached) ime().dispatchDeleteBackward();
}

void Keyboard::pressReturn() {
    const bool attached = ime().hasAttachedDelegate();
    engine::trace::emit("keyboard", {{"action", "return"}, {"attached", attached}});
    if (attached) ime().dispatchInsertText("\n");
}

engine::Rect Keyboard::shownRect() {
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    const engine::Vec2 origin = director.visibleOrigin();
    return engine::Rect(origin.x, origin.y, visible.width, visible.height * kHeightFraction);
}

void Keyboard::openKeyboard(bool) {
    // Opening while shown cancels a pending hide, so a close and reopen between two deliveries
    // sends no notices.
    pending_ = shown_ ? Pending::None : Pending::Show;
}

void Keyboard::closeKeyboard() {
    pending_ = shown_ ? Pending::Hide : Pending::None;
}

void Keyboard::deliverNotices() {
    Pending pending = pending_;
    // Cleared before dispatching, so a request made by a notice's handler waits for the next call
    // instead of being lost.
    pending_ = Pending::None;
    if (pending == Pending::None) return;
    engine::Rect up = shownRect();
    engine::Rect down = up;
    down.origin.y -= up.size.height;
    engine::KeyboardNotificationInfo info;
    info.duration = kSlideSeconds;
    if (pending == Pending::Show) {
        // Set before the notices, so a handler that closes the keyboard at once queues a hide.
        shown_ = true;
        info.begin = down;
        info.end = up;
        ime().dispatchKeyboardWillShow(info);
        ime().dispatchKeyboardDidShow(info);
    } else {
        shown_ = false;
        info.begin = up;
        info.end = down;
        ime().dispatchKeyboardWillHide(info);
        ime().dispatchKeyboardDidHide(info);
    }
}

}  // namespace host
