/*
 * Reads single pixels out of decoded picture bytes: the member form passes the picture's own
 * buffer and measures to the static form, which does the checks and the unpacking.
 */
#include "platform/CCImageMutable.h"

#include "engine/Ref.h"

CCImageMutable* CCImageMutable::create() {
    return engine::makeAutoreleased<CCImageMutable>();
}

std::uint32_t CCImageMutable::pixelAt(const engine::Vec2& point, engine::PixelFormat format) const {
    return pixelAt(pixels().data(), pixels().size(), width(), height(), point, format);
}

std::uint32_t CCImageMutable::pixelAt(const std::uint8_t* data, std::size_t size, int width, int height,
                                      const engine::Vec2& point, engine::PixelFormat format) {
    // Written so that a NaN fails too.
    if (!data || !(point.x >= 0) || !(point.y >= 0) || !(point.x < width) || !(point.y < height)) return 0;
    if (format == engine::PixelFormat::RGB888) return 0;
    std::size_t bytes = engine::bytesPerPixel(format);
    // The casts cut fractions: point (2.7, 1.2) in a picture 10 wide gives 1 * 10 + 2 = 12.
    std::size_t index = static_cast<std::size_t>(point.y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(point.x);
    // The division counts whole pixels only: 50 bytes at 4 each hold 12, so index 12 is refused.
    if (index >= size / bytes) return 0;
    return engine::unpackPixel(format, data + index * bytes);
}
