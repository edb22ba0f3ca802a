#pragma once
// The battle's particle definitions: the property lists of the particle effects, read once from
// the writable folder's "ZQ/Particle/" when the battle layer is made (the fourteen the battle
// always uses) and on first use for any other, and kept by path for the battle's lifetime. A file
// that is missing or does not parse is skipped (and asked for again next time). GL thread only.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Plist.h"

class ZQBattleParticles {
 public:
    static constexpr const char* kFolder = "ZQ/Particle/";
    // The particle files read at once.
    static const std::vector<std::string>& PreloadedNames();

    // Reads the preloaded files.
    ZQBattleParticles();

    // The definition kept under path ("ZQ/Particle/<name>"), read now when not kept yet; null
    // when it cannot be read.
    const engine::Plist* get(const std::string& path);
    bool has(const std::string& path) const { return definitions_.count(path) != 0; }
    std::size_t size() const { return definitions_.size(); }

 private:
    std::map<std::string, engine::Plist> definitions_;
};
