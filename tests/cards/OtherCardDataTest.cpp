// The strategy, treasure and material card tables and the card scripts.

#include <string>
#include <vector>

#include "CardTablesFixture.h"
#include "game/zq/data/ZQTheOtherCardData.h"

namespace cards_test {
namespace {

// Loads small treasure, material, strategy, skill and script tables and checks lookups by id, the
// treasure count per map and the text for a strategy type. The XML constants hold repeated ids,
// absent attributes and unusual texts on purpose, and loadAll() writes them all before the tables
// read them. Lookups for an unknown id give a default row or a placeholder text, so the tests
// check the returned id or text. The last test loads twice, to show that a failed reload drops the
// earlier rows.
const char* kTreasures = R"(<TreasureCardInfo>
  <Card ID="4001" CardImg="ZQ_Treasure_1.png" Type="2" Material1="6001" Material2="6002" Material5="6005"
        CardScript="4501" OpenMap="12" OpenArea="North" CoolTime="6" Grade="3" AllowPVPLv="20"/>
  <Card ID="4001" CardImg="ZQ_Treasure_1_again.png" OpenMap="12"/>
  <Card ID="4002" OpenMap="13"/>
</TreasureCardInfo>)";

// The second row repeats id 6001 with another image, so the image tells which row was kept.
const char* kMaterials = R"(<MaterialCardInfo>
  <Card ID="6001" CardImg="ZQ_Material_1.png" Type="1" Treasure="4001" CardScript="6501"/>
  <Card ID="6001" CardImg="ZQ_Material_other.png"/>
</MaterialCardInfo>)";

// Card 2002 has a type but no image, cost, skill or script. It exists for the type text test.
const char* kStrategies = R"(<HiddenCardInfo>
  <Card ID="2001" CardImg="ZQ_Hidden_1.png" Type="3" Cost="4" SkillID="90001" CardScript="2501" SellMoney="300"/>
  <Card ID="2002" Type="9"/>
</HiddenCardInfo>)";

const char* kScripts = R"(<CardScript>
  <Script ID="2501" wstrCardName="Ambush" wstrCardDisplayName="Ambush!" Class="Tactic" wstrCardHistory="Old trick."/>
  <Script ID="2501" wstrCardName="Other"/>
</CardScript>)";

class OtherCardDataTest : public CardTablesTest {
 protected:
    // Files and strings must be in place before initXmlData(). The scripts go through
    // writeLocalised() and not into the pack, so emptying the pack later leaves them readable.
    void loadAll() {
        writePack({{"ZQ/data/ZQ_TreasureCardInfo.xml", kTreasures},
                   {"ZQ/data/ZQ_MaterialCardInfo.xml", kMaterials},
                   {"ZQ/data/ZQ_HiddenCardInfo.xml", kStrategies},
                   {"ZQ/data/ZQ_HiddenCardSkill.xml", "<SkillList><Skill id=\"90001\"/></SkillList>"}});
        writeLocalised("ZQ_Card_Script.xml", kScripts);
        // The key is the fixed prefix followed by the card's type number. The second text holds a
        // %d so that passing it through a formatting call would change the result.
        writeStrings({{"strHiddenCardType3", "Trap"}, {"strHiddenCardType9", "Type %d"}});
        tables_.initXmlData();
    }
    ZQTheOtherCardData tables_;
};

TEST_F(OtherCardDataTest, TreasureRowsKeepTheFirstOfAnIdButEveryRowCountsForItsMap) {
    loadAll();
    // The lookup gives a reference to a row, so the tables must not be reloaded while it is in
    // use.
    const _ST_TREASURECARD_INFO& card = tables_.getZQTreasureCardInfobyID(4001);
    EXPECT_EQ(card.image, "ZQ_Treasure_1.png");
    EXPECT_EQ(card.type, 2);
    // Absent materials leave a 0 in their own slot and the later ones don't move up, so Material5
    // stays fifth.
    EXPECT_EQ(std::vector<int>(card.materials, card.materials + 5),
              (std::vector<int>{6001, 6002, 0, 0, 6005}));
    EXPECT_EQ(card.scriptId, 4501);
    EXPECT_EQ(card.openMap, 12);
    EXPECT_EQ(card.openArea, "North");
    EXPECT_EQ(card.coolTime, 6);
    EXPECT_EQ(card.grade, 3);
    EXPECT_EQ(card.allowPvpLevel, 20);
    // Counting happens per row of the file, before or apart from dropping repeated ids: both rows
    // of 4001 name map 12, which gives 2 although one card is stored.
    EXPECT_EQ(tables_.getTreasureCountbyMap(12), 2) << "the duplicate row still counts";
    EXPECT_EQ(tables_.getTreasureCountbyMap(13), 1);
    EXPECT_EQ(tables_.getTreasureCountbyMap(99), 0);

    const _ST_TREASURECARD_INFO& bare = tables_.getZQTreasureCardInfobyID(4002);
    EXPECT_EQ(bare.coolTime, 1) << "an absent cool time is 1";
    EXPECT_EQ(bare.allowPvpLevel, 0);
    // An unknown id gives a default row with id 0. Its cool time is 1 and not 0, the same as for a
    // row that leaves it out.
    const _ST_TREASURECARD_INFO& none = tables_.getZQTreasureCardInfobyID(-1);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.coolTime, 1);
    EXPECT_EQ(std::vector<int>(none.extra, none.extra + 3), (std::vector<int>{0, 1, 1}));
}

TEST_F(OtherCardDataTest, MaterialStrategyAndScriptRowsByTheirIds) {
    loadAll();
    const _ST_MATERIALCARD_INFO& material = tables_.getZQMaterialCardInfobyID(6001);
    EXPECT_EQ(material.image, "ZQ_Material_1.png");
    EXPECT_EQ(material.type, 1);
    EXPECT_EQ(material.treasureId, 4001);
    EXPECT_EQ(material.scriptId, 6501);
    // Treasure 4001 names material 6002, but the material table has no such row. References
    // between tables are not needed for loading.
    EXPECT_EQ(tables_.getZQMaterialCardInfobyID(6002).id, 0);

    const _ST_SECRETPLANCARD_INFO& strategy = tables_.getZQSecretPlanCardInfobyID(2001);
    EXPECT_EQ(strategy.image, "ZQ_Hidden_1.png");
    EXPECT_EQ(strategy.cost, 4);
    EXPECT_EQ(strategy.skillId, 90001);
    EXPECT_EQ(strategy.scriptId, 2501);
    EXPECT_EQ(strategy.sellPrice, 300);
    EXPECT_EQ(tables_.getZQSecretPlanCardInfobyID(0).id, 0);
    EXPECT_EQ(tables_.getZQSecretPlanCardInfobyID(0).image, "");

    const _ST_AVATAR_SCRIPT& script = tables_.getZQCardScriptbyID(2501);
    EXPECT_EQ(script.name, "Ambush");
    EXPECT_EQ(script.displayName, "Ambush!");
    EXPECT_EQ(script.cardClass, "Tactic");
    EXPECT_EQ(script.history, "Old trick.");
    // An unknown script gives empty texts, unlike the type text, which falls back to a question
    // mark.
    EXPECT_EQ(tables_.getZQCardScriptbyID(7).name, "");

    // The skill is found by the first argument: 90001 is in the skill file and 90002 is not, while
    // the card id stays the same.
    EXPECT_EQ(tables_.getSecretplanCardSkillbyID(90001, 2001).id, 90001);
    EXPECT_EQ(tables_.getSecretplanCardSkillbyID(90002, 2001).id, 0);
    EXPECT_EQ(tables_.secretPlanCardTable().size(), 2u);
}

TEST_F(OtherCardDataTest, StrategyTypeTextComesFromTheStringTableByType) {
    loadAll();
    EXPECT_EQ(tables_.getZQSecretPlanCardTypeByID(2001), "Trap");
    EXPECT_EQ(tables_.getZQSecretPlanCardTypeByID(2002), "Type %d")
        << "the text is shown, not used as a format";
    // No row has id 2999, so there is no type to build a key from.
    EXPECT_EQ(tables_.getZQSecretPlanCardTypeByID(2999), "?");
}

TEST_F(OtherCardDataTest, UnreadableFilesLeaveEmptyTablesAndTheBackFlagStartsSet) {
    // Checked before anything is loaded, so the value comes from construction.
    EXPECT_TRUE(tables_.getBackIsETCTreasureList());
    loadAll();
    // Removes the four pack files at once, yet three message boxes are expected.
    writePack({});
    tables_.initXmlData();
    EXPECT_EQ(takeMessageBoxTexts().size(), 3u) << "the three pack tables; the scripts are still in place";
    // These ids were all found after the first load, so the defaults show that the reload cleared
    // the old rows and the map counts with them.
    EXPECT_EQ(tables_.getZQTreasureCardInfobyID(4001).id, 0);
    EXPECT_EQ(tables_.getTreasureCountbyMap(12), 0);
    EXPECT_EQ(tables_.getZQMaterialCardInfobyID(6001).id, 0);
    EXPECT_EQ(tables_.getZQSecretPlanCardTypeByID(2001), "?");
    EXPECT_EQ(tables_.getSecretplanCardSkillbyID(90001).id, 0);
    tables_.setBackIsETCTreasureList(false);
    EXPECT_FALSE(tables_.getBackIsETCTreasureList());
}

}  // namespace
}  // namespace cards_test
