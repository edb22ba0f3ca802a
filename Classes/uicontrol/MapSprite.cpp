/*
 * Keeps one rectangle of the map texture, m_window, as the state behind the view: initWithFile
 * sets it up, and drags, zooms and initViewMap work out a new one and hand it to showWindow. That
 * method moves the markers and the minimap rectangle and cuts the picture, so the three stay in
 * step. Window y counts down from the top of the picture while node and touch y count up, which is
 * why y offsets take the opposite sign to x offsets. The touch handlers share m_nTouchCount, which
 * runs from -1 (no finger) through 0 (one) to 1 (two).
 */
#include "uicontrol/MapSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/Trace.h"
#include "uicontrol/BaseFoldingListSprite.h"
#include "uicontrol/BaseLabelTTF.h"

namespace {

// Clamped into [0, limit]; a negative limit (a window larger than the picture) gives 0.
float clampOrigin(float value, float limit) {
    // The inner max is needed because std::clamp is undefined when its upper bound lies below its
    // lower one. A window 800 wide on a picture 600 wide gives limit -200, hence origin 0.
    return std::clamp(value, 0.0f, std::max(0.0f, limit));
}

}  // namespace

MapSprite* MapSprite::create(engine::Node* parent, const TiXmlElement* element) {
    return engine::makeNode<MapSprite>(parent, element);
}

bool MapSprite::initWithFile(const std::string& path, const engine::Rect& viewRect) {
    m_strMapFile = path;
    m_viewRect = viewRect;
    m_pMapSprite = engine::RefPtr<engine::Sprite>(engine::Sprite::create(writablePath(path)));
    engine::Texture* texture = m_pMapSprite->texture();
    if (!texture) return false;
    m_pMapTexture = engine::RefPtr<engine::Texture>(texture);
    const engine::Size map = texture->contentSize();
    m_mapRect = engine::Rect(0, 0, map.width, map.height);
    // A picture 1000 high in a view 300 high starts at y 700. The window must be set before
    // initWithTexture, which sizes the minimap rectangle from it.
    m_window = engine::Rect(0, clampOrigin(map.height - viewRect.size.height, map.height), viewRect.size.width,
                            viewRect.size.height);
    if (!initWithTexture(texture, m_window)) return false;
    recordShown(path);
    return true;
}

bool MapSprite::initWithTexture(engine::Texture* texture, const engine::Rect& rect, bool rotated) {
    if (!texture) return false;
    m_pMapTexture = engine::RefPtr<engine::Texture>(texture);
    if (!UnitSprite::initWithTexture(texture, rect, rotated)) return false;
    // placeMarker tests markers against this size to decide whether they are in view.
    m_fShownWidth = rect.size.width;
    m_fShownHeight = rect.size.height;
    if (UnitSprite* mini = m_miniMap.get()) {
        mini->setScaleX(m_window.size.width / 11);
        mini->setScaleY(m_window.size.height / 11);
        mini->setPosition(m_miniMapOrigin);
    }
    return true;
}

void MapSprite::setMiniMapviewRectSprite(UnitSprite* sprite) {
    m_miniMap.reset(sprite);
    if (!sprite) return;
    // The position at this moment becomes the zero point for later minimap offsets, so pass the
    // sprite while it stands at its laid-out place.
    m_miniMapOrigin = sprite->position();
    sprite->setScaleX(m_window.size.width / 11);
    sprite->setScaleY(m_window.size.height / 11);
    sprite->setPosition(m_miniMapOrigin);
}

engine::Size MapSprite::textureSize() const {
    return m_pMapTexture ? m_pMapTexture->contentSize() : engine::Size();
}

// The first call stores the marker's home and must come before placeMarker moves it: later
// positions are worked out from the home, not from where the marker stands now.
engine::Vec2 MapSprite::markerHome(engine::Node* marker) {
    auto it = m_markerHomes.find(marker->objectId());
    if (it != m_markerHomes.end()) return it->second;
    engine::Vec2 home = marker->position();
    if (auto* widget = dynamic_cast<BaseSprite*>(marker)) home = widget->getElementPosition();
    if (auto* label = dynamic_cast<BaseLabelTTF*>(marker)) home = label->getElementPosition();
    m_markerHomes.emplace(marker->objectId(), home);
    return home;
}

void MapSprite::placeMarker(engine::Node* marker, const engine::Rect& window, bool folding) {
    if (!marker) return;
    const engine::Vec2 home = markerHome(marker);
    // Height of the window's lower edge above the map's bottom. With a map 1000 high and a window
    // at y 500, 300 high, it is 200, so a marker at home y 250 lands at 50.
    const float bottom = m_mapRect.size.height - (window.origin.y + window.size.height);
    const engine::Vec2 at(home.x - window.origin.x, home.y - bottom);
    marker->setPosition(at);
    const bool inside = at.x >= 0 && at.y >= 0 && at.x <= m_fShownWidth && at.y <= m_fShownHeight;
    if (folding) {
        if (auto* list = dynamic_cast<BaseFoldingListSprite*>(marker)) list->setConditionalVisible(inside);
    } else {
        marker->setVisible(inside);
    }
}

void MapSprite::showWindow(const engine::Rect& window) {
    const std::size_t groups = childCount();
    // The child count bounds the search: with three children only tags 1000, 2000 and 3000 are
    // tried. Missing tags are skipped, but a group numbered beyond the count is not reached. The
    // loops inside a group work the same way.
    for (std::size_t k = 1; k <= groups; ++k) {
        engine::Node* group = childByTag(static_cast<int>(k * 1000));
        if (!group) continue;
        for (std::size_t i = 0; i < group->childCount(); ++i) placeMarker(group->childByTag(200 + static_cast<int>(i)), window, false);
        if (engine::Node* texts = group->childByTag(1000)) {
            for (std::size_t i = 0; i < texts->childCount(); ++i)
                placeMarker(texts->childByTag(300 + static_cast<int>(i)), window, false);
        }
        if (engine::Node* lists = group->childByTag(2000)) {
            for (std::size_t i = 0; i < lists->childCount(); ++i)
                placeMarker(lists->childByTag(200 + static_cast<int>(i)), window, true);
        }
    }
    if (UnitSprite* mini = m_miniMap.get()) {
        mini->setScaleX(window.size.width / 14.33f);
        mini->setScaleY(window.size.height / 14.13f);
        // A window origin of (143.3, 141.3) shifts the rectangle 10 right and 10 down from its
        // stored origin.
        mini->setPosition(m_miniMapOrigin.x + window.origin.x / 14.33f, m_miniMapOrigin.y - window.origin.y / 14.13f);
    }
    if (m_pMapTexture) setTextureRect(window);
}

void MapSprite::initViewMap(int x, int y, int /*unused*/) {
    const engine::Size texture = textureSize();
    const float wide = m_viewRect.size.width * m_fZoom;
    const float high = m_viewRect.size.height * m_fZoom;
    // A picture 2000 wide with a view 800 wide at factor 1.5 shows 1200, so x may reach 800.
    float fx = clampOrigin(static_cast<float>(x), texture.width - wide);
    float fy = clampOrigin(static_cast<float>(y), texture.height - high);
    m_window.origin = engine::Vec2(fx, fy);
    showWindow(m_window);
}

// A positive step widens the window (farther), a negative one narrows it. The centre is kept where
// the edges allow: going from 800 to 840 wide moves x back by 20. The map's size comes from the
// sprite that initWithFile loads, so that has to run first.
void MapSprite::zoom(float step) {
    const float previous = m_fZoom;
    // Kept on a grid of 1/10000, so steps out and back in land on 1 exactly and the closest-view
    // test (factor <= 1) is not thrown off by rounding that adds up over many steps.
    m_fZoom = std::round((m_fZoom + step) * 10000.0f) / 10000.0f;
    float width = m_viewRect.size.width * m_fZoom;
    float height = m_viewRect.size.height * m_fZoom;
    float x = std::max(0.0f, m_window.origin.x + (m_window.size.width - width) * 0.5f);
    float y = std::max(0.0f, m_window.origin.y + (m_window.size.height - height) * 0.5f);
    const engine::Size map = m_pMapSprite ? m_pMapSprite->contentSize() : engine::Size();
    bool overshot = false;
    // On a map 1000 wide, a window 840 wide at x 200 is pushed back to 160. One 1050 wide is cut
    // to 1000, and its x of -50 is raised to 0 below.
    if (x + width > map.width) {
        x = map.width - width;
        if (width > map.width) {
            width = map.width;
            overshot = true;
        }
    }
    if (y + height > map.height) {
        y = map.height - height;
        if (height > map.height) {
            height = map.height;
            overshot = true;
        }
    }
    m_window = engine::Rect(std::max(0.0f, x), std::max(0.0f, y), width, height);
    showWindow(m_window);
    // The step that would pass the map's size is undone, so repeated zooming out cannot run the
    // factor up. This must precede setScale, which has to use the factor that stays.
    if (overshot) m_fZoom = previous;
    if (m_fZoom > 0) setScale(1 / m_fZoom);
    engine::trace::emit("map_zoom", {{"factor", m_fZoom},
                                     {"x", m_window.origin.x},
                                     {"y", m_window.origin.y},
                                     {"w", m_window.size.width},
                                     {"h", m_window.size.height}});
}

float MapSprite::zoomIn() {
    if (m_fZoom <= 1) return m_fZoom;
    zoom(-kZoomStep);
    return m_fZoom;
}

float MapSprite::zoomOut() {
    zoom(kZoomStep);
    return m_fZoom;
}

void MapSprite::onEnter() {
    UnitSprite::onEnter();
    engine::Director::instance().touchDispatcher().addStandardDelegate(this, 0);
}

void MapSprite::onExit() {
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    UnitSprite::onExit();
}

void MapSprite::ccTouchesBegan(const engine::TouchSet& touches) {
    if (!m_bClickEnable || !m_bMoveEnable || touches.empty()) return;
    engine::Touch* first = touches[0];
    if (touches.size() >= 2) {
        m_nTouchCount = 1;
        if (containsTouchLocation(first)) m_touch[0] = first->location();
        m_touch[1] = touches[1]->location();
        return;
    }
    // Fingers arriving in separate events count up from -1: the first gives 0 and fills
    // m_touch[0], the second gives 1 and fills m_touch[1]. The count rises even for a touch
    // outside the widget.
    m_nTouchCount = std::min(1, m_nTouchCount + 1);
    if (!containsTouchLocation(first)) return;
    m_touch[m_nTouchCount == 0 ? 0 : 1] = first->location();
}

void MapSprite::ccTouchesMoved(const engine::TouchSet& touches) {
    if (!m_bMoveEnable || touches.empty()) return;
    if (touches.size() == 1) {
        if (m_nTouchCount != 0) return;
        const engine::Vec2 at = touches[0]->location();
        const engine::Size texture = textureSize();
        // The drag works on a copy, leaving m_window as it was at the start, because each move
        // measures the whole distance from m_touch[0]. Writing it back here would add that
        // distance again on every event. A finger going from x 300 to 250 takes origin 100 to 150.
        engine::Rect dragged = m_window;
        if (texture.width > m_window.size.width)
            dragged.origin.x = clampOrigin(m_window.origin.x - (at.x - m_touch[0].x), texture.width - m_window.size.width);
        if (texture.height > m_window.size.height)
            dragged.origin.y =
                clampOrigin(m_window.origin.y + (at.y - m_touch[0].y), texture.height - m_window.size.height);
        showWindow(dragged);
        return;
    }
    const engine::Vec2 a = touches[0]->location();
    const engine::Vec2 b = touches[1]->location();
    const float distance = std::hypot(a.x - b.x, a.y - b.y);
    // Zero means no distance has been recorded yet, so this event only sets the reference.
    if (m_fPinchDistance == 0) {
        m_fPinchDistance = distance;
        return;
    }
    const bool apart = distance > m_fPinchDistance;
    // At the closest view the reference is left alone, so closing fingers zoom out only once they
    // are no farther apart than it.
    if (apart && m_fZoom <= 1) return;
    zoom(apart ? -kZoomStep : kZoomStep);
    m_fPinchDistance = distance;
}

void MapSprite::ccTouchesEnded(const engine::TouchSet& touches) {
    // ccTouchesBegan did not count touches while clicks were off, so this end must not lower the
    // count; it only turns clicks on again.
    if (!m_bClickEnable) {
        m_bClickEnable = true;
        return;
    }
    if (!m_bMoveEnable || touches.empty()) return;
    m_nTouchCount = std::max(-1, m_nTouchCount - static_cast<int>(touches.size()));
    // One finger of a pinch is still down. The negative start point keeps its later lift from
    // being taken as the end of a drag.
    if (m_nTouchCount == 0) {
        m_touch[0] = engine::Vec2(-1, -1);
        return;
    }
    // The last finger is up: the drag shown so far on a copy is now stored in m_window, with the
    // same signs as in ccTouchesMoved.
    if (m_nTouchCount == -1 && m_touch[0].x > 0 && m_touch[0].y > 0) {
        const engine::Vec2 at = touches[0]->location();
        const engine::Size texture = textureSize();
        m_window.origin.x = clampOrigin(m_window.origin.x + (m_touch[0].x - at.x), texture.width - m_window.size.width);
        m_window.origin.y = clampOrigin(m_window.origin.y - (m_touch[0].y - at.y), texture.height - m_window.size.height);
        showWindow(m_window);
    }
}

// A cancelled drag is kept, not rolled back, and the finger count comes down as for a normal lift.
void MapSprite::ccTouchesCancelled(const engine::TouchSet& touches) {
    ccTouchesEnded(touches);
}
