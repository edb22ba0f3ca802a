#pragma once
// The text field of the element "BaseInputText": the widget's picture with a TextFieldTTFAction
// centred on it, built from the element's "w", "h" (the box, design units), "charlimit",
// "fontSize", "multiline", "pw" (password), "PlaceHolder" (a string-table key; absent: "|"),
// "priority" (default -128) and "tag" (the field's tag; its z order is the tag less 340). The
// field reports to the widget's menu callback (tag -2: the keyboard opened or closed; -1: the
// limit was overrun). GL thread.

#include <string>

#include "engine/Callback.h"
#include "uicontrol/BaseSprite.h"

class TextFieldTTFAction;

class BaseInputText : public BaseSprite {
 public:
    static constexpr int kDefaultPriority = -128;
    static constexpr int kFirstInputTag = 340;

    static BaseInputText* create(engine::Node* parent, const TiXmlElement* element, float spare,
                                 const engine::MenuCallback& menu);
    BaseInputText(engine::Node* parent, const TiXmlElement* element, float spare, const engine::MenuCallback& menu);
    std::string className() const override { return "BaseInputText"; }

    using BaseSprite::initWithFile;
    // Loads writable folder plus path; only then builds the field.
    bool initWithFile(const std::string& path) override;

    // The typed text ("" without a field).
    std::string getInputTextCharPtr() const;
    void setInitString(const std::string& text, bool masked);
    void onClickTrackNode(bool open);
    void setTextFieldPosition();

    // Null when the picture could not be loaded.
    TextFieldTTFAction* getTextField() const { return m_pTextField; }

 private:
    TextFieldTTFAction* m_pTextField = nullptr;  // a child
    float m_fSpare;
};
