/*
 * Keeps one callback waiting between the request sent to the Java part and the end report that
 * runs it.
 */
#include "platform/VideoPlayer.h"

#include <utility>

#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"

namespace {

engine::RefPtr<VideoPlayer>& sharedSlot() {
    static engine::RefPtr<VideoPlayer> player;
    return player;
}

}  // namespace

VideoPlayer* VideoPlayer::SharedPlayer() {
    auto& slot = sharedSlot();
    if (!slot) slot = engine::RefPtr<VideoPlayer>::adopt(new VideoPlayer());
    return slot.get();
}

void VideoPlayer::end() {
    sharedSlot().reset();
}

void VideoPlayer::PlayVideo(const engine::ScheduleCallback& onEnd) {
    // Stored before the event goes out, so an end report arriving during the send finds it.
    pending_ = onEnd.retaining();
    PlatformEnv::current().sendJavaEvent(JavaChannel::kPlayVideo, "", 0, 0, "");
}

void VideoPlayer::returnEndVideo() {
    if (!pending_) {
        pending_ = engine::ScheduleCallback();
        return;
    }
    // Forgotten before the call, so the callback may ask for the video again.
    engine::ScheduleCallback onEnd = std::move(pending_);
    // Emptied explicitly rather than relying on the moved-from state; isPlaying() is already false
    // while the callback runs.
    pending_ = engine::ScheduleCallback();
    onEnd(0.1f);
}
