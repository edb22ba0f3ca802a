/*
 * Runs a text field whose visible form can differ from the text it holds. The engine field owns
 * the text and asks this class, as its delegate, before it inserts or deletes. Each accepted
 * change goes to showAfterChange, which shows either the field itself or one overlay child drawn
 * in its place: a '*' mask or the tail of a long line. The field is created on the first onEnter,
 * so text given earlier waits in m_strInit. Touches and overruns pass through onClickTrackNode and
 * report to reach the handler.
 */
#include "uicontrol/TextFieldTTFAction.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextRasterizer.h"
#include "engine/Touch.h"
#include "engine/Trace.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/BaseSprite.h"

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so the top two bits tell them
// from a lead byte.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// At most the first n characters of text.
std::string utf8Prefix(const std::string& text, std::size_t n) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i])) continue;
        // Here i is the lead byte of the first character too many, so the cut never splits one:
        // for "aéz" (4 bytes) and n = 2 it stops at i = 3 and keeps the 3 bytes of "aé".
        if (characters == n) return text.substr(0, i);
        ++characters;
    }
    return text;
}

// At most the last `bytes` bytes of text, starting on a character.
std::string utf8TailBytes(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // May land inside a character, so the start moves on to the next lead byte: the last 2 bytes
    // of "aéz" begin in the middle of "é", and the result is just "z".
    std::size_t start = text.size() - bytes;
    while (start < text.size() && isContinuation(text[start])) ++start;
    return text.substr(start);
}

// Printable as the field counts it: tab to carriage return and everything from a space up, but
// DEL; bytes of multi-byte characters count as printable.
bool printableLead(unsigned char c) {
    return c > 8 && !(c >= 14 && c <= 31) && c != 127;
}

// A sprite of the rectangle (points, y from the top) of a label's picture; null without one.
engine::Sprite* cutOf(engine::LabelTTF* label, const engine::Rect& rect) {
    // A label without a texture or an empty rectangle gives null, which setOverlay takes as "show
    // no overlay".
    if (!label || !label->texture() || rect.size.width <= 0 || rect.size.height <= 0) return nullptr;
    return engine::Sprite::createWithTexture(label->texture(), rect);
}

}  // namespace

TextFieldTTFAction* TextFieldTTFAction::create(float width, float height, int limit, bool multiline, float spare,
                                               int fontSize, bool password, const std::string& placeholder,
                                               int priority) {
    return engine::makeNode<TextFieldTTFAction>(width, height, limit, multiline, spare, fontSize, password,
                                                placeholder, priority);
}

TextFieldTTFAction::TextFieldTTFAction(float width, float height, int limit, bool multiline, float spare,
                                       int fontSize, bool password, std::string placeholder, int priority)
    : m_fWidth(width),
      m_fHeight(height),
      m_nCharLimit(limit),
      m_bMultiline(multiline),
      m_fSpare(spare),
      m_nFontSize(fontSize),
      m_bPassword(password),
      m_strPlaceholder(std::move(placeholder)) {
    SetPriority(priority);
}

TextFieldTTFAction::~TextFieldTTFAction() = default;

// The constructor's sizes are in pixels: a width of 400 at content scale 2 is a box of 200 points.
float TextFieldTTFAction::boxWidth() const {
    return m_fWidth / contentScale();
}

float TextFieldTTFAction::boxHeight() const {
    return m_fHeight / contentScale();
}

std::string TextFieldTTFAction::fontName() const {
    return currentDefaultFont();
}

void TextFieldTTFAction::onEnter() {
    KeyboardNotificationLayer::onEnter();
    // Built before the early return below, because onExit releases the action and a returning
    // field needs a new one to blink again.
    m_pBlink = engine::RefPtr<engine::Action>(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeOut::create(kBlinkSeconds), engine::FadeIn::create(kBlinkSeconds)})));
    if (m_pTextField) return;  // built on the first entry; a field coming back keeps its text
    const float size = static_cast<float>(m_nFontSize) / contentScale();
    engine::TextFieldTTF* field =
        m_bMultiline ? engine::TextFieldTTF::textFieldWithPlaceHolder(m_strPlaceholder,
                                                                      engine::Size(boxWidth(), boxHeight()),
                                                                      engine::TextHAlignment::Left, fontName(), size)
                     : engine::TextFieldTTF::textFieldWithPlaceHolder(m_strPlaceholder, fontName(), size);
    if (!field) return;
    // The engine field masks too, so the keyboard knows it serves a password.
    field->setSecureTextEntry(m_bPassword);
    addChild(field);
    m_pTextField = field;
    m_pTrackNode = field;
    field->setDelegate(this);
    if (!m_strInit.empty()) field->setString(m_strInit);
    // setInitString may have put up the mask before the field existed; the field is hidden here so
    // that it does not show beneath it.
    if (m_bInitMasked) field->setVisible(false);
}

void TextFieldTTFAction::onExit() {
    // A field leaving the screen gives the keyboard back.
    if (m_pTextField && m_pTextField->isAttachedWithIME()) m_pTextField->detachWithIME();
    // Needs m_pBlink, so the action is released only after this.
    if (m_pTextField && m_pBlink) m_pTextField->stopAction(m_pBlink.get());
    m_bBlinking = false;
    m_pBlink.reset();
    KeyboardNotificationLayer::onExit();
}

std::string TextFieldTTFAction::getText() {
    return m_pTextField ? m_pTextField->string() : std::string();
}

void TextFieldTTFAction::setText(const std::string& text) {
    if (m_pTextField) m_pTextField->setString(text);
}

bool TextFieldTTFAction::isTouchInside(engine::Touch* touch) const {
    if (!touch) return false;
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    // The box is centred on the layer's origin: 200 by 40 points covers x from -100 to 100 and y
    // from -20 to 20.
    return engine::Rect(-boxWidth() / 2, -boxHeight() / 2, boxWidth(), boxHeight()).containsPoint(point);
}

bool TextFieldTTFAction::ccTouchBegan(engine::Touch* touch) {
    const bool inside = isTouchInside(touch);
    engine::RefPtr<TextFieldTTFAction> keep(this);  // the report may close the screen
    onClickTrackNode(inside);
    return inside;
}

// Both opening and closing put the field and any overlay back at the origin, and the report goes
// out last, also when there is no field yet. The reference held here lets the handler drop this
// layer during the call.
void TextFieldTTFAction::onClickTrackNode(bool open) {
    engine::RefPtr<TextFieldTTFAction> keep(this);
    if (m_pTextField) {
        if (open) {
            m_pTextField->attachWithIME();
        } else {
            m_pTextField->detachWithIME();
        }
        m_pTextField->setPosition(0, 0);
    }
    if (engine::Node* overlay = childByTag(kOverlayTag)) overlay->setPosition(0, 0);
    report(kReportTrackNode);
}

void TextFieldTTFAction::setInitString(const std::string& text, bool masked) {
    // Kept for onEnter, which hands it to the field when none exists yet. The mask does not need
    // the field, so showMask can run before the first entry.
    m_strInit = text;
    if (m_pTextField) m_pTextField->setString(text);
    if (!masked || text.empty()) return;
    showMask(engine::utf8Length(text));
    m_bInitMasked = true;
    if (m_pTextField) m_pTextField->setVisible(false);
}

void TextFieldTTFAction::setTextFieldPosition() {
    engine::Node* overlay = childByTag(kOverlayTag);
    if (m_pTextField) m_pTextField->setPosition(0, 0);
    if (overlay) overlay->setPosition(0, 0);
    if (overlay && m_pTextField && m_pTextField->isVisible()) m_pTextField->setVisible(false);
}

void TextFieldTTFAction::callbackRemoveNodeWhenDidAction(engine::Node* node) {
    // A node that has moved to another parent or has already been removed is left alone.
    if (node && node->parent() == this) removeChild(node, true);
}

void TextFieldTTFAction::report(int tag) {
    // Emitted before the handler check, so a field without a handler is traced too.
    engine::trace::emit("text_field_report",
                        {{"tag", tag},
                         {"chars", static_cast<std::int64_t>(m_pTextField ? m_pTextField->charCount() : 0)}});
    if (!m_handler) return;
    engine::RefPtr<engine::MenuItem> sender(engine::MenuItem::create());
    sender->setTag(tag);
    m_handler(sender.get());
}

bool TextFieldTTFAction::onTextFieldAttachWithIME(engine::TextFieldTTF* sender) {
    // The flag keeps a second attach from running the same action object again while it is active.
    if (sender && m_pBlink && !m_bBlinking) {
        sender->runAction(m_pBlink.get());
        m_bBlinking = true;
    }
    return false;
}

bool TextFieldTTFAction::onTextFieldDetachWithIME(engine::TextFieldTTF* sender) {
    if (sender) {
        if (m_pBlink && m_bBlinking) sender->stopAction(m_pBlink.get());
        // The blink may stop halfway through a fade, which would leave the text faint or
        // invisible.
        sender->setOpacity(255);
    }
    m_bBlinking = false;
    return false;
}

// Runs before the engine changes the field: returning false lets it insert the text, returning
// true makes it drop the text. Just the first byte is checked for a line feed or control byte.
bool TextFieldTTFAction::onTextFieldInsertText(engine::TextFieldTTF* sender, const std::string& text) {
    if (!sender || text.empty()) return true;
    if (text[0] == '\n') return false;  // the engine then closes the keyboard
    engine::RefPtr<TextFieldTTFAction> keep(this);
    const std::size_t held = sender->charCount();
    // A negative limit counts as 0, so no text is below it and each insert ends in the overrun
    // report.
    const std::size_t limit = m_nCharLimit > 0 ? static_cast<std::size_t>(m_nCharLimit) : 0;
    const bool printable = printableLead(static_cast<unsigned char>(text[0]));
    if (held < limit && !printable) return true;
    if (held < limit && held + engine::utf8Length(text) <= limit) {
        // Drops a tail view still waiting from the previous change, which would otherwise cover
        // what is shown now.
        unscheduleAll();
        // The field still holds the old text, so the new one is put together here for measuring.
        showAfterChange(sender->string() + text);
        return false;
    }
    // Past the limit: what still fits goes in, the rest is refused.
    if (held < limit) {
        // With a limit of 10, 8 characters held and "abcd" typed, "ab" is kept. It is set directly
        // because the return value true stops the engine from inserting. With 10 already held this
        // step is skipped and only the reports follow.
        const std::string kept = sender->string() + utf8Prefix(text, limit - held);
        sender->setString(kept);
        showAfterChange(kept);
    }
    onClickTrackNode(false);
    report(kReportLimit);
    return true;
}

bool TextFieldTTFAction::onTextFieldDeleteBackward(engine::TextFieldTTF* sender, const std::string& deleted) {
    if (!sender) return false;
    const std::string& text = sender->string();
    // The engine has not removed the character yet. Sizes are in bytes: "aé" has 3 and the deleted
    // "é" has 2, which leaves "a". A deleted part longer than the text leaves an empty string.
    const std::string remaining = text.substr(0, text.size() >= deleted.size() ? text.size() - deleted.size() : 0);
    unscheduleAll();
    showAfterChange(remaining);
    return false;
}

bool TextFieldTTFAction::widerThanBox(const std::string& text) const {
    if (!m_pTextField) return false;
    // A password is measured as its mask, since that is what appears; its letters may be wider or
    // narrower.
    const std::string shown = m_bPassword ? std::string(engine::utf8Length(text), '*') : text;
    engine::RefPtr<engine::LabelTTF> probe(
        engine::LabelTTF::create(shown, m_pTextField->fontName(), m_pTextField->fontSize()));
    return probe && probe->contentSize().width > boxWidth();
}

void TextFieldTTFAction::showAfterChange(const std::string& text) {
    if (!m_pTextField || m_bMultiline) return;
    // Comes before the password case, so a long password gets the tail of its mask, not the left
    // part that showMask would cut.
    if (widerThanBox(text)) {
        m_pTextField->setVisible(false);
        // Waits for the next frame because tailView reads the field's own string, which the engine
        // updates only after the delegate has returned.
        scheduleOnce(&TextFieldTTFAction::tailView, 0);
        return;
    }
    removeOverlay();
    if (m_bPassword && !text.empty()) {
        m_pTextField->setVisible(false);
        showMask(engine::utf8Length(text));
        return;
    }
    m_pTextField->setVisible(true);
}

void TextFieldTTFAction::showMask(std::size_t characters) {
    // The mask is drawn at the font size as given (not divided by the content scale).
    engine::RefPtr<engine::LabelTTF> mask(
        engine::LabelTTF::create(std::string(characters, '*'), fontName(), static_cast<float>(m_nFontSize)));
    if (!mask) return;
    const engine::Size size = mask->contentSize();
    // A mask too wide for the box is cut to its left part; one that fits becomes the overlay
    // whole.
    if (size.width > boxWidth()) {
        setOverlay(cutOf(mask.get(), engine::Rect(0, 0, boxWidth(), size.height)));
    } else {
        setOverlay(mask.get());
    }
}

void TextFieldTTFAction::setOverlay(engine::Node* overlay) {
    // Removing first keeps a single child under kOverlayTag, which the childByTag lookups rely on.
    // A null overlay therefore just clears the old one.
    removeOverlay();
    if (!overlay) return;
    overlay->setPosition(0, 0);
    addChild(overlay, 1, kOverlayTag);
}

void TextFieldTTFAction::removeOverlay() {
    if (engine::Node* overlay = childByTag(kOverlayTag)) removeChild(overlay, true);
}

void TextFieldTTFAction::tailView(float) {
    if (!m_pTextField) return;
    const std::string& typed = m_pTextField->string();
    // The end of the text is what the tail shows, so a long text keeps its last bytes.
    const std::string text = m_bPassword ? std::string(engine::utf8Length(typed), '*') : utf8TailBytes(typed, kTailBytes);
    engine::RefPtr<engine::LabelTTF> label;
    engine::Rect keep;
    if (m_bMultiline) {
        label = engine::RefPtr<engine::LabelTTF>(engine::LabelTTF::create(
            text, fontName(), static_cast<float>(m_nFontSize), engine::Size(m_fWidth, m_fHeight),
            engine::TextHAlignment::Left));
        if (!label) return;
        const engine::Size size = label->contentSize();
        // Keeps the bottom of the label, y counting from the top: a label 300 high in a height of
        // 120 gives y = 180 and height 120, while one 80 high is kept whole from y = 0.
        keep = engine::Rect(0, std::max(0.0f, size.height - m_fHeight), size.width, std::min(m_fHeight, size.height));
    } else {
        label = engine::RefPtr<engine::LabelTTF>(
            engine::LabelTTF::create(text, fontName(), static_cast<float>(m_nFontSize) / contentScale()));
        if (!label) return;
        const engine::Size size = label->contentSize();
        // Keeps the right end: a text 260 wide in a box of 200 is cut from x = 60, and a narrower
        // one is kept whole.
        const float width = std::min(boxWidth(), size.width);
        keep = engine::Rect(size.width - width, 0, width, size.height);
    }
    setOverlay(cutOf(label.get(), keep));
}
