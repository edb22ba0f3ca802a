// The init scene's loading screen: the guide's scale on narrow and wide windows, the tips and
// guide lines of the story file and their cycling by touch, and a screen without a story.

#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "init/InitFixture.h"

namespace {

using namespace init_test;

// Starts the init scene over a small set of generated assets and reads back what its loading
// screen shows. Each test writes its story file, or takes it away, before start() builds the
// layer, then finds labels and pictures by tag on the layer's frame and hands menu ids straight to
// the callback. The window is shared by the whole process, so a test that resizes it relies on
// TearDown to bring 640 × 960 back.
class LoadingScreenTest : public InitLayerTest {
 protected:
    void SetUp() override {
        InitLayerTest::SetUp();
        writeFile(assets_ / "ZQ/data/LocalizingInfo.xml", languageFile({{"en", 1}}));
        // The string table is read before the install from the assets.
        writeFile(assets_ / "ZQ/en/data/ZQStringData.xml", kStringTable);
        picture("ZQ/Image/ZQ_TipGirl_1.png", 300, 500);
        picture("ZQ/Image/ZQ_TipBG.png", 640, 200);
        picture("ZQ/Image/ZQ_TipSpeech.png", 300, 120);
        picture("ZQ/Image/zeropoint.png", 2, 2);
    }

    void TearDown() override {
        setScreen(640, 960);
        InitLayerTest::TearDown();
    }

    // The asserts return from this helper only: a picture that cannot be written fails the test
    // but lets it run on. Pixels are RGBA, so 300 × 500 takes 600,000 bytes.
    void picture(const std::string& name, int width, int height) {
        engine::Image image;
        ASSERT_TRUE(image.initWithRGBA(width, height,
                                       std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200)));
        fs::create_directories((assets_ / name).parent_path());
        ASSERT_TRUE(image.saveToFile((assets_ / name).string()));
    }

    static void setScreen(float width, float height) {
        engine::GLView::shared().setFrameSize(width, height);
        engine::GLView::shared().setDesignResolutionSize(width, height, engine::ResolutionPolicy::FixedWidth);
        engine::Director::instance().setGLView(&engine::GLView::shared());
    }

    // Values go into the XML unescaped, so a tip or line must hold no quote, ampersand or
    // less-than sign. Two empty vectors still give a well-formed story with both sections present.
    void story(const std::vector<std::string>& tips, const std::vector<std::string>& lines) {
        std::string xml = "<StartStory><DefaultStory>";
        for (const std::string& tip : tips) xml += "<Tip value=\"" + tip + "\"/>";
        xml += "</DefaultStory><GirlStory>";
        for (const std::string& line : lines) xml += "<Line value=\"" + line + "\"/>";
        writeFile(assets_ / "ZQ/en/data/ZQ_StartStory.xml", xml + "</GirlStory></StartStory>");
    }

    static std::string label(ZQInitLayer* layer, int tag) {
        auto* shown = dynamic_cast<engine::LabelTTF*>(layer->frame()->childByTag(tag));
        return shown ? shown->string() : "<none>";
    }

    // No touch position is involved: the callback gets a bare node whose tag is the id, so an item
    // can be pressed even when its widget was never built.
    static void press(ZQInitLayer* layer, int id) {
        engine::Node* sender = engine::Node::create();
        sender->setTag(id);
        layer->menuCallback(sender);
    }
};

TEST_F(LoadingScreenTest, GuideShrinksOnANarrowWindowAndKeepsTheLayoutScaleOnAWideOne) {
    story({"tip"}, {"line"});
    struct Case {
        float width, height;
        int girlWidth;
        float girlScale;
    };
    const Case cases[] = {
        {640, 960, 300, 1.0f},                // w / 2 = 320 is room for 300 × s: g = s = 1
        {480, 960, 300, 0.75f},               // s = 0.75, 240 ≥ 225: g = s
        {640, 960, 400, 320.0f / 350.0f},     // 320 < 400: g = (w / 2) / ((400 − 50) × s)
        {480, 960, 400, 240.0f / (350 * 0.75f)},  // s = 0.75, 240 < 300
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, guide " + std::to_string(c.girlWidth));
        testing_support::resetProcess();
        // Width and picture have to be in place before start(), as the scale is read from the
        // layer right after it. For the 400 wide guide both windows give about 0.914: 320 / 350 at
        // 640 and 240 / 262.5 at 480.
        setScreen(c.width, c.height);
        picture("ZQ/Image/ZQ_TipGirl_1.png", c.girlWidth, 500);
        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->girlScale(), c.girlScale);
        for (int tag : {ZQInitLayer::kGirlTag, ZQInitLayer::kEyesTag, ZQInitLayer::kRoseTag}) {
            engine::Node* part = layer->frame()->childByTag(tag);
            ASSERT_NE(part, nullptr) << tag;
            EXPECT_FLOAT_EQ(part->scale(), c.girlScale) << "the guide's parts scale with her: " << tag;
        }
    }
}

TEST_F(LoadingScreenTest, TouchesCycleTheTipsAndTheGuideLinesAndWrap) {
    story({"tip A", "tip B", "tip C"}, {"line 1", "line 2"});
    ZQInitLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->tips().size(), 3u);
    // The start is random, so the expected tips are counted from it: with first = 2 the three
    // steps expect tips 0, 1 and 2, crossing the end of the list and coming back to the start.
    const int first = layer->tipIndex();
    EXPECT_EQ(label(layer, ZQInitLayer::kTipLabelTag), layer->tips()[first]) << "the first tip is a random one";
    for (int step = 1; step <= 3; ++step) {
        press(layer, ZQInitLayer::kTipItem);
        EXPECT_EQ(label(layer, ZQInitLayer::kTipLabelTag), layer->tips()[(first + step) % 3]) << step;
    }

    EXPECT_EQ(label(layer, ZQInitLayer::kGirlLineTag), "line 1");
    const char* const expected[] = {"line 2", "line 1", "line 2"};
    const int ids[] = {ZQInitLayer::kBubbleItem, ZQInitLayer::kGirlItem, 1000 + ZQInitLayer::kBubbleItem};
    for (int i = 0; i < 3; ++i) {
        press(layer, ids[i]);
        EXPECT_EQ(label(layer, ZQInitLayer::kGirlLineTag), expected[i]) << i;
        frames(90);  // the animation runs out and the guide rests on her first pictures
    }
    for (int tag : {ZQInitLayer::kTipAreaTag, ZQInitLayer::kBubbleAreaTag, ZQInitLayer::kGirlAreaTag}) {
        EXPECT_NE(layer->frame()->childByTag(tag), nullptr) << tag;
    }
}

TEST_F(LoadingScreenTest, MissingOrEmptyStoryLeavesTheLabelsEmptyAndTheTouchesInert) {
    struct Case {
        const char* name;
        bool file;
        bool built;  // the story widgets exist
    };
    const Case cases[] = {{"no story file", false, false}, {"a story without tips or lines", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::resetProcess();
        fs::remove(assets_ / "ZQ/en/data/ZQ_StartStory.xml");
        if (c.file) story({}, {});
        ZQInitLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->tips().empty());
        EXPECT_EQ(layer->frame()->childByTag(ZQInitLayer::kTipAreaTag) != nullptr, c.built);
        EXPECT_EQ(layer->frame()->childByTag(ZQInitLayer::kProgressLabelTag) != nullptr, true)
            << "the install's progress still shows";
        // With empty lists an advance has no entry to move to, so each press must leave the label
        // as it was.
        for (int id : {ZQInitLayer::kTipItem, ZQInitLayer::kBubbleItem, ZQInitLayer::kGirlItem}) press(layer, id);
        EXPECT_EQ(label(layer, ZQInitLayer::kTipLabelTag), c.built ? "" : "<none>");
        EXPECT_EQ(label(layer, ZQInitLayer::kGirlLineTag), c.built ? "" : "<none>");
        runUntilSettled(layer);
        EXPECT_TRUE(layer->gameDataReady()) << "the road goes on without a story";
    }
}

}  // namespace
