#pragma once
// A nine-slice picture: the corners of a rectangle of a texture keep their size, the edges
// stretch along one axis and the centre along both, so a panel or a button background takes
// any preferred size. Cap insets name the centre rectangle inside the picture (points, y from
// the top); a zero rectangle means the middle third in each direction.
//
// A size smaller than the corners shrinks the corners in proportion (the centre then has no
// area) rather than drawing them overlapped or inverted. Insets beyond the picture are clamped
// to it. An unreadable file gives an empty node that draws nothing. GL thread.

#include <string>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

class Scale9Sprite : public Node {
 public:
    // rect: the part of the picture to slice (zero: the whole picture).
    static Scale9Sprite* create(const std::string& file, const Rect& rect = Rect(),
                                const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    Scale9Sprite();
    std::string className() const override { return "Scale9Sprite"; }

    // False (and nothing changes) when the file cannot be read.
    bool initWithFile(const std::string& file, const Rect& rect = Rect(), const Rect& capInsets = Rect());
    bool initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets);

    // The size drawn; the content size follows it.
    void setPreferredSize(const Size& size);
    const Size& preferredSize() const { return preferredSize_; }
    void setContentSize(const Size& size) override;
    // The sliced rectangle's own size.
    const Size& originalSize() const { return rect_.size; }

    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return capInsets_; }
    float insetLeft() const;
    float insetTop() const;
    float insetRight() const;
    float insetBottom() const;

    Texture* texture() const { return texture_.get(); }
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
    ~Scale9Sprite() override;

 private:
    // The centre rectangle actually used (explicit insets clamped, or the middle third).
    Rect centre() const;

    RefPtr<Texture> texture_;
    Rect rect_;
    Rect capInsets_;
    Size preferredSize_;
    BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace engine
