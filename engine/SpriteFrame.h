#pragma once
// One picture of a texture: a rectangle of it (in points), whether the atlas stores it turned a
// quarter turn clockwise, and for trimmed atlas pictures the offset of the rectangle's centre
// from the centre of the untrimmed picture and the untrimmed size. Sprites show frames; frame
// animations hand them to sprites one after another. GL thread.

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
 public:
    // rect in points; offset and originalSize default to none and the rect's size. Null texture
    // gives an empty frame (a sprite showing it draws nothing). Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The whole picture of the file (through the texture cache); an empty frame when the file
    // cannot be read.
    static SpriteFrame* createWithFile(const std::string& file);

    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                const Size& originalSize);

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    const Rect& rect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    const Vec2& offset() const { return offset_; }
    const Size& originalSize() const { return originalSize_; }

 private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
