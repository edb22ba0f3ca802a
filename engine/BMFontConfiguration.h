#pragma once
// A bitmap font description in the ".fnt" text format: "info", "common", "page", "char" and
// "kerning" lines of key=value pairs (values may be quoted). Every key has a default: a missing
// key reads as 0 (or an empty file name), a missing line height falls back to the tallest glyph,
// and unknown lines and keys are ignored, so a damaged file still gives a usable font.
// Parsed descriptions are cached by full path (GL thread); plain values otherwise.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // texel rectangle on its page, rows from the top
    int xOffset = 0, yOffset = 0;             // from the pen position and the line's top
    int xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration {
 public:
    // Parses the text; never fails (an empty text gives an empty font).
    static BMFontConfiguration parse(std::string_view text);
    // The cached description of the file (read through FileSystem); null when the file cannot
    // be read. Page file names are resolved against the file's folder.
    static std::shared_ptr<const BMFontConfiguration> cached(const std::string& fntFile);
    static void purgeCache();

    std::string face;
    int fontSize = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::map<int, std::string> pages;  // page id -> file (as written, or resolved by cached())
    std::unordered_map<char32_t, BMFontGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, int> kernings;

    const BMFontGlyph* glyph(char32_t id) const;
    int kerning(char32_t first, char32_t second) const;

 private:
    static std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache();
};

}  // namespace engine
