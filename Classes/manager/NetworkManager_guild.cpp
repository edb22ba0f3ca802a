// Builders of the guild script: founding and joining, information and settings, members and
// positions, the board, news and rankings, distribution, the order book, politics and missions,
// upgrades and barter, and the guild war.

#include "manager/NetworkManager.h"
#include "manager/RequestBody.h"

namespace {

// The one script used by the builders in this file. The command string picks the action, so a
// mistyped command still compiles and shows only at run time.
constexpr const char* kGuild = "qap_guild.php";

// Base for the commands that are addressed by guild alone. The guild number is the first field
// added, and callers put page, count or type fields behind it.
RequestBody guildOnly(const char* command, int slGuildUniqueNumber) {
    RequestBody body(command);
    body.sl("slGuildUniqueNumber", slGuildUniqueNumber);
    // The fields were added to the named local, so returning it by name lets the compiler move or
    // elide the body.
    return body;
}

// Guild first, then player. The three helpers that add a key start from this one, so a change of
// order here reaches every command built on them as well.
RequestBody guildPlayer(const char* command, int slGuildUniqueNumber, int slPlayerUniqueNumber) {
    RequestBody body(command);
    body.sl("slGuildUniqueNumber", slGuildUniqueNumber).sl("slPlayerUniqueNumber", slPlayerUniqueNumber);
    return body;
}

// Closes the body with the key. A caller that adds a text afterwards, such as the board and notice
// writers, therefore sends that text behind the key.
RequestBody guildPlayerKey(const char* command, int slGuildUniqueNumber, int slPlayerUniqueNumber,
                           short ssSecurityKey) {
    RequestBody body = guildPlayer(command, slGuildUniqueNumber, slPlayerUniqueNumber);
    body.ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// Guild, player, one 32-bit number, key.
RequestBody guildPlayerNumberKey(const char* command, int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                 const char* numberField, int number, short ssSecurityKey) {
    // Starts from guildPlayer and not from guildPlayerKey, because the number has to stand in
    // front of the key. With guild 7, player 42, slFriendUniqueNumber 99 and key 5, the fields are
    // added in just that order.
    RequestBody body = guildPlayer(command, slGuildUniqueNumber, slPlayerUniqueNumber);
    body.sl(numberField, number).ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// Guild, player, one 8-bit value, key.
RequestBody guildPlayerByteKey(const char* command, int slGuildUniqueNumber, int slPlayerUniqueNumber,
                               const char* byteField, unsigned char value, short ssSecurityKey) {
    // Kept apart from the number variant so that the value goes through uc() and not sl(). The
    // parameter holds 0 to 255, and a caller's int of 256 would already have become 0.
    RequestBody body = guildPlayer(command, slGuildUniqueNumber, slPlayerUniqueNumber);
    body.uc(byteField, value).ss("ssSecurityKey", ssSecurityKey);
    return body;
}

// Base for the commands that start from a player and not from a guild, such as founding, searching
// and the checks before joining or creating.
RequestBody playerOnly(const char* command, int slPlayerUniqueNumber) {
    RequestBody body(command);
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber);
    return body;
}

// The two sides of a war.
RequestBody attackDefense(const char* command, int slAttackGuildUniqueNumber,
                          int slDefenseGuildUniqueNumber) {
    // Writes two separately named guild fields in place of slGuildUniqueNumber. The attacker comes
    // first, and since both arguments are int, a swapped pair compiles and turns the sides round.
    RequestBody body(command);
    body.sl("slAttackGuildUniqueNumber", slAttackGuildUniqueNumber)
        .sl("slDefenseGuildUniqueNumber", slDefenseGuildUniqueNumber);
    return body;
}

}  // namespace

// Has the same fields as guild_join_request. The command string is all that separates accepting an
// invitation from asking to join.
void NetworkManager::req_guild_join_accept_invite(engine::Ref* target, SEL_HttpReply selector,
                                                  int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                  short ssSecurityKey) {
    post(kGuild,
         guildPlayerKey("guild_join_accept_invite", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey),
         target, selector);
}

// Names no guild, since the list is asked for by player. The start and the count go out as given,
// without a range check.
void NetworkManager::req_guild_invite_message(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber, int slStartCount, int slCount) {
    RequestBody body = playerOnly("guild_invite_message", slPlayerUniqueNumber);
    body.sl("slStartCount", slStartCount).sl("slCount", slCount);
    post(kGuild, body, target, selector);
}

// The friend's number takes the free slot of the helper, which puts it after the player and before
// the key. Player and friend are both int, so swapping them is not caught by the compiler.
void NetworkManager::req_guild_invite_friend(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                             int slFriendUniqueNumber, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_invite_friend", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slFriendUniqueNumber", slFriendUniqueNumber, ssSecurityKey),
         target, selector);
}

// Uses the same start and count pair as guild_invite_message, but the guild number leads the body
// here.
void NetworkManager::req_guild_invite_list(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                           int slStartCount, int slCount) {
    RequestBody body = guildPlayer("guild_invite_list", slGuildUniqueNumber, slPlayerUniqueNumber);
    body.sl("slStartCount", slStartCount).sl("slCount", slCount);
    post(kGuild, body, target, selector);
}

// There are two 8-bit values and guildPlayerByteKey has room for one, so the body is extended by
// hand. The key is added last to keep the order the helpers use.
void NetworkManager::req_guild_upgrade_status(engine::Ref* target, SEL_HttpReply selector,
                                              int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                              unsigned char ucUpgradeItem, unsigned char ucUpgradeLevel,
                                              short ssSecurityKey) {
    RequestBody body = guildPlayer("guild_upgrade_status", slGuildUniqueNumber, slPlayerUniqueNumber);
    body.uc("ucUpgradeItem", ucUpgradeItem)
        .uc("ucUpgradeLevel", ucUpgradeLevel)
        .ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// The request holds nothing about the order book itself: guild, player and key are the whole body.
void NetworkManager::req_guild_buy_orderbook(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                             short ssSecurityKey) {
    post(kGuild,
         guildPlayerKey("guild_buy_orderbook", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey),
         target, selector);
}

// The helper has already closed the body with the key, so wstrManualData ends up behind it. The
// string is handed on without being parsed or tested for emptiness.
void NetworkManager::req_guild_battle_reward(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                             short ssSecurityKey, const std::string& wstrManualData) {
    RequestBody body =
        guildPlayerKey("guild_battle_reward", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey);
    body.text("wstrManualData", wstrManualData);
    post(kGuild, body, target, selector);
}

// The log number comes in as a string and is not converted or range-checked here, so an empty or
// non-numeric value is passed on as well.
void NetworkManager::req_guild_battle_log(engine::Ref* target, SEL_HttpReply selector,
                                          int slGuildUniqueNumber,
                                          const std::string& sl64GuildBattleLogUniqueNumber) {
    // Encoded like any text, so a number held as text can never add a field.
    RequestBody body = guildOnly("guild_battle_log", slGuildUniqueNumber);
    body.text("sl64GuildBattleLogUniqueNumber", sl64GuildBattleLogUniqueNumber);
    post(kGuild, body, target, selector);
}

// The history, contributions and newest result requests have the same one-field body. When one is
// copied to make another, the command string is the part that has to change.
void NetworkManager::req_guild_battle_history(engine::Ref* target, SEL_HttpReply selector,
                                              int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_battle_history", slGuildUniqueNumber), target, selector);
}

void NetworkManager::req_guild_battle_contributions(engine::Ref* target, SEL_HttpReply selector,
                                                    int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_battle_contributions", slGuildUniqueNumber), target, selector);
}

void NetworkManager::req_guild_battle_result_newest(engine::Ref* target, SEL_HttpReply selector,
                                                    int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_battle_result_newest", slGuildUniqueNumber), target, selector);
}

// Identifies the war by its two guilds only. Neither a player nor a key is sent, unlike
// guild_battle_regist, which starts from the same helper.
void NetworkManager::req_guild_battle_end_call(engine::Ref* target, SEL_HttpReply selector,
                                               int slAttackGuildUniqueNumber,
                                               int slDefenseGuildUniqueNumber) {
    post(kGuild,
         attackDefense("guild_battle_end_call", slAttackGuildUniqueNumber, slDefenseGuildUniqueNumber),
         target, selector);
}

// The method returns nothing, so a caller can't branch on the check right after the call. target
// and selector go along to post for the reply.
void NetworkManager::req_guild_battle_enter_check(engine::Ref* target, SEL_HttpReply selector,
                                                  int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_battle_enter_check", slGuildUniqueNumber), target, selector);
}

// Differs from the other battle queries for a single guild by also naming the player, so it needs
// guildPlayer.
void NetworkManager::req_guild_battle_info(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber) {
    post(kGuild, guildPlayer("guild_battle_info", slGuildUniqueNumber, slPlayerUniqueNumber), target,
         selector);
}

// The order of the ids differs from the other guild commands: attacker, defender, then player. All
// three are int, so a call written in the usual guild, player order would still compile if the
// count fits.
void NetworkManager::req_guild_battle_regist(engine::Ref* target, SEL_HttpReply selector,
                                             int slAttackGuildUniqueNumber, int slDefenseGuildUniqueNumber,
                                             int slPlayerUniqueNumber, short ssSecurityKey) {
    RequestBody body =
        attackDefense("guild_battle_regist", slAttackGuildUniqueNumber, slDefenseGuildUniqueNumber);
    // guildPlayer can't be used for this command, because it would write slGuildUniqueNumber in
    // place of the two side fields. The player and the key are therefore added by hand.
    body.sl("slPlayerUniqueNumber", slPlayerUniqueNumber).ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// Takes the plain guild number and not the attacker and defender pair, since no opponent is named
// in this request.
void NetworkManager::req_guild_battle_enemy_list(engine::Ref* target, SEL_HttpReply selector,
                                                 int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_battle_enemy_list", slGuildUniqueNumber), target, selector);
}

void NetworkManager::req_guild_position_count(engine::Ref* target, SEL_HttpReply selector,
                                              int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_position_count", slGuildUniqueNumber), target, selector);
}

// Carries two person numbers, the player and the member. They are adjacent int arguments, so
// keeping them in the right order is up to the caller.
void NetworkManager::req_guild_position_setting(engine::Ref* target, SEL_HttpReply selector,
                                                int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                int slMemberUniqueNumber, unsigned char ucPositionID,
                                                short ssSecurityKey) {
    RequestBody body = guildPlayer("guild_position_setting", slGuildUniqueNumber, slPlayerUniqueNumber);
    // The member number needs sl() and the position needs uc(), a mix that neither the number
    // helper nor the byte helper covers. The key still goes last.
    body.sl("slMemberUniqueNumber", slMemberUniqueNumber)
        .uc("ucPositionID", ucPositionID)
        .ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// Title and content are adjacent strings, so swapping them compiles. In the body they follow the
// key, because the helper adds the board number and the key first.
void NetworkManager::req_guild_board_modify(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                            int slBoardUniqueNumber, const std::string& wstrTitle,
                                            const std::string& wstrContent, short ssSecurityKey) {
    RequestBody body = guildPlayerNumberKey("guild_board_modify", slGuildUniqueNumber, slPlayerUniqueNumber,
                                            "slBoardUniqueNumber", slBoardUniqueNumber, ssSecurityKey);
    body.text("wstrTitle", wstrTitle).text("wstrContent", wstrContent);
    post(kGuild, body, target, selector);
}

// Has the fields of guild_board_modify without slBoardUniqueNumber, as no existing entry is named.
// The two requests should keep the same text field names.
void NetworkManager::req_guild_board_write(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                           const std::string& wstrTitle, const std::string& wstrContent,
                                           short ssSecurityKey) {
    RequestBody body =
        guildPlayerKey("guild_board_write", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey);
    body.text("wstrTitle", wstrTitle).text("wstrContent", wstrContent);
    post(kGuild, body, target, selector);
}

// The board number ties the reply to its entry. It goes in front of the key through the helper,
// and the reply text is added behind it.
void NetworkManager::req_guild_board_reply_write(engine::Ref* target, SEL_HttpReply selector,
                                                 int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                 int slBoardUniqueNumber, const std::string& wstrReply,
                                                 short ssSecurityKey) {
    RequestBody body =
        guildPlayerNumberKey("guild_board_reply_write", slGuildUniqueNumber, slPlayerUniqueNumber,
                             "slBoardUniqueNumber", slBoardUniqueNumber, ssSecurityKey);
    body.text("wstrReply", wstrReply);
    post(kGuild, body, target, selector);
}

// The reply is named by its own number and the body has no board number. Passing the number of the
// board entry would compile and name the wrong thing.
void NetworkManager::req_guild_board_reply_remove(engine::Ref* target, SEL_HttpReply selector,
                                                  int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                  int slReplyUniqueNumber, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_board_reply_remove", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slReplyUniqueNumber", slReplyUniqueNumber, ssSecurityKey),
         target, selector);
}

// Has the same shape as guild_board_reply_remove, but the field is slBoardUniqueNumber. Field name
// and value are separate arguments, so both must be changed together when this call is copied.
void NetworkManager::req_guild_board_remove(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                            int slBoardUniqueNumber, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_board_remove", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slBoardUniqueNumber", slBoardUniqueNumber, ssSecurityKey),
         target, selector);
}

// A read without player or key. Board, page and count are three int values in a row, and the
// compiler won't notice if they change places.
void NetworkManager::req_guild_board_reply_list(engine::Ref* target, SEL_HttpReply selector,
                                                int slGuildUniqueNumber, int slBoardUniqueNumber, int slPage,
                                                int slCount) {
    RequestBody body = guildOnly("guild_board_reply_list", slGuildUniqueNumber);
    body.sl("slBoardUniqueNumber", slBoardUniqueNumber).sl("slPage", slPage).sl("slCount", slCount);
    post(kGuild, body, target, selector);
}

// Paged by slPage, while the invitation and weekly rank lists take slStartCount. Both are int, so
// a start of 40 given here would compile and ask for page 40.
void NetworkManager::req_guild_board_list(engine::Ref* target, SEL_HttpReply selector,
                                          int slGuildUniqueNumber, int slPage, int slCount) {
    RequestBody body = guildOnly("guild_board_list", slGuildUniqueNumber);
    body.sl("slPage", slPage).sl("slCount", slCount);
    post(kGuild, body, target, selector);
}

// The window is given by a start and a count, not by a page number. Neither is checked here.
void NetworkManager::req_guild_week_guild_rank_list(engine::Ref* target, SEL_HttpReply selector,
                                                    int slGuildUniqueNumber, int slStartCount, int slCount) {
    RequestBody body = guildOnly("guild_week_guild_rank_list", slGuildUniqueNumber);
    body.sl("slStartCount", slStartCount).sl("slCount", slCount);
    post(kGuild, body, target, selector);
}

// The player is sent besides the guild, in contrast to guild_week_guild_rank_list, which has a
// window in its place.
void NetworkManager::req_guild_week_rank_info(engine::Ref* target, SEL_HttpReply selector,
                                              int slGuildUniqueNumber, int slPlayerUniqueNumber) {
    post(kGuild, guildPlayer("guild_week_rank_info", slGuildUniqueNumber, slPlayerUniqueNumber), target,
         selector);
}

// Built straight from RequestBody because the 64-bit number stands before the guild, an order
// guildOnly can't give. It must stay long long on the way: 3000000000 doesn't fit in an int.
void NetworkManager::req_guild_distribution_history(engine::Ref* target, SEL_HttpReply selector,
                                                    long long sl64UniqueNumber, int slGuildUniqueNumber) {
    post(kGuild,
         RequestBody("guild_distribution_history")
             .sl64("sl64UniqueNumber", sl64UniqueNumber)
             .sl("slGuildUniqueNumber", slGuildUniqueNumber),
         target, selector);
}

// The message type is added through uc(), so it is limited to 0 to 255. The body holds no page or
// count.
void NetworkManager::req_guild_message_list(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber, unsigned char ucMessageType) {
    RequestBody body = guildOnly("guild_message_list", slGuildUniqueNumber);
    body.uc("ucMessageType", ucMessageType);
    post(kGuild, body, target, selector);
}

// Only the base rank is sent. The body has no count, so it doesn't say how many ranks are wanted.
void NetworkManager::req_guild_rank_list(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                         int slBaseRank) {
    RequestBody body = guildOnly("guild_rank_list", slGuildUniqueNumber);
    body.sl("slBaseRank", slBaseRank);
    post(kGuild, body, target, selector);
}

// The field name ucGachaType and its value are separate arguments of the helper, and nothing but
// this call keeps them matched.
void NetworkManager::req_guild_barter_avatar(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                             unsigned char ucGachaType, short ssSecurityKey) {
    post(kGuild,
         guildPlayerByteKey("guild_barter_avatar", slGuildUniqueNumber, slPlayerUniqueNumber, "ucGachaType",
                            ucGachaType, ssSecurityKey),
         target, selector);
}

// Takes the same route as guild_barter_avatar, with ucSkillID in the 8-bit slot. No level is sent,
// in contrast to guild_upgrade_status.
void NetworkManager::req_guild_status_up(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                         int slPlayerUniqueNumber, unsigned char ucSkillID,
                                         short ssSecurityKey) {
    post(kGuild,
         guildPlayerByteKey("guild_status_up", slGuildUniqueNumber, slPlayerUniqueNumber, "ucSkillID",
                            ucSkillID, ssSecurityKey),
         target, selector);
}

// The goods are 32-bit numbers in spite of the ss prefix. They go through integer() and not ss(),
// so 40000, which is above the short limit of 32767, is not cut to a short here.
void NetworkManager::req_guild_manage_distribution(engine::Ref* target, SEL_HttpReply selector,
                                                   int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                   const std::array<std::int32_t, 6>& ssGoods, short ssSecurityKey) {
    RequestBody body = guildPlayer("guild_manage_distribution", slGuildUniqueNumber, slPlayerUniqueNumber);
    // Field numbers start at 1 while the array starts at 0: index 0 becomes ssGoods1 and index 5
    // becomes ssGoods6. Entries that are zero are sent too, so six goods fields are added on each
    // call.
    for (std::size_t i = 0; i < ssGoods.size(); ++i) body.integer("ssGoods" + std::to_string(i + 1), ssGoods[i]);
    // The key is added after the loop to stay behind the goods. That is why the body starts from
    // guildPlayer and not from guildPlayerKey.
    body.ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// The player and the target are different roles in adjacent int arguments. A swapped call compiles
// and names the wrong person as the target.
void NetworkManager::req_guild_manage_delegation_master(engine::Ref* target, SEL_HttpReply selector,
                                                        int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                        int slTargetUniqueNumber, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_manage_delegation_master", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slTargetUniqueNumber", slTargetUniqueNumber, ssSecurityKey),
         target, selector);
}

// The member to be removed goes in slDeportUniqueNumber, apart from slPlayerUniqueNumber. A
// player's own departure is a different command, guild_leave, which has no second number.
void NetworkManager::req_guild_manage_member_deport(engine::Ref* target, SEL_HttpReply selector,
                                                    int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                    int slDeportUniqueNumber, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_manage_member_deport", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slDeportUniqueNumber", slDeportUniqueNumber, ssSecurityKey),
         target, selector);
}

// Needs a 32-bit keeper and an 8-bit gate before the key, so the one-value helpers don't fit. One
// call sets one gate; several gates take several requests.
void NetworkManager::req_guild_manage_tactics_setting(engine::Ref* target, SEL_HttpReply selector,
                                                      int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                      int slKeeperUniqueNumber, unsigned char ucGateNumber,
                                                      short ssSecurityKey) {
    RequestBody body = guildPlayer("guild_manage_tactics_setting", slGuildUniqueNumber, slPlayerUniqueNumber);
    body.sl("slKeeperUniqueNumber", slKeeperUniqueNumber)
        .uc("ucGateNumber", ucGateNumber)
        .ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// Is a command of its own beside guild_mission_reset, with the same guild, player and key. Mixing
// up the two strings would not show at compile time.
void NetworkManager::req_guild_mission_reset_allow(engine::Ref* target, SEL_HttpReply selector,
                                                   int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                   short ssSecurityKey) {
    post(
        kGuild,
        guildPlayerKey("guild_mission_reset_allow", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey),
        target, selector);
}

// Mirrors guild_mission_reset_allow for politics. No slPoliticsID is sent, so the request is not
// tied to a single entry.
void NetworkManager::req_guild_politics_reset_allow(engine::Ref* target, SEL_HttpReply selector,
                                                    int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                    short ssSecurityKey) {
    post(kGuild,
         guildPlayerKey("guild_politics_reset_allow", slGuildUniqueNumber, slPlayerUniqueNumber,
                        ssSecurityKey),
         target, selector);
}

// The body is the same as for guild_politics_reset_allow, and only the command tells the reset
// from its permission.
void NetworkManager::req_guild_politics_reset(engine::Ref* target, SEL_HttpReply selector,
                                              int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                              short ssSecurityKey) {
    post(kGuild,
         guildPlayerKey("guild_politics_reset", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey),
         target, selector);
}

// Complete, work and regist for politics send the same fields, with slPoliticsID between player
// and key. A field added to one of them should go after the helper call and not into the helper,
// which other commands share.
void NetworkManager::req_guild_politics_complete(engine::Ref* target, SEL_HttpReply selector,
                                                 int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                 int slPoliticsID, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_politics_complete", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slPoliticsID", slPoliticsID, ssSecurityKey),
         target, selector);
}

void NetworkManager::req_guild_politics_work(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                             int slPoliticsID, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_politics_work", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slPoliticsID", slPoliticsID, ssSecurityKey),
         target, selector);
}

// The id is passed as given, zero and negative values included. No state is kept here about which
// politics were registered before.
void NetworkManager::req_guild_politics_regist(engine::Ref* target, SEL_HttpReply selector,
                                               int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                               int slPoliticsID, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_politics_regist", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slPoliticsID", slPoliticsID, ssSecurityKey),
         target, selector);
}

// Reads the list without a key, in contrast to the politics commands above that carry one.
void NetworkManager::req_guild_politics_list(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber) {
    post(kGuild, guildPlayer("guild_politics_list", slGuildUniqueNumber, slPlayerUniqueNumber), target,
         selector);
}

// No slMissionID is sent, so the request doesn't single out a mission.
void NetworkManager::req_guild_mission_reset(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                             short ssSecurityKey) {
    post(kGuild,
         guildPlayerKey("guild_mission_reset", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey),
         target, selector);
}

// Uses the same helper as the politics commands, but the slot is named slMissionID. Both ids are
// int, so a politics number passed here by mistake would compile.
void NetworkManager::req_guild_mission_complete(engine::Ref* target, SEL_HttpReply selector,
                                                int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                                int slMissionID, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_mission_complete", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slMissionID", slMissionID, ssSecurityKey),
         target, selector);
}

// Sends two numbers, the mission and the map, and guildPlayerNumberKey has room for one. The body
// is therefore built from guildPlayer, with both numbers in front of the key.
void NetworkManager::req_guild_mission_process(engine::Ref* target, SEL_HttpReply selector,
                                               int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                               int slMissionID, int slMapID, short ssSecurityKey) {
    RequestBody body = guildPlayer("guild_mission_process", slGuildUniqueNumber, slPlayerUniqueNumber);
    body.sl("slMissionID", slMissionID).sl("slMapID", slMapID).ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// Has the same fields as guild_mission_complete. The map number belongs to guild_mission_process
// alone among the mission commands.
void NetworkManager::req_guild_mission_regist(engine::Ref* target, SEL_HttpReply selector,
                                              int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                              int slMissionID, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_mission_regist", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slMissionID", slMissionID, ssSecurityKey),
         target, selector);
}

void NetworkManager::req_guild_mission_list(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber, int slPlayerUniqueNumber) {
    post(kGuild, guildPlayer("guild_mission_list", slGuildUniqueNumber, slPlayerUniqueNumber), target,
         selector);
}

// Needs the player besides the guild, unlike guild_position_count and guild_join_request_list,
// which send the guild number only.
void NetworkManager::req_guild_member_list(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber) {
    post(kGuild, guildPlayer("guild_member_list", slGuildUniqueNumber, slPlayerUniqueNumber), target,
         selector);
}

// The player number itself says who leaves, so the key follows it directly with no second person
// in the body.
void NetworkManager::req_guild_leave(engine::Ref* target, SEL_HttpReply selector, int slGuildUniqueNumber,
                                     int slPlayerUniqueNumber, short ssSecurityKey) {
    post(kGuild, guildPlayerKey("guild_leave", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey),
         target, selector);
}

// Sends no security key, unlike guild_join_accept. The helper that takes a number always adds a
// key, so the member number is added to guildPlayer by hand.
void NetworkManager::req_guild_join_refuse(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                           int slMemberUniqueNumber) {
    RequestBody body = guildPlayer("guild_join_refuse", slGuildUniqueNumber, slPlayerUniqueNumber);
    body.sl("slMemberUniqueNumber", slMemberUniqueNumber);
    post(kGuild, body, target, selector);
}

// The member is the third number in the body, after guild and player and before the key. The int
// arguments follow the same order.
void NetworkManager::req_guild_join_accept(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                           int slMemberUniqueNumber, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_join_accept", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slMemberUniqueNumber", slMemberUniqueNumber, ssSecurityKey),
         target, selector);
}

// The body is the one guild_join_accept_invite uses too, so the command must stay distinct to keep
// the two ways of joining apart.
void NetworkManager::req_guild_join_request(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                            short ssSecurityKey) {
    post(kGuild,
         guildPlayerKey("guild_join_request", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey),
         target, selector);
}

// Asks for a guild's requests as a whole: there is no window and no player in the body.
void NetworkManager::req_guild_join_request_list(engine::Ref* target, SEL_HttpReply selector,
                                                 int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_join_request_list", slGuildUniqueNumber), target, selector);
}

// Here the notice is named by its own number, which stands between player and key.
void NetworkManager::req_guild_notice_remove(engine::Ref* target, SEL_HttpReply selector,
                                             int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                             int slNoticeUniqueNumber, short ssSecurityKey) {
    post(kGuild,
         guildPlayerNumberKey("guild_notice_remove", slGuildUniqueNumber, slPlayerUniqueNumber,
                              "slNoticeUniqueNumber", slNoticeUniqueNumber, ssSecurityKey),
         target, selector);
}

// Has the fields of guild_notice_write, with no notice number among them. The text is added behind
// the key.
void NetworkManager::req_guild_notice_edit(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                           const std::string& wstrNotice, short ssSecurityKey) {
    RequestBody body =
        guildPlayerKey("guild_notice_edit", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey);
    body.text("wstrNotice", wstrNotice);
    post(kGuild, body, target, selector);
}

// The signature has the text before the key, but the body has them the other way round, since the
// helper puts the key in first.
void NetworkManager::req_guild_notice_write(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                            const std::string& wstrNotice, short ssSecurityKey) {
    RequestBody body =
        guildPlayerKey("guild_notice_write", slGuildUniqueNumber, slPlayerUniqueNumber, ssSecurityKey);
    body.text("wstrNotice", wstrNotice);
    post(kGuild, body, target, selector);
}

void NetworkManager::req_guild_notice_list(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_notice_list", slGuildUniqueNumber), target, selector);
}

void NetworkManager::req_guild_info_tactics(engine::Ref* target, SEL_HttpReply selector,
                                            int slGuildUniqueNumber) {
    post(kGuild, guildOnly("guild_info_tactics", slGuildUniqueNumber), target, selector);
}

// The text goes in front of the key here, unlike in the notice and board commands. That is why the
// body starts from guildPlayer: guildPlayerKey would put the key first.
void NetworkManager::req_guild_info_introduce(engine::Ref* target, SEL_HttpReply selector,
                                              int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                              const std::string& wstrIntroduce, short ssSecurityKey) {
    RequestBody body = guildPlayer("guild_info_introduce", slGuildUniqueNumber, slPlayerUniqueNumber);
    body.text("wstrIntroduce", wstrIntroduce).ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// The area code and the action type are adjacent unsigned char arguments, so a swapped pair
// compiles. Both are sent on each call, so a caller that changes one must also supply the current
// value of the other.
void NetworkManager::req_guild_info_change(engine::Ref* target, SEL_HttpReply selector,
                                           int slGuildUniqueNumber, int slPlayerUniqueNumber,
                                           unsigned char ucGuildAreaCode, unsigned char ucGuildActionType,
                                           short ssSecurityKey) {
    RequestBody body = guildPlayer("guild_info_change", slGuildUniqueNumber, slPlayerUniqueNumber);
    body.uc("ucGuildAreaCode", ucGuildAreaCode)
        .uc("ucGuildActionType", ucGuildActionType)
        .ss("ssSecurityKey", ssSecurityKey);
    post(kGuild, body, target, selector);
}

// The search is made for a player and not within a guild. The word is handed on as it is, and an
// empty one isn't held back here.
void NetworkManager::req_guild_info_search_list(engine::Ref* target, SEL_HttpReply selector,
                                                int slPlayerUniqueNumber, const std::string& wstrSearchWord) {
    RequestBody body = playerOnly("guild_info_search_list", slPlayerUniqueNumber);
    body.text("wstrSearchWord", wstrSearchWord);
    post(kGuild, body, target, selector);
}

// Has the same body as guild_info_base, so the command decides whether the list or the single
// request is meant.
void NetworkManager::req_guild_info_base_list(engine::Ref* target, SEL_HttpReply selector,
                                              int slPlayerUniqueNumber) {
    post(kGuild, playerOnly("guild_info_base_list", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_guild_info_base(engine::Ref* target, SEL_HttpReply selector,
                                         int slPlayerUniqueNumber) {
    post(kGuild, playerOnly("guild_info_base", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_guild_create_message_receive(engine::Ref* target, SEL_HttpReply selector,
                                                      int slPlayerUniqueNumber) {
    post(kGuild, playerOnly("guild_create_message_receive", slPlayerUniqueNumber), target, selector);
}

// The order is player, then guild, in the signature and in the body, the reverse of the commands
// built on guildPlayer. Both are int, so a call written in the more usual order compiles with the
// ids swapped.
void NetworkManager::req_guild_create_message_send(engine::Ref* target, SEL_HttpReply selector,
                                                   int slPlayerUniqueNumber, int slGuildUniqueNumber) {
    RequestBody body = playerOnly("guild_create_message_send", slPlayerUniqueNumber);
    body.sl("slGuildUniqueNumber", slGuildUniqueNumber);
    post(kGuild, body, target, selector);
}

// The body order differs from the parameter order: both 8-bit values and the key come first, and
// the name and the introduction follow. No guild number is sent, as the guild is only being
// founded.
void NetworkManager::req_guild_create(engine::Ref* target, SEL_HttpReply selector, int slPlayerUniqueNumber,
                                      const std::string& wstrGuildName, unsigned char ucGuildAreaCode,
                                      unsigned char ucGuildActionType, const std::string& wstrGuildIntroduce,
                                      short ssSecurityKey) {
    RequestBody body = playerOnly("guild_create", slPlayerUniqueNumber);
    body.uc("ucGuildAreaCode", ucGuildAreaCode)
        .uc("ucGuildActionType", ucGuildActionType)
        .ss("ssSecurityKey", ssSecurityKey)
        .text("wstrGuildName", wstrGuildName)
        .text("wstrGuildIntroduce", wstrGuildIntroduce);
    post(kGuild, body, target, selector);
}

// Sends the name alone, with neither player nor guild. The name isn't tested for length or
// emptiness before it goes out.
void NetworkManager::req_guild_check_name(engine::Ref* target, SEL_HttpReply selector,
                                          const std::string& wstrGuildName) {
    post(kGuild, RequestBody("guild_check_name").text("wstrGuildName", wstrGuildName), target, selector);
}

void NetworkManager::req_guild_join_check(engine::Ref* target, SEL_HttpReply selector,
                                          int slPlayerUniqueNumber) {
    post(kGuild, playerOnly("guild_join_check", slPlayerUniqueNumber), target, selector);
}

// Has the same player-only body as guild_join_check. The request doesn't include the wanted guild
// name, which has its own command, guild_check_name.
void NetworkManager::req_guild_create_check(engine::Ref* target, SEL_HttpReply selector,
                                            int slPlayerUniqueNumber) {
    post(kGuild, playerOnly("guild_create_check", slPlayerUniqueNumber), target, selector);
}

void NetworkManager::req_guild_info_status(engine::Ref* /*target*/, SEL_HttpReply /*selector*/,
                                           int /*slGuildUniqueNumber*/) {}
