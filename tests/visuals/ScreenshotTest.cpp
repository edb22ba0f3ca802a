#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderTexture.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "visuals/VisualsTestSupport.h"

namespace {

using namespace engine;

class Screenshots : public ::testing::Test {
 protected:
    void SetUp() override {
        GLView::shared().setFrameSize(1080, 1920);
        GLView::shared().setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
        Director::instance().setGLView(&GLView::shared());
    }
    void TearDown() override {
        Director::instance().end();
        FileSystem::instance().setAssetsRoot("./");
    }
};

TEST_F(Screenshots, RunningSceneIsComposedAtTheFrameSize) {
    Image none;
    EXPECT_FALSE(Screenshot::compose(none));  // no running scene yet
    RefPtr<Scene> scene = Scene::create();
    LayerColor* background = LayerColor::create(Color4B(0, 0, 255, 255));
    scene->addChild(background);
    Director::instance().runWithScene(scene.get());
    Image image;
    ASSERT_TRUE(Screenshot::compose(image));
    EXPECT_EQ(image.width(), 1080);
    EXPECT_EQ(image.height(), 1920);
    EXPECT_EQ(image.colorAt(540, 960), packColor(0, 0, 255, 255));

    visuals_test::TempFolder folder;
    ASSERT_TRUE(Screenshot::saveToFile(folder.path() + "/shots/a.png"));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(folder.path() + "/shots/a.png"));
    EXPECT_EQ(back.pixels(), image.pixels());
    EXPECT_FALSE(Screenshot::saveToFile(folder.path() + "/shots/a.png/not-a-folder/b.png"));
}

TEST_F(Screenshots, RenderTextureIsUpsideDownAsOnADeviceAndItsSpriteIsNot) {
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
    ASSERT_TRUE(rt);
    RefPtr<LayerColor> top = LayerColor::create(Color4B(255, 0, 0, 255), 4, 2);
    top->setPosition(0, 2);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(top.get());
    rt->end();
    RefPtr<Image> image = rt->newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->colorAt(0, 0), packColor(255, 0, 0, 255));  // top rows red
    EXPECT_EQ(image->colorAt(0, 3), 0u);
    // The texture's first row is the picture's bottom row.
    EXPECT_EQ(rt->texture()->colorAt(0, 0), 0u);
    EXPECT_EQ(rt->texture()->colorAt(0, 3), packColor(255, 0, 0, 255));
    EXPECT_TRUE(rt->sprite()->isFlipY());
    visuals_test::TempFolder folder;
    EXPECT_TRUE(rt->saveToFile(folder.path() + "/rt.png"));
    EXPECT_TRUE(rt->saveToFile(folder.path() + "/rt.jpg"));
    EXPECT_FALSE(RenderTexture::create(0, 10));
}

// The sample resources' engine scene: a screenshot a person can look at, written to the build
// folder as visuals-demo.png.
TEST_F(Screenshots, SampleSceneShowsSpritesLabelsPanelAndParticles) {
    const std::string assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
    struct stat st {};
    if (::stat((assets + "/filelist_en.txt").c_str(), &st) != 0) GTEST_SKIP() << "sample resources not built";
    FileSystem::instance().setAssetsRoot(assets);
    const Size win = Director::instance().winSize();

    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(24, 32, 64, 255)));
    Sprite* logo = Sprite::create("ZQ/Image/UI_Enter_Logo.png");
    ASSERT_TRUE(logo->texture());
    logo->setPosition(win.width / 2, win.height - 160);
    scene->addChild(logo);
    Scale9Sprite* panel = Scale9Sprite::create("ZQ/Image/ZQ_Popup_BG.png", Rect(), Rect(60, 60, 60, 60));
    ASSERT_TRUE(panel->texture());
    panel->setPreferredSize(Size(560, 300));
    panel->setPosition(win.width / 2, win.height / 2);
    scene->addChild(panel);
    LabelTTF* title = LabelTTF::create("Engine sample scene", "Arial", 36);
    title->setPosition(panel->contentSize().width / 2, 250);
    panel->addChild(title);
    LabelTTF* body =
        LabelTTF::create("Sprites, labels, a nine-slice panel and a particle effect, composed in software.",
                         "Arial", 24, Size(500, 0), TextHAlignment::Center);
    body->setColor(Color3B(255, 230, 160));
    body->setPosition(panel->contentSize().width / 2, 150);
    panel->addChild(body);
    LabelBMFont* digits = LabelBMFont::create("1234567890", "ZQ/Font/ZQ_Number.fnt");
    ASSERT_GT(digits->glyphCount(), 0u);
    digits->setPosition(panel->contentSize().width / 2, 50);
    digits->setColor(Color3B(120, 255, 140));
    panel->addChild(digits);
    for (int i = 0; i < 3; ++i) {
        Sprite* button = Sprite::create("ZQ/Image/ZQ_Button.png");
        button->setScale(0.8f);
        button->setPosition(win.width * (i + 1) / 4, 200);
        button->setRotation(static_cast<float>(i - 1) * 8);
        scene->addChild(button);
    }
    ParticleSystem* spark = ParticleSystem::create("ZQ/effect/ZQ_Sample_Spark.plist");
    ASSERT_TRUE(spark);
    ASSERT_TRUE(spark->texture());
    spark->setPosition(win.width / 2, 330);
    scene->addChild(spark, 5);
    Director::instance().runWithScene(scene.get());
    for (int frame = 0; frame < 60; ++frame) Director::instance().mainLoop(1.0f / 60);
    EXPECT_GT(spark->particleCount(), 10u);

    const std::string out = std::string(ZQ_BINARY_DIR) + "/visuals-demo.png";
    ASSERT_TRUE(Screenshot::saveToFile(out));
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(out));
    // The panel's centre is its colour, the background's corner is the background colour.
    const std::uint32_t corner = shot.colorAt(5, 5);
    EXPECT_EQ(corner, packColor(24, 32, 64, 255));
    EXPECT_NE(shot.colorAt(540, 960), corner);
}

}  // namespace
