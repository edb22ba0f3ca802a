#include "host/BattleRun.h"



#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleScene.h"
#include "platform/ZipExtractor.h"
#include "host/LayoutViewer.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"

#ifndef ZQ_BATTLE_SAMPLES_DIR
#define ZQ_BATTLE_SAMPLES_DIR "tools/samples"
#endif

namespace host {

std::string battleSetupFile(int map) {
    return std::string(ZQ_BATTLE_SAMPLES_DIR) + "/battle-map-" + std::to_string(map) + ".json";
}

namespace {

// The tutorial's lines live in the language archive, which a battle run does not install: it is
// unpacked into the run's writable folder and read from there, and the battle speaks from it.
ZQTutorialData& standInTutorial() {
    static ZQTutorialData data;
    return data;
}

void loadTutorialData(Host& run) {
    const std::string folder = run.folders().writable + "battle_language/";
    const ZipExtractor::Result unpacked = ZipExtractor::extract(run.folders().assets + "Resources_en.zip", folder);
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string assets = files.writableRoot();
    files.setWritableRoot(folder);
    standInTutorial().initXmlData();
    files.setWritableRoot(assets);
    ZQBattleLayer::setStandInTutorialData(&standInTutorial());
    engine::trace::emit("battle_tutorial_data", {{"unpacked", unpacked.ok}, {"files", unpacked.filesWritten}});
}

}  // namespace

RunResult runBattle(const RunOptions& options) {
    Host host(options);
    const int map = options.battleMap;
    host.setStartup([map](Host& run, int width, int height) {
        std::string why;
        std::optional<BattleSetup> setup = BattleSetupJson::readFile(battleSetupFile(map), why);
        if (!setup) {
            run.failStartup(why);
            return false;
        }
        engine::FileSystem::instance().setWritableRoot(run.folders().assets);
        engine::GLView& view = engine::GLView::shared();
        view.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        engine::Director& director = engine::Director::instance();
        director.setGLView(&view);
        director.setAnimationInterval(1.0 / 60);
        view.setDesignResolutionSize(LayoutManager::kDesignWidth, LayoutManager::kDesignHeight,
                                     engine::ResolutionPolicy::FixedWidth);
        LayoutManager::getLayoutManager()->reset();
        LayoutManager::getLayoutManager()->setScreenSizeInPixels(static_cast<float>(width),
                                                                  static_cast<float>(height));
        if (!loadLocaleTable("en", why)) {
            run.failStartup(why);
            return false;
        }
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        engine::trace::emit("battle_run", {{"map", map}, {"setup", battleSetupFile(map)}, {"seed", run.seed()}});
        if (setup->zone == kTutorialZone) loadTutorialData(run);
        ZQBattleScene::setNextBattle(*setup, static_cast<long>(run.seed()));
        GameContext* context = GameContext::getCtx();
        context->CreateScene(ZQBattleScene::kSceneId);
        context->RunScene();
        return director.runningSceneIs<ZQBattleScene>();
    });
    host.addRunEndHook([] {
        ZQBattleLayer::setStandInTutorialData(nullptr);
        ZQBattleScene::clearNextBattle();
        ZQ::ActionManager::getActionManager()->reset();
    });
    RunResult result = host.run();
    GameContext::removeCtx();
    return result;
}

}  // namespace host
