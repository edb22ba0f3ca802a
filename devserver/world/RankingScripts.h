#pragma once
// The development game server's ranking zone: each ranking map holds a board of ranked players
// (generated from the world's "get_ranklist" answer, its "board" block: the ranking maps, the
// number of ranked players, the top score and the step between ranks, the nicknames used, and
// every how many ranks one of the friends of "getfriendlist" stands), the best score each
// signed-in player reported, and each player's cool time on each map. Every map id is read as a
// 32-bit number; a map that is not a ranking map answers errcode kBadField (a score report is
// kept for any map above 0).
//
//   - "get_myrank": "toprank" the board's first three, "myrank" [the player's own row] ([null]
//     before the player has a score);
//   - "get_ranklist": "totalRank" the rows "slStartCount" on, at most "slCount" (clamped to
//     kMostRows), the player's own best ranked among them;
//   - "get_friendrank": "friendRank" the rows of the player's friends and the player, in rank
//     order;
//   - "search_friendrank": "result" [the row whose nickname is "wstrNickName"] ([null] when none
//     is);
//   - "update_score": keeps the higher of the reported and the kept best; "MyInfo"."rows"[0] its
//     best ("slScore") and rank ("slRank");
//   - "dungeon_cooltime_reset" (with the session's key): a running cool time of the map ends now
//     for the price of paid action kResetPriceAction of the world's "get_raziderade_needs" answer
//     (the price the client shows), taken from "slSoulCount": "slMapInfoID" and "ssUsedSoulStar"
//     answer it;
//     none running answers kNoCoolTime, a short balance kNotEnough, and nothing changes then;
//   - "loadmapinfo" and "getmapopeninfo": the world's answers with each ranking map open for the
//     running week (Monday 00:00 to the next, local time) and the player's running cool times in
//     "mapusedinfo". A player the world has not seen load the maps finds each ranking map cooling
//     down for its "coolingAtSignIn" seconds, as if it had just been played.
//
// A row: "slPlayerUniqueNumber", "wstrNickName", "slLeaderAvatarXmlUnique", "slScore", "slExp",
// "slRank". Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct RankingCodes {
    // The reset costs more soul stars than the player has.
    static constexpr int kNotEnough = 11017;
    // The map has no cool time running to reset.
    static constexpr int kNoCoolTime = 11032;
    // The paid action whose price is the cool-time reset.
    static constexpr int kResetPriceAction = 23;
    // The most rows one list answer carries.
    static constexpr int kMostRows = 200;
};

void installRankingScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
