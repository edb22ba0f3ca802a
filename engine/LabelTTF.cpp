#include "engine/LabelTTF.h"

#include <cstdint>
#include <cstring>

#include "engine/RenderScale.h"

namespace engine {

LabelTTF::LabelTTF() = default;
LabelTTF::~LabelTTF() = default;

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    LabelTTF* label = makeNode<LabelTTF>();
    if (label) label->initWithString(text, fontName, fontSize);
    return label;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    LabelTTF* label = makeNode<LabelTTF>();
    if (label) label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign);
    return label;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!TextRasterizer::instance().available()) return false;
    resetLook();
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_ && texture()) return;
    text_ = text;
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    fontSize_ = size;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment align) {
    hAlign_ = align;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment align) {
    vAlign_ = align;
    updateTexture();
}

void LabelTTF::updateTexture() {
    const float scale = contentScaleFactor();
    TextBox box;
    box.width = dimensions_.width > 0 ? dimensions_.width * scale : 0;
    box.height = dimensions_.height > 0 ? dimensions_.height * scale : 0;
    box.hAlign = hAlign_;
    box.vAlign = vAlign_;
    // One coverage buffer for every label of the thread: its memory is reused, not fresh pages.
    thread_local RasterizedText raster;
    TextRasterizer::instance().render(text_, fontSize_ * scale, box, raster);
    lines_ = raster.lineCount;
    if (raster.width <= 0 || raster.height <= 0) {
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, raster.width / scale, raster.height / scale));
        return;
    }
    // Each coverage byte becomes one premultiplied white pixel (c, c, c, c), written as a whole word.
    std::vector<std::uint8_t> pixels(raster.coverage.size() * 4);
    std::uint8_t* out = pixels.data();
    for (const std::uint8_t c : raster.coverage) {
        const std::uint32_t pixel = 0x01010101u * c;
        std::memcpy(out, &pixel, sizeof pixel);
        out += sizeof pixel;
    }
    auto* texture = new Texture();
    texture->initWithPremultipliedPixels(raster.width, raster.height, std::move(pixels));
    setTexture(texture);
    texture->release();
    setTextureRect(Rect(Vec2(), texture->contentSize()));
}

}  // namespace engine
