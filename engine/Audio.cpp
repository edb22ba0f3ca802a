/*
 * Models playback as plain state and reports each effective change as a trace event. Music is a
 * small state machine over Stopped, Playing and Paused; effects are a list in starting order,
 * looked up by id. Requests that do not fit the current state return early without an event. Stop
 * events are sent while the path they name is still stored, so they come before the clearing or
 * erasing.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/FileSystem.h"
#include "engine/Trace.h"

namespace engine {

namespace {

// 1.5 becomes 1 and -0.2 becomes 0.
float clampVolume(float volume) {
    if (!(volume >= 0.0f)) return 0.0f;  // negative or not a number
    return std::min(volume, 1.0f);
}

void emitMusic(const char* action, const std::string& path, std::vector<TraceField> extra = {}) {
    // Leaves before the field list is built, so disabled tracing costs little.
    if (!trace::enabled()) return;
    std::vector<TraceField> fields{{"kind", "music"}, {"action", action}, {"path", path}};
    for (auto& f : extra) fields.push_back(std::move(f));
    trace::emit("sound", std::move(fields));
}

void emitEffect(const char* action, const std::string& path, unsigned id,
                std::vector<TraceField> extra = {}) {
    if (!trace::enabled()) return;
    std::vector<TraceField> fields{{"kind", "effect"}, {"action", action}, {"path", path}, {"id", id}};
    for (auto& f : extra) fields.push_back(std::move(f));
    trace::emit("sound", std::move(fields));
}

}  // namespace

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

bool Audio::playable(const std::string& path) const {
    return !checkFiles_ || FileSystem::instance().exists(path);
}

Audio::Effect* Audio::findEffect(unsigned id) {
    for (auto& e : effects_)
        if (e.id == id) return &e;
    return nullptr;
}

void Audio::playMusic(const std::string& path, bool loop) {
    // Must come before musicPath_ is overwritten, so the event names the old track. Playing the
    // same path again also gives a stop and then a play.
    if (musicState_ != State::Stopped) emitMusic("stop", musicPath_);
    musicPath_ = path;
    musicLoop_ = loop;
    if (!playable(path)) {
        // A track that cannot be found plays nothing, as on a device.
        musicState_ = State::Stopped;
        emitMusic("missing", path);
        return;
    }
    musicState_ = State::Playing;
    emitMusic("play", path, {{"loop", loop}});
}

void Audio::stopMusic() {
    // A second stop sends no second event. The path stays stored after stopping, so musicPath()
    // still names the last track.
    if (musicState_ == State::Stopped) return;
    musicState_ = State::Stopped;
    emitMusic("stop", musicPath_);
}

void Audio::pauseMusic() {
    if (musicState_ != State::Playing) return;
    musicState_ = State::Paused;
    emitMusic("pause", musicPath_);
}

void Audio::resumeMusic() {
    if (musicState_ != State::Paused) return;
    musicState_ = State::Playing;
    emitMusic("resume", musicPath_);
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    emitMusic("volume", musicPath_, {{"volume", musicVolume_}});
}

void Audio::preloadEffect(const std::string& path) {
    if (!playable(path)) {
        emitEffect("missing", path, 0);
        return;
    }
    // A set, so preloading a file twice stores it once and one unload forgets it.
    preloaded_.insert(path);
    emitEffect("preload", path, 0);
}

void Audio::unloadEffect(const std::string& path) {
    // Sent before the erase, which destroys the paths and ids read here.
    for (const auto& e : effects_)
        if (e.path == path) emitEffect("stop", e.path, e.id);
    effects_.erase(
        std::remove_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.path == path; }),
        effects_.end());
    preloaded_.erase(path);
    emitEffect("unload", path, 0);
}

unsigned Audio::playEffect(const std::string& path, bool loop) {
    if (!playable(path)) {
        emitEffect("missing", path, 0);
        return 0;
    }
    if (++lastEffectId_ == 0) ++lastEffectId_;  // 0 is never an id
    // Effects are appended and erasing keeps their order, so the front is the oldest: with 32
    // kept, the 33rd removes the first.
    if (effects_.size() >= kMaxPlayingEffects) effects_.erase(effects_.begin());
    effects_.push_back(Effect{lastEffectId_, path, loop, false});
    emitEffect("play", path, lastEffectId_, {{"loop", loop}});
    return lastEffectId_;
}

void Audio::stopEffect(unsigned id) {
    auto it = std::find_if(effects_.begin(), effects_.end(), [id](const Effect& e) { return e.id == id; });
    if (it == effects_.end()) return;
    // The iterator is invalid after the erase, so the event goes first.
    emitEffect("stop", it->path, it->id);
    effects_.erase(it);
}

void Audio::stopAllEffects() {
    for (const auto& e : effects_) emitEffect("stop", e.path, e.id);
    effects_.clear();
}

void Audio::pauseEffect(unsigned id) {
    Effect* e = findEffect(id);
    // Covers both an unknown id and an effect already paused; neither sends an event.
    if (!e || e->paused) return;
    e->paused = true;
    emitEffect("pause", e->path, e->id);
}

void Audio::resumeEffect(unsigned id) {
    Effect* e = findEffect(id);
    if (!e || !e->paused) return;
    e->paused = false;
    emitEffect("resume", e->path, e->id);
}

void Audio::pauseAllEffects() {
    // pauseEffect changes a flag but never the list's size, so looping over the list here stays
    // valid. Effects already paused are passed over.
    for (auto& e : effects_) pauseEffect(e.id);
}

void Audio::resumeAllEffects() {
    for (auto& e : effects_) resumeEffect(e.id);
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    emitEffect("volume", std::string(), 0, {{"volume", effectsVolume_}});
}

bool Audio::isEffectPlaying(unsigned id) const {
    // A paused effect answers false here although playingEffects() still lists it.
    for (const auto& e : effects_)
        if (e.id == id) return !e.paused;
    return false;
}

void Audio::end() {
    // Both stops run before the path is cleared, so their events still carry the paths; the "end"
    // events follow with empty ones.
    stopMusic();
    stopAllEffects();
    musicPath_.clear();
    musicLoop_ = false;
    preloaded_.clear();
    emitMusic("end", std::string());
    emitEffect("end", std::string(), 0);
}

}  // namespace engine
