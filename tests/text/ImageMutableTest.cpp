/*
 * Checks how single pixels are read as 32-bit colours, with red in the lowest byte and alpha in
 * the highest. The static pixelAt works on raw bytes with a given size and format, while the
 * member reads the picture held by the image, loaded from RGBA bytes or from PNG data. The tests
 * go from the bit layout of the formats to points at and beyond the edges, buffers that are too
 * short, and a picture encoded and decoded again. Where there is no pixel to read, the answer is
 * 0, which is fully transparent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Image.h"
#include "platform/CCImageMutable.h"

namespace {

using engine::PixelFormat;

// Arguments have to stay within 0 to 255, or they spill into the next channel. rgba(1, 2, 3, 4) is
// 0x04030201.
std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Stores the values in the byte order of the machine, two bytes each; memcpy does so without
// needing an aligned target.
std::vector<std::uint8_t> pixels16(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes(values.size() * 2);
    std::size_t at = 0;
    for (std::uint16_t v : values) {
        std::memcpy(&bytes[at], &v, 2);
        at += 2;
    }
    return bytes;
}

TEST(ImagePixels, EachFormatWidensItsChannels) {
    struct Case {
        PixelFormat format;
        std::vector<std::uint8_t> bytes;  // one pixel
        std::uint32_t colour;
        const char* what;
    };
    // Five and six bit channels are shifted up with the low bits left at zero: 31 << 3 is 248 and
    // 63 << 2 is 252, not 255. Four bit channels are repeated instead, so 0x1 becomes 0x11, which
    // is 17. In RGB5A1 alpha is the lowest bit, so 0x003E is blue 31 without alpha.
    const Case cases[] = {
        {PixelFormat::RGBA8888, {1, 2, 3, 4}, rgba(1, 2, 3, 4), "bytes as stored"},
        {PixelFormat::RGB565, pixels16({0xFFFF}), rgba(248, 252, 248, 255), "all ones are shifted"},
        {PixelFormat::RGB565, pixels16({0xF800}), rgba(248, 0, 0, 255), "red bits"},
        {PixelFormat::RGB565, pixels16({0x07E0}), rgba(0, 252, 0, 255), "green bits"},
        {PixelFormat::A8, {0x80}, rgba(255, 255, 255, 0x80), "white with alpha"},
        {PixelFormat::RGBA4444, pixels16({0xF00F}), rgba(255, 0, 0, 255), "red and alpha nibbles"},
        {PixelFormat::RGBA4444, pixels16({0x1234}), rgba(17, 34, 51, 68), "nibbles repeated"},
        {PixelFormat::RGB5A1, pixels16({0xFFFF}), rgba(248, 248, 248, 255), "alpha bit set"},
        {PixelFormat::RGB5A1, pixels16({0x003E}), rgba(0, 0, 248, 0), "blue, alpha bit clear"},
        {PixelFormat::RGB888, {9, 9, 9}, 0, "not a readable format"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCImageMutable::pixelAt(c.bytes.data(), c.bytes.size(), 1, 1, {0, 0}, c.format), c.colour)
            << c.what;
    }
}

TEST(ImagePixels, PointsAreCutToPixelsAndOutsideReadsTransparent) {
    // 3 × 2 picture; each pixel's red byte is its index.
    std::vector<std::uint8_t> bytes(6 * 4, 0);
    // Alpha is set to 255 so that pixel 0, whose red is 0 as well, differs from the 0 of an
    // outside point.
    for (std::uint8_t i = 0; i < 6; ++i) {
        bytes[i * 4] = i;
        bytes[i * 4 + 3] = 255;
    }
    CCImageMutable image;
    ASSERT_TRUE(image.initWithRGBA(3, 2, bytes));
    struct Case {
        float x, y;
        std::uint32_t colour;
    };
    const float nan = std::nanf("");
    // The point (2.9, 1.9) is cut to column 2 of row 1, index 1 * 3 + 2 = 5. Cutting -0.5 would
    // give row 0, so the sign has to be tested before the cut.
    const Case cases[] = {
        {0, 0, rgba(0, 0, 0, 255)},
        {2, 0, rgba(2, 0, 0, 255)},
        {2.9f, 1.9f, rgba(5, 0, 0, 255)},
        {0, 1, rgba(3, 0, 0, 255)},
        {3, 0, 0},
        {0, 2, 0},
        {-1, 0, 0},
        {0, -0.5f, 0},
        {nan, 0, 0},
        {1e9f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.pixelAt({c.x, c.y}, PixelFormat::RGBA8888), c.colour) << c.x << "," << c.y;
    }
}

TEST(ImagePixels, MissingOrShortDataReadsTransparent) {
    EXPECT_EQ(CCImageMutable().pixelAt({0, 0}, PixelFormat::RGBA8888), 0u);
    // Claims 2 × 2 but holds one pixel: the later pixels are outside the bytes.
    const std::uint8_t one[] = {1, 2, 3, 4};
    EXPECT_EQ(CCImageMutable::pixelAt(one, sizeof one, 2, 2, {0, 0}, PixelFormat::RGBA8888),
              rgba(1, 2, 3, 4));
    // Pixel (1, 1) has index 3 and would need bytes 12 to 15 of a four byte buffer.
    EXPECT_EQ(CCImageMutable::pixelAt(one, sizeof one, 2, 2, {1, 1}, PixelFormat::RGBA8888), 0u);
    EXPECT_EQ(CCImageMutable::pixelAt(nullptr, 0, 4, 4, {1, 1}, PixelFormat::A8), 0u);
}

TEST(ImagePixels, DecodedPictureAnswersAlphaUnderThePoint) {
    // A 2 × 1 picture, opaque left and transparent right, through PNG and back.
    engine::Image source;
    ASSERT_TRUE(source.initWithRGBA(2, 1, {10, 20, 30, 255, 0, 0, 0, 0}));
    auto png = source.encodePNG();
    ASSERT_TRUE(png);
    CCImageMutable image;
    ASSERT_TRUE(image.initWithImageData(png->data(), png->size()));
    // The shift leaves alpha alone, so the colour under a transparent pixel is not part of the
    // check.
    EXPECT_EQ(image.pixelAt({0.5f, 0}, PixelFormat::RGBA8888) >> 24, 255u);
    EXPECT_EQ(image.pixelAt({1.5f, 0}, PixelFormat::RGBA8888) >> 24, 0u);
}

}  // namespace
