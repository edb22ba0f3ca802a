#pragma once
// Named sprite frames: loaded from sprite-sheet property lists (the frame formats 0 to 3 of the
// common atlas tools: numbers, or "{{x,y},{w,h}}" texts, optional rotation, trim offsets and
// aliases) or added one by one. Lookup by name. The cache holds one reference per frame;
// "unused" frames are those only the cache holds. Damaged lists load what they can: a frame
// without a readable rectangle is skipped, missing keys read as 0. GL thread.

#include <map>
#include <set>
#include <string>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Plist;
class Texture;

class SpriteFrameCache {
 public:
    static SpriteFrameCache& instance();

    // Loads the frames of the sheet; the texture is the sheet's "textureFileName" (beside the
    // list), else the list's name with ".png". A list already loaded is not read again. False
    // when the list cannot be read or its texture cannot be loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with a texture file or a texture given by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Frames from an already parsed sheet (the "frames" dictionary and its "metadata").
    void addSpriteFramesWithDictionary(const Plist& sheet, Texture* texture);

    // Adds (or replaces) one frame under name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has the name (or an alias of it).
    SpriteFrame* spriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the sheet named.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t count() const { return frames_.size(); }

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

 private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::string> aliases_;
    std::set<std::string> loadedFiles_;
};

}  // namespace engine
