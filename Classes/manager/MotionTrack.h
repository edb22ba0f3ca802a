#pragma once
// A motion node's key frames played one after another as one action. The key frames are immutable
// and shared by every copy: a copy holds only where it is (its time, the part of the chain it ran
// last, and what its running key frame has done), so copying a track (once per sprite each time
// an effect starts) costs one small object.
//
// It plays exactly as its key frames chained by CCEffectSequence in nested pairs
// (((k0, k1), k2), ...) would: each pair hands its parts their progress as the engine's sequence
// does, with the same arithmetic, so the key frames start, move and call back on the same steps.
// Time counts as in CCEffectSequence: the first step after a start counts none, and the speed
// factor scales the rest. Copies start at speed 1; the motion player sets the speed of the copy
// it runs.
//
// GL thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ActionInterval.h"
#include "manager/MotionKeyFrame.h"

class MotionTrack : public engine::ActionInterval {
 public:
    // The shared, immutable part: the key frames and the lengths of the pairs.
    struct Frames {
        std::vector<MotionKeyFrameValues> values;
        std::vector<std::int64_t> micros;   // each key frame's whole length
        std::vector<std::int64_t> through;  // the lengths of key frames 0 to i together
    };

    // Null for fewer than two key frames. Autoreleased.
    static MotionTrack* create(std::vector<MotionKeyFrameValues> frames);
    explicit MotionTrack(std::shared_ptr<const Frames> frames);

    engine::Action* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

    // A factor of 0 or less, or one that is not a number, counts as 1.
    void setSpeed(float speed);
    float getSpeed() const { return m_fSpeed; }
    std::size_t frameCount() const { return m_frames->values.size(); }

 private:
    // Pair k (1 to n - 1 for n key frames) chains pair k - 1 (key frame 0 when k is 1) as its
    // part 0 with key frame k as its part 1; the track itself is pair n - 1.
    struct PairState {
        std::int8_t last = -1;  // the part it ran last; -1 none since its start
        bool bound = false;     // started and not stopped
    };

    // Most nodes have a few key frames: their pairs' states live in the track itself.
    static constexpr std::size_t kInlinePairs = 7;

    std::size_t topPair() const { return m_frames->values.size() - 1; }
    PairState& pair(std::size_t k) {
        return k <= kInlinePairs ? m_inlinePairs[k - 1] : m_morePairs[k - 1 - kInlinePairs];
    }
    bool pairBound(std::size_t k) { return k == topPair() ? target_ != nullptr : pair(k).bound; }
    std::int8_t& lastOf(std::size_t k) { return pair(k).last; }
    void advancePair(std::size_t k, std::int64_t elapsed);
    void updatePair(std::size_t k, float t);
    void stopPair(std::size_t k);
    void startPart(std::size_t k, int part);
    void updatePart(std::size_t k, int part, float t);
    void stopPart(std::size_t k, int part);
    bool partDone(std::size_t k, int part) const;

    std::shared_ptr<const Frames> m_frames;
    PairState m_inlinePairs[kInlinePairs];  // pairs 1 to kInlinePairs
    std::vector<PairState> m_morePairs;     // the pairs after them
    std::size_t m_frame = 0;                  // the key frame m_play belongs to
    engine::Node* m_frameTarget = nullptr;    // that key frame's node while it runs
    MotionKeyFrame::Play m_play;
    float m_fSpeed = 1;
    bool m_bFirstTick = true;
};
