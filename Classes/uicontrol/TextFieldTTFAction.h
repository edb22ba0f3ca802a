#pragma once
// The one-line or multi-line text field of a BaseInputText: the engine's IME text field inside
// a layer that follows the keyboard. A touch inside its box opens the keyboard, a touch
// elsewhere closes it (and goes on to what lies below); each reports tag -2 to the limit
// handler. It blinks while it has the keyboard.
//
// Typing: a line feed ends the input; control bytes other than tab, line feed, vertical tab,
// form feed and carriage return are refused; text up to the character limit (in UTF-8
// characters) goes in. Text past the limit is refused: the characters that still fit are kept,
// the keyboard closes (tag -2) and tag -1 reports the overrun. A limit of 0 takes nothing.
// A single-line text wider than the box shows its last box-width; a password field shows one
// '*' per character of the whole text (also in that tail view), never the text itself.
//
// Reports go to the limit handler with a fresh menu item as sender whose tag tells what
// happened; each is traced as "text_field_report" (tag, characters held), never with the text.
// GL thread.

#include <string>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "engine/TextField.h"
#include "uicontrol/KeyboardNotificationLayer.h"

namespace engine {
class Action;
class LabelTTF;
}

class TextFieldTTFAction : public KeyboardNotificationLayer, public engine::TextFieldDelegate {
 public:
    static constexpr int kOverlayTag = 1;
    static constexpr int kReportLimit = -1;
    static constexpr int kReportTrackNode = -2;
    // The most of a text the tail view renders.
    static constexpr std::size_t kTailBytes = 2047;
    static constexpr float kBlinkSeconds = 0.25f;

    static TextFieldTTFAction* create(float width, float height, int limit, bool multiline, float spare, int fontSize,
                                      bool password, const std::string& placeholder, int priority);
    TextFieldTTFAction(float width, float height, int limit, bool multiline, float spare, int fontSize, bool password,
                       std::string placeholder, int priority);
    ~TextFieldTTFAction() override;
    std::string className() const override { return "TextFieldTTFAction"; }

    void setHitMaxLen_MenuHandler(const engine::MenuCallback& handler) { m_handler = handler; }

    std::string getText() override;
    void setText(const std::string& text) override;
    void onClickTrackNode(bool open) override;
    // Stores the first text and shows it once the field exists; masked with a non-empty text
    // shows '*' per character instead and keeps the field hidden.
    void setInitString(const std::string& text, bool masked);
    // Puts the field and the overlay back at the centre; hides the field behind an overlay.
    void setTextFieldPosition();
    // Action callback: removes node from this layer with clean-up.
    void callbackRemoveNodeWhenDidAction(engine::Node* node);

    // True when the touch lies in the box, centred on the layer's origin.
    bool isTouchInside(engine::Touch* touch) const;

    // The spare value given at construction (the factory gives the layout scale); kept, unused here.
    float getSpare() const { return m_fSpare; }

    // The engine field (null until the layer has entered the stage).
    engine::TextFieldTTF* getTextField() const { return m_pTextField; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;

    bool onTextFieldAttachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldInsertText(engine::TextFieldTTF* sender, const std::string& text) override;
    bool onTextFieldDeleteBackward(engine::TextFieldTTF* sender, const std::string& deleted) override;
    bool onDraw(engine::TextFieldTTF*) override { return false; }

 protected:
    engine::IMEDelegate* trackedDelegate() const override { return m_pTextField; }

 private:
    void report(int tag);
    // The box in points.
    float boxWidth() const;
    float boxHeight() const;
    std::string fontName() const;
    // Whether text, drawn as the field draws it, is wider than the box.
    bool widerThanBox(const std::string& text) const;
    // Shows what a person sees of text after a change: the field itself, the '*' mask of a
    // password, or the tail view of a single line wider than the box (at the next frame).
    void showAfterChange(const std::string& text);
    void showMask(std::size_t characters);
    void setOverlay(engine::Node* overlay);
    void removeOverlay();
    void tailView(float);

    float m_fWidth;
    float m_fHeight;
    engine::TextFieldTTF* m_pTextField = nullptr;  // a child
    engine::RefPtr<engine::Action> m_pBlink;
    bool m_bBlinking = false;
    int m_nCharLimit;
    bool m_bMultiline;
    float m_fSpare;
    int m_nFontSize;
    engine::MenuCallback m_handler;
    bool m_bPassword;
    std::string m_strPlaceholder;
    std::string m_strInit;
    bool m_bInitMasked = false;
};
