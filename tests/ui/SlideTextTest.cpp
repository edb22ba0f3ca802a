/*
 * Runs a sliding notice widget frame by frame through the director and checks what it stores, what
 * it draws and when. Each test builds the widget from an XML snippet, gives it text, lets time
 * pass with runFor and reads the result from the stored string, the label and the tile sprite. The
 * tile's position and texture rectangle together tell which part of the label is in view. The
 * director and the game context are shared by the whole process, so the fixture sets them up and
 * clears them around each test.
 */
#include <memory>
#include <string>

#include "engine/Director.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "uicontrol/BaseSlideText.h"
#include "ui/UiFixture.h"

namespace {

using ui_test::UiTest;

void runFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 1.06 s gives 63.6, so 64 frames run instead of 63.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

class SlideTextTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/zeropoint.png", 1, 1);
        picture("ZQ/Image/notice.png", 10, 10);
        // Design units are points: the layout scale and the content scale are 1.
        setScreen(640, 960);
        engine::Director::instance().runWithScene(scene_.get());
    }
    void TearDown() override {
        // The context outlives a test, so it is dropped here; admin messages set by one test would
        // otherwise reach the next.
        GameContext::removeCtx();
        UiTest::TearDown();
    }

    BaseSlideText* slide(int width, const std::string& sample = "sample") {
        // The sample goes into the XML unescaped, so it must not hold quotes or markup characters.
        build("<ROOT><DefaultDialog><BaseSlideText tag=\"FONT_TEXT_1\" src=\"ZQ/Image/notice.png\" w=\"" +
              std::to_string(width) + "\" h=\"30\" dur=\"4\">" +
              "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"" + sample + "\"/>" +
              "</BaseSlideText></DefaultDialog></ROOT>");
        return child<BaseSlideText>(300);
    }

    static engine::Sprite* tile(BaseSlideText* text) {
        // Null when there is no tile yet, or when the tagged child is not a sprite.
        return dynamic_cast<engine::Sprite*>(text->childByTag(BaseSlideText::kTileTag));
    }
};

TEST_F(SlideTextTest, ShortTextShowsStillAndTheFirstTextGivenIsTheOneShown) {
    BaseSlideText* text = slide(600);
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->boxWidth(), 600);
    text->setString("Hi");
    ASSERT_NE(text->label(), nullptr);
    EXPECT_EQ(text->label()->string(), "Hi ");
    ASSERT_NE(tile(text), nullptr);
    EXPECT_EQ(tile(text)->position(), engine::Vec2(0, 0));
    EXPECT_EQ(tile(text)->textureRect().origin.x, 0);
    runFor(3.5);  // a still run lasts 3 s, then the same text runs again
    ASSERT_NE(tile(text), nullptr);
    EXPECT_EQ(tile(text)->position(), engine::Vec2(0, 0));
    EXPECT_EQ(text->label()->string(), "Hi ");
}

TEST_F(SlideTextTest, SameTextTwiceIsStoredWithTwoBlanks) {
    BaseSlideText* text = slide(600);
    ASSERT_NE(text, nullptr);
    text->setString("abc");
    EXPECT_EQ(text->getString(), "abc ");
    text->setString("abc");
    EXPECT_EQ(text->getString(), "abc  ");
    text->setString("abc");
    // The blank count alternates: a repeat of "abc " gets a second blank, and the next one goes
    // back to a single blank.
    EXPECT_EQ(text->getString(), "abc ");
    text->setStoredString("kept");
    EXPECT_EQ(text->getString(), "kept");
    EXPECT_EQ(text->label()->string(), "abc ");
}

TEST_F(SlideTextTest, WideTextEntersFromTheRightRestsAndLeavesToTheLeft) {
    BaseSlideText* text = slide(100);
    ASSERT_NE(text, nullptr);
    text->setString("A notice far wider than its small box, sliding through");
    const float labelWidth = text->label()->contentSize().width;
    ASSERT_GT(labelWidth, 200);
    EXPECT_EQ(tile(text), nullptr);  // nothing drawn during the short start
    runFor(0.06 + 1.0);              // halfway in: x near -50
    ASSERT_NE(tile(text), nullptr);
    // Entry covers 100 units in about 2 s, so a tolerance of 6 allows some 7 frames of drift.
    EXPECT_NEAR(tile(text)->position().x, 50, 6);
    EXPECT_NEAR(tile(text)->textureRect().size.width, 50, 6);
    runFor(1.5);  // resting at the left edge
    EXPECT_FLOAT_EQ(tile(text)->position().x, 0);
    EXPECT_FLOAT_EQ(tile(text)->textureRect().origin.x, 0);
    EXPECT_FLOAT_EQ(tile(text)->textureRect().size.width, 100);
    runFor(0.5 + 2.0);  // halfway out over the 4 s of "dur"
    EXPECT_NEAR(tile(text)->textureRect().origin.x, labelWidth / 2, labelWidth / 15);
    EXPECT_FLOAT_EQ(tile(text)->position().x, 0);
    // The window never reaches past the label's texture.
    const engine::Rect rect = tile(text)->textureRect();
    EXPECT_LE(rect.origin.x + rect.size.width, static_cast<float>(text->label()->texture()->pixelsWide()));
}

TEST_F(SlideTextTest, WithoutLoopingTheRunsShowTheAdminNoticesOnceThenKeepTheLast) {
    // The user data must be in the context before its common part can be fetched and filled.
    GameContext::getCtx()->setZQUserGameData(std::make_unique<ZQUserGameData>());
    ZQUserCommonData* common = GameContext::getCtx()->getZQUserGameData()->getZQUserCommonData();
    common->SetAdminMessage({"first", "second"});
    BaseSlideText* text = slide(600);
    ASSERT_NE(text, nullptr);
    text->SetNormalText(false);
    text->setString("start");
    // Each 3.2 s step ends shortly after a 3 s run has finished, so each check sees the text of
    // the following run.
    runFor(3.2);
    EXPECT_EQ(text->getString(), "first ");
    runFor(3.2);
    EXPECT_EQ(text->getString(), "second ");
    runFor(3.2);
    EXPECT_EQ(text->getString(), "second ");
    EXPECT_EQ(text->label()->string(), "second ");
}

TEST_F(SlideTextTest, MissingPictureStoresTheTextOnly) {
    build("<ROOT><DefaultDialog><BaseSlideText tag=\"FONT_TEXT_1\" src=\"ZQ/Image/none.png\" w=\"100\">"
          "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"x\"/></BaseSlideText></DefaultDialog></ROOT>");
    BaseSlideText* text = child<BaseSlideText>(300);
    ASSERT_NE(text, nullptr);
    // Without its picture the box has no width, although the element asks for 100.
    EXPECT_FLOAT_EQ(text->boxWidth(), 0);
    (void)::unlink((folder_ + "ZQ/Image/zeropoint.png").c_str());
    text->setString("stored");
    EXPECT_EQ(text->getString(), "stored ");
    EXPECT_EQ(text->label(), nullptr);
}

}  // namespace
