// Any bytes given as a picture either decode to a consistent image or leave it empty; they
// never crash, hang or read out of bounds. A decoded picture re-encodes and decodes to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Image image;
    const bool ok = image.initWithImageData(data, size);
    if (!ok) {
        if (!image.empty()) std::abort();
        return 0;
    }
    const std::size_t expected =
        static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
    if (image.empty() || image.pixels().size() != expected) std::abort();
    if (image.width() <= 64 && image.height() <= 64) {
        std::optional<std::string> png = image.encodePNG(1);
        engine::Image again;
        if (!png || !again.initWithImageData(png->data(), png->size()) || again.pixels() != image.pixels()) {
            std::abort();
        }
    }
    return 0;
}
