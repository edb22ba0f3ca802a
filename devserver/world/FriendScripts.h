#pragma once
// The development game server's friend commands, over one friend pool: the world's answer to
// "getfriendlist" holds the player's whole friend list ("friends"; the asking player left out).
//
//   - "getfriendlist" (qap_loaddata.php): the reply's "friend" is the part of the pool from
//     "slStartCount" on, at most "slCount" (and never more than kMostFriends) of them, so that an
//     answer of 51 tells the game there is a next page; a page past the end is empty. Friend type
//     ("ucFriendType") 0 lists everyone, any other type the friends of that "ssFriendType" (type 1
//     also the friends whose "sl64UID" is one of the player's social-network friends).
//     "ucGiftSendFlag" is 0 for a friend the player gave today's gift already; "ssFriendNow" is the
//     pool's size; "recommend" holds the recommended players only when "ucRecommendFriend" is 1.
//   - "daily_free_gift_send" (qap_social.php): one gift a day from a player to a friend
//     (kGiftSentToday for a second one on the same day of the world's clock).
//   - "request_connect" (qap_social.php): asks a friend to come back online, at most once within
//     kComeBackCoolTime seconds per friend (kAskedAlready otherwise); the texts are not read.
//   - "message_send" (qap_social.php): a text message ("wstrMessage", as decoded) into the
//     receiver's mail (the message box "message_get" lists) for the world's run (a pool friend
//     without an account keeps it with the pool); a receiver the world has neither a player nor a
//     pool friend of (or the player itself) answers kNoReceiver, an empty text kEmptyMessage. A
//     message may answer anyone who wrote, not only a friend.
//   - "get_user_detail_playerinfo" (qap_social.php): "detail"[0] is the world's canned detail with
//     the shown player's ("slFriendUniqueNumber") own figures: a world player's info, else the
//     pool row's; kNoSuchPlayer for anyone else.
//   - "loadmapclear" and "loadavatarinfo" (qap_loaddata.php): the player's own cleared maps and
//     cards as the world holds them; asked for another player (that player's number and no key:
//     the profile) a world player's own, else the world's canned "friend_profile" ("mapclear", and
//     the pool row's leader card ahead of its "avatar"). Only public figures go out this way.
//   - "set_friend_remove" (qap_social.php): the friend leaves the player's list (kNotAFriend for
//     someone not in it).
//   - "set_friend_invite" (qap_social.php): an invitation to a player the world knows
//     (kNoSuchPlayer otherwise) who is no friend yet and was not invited before (kInvitedAlready),
//     while the player's friends are below the info's "ssFriendMax" (kFriendListFull). It lands
//     in the receiver's friend requests.
//   - "search_friend" (qap_social.php): the world's players and the pool's whose nickname holds
//     "wstrFriendNickName" (letter case aside), the player left out, at most kMostFriends, as
//     "search" rows with "ucFriendShip" (1 a friend, 0 asked already either way, 2 free to ask);
//     kNoSuchPlayer when none matches, kBadField for an empty text.
//   - "invite_get" (qap_social.php): the player's friend requests ("invite", a part of them as
//     "getfriendlist" pages), each with the sender's public figures; a player file's "invite_get"
//     "from" lists the senders a player starts with.
//   - "set_friend_request" (qap_social.php): accepting the request of "slFriendUniqueNumber":
//     both players' lists then hold each other (after the pool). kNoInvitation without such a
//     request, kAcceptListFull while the player's list is at its maximum, kSenderListFull while
//     the sender's is. "set_message_invite_remove" refuses it (kNoInvitation without one).
// A gift or request for someone not in the pool answers kNotAFriend. The social commands pass the
// identity check with the session's key (withKey); nothing changes on a refusal. A numbered field
// that is not a whole decimal number counts as 0. Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct FriendCodes {
    static constexpr int kMostFriends = 51;
    static constexpr int kNoSuchPlayer = 14000;
    static constexpr int kFriendListFull = 14006;
    static constexpr int kInvitedAlready = 14007;
    static constexpr int kNoInvitation = 14008;
    static constexpr int kAcceptListFull = 14009;
    static constexpr int kSenderListFull = 14010;
    static constexpr int kGiftSentToday = 14011;
    static constexpr int kEmptyMessage = 14012;
    static constexpr int kNoReceiver = 14013;
    static constexpr int kAskedAlready = 14510;
    static constexpr int kNotAFriend = 14520;
    static constexpr int kComeBackCoolTime = 3600;
};

void installFriendScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
