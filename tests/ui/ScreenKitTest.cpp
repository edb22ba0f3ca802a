// The screen kit: a popup description opens the popup a screen used to open by hand, with the
// same trace; a press reaches the action of its id once; and the small helpers (the child of a
// kind by tag, the id of a press, the string table's text, the numbered sound) on their edges.

#include <functional>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "UiFixture.h"
#include "common/PopupTraceLines.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/SoundManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using ui_test::UiTest;

namespace {

// Records the tags of the presses that reach it.
class PressRecorder : public engine::Ref {
 public:
    // Unlike a recorder that skips unknown senders, this one adds an entry for each press: tagOf
    // gives 0 for a sender that is no node.
    void pressed(engine::Ref* sender) { tags.push_back(screenkit::tagOf(sender)); }
    engine::MenuCallback callback() { return engine::MenuCallback(this, &PressRecorder::pressed); }
    std::vector<int> tags;
};

// Each test gets a running scene, two popup layouts with the same content, a string table and two
// sound files. The helpers read the popup on the first floor, where a description opens its popup
// unless it names another floor.
class ScreenKitTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/zeropoint.png", 2, 2);  // a button's own picture
        picture("ZQ/Image/popup.png", 400, 300);
        picture("ZQ/Image/button.png", 100, 60);
        // The content is only a few bytes, but the file has to exist for the sound to be played
        // and traced. No file is written for number 77, which a test below relies on.
        write("ZQ/Sound/19.mp3", "ID3");
        write("ZQ/Sound/20.mp3", "ID3");
        // The continue popup and the message popup as the battle opens them: label 300 and the
        // two answers 105 and 106.
        const std::string popup =
            "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\" x=\"540\" y=\"960\">"
            "<UnitTTF tag=\"FONT_TEXT_1\" x=\"200\" y=\"200\" fontSize=\"20\" src=\"text\"/>"
            "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"100\" y=\"50\"/>"
            "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/button.png\" x=\"300\" y=\"50\"/>"
            "</PopupDialog></ROOT>";
        // Both names get the same layout, so any difference between the cases comes from how the
        // popup is opened. The trace still tells them apart, because it carries the file name.
        write("ZQBattleGmae_RetryPopup.xml", popup);
        write("ZQDefualtPopup.xml", popup);
        write("strings.xml",
              "<String><GameString><String name=\"Locale\" value=\"ko\"/>"
              "<String name=\"BattleRetry1\" value=\"Your party has fallen. Continue the battle?\"/>"
              "<String name=\"NetworkDisconnect\" value=\"The connection to the server was lost.\"/>"
              "</GameString></String>");
        StringManager::getStringManager()->initData("strings.xml", true);
        engine::Director::instance().runWithScene(scene_.get());
        recorder_ = new PressRecorder();
        recorder_->autorelease();
    }

    void TearDown() override {
        // Closes the current popup while the scene is still there, so no test leaves one behind
        // for the base teardown. With nothing open the call does nothing.
        manager().removePriorityPopupDialog(scene_.get());
        recorder_.reset();
        UiTest::TearDown();
    }

    PopupDialog* firstFloor() const { return LayoutManager::getLayoutManager()->getPriorityPopupDialog(PRIORITY_1STFLOOR); }

    // The menu item of the first floor's button, or null.
    engine::MenuItem* item(int button) const {
        // With no popup open firstFloor() is null, and child() answers null for a null node, so
        // this gives null too without a check of its own.
        auto* found = screenkit::child<BaseButton>(firstFloor(), button);
        return found ? found->getMenuItem() : nullptr;
    }

    void press(int button) {
        engine::MenuItem* pressed = item(button);
        // A failed ASSERT leaves only this helper and not the test that called it. It protects the
        // activate() below, which runs the item's callback directly, with no touch involved.
        ASSERT_NE(pressed, nullptr) << button;
        pressed->activate();
    }

    engine::RefPtr<PressRecorder> recorder_;
};

// One popup in two forms, with the trace and the item tags that both must produce. The handler is
// passed in at call time, since the recorder only exists once the fixture is set up.
struct OpeningCase {
    const char* name;
    // The popup opened by hand, as the battle's continue code did before the kit.
    std::function<void(engine::Node*, const engine::MenuCallback&)> byHand;
    std::function<screenkit::PopupDescription(const engine::MenuCallback&)> described;
    std::vector<std::string> trace;
    // The tags of the menu items of 105 and 106 once it is open.
    std::vector<int> itemTags;
};

// Each case is opened twice, first by hand and then through the kit, and the results are stored by
// way: index 0 by hand, index 1 the kit. The first is held against the written expectation and the
// second against the first.
TEST_F(ScreenKitTest, DescribedPopupOpensWhatTheBattleOpenedByHandWithTheSameTrace) {
    const std::string retry = "Your party has fallen. Continue the battle?";
    const std::string lost = "The connection to the server was lost.";
    const OpeningCase cases[] = {
        {"the paid continue popup",
         [&](engine::Node* parent, const engine::MenuCallback& handler) {
             LayoutManager* layout = LayoutManager::getLayoutManager();
             layout->createPriorityPopupDialog(parent, handler, "ZQBattleGmae_RetryPopup.xml", PRIORITY_1STFLOOR);
             // Must come after the opening, because the setter takes no popup and writes into the
             // current one.
             layout->setUnitTTFinPriorityPopupDialog(300, retry);
         },
         [](const engine::MenuCallback& handler) {
             return screenkit::PopupDescription("ZQBattleGmae_RetryPopup.xml")
                 .withText(screenkit::text("BattleRetry1"))
                 .withHandler(handler);
         },
         {"popup_opened ZQBattleGmae_RetryPopup.xml floor 1", "text 300 " + retry},
         {1105, 1106}},
        {"the continue's lost-reply popup",
         [&](engine::Node* parent, const engine::MenuCallback& handler) {
             // The sound comes before the popup here and so also in the expected trace. The
             // description names its error sound last in the chain, yet the kit has to play it
             // first.
             SoundManager::getSoundManager()->playEffect("ZQ/Sound/20.mp3", 1, false);
             LayoutManager* layout = LayoutManager::getLayoutManager();
             PopupDialog* popup =
                 layout->createPriorityPopupDialog(parent, handler, "ZQDefualtPopup.xml", PRIORITY_1STFLOOR);
             layout->setUnitTTFinPriorityPopupDialog(300, lost);
             // Both answers get the same full tag, 1106 in place of 1105 and 1106, so either
             // button counts as the second answer.
             for (int tag : {105, 106})
                 dynamic_cast<BaseButton*>(popup->childByTag(tag))->setTagCCMenuItem(1106);
         },
         [](const engine::MenuCallback& handler) {
             return screenkit::PopupDescription("ZQDefualtPopup.xml")
                 .withText(screenkit::text("NetworkDisconnect"))
                 .withHandler(handler)
                 .withButton(105, 1106)
                 .withButton(106, 1106)
                 .withErrorSound();
         },
         {"sound ZQ/Sound/20.mp3", "popup_opened ZQDefualtPopup.xml floor 1", "text 300 " + lost},
         {1106, 1106}},
        {"a popup without a text of its own",
         [&](engine::Node* parent, const engine::MenuCallback& handler) {
             // No text is set, so the label keeps what the layout gives it and the trace has no
             // text line.
             LayoutManager::getLayoutManager()->createPriorityPopupDialog(parent, handler, "ZQDefualtPopup.xml",
                                                                          PRIORITY_1STFLOOR);
         },
         [](const engine::MenuCallback& handler) {
             return screenkit::PopupDescription("ZQDefualtPopup.xml").withHandler(handler);
         },
         {"popup_opened ZQDefualtPopup.xml floor 1"},
         {1105, 1106}},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> traces[2];
        std::vector<int> tags[2];
        std::vector<int> presses[2];
        for (int way = 0; way < 2; ++way) {
            recorder_->tags.clear();
            {
                // The block limits the capture to the opening. The press and the closing further
                // down would otherwise add their own events, so the lines are copied out before it
                // ends.
                engine::trace::Capture capture;
                if (way == 0) {
                    c.byHand(scene_.get(), recorder_->callback());
                } else {
                    screenkit::openPopup(scene_.get(), c.described(recorder_->callback()));
                }
                traces[way] = testing_support::popupTraceLines(capture.events());
            }
            // -1 stands for a button without a menu item. It equals none of the expected tags, so
            // the case fails by comparison and not by a null pointer.
            for (int button : {105, 106}) tags[way].push_back(item(button) ? item(button)->tag() : -1);
            press(106);
            presses[way] = recorder_->tags;
            // The second way has to start from an empty floor, as the first did, or its opening
            // would also replace a popup.
            manager().removePriorityPopupDialog(scene_.get());
        }
        EXPECT_EQ(traces[0], c.trace) << "by hand";
        EXPECT_EQ(traces[1], traces[0]);
        EXPECT_EQ(tags[0], c.itemTags);
        EXPECT_EQ(tags[1], tags[0]);
        EXPECT_EQ(presses[1], presses[0]) << "the press reaches the handler with the same tag";
        // The comparison above would also hold if neither way had recorded anything. This one
        // demands exactly one press, with the second button's tag.
        EXPECT_EQ(presses[1], std::vector<int>{c.itemTags[1]});
    }
}

// The three buttons get the tags 1007, 2008 and 1009, whose ids without the thousands are 7, 8 and
// 9. Actions exist for 7 and 8 only, so button 107 is the one that falls through to the handler.
TEST_F(ScreenKitTest, PressRunsTheActionOfItsIdOnceAndAnIdWithoutOneGoesToTheHandlerOrNowhere) {
    struct Case {
        const char* name;
        bool handler;
        int button;
        std::vector<int> actionsRun;  // ids of the actions that ran
        std::vector<int> handled;     // tags the handler got
    };
    const Case cases[] = {
        {"an id with an action", true, 105, {7}, {}},
        {"the other id with its own action", true, 106, {8}, {}},
        {"an id without an action goes to the handler", true, 107, {}, {1009}},
        {"an id without an action and no handler does nothing", false, 107, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ran;
        recorder_->tags.clear();
        write("three.xml",
              "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\" x=\"540\" y=\"960\">"
              "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"100\" y=\"50\"/>"
              "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/button.png\" x=\"200\" y=\"50\"/>"
              "<BaseButton tag=\"BUTTON_ACTION3\" src=\"ZQ/Image/button.png\" x=\"300\" y=\"50\"/>"
              "</PopupDialog></ROOT>");
        screenkit::PopupDescription description("three.xml");
        description.withButton(105, 1007)
            .withButton(106, 2008)
            .withButton(107, 1009)
            .withAction(7, [&] { ran.push_back(7); })
            .withAction(8, [&] { ran.push_back(8); })
            // A second action listed for an id never runs.
            .withAction(7, [&] { ran.push_back(-7); });
        // In the first two rows a handler is present but must stay silent: an action of its own
        // takes the press away from it.
        if (c.handler) description.withHandler(recorder_->callback());
        ASSERT_NE(screenkit::openPopup(scene_.get(), description), nullptr);
        press(c.button);
        // The entry -7 would show that the second action listed for 7 had run, either in place of
        // the first or after it.
        EXPECT_EQ(ran, c.actionsRun);
        EXPECT_EQ(recorder_->tags, c.handled);
        // The actions hold a reference to ran, which ends with this pass of the loop, so the popup
        // is closed before that.
        manager().removePriorityPopupDialog(scene_.get());
    }
}

TEST_F(ScreenKitTest, ButtonTheLayoutLacksOrAFloorThatIsNoneIsSkipped) {
    // The unknown button 999 is listed first, so the test also shows that skipping it does not
    // stop the entry for 105 after it. 106 is not listed and keeps 1000 + 106.
    PopupDialog* popup = screenkit::openPopup(
        scene_.get(), screenkit::PopupDescription("ZQDefualtPopup.xml").withButton(999, 1).withButton(105, 1001));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(item(105)->tag(), 1001);
    EXPECT_EQ(item(106)->tag(), 1106);
    // A priority that is no floor opens nothing, and its buttons are skipped with it.
    EXPECT_EQ(screenkit::openPopup(scene_.get(),
                                   screenkit::PopupDescription("ZQDefualtPopup.xml").onFloor(-150).withButton(105, 7)),
              nullptr);
    // Had the refused description been applied to the popup already open, this would now read 7.
    EXPECT_EQ(item(105)->tag(), 1001) << "the open popup keeps its ids";
}

// Tag and kind must both match. Asking for the base kind, engine::Node, accepts whatever has the
// tag, while 300 asked for as a button gives null although a child with that tag exists.
TEST_F(ScreenKitTest, ChildIsTheTaggedChildOfTheAskedKindOrNull) {
    ASSERT_NE(screenkit::openPopup(scene_.get(), screenkit::PopupDescription("ZQDefualtPopup.xml")), nullptr);
    PopupDialog* popup = firstFloor();
    EXPECT_NE(screenkit::child<UnitTTF>(popup, 300), nullptr);
    EXPECT_NE(screenkit::child<BaseButton>(popup, 105), nullptr);
    EXPECT_NE(screenkit::child<engine::Node>(popup, 106), nullptr);
    EXPECT_EQ(screenkit::child<BaseButton>(popup, 300), nullptr) << "a label is no button";
    EXPECT_EQ(screenkit::child<UnitTTF>(popup, 105), nullptr) << "a button is no label";
    EXPECT_EQ(screenkit::child<engine::Node>(popup, 301), nullptr) << "no such tag";
    EXPECT_EQ(screenkit::child<engine::Node>(nullptr, 300), nullptr) << "no node";
    const engine::Node* seenOnly = popup;
    EXPECT_EQ(screenkit::child<UnitTTF>(seenOnly, 300), screenkit::child<UnitTTF>(popup, 300)) << "a const node";
    // Only direct children: the button's own menu is not a child of the popup.
    EXPECT_EQ(screenkit::child<engine::Node>(popup, item(105)->tag()), nullptr);
}

// The group is the thousands part, so the action is the remainder by 1000: 45003 gives 3, 51110
// gives 110 and 1999 gives 999. Tags below 1000 stay as they are.
TEST_F(ScreenKitTest, ActionOfAPressIsItsTagLessItsGroup) {
    struct Case {
        int tag;
        int action;
    };
    const Case cases[] = {
        {106, 106}, {1105, 105}, {1000, 0}, {45003, 3}, {45007, 7}, {46012, 12}, {51110, 110}, {53105, 105},
        {1999, 999}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::RefPtr<engine::Node> node = engine::Node::create();
        node->setTag(c.tag);
        EXPECT_EQ(screenkit::actionOf(node.get()), c.action);
        EXPECT_EQ(screenkit::tagOf(node.get()), c.tag);
    }
    // 0 is also the answer for a real node with tag 1000, so a caller cannot tell a missing sender
    // from an action numbered 0.
    EXPECT_EQ(screenkit::actionOf(nullptr), 0);
    EXPECT_EQ(screenkit::actionOf(recorder_.get()), 0) << "a sender that is no node";
    EXPECT_EQ(screenkit::tagOf(recorder_.get()), 0);
}

TEST_F(ScreenKitTest, TextIsTheStringTablesValueAndAMissingKeyReadsEmpty) {
    EXPECT_EQ(screenkit::text("BattleRetry1"), "Your party has fallen. Continue the battle?");
    // Cleared so that the single entry expected below belongs to the unknown key. The successful
    // lookup before it is not part of that count.
    engine::MessageBox::clearHistory();
    EXPECT_EQ(screenkit::text("NoSuchKey"), "");
    ASSERT_EQ(engine::MessageBox::history().size(), 1u) << "the string table reports the missing key";
}

TEST_F(ScreenKitTest, SoundPlaysTheNumberedEffectOnceAndNothingForAMissingFile) {
    engine::trace::Capture capture;
    screenkit::sound(screenkit::kButtonSound);
    screenkit::sound(77);
    // The whole list is compared: one line for the button sound, and none for 77, which has no
    // file.
    EXPECT_EQ(testing_support::popupTraceLines(capture.events()), std::vector<std::string>{"sound ZQ/Sound/19.mp3"});
}

}  // namespace

// Two rules are covered: a list inside a panel is found when the screen has none of its own, and
// the screen's own list wins even when the panel comes first in the document. In the third layout
// the answer is therefore own.xml and not inner.xml. With no list at all the result is empty.
TEST_F(ScreenKitTest, ListRowAttributeReadsTheRowOfTheScreensListAlsoInsideAPanel) {
    struct Case {
        const char* layout;
        const char* target;
    };
    const Case cases[] = {
        {"<D><BaseListView><DefaultDialog target=\"own.xml\"/></BaseListView></D>", "own.xml"},
        {"<D><DefaultDialog><BaseListView><DefaultDialog "
         "target=\"panel.xml\"/></BaseListView></DefaultDialog></D>",
         "panel.xml"},
        {"<D><DefaultDialog><BaseListView><DefaultDialog "
         "target=\"inner.xml\"/></BaseListView></DefaultDialog>"
         "<BaseListView><DefaultDialog target=\"own.xml\"/></BaseListView></D>",
         "own.xml"},
        {"<D><DefaultDialog/></D>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        TiXmlDocument document;
        document.Parse(c.layout);
        ASSERT_FALSE(document.Error());
        EXPECT_EQ(screenkit::listRowAttribute(document.RootElement(), "target"), c.target);
    }
    // A null element reads as empty too, so a caller can pass on the root of a document that has
    // none.
    EXPECT_EQ(screenkit::listRowAttribute(nullptr, "target"), "");
}
