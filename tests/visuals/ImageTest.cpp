/*
 * Checks the image codecs and the packed pixel formats by round trips: a picture made in memory is
 * encoded, decoded and compared, exactly for PNG and within a small error for JPEG. Most pictures
 * come from makeTestImage. Damaged, cut off or oversized input must return false and leave the
 * image empty. Tests that save or load files first point the shared FileSystem at their own
 * TempFolder, then give Image relative names and read or write the raw bytes through the folder's
 * full path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <zlib.h>

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/PixelFormat.h"
#include "visuals/VisualsTestSupport.h"

namespace {

using engine::Image;
using engine::PixelFormat;
using visuals_test::TempFolder;

// A small picture with distinct colours and partial alpha, so a codec that drops a channel,
// swaps rows or mixes up channels is caught.
void makeTestImage(Image& image, int width, int height) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
            // The ramps run from 0 to 255 across and down, so width and height must be at least 2
            // or this divides by zero. At width 17, column 8 gets 8 * 255 / 16 = 127.
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = static_cast<std::uint8_t>((x + y) % 2 ? 200 : 30);
            // The right part is translucent: at width 17, columns 0 to 7 have alpha 255 and the
            // other nine have 100.
            p[3] = static_cast<std::uint8_t>(x < width / 2 ? 255 : 100);
        }
    }
    EXPECT_TRUE(image.initWithRGBA(width, height, px));
}

std::string testPng(int width, int height) {
    Image image;
    makeTestImage(image, width, height);
    return *image.encodePNG();
}

TEST(Image, PngRoundTripKeepsEveryPixelAndAlpha) {
    Image original;
    // Unequal, odd sides make swapped dimensions or a wrong row length show up.
    makeTestImage(original, 17, 9);
    // Every packing: the default, no compression, the smallest, and the fast one screenshots use.
    const std::optional<std::string> encodings[] = {original.encodePNG(), original.encodePNG(0),
                                                    original.encodePNG(9), original.encodePNGFast()};
    for (const auto& bytes : encodings) {
        ASSERT_TRUE(bytes);
        EXPECT_EQ(Image::detectFormat(bytes->data(), bytes->size()), engine::ImageFormat::PNG);
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageData(bytes->data(), bytes->size()));
        EXPECT_EQ(decoded.width(), 17);
        EXPECT_EQ(decoded.height(), 9);
        EXPECT_TRUE(decoded.hasAlpha());
        EXPECT_EQ(decoded.pixels(), original.pixels());
        // Rows run from the top: the first row is green 0, the last green 255.
        EXPECT_EQ((decoded.colorAt(0, 0) >> 8) & 0xFF, 0u);
        // Row 8 is the last of nine, where green is 8 * 255 / 8 = 255; the shift by 8 picks out
        // the green byte.
        EXPECT_EQ((decoded.colorAt(0, 8) >> 8) & 0xFF, 255u);
    }
    // An image that was never filled has nothing to encode, so the result is an empty optional.
    EXPECT_FALSE(Image().encodePNGFast());
}

TEST(Image, JpegRoundTripIsCloseAndOpaque) {
    // Smooth content survives JPEG within a small error; alpha is dropped (RGB only).
    std::vector<std::uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &px[(y * 64 + x) * 4];
            // The ramps end at 63 * 4 = 252 and 31 * 8 = 248, so neither wraps round and breaks
            // the smoothness that the error bound relies on.
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = 128;
            p[3] = 60;
        }
    }
    Image original;
    ASSERT_TRUE(original.initWithRGBA(64, 32, px));
    auto bytes = original.encodeJPEG(95);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Image::detectFormat(bytes->data(), bytes->size()), engine::ImageFormat::JPEG);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(bytes->data(), bytes->size()));
    ASSERT_EQ(decoded.width(), 64);
    ASSERT_EQ(decoded.height(), 32);
    EXPECT_FALSE(decoded.hasAlpha());
    int worst = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(decoded.pixels()[i + c]) - int(px[i + c])));
        // Alpha went in as 60 and must come back as 255.
        ASSERT_EQ(decoded.pixels()[i + 3], 255);
    }
    EXPECT_LE(worst, 8);
}

TEST(Image, SaveToFileChoosesCodecByNameAndWritesBelowWritableRoot) {
    TempFolder folder;
    // The file system object is shared by the whole process, so each test that uses files sets its
    // own root before the first save or load.
    engine::FileSystem::instance().setWritableRoot(folder.path());
    Image original;
    makeTestImage(original, 8, 8);
    ASSERT_TRUE(original.saveToFile("ZQ/Image/avatar/a.png"));
    // The capital letters check that the extension is matched whatever its case. The test creates
    // none of the folders in the path itself.
    ASSERT_TRUE(original.saveToFile("ZQ/Image/avatar/b.JPG"));
    std::string png = TempFolder::readAll(folder.root() + "ZQ/Image/avatar/a.png");
    std::string jpg = TempFolder::readAll(folder.root() + "ZQ/Image/avatar/b.JPG");
    EXPECT_EQ(Image::detectFormat(png.data(), png.size()), engine::ImageFormat::PNG);
    EXPECT_EQ(Image::detectFormat(jpg.data(), jpg.size()), engine::ImageFormat::JPEG);
    Image back;
    EXPECT_TRUE(back.initWithImageFile("ZQ/Image/avatar/a.png"));
    EXPECT_EQ(back.pixels(), original.pixels());
    Image empty;
    EXPECT_FALSE(empty.saveToFile("ZQ/Image/avatar/empty.png"));
}

TEST(Image, BadInputGivesAnEmptyImageAndFalse) {
    TempFolder folder;
    engine::FileSystem::instance().setWritableRoot(folder.path());
    Image source;
    makeTestImage(source, 32, 32);
    std::string png = *source.encodePNG();
    std::string jpg = *source.encodeJPEG();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cases fail at different depths. The damaged body keeps 40 bytes, which covers the
    // signature (8) and the whole IHDR chunk (25), so the size can be read before the next chunk
    // turns out to be broken.
    const Case cases[] = {
        {"empty", ""},
        {"text", "<html>404 Not Found</html>"},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"png signature only", png.substr(0, 8)},
        {"truncated jpeg", jpg.substr(0, jpg.size() / 2)},
        {"jpeg signature only", jpg.substr(0, 3)},
        {"png with damaged body", png.substr(0, 40) + std::string(png.size() - 40, 'x')},
    };
    for (const Case& c : cases) {
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_TRUE(image.empty()) << c.what;
        // Reading a pixel of an empty image must give 0 and not touch memory.
        EXPECT_EQ(image.colorAt(0, 0), 0u) << c.what;
        // The same bytes go through the file route too; the one name is overwritten in each turn
        // and is used for the JPEG cases as well.
        TempFolder::writeAll(folder.root() + "bad.png", c.bytes);
        EXPECT_FALSE(image.initWithImageFile("bad.png")) << c.what;
        EXPECT_TRUE(image.empty()) << c.what;
    }
    Image missing;
    EXPECT_FALSE(missing.initWithImageFile("no/such/file.png"));
    EXPECT_FALSE(missing.initWithImageData(nullptr, 10));
}

TEST(Image, HeaderClaimingAHugePictureIsRefused) {
    // A well-formed header (correct checksum) for 100000 x 100000 pixels followed by a tiny
    // body: refused as damage rather than allocating 40 GB.
    std::string png = testPng(2, 2);
    // 0x000186A0 is 100000, written high byte first as PNG requires, once for the width and once
    // for the height.
    const unsigned char size[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
    // Width starts at byte 16, after the signature (8), the chunk length (4) and the chunk type
    // (4).
    std::memcpy(&png[16], size, 8);
    // The checksum has to match the new size, or the picture would be refused for a bad checksum
    // and the size check would go untested. It covers bytes 12 to 28, so it is stored at 29.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(&png[12]), 17);  // "IHDR" + 13 bytes
    const unsigned char crcBytes[4] = {static_cast<unsigned char>(crc >> 24),
                                       static_cast<unsigned char>(crc >> 16),
                                       static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    std::memcpy(&png[29], crcBytes, 4);
    Image image;
    EXPECT_FALSE(image.initWithImageData(png.data(), png.size()));
    EXPECT_TRUE(image.empty());
}

TEST(PixelFormat, NarrowChannelsWidenByShiftingAndNibblesRepeat) {
    struct Case {
        PixelFormat format;
        std::vector<std::uint8_t> bytes;
        std::uint32_t expected;
    };
    // Copies the word in the machine's own byte order, so the cases can be written as plain 16-bit
    // values.
    auto word = [](std::uint16_t w) {
        std::vector<std::uint8_t> b(2);
        std::memcpy(b.data(), &w, 2);
        return b;
    };
    // Five bits shift up by 3 (31 becomes 248) and six by 2 (63 becomes 252), so full narrow
    // channels stop short of 255. A nibble is multiplied by 17, which turns 0x1234 into 17, 34,
    // 51, 68. In RGB5A1 the lowest bit alone decides between alpha 0 and 255.
    const Case cases[] = {
        {PixelFormat::RGBA8888, {1, 2, 3, 4}, engine::packColor(1, 2, 3, 4)},
        {PixelFormat::RGB888, {10, 20, 30}, engine::packColor(10, 20, 30, 255)},
        {PixelFormat::RGB565, word(0xFFFF), engine::packColor(248, 252, 248, 255)},
        {PixelFormat::RGB565, word(0xF800), engine::packColor(248, 0, 0, 255)},
        {PixelFormat::RGBA4444, word(0xF00F), engine::packColor(255, 0, 0, 255)},
        {PixelFormat::RGBA4444, word(0x1234), engine::packColor(17, 34, 51, 68)},
        {PixelFormat::RGB5A1, word(0xFFFF), engine::packColor(248, 248, 248, 255)},
        {PixelFormat::RGB5A1, word(0xFFFE), engine::packColor(248, 248, 248, 0)},
        {PixelFormat::A8, {77}, engine::packColor(255, 255, 255, 77)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes.size(), engine::bytesPerPixel(c.format));
        EXPECT_EQ(engine::unpackPixel(c.format, c.bytes.data()), c.expected) << static_cast<int>(c.format);
    }
}

TEST(PixelFormat, ConversionRoundTripsWithinTheFormatsPrecision) {
    Image image;
    makeTestImage(image, 5, 5);
    for (PixelFormat f : {PixelFormat::RGBA8888, PixelFormat::RGB888, PixelFormat::RGB565,
                          PixelFormat::RGBA4444, PixelFormat::RGB5A1, PixelFormat::A8}) {
        std::vector<std::uint8_t> packed = image.convertedPixels(f);
        ASSERT_EQ(packed.size(), 25 * engine::bytesPerPixel(f));
        for (int i = 0; i < 25; ++i) {
            std::uint32_t back = engine::unpackPixel(f, packed.data() + i * engine::bytesPerPixel(f));
            const std::uint8_t* src = image.pixels().data() + i * 4;
            // 17 is one step of a 4-bit channel, the coarsest checked here; the 8-bit colour
            // formats must come back exactly.
            int tolerance = f == PixelFormat::RGBA8888 || f == PixelFormat::RGB888 ? 0 : 17;
            // A8 stores no colour and unpacks as white, so only its alpha can be compared.
            if (f != PixelFormat::A8) {
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(int((back >> (8 * c)) & 0xFF), int(src[c]), tolerance);
            }
            // RGB5A1 is left out because its single bit can turn alpha 100 only into 0 or 255,
            // both far outside the tolerance.
            bool hasAlpha = f == PixelFormat::RGBA8888 || f == PixelFormat::RGBA4444 || f == PixelFormat::A8;
            if (hasAlpha) {
                EXPECT_NEAR(int(back >> 24), int(src[3]), tolerance);
            }
        }
    }
}

}  // namespace
