#pragma once
// An image widget that takes touches itself and reports them to a screen's callback: a
// swallowing targeted touch handler at its element's "priority" (default -127) while it is on
// the stage, armed with setData.
//
// Events handed to the callback (event, id, x, y; the point in world coordinates):
//   1 a touch starts on the shown widget (and, for "type" "alpha", on a pixel of its picture
//     that is not transparent); the callback's answer decides whether the touch is claimed;
//   2 a claimed touch ends within the long-touch time;
//   3 the long-touch time has passed since the start (once, found by a poll every 0.2 s; it
//     runs even when the callback refused the touch);
//   4 a claimed touch ends after the long-touch time;
//   5 a claimed touch moves.
// A cancelled touch reports as an ended one and enables the widget again. Times come from the
// engine's virtual clock. The callback's target is held weakly: a screen gone gets no call, and
// the widget then claims nothing. GL thread.

#include <cstdint>
#include <string>

#include "engine/Callback.h"
#include "engine/Geometry.h"
#include "engine/TouchDispatcher.h"
#include "uicontrol/UnitSprite.h"

// The transparency test of touch targets: whether the pixel of the picture at fullPath under the
// world point (taken in node's space) is not transparent. A missing picture or a point outside it
// is transparent.
bool opaquePixelAt(const engine::Node* node, const std::string& fullPath, const engine::Vec2& world);

// event, id, and the touch point in world coordinates.
using TargetingCallback = engine::Callback<bool(int, int, float, float)>;

class TargetingSprite : public UnitSprite, public engine::TouchDelegate {
 public:
    static constexpr int kDefaultPriority = -127;
    static constexpr float kPollSeconds = 0.2f;

    static TargetingSprite* create(engine::Node* parent, const TiXmlElement* element);
    TargetingSprite(engine::Node* parent, const TiXmlElement* element);
    ~TargetingSprite() override;
    std::string className() const override { return "TargetingSprite"; }

    // Arms the widget: id comes back with every event; file (relative to the writable folder)
    // is the picture of the transparency test.
    void setData(int id, const std::string& file, const TargetingCallback& callback);
    template <class T, class C>
    void setData(int id, const std::string& file, T* target, bool (C::*selector)(int, int, float, float)) {
        setData(id, file, TargetingCallback(target, selector));
    }

    void setEnable(bool enabled) { m_bEnabled = enabled; }
    bool isEnable() const { return m_bEnabled; }
    // How long a press must last to be a long touch, in seconds (default 0.5).
    void SetTouchDuration(float seconds) { m_fTouchMillis = seconds * 1000; }
    float GetTouchDuration() const { return m_fTouchMillis / 1000; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

 private:
    bool shownOnScreen() const;
    // Whether the picture's pixel under the world point is not transparent; a missing picture
    // or a point outside it is transparent.
    bool opaqueAt(const engine::Vec2& world) const;
    std::int64_t elapsedMillis() const;
    void pollLongTouch(float);
    void stopPoll();

    TargetingCallback m_callback;
    int m_nId = 0;
    std::string m_strImagePathFull;
    std::int64_t m_nStartSeconds = 0;
    std::int64_t m_nStartMicros = 0;
    engine::Vec2 m_startPoint;
    engine::Vec2 m_endPoint;
    bool m_bEnabled = true;
    bool m_bPolling = false;
    float m_fTouchMillis = 500;
};
