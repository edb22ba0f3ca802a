#pragma once
// An image widget whose anchor the layout sets ("apx", "apy") and which can show a text rendered
// into its own picture: one line in the element's "fontName" ("Arial" is the language's default
// font) and "fontSize", in a picture "w" wide, cut with "..." at the right edge when the text is
// wider; or a text with up to two offset coloured copies behind it (shadow and outline). Each
// render is cached under a key of its own. GL thread.

#include <string>

#include "engine/Geometry.h"
#include "uicontrol/UnitSprite.h"

class UnitSpriteFont : public UnitSprite {
 public:
    // The text drawn after the cut; the picture's left margin for text that fits.
    static constexpr const char* kEllipsis = "...";
    static constexpr float kFitMargin = 10;

    static UnitSpriteFont* create(engine::Node* parent, const TiXmlElement* element);
    UnitSpriteFont(engine::Node* parent, const TiXmlElement* element) : UnitSprite(parent, element) {}
    std::string className() const override { return "UnitSpriteFont"; }

    // Renders text into the widget's picture (w / content scale wide). Returns 1; a text that
    // gives no picture (empty, or "w" of 0 or less) leaves the picture as it was.
    int initSpriteTTFWithString(const std::string& text);
    // Renders text at size in the default font, drawing the copy in second colour at the second
    // offset, then the copy in first colour at the first, then the text in colour; a copy is drawn
    // only when both of its offsets are non-zero. Returns 1.
    int initSpriteTTFWithString(const std::string& text, int size, const engine::Color3B& colour,
                                const engine::Color3B& first, float firstX, float firstY,
                                const engine::Color3B& second, float secondX, float secondY);

    // The text of the last render (for tools and traces).
    const std::string& getRenderedText() const { return m_strText; }

 private:
    std::string m_strText;
};
