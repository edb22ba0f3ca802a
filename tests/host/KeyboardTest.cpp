/*
 * Exercises the host's simulated keyboard through a fake text field that attaches, receives keys
 * and logs the notices it is sent. Text goes from the keyboard to whichever field is attached at
 * that moment, while show and hide notices wait until deliverNotices is called. A keyboard has to
 * be installed as the dispatcher's platform before a field attaches, so each test begins by
 * installing one. The trace capture checks that typed text is counted but not written out.
 */
#include "host/Keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GLView.h"
#include "engine/Trace.h"

namespace host {
namespace {

// A minimal text field: takes the keyboard when asked and records what reaches it.
class RecordingField : public engine::IMEDelegate {
 public:
    explicit RecordingField(bool secure = false) : secure_(secure) {}
    std::string text;
    int deletes = 0;
    std::vector<std::string> notices;

 protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        ++deletes;
        // Drops one byte, not one character, so deleting after a multi-byte character leaves its
        // leading bytes behind.
        if (!text.empty()) text.pop_back();
    }
    bool isSecureTextEntry() const override { return secure_; }
    void keyboardWillShow(engine::KeyboardNotificationInfo& info) override {
        notices.push_back("willShow");
        // Keeps the final rectangle, which the show test compares with Keyboard::shownRect().
        shownAt = info.end;
    }
    void keyboardDidShow(engine::KeyboardNotificationInfo&) override { notices.push_back("didShow"); }
    void keyboardWillHide(engine::KeyboardNotificationInfo&) override { notices.push_back("willHide"); }
    void keyboardDidHide(engine::KeyboardNotificationInfo&) override { notices.push_back("didHide"); }

 public:
    engine::Rect shownAt;

 private:
    bool secure_;
};

TEST(Keyboard, KeysReachTheAttachedFieldAndNothingElse) {
    Keyboard keyboard;
    keyboard.install();
    RecordingField field;
    keyboard.type("lost");  // nothing attached yet
    ASSERT_TRUE(field.attachWithIME());
    keyboard.type("ab");
    keyboard.type("\xED\x95\x9C");
    keyboard.deleteBackward();
    keyboard.pressReturn();
    // The exact match also proves that "lost" was dropped. The syllable is three bytes, the delete
    // takes the last one, and return then arrives as "\n" through insertText.
    EXPECT_EQ(field.text, std::string("ab\xED\x95") + "\n");
    EXPECT_EQ(field.deletes, 1);
    field.detachWithIME();
    keyboard.type("after");
    EXPECT_EQ(field.text.find("after"), std::string::npos);
}

TEST(Keyboard, ShowAndHideNoticesArriveAtTheNextFrameStart) {
    // The keyboard covers the lower part of the visible screen, so the screen needs a size.
    engine::GLView::shared().setFrameSize(1080, 1920);
    engine::GLView::shared().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::FixedWidth);
    Keyboard keyboard;
    keyboard.install();
    RecordingField field;
    ASSERT_TRUE(field.attachWithIME());
    EXPECT_TRUE(field.notices.empty()) << "a device reports the keyboard after the call";
    keyboard.deliverNotices();
    EXPECT_EQ(field.notices, (std::vector<std::string>{"willShow", "didShow"}));
    EXPECT_TRUE(keyboard.isShown());
    EXPECT_GT(field.shownAt.size.height, 0);
    EXPECT_EQ(field.shownAt.origin.y, Keyboard::shownRect().origin.y);

    // Closing and reopening within one frame leaves the keyboard up without notices.
    field.detachWithIME();
    field.attachWithIME();
    keyboard.deliverNotices();
    EXPECT_EQ(field.notices.size(), 2u);

    // This time no attach follows before delivery, so the hide notices do go out.
    field.detachWithIME();
    keyboard.deliverNotices();
    EXPECT_EQ(field.notices.back(), "didHide");
    EXPECT_FALSE(keyboard.isShown());
}

TEST(Keyboard, TypedTextReachesTheFieldButNeverTheTrace) {
    engine::trace::Capture capture;
    Keyboard keyboard;
    keyboard.install();
    for (bool secure : {true, false}) {
        // Each pass must see its own single "keyboard" event, so the events of the previous pass
        // are removed first.
        capture.clear();
        RecordingField field(secure);
        ASSERT_TRUE(field.attachWithIME());
        keyboard.type("hunter\xED\x95\x9C");
        EXPECT_EQ(field.text, "hunter\xED\x95\x9C");
        auto typed = capture.named("keyboard");
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_FALSE(typed[0].has("text"));
        // Counts characters rather than bytes: six letters and one three-byte syllable give 7,
        // although the string holds 9 bytes.
        EXPECT_EQ(typed[0].integer("chars"), 7);
        EXPECT_EQ(typed[0].text("attached"), "true");
        for (const engine::TraceEvent& event : capture.events())
            for (const engine::TraceField& f : event.fields)
                EXPECT_EQ(event.text(f.key).find("hunter"), std::string::npos) << event.name;
        field.detachWithIME();
    }
}

// A field that gives the keyboard up after its third key.
class ThreeKeyField : public engine::IMEDelegate {
 public:
    std::string text;

 protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const std::string& t) override {
        text += t;
        // Detaches from inside insertText, while type() is still running. This fires only if
        // characters arrive one at a time: "abcdef" delivered whole would make the size 6 and skip
        // 3.
        if (text.size() == 3) detachWithIME();
    }
};

TEST(Keyboard, KeysAfterTheFieldClosedTheKeyboardGoNowhere) {
    Keyboard keyboard;
    keyboard.install();
    ThreeKeyField field;
    ASSERT_TRUE(field.attachWithIME());
    keyboard.type("abcdef");
    EXPECT_EQ(field.text, "abc");
}

TEST(Keyboard, UninstallLeavesAnotherPlatformInPlace) {
    Keyboard first;
    Keyboard second;
    first.install();
    second.install();
    first.uninstall();
    // Uninstalling must clear the dispatcher only when the caller is the current platform; first
    // was already replaced by second, so its call changes nothing.
    EXPECT_EQ(engine::IMEDispatcher::instance().platform(), &second);
    second.uninstall();
    EXPECT_EQ(engine::IMEDispatcher::instance().platform(), nullptr);
}

}  // namespace
}  // namespace host
