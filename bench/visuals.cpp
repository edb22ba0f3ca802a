// The compositor and the picture codec. Composing a 1080 x 1920 screenshot of a scene with 500
// sprites and 50 labels should stay under 50 ms, so that the host can take one every second of
// a demo without slowing it noticeably; the PNG encode of that frame is measured beside it
// (the host pays both). Decoding a 1024 x 1024 PNG is the cost of a card picture's first use.

#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

using namespace engine;

// A picture with some structure (gradients and noise), as card art has.
void pictureOf(Image& image, int width, int height, long seed) {
    Rand48 random(seed);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>(random.below(256));
            p[3] = static_cast<std::uint8_t>((x + y) % 64 == 0 ? 0 : 255);
        }
    }
    image.initWithRGBA(width, height, std::move(px));
}

// 500 sprites of 40 to 120 points (some turned, some faded, some additive) and 50 labels over
// a full-screen background, in the 640-wide design frame of a 1080 x 1920 screen.
void buildScene() {
    GLView::shared().setFrameSize(1080, 1920);
    GLView::shared().setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
    Director& director = Director::instance();
    director.setGLView(&GLView::shared());
    director.end();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 30, 50, 255)));
    std::vector<RefPtr<Texture>> textures;
    for (int i = 0; i < 8; ++i) {
        Image image;
        pictureOf(image, 128, 128, i);
        textures.emplace_back(Texture::createWithImage(image));
    }
    Rand48 random(42);
    const Size win = director.winSize();
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[static_cast<std::size_t>(i) % textures.size()].get());
        s->setPosition(static_cast<float>(random.below(static_cast<long>(win.width))),
                       static_cast<float>(random.below(static_cast<long>(win.height))));
        s->setScale(static_cast<float>(40 + random.below(80)) / static_cast<float>(s->contentSize().width));
        if (i % 5 == 0) s->setRotation(static_cast<float>(random.below(360)));
        if (i % 7 == 0) s->setOpacity(160);
        if (i % 11 == 0) s->setBlendFunc(BlendFunc::additive());
        scene->addChild(s, i % 3);
    }
    for (int i = 0; i < 50; ++i) {
        LabelTTF* label = LabelTTF::create("Label number " + std::to_string(i), "Arial",
                                           20 + static_cast<float>(i % 4) * 4);
        label->setPosition(static_cast<float>(random.below(static_cast<long>(win.width))),
                           static_cast<float>(random.below(static_cast<long>(win.height))));
        label->setColor(Color3B(255, 255, static_cast<std::uint8_t>(i * 5)));
        scene->addChild(label, 4);
    }
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60);
}

void BM_ComposeScreenshot500Sprites50Labels(benchmark::State& state) {
    buildScene();
    Image image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Screenshot::compose(image));
    }
    state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
    Director::instance().end();
}
BENCHMARK(BM_ComposeScreenshot500Sprites50Labels)->Unit(benchmark::kMillisecond);

void BM_EncodeScreenshotPng(benchmark::State& state) {
    buildScene();
    Image image;
    Screenshot::compose(image);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::optional<std::string> png = image.encodePNG(static_cast<int>(state.range(0)));
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    Director::instance().end();
}
// Level 1 is what screenshots use, 3 the default for saved pictures, 6 zlib's own default.
BENCHMARK(BM_EncodeScreenshotPng)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_DecodePng1024(benchmark::State& state) {
    Image source;
    pictureOf(source, 1024, 1024, 7);
    const std::string png = *source.encodePNG();
    for (auto _ : state) {
        Image image;
        benchmark::DoNotOptimize(image.initWithImageData(png.data(), png.size()));
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
