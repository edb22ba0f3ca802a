/*
 * Feeds small layout texts to the layout manager and checks the widgets, positions and recorded
 * values that come out. A layout goes from text to a TiXmlDocument, then to a tree of widgets
 * attached under `scene_`, where the tests look nodes up by tag. The manager carries state between
 * calls, such as the root dialog, bar heights and vertical margin, so a later step in a test can
 * depend on an earlier build. Expected positions are in units of a 640 x 960 design frame unless
 * the test says otherwise; the screen size decides the scale and the margin.
 */
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Texture.h"
#include "engine/Trace.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"
#include "ui/UiFixture.h"

namespace {

using ui_test::UiTest;

// The locale here is `ko`. The last two rows fix the limits of the match: a path without an `en`
// folder comes back as it was, and so does one that begins with `en/`, because no folder precedes
// it.
TEST_F(UiTest, LocaleRuleReplacesOnlyTheFirstEnglishFolder) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"ZQ/en/xml/ZQCardInfoPopup.xml", "ZQ/ko/xml/ZQCardInfoPopup.xml"},
        {"ZQ/en/xml/en/a.png", "ZQ/ko/xml/en/a.png"},
        {"ZQ/xml/ZQDefualtPopup.xml", "ZQ/xml/ZQDefualtPopup.xml"},
        {"en/ZQ/a.png", "en/ZQ/a.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(manager().convertFolderToCurLocale(c.path), c.expected);
    // This path is 2010 characters long, and `ko` is as long as `en`, so an equal size shows that
    // nothing was cut off at a fixed length.
    const std::string longPath = "ZQ/en/" + std::string(2000, 'a') + ".png";
    EXPECT_EQ(manager().convertFolderToCurLocale(longPath).size(), longPath.size());
}

// Each factor is the screen size over the design size: 1080 / 640 = 1.6875 and 1920 / 960 = 2. The
// layout scale is the smaller one, so the whole frame fits. It covers 1.6875 x 960 = 1620 pixels
// of height and leaves 300, which is 150 below the frame in pixels, or 150 / 1.6875 = 88.89 in
// layout units.
TEST_F(UiTest, ScaleFactorsAndMarginFollowTheScreenInPixels) {
    setScreen(1080, 1920);
    EXPECT_FLOAT_EQ(manager().getHorizontalScale(), 1.6875f);
    EXPECT_FLOAT_EQ(manager().getVerticalScale(), 2.0f);
    EXPECT_FLOAT_EQ(manager().getLayoutScale(), 1.6875f);
    EXPECT_TRUE(manager().isTallerThanDesign());
    EXPECT_NEAR(manager().getVerticalMarginNow(), 88.89f, 0.01f);
    EXPECT_FLOAT_EQ(manager().getScreenOriginY(), 150.0f);

    // Now height is the tighter side: 768 / 640 = 1.2 but 1024 / 960 = 1.0667. The frame fills the
    // full height, so no vertical margin is left.
    setScreen(768, 1024);
    EXPECT_FLOAT_EQ(manager().getHorizontalScale(), 1.2f);
    EXPECT_NEAR(manager().getVerticalScale(), 1.0667f, 1e-4);
    EXPECT_NEAR(manager().getLayoutScale(), 1.0667f, 1e-4);
    EXPECT_FALSE(manager().isTallerThanDesign());
    EXPECT_NEAR(manager().getVerticalMarginNow(), 0.0f, 1e-3);

    manager().setIsTestMode(true);
    EXPECT_FALSE(manager().getIsTestMode());
}

// Loading reports failure through an empty document and a message box, not a null pointer, so
// callers may pass the result straight to `createDefaultDialog`, which then returns null.
TEST_F(UiTest, UnreadableOrMalformedLayoutGivesAnEmptyDocumentThatBuildsNothing) {
    std::unique_ptr<TiXmlDocument> missing = manager().getXmlDocWithFile("ZQ/en/xml/Missing.xml");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->FirstChildElement(), nullptr);
    auto boxes = engine::MessageBox::history();
    ASSERT_EQ(boxes.size(), 1u);
    // The title carries the path after the locale rule, with `ko` in place of `en`, so the box
    // names the file that was really looked for.
    EXPECT_EQ(boxes[0].title, folder_ + "ZQ/ko/xml/Missing.xml");
    EXPECT_EQ(boxes[0].text, "can not get file data");
    EXPECT_EQ(manager().createDefaultDialog(scene_.get(), {}, {}, missing.get()), nullptr);

    // The text breaks off inside a tag, after a complete root dialog tag. The dialog must not be
    // built from the part that came before the error, hence the check that the scene stays empty.
    write("bad.xml", "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\"><UnitSprite");
    std::unique_ptr<TiXmlDocument> bad = manager().getXmlDocWithFile("bad.xml");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(manager().createDefaultDialog(scene_.get(), {}, {}, bad.get()), nullptr);
    EXPECT_EQ(scene_->childCount(), 0u);

    // A layout naming a file outside the writable folder reads it as missing.
    write("outside.xml", "<ROOT><DefaultDialog/></ROOT>");
    // `outside.xml` has just been written, so the first path has a real file behind its `..` step
    // and must still read as missing. The history is cleared on each pass so that the count of one
    // belongs to that path alone.
    for (const char* escape : {"ZQ/../outside.xml", "/etc/hostname", "ZQ//x.xml"}) {
        engine::MessageBox::clearHistory();
        EXPECT_EQ(manager().getXmlDocWithFile(escape)->FirstChildElement(), nullptr) << escape;
        EXPECT_EQ(engine::MessageBox::history().size(), 1u) << escape;
    }

    // A null document is a separate case from an empty one: it is reported by
    // `createDefaultDialog` itself, with a fixed title in place of a path.
    engine::MessageBox::clearHistory();
    EXPECT_EQ(manager().createDefaultDialog(scene_.get(), {}, {}, nullptr), nullptr);
    boxes = engine::MessageBox::history();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "TiXmlDocument");
    EXPECT_EQ(boxes[0].text, "TiXmlDocument LoadFile failed !!");
}

// The root sits at half of a 1080 x 1920 screen and carries the layout scale. Its child keeps the
// plain 100, 200 of its element, since the parent's scale already applies to everything below it.
TEST_F(UiTest, RootDialogIsCentredAndScaledAndRefreshLayoutIsRecorded) {
    picture("ZQ/Image/root.png", 640, 960);
    write("ZQ/xml/Screen.xml",
          "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/root.png\" refresh=\"1\">"
          "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/root.png\" x=\"100\" y=\"200\"/>"
          "</DefaultDialog></ROOT>");
    std::unique_ptr<TiXmlDocument> document = manager().getMainMiddleXmlDocWithFile("ZQ/xml/Screen.xml");
    EXPECT_EQ(manager().getRefreshLayout(), "ZQ/xml/Screen.xml");
    DefaultDialog* root = manager().createDefaultDialog(scene_.get(), {}, {}, document.get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(manager().getRootDialog(), root);
    EXPECT_EQ(root->position(), engine::Vec2(540, 960));
    EXPECT_FLOAT_EQ(root->scaleX(), 1.6875f);
    EXPECT_EQ(root->childByTag(SPRITE_1)->position(), engine::Vec2(100, 200));
    // The document may go, and so may the root: each widget's element lives as long as it does.
    document.reset();
    EXPECT_EQ(layout::integer(root->getElement(), "refresh"), 1);
    // This reference keeps the sprite alive after its parent has gone, which the checks below rely
    // on.
    engine::RefPtr<UnitSprite> kept(dynamic_cast<UnitSprite*>(root->childByTag(SPRITE_1)));
    ASSERT_TRUE(kept);
    // A child reads its element inside its dialog's copy (one copy a tree, not one a level).
    EXPECT_EQ(kept->getElement()->Parent(), root->getElement());
    // Removing the root is not enough to end its life while the pool may still hold it, so the
    // pool is drained too. The sprite's element lies inside the root's copy, so that copy has to
    // survive as long as any widget of the tree uses it.
    root->removeFromParent(true);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(layout::integer(kept->getElement(), "x"), 100);
    EXPECT_EQ(layout::text(kept->getElement(), "src"), "ZQ/Image/root.png");
    manager().clearSceneSlots();
    EXPECT_EQ(manager().getRootDialog(), nullptr);
}

// The elements come down to two nodes: the second `SPRITE_2` replaces the first, and `Unknown` is
// skipped together with the sprite inside it. The sprite with an unknown tag name and no picture
// is still built.
TEST_F(UiTest, UnitSpriteTakesItsElementsLookAndSiblingsOfOneTagLeaveOne) {
    picture("ZQ/Image/a.png", 40, 20);
    build("<ROOT><DefaultDialog>"
          "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/a.png\" x=\"10\" y=\"20\"/>"
          "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/a.png\" x=\"30\" y=\"40\" Opacity=\"0.5\" scaleX=\"2\""
          " scaleY=\"0.25\" rotation=\"90\" Modulate=\"1\" hide=\"\"/>"
          "<Unknown tag=\"SPRITE_3\"><UnitSprite tag=\"SPRITE_4\" src=\"ZQ/Image/a.png\"/></Unknown>"
          "<UnitSprite tag=\"NOT_A_TAG\" src=\"ZQ/Image/missing.png\" Opacity=\"7\" Modulate=\"2\"/>"
          "</DefaultDialog></ROOT>");
    ASSERT_EQ(scene_->childCount(), 2u);
    auto* sprite = child<UnitSprite>(201);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->position(), engine::Vec2(30, 40));
    EXPECT_EQ(sprite->opacity(), 127);  // 0.5 x 255, cut
    EXPECT_FLOAT_EQ(sprite->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->scaleY(), 0.25f);
    EXPECT_FLOAT_EQ(sprite->rotation(), 90.0f);
    // `hide` counts by being present; its empty value hides the sprite as well.
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->blendFunc(), engine::BlendFunc::additive());
    // The content size is the picture's own 40 x 20, untouched by the scale of 2 and 0.25.
    EXPECT_EQ(sprite->contentSize(), engine::Size(40, 20));
    EXPECT_EQ(sprite->getImagePath(), "ZQ/Image/a.png");

    // An unknown tag name maps to 0, so that is the tag to look for here.
    auto* untagged = child<UnitSprite>(0);
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(untagged->opacity(), 255);  // clamped to fully opaque
    EXPECT_EQ(untagged->blendFunc(), engine::BlendFunc::modulate());
    EXPECT_TRUE(untagged->getImagePath().empty());
    EXPECT_TRUE(untagged->isVisible());
}

// Infinity and NaN fall back to the attribute's default (0 for a position, 1 for a scale), while a
// finite number that is too large is clamped to `kMaxReal`. The odd sizes and the negative font
// size have no expected values; the widgets only have to be built.
TEST_F(UiTest, HugeNegativeAndMalformedNumbersStayBounded) {
    build("<ROOT><DefaultDialog>"
          "<UnitSprite tag=\"SPRITE_1\" x=\"1e999\" y=\"-99999999999999999999\" scaleX=\"nan\" pattern=\"1\""
          " w=\"-5\" h=\"99999999999\"/>"
          "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"-40\" src=\"x\" alignment=\"left\""
          " w=\"abc\" h=\"-1\"/>"
          "</DefaultDialog></ROOT>");
    auto* sprite = child<UnitSprite>(SPRITE_1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->position().x, 0.0f);  // not a finite number: the default
    EXPECT_EQ(sprite->position().y, static_cast<float>(-layout::kMaxReal));
    EXPECT_FLOAT_EQ(sprite->scaleX(), 1.0f);
    ASSERT_NE(child<UnitTTF>(FONT_TEXT_1), nullptr);
}

// With a content scale factor of 2, box and position are halved: 200 x 40 becomes 100 x 20, and
// 100, 50 becomes 50, 25.
TEST_F(UiTest, TextAnchorsAndBoxes) {
    engine::Director::instance().setContentScaleFactor(2);
    build("<ROOT><DefaultDialog>"
          "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"24\" src=\"Right\" alignment=\"right\""
          " w=\"200\" h=\"40\" x=\"100\" y=\"50\"/>"
          "<UnitTTF tag=\"FONT_TEXT_2\" fontName=\"Arial\" fontSize=\"24\" src=\"One line\" w=\"200\" h=\"40\""
          " apx=\"0\"/>"
          "<UnitTTF tag=\"FONT_TEXT_3\" fontName=\"Arial\" fontSize=\"24\" src=\"Top\" alignment=\"top\""
          " w=\"200\" h=\"40\" apx=\"1\" apy=\"0\"/>"
          "</DefaultDialog></ROOT>");
    auto* right = child<UnitTTF>(FONT_TEXT_1);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->dimensions(), engine::Size(100, 20));
    EXPECT_EQ(right->horizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_EQ(right->position(), engine::Vec2(50, 25));
    EXPECT_EQ(right->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(right->string(), "Right");

    auto* line = child<UnitTTF>(301);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->dimensions(), engine::Size());  // no "alignment": no box
    // Once `apx` is given, an absent `apy` reads as -1, not as the centred 0.5 that the first
    // label gets with both absent.
    EXPECT_EQ(line->anchorPoint(), engine::Vec2(0, -1));

    auto* top = child<UnitTTF>(302);
    ASSERT_NE(top, nullptr);
    // `top` says nothing about the horizontal side, so the text is centred across its box.
    EXPECT_EQ(top->horizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(top->anchorPoint(), engine::Vec2(1, 0));
}

TEST_F(UiTest, BarsSitAtTheScreenEdgesAndListsFillWhatRemains) {
    setScreen(1080, 1920);
    build("<ROOT><DefaultDialog>"
          "<DefaultDialog tag=\"DEFAULTDLG_TOP\" w=\"640\" h=\"120\"/>"
          "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" w=\"640\" h=\"100\"/>"
          "<DefaultDialog tag=\"DEFAULTDLG_MIDDLE\"/>"
          "<DefaultDialog tag=\"DEFAULTDLG_BG\" x=\"320\" y=\"480\"/>"
          "</DefaultDialog></ROOT>");
    // The margin is 88.89 units. The top bar therefore sits at 960 + 88.89 = 1048.89 and the
    // bottom bar at -88.89, both beyond the design frame, which is what puts them on the real
    // screen edges.
    const float margin = (1920 - 1.6875f * 960) / (2 * 1.6875f);
    auto* top = child<DefaultDialog>(DEFAULTDLG_TOP);
    auto* bottom = child<DefaultDialog>(DEFAULTDLG_BOTTOM);
    auto* middle = child<DefaultDialog>(DEFAULTDLG_MIDDLE);
    auto* background = child<DefaultDialog>(DEFAULTDLG_BG);
    ASSERT_TRUE(top && bottom && middle && background);
    EXPECT_EQ(top->anchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_NEAR(top->position().y, 960 + margin, 1e-3);
    EXPECT_EQ(bottom->anchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_NEAR(bottom->position().y, -margin, 1e-3);
    EXPECT_NEAR(manager().getVerticalMargin(), margin, 1e-3);
    EXPECT_FLOAT_EQ(manager().getTopBarHeight(), 120);
    EXPECT_FLOAT_EQ(manager().getBottomBarHeight(), 100);
    // The middle dialog is centred between the bars: 960 - 120 - 100 leaves 740, half of that is
    // 370, and the bottom bar's 100 is added, giving y = 470.
    EXPECT_EQ(middle->position(), engine::Vec2(320, 100 + (960 - 220) / 2.0f));
    EXPECT_EQ(top->zOrder(), 1);
    EXPECT_EQ(middle->zOrder(), 0);
    EXPECT_EQ(background->zOrder(), -1);

    // A list without "h" leaves room for the header (S = 100), not for the footer marked "exh".
    auto middleLayout = parse("<DefaultDialog><UnitSprite h=\"100\"/><UnitSprite h=\"60\" exh=\"1\"/>"
                              "<BaseListView tag=\"BASELISTVIEW1\"/></DefaultDialog>");
    const TiXmlElement* middleRoot = middleLayout->FirstChildElement();
    const TiXmlElement* list = middleRoot->FirstChildElement("BaseListView");
    // The screen is 1920 / 1.6875 = 1137.78 units high. Taking off 80, the bars' 120 and 100, and
    // the header's 100 leaves 737.78. The bar heights come from the build above, so this check
    // depends on it.
    const float expected = (1920 - (80 + 120 + 100 + 100) * 1.6875f) / 1.6875f;
    EXPECT_NEAR(manager().listViewHeight(list, middleRoot), expected, 1e-3);
    auto fixed = parse("<BaseListView h=\"300\"/>");
    // An explicit `h` is returned as it stands, whatever the bars and siblings take.
    EXPECT_FLOAT_EQ(manager().listViewHeight(fixed->FirstChildElement(), middleRoot), 300);

    // A screen wider than the design frame keeps the bars on the frame.
    setScreen(768, 1024);
    build("<ROOT><DefaultDialog><DefaultDialog tag=\"DEFAULTDLG_TOP\" h=\"120\"/></DefaultDialog></ROOT>");
    EXPECT_FLOAT_EQ(child<DefaultDialog>(DEFAULTDLG_TOP)->position().y, 960);
    // The margin of 88.89 from the previous build must not linger in the manager.
    EXPECT_FLOAT_EQ(manager().getVerticalMargin(), 0);
}

TEST_F(UiTest, DialogHandsButtonPressesToItsMenuCallback) {
    engine::RefPtr<engine::Node> pressed;
    engine::Node* target = engine::Node::create();
    // A created node belongs to the autorelease pool, so this reference is what carries the target
    // through the test. The callback itself must not keep its target alive.
    engine::RefPtr<engine::Node> keepTarget(target);
    engine::MenuCallback menu = engine::MenuCallback::named(
        "pressed", [&pressed](engine::Ref* sender) { pressed = dynamic_cast<engine::Node*>(sender); }, target);
    auto document = parse("<ROOT><DefaultDialog tag=\"DEFAULTDLG1\"/></ROOT>");
    DefaultDialog* dialog = manager().createDefaultDialog(scene_.get(), menu, {}, document.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(manager().getRootDialog(), nullptr);  // not a root
    engine::Node* item = engine::Node::create();
    item->setTag(1105);
    dialog->menuCallback(item);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->tag(), 1105);
    // Once the target is gone nothing is called.
    pressed.reset();
    keepTarget.reset();
    engine::AutoreleasePool::current().drain();
    dialog->menuCallback(item);
    EXPECT_FALSE(pressed);
}

// The start value goes to the given element and its siblings, and each level below gets one less:
// `A` and `D` take -128, `B` -129 and `C` -130. The 5 already on `A` is overwritten.
TEST_F(UiTest, PrioritiesGoDownOneStepALevel) {
    auto document = parse("<A priority=\"5\"><B><C/></B></A><D/>");
    LayoutManager::addHandlerPriorityChildren(document->FirstChildElement(), -128);
    const TiXmlElement* a = document->FirstChildElement("A");
    EXPECT_EQ(layout::integer(a, "priority"), -128);
    EXPECT_EQ(layout::integer(a->FirstChildElement("B"), "priority"), -129);
    EXPECT_EQ(layout::integer(a->FirstChildElement("B")->FirstChildElement("C"), "priority"), -130);
    EXPECT_EQ(layout::integer(document->FirstChildElement("D"), "priority"), -128);
    EXPECT_EQ(layout::priority(a, 0), -128);
    // `3rdfloor` begins with a digit but is a name, so it must give -188 and not the number 3.
    auto named = parse("<E priority=\"popuplayer\"/><F priority=\"nowhere\"/><H priority=\"3rdfloor\"/>");
    EXPECT_EQ(layout::priority(named->FirstChildElement("E"), 0), -328);
    EXPECT_EQ(layout::priority(named->FirstChildElement("H"), 0), -188);
    // An unknown name gives 0 and not the fallback of 9. The fallback is for the next line's case,
    // where no `G` exists and the element is null.
    EXPECT_EQ(layout::priority(named->FirstChildElement("F"), 9), 0);
    EXPECT_EQ(layout::priority(named->FirstChildElement("E")->NextSiblingElement("G"), 9), 9);
}

}  // namespace
