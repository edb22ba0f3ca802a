/*
 * Turns a UTF-8 string into lines of cached glyphs and paints them into a coverage bitmap.
 * Measuring and rendering share layoutLocked(), which selects the size, trims the cache and breaks
 * the text into lines; render() then goes on to paint. The private helpers take no lock and expect
 * the caller to hold mutex_. The face, its current size and the glyph cache are shared state, so a
 * size must be selected before glyph() is called. Values ending in 26 count 1/64 pixels until
 * ceil26() rounds them up.
 */
#include "engine/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#ifndef ZQ_FONT_FILE
#define ZQ_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {

namespace {

// Sizes beyond this are treated as this: a size read from a layout can be anything, and a
// glyph bitmap of thousands of pixels per side is never what a screen wants.
constexpr float kMaxPixelSize = 512.0f;
// The glyph cache is emptied when it grows past this many entries.
constexpr std::size_t kMaxCachedGlyphs = 8192;

int to26(float value) {
    return static_cast<int>(std::lround(value * 64.0f));
}
// Rounds up to whole pixels: 64 gives 1, 65 gives (65 + 63) >> 6 = 2.
int ceil26(int value26) {
    return (value26 + 63) >> 6;
}

FT_Library asLibrary(void* p) {
    return static_cast<FT_Library>(p);
}
FT_Face asFace(void* p) {
    return static_cast<FT_Face>(p);
}

}  // namespace

std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0;
        std::size_t extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (std::size_t k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the bad lead byte, so what follows is read afresh: E2 82 41 gives U+FFFD,
            // U+FFFD, 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::size_t utf8Length(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) {
        // On malformed input this can differ from decodeUtf8(): a lone continuation byte counts as
        // nothing here but gives one U+FFFD there.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

TextRasterizer& TextRasterizer::instance() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

std::string TextRasterizer::fontFile() {
    return ZQ_FONT_FILE;
}

TextRasterizer::TextRasterizer() = default;

TextRasterizer::~TextRasterizer() {
    // The face belongs to the library, so it goes first.
    if (face_) FT_Done_Face(asFace(face_));
    if (library_) FT_Done_FreeType(asLibrary(library_));
}

bool TextRasterizer::load() {
    if (tried_) return face_ != nullptr;
    // Set before the attempt, so a failure is remembered and the font is not opened again on each
    // call.
    tried_ = true;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile().c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    library_ = library;
    face_ = face;
    return true;
}

bool TextRasterizer::available() {
    std::lock_guard<std::mutex> lock(mutex_);
    return load();
}

bool TextRasterizer::selectSize(float pixelSize, Metrics& metrics) {
    // Written as a negated test so that NaN is refused too.
    if (!(pixelSize > 0.0f) || !load()) return false;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    int size26 = to26(pixelSize);
    if (size26 <= 0) return false;
    FT_Face face = asFace(face_);
    if (size26 != currentSize26_) {
        // At 72 dpi one point is one pixel, so size26 is a pixel size; a width of 0 means the same
        // as the height.
        if (FT_Set_Char_Size(face, 0, size26, 72, 72) != 0) return false;
        currentSize26_ = size26;
    }
    metrics.ascender = ceil26(static_cast<int>(face->size->metrics.ascender));
    metrics.lineHeight = ceil26(static_cast<int>(face->size->metrics.height));
    if (metrics.lineHeight <= 0) metrics.lineHeight = 1;
    return true;
}

const TextRasterizer::Glyph* TextRasterizer::glyph(float pixelSize, char32_t codepoint) {
    // The key comes from currentSize26_, not pixelSize, so selectSize() must have succeeded first.
    // A size of 20 pixels is 1280, so 'A' has the key (1280 << 32) | 0x41.
    std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(currentSize26_)) << 32) | codepoint;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return &found->second;
    (void)pixelSize;
    FT_Face face = asFace(face_);
    Glyph g;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // When loading fails, an empty glyph with no advance is cached, so it is not tried again until
    // the cache is cleared.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face->glyph;
        g.advance26 = static_cast<int>(slot->advance.x);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer) {
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.bitmap.resize(static_cast<std::size_t>(g.width) * g.height);
            for (int y = 0; y < g.height; ++y) {
                // FreeType rows are pitch bytes apart, which can exceed the width; the copy is
                // packed tight.
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                std::copy(row, row + g.width, g.bitmap.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
            }
        }
    }
    // Pointers to unordered_map elements survive rehashing, so lines may keep them while more
    // glyphs are added.
    return &glyphs_.emplace(key, std::move(g)).first->second;
}

// Greedy wrap in one pass: a glyph that would overflow sends the word after the last space to a
// new line, or splits the word where the line has no space. A box width of 0 gives a limit26 of 0,
// which turns wrapping off. The result has at least one line, and a final line feed adds an empty
// one.
std::vector<TextRasterizer::Line> TextRasterizer::layout(const std::string& utf8, float pixelSize,
                                                         float boxWidth) {
    std::vector<Line> lines;
    std::u32string text = decodeUtf8(utf8);
    const int limit26 = boxWidth > 0.0f ? to26(boxWidth) : 0;
    Line line;
    // Position in line.glyphs just after the last space, and the width before that space.
    std::size_t breakAt = 0;
    int widthBeforeBreak = 0;
    bool haveBreak = false;
    const Glyph* space = glyph(pixelSize, U' ');
    auto finish = [&]() {
        lines.push_back(std::move(line));
        line = Line{};
        haveBreak = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        if (cp == U'\n') {
            finish();
            continue;
        }
        if (cp == U'\t') cp = U' ';
        const Glyph* g = cp == U' ' ? space : glyph(pixelSize, cp);
        bool isSpace = cp == U' ';
        if (limit26 > 0 && !isSpace && !line.glyphs.empty() && line.width26 + g->advance26 > limit26) {
            if (haveBreak) {
                // Move the word after the last space to a new line, dropping the space.
                Line next;
                for (std::size_t k = breakAt; k < line.glyphs.size(); ++k) {
                    next.glyphs.push_back(line.glyphs[k]);
                    next.width26 += line.glyphs[k]->advance26;
                }
                // With 10-pixel glyphs and a 50-pixel box, "ab cde" overflows at 'e': breakAt is
                // 3, so "ab" stays with width 20 and "cd" moves on to meet the 'e'.
                line.glyphs.resize(breakAt - 1);
                line.width26 = widthBeforeBreak;
                finish();
                line = std::move(next);
                if (!line.glyphs.empty() && line.width26 + g->advance26 > limit26) finish();
            } else {
                // One word wider than the box: break it between characters.
                finish();
            }
        }
        if (isSpace && limit26 > 0 && line.glyphs.empty() && !lines.empty())
            continue;  // no leading space after a wrap
        if (isSpace) {
            widthBeforeBreak = line.width26;
            breakAt = line.glyphs.size() + 1;
            haveBreak = true;
        }
        line.glyphs.push_back(g);
        line.width26 += g->advance26;
    }
    lines.push_back(std::move(line));
    return lines;
}

void TextRasterizer::layoutLocked(const std::string& utf8, float pixelSize, const TextBox& box,
                                  std::vector<Line>& lines, Metrics& metrics, int& width, int& height) {
    const int boxW = box.width > 0.0f ? static_cast<int>(std::ceil(box.width)) : 0;
    const int boxH = box.height > 0.0f ? static_cast<int>(std::ceil(box.height)) : 0;
    lines.clear();
    width = boxW;
    height = boxH;
    if (!selectSize(pixelSize, metrics)) return;
    // Lines hold pointers into the cache, so it may be emptied only here, before layout() collects
    // any.
    if (glyphs_.size() > kMaxCachedGlyphs) glyphs_.clear();
    lines = layout(utf8, pixelSize, box.width);
    // layout() gives one empty line for empty text; dropping it makes a free height 0 and not one
    // line.
    if (utf8.empty()) lines.clear();
    int natural = 0;
    for (const Line& l : lines) natural = std::max(natural, ceil26(l.width26));
    if (boxW == 0) width = natural;
    if (boxH == 0) height = static_cast<int>(lines.size()) * metrics.lineHeight;
}

void TextRasterizer::measure(const std::string& utf8, float pixelSize, const TextBox& box, int& width,
                             int& height) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Line> lines;
    Metrics metrics;
    layoutLocked(utf8, pixelSize, box, lines, metrics, width, height);
}

int TextRasterizer::lineHeight(float pixelSize) {
    std::lock_guard<std::mutex> lock(mutex_);
    Metrics metrics;
    return selectSize(pixelSize, metrics) ? metrics.lineHeight : 0;
}

RasterizedText TextRasterizer::render(const std::string& utf8, float pixelSize, const TextBox& box) {
    RasterizedText out;
    // No lock here: the overload takes it, and one thread cannot lock mutex_ twice.
    render(utf8, pixelSize, box, out);
    return out;
}

void TextRasterizer::render(const std::string& utf8, float pixelSize, const TextBox& box, RasterizedText& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Line> lines;
    Metrics metrics;
    layoutLocked(utf8, pixelSize, box, lines, metrics, out.width, out.height);
    out.lineCount = static_cast<int>(lines.size());
    if (out.width <= 0 || out.height <= 0) {
        out.width = std::max(out.width, 0);
        out.height = std::max(out.height, 0);
        out.coverage.clear();
        return;
    }
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const int textHeight = static_cast<int>(lines.size()) * metrics.lineHeight;
    int top = 0;
    // top goes negative when the text is taller than the box: 60 pixels in 40 gives -10 centred or
    // -20 at the bottom, and the clipping below cuts the excess.
    if (box.vAlign == TextVAlignment::Center) top = (out.height - textHeight) / 2;
    if (box.vAlign == TextVAlignment::Bottom) top = out.height - textHeight;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const int lineWidth = ceil26(line.width26);
        int x0 = 0;
        if (box.hAlign == TextHAlignment::Center) x0 = (out.width - lineWidth) / 2;
        if (box.hAlign == TextHAlignment::Right) x0 = out.width - lineWidth;
        const int baseline = top + static_cast<int>(li) * metrics.lineHeight + metrics.ascender;
        int pen26 = x0 * 64;
        for (const Glyph* g : line.glyphs) {
            const int gx = ceil26(pen26) + g->left;
            const int gy = baseline - g->top;
            // The pen moves before the clipping test, so glyphs outside the picture still take up
            // their space.
            pen26 += g->advance26;
            // The part of the glyph inside the picture, decided once; then whole rows.
            const int xBegin = std::max(0, -gx);
            // For gx -3, a glyph 10 wide and a picture 5 wide, xBegin is 3 and xEnd is 8, so
            // columns 0 to 4 are filled.
            const int xEnd = std::min(g->width, out.width - gx);
            const int yBegin = std::max(0, -gy);
            const int yEnd = std::min(g->height, out.height - gy);
            // A reversed column range would make span wrap round to a huge value; an empty row
            // range just skips the loop.
            if (xBegin >= xEnd) continue;
            const std::size_t span = static_cast<std::size_t>(xEnd - xBegin);
            for (int y = yBegin; y < yEnd; ++y) {
                const std::uint8_t* src = g->bitmap.data() + static_cast<std::size_t>(y) * g->width + xBegin;
                std::uint8_t* dst =
                    out.coverage.data() + static_cast<std::size_t>(gy + y) * out.width + (gx + xBegin);
                // Taking the larger value keeps a neighbour's ink where glyph boxes overlap.
                for (std::size_t x = 0; x < span; ++x) dst[x] = std::max(dst[x], src[x]);
            }
        }
    }
}

}  // namespace engine
