/*
 * Builds sprite frames, either from values the caller gives or from a whole picture file, and
 * hands them out autoreleased. A caller that keeps one has to retain it.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return makeAutoreleased<SpriteFrame>(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return makeAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

// An unreadable file leaves the texture null and the rectangle zero-sized, so the caller gets an
// empty frame, not null.
SpriteFrame* SpriteFrame::createWithFile(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    Rect rect;
    if (texture) rect.size = texture->contentSize();
    return create(texture, rect);
}

}  // namespace engine
