// Text input widgets: the IME text field of "BaseInputText" (keyboard open and close by touch,
// the character limit, refused control bytes, password masks, the tail view of a long line,
// following the keyboard) and the edit box of "BaseEditBox" (modes, the label viewer, the end
// report). No typed text reaches the trace.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/EditBox.h"
#include "engine/IME.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/TextField.h"
#include "engine/TouchDispatcher.h"
#include "engine/Trace.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseInputText.h"
#include "uicontrol/TextFieldTTFAction.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

using ui_test::UiTest;

namespace {

void runFrames(int frames) {
    // Fixed steps of 1/60 s keep timed actions independent of the speed of the machine.
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

void tap(float x, float y) {
    // Touches count y from the top of the 1920 high screen while tests count from the bottom: a
    // tap at y 200 is sent as 1720. Begin and end share id 1 and the same point, so the touch
    // never moves.
    engine::Director::instance().touchDispatcher().touchesBegan({1}, {x}, {1920 - y});
    engine::Director::instance().touchDispatcher().touchesEnded({1}, {x}, {1920 - y});
}

void type(const std::string& text) {
    // The text goes to whichever field is attached to the dispatcher at that moment, so a test
    // must open the keyboard first.
    engine::IMEDispatcher::instance().dispatchInsertText(text);
}

// Whether any traced field holds text.
bool traceHolds(const engine::trace::Capture& capture, const std::string& text) {
    // This is a substring search, so a longer value containing the text also counts. An empty text
    // is found in any field, which is why callers skip the check when nothing was kept or typed.
    for (const engine::TraceEvent& event : capture.events())
        for (const engine::TraceField& field : event.fields)
            if (event.text(field.key).find(text) != std::string::npos) return true;
    return false;
}

// Stands in for the dialog that receives widget callbacks. It keeps the sender tags in order of
// arrival, so a test can compare the whole sequence and not just the last report.
class Reports : public engine::Ref {
 public:
    void pressed(engine::Ref* sender) {
        // A sender that is null or not a node leaves no entry.
        if (auto* node = dynamic_cast<engine::Node*>(sender)) tags.push_back(node->tag());
    }
    engine::MenuCallback callback() { return engine::MenuCallback(this, &Reports::pressed); }
    std::vector<int> tags;
};

// Replaces the system keyboard and only logs the requests. It delivers no text; tests send that
// through the IME dispatcher themselves.
class Keyboard : public engine::KeyboardPlatform {
 public:
    void openKeyboard(bool secure) override { calls.push_back(secure ? "open secure" : "open"); }
    void closeKeyboard() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// A standard handler below everything: counts the touches that get through.
class Below : public engine::TouchDelegate {
 public:
    // Adds the number of touches, not of calls; a single tap adds 1, because only the beginning of
    // a touch is counted.
    void ccTouchesBegan(const engine::TouchSet& touches) override { reached += static_cast<int>(touches.size()); }
    int reached = 0;
};

class TextFieldTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/field.png", 320, 80);
        picture("ZQ/Image/ZQ_EditBox_BG.png", 30, 30);
        // The scene must be the running one, or the frames and touches sent through the director
        // would not reach the widgets.
        engine::Director::instance().runWithScene(scene_.get());
        engine::IMEDispatcher::instance().setPlatform(&keyboard_);
        reports_ = new Reports();
        // Gives up the reference from new, so the one held by reports_ is what keeps the object
        // alive when the pool drains.
        reports_->autorelease();
        engine::Director::instance().touchDispatcher().addStandardDelegate(&below_, 0);
    }
    void TearDown() override {
        // The dispatchers outlive the fixture and hold plain pointers to its members, so these
        // have to be taken out before the members are destroyed.
        engine::Director::instance().touchDispatcher().removeDelegate(&below_);
        // A field still attached is detached while the keyboard double is still registered, so the
        // resulting close request goes to a live object. Only then is the platform cleared.
        if (engine::IMEDelegate* attached = engine::IMEDispatcher::instance().attachedDelegate())
            attached->detachWithIME();
        engine::IMEDispatcher::instance().setPlatform(nullptr);
        UiTest::TearDown();
    }

    // A field centred at (540, 960) on a 320 by 80 picture, its box 300 by 60.
    BaseInputText* field(const std::string& attributes, const std::string& box = "w=\"300\" h=\"60\" fontSize=\"24\"") {
        document_ = parse("<ROOT><DefaultDialog><BaseInputText tag=\"FONT_INPUTTEXT_1\" src=\"ZQ/Image/field.png\" "
                          "x=\"540\" y=\"960\" " + box + " " + attributes +
                          "/></DefaultDialog></ROOT>");
        // Skips ROOT and the dialog element; the manager receives the first widget element inside
        // the dialog.
        TiXmlElement* top = document_->FirstChildElement("ROOT")->FirstChildElement();
        manager().addChildren(scene_.get(), top->FirstChildElement(), reports_->callback());
        return child<BaseInputText>(340);
    }

    // Builds the edit box the same way as field does, but lower on the screen and found under tag
    // 341 instead of 340.
    BaseEditBox* editBox(const std::string& attributes) {
        document_ = parse("<ROOT><DefaultDialog><BaseEditBox tag=\"FONT_INPUTTEXT_2\" src=\"ZQ/Image/field.png\" "
                          "x=\"540\" y=\"400\" w=\"300\" h=\"60\" " + attributes + "/></DefaultDialog></ROOT>");
        TiXmlElement* top = document_->FirstChildElement("ROOT")->FirstChildElement();
        manager().addChildren(scene_.get(), top->FirstChildElement(), reports_->callback());
        return child<BaseEditBox>(341);
    }

    static engine::TextFieldTTF* engineField(BaseInputText* input) {
        // Two wrappers lie around the engine field: the widget holds an action node, which holds
        // the field. Null at any step gives null, so tests assert on the result before using it.
        return input && input->getTextField() ? input->getTextField()->getTextField() : nullptr;
    }

    // Held by value and registered by address in SetUp, so TearDown has to unregister both.
    Keyboard keyboard_;
    Below below_;
    engine::RefPtr<Reports> reports_;
};

}  // namespace

TEST_F(TextFieldTest, TypingPastTheLimitKeepsWhatFitsClosesTheKeyboardAndReportsTwiceInOrder) {
    struct Case {
        const char* name;
        const char* attributes;
        std::vector<std::string> pieces;
        std::string kept;
    };
    // The limit counts characters, not bytes. With 4 allowed, "ab" leaves room for two, so "cde"
    // adds "cd" and drops "e". The multi-byte case keeps four characters of three bytes each, 12
    // bytes in all. Without a charlimit the first letter is already too many, so nothing is kept
    // and the keyboard closes.
    const Case cases[] = {
        {"one letter at a time", "charlimit=\"4\"", {"a", "b", "c", "d", "e"}, "abcd"},
        {"a piece crossing the limit", "charlimit=\"4\"", {"ab", "cde"}, "abcd"},
        {"multi-byte characters", "charlimit=\"4\"",
         {"\xEA\xB0\x80", "\xEB\x82\x98", "\xEB\x8B\xA4", "\xEB\x9D\xBC", "\xEB\xA7\x88"},
         "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\xEB\x9D\xBC"},
        {"no limit takes nothing", "", {"a"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the field is built, so the trace covers its creation, the typing
        // and the reports.
        engine::trace::Capture capture;
        reports_->tags.clear();
        BaseInputText* input = field(c.attributes);
        ASSERT_NE(engineField(input), nullptr);
        tap(540, 960);
        EXPECT_TRUE(engineField(input)->isAttachedWithIME());
        for (const std::string& piece : c.pieces) type(piece);
        EXPECT_EQ(input->getInputTextCharPtr(), c.kept);
        EXPECT_FALSE(engineField(input)->isAttachedWithIME());
        // Opening and closing each report -2, as a plain tap in and out also does. Reaching past
        // the limit adds -1, and it has to come last.
        EXPECT_EQ(reports_->tags, (std::vector<int>{-2, -2, -1}));
        const auto traced = capture.named("text_field_report");
        ASSERT_EQ(traced.size(), 3u);
        EXPECT_EQ(traced.back().integer("tag"), -1);
        // The traced length is in characters: 4 for the multi-byte case, although the string is 12
        // bytes long.
        EXPECT_EQ(traced.back().integer("chars"), static_cast<std::int64_t>(engine::utf8Length(c.kept)));
        if (!c.kept.empty()) {
            EXPECT_FALSE(traceHolds(capture, c.kept));
        }
    }
}

TEST_F(TextFieldTest, ControlBytesAreRefusedButTabAndCarriageReturnGoIn) {
    struct Case {
        std::string piece;
        bool taken;
    };
    // Each row is sent as a separate insert, so a refused byte cannot take an accepted one down
    // with it.
    const Case cases[] = {{"\t", true},   {"\r", true},   {"\x0e", false}, {"\x1f", false},
                          {"\x7f", false}, {"\x08", false}, {"x", true}};
    BaseInputText* input = field("charlimit=\"20\"");
    ASSERT_NE(input, nullptr);
    tap(540, 960);
    std::string expected;
    for (const Case& c : cases) {
        type(c.piece);
        if (c.taken) expected += c.piece;
        // The whole text is compared after every piece, so a refused byte must also leave earlier
        // input alone: inserting the backspace byte 0x08 does not delete. The numeric code is
        // printed because these bytes would be unreadable in a failure message.
        EXPECT_EQ(input->getInputTextCharPtr(), expected) << static_cast<int>(c.piece[0]);
    }
    EXPECT_TRUE(engineField(input)->isAttachedWithIME());  // refusals do not close the keyboard
    // A newline acts as the end of input: it closes the keyboard and is not stored.
    type("\n");
    EXPECT_FALSE(engineField(input)->isAttachedWithIME());
    EXPECT_EQ(input->getInputTextCharPtr(), expected);
}

TEST_F(TextFieldTest, ATapOutsideClosesTheKeyboardAndStillReachesWhatLiesBelow) {
    BaseInputText* input = field("charlimit=\"8\"");
    ASSERT_NE(input, nullptr);
    tap(540, 960);
    EXPECT_EQ(below_.reached, 0);  // claimed by the field
    EXPECT_TRUE(engineField(input)->isAttachedWithIME());
    EXPECT_EQ(keyboard_.calls, std::vector<std::string>{"open"});
    // Six frames are a tenth of a second, enough for the blink to have been started.
    runFrames(6);
    EXPECT_GT(engineField(input)->runningActionCount(), 0u);  // blinking while it has the keyboard
    // The picture spans x 380 to 700 and y 920 to 1000, so this point is well outside it.
    tap(100, 200);
    EXPECT_FALSE(engineField(input)->isAttachedWithIME());
    EXPECT_EQ(below_.reached, 1);
    EXPECT_EQ(reports_->tags, (std::vector<int>{-2, -2}));
    EXPECT_EQ(engineField(input)->opacity(), 255);  // the blink stops at full opacity
}

TEST_F(TextFieldTest, PasswordShowsOneStarPerCharacterOfTheWholeText) {
    BaseInputText* input = field("charlimit=\"8\" pw=\"1\"");
    ASSERT_NE(engineField(input), nullptr);
    input->setInitString("abc", true);
    // Looks the child up anew on each call, because a text change may replace the overlay and
    // leave an older pointer dangling. It yields null when the child is missing or is not a label.
    auto overlay = [&] { return dynamic_cast<engine::LabelTTF*>(input->getTextField()->childByTag(1)); };
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->string(), "***");
    // The field holding the real text is hidden and only the stars are drawn; reading the input
    // still returns the plain text.
    EXPECT_FALSE(engineField(input)->isVisible());
    EXPECT_EQ(input->getInputTextCharPtr(), "abc");

    tap(540, 960);
    EXPECT_EQ(keyboard_.calls, std::vector<std::string>{"open secure"});
    type("d");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->string(), "****");
    // The stars follow deletions too: "abcd" loses two characters, one of them from the initial
    // text, and two stars remain.
    engine::IMEDispatcher::instance().dispatchDeleteBackward();
    engine::IMEDispatcher::instance().dispatchDeleteBackward();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->string(), "**");
    EXPECT_EQ(input->getInputTextCharPtr(), "ab");

    // Given before the field exists, the masked text is kept and the field comes up hidden.
    engine::RefPtr<TextFieldTTFAction> early(TextFieldTTFAction::create(300, 60, 8, false, 1, 24, true, "|", -128));
    early->setInitString("xyz", true);
    // Adding the node to the scene is what brings up its inner field, so the text set before has
    // to be carried over at this point.
    scene_->addChild(early.get());
    ASSERT_NE(early->getTextField(), nullptr);
    EXPECT_EQ(early->getText(), "xyz");
    EXPECT_FALSE(early->getTextField()->isVisible());
}

TEST_F(TextFieldTest, ALineWiderThanTheBoxShowsItsLastBoxWidthFromItsTrueEnd) {
    // The limit is far above the 2205 characters typed below, so only the width of the box decides
    // what is shown.
    BaseInputText* input = field("charlimit=\"5000\"", "w=\"100\" h=\"60\" fontSize=\"6\"");
    ASSERT_NE(engineField(input), nullptr);
    tap(540, 960);
    type("short");
    // The view is brought up to date by a frame, so one has to run between typing and checking.
    runFrames(1);
    EXPECT_TRUE(engineField(input)->isVisible());
    EXPECT_EQ(input->getTextField()->childByTag(1), nullptr);

    // Longer than the tail view renders: the tail is cut from the end of the text.
    const std::string head(1000, 'W');
    // Wide letters come first and narrow ones last, so a cut at the wrong end changes the rendered
    // width and is noticed.
    const std::string tail(1200, 'i');
    type(head + tail);
    runFrames(1);
    EXPECT_FALSE(engineField(input)->isVisible());
    auto* overlay = dynamic_cast<engine::Sprite*>(input->getTextField()->childByTag(1));
    ASSERT_NE(overlay, nullptr);
    EXPECT_FLOAT_EQ(overlay->contentSize().width, 100);
    const std::string all = "short" + head + tail;
    // The text has 5 + 1000 + 1200 = 2205 characters. Its last 2047 start at index 158 and hold
    // 847 W and 1200 i. Rendering the same piece here gives the width to expect.
    engine::RefPtr<engine::LabelTTF> last(engine::LabelTTF::create(all.substr(all.size() - 2047), "", 6));
    ASSERT_NE(overlay->texture(), nullptr);
    EXPECT_EQ(overlay->texture()->pixelsWide(), last->texture()->pixelsWide());
    // The window starts one box width before the end of the rendered tail, so its right edge meets
    // the last character.
    EXPECT_FLOAT_EQ(overlay->textureRect().origin.x, last->contentSize().width - 100);
}

TEST_F(TextFieldTest, TheFieldMovesAboveTheKeyboardAndComesBackAtTheNextOpen) {
    document_ = parse("<ROOT><DefaultDialog><BaseInputText tag=\"FONT_INPUTTEXT_1\" src=\"ZQ/Image/field.png\" "
                      "x=\"540\" y=\"100\" w=\"300\" h=\"60\" fontSize=\"24\" charlimit=\"4\"/></DefaultDialog></ROOT>");
    manager().addChildren(scene_.get(), document_->FirstChildElement("ROOT")->FirstChildElement()->FirstChildElement(),
                          reports_->callback());
    BaseInputText* input = child<BaseInputText>(340);
    ASSERT_NE(engineField(input), nullptr);
    engine::TextFieldTTF* text = engineField(input);
    // The field is centred at y 100, so this is its lower edge on the screen. With a height of 60
    // it would lie at 70, and a keyboard 400 high would push the field up by 330.
    const float bottom = 100 - text->contentSize().height / 2;
    engine::KeyboardNotificationInfo info;
    info.end = engine::Rect(0, 0, 1080, 400);
    // A keyboard shown for another field moves nothing.
    engine::IMEDispatcher::instance().dispatchKeyboardWillShow(info);
    EXPECT_EQ(text->position(), engine::Vec2(0, 0));

    // Opens the keyboard for this field, which makes it react to the notification that follows.
    input->onClickTrackNode(true);
    engine::IMEDispatcher::instance().dispatchKeyboardWillShow(info);
    EXPECT_FLOAT_EQ(text->position().y, 400 - bottom);
    // Opening again first puts the field back at its origin. The next shift is then measured from
    // there and gives the same offset, not twice as much.
    input->onClickTrackNode(true);
    EXPECT_EQ(text->position(), engine::Vec2(0, 0));
    engine::IMEDispatcher::instance().dispatchKeyboardWillShow(info);
    EXPECT_FLOAT_EQ(text->position().y, 400 - bottom);
    engine::IMEDispatcher::instance().dispatchKeyboardWillHide(info);
    EXPECT_EQ(text->position(), engine::Vec2(0, 0));

    // A keyboard that stays below the field moves nothing.
    info.end = engine::Rect(0, 0, 1080, 20);
    engine::IMEDispatcher::instance().dispatchKeyboardWillShow(info);
    EXPECT_EQ(text->position(), engine::Vec2(0, 0));
}

TEST_F(TextFieldTest, WithoutItsPictureNoFieldIsBuiltAndItsCallsDoNothing) {
    document_ = parse("<ROOT><DefaultDialog><BaseInputText tag=\"FONT_INPUTTEXT_1\" src=\"ZQ/Image/none.png\"/>"
                      "<BaseEditBox tag=\"FONT_INPUTTEXT_2\" src=\"ZQ/Image/none.png\"/></DefaultDialog></ROOT>");
    manager().addChildren(scene_.get(), document_->FirstChildElement("ROOT")->FirstChildElement()->FirstChildElement(),
                          reports_->callback());
    // The widgets themselves are still created and found by tag; only the input control inside
    // them is missing.
    BaseInputText* input = child<BaseInputText>(340);
    BaseEditBox* box = child<BaseEditBox>(341);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(input->getTextField(), nullptr);
    EXPECT_EQ(box->getEditBox(), nullptr);
    // Each of these calls has to cope with the missing inner control, and opening must not send a
    // report either.
    input->setInitString("x", true);
    input->onClickTrackNode(true);
    input->setTextFieldPosition();
    box->setEditBoxText("x");
    EXPECT_EQ(input->getInputTextCharPtr(), "");
    EXPECT_EQ(box->getEditBoxText(), "");
    EXPECT_TRUE(reports_->tags.empty());
}

TEST_F(TextFieldTest, EditBoxTakesItsModeFlagsAndPriorityFromTheElement) {
    struct Case {
        const char* attributes;
        engine::EditBoxInputMode mode;
        bool password;
        int priority;
    };
    // Multiline wins over onlyNumber, and an element with neither gets a single line. The priority
    // is 0 when absent, a floor name is turned into its number, and "-7" is taken as written.
    const Case cases[] = {
        {"multiline=\"1\" onlyNumber=\"1\"", engine::EditBoxInputMode::Any, false, 0},
        {"onlyNumber=\"1\" priority=\"1stfloor\"", engine::EditBoxInputMode::Numeric, false, -148},
        {"pw=\"1\" priority=\"-7\"", engine::EditBoxInputMode::SingleLine, true, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        BaseEditBox* widget = editBox(std::string(c.attributes) + " charlimit=\"6\" colorR=\"10\" colorG=\"20\" colorB=\"30\"");
        ASSERT_NE(widget, nullptr);
        engine::EditBox* box = widget->getEditBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->inputMode(), c.mode);
        EXPECT_EQ(box->isPassword(), c.password);
        EXPECT_EQ(box->touchPriority(), c.priority);
        EXPECT_EQ(box->maxLength(), 6);
        EXPECT_EQ(box->fontColor(), engine::Color3B(10, 20, 30));
        EXPECT_EQ(box->contentSize(), engine::Size(300, 60));
        // Half of the 320 by 80 picture, so the box sits in the middle of its widget.
        EXPECT_EQ(box->position(), engine::Vec2(160, 40));
        // The inner box carries the tag of its widget, so a report from either one names the same
        // element.
        EXPECT_EQ(box->tag(), 341);
        widget->setVisible(false);
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(TextFieldTest, EditBoxEndShowsTheTextInItsViewerAndReportsItsTag) {
    struct Case {
        const char* name;
        const char* attributes;
        std::string typed;
        bool viewerShown;
        std::string viewerText;
    };
    // With nothing typed the viewer keeps its old text and stays hidden. A password reaches the
    // viewer as one star per character, six for "hunter".
    const Case cases[] = {
        {"a name", "", "kim", true, "kim"},
        {"nothing typed", "", "", false, "viewer"},
        {"a password", "pw=\"1\"", "hunter", true, "******"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::trace::Capture capture;
        reports_->tags.clear();
        BaseEditBox* widget = editBox(c.attributes);
        ASSERT_NE(widget, nullptr);
        engine::EditBox* box = widget->getEditBox();
        ASSERT_NE(box, nullptr);
        auto viewerDoc = parse("<UnitTTF src=\"viewer\" fontSize=\"20\"/>");
        UnitTTF* viewer = manager().CreateUnitTTF(scene_.get(), viewerDoc->FirstChildElement());
        auto bgDoc = parse("<UnitSprite src=\"ZQ/Image/field.png\" tag=\"SPRITE_9\"/>");
        UnitSprite* background = manager().CreateUnitSprite(scene_.get(), bgDoc->FirstChildElement());
        widget->setLabelViewer(viewer);
        widget->setSprBG(background);
        // Hidden beforehand, so the check after beginEditing proves that editing is what shows it.
        background->setVisible(false);

        // While editing, the box itself must be seen: it turns opaque, the viewer hides and the
        // background appears.
        box->beginEditing();
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_TRUE(background->isVisible());
        EXPECT_EQ(box->opacity(), 255);
        if (!c.typed.empty()) type(c.typed);
        box->endEditing();
        EXPECT_EQ(viewer->isVisible(), c.viewerShown);
        EXPECT_EQ(viewer->string(), c.viewerText);
        // Once the viewer shows the text the box becomes fully transparent, so the text is not
        // seen twice. Without a viewer text the box stays opaque.
        EXPECT_EQ(box->opacity(), c.viewerShown ? 0 : 255);
        EXPECT_FALSE(background->isVisible());
        EXPECT_EQ(reports_->tags, std::vector<int>{341});
        const auto traced = capture.named("text_field_report");
        ASSERT_EQ(traced.size(), 1u);
        // The byte size serves as the character count here because the typed samples are plain
        // ASCII.
        EXPECT_EQ(traced[0].integer("chars"), static_cast<std::int64_t>(c.typed.size()));
        if (!c.typed.empty()) {
            EXPECT_FALSE(traceHolds(capture, c.typed));
        }
        // Takes this round's nodes out of the shared scene, so the next case starts with its own
        // viewer and background.
        scene_->removeChild(viewer, true);
        scene_->removeChild(background, true);
    }
}

TEST_F(TextFieldTest, EditBoxViewerAndBackgroundGoneBeforeTheEndAreSkipped) {
    BaseEditBox* widget = editBox("");
    ASSERT_NE(widget, nullptr);
    auto viewerDoc = parse("<UnitTTF src=\"viewer\" fontSize=\"20\"/>");
    UnitTTF* viewer = manager().CreateUnitTTF(scene_.get(), viewerDoc->FirstChildElement());
    widget->setLabelViewer(viewer);
    scene_->removeChild(viewer, true);
    // Draining releases references still waiting in the pool, so the viewer is really destroyed
    // before the widget is asked for it.
    engine::AutoreleasePool::current().drain();
    // The widget does not keep the viewer alive and notices that it is gone, so ending the edit
    // touches no dead node.
    EXPECT_EQ(widget->getLabelViewer(), nullptr);
    widget->getEditBox()->beginEditing();
    type("x");
    widget->getEditBox()->endEditing();
    // The report does not depend on the viewer: it still goes out, exactly once.
    EXPECT_EQ(reports_->tags, std::vector<int>{341});
}
