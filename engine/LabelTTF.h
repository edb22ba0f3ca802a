#pragma once
// A text label rendered with FreeType from the pinned font (see TextRasterizer): one line at its
// natural size, or wrapped inside a box of given dimensions with horizontal and vertical
// alignment. Whatever font name is asked for, the pinned font draws it, so sizes are the same on
// every run. The label is a sprite of its rendered text: colour tints it, opacity fades it.
// Sizes are points (the texture is rendered at points times the content scale factor).
//
// A font size of 0 or less, or empty text, gives an empty picture (no size unless a box is
// given); a box width of 0 means no box horizontally (no wrapping), a box height of 0 lets the
// height follow the text. GL thread.

#include <string>

#include "engine/Sprite.h"
#include "engine/TextRasterizer.h"

namespace engine {

class LabelTTF : public Sprite {
 public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign,
                            TextVAlignment vAlign = TextVAlignment::Top);

    LabelTTF();
    std::string className() const override { return "LabelTTF"; }

    // Initialise (or re-initialise) with a text on one line. False when no font can be loaded.
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize);
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions, TextHAlignment hAlign,
                                TextVAlignment vAlign = TextVAlignment::Top);

    virtual void setString(const std::string& text);
    const std::string& string() const { return text_; }

    void setFontName(const std::string& name) { fontName_ = name; }
    const std::string& fontName() const { return fontName_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& dimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment align);
    TextHAlignment horizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment align);
    TextVAlignment verticalAlignment() const { return vAlign_; }

    // Lines the text took at the last render.
    int lineCount() const { return lines_; }

 protected:
    ~LabelTTF() override;
    // Renders the text into a fresh texture and shows it.
    void updateTexture();

 private:
    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Center;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    int lines_ = 0;
};

}  // namespace engine
