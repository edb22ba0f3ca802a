#pragma once
// The development game server's guild board of "qap_guild.php", kept per guild: posts newest
// first, each with its replies. The lists name the guild only; every change needs a member of the
// "slGuildUniqueNumber" it names (GameWorld::kGuildMembership otherwise) and the session's key.
//
//   "guild_board_list"         the page "slPage" (from 1) of "slCount" posts (1 to 10): "board"
//                              and the guild's "total"; a page past the last is empty. Each post's
//                              "ucReplyCount" is a decimal text, as the live server sends it.
//   "guild_board_write"        a post by the player ("wstrTitle", "wstrContent", neither empty:
//                              kBadField); answers its "slBoardUniqueNumber".
//   "guild_board_modify"       the post's author only (GameWorld::kGuildPosition for anyone else,
//                              kBadField for no such post or an empty text).
//   "guild_board_remove"       the author, the master or the sub-master; its replies go with it.
//   "guild_board_reply_list"   the page of a post's replies, oldest first ("replylist", "total").
//   "guild_board_reply_write"  a reply ("wstrReply", not empty) to a post of the guild.
//   "guild_board_reply_remove" the reply's author, the master or the sub-master (kGuildPosition
//                              for anyone else: every member sees the button, the server decides).
//
// The sample guild 1 starts with 23 posts (numbers 1 to 23, the newest first) by its members, a
// few of them with replies; texts are kept exactly as the requests carried them.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

namespace guildboardscripts {
constexpr int kSamplePosts = 23;
constexpr int kMostPerPage = 10;
}  // namespace guildboardscripts

// Registers the commands above over the guild script's canned answers.
void installGuildBoardScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
