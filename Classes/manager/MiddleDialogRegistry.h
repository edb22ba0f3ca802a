#pragma once
// The table of main-menu screens ("middle dialogs"): the "name" of a middle layout's
// ROOT/DefaultDialog gives the screen number, the screen's class and whether it sits on the bottom
// bar. The layout manager's middle factory looks screens up here; the screen numbers also choose
// the bottom bar's tab mark. Names match exactly, letter case included.
//
// The table is data; the game installs the creator of each screen class it has built (one call a
// screen, in game/zq/ScreenList.cpp, at start). A screen that is not installed is made by the
// generic placeholder (MiddleDialogPlaceholder), whose trace says so. GL thread only.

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

// A creator's last step: the new screen initialised and handed over with its one reference, or null
// (the screen released) when it cannot be initialised or there is none.
DefaultDialog* handOverMiddleDialog(DefaultDialog* screen);

struct MiddleDialogEntry {
    const char* layoutName;
    int number;
    const char* className;
    bool bottomAligned;
};

// The bottom bar's tab of a screen, by its number's range: campaign 4 to 24, team 26 to 58, shop
// 60 to 72, guild 106 to 144, social 74 to 82, other 84 to 89; any other number has no tab. The
// order is the order of the bar's tab marks.
enum class MiddleDialogTab { None, Campaign, Team, Shop, Guild, Social, Other };

class MiddleDialogRegistry {
 public:
    static MiddleDialogRegistry& instance();

    static MiddleDialogTab tabOf(int number);

    // The entry of a layout name or screen number; null when there is none.
    const MiddleDialogEntry* findByName(std::string_view name) const;
    const MiddleDialogEntry* findByNumber(int number) const;
    // The screen number of a layout name; 0 for a null, empty or unknown name.
    int numberForName(const char* name) const;

    // The entries in screen-number order.
    std::size_t size() const;
    const MiddleDialogEntry& at(std::size_t index) const;

    // Installs the creator of a screen class (every row of that class); null puts the placeholder
    // back. False when no row names the class.
    [[nodiscard]] bool install(std::string_view className, MiddleDialogCreator create);
    // The creator an entry's screen is built by: the installed one, else the placeholder's.
    MiddleDialogCreator creatorOf(const MiddleDialogEntry& entry) const;
    bool isInstalled(const MiddleDialogEntry& entry) const;

    // Builds the entry's screen through its creator (see MiddleDialogCreator).
    DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) const;

    MiddleDialogRegistry(const MiddleDialogRegistry&) = delete;
    MiddleDialogRegistry& operator=(const MiddleDialogRegistry&) = delete;

 private:
    MiddleDialogRegistry();

    std::unordered_map<std::string_view, const MiddleDialogEntry*> byName_;
    std::unordered_map<int, const MiddleDialogEntry*> byNumber_;
    std::unordered_map<int, MiddleDialogCreator> installed_;
};
