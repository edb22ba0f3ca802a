// The lists by which players come into a guild, against a scripted wire: the member pieces every
// member list shares (last-login text, order, the one card request of a detail), the guild row's
// display name, the invitations' pages and greyed joins, the join requests' last answer, the
// friends' pages of five and the search's three characters and row ids past 105.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "common/TimeZoneGuard.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "game/zq/data/GuildSummary.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildMemberListScreen.h"
#include "game/zq/ui/guild/GuildMemberPieces.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceInviteMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceListMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceRequestMiddleDialog.h"
#include "game/zq/ui/guild/ZQGuildSearchNSignUpMiddleDialog.h"
#include "game/zq/ui/social/ZQSocialInviteGuildMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "platform/Timer.h"
#include "start/GuildScreenTest.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"
#include "uicontrol/cclistview/CCListView.h"
#include "uicontrol/cclistview/CCListViewCell.h"

namespace start_test {
namespace {

// Drives the guild list screens from end to end: a test scripts replies by endpoint name, opens a
// screen by its layout, presses buttons by tag, then checks the request bodies, popup texts, trace
// events and node states that result. The row and member builders supply the replies, and the
// fixture puts the player in guild 1 at position 1 over a menu that is already open. A reply has
// to be scripted before the open or press that asks for it. The loops that reopen a screen reset
// the wire first, so one case's replies do not serve the next.
const char* const kLayouts[] = {"ZQSocial_InviteGuildMiddleDialog.xml",        "ZQGuildDetailInfoPopup.xml",
                                "ZQGuild_MenuAllianceListMiddleDialog.xml",    "ZQGuild_MenuAllianceRequestMiddleDialog.xml",
                                "ZQGuild_MenuAllianceInviteMiddleDialog.xml",  "ZQGuild_SearchNSignUpMiddleDialog.xml",
                                "ZQGuildAllianceDetailInfoPopup.xml",          "ZQGuild_MenuAllianceMenuMiddleDialog.xml",
                                "ZQDefualtPopup.xml",                          "ZQDefualtPopup2.xml"};

// These strings are loaded with the key itself as their text, so an expectation can name the key
// and thereby prove which message was picked. A key that a test compares against has to be in this
// list or in the explicit texts of SetUp.
const char* const kKeys[] = {"NetworkDisconnect", "WebError", "NetworkWait", "strNothing", "dtToday",
                             "strGuildJoinErrorAlreayJoined", "strGuildJoinError24Hour", "strAmityText", "strBattleText",
                             "strGuildMemberJoinErrorAlreayJoined", "ChangeTeamNameError3", "strGuildAlreadyJoin", "strBattleAdultsText"};

// The three numbers lie in separate ranges, so a request body shows which field was sent: row 2
// has guild number 2, sender 9002 and message 4002.
Json::Value guildRow(int number, const std::string& name, int now, int max) {
    Json::Value row(Json::objectValue);
    row["slGuildUniqueNumber"] = number;
    row["slFromPlayerUniqueNumber"] = 9000 + number;
    row["slMessageUniqueNumber"] = 4000 + number;
    row["wstrGuildName"] = name;
    row["wstrNickName"] = "Aster";
    row["ucGuildLevel"] = 7;
    row["ssGuildMemberNow"] = now;
    row["ucGuildMemberMaxNum"] = max;
    return row;
}

// Rows are numbered from 1, so the row at list index i carries number i + 1. The default of 5
// members stays below the limit of 10 given to the rows, which leaves the guilds joinable unless a
// test asks for 10.
Json::Value rows(const char* key, int count, int members = 5) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    // Set before the loop so that a count of 0 would still give an empty array and not a missing
    // key.
    reply[key] = Json::Value(Json::arrayValue);
    for (int i = 1; i <= count; ++i) reply[key].append(guildRow(i, "Guild " + std::to_string(i), members, 10));
    return reply;
}

// The nickname repeats the player number, so a label on the screen identifies the member it was
// drawn for.
Json::Value member(int number, int position, int contribution) {
    Json::Value entry(Json::objectValue);
    entry["slPlayerUniqueNumber"] = number;
    entry["ucPosition"] = position;
    entry["slContributions"] = contribution;
    entry["wstrNickName"] = "M" + std::to_string(number);
    return entry;
}

class GuildListsTest : public GuildScreenTest {
 protected:
    // The base set-up comes first, then layouts and strings, and the menu opens last because it is
    // drawn from them. A failed ASSERT here keeps the test body from running, so the tests may
    // rely on the open menu.
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({std::begin(kLayouts), std::end(kLayouts)});
        // The first list gives texts with a number placeholder, so that the number filled in can
        // be checked; the second lists plain keys.
        loadStrings({{"ErrorCode", "ErrorCode %d"}, {"dtDayBefore", "%d days ago"}},
                    {std::begin(kKeys), std::end(kKeys)});
        giveCard();
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        guild().setGuildUniqueNumber(1);
        guild().setPosition(1);
        // A default limit only: the header test sets its own limits of 4 and 5 over it.
        guild().setGuildMemberMax(15);
    }
    // The menu item of button 105 in the drawn row of list 1 (box: the row's group, 0 for the cell).
    engine::MenuItem* rowItem(int row, int box) const {
        BaseListView* list = LayoutManager::getLayoutManager()->getListView1();
        CCListView* view = list ? list->getListView() : nullptr;
        CCListViewCell* cell = view ? view->cellAtRow(static_cast<unsigned>(row)) : nullptr;
        engine::Node* content = cell ? cell->childByTag(45000) : nullptr;
        // With box 0 the button is looked up directly in the cell's content, as in the search
        // list; the invitation and friend lists keep theirs in group 1000.
        engine::Node* group = content && box ? content->childByTag(box) : content;
        auto* button = dynamic_cast<BaseButton*>(group ? group->childByTag(105) : nullptr);
        return button ? button->getMenuItem() : nullptr;
    }
    // The rows the last list event of name gave list 1.
    int listRows(const char* name) const {
        // Stays -1 when no such event was traced or the event has no row count, which no expected
        // count can equal.
        int rows = -1;
        for (const engine::TraceEvent& e : capture_->named(name)) rows = static_cast<int>(e.integer("rows", -1));
        return rows;
    }
};

// The text follows calendar days, not spans of 24 hours: two logins are both 23 hours old, yet one
// reads as today and the other as a day before, because midnight lies between. A login in the
// future gives an empty text.
TEST_F(GuildListsTest, LastLoginReadsTodayOrDaysBeforeInThePinnedZone) {
    // Has to stand before the first conversion, so that the reference times and the login texts
    // are read in the same zone on whatever machine runs the test.
    testing_support::TimeZoneGuard zone("Europe/Paris");
    const Timer::Time now = Timer::convertString2time_t("2026-01-05 23:30:00");
    const Timer::Time morning = Timer::convertString2time_t("2026-01-05 00:30:00");
    const struct {
        const char* login;
        Timer::Time now;
        const char* text;
    } cases[] = {
        {"2026-01-05 23:30:01", now, ""},                  // 1 s in the future
        {"2026-01-05 00:30:00", now, "dtToday"},           // 23 h ago, the same day
        {"2026-01-04 01:30:00", morning, "1 days ago"},    // 23 h ago, the day before
        {"2026-01-04 22:30:00", now, "1 days ago"},        // 25 h
        {"2026-01-03 22:30:00", now, "2 days ago"},        // 49 h
    };
    // The login text is added to the message because a failure inside the loop would otherwise not
    // tell which case it was.
    for (const auto& c : cases) EXPECT_EQ(guildmembers::lastLoginText(c.login, c.now), c.text) << c.login;
}

// Lower positions come first, and within a position the higher contribution. Position 6 holds
// members 2, 4 and 5 with 9, 1 and 1, so 2 leads and the tied 4 and 5 stay in the order of the
// reply.
TEST_F(GuildListsTest, MembersSortByPositionThenContributionKeepingTies) {
    Json::Value entries(Json::arrayValue);
    for (const Json::Value& m : {member(1, 1, 5), member(2, 6, 9), member(3, 2, 3), member(4, 6, 1), member(5, 6, 1)})
        entries.append(m);
    entries.append(Json::Value());  // a null member is skipped
    // Six entries go in and five members come out; the null one leaves no default member behind,
    // which would otherwise show up in the order below.
    std::vector<_ST_GUILDALLIANCE> members = guildmembers::readMembers(entries, guildmembers::MemberKeys::Member, 0);
    guildmembers::sortMembers(members);
    std::vector<int> order;
    for (const _ST_GUILDALLIANCE& m : members) order.push_back(m.playerUnique);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4, 5}));
}

// The display name is put together from the action type's text, the guild name and the level: type
// 0 gives the battle text, type 2 the amity text, and level 7 comes from guildRow.
TEST_F(GuildListsTest, AGuildRowShowsItsDisplayNameAndTheWarWinningsSum) {
    Json::Value entry = guildRow(3, "Owls", 2, 10);
    entry["ucGuildActionType"] = 0;
    // The row carries no other winnings field, so the 40 expected below is this value alone.
    entry["slExpectAttackGuildWinGoodsBuff"] = 40;
    entry["wstrGuildIntroduce"] = Json::Value();  // null keeps the default
    const _ST_GUILD battle = guildsummary::readRow(entry, &guild());
    EXPECT_EQ(battle.name, "[ /strBattleText]Owls(Lv.7)");
    EXPECT_EQ(battle.expectedWinGoods, 40);
    EXPECT_EQ(battle.introduce, " ");
    entry["ucGuildActionType"] = 2;
    EXPECT_EQ(guildsummary::readRow(entry, &guild()).name, "[ /strAmityText]Owls(Lv.7)");
    // The same row is read with the other number key: the guild number then comes from
    // slFromPlayerUniqueNumber, 9000 + 3, and not from the guild's own number 3.
    const _ST_GUILD invitation = guildsummary::readRow(entry, &guild(), guildsummary::NumberKey::Inviter);
    EXPECT_EQ(invitation.guildUnique, 9003);
}

// The screen shows pages of 50 but asks for 51, so the extra entry tells whether a next page
// exists. With 50 invitations there are 50 rows; with 51 there are 50 and the next row, again 51.
// A join is greyed when the guild is full, 10 of 10, or when the player already belongs to a
// guild.
TEST_F(GuildListsTest, InvitationsShowANextRowOnlyPastFiftyAndGreyJoinsThatCannotBe) {
    const struct {
        int invitations;
        int members;  // of each guild, whose limit is 10
        bool inGuild;
        int rows;
        bool enabled;
    } cases[] = {{50, 5, false, 50, true}, {51, 5, false, 51, true}, {1, 10, false, 1, false}, {1, 5, true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invitations);
        net().reset();
        // Set before the open, since the rows are drawn with their joins already enabled or
        // greyed.
        profile().SetIsJoinGuild(c.inGuild);
        net().answer("guild_invite_message", Answer::json(rows("invite", c.invitations, c.members)));
        open(ZQSocialInviteGuildMiddleDialog::kLayout);
        EXPECT_NE(body("guild_invite_message").find("slStartCount=0&slCount=51"), std::string::npos)
            << body("guild_invite_message");
        EXPECT_EQ(listRows("guild_invitations"), c.rows);
        // The first row is enough, because guilds within one case share the same member count and
        // the player's state is the same for them.
        engine::MenuItem* item = rowItem(0, 1000);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), c.enabled);
    }
}

// Pressing row 1 picks the second invitation. The request's guild number is then 9002, the sender
// field of that row, and not its guild number 2, which matches the inviter key used for
// invitations.
TEST_F(GuildListsTest, JoiningAnInvitationSendsItsFirstFieldAndNamesTheRefusals) {
    profile().SetIsJoinGuild(false);
    net().answer("guild_invite_message", Answer::json(rows("invite", 2)));
    open(ZQSocialInviteGuildMiddleDialog::kLayout);
    auto* invitations = screen<ZQSocialInviteGuildMiddleDialog>();
    ASSERT_NE(invitations, nullptr);
    // Each refusal code has a message of its own; neither may fall back to the plain error code
    // text.
    for (const auto& [code, text] : {std::make_pair(2627, "strGuildJoinErrorAlreayJoined"),
                                     std::make_pair(10012, "strGuildJoinError24Hour")}) {
        SCOPED_TRACE(code);
        net().answer("guild_join_accept_invite", Answer::refused(code));
        pressTag(1);
        EXPECT_EQ(invitations->chosenIndex(), 1);
        popupPress(invitations, ZQSocialInviteGuildMiddleDialog::kJoin);
        // The closing ampersand belongs to the match: without it a longer number that starts with
        // 9002 would pass as well.
        EXPECT_NE(body("guild_join_accept_invite").find("slGuildUniqueNumber=9002&"), std::string::npos)
            << body("guild_join_accept_invite");
        EXPECT_EQ(popupText(), text);
        // The message has to be closed before the next pass presses the row again.
        pressPopup(105);
    }
    // Deleting sends the invitation's message number.
    pressTag(0);
    popupPress(invitations, ZQSocialInviteGuildMiddleDialog::kDelete);
    // The first row's message number is 4000 + 1. The sender 9001 or the guild number 1 in its
    // place would fail this check.
    EXPECT_NE(body("message_remove").find("slMessageUniqueNumber=4001"), std::string::npos) << body("message_remove");
}

// Four members are shown against a limit of 4 and then of 5. At 4/4 the header turns red, at 4/5
// it stays white, so reaching the limit already counts and not just passing it.
TEST_F(GuildListsTest, TheMemberListIsOrderedAndItsHeaderRedAtTheLimit) {
    for (int limit : {4, 5}) {
        SCOPED_TRACE(limit);
        net().reset();
        guild().setGuildMemberMax(static_cast<std::int16_t>(limit));
        Json::Value reply(Json::objectValue);
        for (const Json::Value& m : {member(1, 1, 5), member(2, 6, 9), member(3, 2, 3), member(4, 6, 1)})
            reply["member"].append(m);
        net().answer("guild_member_list", Answer::json(reply));
        open(ZQGuildMenuAllianceListMiddleDialog::kLayout);
        auto* list = screen<ZQGuildMenuAllianceListMiddleDialog>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->members().size(), 4u);
        // Index 2 holds player 2: position 1 and position 2 come before it, and its contribution
        // of 9 puts it ahead of player 4 in position 6.
        EXPECT_EQ(list->members()[2].playerUnique, 2);
        // The reply has no count field, so the 4 comes from the number of members listed. The
        // header's first number has to agree with it.
        EXPECT_EQ(guild().getGuildMemberNow(), 4);
        std::string order;
        // The loop opens the screen twice, so the last event is kept, which belongs to the current
        // pass.
        for (const engine::TraceEvent& e : capture_->named("guild_alliance_list")) order = e.text("order");
        EXPECT_EQ(order, "1,3,2,4");
        // Follows the tags down from the root dialog. The guarded steps turn a changed layout into
        // a failed assertion below instead of a null dereference.
        engine::Node* top = LayoutManager::getLayoutManager()->getRootDialog()->childByTag(51000);
        engine::Node* title = top ? top->childByTag(1000) : nullptr;
        engine::Node* remote = title ? title->childByTag(47000) : nullptr;
        auto* header = dynamic_cast<UnitTTF*>(remote ? remote->childByTag(300) : nullptr);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->string(), "strBattleAdultsText : 4/" + std::to_string(limit));
        // Green alone tells the two colours apart: it is 0 in red and 255 in white.
        EXPECT_EQ(header->color().g, limit == 4 ? 0 : 255) << "red at the limit, white below";
    }
}

// The reply has a card in slot 1 but none in slot 0. A screen that took an empty first slot for
// cards not yet asked for would send the request again at every opening, so the count has to stay
// at 1 after the second press.
TEST_F(GuildListsTest, ADetailAsksForTheCardsOnceEvenWhenTheAnswerLacksTheFirst) {
    Json::Value reply(Json::objectValue);
    reply["member"].append(member(7, 6, 1));
    net().answer("guild_member_list", Answer::json(reply));
    Json::Value cards(Json::objectValue);
    cards["success"] = "true";
    cards["1"]["slAvatarXmlUnique"] = 12;  // no card "0"
    net().answer("pvp_avatar_get", Answer::json(cards));
    open(ZQGuildMenuAllianceListMiddleDialog::kLayout);
    auto* list = screen<ZQGuildMenuAllianceListMiddleDialog>();
    ASSERT_NE(list, nullptr);
    pressTag(GuildMemberListScreen::rowTag(0));
    EXPECT_EQ(sent("pvp_avatar_get"), 1);
    ASSERT_NE(popup(), nullptr);
    // The card keeps the slot it had in the reply; it does not move up to fill the empty slot 0.
    EXPECT_EQ(list->members()[0].cards[1].cardId, 12);
    // Closed first, so that the second press opens a new detail and the popup checked at the end
    // is not the old one.
    popupPress(list, ZQGuildMenuAllianceListMiddleDialog::kClose);
    pressTag(GuildMemberListScreen::rowTag(0));
    EXPECT_EQ(sent("pvp_avatar_get"), 1) << "the member's cards were asked for already";
    EXPECT_NE(popup(), nullptr);
}

// State 2 offers the befriend button, state 0 shows the mark of a request already sent, and state
// 1 offers to end the friendship. The player's own row shows none of the three, even in state 2,
// which would otherwise offer a request to oneself.
TEST_F(GuildListsTest, TheDetailOffersFriendshipByItsState) {
    const struct {
        int player;
        int friendShip;
        bool befriend;  // 106
        bool sentMark;  // 205
        bool unfriend;  // 107
    } cases[] = {{8, 2, true, false, false}, {8, 0, false, true, false}, {8, 1, false, false, true},
                 {7, 2, false, false, false}};  // 7: the player's own row
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + " state " + std::to_string(c.friendShip));
        net().reset();
        // Makes member 7 the player, which is what separates the last case from the first: both
        // have state 2.
        profile().SetPlayerUniqueNumber(7);
        Json::Value reply(Json::objectValue);
        reply["member"].append(member(c.player, 6, 1));
        reply["member"][0]["ucFriendShip"] = c.friendShip;
        reply["member"][0]["slAvatarXmlUnique"] = 3;
        net().answer("guild_member_list", Answer::json(reply));
        Json::Value cards(Json::objectValue);
        cards["success"] = "true";
        cards["0"]["slAvatarXmlUnique"] = 3;
        net().answer("pvp_avatar_get", Answer::json(cards));
        open(ZQGuildMenuAllianceListMiddleDialog::kLayout);
        pressTag(GuildMemberListScreen::rowTag(0));
        PopupDialog* detail = popup();
        ASSERT_NE(detail, nullptr);
        // A control that is absent and one that is hidden both count as not shown, so the check
        // does not depend on which way the detail leaves it out.
        auto shown = [detail](int tag) { return detail->childByTag(tag) && detail->childByTag(tag)->isVisible(); };
        EXPECT_EQ(shown(106), c.befriend);
        EXPECT_EQ(shown(205), c.sentMark);
        EXPECT_EQ(shown(107), c.unfriend);
        popupPress(screen<ZQGuildMenuAllianceListMiddleDialog>(), ZQGuildMenuAllianceListMiddleDialog::kClose);
    }
    // A friend request sent shows its mark when the detail opens again.
    auto* list = screen<ZQGuildMenuAllianceListMiddleDialog>();
    // Starts over with a member in state 2, because the loop's last reply held the player's own
    // row, where no request can be made.
    net().reset();
    Json::Value reply(Json::objectValue);
    reply["member"].append(member(8, 6, 1));
    reply["member"][0]["ucFriendShip"] = 2;
    net().answer("guild_member_list", Answer::json(reply));
    open(ZQGuildMenuAllianceListMiddleDialog::kLayout);
    // Taken again after the open, because the presses below have to reach the screen that is now
    // up.
    list = screen<ZQGuildMenuAllianceListMiddleDialog>();
    net().answer("pvp_avatar_get", Answer::json(accepted()));
    net().answer("set_friend_invite", Answer::json(accepted()));
    pressTag(GuildMemberListScreen::rowTag(0));
    popupPress(list, ZQGuildMenuAllianceListMiddleDialog::kBefriend);
    // The accepted request moves the stored state from 2 to 0 without the list being asked for
    // again, and the reopened detail draws its mark from that.
    EXPECT_EQ(list->members()[0].friendShip, 0);
    pressPopup(105);  // the message's button shows the detail again
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->childByTag(205) && popup()->childByTag(205)->isVisible());
}

// Runs one applicant through a refused accept, a failed refusal and finally an accept that empties
// the list.
TEST_F(GuildListsTest, AcceptingTheLastApplicantLeavesNothingAndARefusedAcceptOffersTheRefusal) {
    Json::Value one(Json::objectValue);
    one["success"] = "true";
    one["list"].append(member(31, 0, 0));
    Json::Value none(Json::objectValue);
    none["success"] = "true";
    none["list"] = Json::Value(Json::arrayValue);
    // The replies are used up in order: the open takes the first, the second still holds the
    // applicant so that its row can be pressed again, and the empty third brings the count down to
    // 0.
    net().answerInTurn("guild_join_request_list", {Answer::json(one), Answer::json(one), Answer::json(none)});
    Json::Value cards(Json::objectValue);
    cards["success"] = "true";
    cards["0"]["slAvatarXmlUnique"] = 3;
    net().answer("pvp_avatar_get", Answer::json(cards));
    open(ZQGuildMenuAllianceRequestMiddleDialog::kLayout);
    auto* requests = screen<ZQGuildMenuAllianceRequestMiddleDialog>();
    ASSERT_NE(requests, nullptr);
    EXPECT_EQ(guild().getCountJoinRequest(), 1);

    // 10004: the applicant joined elsewhere; closing its popup refuses.
    net().answer("guild_join_accept", Answer::refused(10004), 1);
    net().answer("guild_join_refuse", Answer::refused(3), 1);
    pressTag(GuildMemberListScreen::rowTag(0));
    popupPress(requests, ZQGuildMenuAllianceRequestMiddleDialog::kAccept);
    EXPECT_EQ(popupText(), "strGuildMemberJoinErrorAlreayJoined");
    pressPopup(105);
    EXPECT_EQ(sent("guild_join_refuse"), 1);
    // Code 3 has no message of its own here, so it goes through the ErrorCode format with its
    // number filled in.
    EXPECT_EQ(popupText(), "ErrorCode 3");
    pressPopup(105);

    net().answer("guild_join_accept", Answer::json(accepted()));
    // A known start value: the accept has to raise the count by one, from 3 to 4, with no member
    // list scripted that could supply it.
    guild().setGuildMemberNow(3);
    pressTag(GuildMemberListScreen::rowTag(0));
    popupPress(requests, ZQGuildMenuAllianceRequestMiddleDialog::kAccept);
    EXPECT_EQ(guild().getGuildMemberNow(), 4);
    EXPECT_EQ(popupText(), "strNothing");
    EXPECT_EQ(guild().getCountJoinRequest(), 0);
    pressPopup(105);
    // Closing the message about the empty list leaves the request screen, as no applicant remains
    // to be shown there.
    EXPECT_EQ(screenName(), "GUILD_MENU_ALLIANCEMENU");
}

// The page size is 5 and the request asks for 6, the same look-ahead as with the invitations. Five
// friends give 5 rows; six give 5 and a next row, so the sixth friend is not drawn yet.
TEST_F(GuildListsTest, FriendsComeFiveAPageAskedAsSix) {
    for (int friends : {5, 6}) {
        SCOPED_TRACE(friends);
        net().reset();
        Json::Value reply(Json::objectValue);
        for (int i = 0; i < friends; ++i) reply["list"].append(member(100 + i, 0, 0));
        // Marks the second friend as already invited. Its neighbour in row 0 stays unmarked and
        // shows that the grey belongs to one row and not to the page.
        reply["list"][1]["ucCheck"] = 1;
        net().answer("guild_invite_list", Answer::json(reply));
        open(ZQGuildMenuAllianceInviteMiddleDialog::kLayout);
        EXPECT_NE(body("guild_invite_list").find("slStartCount=0&slCount=6"), std::string::npos) << body("guild_invite_list");
        EXPECT_EQ(listRows("guild_invite_candidates"), 5 + (friends > 5 ? 1 : 0));
        ASSERT_NE(rowItem(1, 1000), nullptr);
        EXPECT_FALSE(rowItem(1, 1000)->isEnabled()) << "an invited friend";
        EXPECT_TRUE(rowItem(0, 1000)->isEnabled());
    }
    auto* invite = screen<ZQGuildMenuAllianceInviteMiddleDialog>();
    net().answer("guild_invite_friend", Answer::json(accepted()));
    pressTag(0);
    popupPress(invite, ZQGuildMenuAllianceInviteMiddleDialog::kInvite);
    // The first friend built above has number 100, so the request names the pressed row's player.
    EXPECT_NE(body("guild_invite_friend").find("slFriendUniqueNumber=100"), std::string::npos) << body("guild_invite_friend");
    EXPECT_FALSE(rowItem(0, 1000)->isEnabled()) << "greyed at once";
}

// A row's button and the search button both sit under tag 105 in their own cells, so row 105 is
// the one where a row index could be taken for the search. The list therefore needs more than 105
// guilds, and 120 are given.
TEST_F(GuildListsTest, ASearchNeedsThreeCharactersAndRowsPast105AreRows) {
    profile().SetIsJoinGuild(false);
    net().answer("guild_info_base_list", Answer::json(rows("list", 120)));
    net().answer("guild_info_search_list", Answer::json(rows("list", 1)));
    open(ZQGuildSearchNSignUpMiddleDialog::kLayout);
    auto* search = screen<ZQGuildSearchNSignUpMiddleDialog>();
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->guilds().size(), 120u);
    // Row 105's button opens that guild, not the search.
    pressTag(GuildMemberListScreen::rowTag(105));
    EXPECT_EQ(search->selected(), 105);
    // Shows that the press opened the row's detail and did not run a search as well.
    EXPECT_EQ(sent("guild_info_search_list"), 0);
    popupPress(search, ZQGuildSearchNSignUpMiddleDialog::kClose);

    BaseListView* bar = LayoutManager::getLayoutManager()->getListView2();
    CCListViewCell* cell = bar && bar->getListView() ? bar->getListView()->cellAtRow(0) : nullptr;
    engine::Node* row = cell ? cell->childByTag(45000) : nullptr;
    // The text box and the search button live in the first cell of the second list, apart from the
    // guild rows in the first.
    auto* box = dynamic_cast<BaseEditBox*>(row ? row->childByTag(340) : nullptr);
    ASSERT_NE(box, nullptr);
    // The search row's own buttons report plain ids, never a list-cell group a row could share.
    auto* searchButton = dynamic_cast<BaseButton*>(row->childByTag(105));
    ASSERT_NE(searchButton, nullptr);
    ASSERT_NE(searchButton->getMenuItem(), nullptr);
    EXPECT_EQ(searchButton->getMenuItem()->tag(), ZQGuildSearchNSignUpMiddleDialog::kSearch);
    // Two characters are refused with a message and send nothing; three are sent. The expected
    // count is a running total, as the wire is not reset between the passes.
    for (const auto& [typed, sends] : {std::make_pair("ow", 0), std::make_pair("o&l", 1)}) {
        SCOPED_TRACE(typed);
        box->setEditBoxText(typed);
        pressTag(ZQGuildSearchNSignUpMiddleDialog::kSearch);
        EXPECT_EQ(sent("guild_info_search_list"), sends);
        if (sends == 0) {
            EXPECT_EQ(popupText(), "ChangeTeamNameError3");
        }
        // Only the short word is expected to leave a message, which would otherwise lie over the
        // next pass.
        if (popup()) pressPopup(105);
    }
    // The ampersand has to be sent as %26, since a bare one would end the field and cut the search
    // word down to a single letter.
    EXPECT_NE(body("guild_info_search_list").find("wstrSearchWord=o%26l"), std::string::npos)
        << body("guild_info_search_list");
    // The single search result replaces the 120 guilds rather than being added to them, so row 0
    // below is the guild that was found.
    ASSERT_EQ(search->guilds().size(), 1u);

    // A join request greys the guild's row.
    net().answer("guild_join_request", Answer::json(accepted()));
    pressTag(GuildMemberListScreen::rowTag(0));
    popupPress(search, ZQGuildSearchNSignUpMiddleDialog::kJoin);
    EXPECT_EQ(search->guilds()[0].joinRequest, 1);
    ASSERT_NE(rowItem(0, 0), nullptr);
    EXPECT_FALSE(rowItem(0, 0)->isEnabled());
}

}  // namespace
}  // namespace start_test
