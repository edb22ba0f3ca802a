#pragma once
// The table of main-menu screens ("middle dialogs"): the "name" of a middle layout's
// ROOT/DefaultDialog gives the screen number, the screen's class, whether it sits on the bottom
// bar, and the creator that builds it. The layout manager's middle factory looks screens up here;
// the screen numbers also choose the bottom bar's tab mark. Names match exactly, letter case
// included. Read-only after construction, so any thread may read it.
//
// A screen without a class of its own is made by the generic placeholder
// (MiddleDialogPlaceholder); a screen class is made by the creator of its row in
// MiddleDialogRegistry.cpp.

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "manager/MiddleDialogArgs.h"

class DefaultDialog;
struct MiddleDialogEntry;

// Builds the screen of an entry: a DefaultDialog that is also a ZQAbsMiddleDialog, which has taken
// over the document. Returns it with one reference held by the caller, or null when it cannot be
// built (the document then goes with the arguments).
using MiddleDialogCreator = DefaultDialog* (*)(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

struct MiddleDialogEntry {
    const char* layoutName;
    int number;
    const char* className;
    bool bottomAligned;
    MiddleDialogCreator create;
};

// The bottom bar's tab of a screen, by its number's range: campaign 4 to 24, team 26 to 58, shop
// 60 to 72, guild 106 to 144, social 74 to 82, other 84 to 89; any other number has no tab. The
// order is the order of the bar's tab marks.
enum class MiddleDialogTab { None, Campaign, Team, Shop, Guild, Social, Other };

class MiddleDialogRegistry {
 public:
    static const MiddleDialogRegistry& instance();

    static MiddleDialogTab tabOf(int number);

    // The entry of a layout name or screen number; null when there is none.
    const MiddleDialogEntry* findByName(std::string_view name) const;
    const MiddleDialogEntry* findByNumber(int number) const;
    // The screen number of a layout name; 0 for a null, empty or unknown name.
    int numberForName(const char* name) const;

    // The entries in screen-number order.
    std::size_t size() const;
    const MiddleDialogEntry& at(std::size_t index) const;

    // Builds the entry's screen through its creator (see MiddleDialogCreator).
    DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) const;

    MiddleDialogRegistry(const MiddleDialogRegistry&) = delete;
    MiddleDialogRegistry& operator=(const MiddleDialogRegistry&) = delete;

 private:
    MiddleDialogRegistry();

    std::unordered_map<std::string_view, const MiddleDialogEntry*> byName_;
    std::unordered_map<int, const MiddleDialogEntry*> byNumber_;
};
