#pragma once
// The sprite that shows one animated node of a motion: a picture from the writable folder (or a
// sprite frame), drawn with additive blending (source alpha, one) when its node asks for it and
// with normal blending (one, one minus source alpha) otherwise. The blending is set again before
// every draw, so re-initialising the picture never loses it. Made in code, never from a layout.
// GL thread.

#include <string>

#include "uicontrol/BaseSprite.h"

class CCEffectSprite : public BaseSprite {
 public:
    static CCEffectSprite* create(const std::string& name, bool additive);
    CCEffectSprite(const std::string& name, bool additive);
    std::string className() const override { return "CCEffectSprite"; }

    using BaseSprite::initWithFile;
    // The picture at the writable folder plus path, its size recorded as the shown size. A
    // missing picture leaves an empty sprite and still answers true: the motion plays on.
    bool initWithFile(const std::string& path) override;
    // The same with the full path already made (the writable folder plus path), for a caller that
    // shows many pictures of one folder.
    bool initWithWritableFile(const std::string& fullPath, const std::string& path);

    const std::string& getName() const { return m_strName; }
    bool isAdditive() const { return m_bAdditive; }
    void setAdditive(bool additive) { m_bAdditive = additive; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

 private:
    std::string m_strName;
    bool m_bAdditive;
};
