#pragma once
// The development game server's mailbox commands (qap_social.php), over each player's mail (the
// world's message boxes) and gift box (kept here for the world's run):
//
//   - a player whose answers hold "mailbox_welcome" (the template player's, so every new account)
//     and whose message boxes are empty at its first mailbox command finds its "mail" in the
//     message boxes and its "gifts" in the gift box then; a gift's "ageDays" dates it that many days back on the world's clock, and a
//     relative picture address ("strIconURL", "strAdvertiseURL", "strBarcodeURL") is on the
//     download server;
//   - "message_get" as before (the box of "ucMessageType"); "message_multi_remove" removes the
//     ":"-joined "strMessageUniqueNumberList" (kNotOwned, nothing removed, for one the player does
//     not own; kBadField for an empty or malformed list); "message_multi_accept" removes the
//     checked news and pays kNewsPoints friend points each; "receive_showoff" and "reply_showoff"
//     the same for one entry ("slMessageUniqueNumber"); each answers "slFriendPoint" after it;
//   - "gift_get": the gift box from "slStartCount" on, at most "slCount" (never more than 51);
//   - "gift_receive": one gift ("slGiftUniqueNumber") not received yet is marked received and its
//     reward paid: a purse amount by its param type, or a card of id "slGiftParam" (answered as
//     "slAvatar" [unique number, card id, 0, 0, 0]); shields (type 9) count in the box's own tally
//     that starts from the player info's "pvpinfo"."ssShieldItem". kNotOwned for a gift not in the
//     box, kAlreadyReceived for one received before; an advertising gift (type 100) pays nothing;
//   - "gift_receive_all": every gift not received yet but the advertising ones, its rewards paid
//     and answered as the mailbox reads them (what arrived: "slSoulCount", "slGameMoney",
//     "slFriendPoint", "slPVPPoint", "slFreeCoupon", "slPremiumCoupon"; balances after:
//     "ssStaminaNow", "ssPVPStaminaNow", "ssShield", "ssAvatarSlotMax" when the gifts changed them;
//     the cards as "avatar");
//   - "gift_remove": a gift leaves the box (kNotOwned for one not in it).
// Every command passes the identity check with the session's key (withKey; "gift_get" and
// "message_get" the session only). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct MailboxCodes {
    static constexpr int kAlreadyReceived = 14030;
    static constexpr int kNewsPoints = 10;
    static constexpr int kMostGifts = 51;
};

void installMailboxScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
