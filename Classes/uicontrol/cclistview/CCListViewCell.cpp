/*
 * Keeps a normal and a selection look for a row, while the base layer holds whichever one is
 * applied now. The public setters write the normal look and the base layer together; selected()
 * and unselected() only copy one of the stored looks into the base layer. draw() paints what the
 * base holds, taking scale and direction from the list two levels up.
 */
#include "uicontrol/cclistview/CCListViewCell.h"

#include "engine/Renderer.h"
#include "uicontrol/cclistview/CCListView.h"

CCListViewCell* CCListViewCell::node() {
    return create(engine::Color4B(255, 255, 255, 255), 0, 0);
}

CCListViewCell* CCListViewCell::create(const engine::Color4B& color, float width, float height) {
    return engine::makeNode<CCListViewCell>(color, width, height);
}

CCListViewCell::CCListViewCell(const engine::Color4B& color, float width, float height)
    : engine::LayerColor(color, width, height), m_normalColor(color.rgb()), m_normalOpacity(color.a) {}

bool CCListViewCell::initWithColorWidthHeight(const engine::Color4B& color, float width, float height) {
    m_normalColor = color.rgb();
    m_normalOpacity = color.a;
    engine::LayerColor::setColor(m_normalColor);
    engine::LayerColor::setOpacity(m_normalOpacity);
    setContentSize(engine::Size(width, height));
    return true;
}

void CCListViewCell::setColor(const engine::Color3B& color) {
    m_normalColor = color;
    engine::LayerColor::setColor(color);
}

void CCListViewCell::setOpacity(std::uint8_t opacity) {
    m_normalOpacity = opacity;
    engine::LayerColor::setOpacity(opacity);
}

// The base setters are named explicitly because the overrides would store the selection look as
// the normal one, leaving unselected() nothing to go back to.
void CCListViewCell::selected() {
    m_bSelected = true;
    engine::LayerColor::setColor(m_selectionColor);
    engine::LayerColor::setOpacity(m_selectionOpacity);
}

void CCListViewCell::unselected() {
    m_bSelected = false;
    engine::LayerColor::setColor(m_normalColor);
    engine::LayerColor::setOpacity(m_normalOpacity);
}

void CCListViewCell::draw(engine::Renderer& renderer, const engine::AffineTransform& world) {
    // The parent is the list's content layer; a cell outside a list draws at scale 1, vertically.
    const CCListView* list = parent() ? dynamic_cast<const CCListView*>(parent()->parent()) : nullptr;
    const float scale = list ? list->getScale() : 1.0f;
    const bool horizontal = list && list->getMode() == CCListViewModeHorizontal;
    // Undoes the list's scale: a content width of 300 in a list of scale 1.5 is drawn 200 node
    // units wide.
    const engine::Size size(contentSize().width / scale, contentSize().height / scale);
    if (opacity() > 0) renderer.drawSolidRect(engine::Rect(engine::Vec2(), size), world, color(), opacity());
    // The separator does not depend on the fill: it is drawn at opacity 255 even when the cell's
    // own opacity is 0.
    if (m_nSeparatorStyle != CCListViewCellSeparatorStyleSingleLine) return;
    if (horizontal) {
        renderer.drawLine(engine::Vec2(size.width, 0), engine::Vec2(size.width, size.height), world,
                          m_separatorColor, 255);
    } else {
        renderer.drawLine(engine::Vec2(0, 0), engine::Vec2(size.width, 0), world, m_separatorColor, 255);
    }
}
