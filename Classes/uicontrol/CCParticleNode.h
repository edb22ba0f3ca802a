#pragma once
// A particle system made from a particle description, remembering where the description came
// from. Made in code by the battle and the replays. GL thread.

#include <string>

#include "engine/ParticleSystem.h"

class CCParticleNode : public engine::ParticleSystem {
 public:
    // From the description file at path (the writable folder first, then the assets);
    // autoreleased, or null when it cannot be read.
    static CCParticleNode* node(const std::string& path);
    // From an already loaded description; its texture is looked up in path's folder (the part up
    // to and including its last '/' or '\'). Autoreleased, or null.
    static CCParticleNode* node(const engine::Plist& description, const std::string& path);
    std::string className() const override { return "CCParticleNode"; }

    const std::string& getPath() const { return m_strPath; }
    // The end callback: removes node from its parent with clean-up.
    void removeSelf(engine::Node* node);

 private:
    std::string m_strPath;
};
