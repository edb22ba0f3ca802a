/*
 * Looks up sampled names in each conversion table, then checks the size of two tables and a round
 * trip through the class names. All the lookups share one signature, so a single list of cases can
 * drive them, and all answer 0 for a miss.
 */
#include <gtest/gtest.h>

#include "uicontrol/LayoutNames.h"

namespace {

TEST(LayoutNames, EachTableMapsItsNamesAndGivesZeroForAbsentEmptyOrUnknown) {
    struct Case {
        int (*table)(const char*);
        const char* name;
        int expected;
    };
    // Many samples sit at the end of a numbered run, where a slip would shift the values:
    // `SPRITE_59` is 258, while `SPRITE_60` is no name and gives 0 instead of 259. Matching is
    // exact in case, so `button_ok`, `unitsprite` and `One` miss. A null name is a valid argument.
    const Case cases[] = {
        {String2DLGTAGEnum, "POPUPDLG9", 29000},
        {String2DLGTAGEnum, "POPUPDLG8", 28000},
        {String2DLGTAGEnum, "POPUPDLG10", 30000},
        {String2DLGTAGEnum, "DEFAULTDLG_BG", 54000},
        {String2DLGTAGEnum, "DEFAULTDLG20", 20000},
        {String2DLGTAGEnum, "BUTTON_CLOSE", 104},
        {String2DLGTAGEnum, "BUTTON_ACTION23", 127},
        {String2DLGTAGEnum, "BUTTON_HELP", 128},
        {String2DLGTAGEnum, "SPRITE_59", 258},
        {String2DLGTAGEnum, "SPRITE_CHOICE", 294},
        {String2DLGTAGEnum, "FONT_TEXT_30", 329},
        {String2DLGTAGEnum, "FONT_IMG_10", 339},
        {String2DLGTAGEnum, "FONT_INPUTTEXT_10", 349},
        {String2DLGTAGEnum, "COUNTER_5", 404},
        {String2DLGTAGEnum, "FONT_INPUTTEXT_CHAT", 47900},
        {String2DLGTAGEnum, "MATERIALCARD", 56004},
        {String2DLGTAGEnum, "SPRITE_60", 0},
        {String2DLGTAGEnum, "button_ok", 0},
        {String2DLGTAGEnum, "", 0},
        {String2DLGTAGEnum, nullptr, 0},
        {String2PRIORITYTAGEnum, "popuplayer", -328},
        {String2PRIORITYTAGEnum, "1stfloor", -148},
        {String2PRIORITYTAGEnum, "infosubpopup5", -293},
        {String2PRIORITYTAGEnum, "6thfloor", 0},
        {String2PRIORITYTAGEnum, "", 0},
        {String2ClassEnum, "UnitSprite", 2},
        {String2ClassEnum, "BaseTextTableView", 24},
        {String2ClassEnum, "ROOT", 0},
        {String2ClassEnum, "unitsprite", 0},
        {String2CellTypeEnum, "overlay", 3},
        {String2CellTypeEnum, "One", 0},
        {String2ChoiceModeEnum, "multiple", 2},
        {String2ChoiceModeEnum, nullptr, 0},
        {String2AlligmentEnum, "right", kAlignRight},
        {String2AlligmentEnum, "top", kAlignTop},
    };
    // The failure message needs its own text for the null name, which cannot be streamed as a
    // string.
    for (const Case& c : cases) EXPECT_EQ(c.table(c.name), c.expected) << (c.name ? c.name : "(null)");
}

// Adding or removing a name means changing these counts.
TEST(LayoutNames, TablesAreComplete) {
    EXPECT_EQ(DLGTAGNameCount(), 196);
    EXPECT_EQ(PRIORITYTAGNameCount(), 24);
    // Kinds start at 1 because 0 means no match. Two kinds sharing a name would fail here, since
    // the lookup can return just one of them.
    for (int kind = 1; kind < kClassCount; ++kind) {
        const std::string name(ClassEnum2String(kind));
        EXPECT_EQ(String2ClassEnum(name.c_str()), kind) << name;
    }
}

}  // namespace
