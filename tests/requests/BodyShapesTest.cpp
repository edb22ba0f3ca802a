// One row per body shape of the login, data-load, dungeon, team and competition commands: the
// builder's request as the wire saw it, URL and body exactly. The other scripts' tables live in
// their own files and run through the same test.

#include <cctype>
#include <climits>
#include <cstdint>

#include "requests/BodyShape.h"

// Checks the HTTP requests the NetworkManager builders send by driving one parameterized test from
// a table. A row's lambda calls one builder, the fixture's record() captures what went out, and
// the test compares URL, body and timeout with the row's literals. Rows differ only in arguments
// and expected text, so a new case needs a row and no new test code. The constants above the table
// supply values that several rows share, and their digits reappear in the expected bodies, so both
// must change together. rowName turns a row's free-text label into the name GoogleTest registers.
std::string rowName(const ::testing::TestParamInfo<Shape>& info) {
    std::string name;
    // GoogleTest accepts only ASCII letters, digits and underscores in a parameter name and stops
    // at registration when two names in one instantiation are equal. "login type 1" becomes
    // login_type_1, so two labels that differ only in spaces or punctuation would collide. The
    // walk runs to the terminating zero, so a label must not be null, and an empty one would give
    // an empty name, which GoogleTest rejects. The cast to unsigned char matters because isalnum
    // is undefined for negative char values.
    for (const char* c = info.param.name; *c; ++c)
        name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
    return name;
}

// Runs once for each row of a table instantiated over BodyShapeTest, and the fixture is built anew
// for each run, so rows don't depend on their order. A row of this file's table shows up as
// Commands/BodyShapeTest.RequestMatchesTheCommandTableExactly/login_type_1, which is the text to
// use in a test filter. Another instantiation of the same suite needs a prefix other than
// Commands.
TEST_P(BodyShapeTest, RequestMatchesTheCommandTableExactly) {
    // ValuesIn copies the rows, and this reference points at the copy GoogleTest keeps for the
    // test. The copy holds only pointers to the row's texts, so name, script and body must outlive
    // the run, as string literals do.
    const Shape& shape = GetParam();
    // The builder is called inside record() so that what it sends lands in sent. Each row gets the
    // same three arguments and passes on what its builder takes: log_player_connect_info has no
    // reply target, so its lambda leaves the last two unnamed. The target goes in as a raw
    // pointer, and ownership stays with the fixture. A row whose build is empty would throw
    // std::bad_function_call here.
    auto sent = record([&] { shape.build(net(), target.get(), kCollect); });
    // One builder call must produce exactly one request; none or two fails the row. This has to be
    // an ASSERT, since it leaves the test at once, and the lines below would otherwise read
    // sent[0] from an empty list. The later checks are EXPECTs, so one run reports a wrong URL,
    // body and timeout together.
    ASSERT_EQ(sent.size(), 1u);
    // The script is joined straight onto the base with nothing put in between, so any separator
    // has to be in kBase already. An empty script, as in update_tutorial, expects the base URL
    // itself. Making a std::string first ensures that + joins texts.
    EXPECT_EQ(sent[0].url, std::string(kBase) + shape.script);
    // The whole body is compared as text, so field order and escaping count as much as values:
    // publisher_invite_accrue must send ssSecurityKey before wstrUserUID. Values are
    // percent-encoded, with a space as %20 and not as a plus, so the password "p+w&d" is expected
    // as p%2Bw%26d. Nicknames follow a further rule: the ampersand first becomes [[and]] and is
    // then encoded, so "A&B" is expected as A%5B%5Band%5D%5DB. Empty texts still appear, as in
    // wstrPublisherUserData= of login type 3.
    EXPECT_EQ(sent[0].body, shape.body);
    // The timeout is the same for all commands, so it is fixed here and has no column in Shape. A
    // builder that needed a different value would fail this line until Shape gained a field for
    // it.
    EXPECT_EQ(sent[0].connectTimeout, 10);
}

namespace {

// Player number for the rows, expected on the wire as slPlayerUniqueNumber=10001. It differs from
// the other ids passed beside it, such as friend 20002 or map 12, so swapped arguments change the
// body. Being at namespace scope, it can be used in the row lambdas without a capture, which they
// need because they have no enclosing function to capture from.
constexpr int P = 10001;
// Negative so that the rows also pin the sign: the body must say ssSecurityKey=-1234, with a bare
// minus. Were the key formatted as an unsigned 16-bit number, it would come out as 65536 - 1234 =
// 64302 and fail each row that carries it. The sl64 limits row passes 32767 instead, the top of
// the type.
constexpr short K = -1234;

// Shared by the pvp_party_change and party_change rows. The zeros in the middle and the -1 near
// the end show that blank entries are neither dropped nor renumbered: 31 sits at index 8 and must
// go out as sl64AvatarUniqueNumber9, while skipping the four zeros would make it number 5.
// Likewise -1 is sent as number 11 and 34 as number 12. Changing a value or its place means
// editing both expected bodies.
const std::array<long long, 12> kParty = {11, 12, 13, 14, 0, 0, 0, 0, 31, 32, -1, 34};

// clang-format off
const Shape kShapes[] = {
    // Login script, patch list, event and bug-report scripts.
    {"get_version_updateinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_version_updateinfo(t, s, 18010820); },
     "qap_login.php", "cmd=get_version_updateinfo&slVersion=18010820"},
    {"log_player_connect_info", [](NetworkManager& n, engine::Ref*, SEL_HttpReply) { n.req_log_player_connect_info(P, K); },
     "qap_login.php", "cmd=log_player_connect_info&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucPlatform=2"},
    {"get_maintainence", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_maintainence(t, s); },
     "qap_login.php", "cmd=get_maintainence"},
    {"get_raziderade_needs", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_raziderade_needs(t, s, P); },
     "qap_login.php", "cmd=get_raziderade_needs&slPlayerUniqueNumber=10001"},
    {"get_noticelist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_noticelist(t, s, 3); },
     "qap_login.php", "cmd=get_noticelist&slIndex=3"},
    {"get_connectserverinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_connectserverinfo(t, s, 18010820, 2); },
     "qap_login.php", "cmd=get_connectserverinfo&slVersion=18010820&ucPlatform=2"},
    {"check_transfer", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_check_transfer(t, s, "hj id", "p+w&d"); },
     "qap_login.php", "cmd=check_transfer&wstrHJID=hj%20id&wstrHJPWD=p%2Bw%26d"},
    {"setAgreementInfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_setAgreementInfo(t, s, "uuid-1"); },
     "qap_login.php", "cmd=setAgreementInfo&strUUID=uuid-1"},
    {"withdrawal", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_withdrawal(t, s, P, K); },
     "qap_login.php", "cmd=withdrawal&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"migration type 1", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_migration(t, s, 1, 1, "fb1", "tok", "g1", "gp"); },
     "qap_login.php", "cmd=migration&ssLoginType=1&ssPublisher=1&slFaceBookUID=fb1&wstrAccessToken=tok&wstrGuestPlayerID=g1&wstrGuestPlayerPW=gp"},
    {"migration type 2", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_migration(t, s, 2, 1, "id", "pw", "g1", "gp"); },
     "qap_login.php", "cmd=migration&ssLoginType=2&ssPublisher=1&wstrPlayerID=id&wstrPlayerPW=pw&wstrGuestPlayerID=g1&wstrGuestPlayerPW=gp"},
    {"login type 0", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_login(t, s, 0, 1, "guest", "pw", 1, "Name", "data"); },
     "qap_login.php", "cmd=login&ssLoginType=0&ssPublisher=1&wstrPlayerID=guest&wstrPlayerPW=pw&ucPlatform=2&ucMarket=2"},
    {"login type 1", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_login(t, s, 1, 1, "fb1", "tok", 1, "My Name", "d=1"); },
     "qap_login.php", "cmd=login&ssLoginType=1&ssPublisher=1&slFaceBookUID=fb1&wstrAccessToken=tok&ucPlatform=2&ucPublisherInfoOpen=1&wstrPublisherUserName=My%20Name&wstrPublisherUserData=d%3D1&ucMarket=2"},
    {"login type 2 publisher 1 has no market", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_login(t, s, 2, 1, "id", "pw", 0, "", ""); },
     "qap_login.php", "cmd=login&ssLoginType=2&ssPublisher=1&wstrPlayerID=id&wstrPlayerPW=pw&ucPlatform=2"},
    {"login type 2 publisher 0 has a market", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_login(t, s, 2, 0, "id", "pw", 0, "", ""); },
     "qap_login.php", "cmd=login&ssLoginType=2&ssPublisher=0&wstrPlayerID=id&wstrPlayerPW=pw&ucPlatform=2&ucMarket=2"},
    {"login type 3", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_login(t, s, 3, 1, "kk1", "tok", 0, "Name", ""); },
     "qap_login.php", "cmd=login&ssLoginType=3&ssPublisher=1&slKAKAOTALKUID=kk1&wstrAccessToken=tok&ucPlatform=2&ucPublisherInfoOpen=0&wstrPublisherUserName=Name&wstrPublisherUserData=&ucMarket=2"},
    {"patchlist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_patchlist(t, s, 18010820); },
     "patchlist.php", "slVersion=18010820"},
    {"event_bannerparticipate", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_event_bannerparticipate(t, s, P, 4, K); },
     "zq_event.php", "cmd=event_bannerparticipate&slPlayerUniqueNumber=10001&ucBannerEventType=4&ssSecurityKey=-1234"},
    // Posted to the base URL itself.
    {"update_tutorial", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_update_tutorial(t, s, P, K, 7); },
     "", "cmd=update_tutorial&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&ucTutorial=7"},
    {"loadsnsfriendlist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadsnsfriendlist(t, s, "YWJj+/==", 3); },
     "", "cmd=loadsnsfriendlist&str64UIDList=YWJj%2B%2F%3D%3D&ssLoginType=3"},
    {"show_recipe", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_show_recipe(t, s, P, 55, K); },
     "", "cmd=show_recipe&slPlayerUniqueNumber=10001&slAvatarXml=55&ssSecurityKey=-1234"},
    {"reward_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_reward_get(t, s, P, 20, 10); },
     "", "cmd=reward_get&slPlayerUniqueNumber=10001&slStartCount=20&slCount=10"},
    {"showoff_get_avatar_battleresult", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_showoff_get_avatar_battleresult(t, s, P, K); },
     "", "cmd=showoff_get_avatar_battleresult&ucType=0&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"snsfriend_invite", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_snsfriend_invite(t, s, P, "QQ==", 3, K); },
     "", "cmd=snsfriend_invite&slPlayerUniqueNumber=10001&str64UIDList=QQ%3D%3D&ssLoginType=3&ssSecurityKey=-1234"},

    // Data script.
    {"reward_invited_friend_for_HVJ", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_reward_invited_friend_for_HVJ(t, s, "me", "you", 2, 1, K); },
     "qap_loaddata.php", "cmd=reward_invited_friend_for_HVJ&wstrMyHJID=me&wstrFriendHJID=you&ssLoginType=2&ssPublisher=1&ssSecurityKey=-1234"},
    {"get_recommend_info_for_HVJ", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_recommend_info_for_HVJ(t, s, P); },
     "qap_loaddata.php", "cmd=get_recommend_info_for_HVJ&slPlayerUniqueNumber=10001"},
    {"publisher_invite_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_publisher_invite_list(t, s, P); },
     "qap_loaddata.php", "cmd=publisher_invite_list&slPlayerUniqueNumber=10001"},
    {"publisher_invite_accrue puts the key before the uid", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_publisher_invite_accrue(t, s, P, "u-1", K); },
     "qap_loaddata.php", "cmd=publisher_invite_accrue&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&wstrUserUID=u-1"},
    {"publisher_picture_setting", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_publisher_picture_setting(t, s, P, 1, K); },
     "qap_loaddata.php", "cmd=publisher_picture_setting&slPlayerUniqueNumber=10001&ucUserPictureOpen=1&ssSecurityKey=-1234"},
    {"publisher_info_setting", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_publisher_info_setting(t, s, P, 0, K); },
     "qap_loaddata.php", "cmd=publisher_info_setting&slPlayerUniqueNumber=10001&ucUserInfoOpen=0&ssSecurityKey=-1234"},
    {"syncdata", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_syncdata(t, s, P); },
     "qap_loaddata.php", "cmd=syncdata&slPlayerUniqueNumber=10001"},
    {"snsfriend_maplist_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_snsfriend_maplist_get(t, s, P, 3); },
     "qap_loaddata.php", "cmd=snsfriend_maplist_get&slPlayerUniqueNumber=10001&ssLoginType=3"},
    {"snsfriend_list_get", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_snsfriend_list_get(t, s, P, 1); },
     "qap_loaddata.php", "cmd=snsfriend_list_get&slPlayerUniqueNumber=10001&ssLoginType=1"},
    {"get_recently_data", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_recently_data(t, s, P); },
     "qap_loaddata.php", "cmd=get_recently_data&slPlayerUniqueNumber=10001"},
    {"loadfriendlist sends getfriendlist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadfriendlist(t, s, P, 0, 20, 1, 2, 1); },
     "qap_loaddata.php", "cmd=getfriendlist&slPlayerUniqueNumber=10001&slStartCount=0&slCount=20&ucFriendType=1&ucSortFlag=2&ucRecommendFriend=1"},
    {"getmapopeninfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_getmapopeninfo(t, s); },
     "qap_loaddata.php", "cmd=getmapopeninfo"},
    {"getmapevent", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_getmapevent(t, s); },
     "qap_loaddata.php", "cmd=getmapevent"},
    {"get_recommend_friend", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_recommend_friend(t, s, P); },
     "qap_loaddata.php", "cmd=get_recommend_friend&slPlayerUniqueNumber=10001"},
    {"firstselect_avatar", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_firstselect_avatar(t, s, P, K, 3); },
     "qap_loaddata.php", "cmd=firstselect_avatar&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&slAvatarXmlUniqueNumber=3"},
    {"change_nick escapes an ampersand at the end", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_change_nick(t, s, P, K, "Tom&"); },
     "qap_loaddata.php", "cmd=change_nick&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&wstrNickName=Tom%5B%5Band%5D%5D"},
    {"loadplayerinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadplayerinfo(t, s, P); },
     "qap_loaddata.php", "cmd=loadplayerinfo&slPlayerUniqueNumber=10001"},
    {"loadhistorylibraryinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadhistorylibraryinfo(t, s, P); },
     "qap_loaddata.php", "cmd=loadhistorylibraryinfo&slPlayerUniqueNumber=10001"},
    {"loadmapinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadmapinfo(t, s, P); },
     "qap_loaddata.php", "cmd=loadmapinfo&slPlayerUniqueNumber=10001"},
    {"loadmapclear", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadmapclear(t, s, P); },
     "qap_loaddata.php", "cmd=loadmapclear&slPlayerUniqueNumber=10001"},
    {"loadachievementinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadachievementinfo(t, s, P); },
     "qap_loaddata.php", "cmd=loadachievementinfo&slPlayerUniqueNumber=10001"},
    {"loadavatarinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadavatarinfo(t, s, P); },
     "qap_loaddata.php", "cmd=loadavatarinfo&slPlayerUniqueNumber=10001"},
    {"loadcollectioninfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loadcollectioninfo(t, s, P); },
     "qap_loaddata.php", "cmd=loadcollectioninfo&slPlayerUniqueNumber=10001"},
    {"loaddata", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_loaddata(t, s, P); },
     "qap_loaddata.php", "cmd=loaddata&slPlayerUniqueNumber=10001"},
    {"syncgamedata", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_syncgamedata(t, s, P); },
     "qap_loaddata.php", "cmd=syncgamedata&slPlayerUniqueNumber=10001"},
    {"getsoulinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_getsoulinfo(t, s, P); },
     "qap_loaddata.php", "cmd=getsoulinfo&slPlayerUniqueNumber=10001"},

    // Dungeon script.
    {"dungeon_usehiddencard", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_dungeon_usehiddencard(t, s, P, 100000000006LL, K); },
     "qap_dungeon.php", "cmd=dungeon_usehiddencard&slPlayerUniqueNumber=10001&sl64AvatarUniqueNumber=100000000006&ssSecurityKey=-1234"},
    {"dungeon_perfectreward", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_dungeon_perfectreward(t, s, P, 12, K); },
     "qap_dungeon.php", "cmd=dungeon_perfectreward&slPlayerUniqueNumber=10001&slMapInfoID=12&ssSecurityKey=-1234"},
    {"dungeon_cooltime_reset", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_dungeon_cooltime_reset(t, s, P, 1001, K); },
     "qap_dungeon.php", "cmd=dungeon_cooltime_reset&slPlayerUniqueNumber=10001&slMapInfoID=1001&ssSecurityKey=-1234"},
    {"dungeon_retry", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_dungeon_retry(t, s, P, 12, K); },
     "qap_dungeon.php", "cmd=dungeon_retry&slPlayerUniqueNumber=10001&slMapInfoID=12&ssSecurityKey=-1234"},
    {"dungeon_clear without a stored enter key has no proof", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_dungeon_clear(t, s, P, 12, K); },
     "qap_dungeon.php", "cmd=dungeon_clear&slPlayerUniqueNumber=10001&slMapInfoID=12&ssSecurityKey=-1234"},
    {"material_dungeon_getlist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_material_dungeon_getlist(t, s, P, 2); },
     "qap_dungeon.php", "cmd=material_dungeon_getlist&slPlayerUniqueNumber=10001&ucMaterialDungeonType=2"},
    {"dungeon_enter short form", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_dungeon_enter(t, s, P, 20002, 12, K, 0, 0, 0, 0, 2); },
     "qap_dungeon.php", "cmd=dungeon_enter&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&slMapInfoID=12&ssSecurityKey=-1234&slSacrifiedUnique1=0&slSacrifiedUnique2=0&slSacrifiedUnique3=0&slSacrifiedUnique4=0&ssActiveSlotID=2"},
    {"dungeon_enter with only empty materials sends no material field", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) {
         // Four lists of five, twenty places in all. This declaration leaves the numbers
         // uninitialized, so each list has to be filled before the array is passed on.
         std::array<std::array<long long, 5>, 4> m;
         // In this argument -1 marks an empty place, and the expected body therefore ends at
         // ssActiveSlotID with no sl64MaterialParam field. Zero would not do as a filler, because
         // a 0 is sent as a value, as the next row shows. The party lists work differently: there
         // a -1 goes on the wire. The loop variable must be a reference, or the fill would change
         // copies and leave m unset.
         for (auto& list : m) list.fill(-1);
         // Passing m before the slot number is what sets this call apart from the short form
         // above, yet with nothing but empty places both must give the same sequence of fields.
         // Only materials are left out when empty: the four slSacrifiedUnique fields and
         // slFriendUniqueNumber still go out as 0.
         n.req_dungeon_enter(t, s, P, 0, 2014, K, 0, 0, 0, 0, m, 1); },
     "qap_dungeon.php", "cmd=dungeon_enter&slPlayerUniqueNumber=10001&slFriendUniqueNumber=0&slMapInfoID=2014&ssSecurityKey=-1234&slSacrifiedUnique1=0&slSacrifiedUnique2=0&slSacrifiedUnique3=0&slSacrifiedUnique4=0&ssActiveSlotID=1"},
    {"dungeon_enter numbers each material by its place", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) {
         std::array<std::array<long long, 5>, 4> m;
         // Starts with all twenty places empty, so only the three set below may appear in the
         // body.
         for (auto& list : m) list.fill(-1);
         // A place's number is list * 5 + position + 1, so this one is 0 * 5 + 0 + 1 = 1. The
         // value 0 is chosen to hold the line between zero and empty: the body must contain
         // sl64MaterialParam1=0, and a builder that skipped zeros as well as -1 would fail here.
         m[0][0] = 0;
         // Number 1 * 5 + 2 + 1 = 8. Using a middle list and a middle position catches swapped
         // indexes, since reading it as list 2, position 1 would give 2 * 5 + 1 + 1 = 12.
         m[1][2] = 7;
         // The last place, 3 * 5 + 4 + 1 = 20, so a loop that stops early loses it. The value is
         // too large for 32 bits: cut down, it would arrive as 9000000000 - 2 * 4294967296 =
         // 410065408.
         m[3][4] = 9000000000LL;
         // The sacrifices are 1 to 4 so that each has to land in its own field. Materials come
         // after ssActiveSlotID, although m is passed before the slot number, and in ascending
         // order of place. The numbers keep their gaps: the expected fields are 1, 8 and 20, not
         // 1, 2 and 3, so a material's number tells which list and position it came from.
         n.req_dungeon_enter(t, s, P, 0, 2014, K, 1, 2, 3, 4, m, 1); },
     "qap_dungeon.php", "cmd=dungeon_enter&slPlayerUniqueNumber=10001&slFriendUniqueNumber=0&slMapInfoID=2014&ssSecurityKey=-1234&slSacrifiedUnique1=1&slSacrifiedUnique2=2&slSacrifiedUnique3=3&slSacrifiedUnique4=4&ssActiveSlotID=1&sl64MaterialParam1=0&sl64MaterialParam8=7&sl64MaterialParam20=9000000000"},

    // Team and history-library scripts: every list entry, numbered from 1.
    {"treasurecard_enchant", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_treasurecard_enchant(t, s, P, {1, 2, 0, 0, 5}, K); },
     "qap_team.php", "cmd=treasurecard_enchant&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&sl64VictimUnique1=1&sl64VictimUnique2=2&sl64VictimUnique3=0&sl64VictimUnique4=0&sl64VictimUnique5=5"},
    {"treasurecard_enchant_begin", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_treasurecard_enchant_begin(t, s, P, {9, 0, 0, 0, 0}, K); },
     "qap_team.php", "cmd=treasurecard_enchant_begin&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&sl64VictimUnique1=9&sl64VictimUnique2=0&sl64VictimUnique3=0&sl64VictimUnique4=0&sl64VictimUnique5=0"},
    {"hiddencard_sell", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_hiddencard_sell(t, s, P, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, K); },
     "qap_team.php", "cmd=hiddencard_sell&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&sl64CardUniqueID1=1&sl64CardUniqueID2=2&sl64CardUniqueID3=3&sl64CardUniqueID4=4&sl64CardUniqueID5=5&sl64CardUniqueID6=6&sl64CardUniqueID7=7&sl64CardUniqueID8=8&sl64CardUniqueID9=9&sl64CardUniqueID10=10"},
    {"avatar_sell", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_avatar_sell(t, s, P, {100000000005LL, 0, 0, 0, 0, 0, 0, 0, 0, -1}, K); },
     "qap_team.php", "cmd=avatar_sell&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&sl64AvatarUniqueNumber1=100000000005&sl64AvatarUniqueNumber2=0&sl64AvatarUniqueNumber3=0&sl64AvatarUniqueNumber4=0&sl64AvatarUniqueNumber5=0&sl64AvatarUniqueNumber6=0&sl64AvatarUniqueNumber7=0&sl64AvatarUniqueNumber8=0&sl64AvatarUniqueNumber9=0&sl64AvatarUniqueNumber10=-1"},
    {"avatar_enchant", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_avatar_enchant(t, s, P, 100000000001LL, {2, 3, 0, 0}, 1, K); },
     "qap_team.php", "cmd=avatar_enchant&slPlayerUniqueNumber=10001&sl64TargetUnique=100000000001&ssSecurityKey=-1234&ucUseSoulStar=1&sl64VictimUnique1=2&sl64VictimUnique2=3&sl64VictimUnique3=0&sl64VictimUnique4=0"},
    {"avatar_consolidate", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_avatar_consolidate(t, s, P, 100000000001LL, {2, 0, 0, 4}, K); },
     "qap_team.php", "cmd=avatar_consolidate&slPlayerUniqueNumber=10001&sl64TargetUnique=100000000001&ssSecurityKey=-1234&sl64VictimUnique1=2&sl64VictimUnique2=0&sl64VictimUnique3=0&sl64VictimUnique4=4"},
    {"pvp_party_change", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_pvp_party_change(t, s, P, kParty, 3, K); },
     "qap_team.php", "cmd=pvp_party_change&slPlayerUniqueNumber=10001&ssActivePVPPartySlotID=3&ssSecurityKey=-1234&sl64AvatarUniqueNumber1=11&sl64AvatarUniqueNumber2=12&sl64AvatarUniqueNumber3=13&sl64AvatarUniqueNumber4=14&sl64AvatarUniqueNumber5=0&sl64AvatarUniqueNumber6=0&sl64AvatarUniqueNumber7=0&sl64AvatarUniqueNumber8=0&sl64AvatarUniqueNumber9=31&sl64AvatarUniqueNumber10=32&sl64AvatarUniqueNumber11=-1&sl64AvatarUniqueNumber12=34"},
    {"party_change always carries twelve cards", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_party_change(t, s, P, kParty, 1, K); },
     "qap_team.php", "cmd=party_change&slPlayerUniqueNumber=10001&ssActivePartySlotID=1&ssSecurityKey=-1234&sl64AvatarUniqueNumber1=11&sl64AvatarUniqueNumber2=12&sl64AvatarUniqueNumber3=13&sl64AvatarUniqueNumber4=14&sl64AvatarUniqueNumber5=0&sl64AvatarUniqueNumber6=0&sl64AvatarUniqueNumber7=0&sl64AvatarUniqueNumber8=0&sl64AvatarUniqueNumber9=31&sl64AvatarUniqueNumber10=32&sl64AvatarUniqueNumber11=-1&sl64AvatarUniqueNumber12=34"},
    {"HistoryLibrary_Add", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_HistoryLibrary_Add(t, s, P, 100000000001LL, K); },
     "ZQ_HistoryLibrary.php", "cmd=HistoryLibrary_Add&slPlayerUniqueNumber=10001&sl64AvatarUniqueNumber=100000000001&ssSecurityKey=-1234"},

    // Competition script.
    {"get_ranks_pvpinfo", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_ranks_pvpinfo(t, s, P); },
     "qap_competition.php", "cmd=get_ranks_pvpinfo&slPlayerUniqueNumber=10001"},
    {"achievement_init", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_achievement_init(t, s, P, 7, K); },
     "qap_competition.php", "cmd=achievement_init&slPlayerUniqueNumber=10001&slAchievementID=7&ssSecurityKey=-1234"},
    {"achievement_reward", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_achievement_reward(t, s, P, 7, 3, K); },
     "qap_competition.php", "cmd=achievement_reward&slPlayerUniqueNumber=10001&slAchievementID=7&ucAchieveType=3&ssSecurityKey=-1234"},
    {"achievement_type_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_achievement_type_list(t, s, P, 2); },
     "qap_competition.php", "cmd=achievement_type_list&slPlayerUniqueNumber=10001&ucAchieveType=2"},
    {"get_ranks_type", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_ranks_type(t, s, P, 1, 2, 3, 50); },
     "qap_competition.php", "cmd=get_ranks_type&slPlayerUniqueNumber=10001&ucRankType=1&ucRankOption=2&slPage=3&ssCount=50"},
    {"get_rankreward", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_rankreward(t, s, 3001); },
     "qap_competition.php", "cmd=get_rankreward&slMapInfoID=3001"},
    {"search_friendrank escapes the nickname", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_search_friendrank(t, s, 3001, "A&B"); },
     "qap_competition.php", "cmd=search_friendrank&slMapInfoID=3001&wstrNickName=A%5B%5Band%5D%5DB"},
    {"get_myrank", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_myrank(t, s, P, 3001); },
     "qap_competition.php", "cmd=get_myrank&slPlayerUniqueNumber=10001&slMapInfoID=3001"},
    {"get_ranklist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_ranklist(t, s, 3001, 0, 30); },
     "qap_competition.php", "cmd=get_ranklist&slMapInfoID=3001&slStartCount=0&slCount=30"},
    {"get_friendrank", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_friendrank(t, s, P, 3001); },
     "qap_competition.php", "cmd=get_friendrank&slPlayerUniqueNumber=10001&slMapInfoID=3001"},
    {"update_score", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_update_score(t, s, P, 3001, 4, 10, 123456, K); },
     "qap_competition.php", "cmd=update_score&slPlayerUniqueNumber=10001&slMapInfoID=3001&slCurBattleStage=4&slMaxBattleStage=10&slScore=123456&ssSecurityKey=-1234"},

    // Numbers at the edges of each prefix's type; ss and uc wrap as their types do.
    {"sl and ss and uc at their limits", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_ranks_type(t, s, INT_MIN, 0, 255, INT_MAX, -32768); },
     "qap_competition.php", "cmd=get_ranks_type&slPlayerUniqueNumber=-2147483648&ucRankType=0&ucRankOption=255&slPage=2147483647&ssCount=-32768"},
    {"ss and uc wrap past their limits", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) {
         // Both values lie outside the type their field's prefix stands for. As an unsigned 8-bit
         // number, -1 becomes 256 - 1 = 255, the same text the row above gets from a real 255. As
         // a signed 16-bit number, 40000 becomes 40000 - 65536 = -25536. Held in int variables,
         // they are narrowed at run time and not as out-of-range constants, which compilers tend
         // to warn about.
         int negative = -1, past = 40000;
         // The negative value goes to the rank option and not to the rank type, because the two uc
         // fields behave differently. The option wraps to 8 bits, while the type keeps its full
         // value: in the next row 522 must stay 522, where wrapping would give 522 - 512 = 10. The
         // rank type is 0 here, so this row says nothing about it.
         n.req_get_ranks_type(t, s, P, 0, negative, 0, past); },
     "qap_competition.php", "cmd=get_ranks_type&slPlayerUniqueNumber=10001&ucRankType=0&ucRankOption=255&slPage=0&ssCount=-25536"},
    // Category codes run past 255 (522 the daily rewards): the rank type is sent whole.
    {"the rank type is sent whole", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_get_ranks_type(t, s, P, 522, 1, 0, 10); },
     "qap_competition.php", "cmd=get_ranks_type&slPlayerUniqueNumber=10001&ucRankType=522&ucRankOption=1&slPage=0&ssCount=10"},
    {"sl64 at its limits", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_avatar_consolidate(t, s, P, INT64_MIN, {INT64_MAX, 0, -1, 1}, 32767); },
     "qap_team.php", "cmd=avatar_consolidate&slPlayerUniqueNumber=10001&sl64TargetUnique=-9223372036854775808&ssSecurityKey=32767&sl64VictimUnique1=9223372036854775807&sl64VictimUnique2=0&sl64VictimUnique3=-1&sl64VictimUnique4=1"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Commands, BodyShapeTest, ::testing::ValuesIn(kShapes), rowName);

}  // namespace
