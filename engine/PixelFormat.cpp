/*
 * Converts single pixels between RGBA8 bytes and the texture formats. unpackPixel widens a stored
 * pixel to a packed colour and packPixel narrows four RGBA8 bytes to the stored form, so the two
 * must agree on every bit position. The 16-bit formats go through readWord and writeWord, and
 * convertPixels runs packPixel over a whole buffer, spacing its output by bytesPerPixel.
 */
#include "engine/PixelFormat.h"

#include <cstring>

namespace engine {

namespace {

// Copies the bytes instead of casting the pointer, since p may be at an odd address. The word
// keeps the machine's own byte order, as in writeWord.
std::uint16_t readWord(const std::uint8_t* p) {
    std::uint16_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

void writeWord(std::uint8_t* p, std::uint16_t w) {
    std::memcpy(p, &w, sizeof w);
}

}  // namespace

std::size_t bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 4;
        case PixelFormat::RGB888:
            return 3;
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
            return 2;
        case PixelFormat::A8:
            return 1;
    }
    // Reached only by a value outside the enum.
    return 4;
}

std::uint32_t unpackPixel(PixelFormat format, const std::uint8_t* p) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return packColor(p[0], p[1], p[2], p[3]);
        case PixelFormat::RGB888:
            return packColor(p[0], p[1], p[2], 255);
        case PixelFormat::RGB565: {
            std::uint16_t w = readWord(p);
            return packColor(static_cast<std::uint8_t>(((w >> 11) & 0x1F) << 3),
                             static_cast<std::uint8_t>(((w >> 5) & 0x3F) << 2),
                             static_cast<std::uint8_t>((w & 0x1F) << 3), 255);
        }
        case PixelFormat::RGBA4444: {
            std::uint16_t w = readWord(p);
            // Multiplying by 17 repeats the nibble: 10 becomes 170 (0xAA), so 0 and 15 reach
            // exactly 0 and 255.
            return packColor(static_cast<std::uint8_t>(((w >> 12) & 0xF) * 17),
                             static_cast<std::uint8_t>(((w >> 8) & 0xF) * 17),
                             static_cast<std::uint8_t>(((w >> 4) & 0xF) * 17),
                             static_cast<std::uint8_t>((w & 0xF) * 17));
        }
        case PixelFormat::RGB5A1: {
            std::uint16_t w = readWord(p);
            return packColor(static_cast<std::uint8_t>(((w >> 11) & 0x1F) << 3),
                             static_cast<std::uint8_t>(((w >> 6) & 0x1F) << 3),
                             static_cast<std::uint8_t>(((w >> 1) & 0x1F) << 3), (w & 1) ? 255 : 0);
        }
        case PixelFormat::A8:
            return packColor(255, 255, 255, p[0]);
    }
    return 0;
}

void packPixel(PixelFormat format, const std::uint8_t* c, std::uint8_t* out) {
    switch (format) {
        case PixelFormat::RGBA8888:
            std::memcpy(out, c, 4);
            return;
        case PixelFormat::RGB888:
            std::memcpy(out, c, 3);
            return;
        case PixelFormat::RGB565:
            // Green keeps six bits, the others five: a green of 203 is stored as 50 and unpacks as
            // 200.
            writeWord(out,
                      static_cast<std::uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3)));
            return;
        case PixelFormat::RGBA4444:
            writeWord(out, static_cast<std::uint16_t>(((c[0] >> 4) << 12) | ((c[1] >> 4) << 8) |
                                                      ((c[2] >> 4) << 4) | (c[3] >> 4)));
            return;
        case PixelFormat::RGB5A1:
            // Alpha has one bit, so it is a threshold: 127 is stored as clear and 128 as opaque.
            writeWord(out, static_cast<std::uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 3) << 6) |
                                                      ((c[2] >> 3) << 1) | (c[3] >= 128 ? 1 : 0)));
            return;
        case PixelFormat::A8:
            out[0] = c[3];
            return;
    }
}

// rgba must hold count * 4 bytes. The output is tightly packed with no row padding, and a count of
// zero gives an empty vector.
std::vector<std::uint8_t> convertPixels(const std::uint8_t* rgba, std::size_t count, PixelFormat format) {
    std::size_t bpp = bytesPerPixel(format);
    std::vector<std::uint8_t> out(count * bpp);
    for (std::size_t i = 0; i < count; ++i) packPixel(format, rgba + i * 4, out.data() + i * bpp);
    return out;
}

}  // namespace engine
