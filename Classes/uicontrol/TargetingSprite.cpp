#include "uicontrol/TargetingSprite.h"

#include "engine/Director.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "uicontrol/LayoutElement.h"

TargetingSprite* TargetingSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<TargetingSprite>(parent, element);
}

bool TargetingSprite::initWithFile(const std::string& path) {
    const bool loaded = engine::Sprite::initWithFile(writablePath(path));
    if (!loaded) return false;
    if (layout::integer(getElement(), "pattern", 0) > 1 && texture()) {
        texture()->setFilter(engine::TextureFilter::Linear);
        texture()->setWrap(engine::TextureWrap::Repeat, engine::TextureWrap::Repeat);
    }
    recordShown(path);
    return true;
}

void TargetingSprite::setData(int type, const std::string& path, const TargetingCallback& callback) {
    m_nType = type;
    m_strDataPath = path;
    m_callback = callback;
}

void TargetingSprite::onEnter() {
    BaseSprite::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, layout::priority(getElement(), -128),
                                                                       true);
}

void TargetingSprite::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    BaseSprite::onExit();
}

bool TargetingSprite::shownOnScreen() const {
    for (const engine::Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

bool TargetingSprite::ccTouchBegan(engine::Touch* touch) {
    if (!touch || !m_callback || !shownOnScreen()) return false;
    const engine::Vec2 local = convertToNodeSpace(touch->location());
    const engine::Rect bounds(0, 0, contentSize().width, contentSize().height);
    if (!bounds.containsPoint(local)) return false;
    return m_callback(1, touch->id(), touch->location().x, touch->location().y);
}
