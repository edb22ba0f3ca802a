#pragma once
// An image widget that takes touches itself: a swallowing targeted touch handler at its element's
// "priority" (default -128) while it is on the stage, armed with setData. A touch that lands on it
// while it and its ancestors are shown goes to the armed callback, and the touch is claimed when
// the callback answers true. Used by the popups' full-window touch blocker. GL thread.

#include <string>

#include "engine/Callback.h"
#include "engine/TouchDispatcher.h"
#include "uicontrol/BaseSprite.h"

// event (1 began), touch id, and the touch in window points.
using TargetingCallback = engine::Callback<bool(int, int, float, float)>;

class TargetingSprite : public BaseSprite, public engine::TouchDelegate {
 public:
    static TargetingSprite* create(engine::Node* parent, const TiXmlElement* element);
    TargetingSprite(engine::Node* parent, const TiXmlElement* element) : BaseSprite(parent, element) {}
    std::string className() const override { return "TargetingSprite"; }

    using BaseSprite::initWithFile;
    // Writable folder plus path; "pattern" above 1 repeats the picture. Records the shown size.
    bool initWithFile(const std::string& path) override;

    // Arms the widget: type and picture are kept for the widget's own use; callback (weak on its
    // target) receives the touches.
    void setData(int type, const std::string& path, const TargetingCallback& callback);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;

 private:
    bool shownOnScreen() const;

    int m_nType = 0;
    std::string m_strDataPath;
    TargetingCallback m_callback;
};
