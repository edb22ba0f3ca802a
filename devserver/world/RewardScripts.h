#pragma once
// The development game server's rewards that the client claims for having opened something (a
// store page, a banner's event page, a watched ad). The client alone cannot be trusted to claim
// them once, since a failure popup re-sends the claim and any client can send it again, so the
// world pays each at most once per player, or once per period, into the player's kept soul stars
// ("slSoulCount" of PlayerHoldings, the balance every other command sees):
//
//   - "snsreward" (qap_social.php): the reward of "ssSNSRewardType" (> 0, else kBadField; the
//     world map's store-page review is type 10), kSnsRewardSoulStars once per type; claimed again
//     it answers errcode kAlreadyClaimed and pays nothing;
//   - "event_bannerparticipate" (zq_event.php): the entry into the banner event of
//     "ucBannerEventType" (0 or more, else kBadField), kBannerEventSoulStars once per event; the
//     answer's "rows"[0]."ucResult" is kEntered, or kAlreadyEntered (nothing paid) when entered
//     before;
//   - "vungle_reward_receive" (vungle.php): the watched ad's "rewardRazideradeCount" (the world's
//     answer's, else kAdSoulStars) once per kAdCoolDownSeconds of the world's clock;
//     "vungle_reward_receive_left_seconds" tells the seconds until the next; claimed sooner it
//     answers errcode kAlreadyClaimed and pays nothing;
//   - "buy_avatar_present" (qap_shop.php): the world map's present box, its gift the world's
//     answer, once per kPresentCoolDownSeconds of the world's clock; a paid claim's
//     "dtCanGetPresent" is the world's time then; claimed sooner it answers errcode
//     kAlreadyClaimed.
//
// Each answer is the world's answer of the command with these fields over it. Every command
// passes the identity check with the session's key (withKey). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct RewardCodes {
    // The reward was claimed already (in its period).
    static constexpr int kAlreadyClaimed = 11041;
    // The banner event's results ("ucResult").
    static constexpr int kEntered = 1;
    static constexpr int kAlreadyEntered = 101;
    static constexpr int kSnsRewardSoulStars = 5;
    static constexpr int kBannerEventSoulStars = 3;
    static constexpr int kAdSoulStars = 1;
    static constexpr int kAdCoolDownSeconds = 3600;
    static constexpr int kPresentCoolDownSeconds = 7200;
};

void installRewardScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
