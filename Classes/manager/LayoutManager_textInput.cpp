// Factories of the text inputs "BaseInputText" and "BaseEditBox".

#include "manager/LayoutFactorySteps.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseInputText.h"

// The layout scale goes into create here, which the edit box below does without. Null is returned
// before anything is attached by this method.
BaseInputText* LayoutManager::CreateBaseInputText(engine::Node* parent, const TiXmlElement* element,
                                                  const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    BaseInputText* input = BaseInputText::create(parent, element, getLayoutScale(), menu);
    if (!input) return nullptr;
    // The result is not checked, so an input whose source fails to load is still attached, placed
    // and returned.
    input->initWithFile(layoutfactory::localizedSource(element));
    layoutfactory::attach(parent, input, 0, tag);
    // The position comes from the widget itself, so this can only run once create has succeeded.
    layoutfactory::place(input, element, engine::Vec2(0.5f, 0.5f), input->getElementPosition());
    return input;
}

// Follows the same steps as CreateBaseInputText: create, load, attach under the element's tag,
// then place at the position the box reports.
BaseEditBox* LayoutManager::CreateBaseEditBox(engine::Node* parent, const TiXmlElement* element,
                                              const engine::MenuCallback& menu) {
    const int tag = layoutfactory::tagOf(element);
    BaseEditBox* box = BaseEditBox::create(parent, element, menu);
    if (!box) return nullptr;
    box->initWithFile(layoutfactory::localizedSource(element));
    layoutfactory::attach(parent, box, 0, tag);
    layoutfactory::place(box, element, engine::Vec2(0.5f, 0.5f), box->getElementPosition());
    return box;
}
