#pragma once
// The rules of treasure-card making, apart from any screen: the treasure records and per-card
// making states of a "syncdata" answer, the opening windows and the open state they give, the
// countdown text and the choice of the five material cards a making uses. Plain values; safe on
// any thread.
//
// Making seconds, shield counts and making flags are read whole into 32 bits: a making of 40000 s
// stays 40000 s (a 16-bit field would turn it negative and the card idle).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/OtherCardRecords.h"
#include "game/zq/data/ProfileRecords.h"
#include "game/zq/data/AvatarRecord.h"

namespace treasuremaking {

// Open states of a treasure card.
constexpr int kClosed = 0;       // outside its opening window
constexpr int kOpen = 1;         // open, and a making started now ends inside the window
constexpr int kTooLittleTime = 2;  // open, but the window ends before a making could end
constexpr int kLevelLocked = 3;  // the player's PVP level is below the card's

// One enabled opening window ("aTreasureOpenInfo").
struct OpenWindow {
    std::int32_t treasureId = 0;
    std::int64_t start = 0;  // server time
    std::int64_t end = 0;    // server time
    // The window repeats every this many seconds after its first end; 0: it does not repeat.
    std::int64_t repeatSeconds = 0;
};

// The treasure records of "xml_TreasureInfo", in reply order; non-objects skipped and a second
// record of an id dropped (the first one stands).
std::vector<_ST_TREASURECARD_INFO> readTreasureInfos(const Json::Value& reply);

// The enabled entries ("ucEnable" above 0) of "aTreasureOpenInfo", in reply order.
std::vector<OpenWindow> readOpenWindows(const Json::Value& reply);

// The server time of the player's last completion of each card ("aLastestTreasureCompleteTime":
// "slTreasureXmlUnique", "dtLastestMadeTime"); entries whose time does not read are left out.
std::map<std::int32_t, std::int64_t> readLastCompletions(const Json::Value& reply);

// The seconds left, at server time now, before card made last at its entry of lastCompletions can
// be made again ("NextEnableTime" minutes after that completion); 0 without a wait, without a
// completion known, or once the wait is over.
std::int64_t remakeWaitLeft(const _ST_TREASURECARD_INFO& card, const std::map<std::int32_t, std::int64_t>& lastCompletions,
                            std::int64_t now);

// The per-card making states of "treasurecard", keyed by "slTreasureXmlUnique"; each card's end
// time is deviceNow + its "Second".
std::map<std::int32_t, _ST_TREASURECARD> readTreasureStates(const Json::Value& reply, std::int64_t deviceNow);

// The open state of card `id` at server time `now` for a making of `coolTimeMinutes`: kOpen with
// no window of the id; else the first window (in list order) holding now decides, kOpen when the
// making's minutes are below the whole minutes left in that window, kTooLittleTime otherwise;
// kClosed when none holds now. A repeating window holds now in its k-th repeat (k >= 1) when
// start + kP < now < end + kP; k is worked out, not searched for.
int openState(const std::vector<OpenWindow>& windows, std::int32_t id, std::int32_t coolTimeMinutes,
              std::int64_t now);

// "%02d:%02d:%02d" of hours, minutes and seconds; 0 for a time of 0 or less.
std::string countdownText(std::int64_t seconds);

// The unique numbers of the owned material cards for each of the five materials (0 where none
// is owned); a later card of a material's id replaces an earlier one.
std::array<long long, 5> chooseMaterials(const _ST_TREASURECARD_INFO& treasure, const std::vector<_ST_AVATAR>& owned);

// The history text a card shows during the tournament event: its first "150" reads "300".
std::string eventHistory(std::string history);

// Whether collecting a card of these materials sends the analytics treasure event: its first
// material is card 6226, or its second to fifth are 6227, 6228, 6229 and 6230.
bool sendsTreasureEvent(const _ST_TREASURECARD_INFO& treasure);

// Whether a sync answer announces the tournament event ("aTreasureCompleteEventInfo" present and
// not empty).
bool eventOn(const Json::Value& reply);

// What the treasure guides look at in a row of the list, and the guide they start.
struct GuideRow {
    bool openByMap = false;
    int openState = kClosed;
    bool allMaterialsOwned = false;
    bool making = false;  // its making flag is up (being made or ready)
    bool ready = false;   // made, waiting to be collected
};
constexpr int kMakeGuide = 10011;
constexpr int kCollectGuide = 10012;
constexpr std::size_t kGuideRows = 4;
struct GuidePick {
    int row = -1;   // the row the guide is about; -1 for none
    int guide = 0;  // the guide to start; 0 for none
};
// Among the first kGuideRows rows, the first open by map, in state kOpen and with all five
// materials owned is taken: an idle one starts the making guide unless it is done, a ready one the
// collecting guide unless it is done; a card being made starts none. No such row: none.
GuidePick pickGuide(const std::vector<GuideRow>& rows, bool makeGuideDone, bool collectGuideDone);

// The shield popup's count: buying (1 to 99) or placing (1 to the shields owned).
struct ShieldCount {
    static constexpr int kBuy = 1;
    static constexpr int kPlace = 2;
    static constexpr int kMostBought = 99;

    int mode = kBuy;
    int count = 1;
    int minimum = 1;
    int maximum = kMostBought;

    static ShieldCount forMode(int mode, int owned);
    bool canLower() const { return count > minimum; }
    bool canRaise() const { return count < maximum; }
    void lower() {
        if (canLower()) --count;
    }
    void raise() {
        if (canRaise()) ++count;
    }
};

}  // namespace treasuremaking
