/*
 * Turns a pressed list row into the next main-menu screen. rowOf maps a press tag to a row, and
 * open hands that row to targetOf, which splits the attribute of the template found by
 * cellTemplate, before the LayoutManager swaps the middle screen. drawLabel and showBadge only
 * change the cell they are given. Nothing is kept between calls, so every lookup walks the layout
 * again.
 */
#include "game/zq/ui/team/TeamSubmenu.h"

#include <tinyxml.h>

#include <vector>

#include "engine/Trace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/ListValues.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutElement.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"

namespace {

// The cell template of the screen's list: the first element tagged LISTITEMDLG under its list.
const TiXmlElement* cellTemplate(const TiXmlElement* screen) {
    for (const TiXmlElement* e = screen ? screen->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        // A list view without a matching cell does not end the search; the next BaseListView is
        // tried.
        if (std::string(e->Value()) != "BaseListView") continue;
        for (const TiXmlElement* cell = e->FirstChildElement(); cell; cell = cell->NextSiblingElement())
            if (String2DLGTAGEnum(cell->Attribute("tag")) == LISTITEMDLG) return cell;
    }
    return nullptr;
}

}  // namespace

std::string TeamSubmenu::targetOf(const TiXmlElement* screen, int row) {
    std::vector<std::string> targets;
    ListValues::forEachItem(layout::text(cellTemplate(screen), "targetArray"), ':', [&](std::string_view item) {
        targets.emplace_back(item);
        return true;
    });
    // The sign is tested first because a negative row cast to size_t would become a huge index.
    return row >= 0 && row < static_cast<int>(targets.size()) ? targets[static_cast<std::size_t>(row)] : std::string();
}

void TeamSubmenu::drawLabel(DefaultDialog* cell, const char* stem, int row) {
    auto* label = screenkit::child<UnitSprite>(cell, kLabelImage);
    if (label)
        label->initWithFile(SafeFormat::format("ZQ/%s/Image/%s%d.png", screenkit::text("Locale"), stem, row + 1));
}

void TeamSubmenu::showBadge(DefaultDialog* cell, int count) {
    auto* badge = screenkit::child<BaseCounter>(cell, kBadge);
    if (!badge) return;
    badge->setVisible(count > 0);
    if (count <= 0) return;
    // Maximum, start, end and current value all get the same count, so nothing from an earlier
    // draw of the cell remains.
    badge->setMaxValue(count);
    badge->setFromValue(count);
    badge->setToValue(count);
    badge->setCurValue(count);
    badge->updateValue(count);
}

int TeamSubmenu::rowOf(int tag, int rows) {
    // Integer division drops the last three digits: 45002 gives 45000 and so row 2, while 46002
    // gives 46000 and is refused.
    if (tag / 1000 * 1000 != LISTITEMDLG) return -1;
    const int row = tag - LISTITEMDLG;
    return row >= 0 && row < rows ? row : -1;
}

bool TeamSubmenu::open(DefaultDialog* mainMenu, const TiXmlElement* screen, int row, const char* parameter) {
    const std::string target = targetOf(screen, row);
    if (target.empty() || !mainMenu) return false;
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(mainMenu, layouts->getMainMiddleXmlDocWithFile(target), parameter);
    return true;
}
