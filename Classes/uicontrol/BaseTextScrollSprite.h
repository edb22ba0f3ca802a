#pragma once
// A long text rendered into a texture and shown through a fixed window that the finger drags (the
// element "BaseTextScrollSprite"): card and item descriptions. Dragging up moves the window down
// the text, so later lines come into view; the window never leaves the text. Touches: a targeted,
// swallowing handler at the element's "priority" (-127 when absent) while on the stage. GL thread.

#include <string>

#include "engine/TouchDispatcher.h"
#include "uicontrol/UnitSprite.h"

class BaseTextScrollSprite : public UnitSprite, public engine::TouchDelegate {
 public:
    static BaseTextScrollSprite* create(engine::Node* parent, const TiXmlElement* element);
    BaseTextScrollSprite(engine::Node* parent, const TiXmlElement* element) : UnitSprite(parent, element) {}
    std::string className() const override { return "BaseTextScrollSprite"; }

    // The text in the element's font ("fontName", "Arial" meaning the language's default font),
    // "fontSize", colour ("colorR", "colorG", "colorB") and "alignment", wrapped to the width "w";
    // the window is (0, 0, "w", "h") of it. Sizes are design units over the content scale factor.
    bool initWithTextureByString(const std::string& text);
    bool checkTouchEnable(const engine::Touch* touch) const { return containsTouchLocation(touch); }

    const engine::Rect& getWindow() const { return m_window; }
    const engine::Rect& getTextRect() const { return m_textRect; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

 private:
    // The window dragged by the finger from the start point to at, kept inside the text.
    engine::Rect dragged(const engine::Vec2& at) const;

    engine::RefPtr<engine::Texture> m_pTextTexture;
    engine::Rect m_viewRect;
    engine::Rect m_textRect;
    engine::Rect m_window;
    engine::Vec2 m_touchStart;
};
