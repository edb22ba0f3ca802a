#pragma once
// A decoded picture whose pixels can be read one by one: touch targets accept a touch only where
// their picture is not transparent. Rows run from the top; width and height are 16-bit.
//
// A colour comes back as one 32-bit value whose bytes, from the least significant, are red,
// green, blue and alpha. Narrow formats are widened by shifting, not scaling (a 5-bit 31 reads
// as 248), except 4-bit channels, which repeat their nibble (15 reads as 255).
//
// Not thread-safe; one reader at a time. Holds its own copy of the pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

// How the bytes of a picture hold its pixels. 16-bit pixels are stored in the machine's byte
// order, red (or the first channel) in the highest bits.
enum class CCImagePixelFormat {
    RGBA8888,  // 4 bytes: red, green, blue, alpha
    RGB888,    // 3 bytes (not readable by pixelAt)
    RGB565,    // 16 bits: 5 red, 6 green, 5 blue
    A8,        // 1 byte: alpha; the colour is white
    RGBA4444,  // 16 bits: 4 each, red highest
    RGB5A1,    // 16 bits: 5 red, 5 green, 5 blue, then 1 alpha bit (lowest)
};

class CCImageMutable {
 public:
    CCImageMutable() = default;
    CCImageMutable(std::vector<std::uint8_t> pixels, std::uint16_t width, std::uint16_t height)
        : pixels_(std::move(pixels)), width_(width), height_(height) {}

    std::uint16_t getWidth() const { return width_; }
    std::uint16_t getHeight() const { return height_; }
    const std::vector<std::uint8_t>& getData() const { return pixels_; }

    // The pixel at (x, y) in pixels from the top left, fractions cut, read as format. 0
    // (transparent black) when there are no pixels, when x or y is negative or not a number,
    // when x is at least the width or y at least the height, when the bytes end before that
    // pixel, and for a format it cannot read.
    std::uint32_t pixelAt(float x, float y, CCImagePixelFormat format) const;

    // The same over bytes held elsewhere.
    static std::uint32_t pixelAt(const std::uint8_t* data, std::size_t size, std::uint16_t width,
                                 std::uint16_t height, float x, float y, CCImagePixelFormat format);

 private:
    std::vector<std::uint8_t> pixels_;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
};
