// The menu gates of the player's progress: each gate opens with the game data's own gate, and a
// locked one answers with "strMenuLock" naming the zone and the map that open it, in the standard
// popup whose button closes it.

#include <string>

#include "KitFixture.h"
#include "common/PopupTraceLines.h"
#include "game/zq/data/ZQGuideData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/FeatureGate.h"

namespace start_test {
namespace {

using screenkit::FeatureGate;

class FeatureGateTest : public KitTest {
 protected:
    void SetUp() override {
        KitTest::SetUp();
        // The first %s takes the zone's name and the second the map's, the same order in which the
        // expected text below is put together.
        useStrings("<String name=\"strMenuLock\" value=\"Clear [%s] [%s] first\"/>");
    }
};

TEST_F(FeatureGateTest, EachGateIsTheGameDatasOwnAndNamesTheMapThatOpensIt) {
    struct Case {
        FeatureGate gate;
        int map;
        // A pointer to the game data's own check, so that each row of the table can name the one
        // its gate must agree with.
        bool (ZQGuideData::*own)() const;
    };
    const Case cases[] = {
        {FeatureGate::TeamChange, 8, &ZQGuideData::enableTeamChange},
        {FeatureGate::CardCombine, 9, &ZQGuideData::enableCardCombine},
        {FeatureGate::CardEvolution, 10, &ZQGuideData::enableCardEvolution},
        {FeatureGate::HistoryLibrary, 120, &ZQGuideData::enableHistoryLibrary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        EXPECT_EQ(screenkit::gateMap(c.gate), c.map);
        // Compared with the game data's answer instead of a fixed true or false, so the case holds
        // on either side of the gate.
        EXPECT_EQ(screenkit::gateOpen(&game(), c.gate), (game().getZQGuideData()->*c.own)());
        EXPECT_TRUE(screenkit::gateOpen(nullptr, c.gate)) << "without game data nothing is locked";
        const ZQMapInfoData& maps = *game().getZQMapInfoData();
        // The map's row gives its name and the number of its zone; that number then gives the
        // zone's name.
        const _ST_BATTLEMAP_INFO& map = maps.getBattleMapInfobyKey(c.map);
        EXPECT_EQ(screenkit::lockedText(game(), c.gate),
                  "Clear [" + maps.getBattleZoneInfobyKey(map.zoneNumber).name + "] [" + map.name + "] first");
    }
}

TEST_F(FeatureGateTest, LockedAnswerOpensTheStandardPopupAndItsButtonClosesIt) {
    // The count before the call marks where its events begin. It is kept as an index because an
    // iterator may not survive the growth of the trace.
    const std::size_t from = capture_->events().size();
    screenkit::showLocked(stage_.get(), FeatureGate::CardCombine);
    const auto lines = testing_support::popupTraceLines(
        capture_->events().begin() + static_cast<std::ptrdiff_t>(from), capture_->events().end());
    // Asserted, since both lines are read by index next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "popup_opened ZQDefualtPopup.xml floor 1");
    EXPECT_EQ(lines[1], "text 300 " + screenkit::lockedText(game(), FeatureGate::CardCombine));
    pressPopup(105);
    EXPECT_EQ(popup(), nullptr);
    // The path is cut at its last "ZQ/Sound/", so a folder prefix in front of it does not matter.
    EXPECT_EQ(effects().back().substr(effects().back().rfind("ZQ/Sound/")), "ZQ/Sound/19.mp3");
}

}  // namespace
}  // namespace start_test
