#pragma once
// What the guild board's two paged lists share (the post list and a post's reply list): ten rows
// a page, pages counted from 1 and starting at the guild data's last viewed page, the "total" of
// the answer deciding the next-page row, the page rows (a previous-page row first from page 2 on,
// its button tagged 0; a next-page row last, its button tagged with its row), the page answer's
// judgement (transport and "404 Not Found" popups whose button leads back, no maintenance and no
// result test: whatever the list holds is shown) and the popups' buttons (105 and 106 close, 107
// closes and follows the layout's back target).
//
// Post and reply rows carry the list-cell group (45000 + row) on their buttons, so no row ever
// reads as a page row's. GL thread only.

#include <cstddef>
#include <string>

#include "engine/Callback.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
namespace Json {
class Value;
}
namespace screenkit {
struct ReplyResult;
}

namespace guildpages {

// Draws row of a paged guild list of rows cells as a page row when it is one (row 0 while
// previousRow; the last row while nextRow), hiding the cell's entry box 1000, and answers true;
// otherwise hides the page box 2000, gives the entry's index in index (the row less the previous
// row) and answers false.
bool drawPageRow(DefaultDialog* cell, int row, bool previousRow, bool nextRow, int rows, int& index);

}  // namespace guildpages

class GuildBoardScreen : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPageSize = 10;
    // Popup ids.
    enum PopupAction : int { kClose = 105, kCloseToo = 106, kBack = 107 };

    // The rows of a page holding count entries of total: the previous-page row from page 2 on,
    // the next-page row while page × 10 < total (then at most ten entries are shown).
    static screenkit::PageRows rowsOf(int page, std::size_t count, long long total);

    virtual void menuPopupCallback(engine::Ref* sender);

    // ---- What the screen holds (tests and the trace).
    int page() const { return m_nPage; }
    bool hasMorePages() const { return m_bMorePages; }

 protected:
    explicit GuildBoardScreen(MiddleDialogArgs&& args);

    engine::MenuCallback popups();
    // The page answer of command judged as described above.
    screenkit::ReplyResult judgePage(const char* command, const CCHttpData* reply);
    // Sets the flag and list view 1's rows for a page of count entries of total, redraws it with
    // its cell clicks off; the rows given.
    int showPage(std::size_t count, long long total);
    // Draws row as a page row when it is one (true), hiding the cell's entry box 1000; otherwise
    // hides the page box 2000 and gives the entry's index in index (false).
    bool drawPageRow(DefaultDialog* cell, int row, int& index) const;
    // A page row's press (tag 0: previous, the last row's tag: next): the page changes, true.
    bool pressPageRow(int tag);
    // Asks the server for the current page.
    virtual void askPage() = 0;

    int m_nPage = 1;
    bool m_bMorePages = false;
    int m_nRows = 0;
};
