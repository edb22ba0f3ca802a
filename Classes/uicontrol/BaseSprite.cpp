/*
 * Builds the common part of a layout widget: the element it keeps, its position, the picture it
 * shows and the record of that picture. The constructor settles the element first, through
 * ownElement, because the fix sizes and the position are then read from the kept copy and not from
 * the caller's pointer. Pictures come in through initWithImage or initWithElementPicture; both
 * finish with recordShown on success, so a failed load leaves the recorded size and path as they
 * were.
 */
#include "uicontrol/BaseSprite.h"

#include <atomic>
#include <vector>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "uicontrol/LayoutElement.h"

std::string writablePath(const std::string& path) {
    return engine::FileSystem::instance().writableRoot() + path;
}

float contentScale() {
    return engine::Director::instance().contentScaleFactor();
}

std::shared_ptr<TiXmlElement> ownElement(engine::Node* parent, const TiXmlElement* element) {
    if (!element) return nullptr;
    // The first widget above parent whose copy holds the element (as itself or an ancestor of it).
    for (engine::Node* node = parent; node; node = node->parent()) {
        auto* widget = dynamic_cast<BaseSprite*>(node);
        if (!widget || !widget->getSharedElement()) continue;
        const std::shared_ptr<TiXmlElement>& copy = widget->getSharedElement();
        // Pointer identity decides: climbing from the element through its parents must meet the
        // root of the widget's copy. The result is an aliasing shared_ptr, which points at the
        // inner element but counts for the whole copy, so holding one child keeps the full tree
        // alive.
        for (const TiXmlNode* up = element; up; up = up->Parent()) {
            if (up == copy.get()) return std::shared_ptr<TiXmlElement>(copy, const_cast<TiXmlElement*>(element));
        }
    }
    return std::shared_ptr<TiXmlElement>(layout::copy(element));
}

BaseSprite::BaseSprite(engine::Node* parent, const TiXmlElement* element)
    : m_pElement(ownElement(parent, element)), m_parent(dynamic_cast<BaseSprite*>(parent)) {
    m_fFixW = static_cast<float>(layout::real(m_pElement.get(), "fix_w"));
    m_fFixH = static_cast<float>(layout::real(m_pElement.get(), "fix_h"));
    setPositionfromElement();
}

BaseSprite::~BaseSprite() = default;

void BaseSprite::setPositionfromElement() {
    if (m_pElement) changePositionfromElement(m_pElement.get());
}

void BaseSprite::changePositionfromElement(const TiXmlElement* element) {
    if (!element) return;
    const float scale = contentScale();
    // With a content scale of 2, an "x" of 100 gives 50 points.
    m_fX = static_cast<float>(layout::real(element, "x")) / scale;
    m_fY = static_cast<float>(layout::real(element, "y")) / scale;
}

bool BaseSprite::containsTouchLocation(const engine::Touch* touch) const {
    if (!touch) return false;
    // The point is relative to the anchor point. A content size of 100 by 40 accepts x from -50 to
    // 50 and y from -20 to 20, edges included.
    const engine::Vec2 point = convertTouchToNodeSpaceAR(touch);
    const engine::Size size = contentSize();
    return point.x >= -size.width / 2 && point.x <= size.width / 2 && point.y >= -size.height / 2 &&
           point.y <= size.height / 2;
}

bool BaseSprite::initWithImage(const engine::Image& image) {
    // One key per load: a texture cached under a reused key would show an earlier picture.
    static std::atomic<unsigned long long> counter{0};
    const std::string key = "widget-image-" + std::to_string(++counter);
    engine::Texture* texture = engine::TextureCache::instance().addImage(image, key);
    if (!texture) return false;
    if (!engine::Sprite::initWithTexture(texture)) return false;
    recordShown(key);
    return true;
}

engine::Vec2 BaseSprite::convertToScale(const engine::Vec2& point) {
    const engine::Size window = engine::Director::instance().winSize();
    const float scale = contentScale();
    // Guards the divisions below. With a window of 320 by 480 and a scale of 1, the point (160,
    // 240) becomes (320, 480).
    if (window.width <= 0 || window.height <= 0) return engine::Vec2();
    return engine::Vec2(point.x * 640 / window.width / scale, point.y * 960 / window.height / scale);
}

bool BaseSprite::initWithElementPicture(const std::string& path) {
    const TiXmlElement* element = getElement();
    const int pattern = layout::integer(element, "pattern", 0);
    bool loaded = false;
    if (pattern < 1) {
        loaded = engine::Sprite::initWithFile(writablePath(path));
    } else {
        const engine::Rect rect(static_cast<float>(layout::integer(element, "srcX")),
                                static_cast<float>(layout::integer(element, "srcY")),
                                static_cast<float>(std::max(0, layout::integer(element, "w"))),
                                static_cast<float>(std::max(0, layout::integer(element, "h"))));
        loaded = engine::Sprite::initWithFile(path, rect);
        // Repeat wrapping lets a rectangle larger than the texture tile it: a 32 by 32 picture in
        // a 320 by 64 widget shows 10 by 2 tiles. The setting belongs to the texture, so other
        // sprites drawing the same texture get it too.
        if (loaded && pattern == 1 && texture()) {
            texture()->setFilter(engine::TextureFilter::Linear);
            texture()->setWrap(engine::TextureWrap::Repeat, engine::TextureWrap::Repeat);
        }
    }
    if (loaded) recordShown(path);
    return loaded;
}

// Must run after the new texture is in place, since the size is read from the content size;
// earlier it would record the previous picture's.
void BaseSprite::recordShown(const std::string& path) {
    m_fShownWidth = contentSize().width;
    m_fShownHeight = contentSize().height;
    m_strImagePath = path;
}
