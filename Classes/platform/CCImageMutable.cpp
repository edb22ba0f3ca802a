#include "platform/CCImageMutable.h"

#include <cstring>

namespace {

std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

std::size_t pixelSize(CCImagePixelFormat format) {
    switch (format) {
        case CCImagePixelFormat::RGBA8888:
            return 4;
        case CCImagePixelFormat::RGB565:
        case CCImagePixelFormat::RGBA4444:
        case CCImagePixelFormat::RGB5A1:
            return 2;
        case CCImagePixelFormat::A8:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::uint32_t CCImageMutable::pixelAt(float x, float y, CCImagePixelFormat format) const {
    return pixelAt(pixels_.data(), pixels_.size(), width_, height_, x, y, format);
}

std::uint32_t CCImageMutable::pixelAt(const std::uint8_t* data, std::size_t size, std::uint16_t width,
                                      std::uint16_t height, float x, float y, CCImagePixelFormat format) {
    // Written so that a NaN fails too.
    if (!data || !(x >= 0) || !(y >= 0) || !(x < width) || !(y < height)) return 0;
    std::size_t bytes = pixelSize(format);
    if (bytes == 0) return 0;
    std::size_t index = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    if (index >= size / bytes) return 0;
    const std::uint8_t* p = data + index * bytes;
    std::uint16_t v = 0;
    if (bytes == 2) std::memcpy(&v, p, 2);
    switch (format) {
        case CCImagePixelFormat::RGBA8888:
            return rgba(p[0], p[1], p[2], p[3]);
        case CCImagePixelFormat::RGB565:
            return rgba(((v >> 11) & 0x1F) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3, 255);
        case CCImagePixelFormat::A8:
            return rgba(255, 255, 255, p[0]);
        case CCImagePixelFormat::RGBA4444:
            return rgba(((v >> 12) & 0xF) * 17, ((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17, (v & 0xF) * 17);
        case CCImagePixelFormat::RGB5A1:
            return rgba(((v >> 11) & 0x1F) << 3, ((v >> 6) & 0x1F) << 3, ((v >> 1) & 0x1F) << 3,
                        (v & 1) ? 255 : 0);
        default:
            return 0;
    }
}
