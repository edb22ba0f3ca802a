#pragma once
// The development game server's guild lists ("qap_guild.php"; the card request on
// "qap_pvp.php"): how players come into a guild. The world keeps what these commands change:
//
//   - guild invitations are the player's mail of box kGuildInviteBox (each names its inviter in
//     "slFromPlayerUniqueNumber" and the guild); "guild_invite_message" answers a page of them
//     ("slStartCount" is the page, at most 51 rows), and "message_remove" deletes them as mail;
//   - "guild_join_accept_invite" names the inviter (the invitation's first field) as
//     "slGuildUniqueNumber": the player must hold an invitation from that inviter and be in no
//     guild (2627 otherwise), and the guild must have room; the invitation is then used up;
//   - "guild_join_request" asks to join a listed guild: refused for a player in a guild (10008),
//     a guild already asked (2627) or a full guild (GameWorld::kGuildMembership); the request
//     then shows in the guild's "guild_join_request_list" and as "ucJoinRequest" 1 in the lists;
//   - "guild_join_accept" and "guild_join_refuse" need the master or the sub-master of the guild
//     and an applicant of it; an applicant who meanwhile joined a guild is refused with 10004; an
//     accepted world player becomes a member, an accepted canned one shows in the member list;
//   - "guild_invite_list" answers the friends a guild's master or sub-master may invite, five a
//     page ("slStartCount" is the page, six rows at most), "ucCheck" 1 for those invited;
//     "guild_invite_friend" invites one of them (20000 for a friend already in a guild) and
//     delivers the invitation to a world player's mail;
//   - "guild_info_base_list" answers the recommended guilds, "guild_info_search_list" the listed
//     guilds whose name holds "wstrSearchWord" (letters of any case; at least 3 characters);
//   - "pvp_avatar_get" answers four cards of any player (a public look, no session needed).

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

// The mail box of guild invitations.
constexpr int kGuildInviteBox = 4;

void installGuildListScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
