#pragma once
// Builds the game's scenes by id: 1 the init scene, 2 the start scene, 3 the main menu, 4 the
// puzzle battle, 5 the PVP replay, 6 the guild-war replay. A scene whose subsystem is not built
// yet is a PlaceholderScene that shows an empty layer under the scene's class name; a subsystem
// replaces the creator of its row in SceneFactory.cpp with its own scene's. Tests may put their
// own creators in with setCreator. GL thread only.

#include <string>

#include "engine/Ref.h"

class AbsScene;

// Returns a new scene holding one reference for the caller, or null when it cannot be built.
using SceneCreator = engine::RefPtr<AbsScene> (*)();

class SceneFactory {
 public:
    static SceneFactory& instance();

    // The scene of an id; null for an id that is no scene or a creator that fails.
    engine::RefPtr<AbsScene> create(int id) const;
    // The class name of an id's scene ("" for an id that is no scene).
    std::string className(int id) const;
    bool isSceneId(int id) const { return id >= 1 && id <= kSceneCount; }

    // Replaces one id's creator (tests); false for an id that is no scene. reset() puts the
    // built-in creators back.
    bool setCreator(int id, SceneCreator creator);
    void reset();

    SceneFactory(const SceneFactory&) = delete;
    SceneFactory& operator=(const SceneFactory&) = delete;

 private:
    static constexpr int kSceneCount = 6;
    SceneFactory();
    SceneCreator creators_[kSceneCount] = {};
};
