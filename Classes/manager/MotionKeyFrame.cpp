/*
 * Plays one key frame on a node: wait for the delay, run the start callbacks, blend the chosen
 * properties to their end values, then run the completion callbacks. The action turns its progress
 * into whole microseconds, and Play holds the state of one run, so clones can share the same frame
 * values. Callback texts are parsed into pairs beforehand and run through the action manager.
 */
#include "manager/MotionKeyFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "manager/ActionManager.h"

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start. Longer words count as well,
    // so "visible2" is taken as "visible".
    return text.rfind(prefix, 0) == 0;
}

// An angle brought into (-turn, turn) keeping its sign, and the short way from it to an end: the
// same rule as the engine's "to" rotations and skews, so a key frame turns as they do.
float normalizeStart(float angle, float turn) {
    // fmod takes the sign of the angle: 370 with a turn of 360 gives 10, and -370 gives -10.
    return angle > 0 ? std::fmod(angle, turn) : std::fmod(angle, -turn);
}

// From 350 to 10 the difference is -340, which becomes +20, so the node turns forward to 370. One
// correction is enough only while the difference stays within 540 either way.
float shortDelta(float start, float end) {
    float delta = end - start;
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return delta;
}

float lerp(float from, float to, float t) {
    // Returning the end value itself avoids a rounding error in the last step.
    return t >= 1 ? to : from + (to - from) * t;
}

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    if (t >= 1) return to;
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Written as a negation so that NaN also ends as 0. Casting a float outside the byte's range
    // would be undefined, hence both limits. Fractions are cut off: halfway from 0 to 255 is 127.5
    // and gives 127.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

// The text "visible:0,sound:hit" gives the pairs (Visible, "0") and (Sound, "hit"). Colon and
// comma separate alike and empty tokens are dropped, so in "visible:,sound:x" the value of visible
// becomes "sound" and "x" is skipped.
std::vector<MotionCallbackPair> parseMotionCallback(const std::string& text) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text) {
        if (c == ':' || c == ',') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(token);

    std::vector<MotionCallbackPair> pairs;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        MotionCallbackPair::Kind kind;
        if (startsWith(tokens[i], "visible")) {
            kind = MotionCallbackPair::Kind::Visible;
        } else if (startsWith(tokens[i], "sound")) {
            kind = MotionCallbackPair::Kind::Sound;
        } else if (startsWith(tokens[i], "trigger")) {
            kind = MotionCallbackPair::Kind::Trigger;
        } else {
            continue;
        }
        // A keyword at the very end has no value and does nothing.
        if (i + 1 >= tokens.size()) break;
        pairs.push_back({kind, tokens[i + 1]});
        // Steps over the value, so a value that itself begins with a keyword does not start a
        // pair.
        ++i;
    }
    return pairs;
}

void runMotionCallback(engine::Node* node, const std::vector<MotionCallbackPair>& pairs) {
    if (!node || pairs.empty()) return;
    // A trigger may remove the node; it stays alive (autoreleased removal) until the frame ends.
    engine::RefPtr<engine::Node> keep(node);
    ZQ::ActionManager* manager = ZQ::ActionManager::getActionManager();
    for (const MotionCallbackPair& pair : pairs) {
        switch (pair.kind) {
            case MotionCallbackPair::Kind::Visible:
                // Values other than "0" and "1" leave the visibility as it is.
                if (pair.value == "0") node->setVisible(false);
                if (pair.value == "1") node->setVisible(true);
                break;
            case MotionCallbackPair::Kind::Sound:
                manager->PlaySound(pair.value);
                break;
            case MotionCallbackPair::Kind::Trigger:
                manager->CallBackTrigger(node, pair.value);
                break;
        }
    }
}

MotionKeyFrame* MotionKeyFrame::create(std::shared_ptr<const MotionKeyFrameValues> frameValues) {
    if (!frameValues) return nullptr;
    return engine::makeAutoreleased<MotionKeyFrame>(std::move(frameValues));
}

MotionKeyFrame::MotionKeyFrame(std::shared_ptr<const MotionKeyFrameValues> frameValues)
    : engine::ActionInterval(0), m_frameValues(std::move(frameValues)) {
    // The base starts with 0 because the length is known only from the frame values. The whole
    // microseconds decide when the frame completes; the float in seconds is derived from them.
    durationMicros_ = durationOf(*m_frameValues);
    duration_ = static_cast<float>(static_cast<double>(durationMicros_) / 1e6);
}

// The copy shares the constant frame values and starts with a fresh Play, so it does not inherit
// progress.
engine::Action* MotionKeyFrame::clone() const {
    MotionKeyFrame* copy = engine::makeAutoreleased<MotionKeyFrame>(m_frameValues);
    copy->setTag(tag());
    return copy;
}

void MotionKeyFrame::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    // Without the restart a repeated action would still be marked completed and do nothing.
    m_play.restart();
}

void MotionKeyFrame::update(float t) {
    m_play.update(*m_frameValues, durationMicros_, t, target_);
}

// --- MotionKeyFrame::Play ----------------------------------------------------------------------------

void MotionKeyFrame::Play::update(const MotionKeyFrameValues& frameValues, std::int64_t durationMicros, float t,
                                  engine::Node* const& target) {
    if (t >= 1 || durationMicros <= 0) {
        // Passes the full duration itself, so rounding cannot leave the frame just short of
        // completion. A frame without duration starts and completes in one update.
        advanceTo(frameValues, durationMicros, durationMicros, target);
    } else {
        advanceTo(frameValues, durationMicros,
                  t <= 0 ? 0 : std::llround(static_cast<double>(t) * static_cast<double>(durationMicros)), target);
    }
}

// One call may start, apply and complete the frame if the step is large enough. The target is a
// reference to the caller's pointer, so a callback that clears it is noticed here.
void MotionKeyFrame::Play::advanceTo(const MotionKeyFrameValues& frameValues, std::int64_t durationMicros,
                                     std::int64_t elapsed, engine::Node* const& target) {
    if (!target || m_bCompleted) return;
    if (!m_bStarted) {
        if (elapsed < frameValues.delayMicros) return;
        m_bStarted = true;
        runMotionCallback(target, frameValues.onStart);
        if (!target) return;
        // Captured after the start callbacks, so the blend begins from whatever they changed on
        // the node.
        captureStart(frameValues, target);
    }
    if (!m_bApplied) {
        // A held frame has no moving time and jumps to its end values once the delay is over.
        // Otherwise, with a delay of 200000 and a length of 400000, an elapsed 300000 gives 100000
        // / 400000, so t is 0.25.
        const std::int64_t moving = frameValues.hold ? 0 : frameValues.lengthMicros;
        const std::int64_t within = elapsed - frameValues.delayMicros;
        const float t = moving <= 0 || within >= moving
                            ? 1.0f
                            : static_cast<float>(static_cast<double>(within) / static_cast<double>(moving));
        applyProperties(frameValues, target, t);
        // From here on the properties are left alone, so changes made by others before completion
        // are not overwritten.
        if (t >= 1) m_bApplied = true;
    }
    if (elapsed >= durationMicros) {
        // Set before the callbacks, so an update they set off cannot run them a second time.
        m_bCompleted = true;
        runMotionCallback(target, frameValues.onComplete);
    }
}

void MotionKeyFrame::Play::captureStart(const MotionKeyFrameValues& frameValues, engine::Node* node) {
    m_fScaleX = node->scaleX();
    m_fScaleY = node->scaleY();
    m_fRotation = normalizeStart(node->rotation(), 360);
    m_fRotationDelta = shortDelta(m_fRotation, frameValues.rotation);
    m_fSkewX = normalizeStart(node->skewX(), 180);
    m_fSkewY = normalizeStart(node->skewY(), 180);
    m_fSkewDeltaX = shortDelta(m_fSkewX, frameValues.skewX);
    m_fSkewDeltaY = shortDelta(m_fSkewY, frameValues.skewY);
    m_position = node->position();
    m_opacity = node->opacity();
    m_color = node->color();
}

void MotionKeyFrame::Play::applyProperties(const MotionKeyFrameValues& frameValues, engine::Node* node, float t) {
    if (!node) return;
    if (frameValues.hasScale) {
        node->setScaleX(lerp(m_fScaleX, frameValues.scaleX, t));
        node->setScaleY(lerp(m_fScaleY, frameValues.scaleY, t));
    }
    // The end is start plus the short way, so the stored angle may differ from the frame's by a
    // full turn, as 370 does from 10.
    if (frameValues.hasRotation) node->setRotation(m_fRotation + m_fRotationDelta * std::min(t, 1.0f));
    if (frameValues.hasSkew) {
        node->setSkewX(m_fSkewX + m_fSkewDeltaX * std::min(t, 1.0f));
        node->setSkewY(m_fSkewY + m_fSkewDeltaY * std::min(t, 1.0f));
    }
    if (frameValues.hasMove) {
        node->setPosition(engine::Vec2(lerp(m_position.x, frameValues.position.x, t), lerp(m_position.y, frameValues.position.y, t)));
    }
    if (frameValues.hasAlpha) {
        node->setOpacity(lerpByte(m_opacity, frameValues.opacity, t));
        // Tint applies only together with alpha and moves all three colour channels toward the
        // opacity value, so an opacity of 128 ends in the grey (128, 128, 128).
        if (frameValues.tint) {
            const std::uint8_t v = frameValues.opacity;
            node->setColor(engine::Color3B(lerpByte(m_color.r, v, t), lerpByte(m_color.g, v, t), lerpByte(m_color.b, v, t)));
        }
    }
}
