/*
 * Sends raw touches and back-key presses to the dispatchers and checks who hears them, in what
 * order and where. Probe and Many write what they receive into one shared log, so its order is the
 * order of delivery. A touch goes to targeted handlers by priority, then to standard ones; a
 * handler that claims the began gets the rest of that touch, and one that also swallows hides it
 * from later handlers. The menu tests build on the same stage and note which items fire. Handlers
 * that add, disable or remove handlers in the middle of a touch are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "engine/Trace.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

// A targeted handler that logs what it receives and claims when told to.
class Probe : public Layer {
 public:
    Probe(std::vector<std::string>* log, std::string name, int priority, bool swallows, bool claims)
        : log_(log), name_(std::move(name)), priority_(priority), swallows_(swallows), claims_(claims) {}

    // Registering this way makes the layer a targeted handler, called for one touch at a time.
    // Many does not override it and receives whole sets of touches.
    void registerWithTouchDispatcher() override {
        Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, swallows_);
    }
    // The hook runs in the middle of dispatch, before the answer is returned, so a test can change
    // the handlers at that point. claims_ is read after the hook, so the probe has to be alive
    // even if the hook removed it.
    bool ccTouchBegan(Touch* touch) override {
        log_->push_back(name_ + " began");
        last = touch->location();
        if (onBegan) onBegan();
        return claims_;
    }
    void ccTouchMoved(Touch* touch) override {
        log_->push_back(name_ + " moved");
        last = touch->location();
    }
    void ccTouchEnded(Touch*) override { log_->push_back(name_ + " ended"); }
    void ccTouchCancelled(Touch*) override { log_->push_back(name_ + " cancelled"); }

    // Empty unless a test sets it.
    std::function<void()> onBegan;
    Vec2 last;

 private:
    std::vector<std::string>* log_;
    std::string name_;
    int priority_;
    bool swallows_;
    bool claims_;
};

// A standard (multi-touch) handler.
class Many : public Layer {
 public:
    explicit Many(std::vector<std::string>* log) : log_(log) {}
    // Logs how many touches reached it, so a swallowed touch shows as a missing line.
    void ccTouchesBegan(const TouchSet& touches) override {
        log_->push_back("many began " + std::to_string(touches.size()));
    }
    void ccTouchesEnded(const TouchSet& touches) override {
        log_->push_back("many ended " + std::to_string(touches.size()));
    }

 private:
    std::vector<std::string>* log_;
};

class TouchTest : public EngineTest {
 protected:
    // The base goes first because it ends the director, which would undo a scene started earlier.
    // Frame and design size are equal here, so one screen pixel is one design unit.
    void SetUp() override {
        EngineTest::SetUp();
        GLView::shared().setFrameSize(640, 960);
        GLView::shared().setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
        Director::instance().setGLView(&GLView::shared());
        Director::instance().runWithScene(Scene::create());
        scene = Director::instance().runningScene();
    }

    // The returned pointer holds nothing: the scene keeps the probe alive, so it is good only
    // while the probe stays on the stage.
    Probe* probe(const std::string& name, int priority, bool swallows, bool claims) {
        auto* p = makeNode<Probe>(&log, name, priority, swallows, claims);
        p->setTouchEnabled(true);
        scene->addChild(p);
        return p;
    }

    // Coordinates are screen pixels with y down. No frame runs between the two calls, so nothing
    // released during the touch is freed in between.
    static void tap(float x, float y, int id = 0) {
        TouchDispatcher& touches = Director::instance().touchDispatcher();
        touches.touchesBegan({id}, {x}, {y});
        touches.touchesEnded({id}, {x}, {y});
    }

    Node* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchTest, LowerPriorityIsAskedFirstAndEqualPrioritiesKeepRegistrationOrder) {
    // Registered out of order on purpose. Priority puts a (-10) first and z (10) last, while b and
    // c share 0 and stay as registered. No probe claims, so no line follows the began calls.
    probe("b", 0, false, false);
    probe("a", -10, false, false);
    probe("c", 0, false, false);
    probe("z", 10, false, false);
    tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "b began", "c began", "z began"}));
}

TEST_F(TouchTest, OnlyClaimersReceiveTheRestOfATouch) {
    // Neither probe swallows, so both are asked; declining costs the second one the move and the
    // cancel.
    probe("claims", 0, false, true);
    probe("declines", 1, false, false);
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    touches.touchesBegan({3}, {10}, {10});
    touches.touchesMoved({3}, {20}, {20});
    touches.touchesCancelled({3}, {20}, {20});
    EXPECT_EQ(log, (std::vector<std::string>{"claims began", "declines began", "claims moved",
                                             "claims cancelled"}));
}

TEST_F(TouchTest, CancellingAllTouchesTellsTheirClaimers) {
    probe("claims", 0, false, true);
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    // Two touches go down in one call, and a targeted handler is asked about each separately, so
    // it claims and is cancelled twice.
    touches.touchesBegan({4, 2}, {10, 20}, {10, 20});
    touches.cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"claims began", "claims began", "claims cancelled",
                                             "claims cancelled"}));
    EXPECT_EQ(touches.activeTouch(4), nullptr);
    log.clear();
    tap(1, 1, 4);  // the id is free again
    EXPECT_EQ(log, (std::vector<std::string>{"claims began", "claims ended"}));
}

TEST_F(TouchTest, SwallowingClaimerHidesTheTouchFromLaterHandlers) {
    struct Case {
        bool swallows;
        bool claims;
        std::vector<std::string> expected;
    };
    // Swallowing works only together with a claim. With both, nobody behind sees the touch;
    // swallowing without a claim hides nothing; a claim alone leaves the touch visible to the
    // others.
    for (const Case& c : {
             Case{true, true, {"front began", "front ended"}},
             Case{true, false, {"front began", "back began", "many began 1", "back ended", "many ended 1"}},
             Case{false,
                  true,
                  {"front began", "back began", "many began 1", "front ended", "back ended", "many ended 1"}},
         }) {
        // Ending the director takes the previous case's handlers away. The scene pointer then
        // refers to the old scene, so it is read again before probes are added.
        Director::instance().end();
        Director::instance().runWithScene(Scene::create());
        scene = Director::instance().runningScene();
        log.clear();
        probe("front", -5, c.swallows, c.claims);
        probe("back", 5, false, true);
        auto* many = makeNode<Many>(&log);
        // Targeted handlers come before standard ones whatever the numbers: back, at priority 5,
        // is still called before this layer.
        many->setTouchEnabled(true);  // standard, priority 0
        scene->addChild(many);
        tap(5, 5);
        EXPECT_EQ(log, c.expected) << "swallows " << c.swallows << " claims " << c.claims;
    }
}

TEST_F(TouchTest, HandlerRemovedDuringDispatchIsNotCalledAgain) {
    Probe* first = probe("first", 0, false, false);
    Probe* second = probe("second", 1, false, true);
    // The second probe is next in line when it is disabled, so it must be skipped in the touch
    // already being delivered.
    first->onBegan = [second] { second->setTouchEnabled(false); };
    tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first began"}));
    log.clear();
    // A second touch shows that the probe stays disabled and was not just skipped once.
    tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first began"}));
}

TEST_F(TouchTest, HandlerAddedDuringDispatchTakesPartFromTheNextTouch) {
    Probe* first = probe("first", 0, false, false);
    first->onBegan = [this, first] {
        first->onBegan = nullptr;
        probe("added", -100, false, false);  // would be asked first, but only from the next touch
    };
    tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first began"}));
    log.clear();
    // The new probe now takes its place by priority, -100 before 0.
    tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"added began", "first began"}));
}

TEST_F(TouchTest, HandlerRemovingItsOwnLayerDuringATouchIsNotFreedUnderneath) {
    engine::WeakRef<Probe> weak;
    {
        Probe* p = probe("self", 0, true, true);
        weak.reset(p);
        // The probe removes itself and then still returns its claim, so it has to survive its own
        // removal.
        p->onBegan = [p] { p->removeFromParent(); };
    }
    // Empties the pool first, so that a leftover hold from creating the probe cannot be what keeps
    // it alive later.
    frames(1);
    tap(1, 1);  // the layer leaves the stage inside its own ccTouchBegan
    // It claimed the touch but left the stage, so the end of the touch is not delivered to it.
    EXPECT_EQ(log, (std::vector<std::string>{"self began"}));
    EXPECT_TRUE(weak) << "kept until the end of the frame";
    frames(1);
    EXPECT_FALSE(weak);
}

TEST_F(TouchTest, TouchesCarryGlAndViewLocationsInDesignUnits) {
    // A 1080 x 1920 screen showing a 640-wide design: 1.6875 pixels per unit.
    GLView::shared().setFrameSize(1080, 1920);
    // Set again because the design height depends on the frame: 1920 / 1.6875 = 1137.8, rounded up
    // to 1138.
    GLView::shared().setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
    float height = Director::instance().winSize().height;
    EXPECT_EQ(height, 1138);

    Touch* seen = nullptr;
    Vec2 start, view;
    struct Keeper : Layer {
        bool ccTouchBegan(Touch* t) override {
            // Holding a reference keeps the touch readable after the dispatcher has finished with
            // it.
            touch = RefPtr<Touch>(t);
            return true;
        }
        RefPtr<Touch> touch;
    };
    struct Targeted : Keeper {
        void registerWithTouchDispatcher() override {
            // Priority 0, and claimed touches are swallowed.
            Director::instance().touchDispatcher().addTargetedDelegate(this, 0, true);
        }
    };
    auto* targeted = makeNode<Targeted>();
    targeted->setTouchEnabled(true);
    scene->addChild(targeted);

    TouchDispatcher& touches = Director::instance().touchDispatcher();
    // 540 pixels / 1.6875 = 320 units. Screen y 0 is the top, which in the y-up design space is
    // the full height, 1138.
    touches.touchesBegan({1}, {540}, {0});
    // The bottom right corner: x is 640, and y is 1138 - 1137.8, a little above 0 because the
    // height was rounded up.
    touches.touchesMoved({1}, {1080}, {1920});
    ASSERT_TRUE(targeted->touch);
    seen = targeted->touch.get();
    start = seen->startLocation();
    view = seen->locationInView();
    EXPECT_EQ(seen->id(), 1);
    EXPECT_EQ(start, Vec2(320, height)) << "top of the screen is the top of the design frame";
    EXPECT_NEAR(seen->location().x, 640, 1e-3);
    EXPECT_NEAR(seen->location().y, height - 1920 / 1.6875f, 1e-3);
    // After a single move the previous location is where the touch began.
    EXPECT_EQ(seen->previousLocation(), start);
    EXPECT_NEAR(view.y, 1920 / 1.6875f, 1e-3) << "view space keeps y down";
    EXPECT_EQ(seen->startLocationInView(), Vec2(320, 0));
    EXPECT_EQ(touches.activeTouch(1), seen);
    touches.touchesEnded({1}, {1080}, {1920});
    // The id is free once the touch ends, even though the layer still holds the Touch object.
    EXPECT_EQ(touches.activeTouch(1), nullptr);

    // Events for touches that are not down, and a second began for one that is, are ignored.
    touches.touchesEnded({9}, {0}, {0});
    touches.touchesBegan({2}, {0}, {0});
    Touch* second = touches.activeTouch(2);
    // The touch with this id is still down, so the same object stays and keeps its first location.
    touches.touchesBegan({2}, {500}, {500});
    EXPECT_EQ(touches.activeTouch(2), second);
    EXPECT_EQ(second->location(), Vec2(0, height));
}

TEST_F(TouchTest, StoppedDirectorTakesNoTouchesOrBackKey) {
    probe("p", 0, false, true);
    struct Back : Layer {
        void keyBackClicked() override { ++presses; }
        int presses = 0;
    };
    auto* back = makeNode<Back>();
    back->setKeypadEnabled(true);
    scene->addChild(back);

    Director::instance().stopAnimation();
    tap(1, 1);
    // The press is dropped, not saved up: after the restart below the layer counts one press, not
    // two.
    Director::instance().keypadDispatcher().backKeyPressed();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(back->presses, 0);

    Director::instance().startAnimation();
    tap(1, 1);
    Director::instance().keypadDispatcher().backKeyPressed();
    // One began and one ended from the second tap; nothing of the first tap arrives late.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(back->presses, 1);

    back->removeFromParent();
    Director::instance().keypadDispatcher().backKeyPressed();
    EXPECT_EQ(back->presses, 1) << "a layer off the stage hears no back key";
}

// --- Menus -------------------------------------------------------------------------------------

class MenuTest : public TouchTest {
 protected:
    // A 100 x 40 item centred at (320, 480).
    MenuItem* button(Menu* menu, int tag) {
        // The tag is read from the sender, so the same callback serves every button and pressed
        // lists the tags in the order they fired.
        auto* item = MenuItem::create(
            MenuCallback([this](Ref* sender) { pressed.push_back(static_cast<Node*>(sender)->tag()); }));
        // The item has no image to take a size from, so the size is set here to give it an area
        // that can be hit.
        item->setContentSize(Size(100, 40));
        item->setTag(tag);
        menu->addChild(item);
        return item;
    }
    std::vector<int> pressed;
};

TEST_F(MenuTest, ItemFiresWhenTheTouchEndsOnIt) {
    Menu* menu = Menu::create();
    scene->addChild(menu);
    MenuItem* item = button(menu, 7);
    trace::Capture capture;

    // The window centre has the same y counted from either edge, 960 - 480 = 480, so the flip
    // between screen and design space does not matter here.
    tap(320, 480);  // the menu's origin is the window centre
    EXPECT_EQ(pressed, (std::vector<int>{7}));
    ASSERT_EQ(capture.named("menu_item_activated").size(), 1u);
    EXPECT_EQ(capture.named("menu_item_activated")[0].integer("tag"), 7);

    // Sliding off before lifting cancels the press.
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    // Pressing only selects the item. The move clears the selection, and the touch then ends off
    // the item, so the count stays at one.
    touches.touchesBegan({0}, {320}, {480});
    EXPECT_TRUE(item->isSelected());
    touches.touchesMoved({0}, {10}, {10});
    EXPECT_FALSE(item->isSelected());
    touches.touchesEnded({0}, {10}, {10});
    EXPECT_EQ(pressed.size(), 1u);

    tap(10, 10);  // off every item: not claimed
    // An unclaimed touch must leave the menu ready for the next one.
    EXPECT_EQ(menu->state(), Menu::State::Waiting);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, DisabledHiddenOrOffscreenItemsDoNotFire) {
    Menu* menu = Menu::create();
    scene->addChild(menu);
    MenuItem* item = button(menu, 1);
    // Each condition is undone before the next is set, so every one of the four silent taps has a
    // single cause. The last tap, with all of them undone, proves that the item could have fired.
    item->setEnabled(false);
    tap(320, 480);
    item->setEnabled(true);
    item->setVisible(false);
    tap(320, 480);
    item->setVisible(true);
    scene->setVisible(false);  // an ancestor hidden
    tap(320, 480);
    scene->setVisible(true);
    menu->setEnabled(false);
    tap(320, 480);
    EXPECT_TRUE(pressed.empty());
    menu->setEnabled(true);
    tap(320, 480);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, OverlappingMenusGoByTouchPriorityAndTheFrontOneSwallows) {
    Menu* back = Menu::create();
    Menu* front = Menu::create();
    // Asked before the other menu, which keeps its default priority. Both buttons cover the same
    // spot, so only swallowing keeps the one behind from firing too.
    front->setTouchPriority(-200);
    scene->addChild(back);
    scene->addChild(front);
    button(back, 1);
    button(front, 2);
    tap(320, 480);
    EXPECT_EQ(pressed, (std::vector<int>{2}));
    // A new priority on a menu already on the stage counts from the next touch: at 0 it comes
    // after the other menu.
    front->setTouchPriority(0);
    tap(320, 480);
    EXPECT_EQ(pressed, (std::vector<int>{2, 1}));
}

TEST_F(MenuTest, ItemRemovingItsMenuWhenPressedIsSafe) {
    Menu* menu = Menu::create();
    scene->addChild(menu);
    auto* item = MenuItem::create(MenuCallback([menu, this](Ref*) {
        // The item is activated from inside this menu's touch handling, so menu and item both have
        // to last until the callback and the code that called it have returned.
        menu->removeFromParent();
        pressed.push_back(1);
    }));
    item->setContentSize(Size(100, 40));
    menu->addChild(item);
    tap(320, 480);
    // Lets the removed menu be released, so the second tap has to find nothing at all.
    frames(1);
    tap(320, 480);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, SubclassesCanFireOnTouchDown) {
    struct PressMenu : Menu {
        bool ccTouchBegan(Touch* touch) override {
            // While one touch is being tracked, a second finger is declined, and so is any touch
            // on a menu that is not shown. Returning false leaves the touch to other handlers.
            if (state_ != State::Waiting || !isShownOnScreen()) return false;
            MenuItem* item = itemForTouch(touch);
            if (!item) return false;
            selectedItem_ = item;
            // Set before the item fires, so the callback already finds the menu in its tracking
            // state.
            state_ = State::TrackingTouch;
            item->activate();
            return true;
        }
        // Takes the place of the base's handling, where an ordinary menu fires its item, so
        // lifting the finger only makes the menu ready again.
        void ccTouchEnded(Touch*) override { state_ = State::Waiting; }
    };
    // Menu::create would build a plain Menu, so the steps are done by hand: construct, initialise,
    // then give the first reference to the pool. The scene adds its own hold.
    auto* press = new PressMenu();
    ASSERT_TRUE(press->initWithItems({}));
    press->autorelease();
    scene->addChild(press);
    button(press, 4);
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    touches.touchesBegan({0}, {320}, {480});
    // Checked before the touch ends, which shows that the press alone fired the item.
    EXPECT_EQ(pressed, (std::vector<int>{4}));
    touches.touchesEnded({0}, {0}, {0});
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, MenuItemSpriteShowsTheImageForItsState) {
    Node* normal = Node::create();
    normal->setContentSize(Size(30, 20));
    Node* selected = Node::create();
    Node* disabled = Node::create();
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, MenuCallback());
    RefPtr<Node> keep(item);
    // The item takes its size from the normal image.
    EXPECT_EQ(item->contentSize(), Size(30, 20));
    // One image is visible at a time; changing state switches visibility, and the three image
    // nodes stay the same.
    EXPECT_TRUE(normal->isVisible() && !selected->isVisible() && !disabled->isVisible());
    item->selected();
    EXPECT_TRUE(!normal->isVisible() && selected->isVisible());
    item->unselected();
    // The selection is cleared first, so the disabled image follows from the enabled flag alone.
    item->setEnabled(false);
    EXPECT_TRUE(!normal->isVisible() && disabled->isVisible());

    // A tint reaches every image, shown or not.
    item->setColor(Color3B{100, 100, 100});
    // The normal and selected images are hidden at this point; tinting them as well keeps the
    // colour when the state changes.
    for (Node* image : {normal, selected, disabled}) EXPECT_EQ(image->color().g, 100);
    EXPECT_EQ(item->color().r, 100);
}

}  // namespace
