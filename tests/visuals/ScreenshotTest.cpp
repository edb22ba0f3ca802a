/*
 * Composes pictures from the running scene and from an off-screen render texture, then checks
 * size, orientation, colours and the files written. The fixture sets up the shared view and
 * director that scene screenshots read from, and undoes the director and assets root afterwards
 * because both outlive a test. The last test runs the demo scene for a second and leaves its
 * picture in the build folder.
 */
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
#include "host/DemoScene.h"
#include "visuals/VisualsTestSupport.h"

namespace {

using namespace engine;

class Screenshots : public ::testing::Test {
 protected:
    void SetUp() override {
        GLView::shared().setFrameSize(1080, 1920);
        // With the width fixed, one design unit is 1080 / 640 = 1.6875 frame pixels.
        GLView::shared().setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
        Director::instance().setGLView(&GLView::shared());
    }
    void TearDown() override {
        Director::instance().end();
        // The sample scene test points the assets root at the build folder; without this reset
        // later tests in the same process would read from there.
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
    // The shots folder has not been made here, so saving has to create it.
    ASSERT_TRUE(Screenshot::saveToFile(folder.root() + "shots/a.png"));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(folder.root() + "shots/a.png"));
    // PNG is lossless, so the pixels must come back exactly.
    EXPECT_EQ(back.pixels(), image.pixels());
    // a.png is a file, so no folder can be made beneath it and the save must report failure.
    EXPECT_FALSE(Screenshot::saveToFile(folder.root() + "shots/a.png/not-a-folder/b.png"));
}

TEST_F(Screenshots, RenderTextureIsUpsideDownAsOnADeviceAndItsSpriteIsNot) {
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
    ASSERT_TRUE(rt);
    // Held by a RefPtr because no parent node keeps this layer alive. Being 4 x 2 and placed at y
    // = 2, it covers the upper half of the 4 x 4 texture, as y grows upwards.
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
    // The flip on the sprite cancels the upside-down row order of the texture, so it draws
    // upright.
    EXPECT_TRUE(rt->sprite()->isFlipY());
    visuals_test::TempFolder folder;
    EXPECT_TRUE(rt->saveToFile(folder.root() + "rt.png"));
    EXPECT_TRUE(rt->saveToFile(folder.root() + "rt.jpg"));
    EXPECT_FALSE(RenderTexture::create(0, 10));
}

// The engine's demo scene on the sample resources: a screenshot a person can look at, written to
// the build folder as visuals-demo.png.
TEST_F(Screenshots, SampleSceneShowsSpritesLabelsPanelAndParticles) {
    const std::string assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
    struct stat st {};
    ASSERT_EQ(::stat((assets + "/filelist_en.txt").c_str(), &st), 0)
        << "the build packs the sample resources";
    // Has to come before the scene is created, since the scene's textures and fonts are checked
    // right after creation.
    FileSystem::instance().setAssetsRoot(assets);

    host::DemoScene* scene = host::DemoScene::create();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->logo() && scene->logo()->texture());
    ASSERT_TRUE(scene->panel() && scene->panel()->texture());
    ASSERT_TRUE(scene->numbers());
    EXPECT_GT(scene->numbers()->glyphCount(), 0u);
    ASSERT_TRUE(scene->fountain() && scene->fountain()->texture());
    Director::instance().runWithScene(scene);
    // 60 steps of 1/60 s give the fountain one second to emit.
    for (int frame = 0; frame < 60; ++frame) Director::instance().mainLoop(1.0f / 60);
    EXPECT_GT(scene->fountain()->particleCount(), 10u);

    const std::string out = std::string(ZQ_BINARY_DIR) + "/visuals-demo.png";
    ASSERT_TRUE(Screenshot::saveToFile(out));
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(out));
    // The background's corner is the background colour; the panel's middle is not.
    const auto& bg = host::DemoScene::kBackground;
    const std::uint32_t corner = shot.colorAt(5, 5);
    EXPECT_EQ(corner, packColor(bg[0], bg[1], bg[2], 255));
    const Vec2 panel = scene->panel()->position();
    const float scaleY = GLView::shared().scaleY();
    // Image rows count downwards from the top while node positions count upwards from the bottom,
    // hence the subtraction from the frame height of 1920.
    const int panelY = static_cast<int>(1920 - panel.y * scaleY);
    EXPECT_NE(shot.colorAt(static_cast<int>(panel.x * GLView::shared().scaleX()), panelY), corner);
}

}  // namespace
