/*
 * Keeps a window-sized node's touch and back-key registrations in step with whether it is running.
 * Off stage, the enable setters only record a flag; onEnter turns the recorded flags into
 * registrations and onExit withdraws them. On a running layer the setters register or unregister
 * at once.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    return makeNode<Layer>();
}

Layer::Layer() {
    // The position then places the layer without the centre anchor shifting it.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

void Layer::onEnter() {
    // Registered before the children enter, so that a layer asks for touches before the
    // controls it holds when priorities are equal.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::instance().keypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterWithTouchDispatcher();
    if (keypadEnabled_) Director::instance().keypadDispatcher().removeDelegate(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value stops here, so enabling a running layer twice does not register it twice.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addStandardDelegate(this, 0);
}

void Layer::unregisterWithTouchDispatcher() {
    Director::instance().touchDispatcher().removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    auto& keypad = Director::instance().keypadDispatcher();
    if (enabled) {
        keypad.addDelegate(this);
    } else {
        keypad.removeDelegate(this);
    }
}

}  // namespace engine
