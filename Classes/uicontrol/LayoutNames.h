#pragma once
// The name tables of layout files: each maps an attribute's text to the integer the widgets use.
// Every table gives 0 for an absent (null), empty or unknown name. Lookups are exact and
// case-sensitive. Pure functions, safe on any thread.

#include <string_view>

// Element kinds: the element's name says which widget it builds.
enum E_LAYOUT_CLASS {
    kClassNone = 0,
    kClassBaseButton = 1,
    kClassUnitSprite = 2,
    kClassUnitSequenceSprite = 3,
    kClassUnitSpriteFont = 4,
    kClassEFFSprite = 5,
    kClassMapSprite = 6,
    kClassBaseTextScrollSprite = 7,
    kClassTargetingSprite = 8,
    kClassBaseFoldingListSprite = 9,
    kClassUnitTTF = 10,
    kClassUnitSequenceTTF = 11,
    kClassBaseSlideText = 12,
    kClassUnitBMFont = 13,
    kClassDefaultCounter = 14,
    kClassBarCounter = 15,
    kClassDoubleBarCounter = 16,
    kClassBaseInputText = 17,
    kClassBaseEditBox = 18,
    kClassDefaultDialog = 19,
    kClassCustomDialog = 20,
    kClassScale9GridPopupDialog = 21,
    kClassBaseListView = 22,
    kClassBaseTableView = 23,
    kClassBaseTextTableView = 24,
    kClassCount = 25,  // one past the last kind
};

// Control tags that the framework itself reads (the full set is in the table of
// String2DLGTAGEnum).
enum E_DLG_TAG {
    BUTTON_OK = 100,
    BUTTON_CLOSE = 104,
    BUTTON_ACTION1 = 105,
    SPRITE_1 = 200,
    FONT_TEXT_1 = 300,
    DEFAULTDLG1 = 1000,
    POPUPDLG1 = 21000,
    BASELISTVIEW1 = 40000,
    BASELISTVIEW2 = 41000,
    LISTITEMDLG = 45000,
    LISTITEMDLG2 = 46000,
    REMOTEDLG = 47000,
    FONT_INPUTTEXT_CHAT = 47900,
    CHATDLG = 48000,
    DEFAULTDLG_ROOT = 50000,
    DEFAULTDLG_TOP = 51000,
    DEFAULTDLG_MIDDLE = 52000,
    DEFAULTDLG_BOTTOM = 53000,
    DEFAULTDLG_BG = 54000,
    CARDPOPUPDLG1 = 55000,
};

enum E_CELL_TYPE { kCellNone = 0, kCellOne = 1, kCellMany = 2, kCellOverlay = 3 };
enum E_CHOICE_MODE { kChoiceNone = 0, kChoiceSingle = 1, kChoiceMultiple = 2 };
enum E_ALLIGMENT { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2, kAlignTop = 3, kAlignBottom = 4 };

// A null pointer counts as an absent name.
int String2ClassEnum(const char* name);
int String2DLGTAGEnum(const char* name);
int String2PRIORITYTAGEnum(const char* name);
int String2CellTypeEnum(const char* name);
int String2ChoiceModeEnum(const char* name);
// Alignment: "left", "right", "center", "top", "bottom"; every other text (absent included) is
// centre.
int String2AlligmentEnum(const char* name);

// The element name of a kind (empty for 0 or out of range); for tools and traces.
std::string_view ClassEnum2String(int kind);
// The number of control tag names and of priority names (for tools and tests).
int DLGTAGNameCount();
int PRIORITYTAGNameCount();
