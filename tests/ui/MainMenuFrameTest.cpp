// What screens do to the main menu's frame: a full-screen screen hides both bars and restores them
// with the menu's background on leaving; a screen's balance goes into the top bar's remote label.
// Missing parts of the frame are skipped.

#include <string>

#include "UiFixture.h"
#include "engine/Director.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

using ui_test::UiTest;

namespace {

const char* kFrame =
    "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\">"
    "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/story.png\" x=\"320\" y=\"480\"/>"
    "<DefaultDialog tag=\"DEFAULTDLG_TOP\" src=\"ZQ/Image/bar.png\" w=\"640\" h=\"120\">"
    "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/dot.png\" x=\"320\" y=\"60\">"
    "<DefaultDialog tag=\"REMOTEDLG\" src=\"ZQ/Image/dot.png\" x=\"100\" y=\"0\">"
    "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"20\" src=\"0\"/></DefaultDialog>"
    "</DefaultDialog></DefaultDialog>"
    "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" src=\"ZQ/Image/bar.png\" w=\"640\" h=\"100\">"
    "<BaseSlideText tag=\"FONT_TEXT_2\" src=\"ZQ/Image/bar.png\" w=\"400\" h=\"30\" x=\"320\" y=\"85\">"
    "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\" \"/></BaseSlideText>"
    "</DefaultDialog></DefaultDialog></ROOT>";

class MainMenuFrameTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const char* name : {"ZQ/Image/frame.png", "ZQ/Image/story.png", "ZQ/Image/ZQ_MainMenu_BG.png"})
            picture(name, 64, 64);
        picture("ZQ/Image/bar.png", 640, 100);
        picture("ZQ/Image/dot.png", 4, 4);
        engine::Director::instance().runWithScene(scene_.get());
    }
    void TearDown() override {
        frame_.reset();
        UiTest::TearDown();
    }
    // The main menu's root dialog built from layout, as the main menu builds its frame.
    DefaultDialog* buildFrame(const std::string& layout) {
        frame_ = parse(layout);
        return manager().createDefaultDialog(scene_.get(), engine::MenuCallback(), DrawListItemCallback(),
                                             frame_.get());
    }
    std::unique_ptr<TiXmlDocument> frame_;
};

TEST_F(MainMenuFrameTest, FullScreenHidesBothBarsAndLeavingRestoresThemWithTheMenusBackground) {
    DefaultDialog* root = buildFrame(kFrame);
    ASSERT_NE(root, nullptr);
    engine::Node* top = root->childByTag(DEFAULTDLG_TOP);
    engine::Node* bottom = root->childByTag(DEFAULTDLG_BOTTOM);
    auto* background = screenkit::child<BaseSprite>(root, SPRITE_1);
    ASSERT_TRUE(top && bottom && background);

    screenkit::enterFullScreen();
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_EQ(background->getImagePath(), "ZQ/Image/story.png") << "the screen's own picture may stand";

    screenkit::leaveFullScreen();
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_EQ(background->getImagePath(), screenkit::kMainMenuBackground);
}

TEST_F(MainMenuFrameTest, BalanceGoesIntoTheTopBarsRemoteLabelWhenTheFrameHasOne) {
    DefaultDialog* root = buildFrame(kFrame);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(screenkit::showTopBarBalance("1,250"));
    auto* label = screenkit::child<UnitTTF>(
        screenkit::child<engine::Node>(
            screenkit::child<engine::Node>(root->childByTag(DEFAULTDLG_TOP), DEFAULTDLG1), REMOTEDLG),
        FONT_TEXT_1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "1,250");

    // A frame without bars: nothing to hide, no label to fill, nothing read past an end.
    buildFrame("<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\"/></ROOT>");
    screenkit::enterFullScreen();
    screenkit::leaveFullScreen();
    EXPECT_FALSE(screenkit::showTopBarBalance("7"));
}

}  // namespace
