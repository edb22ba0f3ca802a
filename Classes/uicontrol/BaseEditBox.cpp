/*
 * Puts an engine edit box over a widget's picture, sets it up from the layout element and turns
 * the end of editing into a menu call. The box is made after a picture has loaded; until then the
 * text, visibility and centring calls skip it. Editing events swap the box with the label viewer
 * and switch the background, both looked up afresh through weak references. When editing ends, the
 * swap and the trace come first and the menu callback last, because that call may close the
 * screen.
 */
#include "uicontrol/BaseEditBox.h"

#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/TextRasterizer.h"
#include "engine/Trace.h"
#include "manager/StringManager.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

BaseEditBox* BaseEditBox::create(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu) {
    return engine::makeNode<BaseEditBox>(parent, element, menu);
}

BaseEditBox::BaseEditBox(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu)
    : BaseSprite(parent, element) {
    setMenuCallback(menu);
}

void BaseEditBox::setVisible(bool visible) {
    BaseSprite::setVisible(visible);
    if (m_pEditBox) m_pEditBox->setVisible(visible);
}

bool BaseEditBox::initWithFile(const std::string& path) {
    // The qualified call goes straight to the engine's loader; an unqualified one would enter this
    // override again without end.
    if (!engine::Sprite::initWithFile(writablePath(path))) return false;
    recordShown(path);
    if (m_pEditBox) return true;  // a second picture keeps the box
    const TiXmlElement* element = getElement();
    const engine::Size size(static_cast<float>(layout::integer(element, "w", 0)),
                            static_cast<float>(layout::integer(element, "h", 0)));
    engine::EditBox* box = engine::EditBox::create(size, engine::Scale9Sprite::create(writablePath(kBackground)));
    // The picture itself has loaded, so the result is true even without a box.
    if (!box) return true;
    box->setTouchPriority(layout::priority(element, 0));
    const int tag = String2DLGTAGEnum(layout::raw(element, "tag"));
    // A tag of 343 gives z order 3; a tag below 340 gives a negative one.
    addChild(box, tag - kFirstInputTag, tag);
    // This is a plain pointer that relies on the child list to keep the box alive, so code that
    // removes the child must clear it too.
    m_pEditBox = box;
    centreBox();
    if (layout::has(element, "multiline")) {
        box->setInputMode(engine::EditBoxInputMode::Any);
    } else if (layout::has(element, "onlyNumber")) {
        box->setInputMode(engine::EditBoxInputMode::Numeric);
    } else {
        box->setInputMode(engine::EditBoxInputMode::SingleLine);
    }
    if (layout::has(element, "pw")) box->setInputFlag(engine::EditBoxInputFlag::Password);
    box->setDelegate(this);
    box->setPlaceHolder(layout::has(element, "PlaceHolder")
                            ? StringManager::getStringManager()->getStringValue(layout::text(element, "PlaceHolder"))
                            : std::string("|"));
    box->setMaxLength(layout::integer(element, "charlimit", 0));
    // Clamping comes before the narrowing cast, so 300 becomes 255 instead of wrapping to 44. An
    // absent channel counts as 0, which makes the text black when all three are absent.
    auto channel = [element](const char* name) {
        return static_cast<std::uint8_t>(std::clamp(layout::integer(element, name, 0), 0, 255));
    };
    box->setFontColor(engine::Color3B(channel("colorR"), channel("colorG"), channel("colorB")));
    return true;
}

void BaseEditBox::centreBox() {
    // A later picture of another size does not pass through here on loading; the box is centred on
    // it when editing next begins or ends.
    if (m_pEditBox) m_pEditBox->setPosition(contentSize().width / 2, contentSize().height / 2);
}

UnitTTF* BaseEditBox::getLabelViewer() const {
    return m_labelViewer.get();
}

void BaseEditBox::setLabelViewer(UnitTTF* viewer) {
    m_labelViewer.reset(viewer);
}

UnitSprite* BaseEditBox::getSprBG() const {
    return m_sprBG.get();
}

void BaseEditBox::setSprBG(UnitSprite* background) {
    m_sprBG.reset(background);
}

std::string BaseEditBox::getEditBoxText() const {
    return m_pEditBox ? m_pEditBox->text() : std::string();
}

void BaseEditBox::setEditBoxText(const std::string& text) {
    if (m_pEditBox) m_pEditBox->setText(text);
}

void BaseEditBox::editBoxEditingDidBegin(engine::EditBox* box) {
    centreBox();
    if (UnitTTF* viewer = getLabelViewer()) {
        viewer->setVisible(false);
        // Undoes the opacity of 0 that the end of editing sets when the viewer takes over.
        if (box) box->setOpacity(255);
    }
    if (UnitSprite* background = getSprBG()) background->setVisible(true);
}

void BaseEditBox::editBoxEditingDidEnd(engine::EditBox* box) {
    engine::RefPtr<BaseEditBox> keep(this);  // the report may close the screen
    centreBox();
    const std::string text = box ? box->text() : std::string();
    // Empty text leaves the viewer hidden and the box opaque, so the placeholder can show. Text
    // can be non-empty only when box is set, which is why box is used below without its own check.
    if (UnitTTF* viewer = getLabelViewer(); viewer && !text.empty()) {
        // A password stays masked in the viewer as it is in the box.
        viewer->setString(box->isPassword() ? std::string(engine::utf8Length(text), '*') : text);
        viewer->setVisible(true);
        box->setOpacity(0);
    }
    if (UnitSprite* background = getSprBG()) background->setVisible(false);
    const int tag = String2DLGTAGEnum(layout::raw(getElement(), "tag"));
    engine::trace::emit("text_field_report",
                        {{"tag", tag}, {"chars", static_cast<std::int64_t>(engine::utf8Length(text))}});
    const engine::MenuCallback& menu = getMenuCallback();
    if (!menu) return;
    // The sender is a temporary item that carries just the tag. It is let go when this method
    // returns, so a callback that wants to keep it must hold its own reference.
    engine::RefPtr<engine::MenuItem> sender(engine::MenuItem::create());
    sender->setTag(tag);
    menu(sender.get());
}
