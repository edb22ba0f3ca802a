#include "game/zq/PlaceholderScene.h"

#include <utility>

#include "engine/Layer.h"

PlaceholderScene::PlaceholderScene(int id, std::string className)
    : id_(id), className_(std::move(className)) {}

void PlaceholderScene::runThisScene() {
    if (engine::Layer* layer = engine::Layer::create()) addChild(layer);
    replaceRunningScene();
}
