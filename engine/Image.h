#pragma once
// A decoded picture: width, height and RGBA8 pixels in rows from the top, with straight (not
// premultiplied) alpha. Decodes PNG (libpng) and JPEG (libjpeg) from memory or a file, and
// encodes PNG (with alpha) and JPEG (RGB). Bad input never crashes: a missing, empty, truncated
// or foreign file leaves the image empty and the init call answers false. An Image may be
// created, decoded and encoded on any thread; one object is not safe for concurrent changes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/PixelFormat.h"
#include "engine/Ref.h"

namespace engine {

enum class ImageFormat { Unknown, PNG, JPEG };

class Image : public Ref {
 public:
    // Largest picture accepted, in pixels (a header claiming more is treated as damage).
    static constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;
    static constexpr int kMaxSide = 16384;

    Image() = default;
    // An empty image, autoreleased (GL thread).
    static Image* create();

    // What the bytes hold, by their signature.
    static ImageFormat detectFormat(const void* data, std::size_t size);

    // Decodes PNG or JPEG bytes (kind found from the signature). False, and an empty image,
    // when the bytes are not a complete picture of either kind.
    bool initWithImageData(const void* data, std::size_t size);
    // Reads the file through FileSystem (an absolute path, or a name found in the writable
    // folder, then the assets) and decodes it. False when missing or not a picture.
    bool initWithImageFile(const std::string& path);
    // Takes width x height RGBA8 pixels (rows from the top). False, and an empty image, when the
    // sizes disagree or exceed the limits.
    bool initWithRGBA(int width, int height, std::vector<std::uint8_t> pixels, bool hasAlpha = true);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Whether the source had an alpha channel (a JPEG never has).
    bool hasAlpha() const { return hasAlpha_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }

    // The pixel at column x, row y (from the top) as a packed colour (red in the lowest byte);
    // 0 outside the picture.
    std::uint32_t colorAt(int x, int y) const;
    // The pixels converted to another format (tightly packed rows).
    std::vector<std::uint8_t> convertedPixels(PixelFormat format) const;

    // Encodings; nullopt for an empty image or when the codec fails. PNG keeps the alpha
    // channel; compressionLevel is zlib's 0 (none, fastest) to 9 (smallest). The default keeps a
    // full-screen picture to a fraction of a second; levels above 3 also try every row filter.
    static constexpr int kDefaultPngCompression = 3;
    [[nodiscard]] std::optional<std::string> encodePNG(int compressionLevel = kDefaultPngCompression) const;
    // The fastest PNG that still packs a screen well, for pictures taken often (screenshots):
    // on detailed pictures about twice as fast as level 1 and a little smaller, on flat
    // interface pictures as fast and about a quarter larger.
    [[nodiscard]] std::optional<std::string> encodePNGFast() const;
    [[nodiscard]] std::optional<std::string> encodeJPEG(int quality = 90) const;
    // Writes PNG (names ending ".png", with alpha) or JPEG (".jpg"/".jpeg", as RGB) through
    // FileSystem::write (atomic; a relative name goes below the writable folder). The format
    // follows the name; any other ending is written as PNG. False when nothing was written.
    [[nodiscard]] bool saveToFile(const std::string& path) const;

 private:
    void clear();

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
