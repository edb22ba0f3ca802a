/*
 * Maps full paths or caller-given keys to textures and owns one reference to each. A texture's
 * key_ is set as it enters the map and cleared as it leaves, so the two must change together.
 * Pointers returned here are borrowed: a caller that keeps one must hold its own reference, or a
 * purge may free it. Lookups try the key as given before resolving it as a file name.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/BMFontConfiguration.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Trace.h"

namespace engine {

TextureCache& TextureCache::instance() {
    // Both statics are built once, so the purge handler is registered a single time, on first use.
    static TextureCache cache;
    // Purging drops what nobody shows: sprite frames first (they hold textures), then the
    // parsed bitmap fonts, then the textures left with no holder but the cache.
    static const int purge = Director::instance().addPurgeHandler([] {
        SpriteFrameCache::instance().removeUnusedSpriteFrames();
        BMFontConfiguration::purgeCache();
        TextureCache::instance().removeUnusedTextures();
    });
    (void)purge;
    return cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // The full path is the key, so two names that resolve to one file share a texture.
    std::string key = FileSystem::instance().fullPathForName(path);
    if (Texture* existing = textureForKey(key)) return existing;
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    return addImage(image, key);
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty()) return nullptr;
    // An existing entry wins, and the image passed in is ignored.
    if (Texture* existing = textureForKey(key)) return existing;
    auto* texture = new Texture();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->key_ = key;
    texture->cacheOrder_ = nextOrder_++;
    textures_[key] = texture;  // the cache keeps the creation reference
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;
    if (key.empty() || key[0] == '/') return nullptr;
    found = textures_.find(FileSystem::instance().fullPathForName(key));
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            // Cleared before release(), which may free the texture; anyone still holding it keeps
            // a texture with an empty key.
            texture->key_.clear();
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    removeTexture(textureForKey(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture* texture = it->second;
        if (texture->referenceCount() == 1) {
            // erase() returns the next entry, since the old iterator is no longer valid.
            it = textures_.erase(it);
            texture->key_.clear();
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture*> textures;
    // The map is emptied first, so textures_ already holds nothing while the references are
    // dropped.
    textures.swap(textures_);
    for (auto& entry : textures) {
        entry.second->key_.clear();
        entry.second->release();
    }
}

std::string TextureCache::dumpCachedTextureInfo() const {
    std::vector<const Texture*> inOrder;
    inOrder.reserve(textures_.size());
    for (const auto& entry : textures_) inOrder.push_back(entry.second);
    // The map is sorted by key; the dump goes by order of arrival.
    std::sort(inOrder.begin(), inOrder.end(),
              [](const Texture* a, const Texture* b) { return a->cacheOrder_ < b->cacheOrder_; });
    std::string out;
    std::int64_t bytes = 0;
    for (const Texture* t : inOrder) {
        // The cast makes the product 64-bit. At four bytes a pixel, 100 x 100 is 40000 bytes,
        // printed as 39 KB.
        bytes += static_cast<std::int64_t>(t->pixelsWide()) * t->pixelsHigh() * 4;
        out += "\"" + t->key_ + "\" " + std::to_string(t->pixelsWide()) + " x " +
               std::to_string(t->pixelsHigh()) + " refs " + std::to_string(t->referenceCount()) + "\n";
    }
    out += std::to_string(textures_.size()) + " textures, " + std::to_string(bytes / 1024) + " KB\n";
    trace::emit("texture_cache", {{"count", static_cast<std::int64_t>(textures_.size())}, {"bytes", bytes}});
    return out;
}

}  // namespace engine
