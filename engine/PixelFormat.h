#pragma once
// Texture pixel formats and the conversions between them and RGBA8. A packed colour is one
// 32-bit value whose bytes, from the least significant, are red, green, blue and alpha. Plain
// functions; safe from any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class PixelFormat {
    RGBA8888,  // 4 bytes: red, green, blue, alpha
    RGB888,    // 3 bytes: red, green, blue
    RGB565,    // 2 bytes (native 16-bit word): red in the 5 high bits, green 6, blue 5
    RGBA4444,  // 2 bytes (native 16-bit word): red in the high nibble, then green, blue, alpha
    RGB5A1,    // 2 bytes (native 16-bit word): red, green, blue 5 bits each, alpha in the low bit
    A8,        // 1 byte: alpha
};

// Bytes one pixel of the format takes.
std::size_t bytesPerPixel(PixelFormat format);

// Packs red, green, blue and alpha into one 32-bit colour (red in the lowest byte).
constexpr std::uint32_t packColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16) | (std::uint32_t{a} << 24);
}

// Reads one pixel of the format at pixel (bytesPerPixel(format) bytes) as a packed colour.
// Narrow channels are widened by shifting, not scaling (5 bits of ones give 248), except the
// 4-bit channels, which repeat their nibble (15 gives 255). Formats without colour read as
// white; formats without alpha read as opaque.
std::uint32_t unpackPixel(PixelFormat format, const std::uint8_t* pixel);

// Writes the RGBA8 pixel rgba in the format to out (bytesPerPixel(format) bytes), dropping the
// low bits of narrow channels.
void packPixel(PixelFormat format, const std::uint8_t* rgba, std::uint8_t* out);

// Converts count RGBA8 pixels to the format.
std::vector<std::uint8_t> convertPixels(const std::uint8_t* rgba, std::size_t count, PixelFormat format);

}  // namespace engine
