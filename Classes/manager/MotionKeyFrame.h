#pragma once
// One key frame of a motion node as a single action: an optional wait, the callbacks of its
// start, the property changes (scale, rotation, skew, position, opacity and grey tint, all
// together), a hold, and the callbacks of its end, in that order. A held key frame applies its
// values at once and then waits its length; an animated one moves towards them over its length.
//
// The key frame's description is immutable and shared by every copy, so copying a key frame costs
// one small object. A loaded motion plays its nodes' key frames through motion tracks
// (MotionTrack), which share the descriptions in the same way and run them with a Play each.
//
// GL thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Geometry.h"

// One pair of a callback text.
struct MotionCallbackPair {
    enum class Kind { Visible, Sound, Trigger };
    Kind kind;
    std::string value;
};

// A callback text read into its pairs. Tokens are separated by ':' or ','; a token that starts
// with "visible", "sound" or "trigger" takes the next token as its value, any other token is
// skipped.
std::vector<MotionCallbackPair> parseMotionCallback(const std::string& text);

struct MotionKeyFrameValues {
    std::int64_t delayMicros = 0;
    std::int64_t lengthMicros = 0;  // the key frame's own length (frameCount / 30 s)
    bool hold = false;              // values at once, then a wait of the length

    bool hasScale = false, hasRotation = false, hasSkew = false, hasMove = false, hasAlpha = false;
    bool tint = false;  // with an alpha: also tint to grey of the same value
    float scaleX = 0, scaleY = 0, rotation = 0, skewX = 0, skewY = 0;
    engine::Vec2 position;
    std::uint8_t opacity = 255;

    std::vector<MotionCallbackPair> onStart;
    std::vector<MotionCallbackPair> onComplete;

    bool hasProperties() const { return hasScale || hasRotation || hasSkew || hasMove || hasAlpha; }
};

class MotionKeyFrame : public engine::ActionInterval {
 public:
    // What one run of a key frame has done so far: its flags and the start values it took. A key
    // frame and a motion track (which plays a node's key frames one after another) each hold one.
    class Play {
     public:
        // Forgets the run: the next advance starts the key frame again.
        void restart() { *this = Play(); }
        // Progress t of the whole key frame (its wait and its length), as an action's update.
        void update(const MotionKeyFrameValues& frameValues, std::int64_t durationMicros, float t,
                    engine::Node* const& target);
        // Brings the key frame to elapsed microseconds since its start. target is read again after
        // each callback: a callback may stop the key frame's owner, which clears it.
        void advanceTo(const MotionKeyFrameValues& frameValues, std::int64_t durationMicros, std::int64_t elapsed,
                       engine::Node* const& target);

     private:
        void captureStart(const MotionKeyFrameValues& frameValues, engine::Node* node);
        void applyProperties(const MotionKeyFrameValues& frameValues, engine::Node* node, float t);

        bool m_bStarted = false;    // the start callbacks ran and the start values are taken
        bool m_bCompleted = false;  // the end callbacks ran
        bool m_bApplied = false;    // the property changes reached their end
        float m_fScaleX = 1, m_fScaleY = 1, m_fRotation = 0, m_fRotationDelta = 0;
        float m_fSkewX = 0, m_fSkewY = 0, m_fSkewDeltaX = 0, m_fSkewDeltaY = 0;
        engine::Vec2 m_position;
        std::uint8_t m_opacity = 255;
        engine::Color3B m_color;
    };

    static MotionKeyFrame* create(std::shared_ptr<const MotionKeyFrameValues> frameValues);
    explicit MotionKeyFrame(std::shared_ptr<const MotionKeyFrameValues> frameValues);

    engine::Action* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    const MotionKeyFrameValues& frameValues() const { return *m_frameValues; }
    // A key frame's whole length (its wait and its own length), in microseconds.
    static std::int64_t durationOf(const MotionKeyFrameValues& frameValues) {
        return frameValues.delayMicros + frameValues.lengthMicros;
    }

 private:
    std::shared_ptr<const MotionKeyFrameValues> m_frameValues;
    Play m_play;
};

// Runs the pairs of a callback text on the node whose key frame reached them.
void runMotionCallback(engine::Node* node, const std::vector<MotionCallbackPair>& pairs);
