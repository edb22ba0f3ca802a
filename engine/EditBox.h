#pragma once
// A native-style edit box: a nine-slice background of a given size showing its text (or a
// placeholder in its own colour while empty, '*' per character for passwords). A tap on it
// starts editing: it takes the keyboard (the platform's own text entry on a device; the host's
// keyboard here), and the typed text goes straight into the box, held to the input mode
// (numeric modes take digits and their signs only, single-line modes no line breaks) and the
// maximum length in UTF-8 characters (0 or less: no limit). The return key (a line feed typed
// on its own) ends editing, as does detaching the keyboard.
//
// Delegate: editing began, text changed (after every change), editing ended, return (after
// ended, when editing ends by the return key or the keyboard closing). Not owned; when it is an
// engine object it is held weakly.
//
// Touches: a targeted, swallowing handler at the box's touch priority (default 0) while the box
// is on the stage. GL thread.

#include <string>

#include "engine/IME.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/TouchDispatcher.h"

namespace engine {

class EditBox;

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag {
    Password,
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters
};
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

class EditBoxDelegate {
 public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box);
    virtual void editBoxEditingDidEnd(EditBox* box);
    virtual void editBoxTextChanged(EditBox* box, const std::string& text);
    virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public Node, public IMEDelegate, public TouchDelegate {
 public:
    // background is retained as the box's back child; null draws no background.
    static EditBox* create(const Size& size, Scale9Sprite* background);

    EditBox();
    std::string className() const override { return "EditBox"; }
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    void setDelegate(EditBoxDelegate* delegate);
    EditBoxDelegate* delegate() const;

    // Sets the text (cut to the maximum length); not reported as a change.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& placeHolder() const { return placeholder_; }
    void setFont(const std::string& name, float size);
    void setFontColor(const Color3B& color);
    const Color3B& fontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& color);

    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode inputMode() const { return inputMode_; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag inputFlag() const { return inputFlag_; }
    bool isPassword() const { return inputFlag_ == EditBoxInputFlag::Password; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType returnType() const { return returnType_; }
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }

    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    bool isEditing() const { return editing_; }
    // A disabled box takes no touch (a tap does not start editing); enabled by default.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Starts and ends editing as a tap and the return key do.
    void beginEditing();
    void endEditing();

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

 protected:
    ~EditBox() override;

    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    std::string contentText() const override { return text_; }
    bool isSecureTextEntry() const override { return isPassword(); }

 private:
    bool accepts(char32_t c) const;
    void showText();
    void layoutLabel();
    bool containsTouch(Touch* touch) const;

    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "Arial";
    float fontSize_ = 20;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_ = Color3B(127, 127, 127);
    EditBoxInputMode inputMode_ = EditBoxInputMode::SingleLine;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::InitialCapsAllCharacters;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    int maxLength_ = 0;
    int touchPriority_ = 0;
    bool enabled_ = true;
    bool editing_ = false;
    Scale9Sprite* background_ = nullptr;  // children: owned by the tree
    LabelTTF* label_ = nullptr;
    EditBoxDelegate* delegate_ = nullptr;
    WeakRef<Ref> delegateRef_;
    bool delegateIsRef_ = false;
};

}  // namespace engine
