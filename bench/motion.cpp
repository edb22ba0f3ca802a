// The motion player. A battle turn can start many effects in one frame (every cleared block, hit
// and number), so starting 100 effects of a 20-node motion must stay well inside a frame: aim
// under 2 ms for the starts, which is mostly the copies of the nodes' key-frame actions. The
// second benchmark also steps the effects to their end, as the frames after the turn do.
// Each run reports the number of sprites started, which a change of the player must keep.

#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "manager/ActionManager.h"

namespace {

constexpr int kEffects = 100;
constexpr int kNodes = 20;
const char* const kFile = "ZQ/effect/Bench.xml";

// A motion of 20 nodes, each of four key frames: a held start with its callbacks, a tweened
// grow and fade in, a held stay and a tweened fade out with a move (1 s in all).
std::string benchMotion() {
    std::string text = "<Motions><Motion name=\"Burst\">";
    for (int n = 0; n < kNodes; ++n) {
        const std::string x = std::to_string((n % 5) * 40 - 80);
        text += "<node bitmapData=\"bench.png\" Tag=\"" + std::to_string(n + 1) + "\" Modulate=\"" +
                std::to_string(n % 2) + "\">";
        text += "<Keyframe frameCount=\"0\" scaleX=\"0.2\" scaleY=\"0.2\" alpha=\"0\" x=\"" + x +
                "\" y=\"0\" onStart=\"visible:1\"/>";
        text += "<Keyframe frameCount=\"6\" tween=\"1\" scaleX=\"1\" scaleY=\"1\" alpha=\"1\" rotation=\"45\"/>";
        text += "<Keyframe frameCount=\"18\" scaleX=\"1\" scaleY=\"1\"/>";
        text += "<Keyframe frameCount=\"6\" tween=\"1\" alpha=\"0\" x=\"" + x + "\" y=\"-40\" onComplete=\"visible:0\"/>";
        text += "</node>";
    }
    return text + "</Motion></Motions>";
}

struct World {
    std::string folder;
    engine::RefPtr<engine::Scene> scene;
    bool ready = false;  // the picture and the motion file were written and the motion loaded

    World() {
        char pattern[] = "/tmp/zq-bench-motion-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) folder = std::string(made) + "/";
        engine::FileSystem::instance().setWritableRoot(folder);
        engine::Image picture;
        ready = !folder.empty() && picture.initWithRGBA(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 200)) &&
                picture.saveToFile(folder + "ZQ/Image/bench.png") &&
                engine::AtomicFile::write(folder + kFile, benchMotion()).ok();
        engine::GLView::shared().setFrameSize(640, 960);
        engine::GLView::shared().setDesignResolutionSize(640, 960, engine::ResolutionPolicy::FixedWidth);
        engine::Director::instance().setGLView(&engine::GLView::shared());
        ready = ready && ZQ::ActionManager::getActionManager()->LoadXML(kFile);
        scene = engine::RefPtr<engine::Scene>(engine::Scene::create());
        engine::Director::instance().runWithScene(scene.get());
        engine::Director::instance().mainLoop(1.0f / 60);
    }
    ~World() {
        scene.reset();
        engine::Director::instance().end();
        ZQ::ActionManager::getActionManager()->reset();
        engine::AutoreleasePool::current().drain();
        (void)std::system(("rm -rf '" + folder + "'").c_str());
    }
};

int startAll(engine::Scene* scene) {
    int sprites = 0;
    for (int i = 0; i < kEffects; ++i) {
        engine::Node* effect = ZQ::ActionManager::getActionManager()->startEffect(kFile, "Burst", nullptr, false,
                                                                                  false, 0, false, 1);
        if (!effect) continue;
        effect->setPosition(static_cast<float>(i % 10) * 60 + 30, static_cast<float>(i / 10) * 90 + 40);
        scene->addChild(effect);
        sprites += static_cast<int>(effect->childCount());
    }
    return sprites;
}

void BM_StartHundredEffects(benchmark::State& state) {
    World world;
    if (!world.ready) {
        state.SkipWithError("the benchmark's motion file could not be written or loaded");
        return;
    }
    int sprites = 0;
    for (auto _ : state) {
        sprites = startAll(world.scene.get());
        state.PauseTiming();
        world.scene->removeAllChildren(true);
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["sprites"] = sprites;
}
BENCHMARK(BM_StartHundredEffects)->Unit(benchmark::kMillisecond);

void BM_StartAndPlayHundredEffectsToTheirEnd(benchmark::State& state) {
    World world;
    if (!world.ready) {
        state.SkipWithError("the benchmark's motion file could not be written or loaded");
        return;
    }
    int sprites = 0;
    for (auto _ : state) {
        sprites = startAll(world.scene.get());
        // 1 s of motion at 60 frames a second, and one frame more for the removals.
        for (int frame = 0; frame < 62; ++frame) engine::Director::instance().mainLoop(1.0f / 60);
        if (world.scene->childCount() != 0) state.SkipWithError("effects were still on the scene at their end");
    }
    state.counters["sprites"] = sprites;
}
BENCHMARK(BM_StartAndPlayHundredEffectsToTheirEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
