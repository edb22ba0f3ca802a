/*
 * Loads a picture for an image widget and sets its look from the layout element, or builds an
 * action that plays a list of pictures as an animation. The one-argument initWithFile leaves the
 * loading to the base class and then applies scale, rotation and opacity; the rectangle form loads
 * through the engine directly and leaves those alone. The animation form gathers the frames first,
 * then picks an action chain by type, and some chains end in removeSelf or stopSelf.
 */
#include "uicontrol/UnitSprite.h"

#include <algorithm>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "manager/StringManager.h"
#include "uicontrol/LayoutElement.h"

UnitSprite* UnitSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<UnitSprite>(parent, element);
}

UnitSprite::UnitSprite(engine::Node* parent, const TiXmlElement* element) : BaseSprite(parent, element) {
    m_strPlaceholderPath = "ZQ/Image/zeropoint.png";
}

bool UnitSprite::initWithFile(const std::string& path) {
    const TiXmlElement* element = getElement();
    // The picture loads before the element's settings are applied, and they are applied even when
    // loading fails.
    const bool loaded = initWithElementPicture(path);
    if (element) {
        setScaleX(static_cast<float>(layout::real(element, "scaleX", 1)));
        setScaleY(static_cast<float>(layout::real(element, "scaleY", 1)));
        setRotation(static_cast<float>(layout::real(element, "rotation", 0)));
        // The clamp keeps the product within a byte, so the cast cannot overflow; 0.5 gives 127.
        const double opacity = std::clamp(layout::real(element, "Opacity", 1), 0.0, 1.0);
        setOpacity(static_cast<std::uint8_t>(opacity * 255));
    }
    return loaded;
}

bool UnitSprite::initWithFile(const std::string& path, const engine::Rect& rect) {
    const bool loaded = engine::Sprite::initWithFile(writablePath(path), rect);
    // The path is recorded only after a successful load, so a failed one leaves the record alone.
    if (loaded) recordShown(path);
    return loaded;
}

bool UnitSprite::initWithFile(const std::string& list, int count, float duration, int type, int times,
                              float delay) {
    if (count < 1) return false;
    std::vector<engine::Ref*> frames;
    StringManager* strings = StringManager::getStringManager();
    for (int i = 0; i < count; ++i) {
        std::string item;
        // The list may hold fewer than count items: reading stops at the first missing index,
        // while an empty item or an unloadable picture is merely skipped.
        if (!strings->getStringByIndex(list, item, i)) break;
        if (item.empty()) continue;
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithFile(writablePath(item));
        if (frame && frame->texture()) frames.push_back(frame);
    }
    if (frames.empty()) return false;

    // The time is divided by count, not by the number of frames loaded. With a duration of 2 and a
    // count of 10 each frame lasts 0.2 s; if only 8 load, one pass takes 1.6 s.
    const float frameTime = std::max(0.0f, duration) / static_cast<float>(count);
    // The lower bound must come before the cast, because a negative times would turn into a huge
    // unsigned loop count.
    const unsigned loops = static_cast<unsigned>(std::max(1, times));
    const float wait = std::max(0.0f, delay);
    auto played = [&](unsigned n) { return engine::Animate::create(engine::Animation::create(frames, frameTime, n)); };
    auto call = [this](void (UnitSprite::*method)(engine::Node*)) { return engine::CallFuncN::create(this, method); };

    engine::Action* action = nullptr;
    switch (type) {
        case kAnimationLoop:
            // A pass is played once here because RepeatForever does the repeating; times has no
            // effect on this type.
            action = engine::RepeatForever::create(
                engine::Sequence::create({played(1), engine::DelayTime::create(wait)}));
            break;
        case kAnimationRemove:
            // Hiding comes first so that the widget's present picture does not show during the
            // wait. The callback is last, since it takes the node off its parent and ends its
            // actions.
            action = engine::Sequence::create({engine::Hide::create(), engine::DelayTime::create(wait),
                                               engine::Show::create(), played(loops),
                                               call(&UnitSprite::removeSelf)});
            break;
        case kAnimationStay:
            action = engine::Sequence::create({engine::Hide::create(), engine::DelayTime::create(wait),
                                               engine::Show::create(), played(loops),
                                               call(&UnitSprite::stopSelf)});
            break;
        case kAnimationFadeOut:
            action = engine::Sequence::create({engine::Hide::create(), engine::DelayTime::create(wait),
                                               engine::Show::create(), played(loops), engine::FadeOut::create(0.5f),
                                               call(&UnitSprite::stopSelf)});
            break;
        case kAnimationStayVisible:
            action = engine::Sequence::create(
                {engine::DelayTime::create(wait), played(loops), call(&UnitSprite::stopSelf)});
            break;
        default:
            return true;
    }
    if (action) runAction(action);
    return true;
}

void UnitSprite::removeSelf(engine::Node* node) {
    if (node) node->removeFromParent(true);
}

void UnitSprite::stopSelf(engine::Node* node) {
    if (node) node->stopAllActions();
}
