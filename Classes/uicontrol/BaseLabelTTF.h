#pragma once
// The TrueType text widgets of layouts (UnitTTF, UnitSequenceTTF). They derive from the engine's
// label, not from BaseSprite, and repeat the little of it they need: a copy of their element, the
// parent widget, the position from "x" and "y" and the touch rectangle. GL thread.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/LabelTTF.h"
#include "engine/Ref.h"

class BaseSprite;

class BaseLabelTTF : public engine::LabelTTF {
 public:
    BaseLabelTTF(engine::Node* parent, const TiXmlElement* element);
    ~BaseLabelTTF() override;

    using engine::LabelTTF::initWithString;
    // Initialises with a text, a font and a size in design units.
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize) override = 0;

    const TiXmlElement* getElement() const { return m_pElement.get(); }
    void setPositionfromElement();
    void changePositionfromElement(const TiXmlElement* element);
    engine::Vec2 getElementPosition() const { return engine::Vec2(m_fX, m_fY); }
    BaseSprite* getParentWidget() const;
    bool containsTouchLocation(const engine::Touch* touch) const;
    static engine::Vec2 convertToScale(const engine::Vec2& point);
    // A size in design units as points.
    static float getConvertFontsize(float size);

 protected:
    // The element's font: "fontName", with "Arial" meaning the language's default font.
    std::string elementFont() const;
    engine::Color3B elementColor() const;

    // The label keeps its own copy: a label never reads an element that its layout's owner freed.
    std::shared_ptr<TiXmlElement> m_pElement;
    float m_fX = 0;
    float m_fY = 0;
    engine::WeakRef<BaseSprite> m_parent;
};

// The current language's default font name (empty when no language data is loaded).
std::string currentDefaultFont();
// "left" and "right" as themselves, every other text as centre.
engine::TextHAlignment horizontalAlignment(const char* name);
