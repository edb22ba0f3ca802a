/*
 * Checks the table of middle dialog screens against hand-kept expected values. One test walks the
 * rows in index order and looks each one up again by name and by number, and two more pin chosen
 * rows and the names that must not match. The last builds a screen from a parsed layout and checks
 * what it holds and traces. All of them share the one registry and no fixture resets it, so a
 * creator installed earlier and left in place would change what the last test gets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Ref.h"
#include "engine/Trace.h"
#include "manager/MiddleDialogPlaceholder.h"
#include "manager/MiddleDialogRegistry.h"
#include "uicontrol/BaseDialog.h"

namespace {

MiddleDialogRegistry& registry() {
    return MiddleDialogRegistry::instance();
}

TEST(MiddleDialogRegistry, HoldsEveryScreenOnceWithTheUnassignedNumbersLeftOut) {
    // This total, the count of bottom-aligned rows and the list of gaps are kept by hand, so
    // adding or removing a screen means updating them together.
    ASSERT_EQ(registry().size(), 139u);
    std::set<std::string> names;
    std::set<int> numbers;
    // Starting from 0 forces the first number above 0, which leaves 0 free as the answer for an
    // unknown name.
    int previous = 0;
    int bottomAligned = 0;
    for (std::size_t i = 0; i < registry().size(); ++i) {
        const MiddleDialogEntry& entry = registry().at(i);
        EXPECT_TRUE(names.insert(entry.layoutName).second) << entry.layoutName;
        EXPECT_TRUE(numbers.insert(entry.number).second) << entry.number;
        EXPECT_GT(entry.number, previous) << "entries are in number order";
        previous = entry.number;
        EXPECT_NE(registry().creatorOf(entry), nullptr) << entry.layoutName;
        // Comparing addresses proves that both lookups return the table's own row, not an equal
        // copy.
        EXPECT_EQ(registry().findByName(entry.layoutName), &entry);
        EXPECT_EQ(registry().findByNumber(entry.number), &entry);
        if (entry.bottomAligned) ++bottomAligned;
    }
    EXPECT_EQ(bottomAligned, 56);
    // Numbers are not indexes: with 25 left out, number 26 sits at index 24.
    for (int unassigned : {25, 59, 73, 83, 90, 103, 145}) {
        EXPECT_EQ(numbers.count(unassigned), 0u) << unassigned;
        EXPECT_EQ(registry().findByNumber(unassigned), nullptr);
    }
    // The set is sorted, so its ends are the lowest and highest numbers; 1 to 146 less the seven
    // gaps gives the 139 rows.
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 146);
}

TEST(MiddleDialogRegistry, NamesMapToTheirNumbersClassesAndAlignment) {
    struct Case {
        const char* name;
        int number;
        const char* className;
        bool bottomAligned;
    };
    // The rows whose numbers do not follow the names' order, and a row of each subsystem.
    const Case cases[] = {
        {"MAIN", 1, "ZQMainMiddleDialog", false},
        {"BATTLE_FIELD", 8, "ZQBattleFieldMiddleDialog", true},
        {"BATTLE_START", 15, "ZQBattleStartMiddleDialog", false},
        {"BATTLE_RESULT", 16, "ZQBattleResultMiddleDialog", false},
        {"TEAM_HISTORYLIBRARYCHECKING", 44, "ZQTeamHistoryLibraryCheckingMiddleDialog", false},
        {"TEAM_TABLESECRETPLANCARD", 45, "ZQTeamTableSecretPlanCardMiddleDialog", false},
        {"TEAM_ACHIEVEMENT", 46, "ZQTeamAchievementDialog", true},
        {"SHOP_EXPANTIONSLOT", 63, "ZQShopExpansionSlotMiddleDialog", true},
        {"COMMON_FRIENDINFO", 82, "ZQFriendInfoMiddleDialog", false},
        {"ETC_NOTICE", 87, "ZQETCNoticeMiddleDialog", false},
        {"ETC_OPTION", 88, "ZQETCOptionMiddleDialog", false},
        {"ETC_MEMBERCENTER", 89, "ZQETCMembercenterMiddleDialog", false},
        {"PVP_MAIN", 91, "ZQPVPMainMiddleDialog", false},
        {"ETC_TREASURERESULT", 102, "ZQETCTreasureResultMiddleDialog", false},
        {"TUTORIAL_SELECTAVATAR", 104, "ZQTutorialSelelctAvatarMiddleDialog", false},
        {"GUILD_MENU_RANK_LASTWEEK_LIST", 136, "ZQGuildMenuRankLastWeekListMiddleDialog", true},
        {"GUILD_MENU_RANK", 137, "ZQGuildMenuRankMiddleDialog", false},
        {"GUILD_MENU_MANAGE_SELELCTPOSITION", 143, "ZQGuildMenuManageSelectPositionMiddleDialog", true},
        {"COMMON_BOAST", 146, "ZQBoastMiddleDialog", true},
    };
    for (const Case& c : cases) {
        const MiddleDialogEntry* entry = registry().findByName(c.name);
        // Stops the whole test at a missing row, because the checks below dereference the entry.
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->number, c.number) << c.name;
        EXPECT_STREQ(entry->className, c.className) << c.name;
        EXPECT_EQ(entry->bottomAligned, c.bottomAligned) << c.name;
        EXPECT_EQ(registry().numberForName(c.name), c.number) << c.name;
    }
}

TEST(MiddleDialogRegistry, AbsentEmptyUnknownAndMiscasedNamesGiveZero) {
    // The cast gives the list one element type, which a bare nullptr would prevent. The last name
    // is the correct spelling, yet it must fail because the table's row 143 spells it SELELCT.
    for (const char* name : {static_cast<const char*>(nullptr), "", "main", "Main", "MAIN ", " MAIN",
                             "BATTLE", "GUILD_MENU_MANAGE_SELECTPOSITION"}) {
        EXPECT_EQ(registry().numberForName(name), 0) << (name ? name : "(null)");
    }
    EXPECT_EQ(registry().findByName("battle_start"), nullptr);
}

TEST(MiddleDialogRegistry, PlaceholderTakesOverTheDocumentAndStandsForItsScreen) {
    const MiddleDialogEntry* entry = registry().findByName("SHOP_GAMBLE");
    ASSERT_NE(entry, nullptr);

    MiddleDialogArgs args;
    args.document = std::make_unique<TiXmlDocument>();
    args.document->Parse("<ROOT><DefaultDialog name=\"SHOP_GAMBLE\"/></ROOT>");
    args.element = args.document->RootElement()->FirstChildElement("DefaultDialog");
    // Taken before the move, since args gives up the document when the screen is created.
    const TiXmlDocument* document = args.document.get();

    // Must exist before the create call to catch the event traced during it.
    engine::trace::Capture capture;
    DefaultDialog* node = registry().create(*entry, std::move(args));
    ASSERT_NE(node, nullptr);
    // Takes over the reference that create returned without adding one, so the count below stays
    // 1.
    auto screen = engine::RefPtr<DefaultDialog>::adopt(node);
    auto* placeholder = dynamic_cast<MiddleDialogPlaceholder*>(node);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->layoutName(), "SHOP_GAMBLE");
    EXPECT_EQ(placeholder->screenNumber(), 67);
    EXPECT_EQ(placeholder->screenClassName(), "ZQShopGambleMiddleDialog");
    // The same address shows that the document was handed over, not copied.
    EXPECT_EQ(placeholder->getDocument(), document);
    EXPECT_EQ(node->referenceCount(), 1u);

    placeholder->updateData("7");
    EXPECT_EQ(placeholder->parameter(), "7");

    const auto created = capture.named("middle_placeholder_created");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].text("name"), "SHOP_GAMBLE");
    EXPECT_EQ(created[0].integer("number"), 67);
    // Releasing the screen frees the document with it (checked by the leak sanitizer).
}

}  // namespace
