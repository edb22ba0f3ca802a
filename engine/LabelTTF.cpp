#include "engine/LabelTTF.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/RenderScale.h"
#include "engine/Texture.h"
#include "engine/Trace.h"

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

namespace {

bool fits(int width, int height) {
    return width <= Texture::kMaxSize && height <= Texture::kMaxSize;
}

// The longest start of text (cut between characters) whose picture fits the largest texture;
// text itself when it fits.
std::string fittingText(const std::string& text, float pixelSize, const TextBox& box) {
    TextRasterizer& rasterizer = TextRasterizer::instance();
    int width = 0;
    int height = 0;
    rasterizer.measure(text, pixelSize, box, width, height);
    if (fits(width, height)) return text;
    // Where each character starts: a cut never splits one.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    // starts[low] fits (no text at all does), starts[high] does not.
    std::size_t low = 0;
    std::size_t high = starts.size() - 1;
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        rasterizer.measure(text.substr(0, starts[middle]), pixelSize, box, width, height);
        (fits(width, height) ? low : high) = middle;
    }
    return text.substr(0, starts[low]);
}

// Each coverage byte becomes one premultiplied white pixel (c, c, c, c). Sixteen bytes at a time
// where the processor has the vector unpacks, one pixel word at a time otherwise: the same bytes.
void coverageToPixels(const std::uint8_t* coverage, std::size_t count, std::uint8_t* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + i));
        const __m128i pairsLow = _mm_unpacklo_epi8(c, c);
        const __m128i pairsHigh = _mm_unpackhi_epi8(c, c);
        __m128i* to = reinterpret_cast<__m128i*>(out + i * 4);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(pairsLow, pairsLow));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(pairsLow, pairsLow));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(pairsHigh, pairsHigh));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(pairsHigh, pairsHigh));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t pixel = 0x01010101u * coverage[i];
        std::memcpy(out + i * 4, &pixel, sizeof pixel);
    }
}

}  // namespace

void LabelTTF::updateTexture() {
    const float scale = contentScaleFactor();
    const float largest = static_cast<float>(Texture::kMaxSize);
    TextBox box;
    box.width = dimensions_.width > 0 ? std::min(dimensions_.width * scale, largest) : 0;
    box.height = dimensions_.height > 0 ? std::min(dimensions_.height * scale, largest) : 0;
    box.hAlign = hAlign_;
    box.vAlign = vAlign_;
    // Nothing a layout or a reply says can make a picture past the largest texture: the text is
    // cut to fit, and the cut is told.
    const std::string shown = fittingText(text_, fontSize_ * scale, box);
    if (shown.size() != text_.size()) {
        trace::emit("label_text_cut", {{"length", static_cast<std::int64_t>(text_.size())},
                                       {"kept", static_cast<std::int64_t>(shown.size())},
                                       {"largest", Texture::kMaxSize}});
    }
    // One coverage buffer for every label of the thread: its memory is reused, not fresh pages.
    thread_local RasterizedText raster;
    TextRasterizer::instance().render(shown, fontSize_ * scale, box, raster);
    lines_ = raster.lineCount;
    if (raster.width <= 0 || raster.height <= 0) {
        setTexture(nullptr);
        setTextureRect(Rect(0, 0, raster.width / scale, raster.height / scale));
        return;
    }
    std::vector<std::uint8_t> pixels(raster.coverage.size() * 4);
    coverageToPixels(raster.coverage.data(), raster.coverage.size(), pixels.data());
    auto* texture = new Texture();
    texture->initWithPremultipliedPixels(raster.width, raster.height, std::move(pixels));
    setTexture(texture);
    texture->release();
    setTextureRect(Rect(Vec2(), texture->contentSize()));
}

}  // namespace engine
