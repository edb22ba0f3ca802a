#pragma once
// Plays the start-up video through the app's Java part (channel 35). The asking object waits,
// retained, until the Java part reports the video's end (native event 35); then its end callback
// runs once with 0.1 and it is released. A second request replaces the first, whose target is
// released unanswered; an end report with nothing waiting is dropped. GL thread only.

#include "engine/Callback.h"
#include "engine/Ref.h"

class VideoPlayer : public engine::Ref {
 public:
    // The shared player, created on first use.
    static VideoPlayer* SharedPlayer();
    // Releases and forgets the shared player.
    static void end();

    // Asks the Java part to play the video; onEnd's target stays alive until the end report.
    void PlayVideo(const engine::ScheduleCallback& onEnd);
    // The Java part's end report.
    void returnEndVideo();

    bool isPlaying() const { return static_cast<bool>(pending_); }

 private:
    VideoPlayer() = default;
    ~VideoPlayer() override = default;

    engine::ScheduleCallback pending_;
};
