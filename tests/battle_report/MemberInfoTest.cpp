// A touch on a member's portrait: a tap opens the member's card information while the battle
// waits for a move, and nothing during a move window, another state, the input lock, or on an
// empty slot; a long touch is claimed and opens nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "battle_report/ReportFixture.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/core/BattleFlow.h"

namespace report_test {
namespace {

class MemberInfoTest : public ReportTest {
 protected:
    ZQBattleLayer* waiting() {
        // The battle dialog itself, with its member views.
        std::filesystem::copy(std::filesystem::path(ZQ_BINARY_DIR) / "resources" / "assets" / "ZQBattleGame.xml",
                              folder_.path() / "writable" / "ZQBattleGame.xml",
                              std::filesystem::copy_options::overwrite_existing);
        // The card information popup's layout, from the language archive, where the test's
        // string table (each text its key) puts its locale.
        const std::filesystem::path popup = folder_.path() / "writable" / "ZQ" / "Locale" / "xml";
        std::filesystem::create_directories(popup);
        std::filesystem::copy(std::filesystem::path(ZQ_SOURCE_DIR) / "resources" / "archive" / "en" / "ZQ" / "en" / "xml" /
                                  "ZQCardInfoPopup.xml",
                              popup / "ZQCardInfoPopup.xml", std::filesystem::copy_options::overwrite_existing);
        return battleWaitingForAMove();
    }
};

TEST_F(MemberInfoTest, PortraitTapOpensTheMembersCardOnlyWhileTheBattleWaitsForAMove) {
    struct Case {
        const char* what;
        int event;
        int slot;
        std::function<void(BattleFlow&)> before;
        bool claimed;
        bool opened;
    };
    const auto none = [](BattleFlow&) {};
    const Case cases[] = {
        {"a tap on a member", 1, 0, none, true, true},
        {"a long touch", 3, 0, none, true, false},
        {"a release", 2, 0, none, false, false},
        {"an empty slot", 1, 4, [](BattleFlow& f) { f.skill().GetMyTeamAttribute(4)->memberId = 0; }, false, false},
        {"no portrait of that index", 1, 5, none, false, false},
        {"input locked", 1, 0, [](BattleFlow& f) { f.setInputLock(true); }, false, false},
        {"a move window running", 1, 0, [](BattleFlow& f) { f.DragBlock(0, 0, 0, 1); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture_.emplace();
        ZQBattleLayer* layer = waiting();
        ASSERT_NE(layer, nullptr);
        c.before(*layer->flow());
        EXPECT_EQ(layer->callback_TargetAvatarInfo(c.event, c.slot, 0, 0), c.claimed);
        const auto shown = events("member_info");
        EXPECT_EQ(shown.size(), c.opened ? 1u : 0u);
        if (c.opened && !shown.empty()) {
            EXPECT_EQ(shown[0].integer("slot"), c.slot);
            EXPECT_EQ(shown[0].text("shown"), "true");
            EXPECT_EQ(shown[0].text("filled"), "true");
        }
    }
}

}  // namespace
}  // namespace report_test
