/*
 * Keeps the typed text apart from what the label displays, and passes keyboard input through a
 * delegate that can veto it. An edit changes input_ first, then recounts charCount_, then calls
 * showText(), which picks the placeholder, asterisks or the text itself for the label underneath.
 * Keyboard callbacks ask the delegate before they touch input_, so a refusal makes no change here.
 * Calling setString() skips the delegate.
 */
#include "engine/TextField.h"

#include "engine/Renderer.h"

namespace engine {

// False lets the action go ahead, so a delegate overrides just the questions it cares about.
bool TextFieldDelegate::onTextFieldAttachWithIME(TextFieldTTF*) {
    return false;
}
bool TextFieldDelegate::onTextFieldDetachWithIME(TextFieldTTF*) {
    return false;
}
bool TextFieldDelegate::onTextFieldInsertText(TextFieldTTF*, const std::string&) {
    return false;
}
bool TextFieldDelegate::onTextFieldDeleteBackward(TextFieldTTF*, const std::string&) {
    return false;
}
bool TextFieldDelegate::onDraw(TextFieldTTF*) {
    return false;
}

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() {
    // Leave the keyboard before the label part goes away.
    IMEDispatcher::instance().removeDelegate(this);
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                     const std::string& fontName, float fontSize) {
    TextFieldTTF* field = makeNode<TextFieldTTF>();
    if (field) field->initWithPlaceHolder(placeholder, fontName, fontSize);
    return field;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    TextFieldTTF* field = makeNode<TextFieldTTF>();
    if (field) field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize);
    return field;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                       float fontSize) {
    // Stored first because showText() reads it while nothing has been typed.
    placeholder_ = placeholder;
    if (!LabelTTF::initWithString(placeholder, fontName, fontSize)) return false;
    showText();
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName,
                                       float fontSize) {
    placeholder_ = placeholder;
    if (!LabelTTF::initWithString(placeholder, fontName, fontSize, dimensions, alignment)) return false;
    showText();
    return true;
}

void TextFieldTTF::setDelegate(TextFieldDelegate* delegate) {
    delegate_ = delegate;
    // The cast finds out whether the delegate is a Ref. If so, delegate() can notice its death and
    // return null; any other delegate must outlive the field or be cleared with
    // setDelegate(nullptr).
    Ref* ref = dynamic_cast<Ref*>(delegate);
    delegateIsRef_ = ref != nullptr;
    delegateRef_.reset(ref);
}

TextFieldDelegate* TextFieldTTF::delegate() const {
    if (delegateIsRef_ && !delegateRef_) return nullptr;
    return delegate_;
}

void TextFieldTTF::setString(const std::string& text) {
    input_ = text;
    charCount_ = utf8Length(input_);
    showText();
}

void TextFieldTTF::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    if (input_.empty()) showText();
}

void TextFieldTTF::setSecureTextEntry(bool secure) {
    if (secure_ == secure) return;
    secure_ = secure;
    showText();
}

void TextFieldTTF::showText() {
    if (input_.empty()) {
        // The LabelTTF:: qualifiers are needed: an unqualified setString() would overwrite input_
        // and come back into showText().
        LabelTTF::setString(placeholder_);
    } else if (secure_) {
        // charCount_ must match input_ here: "é1" takes three bytes but shows two asterisks.
        LabelTTF::setString(std::string(charCount_, '*'));
    } else {
        LabelTTF::setString(input_);
    }
}

bool TextFieldTTF::canAttachWithIME() {
    TextFieldDelegate* d = delegate();
    return !(d && d->onTextFieldAttachWithIME(this));
}

bool TextFieldTTF::canDetachWithIME() {
    TextFieldDelegate* d = delegate();
    return !(d && d->onTextFieldDetachWithIME(this));
}

void TextFieldTTF::insertText(const std::string& text) {
    RefPtr<TextFieldTTF> keep(this);  // a delegate may remove the field while it is asked
    std::string piece = text;
    const std::size_t lineFeed = piece.find('\n');
    // Cuts the line feed and whatever follows it: "ab\ncd" inserts "ab", then asks about the line
    // feed, and "cd" is dropped.
    if (lineFeed != std::string::npos) piece.erase(lineFeed);
    if (!piece.empty()) {
        TextFieldDelegate* d = delegate();
        // A refusal here also skips the line feed step, so detachWithIME() is not reached.
        if (d && d->onTextFieldInsertText(this, piece)) return;
        input_ += piece;
        charCount_ = utf8Length(input_);
        showText();
    }
    if (lineFeed == std::string::npos) return;
    // Fetched again, since the delegate may have been replaced or destroyed during the first
    // question.
    TextFieldDelegate* d = delegate();
    if (d && d->onTextFieldInsertText(this, "\n")) return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (input_.empty()) return;
    RefPtr<TextFieldTTF> keep(this);
    // The last character's lead byte: skip UTF-8 continuation bytes.
    std::size_t start = input_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(input_[start]) & 0xC0) == 0x80) --start;
    // For "aé" (61 C3 A9) the scan steps from A9 back to C3, so start is 1 and both bytes of the
    // last character go.
    const std::string deleted = input_.substr(start);
    TextFieldDelegate* d = delegate();
    if (d && d->onTextFieldDeleteBackward(this, deleted)) return;
    input_.erase(start);
    charCount_ = utf8Length(input_);
    showText();
}

void TextFieldTTF::draw(Renderer& renderer, const AffineTransform& world) {
    TextFieldDelegate* d = delegate();
    if (d && d->onDraw(this)) return;
    if (!input_.empty()) {
        LabelTTF::draw(renderer, world);
        return;
    }
    // The placeholder shows in its own colour, whatever colour the typed text has.
    const Color3B textColor = color();
    // The colour is swapped just for this draw and put back, so color() still gives the text
    // colour afterwards.
    Node::setColor(placeholderColor_);
    LabelTTF::draw(renderer, world);
    Node::setColor(textColor);
}

}  // namespace engine
