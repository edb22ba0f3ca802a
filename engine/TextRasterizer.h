#pragma once
// Renders UTF-8 text into an 8-bit coverage bitmap with FreeType, from one pinned font file
// (ZQ_FONT_FILE, DejaVu Sans), whatever font name a caller asks for: the platform's fonts are
// not here, and one pinned file makes every text size the same on every machine and run.
// Lays text out in lines (explicit line feeds; word wrap inside a box width), aligns it
// horizontally and vertically inside the box. Safe from any thread (one lock around FreeType).

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextBox {
    // 0 (or less) means free: the width follows the longest line, no wrapping; the height
    // follows the number of lines.
    float width = 0;
    float height = 0;
    TextHAlignment hAlign = TextHAlignment::Center;
    TextVAlignment vAlign = TextVAlignment::Top;
};

struct RasterizedText {
    int width = 0;                       // pixels
    int height = 0;                      // pixels
    std::vector<std::uint8_t> coverage;  // width x height, rows from the top, 0 = empty
    int lineCount = 0;
};

class TextRasterizer {
 public:
    static TextRasterizer& instance();

    // The pinned font file (ZQ_FONT_FILE unless replaced).
    static std::string fontFile();
    // False when the font file cannot be opened; every render then gives blank pixels of the
    // box size (or nothing), so labels keep their layout without a font.
    bool available();

    // Lays out and renders text at pixelSize (a size of 0 or less renders nothing: 0 x 0, or
    // blank pixels of the box). Box sizes are pixels.
    RasterizedText render(const std::string& utf8, float pixelSize, const TextBox& box);
    // The same into out, reusing the memory of out.coverage (a caller rendering one text after
    // another keeps one buffer).
    void render(const std::string& utf8, float pixelSize, const TextBox& box, RasterizedText& out);
    // The size render() would produce, without drawing.
    void measure(const std::string& utf8, float pixelSize, const TextBox& box, int& width, int& height);
    // Height of one line at pixelSize.
    int lineHeight(float pixelSize);

    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

 private:
    TextRasterizer();
    ~TextRasterizer();

    struct Glyph {
        int advance26 = 0;  // 26.6 fixed point
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<std::uint8_t> bitmap;
    };
    struct Line {
        std::vector<const Glyph*> glyphs;
        int width26 = 0;
    };
    struct Metrics {
        int ascender = 0;
        int lineHeight = 0;
    };

    bool load();
    bool selectSize(float pixelSize, Metrics& metrics);
    const Glyph* glyph(float pixelSize, char32_t codepoint);
    std::vector<Line> layout(const std::string& utf8, float pixelSize, float boxWidth);
    void layoutLocked(const std::string& utf8, float pixelSize, const TextBox& box, std::vector<Line>& lines,
                      Metrics& metrics, int& width, int& height);

    std::mutex mutex_;
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    bool tried_ = false;
    int currentSize26_ = -1;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(const std::string& utf8);
// Number of UTF-8 characters (lead bytes) in text.
std::size_t utf8Length(const std::string& utf8);

}  // namespace engine
