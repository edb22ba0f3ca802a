/*
 * Renders a text once into a texture and shows a part of it through a fixed window that a finger
 * can drag. Setup must come first, since it fills the text size and the window that dragging
 * reads. During a touch the start point and the committed window stay fixed, each move shows a
 * window computed from them, and the end of the touch commits the last one.
 */
#include "uicontrol/BaseTextScrollSprite.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Touch.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutElement.h"

BaseTextScrollSprite* BaseTextScrollSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<BaseTextScrollSprite>(parent, element);
}

bool BaseTextScrollSprite::initWithTextureByString(const std::string& text) {
    const TiXmlElement* element = getElement();
    // The floor keeps a zero scale from dividing the sizes below. With a scale of 2, a "w" of 300
    // gives a window 150 wide.
    const float csf = std::max(contentScale(), 1e-6f);
    std::string font = layout::text(element, "fontName");
    if (font == "Arial") font = currentDefaultFont();
    const float size = static_cast<float>(layout::integer(element, "fontSize", 0)) / csf;
    const int w = std::max(0, static_cast<int>(static_cast<float>(layout::integer(element, "w", 0)) / csf));
    const int h = std::max(0, static_cast<int>(static_cast<float>(layout::integer(element, "h", 0)) / csf));
    const std::string alignment = layout::text(element, "alignment");
    const engine::TextHAlignment align = alignment == "left"    ? engine::TextHAlignment::Left
                                        : alignment == "right" ? engine::TextHAlignment::Right
                                                               : engine::TextHAlignment::Center;
    engine::RefPtr<engine::LabelTTF> label(engine::LabelTTF::create(
        text, font, std::max(1.0f, size), engine::Size(static_cast<float>(w), 0), align));
    auto channel = [element](const char* name) {
        // Clamped before the narrowing cast, so 300 becomes 255 instead of wrapping to 44.
        return static_cast<std::uint8_t>(std::clamp(layout::integer(element, name, 0), 0, 255));
    };
    label->setColor(engine::Color3B(channel("colorR"), channel("colorG"), channel("colorB")));
    // Held by the sprite because the label lives only until this function returns.
    m_pTextTexture = engine::RefPtr<engine::Texture>(label->texture());
    const engine::Size textSize = m_pTextTexture ? m_pTextTexture->contentSize() : engine::Size();
    m_textRect = engine::Rect(0, 0, textSize.width, textSize.height);
    m_viewRect = engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    m_window = m_viewRect;
    if (m_pTextTexture) {
        initWithTexture(m_pTextTexture.get(), m_window);
        setColor(label->color());
    }
    m_fShownWidth = static_cast<float>(w);
    m_fShownHeight = static_cast<float>(h);
    return true;
}

void BaseTextScrollSprite::onEnter() {
    UnitSprite::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, layout::priority(getElement(), -127),
                                                                       true);
}

void BaseTextScrollSprite::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    UnitSprite::onExit();
}

// Works from the committed window and the whole offset since the touch began. With a text 300
// high, a window 100 high at y 50 and a finger moved up by 60, y becomes 110; moved up by 200, it
// stops at 300 - 100 = 200. An axis on which the text fits does not move.
engine::Rect BaseTextScrollSprite::dragged(const engine::Vec2& at) const {
    engine::Rect window = m_window;
    const float tw = m_textRect.size.width, th = m_textRect.size.height;
    const float w = m_window.size.width, h = m_window.size.height;
    if (tw > w) window.origin.x = std::clamp(m_window.origin.x - (at.x - m_touchStart.x), 0.0f, tw - w);
    if (th > h) window.origin.y = std::clamp(m_window.origin.y + (at.y - m_touchStart.y), 0.0f, th - h);
    return window;
}

bool BaseTextScrollSprite::ccTouchBegan(engine::Touch* touch) {
    if (!touch || !containsTouchLocation(touch)) return false;
    m_touchStart = touch->location();
    return true;
}

void BaseTextScrollSprite::ccTouchMoved(engine::Touch* touch) {
    if (!touch || !containsTouchLocation(touch) || !m_pTextTexture) return;
    // Shown but not stored in m_window: the offset is counted from the touch start, so storing it
    // here would add the same distance again on the next move.
    setTextureRect(dragged(touch->location()));
}

void BaseTextScrollSprite::ccTouchEnded(engine::Touch* touch) {
    if (!touch || !(m_touchStart.x > 0 && m_touchStart.y > 0)) return;
    m_window = dragged(touch->location());
    if (m_pTextTexture) setTextureRect(m_window);
}

// A cancelled drag is committed too, so the stored window matches the text left on show.
void BaseTextScrollSprite::ccTouchCancelled(engine::Touch* touch) {
    ccTouchEnded(touch);
}
