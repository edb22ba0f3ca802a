/*
 * Lays out text in a bitmap font when something changes and draws the stored result. The setters
 * run layout, which wraps the text into lines, measures and aligns them, and fills placed_ with
 * the page area and target area of the glyphs to show; draw only replays that list. Layout works
 * in whole font pixels and divides by the content scale at the end, so sizes and origins come out
 * in node units.
 */
#include "engine/LabelBMFont.h"

#include <algorithm>

#include "engine/RenderScale.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

LabelBMFont::LabelBMFont() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}
LabelBMFont::~LabelBMFont() = default;

LabelBMFont* LabelBMFont::create() {
    return makeNode<LabelBMFont>();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    LabelBMFont* label = makeNode<LabelBMFont>();
    // The result is dropped on purpose of use: with a font that cannot be loaded the label still
    // comes back, with size zero, and keeps its text for a later setFntFile.
    if (label) label->initWithString(text, fntFile, width, alignment, imageOffset);
    return label;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    // The fields are set directly, not through the setters, so layout runs just once, inside
    // setFntFile.
    text_ = text;
    width_ = std::max(0.0f, width);
    alignment_ = alignment;
    imageOffset_ = imageOffset;
    setFntFile(fntFile);
    return font_ != nullptr;
}

void LabelBMFont::setString(const std::string& text) {
    text_ = text;
    layout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    font_ = BMFontConfiguration::cached(fntFile);
    pages_.clear();
    pageIds_.clear();
    if (font_) {
        for (const auto& page : font_->pages) {
            Texture* texture = TextureCache::instance().addImage(page.second);
            // pageIds_ and pages_ grow together and share an index. A page without a texture is
            // left out of both; its glyphs still take up space in layout but are not drawn.
            if (!texture) continue;
            pageIds_.push_back(page.first);
            pages_.emplace_back(texture);
        }
    }
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = std::max(0.0f, width);
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void LabelBMFont::layout() {
    placed_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const float scale = contentScaleFactor();
    const BMFontConfiguration& font = *font_;
    const std::u32string text = decodeUtf8(text_);
    const int widthPx = width_ > 0 ? static_cast<int>(width_ * scale) : 0;

    // Lines of code points, wrapped at spaces (or inside a word wider than the width).
    std::vector<std::u32string> lines(1);
    // Gives a line's width as the further of the pen and the rightmost glyph edge. A lone glyph
    // with xAdvance 10, xOffset 2 and width 12 leaves the pen at 10 but reaches 14, so the line is
    // 14 wide.
    auto advanceOf = [&](const std::u32string& line) {
        int pen = 0, right = 0;
        char32_t previous = 0;
        for (char32_t cp : line) {
            const BMFontGlyph* g = font.glyph(cp);
            if (!g) continue;
            pen += font.kerning(previous, cp);
            right = std::max(right, pen + std::max(g->xAdvance, g->xOffset + g->width));
            pen += g->xAdvance;
            previous = cp;
        }
        return std::max(right, pen);
    };
    for (char32_t cp : text) {
        if (cp == U'\n') {
            lines.emplace_back();
            continue;
        }
        std::u32string& line = lines.back();
        line.push_back(cp);
        // With a width of 50 and every character 10 wide, "ab cdef" overflows at e and splits into
        // "ab" and "cde", which f then joins. "abcdef" has no space, so f alone moves down. A
        // single glyph wider than the limit stays where it is.
        if (widthPx > 0 && cp != U' ' && line.size() > 1 && advanceOf(line) > widthPx) {
            std::size_t space = line.find_last_of(U' ');
            std::u32string rest;
            if (space != std::u32string::npos && space + 1 < line.size()) {
                rest = line.substr(space + 1);
                line.erase(space);
            } else {
                rest = std::u32string(1, cp);
                line.pop_back();
            }
            lines.push_back(rest);
        }
    }

    int contentWidth = widthPx;
    std::vector<int> lineWidths;
    for (const auto& line : lines) {
        lineWidths.push_back(advanceOf(line));
        if (widthPx == 0) contentWidth = std::max(contentWidth, lineWidths.back());
    }
    const int lineHeight = std::max(font.lineHeight, 0);
    const int contentHeight = lineHeight * static_cast<int>(lines.size());
    setContentSize(Size(contentWidth / scale, contentHeight / scale));

    for (std::size_t li = 0; li < lines.size(); ++li) {
        int pen = 0;
        if (alignment_ == TextHAlignment::Center) pen = (contentWidth - lineWidths[li]) / 2;
        if (alignment_ == TextHAlignment::Right) pen = contentWidth - lineWidths[li];
        const int lineTop = static_cast<int>(li) * lineHeight;
        char32_t previous = 0;
        for (char32_t cp : lines[li]) {
            const BMFontGlyph* g = font.glyph(cp);
            if (!g) continue;
            // Kerning, skipping and advancing must match advanceOf, or lines would be aligned by a
            // width they do not have.
            pen += font.kerning(previous, cp);
            previous = cp;
            Texture* texture = nullptr;
            for (std::size_t p = 0; p < pageIds_.size(); ++p) {
                if (pageIds_[p] == g->page) texture = pages_[p].get();
            }
            if (texture && g->width > 0 && g->height > 0) {
                Placed placed;
                placed.texture = texture;
                // The image offset moves where on the page the glyphs are taken from (a font
                // packed inside a larger picture), not where they are drawn.
                placed.texels =
                    Rect(static_cast<float>(g->x) + imageOffset_.x, static_cast<float>(g->y) + imageOffset_.y,
                         static_cast<float>(g->width), static_cast<float>(g->height));
                const float x = static_cast<float>(pen + g->xOffset);
                const float top = static_cast<float>(lineTop + g->yOffset);
                // Font offsets run down from the top, while node positions run up from the bottom.
                // With contentHeight 40, top 23 and glyph height 12, the bottom edge is at 5, or
                // 2.5 at scale 2.
                placed.origin = Vec2(x / scale, (contentHeight - top - g->height) / scale);
                placed.size = Size(g->width / scale, g->height / scale);
                placed_.push_back(placed);
            }
            pen += g->xAdvance;
        }
    }
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world) {
    // Colour, opacity and blending are read at each draw, so changing them needs no new layout.
    for (const Placed& p : placed_) {
        renderer.drawTextureAt(*p.texture, p.texels, p.origin, p.size, world, color(), opacity(), blend_);
    }
}

}  // namespace engine
