/*
 * Plays timed pictures on one sprite. initWithFile sets up the resting picture with its opacity
 * and blending, and start turns a chain of sibling elements into actions that all run on this same
 * sprite. The actions are independent of each other, and stopSelf is the step by which a single
 * picture ends the playing.
 */
#include "uicontrol/UnitSequenceSprite.h"

#include <algorithm>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/SpriteFrame.h"
#include "uicontrol/LayoutElement.h"

namespace {

engine::SpriteFrame* frameOf(const std::string& path) {
    return engine::SpriteFrame::createWithFile(writablePath(path));
}

}  // namespace

UnitSequenceSprite* UnitSequenceSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<UnitSequenceSprite>(parent, element);
}

UnitSequenceSprite::UnitSequenceSprite(engine::Node* parent, const TiXmlElement* element)
    : BaseSprite(parent, element) {
    m_strPlaceholderPath = "ZQ/Image/zeropoint.png";
}

bool UnitSequenceSprite::initWithFile(const std::string& path) {
    const TiXmlElement* element = getElement();
    const bool loaded = initWithElementPicture(path);
    if (element) {
        // Clamped before narrowing to 8 bits, where 300 would wrap round to 44.
        setOpacity(static_cast<std::uint8_t>(std::clamp(layout::integer(element, "Opacity", 255), 0, 255)));
        const int mode = layout::integer(element, "Modulate", 0);
        if (mode == 1) setBlendFunc(engine::BlendFunc::additive());
        if (mode == 2) setBlendFunc(engine::BlendFunc::modulate());
    }
    return loaded;
}

bool UnitSequenceSprite::initWithFile(const std::string& path, const engine::Rect& rect) {
    const bool loaded = engine::Sprite::initWithFile(writablePath(path), rect);
    // Recorded only after a successful load, and as the path given, not the full one.
    if (loaded) recordShown(path);
    return loaded;
}

// Phases are started together, so each "start" counts from this call and not from the phase
// before: with 1 and 3, the second begins 3 seconds after the call. A null first element runs
// nothing and still returns 1.
int UnitSequenceSprite::start(const TiXmlElement* first) {
    for (const TiXmlElement* phase = first; phase; phase = phase->NextSiblingElement()) {
        const float delay = static_cast<float>(std::max(0.0, layout::real(phase, "start", 0)));
        std::vector<engine::Ref*> frames;
        // Child elements make a phase a series with one frame per child; without children the
        // phase's own "src" is its only frame.
        const bool series = phase->FirstChildElement() != nullptr;
        if (series) {
            for (const TiXmlElement* item = phase->FirstChildElement(); item; item = item->NextSiblingElement())
                frames.push_back(frameOf(layout::text(item, "src")));
        } else {
            frames.push_back(frameOf(layout::text(phase, "src")));
        }
        engine::FiniteTimeAction* shown =
            series ? engine::Animate::create(engine::Animation::create(frames, kFrameSeconds, kFrameLoops))
                   : engine::Animate::create(engine::Animation::create(frames, kSingleShowSeconds, 1));
        // The fade-in runs alongside the animation, and the step lasts as long as the longer of
        // the two.
        std::vector<engine::FiniteTimeAction*> steps{
            engine::DelayTime::create(delay), engine::Spawn::create(shown, engine::FadeIn::create(kFadeInSeconds))};
        if (!series) {
            steps.push_back(engine::DelayTime::create(kSingleTailSeconds));
            steps.push_back(engine::CallFuncN::create(this, &UnitSequenceSprite::stopSelf));
        }
        runAction(engine::Sequence::create(steps));
    }
    return 1;
}

void UnitSequenceSprite::removeSelf(engine::Node* node) {
    if (node) node->removeFromParent(true);
}

void UnitSequenceSprite::stopSelf(engine::Node* node) {
    // Stops every action on the sprite, so phases still waiting for their delay end as well.
    if (node) node->stopAllActions();
}
