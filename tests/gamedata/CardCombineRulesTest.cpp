// The combine arithmetic over the sample card table: the price, the experience materials give,
// the predicted over-level, which cards are maxed, in a deck or worth a warning, and what a
// successful reply does to the owned cards, the selection and the decks.

#include <vector>

#include "LoadChainFixture.h"
#include "game/zq/ui/team/ZQTeamCombineRules.h"
#include "common/JsonParse.h"

namespace gamedata_test {
namespace {

// Sample cards: 1 (level table 1, max level 10, "OverLevel" 5, "OverSkill" 3, rank group 0,
// money 50, combine exp 20, skill group 1), 6 (table 2, max 20, "OverLevel" 6, rank group 1,
// money 100, skill group 1), 11 (rank group 2), 16 (rank group 3), 2 (skill group 2).
_ST_AVATAR card(long long unique, int cardId, int exp = 0, int overLevel = 0) {
    // Fields not set here keep the defaults of `_ST_AVATAR`, and the tests count on those meaning
    // no deck, no leader flag and no over-skill.
    _ST_AVATAR c;
    c.uniqueNumber = unique;
    c.cardId = cardId;
    c.exp = exp;
    // The field is one byte wide, so the int is narrowed here; a value above 255 would wrap.
    c.overLevel = static_cast<std::uint8_t>(overLevel);
    return c;
}

class CardCombineRulesTest : public SampleGameDataTest {
 protected:
    ZQcardInfoData& cards() { return *data_->getZQcardInfoData(); }
    // A new rules object is built over the shared table for each call, so expectations pass
    // nothing on to one another through it.
    ZQTeamCombineRules rules() { return ZQTeamCombineRules(cards()); }
    // The experience at which the card's level starts.
    int expAtLevel(int cardId, int level) {
        // The level table is found through the card's own record, so a test can name a level and
        // still hold when the experience figures of the sample table change.
        return cards().getCardLevelInfobyLevel(level, cards().getZQcardInfobyID(cardId).levelTable).accruedExp;
    }
};

TEST_F(CardCombineRulesTest, PriceGainAndPredictedOverLevel) {
    // The price is the base's level x its money x the materials, whatever the materials are.
    const _ST_AVATAR base10 = card(1, 6, expAtLevel(6, 10));
    // The price below rests on this level: 10 x 100 x 3 = 3000. The assert stops the test here if
    // the level is off, instead of reporting a wrong price.
    ASSERT_EQ(rules().levelOf(base10), 10);
    EXPECT_EQ(rules().costOf(base10, 3), 3000);
    EXPECT_EQ(rules().costOf(base10, 0), 0);

    // A material gives its level x its combine exp; the base does not enter it.
    const _ST_AVATAR level5 = card(2, 1, expAtLevel(1, 5));
    ASSERT_EQ(rules().levelOf(level5), 5);
    EXPECT_EQ(rules().gainOf({level5}), 100);
    // Level 5 gives 5 x 20 = 100, counted twice although both entries have the same unique number.
    // Card 3 has no experience, so it is level 1 and gives 20: 100 + 100 + 20 = 220.
    EXPECT_EQ(rules().gainOf({level5, level5, card(3, 1)}), 220);
    EXPECT_EQ(rules().gainOf({}), 0);

    struct Case {
        const char* what;
        _ST_AVATAR base;
        std::vector<_ST_AVATAR> materials;
        int overLevel;
    };
    // A material of the base's own card id adds its over-level plus one. First case: 1 + (0 + 1) +
    // (2 + 1) = 5, under card 6's cap of 6. Second case: 2 + 1 + 3 = 6, cut to card 1's cap of 5.
    const Case cases[] = {
        {"own kind at 0 and 2 from 1", card(1, 6, 0, 1), {card(2, 6, 0, 0), card(3, 6, 0, 2)}, 5},
        {"capped by the base's OverLevel", card(1, 1, 0, 2), {card(2, 1, 0, 0), card(3, 1, 0, 2)}, 5},
        {"another kind adds nothing", card(1, 6, 0, 1), {card(2, 1, 0, 3)}, 1},
        {"the cap holds at the maximum", card(1, 1, 0, 5), {card(2, 1)}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(rules().predictedOverLevel(c.base, c.materials), c.overLevel) << c.what;

    // The predicted level never passes the maximum.
    EXPECT_EQ(rules().predictedLevel(card(1, 1, 0), 1000000), cards().getZQcardInfobyID(1).levelMax);
    // Here the maximum plays no part: 15 experience on a fresh card reaches level 2 but not yet
    // level 3.
    EXPECT_EQ(rules().predictedLevel(card(1, 1, 0), 15), 2);
}

TEST_F(CardCombineRulesTest, DecksMaxedCardsSkillsAndWarnings) {
    _ST_AVATAR pvp = card(1, 1);
    // The index is the deck and the value is the place in it, counted from 1; 0 means the card is
    // not in that deck. This one sits in the third PVP deck at place 4.
    pvp.pvpParty[2] = 4;
    _ST_AVATAR pve = card(2, 1);
    pve.pveParty[0] = 1;
    _ST_AVATAR leader = card(3, 1);
    leader.leader = 1;
    EXPECT_TRUE(pvp.checkAllDeck()) << "a PVP deck counts";
    EXPECT_TRUE(pve.checkAllDeck());
    EXPECT_FALSE(leader.checkAllDeck()) << "the leader flag is no deck";

    const _ST_ZQ_CARD_INFO& info = cards().getZQcardInfobyID(1);
    // A card is maxed when level, over-level and over-skill have all reached the limits in its
    // record. The cards below are copies of this one with a single value changed, so each result
    // has one cause.
    _ST_AVATAR maxed = card(4, 1, expAtLevel(1, info.levelMax), info.overLevelMax);
    maxed.overSkill = static_cast<std::uint8_t>(info.overSkillMax);
    EXPECT_TRUE(rules().isMaxed(maxed));
    _ST_AVATAR past = maxed;
    past.exp = 99999999;
    // `levelOf` does not clip at the card's maximum, so `isMaxed` has to accept levels above it; a
    // test for equality would call this card unfinished.
    ASSERT_GT(rules().levelOf(past), info.levelMax) << "the sample table runs on past the card's maximum";
    EXPECT_TRUE(rules().isMaxed(past)) << "experience past the top level";
    _ST_AVATAR below = maxed;
    below.exp = expAtLevel(1, info.levelMax - 1);
    EXPECT_FALSE(rules().isMaxed(below));
    _ST_AVATAR overLevelLeft = maxed;
    overLevelLeft.overLevel = static_cast<std::uint8_t>(info.overLevelMax - 1);
    EXPECT_FALSE(rules().isMaxed(overLevelLeft)) << "at its top level, its over-level can still rise";

    EXPECT_TRUE(rules().raisesOverLevel(card(1, 1), card(2, 1)));
    EXPECT_FALSE(rules().raisesOverLevel(maxed, card(2, 1))) << "over-level already at its maximum";
    // Over-level needs the same card id. Card 6 shares skill group 1 with card 1, so it fails here
    // and yet passes the skill check that follows.
    EXPECT_FALSE(rules().raisesOverLevel(card(1, 1), card(2, 6)));
    EXPECT_TRUE(rules().raisesSkill(card(1, 1), card(2, 6))) << "same skill group";
    EXPECT_FALSE(rules().raisesSkill(card(1, 1), card(2, 2))) << "another skill group";
    EXPECT_FALSE(rules().raisesSkill(maxed, card(2, 6))) << "over-skill already at its maximum";

    // One card of rank group 3 is enough, even beside an ordinary one; rank group 2 is the nearest
    // group that stays silent.
    EXPECT_TRUE(rules().needsWarning({card(1, 1), card(2, 16)})) << "rank group 3";
    EXPECT_FALSE(rules().needsWarning({card(1, 11)})) << "rank group 2";
}

TEST_F(CardCombineRulesTest, MaterialsArePackedInSlotOrderWithZerosAfter) {
    ZQTeamData selection;
    // Slot 0 holds the base, so 7 must not show up among the materials, which come from slots 1 to
    // 4.
    selection.setCardCombineUnique(7, 0);
    selection.setCardCombineUnique(30, 2);
    selection.setCardCombineUnique(40, 4);
    // Gaps close up: 30 moves from slot 2 to the first position and 40 from slot 4 to the second,
    // and zeros fill the rest.
    EXPECT_EQ(ZQTeamCombineRules::packMaterials(selection), (ZQTeamCombineRules::Materials{30, 40, 0, 0}));
}

TEST_F(CardCombineRulesTest, ASuccessRemovesTheMaterialsAndGrowsAFoundBaseOnly) {
    // "upexp" is added to the base's experience (10 + 100 = 110), while "ucOverLevel" is the new
    // value itself, so a base at 1 gains 1.
    const Json::Value reply = testing_support::parseJson(R"({"upexp": 100, "iNeedMoney": 150, "ucOverLevel": 2})");
    struct Case {
        const char* what;
        long long base;
        bool found;
        int cost;
        int exp;
    };
    const Case cases[] = {
        {"the base in the list", 1, true, 150, 110},
        {"the base missing from the list", 99, false, 0, 10},
    };
    for (const Case& c : cases) {
        // The first card is the base in one case and a bystander in the other, where it must keep
        // experience 10 and over-level 1.
        std::vector<_ST_AVATAR> owned = {card(1, 1, 10, 1), card(2, 1), card(3, 6), card(4, 2)};
        ZQTeamData selection;
        selection.setCardCombineUnique(c.base, 0);
        selection.setCardCombineUnique(2, 1);
        selection.setCardCombineUnique(3, 2);
        // The 999 is the price shown to the player. It must lose to the reply's 150, and with no
        // base found no money is counted at all.
        const ZQTeamCombineRules::Outcome outcome = rules().applySuccess(owned, selection, reply, 999);
        EXPECT_EQ(outcome.baseFound, c.found) << c.what;
        EXPECT_EQ(outcome.cost, c.cost) << c.what << ": the money taken";
        EXPECT_EQ(outcome.removed, (std::vector<long long>{2, 3})) << c.what;
        // Both materials go whether or not the base was found: 4 - 2 = 2 cards. The assert also
        // protects the access to the first card below.
        ASSERT_EQ(owned.size(), 2u) << c.what;
        EXPECT_EQ(owned[0].exp, c.exp) << c.what;
        EXPECT_EQ(owned[0].overLevel, c.found ? 2 : 1) << c.what;
        for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(selection.getCardCombineUnique(slot), 0) << c.what;
        EXPECT_EQ(selection.getCardCombineUnique(0), c.base) << c.what << ": the base stays chosen";
        if (c.found) {
            EXPECT_EQ(outcome.overLevelGain, 1);
            EXPECT_EQ(outcome.oldExp, 10);
            EXPECT_EQ(outcome.newExp, 110);
            EXPECT_EQ(outcome.newLevel, rules().levelOf(owned[0]));
        }
    }
    // Without "iNeedMoney" the price shown is the price taken.
    std::vector<_ST_AVATAR> owned = {card(1, 1), card(2, 1)};
    ZQTeamData selection;
    selection.setCardCombineUnique(1, 0);
    selection.setCardCombineUnique(2, 1);
    EXPECT_EQ(rules().applySuccess(owned, selection, testing_support::parseJson("{}"), 75).cost, 75);
}

TEST_F(CardCombineRulesTest, OwnedCardsAreWrittenIntoEveryDeckTheySitIn) {
    _ST_AVATAR grown = card(5, 1, 500);
    // This is place 3 of PVE deck 2 and, on the next line, place 1 of PVP deck 1. `GetUnitCards`
    // takes both numbers from 0, so they are read back as (1, 2) and (0, 0).
    grown.pveParty[1] = 3;
    grown.pvpParty[0] = 1;
    ZQTeamData pve;
    ZQTeamData pvp;
    // The deck being composed is numbered from 1, so 2 matches index 1 of `pveParty`. Its cards
    // are held a second time as team members, and that copy has to be refreshed too.
    pve.setCompositionDeckIndex(2);
    ZQTeamCombineRules::writeDecks(pve, false, {grown});
    ZQTeamCombineRules::writeDecks(pvp, true, {grown});
    EXPECT_EQ(pve.GetUnitCards(1, 2).exp, 500);
    EXPECT_EQ(pve.GetTeamMember(2).exp, 500) << "the deck being composed";
    // The card's PVP place would land exactly here if the flag passed to `writeDecks` were
    // ignored.
    EXPECT_EQ(pve.GetUnitCards(0, 0).uniqueNumber, 0);
    EXPECT_EQ(pvp.GetUnitCards(0, 0).exp, 500);
    EXPECT_EQ(pvp.GetTeamMember(0).uniqueNumber, 0) << "no deck being composed";
}

}  // namespace
}  // namespace gamedata_test
