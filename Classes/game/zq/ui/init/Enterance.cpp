/*
 * Plays the start-up logos as a chain of one-shot scheduled steps on a single sprite, then hands
 * over to the init scene. init adds the sprite, gives the layout manager its scale factors and
 * picks the first step by publisher; a step then shows its picture and schedules the one after it.
 * No member keeps the sprite: logo() finds it again by tag whenever a step needs it. Timing lives
 * in the schedule calls, except that the start-up video moves the chain on through its callback.
 */
#include "game/zq/ui/init/Enterance.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "game/zq/GameContext.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/VideoPlayer.h"

namespace {

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;

// A zero or negative denominator gives 0, so a sprite without a size ends up with scale 0 instead
// of a division by zero.
float ratio(float numerator, float denominator) {
    return denominator > 0 ? numerator / denominator : 0;
}

}  // namespace

engine::Scene* Enterance::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        if (Enterance* layer = create()) scene->addChild(layer);
    }
    return scene;
}

Enterance* Enterance::create() {
    return engine::makeNode<Enterance>();
}

bool Enterance::init() {
    if (!engine::Layer::init()) return false;

    engine::Director& director = engine::Director::instance();
    const engine::Size window = director.winSize();
    const int publisher = GameContext::getCtx()->getPublisher();

    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return false;
    // The sprite must be a child under kLogoTag before the first showLogo call, which returns
    // without drawing or tracing when the tag finds nothing.
    addChild(sprite, 1, kLogoTag);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(engine::Vec2(window.width * 0.5f, window.height * 0.5f));

    // The layout manager's factors come from the frame in pixels (1080 x 1920 gives 1.6875 and
    // 2.0), so layouts scale with the screen itself rather than with the design frame.
    const engine::Size frame = engine::GLView::shared().frameSize();
    const float horizontal = ratio(frame.width, kDesignWidth);
    const float vertical = ratio(frame.height, kDesignHeight);
    // The third factor is the smaller of the two, so 1080 x 1920 passes 1.6875, 2.0 and 1.6875.
    LayoutManager::getLayoutManager()->setScaleFactors(horizontal, vertical, std::min(horizontal, vertical));

    if (publisher == 1) {
        showLogo(kBlankImage, 0.01f);
        schedule(&Enterance::schedule_KakaoLogo, 0.01f);
    } else if (publisher == 0) {
        showLogo(kMakerLogo, 1.0f);
        schedule(&Enterance::schedule_NextLogo, 1.0f);
    } else {
        showLogo(kMakerLogo, 1.0f);
        schedule(&Enterance::schedule_ViewLoading, 1.0f);
    }
    return true;
}

void Enterance::schedule_KakaoLogo(float) {
    unschedule(&Enterance::schedule_KakaoLogo);
    // The next step is handed over as the player's callback instead of being timed, so the
    // unschedule at its start has nothing to remove on this path.
    VideoPlayer::SharedPlayer()->PlayVideo(engine::ScheduleCallback(this, &Enterance::schedule_NextLogo));
}

void Enterance::schedule_NextLogo(float) {
    unschedule(&Enterance::schedule_NextLogo);
    const int publisher = GameContext::getCtx()->getPublisher();
    showLogo(kPublisherLogo, 1.0f);
    if (publisher == 0 || publisher == 1) {
        schedule(&Enterance::schedule_NextLogo2, 1.0f);
    } else {
        schedule(&Enterance::schedule_ViewLoading, 1.0f);
    }
}

void Enterance::schedule_NextLogo2(float) {
    unschedule(&Enterance::schedule_NextLogo2);
    showLogo(kMakerLogo, 0.7f);
    schedule(&Enterance::schedule_ViewLoading, 0.7f);
}

void Enterance::schedule_ViewLoading(float) {
    unschedule(&Enterance::schedule_ViewLoading);
    GameContext* context = GameContext::getCtx();
    context->CreateScene(kSceneInit);
    context->RunScene();
}

engine::Sprite* Enterance::logo() const {
    return screenkit::child<engine::Sprite>(this, kLogoTag);
}

// seconds goes into the trace and nowhere else. The real delay is the caller's own schedule call,
// so the two numbers have to be changed together.
void Enterance::showLogo(const std::string& path, float seconds) {
    engine::Sprite* sprite = logo();
    if (!sprite) return;
    const bool loaded = sprite->initWithFile(path);
    if (!loaded) {
        // The engine keeps the old picture when a file cannot be read; a missing logo shows as
        // nothing instead.
        sprite->setTexture(nullptr);
        sprite->setTextureRect(engine::Rect());
    }
    scaleToFill();
    engine::trace::emit("logo_shown", {{"path", path}, {"duration", seconds}, {"loaded", loaded}});
}

void Enterance::scaleToFill() {
    engine::Sprite* sprite = logo();
    if (!sprite) return;
    const engine::Size window = engine::Director::instance().winSize();
    // The larger ratio wins: a 640 x 960 picture in a 1080 x 1920 window gets max(1.6875, 2.0) =
    // 2.0 and becomes 1280 x 1920, losing 100 units at the left and right edges.
    const engine::Size image = sprite->contentSize();
    // The picture covers the window; the screen edges cut what is left over.
    sprite->setScale(std::max(ratio(window.width, image.width), ratio(window.height, image.height)));
}
