// One party: slots and members out of range, the selections, the bond skill of the active team
// against a small card table, and the reset.
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"

namespace gamedata_test {
namespace {

// Checks a team object against a small card table that is packed into an archive, opened and
// parsed before each test. Cards are reduced to an id and a unique number, and id 0 stands for an
// empty place. The bond skill tests fill the team, ask for the skill and then read the list of
// matching partners, which reflects the latest skill request, so the order of those two calls
// matters. The remaining tests cover index limits and what a reset clears or copies.
_ST_AVATAR cardOf(int id, std::int64_t unique = 0) {
    _ST_AVATAR card;
    card.cardId = id;
    card.uniqueNumber = unique ? unique : id;
    return card;
}

class TeamDataTest : public GameDataTest {
 protected:
    // The order matters: the base prepares the writable folder, the archive is written there and
    // opened, and only then can the card table be read from it.
    void SetUp() override {
        GameDataTest::SetUp();
        // Leader 100 has five partners and a bond skill for each count; 110 has partners and no
        // leader skill; 120 two partners.
        const std::string rows =
            row(100, "101:102:103:104:105", "11:22:33:44:55") + row(110, "101:102", "0:0:0:0:0") +
            row(120, "101:102", "7:8:0:0:0") + row(101, "0", "0") + row(102, "0", "0") + row(103, "0", "0") +
            row(104, "0", "0") + row(105, "0", "0") + row(106, "0", "0");
        tools::ZipBuilder pack;
        pack.file("ZQ/data/AvatarInfo.xml", "<AvatarInfo><Info>" + rows + "</Info></AvatarInfo>");
        // The tutorial teams of two maps, led by 100 and by 110.
        pack.file("ZQ/data/ZQ_TutorialTeamInfo.xml",
                  "<ZQ_TutorialTeamInfo><Team ID=\"50002\" TeamSlot1=\"100\" TeamSlot2=\"101\" TeamSlot3=\"106\" "
                  "TeamSlot4=\"102\" TeamSlot5=\"101\"/><Team ID=\"50003\" TeamSlot1=\"110\" TeamSlot2=\"101\"/>"
                  "</ZQ_TutorialTeamInfo>");
        ASSERT_TRUE(pack.write((writable() / "ZQ.dat").string()));
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        cards_.initXmData();
        team_.setCardTable(&cards_);
    }
    void TearDown() override {
        // Detaches the team from the card table before the base fixture is torn down.
        team_.setCardTable(nullptr);
        GameDataTest::TearDown();
    }

    // Both lists are colon-separated. The skill for n matching partners is entry n of the skill
    // list, so with "11:22:33:44:55" two partners give 22.
    static std::string row(int id, const char* partners, const char* skills) {
        return "<Card slAvatarXmlUnique=\"" + std::to_string(id) + "\" ssAvatarLevelMax=\"10\" slAvatarLevelTable=\"1\" "
               "slSkillLeaderAvatar=\"" + partners + "\" slLeaderSkillArray=\"" + skills + "\"/>";
    }
    // Fills every place, using id 0 beyond the given ids, so no member of an earlier case stays in
    // the team.
    void team(const std::vector<int>& ids) {
        for (int i = 0; i < ZQTeamData::kTeamSize; ++i)
            team_.SetTeamMember(i, cardOf(i < static_cast<int>(ids.size()) ? ids[i] : 0), -1);
    }

    ZQcardInfoData cards_;
    ZQTeamData team_;
};

TEST_F(TeamDataTest, StoresOutOfRangeChangeNothing) {
    // The last valid slot; decks run from 0 to 2 and slots from 0 to 3. The next three stores each
    // step just outside one limit.
    team_.SetUnitCards(1, 3, cardOf(101));
    team_.SetUnitCards(1, 4, cardOf(102));
    team_.SetUnitCards(3, 0, cardOf(103));
    team_.SetUnitCards(-1, 0, cardOf(104));
    EXPECT_EQ(team_.GetUnitCards(1, 3).cardId, 101);
    EXPECT_EQ(team_.GetUnitCards(1, 4).cardId, 0);
    EXPECT_EQ(team_.GetUnitCards(3, 0).cardId, 0);
    // The whole grid is searched because a bad index could land in a neighbour: in a flat array,
    // deck 1 slot 4 is 1 * 4 + 4 = 8, which is deck 2 slot 0.
    for (int deck = 0; deck < 3; ++deck)
        for (int slot = 0; slot < 4; ++slot)
            if (deck != 1 || slot != 3) {
                EXPECT_EQ(team_.GetUnitCards(deck, slot).cardId, 0) << deck << slot;
            }

    team_.SetTeamMember(5, cardOf(105), 2);
    EXPECT_EQ(team_.GetFriendMemberFlag(), 2) << "the flag is set even when the member is not";
    for (int i = -1; i <= 5; ++i) EXPECT_EQ(team_.GetTeamMember(i).cardId, 0) << i;

    for (int n : {-1, 5, 99}) {
        team_.setCardCombineUnique(7, n);
        team_.setSoulEnchantUnique(7, n);
        EXPECT_EQ(team_.getCardCombineUnique(n), 0);
        EXPECT_EQ(team_.getSoulEnchantUnique(n), 0);
    }
    // This is 2^53 + 1, which a double would round to ...992, so the number must stay an integer
    // all the way. Index 4 is also the last valid one.
    team_.setCardCombineUnique(9007199254740993LL, 4);
    EXPECT_EQ(team_.getCardCombineUnique(4), 9007199254740993LL);
}

TEST_F(TeamDataTest, BondSkillCountsEachPartnerOnce) {
    struct Case {
        const char* name;
        std::vector<int> members;
        int skill;
        // The matching partners in the order they stand in the team, not in the order of the
        // leader's list.
        std::vector<int> partners;
    };
    // For {120, 102, 101} both members match, so the second entry of "7:8:0:0:0" gives 8. For
    // {120, 101, 101} the repeat is ignored and the first entry gives 7. A leader without a skill
    // yields an empty list even when its partners are present.
    const std::vector<Case> cases = {
        {"no leader skill", {110, 101, 102}, 0, {}},
        {"unknown leader", {999, 101}, 0, {}},
        {"no partner in the team", {100, 106, 106}, 0, {}},
        {"one partner", {100, 103}, 11, {103}},
        {"a partner twice counts once", {120, 101, 101}, 7, {101}},
        {"two partners", {120, 102, 101}, 8, {102, 101}},
        {"all five", {100, 101, 102, 103, 104}, 44, {101, 102, 103, 104}},
        {"empty members are skipped", {100, 0, 0, 105}, 11, {105}},
    };
    for (const Case& c : cases) {
        team(c.members);
        EXPECT_EQ(team_.GetMyBondSkill(), c.skill) << c.name;
        EXPECT_EQ(team_.GetBondSkillAvatars(), c.partners) << c.name;
    }
    // A leader whose five partners fill the team behind it: four members can match.
    _ST_AVATAR leader = cardOf(100);
    team({100, 105, 104, 103, 102});
    // The leader takes one of the five places, so at most four partners match and the fifth skill,
    // 55, is out of reach.
    EXPECT_EQ(team_.GetMyBondSkill(), 44);
    EXPECT_EQ(team_.GetLeaderSkillAvatar(0), leader.cardId);
    EXPECT_EQ(team_.GetLeaderSkillAvatar(9), -1);
}

TEST_F(TeamDataTest, TutorialBondSkillIsChosenByTheTutorialTeamOfTheMap) {
    ZQTutorialData tutorial;
    tutorial.initXmlData();
    // The player's own team plays no part.
    team({120, 101, 102});
    struct Case {
        int map;
        int skill;
        std::vector<int> partners;
    };
    const Case cases[] = {
        {50002, 22, {101, 102}},  // two of the leader's partners; the second 101 counts once
        {50003, 0, {}},           // a leader without a leader skill
        {50004, 0, {}},           // no tutorial team for the map
    };
    for (const Case& c : cases) {
        EXPECT_EQ(team_.GetTutorialMyBondSkill(tutorial, c.map), c.skill) << c.map;
        // After the first map has matched two partners, the others must return an empty list, so
        // each request has to clear the previous result.
        EXPECT_EQ(team_.GetBondSkillAvatars(), c.partners) << c.map;
    }
    EXPECT_EQ(team_.GetMyBondSkill(), 8) << "the active team still chooses its own";
}

TEST_F(TeamDataTest, CompositionBacksUpAndResetKeepsTheBackupDecks) {
    team_.SetUnitCards(0, 0, cardOf(101));
    team_.SetTeamMember(0, cardOf(101), 3);
    team_.setCompositionDeckIndex(2);
    team_.SetisTeamChanged(true);
    team_.initComposition();
    EXPECT_EQ(team_.getCompositionDeckIndex(), 0);
    EXPECT_FALSE(team_.GetisTeamChanged());
    EXPECT_EQ(team_.GetBackupUnitCards(0, 0).cardId, 101);

    // The live deck now differs from the backup, 102 against 101, so the later check can tell a
    // new backup from the old one.
    team_.SetUnitCards(0, 0, cardOf(102));
    team_.setCardCombineUnique(5, 1);
    team_.setIsBack(false);
    team_.setSoulEnchantSelectIndex(3);
    team_.SetReinforcementList({_ST_FRIEND()});
    team_.setCurViewPage(4);
    // The reset has to copy the decks to the backup before it empties them; in the other order the
    // backup would hold 0 instead of 102.
    team_.initTeamData();
    EXPECT_EQ(team_.GetUnitCards(0, 0).cardId, 0);
    EXPECT_EQ(team_.GetTeamMember(0).cardId, 0);
    EXPECT_EQ(team_.GetBackupUnitCards(0, 0).cardId, 102) << "the backup is the copy the reset's composition took";
    EXPECT_EQ(team_.getCardCombineUnique(1), 0);
    // Set to false above because true is the reset value; otherwise this check would pass without
    // a reset.
    EXPECT_TRUE(team_.getIsBack());
    EXPECT_EQ(team_.getSoulEnchantTargetSelect(), 0);
    EXPECT_TRUE(team_.GetReinforcementList().empty());
    EXPECT_EQ(team_.getCurViewPage(), 0);
    // The flag was 3 since the member was set, so the reset must bring it back to -1.
    EXPECT_EQ(team_.GetFriendMemberFlag(), -1);
}

}  // namespace
}  // namespace gamedata_test
