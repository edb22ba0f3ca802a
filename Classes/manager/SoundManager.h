#pragma once
// The game's front to the engine's audio: one music track and short effects, all played from
// files in the writable folder (paths are relative to it, such as "ZQ/Sound/20.mp3"), with one
// switch for music and one for effects (both on at start), set by the start-up and the option
// screen from the player's settings.
//
// Music switched off still loads and positions a new track, paused, so switching music on
// resumes it. Effects switched off play nothing and answer 0; an effect whose file is missing
// also answers 0. All effects share one volume: the last one given wins.
//
// What is played shows in the trace as the engine's "sound" events. GL thread only.

#include <string>

class SoundManager {
 public:
    // The process's sound manager (created on first use, lives until the process ends).
    static SoundManager* getSoundManager();

    SoundManager() = default;
    virtual ~SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Stops the current music (keeping it loaded), starts the file and sets the music volume;
    // paused at once while music is off. A missing file is the engine's to skip.
    void playBGM(const std::string& path, float volume, bool loop);
    void setVolumBGM(float volume);
    // Stops the music; the track stays loaded.
    void stopBGM();
    void pauseBGM();
    void resumeBGM();

    // Load or unload an effect, only while effects are on and the file exists.
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // Plays an effect and sets the effects volume; the engine's sound id, or 0 when effects are
    // off or the file does not exist.
    unsigned playEffect(const std::string& path, float volume, bool loop);
    void stopAllEffects();
    void stopEffect(unsigned id);

    // Stores the music switch, then resumes (on) or pauses (off) the music.
    void soundBGMOnOff(bool on);
    // Stores the effects switch; off also stops every playing effect.
    void soundEFFOnOff(bool on);

    bool isBGMOn() const { return musicOn_; }
    bool isEffectOn() const { return effectsOn_; }

 private:
    // The full path of a writable-folder path.
    static std::string fullPath(const std::string& path);
    static bool fileExists(const std::string& fullPath);

    bool musicOn_ = true;
    bool effectsOn_ = true;
};
