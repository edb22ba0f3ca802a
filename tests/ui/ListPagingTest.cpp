// The paging of the server lists: what an answer of a page shows (its rows, a previous-page row
// from the second page on, a next-page row after more rows than a page), what each page asks for,
// and the step back after an empty later page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/zq/ui/kit/ListPaging.h"

namespace {

using screenkit::ListPaging;
using screenkit::PageRows;

// The server is asked for one row more than a page holds, and that extra row is only a sign that
// another page exists. With 51 rows, 50 are shown and a next-page row is added; with exactly 50
// there is none.
TEST(ListPagingTest, AnswerOfAPageShowsAtMostAPageWithPreviousAndNextRows) {
    // `page` and `replyRows` are the input; the last three fields are the expected outcome.
    struct Case {
        const char* name;
        ListPaging paging;
        int page;
        std::size_t replyRows;
        bool previous;
        std::size_t shown;
        bool next;
    };
    const Case cases[] = {
        {"an empty first page", ListPaging::ofFifty(), 0, 0, false, 0, false},
        {"a full first page and no more", ListPaging::ofFifty(), 0, 50, false, 50, false},
        {"one row past a page means a next page", ListPaging::ofFifty(), 0, 51, false, 50, true},
        {"the second page starts with a previous row", ListPaging::ofFifty(), 1, 3, true, 3, false},
        {"a middle page has both", ListPaging::social(), 2, 51, true, 50, true},
        {"more rows than asked show one page", ListPaging::social(), 0, 500, false, 50, true},
        {"guild pages of ten", ListPaging::guild(), 0, 11, false, 10, true},
        {"a full guild page", ListPaging::guild(), 1, 10, true, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const and turning pages changes the object, so the test works on a copy.
        ListPaging paging = c.paging;
        for (int i = 0; i < c.page; ++i) paging.nextPage();
        const PageRows rows = paging.rowsFor(c.replyRows);
        EXPECT_EQ(rows.previousRow, c.previous);
        EXPECT_EQ(rows.shown, c.shown);
        EXPECT_EQ(rows.nextRow, c.next);
        // The cell count includes the extra rows: the middle page has 50 + 1 + 1 = 52.
        EXPECT_EQ(rows.cells(), c.shown + (c.previous ? 1u : 0u) + (c.next ? 1u : 0u));
    }
}

// By default the start is page times size. A command that counts differently passes its own
// function of page and size, which changes the start but not the count asked for.
TEST(ListPagingTest, EachPageAsksItsCountAndTheCommandsStartField) {
    ListPaging social = ListPaging::social();
    EXPECT_EQ(social.askCount(), 51);
    std::vector<long long> starts;
    // The start is read before the page is turned, so the first entry belongs to page 0.
    for (int page = 0; page < 3; ++page, social.nextPage()) starts.push_back(social.start());
    EXPECT_EQ(starts, (std::vector<long long>{0, 50, 100}));

    // A command that counts its start from 1.
    ListPaging fromOne = ListPaging::ofFifty([](int page, int size) { return 1LL + page * size; });
    fromOne.nextPage();
    // Page 1 gives 1 + 1 x 50 = 51.
    EXPECT_EQ(fromOne.start(), 51);
    ListPaging guild = ListPaging::guild([](int page, int) { return page; });
    guild.nextPage();
    guild.nextPage();
    EXPECT_EQ(guild.start(), 2) << "a command that sends the page number";
    EXPECT_EQ(guild.askCount(), 11);
}

// A true result means the page has already moved back and its rows must be asked for again; false
// means the current answer can be shown.
TEST(ListPagingTest, EmptyLaterPageStepsBackAndAsksThePageBeforeAgain) {
    ListPaging paging = ListPaging::social();
    paging.nextPage();
    paging.nextPage();
    EXPECT_FALSE(paging.stepBackWhenEmpty(4)) << "rows: the page stands";
    EXPECT_EQ(paging.page(), 2);
    EXPECT_TRUE(paging.stepBackWhenEmpty(0));
    EXPECT_EQ(paging.page(), 1);
    // The start follows the page at once, so the repeated request asks from 1 x 50.
    EXPECT_EQ(paging.start(), 50);
    paging.previousPage();
    EXPECT_FALSE(paging.stepBackWhenEmpty(0)) << "an empty first page is shown empty";
    EXPECT_EQ(paging.page(), 0);
    paging.previousPage();
    EXPECT_EQ(paging.page(), 0) << "no page before the first";
}

// Both values are raised to 1, as a page size of 0 would leave the start at 0 on each page. Two
// rows then exceed the page of one, so a next-page row appears.
TEST(ListPagingTest, PageSizeAndCountBelowOneCountAsOne) {
    ListPaging paging(0, -3);
    EXPECT_EQ(paging.pageSize(), 1);
    EXPECT_EQ(paging.askCount(), 1);
    EXPECT_TRUE(paging.rowsFor(2).nextRow);
}

}  // namespace
