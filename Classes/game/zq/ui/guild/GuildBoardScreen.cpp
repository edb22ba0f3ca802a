/*
 * Holds the page number, the next-page flag and the row count of a paged list, and turns presses
 * into page requests. showPage sets the flag and the count from an answer, and drawing and
 * pressing both rely on them, so it has to run before the cells of a page are drawn. A press
 * changes only the page number and calls askPage; the flag and the count stay as they were until
 * showPage runs again.
 */
#include "game/zq/ui/guild/GuildBoardScreen.h"

#include <algorithm>
#include <utility>

#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/guild/GuildScreen.h"
#include "game/zq/ui/kit/ListRows.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "network/CCHttpData.h"

namespace {

constexpr int kEntryBox = 1000;
constexpr int kPageBox = 2000;

}  // namespace

namespace guildpages {

bool drawPageRow(DefaultDialog* cell, int row, bool previousRow, bool nextRow, int rows, int& index) {
    engine::Node* pageBox = cell ? cell->childByTag(kPageBox) : nullptr;
    const bool previous = row == 0 && previousRow;
    const bool next = nextRow && row + 1 == rows;
    if (previous || next) {
        screenkit::showChild(cell, kEntryBox, false);
        screenkit::showPageRow(pageBox, next, row);
        return true;
    }
    if (pageBox) pageBox->setVisible(false);
    // The previous-page row shifts the entries down by one, so row 1 then shows entry 0.
    index = previousRow ? row - 1 : row;
    return false;
}

}  // namespace guildpages

GuildBoardScreen::GuildBoardScreen(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(0);
    const ZQGuildData* guild = guildscreen::guildData();
    const int last = guild ? guild->getLastViewPageCount() : 0;
    // Missing guild data and a stored page below 1 both start the list at page 1.
    m_nPage = last < 1 ? 1 : last;
}

screenkit::PageRows GuildBoardScreen::rowsOf(int page, std::size_t count, long long total) {
    screenkit::PageRows rows;
    rows.previousRow = page > 1;
    // With a total of 25, page 2 gives 20 < 25 and so a next-page row, while page 3 gives 30 and
    // none. The page is widened first so that the product cannot overflow an int.
    rows.nextRow = static_cast<long long>(page) * kPageSize < total;
    rows.shown = rows.nextRow ? std::min<std::size_t>(count, kPageSize) : count;
    return rows;
}

engine::MenuCallback GuildBoardScreen::popups() {
    return engine::MenuCallback(this, &GuildBoardScreen::menuPopupCallback);
}

screenkit::ReplyResult GuildBoardScreen::judgePage(const char* command, const CCHttpData* reply) {
    return screenkit::ReplyLadder(command)
        .withoutMaintenanceTest()
        .withoutResultCheck()
        .withRetag(kBack)
        .withHandler(popups())
        .run(this, reply);
}

int GuildBoardScreen::showPage(std::size_t count, long long total) {
    const screenkit::PageRows rows = rowsOf(m_nPage, count, total);
    m_bMorePages = rows.nextRow;
    // The count includes the page rows and is stored before the reload, because drawPageRow
    // recognises the next-page row by being the last one.
    m_nRows = static_cast<int>(rows.cells());
    screenkit::reloadListView1(m_nRows);
    return m_nRows;
}

bool GuildBoardScreen::drawPageRow(DefaultDialog* cell, int row, int& index) const {
    return guildpages::drawPageRow(cell, row, m_nPage > 1, m_bMorePages, m_nRows, index);
}

bool GuildBoardScreen::pressPageRow(int tag) {
    // On page 1 tag 0 is not taken as a previous-page press, so the page never drops below 1 here.
    if (tag == 0 && m_nPage > 1) {
        --m_nPage;
        askPage();
        return true;
    }
    // With ten entries between two page rows there are 12 rows, so tag 11 asks for the next page.
    // The page number changes before askPage, which requests the current page.
    if (m_bMorePages && tag + 1 == m_nRows) {
        ++m_nPage;
        askPage();
        return true;
    }
    return false;
}

void GuildBoardScreen::menuPopupCallback(engine::Ref* sender) {
    // Holds a reference for the whole call, since closing the popup or opening the back target
    // could otherwise release this screen while it is still in use.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (screenkit::actionOf(sender) == kBack) guildscreen::openBackTarget(this, getMainMenuDialog());
}
