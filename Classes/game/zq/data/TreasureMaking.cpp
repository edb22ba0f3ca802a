/*
 * Reads treasure cards, their opening windows, completion times and running makings from server
 * replies, and works out from them what the treasure screen can offer. The readers give plain
 * lists and maps, which remakeWaitLeft and openState combine with a time passed in by the caller.
 * pickGuide then works on rows that already hold such an opening state. The functions keep no
 * state between calls, and times are in seconds unless a name or a conversion says minutes.
 */
#include "game/zq/data/TreasureMaking.h"

#include <set>

#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"

namespace treasuremaking {

namespace {

_ST_TREASURECARD_INFO treasureOf(const Json::Value& row) {
    _ST_TREASURECARD_INFO card;
    card.id = JsonRead::integer(row, "ID");
    card.image = JsonRead::text(row, "CardImg");
    card.type = JsonRead::integer(row, "Type");
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Material" + std::to_string(i + 1);
        // Keys count from 1 and the array from 0: "Material1" fills materials[0] and "Material5"
        // fills materials[4].
        card.materials[i] = JsonRead::integer(row, name.c_str());
    }
    card.scriptId = JsonRead::integer(row, "CardScript");
    card.grade = JsonRead::integer(row, "Grade");
    card.openMap = JsonRead::integer(row, "OpenMap");
    card.openArea = JsonRead::text(row, "OpenArea");
    // A making takes at least a minute when the record names no time.
    card.coolTime = JsonRead::has(row, "CoolTime") ? JsonRead::integer(row, "CoolTime") : 1;
    card.allowPvpLevel = JsonRead::integer(row, "AllowPVPLv");
    card.nextEnableTime = JsonRead::integer(row, "NextEnableTime");
    return card;
}

}  // namespace

std::vector<_ST_TREASURECARD_INFO> readTreasureInfos(const Json::Value& reply) {
    std::vector<_ST_TREASURECARD_INFO> cards;
    std::set<std::int32_t> seen;
    for (const Json::Value& row : JsonRead::array(reply, "xml_TreasureInfo")) {
        if (!row.isObject()) continue;
        _ST_TREASURECARD_INFO card = treasureOf(row);
        // insert reports whether the id was new, so the first row with an id is kept and the
        // reply's order is preserved.
        if (seen.insert(card.id).second) cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<OpenWindow> readOpenWindows(const Json::Value& reply) {
    std::vector<OpenWindow> windows;
    for (const Json::Value& entry : JsonRead::array(reply, "aTreasureOpenInfo")) {
        if (!entry.isObject() || JsonRead::integer(entry, "ucEnable") <= 0) continue;
        OpenWindow window;
        window.treasureId = JsonRead::integer(entry, "slTreasureXmlUnique");
        window.start = Timer::convertString2time_t(JsonRead::text(entry, "dtStartDate"));
        window.end = Timer::convertString2time_t(JsonRead::text(entry, "dtEndDate"));
        // The reply gives the repeat interval in minutes; the multiplication is done in 64 bits. A
        // missing interval gives 0, which openState treats as a window that does not repeat.
        window.repeatSeconds = JsonRead::int64(entry, "slNextOpenMin") * 60;
        windows.push_back(window);
    }
    return windows;
}

std::map<std::int32_t, std::int64_t> readLastCompletions(const Json::Value& reply) {
    std::map<std::int32_t, std::int64_t> last;
    for (const Json::Value& entry : JsonRead::array(reply, "aLastestTreasureCompleteTime")) {
        if (!entry.isObject()) continue;
        const std::int64_t time = Timer::convertString2time_t(JsonRead::text(entry, "dtLastestMadeTime"));
        // Entries whose time is not positive are dropped, so they cannot replace a usable one.
        // Among usable entries for the same treasure the last one wins, even if its time is
        // earlier.
        if (time > 0) last[JsonRead::integer(entry, "slTreasureXmlUnique")] = time;
    }
    return last;
}

std::int64_t remakeWaitLeft(const _ST_TREASURECARD_INFO& card, const std::map<std::int32_t, std::int64_t>& lastCompletions,
                            std::int64_t now) {
    const auto last = lastCompletions.find(card.id);
    // The missing-entry test must come before last is dereferenced. No completion on record, or no
    // waiting time on the card, means no wait.
    if (card.nextEnableTime <= 0 || last == lastCompletions.end()) return 0;
    // With a completion at 1000, a waiting time of 10 minutes and now at 1300, 1000 + 600 - 1300
    // leaves 300 seconds. The factor is widened first so that the product is not computed in 32
    // bits.
    const std::int64_t left = last->second + std::int64_t{card.nextEnableTime} * 60 - now;
    return left > 0 ? left : 0;
}

std::map<std::int32_t, _ST_TREASURECARD> readTreasureStates(const Json::Value& reply, std::int64_t deviceNow) {
    std::map<std::int32_t, _ST_TREASURECARD> states;
    for (const Json::Value& element : JsonRead::array(reply, "treasurecard")) {
        if (!element.isObject()) continue;
        _ST_TREASURECARD state;
        state.usingShieldItemCount = JsonRead::integer(element, "ssShieldItem");
        state.coolTime = JsonRead::integer(element, "Second");
        state.onEnchant = JsonRead::integer(element, "ssCoolTimeH");
        // The reply gives seconds remaining, not a clock time. Adding them to the device's time
        // gives an end that can be compared with the same clock later, whatever the server's clock
        // shows.
        state.endTime = deviceNow + state.coolTime;
        states[JsonRead::integer(element, "slTreasureXmlUnique")] = state;
    }
    return states;
}

// Answers from the first window of this treasure that is running now; later ones are not
// consulted, even if they end later. A treasure with no windows at all counts as open, while one
// whose windows are all idle is closed.
int openState(const std::vector<OpenWindow>& windows, std::int32_t id, std::int32_t coolTimeMinutes,
              std::int64_t now) {
    bool any = false;
    for (const OpenWindow& window : windows) {
        if (window.treasureId != id) continue;
        any = true;
        std::int64_t end = 0;
        // Both ends are exclusive: at exactly start or end the window is not running.
        if (window.start < now && now < window.end) {
            end = window.end;
        } else if (window.repeatSeconds > 0 && now > window.start + window.repeatSeconds) {
            // The latest repeat k >= 1 that started before now: when it has ended, every earlier
            // one (ending earlier) has too.
            const std::int64_t k = (now - window.start - 1) / window.repeatSeconds;
            // With start 0, end 100, a repeat of 1000 and now at 2050, k is 2049 / 1000 = 2, and
            // 2050 lies between 2000 and 2100, so end becomes 2100. The 1 subtracted in k keeps
            // the start exclusive: at exactly 2000, k is still 1.
            if (k >= 1 && window.start + k * window.repeatSeconds < now && now < window.end + k * window.repeatSeconds)
                end = window.end + k * window.repeatSeconds;
        }
        if (end == 0) continue;
        // Rounds down to whole minutes: 3599 seconds leave 59. The comparison below is strict, so
        // a making of 59 minutes is then refused and one of 58 is allowed.
        const std::int64_t minutesLeft = (end - now) / 60;
        return coolTimeMinutes < minutesLeft ? kOpen : kTooLittleTime;
    }
    return any ? kClosed : kOpen;
}

GuidePick pickGuide(const std::vector<GuideRow>& rows, bool makeGuideDone, bool collectGuideDone) {
    GuidePick pick;
    // Stops at kGuideRows even when more rows are given.
    for (std::size_t i = 0; i < rows.size() && i < kGuideRows; ++i) {
        const GuideRow& row = rows[i];
        if (!row.openByMap || row.openState != kOpen || !row.allMaterialsOwned) continue;
        pick.row = static_cast<int>(i);
        if (!row.making && !makeGuideDone) pick.guide = kMakeGuide;
        // Tested after the make guide so that collecting wins when both conditions hold.
        if (row.ready && !collectGuideDone) pick.guide = kCollectGuide;
        // The first suitable row ends the search even if neither guide applies; its index is still
        // reported.
        return pick;
    }
    return pick;
}

std::string countdownText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Hours are not wrapped into days: 3725 seconds give 01:02:05 and 90061 give 25:01:01.
    return SafeFormat::format("%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                              static_cast<int>(seconds % 60));
}

// Slots follow the treasure's material order. A slot stays 0 when it needs no material or no owned
// card matches, and when several cards match, the last one in the list is taken.
std::array<long long, 5> chooseMaterials(const _ST_TREASURECARD_INFO& treasure, const std::vector<_ST_AVATAR>& owned) {
    std::array<long long, 5> chosen = {0, 0, 0, 0, 0};
    for (const _ST_AVATAR& card : owned)
        for (int i = 0; i < 5; ++i)
            if (treasure.materials[i] > 0 && treasure.materials[i] == card.cardId) chosen[i] = card.uniqueNumber;
    return chosen;
}

std::string eventHistory(std::string history) {
    const std::size_t at = history.find("150");
    // Replaces the first occurrence only: "150,150" becomes "300,150". Text without it is returned
    // unchanged.
    if (at != std::string::npos) history.replace(at, 3, "300");
    return history;
}

bool sendsTreasureEvent(const _ST_TREASURECARD_INFO& treasure) {
    const auto& m = treasure.materials;
    // The first material is enough by itself; otherwise the other four must all match, each in its
    // own position.
    return m[0] == 6226 || (m[1] == 6227 && m[2] == 6228 && m[3] == 6229 && m[4] == 6230);
}

bool eventOn(const Json::Value& reply) {
    if (!JsonRead::has(reply, "aTreasureCompleteEventInfo")) return false;
    const Json::Value& info = JsonRead::member(reply, "aTreasureCompleteEventInfo");
    // Text is handled separately: non-empty text means on. For other kinds, null and an empty
    // array or object mean off.
    if (info.isString()) return !info.asString().empty();
    return !info.isNull() && !info.empty();
}

ShieldCount ShieldCount::forMode(int mode, int owned) {
    ShieldCount shields;
    // Any mode other than kPlace is treated as buying, where the limit is kMostBought and owned
    // plays no part.
    shields.mode = mode == kPlace ? kPlace : kBuy;
    shields.maximum = shields.mode == kPlace ? owned : kMostBought;
    return shields;
}

}  // namespace treasuremaking
