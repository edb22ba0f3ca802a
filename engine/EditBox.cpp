/*
 * Turns taps and keyboard input into text shown by a child label. A tap that ends inside the box
 * asks for the keyboard; editing starts only when didAttachWithIME is called, and from then on
 * insertText and deleteBackward change text_. Changes to the text or its colours go through
 * showText, which picks the text, stars or the placeholder. The delegate is looked up afresh for
 * each call, because an earlier call may have destroyed or replaced it.
 */
#include "engine/EditBox.h"

#include "engine/Director.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Space between the box's left edge and its text (points).
constexpr float kTextMargin = 5.0f;

// The lead byte tells the length and each later byte carries six bits: U+00E9 gives 0xC3 (0xC0 |
// 3) and 0xA9 (0x80 | 0x29).
std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

}  // namespace

void EditBoxDelegate::editBoxEditingDidBegin(EditBox*) {}
void EditBoxDelegate::editBoxEditingDidEnd(EditBox*) {}
void EditBoxDelegate::editBoxTextChanged(EditBox*, const std::string&) {}

EditBox::EditBox() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

EditBox::~EditBox() {
    // Keeps the dispatcher from calling a destroyed box.
    IMEDispatcher::instance().removeDelegate(this);
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    if (!box->init() || !box->initWithSizeAndBackgroundSprite(size, background)) {
        box->release();
        return nullptr;
    }
    // The pool takes over the creating reference, so the caller must retain the box or add it to a
    // node to keep it.
    box->autorelease();
    return box;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    label_ = LabelTTF::create("", fontName_, fontSize_);
    if (!label_) return false;
    label_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label_, 1);
    if (background) {
        background_ = background;
        background_->setAnchorPoint(Vec2(0, 0));
        addChild(background_, -1);
    }
    // Comes after both children exist, since this call sizes the background and centres the label
    // vertically.
    setContentSize(size);
    showText();
    return true;
}

void EditBox::setDelegate(EditBoxDelegate* delegate) {
    delegate_ = delegate;
    Ref* ref = dynamic_cast<Ref*>(delegate);
    // An empty weak reference alone could mean a plain delegate or a destroyed engine object; this
    // flag tells delegate() which, so that it returns null only for the second.
    delegateIsRef_ = ref != nullptr;
    delegateRef_.reset(ref);
}

EditBoxDelegate* EditBox::delegate() const {
    if (delegateIsRef_ && !delegateRef_) return nullptr;
    return delegate_;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) background_->setPreferredSize(size);
    layoutLabel();
}

void EditBox::layoutLabel() {
    if (label_) label_->setPosition(kTextMargin, contentSize().height / 2);
}

void EditBox::setText(const std::string& text) {
    std::u32string chars = decodeUtf8(text);
    // The limit counts characters, not bytes: with a limit of 2, "éab" becomes "éa", which is
    // three bytes. The input mode is not applied here; it filters typed text only.
    if (maxLength_ > 0 && chars.size() > static_cast<std::size_t>(maxLength_)) {
        std::string cut;
        for (std::size_t i = 0; i < static_cast<std::size_t>(maxLength_); ++i) cut += encodeUtf8(chars[i]);
        text_ = cut;
    } else {
        text_ = text;
    }
    showText();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    showText();
}

void EditBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
    if (label_) {
        label_->setFontName(name);
        label_->setFontSize(size);
    }
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    showText();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    showText();
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    showText();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // Setting the text again cuts what is already there to the new limit.
    if (maxLength_ > 0) setText(text_);
}

void EditBox::showText() {
    // Setters called before the label exists only store their values; initialisation shows them
    // later.
    if (!label_) return;
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setColor(placeholderColor_);
    } else {
        // Counts characters, so a two-byte "é" gives one star.
        label_->setString(isPassword() ? std::string(utf8Length(text_), '*') : text_);
        label_->setColor(fontColor_);
    }
}

void EditBox::setTouchPriority(int priority) {
    touchPriority_ = priority;
    TouchDispatcher& d = Director::instance().touchDispatcher();
    // Off the stage the box is not registered; onEnter then uses the stored priority.
    if (d.isRegistered(this)) d.setPriority(this, priority);
}

void EditBox::onEnter() {
    Node::onEnter();
    Director::instance().touchDispatcher().addTargetedDelegate(this, touchPriority_, true);
}

void EditBox::onExit() {
    Director::instance().touchDispatcher().removeDelegate(this);
    // Gives up the keyboard when the box leaves the stage, while it still counts as editing;
    // otherwise typing could go on into a box nobody sees.
    if (editing_) endEditing();
    Node::onExit();
}

bool EditBox::containsTouch(Touch* touch) const {
    const Vec2 p = convertTouchToNodeSpace(touch);
    return Rect(Vec2(), contentSize()).containsPoint(p);
}

bool EditBox::ccTouchBegan(Touch* touch) {
    if (!isVisible() || !enabled_) return false;
    // A hidden ancestor hides the box too, though the box's own visible flag stays true.
    for (const Node* n = parent(); n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    return containsTouch(touch);
}

void EditBox::ccTouchEnded(Touch* touch) {
    if (containsTouch(touch)) beginEditing();
}

void EditBox::ccTouchCancelled(Touch*) {}

void EditBox::beginEditing() {
    if (editing_) return;
    attachWithIME();
}

void EditBox::endEditing() {
    if (!editing_) return;
    // When the detach is refused, the closing steps run directly, so editing_ is cleared and the
    // delegate is told all the same.
    if (!detachWithIME()) didDetachWithIME();
}

void EditBox::didAttachWithIME() {
    editing_ = true;
    if (EditBoxDelegate* d = delegate()) d->editBoxEditingDidBegin(this);
}

void EditBox::didDetachWithIME() {
    if (!editing_) return;
    // Cleared before the delegate is called, so that a delegate calling endEditing returns at once
    // instead of being notified again.
    editing_ = false;
    // The delegate may drop the last outside reference to the box; this one keeps it alive until
    // both calls are done.
    RefPtr<EditBox> keep(this);
    if (EditBoxDelegate* d = delegate()) d->editBoxEditingDidEnd(this);
    if (EditBoxDelegate* d = delegate()) d->editBoxReturn(this);
}

bool EditBox::accepts(char32_t c) const {
    switch (inputMode_) {
        case EditBoxInputMode::Numeric:
            return (c >= U'0' && c <= U'9') || c == U'-' || c == U'+';
        case EditBoxInputMode::Decimal:
            return (c >= U'0' && c <= U'9') || c == U'-' || c == U'+' || c == U'.';
        case EditBoxInputMode::PhoneNumber:
            return (c >= U'0' && c <= U'9') || c == U'+' || c == U'*' || c == U'#' || c == U'-' ||
                   c == U' ' || c == U'(' || c == U')';
        case EditBoxInputMode::Any:
            return c >= 0x20 || c == U'\n' || c == U'\t';
        // Single-line, email and URL modes come here: like Any, but without the line feed.
        default:
            return c >= 0x20 || c == U'\t';
    }
}

void EditBox::insertText(const std::string& typed) {
    if (!editing_) return;
    RefPtr<EditBox> keep(this);
    // The return key arrives as a line feed on its own.
    if (typed == "\n") {
        endEditing();
        return;
    }
    std::size_t count = utf8Length(text_);
    std::string added;
    for (char32_t c : decodeUtf8(typed)) {
        // Refused characters do not use up the limit: a Numeric box with limit 3 that holds "7"
        // and receives "a124" skips "a", takes "1" and "2", and stops with "712".
        if (maxLength_ > 0 && count >= static_cast<std::size_t>(maxLength_)) break;
        if (!accepts(c)) continue;
        added += encodeUtf8(c);
        ++count;
    }
    // Input that was refused entirely is not reported as a change.
    if (added.empty()) return;
    text_ += added;
    showText();
    if (EditBoxDelegate* d = delegate()) d->editBoxTextChanged(this, text_);
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    RefPtr<EditBox> keep(this);
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole character goes:
    // "aé" is 61 C3 A9, start moves from 2 to 1, and "a" is left.
    std::size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    text_.erase(start);
    showText();
    if (EditBoxDelegate* d = delegate()) d->editBoxTextChanged(this, text_);
}

}  // namespace engine
