// Factories of the map sprite, the scrolling text window and the folding icon list.

#include <cmath>

#include "engine/GLView.h"
#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseFoldingListSprite.h"
#include "uicontrol/BaseTextScrollSprite.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/MapSprite.h"

// Builds three widgets from layout elements by the same path: read the tag, create the widget,
// give it its content, attach it to the parent, then place it by the element. The map and the text
// window also build their child elements, last, once they stand under the parent. A failed create
// returns null with nothing attached.
MapSprite* LayoutManager::CreateMapSprite(engine::Node* parent, const TiXmlElement* element,
                                          const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    MapSprite* map = MapSprite::create(parent, element);
    if (!map) return nullptr;
    map->setMenuCallback(menu);
    // The view: the screen's width in design units by "h" (360 when absent), or by the height
    // between the bars for an "h" of 0.
    const float scale = m_fLayoutScale > 0 ? m_fLayoutScale : 1;
    const float csf = contentScale() > 0 ? contentScale() : 1;
    const engine::Size pixels = engine::GLView::shared().frameSize();
    // A frame 1080 pixels wide at layout scale 1.5 and content scale 2 gives floor(720) / 2 = 360.
    const float width = std::floor(pixels.width / scale) / csf;
    const int h = layout::integer(element, "h", 360);
    // The bar heights are scaled up to pixels before they are subtracted: 1920 pixels at scale 1.5
    // with bars of 60 and 100 leave (1920 - 240) / 1.5 = 1120.
    const float height = h == 0 ? (pixels.height - (m_fTopBarH + m_fBottomBarH) * scale) / scale
                                : static_cast<float>(h) / csf;
    // Bars taller than the frame would make the height negative, so it stops at 0.
    map->initWithFile(layoutfactory::localizedSource(element), engine::Rect(0, 0, width, std::max(0.0f, height)));
    layoutfactory::attach(parent, map, 0, tag);
    layoutfactory::place(map, element, engine::Vec2(0.5f, 0.5f), map->getElementPosition());
    addChildren(map, element->FirstChildElement(), menu);
    return map;
}

BaseTextScrollSprite* LayoutManager::CreateBaseTextScrollSprite(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    BaseTextScrollSprite* text = BaseTextScrollSprite::create(parent, element);
    if (!text) return nullptr;
    // Starts on a single blank; no text is read from the element here.
    text->initWithTextureByString(" ");
    layoutfactory::attach(parent, text, 0, tag);
    layoutfactory::place(text, element, engine::Vec2(0.5f, 0.5f), text->getElementPosition());
    addChildren(text, element->FirstChildElement());
    return text;
}

BaseFoldingListSprite* LayoutManager::CreateBaseFoldingListSprite(engine::Node* parent, const TiXmlElement* element) {
    const int tag = layoutfactory::tagOf(element);
    BaseFoldingListSprite* list = BaseFoldingListSprite::create(parent, element);
    if (!list) return nullptr;
    list->initWithFile(layoutfactory::localizedSource(element));
    layoutfactory::attach(parent, list, 0, tag);
    layoutfactory::place(list, element, engine::Vec2(0.5f, 0.5f), list->getElementPosition());
    return list;
}
