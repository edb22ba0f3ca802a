/*
 * Turns a friend-list reply into one flat display list, then answers questions about that list by
 * row number. read builds the entries in a fixed order, and rows and rowAt lay the page rows
 * around them without seeing the entries themselves. Both must therefore be given the same page,
 * more flag and entry count, or the row numbers will not match the list. friendPoints relies on
 * the friend type and point flag that read leaves on each entry.
 */
#include "game/zq/ui/campaign/ReinforcementList.h"

#include <algorithm>
#include <cmath>

#include "platform/JsonRead.h"

ReinforcementList::Page ReinforcementList::read(const Json::Value& reply, const Sources& sources) {
    Page page;
    const Json::Value& friends = JsonRead::array(reply, "friend");
    page.friendCount = friends.size();
    page.more = page.friendCount > static_cast<std::size_t>(kPageSize);

    // Friends in use wait here so that they can follow the recommended and system rows, while each
    // group keeps the reply's order.
    std::vector<_ST_FRIEND> inUse;
    for (const Json::Value& element : friends) {
        // Both groups count towards the page, so of 51 friends the last is not shown and serves
        // only to set more.
        if (page.shown.size() + inUse.size() >= static_cast<std::size_t>(kPageSize)) break;
        if (!element.isObject()) continue;
        _ST_FRIEND entry;
        const std::string platformId = JsonRead::text(element, "sl64UID");
        entry.read(element, sources.playsOnPlatform && !platformId.empty() && sources.playsOnPlatform(platformId));
        entry.friendType = kFriend;
        (entry.useFlag != 0 ? inUse : page.shown).push_back(std::move(entry));
    }
    if (JsonRead::has(reply, "slGetFriendPoint")) page.friendPoints = JsonRead::integer(reply, "slGetFriendPoint");

    int recommended = 0;
    for (const Json::Value& element : JsonRead::array(reply, "recommend")) {
        if (!element.isObject()) continue;
        _ST_FRIEND entry;
        entry.read(element, false);
        // Only friends are in use, owe no points or carry a PVP level.
        entry.useFlag = 0;
        entry.pointFlag = 0;
        entry.friendAvatarUseDate = 0;
        entry.pvpExp = 0;
        entry.friendType = kRecommended;
        page.shown.push_back(std::move(entry));
        ++recommended;
    }
    // Numbering goes on from the recommended count: with one recommended player, the system
    // friends are numbered 2 and 3. Three or more recommended players leave none to add, and those
    // beyond three are still shown.
    for (int n = recommended + 1; n <= kRecommendedRows; ++n) {
        const _ST_AVATAR card = sources.systemCard ? sources.systemCard() : _ST_AVATAR();
        _ST_FRIEND entry;
        entry.nickName = sources.systemName + std::to_string(n);
        entry.avatarXmlUnique = card.cardId;
        entry.avatarExp = card.exp;
        entry.overLevelAvatar = card.overLevel;
        entry.overLevelSkill = card.overSkill;
        entry.friendType = kRecommended;
        page.shown.push_back(std::move(entry));
    }
    for (_ST_FRIEND& entry : inUse) page.shown.push_back(std::move(entry));
    return page;
}

int ReinforcementList::rows(int page, bool more, std::size_t entries) {
    return static_cast<int>(entries) + (page > 0 ? 1 : 0) + (more ? 1 : 0);
}

ReinforcementList::Row ReinforcementList::rowAt(int row, int page, bool more, std::size_t entries) {
    Row out;
    if (row < 0 || row >= rows(page, more, entries)) return out;
    if (page > 0 && row == 0) {
        out.kind = Row::Kind::Previous;
        return out;
    }
    // On a later page with 53 entries and more to come there are 55 rows: row 0 is Previous, rows
    // 1 to 53 are entries 0 to 52, and row 54 works out as entry 53, one past the end, which marks
    // Next.
    const int entry = row - (page > 0 ? 1 : 0);
    if (more && entry == static_cast<int>(entries)) {
        out.kind = Row::Kind::Next;
        return out;
    }
    out.kind = Row::Kind::Entry;
    out.entry = entry;
    return out;
}

int ReinforcementList::friendPoints(const _ST_FRIEND& entry, int publisher, int ownLeaderLevel, int entryLevel,
                                    int serverPoints) {
    if (entry.pointFlag == 1 || entry.avatarUniqueNumber == 0) return 0;
    int points = serverPoints;
    // With an own level of 10 against 15 this gives 7.5, cut to 7, and a recommended player then
    // earns 3. Against level 40 it gives -5, which the next step raises to 0.
    if (publisher == 0 || publisher == 1)
        points = static_cast<int>(std::trunc(10.0 + (ownLeaderLevel - entryLevel) * 0.5));
    points = std::max(points, 0);
    if (entry.friendType == kRecommended) points = static_cast<int>(std::trunc(points * 0.5));
    return points;
}
