// The image widgets: touch targets (taps, long touches, releases, moves, the transparency test),
// the additive, text-rendering and picture-sequence sprites, and their factories.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Canvas.h"
#include "engine/TextureCache.h"
#include "engine/LabelTTF.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"
#include "engine/TouchDispatcher.h"
#include "uicontrol/EFFSprite.h"
#include "uicontrol/TargetingSprite.h"
#include "uicontrol/UnitSequenceSprite.h"
#include "uicontrol/UnitSpriteFont.h"

using ui_test::UiTest;

namespace {

// Drives the image widgets through the running engine instead of calling their handlers. A test
// builds widgets from XML, sends touches through the dispatcher, moves the clock on in steps of
// 1/60 s, and reads the results from Screen's event list, from the current texture or from pixels
// drawn off screen. Time passes only through the frames run here, so press lengths and animation
// phases are exact frame counts: 42 frames are 0.7 s. The touch tests share one Screen per
// fixture, so those that go through a table of cases clear its events before each case.
void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

// Window points are pixels here; the view's y runs down.
void touchDown(float x, float y) {
    // The flip undoes the view's downward y, so the callback reports the same y the test passed
    // in: 950 is sent as 970 and comes back as 950. The id stays 1 throughout, which makes down,
    // move and up one finger.
    engine::Director::instance().touchDispatcher().touchesBegan({1}, {x}, {1920 - y});
}
void touchMove(float x, float y) {
    engine::Director::instance().touchDispatcher().touchesMoved({1}, {x}, {1920 - y});
}
void touchUp(float x, float y) {
    engine::Director::instance().touchDispatcher().touchesEnded({1}, {x}, {1920 - y});
}
void touchCancel(float x, float y) {
    engine::Director::instance().touchDispatcher().touchesCancelled({1}, {x}, {1920 - y});
}

// A screen's touch callback: records each event and answers event 1 with `claim`.
class Screen : public engine::Ref {
 public:
    bool touched(int event, int id, float x, float y) {
        events.push_back(event);
        ids.push_back(id);
        points.emplace_back(x, y);
        // Disabling the widget from inside its own start callback lets a test see what an already
        // claimed touch does afterwards.
        if (event == 1 && disableOnStart && target) target->setEnable(false);
        return claim;
    }
    // Event numbers as the tests meet them: 1 start, 2 an end before the long-touch time, 3 the
    // long touch while still held, 4 an end after that time, 5 a move.
    std::vector<int> events;
    std::vector<int> ids;
    std::vector<engine::Vec2> points;
    // False refuses the touch, which then goes on to delegates of later priority.
    bool claim = true;
    bool disableOnStart = false;
    // Not owned; target() points it at the sprite it has just built.
    TargetingSprite* target = nullptr;
};

class ImageWidgetTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/card.png", 100, 100);
        engine::Director::instance().runWithScene(scene_.get());
        screen_ = new Screen();
        // screen_ holds its own reference, so this only gives back the one from new.
        screen_->autorelease();
    }

    // A touch target centred at (540, 960) on a 100 by 100 picture, armed with id 7.
    TargetingSprite* target(const std::string& attributes = "", const std::string& file = "ZQ/Image/card.png") {
        // The drawn picture is card.png each time. The file argument goes to setData alone, which
        // is where the transparency test gets its picture, so the two can differ.
        build("<ROOT><DefaultDialog><TargetingSprite tag=\"SPRITE_1\" src=\"ZQ/Image/card.png\" x=\"540\" "
              "y=\"960\" " + attributes + "/></DefaultDialog></ROOT>");
        auto* sprite = child<TargetingSprite>(200);
        // A failed build is passed on as null, so each caller asserts on the result before using
        // it.
        if (sprite) sprite->setData(7, file, screen_.get(), &Screen::touched);
        screen_->target = sprite;
        return sprite;
    }

    engine::RefPtr<Screen> screen_;
};

// The pixels of a rendered picture as RGBA rows from the top.
engine::Image* renderOf(engine::Sprite* sprite) {
    const engine::Size size = sprite->contentSize();
    engine::RenderTexture* canvas =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Starts from fully transparent pixels, so a non-zero alpha afterwards means the sprite drew
    // there.
    canvas->beginWithClear(0, 0, 0, 0);
    const engine::Vec2 anchor = sprite->anchorPoint();
    const engine::Vec2 position = sprite->position();
    // With its lower left corner at the origin the sprite fills the canvas exactly; its own anchor
    // and position are put back after drawing, so rendering does not disturb the layout.
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 0);
    canvas->visitNode(sprite);
    canvas->end();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return canvas->newImage();
}

// Whether any pixel of the columns [from, to) is drawn.
bool inkIn(const engine::Image& image, int from, int to) {
    // Looks at the alpha byte only, the fourth of each pixel. In a picture 300 wide, column 10 of
    // row 1 has it at (1 * 300 + 10) * 4 + 3 = 1243.
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < to; ++x)
            if (image.pixels()[(static_cast<std::size_t>(y) * image.width() + x) * 4 + 3] != 0) return true;
    return false;
}

}  // namespace

TEST_F(ImageWidgetTest, PressLengthDecidesTapOrLongTouchOnTheVirtualClock) {
    struct Case {
        const char* name;
        float duration;  // 0: the default half second
        int frames;      // held for
        std::vector<int> events;
    };
    // Holding is checked at intervals, the releasing finger at once. At 0.55 s the half second is
    // over but the next check, at 0.6 s, has not come, so event 3 is missing while the release
    // still counts as long and gives 4. With 1.5 s set, 72 frames (1.2 s) remain a tap.
    const Case cases[] = {
        {"0.7 s press", 0, 42, {1, 3, 4}},
        {"0.3 s press", 0, 18, {1, 2}},
        {"1.2 s press with a 1.5 s long touch", 1.5f, 72, {1, 2}},
        {"0.55 s press released before the next poll", 0, 33, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->events.clear();
        TargetingSprite* sprite = target();
        ASSERT_NE(sprite, nullptr);
        if (c.duration > 0) {
            sprite->SetTouchDuration(c.duration);
            EXPECT_FLOAT_EQ(sprite->GetTouchDuration(), c.duration);
        }
        touchDown(560, 950);
        runFrames(c.frames);
        // Released a little away from the start, so the last point shows whether the end position
        // or the start position was reported.
        touchUp(565, 955);
        // A poll that outlived the release would pass the long-touch time within this second and
        // add a late 3 to the tap cases.
        runFrames(60);  // no poll left running after the release
        EXPECT_EQ(screen_->events, c.events);
        ASSERT_FALSE(screen_->ids.empty());
        EXPECT_EQ(screen_->ids.front(), 7);
        EXPECT_EQ(screen_->points.front(), engine::Vec2(560, 950));  // start point
        EXPECT_EQ(screen_->points.back(), engine::Vec2(565, 955));   // end point
    }
}

TEST_F(ImageWidgetTest, RefusedTouchStillReportsTheLongTouchButNoRelease) {
    TargetingSprite* sprite = target();
    ASSERT_NE(sprite, nullptr);
    screen_->claim = false;
    int below = 0;
    // Claims whatever reaches it and counts it. It sits at priority 0, behind the target's default
    // of -127, so it sees only touches the target let through.
    struct Catcher : engine::TouchDelegate {
        int* count;
        bool ccTouchBegan(engine::Touch*) override { return ++*count, true; }
    } catcher;
    catcher.count = &below;
    engine::Director::instance().touchDispatcher().addTargetedDelegate(&catcher, 0, true);
    touchDown(540, 960);
    // 30 frames are exactly 0.5 s, and the long touch is not reported yet.
    runFrames(30);
    EXPECT_EQ(screen_->events, std::vector<int>{1});
    runFrames(12);  // the tick at 0.6 s
    EXPECT_EQ(screen_->events, (std::vector<int>{1, 3}));
    // Refusing the start gave up the touch, so the dispatcher has no end to deliver; only the
    // widget's own poll went on.
    touchUp(540, 960);
    EXPECT_EQ(screen_->events, (std::vector<int>{1, 3}));
    EXPECT_EQ(below, 1);  // the refused touch went on below
    // The catcher lives on the stack and has to leave the dispatcher before the test returns.
    engine::Director::instance().touchDispatcher().removeDelegate(&catcher);
}

TEST_F(ImageWidgetTest, MovesAreReportedAndACancelReportsTheEndAndEnablesAgain) {
    TargetingSprite* sprite = target();
    ASSERT_NE(sprite, nullptr);
    screen_->disableOnStart = true;
    touchDown(540, 960);
    // The widget has been disabled since the start event, yet the move still arrives: being
    // disabled stops new touches, not the claimed one.
    touchMove(600, 900);
    EXPECT_FALSE(sprite->isEnable());
    touchCancel(610, 890);
    EXPECT_EQ(screen_->events, (std::vector<int>{1, 5, 2}));
    EXPECT_EQ(screen_->points[1], engine::Vec2(600, 900));
    // No one called setEnable(true); the end of the touch did it.
    EXPECT_TRUE(sprite->isEnable());
}

TEST_F(ImageWidgetTest, TouchesThatNoTargetClaims) {
    struct Case {
        const char* name;
        float x, y;
        void (*prepare)(TargetingSprite*);
    };
    // The picture covers x from 490 to 590, so 700 misses it. The last case replaces the callback
    // that target() set with an empty one.
    const Case cases[] = {
        {"outside the picture", 700, 960, [](TargetingSprite*) {}},
        {"disabled", 540, 960, [](TargetingSprite* s) { s->setEnable(false); }},
        {"hidden", 540, 960, [](TargetingSprite* s) { s->setVisible(false); }},
        {"inside a hidden parent", 540, 960, [](TargetingSprite* s) { s->parent()->setVisible(false); }},
        {"never armed", 540, 960, [](TargetingSprite* s) { s->setData(7, "", TargetingCallback()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->events.clear();
        // The hidden-parent case hides the scene itself, which would keep the cases after it from
        // being touched for the wrong reason.
        scene_->setVisible(true);
        TargetingSprite* sprite = target();
        ASSERT_NE(sprite, nullptr);
        c.prepare(sprite);
        touchDown(c.x, c.y);
        // 40 frames run past the 0.6 s poll, so a long touch reported without a claimed start
        // would show up too.
        runFrames(40);
        touchUp(c.x, c.y);
        EXPECT_TRUE(screen_->events.empty());
    }
}

TEST_F(ImageWidgetTest, AScreenGoneBeforeTheTouchGetsNoCallAndNothingIsClaimed) {
    TargetingSprite* sprite = target();
    ASSERT_NE(sprite, nullptr);
    auto* gone = new Screen();
    sprite->setData(1, "ZQ/Image/card.png", gone, &Screen::touched);
    // Drops the test's only reference while the widget still has the callback. The touch, the poll
    // and the release below must all cope with a target that is gone.
    gone->release();
    touchDown(540, 960);
    runFrames(40);
    touchUp(540, 960);
    EXPECT_TRUE(screen_->events.empty());
}

TEST_F(ImageWidgetTest, AlphaTargetClaimsOnlyWhereItsPictureIsNotTransparent) {
    // Left half transparent, right half opaque.
    std::vector<std::uint8_t> pixels(100 * 100 * 4, 0);
    // Only alpha is set; the colour stays black, since the transparency test is about alpha alone.
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) pixels[(static_cast<std::size_t>(y) * 100 + x) * 4 + 3] = 255;
    engine::Image mask;
    ASSERT_TRUE(mask.initWithRGBA(100, 100, std::move(pixels)));
    ASSERT_TRUE(mask.saveToFile(folder_ + "ZQ/Image/mask.png"));

    struct Case {
        const char* name;
        const char* file;
        float x;
        bool claimed;
    };
    // The picture's left edge is at 540 - 50 = 490, so x 510 falls on column 20, in the clear
    // half, and 570 on column 80, in the opaque half. A mask that cannot be loaded claims nothing,
    // even though the point is inside the rectangle.
    const Case cases[] = {
        {"transparent pixel", "ZQ/Image/mask.png", 510, false},
        {"opaque pixel", "ZQ/Image/mask.png", 570, true},
        {"missing picture", "ZQ/Image/none.png", 570, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->events.clear();
        ASSERT_NE(target("type=\"alpha\"", c.file), nullptr);
        touchDown(c.x, 960);
        touchUp(c.x, 960);
        EXPECT_EQ(screen_->events, c.claimed ? (std::vector<int>{1, 2}) : std::vector<int>{});
    }
    // The same picture without "type" alpha: the rectangle alone decides.
    screen_->events.clear();
    ASSERT_NE(target("type=\"normal\"", "ZQ/Image/mask.png"), nullptr);
    touchDown(510, 960);
    touchUp(510, 960);
    EXPECT_EQ(screen_->events, (std::vector<int>{1, 2}));
}

TEST_F(ImageWidgetTest, TargetPriorityComesFromTheElementAndDefaultsBehindButtons) {
    struct Case {
        const char* attributes;
        int priority;
    };
    // Lower numbers are asked first. For -127 the probes sit at -128 and -126, for -300 at -301
    // and -299, so the target has to be at exactly the expected value to fall between them.
    const Case cases[] = {{"", -127}, {"priority=\"-300\"", -300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_NE(target(c.attributes), nullptr);
        int order = 0;
        int reachedAt = -1;
        struct Probe : engine::TouchDelegate {
            int* order;
            int* at;
            // Writes down its turn and refuses, so the touch travels on to the next delegate.
            bool ccTouchBegan(engine::Touch*) override { return *at = (*order)++, false; }
        };
        // Probes one step before and after the expected priority: the target claims in between.
        Probe before;
        before.order = &order;
        before.at = &reachedAt;
        int afterAt = -1;
        Probe after;
        after.order = &order;
        after.at = &afterAt;
        engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
        touches.addTargetedDelegate(&before, c.priority - 1, false);
        touches.addTargetedDelegate(&after, c.priority + 1, false);
        screen_->events.clear();
        touchDown(540, 960);
        touchUp(540, 960);
        // The first probe took turn 0, which proves the touch came past it before the target
        // claimed it.
        EXPECT_EQ(reachedAt, 0);
        EXPECT_EQ(afterAt, -1);  // swallowed by the target
        EXPECT_EQ(screen_->events, (std::vector<int>{1, 2}));
        // Both probes end with this pass of the loop, so they must be unregistered before the next
        // one.
        touches.removeDelegate(&before);
        touches.removeDelegate(&after);
    }
}

TEST_F(ImageWidgetTest, FontSpriteCutsAWideTextWithThreeDotsInAPictureExactlyItsWidth) {
    build("<ROOT><DefaultDialog>"
          "<UnitSpriteFont tag=\"FONT_IMG_1\" src=\"ZQ/Image/card.png\" fontName=\"Arial\" fontSize=\"20\" w=\"120\" "
          "apx=\"0\" apy=\"0.5\"/>"
          "<UnitSpriteFont tag=\"FONT_IMG_2\" src=\"ZQ/Image/card.png\" fontSize=\"20\" w=\"300\"/>"
          "</DefaultDialog></ROOT>");
    auto* cut = child<UnitSpriteFont>(330);
    auto* fits = child<UnitSpriteFont>(331);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(cut->anchorPoint(), engine::Vec2(0, 0.5f));
    // An element without apx and apy keeps the centre as its anchor.
    EXPECT_EQ(fits->anchorPoint(), engine::Vec2(0.5f, 0.5f));

    const std::string wide = "A rather long player name that cannot fit";
    engine::RefPtr<engine::LabelTTF> natural(engine::LabelTTF::create(wide, "", 20));
    engine::RefPtr<engine::LabelTTF> dots(engine::LabelTTF::create("...", "", 20));
    // Guards the test itself: a text that already fitted into 120 would never be cut.
    ASSERT_GT(natural->contentSize().width, 120);
    EXPECT_EQ(cut->initSpriteTTFWithString(wide), 1);
    ASSERT_NE(cut->texture(), nullptr);
    EXPECT_EQ(cut->texture()->pixelsWide(), 120);
    EXPECT_FLOAT_EQ(cut->getShownHeight(), natural->contentSize().height);
    engine::RefPtr<engine::Image> cutImage(renderOf(cut));
    // The column where the dots must begin if they end flush with the right edge: dots 15 wide
    // would start at 105.
    const int dotsStart = 120 - static_cast<int>(dots->contentSize().width);
    EXPECT_TRUE(inkIn(*cutImage, dotsStart, 120));  // the dots end at the right edge
    engine::RefPtr<engine::Image> dotsImage(renderOf(dots.get()));
    // The last columns are the "..." label's own pixels.
    const int dotsW = dotsImage->width();
    bool same = true;
    for (int y = 0; y < dotsImage->height() && y < cutImage->height(); ++y) {
        // Lines the two pictures up by their bottom rows, so a taller cut picture is still
        // compared at the right height.
        const int cutRow = cutImage->height() - dotsImage->height() + y;
        for (int x = 0; x < dotsW; ++x) {
            const std::uint8_t a = cutImage->pixels()[(static_cast<std::size_t>(cutRow) * 120 + dotsStart + x) * 4 + 3];
            const std::uint8_t b = dotsImage->pixels()[(static_cast<std::size_t>(y) * dotsW + x) * 4 + 3];
            if (a != b) same = false;
        }
    }
    EXPECT_TRUE(same);

    // A text that fits starts after the margin in a picture "w" wide; each render has its own key.
    EXPECT_EQ(fits->initSpriteTTFWithString("Kim"), 1);
    ASSERT_NE(fits->texture(), nullptr);
    EXPECT_EQ(fits->texture()->pixelsWide(), 300);
    engine::RefPtr<engine::Image> fitImage(renderOf(fits));
    // The first 10 columns are the left margin and stay empty; the text begins right after them.
    EXPECT_FALSE(inkIn(*fitImage, 0, 10));
    EXPECT_TRUE(inkIn(*fitImage, 10, 40));
    const engine::Texture* first = fits->texture();
    fits->initSpriteTTFWithString("Kim");
    // The same text rendered twice must give a new texture instead of the earlier one.
    EXPECT_NE(fits->texture(), first);
    EXPECT_EQ(fits->getRenderedText(), "Kim");

    // Nothing to render keeps the picture.
    const engine::Texture* kept = fits->texture();
    // An empty text still returns 1, so the return value does not tell whether anything was
    // rendered.
    EXPECT_EQ(fits->initSpriteTTFWithString(""), 1);
    EXPECT_EQ(fits->texture(), kept);
}

TEST_F(ImageWidgetTest, FontSpriteDrawsOnlyTheCopiesWithBothOffsetsSet) {
    build("<ROOT><DefaultDialog><UnitSpriteFont tag=\"FONT_IMG_1\" src=\"ZQ/Image/card.png\"/></DefaultDialog></ROOT>");
    auto* sprite = child<UnitSpriteFont>(330);
    ASSERT_NE(sprite, nullptr);
    const engine::Color3B white(255, 255, 255), red(255, 0, 0), blue(0, 0, 255);
    // Renders white text with a red copy at the first offset and a blue one at the second, then
    // reports which colours can be found in the texture.
    auto redAndBlue = [&](float dx1, float dy1, float dx2, float dy2) {
        sprite->initSpriteTTFWithString("Go", 40, white, red, dx1, dy1, blue, dx2, dy2);
        const engine::Texture* texture = sprite->texture();
        bool hasRed = false, hasBlue = false;
        const std::vector<std::uint8_t>& p = texture->pixels();
        for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
            // White has all three channels high and so never counts as red or blue; the loose
            // limits let softened glyph edges through.
            if (p[i] > 100 && p[i + 1] < 60 && p[i + 2] < 60) hasRed = true;
            if (p[i + 2] > 100 && p[i] < 60 && p[i + 1] < 60) hasBlue = true;
        }
        return std::make_pair(hasRed, hasBlue);
    };
    // An offset of (2, 0) has one part at zero, and that is enough to leave the red copy out.
    EXPECT_EQ(redAndBlue(2, 0, 0, 0), std::make_pair(false, false));
    // Red has both parts set and appears; blue at (0, 2) does not.
    EXPECT_EQ(redAndBlue(3, -3, 0, 2), std::make_pair(true, false));
    EXPECT_EQ(redAndBlue(0, 0, -3, -3), std::make_pair(false, true));
}

TEST_F(ImageWidgetTest, EffectSpriteDrawsAdditivelyWhateverBlendingItWasGiven) {
    build("<ROOT><DefaultDialog><EFFSprite tag=\"SPRITE_2\" src=\"ZQ/Image/card.png\" x=\"100\" y=\"100\" "
          "hide=\"1\"/></DefaultDialog></ROOT>");
    auto* sprite = child<EFFSprite>(201);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->position(), engine::Vec2(100, 100));
    // The element was built hidden, and a hidden sprite would not be drawn below.
    sprite->setVisible(true);
    sprite->setBlendFunc(engine::BlendFunc::normal());
    // The drawing is what matters here: the widget goes back to additive blending when it is
    // drawn, not when the blending is set.
    engine::RefPtr<engine::Image> drawn(renderOf(sprite));
    EXPECT_EQ(sprite->blendFunc(), engine::BlendFunc::additive());
}

TEST_F(ImageWidgetTest, SequenceSpriteRunsEachPhaseAfterItsOwnDelay) {
    picture("ZQ/Image/f1.png", 10, 10, 255, 0, 0);
    picture("ZQ/Image/f2.png", 10, 10, 0, 255, 0);
    picture("ZQ/Image/still.png", 10, 10, 0, 0, 255);
    build("<ROOT><DefaultDialog><UnitSequenceSprite tag=\"SPRITE_3\" src=\"ZQ/Image/card.png\" Opacity=\"128\" "
          "Modulate=\"1\" scaleX=\"2\" scaleY=\"0.5\" x=\"10\" y=\"20\"/></DefaultDialog></ROOT>");
    auto* sprite = child<UnitSequenceSprite>(202);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->opacity(), 128);
    EXPECT_EQ(sprite->blendFunc(), engine::BlendFunc::additive());
    EXPECT_FLOAT_EQ(sprite->scaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->scaleY(), 0.5f);

    auto phases = parse("<P><Phase start=\"1\"><F src=\"ZQ/Image/f1.png\"/><F src=\"ZQ/Image/missing.png\"/>"
                        "<F src=\"ZQ/Image/f2.png\"/></Phase></P>");
    // Fetched through the same cache the widget uses, so comparing texture pointers is enough to
    // tell the frames apart.
    engine::RefPtr<engine::Texture> f1(engine::TextureCache::instance().addImage(folder_ + "ZQ/Image/f1.png"));
    engine::RefPtr<engine::Texture> f2(engine::TextureCache::instance().addImage(folder_ + "ZQ/Image/f2.png"));
    const engine::Texture* own = sprite->texture();
    // The first child of the document is P, and its first child is the Phase element that start()
    // takes.
    EXPECT_EQ(sprite->start(phases->FirstChildElement()->FirstChildElement()), 1);
    runFrames(54);  // 0.9 s: still waiting
    EXPECT_EQ(sprite->texture(), own);
    runFrames(9);  // 1.05 s: the first frame, fading in
    EXPECT_EQ(sprite->texture(), f1.get());
    EXPECT_LT(sprite->opacity(), 255);
    // Each frame lasts 0.1 s. After the 1 s delay f1 shows until 1.1 s, the missing picture still
    // uses up its slot until 1.2 s, and f2 follows until 1.3 s.
    runFrames(12);  // 1.25 s: past the missing frame to the third
    EXPECT_EQ(sprite->texture(), f2.get());
    // Brings the clock to 4.25 s, past the end of the eighth round at 1 + 8 * 0.3 = 3.4 s.
    runFrames(60 * 3);  // 8 rounds of 0.3 s end at 3.4 s
    EXPECT_EQ(sprite->runningActionCount(), 0u);

    // A single picture shows 10 s, and 3 s later every action of the widget stops.
    auto still = parse("<P><Phase start=\"0.5\" src=\"ZQ/Image/still.png\"/></P>");
    sprite->start(still->FirstChildElement()->FirstChildElement());
    // An endless action the sequence knows nothing about; only a stop of all actions can end it.
    sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
    runFrames(60);
    EXPECT_EQ(sprite->opacity(), 255);
    // The two are the picture sequence and the rotation.
    EXPECT_EQ(sprite->runningActionCount(), 2u);
    // The end is due at 0.5 + 10 + 3 = 13.5 s, so both actions still run at 13.0 s and are gone at
    // 14.0 s.
    runFrames(60 * 12);  // 13.0 s
    EXPECT_EQ(sprite->runningActionCount(), 2u);
    runFrames(60);  // 14.0 s
    EXPECT_EQ(sprite->runningActionCount(), 0u);
}

TEST_F(ImageWidgetTest, EachNewKindBuildsItsOwnWidgetWithItsTag) {
    build("<ROOT><DefaultDialog>"
          "<UnitSequenceSprite tag=\"SPRITE_1\" src=\"ZQ/Image/card.png\"/>"
          "<UnitSpriteFont tag=\"SPRITE_2\" src=\"ZQ/Image/card.png\"/>"
          "<EFFSprite tag=\"SPRITE_3\" src=\"ZQ/Image/card.png\"/>"
          "<TargetingSprite tag=\"SPRITE_4\" src=\"ZQ/Image/card.png\"/>"
          "</DefaultDialog></ROOT>");
    const char* kinds[] = {"UnitSequenceSprite", "UnitSpriteFont", "EFFSprite", "TargetingSprite"};
    // The tag number follows from SPRITE_1 to SPRITE_4 (200 to 203) whatever the element's kind,
    // so only the class name tells the widgets apart.
    for (int i = 0; i < 4; ++i) {
        engine::Node* node = scene_->childByTag(200 + i);
        ASSERT_NE(node, nullptr) << kinds[i];
        EXPECT_EQ(node->className(), kinds[i]);
        EXPECT_EQ(node->contentSize(), engine::Size(100, 100)) << kinds[i];
    }
    // Four elements give exactly four children, so no factory adds an extra node to the scene.
    EXPECT_EQ(scene_->children().size(), 4u);
}
