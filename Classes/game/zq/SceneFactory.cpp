/*
 * Maps a scene id to a creator function and runs it on demand. Ids start at 1 and rows at 0, so id
 * - 1 indexes the names, the built-in creators and the live table alike; a live row can be swapped
 * and later restored from its built-in one.
 */
#include "game/zq/SceneFactory.h"

#include "game/zq/PlaceholderScene.h"
#include "game/zq/ui/battle/ZQBattleScene.h"
#include "game/zq/ui/init/ZQInitScene.h"
#include "game/zq/ui/mainmenu/ZQMainMenuScene.h"
#include "game/zq/ui/pvp/ZQGuildBattlePVPScene.h"
#include "game/zq/ui/pvp/ZQPVPBattleScene.h"
#include "game/zq/ui/start/ZQStartScene.h"

namespace {

// Row order is id order and must stay in step with kBuiltIn: id 4 reads row 3 in both, the battle
// scene.
const char* const kClassNames[] = {
    "ZQInitScene",   "ZQStartScene",     "ZQMainMenuScene",
    "ZQBattleScene", "ZQPVPBattleScene", "ZQGuildBattlePVPScene",
};

template <int Id>
engine::RefPtr<AbsScene> createPlaceholder() {
    auto* scene = new PlaceholderScene(Id, kClassNames[Id - 1]);
    if (!scene->init()) {
        scene->release();
        return {};
    }
    return engine::RefPtr<AbsScene>::adopt(scene);
}

template <class SceneClass>
engine::RefPtr<AbsScene> createScene() {
    auto* scene = new SceneClass();
    // A new scene starts with one reference; a failed init gives it back here, while success hands
    // it to the RefPtr.
    if (!scene->init()) {
        scene->release();
        return {};
    }
    return engine::RefPtr<AbsScene>::adopt(scene);
}

// Each subsystem puts its own scene's creator in its row.
const SceneCreator kBuiltIn[] = {
    &createScene<ZQInitScene>,
    &createScene<ZQStartScene>,
    &createScene<ZQMainMenuScene>,
    &createScene<ZQBattleScene>,
    &createScene<ZQPVPBattleScene>,
    &createScene<ZQGuildBattlePVPScene>,
};

}  // namespace

SceneFactory& SceneFactory::instance() {
    static SceneFactory factory;
    return factory;
}

SceneFactory::SceneFactory() {
    reset();
}

void SceneFactory::reset() {
    for (int i = 0; i < kSceneCount; ++i) creators_[i] = kBuiltIn[i];
}

bool SceneFactory::setCreator(int id, SceneCreator creator) {
    if (!isSceneId(id)) return false;
    // A null creator puts this id's built-in one back.
    creators_[id - 1] = creator ? creator : kBuiltIn[id - 1];
    return true;
}

engine::RefPtr<AbsScene> SceneFactory::create(int id) const {
    if (!isSceneId(id) || !creators_[id - 1]) return {};
    return creators_[id - 1]();
}

std::string SceneFactory::className(int id) const {
    return isSceneId(id) ? kClassNames[id - 1] : "";
}
