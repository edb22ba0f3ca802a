#pragma once
// An IME text field: a label that shows the typed text, or a placeholder in its own colour while
// the text is empty, and takes the keyboard when attached. A delegate may refuse attaching,
// detaching, each insertion and each deletion (answering true refuses). A line feed in typed
// text ends the input: the text before it is inserted, then the delegate is asked about the
// line feed itself, and unless it refuses, the field detaches (the keyboard closes).
// Deletion removes one whole UTF-8 character. charCount() counts UTF-8 characters.
//
// string() on a TextFieldTTF is the typed text; the label underneath shows the placeholder
// when it is empty (or '*' per character for secure entry). The delegate is not owned; when it
// is an engine object it is held weakly. GL thread.

#include <string>

#include "engine/IME.h"
#include "engine/LabelTTF.h"

namespace engine {

class TextFieldTTF;

class TextFieldDelegate {
 public:
    virtual ~TextFieldDelegate() = default;
    // Each answers true to refuse.
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender);
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const std::string& text);
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const std::string& deleted);
    // True: the delegate drew the field itself (the label is not drawn).
    virtual bool onDraw(TextFieldTTF* sender);
};

class TextFieldTTF : public LabelTTF, public IMEDelegate {
 public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);

    TextFieldTTF();
    std::string className() const override { return "TextFieldTTF"; }

    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    void setDelegate(TextFieldDelegate* delegate);
    TextFieldDelegate* delegate() const;

    // The typed text.
    void setString(const std::string& text) override;
    const std::string& string() const { return input_; }
    std::size_t charCount() const { return charCount_; }

    void setPlaceHolder(const std::string& placeholder);
    const std::string& placeHolder() const { return placeholder_; }
    void setColorSpaceHolder(const Color3B& color) { placeholderColor_ = color; }
    const Color3B& colorSpaceHolder() const { return placeholderColor_; }

    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const override { return secure_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
    ~TextFieldTTF() override;

    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void didAttachWithIME() override {}
    void didDetachWithIME() override {}
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    std::string contentText() const override { return input_; }

 private:
    void showText();

    std::string input_;
    std::size_t charCount_ = 0;
    std::string placeholder_;
    Color3B placeholderColor_ = Color3B(127, 127, 127);
    bool secure_ = false;
    TextFieldDelegate* delegate_ = nullptr;
    WeakRef<Ref> delegateRef_;
    bool delegateIsRef_ = false;
};

}  // namespace engine
