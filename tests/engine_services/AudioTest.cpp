/*
 * Exercises engine::Audio as a record of one music track and a bounded set of effects, without
 * needing real sound: a text file named as an mp3 counts as playable. Effects are addressed by the
 * id that playEffect returns, while preloading and unloading go by path. Results are checked twice
 * over, through the state queries and through the "sound" trace events, whose order shows what a
 * call did on the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/Audio.h"
#include "engine/Trace.h"

namespace {

using engine::Audio;
using testing_support::TempFolder;

TEST(Audio, EffectIdsAreNonZeroAndDistinctAndMissingFilesFollowTheCheckSetting) {
    TempFolder dir;
    const std::string present = dir.file("20.mp3");
    const std::string absent = dir.file("missing.mp3");
    TempFolder::writeAll(present, "not really audio");

    struct Case {
        bool check;
        // The path is held by reference, so present and absent must outlive the table of cases.
        const std::string& path;
        bool plays;
    };
    const std::vector<Case> cases = {
        {false, present, true},
        {false, absent, true},  // files need not exist unless the check is asked for
        {true, present, true},
        {true, absent, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + (c.check ? " checked" : " unchecked"));
        Audio audio;
        audio.setCheckFiles(c.check);
        std::set<unsigned> ids;
        for (int i = 0; i < 5; ++i) {
            unsigned id = audio.playEffect(c.path, false);
            if (c.plays) {
                EXPECT_NE(id, 0u);
                // insert reports false when the id is already in the set, which is how a repeated
                // id shows up.
                EXPECT_TRUE(ids.insert(id).second) << "id reused";
                EXPECT_TRUE(audio.isEffectPlaying(id));
            } else {
                EXPECT_EQ(id, 0u);
            }
        }
        EXPECT_EQ(audio.playingEffects().size(), c.plays ? 5u : 0u);

        audio.preloadEffect(c.path);
        EXPECT_EQ(audio.isPreloaded(c.path), c.plays);

        audio.playMusic(c.path, true);
        EXPECT_EQ(audio.isMusicPlaying(), c.plays);
        // The path is remembered even when the check refuses a missing file, so a non-empty path
        // does not mean that music is playing.
        EXPECT_EQ(audio.musicPath(), c.path);
    }
}

TEST(Audio, MusicPausesResumesAndStopsLikeATrackPlayer) {
    engine::trace::Capture capture;
    Audio audio;
    audio.resumeMusic();  // nothing loaded: nothing happens
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.playMusic("bgm_main.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.musicLoops());
    audio.pauseMusic();
    EXPECT_EQ(audio.musicState(), Audio::State::Paused);
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.playMusic("bgm_battle.mp3", false);  // replaces the playing track
    EXPECT_EQ(audio.musicPath(), "bgm_battle.mp3");
    audio.stopMusic();
    EXPECT_EQ(audio.musicState(), Audio::State::Stopped);
    audio.resumeMusic();  // a stopped track is not resumed
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicPath(), "bgm_battle.mp3");  // stays loaded

    std::vector<std::string> actions;
    // Replacing a playing track records a stop for the old one before the play of the new one. The
    // two resumes that did nothing, before any track and after the stop, leave no event, so six
    // entries are expected.
    for (const auto& e : capture.named("sound")) {
        EXPECT_EQ(e.text("kind"), "music");
        actions.push_back(e.text("action") + ":" + e.text("path"));
    }
    EXPECT_EQ(actions,
              (std::vector<std::string>{"play:bgm_main.mp3", "pause:bgm_main.mp3", "resume:bgm_main.mp3",
                                        "stop:bgm_main.mp3", "play:bgm_battle.mp3", "stop:bgm_battle.mp3"}));
}

TEST(Audio, EffectsStopPauseAndUnloadByIdPathOrAll) {
    Audio audio;
    unsigned a = audio.playEffect("a.mp3", true);
    unsigned b = audio.playEffect("b.mp3", false);
    // This shares its file with the first effect but has its own id, so that unloading a.mp3 below
    // must stop both.
    unsigned c = audio.playEffect("a.mp3", false);

    audio.pauseAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_FALSE(audio.isEffectPlaying(b));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(a));

    audio.stopEffect(b);
    // Stopping an id that is stopped, unknown or zero changes nothing, and the effect c goes on
    // playing.
    audio.stopEffect(b);     // already stopped
    audio.stopEffect(9999);  // never existed
    audio.stopEffect(0);
    EXPECT_FALSE(audio.isEffectPlaying(b));
    EXPECT_TRUE(audio.isEffectPlaying(c));

    audio.preloadEffect("a.mp3");
    audio.unloadEffect("a.mp3");  // stops the effects of that file
    EXPECT_FALSE(audio.isPreloaded("a.mp3"));
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_FALSE(audio.isEffectPlaying(c));

    unsigned d = audio.playEffect("d.mp3", true);
    unsigned e = audio.playEffect("e.mp3", false);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(d));
    EXPECT_FALSE(audio.isEffectPlaying(e));
    EXPECT_TRUE(audio.playingEffects().empty());
    // Ids keep rising after everything has been stopped; restarting the count would let an old id
    // name a new effect.
    EXPECT_GT(audio.playEffect("f.mp3", false), e);
}

TEST(Audio, PlayingEffectsAreBoundedAndTheOldestMakesRoom) {
    Audio audio;
    unsigned first = audio.playEffect("x.mp3", true);
    unsigned last = 0;
    // With the first effect this starts one more than the limit. The first is dropped because it
    // is the oldest, even though it loops and would not end by itself.
    for (std::size_t i = 0; i < Audio::kMaxPlayingEffects; ++i) last = audio.playEffect("x.mp3", false);
    EXPECT_EQ(audio.playingEffects().size(), Audio::kMaxPlayingEffects);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(last));
}

TEST(Audio, VolumesAreClampedAndTraced) {
    // Values outside 0 to 1 move to the nearer end, so -1 becomes 0 and 2 becomes 1. NaN compares
    // false with both bounds, so it needs a rule of its own and becomes 0.
    const std::vector<std::pair<float, float>> cases = {{0.5f, 0.5f},  {0.0f, 0.0f}, {1.0f, 1.0f},
                                                        {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}};
    engine::trace::Capture capture;
    Audio audio;
    for (const auto& [given, kept] : cases) {
        audio.setMusicVolume(given);
        audio.setEffectsVolume(given);
        EXPECT_EQ(audio.musicVolume(), kept) << given;
        EXPECT_EQ(audio.effectsVolume(), kept) << given;
    }
    auto events = capture.named("sound");
    // Each pass sets the music volume and then the effects volume, giving two events per case.
    // Index 1 is therefore the effects event of the first case, 0.5.
    ASSERT_EQ(events.size(), 2 * cases.size());
    EXPECT_EQ(events[1].text("kind"), "effect");
    EXPECT_EQ(events[1].text("action"), "volume");
    EXPECT_EQ(events[1].text("volume"), "0.5");
}

TEST(Audio, EffectEventsCarryKindActionPathAndId) {
    engine::trace::Capture capture;
    Audio audio;
    audio.setCheckFiles(true);
    unsigned missing = audio.playEffect("/no/such/20.mp3", false);
    audio.setCheckFiles(false);
    unsigned id = audio.playEffect("ZQ/Sound/20.mp3", true);
    audio.stopEffect(id);

    auto events = capture.named("sound");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(events[0].text("action"), "missing");
    // The default of -1 tells a recorded id of 0 apart from an event that has no id field.
    EXPECT_EQ(events[0].integer("id", -1), 0);
    EXPECT_EQ(events[1].text("kind"), "effect");
    EXPECT_EQ(events[1].text("action"), "play");
    EXPECT_EQ(events[1].text("path"), "ZQ/Sound/20.mp3");
    EXPECT_EQ(events[1].integer("id"), id);
    EXPECT_EQ(events[1].text("loop"), "true");
    EXPECT_EQ(events[2].text("action"), "stop");
    EXPECT_EQ(events[2].integer("id"), id);
}

TEST(Audio, EndStopsAndForgetsEverything) {
    Audio audio;
    audio.playMusic("m.mp3", true);
    audio.preloadEffect("p.mp3");
    unsigned id = audio.playEffect("p.mp3", true);
    audio.setEffectsVolume(0.25f);
    audio.end();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.musicPath().empty());
    EXPECT_FALSE(audio.isEffectPlaying(id));
    EXPECT_FALSE(audio.isPreloaded("p.mp3"));
    // The volume is a setting, not playback state, so it survives end while the music path,
    // effects and preloads are dropped.
    EXPECT_EQ(audio.effectsVolume(), 0.25f);
    // An id kept from before end must not match an effect started afterwards.
    EXPECT_NE(audio.playEffect("p.mp3", false), id);
}

}  // namespace
