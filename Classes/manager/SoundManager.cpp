/*
 * Passes sound requests to the engine's audio object, filtered by two switches. Paths are first
 * made full under the writable folder; the effect methods that take a path also check that the
 * file exists, while music goes straight to the engine. The switches are kept here because later
 * requests consult them.
 */
#include "manager/SoundManager.h"

#include "engine/Audio.h"
#include "engine/FileSystem.h"

SoundManager* SoundManager::getSoundManager() {
    static SoundManager instance;
    return &instance;
}

std::string SoundManager::fullPath(const std::string& path) {
    return engine::FileSystem::instance().writableRoot() + path;
}

bool SoundManager::fileExists(const std::string& fullPath) {
    return engine::FileSystem::instance().exists(fullPath);
}

void SoundManager::playBGM(const std::string& path, float volume, bool loop) {
    engine::Audio& audio = engine::Audio::instance();
    audio.stopMusic();
    audio.playMusic(fullPath(path), loop);
    audio.setMusicVolume(volume);
    // Has to follow playMusic: a pause given earlier would act on the old track and leave the new
    // one playing. The paused track is what soundBGMOnOff(true) resumes.
    if (!musicOn_) audio.pauseMusic();
}

void SoundManager::setVolumBGM(float volume) {
    engine::Audio::instance().setMusicVolume(volume);
}
void SoundManager::stopBGM() {
    engine::Audio::instance().stopMusic();
}
void SoundManager::pauseBGM() {
    engine::Audio::instance().pauseMusic();
}
void SoundManager::resumeBGM() {
    engine::Audio::instance().resumeMusic();
}

void SoundManager::preloadEffect(const std::string& path) {
    // A preload asked for while effects are off is dropped, not queued, so switching them on later
    // does not load it.
    if (!effectsOn_) return;
    std::string full = fullPath(path);
    if (fileExists(full)) engine::Audio::instance().preloadEffect(full);
}

void SoundManager::unloadEffect(const std::string& path) {
    if (!effectsOn_) return;
    std::string full = fullPath(path);
    if (fileExists(full)) engine::Audio::instance().unloadEffect(full);
}

unsigned SoundManager::playEffect(const std::string& path, float volume, bool loop) {
    if (!effectsOn_) return 0;
    std::string full = fullPath(path);
    if (!fileExists(full)) return 0;
    engine::Audio& audio = engine::Audio::instance();
    unsigned id = audio.playEffect(full, loop);
    audio.setEffectsVolume(volume);
    return id;
}

void SoundManager::stopAllEffects() {
    engine::Audio::instance().stopAllEffects();
}
void SoundManager::stopEffect(unsigned id) {
    engine::Audio::instance().stopEffect(id);
}

void SoundManager::soundBGMOnOff(bool on) {
    musicOn_ = on;
    if (on)
        engine::Audio::instance().resumeMusic();
    else
        engine::Audio::instance().pauseMusic();
}

void SoundManager::soundEFFOnOff(bool on) {
    effectsOn_ = on;
    // Switching effects on again restarts nothing; a looping effect stopped here has to be played
    // anew.
    if (!on) engine::Audio::instance().stopAllEffects();
}
