// The layout manager's card setters on the tests' card layouts.

#include <string>
#include <vector>

#include "CardDisplayFixture.h"
#include "game/zq/data/AvatarRecord.h"
#include "manager/LayoutManager.h"

namespace card_test {
namespace {

// Checks that the layout manager's setters put the right pictures, colours, texts, anchors and
// visibility on a card. A test builds a card from a layout string, calls a setter and reads the
// children back by number with path, text and colour. The layouts start with "laid out" texts and
// dot.png pictures, so finding one of these afterwards means the setter left that child alone.
// Setters change the card in place, so cases that must not influence each other build a new one,
// and the pictures whose paths are checked are written before the setter runs.
class CardSettersTest : public CardDisplayTest {};

TEST_F(CardSettersTest, GradesThreeAndFourUseThePictureSetsFourAndFive) {
    // Set 3 is skipped: grades 0 to 2 use the set of their own number, while 3 and 4 move up by
    // one, so grade 3 must show files ending in _4.png.
    const struct {
        int grade;
        int set;
        engine::Color3B tint;
    } cases[] = {{0, 0, {150, 148, 169}}, {1, 1, {134, 165, 182}}, {2, 2, {155, 99, 180}},
                 {3, 4, {84, 112, 193}},  {4, 5, {112, 253, 253}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        const std::string n = std::to_string(c.set);
        for (const std::string& name :
             {"ZQ/ko/Image/ZQ_UI_cardLevel_" + n + ".png", "ZQ/Image/ZQ_UI_SkillFrame1_" + n + ".png",
              "ZQ/ko/Image/ZQ_UI_SkillFrame0_" + n + ".png", "ZQ/Image/ZQ_UI_cardFrameAttributeBox_S_" + n + ".png"})
            picture(name, 4, 4);
        DefaultDialog* back = card(backLayout());
        manager().SetCardFrameBack(back, c.grade);
        EXPECT_EQ(path(back, 214), "ZQ/ko/Image/ZQ_UI_cardLevel_" + n + ".png");
        EXPECT_EQ(path(back, 224), "ZQ/ko/Image/ZQ_UI_SkillFrame0_" + n + ".png");
        EXPECT_EQ(path(back, 225), "ZQ/Image/ZQ_UI_SkillFrame1_" + n + ".png");
        EXPECT_EQ(path(back, 211), "ZQ/Image/ZQ_UI_cardFrameAttributeBox_S_" + n + ".png");
        EXPECT_EQ(colour(back, 219), c.tint);
    }
    // The values just outside 0 to 4. Both pictures and tint must stay as laid out, with no
    // fallback to a neighbouring grade.
    for (int grade : {-1, 5}) {
        DefaultDialog* back = card(backLayout());
        manager().SetCardFrameBack(back, grade);
        EXPECT_EQ(path(back, 214), "ZQ/Image/dot.png") << grade;
        EXPECT_EQ(colour(back, 219), engine::Color3B(255, 255, 255)) << grade;
    }
}

TEST_F(CardSettersTest, LevelAndOverLevelTexts) {
    // One record type serves both tables below; for the second, level and highest hold the
    // over-level and its maximum.
    struct Case {
        const char* name;
        int level, highest;
        bool hide, single;
        std::string text;
        bool visible;
        // A single number moves the label's anchor to its right edge, (1, 0.5), so it grows to the
        // left; the "12/30" form keeps the laid out anchor.
        bool rightAnchored;
    } levels[] = {
        {"level 0 leaves the label", 0, 30, false, false, "laid out", true, false},
        {"both numbers", 12, 30, false, false, "12/30", true, false},
        {"single number, right-anchored", 12, 30, false, true, "12", true, true},
        {"hidden", 12, 30, true, false, "laid out", false, false},
    };
    for (const Case& c : levels) {
        SCOPED_TRACE(c.name);
        DefaultDialog* front = card(kFrontLayout);
        // Level 0 writes nothing, and hiding switches visibility off without touching the text,
        // which is why the hidden case still expects "laid out".
        manager().SetCardLevel(front, c.level, c.highest, c.hide, c.single);
        EXPECT_EQ(text(front, 334), c.text);
        EXPECT_EQ(front->childByTag(334)->isVisible(), c.visible);
        EXPECT_EQ(front->childByTag(334)->anchorPoint() == engine::Vec2(1, 0.5f), c.rightAnchored);
    }
    Case overs[] = {
        {"single with over-level 0 leaves the label", 0, 5, false, true, "laid out", true, false},
        {"single", 3, 5, false, true, "+3", true, true},
        {"no highest over-level leaves the label", 3, 0, false, false, "laid out", true, false},
        {"both numbers", 3, 5, false, false, "3/5", true, false},
    };
    // The setter gets 3 below and must pick picture 4, the same shift as for grade 3 of the back
    // frame.
    picture("ZQ/ko/Image/ZQ_UI_cardStatus_4.png", 4, 4);
    for (const Case& c : overs) {
        SCOPED_TRACE(c.name);
        DefaultDialog* front = card(kFrontLayout);
        manager().SetCardOverLevel(front, c.level, c.highest, 3, c.hide, c.single);
        EXPECT_EQ(text(front, 337), c.text);
        EXPECT_EQ(front->childByTag(337)->anchorPoint() == engine::Vec2(1, 0.5f), c.rightAnchored);
        // The status picture is compared only in the case that shows both numbers.
        if (c.text == "3/5") {
            EXPECT_EQ(path(front, 238), "ZQ/ko/Image/ZQ_UI_cardStatus_4.png");
        }
    }
}

TEST_F(CardSettersTest, RanksAboveFifteenAndNegativeStatsChangeNothing) {
    picture("ZQ/Image/ZQ_UI_rank_15.png", 4, 4);
    DefaultDialog* front = card(kFrontLayout);
    // 16 has to come before 15. The picture is still dot.png at this point, so a rank wrongly
    // accepted would show; after 15 has been set, the old picture could no longer be told from the
    // first one.
    manager().SetCardRank(front, 16);
    EXPECT_EQ(path(front, 215), "ZQ/Image/dot.png");
    manager().SetCardRank(front, 15);
    EXPECT_EQ(path(front, 215), "ZQ/Image/ZQ_UI_rank_15.png");

    DefaultDialog* back = card(backLayout());
    // Three outcomes on one card: -1 leaves the text, 250 is written as it is, and a true flag
    // hides the label although 9 is a valid value.
    manager().SetCardSTA(back, -1, false);
    manager().SetCardATT(back, 250, false);
    manager().SetCardREC(back, 9, true);
    EXPECT_EQ(text(back, 330), "laid out");
    EXPECT_EQ(text(back, 331), "250");
    EXPECT_FALSE(back->childByTag(332)->isVisible());
}

TEST_F(CardSettersTest, FaceCellShadesByVariantAndMarksTheHighestLevel) {
    // Tag names map to the numbers read below: SPRITE_1 is 200 and counts up, so SPRITE_4 is 203,
    // FONT_TEXT_1 is 300 and FONT_IMG_1 is 330.
    const char* cell = R"(<ROOT><DefaultDialog src="ZQ/Image/dot.png">
      <UnitSprite tag="SPRITE_1" src="ZQ/Image/dot.png"/><UnitSprite tag="SPRITE_2" src="ZQ/Image/dot.png"/>
      <UnitSprite tag="SPRITE_4" src="ZQ/Image/dot.png"/>
      <UnitTTF tag="FONT_TEXT_1" fontName="Arial" fontSize="20" src="" colorR="255" colorG="255" colorB="255"/>
      <UnitTTF tag="FONT_IMG_1" fontName="Arial" fontSize="20" src="laid out"/>
    </DefaultDialog></ROOT>)";
    picture("ZQ/Image/avatar/ZQ_a0.png", 4, 4);
    // Variant 0 is darkest, 1 and 2 share one grey, and 3 shows the pictures at full brightness.
    // The same shade goes on all three sprites but not on the level text.
    const struct {
        int variant;
        engine::Color3B shade;
    } cases[] = {{0, {50, 50, 50}}, {1, {150, 150, 150}}, {2, {150, 150, 150}}, {3, {255, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        _ST_AVATAR owned;
        owned.cardId = 1;
        owned.exp = 1150;  // level 12
        DefaultDialog* face = card(cell);
        manager().setCardFace(face, owned, c.variant);
        EXPECT_EQ(colour(face, 200), c.shade);
        EXPECT_EQ(colour(face, 201), c.shade);
        EXPECT_EQ(colour(face, 203), c.shade);
        EXPECT_EQ(text(face, 300), "Lv.12");
        EXPECT_EQ(colour(face, 300), engine::Color3B(255, 255, 255));
        EXPECT_EQ(text(face, 330), "laid out") << "over-level 0 shows nothing";
    }
    // At the highest level the level text turns red, and an over-level above 0 appears with a plus
    // sign.
    _ST_AVATAR top;
    top.cardId = 1;
    top.exp = 2950;  // level 30, the highest
    top.overLevel = 2;
    DefaultDialog* face = card(cell);
    manager().setCardFace(face, top, 3);
    EXPECT_EQ(text(face, 300), "Lv.30");
    EXPECT_EQ(colour(face, 300), engine::Color3B(255, 0, 0));
    EXPECT_EQ(text(face, 330), "+2");

    // A record left at its defaults names no card, so the cell must not change.
    _ST_AVATAR none;
    DefaultDialog* untouched = card(cell);
    manager().setCardFace(untouched, none, 0);
    manager().setCardFace(nullptr, top, 0);
    // Variant 0 would have shaded the sprite to 50, 50, 50, so white proves that the setter
    // stopped before shading.
    EXPECT_EQ(colour(untouched, 200), engine::Color3B(255, 255, 255));
}

TEST_F(CardSettersTest, MiniCellNamesTakeTheirRankGroupColourExceptUnknownGroups) {
    // The name starts in 10, 20, 30 and not in white, so a colour that was left alone can be told
    // from the white of a known rank group.
    const char* cell = R"(<ROOT><DefaultDialog src="ZQ/Image/dot.png">
      <UnitTTF tag="FONT_TEXT_1" fontName="Arial" fontSize="20" src="" colorR="10" colorG="20" colorB="30"/>
      <UnitTTF tag="FONT_TEXT_2" fontName="Arial" fontSize="20" src=""/>
    </DefaultDialog></ROOT>)";
    picture("ZQ/Image/ZQ_MiniCard_BG_3.png", 6, 6);
    _ST_AVATAR owned;
    owned.cardId = 1;
    DefaultDialog* mini = card(cell);
    manager().setCardMini(mini, owned, true);
    EXPECT_EQ(text(mini, 300), "Ember");
    EXPECT_EQ(colour(mini, 300), engine::Color3B(255, 255, 255));
    EXPECT_EQ(mini->getImagePath(), "ZQ/Image/ZQ_MiniCard_BG_3.png");
    // The record has no experience, which counts as level 1.
    EXPECT_EQ(text(mini, 301), "Lv.1");

    owned.cardId = 2;  // rank group 5
    DefaultDialog* other = card(cell);
    manager().setCardMini(other, owned, false);
    EXPECT_EQ(colour(other, 300), engine::Color3B(10, 20, 30));
}

TEST_F(CardSettersTest, BondPartnersFillSlotsInOrderOfTheCardsThatExist) {
    for (const char* name : {"ZQ/Image/avatar/icon_12.png", "ZQ/Image/avatar/icon_7.png",
                             "ZQ/Image/ZQ_EFF_battle_CharFrame.png", "ZQ/Image/ZQ_UI_cardRankBackText_3.png"})
        picture(name, 4, 4);
    DefaultDialog* back = card(backLayout());
    // Zeros are skipped without using up a slot: 12 is the second argument of five but takes the
    // first picture, 239, and 7 takes the next, 240. Frames 233 and 234 and names 301 and 302
    // follow the same order, and the third slot keeps its layout.
    manager().SetBondSkillAvatar(back, 0, 12, 0, 0, 7);
    EXPECT_EQ(path(back, 239), "ZQ/Image/avatar/icon_12.png");
    EXPECT_EQ(path(back, 240), "ZQ/Image/avatar/icon_7.png");
    EXPECT_EQ(path(back, 241), "ZQ/Image/dot.png");
    EXPECT_EQ(colour(back, 233), engine::Color3B(199, 4, 4));
    EXPECT_EQ(colour(back, 234), engine::Color3B(85, 243, 255));
    EXPECT_EQ(path(back, 228), "ZQ/Image/ZQ_UI_cardRankBackText_3.png");
    EXPECT_EQ(text(back, 301), "Twelve");
    EXPECT_EQ(text(back, 302), "Seven");
    EXPECT_EQ(text(back, 303), "laid out");

    // Without frame 233 the first partner is skipped and its slot goes to the next one.
    const char* partial = R"(<ROOT><DefaultDialog src="ZQ/Image/dot.png">
      <UnitSprite tag="SPRITE_40" src="ZQ/Image/dot.png"/><UnitSprite tag="SPRITE_35" src="ZQ/Image/dot.png"/>
      <UnitTTF tag="FONT_TEXT_2" fontName="Arial" fontSize="20" src=""/>
    </DefaultDialog></ROOT>)";
    DefaultDialog* cell = card(partial);
    // 12 would need frame 233, which this layout lacks, so it is passed over. 7 then uses frame
    // 234 but still the first picture slot, 239.
    manager().SetBondSkillAvatar(cell, 12, 7, 0, 0, 0);
    EXPECT_EQ(path(cell, 239), "ZQ/Image/avatar/icon_7.png");
    EXPECT_EQ(colour(cell, 233), engine::Color3B(1, 2, 3)) << "still no frame 233";
    EXPECT_EQ(text(cell, 301), "") << "the partners without a frame leave their names unset";
}

TEST_F(CardSettersTest, SkillBlock) {
    DefaultDialog* back = card(backLayout());
    // Read before the call, because the setter may move this child and the checks compare against
    // its laid out height.
    const float laid = back->childByTag(309)->position().y;
    manager().SetCardSkill(back, 1, 1, 0);
    EXPECT_EQ(text(back, 308), "laid out") << "no partner skill";
    // With no partner skill in 308, the line below moves up by 16. Card 2 further down has one,
    // and there the height stays the same.
    EXPECT_FLOAT_EQ(back->childByTag(309)->position().y, laid + 16);
    EXPECT_EQ(text(back, 309), "Skill Slash");
    EXPECT_EQ(text(back, 307), "SLv 2/4");
    EXPECT_EQ(text(back, 320), "Bond B") << "the last bond names the leader skill";
    // Bond lines fill 310 and 311 in order without gaps, although they carry the numbers 1 and 3,
    // and the unused third line keeps its layout text.
    EXPECT_EQ(text(back, 310), "Bond 1 ");
    EXPECT_EQ(text(back, 311), "Bond 3 ");
    EXPECT_EQ(text(back, 312), "laid out");

    DefaultDialog* enemy = card(backLayout());
    // The last argument is 5 here and 0 above. With it the skill line gains its description and
    // the bond line its text.
    manager().SetCardSkill(enemy, 1, 0, 5);
    EXPECT_EQ(text(enemy, 309), "Skill Slash hits one") << "an enemy's skills carry their texts";
    EXPECT_EQ(text(enemy, 311), "Bond 3  B");

    DefaultDialog* leader = card(backLayout());
    const float leaderLaid = leader->childByTag(309)->position().y;
    manager().SetCardSkill(leader, 2, 0, 0);
    EXPECT_EQ(text(leader, 308), "Leader Lead");
    EXPECT_FLOAT_EQ(leader->childByTag(309)->position().y, leaderLaid);
    EXPECT_EQ(text(leader, 309), "No personal skillNo skill") << "the missing skill's text is the NoSkill text";
    EXPECT_EQ(text(leader, 307), "No skill");

    // Ids below 1 leave the whole block alone, unlike card 2, whose missing skill is spelled out.
    for (int id : {0, -4}) {
        DefaultDialog* none = card(backLayout());
        manager().SetCardSkill(none, id, 0, 0);
        EXPECT_EQ(text(none, 309), "laid out") << id;
    }
}

TEST_F(CardSettersTest, SettersSkipChildrenALayoutDoesNotHave) {
    // A card with no children at all, so every lookup a setter makes by number comes back empty.
    DefaultDialog* empty = card("<ROOT><DefaultDialog src=\"ZQ/Image/dot.png\"/></ROOT>");
    LayoutManager& lm = manager();
    _ST_AVATAR owned;
    owned.cardId = 1;
    lm.SetCardImage(empty, "ZQ/Image/art.png", engine::Rect(0, 0, 10, 10));
    lm.SetCardFrame(empty, 2, nullptr);
    lm.SetCardFrameBack(empty, 2);
    lm.SetCardPatternSize(empty, 512, 768);
    lm.SetCardRank(empty, 3);
    lm.SetCardLevelMax(empty, true);
    lm.SetCardLevel(empty, 3, 9, false, true);
    lm.SetCardOverLevel(empty, 3, 9, 2, false, false);
    lm.SetCardCountry(empty, 1);
    lm.SetCardName(empty, "x");
    lm.SetCardType(empty, 1);
    lm.SetCardWeapon(empty, 1);
    lm.SetCardTitle(empty, "t");
    lm.SetCardCost(empty, 3);
    lm.SetCardSkill(empty, 1, 0, 5);
    lm.SetBondSkillAvatar(empty, 1, 2, 7, 12, 0);
    lm.SetItemCardImage(empty, "x.png", engine::Rect());
    lm.SetItemCardCost(empty, 1);
    lm.SetItemCardName(empty, "a", nullptr);
    lm.SetItemCardPatternSize(empty, 10, 10);
    lm.SetShopItemCardImage(empty, "x.png");
    lm.SetShopItemCardCount(empty, 2);
    lm.SetShopItemCardName(empty, "n");
    lm.setCardFace(empty, owned, 0);
    lm.setCardMini(empty, owned, false);
    // A null card must be accepted too, not only a card without children.
    lm.SetCardLevel(nullptr, 3, 9, false, true);
    // Still empty: the setters fill children that exist and do not add the ones they miss.
    EXPECT_TRUE(empty->children().empty());
}

TEST_F(CardSettersTest, PatternSizeTilesTheBackAndStretchesItsOverlay) {
    DefaultDialog* back = card(backLayout());
    manager().SetCardPatternSize(back, 512, 768);
    auto* pattern = dynamic_cast<engine::Sprite*>(back->childByTag(217));
    ASSERT_NE(pattern, nullptr);
    // The texture rectangle grows to the requested size instead of the sprite being scaled, so the
    // pattern repeats at its own size.
    EXPECT_EQ(pattern->textureRect().size, engine::Size(512, 768));
    EXPECT_EQ(pattern->texture()->filter(), engine::TextureFilter::Linear);
    // The overlay is scaled instead. Both factors are the size divided by 8: 512 / 8 = 64 and 768
    // / 8 = 96.
    EXPECT_FLOAT_EQ(back->childByTag(219)->scaleX(), 64);
    EXPECT_FLOAT_EQ(back->childByTag(219)->scaleY(), 96);
}

}  // namespace
}  // namespace card_test
