#include "uicontrol/BaseInputText.h"

#include "manager/StringManager.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/TextFieldTTFAction.h"

BaseInputText* BaseInputText::create(engine::Node* parent, const TiXmlElement* element, float spare,
                                     const engine::MenuCallback& menu) {
    return engine::makeNode<BaseInputText>(parent, element, spare, menu);
}

BaseInputText::BaseInputText(engine::Node* parent, const TiXmlElement* element, float spare,
                             const engine::MenuCallback& menu)
    : BaseSprite(parent, element), m_fSpare(spare) {
    setMenuCallback(menu);
}

bool BaseInputText::initWithFile(const std::string& path) {
    if (!engine::Sprite::initWithFile(writablePath(path))) return false;
    recordShown(path);
    if (m_pTextField) return true;  // a second picture keeps the field
    const TiXmlElement* element = getElement();
    const float scale = contentScale();
    const engine::Size shown(contentSize().width * scale, contentSize().height * scale);
    const std::string placeholder = layout::has(element, "PlaceHolder")
                                        ? StringManager::getStringManager()->getStringValue(
                                              layout::text(element, "PlaceHolder"))
                                        : std::string("|");
    TextFieldTTFAction* field = TextFieldTTFAction::create(
        static_cast<float>(layout::integer(element, "w", 0)), static_cast<float>(layout::integer(element, "h", 0)),
        layout::integer(element, "charlimit", 0), layout::has(element, "multiline"), m_fSpare,
        layout::integer(element, "fontSize", 0), layout::has(element, "pw"), placeholder,
        layout::integer(element, "priority", kDefaultPriority));
    if (!field) return true;
    field->setHitMaxLen_MenuHandler(getMenuCallback());
    const int tag = String2DLGTAGEnum(layout::raw(element, "tag"));
    addChild(field, tag - kFirstInputTag, tag);
    field->setPosition(shown.width / 2 / scale, shown.height / 2 / scale);
    m_pTextField = field;
    return true;
}

std::string BaseInputText::getInputTextCharPtr() const {
    return m_pTextField ? m_pTextField->getText() : std::string();
}

void BaseInputText::setInitString(const std::string& text, bool masked) {
    if (m_pTextField) m_pTextField->setInitString(text, masked);
}

void BaseInputText::onClickTrackNode(bool open) {
    if (m_pTextField) m_pTextField->onClickTrackNode(open);
}

void BaseInputText::setTextFieldPosition() {
    if (m_pTextField) m_pTextField->setTextFieldPosition();
}
