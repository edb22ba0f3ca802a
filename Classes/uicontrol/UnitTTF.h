#pragma once
// The plain TrueType text widget of the element "UnitTTF": font "fontName" ("Arial" is the
// language's default font), size "fontSize" and colour "colorR/G/B"; with an "alignment" the text
// sits in a box of "w" by "h" with that horizontal alignment, otherwise it is one line at its
// natural size. GL thread.

#include "uicontrol/BaseLabelTTF.h"

class UnitTTF : public BaseLabelTTF {
 public:
    static UnitTTF* create(engine::Node* parent, const TiXmlElement* element);
    UnitTTF(engine::Node* parent, const TiXmlElement* element) : BaseLabelTTF(parent, element) {}
    std::string className() const override { return "UnitTTF"; }

    using BaseLabelTTF::initWithString;
    // From the element (nothing without one). Always true.
    bool initWithString(const std::string& text);
    // Always boxed: "w" wide and height design units high, "alignment" (absent: centre).
    bool initWithString(const std::string& text, float height);
    // The engine's initialisation with the size in design units converted to points.
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize) override;
};
