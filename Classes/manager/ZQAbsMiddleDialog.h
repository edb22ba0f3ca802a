#pragma once
// The second base of every main-menu screen ("middle dialog"), after DefaultDialog: a screen is
// `class ZQSomeMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog`. The layout
// manager's middle factory builds it from its layout (LayoutManager::changeMainMenuMiddleLayout)
// and keeps it as the current screen; the main menu routes every button press and every list cell
// to draw to it.
//
// It owns the screen's layout document (freed with the screen) and knows the main-menu dialog that
// holds it, weakly: once that dialog is gone it reads as null. GL thread only.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/Ref.h"
#include "uicontrol/BaseDialog.h"

namespace engine {
class Node;
}

class ZQAbsMiddleDialog {
 public:
    // The full path of a screen's sound effect: "ZQ/Sound/%02d.mp3" with the number in two digits.
    static std::string soundPath(int number);

    ZQAbsMiddleDialog(DefaultDialog* mainMenuDialog, std::unique_ptr<TiXmlDocument> document);
    virtual ~ZQAbsMiddleDialog();

    // Every button press of the screen, after the main menu's handler has served its own bars.
    virtual void menuCallback(engine::Ref* sender) = 0;
    // Fills one list cell: its dialog, its row and the list's first drawn row (-1 for a redraw).
    virtual void drawListItemCallback(DefaultDialog* cell, int row, int number) = 0;
    // Feeds the screen the parameter text of its change (once, right after it is built).
    virtual void updateData(const std::string& parameter);
    // Refreshes what the screen shows in the title bar's remote dialog.
    virtual void updateRemoteDlg();

    // Changes the main menu's screen to the one of the layout file (read as
    // LayoutManager::getMainMiddleXmlDocWithFile reads it), fed parameter (null or empty reads as
    // none). This screen is then gone: nothing of it may be used after the call.
    void changeMiddle(const std::string& layout, const char* parameter = nullptr);
    void changeMiddle(const std::string& layout, const std::string& parameter);

    // Plays the screen's sound effect soundPath(number); usable as an action's end callback.
    void callBackPlaySound(engine::Node* node, int number);
    void callBackPlaySound(int number);

    DefaultDialog* getMainMenuDialog() const { return m_mainMenuDialog.get(); }
    void setMainMenuDialog(DefaultDialog* dialog) { m_mainMenuDialog.reset(dialog); }
    // The screen's layout document (never null for a screen the factory built).
    const TiXmlDocument* getDocument() const { return m_pDocument.get(); }

    ZQAbsMiddleDialog(const ZQAbsMiddleDialog&) = delete;
    ZQAbsMiddleDialog& operator=(const ZQAbsMiddleDialog&) = delete;

 private:
    engine::WeakRef<DefaultDialog> m_mainMenuDialog;
    std::unique_ptr<TiXmlDocument> m_pDocument;
};
