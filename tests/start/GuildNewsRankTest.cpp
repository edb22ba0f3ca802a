// The guild news and rankings against a scripted wire: how long ago an item happened, the event
// texts by section (a position outside 1 to 5 reads as a member), the breakdown of a distribution
// only, by its 64-bit number; the ranking's search length in UTF-8 characters; last week's view
// without a result; last week's list paged by one row more, the jump to the player's guild and
// the pages after it going on without a gap.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/data/GuildNewsItem.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/ZQGuildMenuNewsListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuRankLastWeekListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuRankLastWeekMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuRankMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "start/GuildScreenTest.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace start_test {
namespace {

// Most tests here follow one path: canned JSON replies are queued on net(), open() shows a screen
// by its layout, and presses by tag cause further requests. The checks then read the request
// bodies, the number of requests sent, and the labels and popups the replies led to. The three
// builders below make those replies, and the fixture loads the layouts and short strings that let
// expected texts be written as literals. Where replies are queued in turn, their order has to
// match the order of the requests the presses cause. GuildNewsAge needs none of this and calls its
// function directly.
const char* const kLayouts[] = {ZQGuildMenuNewsListMiddleDialog::kLayout, ZQGuildMenuNewsListMiddleDialog::kDistributionPopup,
                                ZQGuildMenuRankMiddleDialog::kLayout, ZQGuildMenuRankLastWeekMiddleDialog::kLayout,
                                ZQGuildMenuRankLastWeekListMiddleDialog::kLayout, "ZQGuildDetailInfoPopup.xml",
                                "ZQDefualtPopup.xml", "ZQDefualtPopup2.xml"};

// The entry carries both names whatever the section, so a text that picks the wrong one shows Ann
// where Bo is expected. The default of 5 minutes is what the list later shows as "5 min".
Json::Value item(int section, int position = 1, int minutes = 5) {
    Json::Value entry(Json::objectValue);
    entry["ucMessageSection"] = section;
    entry["slMessageMinute"] = minutes;
    entry["wstrNamePlayer"] = "Ann";
    entry["wstrNameTarget"] = "Bo";
    entry["ucPositionTarget"] = position;
    return entry;
}

Json::Value news(const std::vector<Json::Value>& items) {
    Json::Value reply(Json::objectValue);
    // The flag is the text "true", not a JSON boolean.
    reply["success"] = "true";
    // The array is set before the loop so that no items still gives an empty array instead of a
    // missing member; the empty-news test depends on that.
    reply["message"] = Json::Value(Json::arrayValue);
    for (const Json::Value& entry : items) reply["message"].append(entry);
    return reply;
}

// Last week's guilds from rank first, count of them, the asking guild's rank as a text.
Json::Value weekPage(int first, int count, const char* ownRank = "25") {
    Json::Value reply(Json::objectValue);
    reply["guild"] = Json::Value(Json::arrayValue);
    // With first 25 and count 11 the rows are ranks 25 to 35. A count of 0 leaves the array empty,
    // but the guild's own rank is still sent.
    for (int rank = first; rank < first + count; ++rank) {
        Json::Value row(Json::objectValue);
        // Offset from the rank by 100, so the number and the rank of a row cannot be mistaken for
        // each other.
        row["slGuildUniqueNumber"] = 100 + rank;
        row["slRank"] = rank;
        row["wstrGuildName"] = "G" + std::to_string(rank);
        reply["guild"].append(row);
    }
    reply["slRank"] = ownRank;
    return reply;
}

// Adds to the guild screen fixture the layouts and strings these screens use, plus two lookups
// that accept a null node. They can be chained, and a missing cell then fails a comparison instead
// of crashing the test.
class GuildNewsRankTest : public GuildScreenTest {
 protected:
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // Formats are cut down to the words the tests compare. Several messages have their own key
        // as text, so a popup check names the key directly. Only positions 3 and 6 have a text,
        // the two that the news test expects to see.
        loadStrings({{"ErrorCode", "ErrorCode %d"},
                     {"dtDayBefore", "%d d"},
                     {"dtHourBefore", "%d h"},
                     {"dtMinutesBefore", "%d min"},
                     {"dtNowBefore", "now"},
                     {"strGuildAllianceNewsSection1", "%s joined"},
                     {"strGuildAllianceNewsSection2", "%s took %s"},
                     {"strGuildAllianceNewsSection9", "%s is %s"},
                     {"strGuildAllianceNewsSection10", "%s shared"},
                     {"strGuildBattleNewsSection3", "beat %s"},
                     {"strGuildPositionText3", "P3"},
                     {"strGuildPositionText6", "P6"},
                     {"strGuildDistributedGoods", "total %d"},
                     {"strNothing", "strNothing"},
                     {"ChangeTeamNameError3", "ChangeTeamNameError3"},
                     {"NetworkWait", "NetworkWait"},
                     {"NetworkDisconnect", "NetworkDisconnect"},
                     {"strRankText", "#%d"}});
        giveCard();
        game().SetRefreshTime();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without the menu.
        ASSERT_NE(openMenu(), nullptr);
        // The rows of weekPage have numbers from 101 up in these tests, so no row carries the
        // number of the player's guild.
        guild().setGuildUniqueNumber(1);
    }
    // Index counts from 0 and includes page rows. The result is the node under tag 45000 inside
    // the cell, or null when the list, its view, the cell or that child is absent.
    engine::Node* row(BaseListView* list, int index) const {
        CCListViewCell* cell = list && list->getListView() ? list->getListView()->cellAtRow(static_cast<unsigned>(index)) : nullptr;
        return cell ? cell->childByTag(45000) : nullptr;
    }
    std::string text(engine::Node* node, int tag) const {
        // The cast gives null for a null pointer too, so one check covers no node, no such child
        // and a child that is not a label.
        auto* label = dynamic_cast<UnitTTF*>(node ? node->childByTag(tag) : nullptr);
        return label ? label->string() : std::string("<none>");
    }
};

// Units are cut down, not rounded: 1439 minutes are 23 hours, and 4400 minutes are 3 days with 80
// minutes dropped. The pairs 59/60 and 1439/1440 pin the borders between units. Zero and negative
// ages both read as now, with formatted false because that text has no number to fill in.
TEST(GuildNewsAge, WholeMinutesHoursAndDays) {
    const struct {
        int minutes;
        const char* key;
        int count;
        bool formatted;
    } cases[] = {{0, "dtNowBefore", 0, false},     {-3, "dtNowBefore", 0, false},   {1, "dtMinutesBefore", 1, true},
                 {59, "dtMinutesBefore", 59, true}, {60, "dtHourBefore", 1, true},   {1439, "dtHourBefore", 23, true},
                 {1440, "dtDayBefore", 1, true},    {4400, "dtDayBefore", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        const guildnews::Age age = guildnews::ageOf(c.minutes);
        EXPECT_STREQ(age.key, c.key);
        EXPECT_EQ(age.count, c.count);
        EXPECT_EQ(age.formatted, c.formatted);
    }
}

TEST_F(GuildNewsRankTest, NewsTextsBySectionAndOnlyADistributionHasItsBreakdown) {
    Json::Value distribution = item(10);
    distribution["sl64Param"] = "9000000000123";  // a 64-bit number sent as a text
    // The order fixes the row indexes used below: the distribution is row 5. The three section 9
    // items differ only in position: 3 is valid, while 0 and 7 lie on either side of the range and
    // both must read as P6.
    net().answer("guild_message_list",
                 Answer::json(news({item(1), item(2), item(9, 3), item(9, 0), item(9, 7), distribution})));
    open(ZQGuildMenuNewsListMiddleDialog::kLayout, "0");
    auto* screen = this->screen<ZQGuildMenuNewsListMiddleDialog>();
    ASSERT_NE(screen, nullptr);
    // The type in the request is the "0" passed to open().
    EXPECT_NE(body("guild_message_list").find("ucMessageType=0"), std::string::npos) << body("guild_message_list");
    // Section 2 fills in the player first and the target second; the other sections here name the
    // target alone.
    const std::vector<std::string> texts = {"Bo joined", "Ann took Bo", "Bo is P3", "Bo is P6", "Bo is P6", "Bo shared"};
    BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Node* cell = row(list, static_cast<int>(i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(text(cell, 300), texts[i]);
        EXPECT_EQ(text(cell, 301), "5 min");
        // The button node exists in each of these rows and only its visibility differs, so it is
        // checked for null before it is asked.
        ASSERT_NE(cell->childByTag(105), nullptr);
        EXPECT_EQ(cell->childByTag(105)->isVisible(), i == 5) << "only the distribution's button";
    }
    // The value needs more than 32 bits, so a narrowed number would fail here as well as in the
    // request below.
    EXPECT_EQ(screen->items()[5].param, 9000000000123);

    // A press on another item sends nothing; the distribution's asks by its number.
    pressTag(GuildMemberListScreen::rowTag(1));
    EXPECT_EQ(sent("guild_distribution_history"), 0);
    Json::Value breakdown(Json::objectValue);
    // Positions 2 to 5 are left out and must add nothing. The total is 1 * 500 + 4 * 100 = 900,
    // with one count sent as a number and the other as a text.
    breakdown["ucPosition1Count"] = 1;
    breakdown["slGoods1"] = 500;
    breakdown["ucPosition6Count"] = "4";
    breakdown["slGoods6"] = 100;
    // The first press gets the figures and the second an empty object, which is what tests that
    // the old figures stay.
    net().answerInTurn("guild_distribution_history", {Answer::json(breakdown), Answer::json(Json::Value(Json::objectValue))});
    pressTag(GuildMemberListScreen::rowTag(5));
    EXPECT_NE(body("guild_distribution_history").find("sl64UniqueNumber=9000000000123&"), std::string::npos)
        << body("guild_distribution_history");
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(text(popup(), 331), "total 900");
    EXPECT_EQ(text(popup(), 311), "x4");
    // Closed first, so that the popup found after the next press is the one that press opened.
    popupPress(screen, ZQGuildMenuNewsListMiddleDialog::kClose);
    // An answer lacking the figures keeps the ones shown last.
    pressTag(GuildMemberListScreen::rowTag(5));
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(text(popup(), 331), "total 900");
}

TEST_F(GuildNewsRankTest, TheWarLogAndEmptyNewsWhosePopupLeadsBack) {
    // Section 3 has a text only under the battle key in SetUp, so this also shows that type 1
    // reads its texts from the battle set.
    net().answer("guild_message_list", Answer::json(news({item(3)})), 1);
    open(ZQGuildMenuNewsListMiddleDialog::kLayout, "1");
    EXPECT_EQ(text(row(LayoutManager::getLayoutManager()->getListView1(), 0), 300), "beat Bo");

    // The screen that back leads to is not among kLayouts, so it has to be written before the
    // button is pressed.
    writeScreen("ZQGuild_MenuNewsNRankMiddleDialog.xml", "GUILD_MENU_NEWS_N_RANK");
    net().answer("guild_message_list", Answer::json(news({})));
    open(ZQGuildMenuNewsListMiddleDialog::kLayout, "0");
    EXPECT_EQ(popupText(), "strNothing");
    popupPress(screen<ZQGuildMenuNewsListMiddleDialog>(), ZQGuildMenuNewsListMiddleDialog::kBack);
    EXPECT_EQ(screenName(), "GUILD_MENU_NEWS_N_RANK") << "the layout's back target";
}

TEST_F(GuildNewsRankTest, ASearchOfTwoCharactersIsRefusedAndThreeAreSent) {
    Json::Value list(Json::objectValue);
    // Appending to the absent member turns it into an array. The same single row serves the
    // ranking and the search result.
    list["list"].append(weekPage(1, 1)["guild"][0]);
    net().answer("guild_rank_list", Answer::json(list));
    net().answer("guild_info_search_list", Answer::json(list));
    open(ZQGuildMenuRankMiddleDialog::kLayout);
    ASSERT_NE(screen<ZQGuildMenuRankMiddleDialog>(), nullptr);
    EXPECT_NE(body("guild_rank_list").find("slBaseRank=0"), std::string::npos);
    // The edit box sits inside the first row of the second list, so that row must exist before its
    // child can be looked up.
    auto* box = dynamic_cast<BaseEditBox*>(row(LayoutManager::getLayoutManager()->getListView2(), 0)
                                               ? row(LayoutManager::getLayoutManager()->getListView2(), 0)->childByTag(340)
                                               : nullptr);
    ASSERT_NE(box, nullptr);
    // The first case is 6 bytes long but only two characters, so a length taken in bytes would
    // wrongly let it through. The last is three characters in 9 bytes.
    const struct {
        const char* typed;
        bool sent;
    } cases[] = {{"\xEA\xB0\x80\xEB\x82\x98", false}, {"ab", false}, {"\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4", true}};
    // A running total, so a refused search must leave the count at 0 and the accepted one must
    // raise it to exactly 1.
    int searches = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setEditBoxText(c.typed);
        pressTag(ZQGuildMenuRankMiddleDialog::kSearch);
        if (c.sent) ++searches;
        EXPECT_EQ(sent("guild_info_search_list"), searches);
        if (!c.sent) {
            EXPECT_EQ(popupText(), "ChangeTeamNameError3");
            pressPopup(105);
        }
    }
    // A row opens the guild's details with only the close button.
    pressTag(GuildMemberListScreen::rowTag(0));
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->childByTag(107) && popup()->childByTag(107)->isVisible());
    EXPECT_FALSE(popup()->childByTag(106)->isVisible());
}

TEST_F(GuildNewsRankTest, LastWeeksViewWithoutTheGuildOrTheMemberShowsCodeZero) {
    for (const char* missing : {"guild", "member"}) {
        SCOPED_TRACE(missing);
        // Clears the wire between the rounds, so the reply of the first cannot answer the second.
        net().reset();
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        // Both parts are filled in and one is then removed, so each round lacks exactly one of
        // them while success still says "true".
        reply["guild"]["slRank"] = 25;
        reply["member"]["slRank"] = 3;
        reply.removeMember(missing);
        net().answer("guild_week_rank_info", Answer::json(reply));
        open(ZQGuildMenuRankLastWeekMiddleDialog::kLayout);
        EXPECT_EQ(popupText(), "ErrorCode 0");
        pressPopup(105);
    }
}

TEST_F(GuildNewsRankTest, LastWeeksListJumpsToThePlayersGuildAndGoesOnWithoutAGap) {
    // One reply for each request, in order: opening, to the top, the jump to rank 25, next page,
    // and previous page twice. In a reply of eleven, the eleventh row only tells that another page
    // follows and is not listed as a guild.
    net().answerInTurn("guild_week_guild_rank_list",
                       {Answer::json(weekPage(1, 10)), Answer::json(weekPage(1, 11)), Answer::json(weekPage(25, 11)),
                        Answer::json(weekPage(35, 11)), Answer::json(weekPage(25, 11)), Answer::json(weekPage(15, 11))});
    open(ZQGuildMenuRankLastWeekListMiddleDialog::kLayout);
    auto* list = screen<ZQGuildMenuRankLastWeekListMiddleDialog>();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(body("guild_week_guild_rank_list").find("slStartCount=1&slCount=11"), std::string::npos);
    EXPECT_FALSE(list->hasMorePages()) << "exactly ten guilds";
    EXPECT_EQ(list->ownRank(), 25) << "the rank sent as a text";

    pressTag(ZQGuildMenuRankLastWeekListMiddleDialog::kToTop);
    EXPECT_TRUE(list->hasMorePages()) << "eleven give a next-page row";

    pressTag(ZQGuildMenuRankLastWeekListMiddleDialog::kToOwnGuild);
    EXPECT_NE(body("guild_week_guild_rank_list").find("slStartCount=25&"), std::string::npos);
    // Page 3 starts at rank 25 here, not at 31, because the jump puts the player's guild first.
    // The start rank therefore cannot be worked out from the page number alone.
    EXPECT_EQ(list->page(), 3);
    BaseListView* view = LayoutManager::getLayoutManager()->getListView1();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRows(), 12) << "a previous-page row, ten guilds, a next-page row";
    // Row 0 is the previous-page row, so the first guild is in row 1.
    EXPECT_EQ(text(row(view, 1) ? row(view, 1)->childByTag(1000) : nullptr, 304), "#25");

    pressTag(11);  // the next-page row
    EXPECT_NE(body("guild_week_guild_rank_list").find("slStartCount=35&"), std::string::npos)
        << "right after rank 34, the last shown";
    // Tag 0 is the previous-page row. Each press goes back ten ranks, 35 to 25 and then 25 to 15,
    // keeping the offset the jump brought in.
    pressTag(0);
    EXPECT_NE(body("guild_week_guild_rank_list").find("slStartCount=25&"), std::string::npos);
    pressTag(0);
    EXPECT_NE(body("guild_week_guild_rank_list").find("slStartCount=15&"), std::string::npos);
    EXPECT_EQ(list->page(), 2);
}

TEST_F(GuildNewsRankTest, LastWeeksListStepsBackFromAnEmptyPageAndHidesTheJumpWithoutARank) {
    // The second reply has no guilds, which makes the list ask for page 0 again by itself; the
    // third reply answers that request. The own rank "0" stands for no rank.
    net().answerInTurn("guild_week_guild_rank_list", {Answer::json(weekPage(1, 11, "0")), Answer::json(weekPage(11, 0, "0")),
                                                      Answer::json(weekPage(1, 11, "0"))});
    open(ZQGuildMenuRankLastWeekListMiddleDialog::kLayout);
    auto* list = screen<ZQGuildMenuRankLastWeekListMiddleDialog>();
    ASSERT_NE(list, nullptr);
    engine::Node* top = LayoutManager::getLayoutManager()->getRootDialog()->childByTag(DEFAULTDLG_TOP);
    engine::Node* jump = top && top->childByTag(1000) ? top->childByTag(1000)->childByTag(REMOTEDLG) : nullptr;
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->isVisible()) << "no rank of last week, no jump";
    // The first page has no previous-page row, so the guilds take tags 0 to 9 and the next page is
    // 10, not 11 as after a jump.
    pressTag(10);  // the next-page row after ten guilds
    EXPECT_EQ(sent("guild_week_guild_rank_list"), 3) << "the empty page 1 asked page 0 again";
    EXPECT_EQ(list->page(), 0);
    EXPECT_EQ(list->startRank(), 1);

    // This reply has no guild array at all, and on the opening page there is no earlier page to
    // step back to, so the popup appears.
    Json::Value none(Json::objectValue);
    net().answer("guild_week_guild_rank_list", Answer::json(none));
    open(ZQGuildMenuRankLastWeekListMiddleDialog::kLayout);
    EXPECT_EQ(popupText(), "strNothing");
    popupPress(screen<ZQGuildMenuRankLastWeekListMiddleDialog>(), ZQGuildMenuRankLastWeekListMiddleDialog::kBackToWeek);
    EXPECT_EQ(screenName(), "GUILD_MENU_RANK_LASTWEEK");
}

}  // namespace
}  // namespace start_test
