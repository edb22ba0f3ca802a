/*
 * Fills the settings menu list and routes a press on a row to a web page, the server notices or
 * another layout. The constructor builds a shared row table for the publisher, and drawing and
 * presses both read it by position. Each row carries a name, which selects the action, an id,
 * which selects the picture, and an index, which selects the target in the layout. The table has
 * to be built before the list asks for its row count or draws a cell.
 */
#include "game/zq/ui/settings/ZQETCMiddleDialog.h"

#include <tinyxml.h>

#include <utility>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/settings/SettingsKit.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace {

// One table for the whole process, created on first use; it holds the rows of the menu built last.
std::vector<_ETC_ROW_INFO>& rowTable() {
    static std::vector<_ETC_ROW_INFO> table;
    return table;
}

// The community links of the web rows.
constexpr int kHelpLink = 8;
constexpr int kCommunityLink = 7;
constexpr int kFacebookLink = 9;

}  // namespace

ZQETCMiddleDialog::ZQETCMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    const GameContext* context = GameContext::getCtx();
    // The rows must exist before the next line hands their number to the layout manager. Without a
    // context publisher 1 is assumed, which leaves out the facebook row.
    buildRows(context ? context->getPublisher() : 1);
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(static_cast<int>(rows().size()));
}

DefaultDialog* ZQETCMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQETCMiddleDialog(std::move(args)));
}

void ZQETCMiddleDialog::buildRows(int publisher) {
    std::vector<_ETC_ROW_INFO>& table = rowTable();
    // Without this, a second menu would append its rows to those of the first. Publisher 0 gives
    // six rows, publisher 1 five.
    table.clear();
    table.emplace_back("help", 1, 0);
    table.emplace_back("community_cafe", 2, 1);
    if (publisher != 1) table.emplace_back("facebook", 3, 2);
    table.emplace_back("option", 4, 3);
    table.emplace_back("notice", 5, 4);
    table.emplace_back("membercenter", 6, 5);
}

const std::vector<_ETC_ROW_INFO>& ZQETCMiddleDialog::rows() {
    return rowTable();
}

int ZQETCMiddleDialog::getETCRowIndexByName(const std::string& name) {
    const std::vector<_ETC_ROW_INFO>& table = rowTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].rowName == name) return static_cast<int>(i);
    return -1;
}

void ZQETCMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiETC", false);
}

void ZQETCMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    if (!cell) return;
    if (row < 0 || row >= static_cast<int>(rows().size())) {
        cell->setVisible(false);
        return;
    }
    // With publisher 1, row 2 is "option", whose id 4 selects the picture ending in Text4.png.
    const int id = rows()[static_cast<std::size_t>(row)].rowId;
    if (auto* picture = screenkit::child<UnitSprite>(cell, kRowPicture))
        picture->initWithFile(SafeFormat::format("ZQ/%s/Image/ZQ_ETCMenu_Text%d.png", screenkit::text("Locale"), id));
}

std::string ZQETCMiddleDialog::targetOf(int index) const {
    const TiXmlElement* list = getElement() ? getElement()->FirstChildElement("BaseListView") : nullptr;
    const TiXmlElement* cell = list ? list->FirstChildElement("DefaultDialog") : nullptr;
    std::string target;
    // Clearing makes a failed lookup read as no target, whatever the call left in the string.
    if (!StringManager::getStringManager()->getStringByIndex(layout::text(cell, "targetArray"), target, index))
        target.clear();
    return target;
}

void ZQETCMiddleDialog::openWebLink(int link) {
    settings::openWebPopup(this, link, true, engine::MenuCallback(this, &ZQETCMiddleDialog::menuPopupCallback));
}

void ZQETCMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag / 1000 * 1000 != LISTITEMDLG) return;
    const int row = tag - LISTITEMDLG;
    if (row < 0 || row >= static_cast<int>(rows().size())) return;
    // A copy, so the trace below does not depend on the shared table while the actions in between
    // run.
    const _ETC_ROW_INFO info = rows()[static_cast<std::size_t>(row)];
    std::string target;
    // Rows are matched by name because positions shift with the publisher. An absent "facebook"
    // gives -1, which cannot equal a row that passed the range check.
    if (row == getETCRowIndexByName("help")) {
        openWebLink(kHelpLink);
    } else if (row == getETCRowIndexByName("community_cafe")) {
        openWebLink(kCommunityLink);
    } else if (row == getETCRowIndexByName("facebook")) {
        openWebLink(kFacebookLink);
    } else if (row == getETCRowIndexByName("notice")) {
        MainMenuEnv::current().createNoticeData(true);
    } else {
        target = targetOf(info.rowIndex);
    }
    engine::trace::emit("etc_row_pressed", {{"row", row}, {"name", info.rowName}, {"target", target}});
    // The web and notice rows leave the target empty and end here, as does a layout row for which
    // no target was found.
    if (target.empty()) return;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(getMainMenuDialog(), layouts->getMainMiddleXmlDocWithFile(target), nullptr);
}

void ZQETCMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    settings::closePopup(this, screenkit::actionOf(sender));
}
