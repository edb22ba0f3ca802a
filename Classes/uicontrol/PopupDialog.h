#pragma once
// The dialog every popup is: a DefaultDialog that, unless its layout says "modal", lays an
// invisible touch blocker over the whole window one priority step behind its own controls, so
// touches outside them never reach the screen below; and whose close button (the popup's tag
// plus 104) makes the parent drop the popup's companion node (tagged one below the popup).
// GL thread.

#include <string>

#include "uicontrol/BaseDialog.h"

class PopupDialog : public DefaultDialog {
 public:
    // The tag of the blocker among the popup's children.
    static constexpr int kBlockerTag = 200;  // SPRITE_1

    static PopupDialog* create(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu);
    PopupDialog(engine::Node* parent, const TiXmlElement* element, engine::MenuCallback menu)
        : DefaultDialog(parent, element, std::move(menu)) {}
    std::string className() const override { return "PopupDialog"; }

    using DefaultDialog::initWithFile;
    // Loads the picture as every dialog does; when that succeeds and blocker is true, adds the
    // full-window blocker. Returns true.
    bool initWithFile(const std::string& path, bool blocker);

    // The close rule: a sender tagged the popup's tag plus 104 makes the parent remove its child
    // tagged the popup's tag minus 1; any other sender changes nothing.
    void menuCallback(engine::Ref* sender) override;
    void skipCallback(engine::Ref* sender);
    // The blocker's touches: all claimed, none reported.
    bool targerSpriteSkipCallback(int event, int id, float x, float y);
};
