/*
 * Reads sprite-sheet lists into named frames and keeps them until they are removed. The file
 * loaders find the texture, parse the list and pass both to addSpriteFramesWithDictionary, which
 * converts each entry to points and stores it through addSpriteFrame. Three tables work together:
 * frames_ owns one reference per entry, aliases_ maps a second name to a frame name, and
 * loadedFiles_ holds the full paths of lists that need no second read. Removing frames has to keep
 * the reference counts and these tables in step.
 */
#include "engine/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Plist.h"
#include "engine/RenderScale.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// The numbers of a text such as "{{1,2},{3,4}}" or "{5, 6}", in order.
std::vector<float> numbersIn(const std::string& text) {
    // Braces, commas and spaces are skipped as separators, so "{{1,2},{3,4}}" gives 1, 2, 3, 4.
    // Callers check the count to tell a usable text from a damaged one.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot is no number and strtof does not advance; without this step the
            // loop would hang on it.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// Leaves rect as it was unless the text holds exactly four numbers.
bool readRect(const Plist& value, Rect& rect) {
    std::vector<float> n = numbersIn(value.asString());
    if (n.size() != 4) return false;
    rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

Vec2 readPoint(const Plist& value) {
    std::vector<float> n = numbersIn(value.asString());
    return n.size() == 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size readSize(const Plist& value, const Size& fallback) {
    std::vector<float> n = numbersIn(value.asString());
    return n.size() == 2 ? Size(n[0], n[1]) : fallback;
}

// The slash stays on the result so a file name can be appended directly: "a/b.plist" gives "a/",
// and a bare name gives an empty text.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string full = FileSystem::instance().fullPathForName(plist);
    // The full path is the key, so different spellings that resolve to the same file count as one
    // list.
    if (loadedFiles_.count(full)) return true;
    std::optional<Plist> sheet = Plist::load(full);
    if (!sheet) return false;
    std::string textureFile = (*sheet)["metadata"].getString("textureFileName");
    if (textureFile.empty()) textureFile = (*sheet)["texture"].getString("textureFileName");
    if (textureFile.empty()) {
        textureFile = full;
        std::size_t dot = textureFile.find_last_of('.');
        std::size_t slash = textureFile.find_last_of('/');
        // Only a dot after the last slash starts an extension. "art.v2/sheet" keeps its folder
        // name and becomes "art.v2/sheet.png", while "art/sheet.plist" becomes "art/sheet.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) textureFile.erase(dot);
        textureFile += ".png";
    } else if (textureFile[0] != '/') {
        textureFile = folderOf(full) + textureFile;
    }
    Texture* texture = TextureCache::instance().addImage(textureFile);
    // The list is not yet marked as loaded here, so a later call can try again.
    if (!texture) return false;
    addSpriteFramesWithDictionary(*sheet, texture);
    loadedFiles_.insert(full);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    Texture* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) return false;
    return addSpriteFramesWithFile(plist, texture);
}

// For a list already loaded this answers true without using the texture, so its frames keep the
// one they were made with.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (!texture) return false;
    std::string full = FileSystem::instance().fullPathForName(plist);
    if (loadedFiles_.count(full)) return true;
    std::optional<Plist> sheet = Plist::load(full);
    if (!sheet) return false;
    addSpriteFramesWithDictionary(*sheet, texture);
    loadedFiles_.insert(full);
    return true;
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const Plist& sheet, Texture* texture) {
    const Plist& frames = sheet["frames"];
    // A sheet without a format number is read as format 0, where each value has its own key.
    const int format = static_cast<int>(sheet["metadata"].getInteger("format", 0));
    const float scale = contentScaleFactor();
    const std::vector<std::string>& names = frames.keys();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Keys and items run in parallel: the item at i belongs to the name at i.
        const Plist& f = frames.items()[i];
        if (!f.isDict()) continue;
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        if (format == 0) {
            rect = Rect(static_cast<float>(f.getReal("x")), static_cast<float>(f.getReal("y")),
                        static_cast<float>(f.getReal("width")), static_cast<float>(f.getReal("height")));
            offset = Vec2(static_cast<float>(f.getReal("offsetX")), static_cast<float>(f.getReal("offsetY")));
            original = Size(static_cast<float>(f.getReal("originalWidth")),
                            static_cast<float>(f.getReal("originalHeight")));
            // An entry without an original size counts as untrimmed.
            if (original.width == 0 && original.height == 0) original = rect.size;
        } else if (format == 3) {
            Size source = readSize(f["spriteSourceSize"], Size());
            if (!readRect(f["textureRect"], rect)) continue;
            offset = readPoint(f["spriteOffset"]);
            // One positive side is enough for the source size to be used; a missing or unreadable
            // size falls back to the rectangle's.
            original = source.width > 0 || source.height > 0 ? source : rect.size;
            rotated = f.getBool("textureRotated");
            const Plist& aliases = f["aliases"];
            // Aliases are recorded only after the rectangle has been read, so a skipped frame adds
            // none.
            for (const Plist& alias : aliases.items()) aliases_[alias.asString()] = names[i];
        } else {
            // Handles formats 1 and 2, and any other number that is not 0 or 3. Rotation is
            // honoured for format 2 alone.
            if (!readRect(f["frame"], rect)) continue;
            offset = readPoint(f["offset"]);
            original = readSize(f["sourceSize"], rect.size);
            rotated = format == 2 && f.getBool("rotated");
        }
        // Atlas numbers are pixels.
        Rect points(rect.origin / scale, rect.size / scale);
        // At scale 2, a 64x32 pixel rectangle at (10, 20) becomes 32x16 points at (5, 10).
        // Sprite::draw multiplies by the same scale to get back to texels.
        SpriteFrame* frame = SpriteFrame::create(texture, points, rotated, offset / scale, original / scale);
        addSpriteFrame(frame, names[i]);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retaining before the old entry is released keeps the frame alive when it is added again
    // under its own name.
    frame->retain();
    auto found = frames_.find(name);
    if (found != frames_.end()) {
        found->second->release();
        found->second = frame;
    } else {
        frames_[name] = frame;
    }
}

// A frame's own name wins over an equal alias. The cache keeps its reference, so a caller that
// needs the frame beyond its removal must retain it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found != frames_.end()) return found->second;
    auto alias = aliases_.find(name);
    if (alias == aliases_.end()) return nullptr;
    found = frames_.find(alias->second);
    // An alias can outlive its frame, so its target may be gone.
    return found == frames_.end() ? nullptr : found->second;
}

// Given an alias, this removes the frame itself along with that alias; other aliases of the frame
// stay and then find nothing.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        auto alias = aliases_.find(name);
        if (alias == aliases_.end()) return;
        found = frames_.find(alias->second);
        aliases_.erase(alias);
        if (found == frames_.end()) return;
    }
    SpriteFrame* frame = found->second;
    // The entry goes before the release, so the map never holds a pointer to a destroyed frame.
    frames_.erase(found);
    frame->release();
}

// Frames don't record their sheet, so the list is read again for its names. A frame added under
// one of those names from elsewhere goes too. If the list can't be read, its frames stay, but it
// no longer counts as loaded.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileSystem::instance().fullPathForName(plist);
    std::optional<Plist> sheet = Plist::load(full);
    loadedFiles_.erase(full);
    if (!sheet) return;
    for (const std::string& name : (*sheet)["frames"].keys()) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means the cache's own reference is the last.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // A sheet that lost frames must be read again when asked for.
    if (removed) loadedFiles_.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, SpriteFrame*> frames;
    // Emptying the map first means that code run by a release finds no half-released entries in
    // it.
    frames.swap(frames_);
    for (auto& entry : frames) entry.second->release();
    aliases_.clear();
    loadedFiles_.clear();
}

}  // namespace engine
