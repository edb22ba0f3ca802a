#pragma once
// A window-sized node that can take touches and the back key.
//
// With touches enabled, a running layer is registered with the touch dispatcher through
// registerWithTouchDispatcher (default: a standard handler at priority 0; override it to register
// a targeted handler) and unregistered when it leaves the stage or touches are disabled. The same
// holds for the back key with setKeypadEnabled and keyBackClicked. GL thread only.

#include "engine/KeypadDispatcher.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
 public:
    static Layer* create();
    Layer();

    // Takes the window size as content size.
    bool init() override;
    std::string className() const override { return "Layer"; }

    void onEnter() override;
    void onExit() override;

    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled);
    // Called when touches should start reaching the layer.
    virtual void registerWithTouchDispatcher();
    // Called when they should stop (default: removes this layer's registration).
    virtual void unregisterWithTouchDispatcher();

    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setKeypadEnabled(bool enabled);

 private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace engine
