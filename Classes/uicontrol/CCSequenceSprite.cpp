/*
 * Turns a list of pictures into a frame animation and runs it as actions on the sprite itself.
 * StartAnimation collects the usable frames, cleans up the times, then either repeats for ever or
 * ends in removeSelf, which takes the sprite off its parent. The blend choice is kept in a member
 * because draw applies it anew each time.
 */
#include "uicontrol/CCSequenceSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "uicontrol/BaseSprite.h"

CCSequenceSprite* CCSequenceSprite::node() {
    CCSequenceSprite* sprite = engine::makeNode<CCSequenceSprite>();
    sprite->init();
    return sprite;
}

float CCSequenceSprite::StartAnimation(float delay, const std::vector<std::string>& pictures, float frameTime,
                                       bool additive, bool fromSpriteFrames, bool loop) {
    m_bAdditive = additive;
    setBlendFunc(additive ? engine::BlendFunc::additive() : engine::BlendFunc::normal());
    std::vector<engine::Ref*> frames;
    for (const std::string& path : pictures) {
        engine::SpriteFrame* frame = nullptr;
        if (fromSpriteFrames) {
            // Cached frames are looked up by bare file name: "a/b/c.png" becomes "c.png".
            const std::size_t slash = path.find_last_of('/');
            frame = engine::SpriteFrameCache::instance().spriteFrameByName(
                slash == std::string::npos ? path : path.substr(slash + 1));
        } else {
            frame = engine::SpriteFrame::createWithFile(writablePath(path));
        }
        if (frame && frame->texture()) frames.push_back(frame);
    }
    if (frames.empty()) return 0;
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(frameTime > 0) || !std::isfinite(frameTime)) frameTime = 0;
    if (!(delay > 0) || !std::isfinite(delay)) delay = 0;

    engine::Animate* animate = engine::Animate::create(engine::Animation::create(frames, frameTime, 1));
    if (loop) {
        setVisible(false);
        // The two actions run side by side: this one only reveals the sprite, while the animation
        // already advances during the delay.
        runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
        runAction(engine::RepeatForever::create(animate));
        return -1;
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), animate,
                                        engine::CallFuncN::create(this, &CCSequenceSprite::removeSelf)}));
    // The delay is not included: 8 frames of 0.1 s answer 0.8 whatever the delay.
    return static_cast<float>(frames.size()) * frameTime;
}

void CCSequenceSprite::removeSelf(engine::Node* node) {
    if (node) node->removeFromParent(true);
}

void CCSequenceSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& world) {
    setBlendFunc(m_bAdditive ? engine::BlendFunc::additive() : engine::BlendFunc::normal());
    engine::Sprite::draw(renderer, world);
}
