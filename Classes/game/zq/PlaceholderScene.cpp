/*
 * Shows an empty layer as the scene, then traces it; if the layer cannot be created, the scene
 * still replaces the running one.
 */
#include "game/zq/PlaceholderScene.h"

#include <utility>

#include "engine/Layer.h"
#include "engine/Trace.h"

PlaceholderScene::PlaceholderScene(int id, std::string className)
    : id_(id), className_(std::move(className)) {}

void PlaceholderScene::runThisScene() {
    if (engine::Layer* layer = engine::Layer::create()) addChild(layer);
    replaceRunningScene();
    engine::trace::emit("placeholder_scene_shown", {{"id", id_}, {"class", className_}});
}
