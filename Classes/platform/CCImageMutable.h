#pragma once
// A decoded picture whose pixels can be read one by one: touch targets accept a touch only where
// their picture is not transparent. It is the engine's image (decode it with initWithImageFile
// or initWithImageData) with pixel reads added; rows run from the top.
//
// A colour comes back as one 32-bit value whose bytes, from the least significant, are red,
// green, blue and alpha. Narrow formats are widened by shifting, not scaling (a 5-bit 31 reads
// as 248), except 4-bit channels, which repeat their nibble (15 reads as 255).
//
// GL thread, like the engine's image; one reader at a time.

#include <cstddef>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/PixelFormat.h"

class CCImageMutable : public engine::Image {
 public:
    CCImageMutable() = default;
    // An empty picture, autoreleased (GL thread).
    static CCImageMutable* create();

    // The pixel at point (in pixels from the top left; fractions cut) of the picture's bytes read
    // as format. 0 (transparent black) when the picture is empty, when x or y is negative or not
    // a number, when x is at least the width or y at least the height, when the bytes end before
    // that pixel, and for RGB888, which has no reading here.
    std::uint32_t pixelAt(const engine::Vec2& point, engine::PixelFormat format) const;

    // The same over bytes held elsewhere: width × height pixels of format, rows from the top.
    static std::uint32_t pixelAt(const std::uint8_t* data, std::size_t size, int width, int height,
                                 const engine::Vec2& point, engine::PixelFormat format);
};
