#pragma once
// A node that shows a rectangle of a texture: from a file (whole picture or a rectangle of it),
// a texture and rectangle, or a sprite frame. The rectangle may be larger than the picture; with
// repeat wrapping on the texture the picture then tiles, otherwise its edge stretches. A sprite
// mirrors with flip X/Y, is tinted by its colour, faded by its opacity and blended by its blend
// function (default: premultiplied "over").
//
// A file that is missing, empty, truncated or not a picture gives an empty sprite (it draws
// nothing and has no size): create() still returns it, and the init functions answer false and
// leave the sprite as it was. A successful init shows the new picture, resets the anchor point
// to the centre, the flips, colour, opacity and blend function; position, scale and the rest of
// the node stay. draw() is virtual for sprites with their own drawing. GL thread.

#include <string>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

class Sprite : public Node {
 public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    // rect in points of the picture (y from the top of the picture).
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of the sprite-frame cache with the name; an empty sprite when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    std::string className() const override { return "Sprite"; }

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    Texture* texture() const { return texture_.get(); }
    // Changes the picture, keeping the rectangle.
    virtual void setTexture(Texture* texture);

    // The shown rectangle of the texture in points; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the rectangle sits inside the content (trimmed frames).
    const Vec2& offsetPosition() const { return offsetPosition_; }

    // Shows the frame's texture and rectangle (keeps anchor, flips, colour, opacity).
    virtual void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // A new frame of what the sprite shows now (autoreleased).
    SpriteFrame* displayFrame() const;
    // Frame animations: a SpriteFrame is shown as setDisplayFrame; a Texture as its whole picture.
    void displayAnimationFrame(Ref* frame, std::size_t index) override;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    BlendFunc blendFunc() const { return blend_; }
    virtual void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
    ~Sprite() override;
    // Resets the look a fresh picture starts with.
    void resetLook();

 private:
    void updateOffsetPosition();

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;
    Vec2 offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace engine
