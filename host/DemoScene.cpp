/*
 * Builds the whole demo layout once, in init, mostly from fractions of the director's window size,
 * so the view and design size have to be set beforehand. Missing pictures are tolerated, while a
 * missing background or button makes init fail. Once built, the scene is driven by callbacks: the
 * scheduler, the running square's action sequence and the menu item each reach a small handler
 * that raises its own counter and emits it in the trace.
 */
#include "host/DemoScene.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"

namespace host {

namespace {
using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

// Z orders: the background, the pictures, the fountain over them, the button on top.
constexpr int kBackgroundZ = 0;
// Still pictures and moving squares share this level, so the fountain draws over the squares
// beside it.
constexpr int kPictureZ = 1;
constexpr int kFountainZ = 5;
constexpr int kButtonZ = 6;
}  // namespace

DemoScene* DemoScene::create() {
    return engine::makeNode<DemoScene>();
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    engine::LayerColor* background =
        engine::LayerColor::create(Color4B(kBackground[0], kBackground[1], kBackground[2], 255));
    if (!background) return false;
    addChild(background, kBackgroundZ);

    addSamplePictures();
    addMovingSquares();
    // A failed button ends init here, before the tick is scheduled and before the scene is
    // reported as built.
    if (!addButton()) return false;
    schedule(&DemoScene::tick, kTickInterval);

    // Emitted last, when the member pointers are final. The logo also needs its texture tested,
    // because a sprite can exist without a picture; the other pointers are set only once their
    // object was accepted.
    engine::trace::emit("demo_scene_built", {{"logo", logo_ && logo_->texture()},
                                             {"panel", panel_ != nullptr},
                                             {"font", numbers_ != nullptr},
                                             {"particles", fountain_ != nullptr}});
    return true;
}

void DemoScene::addSamplePictures() {
    const engine::Size win = engine::Director::instance().winSize();

    logo_ = engine::Sprite::create(kLogoImage);
    if (logo_) {
        // Fit the logo into a 336 x 168 box above the panel, whatever the picture's shape.
        const engine::Size size = logo_->contentSize();
        // Kept when the sprite has no size, which would otherwise mean dividing by zero below.
        float scale = 0.7f;
        // The smaller ratio wins, so both sides fit: a 672 x 168 picture gives min(0.5, 1.0) = 0.5
        // and is drawn 336 x 84. Small pictures are enlarged by the same rule.
        if (size.width > 0 && size.height > 0) scale = std::min(336.0f / size.width, 168.0f / size.height);
        logo_->setScale(scale);
        logo_->setPosition(win.width / 2, win.height - 110);
        addChild(logo_, kPictureZ);
    }

    // The panel's corners keep their size however large the panel is drawn.
    engine::Scale9Sprite* panel =
        engine::Scale9Sprite::create(kPanelImage, engine::Rect(), engine::Rect(60, 60, 60, 60));
    // A panel without its texture is not added, and the title, the text and the number line go
    // with it, since they are its children.
    if (panel && panel->texture()) {
        panel_ = panel;
        panel_->setPreferredSize(engine::Size(560, 300));
        panel_->setPosition(win.width / 2, win.height * 0.68f);
        addChild(panel_, kPictureZ);
        // The labels are placed in the panel's own coordinates, not the window's, so this is read
        // after the preferred size is set: a width of 560 gives 280.
        const float middle = panel_->contentSize().width / 2;
        if (engine::LabelTTF* title = engine::LabelTTF::create("Engine sample scene", "Arial", 36)) {
            title->setPosition(middle, 250);
            panel_->addChild(title);
        }
        // The wrap width of 500 leaves 30 units free on each side of the 560 wide panel.
        if (engine::LabelTTF* body = engine::LabelTTF::create(
                "Sprites, labels, a nine-slice panel and a particle effect, composed in software.", "Arial",
                24, engine::Size(500, 0), engine::TextHAlignment::Center)) {
            body->setColor(Color3B(255, 230, 160));
            body->setPosition(middle, 150);
            panel_->addChild(body);
        }
        engine::LabelBMFont* numbers = engine::LabelBMFont::create("1234567890", kNumberFont);
        // A label without glyphs counts as a missing font: numbers_ stays null and the trace then
        // reports the font as not found.
        if (numbers && numbers->glyphCount() > 0) {
            numbers_ = numbers;
            numbers_->setColor(Color3B(120, 255, 140));
            numbers_->setPosition(middle, 50);
            panel_->addChild(numbers_);
        }
    }

    for (int i = 0; i < 3; ++i) {
        engine::Sprite* button = engine::Sprite::create(kButtonImage);
        if (!button) continue;
        button->setScale(0.8f);
        // With a window 640 wide the three centres fall at 160, 320 and 480, and the rotation
        // below gives them -8, 0 and 8 degrees.
        button->setPosition(win.width * static_cast<float>(i + 1) / 4, win.height * 0.08f);
        button->setRotation(static_cast<float>(i - 1) * 8);
        addChild(button, kPictureZ);
    }

    engine::ParticleSystem* fountain = engine::ParticleSystem::create(kSparkEffect);
    if (fountain) {
        fountain_ = fountain;
        fountain_->setPosition(win.width / 2, win.height * 0.33f);
        addChild(fountain_, kFountainZ);
    }
}

void DemoScene::addMovingSquares() {
    const engine::Size win = engine::Director::instance().winSize();
    const float side = win.width * 0.1f;

    // A square that runs laps round the lower part of the screen.
    if (engine::LayerColor* runner = engine::LayerColor::create(Color4B(240, 180, 40, 255), side, side)) {
        runner->setPosition(win.width * 0.1f, win.height * 0.15f);
        addChild(runner, kPictureZ);
        // Four moves share the lap time, half a second each for a lap of two seconds.
        const float quarter = kLapSeconds / 4;
        // In a window 640 wide the square starts at x = 64 and travels 448, to 512.
        const float across = win.width * 0.7f;
        const float up = win.height * 0.06f;
        // The four offsets cancel out, so each repetition starts where the last one ended;
        // changing one move without its opposite would make the square drift off the screen. The
        // call comes last in the sequence, so a lap counts only when all four sides are done.
        runner->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveBy::create(quarter, Vec2(across, 0)),
            engine::MoveBy::create(quarter, Vec2(0, up)),
            engine::MoveBy::create(quarter, Vec2(-across, 0)),
            engine::MoveBy::create(quarter, Vec2(0, -up)),
            engine::CallFunc::create(this, &DemoScene::lapDone),
        })));
    }

    // Two squares beside the fountain that pulse and spin, so screenshots show motion.
    engine::LayerColor* pulse = engine::LayerColor::create(Color4B(80, 200, 120, 255), side, side);
    engine::LayerColor* spin = engine::LayerColor::create(Color4B(220, 80, 90, 255), side, side);
    if (pulse) {
        pulse->setPosition(win.width * 0.1f, win.height * 0.33f);
        addChild(pulse, kPictureZ);
        // One pulse takes a second and ends at full opacity, where the square began, so the
        // repetition shows no jump.
        pulse->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(0.5f, 64), engine::FadeTo::create(0.5f, 255)})));
    }
    if (spin) {
        spin->setPosition(win.width * 0.8f, win.height * 0.33f);
        addChild(spin, kPictureZ);
        // A full turn ends at the starting angle, which keeps the repeated spin even.
        spin->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, 360)));
    }
}

bool DemoScene::addButton() {
    const engine::Size win = engine::Director::instance().winSize();
    // A menu item showing a light box, in the middle of the window.
    engine::LayerColor* face =
        engine::LayerColor::create(Color4B(250, 250, 250, 255), win.width * 0.4f, win.height * 0.08f);
    if (!face) return false;
    // The caption is optional: without it the button still works as a plain box.
    if (engine::LabelTTF* label = engine::LabelTTF::create("Press me", "Arial", 32)) {
        label->setColor(Color3B(24, 32, 64));
        label->setPosition(face->contentSize().width / 2, face->contentSize().height / 2);
        face->addChild(label);
    }
    engine::MenuItem* button = engine::MenuItemSprite::create(
        face, nullptr, nullptr, engine::MenuCallback(this, &DemoScene::buttonPressed));
    if (!button) return false;
    // The script's "press" step finds the button by this tag.
    button->setTag(kButtonTag);
    engine::Menu* menu = engine::Menu::create({button});
    if (!menu) return false;
    addChild(menu, kButtonZ);
    return true;
}

// The elapsed time is ignored, so the count tells how often the scheduler called, not how many
// seconds went by.
void DemoScene::tick(float) {
    ++ticks_;
    engine::trace::emit("demo_tick", {{"count", ticks_}});
}

void DemoScene::lapDone() {
    ++laps_;
    engine::trace::emit("demo_lap", {{"laps", laps_}});
}

// The sender is not needed, because a single menu item is bound to this handler.
void DemoScene::buttonPressed(engine::Ref*) {
    ++presses_;
    engine::trace::emit("demo_button_pressed", {{"presses", presses_}});
}

}  // namespace host
