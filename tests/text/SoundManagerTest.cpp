/*
 * Runs the sound manager against the shared audio engine and checks the state the engine ends up
 * in. Relative sound paths are resolved under the writable root, which the fixture points at a
 * temporary folder with small files. Audio engine and file system are single shared instances, so
 * the fixture ends the audio before and after a test and puts back the volumes and the root. The
 * tests cover playing and stopping effects, missing files, the separate switches for effects and
 * music, and what happens to a track loaded while music is off.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TempFolder.h"
#include "engine/AtomicFile.h"
#include "engine/Audio.h"
#include "engine/FileSystem.h"
#include "engine/Trace.h"
#include "manager/SoundManager.h"

namespace {

class Sound : public ::testing::Test {
 protected:
    void SetUp() override {
        // Read before the root is replaced, as TearDown needs the old value.
        previousWritable_ = engine::FileSystem::instance().writableRoot();
        root_ = folder_.root();
        // The files hold plain text, not sound data; these tests need them to exist, not to be
        // decoded.
        ASSERT_TRUE(engine::AtomicFile::write(root_ + "ZQ/Sound/20.mp3", "error sound"));
        ASSERT_TRUE(engine::AtomicFile::write(root_ + "ZQ/Sound/19.mp3", "click"));
        ASSERT_TRUE(engine::AtomicFile::write(root_ + "ZQ/Sound/bgm.mp3", "music"));
        engine::FileSystem::instance().setWritableRoot(root_);
        // Clears what earlier code left playing, so counts such as the two live effects below
        // start from zero.
        audio().end();
    }
    void TearDown() override {
        audio().end();
        // The tests leave other volumes behind, such as 0.5 for effects and 0.25 for music, and
        // the engine outlives them.
        audio().setEffectsVolume(1.0f);
        audio().setMusicVolume(1.0f);
        engine::FileSystem::instance().setWritableRoot(previousWritable_);
    }
    static engine::Audio& audio() { return engine::Audio::instance(); }

    SoundManager sound_;
    testing_support::TempFolder folder_{"zq-sound"};
    std::string root_;
    std::string previousWritable_;
};

TEST_F(Sound, EffectsPlayFromTheWritableFolderWithOneSharedVolume) {
    // Has to exist before the calls, so that their sound events are recorded.
    engine::trace::Capture capture;
    unsigned first = sound_.playEffect("ZQ/Sound/20.mp3", 1.0f, false);
    unsigned second = sound_.playEffect("ZQ/Sound/19.mp3", 0.5f, true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // The volume belongs to all effects together: the second call's 0.5 replaces the 1.0 of the
    // first.
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.5f);
    ASSERT_EQ(audio().playingEffects().size(), 2u);
    EXPECT_EQ(audio().playingEffects()[0].path, root_ + "ZQ/Sound/20.mp3");
    EXPECT_TRUE(audio().playingEffects()[1].loop);
    EXPECT_FALSE(capture.named("sound").empty());

    sound_.stopEffect(first);
    EXPECT_FALSE(audio().isEffectPlaying(first));
    EXPECT_TRUE(audio().isEffectPlaying(second));
    sound_.stopAllEffects();
    EXPECT_TRUE(audio().playingEffects().empty());
}

TEST_F(Sound, MissingEffectFileIsSkippedWithZero) {
    // An effect id of 0 means nothing was started, so callers can tell it from a live effect.
    EXPECT_EQ(sound_.playEffect("ZQ/Sound/none.mp3", 1.0f, false), 0u);
    sound_.preloadEffect("ZQ/Sound/none.mp3");
    EXPECT_FALSE(audio().isPreloaded(root_ + "ZQ/Sound/none.mp3"));
    EXPECT_TRUE(audio().playingEffects().empty());
}

TEST_F(Sound, EffectsSwitchOffStopsLiveEffectsAndOnAgainPlays) {
    unsigned live = sound_.playEffect("ZQ/Sound/19.mp3", 1.0f, true);
    ASSERT_TRUE(audio().isEffectPlaying(live));

    // Switching off also ends effects already running, even a looping one that would not end by
    // itself.
    sound_.soundEFFOnOff(false);
    EXPECT_FALSE(sound_.isEffectOn());
    EXPECT_FALSE(audio().isEffectPlaying(live));
    EXPECT_EQ(sound_.playEffect("ZQ/Sound/19.mp3", 1.0f, false), 0u);
    sound_.preloadEffect("ZQ/Sound/20.mp3");
    EXPECT_FALSE(audio().isPreloaded(root_ + "ZQ/Sound/20.mp3"));
    EXPECT_TRUE(audio().playingEffects().empty());

    sound_.soundEFFOnOff(true);
    // The request made while effects were off was dropped, not kept for later, so the file has to
    // be preloaded again.
    sound_.preloadEffect("ZQ/Sound/20.mp3");
    EXPECT_TRUE(audio().isPreloaded(root_ + "ZQ/Sound/20.mp3"));
    EXPECT_NE(sound_.playEffect("ZQ/Sound/19.mp3", 1.0f, false), 0u);
    sound_.unloadEffect("ZQ/Sound/20.mp3");
    EXPECT_FALSE(audio().isPreloaded(root_ + "ZQ/Sound/20.mp3"));
}

TEST_F(Sound, MusicSwitchedOffLoadsNewTrackPausedAndOnResumesIt) {
    sound_.playBGM("ZQ/Sound/bgm.mp3", 0.5f, true);
    EXPECT_EQ(audio().musicState(), engine::Audio::State::Playing);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.5f);

    sound_.soundBGMOnOff(false);
    EXPECT_EQ(audio().musicState(), engine::Audio::State::Paused);

    // With music off, a new track still replaces the path and the loop setting but waits paused.
    // Switching on then resumes this track and not the earlier bgm.mp3.
    sound_.playBGM("ZQ/Sound/20.mp3", 0.8f, false);
    EXPECT_EQ(audio().musicPath(), root_ + "ZQ/Sound/20.mp3");
    EXPECT_FALSE(audio().musicLoops());
    EXPECT_EQ(audio().musicState(), engine::Audio::State::Paused);

    sound_.soundBGMOnOff(true);
    EXPECT_EQ(audio().musicState(), engine::Audio::State::Playing);
    EXPECT_EQ(audio().musicPath(), root_ + "ZQ/Sound/20.mp3");

    sound_.stopBGM();
    EXPECT_EQ(audio().musicState(), engine::Audio::State::Stopped);
    EXPECT_EQ(audio().musicPath(), root_ + "ZQ/Sound/20.mp3");  // stays loaded
    sound_.setVolumBGM(0.25f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.25f);
}

TEST_F(Sound, MissingMusicFileIsHandedToTheEngine) {
    // Unlike a missing effect, a missing track is not skipped: the engine receives the full path.
    sound_.playBGM("ZQ/Sound/none.mp3", 1.0f, true);
    EXPECT_EQ(audio().musicPath(), root_ + "ZQ/Sound/none.mp3");
}

}  // namespace
