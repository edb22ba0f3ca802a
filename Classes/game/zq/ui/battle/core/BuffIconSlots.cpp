/*
 * Hands out icon slots and packs each icon's expiry into one integer, with a stage part in the low
 * 10 bits and a turn above them. Making or rewriting a slot sets its code and record together, and
 * UpdateIcon later compares the codes with the current stage and turn. It only reports expired
 * slots, so the caller has to free them with RemoveIconTag. Saving and restoring carry codes and
 * records, while the three lists are left alone.
 */
#include "game/zq/ui/battle/core/BuffIconSlots.h"

#include "game/zq/data/SkillNameTables.h"

namespace {

bool tagSlot(int slot) {
    return slot >= 1 && slot < BuffIconSlots::kSlots;
}

// Turn codes are kept in 32 bits: the turn is taken in its low 24 bits, the sum with a count
// stays far below the shift's overflow.
int turnCode(long long turn, long long amount) {
    // Turn 5 with amount 3 gives 8, stored as 8 * 1024 = 8192.
    const long long t = (turn & 0xFFFFFF) + amount;
    if (t <= 0) return 0;
    // The largest turn that fits: shifted up it is 2147482624, which leaves just enough room in an
    // int for a low part of up to 1023.
    if (t >= (1LL << 21)) return static_cast<int>(((1LL << 21) - 1) * 1024);
    return static_cast<int>(t * 1024);
}

}  // namespace

void BuffIconSlots::InitIconTag() {
    codes_.fill(0);
    records_.fill(_ST_ICON_INFO{});
    removeList.clear();
    runOutList.clear();
    refreshList.clear();
}

int BuffIconSlots::MakeBuffIconTag(int kind, int amount, bool enemySide, int value, int owner, int stage, int turn) {
    const int side = enemySide ? 2 : 1;
    // Only these two kinds refuse a duplicate; an icon of another kind may take a second slot for
    // the same skill and owner.
    if (kind == skill_code::kRetentionAlways || kind == skill_code::kRetentionStage) {
        for (int slot = 1; slot < kSlots; ++slot) {
            const _ST_ICON_INFO& r = records_[slot];
            if (codes_[slot] != 0 && r.side == side && r.value == value && r.owner == owner) return 0;
        }
    }
    int slot = 1;
    while (slot < kSlots && codes_[slot] != 0) ++slot;
    if (slot == kSlots) return 0;
    int c = 1;
    if (kind == skill_code::kRetentionAlways) {
        c = 2;
    } else if (kind == skill_code::kRetentionStage) {
        // At stage 2 and turn 5 with amount 3 the code is 4 + 8192 = 8196, so the icon goes once
        // the stage index is above 2 or the turn reaches 8. Amount 0 keeps the stage limit alone,
        // and a negative amount drops both limits.
        c = stage + 2;
        if (amount > 0) c += turnCode(turn, amount);
        else if (amount < 0) c = 1;
    } else if (kind >= 1) {
        c = turnCode(turn, amount);
        // Code 0 would mark the slot free, so a turn sum of 0 or less becomes 1, no expiry.
        if (c == 0) c = 1;
    }
    codes_[slot] = c;
    records_[slot] = _ST_ICON_INFO{side, value, owner, 0, kind, amount};
    return slot;
}

void BuffIconSlots::SetBuffIconTag(int slot, int kind, int turnsLeft, bool enemySide, int value, int owner, int turn,
                                   int stage) {
    // From here the code is built by the same rules as for a new icon, but the slot is overwritten
    // without looking for a free one or a duplicate.
    if (!tagSlot(slot)) return;
    int c;
    if (kind == skill_code::kRetentionAlways) {
        c = 2;
    } else {
        const int counted = turnCode(turn, turnsLeft);
        if (kind == skill_code::kRetentionStage) {
            c = turnsLeft > 0 ? counted + stage + 2 : turnsLeft != 0 ? 1 : stage + 2;
        } else if (kind < 1) {
            c = 1;
        } else {
            c = counted == 0 ? 1 : counted;
        }
    }
    codes_[slot] = c;
    records_[slot] = _ST_ICON_INFO{enemySide ? 2 : 1, value, owner, 0, kind, turnsLeft};
}

void BuffIconSlots::RemoveIconTag(int slot) {
    if (!tagSlot(slot)) return;
    codes_[slot] = 0;
    records_[slot] = _ST_ICON_INFO{};
}

std::vector<int> BuffIconSlots::UpdateIcon(bool enemySide, int stage, int turn) const {
    std::vector<int> gone;
    const int side = enemySide ? 2 : 1;
    for (int slot = 1; slot < kSlots; ++slot) {
        const int c = codes_[slot];
        // Codes 0 and 1 have nothing to expire.
        if (c <= 1 || records_[slot].side != side) continue;
        const int low = c & 1023;
        // Stage 0 is stored as 2, the same low part as "Always", which is why it must be left out
        // here. An icon past both limits is still listed once.
        if (low > 1 && low - 2 != 0 && low - 2 < stage) {
            gone.push_back(slot);
        } else if (c >= 1024 && turn >= c / 1024) {
            gone.push_back(slot);
        }
    }
    return gone;
}

int BuffIconSlots::code(int slot) const {
    return slot >= 0 && slot < kSlots ? codes_[slot] : 0;
}

// A free slot within range answers an empty record with side 0, not null. The pointer looks into
// the live array, so later changes to the slot show through it.
const _ST_ICON_INFO* BuffIconSlots::record(int slot) const {
    return slot >= 0 && slot < kSlots ? &records_[slot] : nullptr;
}

Json::Value BuffIconSlots::save() const {
    Json::Value slots(Json::arrayValue);
    for (int slot = 1; slot < kSlots; ++slot) {
        if (codes_[slot] == 0) continue;
        const _ST_ICON_INFO& r = records_[slot];
        Json::Value entry(Json::arrayValue);
        for (int value : {slot, codes_[slot], r.side, r.value, r.owner, r.spare, r.retentionKind, r.retentionAmount})
            entry.append(value);
        slots.append(entry);
    }
    return slots;
}

bool BuffIconSlots::restore(const Json::Value& value) {
    if (!value.isArray() || value.size() >= kSlots) return false;
    // Everything is read into local arrays first, so a bad entry halfway through leaves the
    // current slots untouched.
    std::array<int, kSlots> codes{};
    std::array<_ST_ICON_INFO, kSlots> records{};
    for (const Json::Value& entry : value) {
        if (!entry.isArray() || entry.size() != 8) return false;
        int v[8];
        for (Json::ArrayIndex i = 0; i < 8; ++i) {
            if (!entry[i].isInt()) return false;
            v[i] = entry[i].asInt();
        }
        // A code of 0 is refused because the slot would count as free, and so is a slot listed
        // twice.
        if (!tagSlot(v[0]) || v[1] <= 0 || codes[v[0]] != 0) return false;
        codes[v[0]] = v[1];
        records[v[0]] = _ST_ICON_INFO{v[2], v[3], v[4], v[5], v[6], v[7]};
    }
    codes_ = codes;
    records_ = records;
    return true;
}
