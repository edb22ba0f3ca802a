#pragma once
// The shared texture cache: pictures by key, so one file is decoded once however many sprites
// show it. Keys are full paths for files and caller-given texts for decoded images. The cache
// holds one reference to each texture; "unused" means nobody else holds one. The director's
// purgeCachedData drops unused sprite frames, bitmap fonts and textures. GL thread.

#include <cstdint>
#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/Texture.h"

namespace engine {

class Image;

class TextureCache {
 public:
    static TextureCache& instance();

    // The texture of the file (a name is resolved as FileSystem::fullPathForName does), decoded
    // and cached on first use. Null when the file is missing, empty or not a PNG/JPEG picture;
    // a failure is not cached, so a file that appears later loads then.
    Texture* addImage(const std::string& path);
    // A texture of the decoded image under key. An existing key returns the texture already
    // there (the image is not used). Null for an empty image or an empty key.
    Texture* addImage(const Image& image, const std::string& key);
    // Null when the key is not cached. File textures are found by their full path.
    Texture* textureForKey(const std::string& key) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    std::size_t count() const { return textures_.size(); }
    // One line per texture ("key" w x h refs), in the order the cache took them, and a total
    // line; also emitted as a "texture_cache" trace event with the count and the bytes held.
    // Load order rather than key order, so that the dump of one run reads the same wherever its
    // folders are (the keys are full paths).
    std::string dumpCachedTextureInfo() const;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

 private:
    TextureCache() = default;
    ~TextureCache();

    std::map<std::string, Texture*> textures_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
