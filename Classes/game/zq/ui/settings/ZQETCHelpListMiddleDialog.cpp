/*
 * Turns a press in a list of help topics into a change of the main menu's middle layout. The press
 * arrives as a tag, from which the row number is taken; the XML element of that row names the
 * layout to open, and the row number plus one goes along as its parameter. The targets are read
 * from the layout at each press, so the code holds no table of topics.
 */
#include "game/zq/ui/settings/ZQETCHelpListMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/settings/SettingsKit.h"
#include "manager/LayoutManager.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"

ZQETCHelpListMiddleDialog::ZQETCHelpListMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQETCHelpListMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQETCHelpListMiddleDialog(std::move(args)));
}

void ZQETCHelpListMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiHelp", false);
}

void ZQETCHelpListMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Integer division drops the last three digits, so tags from LISTITEMDLG to LISTITEMDLG + 999
    // count as rows.
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    const TiXmlElement* list = getElement() ? getElement()->FirstChildElement("BaseListView") : nullptr;
    const TiXmlElement* first = list ? list->FirstChildElement("DefaultDialog") : nullptr;
    const TiXmlElement* cell = first;
    for (int i = 0; cell && i < row; ++i) cell = cell->NextSiblingElement("DefaultDialog");
    // With a single template cell, row 2 runs off the end after one step and falls back to that
    // cell.
    if (!cell) cell = first;
    const std::string target = layout::text(cell, "target");
    engine::trace::emit("etc_help_row_pressed", {{"row", row}, {"target", target}});
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    const std::string parameter = std::to_string(row + 1);
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(target),
                                        parameter.c_str());
}

void ZQETCHelpListMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == settings::kPopupClose) settings::closePopup(this, settings::kPopupClose);
}
