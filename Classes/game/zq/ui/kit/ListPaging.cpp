/*
 * Keeps the current page of a server list and works out what to ask for and what an answer shows.
 * The caller sends start() and askCount(), passes the number of rows received to stepBackWhenEmpty
 * and rowsFor, and moves the page between requests.
 */
#include "game/zq/ui/kit/ListPaging.h"

#include <algorithm>

namespace screenkit {

ListPaging::ListPaging(int pageSize, int askCount, StartOf start)
    : pageSize_(std::max(1, pageSize)), askCount_(std::max(1, askCount)), start_(std::move(start)) {}

ListPaging ListPaging::ofFifty(StartOf start) {
    return ListPaging(50, 51, std::move(start));
}

ListPaging ListPaging::social() {
    return ListPaging(50, 51);
}

ListPaging ListPaging::guild(StartOf start) {
    return ListPaging(10, 11, std::move(start));
}

long long ListPaging::start() const {
    return start_ ? start_(page_, pageSize_) : static_cast<long long>(page_) * pageSize_;
}

// With 50 rows a page and 51 received on page 1, this gives a previous row, 50 shown and a next
// row: 52 cells.
PageRows ListPaging::rowsFor(std::size_t replyRows) const {
    PageRows rows;
    rows.previousRow = page_ > 0;
    const std::size_t size = static_cast<std::size_t>(pageSize_);
    rows.shown = std::min(replyRows, size);
    rows.nextRow = replyRows > size;
    return rows;
}

void ListPaging::previousPage() {
    if (page_ > 0) --page_;
}

bool ListPaging::stepBackWhenEmpty(std::size_t replyRows) {
    if (replyRows > 0 || page_ == 0) return false;
    --page_;
    return true;
}

}  // namespace screenkit
