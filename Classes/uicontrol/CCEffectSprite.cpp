/*
 * Draws one picture of an effect, loaded from the writable folder, with additive or normal
 * blending set again at every draw.
 */
#include "uicontrol/CCEffectSprite.h"

#include "engine/Node.h"

CCEffectSprite* CCEffectSprite::create(const std::string& name, bool additive) {
    return engine::makeNode<CCEffectSprite>(name, additive);
}

CCEffectSprite::CCEffectSprite(const std::string& name, bool additive)
    : BaseSprite(nullptr, nullptr), m_strName(name), m_bAdditive(additive) {}

bool CCEffectSprite::initWithFile(const std::string& path) {
    return initWithWritableFile(writablePath(path), path);
}

bool CCEffectSprite::initWithWritableFile(const std::string& fullPath, const std::string& path) {
    // The base class is named explicitly, since a virtual call would come back here through
    // initWithFile. A failed load records no path but still returns true.
    if (engine::Sprite::initWithFile(fullPath)) recordShown(path);
    return true;
}

void CCEffectSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& world) {
    setBlendFunc(m_bAdditive ? engine::BlendFunc::additive() : engine::BlendFunc::normal());
    BaseSprite::draw(renderer, world);
}
