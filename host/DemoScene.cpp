#include "host/DemoScene.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Trace.h"

namespace host {

namespace {
using engine::Color4B;
using engine::Vec2;
}  // namespace

DemoScene* DemoScene::create() {
    return engine::makeNode<DemoScene>();
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    const engine::Size win = engine::Director::instance().winSize();

    engine::LayerColor* background = engine::LayerColor::create(Color4B(24, 32, 64, 255));
    if (!background) return false;
    addChild(background, 0);

    // A square that runs laps round the upper part of the screen.
    const float side = win.width * 0.1f;
    engine::LayerColor* runner = engine::LayerColor::create(Color4B(240, 180, 40, 255), side, side);
    if (!runner) return false;
    runner->setPosition(win.width * 0.1f, win.height * 0.7f);
    addChild(runner, 1);
    const float quarter = kLapSeconds / 4;
    const float across = win.width * 0.7f;
    const float up = win.height * 0.15f;
    runner->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveBy::create(quarter, Vec2(across, 0)),
        engine::MoveBy::create(quarter, Vec2(0, up)),
        engine::MoveBy::create(quarter, Vec2(-across, 0)),
        engine::MoveBy::create(quarter, Vec2(0, -up)),
        engine::CallFunc::create(this, &DemoScene::lapDone),
    })));

    // Two squares that pulse and spin, so a screenshot shows motion between frames.
    engine::LayerColor* pulse = engine::LayerColor::create(Color4B(80, 200, 120, 255), side, side);
    engine::LayerColor* spin = engine::LayerColor::create(Color4B(220, 80, 90, 255), side, side);
    if (!pulse || !spin) return false;
    pulse->setPosition(win.width * 0.2f, win.height * 0.25f);
    spin->setPosition(win.width * 0.7f, win.height * 0.25f);
    addChild(pulse, 1);
    addChild(spin, 1);
    pulse->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.5f, 64), engine::FadeTo::create(0.5f, 255)})));
    spin->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, 360)));

    // The button: a menu item showing a coloured box, in the middle of the window.
    engine::LayerColor* face =
        engine::LayerColor::create(Color4B(250, 250, 250, 255), win.width * 0.4f, win.height * 0.08f);
    engine::MenuItem* button = engine::MenuItemSprite::create(
        face, nullptr, nullptr, engine::MenuCallback(this, &DemoScene::buttonPressed));
    if (!button) return false;
    button->setTag(kButtonTag);
    engine::Menu* menu = engine::Menu::create({button});
    if (!menu) return false;
    addChild(menu, 2);

    schedule(&DemoScene::tick, kTickInterval);
    return true;
}

void DemoScene::tick(float) {
    ++ticks_;
    engine::trace::emit("demo_tick", {{"count", ticks_}});
}

void DemoScene::lapDone() {
    ++laps_;
    engine::trace::emit("demo_lap", {{"laps", laps_}});
}

void DemoScene::buttonPressed(engine::Ref*) {
    ++presses_;
    engine::trace::emit("demo_button_pressed", {{"presses", presses_}});
}

}  // namespace host
