#pragma once
// The paging of the server lists the screens show a page at a time. A page is asked for with one
// more row than it shows (or a fixed count), and the answer tells the screen what the list holds:
// the rows shown, a previous-page row first from the second page on, and a next-page row last when
// the answer had more rows than a page. Where a command puts the page in its request differs: the
// start field's value is a parameter. Pure: no request goes out here.

#include <cstddef>
#include <functional>

namespace screenkit {

// What one answer puts in the list.
struct PageRows {
    bool previousRow = false;  // a previous-page row comes first
    std::size_t shown = 0;     // the answer's rows shown, from its first
    bool nextRow = false;      // a next-page row comes last

    // The list's cells: the rows and the page rows.
    std::size_t cells() const { return shown + (previousRow ? 1 : 0) + (nextRow ? 1 : 0); }
};

class ListPaging {
 public:
    // The start field's value for a page (0 is the first) of pageSize rows.
    using StartOf = std::function<long long(int page, int pageSize)>;

    // pageSize rows a page, askCount rows asked for; start gives the request's start field (by
    // default page × pageSize).
    ListPaging(int pageSize, int askCount, StartOf start = {});

    // The reinforcement and PVP lists: 50 rows a page, 51 asked for.
    static ListPaging ofFifty(StartOf start = {});
    // The social lists: "slCount" 51, "slStartCount" page × 50.
    static ListPaging social();
    // The guild lists: 10 rows a page, 11 asked for.
    static ListPaging guild(StartOf start = {});

    int page() const { return page_; }
    int pageSize() const { return pageSize_; }
    int askCount() const { return askCount_; }
    // The request's start field for the current page.
    long long start() const;

    // What an answer of replyRows rows for the current page shows.
    PageRows rowsFor(std::size_t replyRows) const;

    void nextPage() { ++page_; }
    // A page kept from an earlier visit (below 0 reads as the first).
    void goToPage(int page) { page_ = page > 0 ? page : 0; }
    // Nothing on the first page.
    void previousPage();
    // An answer for a later page that came back empty steps back one page; true when the screen
    // should ask for the (new) current page again. The first page stays and is shown empty.
    bool stepBackWhenEmpty(std::size_t replyRows);

 private:
    int pageSize_;
    int askCount_;
    StartOf start_;
    int page_ = 0;
};

}  // namespace screenkit
