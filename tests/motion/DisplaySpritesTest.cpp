// The battle's display sprites: frame animations, numbers made of digit pictures, particles from
// their descriptions and baked outlined texts.

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/Plist.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "uicontrol/CCNumberSprite.h"
#include "uicontrol/CCParticleNode.h"
#include "uicontrol/CCSequenceSprite.h"
#include "uicontrol/CCTTFSprite.h"
#include "ui/UiFixture.h"

namespace {

using ui_test::UiTest;

// Advances the director by whole frames of 1/60 second, so 30 steps make half a second.
void step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

// Values come in child order, which is the order the sprite created its parts, not their order on
// screen.
std::vector<float> xs(const engine::Node* node) {
    std::vector<float> out;
    for (const engine::Node* child : node->children()) out.push_back(child->position().x);
    return out;
}

std::vector<float> widths(const engine::Node* node) {
    std::vector<float> out;
    for (const engine::Node* child : node->children()) out.push_back(child->contentSize().width);
    return out;
}

class DisplaySpritesTest : public UiTest {
 protected:
    // Digit d of the prefix is 10 + 2d pixels wide, so each child tells which digit it shows.
    void digits(const std::string& prefix) {
        // Widths run from 10 for digit 0 to 28 for digit 9, all different.
        for (int d = 0; d < 10; ++d) picture(prefix + std::to_string(d) + ".png", 10 + 2 * d, 20);
    }
};

// Each digit sits against the one before it, so the distance between centres is half of both
// widths. The 3 is 16 wide and the 0 is 10 wide, giving -(8 + 5) = -13; the 2 follows at -13 - (5
// + 7) = -25 and the 1 at -25 - (7 + 6) = -38.
TEST_F(DisplaySpritesTest, NumberDigitsRunRightToLeftFromTheUnitsCentredAtZero) {
    digits("ZQ/Image/ZQ_EFF_Battle_TX_0");
    CCNumberSprite* number = CCNumberSprite::numberSpriteWithNumber(1203, "ZQ/Image/ZQ_EFF_Battle_TX_0", false);
    ASSERT_NE(number, nullptr);
    // Made in the order 3, 0, 2, 1; the 3 is centred at 0 and the 1 is leftmost.
    EXPECT_EQ(widths(number), (std::vector<float>{16, 10, 14, 12}));
    EXPECT_EQ(xs(number), (std::vector<float>{0, -13, -25, -38}));
    // Zero and negative numbers still return a sprite, only one without digits, so a caller gets
    // no null for them.
    for (long long none : {0LL, -5LL}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(CCNumberSprite::numberSpriteWithNumber(none, "ZQ/Image/ZQ_EFF_Battle_TX_0", false)->childCount(), 0u);
    }
    // A missing picture is an empty sprite that takes no room.
    CCNumberSprite* missing = CCNumberSprite::numberSpriteWithNumber(77, "ZQ/Image/none_", false);
    // Both digits of 77 remain as children, and having no width they share position 0.
    EXPECT_EQ(xs(missing), (std::vector<float>{0, 0}));
}

// Alignment 0 starts the text at 0, so the first centre is half of 8, which is 4. Alignment 1
// moves everything left by the full 34 so that the text ends at 0, and alignment 2 moves it by 17
// to centre it.
TEST_F(DisplaySpritesTest, TextCharactersRunLeftToRightByAlignment) {
    digits("ZQ/Image/T_");
    picture("ZQ/Image/T_+.png", 8, 20);
    struct Case {
        int alignment;
        std::vector<float> x;
    };
    // "+12": widths 8, 12, 14 (total 34).
    for (const Case& c : {Case{0, {4, 14, 27}}, Case{1, {-30, -20, -7}}, Case{2, {-13, -3, 10}}}) {
        SCOPED_TRACE(c.alignment);
        CCNumberSprite* text = CCNumberSprite::numberSpriteWithString("+12", "ZQ/Image/T_", c.alignment, false);
        EXPECT_EQ(widths(text), (std::vector<float>{8, 12, 14}));
        EXPECT_EQ(xs(text), c.x);
    }
    EXPECT_EQ(CCNumberSprite::numberSpriteWithString("", "ZQ/Image/T_", 0, false)->childCount(), 0u);
}

TEST_F(DisplaySpritesTest, FrameAnimationOnceRemovesItselfAndLoopHidesForItsDelay) {
    std::vector<std::string> frames;
    for (int i = 0; i < 8; ++i) {
        frames.push_back("ZQ/Image/f" + std::to_string(i) + ".png");
        picture(frames.back(), 4 + i, 4);
    }
    CCSequenceSprite* once = CCSequenceSprite::node();
    scene_->addChild(once);
    // The animation takes the sprite off its parent when it ends. This reference keeps it alive
    // for the checks that follow.
    engine::RefPtr<engine::Node> held(once);
    // The result is the playing time without the delay: 8 frames of 0.05 s make 0.4. A loop
    // returns -1 because it has no end, and 0 means there was nothing to play.
    EXPECT_FLOAT_EQ(once->StartAnimation(0.1f, frames, 0.05f, true, false, false), 0.4f);
    EXPECT_EQ(once->blendFunc(), engine::BlendFunc::additive());
    step(35);  // 0.1 s + 0.4 s is 30 frames
    EXPECT_EQ(once->parent(), nullptr);
    // Picture i is 4 + i wide, so 11 identifies the eighth and last one.
    EXPECT_EQ(once->contentSize().width, 11);  // it stayed on the last frame

    CCSequenceSprite* loop = CCSequenceSprite::node();
    scene_->addChild(loop);
    EXPECT_FLOAT_EQ(loop->StartAnimation(0.5f, frames, 0.05f, false, false, true), -1);
    // The delay of 0.5 s is 30 frames. The checks at 29 and 31 leave one frame of tolerance on
    // each side.
    step(29);
    EXPECT_FALSE(loop->isVisible());
    step(2);
    EXPECT_TRUE(loop->isVisible());
    // Five seconds is more than twelve rounds of 0.4 s, long enough for a sprite that played only
    // once to have removed itself.
    step(300);
    EXPECT_EQ(loop->parent(), scene_.get());

    // Missing pictures are left out; with none nothing plays.
    CCSequenceSprite* sparse = CCSequenceSprite::node();
    // One of the two pictures exists, so the time covers a single frame.
    EXPECT_FLOAT_EQ(sparse->StartAnimation(0, {"ZQ/Image/f0.png", "ZQ/Image/gone.png"}, 0.05f, false, false, false),
                    0.05f);
    CCSequenceSprite* empty = CCSequenceSprite::node();
    // A loop was asked for, yet the result is 0 and not -1, and no action is left running on the
    // sprite.
    EXPECT_FLOAT_EQ(empty->StartAnimation(0, {"ZQ/Image/gone.png"}, 0.05f, false, false, true), 0);
    EXPECT_EQ(empty->runningActionCount(), 0u);
}

TEST_F(DisplaySpritesTest, ParticlesComeFromADescriptionFileOrALoadedOne) {
    const std::string sample = std::string(ZQ_SOURCE_DIR) + "/resources/assets/ZQ/effect/ZQ_Sample_Spark.plist";
    CCParticleNode* fromFile = CCParticleNode::node(sample);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getPath(), sample);
    EXPECT_EQ(CCParticleNode::node("ZQ/effect/none.plist"), nullptr);

    std::optional<engine::Plist> description = engine::Plist::load(sample);
    ASSERT_TRUE(description);
    // With a description already loaded, the path is only what getPath gives back; the particles
    // come from the description passed in.
    CCParticleNode* loaded = CCParticleNode::node(*description, "ZQ/effect/copy.plist");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPath(), "ZQ/effect/copy.plist");
    // An array at the top instead of a dictionary is not a particle description and gives null, as
    // a missing file does.
    EXPECT_EQ(CCParticleNode::node(engine::Plist::makeArray(), "x.plist"), nullptr);
}

// The pixels of a baked text, to compare two bakes.
std::vector<std::uint8_t> bake(int firstDx, int firstDy, int secondDx, int secondDy) {
    engine::Sprite* sprite = CCTTFSprite::initSpriteTTFWithString(
        "Go", 40, engine::Color3B(255, 255, 255), engine::Color3B(255, 0, 0), firstDx, firstDy,
        engine::Color3B(0, 0, 255), secondDx, secondDy);
    EXPECT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFlipY());
    return sprite && sprite->texture() ? sprite->texture()->pixels() : std::vector<std::uint8_t>();
}

TEST_F(DisplaySpritesTest, BakedTextDrawsACopyOnlyWhenBothOfItsOffsetsAreSet) {
    const std::vector<std::uint8_t> plain = bake(0, 0, 0, 0);
    // If the text had not been drawn at all, empty pixel lists would be equal to each other and
    // the checks below would prove nothing.
    ASSERT_FALSE(plain.empty());
    // An offset of 0 in either direction switches the copy off, so (2, 0) and (0, -3) leave the
    // text as it was. Negative offsets do count as set, as (-2, -2) shows.
    EXPECT_EQ(bake(2, 0, 0, 0), plain);
    EXPECT_EQ(bake(0, 0, 0, -3), plain);
    EXPECT_NE(bake(2, 2, 0, 0), plain);
    EXPECT_NE(bake(0, 0, -2, -2), plain);
    EXPECT_NE(bake(2, 2, 0, 0), bake(0, 0, 2, 2));  // the two copies have their own colours
}

}  // namespace
