// The guild script: one row per body shape, and the status builder that sends nothing.

#include "requests/BodyShape.h"

namespace {

// The player number handed to the builders under test. The expected bodies spell it out as the
// text 10001, so changing this constant alone would break every row that sends it. It differs from
// the guild number and from the other player numbers in the table (20002, 20003), which is what
// makes swapped integer arguments visible. The call (G, P, 20002, K) of guild_join_accept must
// give slGuildUniqueNumber=77, slPlayerUniqueNumber=10001 and slMemberUniqueNumber=20002. The
// parameters are plain integers that the compiler would accept in another order, so only the body
// text tells them apart.
constexpr int P = 10001;
// The guild number, written as 77 in the expected bodies. In the battle rows that name two guilds
// it is the attacking side and 88 the defending one, so an exchange of the two shows in the text.
// Argument order and field order are not the same thing in general, so a new row has to copy both
// from the builder. guild_distribution_history puts a 64-bit number in front of this one:
// 100000000077 does not fit 32 bits, and cutting it down would send 1215752269 instead, so that
// row fails if a narrower type slips in anywhere on the way.
constexpr int G = 77;
// The security key is a negative short on purpose: the body must say -1234, while a detour through
// an unsigned 16-bit type would give 64302. Its place in the body varies. Number fields come
// before it, the texts of guild_create, the board and the notices follow it, yet
// guild_info_introduce sends its text first and the key last. The goods of
// guild_manage_distribution also carry an ss prefix but are wider than this type: 40000 has to
// arrive as 40000, not as the -25536 that 16 bits would make of it, and 2147483647 must arrive
// whole too.
constexpr short K = -1234;

// clang-format off
const Shape kGuildShapes[] = {
    // Founding and joining.
    {"guild_join_accept_invite", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_join_accept_invite(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_join_accept_invite&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_invite_message", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_invite_message(t, s, P, 0, 10); },
     "qap_guild.php", "cmd=guild_invite_message&slPlayerUniqueNumber=10001&slStartCount=0&slCount=10"},
    {"guild_invite_friend", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_invite_friend(t, s, G, P, 20002, K); },
     "qap_guild.php", "cmd=guild_invite_friend&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slFriendUniqueNumber=20002&ssSecurityKey=-1234"},
    {"guild_invite_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_invite_list(t, s, G, P, 0, 30); },
     "qap_guild.php", "cmd=guild_invite_list&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slStartCount=0&slCount=30"},
    {"guild_create takes the name first and sends it after the key", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_create(t, s, P, "Night & Day", 3, 2, "We play=win", K); },
     "qap_guild.php", "cmd=guild_create&slPlayerUniqueNumber=10001&ucGuildAreaCode=3&ucGuildActionType=2&ssSecurityKey=-1234&wstrGuildName=Night%20%26%20Day&wstrGuildIntroduce=We%20play%3Dwin"},
    {"guild_create with empty texts", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_create(t, s, P, "", 0, 0, "", K); },
     "qap_guild.php", "cmd=guild_create&slPlayerUniqueNumber=10001&ucGuildAreaCode=0&ucGuildActionType=0&ssSecurityKey=-1234&wstrGuildName=&wstrGuildIntroduce="},
    {"guild_check_name", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_check_name(t, s, "A&slPlayerUniqueNumber=1"); },
     "qap_guild.php", "cmd=guild_check_name&wstrGuildName=A%26slPlayerUniqueNumber%3D1"},
    {"guild_join_check", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_join_check(t, s, P); },
     "qap_guild.php", "cmd=guild_join_check&slPlayerUniqueNumber=10001"},
    {"guild_create_check", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_create_check(t, s, P); },
     "qap_guild.php", "cmd=guild_create_check&slPlayerUniqueNumber=10001"},
    {"guild_create_message_receive", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_create_message_receive(t, s, P); },
     "qap_guild.php", "cmd=guild_create_message_receive&slPlayerUniqueNumber=10001"},
    {"guild_create_message_send", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_create_message_send(t, s, P, G); },
     "qap_guild.php", "cmd=guild_create_message_send&slPlayerUniqueNumber=10001&slGuildUniqueNumber=77"},
    {"guild_leave", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_leave(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_leave&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_join_refuse", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_join_refuse(t, s, G, P, 20002); },
     "qap_guild.php", "cmd=guild_join_refuse&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slMemberUniqueNumber=20002"},
    {"guild_join_accept", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_join_accept(t, s, G, P, 20002, K); },
     "qap_guild.php", "cmd=guild_join_accept&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slMemberUniqueNumber=20002&ssSecurityKey=-1234"},
    {"guild_join_request", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_join_request(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_join_request&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_join_request_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_join_request_list(t, s, G); },
     "qap_guild.php", "cmd=guild_join_request_list&slGuildUniqueNumber=77"},
    // Information and settings.
    {"guild_info_tactics", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_info_tactics(t, s, G); },
     "qap_guild.php", "cmd=guild_info_tactics&slGuildUniqueNumber=77"},
    {"guild_info_introduce", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_info_introduce(t, s, G, P, "Hello & welcome", K); },
     "qap_guild.php", "cmd=guild_info_introduce&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&wstrIntroduce=Hello%20%26%20welcome&ssSecurityKey=-1234"},
    {"guild_info_change", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_info_change(t, s, G, P, 4, 1, K); },
     "qap_guild.php", "cmd=guild_info_change&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ucGuildAreaCode=4&ucGuildActionType=1&ssSecurityKey=-1234"},
    {"guild_info_search_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_info_search_list(t, s, P, "dragons&x"); },
     "qap_guild.php", "cmd=guild_info_search_list&slPlayerUniqueNumber=10001&wstrSearchWord=dragons%26x"},
    {"guild_info_base_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_info_base_list(t, s, P); },
     "qap_guild.php", "cmd=guild_info_base_list&slPlayerUniqueNumber=10001"},
    {"guild_info_base", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_info_base(t, s, P); },
     "qap_guild.php", "cmd=guild_info_base&slPlayerUniqueNumber=10001"},
    // Members and positions.
    {"guild_position_count", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_position_count(t, s, G); },
     "qap_guild.php", "cmd=guild_position_count&slGuildUniqueNumber=77"},
    {"guild_position_setting", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_position_setting(t, s, G, P, 20002, 2, K); },
     "qap_guild.php", "cmd=guild_position_setting&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slMemberUniqueNumber=20002&ucPositionID=2&ssSecurityKey=-1234"},
    {"guild_member_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_member_list(t, s, G, P); },
     "qap_guild.php", "cmd=guild_member_list&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001"},
    {"guild_manage_delegation_master", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_manage_delegation_master(t, s, G, P, 20002, K); },
     "qap_guild.php", "cmd=guild_manage_delegation_master&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slTargetUniqueNumber=20002&ssSecurityKey=-1234"},
    {"guild_manage_member_deport", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_manage_member_deport(t, s, G, P, 20003, K); },
     "qap_guild.php", "cmd=guild_manage_member_deport&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slDeportUniqueNumber=20003&ssSecurityKey=-1234"},
    {"guild_manage_tactics_setting", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_manage_tactics_setting(t, s, G, P, 20002, 3, K); },
     "qap_guild.php", "cmd=guild_manage_tactics_setting&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slKeeperUniqueNumber=20002&ucGateNumber=3&ssSecurityKey=-1234"},
    {"guild_manage_distribution sends six goods", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_manage_distribution(t, s, G, P, {1, 0, 3, -4, 0, 32767}, K); },
     "qap_guild.php", "cmd=guild_manage_distribution&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssGoods1=1&ssGoods2=0&ssGoods3=3&ssGoods4=-4&ssGoods5=0&ssGoods6=32767&ssSecurityKey=-1234"},
    {"guild_manage_distribution sends amounts past 16 bits whole", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_manage_distribution(t, s, G, P, {40000, 0, 0, 0, 0, 2147483647}, K); },
     "qap_guild.php", "cmd=guild_manage_distribution&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssGoods1=40000&ssGoods2=0&ssGoods3=0&ssGoods4=0&ssGoods5=0&ssGoods6=2147483647&ssSecurityKey=-1234"},
    {"guild_distribution_history", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_distribution_history(t, s, 100000000077LL, G); },
     "qap_guild.php", "cmd=guild_distribution_history&sl64UniqueNumber=100000000077&slGuildUniqueNumber=77"},
    // The board: texts taken before the key, sent after it, unescaped.
    {"guild_board_modify", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_modify(t, s, G, P, 9, "Title & more", "a=b&c", K); },
     "qap_guild.php", "cmd=guild_board_modify&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slBoardUniqueNumber=9&ssSecurityKey=-1234&wstrTitle=Title%20%26%20more&wstrContent=a%3Db%26c"},
    {"guild_board_write", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_write(t, s, G, P, "T", "Body\nline", K); },
     "qap_guild.php", "cmd=guild_board_write&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&wstrTitle=T&wstrContent=Body%0Aline"},
    {"guild_board_write with empty texts", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_write(t, s, G, P, "", "", K); },
     "qap_guild.php", "cmd=guild_board_write&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&wstrTitle=&wstrContent="},
    {"guild_board_reply_write", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_reply_write(t, s, G, P, 9, "Me+too", K); },
     "qap_guild.php", "cmd=guild_board_reply_write&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slBoardUniqueNumber=9&ssSecurityKey=-1234&wstrReply=Me%2Btoo"},
    {"guild_board_reply_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_reply_remove(t, s, G, P, 12, K); },
     "qap_guild.php", "cmd=guild_board_reply_remove&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slReplyUniqueNumber=12&ssSecurityKey=-1234"},
    {"guild_board_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_remove(t, s, G, P, 9, K); },
     "qap_guild.php", "cmd=guild_board_remove&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slBoardUniqueNumber=9&ssSecurityKey=-1234"},
    {"guild_board_reply_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_reply_list(t, s, G, 9, 2, 15); },
     "qap_guild.php", "cmd=guild_board_reply_list&slGuildUniqueNumber=77&slBoardUniqueNumber=9&slPage=2&slCount=15"},
    {"guild_board_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_board_list(t, s, G, 1, 15); },
     "qap_guild.php", "cmd=guild_board_list&slGuildUniqueNumber=77&slPage=1&slCount=15"},
    {"guild_notice_remove", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_notice_remove(t, s, G, P, 4, K); },
     "qap_guild.php", "cmd=guild_notice_remove&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slNoticeUniqueNumber=4&ssSecurityKey=-1234"},
    {"guild_notice_edit", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_notice_edit(t, s, G, P, "War at 9 & 10", K); },
     "qap_guild.php", "cmd=guild_notice_edit&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&wstrNotice=War%20at%209%20%26%2010"},
    {"guild_notice_write", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_notice_write(t, s, G, P, "N", K); },
     "qap_guild.php", "cmd=guild_notice_write&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&wstrNotice=N"},
    {"guild_notice_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_notice_list(t, s, G); },
     "qap_guild.php", "cmd=guild_notice_list&slGuildUniqueNumber=77"},
    // News and rankings.
    {"guild_week_guild_rank_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_week_guild_rank_list(t, s, G, 0, 20); },
     "qap_guild.php", "cmd=guild_week_guild_rank_list&slGuildUniqueNumber=77&slStartCount=0&slCount=20"},
    {"guild_week_rank_info", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_week_rank_info(t, s, G, P); },
     "qap_guild.php", "cmd=guild_week_rank_info&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001"},
    {"guild_message_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_message_list(t, s, G, 2); },
     "qap_guild.php", "cmd=guild_message_list&slGuildUniqueNumber=77&ucMessageType=2"},
    {"guild_rank_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_rank_list(t, s, G, 100); },
     "qap_guild.php", "cmd=guild_rank_list&slGuildUniqueNumber=77&slBaseRank=100"},
    // Upgrades, order book, barter.
    {"guild_upgrade_status", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_upgrade_status(t, s, G, P, 2, 5, K); },
     "qap_guild.php", "cmd=guild_upgrade_status&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ucUpgradeItem=2&ucUpgradeLevel=5&ssSecurityKey=-1234"},
    {"guild_buy_orderbook", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_buy_orderbook(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_buy_orderbook&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_barter_avatar", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_barter_avatar(t, s, G, P, 6, K); },
     "qap_guild.php", "cmd=guild_barter_avatar&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ucGachaType=6&ssSecurityKey=-1234"},
    {"guild_status_up", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_status_up(t, s, G, P, 3, K); },
     "qap_guild.php", "cmd=guild_status_up&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ucSkillID=3&ssSecurityKey=-1234"},
    // Politics and missions.
    {"guild_mission_reset_allow", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_mission_reset_allow(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_mission_reset_allow&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_politics_reset_allow", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_politics_reset_allow(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_politics_reset_allow&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_politics_reset", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_politics_reset(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_politics_reset&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_politics_complete", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_politics_complete(t, s, G, P, 21, K); },
     "qap_guild.php", "cmd=guild_politics_complete&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slPoliticsID=21&ssSecurityKey=-1234"},
    {"guild_politics_work", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_politics_work(t, s, G, P, 21, K); },
     "qap_guild.php", "cmd=guild_politics_work&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slPoliticsID=21&ssSecurityKey=-1234"},
    {"guild_politics_regist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_politics_regist(t, s, G, P, 21, K); },
     "qap_guild.php", "cmd=guild_politics_regist&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slPoliticsID=21&ssSecurityKey=-1234"},
    {"guild_politics_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_politics_list(t, s, G, P); },
     "qap_guild.php", "cmd=guild_politics_list&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001"},
    {"guild_mission_reset", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_mission_reset(t, s, G, P, K); },
     "qap_guild.php", "cmd=guild_mission_reset&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_mission_complete", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_mission_complete(t, s, G, P, 31, K); },
     "qap_guild.php", "cmd=guild_mission_complete&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slMissionID=31&ssSecurityKey=-1234"},
    {"guild_mission_process", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_mission_process(t, s, G, P, 31, 1005, K); },
     "qap_guild.php", "cmd=guild_mission_process&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slMissionID=31&slMapID=1005&ssSecurityKey=-1234"},
    {"guild_mission_regist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_mission_regist(t, s, G, P, 31, K); },
     "qap_guild.php", "cmd=guild_mission_regist&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&slMissionID=31&ssSecurityKey=-1234"},
    {"guild_mission_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_mission_list(t, s, G, P); },
     "qap_guild.php", "cmd=guild_mission_list&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001"},
    // The guild war.
    {"guild_battle_reward", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_reward(t, s, G, P, K, "manual&data"); },
     "qap_guild.php", "cmd=guild_battle_reward&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001&ssSecurityKey=-1234&wstrManualData=manual%26data"},
    {"guild_battle_log", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_log(t, s, G, "9000000000000000001"); },
     "qap_guild.php", "cmd=guild_battle_log&slGuildUniqueNumber=77&sl64GuildBattleLogUniqueNumber=9000000000000000001"},
    {"guild_battle_log id holding an ampersand stays one field", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_log(t, s, G, "5&slGuildUniqueNumber=1"); },
     "qap_guild.php", "cmd=guild_battle_log&slGuildUniqueNumber=77&sl64GuildBattleLogUniqueNumber=5%26slGuildUniqueNumber%3D1"},
    {"guild_battle_history", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_history(t, s, G); },
     "qap_guild.php", "cmd=guild_battle_history&slGuildUniqueNumber=77"},
    {"guild_battle_contributions", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_contributions(t, s, G); },
     "qap_guild.php", "cmd=guild_battle_contributions&slGuildUniqueNumber=77"},
    {"guild_battle_result_newest", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_result_newest(t, s, G); },
     "qap_guild.php", "cmd=guild_battle_result_newest&slGuildUniqueNumber=77"},
    {"guild_battle_end_call", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_end_call(t, s, G, 88); },
     "qap_guild.php", "cmd=guild_battle_end_call&slAttackGuildUniqueNumber=77&slDefenseGuildUniqueNumber=88"},
    {"guild_battle_enter_check", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_enter_check(t, s, G); },
     "qap_guild.php", "cmd=guild_battle_enter_check&slGuildUniqueNumber=77"},
    {"guild_battle_info", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_info(t, s, G, P); },
     "qap_guild.php", "cmd=guild_battle_info&slGuildUniqueNumber=77&slPlayerUniqueNumber=10001"},
    {"guild_battle_regist", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_regist(t, s, G, 88, P, K); },
     "qap_guild.php", "cmd=guild_battle_regist&slAttackGuildUniqueNumber=77&slDefenseGuildUniqueNumber=88&slPlayerUniqueNumber=10001&ssSecurityKey=-1234"},
    {"guild_battle_enemy_list", [](NetworkManager& n, engine::Ref* t, SEL_HttpReply s) { n.req_guild_battle_enemy_list(t, s, G); },
     "qap_guild.php", "cmd=guild_battle_enemy_list&slGuildUniqueNumber=77"},

};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Guild, BodyShapeTest, ::testing::ValuesIn(kGuildShapes), rowName);

using GuildRequestTest = RecordedRequestTest;

// This builder has no row in the table above because a row needs a script name and a body to
// compare, and here there is neither. The test therefore looks at three separate places: the
// requests recorded during the call, the queue of the shared transport, and the replies collected
// by the target. All three have to be empty, since a caller that passes a target and a reply
// method to this request gets no callback at all. Code that waits for an answer before it goes on
// would wait for ever, so if the builder starts to send, its callers and this test change
// together.
TEST_F(GuildRequestTest, GuildStatusSendsNothingAndNoAnswerComes) {
    // The call has to run inside the lambda, because record reports what is sent while the lambda
    // runs. The lambda captures by reference and is used up within this statement, so the fixture
    // members it touches are still alive. A real target and the usual collecting reply method are
    // passed, and a real guild number as well, so the silence checked below cannot be put down to
    // a missing receiver or a zero id. It is the same form of call that other tests use for
    // requests that do go out and do get answered.
    auto sent = record([&] { net().req_guild_info_status(target.get(), kCollect, G); });
    // An empty list means that the call gave the recorder nothing at all, not even a request with
    // an empty body. That is a stronger statement than comparing body text, which would need an
    // entry to look at. It is an EXPECT rather than an ASSERT because the checks that follow do
    // not index into the list, so they can still run and report when this one fails, and together
    // they show how far an unexpected request got.
    EXPECT_TRUE(sent.empty());
    // The transport is one shared object, reached through sharedAsyncHttp, so a request left
    // waiting there would outlive this call and could turn up in the middle of later work. The
    // list above covers what was recorded as sent; this line covers what might still be queued.
    // The count is of the whole queue, not of guild requests alone, so the check also relies on
    // nothing else having left an entry behind before the test began.
    EXPECT_EQ(CCAsyncHttp::sharedAsyncHttp()->size(), 0);
    // The reply method passed above adds to bodies when an answer reaches the target, as the
    // connect log test in NetworkManagerTest.cpp shows with its count of one. Here the count must
    // stay at zero. This catches a builder that skips the network but calls the target directly,
    // for instance with an empty or made-up answer: neither the recorded list nor the queue would
    // show that, yet the caller would see a reply where the contract is that none comes.
    EXPECT_TRUE(target->bodies.empty());
}

}  // namespace

// Hands the guild rows to code outside this source file. The table sits in the unnamed namespace
// and so cannot be named from elsewhere, while this function stands after the closing brace of
// that namespace and has external linkage. Moving it inside would leave other files with an
// unresolved symbol. The same array also feeds the parameterised suite above, so a row added to
// the table reaches both users without further work, and a row removed vanishes from both. The
// result is returned by value: a caller may sort, filter or join it with other rows without
// touching the table.
std::vector<Shape> guildShapes() {
    // The two pointers from std::begin and std::end are read as an iterator range, so the vector
    // gets a copy of each row in table order. Braces try an initializer list first; that does not
    // apply because a pointer to a Shape is not itself a Shape, and the range constructor is
    // chosen instead. If Shape ever gained an implicit constructor from such a pointer, the same
    // braces would mean a list of two elements, and the whole table would shrink to two rows
    // without a compile error. The array size is taken from its type, so no count needs upkeep
    // here.
    return {std::begin(kGuildShapes), std::end(kGuildShapes)};
}
