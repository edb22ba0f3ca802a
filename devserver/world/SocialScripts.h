#pragma once
// The development game server's friend list commands:
//
//   - "getfriendlist" (qap_loaddata.php): the player's friends, the world's friend pool (the
//     shared answer's "friend"; the asking player left out), a page at a time: "slCount" friends
//     from "slStartCount" on, so that an answer of 51 tells the game there is a next page; a page
//     past the end is empty. Friend type 0 lists everyone, any other type the friends of that
//     "ssFriendType". "ucGiftSendFlag" is 0 for a friend the player gave today's gift already;
//     "ssFriendNow" is the pool's size.
//   - "daily_free_gift_send" (qap_social.php): one gift a day from a player to a friend. A
//     friend not in the pool answers kNotFriend, a second gift on the same day kGiftSentToday.
//   - "request_connect" (qap_social.php): asking a friend to come back, at most once within
//     kComeBackCoolTime seconds per friend (kAskedAlready otherwise); a target not in the pool
//     answers kNotFriend.
//   - "message_send" (qap_social.php): a text message ("wstrMessage", as decoded) into the
//     receiver's mailbox, kept for the server's run; no receiver (or the player itself) answers
//     kNoReceiver, an empty text kEmptyMessage.
// Each passes the identity check with the session's key (withKey). Nothing changes on a refusal.
// Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct SocialCodes {
    static constexpr int kNotFriend = 14002;
    static constexpr int kGiftSentToday = 14011;
    static constexpr int kAskedAlready = 14510;
    static constexpr int kEmptyMessage = 14012;
    static constexpr int kNoReceiver = 14013;
    static constexpr int kComeBackCoolTime = 3600;
};

void installSocialScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
