#pragma once
// What the reinforcement choice shows, as plain functions over a friend-list reply: the entries in
// display order (friends whose card is free, recommended players, made-up system friends topping
// the recommended up to three, then friends whose card is in use), the list's rows with its page
// rows, which entry a row shows, and the friend points an entry would earn. The screen
// (ZQBattleSelectReinforcementMiddleDialog) draws and sends; nothing here touches the engine.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/SocialRecords.h"

class ReinforcementList {
 public:
    // Friends a page shows; a page is asked for with one more, which tells that a next page exists.
    static constexpr int kPageSize = 50;
    static constexpr int kAskCount = 51;
    // Recommended players plus system friends on every page.
    static constexpr int kRecommendedRows = 3;
    // Friend types.
    static constexpr int kFriend = 0;
    static constexpr int kRecommended = 1;

    // One reply read.
    struct Page {
        std::vector<_ST_FRIEND> shown;     // display order
        std::size_t friendCount = 0;       // the size of the reply's "friend" array
        bool more = false;                 // that array held more than a page
        std::optional<int> friendPoints;   // "slGetFriendPoint" when present
    };

    // What reading needs besides the reply: whether a platform user id is a platform friend who
    // plays (a friend's picture is then stored even when closed), the system friend's card drawn
    // for each missing recommended entry, and the system friends' name ("<name><n>", n from 1).
    struct Sources {
        std::function<bool(const std::string& platformId)> playsOnPlatform;
        std::function<_ST_AVATAR()> systemCard;
        std::string systemName;
    };

    // Reads the reply's "friend" and "recommend" arrays (elements that are not objects are passed
    // over; friends are read until a page is full).
    static Page read(const Json::Value& reply, const Sources& sources);

    // The list's rows: a previous-page row from the second page on, the entries, and a next-page
    // row when there are more pages.
    static int rows(int page, bool more, std::size_t entries);

    // What a row of the list is.
    struct Row {
        enum class Kind { Previous, Next, Entry, None };
        Kind kind = Kind::None;
        int entry = -1;  // for Entry: the index into the shown list
    };
    static Row rowAt(int row, int page, bool more, std::size_t entries);

    // The friend points an entry earns. None for an entry whose points are spent today or a system
    // friend (no card unique number). Publishers 0 and 1 work them out from the two cards' levels
    // (10 + half the difference, whole points); the others take the server's figure. Never below 0;
    // a recommended player or system friend earns half, in whole points.
    static int friendPoints(const _ST_FRIEND& entry, int publisher, int ownLeaderLevel, int entryLevel,
                            int serverPoints);
};
