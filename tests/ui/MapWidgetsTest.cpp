// The world map's window with its markers and pinch zoom, the folding icon list and the scrolling
// text window, built from their layout elements.

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "engine/TouchDispatcher.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseFoldingListSprite.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/MapSprite.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSprite.h"
#include "ui/UiFixture.h"

namespace {

using ui_test::UiTest;

class MapWidgetsTest : public UiTest {
 protected:
    // A map element of a picture of width by height under the scene, its view 640 wide (a 640 x
    // 960 screen) and h high, with the given children.
    MapSprite* map(int width, int height, int h, const std::string& children = "") {
        setScreen(640, 960);
        // One file a size: the texture cache keeps a picture by its path.
        const std::string file = "ZQ/Image/map" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        picture(file, width, height, 30, 90, 60);
        build("<ROOT><DefaultDialog><MapSprite tag=\"SPRITE_1\" src=\"" + file + "\" h=\"" + std::to_string(h) +
              "\" x=\"320\" y=\"480\">" + children + "</MapSprite></DefaultDialog></ROOT>");
        return child<MapSprite>(200);
    }
};

engine::Rect rect(float x, float y, float w, float h) {
    return engine::Rect(x, y, w, h);
}

TEST_F(MapWidgetsTest, FreshMapShowsItsBottomLeftAndViewMovesStayOnThePicture) {
    MapSprite* m = map(2048, 2048, 360);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getViewRect(), rect(0, 0, 640, 360));
    EXPECT_EQ(m->getMapRect(), rect(0, 0, 2048, 2048));
    EXPECT_EQ(m->getWindow(), rect(0, 1688, 640, 360));
    EXPECT_EQ(m->contentSize(), engine::Size(640, 360));
    struct Case {
        int x, y;
        engine::Vec2 origin;
    };
    for (const Case& c : {Case{-5, 10000, {0, 1688}}, Case{1500, 0, {1408, 0}}, Case{300, 400, {300, 400}}}) {
        m->initViewMap(c.x, c.y, 99);
        EXPECT_EQ(m->getWindow().origin, c.origin) << c.x << "," << c.y;
        EXPECT_EQ(m->getWindow().size, engine::Size(640, 360));
    }
}

TEST_F(MapWidgetsTest, ZoomingOutGrowsTheWindowAboutItsCentreUntilItCoversTheMap) {
    MapSprite* m = map(2048, 2048, 360);
    ASSERT_NE(m, nullptr);
    m->initViewMap(600, 800, 0);
    EXPECT_FLOAT_EQ(m->zoomIn(), 1);  // 1 is the closest view
    engine::trace::Capture capture;
    m->zoomOut();
    EXPECT_NEAR(m->zoomOut(), 1.1f, 1e-5);
    EXPECT_NEAR(m->getWindow().origin.x, 568, 0.01);
    EXPECT_NEAR(m->getWindow().origin.y, 782, 0.01);
    EXPECT_NEAR(m->getWindow().size.width, 704, 0.01);
    EXPECT_NEAR(m->getWindow().size.height, 396, 0.01);
    EXPECT_NEAR(m->scaleX(), 1 / 1.1f, 1e-5);
    EXPECT_EQ(capture.named("map_zoom").size(), 2u);
    EXPECT_NEAR(m->zoomIn(), 1.05f, 1e-5);
    // Many steps out and as many back in come back to 1 exactly, and no closer.
    for (int i = 0; i < 30; ++i) m->zoomOut();
    for (int i = 0; i < 40; ++i) m->zoomIn();
    EXPECT_EQ(m->getZoom(), 1.0f);

    // A map only a little larger than the view: the factor stops where the window would outgrow it.
    MapSprite* small = map(800, 400, 360);
    ASSERT_NE(small, nullptr);
    float factor = 1;
    for (int i = 0; i < 10; ++i) factor = small->zoomOut();
    EXPECT_LE(factor, 1.11f + 1e-4f);
    EXPECT_FLOAT_EQ(small->getWindow().size.height, 400);
    EXPECT_LE(small->getWindow().size.width, 800);
    EXPECT_GE(small->getWindow().origin.x, 0);
    EXPECT_GE(small->getWindow().origin.y, 0);
}

TEST_F(MapWidgetsTest, PictureSmallerThanTheViewKeepsItsWindowOnThePicture) {
    MapSprite* m = map(300, 200, 360);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getWindow().origin, engine::Vec2(0, 0));
    m->initViewMap(50, 50, 0);
    EXPECT_EQ(m->getWindow().origin, engine::Vec2(0, 0));
    m->zoomOut();
    EXPECT_FLOAT_EQ(m->getZoom(), 1);  // the window already covers the map
}

TEST_F(MapWidgetsTest, MarkersFollowTheWindowAndHideOutsideIt) {
    picture("ZQ/Image/pin.png", 10, 10);
    MapSprite* m = map(2048, 2048, 360,
                       "<DefaultDialog tag=\"DEFAULTDLG1\">"
                       "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/pin.png\" x=\"100\" y=\"100\"/>"
                       "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/pin.png\" x=\"1500\" y=\"1900\"/>"
                       "</DefaultDialog>");
    ASSERT_NE(m, nullptr);
    engine::Node* group = m->childByTag(1000);
    ASSERT_NE(group, nullptr);
    engine::Node* near = group->childByTag(200);
    engine::Node* far = group->childByTag(201);
    m->initViewMap(0, 1688, 0);  // the bottom-left corner: map y 0 to 360
    EXPECT_EQ(near->position(), engine::Vec2(100, 100));
    EXPECT_TRUE(near->isVisible());
    EXPECT_FALSE(far->isVisible());
    m->initViewMap(1400, 0, 0);  // the top right: map x 1400 to 2040, y 1688 to 2048
    EXPECT_EQ(far->position(), engine::Vec2(100, 212));
    EXPECT_TRUE(far->isVisible());
    EXPECT_FALSE(near->isVisible());
    m->initViewMap(0, 1688, 0);
    EXPECT_TRUE(near->isVisible());
}

TEST_F(MapWidgetsTest, PinchZoomsByStepsAndOneFingerDragsTheWindow) {
    MapSprite* m = map(2048, 2048, 360);
    ASSERT_NE(m, nullptr);
    engine::Director& director = engine::Director::instance();
    director.runWithScene(scene_.get());
    engine::TouchDispatcher& touches = director.touchDispatcher();
    m->initViewMap(600, 800, 0);
    // Fingers apart at zoom 1: nothing.
    touches.touchesBegan({1, 2}, {300, 340}, {480, 480});
    touches.touchesMoved({1, 2}, {290, 350}, {480, 480});
    touches.touchesMoved({1, 2}, {280, 360}, {480, 480});
    EXPECT_FLOAT_EQ(m->getZoom(), 1);
    // Together: one step out a move (the first move only measured the distance).
    touches.touchesMoved({1, 2}, {290, 350}, {480, 480});
    touches.touchesMoved({1, 2}, {300, 340}, {480, 480});
    EXPECT_NEAR(m->getZoom(), 1.10f, 1e-5);
    // Apart again: back in by a step.
    touches.touchesMoved({1, 2}, {280, 360}, {480, 480});
    EXPECT_NEAR(m->getZoom(), 1.05f, 1e-5);
    touches.touchesEnded({1, 2}, {280, 360}, {480, 480});

    // A drag of 50 pixels right and 30 up moves the window 50 left and 30 down the picture.
    const engine::Vec2 before = m->getWindow().origin;
    touches.touchesBegan({3}, {320}, {480});
    touches.touchesMoved({3}, {370}, {450});
    touches.touchesEnded({3}, {370}, {450});
    EXPECT_NEAR(m->getWindow().origin.x, before.x - 50, 0.01);
    EXPECT_NEAR(m->getWindow().origin.y, before.y + 30, 0.01);
    director.end();
}

// --- Folding icon list ------------------------------------------------------------------------------

constexpr const char* kFriend = "https://pictures.test/friend.png";

class FoldingListTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/icon.png", 40, 40);
        picture("ZQ/Image/avatar/friend.png", 40, 40);  // a friend's picture already downloaded
        picture("ZQ/Image/stack.png", 60, 60);
        std::string groups;
        for (int g = 1; g <= 4; ++g) {
            groups += "<DefaultDialog tag=\"DEFAULTDLG" + std::to_string(g) + "\" x=\"" + std::to_string((g - 1) * 60) +
                      "\" y=\"0\"><" + std::string(g == 1 ? "UnitSprite" : "TargetingSprite") +
                      " tag=\"SPRITE_1\" src=\"ZQ/Image/icon.png\"/>"
                      "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/icon.png\"/>"
                      "<UnitTTF tag=\"FONT_IMG_1\" fontName=\"Arial\" fontSize=\"16\" src=\"0\"/></DefaultDialog>";
        }
        write("ZQBattleMap_BaseFoldingListSprite.xml", "<ROOT><DefaultDialog>" + groups + "</DefaultDialog></ROOT>");
        build("<ROOT><DefaultDialog><BaseFoldingListSprite tag=\"SPRITE_1\" src=\"ZQ/Image/stack.png\" x=\"100\""
              " y=\"100\"/></DefaultDialog></ROOT>");
        list_ = child<BaseFoldingListSprite>(200);
        ASSERT_NE(list_, nullptr);
    }

    // A report callback that records (event, id).
    TargetingCallback recorder() {
        return TargetingCallback([this](int event, int id, float, float) {
            reports_.push_back({event, id});
            return true;
        });
    }

    static void step(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
    }

    float groupX(int slot) const { return list_->childByTag(slot * 1000 + 1000)->position().x; }
    TargetingSprite* box(int slot) const {
        return dynamic_cast<TargetingSprite*>(list_->childByTag(slot * 1000 + 1000)->childByTag(200));
    }

    BaseFoldingListSprite* list_ = nullptr;
    std::vector<std::pair<int, int>> reports_;
};

TEST_F(FoldingListTest, ConditionalVisibilityWaitsForData) {
    list_->setVisible(true);
    list_->setConditionalVisible(false);
    EXPECT_TRUE(list_->isVisible());
    list_->setData(42, 0, kFriend, recorder());
    list_->setConditionalVisible(false);
    EXPECT_FALSE(list_->isVisible());
}

TEST_F(FoldingListTest, TapOnTheStackUnfoldsFilledSlotsAndTheLastBoxFoldsThem) {
    list_->setData(42, 0, kFriend, recorder());
    EXPECT_EQ(list_->getListId(), 42);
    for (int s = 1; s <= 3; ++s) EXPECT_FLOAT_EQ(groupX(s), 0) << s;
    list_->setData(7, 1, kFriend, recorder());
    EXPECT_EQ(list_->getSlots(), 1);

    // Folded: a touch on the stack is not reported; its end unfolds group 2000 only.
    EXPECT_FALSE(list_->callBack(1, 0, 0, 0));
    EXPECT_TRUE(list_->callBack(2, 0, 0, 0));
    step(10);
    EXPECT_FLOAT_EQ(groupX(1), 60);
    EXPECT_FLOAT_EQ(groupX(2), 0);
    ASSERT_NE(box(1), nullptr);
    EXPECT_TRUE(box(1)->isEnable());
    EXPECT_FLOAT_EQ(list_->childByTag(1000)->scaleX(), 1);  // pulsed and back
    EXPECT_TRUE(reports_.empty());

    // Unfolded: the stack reports, a box's tap reports event 2 with the list id.
    EXPECT_TRUE(list_->callBack(1, 0, 0, 0));
    EXPECT_TRUE(list_->callBack(2, 42, 0, 0));
    EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{1, 42}, {2, 42}}));

    // The last box (id = slots) folds the list without a report.
    EXPECT_FALSE(list_->callBack(1, 1, 0, 0));
    step(10);
    EXPECT_FLOAT_EQ(groupX(1), 0);
    EXPECT_FALSE(box(1)->isEnable());
    EXPECT_EQ(reports_.size(), 2u);
    EXPECT_TRUE(list_->callBack(3, 0, 0, 0));
    EXPECT_FALSE(list_->callBack(9, 0, 0, 0));
}

TEST_F(FoldingListTest, SlotThreeFillsLikeTheOthersAndHigherSlotsAreIgnored) {
    list_->setData(42, 0, kFriend, recorder());
    list_->setData(5, 1, kFriend, recorder());
    list_->setData(6, 2, kFriend, recorder());
    list_->setData(7, 3, kFriend, recorder());
    list_->setData(8, 4, kFriend, recorder());
    list_->setData(8, -3, kFriend, recorder());
    EXPECT_EQ(list_->getSlots(), 3);
    auto* icon = dynamic_cast<BaseSprite*>(list_->childByTag(4000)->childByTag(201));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getImagePath(), "ZQ/Image/avatar/friend.png");
    list_->callBack(2, 0, 0, 0);
    step(20);
    EXPECT_FLOAT_EQ(groupX(1), 60);
    EXPECT_FLOAT_EQ(groupX(2), 120);
    EXPECT_FLOAT_EQ(groupX(3), 180);
    // Emptying slot 2 hides its icon.
    list_->setData(-1, 2, kFriend, recorder());
    EXPECT_FALSE(list_->childByTag(3000)->childByTag(201)->isVisible());
    EXPECT_EQ(list_->getSlots(), 2);
}

TEST_F(FoldingListTest, ListWithoutSlotsReportsTouchesAndNeverUnfolds) {
    list_->setData(42, 0, kFriend, recorder());
    EXPECT_TRUE(list_->callBack(1, 0, 0, 0));
    EXPECT_FALSE(list_->callBack(2, 0, 0, 0));
    step(10);
    EXPECT_FLOAT_EQ(groupX(1), 0);
    EXPECT_EQ(reports_, (std::vector<std::pair<int, int>>{{1, 42}}));
    list_->SetTouchDuration(1.5f);
    EXPECT_FLOAT_EQ(list_->GetTouchDuration(), 1.5f);
}

// --- Scrolling text window ---------------------------------------------------------------------------

TEST_F(UiTest, TextWindowScrollsWithinItsTextOnly) {
    setScreen(640, 960);
    build("<ROOT><DefaultDialog><BaseTextScrollSprite tag=\"SPRITE_1\" fontName=\"Arial\" fontSize=\"20\" w=\"300\""
          " h=\"200\" x=\"320\" y=\"480\" colorR=\"255\" colorG=\"255\" colorB=\"255\" alignment=\"left\">"
          "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/none.png\"/><BaseButton tag=\"BUTTON_OK\"/>"
          "</BaseTextScrollSprite></DefaultDialog></ROOT>");
    auto* text = child<BaseTextScrollSprite>(200);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->childByTag(201), nullptr);  // the reduced set of children
    EXPECT_EQ(text->childByTag(100), nullptr);
    EXPECT_EQ(text->getWindow(), engine::Rect(0, 0, 300, 200));

    // A single short line does not scroll.
    engine::Director& director = engine::Director::instance();
    director.runWithScene(scene_.get());
    engine::TouchDispatcher& touches = director.touchDispatcher();
    touches.touchesBegan({1}, {320}, {480});
    touches.touchesMoved({1}, {320}, {380});
    touches.touchesEnded({1}, {320}, {380});
    EXPECT_EQ(text->getWindow().origin, engine::Vec2(0, 0));

    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\n";
    text->initWithTextureByString(lines);
    const float th = text->getTextRect().size.height;
    ASSERT_GT(th, 400);
    // Dragging up (the finger moves up the screen, y down in view pixels) moves the window down
    // the text; it stops at the text's end.
    touches.touchesBegan({2}, {320}, {480});
    touches.touchesMoved({2}, {320}, {430});
    touches.touchesEnded({2}, {320}, {430});
    EXPECT_FLOAT_EQ(text->getWindow().origin.y, 50);
    touches.touchesBegan({3}, {320}, {560});
    touches.touchesMoved({3}, {320}, {400});
    touches.touchesEnded({3}, {320}, {-5000});
    EXPECT_FLOAT_EQ(text->getWindow().origin.y, th - 200);
    director.end();
}

}  // namespace
