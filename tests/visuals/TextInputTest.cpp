/*
 * Types text through the shared input dispatcher into text fields and edit boxes, and checks what
 * they keep, what they draw and which callbacks they send. A recording keyboard stands where the
 * platform's would be, so opening and closing show up as a list of strings. Text reaches a field
 * only while it is attached; its delegate is then asked about an insertion or deletion and can
 * turn it down.
 */
#include <gtest/gtest.h>

#include "engine/EditBox.h"
#include "engine/IME.h"
#include "engine/Scale9Sprite.h"
#include "engine/TextField.h"
#include "engine/Trace.h"

namespace {

using namespace engine;

// A keyboard that records what the engine asks of it.
class RecordingKeyboard : public KeyboardPlatform {
 public:
    void openKeyboard(bool secure) override { calls.push_back(secure ? "open secure" : "open"); }
    void closeKeyboard() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

class TextInput : public ::testing::Test {
 protected:
    // The dispatcher is shared and is handed a plain pointer to a member of this fixture, so
    // TearDown has to clear it before the fixture is destroyed.
    void SetUp() override { IMEDispatcher::instance().setPlatform(&keyboard_); }
    void TearDown() override { IMEDispatcher::instance().setPlatform(nullptr); }
    static void type(const std::string& text) { IMEDispatcher::instance().dispatchInsertText(text); }
    static void backspace() { IMEDispatcher::instance().dispatchDeleteBackward(); }
    RecordingKeyboard keyboard_;
};

// Refuses digits and deletions of "!", and counts what it was asked.
class PickyDelegate : public TextFieldDelegate {
 public:
    bool onTextFieldInsertText(TextFieldTTF*, const std::string& text) override {
        // Recorded before the decision, so refused text is listed too.
        asked.push_back(text);
        // True means refuse. One digit anywhere turns down the whole inserted string, not just
        // that digit.
        return text.find_first_of("0123456789") != std::string::npos || (refuseLineFeed && text == "\n");
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const std::string& deleted) override {
        return deleted == "!";
    }
    bool onTextFieldAttachWithIME(TextFieldTTF*) override { return refuseAttach; }
    std::vector<std::string> asked;
    bool refuseLineFeed = false;
    bool refuseAttach = false;
};

TEST_F(TextInput, FieldRefusesWhatItsDelegateRefusesAndCountsUtf8Characters) {
    RefPtr<TextFieldTTF> field = TextFieldTTF::textFieldWithPlaceHolder("name?", "Arial", 20);
    PickyDelegate delegate;
    field->setDelegate(&delegate);
    // The qualified call reads the text the label draws, while field->string() reads what was
    // typed. The two differ for a placeholder and for secure entry.
    EXPECT_EQ(field->LabelTTF::string(), "name?");  // the placeholder shows while empty
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ(keyboard_.calls, std::vector<std::string>{"open"});
    type("ab");
    type("7");          // refused
    type("\xC3\xA9!");  // e-acute and "!"
    EXPECT_EQ(field->string(), "ab\xC3\xA9!");
    // Four characters in five bytes, as the e-acute takes two.
    EXPECT_EQ(field->charCount(), 4u);
    backspace();  // "!" may not be deleted
    EXPECT_EQ(field->string(), "ab\xC3\xA9!");
    delegate.refuseLineFeed = false;
    field->setString("ab\xC3\xA9");
    // The delegate is handed the e-acute, not "!", so this deletion goes through. Dropping a
    // single byte would leave broken UTF-8 behind.
    backspace();  // removes the whole two-byte character
    EXPECT_EQ(field->string(), "ab");
    EXPECT_EQ(field->charCount(), 2u);
    EXPECT_EQ(field->LabelTTF::string(), "ab");
    field->detachWithIME();
    // Keys with no field attached go nowhere.
    type("zz");
    EXPECT_EQ(field->string(), "ab");
}

TEST_F(TextInput, LineFeedInsertsTheTextBeforeItAndClosesTheKeyboard) {
    RefPtr<TextFieldTTF> field = TextFieldTTF::textFieldWithPlaceHolder("", "Arial", 20);
    PickyDelegate delegate;
    field->setDelegate(&delegate);
    ASSERT_TRUE(field->attachWithIME());
    // The input splits at the line feed: "hi" is offered first, then "\n" by itself. Accepting the
    // line feed detaches the field, and what follows it is dropped without the delegate being
    // asked.
    type("hi\nignored");
    EXPECT_EQ(field->string(), "hi");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(keyboard_.calls, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(delegate.asked, (std::vector<std::string>{"hi", "\n"}));
    // A delegate that refuses the line feed keeps the keyboard open.
    delegate.refuseLineFeed = true;
    ASSERT_TRUE(field->attachWithIME());
    type("\n");
    EXPECT_TRUE(field->isAttachedWithIME());
    // A delegate may refuse the keyboard altogether.
    field->detachWithIME();
    // Set only after detaching, since the delegate is asked at the moment of attaching.
    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
}

TEST_F(TextInput, KeyboardNoticesReachEveryFieldAndAGoneFieldLetsGo) {
    // Must exist before the field attaches, or the keyboard_opened event checked at the end would
    // be missed.
    trace::Capture capture;
    RefPtr<TextFieldTTF> field = TextFieldTTF::textFieldWithPlaceHolder("", "Arial", 20);
    // Set before attaching because the keyboard is told whether it is secure when it opens.
    field->setSecureTextEntry(true);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ(keyboard_.calls, std::vector<std::string>{"open secure"});
    type("pw");
    EXPECT_EQ(field->LabelTTF::string(), "**");
    // Only the drawn text is masked; the dispatcher still gets the real content.
    EXPECT_EQ(IMEDispatcher::instance().contentText(), "pw");
    KeyboardNotificationInfo info;
    info.end = Rect(0, 0, 640, 300);
    IMEDispatcher::instance().dispatchKeyboardWillShow(info);
    EXPECT_EQ(IMEDispatcher::instance().keyboardRect(), Rect(0, 0, 640, 300));
    // Releasing the last reference while attached closes the keyboard without callbacks.
    field.reset();
    // The pool may still hold a reference from the factory call. Draining it makes sure the field
    // is destroyed before the checks that follow.
    AutoreleasePool::current().drain();
    EXPECT_FALSE(IMEDispatcher::instance().hasAttachedDelegate());
    EXPECT_EQ(keyboard_.calls.back(), "close");
    type("after");  // nothing to crash into
    EXPECT_EQ(capture.named("keyboard_opened").size(), 1u);
    EXPECT_TRUE(capture.named("keyboard_opened")[0].text("secure") == "true");
}

// Writes callbacks into one list, so a single comparison checks their order as well as their text.
class BoxDelegate : public EditBoxDelegate {
 public:
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("began"); }
    void editBoxEditingDidEnd(EditBox* box) override { events.push_back("ended:" + box->text()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        events.push_back("changed:" + text);
    }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
    std::vector<std::string> events;
};

TEST_F(TextInput, EditBoxTakesTypingWithinItsModeAndLengthAndEndsOnReturn) {
    // The missing background image must not stop the box from being created.
    RefPtr<EditBox> box = EditBox::create(Size(200, 40), Scale9Sprite::create("no-such-background.png"));
    ASSERT_TRUE(box);
    BoxDelegate delegate;
    box->setDelegate(&delegate);
    box->setMaxLength(4);
    box->setInputMode(EditBoxInputMode::Numeric);
    box->setInputFlag(EditBoxInputFlag::Password);
    box->beginEditing();
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(keyboard_.calls, std::vector<std::string>{"open secure"});
    // Numeric mode drops the "a", leaving "12". Of "345" only two digits fit in the length of 4,
    // giving "1234", and the backspace leaves "123". The line feed then ends editing, with the
    // ended event sent before the return event.
    type("1a2");
    type("345");
    backspace();
    type("\n");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->text(), "123");
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"began", "changed:12", "changed:1234", "changed:123",
                                                         "ended:123", "return"}));
    // setText is held to the length too, and an empty box shows its placeholder.
    box->setText("123456");
    EXPECT_EQ(box->text(), "1234");
    box->setText("");
    box->setPlaceHolder("PIN");
    EXPECT_EQ(box->placeHolder(), "PIN");
}

}  // namespace
