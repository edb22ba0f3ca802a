// The card composer: what the front and back show, the back's bonus labels, the composed size
// and the cache of composed cards.

#include <string>

#include "CardDisplayFixture.h"
#include "game/zq/data/LiveSkillRecords.h"
#include "uicontrol/BaseCounter.h"

namespace card_test {
namespace {

// Adds helpers for composing requests and reading the counter. Tests get a dialog from the
// composer to read its labels, or a baked texture to check its size and reuse.
class CardComposerTest : public CardDisplayTest {
 protected:
    // Fields not named here keep their defaults, so a test sets enemy, scale or bonus fields
    // itself afterwards.
    static _ST_BAKE_CARD record(int id, int level, int experience, bool front) {
        _ST_BAKE_CARD bake;
        bake.cardId = id;
        bake.level = level;
        bake.experience = experience;
        bake.front = front;
        return bake;
    }
    // Reads the first label of the back's counter. A missing counter or label gives a marker text,
    // so the comparison fails with a message and not with a null access.
    static std::string counterText(DefaultDialog* card) {
        auto* counter = dynamic_cast<BaseCounter*>(card->childByTag(400));
        return counter && counter->ttf1() ? counter->ttf1()->string() : "<no counter>";
    }
    // Holds the dialog in held_ for the rest of the test and returns the same pointer, so the call
    // can wrap the composer's. A null dialog passes through.
    DefaultDialog* keep(DefaultDialog* card) {
        held_.emplace_back(card);
        return card;
    }
};

TEST_F(CardComposerTest, BackShowsTheExperienceLeftUnlessAtTheHighestLevel) {
    // Level 12 starts at 1100 in the fixture's table and needs 100, so 1130 gives 30 of 100 with
    // 70 to go.
    DefaultDialog* below = keep(composer().getZQBigCardbyID(record(1, 12, 1130, false)));
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(counterText(below), "30/100EXP");
    EXPECT_EQ(text(below, 306), "70 to go");
    EXPECT_EQ(text(below, 334), "12/30");
    EXPECT_EQ(text(below, 330), std::to_string(cards().getCardStatusHP(1, 12, 0)));
    EXPECT_EQ(text(below, 300), "The First");

    // The table gives level 30 a need of 0, so the counter reads 0/0 although 2950 is 50 above the
    // level's start.
    DefaultDialog* top = keep(composer().getZQBigCardbyID(record(1, 30, 2950, false)));
    EXPECT_EQ(counterText(top), "0/0EXP");
    EXPECT_EQ(text(top, 306), "laid out") << "no strNextEXP at the highest level";
}

TEST_F(CardComposerTest, EnemyCardsHideStatsAndLevelAndSkillsUnlessAllowed) {
    _ST_BAKE_CARD bake = record(1, 12, 1130, false);
    // Enemy 5 stands on card 1 in the fixture's data, so the difference from the plain card comes
    // from the enemy id alone.
    bake.enemyId = 5;
    DefaultDialog* back = keep(composer().getZQBigCardbyID(bake));
    // The children are used without a null check, so the back layout has to contain all five tags.
    for (int tag : {330, 331, 332, 333, 334}) EXPECT_FALSE(back->childByTag(tag)->isVisible()) << tag;
    EXPECT_EQ(text(back, 309), "laid out") << "the battle settings do not show enemy skills";
    // An enemy card shows the experience as passed in, not the part gained within the level.
    EXPECT_EQ(counterText(back), "1130/0EXP");

    bake.front = true;
    DefaultDialog* front = keep(composer().getZQBigCardbyID(bake));
    EXPECT_FALSE(front->childByTag(334)->isVisible());
}

TEST_F(CardComposerTest, BonusLabelsShowGainsAndLossesAgainstTheBaseStats) {
    const engine::Color3B gain(0, 255, 60), loss(255, 0, 60);
    // Without a battle member: the over-level bonus (card 1 has HP and attack bonuses only).
    _ST_BAKE_CARD bake = record(1, 12, 1130, false);
    // The expected figures come from the same card data that the composer uses. The test therefore
    // fixes the source, sign, brackets and colour of each label, not the bonus formula.
    bake.overLevel = 5;
    DefaultDialog* over = keep(composer().getZQBigCardbyID(bake));
    composer().writeBonusLabels(over, bake);
    EXPECT_EQ(text(over, 321), "(+" + std::to_string(cards().getCardStatusOverHP(1, 5, 0)) + ")");
    EXPECT_EQ(colour(over, 321), gain);
    EXPECT_EQ(text(over, 322), "(+" + std::to_string(cards().getCardStatusOverATT(1, 5, 0)) + ")");
    // "laid out" is the layout's own text, so finding it proves the label was left alone and not
    // written as (+0).
    EXPECT_EQ(text(over, 323), "laid out") << "no recovery bonus";

    // With a member: only with show bonuses, and only stats that differ.
    _ST_SKILL_ATTRIBUTE member;
    // HP is 5 above the base and attack 3 below it, while recovery and agility are equal. That
    // covers a gain, a loss and no change in one member.
    member.HP = cards().getCardStatusHP(1, 12, 0) + 5;
    member.AP = cards().getCardStatusATT(1, 12, 0) - 3;
    member.RP = cards().getCardStatusREC(1, 12, 0);
    member.AGP = cards().getCardStatusAGI(1, 12, 0);
    // The over-level is cleared so that any label written from here on must come from the member.
    bake.overLevel = 0;
    const BattleMemberStats stats = battleMemberStats(member);
    bake.setBattleMember(&stats);
    DefaultDialog* hidden = keep(composer().getZQBigCardbyID(bake));
    composer().writeBonusLabels(hidden, bake);
    EXPECT_EQ(text(hidden, 321), "laid out") << "show bonuses is off";

    // The record is otherwise the same as before, so this switch alone makes the labels appear.
    bake.showBonuses = true;
    DefaultDialog* shown = keep(composer().getZQBigCardbyID(bake));
    composer().writeBonusLabels(shown, bake);
    EXPECT_EQ(text(shown, 321), "(+5)");
    EXPECT_EQ(colour(shown, 321), gain);
    EXPECT_EQ(text(shown, 322), "(-3)");
    EXPECT_EQ(colour(shown, 322), loss);
    EXPECT_EQ(text(shown, 323), "laid out");
    EXPECT_EQ(text(shown, 324), "laid out");

    // The member and the switch stay set, so the face is the only reason for the labels to be left
    // out.
    bake.front = true;
    DefaultDialog* front = keep(composer().getZQBigCardbyID(bake));
    composer().writeBonusLabels(front, bake);
    EXPECT_EQ(text(front, 300), "laid out") << "the front gets no labels";
}

TEST_F(CardComposerTest, ComposedSizeFollowsScaleAndContentScaleFactor) {
    engine::Director::instance().setContentScaleFactor(2);
    DefaultDialog* back = keep(composer().getZQBigCardbyID(record(1, 12, 1130, false)));
    ASSERT_NE(back, nullptr);
    back->setContentSize(engine::Size(512, 768));
    // Size times scale times content scale factor: 512 x 0.5 x 2 = 512 and 768 x 0.5 x 2 = 768.
    back->setScale(0.5f);
    int width = 0, height = 0;
    ZQCardData::composedSize(back, width, height);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 768);

    // The Director is shared, so the factor is set again for the second half. At factor 1 the 512
    // x 768 card at half scale bakes to 256 x 384.
    engine::Director::instance().setContentScaleFactor(1);
    _ST_BAKE_CARD bake = record(1, 12, 1130, false);
    bake.scale = 0.5f;
    engine::Texture* texture = composer().bakeBigCardbyID(bake);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelsWide(), 256);
    EXPECT_EQ(texture->pixelsHigh(), 384);
}

TEST_F(CardComposerTest, ComposedCardsAreReusedUntilTheirArtArrives) {
    _ST_BAKE_CARD bake = record(1, 12, 1130, true);
    engine::Texture* first = composer().bakeBigCardbyID(bake);
    ASSERT_NE(first, nullptr);
    // The same request returns the same texture, and the cache holds one entry, not one per call.
    EXPECT_EQ(composer().bakeBigCardbyID(bake), first);
    EXPECT_EQ(composer().cachedCount(), 1u);
    bake.level = 13;
    EXPECT_NE(composer().bakeBigCardbyID(bake), first) << "another request composes anew";
    bake.level = 12;
    // This is the picture named in card 1's record. The request is back at level 12 and equals the
    // first, so the new texture is due to the art now being there.
    picture("ZQ/Image/avatar/art_1.png", 460, 700);
    EXPECT_NE(composer().bakeBigCardbyID(bake), first) << "the card with its art is another picture";
}

TEST_F(CardComposerTest, UnknownIdsAndKindsComposeFromTheEmptyRecordOrNothing) {
    // None of these ids is in the card table. Both faces must still compose, so callers get a
    // texture even for an id without a record.
    for (int id : {0, -1, 99999}) {
        EXPECT_NE(composer().bakeBigCardbyID(record(id, 1, 0, true)), nullptr) << id;
        EXPECT_NE(composer().bakeBigCardbyID(record(id, 1, 0, false)), nullptr) << id;
    }
    _ST_BAKE_ITEMCARD item;
    // A kind or gift type the composer does not handle gives null, unlike an unknown card id, so
    // callers have to check for it.
    item.kind = 7;
    EXPECT_EQ(composer().getZQItemCardbyID(item), nullptr);
    EXPECT_EQ(composer().bakeItemCardbyID(item), nullptr);
    _ST_BAKE_SHOP_ITEMCARD shop;
    shop.giftType = 3;
    EXPECT_EQ(composer().getZQShopItemCardbyID(shop), nullptr);
}

}  // namespace
}  // namespace card_test
