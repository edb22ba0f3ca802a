/*
 * Fills a path-keyed map of parsed property lists through one find-or-load method, which the
 * constructor runs over the preloaded names, ignoring failures.
 */
#include "game/zq/ui/battle/ZQBattleParticles.h"

const std::vector<std::string>& ZQBattleParticles::PreloadedNames() {
    static const std::vector<std::string> names = {
        "BlockRemoveEmitter.plist", "BossBack1Emitter.plist", "BossBackEmitter.plist",
        "BossEmitter.plist",        "DestroyBlockEmitter.plist", "DestroyBlockEmitter1.plist",
        "HPEmitter.plist",          "HPEmitter1.plist",       "OrbEndEmitter.plist",
        "particleGetSoul.plist",    "SkillHoleEmitter.plist", "SkillHoleEmitter2.plist",
        "SkillOrbEmitter.plist",    "StrengthenStartEmitter.plist",
    };
    return names;
}

ZQBattleParticles::ZQBattleParticles() {
    // Keys include the folder, so a later lookup must pass "ZQ/Particle/HPEmitter.plist"; the bare
    // "HPEmitter.plist" misses this entry.
    for (const std::string& name : PreloadedNames()) get(std::string(kFolder) + name);
}

const engine::Plist* ZQBattleParticles::get(const std::string& path) {
    auto found = definitions_.find(path);
    if (found != definitions_.end()) return &found->second;
    std::optional<engine::Plist> read = engine::Plist::load(path);
    // Returning before the emplace leaves no entry, so has() stays false for this path.
    if (!read) return nullptr;
    // Map nodes never move, so pointers handed out earlier survive later insertions, but not this
    // object's destruction.
    return &definitions_.emplace(path, std::move(*read)).first->second;
}
