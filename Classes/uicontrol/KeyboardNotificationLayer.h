#pragma once
// A layer that holds a text field and keeps it above the soft keyboard: when the keyboard is
// about to show over the field while the field has it, every child of the layer moves up until
// the field's bottom meets the keyboard's top; they come back when the keyboard hides (and at
// the next open or close). A keyboard shown for another field moves nothing. It takes touches as a
// swallowing targeted handler at its priority (default 0), claiming them as its subclass says.
// The layer itself never takes the keyboard; its tracked field does. GL thread.

#include <string>

#include "engine/Geometry.h"
#include "engine/IME.h"
#include "engine/Layer.h"

class KeyboardNotificationLayer : public engine::Layer, public engine::IMEDelegate {
 public:
    KeyboardNotificationLayer();
    ~KeyboardNotificationLayer() override;
    std::string className() const override { return "KeyboardNotificationLayer"; }

    void SetPriority(int priority) { m_nPriority = priority; }
    int GetPriority() const { return m_nPriority; }

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::Touch* touch) override = 0;
    void ccTouchEnded(engine::Touch*) override {}
    void keyboardWillShow(engine::KeyboardNotificationInfo& info) override;
    void keyboardWillHide(engine::KeyboardNotificationInfo& info) override;

    virtual std::string getText() = 0;
    virtual void setText(const std::string& text) = 0;
    // Opens (true) or closes (false) the keyboard for the tracked field.
    virtual void onClickTrackNode(bool open) = 0;

 protected:
    // The tracked field as the keyboard's delegate (null when it is none).
    virtual engine::IMEDelegate* trackedDelegate() const { return nullptr; }
    // Every child back at the layer's origin.
    void restoreChildren();

    engine::Node* m_pTrackNode = nullptr;  // a child of the layer; null until built
    engine::Vec2 m_beginPos;
    int m_nPriority = 0;
};
