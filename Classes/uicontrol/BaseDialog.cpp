/*
 * Loads dialog pictures, passes button presses to a stored menu callback and lays out a box made
 * of nine picture slices. Both loaders record the path only after the engine has accepted the
 * picture, so a failed load leaves the earlier record alone. The custom and nine-slice dialogs
 * inherit the press handling by handing their callback down through the constructors. SetSize
 * expects its tagged parts to exist as children and takes its stretch factors from sliceScale.
 */
#include "uicontrol/BaseDialog.h"

#include <algorithm>

#include "engine/Texture.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/UnitSprite.h"

bool BaseDialog::initWithFile(const std::string& path) {
    const TiXmlElement* element = getElement();
    const int pattern = layout::integer(element, "pattern", 0);
    bool loaded = false;
    if (pattern < 1) {
        loaded = engine::Sprite::initWithFile(writablePath(path));
    } else {
        const engine::Rect rect(0, 0, static_cast<float>(std::max(0, layout::integer(element, "w"))),
                                static_cast<float>(std::max(0, layout::integer(element, "h"))));
        loaded = engine::Sprite::initWithFile(path, rect);
        // Filter and wrap belong to the texture, not to this sprite, so another sprite on the same
        // texture object draws with them too. With repeat on, a rectangle 256 wide over a texture
        // 64 wide shows four copies.
        if (loaded && pattern > 1 && texture()) {
            texture()->setFilter(engine::TextureFilter::Linear);
            texture()->setWrap(engine::TextureWrap::Repeat, engine::TextureWrap::Repeat);
        }
    }
    if (loaded) recordShown(path);
    return loaded;
}

bool BaseDialog::initWithFile(const std::string& path, const engine::Rect& rect) {
    const bool loaded = engine::Sprite::initWithFile(writablePath(path), rect);
    if (loaded) recordShown(path);
    return loaded;
}

DefaultDialog* DefaultDialog::create(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu) {
    return engine::makeNode<DefaultDialog>(parent, element, std::move(menu));
}

DefaultDialog::DefaultDialog(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu)
    : BaseDialog(parent, element) {
    m_menu = std::move(menu);
}

void DefaultDialog::menuCallback(engine::Ref* sender) {
    if (m_menu) m_menu(sender);
}

CustomDialog* CustomDialog::create(engine::Node* parent, std::unique_ptr<TiXmlDocument> document,
                                   const TiXmlElement* element, engine::MenuCallback menu) {
    return engine::makeNode<CustomDialog>(parent, std::move(document), element, std::move(menu));
}

// Moving the pointer leaves the parsed nodes where they are, so element stays valid across the
// hand-over.
CustomDialog::CustomDialog(engine::Node* parent, std::unique_ptr<TiXmlDocument> document,
                           const TiXmlElement* element, engine::MenuCallback menu)
    : DefaultDialog(parent, element, std::move(menu)), m_pDocument(std::move(document)) {}

CustomDialog::~CustomDialog() = default;

Scale9GridPopupDialog* Scale9GridPopupDialog::create(engine::Node* parent, const TiXmlElement* element,
                                                     engine::MenuCallback menu) {
    return engine::makeNode<Scale9GridPopupDialog>(parent, element, std::move(menu));
}

// A box side of 200 over a picture side of 60 with corners of 20 gives (200 - 40) / (60 - 40) = 8.
// The box should be at least two corners long, or the factor turns negative.
float sliceScale(float box, float picture, float corner) {
    const float middle = picture - 2 * corner;
    return middle > 0 ? (box - 2 * corner) / middle : 0.0f;
}

void Scale9GridPopupDialog::SetSize(float width, float height) {
    const TiXmlElement* element = getElement();
    const float c = static_cast<float>(layout::integer(element, "size", 0));
    float w = 0, h = 0;
    {
        // The probe exists only to measure the picture and is released at the end of this block.
        // If loading fails, w and h stay 0, so both scales come out as 0 and only the corners
        // show.
        engine::RefPtr<UnitSprite> probe(UnitSprite::create(nullptr, nullptr));
        if (probe && probe->engine::Sprite::initWithFile(writablePath(layout::text(element, "src")))) {
            w = probe->contentSize().width;
            h = probe->contentSize().height;
        }
    }
    const float sx = sliceScale(width, w, c);
    const float sy = sliceScale(height, h, c);
    // Column and row factors: -1 left/bottom, 0 middle, +1 right/top.
    for (int part = 0; part < 9; ++part) {
        engine::Node* node = childByTag(kFirstPartTag + part);
        if (!node) return;
        const int column = part % 3;
        const int row = part / 3;
        // Parts are placed by their centres: with width 200 and c 20 the left column sits at 10 -
        // 100 = -90 and the right one at 90. Row 0 is the top, so its y is positive.
        const float x = column == 0 ? c / 2 - width / 2 : column == 2 ? width / 2 - c / 2 : 0;
        const float y = row == 0 ? height / 2 - c / 2 : row == 2 ? c / 2 - height / 2 : 0;
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setScaleX(column == 1 ? sx : 1);
        node->setScaleY(row == 1 ? sy : 1);
        node->setPosition(x, y);
    }
}
