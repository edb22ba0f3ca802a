#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/CCImageMutable.h"

namespace {

std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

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
        CCImagePixelFormat format;
        std::vector<std::uint8_t> bytes;  // one pixel
        std::uint32_t colour;
        const char* what;
    };
    const Case cases[] = {
        {CCImagePixelFormat::RGBA8888, {1, 2, 3, 4}, rgba(1, 2, 3, 4), "bytes as stored"},
        {CCImagePixelFormat::RGB565, pixels16({0xFFFF}), rgba(248, 252, 248, 255), "all ones are shifted"},
        {CCImagePixelFormat::RGB565, pixels16({0xF800}), rgba(248, 0, 0, 255), "red bits"},
        {CCImagePixelFormat::RGB565, pixels16({0x07E0}), rgba(0, 252, 0, 255), "green bits"},
        {CCImagePixelFormat::A8, {0x80}, rgba(255, 255, 255, 0x80), "white with alpha"},
        {CCImagePixelFormat::RGBA4444, pixels16({0xF00F}), rgba(255, 0, 0, 255), "red and alpha nibbles"},
        {CCImagePixelFormat::RGBA4444, pixels16({0x1234}), rgba(17, 34, 51, 68), "nibbles repeated"},
        {CCImagePixelFormat::RGB5A1, pixels16({0xFFFF}), rgba(248, 248, 248, 255), "alpha bit set"},
        {CCImagePixelFormat::RGB5A1, pixels16({0x003E}), rgba(0, 0, 248, 0), "blue, alpha bit clear"},
        {CCImagePixelFormat::RGB888, {9, 9, 9}, 0, "not a readable format"},
    };
    for (const Case& c : cases) {
        CCImageMutable image(c.bytes, 1, 1);
        EXPECT_EQ(image.pixelAt(0, 0, c.format), c.colour) << c.what;
    }
}

TEST(ImagePixels, PointsAreCutToPixelsAndOutsideReadsTransparent) {
    // 3 × 2 picture, RGBA8888, each pixel's red byte is its index.
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t i = 0; i < 6; ++i) bytes.insert(bytes.end(), {i, 0, 0, 255});
    CCImageMutable image(bytes, 3, 2);
    struct Case {
        float x, y;
        std::uint32_t colour;
    };
    const float nan = std::nanf("");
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
    for (const Case& c : cases)
        EXPECT_EQ(image.pixelAt(c.x, c.y, CCImagePixelFormat::RGBA8888), c.colour) << c.x << "," << c.y;
}

TEST(ImagePixels, MissingOrShortDataReadsTransparent) {
    EXPECT_EQ(CCImageMutable().pixelAt(0, 0, CCImagePixelFormat::RGBA8888), 0u);
    // Claims 2 × 2 but holds one pixel: the later pixels are outside the bytes.
    CCImageMutable shortImage({1, 2, 3, 4}, 2, 2);
    EXPECT_EQ(shortImage.pixelAt(0, 0, CCImagePixelFormat::RGBA8888), rgba(1, 2, 3, 4));
    EXPECT_EQ(shortImage.pixelAt(1, 1, CCImagePixelFormat::RGBA8888), 0u);
    EXPECT_EQ(CCImageMutable::pixelAt(nullptr, 0, 4, 4, 1, 1, CCImagePixelFormat::A8), 0u);
}

}  // namespace
