// The compositor and the picture codec. Composing a 1080 x 1920 screenshot of a scene with 500
// sprites and 50 labels should stay under 50 ms, so that the host can take one every second of
// a demo without slowing it noticeably; the PNG encode of that frame is measured beside it
// (the host pays both). A second scene is built like an interface screen: full-screen
// background, panels and a dimming layer over each other, few pictures, flat colour.
// Decoding a 1024 x 1024 PNG is the cost of a card picture's first use.
// Each compose reports the FNV-1a signature of its pixels: a change that should leave the
// picture alone must keep that number.

#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/Scale9Sprite.h"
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

void startDirector() {
    GLView::shared().setFrameSize(1080, 1920);
    GLView::shared().setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
    Director& director = Director::instance();
    director.setGLView(&GLView::shared());
    director.end();
}

void run(Scene* scene) {
    Director::instance().runWithScene(scene);
    Director::instance().mainLoop(1.0f / 60);
}

// 500 sprites of 40 to 120 points (some turned, some faded, some additive) and 50 labels over
// a full-screen background, in the 640-wide design frame of a 1080 x 1920 screen.
void buildSpriteScene() {
    startDirector();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 30, 50, 255)));
    std::vector<RefPtr<Texture>> textures;
    for (int i = 0; i < 8; ++i) {
        Image image;
        pictureOf(image, 128, 128, i);
        textures.emplace_back(Texture::createWithImage(image));
    }
    Rand48 random(42);
    const Size win = Director::instance().winSize();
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
    run(scene);
}

// A flat picture with a darker border, as panel and button art has.
RefPtr<Texture> panelTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const int size = 48;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool border = x < 4 || y < 4 || x >= size - 4 || y >= size - 4;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = border ? r / 2 : r;
            p[1] = border ? g / 2 : g;
            p[2] = border ? b / 2 : b;
            p[3] = a;
        }
    }
    Image image;
    image.initWithRGBA(size, size, std::move(px));
    return RefPtr<Texture>(Texture::createWithImage(image));
}

// An interface screen: a stretched full-screen background, four nine-slice panels of most of
// the screen over it, a dimming layer, a popup panel with twenty buttons and labels on top.
void buildLayerScene() {
    startDirector();
    const Size win = Director::instance().winSize();
    Scene* scene = Scene::create();
    Image backgroundImage;
    pictureOf(backgroundImage, 64, 96, 3);
    Sprite* background = Sprite::createWithTexture(Texture::createWithImage(backgroundImage));
    background->setAnchorPoint(Vec2(0, 0));
    background->setScaleX(win.width / 64);
    background->setScaleY(win.height / 96);
    scene->addChild(background);
    RefPtr<Texture> panel = panelTexture(90, 70, 140, 230);
    for (int i = 0; i < 4; ++i) {
        Scale9Sprite* s = makeNode<Scale9Sprite>();
        s->initWithTexture(panel.get(), Rect(0, 0, 48, 48), Rect(8, 8, 32, 32));
        s->setPreferredSize(Size(win.width - 20 * i, win.height - 40 * i));
        s->setPosition(win.width / 2, win.height / 2);
        scene->addChild(s);
    }
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128)));
    Scale9Sprite* popup = makeNode<Scale9Sprite>();
    popup->initWithTexture(panel.get(), Rect(0, 0, 48, 48), Rect(8, 8, 32, 32));
    popup->setPreferredSize(Size(win.width * 0.9f, win.height * 0.7f));
    popup->setPosition(win.width / 2, win.height / 2);
    scene->addChild(popup);
    RefPtr<Texture> button = panelTexture(220, 140, 40, 255);
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::createWithTexture(button.get());
        s->setScale(2.5f);
        s->setPosition(120 + (i % 4) * 130.0f, 200 + (i / 4) * 130.0f);
        scene->addChild(s);
        LabelTTF* label = LabelTTF::create("Button " + std::to_string(i), "Arial", 18);
        label->setPosition(s->position());
        scene->addChild(label);
    }
    run(scene);
}

// FNV-1a of the pixels.
std::uint32_t signatureOf(const Image& image) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : image.pixels()) hash = (hash ^ byte) * 16777619u;
    return hash;
}

void composeLoop(benchmark::State& state) {
    Image image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Screenshot::compose(image));
    }
    state.counters["pixels"] = static_cast<double>(image.width()) * image.height();
    state.counters["signature"] = signatureOf(image);
    Director::instance().end();
}

void BM_ComposeScreenshot500Sprites50Labels(benchmark::State& state) {
    buildSpriteScene();
    composeLoop(state);
}
BENCHMARK(BM_ComposeScreenshot500Sprites50Labels)->Unit(benchmark::kMillisecond);

void BM_ComposeScreenshotInterfaceLayers(benchmark::State& state) {
    buildLayerScene();
    composeLoop(state);
}
BENCHMARK(BM_ComposeScreenshotInterfaceLayers)->Unit(benchmark::kMillisecond);

// Encodes the scene's screenshot: at the zlib level given, or with the fast packing (-1) that
// screenshots use. Level 3 is the default for saved pictures, 6 zlib's own default.
void encodeLoop(benchmark::State& state) {
    Image image;
    Screenshot::compose(image);
    const int level = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::optional<std::string> png = level < 0 ? image.encodePNGFast() : image.encodePNG(level);
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    Director::instance().end();
}

void BM_EncodeScreenshotPng(benchmark::State& state) {
    buildSpriteScene();
    encodeLoop(state);
}
BENCHMARK(BM_EncodeScreenshotPng)->Arg(-1)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_EncodeInterfaceScreenshotPng(benchmark::State& state) {
    buildLayerScene();
    encodeLoop(state);
}
BENCHMARK(BM_EncodeInterfaceScreenshotPng)->Arg(-1)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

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
