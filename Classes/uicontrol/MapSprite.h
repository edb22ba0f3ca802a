#pragma once
// A window onto a large map picture (the element "MapSprite"): one finger drags the window over
// the map, two fingers pinch to zoom it (each step 0.05 of the zoom factor), and the markers on the
// map follow the window and hide when they leave it. An optional minimap rectangle shows where the
// window lies.
//
// Markers are the widget's children tagged 1000, 2000, 3000, ... (marker groups); in a group, the
// children tagged 200, 201, ... are pictures, its child 1000 holds texts tagged 300, 301, ... and
// its child 2000 holds folding icon lists tagged 200, 201, .... A marker keeps the position it was
// laid out at, read as a point on the whole map with y counted up from the map's bottom edge.
//
// The window is in texture coordinates (y counts down from the top of the picture); the widget is
// scaled by 1 / zoom so the window always fills the view. Window origins are kept inside the
// picture, also for a picture smaller than the view (which then shows from its top-left corner).
// Zooms show in the trace as "map_zoom" (factor and window). Touches: a standard handler at
// priority 0 while on the stage. GL thread.

#include <string>
#include <unordered_map>

#include "engine/Texture.h"
#include "engine/TouchDispatcher.h"
#include "uicontrol/UnitSprite.h"

class MapSprite : public UnitSprite, public engine::TouchDelegate {
 public:
    static constexpr float kZoomStep = 0.05f;

    static MapSprite* create(engine::Node* parent, const TiXmlElement* element);
    MapSprite(engine::Node* parent, const TiXmlElement* element) : UnitSprite(parent, element) {}
    std::string className() const override { return "MapSprite"; }

    using UnitSprite::initWithFile;
    // The map picture at the writable folder plus path, shown through a view of viewRect's size;
    // the window starts on the bottom-left part of the picture. False when the picture cannot be
    // loaded (nothing is shown).
    bool initWithFile(const std::string& path, const engine::Rect& viewRect) override;
    // Shows rect of texture; with a minimap sprite, scales it to the window and puts it back.
    bool initWithTexture(engine::Texture* texture, const engine::Rect& rect, bool rotated = false) override;
    using UnitSprite::initWithTexture;

    void setMiniMapviewRectSprite(UnitSprite* sprite);
    // Moves the window's origin to (x, y), kept inside the picture; unused has no effect.
    void initViewMap(int x, int y, int unused);
    void zoom(float step);
    // Closer by one step, never closer than 1; the factor afterwards.
    float zoomIn();
    // Farther by one step (unless the window already covers the whole map); the factor afterwards.
    float zoomOut();
    void setClickEnable(bool on) { m_bClickEnable = on; }
    void setMoveEnable(bool on) { m_bMoveEnable = on; }
    bool checkTouchEnable(const engine::Touch* touch) const { return containsTouchLocation(touch); }

    float getZoom() const { return m_fZoom; }
    const engine::Rect& getWindow() const { return m_window; }
    const engine::Rect& getMapRect() const { return m_mapRect; }
    const engine::Rect& getViewRect() const { return m_viewRect; }
    const std::string& getMapFile() const { return m_strMapFile; }

    void onEnter() override;
    void onExit() override;
    void ccTouchesBegan(const engine::TouchSet& touches) override;
    void ccTouchesMoved(const engine::TouchSet& touches) override;
    void ccTouchesEnded(const engine::TouchSet& touches) override;
    void ccTouchesCancelled(const engine::TouchSet& touches) override;

 private:
    // Places every marker for window and shows that window of the map.
    void showWindow(const engine::Rect& window);
    engine::Vec2 markerHome(engine::Node* marker);
    void placeMarker(engine::Node* marker, const engine::Rect& window, bool folding);
    engine::Size textureSize() const;

    engine::RefPtr<engine::Sprite> m_pMapSprite;
    engine::RefPtr<engine::Texture> m_pMapTexture;
    engine::Rect m_viewRect;
    engine::Rect m_mapRect;
    engine::Rect m_window;
    engine::Vec2 m_touch[2];
    int m_nTouchCount = -1;
    float m_fPinchDistance = 0;
    std::string m_strMapFile;
    float m_fZoom = 1;
    engine::WeakRef<UnitSprite> m_miniMap;
    engine::Vec2 m_miniMapOrigin;
    bool m_bClickEnable = true;
    bool m_bMoveEnable = true;
    std::unordered_map<std::uint64_t, engine::Vec2> m_markerHomes;
};
