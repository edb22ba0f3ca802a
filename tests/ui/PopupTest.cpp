// Buttons, the popup floors and their standard popups, and the shared reply check.

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/PlatformEnv.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Texture.h"
#include "engine/TouchDispatcher.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"
#include "common/RecordingUiGameEnv.h"
#include "network/CCHttpData.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using ui_test::UiTest;

namespace {

// Time moves only through these calls, at 1/60 s a frame, so a test picks its moment by counting:
// 6 frames are 0.1 s and 90 frames are 1.5 s.
void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

// Records the tags of the items pressed through a menu callback.
class PressRecorder : public engine::Ref {
 public:
    // A sender that is no node leaves no entry, so the list holds one tag for each press by a
    // node, in press order and with repeats kept.
    void pressed(engine::Ref* sender) {
        if (auto* node = dynamic_cast<engine::Node*>(sender)) tags.push_back(node->tag());
    }
    engine::MenuCallback callback() { return engine::MenuCallback(this, &PressRecorder::pressed); }
    std::vector<int> tags;
};

// A standard handler below every popup: counts the touches that get through.
class Below : public engine::TouchDelegate {
 public:
    // Adds the number of points in the set and not the number of calls, and overrides only the
    // begin event. A tap that gets through therefore raises the count by one, at its down and not
    // at its up.
    void ccTouchesBegan(const engine::TouchSet& touches) override { reached += static_cast<int>(touches.size()); }
    int reached = 0;
};

// Touch points are window points here (one point a pixel); the view's y runs down.
void touchDown(int id, float x, float y) {
    // Callers give y running up, as convertToWorldSpace returns it, and the flip against the
    // height of 1920 turns it into the dispatcher's y. A call with y = 1910 reaches the dispatcher
    // as 10.
    engine::Director::instance().touchDispatcher().touchesBegan({id}, {x}, {1920 - y});
}
void touchUp(int id, float x, float y) {
    engine::Director::instance().touchDispatcher().touchesEnded({id}, {x}, {1920 - y});
}
void touchCancel(int id, float x, float y) {
    engine::Director::instance().touchDispatcher().touchesCancelled({id}, {x}, {1920 - y});
}

// Each test starts with a running scene, the pictures and two popup layouts on disk, a press
// recorder, and a touch counter registered at priority 0. The tests name controls by number: the
// first dialog is 1000, the second 2000, the first label 300 and the first action button 105.
class PopupTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/zeropoint.png", 2, 2);
        picture("ZQ/Image/button.png", 100, 60);
        picture("ZQ/Image/popup.png", 400, 300);
        picture("ZQ/Image/panel.png", 60, 60);
        for (int i = 0; i < 7; ++i) picture("ZQ/Image/ZQ_Loading" + std::to_string(i) + ".png", 8, 8);
        // Opened, this popup has tag 1000, its label 300 and its button 105. The button's menu
        // item reports 1000 + 105 = 1105. The tests below look these numbers up, so changing a tag
        // here breaks them.
        write("popup.xml",
              "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\" x=\"540\" y=\"960\">"
              "<UnitTTF tag=\"FONT_TEXT_1\" x=\"200\" y=\"200\" fontSize=\"20\" src=\"text\"/>"
              "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"100\" y=\"50\"/>"
              "</PopupDialog></ROOT>");
        // The same picture and place with tag 2000, but with the modal attribute and no controls.
        // The different tag lets a test tell from the scene's children which of the two popups is
        // still there.
        write("modal.xml",
              "<ROOT><PopupDialog tag=\"DEFAULTDLG2\" src=\"ZQ/Image/popup.png\" x=\"540\" y=\"960\" modal=\"1\"/>"
              "</ROOT>");
        engine::Director::instance().runWithScene(scene_.get());
        recorder_ = new PressRecorder();
        // The reference from new goes to the pool, which leaves recorder_ as the lasting owner.
        // Draining the pool during a test then does not take the recorder away.
        recorder_->autorelease();
        engine::Director::instance().touchDispatcher().addStandardDelegate(&below_, 0);
    }
    void TearDown() override {
        // The dispatcher belongs to the Director singleton and outlives the fixture, while below_
        // is a plain member. It has to be taken out here, or the dispatcher would be left with a
        // pointer to a destroyed object.
        engine::Director::instance().touchDispatcher().removeDelegate(&below_);
        UiTest::TearDown();
    }

    engine::RefPtr<PressRecorder> recorder_;
    Below below_;
};

}  // namespace

// The sequence runs on one button and the recorded tags add up across its steps, so each
// expectation depends on the touches before it. Finger ids differ from step to step to keep the
// touches apart.
TEST_F(PopupTest, ButtonFiresOnceAtTouchDownWithItsCombinedTagAndACancelReArmsIt) {
    build("<ROOT><DefaultDialog>"
          "<DefaultDialog tag=\"DEFAULTDLG1\" x=\"540\" y=\"960\">"
          "<BaseButton tag=\"BUTTON_OK\" src=\"ZQ/Image/button.png\" x=\"0\" y=\"0\"/></DefaultDialog>"
          "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" x=\"540\" y=\"200\">"
          "<BaseButton tag=\"BUTTON_ACTION1\" srcArray=\"ZQ/Image/button.png:ZQ/Image/panel.png\" x=\"0\" y=\"0\"/>"
          "</DefaultDialog></DefaultDialog></ROOT>");
    // Rebuild with the recorder as the callback, as a screen does.
    scene_->removeAllChildren();
    // Goes back to the tree that build() parsed. top is the outer dialog, and its first child is
    // handed on below. That one call also builds the sibling after it, which is why the bar with
    // tag 53000 is found later.
    TiXmlElement* top = document_->FirstChildElement("ROOT")->FirstChildElement();
    manager().addChildren(scene_.get(), top->FirstChildElement(), recorder_->callback());
    auto* dialog = child<DefaultDialog>(1000);
    ASSERT_NE(dialog, nullptr);
    auto* ok = dynamic_cast<BaseButton*>(dialog->childByTag(100));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->getMenuItem(), nullptr);
    // The menu item's tag is the dialog's tag plus the button's own: 1000 + 100 = 1100. The button
    // node itself keeps 100, which is how it was found above.
    EXPECT_EQ(ok->getMenuItem()->tag(), 1100);

    // The point is taken in the button's own space and then converted, so the touches follow the
    // button if the layout's coordinates change.
    const engine::Vec2 at = ok->convertToWorldSpace(engine::Vec2(ok->contentSize().width / 2, 0));
    touchDown(1, at.x, at.y);
    // Checked before any finger is lifted, which proves that the press fires at touch down and not
    // at release.
    EXPECT_EQ(recorder_->tags, std::vector<int>{1100});
    // A second finger on the same button is refused while the first is down.
    touchDown(2, at.x, at.y);
    touchUp(2, at.x, at.y);
    // Sliding off and lifting neither cancels nor fires again.
    engine::Director::instance().touchDispatcher().touchesMoved({1}, {10}, {10});
    // y = 1910 becomes 1920 - 1910 = 10, so the finger lifts at the very point the move above took
    // it to, well away from the button.
    touchUp(1, 10, 1910);
    EXPECT_EQ(recorder_->tags, std::vector<int>{1100});

    // A cancelled touch re-arms the button.
    touchDown(3, at.x, at.y);
    touchCancel(3, at.x, at.y);
    touchDown(4, at.x, at.y);
    touchUp(4, at.x, at.y);
    // One entry each for touches 1, 3 and 4. The cancel adds none itself, but without it touch 4
    // would be refused like the second finger was, and the list would stop at two.
    EXPECT_EQ(recorder_->tags, (std::vector<int>{1100, 1100, 1100}));

    // A hidden parent dialog: no press, and the touch goes on below.
    dialog->setVisible(false);
    // The count so far is stored because touches refused by the button may already have come
    // through. Only the difference made by touch 5 matters.
    const int reached = below_.reached;
    touchDown(5, at.x, at.y);
    touchUp(5, at.x, at.y);
    EXPECT_EQ(recorder_->tags.size(), 3u);
    EXPECT_EQ(below_.reached, reached + 1);

    // The bottom bar's action button reports 53105; its disabled picture is item 1 of srcArray.
    auto* bar = child<DefaultDialog>(53000);
    ASSERT_NE(bar, nullptr);
    auto* action = dynamic_cast<BaseButton*>(bar->childByTag(105));
    ASSERT_NE(action, nullptr);
    auto* item = dynamic_cast<engine::MenuItemSprite*>(action->getMenuItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag(), 53105);
    // The size tells the two pictures apart: item 0, button.png, is 100 by 60, while item 1,
    // panel.png, is 60 by 60.
    EXPECT_EQ(item->disabledImage()->contentSize(), engine::Size(60, 60));
    // setTagCCMenuItem leaves a hidden item's tag alone.
    item->setVisible(false);
    // The 7 must not arrive: the item was hidden just before, so it still reads 53000 + 105
    // afterwards.
    action->setTagCCMenuItem(7);
    EXPECT_EQ(item->tag(), 53105);
}

TEST_F(PopupTest, ButtonWithoutAPictureShowsTheMessageBoxAndStillBuilds) {
    build("<ROOT><DefaultDialog><BaseButton tag=\"BUTTON_OK\"/></DefaultDialog></ROOT>");
    // This has to stop the test on failure, because back() on an empty history is undefined.
    ASSERT_FALSE(engine::MessageBox::history().empty());
    EXPECT_EQ(engine::MessageBox::history().back().title, "CreateBaseButton");
    EXPECT_EQ(engine::MessageBox::history().back().text, "src == NULL && srcArray == NULL !!");
    // The report does not end the build: the button still becomes a child under its own tag, 100,
    // though it has neither src nor srcArray.
    EXPECT_NE(child<BaseButton>(100), nullptr);
}

// Walks one manager through a chain of states, so the order of the blocks matters. Each block
// starts from the floors the previous one left open, and the last one ends with both floors empty.
TEST_F(PopupTest, FloorsOpenReplaceCloseAndHandTheCurrentPopupDown) {
    LayoutManager& m = manager();
    // -150 is a priority that belongs to no floor, so nothing is built and the caller gets null.
    // Callers have to be ready for that result.
    EXPECT_EQ(m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "popup.xml", -150), nullptr);
    m.removePriorityPopupDialog(scene_.get());        // empty floors: nothing happens
    m.removePriorityPopupDialog(scene_.get(), -168);
    m.removePriorityPopupDialog(scene_.get(), 7);

    // Opening floor 1 twice leaves one popup.
    m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "popup.xml", PRIORITY_1STFLOOR);
    // The pointer from the first opening is dropped on purpose. That popup is replaced by this
    // call, so only the second result may be used afterwards.
    PopupDialog* first = m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "popup.xml",
                                                     PRIORITY_1STFLOOR);
    ASSERT_NE(first, nullptr);
    int popups = 0;
    // The cast finds popups whatever their tag, and the comparison adds 1 for each. Looking up tag
    // 1000 would not reveal a leftover duplicate, since a lookup returns one node.
    for (engine::Node* node : scene_->children()) popups += dynamic_cast<PopupDialog*>(node) != nullptr;
    EXPECT_EQ(popups, 1);

    PopupDialog* second = m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "modal.xml",
                                                      PRIORITY_2NDFLOOR);
    ASSERT_NE(second, nullptr);
    // The popup opened last becomes the current one. The calls that take no floor, such as the
    // text setter and the short form of the remover, work on this popup.
    EXPECT_EQ(m.getCurrentPopupDialog(), second);
    // Its controls carry the floor's priority one level down.
    EXPECT_EQ(layout::integer(second->getElement(), "priority", 0), PRIORITY_2NDFLOOR);

    // Closing floor 2 (current) makes floor 1 current again, and the setter writes into it.
    m.removePriorityPopupDialog(scene_.get(), PRIORITY_2NDFLOOR);
    EXPECT_EQ(scene_->childByTag(2000), nullptr);  // modal.xml's popup is DEFAULTDLG2
    EXPECT_EQ(scene_->childByTag(1000), first);
    EXPECT_EQ(m.getCurrentPopupDialog(), first);
    m.setUnitTTFinPriorityPopupDialog(300, "hello");
    auto* label = dynamic_cast<UnitTTF*>(first->childByTag(300));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "hello");
    // No child has tag 399. The call only has to return without harm, so no expectation follows
    // it.
    m.setUnitTTFinPriorityPopupDialog(399, "no such child");

    // Floors 1 and 2 open, close floor 1: floor 2 stays current.
    second = m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "modal.xml", PRIORITY_2NDFLOOR);
    // Here the closed floor is not the current one. Its slot must empty without moving the current
    // popup, unlike the earlier close of floor 2, which handed the role down to floor 1.
    m.removePriorityPopupDialog(scene_.get(), PRIORITY_1STFLOOR);
    EXPECT_EQ(m.getPriorityPopupDialog(PRIORITY_1STFLOOR), nullptr);
    EXPECT_EQ(m.getCurrentPopupDialog(), second);
    // Closing the current popup twice is the same as once.
    m.removePriorityPopupDialog(scene_.get());
    // The first call emptied both the current popup and its floor's slot, so this one finds
    // nothing to close. Floor 1 was closed before, which is why no popup takes over and the
    // current one reads null.
    m.removePriorityPopupDialog(scene_.get());
    EXPECT_EQ(m.getCurrentPopupDialog(), nullptr);
    EXPECT_EQ(m.getPriorityPopupDialog(PRIORITY_2NDFLOOR), nullptr);
    EXPECT_EQ(scene_->childByTag(2000), nullptr);
    EXPECT_EQ(scene_->childByTag(1000), nullptr);
}

// The manager outlives the scene its popups hang in. Once the scene is destroyed, the getters must
// give null and not the old addresses, both for the floors and for the plain popup.
TEST_F(PopupTest, SlotsReadEmptyAfterTheSceneGoes) {
    LayoutManager& m = manager();
    m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "popup.xml", PRIORITY_1STFLOOR);
    m.createPopupDialog(scene_.get(), recorder_->callback(), "modal.xml");
    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    engine::Director::instance().replaceScene(next.get());
    // The frames let the Director change over to the new scene. After that the fixture's reference
    // and the pool are cleared, in that order, so that nothing in this test keeps the old scene
    // and its popups alive.
    runFrames(2);
    scene_.reset();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(m.getCurrentPopupDialog(), nullptr);
    EXPECT_EQ(m.getPriorityPopupDialog(PRIORITY_1STFLOOR), nullptr);
    EXPECT_EQ(m.getPlainPopupDialog(), nullptr);
    // Closers and setters on the emptied slots do nothing.
    m.removePriorityPopupDialog(next.get());
    m.removePriorityPopupDialog(next.get(), PRIORITY_1STFLOOR);
    m.removePopupDialog(next.get());
    m.setUnitTTFinPriorityPopupDialog(300, "x");
    // The fixture gets a live scene back, the one now running, so its teardown does not meet an
    // empty scene_.
    scene_ = next;
}

// The attribute works the other way round from what its name suggests: without modal the popup
// stops touches outside its controls, and with modal="1" they go on to the handlers below.
TEST_F(PopupTest, NonModalPopupSwallowsTouchesOutsideItsControlsAndAModalOneLetsThemThrough) {
    LayoutManager& m = manager();
    m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "popup.xml", PRIORITY_1STFLOOR);
    runFrames(1);
    // (20, 20) is in a corner, far from the 400 by 300 picture placed at (540, 960), so the touch
    // meets neither the picture nor a button.
    touchDown(1, 20, 20);
    touchUp(1, 20, 20);
    EXPECT_EQ(below_.reached, 0);
    m.removePriorityPopupDialog(scene_.get());

    m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "modal.xml", PRIORITY_1STFLOOR);
    runFrames(1);
    touchDown(2, 20, 20);
    touchUp(2, 20, 20);
    // The counter is never reset in this test. The first tap added 0 and the second adds 1, so a
    // total of 1 also confirms that the first one was swallowed.
    EXPECT_EQ(below_.reached, 1);
}

TEST_F(PopupTest, PopupButtonReportsToTheScreenAndTheCloseRuleDropsTheCompanion) {
    LayoutManager& m = manager();
    PopupDialog* popup =
        m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "popup.xml", PRIORITY_1STFLOOR);
    ASSERT_NE(popup, nullptr);
    auto* button = dynamic_cast<BaseButton*>(popup->childByTag(105));
    ASSERT_NE(button, nullptr);
    // (50, 30) is the middle of the 100 by 60 button picture.
    const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(50, 30));
    touchDown(1, at.x, at.y);
    touchUp(1, at.x, at.y);
    EXPECT_EQ(recorder_->tags, std::vector<int>{1105});

    engine::Node* companion = engine::Node::create();
    // 0 is the z order and 999 the tag. The companion is a child of the scene and not of the
    // popup, so the popup has to reach it through its parent.
    scene_->addChild(companion, 0, 999);
    engine::RefPtr<engine::MenuItem> other(engine::MenuItem::create());
    other->setTag(1105);
    // The callback is called directly with a made-up sender, so only the sender's tag decides.
    // 1105 leaves the companion in place, while 1104 below removes it.
    popup->menuCallback(other.get());
    EXPECT_EQ(scene_->childByTag(999), companion);
    other->setTag(1104);
    popup->menuCallback(other.get());
    // Looked up by tag and not through the companion pointer, since removal may have destroyed the
    // node.
    EXPECT_EQ(scene_->childByTag(999), nullptr);
    // A null sender must be tolerated. Reaching the end of the test is the whole check.
    popup->menuCallback(nullptr);
}

TEST_F(PopupTest, GrowingPopupFollowsItsTimelineOnTheVirtualClock) {
    write("grow.xml",
          "<ROOT><PopupDialog tag=\"DEFAULTDLG3\" src=\"ZQ/Image/popup.png\" x=\"100\" y=\"400\" action=\"1\">"
          "<Scale9GridPopupDialog tag=\"DEFAULTDLG4\" src=\"ZQ/Image/panel.png\" size=\"20\" w=\"300\" h=\"200\"/>"
          "</PopupDialog></ROOT>");
    LayoutManager& m = manager();
    PopupDialog* popup = m.createPriorityPopupDialog(scene_.get(), recorder_->callback(), "grow.xml",
                                                     PRIORITY_1STFLOOR);
    ASSERT_NE(popup, nullptr);
    // The popup starts at the middle of the area given by the inner grid, at scale 0. x is 100 +
    // 300 / 2 = 250 and y is 400 + 200 / 2 = 500. Half of the 400 by 300 picture would have given
    // (300, 550).
    EXPECT_EQ(popup->position(), engine::Vec2(250, 500));
    EXPECT_FLOAT_EQ(popup->scaleX(), 0);
    runFrames(6);  // 0.1 s: still waiting
    EXPECT_EQ(popup->position(), engine::Vec2(250, 500));
    // With the 6 frames before, 36 frames or 0.6 s have passed, twice the 0.3 s the growth needs.
    // The exact end frame therefore does not matter.
    runFrames(30);  // past 0.2 + 0.1 s: in place at full size
    EXPECT_EQ(popup->position(), engine::Vec2(100, 400));
    EXPECT_FLOAT_EQ(popup->scaleX(), 1);

    // The scene drops the popup when the shrinking ends. This extra reference keeps it alive so
    // that its parent and position can still be read afterwards.
    engine::RefPtr<PopupDialog> keep(popup);
    m.removePriorityPopupDialog(scene_.get(), PRIORITY_1STFLOOR);
    // The slot is given up at once, but the node stays in the scene until its animation is over.
    // The changed tag keeps a lookup of the popup's old tag from finding it in the meantime.
    EXPECT_EQ(popup->tag(), 1111);  // shrinking, no longer taken for a popup of its tag
    EXPECT_EQ(popup->parent(), scene_.get());
    runFrames(6);
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(popup->position(), engine::Vec2(250, 500));
}

TEST_F(PopupTest, WaitingPopupShowsItsTextAndLoopsSevenFrames) {
    // The name is fixed by displayNetworkLoadingPopup, which gets no file name from its caller.
    // The label starts as a blank and the sprite as frame 0, and the call has to fill in both the
    // text and the animation.
    write("ZQNetworkWait.xml",
          "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\" x=\"540\" y=\"960\">"
          "<UnitTTF tag=\"FONT_TEXT_1\" x=\"200\" y=\"100\" fontSize=\"20\" src=\" \"/>"
          "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/ZQ_Loading0.png\" x=\"200\" y=\"200\"/>"
          "</PopupDialog></ROOT>");
    write("strings.xml",
          "<String><GameString><String name=\"Locale\" value=\"ko\"/>"
          "<String name=\"NetworkWait\" value=\"Please wait\"/></GameString></String>");
    StringManager::getStringManager()->initData("strings.xml", true);
    LayoutManager& m = manager();
    // Cleared just before the call, so that a line found afterwards must come from the null
    // target. The popup opens all the same.
    engine::Log::clearHistory();
    PopupDialog* popup = m.displayNetworkLoadingPopup(scene_.get(), nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(engine::Log::history().empty());  // the assertion line for the null target
    EXPECT_EQ(m.getPriorityPopupDialog(PRIORITY_1STFLOOR), popup);
    EXPECT_EQ(dynamic_cast<UnitTTF*>(popup->childByTag(300))->string(), "Please wait");
    auto* spinner = dynamic_cast<UnitSprite*>(popup->childByTag(200));
    ASSERT_NE(spinner, nullptr);
    std::vector<const engine::Texture*> shown;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: each of the seven frames once
        runFrames(1);
        const engine::Texture* frame = spinner->texture();
        // Textures are told apart by address and never read through these pointers. Each is kept
        // on first sight, so the size is the number of different frames, however long each one
        // stays.
        if (std::find(shown.begin(), shown.end(), frame) == shown.end()) shown.push_back(frame);
    }
    EXPECT_EQ(shown.size(), 7u);
    // Still running after 1.5 s, when all seven frames have been seen, so the animation repeats
    // and does not stop after one pass.
    EXPECT_GT(spinner->runningActionCount(), 0u);
}

namespace {

// One row is one server reply and everything the check may do with it: the return value, the
// notification posted, and the two calls counted in the game environment. What a row does not
// expect must not happen either.
struct ReplyCase {
    const char* name;
    bool noReply;
    // The transport's result code, 0 for success. A nonzero code wins over the body: 28 with a
    // valid "{}" is still a transport error.
    int result;
    std::string body;
    int expected;
    const char* notification;  // "" none
    bool debugReport;
    bool initScene;
};

// Each handler adds its own notification's name, so the list shows which ones arrived, in what
// order and how often.
class NotificationRecorder : public engine::Ref {
 public:
    void curl(engine::Ref*) { seen.push_back("nc_curl_error"); }
    void notFound(engine::Ref*) { seen.push_back("nc_404_not_found_error"); }
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(UiTest, ReplyCheckTable) {
    // Near pairs mark the borders of each rule. "404 Not Found" counts as an error page in HTML
    // but not inside a JSON object. Maintenance stops the reply when it is 1, even beside a
    // success field, but not when it is false. "[1]" is valid JSON, yet it is reported like broken
    // text because it is no object.
    const ReplyCase cases[] = {
        {"no reply", true, 0, "", 0, "nc_curl_error", false, false},
        {"empty body", false, 0, "", 0, "nc_curl_error", false, false},
        {"transport error", false, 28, "{}", 0, "nc_curl_error", false, false},
        {"html 404 page", false, 0, "<html><h1>404 Not Found</h1></html>", 0, "nc_404_not_found_error", false, false},
        {"empty object", false, 0, "{}", 1, "", false, false},
        {"object mentioning 404", false, 0, "{\"msg\":\"404 Not Found\"}", 1, "", false, false},
        {"maintenance", false, 0, "{\"ucMaintainenceMode\":1,\"success\":\"true\"}", 0, "", false, true},
        {"maintenance off", false, 0, "{\"ucMaintainenceMode\":false}", 1, "", false, false},
        {"not json", false, 0, "not json", 0, "", true, false},
        {"array", false, 0, "[1]", 0, "", true, false},
    };
    auto* recorder = new NotificationRecorder();
    engine::RefPtr<NotificationRecorder> hold(recorder);
    // hold took a reference of its own, so giving up the one from new makes it the single owner
    // until the test ends.
    recorder->release();
    // The center is shared by the whole process, so both observers are removed again at the end.
    // The test uses EXPECT and no ASSERT, so a failed check does not skip that removal.
    engine::NotificationCenter& center = engine::NotificationCenter::instance();
    center.addObserver(recorder, &NotificationRecorder::curl, "nc_curl_error");
    center.addObserver(recorder, &NotificationRecorder::notFound, "nc_404_not_found_error");
    testing_support::RecordingUiGameEnv game;
    const Json::CharReaderBuilder reader;
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->seen.clear();
        game.calls.clear();
        CCHttpData* reply = c.noReply ? nullptr
                                      : CCHttpData::dataWithBytes(c.body.data(), static_cast<int>(c.body.size()),
                                                                  "http://127.0.0.1/", c.result);
        Json::Value value;
        EXPECT_EQ(manager().parse_and_checkError(&reader, &value, reply), c.expected);
        // The check leaves ownership with the caller, so the test releases each reply itself. The
        // first row has none.
        if (reply) reply->release();
        // Looks at the first character: an empty name means that no notification at all may
        // arrive. Comparing whole lists also catches a second or a wrong one.
        EXPECT_EQ(recorder->seen, *c.notification ? std::vector<std::string>{c.notification}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(game.count("debugReport"), c.debugReport ? 1u : 0u);
        EXPECT_EQ(game.count("initScene"), c.initScene ? 1u : 0u);
        // The value is only examined after a return of 1. For 0 the test makes no demand on what
        // it contains.
        if (c.expected == 1) {
            EXPECT_TRUE(value.isObject());
        }
    }
    // A missing reader or value: the assertion line and 0, the reply unread.
    CCHttpData* reply = CCHttpData::dataWithBytes("{}", 2, nullptr, 0);
    Json::Value value;
    recorder->seen.clear();
    // Both calls use the same valid reply, which alone would give 1, so the 0 can only come from
    // the null argument.
    EXPECT_EQ(manager().parse_and_checkError(nullptr, &value, reply), 0);
    EXPECT_EQ(manager().parse_and_checkError(&reader, nullptr, reply), 0);
    EXPECT_TRUE(recorder->seen.empty());
    reply->release();
    center.removeObserver(recorder, "nc_curl_error");
    center.removeObserver(recorder, "nc_404_not_found_error");
}

TEST_F(PopupTest, WebViewPopupShowsThePageBetweenItsMarkersAndRefusesOtherSchemes) {
    write("ZQWebViewPopup.xml",
          "<ROOT><PopupDialog tag=\"POPUPDLG2\" src=\"ZQ/Image/zeropoint.png\" x=\"540\" y=\"960\">"
          "<UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/zeropoint.png\" x=\"100\" y=\"200\"/>"
          "<UnitSprite tag=\"SPRITE_4\" src=\"ZQ/Image/zeropoint.png\" x=\"500\" y=\"900\"/>"
          "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\" x=\"0\" y=\"0\">"
          "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/ZQ_Loading0.png\" x=\"0\" y=\"0\"/></DefaultDialog>"
          "</PopupDialog></ROOT>");
    // The platform's side: what the web view is asked to show.
    struct WebViewEnv : PlatformEnv {
        // Stores only the texts sent on channel 36 and answers 0 to all. A null text is stored as
        // an empty string, because a std::string must not be built from null.
        int sendJavaEvent(int channel, const char* text, int, int, const char*) override {
            if (channel == 36) shown.push_back(text ? text : "");
            return 0;
        }
        int publisher() const override { return 1; }
        bool inMainMenu() const override { return false; }
        std::string socialAccountId() const override { return " "; }
        std::string gameText(const std::string&) const override { return ""; }
        std::vector<std::string> shown;
    } env;
    PlatformEnv::use(&env);
    LayoutManager& m = manager();
    PopupDialog* popup = m.createWebviewPopupDialog(scene_.get(), recorder_->callback(), "https://example.org/notice",
                                                    true, PRIORITY_3RDFLOOR);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(m.getPriorityPopupDialog(PRIORITY_3RDFLOOR), popup);
    // The spinner is one level deeper than in the waiting popup: first the dialog with tag 1000
    // inside the popup, then the sprite with tag 200 inside that dialog.
    auto* spinner = dynamic_cast<UnitSprite*>(popup->childByTag(1000)->childByTag(200));
    ASSERT_NE(spinner, nullptr);
    EXPECT_GT(spinner->runningActionCount(), 0u);
    // The page area is the rectangle between the markers: 400 by 700 points, handed over in pixels.
    ASSERT_EQ(env.shown.size(), 1u);
    EXPECT_NE(env.shown[0].find("https://example.org/notice"), std::string::npos);
    // The markers are at (100, 200) and (500, 900), and one point is 1.6875 pixels. The width is
    // 400 * 1.6875 = 675, and the height is 700 * 1.6875 = 1181.25, handed over as 1181.
    EXPECT_NE(env.shown[0].find("\"width\" : \"675\""), std::string::npos) << env.shown[0];
    EXPECT_NE(env.shown[0].find("\"height\" : \"1181\""), std::string::npos) << env.shown[0];

    m.createWebviewPopupDialog(scene_.get(), recorder_->callback(), "file:///etc/passwd", false, PRIORITY_3RDFLOOR);
    // The count stays at the one request of the https page: for the file scheme nothing is sent on
    // the channel.
    EXPECT_EQ(env.shown.size(), 1u);
    // env is a local of this test, so it has to be taken out of use before it goes out of scope.
    PlatformEnv::use(nullptr);
}
