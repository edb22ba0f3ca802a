#pragma once
// A text label drawn from a bitmap font (".fnt" description plus page pictures): one quad per
// character, laid out in lines (line feeds, and word wrap when a width is given), aligned left,
// centre or right within the width; an image offset (pixels) says where the font's glyphs
// start on its page pictures. Characters the
// font lacks are skipped; a font file that cannot be read leaves the label empty (no size).
// Colour tints the glyphs, opacity fades them. Sizes are points. GL thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/BMFontConfiguration.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/TextRasterizer.h"
#include "engine/Texture.h"

namespace engine {

class LabelBMFont : public Node {
 public:
    static LabelBMFont* create();
    // width 0: no wrapping, lines as wide as their text.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::Left,
                               const Vec2& imageOffset = Vec2());

    LabelBMFont();
    std::string className() const override { return "LabelBMFont"; }

    // False when the font file cannot be read (the label is then empty).
    virtual bool initWithString(const std::string& text, const std::string& fntFile, float width = 0,
                                TextHAlignment alignment = TextHAlignment::Left,
                                const Vec2& imageOffset = Vec2());

    virtual void setString(const std::string& text);
    const std::string& string() const { return text_; }
    // Switches to another font file (keeping the text); an unreadable file empties the label.
    void setFntFile(const std::string& fntFile);
    const std::string& fntFile() const { return fntFile_; }
    void setWidth(float width);
    float width() const { return width_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment alignment() const { return alignment_; }

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    // Glyph quads laid out (characters drawn).
    std::size_t glyphCount() const { return placed_.size(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
    ~LabelBMFont() override;

 private:
    struct Placed {
        Texture* texture;  // owned through pages_
        Rect texels;       // pixels of the page
        Vec2 origin;       // points, node space (lower-left of the quad)
        Size size;         // points
    };
    void layout();

    std::string text_;
    std::string fntFile_;
    float width_ = 0;
    TextHAlignment alignment_ = TextHAlignment::Left;
    Vec2 imageOffset_;
    BlendFunc blend_ = BlendFunc::normal();
    std::shared_ptr<const BMFontConfiguration> font_;
    std::vector<RefPtr<Texture>> pages_;
    std::vector<int> pageIds_;
    std::vector<Placed> placed_;
};

}  // namespace engine
