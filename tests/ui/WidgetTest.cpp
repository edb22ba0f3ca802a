/*
 * Builds widgets from layout text held in each test, finds them again by numeric tag and checks
 * their size, scale, position, opacity, pixels and running actions. Pictures and layout files are
 * written before the build, because the layout refers to them by path below the writable folder.
 * Tests about time or drawing hand the scene to the director, then step the main loop by hand or
 * take a screenshot. Tags follow a pattern the checks rely on: SPRITE_1 is 200, so SPRITE_20 is
 * 219, and POPUPDLG2 is 22000.
 */
#include "engine/ActionInterval.h"
#include "engine/PixelFormat.h"
#include "engine/Screenshot.h"
#include "engine/Texture.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSequenceTTF.h"
#include "uicontrol/UnitSprite.h"
#include "ui/UiFixture.h"

namespace {

using ui_test::UiTest;

// Steps the director by a fixed 1/60 s a frame, so 60 frames are one second of game time however
// long the test really takes. The scene has to be running first, or its actions do not advance.
void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

// With size 0 the corners take nothing from the picture, so the centre part holds all 100 by 80
// pixels and alone covers the box.
TEST_F(UiTest, NineSliceWithoutCornersStretchesTheWholePictureOverTheBox) {
    picture("ZQ/Image/panel.png", 100, 80);
    build("<ROOT><DefaultDialog>"
          "<Scale9GridPopupDialog tag=\"POPUPDLG1\" src=\"ZQ/Image/panel.png\" size=\"0\" w=\"300\" h=\"200\""
          " x=\"320\" y=\"480\" Opacity=\"128\">"
          "<UnitSprite tag=\"SPRITE_20\" src=\"ZQ/Image/panel.png\"/></Scale9GridPopupDialog>"
          "</DefaultDialog></ROOT>");
    auto* box = child<Scale9GridPopupDialog>(POPUPDLG1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->anchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(box->opacity(), 128);
    // The sprite nested in the element becomes a child of the box itself, next to the nine parts
    // 200 to 208.
    EXPECT_NE(box->childByTag(219), nullptr);
    auto* centre = dynamic_cast<UnitSprite*>(box->childByTag(204));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->contentSize(), engine::Size(100, 80));
    // No border is taken off on either side: 300 / 100 = 3 and 200 / 80 = 2.5.
    EXPECT_FLOAT_EQ(centre->scaleX(), 3.0f);
    EXPECT_FLOAT_EQ(centre->scaleY(), 2.5f);
    EXPECT_EQ(centre->position(), engine::Vec2(0, 0));
    // The corner parts exist even when empty, so code that walks the parts by tag finds them.
    for (int corner : {200, 202, 206, 208}) {
        ASSERT_NE(box->childByTag(corner), nullptr);
        EXPECT_EQ(box->childByTag(corner)->contentSize(), engine::Size()) << corner;
    }
}

// A border of 20 cuts the 100 by 80 picture into 20 by 20 corners and a middle of 60 by 40. The
// parts are numbered row by row from the top left: 200 to 202, 203 to 205, 206 to 208.
TEST_F(UiTest, NineSliceSetSizeStretchesEdgesAndKeepsCorners) {
    picture("ZQ/Image/panel.png", 100, 80);
    build("<ROOT><DefaultDialog>"
          "<Scale9GridPopupDialog tag=\"POPUPDLG2\" src=\"ZQ/Image/panel.png\" size=\"20\" w=\"100\" h=\"80\"/>"
          "</DefaultDialog></ROOT>");
    auto* box = child<Scale9GridPopupDialog>(22000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->childByTag(200)->contentSize(), engine::Size(20, 20));
    EXPECT_EQ(box->childByTag(201)->contentSize(), engine::Size(60, 20));
    EXPECT_EQ(box->childByTag(204)->contentSize(), engine::Size(60, 40));
    box->SetSize(300, 200);
    // The edges stretch over what the corners leave: (300 - 40) / 60 = 4.3333 across and (200 -
    // 40) / 40 = 4 down.
    EXPECT_NEAR(box->childByTag(201)->scaleX(), 4.3333f, 1e-4);
    EXPECT_FLOAT_EQ(box->childByTag(203)->scaleY(), 4.0f);
    // Parts are placed by their centres around the middle of the box: 300 / 2 - 20 / 2 = 140 and
    // 200 / 2 - 20 / 2 = 90.
    EXPECT_EQ(box->childByTag(200)->position(), engine::Vec2(-140, 90));
    EXPECT_EQ(box->childByTag(208)->position(), engine::Vec2(140, -90));
    EXPECT_FLOAT_EQ(box->childByTag(200)->scaleX(), 1.0f);

    // A missing part stops the layout there; the parts after it keep their places.
    box->removeChildByTag(205);
    box->SetSize(100, 80);
    EXPECT_EQ(box->childByTag(200)->position(), engine::Vec2(-40, 30));
    // A full layout would have put this corner at (40, -30); it still has its place from the 300
    // by 200 size.
    EXPECT_EQ(box->childByTag(208)->position(), engine::Vec2(140, -90));
}

// Two corners of 15 use up the 30 pixel picture, so the middle is 30 - 2 x 15 = 0 wide and a plain
// division would give infinity. The second box has a picture that is not there and no size of its
// own, and must come out the same.
TEST_F(UiTest, NineSliceOfAPictureWithoutAMiddleGivesScaleZeroNotADivisionByZero) {
    picture("ZQ/Image/small.png", 30, 30);
    build("<ROOT><DefaultDialog>"
          "<Scale9GridPopupDialog tag=\"POPUPDLG3\" src=\"ZQ/Image/small.png\" size=\"15\" w=\"200\" h=\"100\"/>"
          "<Scale9GridPopupDialog tag=\"POPUPDLG4\" src=\"ZQ/Image/none.png\" size=\"40\" w=\"0\" h=\"0\"/>"
          "</DefaultDialog></ROOT>");
    for (int tag : {23000, 24000}) {
        auto* box = child<Scale9GridPopupDialog>(tag);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->childByTag(204)->scaleX(), 0.0f) << tag;
        EXPECT_EQ(box->childByTag(204)->scaleY(), 0.0f) << tag;
        // A later resize computes the scales again, so it has to handle the empty middle too, here
        // for the top edge.
        box->SetSize(10, 10);
        EXPECT_EQ(box->childByTag(201)->scaleX(), 0.0f) << tag;
    }
    // The arguments are wanted length, picture length and border: 300 - 40 = 260 over 100 - 40 =
    // 60.
    EXPECT_EQ(sliceScale(300, 100, 20), (300.0f - 40) / 60);
}

// The layouts are asked for below ZQ/en, but the file is written below ZQ/ko: the folder in the
// path gives way to the table's locale.
TEST_F(UiTest, CustomDialogBuildsAnotherLayoutScaledToItsBox) {
    write("ZQ/ko/xml/Frame.xml", "<ROOT><DefaultDialog w=\"202\" h=\"102\" x=\"1\" y=\"2\"/></ROOT>");
    build("<ROOT><DefaultDialog>"
          "<CustomDialog tag=\"DEFAULTDLG3\" src=\"ZQ/en/xml/Frame.xml\" size=\"1\" w=\"400\" h=\"50\""
          " x=\"320\" y=\"100\"/>"
          "<CustomDialog tag=\"DEFAULTDLG4\" src=\"ZQ/en/xml/Nothing.xml\"/>"
          "</DefaultDialog></ROOT>");
    auto* custom = child<CustomDialog>(3000);
    ASSERT_NE(custom, nullptr);
    // The place comes from the CustomDialog element, not from the x and y of the inner layout.
    EXPECT_EQ(custom->position(), engine::Vec2(320, 100));
    // Size 1 is a border taken off both sides of the inner layout's element: 202 - 2 = 200 and 102
    // - 2 = 100.
    EXPECT_EQ(layout::integer(custom->getElement(), "w"), 200);
    EXPECT_EQ(layout::integer(custom->getElement(), "h"), 100);
    // The box over the inner layout's own size, before the corners came off.
    EXPECT_FLOAT_EQ(custom->scaleX(), 400.0f / 202);
    EXPECT_FLOAT_EQ(custom->scaleY(), 50.0f / 102);
    EXPECT_EQ(custom->zOrder(), -1);
    // A TinyXML element belongs to its document, so the element read above stays valid only while
    // the widget keeps the document.
    ASSERT_NE(custom->getDocument(), nullptr);

    // A layout that cannot be read adds no child and shows one message box, titled with the full
    // path after the locale was put in.
    EXPECT_EQ(scene_->childByTag(4000), nullptr);
    const auto boxes = engine::MessageBox::history();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, folder_ + "ZQ/ko/xml/Nothing.xml");
}

TEST_F(UiTest, TiledPatternRepeatsThePicture) {
    setScreen(64, 16);
    // Left half red, right half blue.
    std::vector<std::uint8_t> pixels(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Four bytes a pixel, row after row; green is left at the zero the vector starts with.
            std::uint8_t* p = &pixels[(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = 255;
        }
    engine::Image image;
    ASSERT_TRUE(image.initWithRGBA(8, 4, std::move(pixels)));
    ASSERT_TRUE(image.saveToFile(folder_ + "ZQ/Image/halves.png"));
    build("<ROOT><DefaultDialog>"
          "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/halves.png\" pattern=\"1\" w=\"16\" h=\"4\" x=\"8\" y=\"8\"/>"
          "</DefaultDialog></ROOT>");
    auto* tiled = child<UnitSprite>(SPRITE_1);
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->contentSize(), engine::Size(16, 4));
    // The picture is 8 wide and the sprite 16: the texture's repeat wrap fills the second half,
    // not a second sprite.
    EXPECT_EQ(tiled->texture()->wrapS(), engine::TextureWrap::Repeat);

    engine::Director::instance().runWithScene(scene_.get());
    engine::Image shot;
    ASSERT_TRUE(engine::Screenshot::compose(shot));
    // The sprite covers columns 0 to 15 and rows 6 to 9 (from the top): red, blue, red, blue.
    const std::uint32_t red = engine::packColor(255, 0, 0, 255);
    const std::uint32_t blue = engine::packColor(0, 0, 255, 255);
    // Each sample lies inside a band of four columns, away from the colour borders: 1 in 0 to 3, 6
    // in 4 to 7, 9 in 8 to 11, 14 in 12 to 15.
    EXPECT_EQ(shot.colorAt(1, 8), red);
    EXPECT_EQ(shot.colorAt(6, 8), blue);
    EXPECT_EQ(shot.colorAt(9, 8), red);
    EXPECT_EQ(shot.colorAt(14, 8), blue);
}

TEST_F(UiTest, FrameAnimationsEndAsTheirTypeSays) {
    picture("ZQ/Image/f1.png", 8, 8);
    picture("ZQ/Image/f2.png", 16, 8);
    engine::Director::instance().runWithScene(scene_.get());
    const std::string frames = "ZQ/Image/f1.png:ZQ/Image/f2.png";

    UnitSprite* removed = UnitSprite::create(scene_.get(), nullptr);
    scene_->addChild(removed, 0, 1);
    ASSERT_TRUE(removed->initWithFile(frames, 2, 0.2f, kAnimationRemove, 3, 0.1f));
    // Two frames are about 0.03 s, well within the delay of 0.1 s.
    runFrames(2);
    EXPECT_FALSE(removed->isVisible());  // hidden during the delay

    UnitSprite* stays = UnitSprite::create(scene_.get(), nullptr);
    scene_->addChild(stays, 0, 2);
    ASSERT_TRUE(stays->initWithFile(frames, 2, 0.2f, kAnimationStayVisible, 3, 0.1f));
    bool everHidden = false;
    // Visibility is looked at after every frame, since a short blink between two loops would not
    // show at the end.
    for (int i = 0; i < 120; ++i) {
        runFrames(1);
        everHidden = everHidden || !stays->isVisible();
    }
    // Looked up by tag, because the pointer may dangle once the scene has let the sprite go.
    EXPECT_EQ(scene_->childByTag(1), nullptr);  // 0.1 + 3 x 0.2 s later: gone
    ASSERT_EQ(scene_->childByTag(2), stays);
    EXPECT_FALSE(everHidden);
    EXPECT_EQ(stays->runningActionCount(), 0u);
    // The two pictures differ in width, 8 and 16, so the content size tells which frame is
    // showing.
    EXPECT_EQ(stays->contentSize(), engine::Size(16, 8));  // stays on the last frame

    // Nothing to play: no frames, no action.
    UnitSprite* idle = UnitSprite::create(nullptr, nullptr);
    EXPECT_FALSE(idle->initWithFile(frames, 0, 1, kAnimationLoop, 1, 0));
    EXPECT_FALSE(idle->initWithFile("", 3, 1, kAnimationLoop, 1, 0));
    // An unknown type still loads its frames and reports success, but starts no action.
    EXPECT_TRUE(idle->initWithFile(frames, 2, 1, 9, 1, 0));
    EXPECT_EQ(idle->runningActionCount(), 0u);
}

TEST_F(UiTest, SequenceTextShowsEachPhaseFromItsStart) {
    engine::Director::instance().runWithScene(scene_.get());
    build("<ROOT><DefaultDialog>"
          "<UnitSequenceTTF tag=\"FONT_TEXT_5\" fontName=\"Arial\" fontSize=\"20\" src=\"\" w=\"400\" h=\"40\""
          " alignment=\"left\" x=\"320\" y=\"480\"/>"
          "</DefaultDialog></ROOT>");
    auto* label = child<UnitSequenceTTF>(304);
    ASSERT_NE(label, nullptr);
    auto phases = parse("<P src=\"I\" start=\"0\" fadein=\"0.5\" dur=\"-1\"/>"
                        "<P src=\"A much longer second text\" start=\"2\" fadein=\"0\" dur=\"1\" fadeout=\"0.5\"/>");
    label->start(phases->FirstChildElement());
    // Counts the columns holding at least one pixel whose alpha, the top byte, is not zero. The
    // break makes a column count once, however much ink it has.
    auto shownWidth = [label] {
        // The boxed text is as wide as its box; what differs is the ink: count its columns.
        const engine::Texture* texture = label->texture();
        if (!texture) return 0;
        int inked = 0;
        for (int x = 0; x < texture->pixelsWide(); ++x)
            for (int y = 0; y < texture->pixelsHigh(); ++y)
                if ((texture->colorAt(x, y) >> 24) != 0) {
                    ++inked;
                    break;
                }
        return inked;
    };
    runFrames(60);  // 1 s: the first text, faded in
    const int first = shownWidth();
    EXPECT_GT(first, 0);
    EXPECT_EQ(label->opacity(), 255);
    runFrames(66);  // 2.1 s: the second text
    // One letter "I" against 25 characters: a factor of four tells them apart without depending on
    // exact glyph widths.
    EXPECT_GT(shownWidth(), first * 4);
    runFrames(120);  // 4.1 s: the second faded out, the first phase's fade-in long over
    EXPECT_EQ(label->opacity(), 0);

    // startElement plays one phase alone.
    label->startElement(phases->FirstChildElement());
    // 40 frames are 0.67 s, past the 0.5 s fade-in. The narrow ink shows that the first text is
    // back after the label had faded to 0.
    runFrames(40);
    EXPECT_EQ(label->opacity(), 255);
    EXPECT_LT(shownWidth(), first * 2);
}

TEST_F(UiTest, BitmapFontLabelSetsTextOnAShowingLabelAndInitialisesAFreshOne) {
    // The font holds one glyph, character 49, which is "1"; the texts below are therefore made of
    // ones only.
    write("ZQ/Font/n.fnt",
          "info face=\"n\" size=\"8\"\ncommon lineHeight=\"8\" base=\"8\" scaleW=\"8\" scaleH=\"8\" pages=\"1\"\n"
          "page id=0 file=\"n.png\"\nchars count=1\nchar id=49 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 "
          "xadvance=4 page=0\n");
    picture("ZQ/Font/n.png", 8, 8);
    build("<ROOT><DefaultDialog>"
          "<UnitBMFont tag=\"FONT_IMG_1\" fntFile=\"ZQ/Font/n.fnt\" src=\"11\" rot=\"30\" x=\"10\" y=\"10\"/>"
          "</DefaultDialog></ROOT>");
    auto* label = child<UnitBMFont>(330);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "11");
    EXPECT_FLOAT_EQ(label->rotation(), 30);
    EXPECT_EQ(label->position(), engine::Vec2(10, 10));
    // On a label already showing, the init call works as a change of text.
    label->initWithString("1", "ZQ/Font/n.fnt");
    EXPECT_EQ(label->string(), "1");

    // This label has no text or font yet, so the same call has to load the font file first.
    UnitBMFont* fresh = UnitBMFont::create(nullptr, nullptr);
    fresh->initWithString("111", "ZQ/Font/n.fnt");
    EXPECT_EQ(fresh->string(), "111");
    EXPECT_EQ(fresh->fntFile(), "ZQ/Font/n.fnt");
}

}  // namespace
