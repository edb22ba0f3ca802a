#pragma once
// Dialogs: widgets that group other widgets and receive their button presses.
//   BaseDialog             the picture loader every dialog shares;
//   DefaultDialog          the container of every screen, cell and bar: hands each button press
//                          to the menu callback it was built with;
//   CustomDialog           a dialog built from another layout file, whose document it owns;
//   Scale9GridPopupDialog  a box drawn from nine slices of a picture (children tagged 200 to 208),
//                          resizable with SetSize.
// GL thread.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "uicontrol/BaseSprite.h"

class BaseDialog : public BaseSprite {
 public:
    BaseDialog(engine::Node* parent, const TiXmlElement* element) : BaseSprite(parent, element) {}
    std::string className() const override { return "BaseDialog"; }

    using BaseSprite::initWithFile;
    // "pattern" below 1: the whole picture at writable folder plus path. 1 or more: the rectangle
    // (0, 0, "w", "h") of path as the engine finds it; above 1 the picture also repeats over it.
    bool initWithFile(const std::string& path) override;
    // The rectangle of writable folder plus path.
    bool initWithFile(const std::string& path, const engine::Rect& rect) override;

    virtual void menuCallback(engine::Ref* sender) = 0;
};

class DefaultDialog : public BaseDialog {
 public:
    static DefaultDialog* create(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu);
    DefaultDialog(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu);
    std::string className() const override { return "DefaultDialog"; }

    // Calls the menu callback with the pressed item (nothing when its target is gone).
    void menuCallback(engine::Ref* sender) override;
};

class CustomDialog : public DefaultDialog {
 public:
    // element lies inside document, which the dialog owns from now on.
    static CustomDialog* create(engine::Node* parent, std::unique_ptr<TiXmlDocument> document,
                                const TiXmlElement* element, engine::MenuCallback menu);
    CustomDialog(engine::Node* parent, std::unique_ptr<TiXmlDocument> document, const TiXmlElement* element,
                 engine::MenuCallback menu);
    ~CustomDialog() override;
    std::string className() const override { return "CustomDialog"; }

    const TiXmlDocument* getDocument() const { return m_pDocument.get(); }

 private:
    std::unique_ptr<TiXmlDocument> m_pDocument;
};

class Scale9GridPopupDialog : public DefaultDialog {
 public:
    // The tag of the first of the nine parts (top-left corner); the others follow row by row.
    static constexpr int kFirstPartTag = 200;

    static Scale9GridPopupDialog* create(engine::Node* parent, const TiXmlElement* element,
                                         engine::MenuCallback menu);
    Scale9GridPopupDialog(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu)
        : DefaultDialog(parent, element, std::move(menu)) {}
    std::string className() const override { return "Scale9GridPopupDialog"; }

    // Lays the nine parts out for a box of width by height points centred on the dialog's
    // origin: corners keep their size, edges stretch along one axis, the centre along both. Stops
    // at the first missing part. A picture whose middle is empty (side <= 2 x "size") gives its
    // stretched parts scale 0.
    void SetSize(float width, float height);
};

// The scale that stretches a slice of a picture side to fill a box side: (box - 2 corner) /
// (picture - 2 corner), or 0 when the picture has no middle to stretch.
float sliceScale(float box, float picture, float corner);
