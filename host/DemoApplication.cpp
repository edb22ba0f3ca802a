/*
 * Launching gives the director its view, frame interval and design size before the scene is
 * created, because the scene reads the director's window size while it builds its layout; the two
 * background handlers mirror each other, undoing pause and stop with resume and start.
 */
#include "host/DemoApplication.h"

#include "engine/Director.h"
#include "engine/GLView.h"
#include "host/DemoScene.h"

namespace host {

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    director.setGLView(&engine::GLView::shared());
    director.setAnimationInterval(1.0 / 60);
    engine::GLView::shared().setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                     engine::ResolutionPolicy::FixedWidth);
    DemoScene* scene = DemoScene::create();
    // A null scene makes the launch report failure without reaching the director.
    return scene && director.runWithScene(scene);
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director& director = engine::Director::instance();
    director.pause();
    director.stopAnimation();
}

void DemoApplication::applicationWillEnterForeground() {
    engine::Director& director = engine::Director::instance();
    director.resume();
    director.startAnimation();
}

}  // namespace host
