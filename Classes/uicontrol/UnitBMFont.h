#pragma once
// The bitmap-font text widget of the element "UnitBMFont": font file "fntFile" (as the engine
// finds it), and with an "alignment" a line width "w" in points and that horizontal alignment.
// It keeps its own copy of its element, its parent widget and its position like the other
// widgets. GL thread.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/LabelBMFont.h"
#include "engine/Ref.h"

class BaseSprite;

class BaseLabelBMFont : public engine::LabelBMFont {
 public:
    BaseLabelBMFont(engine::Node* parent, const TiXmlElement* element);
    ~BaseLabelBMFont() override;

    using engine::LabelBMFont::initWithString;
    virtual bool initWithString(const std::string& text, const std::string& fntFile) = 0;

    const TiXmlElement* getElement() const { return m_pElement.get(); }
    void setPositionfromElement();
    void changePositionfromElement(const TiXmlElement* element);
    engine::Vec2 getElementPosition() const { return engine::Vec2(m_fX, m_fY); }
    BaseSprite* getParentWidget() const;
    bool containsTouchLocation(const engine::Touch* touch) const;
    static engine::Vec2 convertToScale(const engine::Vec2& point);
    static float getConvertFontsize(float size);

 protected:
    std::shared_ptr<TiXmlElement> m_pElement;
    float m_fX = 0;
    float m_fY = 0;
    engine::WeakRef<BaseSprite> m_parent;
};

class UnitBMFont : public BaseLabelBMFont {
 public:
    static UnitBMFont* create(engine::Node* parent, const TiXmlElement* element);
    UnitBMFont(engine::Node* parent, const TiXmlElement* element) : BaseLabelBMFont(parent, element) {}
    std::string className() const override { return "UnitBMFont"; }

    using BaseLabelBMFont::initWithString;
    // From the element (nothing without one). Always true.
    bool initWithString(const std::string& text);
    // On a label that already shows a text or has a font file (more than one character each):
    // sets the text, then the font file. Otherwise initialises with both (automatic width, left
    // alignment). Always true.
    bool initWithString(const std::string& text, const std::string& fntFile) override;
};
