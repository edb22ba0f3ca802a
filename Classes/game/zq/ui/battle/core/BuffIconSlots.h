#pragma once
// The buff icon slots of the battle: ten parallel entries (slot 0 is never handed out, slots 1
// to 9 are icon tags) with an expiry code and an icon record each, and the three icon lists the
// skill engine fills for the layer (tags to remove, tags about to run out, tags to refresh after
// deaths by skill).
//
// Expiry code: 0 free; 1 no expiry; 2 "Always"; otherwise its low 10 bits are s + 2 for an icon
// that goes when the stage index passes s (never for s = 0), and its bits 10 and up a turn t at
// which it goes.
//
// Engine-free plain state; the layer draws the bar from it. GL thread only.

#include <array>
#include <vector>

#include <json/value.h>

// One slot's record: side (1 team, 2 enemy, 0 free), value (skill id), owner slot, a spare int,
// retention kind and retention amount (or turns left).
struct _ST_ICON_INFO {
    int side = 0;
    int value = 0;
    int owner = 0;
    int spare = 0;
    int retentionKind = 0;
    int retentionAmount = 0;
};

// One icon of the bar as it is drawn again: its slot (the icon tag), its picture number, and
// whether it is in its last turn (it blinks).
struct BuffIconPlacement {
    int tag = 0;
    int icon = 0;
    bool runningOut = false;
};

class BuffIconSlots {
 public:
    static constexpr int kSlots = 10;

    // All slots free, lists empty.
    void InitIconTag();

    // A slot for a new icon at the given stage index and battle turn; 0 when none is free, and
    // for "Always"/"Stage" when a slot already shows the same side, value and owner.
    int MakeBuffIconTag(int kind, int amount, bool enemySide, int value, int owner, int stage, int turn);
    // Rewrites a slot (1 to 9; others are ignored) when the icons are rebuilt.
    void SetBuffIconTag(int slot, int kind, int turnsLeft, bool enemySide, int value, int owner, int turn,
                        int stage);
    void RemoveIconTag(int slot);
    // The slots whose icon goes now for one side (enemy after the enemies' step, team after the
    // turn update): a "Stage" code of a stage s above 0 and below the stage index, or a turn code
    // the battle turn has reached. The slots stay taken.
    std::vector<int> UpdateIcon(bool enemySide, int stage, int turn) const;

    // The taken slots as a running snapshot keeps them: a list of [slot, code, side, value, owner,
    // spare, retention kind, retention amount]; the icon lists are not kept.
    Json::Value save() const;
    // Takes saved slots back, every other slot free: false, nothing changed, when value is no such
    // list (a slot outside 1 to 9, a code below 0 or a value that is no integer).
    bool restore(const Json::Value& value);

    int code(int slot) const;
    const _ST_ICON_INFO* record(int slot) const;

    std::vector<int> removeList;
    std::vector<int> runOutList;
    std::vector<int> refreshList;

 private:
    std::array<int, kSlots> codes_{};
    std::array<_ST_ICON_INFO, kSlots> records_{};
};
