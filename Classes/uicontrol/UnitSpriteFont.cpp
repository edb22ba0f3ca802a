/*
 * Renders text off screen and makes the result the sprite's own picture. Both
 * initSpriteTTFWithString forms create temporary labels, draw them into a render texture and pass
 * the resulting image to initWithImage. The first form fits a single line into the element's
 * width, shortening it when needed; the second layers tinted copies of one label texture. The
 * temporary labels, sprites and canvases are held in RefPtr for the length of the call, and
 * m_strText changes only after the new picture has been taken.
 */
#include "uicontrol/UnitSpriteFont.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/LayoutElement.h"

namespace {

std::string fontOf(const TiXmlElement* element) {
    const std::string name = layout::text(element, "fontName");
    return name == "Arial" ? currentDefaultFont() : name;
}

// Draws each node at its own position into a new picture of width by height points and returns
// the picture the right way up; null when the size is not positive.
engine::Image* renderPicture(float width, float height, std::initializer_list<engine::Node*> nodes) {
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(std::ceil(height));
    if (w <= 0 || h <= 0) return nullptr;
    engine::RefPtr<engine::RenderTexture> canvas(engine::RenderTexture::create(w, h));
    if (!canvas) return nullptr;
    canvas->beginWithClear(0, 0, 0, 0);
    // Nodes are drawn in list order, later ones on top. Null entries are allowed because the
    // caller may have no cut text to draw.
    for (engine::Node* node : nodes)
        if (node) canvas->visitNode(node);
    canvas->end();
    return canvas->newImage();
}

}  // namespace

UnitSpriteFont* UnitSpriteFont::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<UnitSpriteFont>(parent, element);
}

int UnitSpriteFont::initSpriteTTFWithString(const std::string& text) {
    const TiXmlElement* element = getElement();
    const float scale = contentScale();
    const float size = static_cast<float>(layout::integer(element, "fontSize", 0)) / scale;
    const float width = static_cast<float>(layout::integer(element, "w", 0)) / scale;
    const std::string font = fontOf(element);

    engine::RefPtr<engine::LabelTTF> label(engine::LabelTTF::create(text, font, size));
    if (!label) return 1;
    // The size of the unboxed text decides between the two layouts and also gives the picture's
    // height in both.
    const engine::Size natural = label->contentSize();
    engine::Image* picture = nullptr;
    if (natural.width <= width) {
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(kFitMargin, 0);
        picture = renderPicture(width, natural.height, {label.get()});
    } else {
        // The first line of the text boxed to the room left by "...", then "..." at the right edge.
        engine::RefPtr<engine::LabelTTF> dots(engine::LabelTTF::create(kEllipsis, font, size));
        const engine::Size dotsSize = dots->contentSize();
        const float room = std::max(0.0f, width - dotsSize.width);
        // The box is two lines high so that text too long for the room can wrap. With a width of
        // 200 and dots 18 wide, the room is 182; the sprite below takes only the top line of that
        // box, and the dots are placed at x 182.
        engine::RefPtr<engine::LabelTTF> boxed(engine::LabelTTF::create(
            text, font, size, engine::Size(room, dotsSize.height * 2), engine::TextHAlignment::Left));
        engine::RefPtr<engine::Sprite> cut;
        // When the dots fill the whole width the room is 0, so no cut sprite is made and the
        // picture holds the dots alone.
        if (boxed->texture() && room > 0)
            cut = engine::RefPtr<engine::Sprite>(engine::Sprite::createWithTexture(
                boxed->texture(), engine::Rect(0, 0, room, std::min(dotsSize.height, boxed->contentSize().height))));
        if (cut) {
            cut->setAnchorPoint(engine::Vec2(0, 0));
            cut->setPosition(0, 0);
        }
        dots->setAnchorPoint(engine::Vec2(0, 0));
        dots->setPosition(width - dotsSize.width, 0);
        picture = renderPicture(width, natural.height, {cut.get(), dots.get()});
    }
    if (picture && initWithImage(*picture)) m_strText = text;
    return 1;
}

int UnitSpriteFont::initSpriteTTFWithString(const std::string& text, int size, const engine::Color3B& colour,
                                            const engine::Color3B& first, float firstX, float firstY,
                                            const engine::Color3B& second, float secondX, float secondY) {
    const float scale = contentScale();
    engine::RefPtr<engine::LabelTTF> label(
        engine::LabelTTF::create(text, currentDefaultFont(), static_cast<float>(size) / scale));
    if (!label || !label->texture()) return 1;
    const engine::Size area = label->contentSize();
    // Whole-number centres keep the text on full points: an area 101 wide is centred at 50, not
    // 50.5.
    const engine::Vec2 centre(std::trunc(area.width / 2), std::trunc(area.height / 2));
    // One sprite serves for both coloured copies, so its colour and position must be set just
    // before each visit. All the sprites share the label's texture, and the text is rasterised
    // once.
    engine::RefPtr<engine::Sprite> copy(engine::Sprite::createWithTexture(label->texture()));
    engine::RefPtr<engine::Sprite> face(engine::Sprite::createWithTexture(label->texture()));
    if (!copy || !face) return 1;

    const int w = static_cast<int>(area.width);
    const int h = static_cast<int>(std::ceil(area.height));
    engine::RefPtr<engine::RenderTexture> canvas(engine::RenderTexture::create(w, h));
    if (!canvas) return 1;
    canvas->beginWithClear(0, 0, 0, 0);
    // The second copy is drawn first so that the first copy, and then the text itself, cover it.
    // An offset of (2, 0) draws no copy, because one of its parts is zero.
    if (secondX != 0 && secondY != 0) {
        copy->setColor(second);
        copy->setPosition(centre.x + secondX, centre.y + secondY);
        canvas->visitNode(copy.get());
    }
    if (firstX != 0 && firstY != 0) {
        copy->setColor(first);
        copy->setPosition(centre.x + firstX, centre.y + firstY);
        canvas->visitNode(copy.get());
    }
    // The filter belongs to the texture that the copies also use; it is changed only after they
    // have been visited, just before the text is drawn at its centre.
    label->texture()->setFilter(engine::TextureFilter::Nearest);
    face->setColor(colour);
    face->setPosition(centre);
    canvas->visitNode(face.get());
    canvas->end();
    engine::Image* picture = canvas->newImage();
    if (picture && initWithImage(*picture)) m_strText = text;
    return 1;
}
