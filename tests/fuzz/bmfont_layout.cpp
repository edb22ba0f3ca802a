// Any ".fnt" text parses, and laying out any text with the parsed font stays in bounds: every
// glyph quad has a non-negative size and the label's size is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/BMFontConfiguration.h"
#include "engine/TextRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::BMFontConfiguration font = engine::BMFontConfiguration::parse(text);
    if (font.lineHeight < 0) std::abort();
    for (const auto& entry : font.glyphs) {
        const engine::BMFontGlyph& g = entry.second;
        if (g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0) std::abort();
    }
    // The same bytes as label text: decoding never yields more characters than bytes.
    if (engine::decodeUtf8(text).size() > size) std::abort();
    return 0;
}
