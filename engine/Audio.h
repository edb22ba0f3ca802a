#pragma once
// The audio engine: one music track and short sound effects. Nothing is played here; every
// request is recorded in the engine's state (readable below) and emitted as a "sound" trace
// event with the fields kind ("music" or "effect"), action, path and id (effects), plus loop or
// volume where they apply. Files need not exist, unless the game asks the engine to check them
// (setCheckFiles): then a missing file plays nothing.
//
// Effect ids are non-zero and never reused in a process; 0 means "nothing was played". An effect
// counts as playing until it is stopped, its file is unloaded or the engine ends; like a device's
// sound pool, at most kMaxPlayingEffects are kept and the oldest is dropped to make room.
//
// Thread: the GL thread only.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Audio {
 public:
    static constexpr std::size_t kMaxPlayingEffects = 32;

    enum class State { Stopped, Playing, Paused };

    struct Effect {
        unsigned id = 0;
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    // The process's audio engine.
    static Audio& instance();

    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // When on, music and effects whose file does not exist (file system lookup: absolute path, or
    // writable root then assets) play nothing and playEffect answers 0. Off by default.
    void setCheckFiles(bool on) { checkFiles_ = on; }
    bool checkFiles() const { return checkFiles_; }

    // Music. playMusic replaces the current track (stopping it first). stopMusic keeps the track
    // loaded; pause and resume act only on a playing or a paused track respectively.
    void playMusic(const std::string& path, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // Volumes are clamped to 0..1 (a value that is not a number counts as 0).
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    bool isMusicPlaying() const { return musicState_ == State::Playing; }
    State musicState() const { return musicState_; }
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoops() const { return musicLoop_; }

    // Effects.
    void preloadEffect(const std::string& path);
    // Forgets a preloaded file and stops its playing effects.
    void unloadEffect(const std::string& path);
    bool isPreloaded(const std::string& path) const { return preloaded_.count(path) > 0; }
    unsigned playEffect(const std::string& path, bool loop);
    // Unknown ids are ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    // One volume for all effects.
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    bool isEffectPlaying(unsigned id) const;
    const std::vector<Effect>& playingEffects() const { return effects_; }

    // Stops and forgets everything (music, effects, preloads); volumes and the file check stay.
    void end();

 private:
    bool playable(const std::string& path) const;
    Effect* findEffect(unsigned id);

    bool checkFiles_ = false;
    State musicState_ = State::Stopped;
    std::string musicPath_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned lastEffectId_ = 0;
    std::vector<Effect> effects_;
    std::set<std::string> preloaded_;
};

}  // namespace engine
