#include "manager/MotionTrack.h"

#include <algorithm>
#include <cmath>

#include "uicontrol/CCEffectAction.h"

namespace {

// Progress t of a part of micros, as the engine's sequence turns it back into time.
std::int64_t timeAt(float t, std::int64_t micros) {
    if (t >= 1) return micros;
    if (t <= 0) return 0;
    return std::llround(static_cast<double>(t) * static_cast<double>(micros));
}

}  // namespace

MotionTrack* MotionTrack::create(std::vector<MotionKeyFrameValues> frames) {
    if (frames.size() < 2) return nullptr;
    auto shared = std::make_shared<Frames>();
    shared->values = std::move(frames);
    std::int64_t sum = 0;
    for (const MotionKeyFrameValues& values : shared->values) {
        shared->micros.push_back(MotionKeyFrame::durationOf(values));
        sum += shared->micros.back();
        shared->through.push_back(sum);
    }
    return engine::makeAutoreleased<MotionTrack>(std::move(shared));
}

MotionTrack::MotionTrack(std::shared_ptr<const Frames> frames)
    : engine::ActionInterval(0), m_frames(std::move(frames)) {
    const std::size_t pairs = m_frames->values.size() - 1;
    if (pairs > kInlinePairs) m_morePairs.resize(pairs - kInlinePairs);
    durationMicros_ = m_frames->through.back();
    // Summed as the nested pairs sum their parts' lengths in seconds.
    float seconds = 0;
    for (std::size_t i = 0; i < m_frames->micros.size(); ++i) {
        const float part = static_cast<float>(static_cast<double>(m_frames->micros[i]) / 1e6);
        seconds = i == 0 ? part : seconds + part;
    }
    duration_ = seconds;
}

engine::Action* MotionTrack::clone() const {
    MotionTrack* copy = engine::makeAutoreleased<MotionTrack>(m_frames);
    copy->setTag(tag());
    return copy;
}

void MotionTrack::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    lastOf(topPair()) = -1;
    m_bFirstTick = true;
}

void MotionTrack::stop() {
    const std::int8_t last = lastOf(topPair());
    if (last >= 0) stopPart(topPair(), last);
    engine::ActionInterval::stop();
}

void MotionTrack::step(float dt) {
    if (m_bFirstTick) {
        m_bFirstTick = false;
        elapsedMicros_ = 0;
    } else {
        elapsedMicros_ += effectFrameMicros(dt, m_fSpeed);
    }
    advancePair(topPair(), std::min(elapsedMicros_, durationMicros_));
}

void MotionTrack::update(float t) {
    updatePair(topPair(), t);
}

void MotionTrack::setSpeed(float speed) {
    m_fSpeed = effectSpeedFactor(speed);
}

void MotionTrack::updatePair(std::size_t k, float t) {
    advancePair(k, timeAt(t, m_frames->through[k]));
}

// The engine's sequence step for pair k: the part that elapsed falls in gets its progress, after
// the part it leaves has been brought to its end (or, going back, to its start) and stopped.
void MotionTrack::advancePair(std::size_t k, std::int64_t elapsed) {
    if (!pairBound(k)) return;
    const std::int64_t split = m_frames->through[k - 1];
    const std::int64_t whole = m_frames->through[k];
    int found;
    float t;
    if (elapsed < split) {
        found = 0;
        t = split > 0 ? static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(split)) : 1;
    } else {
        found = 1;
        const std::int64_t second = whole - split;
        t = second > 0 ? static_cast<float>(static_cast<double>(elapsed - split) / static_cast<double>(second)) : 1;
        if (t > 1) t = 1;
    }
    if (found == 1) {
        if (lastOf(k) == -1) {
            // A frame skipped the whole first part: it still starts and ends.
            startPart(k, 0);
            updatePart(k, 0, 1);
            stopPart(k, 0);
        } else if (lastOf(k) == 0) {
            updatePart(k, 0, 1);
            stopPart(k, 0);
        }
    } else if (lastOf(k) == 1) {
        updatePart(k, 1, 0);
        stopPart(k, 1);
    }
    if (found == lastOf(k) && partDone(k, found)) return;
    if (found != lastOf(k)) startPart(k, found);
    if (!pairBound(k)) return;
    updatePart(k, found, t);
    lastOf(k) = static_cast<std::int8_t>(found);
}

void MotionTrack::stopPair(std::size_t k) {
    const std::int8_t last = lastOf(k);
    if (last >= 0) stopPart(k, last);
    pair(k).bound = false;
}

void MotionTrack::startPart(std::size_t k, int part) {
    if (part == 0 && k > 1) {
        pair(k - 1) = PairState{-1, true};
        return;
    }
    m_frame = part == 0 ? 0 : k;
    m_frameTarget = target_;
    m_play.restart();
}

void MotionTrack::updatePart(std::size_t k, int part, float t) {
    if (part == 0 && k > 1) {
        updatePair(k - 1, t);
        return;
    }
    const std::size_t frame = part == 0 ? 0 : k;
    // Only the key frame that was started last can be running (each is stopped before the next
    // starts); any other one has no node, and an update does nothing to it.
    if (frame != m_frame) return;
    m_play.update(m_frames->values[frame], m_frames->micros[frame], t, m_frameTarget);
}

void MotionTrack::stopPart(std::size_t k, int part) {
    if (part == 0 && k > 1) {
        stopPair(k - 1);
        return;
    }
    if ((part == 0 ? 0 : k) == m_frame) m_frameTarget = nullptr;
}

// A part is done only when it has no length: parts are driven by progress, never stepped.
bool MotionTrack::partDone(std::size_t k, int part) const {
    if (part == 0 && k > 1) return m_frames->through[k - 1] <= 0;
    return m_frames->micros[part == 0 ? 0 : k] <= 0;
}
