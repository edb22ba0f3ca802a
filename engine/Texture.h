#pragma once
// A picture ready for drawing: premultiplied RGBA8 pixels (rows from the top) with its sampling
// parameters (linear or nearest filtering, clamp or repeat wrapping per axis). Textures are
// reference counted; the texture cache and every sprite showing one hold a reference. GL thread
// for the object's life; the pixels themselves are immutable once made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Image;

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

class Texture : public Ref {
 public:
    // The largest width and height of a picture the engine makes (a common limit of phones'
    // GPUs): what is drawn at run time (a label's text) is made to fit it.
    static constexpr int kMaxSize = 4096;

    Texture() = default;

    // A texture of the image's pixels, autoreleased; null for an empty image.
    static Texture* createWithImage(const Image& image);
    // From straight-alpha RGBA8 pixels (premultiplied here). False for an empty image.
    bool initWithImage(const Image& image);
    // From premultiplied RGBA8 pixels, width x height, rows from the top. False when the
    // sizes disagree or are not positive.
    bool initWithPremultipliedPixels(int width, int height, std::vector<std::uint8_t> pixels);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSizeInPixels() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Size in points: pixels divided by the director's content scale factor.
    Size contentSize() const;
    const std::vector<std::uint8_t>& pixels() const { return *pixels_; }

    void setFilter(TextureFilter filter) { filter_ = filter; }
    TextureFilter filter() const { return filter_; }
    void setWrap(TextureWrap s, TextureWrap t) {
        wrapS_ = s;
        wrapT_ = t;
    }
    TextureWrap wrapS() const { return wrapS_; }
    TextureWrap wrapT() const { return wrapT_; }
    // Linear filtering with clamped edges, and nearest-pixel sampling (keeping the wrapping).
    void setAntiAliasTexParameters() { filter_ = TextureFilter::Linear; }
    void setAliasTexParameters() { filter_ = TextureFilter::Nearest; }

    // What the canvas samples.
    TextureSampler sampler() const;
    // The storage the sampler points into. Holding it keeps a sampler valid for draws done
    // later, even when the texture is re-initialised or freed meanwhile.
    std::shared_ptr<const std::vector<std::uint8_t>> sharedPixels() const { return pixels_; }

    // The colour at column x, row y from the top, straight alpha, packed (red lowest); 0 outside.
    std::uint32_t colorAt(int x, int y) const;

    // The key the texture cache holds it under (empty when not cached).
    const std::string& cacheKey() const { return key_; }

 private:
    friend class TextureCache;

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels_ = std::make_shared<std::vector<std::uint8_t>>();
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrapS_ = TextureWrap::Clamp;
    TextureWrap wrapT_ = TextureWrap::Clamp;
    std::string key_;
    std::uint64_t cacheOrder_ = 0;  // when the cache took it, for its dump
};

// Premultiplies straight-alpha RGBA8 pixels in place.
void premultiplyAlpha(std::vector<std::uint8_t>& rgba);
// Reverses premultiplication in place (fully transparent pixels become transparent black).
void unpremultiplyAlpha(std::vector<std::uint8_t>& rgba);

}  // namespace engine
