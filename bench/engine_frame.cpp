// One frame of a busy scene: 10 000 nodes, 1 000 of them running actions and 1 000 with a timer.
// The frame (mainLoop) should stay well below a millisecond. BM_TearDownRunningSprites removes
// N sprites that each run an action: its time should grow in step with N (1 000, 2 000, 4 000).

#include <benchmark/benchmark.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

using namespace engine;

class Counter : public Node {
 public:
    void tick(float dt) { total += dt; }
    float total = 0;
};

void buildScene(int nodes, int actions, int timers) {
    Director& director = Director::instance();
    director.end();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    // A realistic shape: screens of a hundred widgets each.
    Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        if (i % 100 == 0) {
            group = Node::create();
            scene->addChild(group);
        }
        auto* node = makeNode<Counter>();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 960));
        group->addChild(node, i % 7, i);
        if (i < actions) {
            node->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(0.5f, Vec2(10, 0)), FadeTo::create(0.25f, 128),
                 MoveBy::create(0.5f, Vec2(-10, 0)), CallFunc::create(CallFuncCallback([] {}))})));
        }
        if (i >= nodes - timers) node->schedule(&Counter::tick, (i % 3) * 0.1f);
    }
    director.mainLoop(1.0f / 60);  // drain creation garbage
}

void BM_EngineFrame(benchmark::State& state) {
    buildScene(10000, 1000, 1000);
    Director& director = Director::instance();
    for (auto _ : state) director.mainLoop(1.0f / 60);
    state.counters["nodes"] = 10000;
    director.end();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneReplace(benchmark::State& state) {
    buildScene(10000, 1000, 1000);
    Director& director = Director::instance();
    for (auto _ : state) {
        state.PauseTiming();
        buildScene(2000, 200, 200);
        state.ResumeTiming();
        director.replaceScene(Scene::create(), 0.6f);
        director.mainLoop(1.0f / 60);
    }
    director.end();
}
BENCHMARK(BM_SceneReplace)->Unit(benchmark::kMicrosecond);

// Sprites that each run an action, removed with clean-up at once (a screen closing): every removal
// lets go of the sprite's actions and of its place among the action manager's targets.
void BM_TearDownRunningSprites(benchmark::State& state) {
    Director& director = Director::instance();
    director.end();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    const int sprites = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Node* layer = Node::create();
        scene->addChild(layer);
        for (int i = 0; i < sprites; ++i) {
            Sprite* sprite = Sprite::create();
            sprite->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 960));
            sprite->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))})));
            layer->addChild(sprite);
        }
        director.mainLoop(1.0f / 60);
        state.ResumeTiming();
        layer->removeFromParent(true);
        director.mainLoop(1.0f / 60);
    }
    state.counters["sprites"] = sprites;
    director.end();
}
BENCHMARK(BM_TearDownRunningSprites)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
