#pragma once
// The native-style edit box of the element "BaseEditBox": the widget's picture with the
// engine's edit box centred on it, "w" by "h" points over the nine-slice picture
// "ZQ/Image/ZQ_EditBox_BG.png". "multiline" asks for any text on several lines (even with
// "onlyNumber"), "onlyNumber" for digits, otherwise one line; "pw" masks; "charlimit" is the
// maximum length; "colorR/G/B" the text colour; "PlaceHolder" a string-table key; "priority" a
// priority name or number (absent 0); "tag" the box's tag (z order tag less 340).
//
// While editing, an optional label viewer hides and the box shows; when editing ends the viewer
// shows the text ('*' per character for a password) in place of the box, and the widget's
// menu callback hears a sender tagged with the element's tag. The end is traced as
// "text_field_report" (tag, characters held), never with the text. The viewer and background
// are the screen's widgets, held weakly. GL thread.

#include <string>

#include "engine/EditBox.h"
#include "engine/Ref.h"
#include "uicontrol/BaseSprite.h"

class UnitTTF;
class UnitSprite;

class BaseEditBox : public BaseSprite, public engine::EditBoxDelegate {
 public:
    static constexpr int kFirstInputTag = 340;
    static constexpr const char* kBackground = "ZQ/Image/ZQ_EditBox_BG.png";

    static BaseEditBox* create(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu);
    BaseEditBox(engine::Node* parent, const TiXmlElement* element, const engine::MenuCallback& menu);
    std::string className() const override { return "BaseEditBox"; }

    void setVisible(bool visible) override;
    using BaseSprite::initWithFile;
    // Loads writable folder plus path; only then builds the edit box.
    bool initWithFile(const std::string& path) override;

    engine::EditBox* getEditBox() const { return m_pEditBox; }
    UnitTTF* getLabelViewer() const;
    void setLabelViewer(UnitTTF* viewer);
    UnitSprite* getSprBG() const;
    void setSprBG(UnitSprite* background);

    std::string getEditBoxText() const;
    void setEditBoxText(const std::string& text);

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox*, const std::string&) override {}
    void editBoxReturn(engine::EditBox*) override {}

 private:
    void centreBox();

    engine::EditBox* m_pEditBox = nullptr;  // a child
    engine::WeakRef<UnitTTF> m_labelViewer;
    engine::WeakRef<UnitSprite> m_sprBG;
};
