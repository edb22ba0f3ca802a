#pragma once
// The stand-in for a game scene that has no class of its own: it carries the scene's id and
// class name (so traces and type checks read as the real scene would) and, when run, shows an
// empty layer behind the game's fade, traced as "placeholder_scene_shown" (id, class). GL thread
// only.

#include <string>

#include "game/zq/AbsScene.h"

class PlaceholderScene : public AbsScene {
 public:
    PlaceholderScene(int id, std::string className);

    std::string className() const override { return className_; }
    int sceneId() const { return id_; }

    void runThisScene() override;

 private:
    int id_;
    std::string className_;
};
