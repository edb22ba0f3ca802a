/*
 * Drives the game from launch to teardown: it prepares the view, clears leftover files, starts the
 * context and runs the first scene. The background and foreground calls mirror each other,
 * stopping and restarting the director and then the sound. What they share is the single
 * GameContext; until it holds user data, both calls stop after the director step.
 */
#include "platform/GameApplication.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LeftoverTemporaries.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/init/Enterance.h"

GameApplication::GameApplication() : GameApplication(0) {}

GameApplication::GameApplication(int publisher) : m_nPublisher(publisher) {}

GameApplication::~GameApplication() {
    engine::Audio::instance().end();
    GameContext::removeCtx();
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    engine::GLView& view = engine::GLView::shared();
    director.setGLView(&view);
    director.setAnimationInterval(1.0 / 60);
    view.setDesignResolutionSize(640, 960, engine::ResolutionPolicy::FixedWidth);

    // Temporaries of a run that was killed mid-write would pile up in the writable folders.
    engine::FileSystem& files = engine::FileSystem::instance();
    // Done before the context starts, so the sweep cannot meet files that its initialisation may
    // write.
    engine::LeftoverTemporaries::removeBelow(files.writableRoot());
    if (files.cachesRoot() != files.writableRoot()) engine::LeftoverTemporaries::removeBelow(files.cachesRoot());

    GameContext::getCtx()->init(m_nPublisher);

    director.runWithScene(Enterance::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director& director = engine::Director::instance();
    director.pause();
    director.stopAnimation();

    GameContext* context = GameContext::getCtx();
    ZQUserGameData* data = context->getZQUserGameData();
    // Without user data there are no sound settings to follow and no battle to save.
    if (!data) return;
    pauseOrResumeSound(true);

    // Both conditions must hold, so leaving the app during the tutorial saves no battle.
    if (context->getEnterBattleSucess() && data->getIsTutorialComplete()) {
        // Writes the snapshot, then sets the in-progress mark.
        context->SaveBattleScene();
    }
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director& director = engine::Director::instance();
    director.resume();
    director.startAnimation();

    GameContext* context = GameContext::getCtx();
    if (!context->getZQUserGameData()) return;
    pauseOrResumeSound(false);
    context->loadEnergyTime();
}

void GameApplication::pauseSound() {
    pauseOrResumeSound(true);
}

void GameApplication::resumeSound() {
    pauseOrResumeSound(false);
}

void GameApplication::bindXXOSFuncPtr(JavaEventSender sender) {
    GameContext::getCtx()->bindXXOSFuncPtr(sender);
}

void GameApplication::pauseOrResumeSound(bool pause) {
    ZQUserGameData* data = GameContext::getCtx()->getZQUserGameData();
    if (!data) return;
    engine::Audio& audio = engine::Audio::instance();
    // Music and effects are judged apart, and a setting of 0 leaves its side untouched in both
    // directions: with SOUNDBGM 0 and SOUNDEFF 1, only effects are paused and resumed.
    if (data->getIntValue("SOUNDBGM") != 0) {
        if (pause) {
            audio.pauseMusic();
        } else {
            audio.resumeMusic();
        }
    }
    if (data->getIntValue("SOUNDEFF") != 0) {
        if (pause) {
            audio.pauseAllEffects();
        } else {
            audio.resumeAllEffects();
        }
    }
}
