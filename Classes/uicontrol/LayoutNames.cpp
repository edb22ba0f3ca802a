/*
 * Translates the names used in layouts into the numbers the code works with, and class numbers
 * back into names. Each kind of name has its own table, built on first use and unchanged
 * afterwards, and most lookups go through one helper that answers 0 for a name it does not find.
 * The tables hold views, not copies, so the text behind each key must live as long as its table.
 */
#include "uicontrol/LayoutNames.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using NameTable = std::unordered_map<std::string_view, int>;

// The position in this array is the class number, so "BaseButton" is 1 and the order must match
// the class enumeration. Slot 0 is left empty because 0 means no class, and classTable starts at 1
// for that reason.
constexpr std::string_view kClassNames[kClassCount] = {
    "",
    "BaseButton",
    "UnitSprite",
    "UnitSequenceSprite",
    "UnitSpriteFont",
    "EFFSprite",
    "MapSprite",
    "BaseTextScrollSprite",
    "TargetingSprite",
    "BaseFoldingListSprite",
    "UnitTTF",
    "UnitSequenceTTF",
    "BaseSlideText",
    "UnitBMFont",
    "DefaultCounter",
    "BarCounter",
    "DoubleBarCounter",
    "BaseInputText",
    "BaseEditBox",
    "DefaultDialog",
    "CustomDialog",
    "Scale9GridPopupDialog",
    "BaseListView",
    "BaseTableView",
    "BaseTextTableView",
};

const NameTable& classTable() {
    static const NameTable table = [] {
        NameTable t;
        for (int kind = 1; kind < kClassCount; ++kind) t.emplace(kClassNames[kind], kind);
        return t;
    }();
    return table;
}

// The numbered tag families keep their names alive here; the table holds views into them.
const NameTable& tagTable() {
    // This list must be complete before the table below takes views into it, and must not change
    // later: growing it could move the strings and leave the keys dangling.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        auto family = [&n](const char* stem, int first, int last) {
            for (int i = first; i <= last; ++i) n.push_back(stem + std::to_string(i));
        };
        family("BUTTON_ACTION", 1, 23);
        family("SPRITE_", 1, 59);
        family("FONT_TEXT_", 1, 30);
        family("FONT_IMG_", 1, 10);
        family("FONT_INPUTTEXT_", 1, 10);
        family("COUNTER_", 1, 5);
        family("DEFAULTDLG", 1, 20);
        family("POPUPDLG", 1, 10);
        return n;
    }();
    static const NameTable table = [] {
        NameTable t;
        std::size_t next = 0;
        // Names are taken by a running index, not by stem, so the calls below must repeat the
        // families above in the same order and with the same counts. One differing count would
        // give every later family the wrong names.
        auto family = [&t, &next](int count, int (*value)(int)) {
            for (int i = 1; i <= count; ++i) t.emplace(names[next++], value(i));
        };
        // BUTTON_ACTION1 to BUTTON_ACTION23 become 105 to 127, which fits between BUTTON_CLOSE
        // (104) and BUTTON_HELP (128) in the fixed list.
        family(23, [](int n) { return 104 + n; });
        family(59, [](int n) { return 199 + n; });
        family(30, [](int n) { return 299 + n; });
        family(10, [](int n) { return 329 + n; });
        family(10, [](int n) { return 339 + n; });
        family(5, [](int n) { return 399 + n; });
        // Dialogs are spaced a thousand apart: DEFAULTDLG1 is 1000 and DEFAULTDLG20 is 20000, and
        // the next family carries on with POPUPDLG1 at 21000.
        family(20, [](int n) { return n * 1000; });
        family(10, [](int n) { return (20 + n) * 1000; });
        const std::pair<std::string_view, int> fixed[] = {
            {"BUTTON_OK", 100},
            {"BUTTON_CANCEL", 101},
            {"BUTTON_YES", 102},
            {"BUTTON_NO", 103},
            {"BUTTON_CLOSE", 104},
            {"BUTTON_HELP", 128},
            {"ZQCardInfo_front", 290},
            {"ZQCardInfo_back", 291},
            {"ZQCardInfo_Slide1", 292},
            {"ZQCardInfo_Slide2", 293},
            {"SPRITE_CHOICE", 294},
            {"BASELISTVIEW1", 40000},
            {"BASELISTVIEW2", 41000},
            {"LISTITEMDLG", 45000},
            {"LISTITEMDLG2", 46000},
            {"REMOTEDLG", 47000},
            {"FONT_INPUTTEXT_CHAT", 47900},
            {"CHATDLG", 48000},
            {"DEFAULTDLG_ROOT", 50000},
            {"DEFAULTDLG_TOP", 51000},
            {"DEFAULTDLG_MIDDLE", 52000},
            {"DEFAULTDLG_BOTTOM", 53000},
            {"DEFAULTDLG_BG", 54000},
            {"CARDPOPUPDLG1", 55000},
            {"FRONTCARD", 56000},
            {"BACKCARD", 56001},
            {"SECRETPLANCARD", 56002},
            {"TREASURECARD", 56003},
            {"MATERIALCARD", 56004},
        };
        // A name that is already present keeps its first number, since emplace does not overwrite.
        for (const auto& [name, value] : fixed) t.emplace(name, value);
        return t;
    }();
    return table;
}

// Floors are 20 apart, while a popup group counts down by one from its background: infopopupbg is
// -248 and infopopup5 is -253. No entry may be 0, because layout::priority takes 0 to mean that
// the text is not a name and then tries to read it as an integer.
const NameTable& priorityTable() {
    static const NameTable table = {
        {"1stfloor", -148},       {"2ndfloor", -168},       {"3rdfloor", -188},       {"4thfloor", -208},
        {"5thfloor", -228},       {"infopopupbg", -248},    {"infopopup1", -249},     {"infopopup2", -250},
        {"infopopup3", -251},     {"infopopup4", -252},     {"infopopup5", -253},     {"chatpopupbg", -268},
        {"chatpopup1", -269},     {"chatpopup2", -270},     {"chatpopup3", -271},     {"chatpopup4", -272},
        {"chatpopup5", -273},     {"infosubpopupbg", -288}, {"infosubpopup1", -289},  {"infosubpopup2", -290},
        {"infosubpopup3", -291},  {"infosubpopup4", -292},  {"infosubpopup5", -293},  {"popuplayer", -328},
    };
    return table;
}

// Matching is exact, including case. Null, empty and unknown names all give 0, so a table that
// uses 0 as a real value needs its own test for presence.
int lookUp(const NameTable& table, const char* name) {
    if (!name || !*name) return 0;
    auto it = table.find(std::string_view(name));
    return it == table.end() ? 0 : it->second;
}

}  // namespace

int String2ClassEnum(const char* name) {
    return lookUp(classTable(), name);
}

int String2DLGTAGEnum(const char* name) {
    return lookUp(tagTable(), name);
}

int String2PRIORITYTAGEnum(const char* name) {
    return lookUp(priorityTable(), name);
}

int String2CellTypeEnum(const char* name) {
    static const NameTable table = {{"one", kCellOne}, {"many", kCellMany}, {"overlay", kCellOverlay}};
    return lookUp(table, name);
}

int String2ChoiceModeEnum(const char* name) {
    static const NameTable table = {{"single", kChoiceSingle}, {"multiple", kChoiceMultiple}};
    return lookUp(table, name);
}

// The separate count test is needed because lookUp answers 0 both for "left" and for a missing
// name. Null is tested first, since a string view cannot be made from it.
int String2AlligmentEnum(const char* name) {
    static const NameTable table = {
        {"left", kAlignLeft}, {"right", kAlignRight}, {"center", kAlignCenter}, {"top", kAlignTop}, {"bottom", kAlignBottom}};
    // Unknown names are centred, not 0 (which is "left").
    return name && table.count(name) ? lookUp(table, name) : kAlignCenter;
}

// Class 0 and numbers outside the array give an empty view; other results point at string literals
// and stay valid for the whole run.
std::string_view ClassEnum2String(int kind) {
    return kind > 0 && kind < kClassCount ? kClassNames[kind] : std::string_view();
}

int DLGTAGNameCount() {
    return static_cast<int>(tagTable().size());
}

int PRIORITYTAGNameCount() {
    return static_cast<int>(priorityTable().size());
}
