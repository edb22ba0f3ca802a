// The guild board's three screens against a scripted wire: the page rows by "total", the step back
// from an empty later page, the post handed from the list to the view and the reply list as a
// record (a title or content with ':', apostrophes or more than 2047 bytes comes back whole), the
// author's own buttons, the empty texts refused before any request, and the reply list's remove
// buttons and way back.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/data/GuildBoardPost.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildBoardScreen.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/ZQGuildMenuBoardMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBoardReplyListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuBoardViewMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "start/GuildScreenTest.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace start_test {
namespace {

// The screens the tests load besides the board's own three: the info screen, because the way back
// from a failed page ends at GUILD_INFO, and the two popup layouts.
const char* const kLayouts[] = {ZQGuildMenuBoardMiddleDialog::kLayout, ZQGuildMenuBoardViewMiddleDialog::kLayout,
                                ZQGuildMenuBoardReplyListMiddleDialog::kLayout, "ZQGuild_InfoMiddleDialog.xml",
                                "ZQDefualtPopup.xml", "ZQDefualtPopup2.xml"};
// Loaded without a text of their own, so that a popup or label reads as its key. That is why the
// tests compare popupText() with "strBoardError" and the like, whatever the language tables say.
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "NetworkWait", "strNoBoardItem", "strRepleText",
                             "strReplyText", "strBoardError", "strBoardError2", "strBoardError3", "strWriteBoard",
                             "strDeleteBoard", "strModifyBoard", "strLastText"};

// The player's own number. boardPage() gives its posts the author 20, so those are another
// member's, and a test that needs an own post has to build it with kPlayer.
constexpr int kPlayer = 7;

// One entry of the "board" array under the server's key names. The author's number also makes the
// nickname, so author 20 reads "M20".
Json::Value postEntry(int number, int author, const std::string& title, const std::string& content = "text") {
    Json::Value entry(Json::objectValue);
    entry["slBoardUniqueNumber"] = number;
    entry["slPlayerUniqueNumber"] = author;
    entry["wstrNickName"] = "M" + std::to_string(author);
    entry["dtBoardDate"] = "2026-01-05 09:30:00";
    entry["wstrBoardTitle"] = title;
    entry["wstrBoardContent"] = content;
    entry["ucReplyCount"] = "3";  // as the server sends it: a text
    return entry;
}

// A page of count posts numbered from first, of total.
Json::Value boardPage(int first, int count, int total) {
    // The total is independent of count, so a page may contradict it: boardPage(0, 0, 20) is an
    // empty page of a board that still has twenty posts. With count 0 the "board" key is still
    // there, as an empty array.
    Json::Value reply(Json::objectValue);
    reply["board"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i) reply["board"].append(postEntry(first + i, 20, "Post " + std::to_string(first + i)));
    reply["total"] = total;
    return reply;
}

// Same scheme for replies: replyPage(11, 3, 13) holds the replies 11, 12 and 13 and says there are
// thirteen in all.
Json::Value replyPage(int first, int count, int total) {
    Json::Value reply(Json::objectValue);
    reply["replylist"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value entry(Json::objectValue);
        entry["slReplyUniqueNumber"] = first + i;
        entry["slPlayerUniqueNumber"] = 20;
        entry["wstrReplyContent"] = "Reply " + std::to_string(first + i);
        reply["replylist"].append(entry);
    }
    reply["total"] = total;
    return reply;
}

// Shared ground of the board tests: an open main menu, a player who belongs to a guild, and
// lookups that see only what the current middle dialog shows.
class GuildBoardTest : public GuildScreenTest {
 protected:
    void SetUp() override {
        GuildScreenTest::SetUp();
        // Layouts and strings come before openMenu(), since the screens opened from there on are
        // built from them.
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        loadStrings({{"ErrorCode", "ErrorCode %d"}}, {std::begin(kKeys), std::end(kKeys)});
        giveCard();
        game().SetRefreshTime();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so the bodies can
        // rely on an open menu.
        ASSERT_NE(openMenu(), nullptr);
        profile().SetPlayerUniqueNumber(kPlayer);
        guild().setGuildUniqueNumber(1);
        guild().setPosition(6);
    }
    // Null stands for three cases alike: no middle dialog, no child of that tag, or a child that
    // is hidden. A button is therefore "not shown" whether the screen leaves it out or only hides
    // it.
    engine::Node* shown(int tag) const {
        DefaultDialog* middle = LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode();
        engine::Node* node = middle ? middle->childByTag(tag) : nullptr;
        return node && node->isVisible() ? node : nullptr;
    }
    // A missing, hidden or differently typed node gives "<hidden>", so a failed comparison prints
    // something readable and no null is dereferenced.
    std::string label(int tag) const {
        auto* text = dynamic_cast<UnitTTF*>(shown(tag));
        return text ? text->string() : std::string("<hidden>");
    }
    // Null unless the tag is a visible edit box. The view has its boxes 340 and 341 only while a
    // text is being written or changed, so this also tells the modes apart.
    BaseEditBox* box(int tag) const { return dynamic_cast<BaseEditBox*>(shown(tag)); }
    // The reply's write row sits in the second list view, apart from the paged replies, so it is
    // reached through the cell of row 0 and not through shown(). Null if the list, the cell or the
    // row's node is missing.
    engine::Node* writeRow() const {
        BaseListView* list = LayoutManager::getLayoutManager()->getListView2();
        CCListViewCell* cell = list && list->getListView() ? list->getListView()->cellAtRow(0) : nullptr;
        return cell ? cell->childByTag(45000) : nullptr;
    }
    // The request bodies of cmd so far.
    int requests(const std::string& cmd) const { return sent(cmd); }
};

// The table fits one rule at ten posts a page: there is a next row while (page - 1) * 10 + posts
// is below the total. Page 2 with ten posts ends at 20, below 25, so it has one; page 3 with three
// ends at 23 of 23, so it has none. A previous row appears from page 2 on, and the cells are the
// posts plus these rows.
TEST(GuildBoardRows, ANextRowOnlyWhileThePageEndsBeforeTheTotal) {
    const struct {
        int page;
        std::size_t posts;
        long long total;
        bool previous;
        bool next;
        std::size_t cells;
    } cases[] = {
        {1, 10, 10, false, false, 10},  // exactly one full page
        {1, 10, 11, false, true, 11},   // one post more
        {2, 10, 25, true, true, 12},    // previous and next rows around ten posts
        {3, 3, 23, true, false, 4},     // the last page of 23
        {1, 0, 0, false, false, 0},     // an empty board
        {1, 4, 30, false, true, 5},     // a short page the total says is not the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.posts) + "/" + std::to_string(c.total));
        const screenkit::PageRows rows = GuildBoardScreen::rowsOf(c.page, c.posts, c.total);
        EXPECT_EQ(rows.previousRow, c.previous);
        EXPECT_EQ(rows.nextRow, c.next);
        EXPECT_EQ(rows.cells(), c.cells);
    }
}

TEST_F(GuildBoardTest, TheListStartsAtTheLastViewedPageStepsBackFromAnEmptyOneAndOpensThePostOfARow) {
    // Page 3 is remembered, but twenty posts fill only two pages. This is what happens when posts
    // were removed since the last visit.
    guild().setLastViewPageCount(3);
    // The answers are used in order: page 3 comes back empty, then the request for page 2 gets the
    // posts 11 to 20.
    net().answerInTurn("guild_board_list", {Answer::json(boardPage(0, 0, 20)), Answer::json(boardPage(11, 10, 20))});
    open(ZQGuildMenuBoardMiddleDialog::kLayout);
    auto* board = screen<ZQGuildMenuBoardMiddleDialog>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(requests("guild_board_list"), 2);
    EXPECT_NE(body("guild_board_list").find("slPage=2&slCount=10"), std::string::npos) << body("guild_board_list");
    EXPECT_EQ(board->page(), 2);
    // Page 2 ends at 10 + 10 = 20, which equals the total, so no next row follows.
    EXPECT_FALSE(board->hasMorePages());
    ASSERT_EQ(board->posts().size(), 10u);
    EXPECT_EQ(board->posts()[0].replyCount, 3) << "the count sent as a text reads as a number";
    EXPECT_EQ(shown(1000), nullptr) << "no empty-board message";

    // Page 2: row 0 is the previous-page row, so row 1 is the first post.
    pressTag(GuildMemberListScreen::rowTag(1));
    auto* view = screen<ZQGuildMenuBoardViewMiddleDialog>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->post().boardUnique, 11);
    // The step back has to be remembered too. Had the 3 stayed, leaving the post would ask for the
    // empty page again.
    EXPECT_EQ(guild().getLastViewPageCount(), 2);
}

TEST_F(GuildBoardTest, AnEmptyFirstPageSaysSoAndAResetPageReadsAsOne) {
    // A stored 0 is no page number; the request below has to ask for page 1.
    guild().setLastViewPageCount(0);
    net().answer("guild_board_list", Answer::json(boardPage(0, 0, 0)));
    open(ZQGuildMenuBoardMiddleDialog::kLayout);
    EXPECT_NE(body("guild_board_list").find("slPage=1&"), std::string::npos) << body("guild_board_list");
    // Exactly one request: page 1 has no page before it, so an empty answer must not start another
    // step back.
    EXPECT_EQ(requests("guild_board_list"), 1);
    ASSERT_NE(shown(1000), nullptr);
    // The message is a node of its own with its text in child 300. It is not a list row, which is
    // why the list is expected to have none.
    auto* message = dynamic_cast<UnitTTF*>(shown(1000)->childByTag(300));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->string(), "strNoBoardItem");
    ASSERT_NE(LayoutManager::getLayoutManager()->getListView1(), nullptr);
    EXPECT_EQ(LayoutManager::getLayoutManager()->getListView1()->getRows(), 0);
}

TEST_F(GuildBoardTest, APostComesToTheViewAndTheRepliesWholeWhateverItsTextsHold) {
    // 3004 bytes in all. The ":end" at the tail makes a cut at 2047 bytes visible, and its colon
    // would split the title if the post travelled as colon-separated text.
    const std::string longTitle = std::string(3000, 'x') + ":end";
    const std::string content = "a:b:'c':d";
    for (const std::string& title : {std::string("Plan: day 2 'raid'"), longTitle}) {
        SCOPED_TRACE(title.size());
        net().reset();
        Json::Value page(Json::objectValue);
        // Appending to the absent "board" key turns it into an array, as jsoncpp does with a null
        // value.
        page["board"].append(postEntry(5, kPlayer, title, content));
        page["total"] = 1;
        net().answer("guild_board_list", Answer::json(page));
        open(ZQGuildMenuBoardMiddleDialog::kLayout);
        // Page 1 has no previous-page row, so row 0 is already the first post, unlike on page 2,
        // where it is row 1.
        pressTag(GuildMemberListScreen::rowTag(0));
        auto* view = screen<ZQGuildMenuBoardViewMiddleDialog>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(label(300), title);
        EXPECT_EQ(label(301), content);

        // No replies at all: what the reply list shows of the post can then come only from the
        // post handed over.
        net().answer("guild_board_reply_list", Answer::json(replyPage(1, 0, 0)));
        pressTag(ZQGuildMenuBoardViewMiddleDialog::kReplies);
        auto* replies = screen<ZQGuildMenuBoardReplyListMiddleDialog>();
        ASSERT_NE(replies, nullptr);
        EXPECT_EQ(replies->post().title, title);
        EXPECT_EQ(replies->post().content, content);
        // Only the post's number goes into the request. The title and content checked above did
        // not come from this answer.
        EXPECT_NE(body("guild_board_reply_list").find("slBoardUniqueNumber=5&"), std::string::npos);

        // Back from the reply list through the top bar opens the same post.
        pressTop(110);
        // Lets the change of screen run to its end before the new middle dialog is looked up.
        settle();
        ASSERT_NE(screen<ZQGuildMenuBoardViewMiddleDialog>(), nullptr);
        EXPECT_EQ(label(300), title);
    }
    // A number that is not the kept post's shows no other post.
    open(ZQGuildMenuBoardViewMiddleDialog::kLayout, "6");
    EXPECT_EQ(screen<ZQGuildMenuBoardViewMiddleDialog>()->post().boardUnique, 0);
    // The number must be read to its end. A lenient parse would take "5x" for 5 and show the kept
    // post; here the view stays with an empty post, number 0.
    open(ZQGuildMenuBoardViewMiddleDialog::kLayout, "5x");
    EXPECT_EQ(screen<ZQGuildMenuBoardViewMiddleDialog>()->post().boardUnique, 0);
}

TEST_F(GuildBoardTest, OnlyTheAuthorSeesModifyAndRemove) {
    // The same post twice, once by the player (7) and once by another member (8), so only the
    // authorship can explain the difference in buttons.
    for (int author : {kPlayer, kPlayer + 1}) {
        SCOPED_TRACE(author);
        _ST_GUILDBOARD post;
        post.boardUnique = 9;
        post.playerUnique = author;
        // The post has to be kept before the view opens, because the "9" given to open() only
        // names it and must match its number.
        guild().setBoardPost(post);
        open(ZQGuildMenuBoardViewMiddleDialog::kLayout, "9");
        EXPECT_NE(shown(106), nullptr);
        EXPECT_NE(shown(107), nullptr);
        // 108 and 109 are the author's modify and remove buttons, while 106 and 107 above are
        // there for every reader.
        EXPECT_EQ(shown(108) != nullptr, author == kPlayer);
        EXPECT_EQ(shown(109) != nullptr, author == kPlayer);
        EXPECT_EQ(shown(340), nullptr) << "no title box when reading";
    }
}

TEST_F(GuildBoardTest, EmptyTextsAreRefusedBeforeAnyRequestAndAWrittenPostOpensAsTheAuthors) {
    const struct {
        const char* title;
        const char* content;
        const char* refusal;  // null: asked, then sent
    } cases[] = {{"", "text", "strBoardError"}, {"", "", "strBoardError"}, {"Title", "", "strBoardError2"},
                 {" ", " ", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.title + "][" + c.content + "]");
        net().reset();
        // Opened without a post number, the view starts in write mode with both boxes shown.
        open(ZQGuildMenuBoardViewMiddleDialog::kLayout);
        auto* view = screen<ZQGuildMenuBoardViewMiddleDialog>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->mode(), ZQGuildMenuBoardViewMiddleDialog::Mode::Write);
        ASSERT_NE(box(340), nullptr);
        ASSERT_NE(box(341), nullptr);
        box(340)->setEditBoxText(c.title);
        box(341)->setEditBoxText(c.content);
        pressTag(ZQGuildMenuBoardViewMiddleDialog::kSubmit);
        if (c.refusal) {
            EXPECT_EQ(popupText(), c.refusal);
            pressPopup(105);
            // Checked after the popup is closed, so that closing it is shown not to send the post
            // either.
            EXPECT_EQ(requests("guild_board_write"), 0);
            continue;
        }
        // Submitting only asks. The request leaves with the popup's kSendWrite below, which is why
        // the answer can still be set up in between.
        EXPECT_EQ(popupText(), "strWriteBoard");
        Json::Value written = accepted();
        // The new post's number comes from the server's answer. The view needs it to open what was
        // just written, and 77 can have no other source here.
        written["slBoardUniqueNumber"] = 77;
        net().answer("guild_board_write", Answer::json(written));
        popupPress(view, ZQGuildMenuBoardViewMiddleDialog::kSendWrite);
        EXPECT_EQ(requests("guild_board_write"), 1);
        // Looked up again and not taken from view, since the written post is opened anew in read
        // mode.
        auto* reopened = screen<ZQGuildMenuBoardViewMiddleDialog>();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->mode(), ZQGuildMenuBoardViewMiddleDialog::Mode::Read);
        EXPECT_EQ(reopened->post().boardUnique, 77);
        EXPECT_NE(shown(108), nullptr) << "the player's own post";
    }
}

TEST_F(GuildBoardTest, ARefusedWriteStaysInWriteModeAndACancelledChangeShowsThePostUnchanged) {
    open(ZQGuildMenuBoardViewMiddleDialog::kLayout);
    auto* view = screen<ZQGuildMenuBoardViewMiddleDialog>();
    box(340)->setEditBoxText("T");
    box(341)->setEditBoxText("C");
    net().answer("guild_board_write", Answer::refused(4));
    // Sends kSendWrite straight to the view and skips the question, which the test of the empty
    // texts already goes through.
    popupPress(view, ZQGuildMenuBoardViewMiddleDialog::kSendWrite);
    EXPECT_EQ(popupText(), "ErrorCode 4");
    // The same dialog object, not a rebuilt one, so the typed title is still in its box and the
    // player can try again.
    EXPECT_EQ(screen<ZQGuildMenuBoardViewMiddleDialog>(), view);
    EXPECT_EQ(view->mode(), ZQGuildMenuBoardViewMiddleDialog::Mode::Write);
    EXPECT_EQ(box(340)->getEditBoxText(), "T");
    pressPopup(105);

    _ST_GUILDBOARD post;
    post.boardUnique = 3;
    post.playerUnique = kPlayer;
    post.title = "Old";
    post.content = "Body";
    // The second half starts from a kept post of the player's own, because only the author gets
    // the modify button pressed below.
    guild().setBoardPost(post);
    open(ZQGuildMenuBoardViewMiddleDialog::kLayout, "3");
    pressTag(ZQGuildMenuBoardViewMiddleDialog::kModify);
    ASSERT_NE(box(340), nullptr);
    // The box starts with the present title, so changing one word does not mean typing it all
    // again.
    EXPECT_EQ(box(340)->getEditBoxText(), "Old");
    box(340)->setEditBoxText("New");
    pressTag(ZQGuildMenuBoardViewMiddleDialog::kCancelChange);
    // Cancelling drops the typed "New" and shows the kept title, without a request to the server.
    EXPECT_EQ(label(300), "Old");
    EXPECT_EQ(requests("guild_board_modify"), 0);
}

TEST_F(GuildBoardTest, AModifiedPostOpensWithItsNewTextsAndARemovedOneLeadsBackToTheList) {
    _ST_GUILDBOARD post;
    post.boardUnique = 3;
    post.playerUnique = kPlayer;
    post.title = "Old";
    post.content = "Body";
    guild().setBoardPost(post);
    open(ZQGuildMenuBoardViewMiddleDialog::kLayout, "3");
    pressTag(ZQGuildMenuBoardViewMiddleDialog::kModify);
    // Only the title is changed. The content box is left alone, and "Body" is expected to come
    // through the change below.
    box(340)->setEditBoxText("New: 'one'");
    pressTag(ZQGuildMenuBoardViewMiddleDialog::kSubmitChange);
    EXPECT_EQ(popupText(), "strModifyBoard");
    net().answer("guild_board_modify", Answer::json(accepted()));
    popupPress(screen<ZQGuildMenuBoardViewMiddleDialog>(), ZQGuildMenuBoardViewMiddleDialog::kSendModify);
    EXPECT_NE(body("guild_board_modify").find("slBoardUniqueNumber=3&"), std::string::npos) << body("guild_board_modify");
    EXPECT_EQ(label(300), "New: 'one'");
    EXPECT_EQ(label(301), "Body");
    // The kept post must change along with the labels, because the reply list and the way back
    // from it take the post from there.
    EXPECT_EQ(guild().getBoardPost().title, "New: 'one'");

    pressTag(ZQGuildMenuBoardViewMiddleDialog::kRemove);
    EXPECT_EQ(popupText(), "strDeleteBoard");
    net().answer("guild_board_remove", Answer::json(accepted()));
    // Both answers are set before the press: a successful removal leads straight to the list,
    // which asks for its page at once.
    net().answer("guild_board_list", Answer::json(boardPage(1, 2, 2)));
    popupPress(screen<ZQGuildMenuBoardViewMiddleDialog>(), ZQGuildMenuBoardViewMiddleDialog::kSendRemove);
    EXPECT_EQ(requests("guild_board_remove"), 1);
    EXPECT_EQ(screenName(), "GUILD_MENU_BOARD");
}

TEST_F(GuildBoardTest, RepliesAreRemovedByTheirOwnRowOnEveryPageAndAnEmptyReplyIsRefused) {
    _ST_GUILDBOARD post;
    post.boardUnique = 4;
    guild().setBoardPost(post);
    // The reply list starts at this remembered page as well. Page 2 with three replies of thirteen
    // ends at 13, so it has a previous-page row and no next one.
    guild().setLastViewPageCount(2);
    net().answer("guild_board_reply_list", Answer::json(replyPage(11, 3, 13)));
    open(ZQGuildMenuBoardReplyListMiddleDialog::kLayout, "4");
    auto* replies = screen<ZQGuildMenuBoardReplyListMiddleDialog>();
    ASSERT_NE(replies, nullptr);
    ASSERT_EQ(replies->page(), 2);
    ASSERT_EQ(replies->replies().size(), 3u);

    auto* reply = dynamic_cast<BaseEditBox*>(writeRow() ? writeRow()->childByTag(340) : nullptr);
    ASSERT_NE(reply, nullptr);
    // The box is still empty, so the refusal has to come before any request.
    pressTag(ZQGuildMenuBoardReplyListMiddleDialog::kWriteReply);
    EXPECT_EQ(popupText(), "strBoardError3");
    pressPopup(105);
    EXPECT_EQ(requests("guild_board_reply_write"), 0);

    // Row 1 is page 2's first reply; the server refuses, and its code shows.
    guild().setLastViewPageCount(0);
    net().answer("guild_board_reply_remove", Answer::refused(7));
    pressTag(GuildMemberListScreen::rowTag(1));
    EXPECT_NE(body("guild_board_reply_remove").find("slReplyUniqueNumber=11&"), std::string::npos)
        << body("guild_board_reply_remove");
    EXPECT_EQ(guild().getLastViewPageCount(), 2);
    EXPECT_EQ(popupText(), "ErrorCode 7");
    pressPopup(105);

    // The previous-page row still leads to page 1.
    net().answer("guild_board_reply_list", Answer::json(replyPage(1, 10, 13)));
    // Tag 0 is the previous-page row. Removing replies by their rows must not take over its press.
    pressTag(0);
    EXPECT_EQ(replies->page(), 1);
    // Page 1 ends at 10 of 13, so a next page is left.
    EXPECT_TRUE(replies->hasMorePages());

    // The box found before the page turn is used again, so turning pages must leave the write row
    // in place.
    reply->setEditBoxText("me: 'too'");
    net().answer("guild_board_reply_write", Answer::json(accepted()));
    pressTag(ZQGuildMenuBoardReplyListMiddleDialog::kWriteReply);
    // The text travels percent-encoded: ':' as %3A, the space as %20 and each apostrophe as %27.
    EXPECT_NE(body("guild_board_reply_write").find("wstrReply=me%3A%20%27too%27"), std::string::npos)
        << body("guild_board_reply_write");
    EXPECT_EQ(reply->getEditBoxText(), "") << "cleared after the write";
}

TEST_F(GuildBoardTest, TransportFailuresOfThePageOfferTheWayBack) {
    net().answer("guild_board_list", Answer::dropped());
    open(ZQGuildMenuBoardMiddleDialog::kLayout);
    auto* board = screen<ZQGuildMenuBoardMiddleDialog>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    // The popup's button is delivered to the board itself, which leaves for the guild's info
    // screen although it never got a page.
    popupPress(board, GuildBoardScreen::kBack);
    EXPECT_EQ(screenName(), "GUILD_INFO");
}

}  // namespace
}  // namespace start_test
