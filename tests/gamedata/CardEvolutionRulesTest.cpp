// The evolution rules over the sample card table: the path a chain reaches, the automatic filling
// of the material slots, the team cost check of the first decks, the request's material list, and
// what a successful reply does to the owned cards and the selection.

#include <string>
#include <vector>

#include "LoadChainFixture.h"
#include "common/JsonParse.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/ui/team/ZQTeamEvolutionRules.h"

namespace gamedata_test {
namespace {

// The sample evolution table: card 1 evolves into 6 with card 5 in slots 1 and 2 and card 10 in
// slot 3 (slot 4 unused); 6 -> 11 -> 16 -> 21 -> 26 -> 31, of ranks 3, 6, 9, 12, 15 and 20.
constexpr int kBase = 1;
constexpr int kMaterial = 5;
constexpr int kOther = 10;

// Experience, over-level and over-skill can all be set because the automatic filling adds them up
// to a card's score.
_ST_AVATAR card(long long unique, int cardId, int exp = 0, int overLevel = 0, int overSkill = 0) {
    _ST_AVATAR c;
    c.uniqueNumber = unique;
    c.cardId = cardId;
    c.exp = exp;
    c.overLevel = static_cast<std::uint8_t>(overLevel);
    c.overSkill = static_cast<std::uint8_t>(overSkill);
    return c;
}

class CardEvolutionRulesTest : public SampleGameDataTest {
 protected:
    ZQcardInfoData& cards() { return *data_->getZQcardInfoData(); }
    // The rules object is made anew for each call; what has to last between calls lives in the
    // owned list and the selection that the tests pass in.
    ZQTeamEvolutionRules rules() { return ZQTeamEvolutionRules(cards()); }
};

TEST_F(CardEvolutionRulesTest, ThePathShowsTheRankKeysTheChainReaches) {
    // The whole path is flattened into one string, "+" for a reached key and "-" for the others,
    // so a failure shows every key at once and their order is checked too.
    auto marked = [&](int cardId, int publisher) {
        std::string keys;
        for (const ZQTeamEvolutionRules::PathKey& key : rules().pathOf(cardId, publisher))
            keys += std::to_string(key.key) + (key.marked ? "+ " : "- ");
        return keys;
    };
    // A key is marked when a later card of the chain has exactly that rank. From card 16 (rank 9)
    // the chain goes on to 21, 26 and 31 with ranks 12, 15 and 20, so only key 12 is marked. Key
    // 13 stays unmarked because no card of the chain has that rank.
    const struct {
        int cardId, publisher;
        const char* keys;
    } cases[] = {
        {1, 2, "0- 3+ 6+ 9+ 12+ "},           // 6, 11, 16, 21; ranks 15 and 20 are no keys
        {1, 0, "0- 3+ 6+ 9+ 12+ 13- "},       // key 13 only for publishers 0 and 1
        {1, 1, "0- 3+ 6+ 9+ 12+ 13- "},
        {16, 2, "0- 3- 6- 9- 12+ "},          // the card itself does not count
        {2, 2, "0- 3- 6- 9- 12- "},           // no record: nothing marked
    };
    for (const auto& c : cases) EXPECT_EQ(marked(c.cardId, c.publisher), c.keys) << c.cardId << "/" << c.publisher;
}

TEST_F(CardEvolutionRulesTest, SlotsNeedingOneKindShareItsCandidates) {
    // Candidates of card 5 besides: one in a deck never counts.
    _ST_AVATAR inDeck = card(90, kMaterial);
    // A single place in any deck, here the second PVP deck, rules the card out. If it counted, the
    // three-card case would have four candidates and its counters would be higher.
    inDeck.pvpParty[1] = 2;
    const struct {
        int materials;
        // slot: the card's unique number (0 none), the "x" shown (0 none)
        long long slot1, slot2;
        int extra1, extra2;
        bool ready;
    } cases[] = {
        {3, 13, 12, 2, 2, true},   // each slot "x2" and can be tapped for the third card
        {2, 12, 11, 0, 0, true},   // both filled, no counter
        {1, 11, 0, 0, 0, false},   // the second slot stays empty
    };
    // With three candidates two are placed and one is spare, so both slots have `extra` 1 and show
    // "x2". With two nothing is spare and no counter appears.
    for (const auto& c : cases) {
        std::vector<_ST_AVATAR> owned = {card(1, kBase, 320), inDeck, card(20, kOther)};
        // The candidates all score 0, and of equal ones the later in the list goes first. Their
        // numbers rise with their position, so three of them put 13 in slot 1 and 12 in slot 2.
        for (int i = 0; i < c.materials; ++i) owned.push_back(card(11 + i, kMaterial));
        ZQTeamData selection;
        // Slot 0 holds the base. `fillSlots` gets no other hint of which card is to evolve, so
        // this has to be set before the call.
        selection.setSoulEnchantUnique(1, 0);
        const std::vector<ZQTeamEvolutionRules::Slot> slots = rules().fillSlots(owned, selection);
        // The returned list starts at 0 while the selection keeps its materials from slot 1, so
        // `slots[1]` belongs to selection slot 2. The assert guards the indexing below.
        ASSERT_EQ(slots.size(), 3u) << "slot 4 is not used";
        auto shown = [](const ZQTeamEvolutionRules::Slot& s) { return s.alternatives ? s.extra + 1 : 0; };
        EXPECT_EQ(slots[0].unique, c.slot1) << c.materials;
        EXPECT_EQ(slots[1].unique, c.slot2) << c.materials;
        EXPECT_EQ(shown(slots[0]), c.extra1) << c.materials;
        EXPECT_EQ(shown(slots[1]), c.extra2) << c.materials;
        EXPECT_EQ(slots[2].unique, 20) << "the one card 10 fills slot 3";
        EXPECT_FALSE(slots[2].alternatives);
        EXPECT_EQ(selection.getSoulEnchantUnique(2), c.slot2) << "the fill is stored in the selection";
        // One slot without a card is enough to make the evolution not ready, as with a single
        // material for two slots.
        bool ready = true;
        for (const auto& s : slots) ready = ready && s.unique != 0;
        EXPECT_EQ(ready, c.ready) << c.materials;
    }
}

TEST_F(CardEvolutionRulesTest, TheLowestScoreFillsASlotAndOfEqualOnesTheLater) {
    // Scores: 11 -> 5 (exp), 12 -> 1 (over-level), 13 -> 1 (over-skill), 14 -> 2.
    const std::vector<_ST_AVATAR> owned = {card(1, kBase, 320), card(11, kMaterial, 5), card(12, kMaterial, 0, 1),
                                           card(13, kMaterial, 0, 0, 1), card(14, kMaterial, 2), card(20, kOther)};
    ZQTeamData selection;
    selection.setSoulEnchantUnique(1, 0);
    // Slot 1 is served first and takes 13. That card is then used up, so slot 2 gets 12, the other
    // card with score 1, ahead of 14 (2) and 11 (5).
    rules().fillSlots(owned, selection);
    EXPECT_EQ(selection.getSoulEnchantUnique(1), 13) << "12 and 13 tie; 13 comes later";
    EXPECT_EQ(selection.getSoulEnchantUnique(2), 12);

    // A slot that holds a card keeps it.
    ZQTeamData chosen;
    // The first call stored its picks in the selection it was given, so this part needs a new one.
    chosen.setSoulEnchantUnique(1, 0);
    // Card 11 has the highest score and would be picked last; finding it still in slot 2 shows
    // that a filled slot is not chosen again. Slot 1 is filled as usual from the remaining cards.
    chosen.setSoulEnchantUnique(11, 2);
    rules().fillSlots(owned, chosen);
    EXPECT_EQ(chosen.getSoulEnchantUnique(2), 11);
    EXPECT_EQ(chosen.getSoulEnchantUnique(1), 13);
}

TEST_F(CardEvolutionRulesTest, TheTeamCostOfADeckOneHoldingTheBaseMustTakeTheEvolvedCard) {
    const int delta = cards().getCardCost(6, 0) - cards().getCardCost(kBase, 0);
    // If evolving did not raise the cost, the "one short" limits would no longer be too low and
    // those cases would prove nothing.
    ASSERT_GT(delta, 0);
    _ST_AVATAR base = card(1, kBase, 320);
    ZQTeamData pve, pvp;
    pve.SetTeamMember(0, base, -1);
    pve.SetTeamMember(1, card(2, 2), -1);
    pve.SetTeamMember(2, card(3, 3), -1);
    // This is the deck's cost before the evolution. Afterwards it is this sum plus the rise, and a
    // limit of exactly that amount still fits.
    const int sum = cards().getCardCost(kBase, 0) + cards().getCardCost(2, 0) + cards().getCardCost(3, 0);
    pvp.SetTeamMember(0, base, -1);
    const int pvpSum = cards().getCardCost(kBase, 0);

    // Only the first PVE and the first PVP deck are checked, so a base in PVE deck 2 passes even
    // with a limit of 0. When the base is in both first decks, one that falls short is enough to
    // refuse.
    const struct {
        const char* where;
        int pveDeck1, pveDeck2, pvpDeck1;
        int limit;
        bool fits;
    } cases[] = {
        {"PVE deck 1, room for the rise", 1, 0, 0, sum + delta, true},
        {"PVE deck 1, one short", 1, 0, 0, sum + delta - 1, false},
        {"PVE deck 2 only", 0, 1, 0, 0, true},
        {"PVP deck 1, room", 0, 0, 1, pvpSum + delta, true},
        {"PVP deck 1, one short", 0, 0, 1, pvpSum + delta - 1, false},
        {"both, PVE short", 1, 0, 1, sum + delta - 1, false},
        {"no deck", 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        // The card's own party bytes decide which decks are checked: both team data hold the base
        // throughout, yet "no deck" fits a limit of 0. All three bytes are written for every case,
        // so no place carries over from the one before.
        base.pveParty[0] = static_cast<std::uint8_t>(c.pveDeck1);
        base.pveParty[1] = static_cast<std::uint8_t>(c.pveDeck2);
        base.pvpParty[0] = static_cast<std::uint8_t>(c.pvpDeck1);
        EXPECT_EQ(rules().fitsTeamCost(base, c.limit, pve, pvp), c.fits) << c.where;
    }
}

TEST_F(CardEvolutionRulesTest, MaterialsKeepTheirSlotPositions) {
    ZQTeamData selection;
    selection.setSoulEnchantUnique(1, 0);
    selection.setSoulEnchantUnique(11, 1);
    selection.setSoulEnchantUnique(12, 2);
    selection.setSoulEnchantUnique(14, 4);
    // Position n - 1 stands for slot n, so the list must not be closed up: 14 stays last behind
    // the 0 of slot 3. Combine materials are packed the other way, without gaps.
    const ZQTeamEvolutionRules::Materials expected = {11, 12, 0, 14};
    EXPECT_EQ(ZQTeamEvolutionRules::materialsOf(selection), expected) << "slot 3 empty sends 0 in position 3";
}

TEST_F(CardEvolutionRulesTest, ASuccessReplacesTheBaseAndRemovesTheMaterials) {
    // The base stands between its materials and they are not in slot order, so a removal that went
    // by position instead of unique number would fail. Each call returns a fresh list of five
    // cards.
    auto owned = [] {
        _ST_AVATAR base = card(1, kBase, 320, 2, 1);
        base.pveParty[0] = 1;
        return std::vector<_ST_AVATAR>{card(12, kMaterial), base, card(11, kMaterial), card(20, kOther), card(30, 2)};
    };
    auto select = [](ZQTeamData& selection) {
        selection.setSoulEnchantUnique(1, 0);
        selection.setSoulEnchantUnique(11, 1);
        selection.setSoulEnchantUnique(12, 2);
        selection.setSoulEnchantUnique(20, 3);
    };
    // The text leaves the "avatar" object open, so that a caller can append more fields before
    // closing it with "}}".
    const std::string avatar =
        R"("avatar":{"sl64AvatarUniqueNumber":"900000000000123","slAvatarXmlUnique":6,"slAvatarExp":7,)"
        R"("ucAvatarLeader":1,"ucAvatarParty":2,"ucAvatarParty2":0,"ucAvatarParty3":3,)"
        R"("ucPVPAvatarParty":0,"ucPVPAvatarParty2":4,"ucPVPAvatarParty3":0)";

    {
        std::vector<_ST_AVATAR> cardsOwned = owned();
        ZQTeamData selection;
        select(selection);
        const auto outcome = rules().applySuccess(cardsOwned, selection,
                                                  testing_support::parseJson(R"({"result":"true",)" + avatar + "}}"));
        ASSERT_TRUE(outcome.applied);
        ASSERT_TRUE(outcome.evolved);
        // Five cards less three materials leave two. The evolved card takes over the base's entry,
        // which moves to the front because material 12 stood before it.
        ASSERT_EQ(cardsOwned.size(), 2u);
        const _ST_AVATAR& evolved = cardsOwned[0];
        EXPECT_EQ(evolved.uniqueNumber, 900000000000123LL) << "64-bit from decimal text";
        EXPECT_EQ(evolved.cardId, 6);
        // Experience comes from the reply and replaces the base's 320, unlike the over-level,
        // which the reply does not mention.
        EXPECT_EQ(evolved.exp, 7);
        EXPECT_EQ(evolved.leader, 1);
        EXPECT_EQ(evolved.overLevel, 2) << "the base's over-level is kept";
        EXPECT_EQ(evolved.overSkill, 1) << "without ucOverSkill the base's over-skill stays";
        // "ucAvatarParty" without a number is the first deck. The reply's places win over the
        // base's own, so PVE deck 1 goes from place 1 to 2.
        const std::uint8_t pve[3] = {2, 0, 3}, pvp[3] = {0, 4, 0};
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(evolved.pveParty[d], pve[d]) << "the deck places the reply names";
            EXPECT_EQ(evolved.pvpParty[d], pvp[d]);
        }
        EXPECT_EQ(outcome.oldUnique, 1);
        // The consumed cards are reported in slot order, 11, 12, 20, and not in the order 12, 11,
        // 20 of the owned list.
        EXPECT_EQ(outcome.consumed[0].uniqueNumber, 11);
        EXPECT_EQ(outcome.consumed[1].uniqueNumber, 12);
        EXPECT_EQ(outcome.consumed[2].uniqueNumber, 20);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(selection.getSoulEnchantUnique(n), 0) << n;
        EXPECT_EQ(cardsOwned[1].uniqueNumber, 30) << "other cards stay";
    }
    {
        std::vector<_ST_AVATAR> cardsOwned = owned();
        ZQTeamData selection;
        select(selection);
        const auto outcome = rules().applySuccess(
            cardsOwned, selection, testing_support::parseJson(R"({"result":"true",)" + avatar + R"(,"ucOverSkill":3}})"));
        ASSERT_TRUE(outcome.evolved);
        EXPECT_EQ(cardsOwned[0].overSkill, 3) << "ucOverSkill is taken when the reply has it";
    }
    // `applied` says whether the cards were changed and `evolved` whether a new card came of it. A
    // result other than "true" is applied without evolving: base and three materials go, and of
    // five cards only 30 is left.
    const struct {
        const char* what;
        const char* reply;
        bool applied;
        std::size_t left;
    } others[] = {
        {"an evolved card with id 0 changes nothing",
         R"({"result":"true","avatar":{"sl64AvatarUniqueNumber":"5","slAvatarXmlUnique":0}})", false, 5},
        {"no evolved card at all changes nothing", R"({"result":"true"})", false, 5},
        {"result other than true takes the base with the materials", R"({"result":"false"})", true, 1},
    };
    for (const auto& c : others) {
        std::vector<_ST_AVATAR> cardsOwned = owned();
        ZQTeamData selection;
        select(selection);
        const auto outcome = rules().applySuccess(cardsOwned, selection, testing_support::parseJson(c.reply));
        EXPECT_EQ(outcome.applied, c.applied) << c.what;
        EXPECT_FALSE(outcome.evolved) << c.what;
        EXPECT_EQ(cardsOwned.size(), c.left) << c.what;
        if (!c.applied) {
            // Both refused replies report this same text, including the one whose unique number is
            // 5 and whose card id is 0.
            EXPECT_EQ(outcome.problem, "sl64AvatarUniqueNumber == 0") << c.what;
            EXPECT_EQ(selection.getSoulEnchantUnique(1), 11) << "the selection stays: " << c.what;
        }
    }
}

}  // namespace
}  // namespace gamedata_test
