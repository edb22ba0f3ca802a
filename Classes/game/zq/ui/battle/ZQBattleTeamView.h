#pragma once
// The party's side of the battle dialog: the member views with their attack counters, skill
// gauges and ready effects, the party HP counter with the low-HP warning, the icon bar of the
// skill functions in force, and the battle's two motion files played by motion name. It finds
// its nodes by the layout's tags every time (a missing tag is simply not drawn) and holds them
// weakly, so it outlives the dialog safely: once the dialog is gone every call shows nothing and
// answers a length of 0.
//
// Layout tags it reads: the top part 51000 with the bar 203; the board part 53000 with the member
// panel 1000 (member views 1000 to 5000: 200 portrait, 201 frame, 202 element icon, 205 and 206
// skill button images (205 a touch target, armed by the layer), 330 skill mark, 331 plus label,
// 401 attack counter; the strategy-card view 6000) and the node 2000 with the party HP counter 400.
//
// Trace: "battle_low_hp" (on, sound) when the warning starts or stops, "battle_buff_icon" (tag,
// icon, shown) when an icon joins the bar, "battle_buff_icon_removed" (tag). GL thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class BaseCounter;

class ZQBattleTeamView {
 public:
    static constexpr int kTopPart = 51000;
    static constexpr int kBoardPart = 53000;
    static constexpr int kMemberPanel = 1000;
    static constexpr int kStrategyView = 6000;
    static constexpr int kHPNode = 2000;
    static constexpr int kHPCounter = 400;
    static constexpr int kBuffBar = 203;
    static constexpr int kPortrait = 200;
    static constexpr int kFrame = 201;
    static constexpr int kElementIcon = 202;
    static constexpr int kSkillButton = 205;
    static constexpr int kSkillButtonGlow = 206;
    static constexpr int kSkillMark = 330;
    static constexpr int kPlusLabel = 331;
    static constexpr int kAttackCounter = 401;
    // The effect nodes the layer adds to the battle dialog at depth 500.
    static constexpr int kEffectDepth = 500;
    static constexpr int kEffectNodeTag = 9500;
    static constexpr int kSkillEffectNodeTag = 9501;
    static constexpr const char* kWarningSound = "ZQ/Sound/62.mp3";
    static constexpr const char* kWarningMotion = "BloodLoop";
    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kWarningMusicVolume = 0.2f;
    static constexpr int kIconSlots = 10;

    // The colour of an element's frame, orb tint and cut-in (1 fire to 4 water; white otherwise).
    static engine::Color3B ElementColour(int element);

    explicit ZQBattleTeamView(engine::Node* dialog);
    ~ZQBattleTeamView();
    ZQBattleTeamView(const ZQBattleTeamView&) = delete;
    ZQBattleTeamView& operator=(const ZQBattleTeamView&) = delete;

    engine::Node* dialog() const { return dialog_.get(); }
    // The parts and nodes by their tags; null when absent.
    engine::Node* topPart() const;
    engine::Node* boardPart() const;
    engine::Node* memberView(int slot) const;  // slot 0 to 4, 5 (or 6) for the strategy-card view
    engine::Node* memberChild(int slot, int tag) const;
    BaseCounter* attackCounter(int slot) const;
    BaseCounter* partyHPCounter() const;
    engine::Node* buffBar() const;
    // The first effect node (made on the dialog when the layout has none); null without a dialog.
    engine::Node* effectNode() const;

    // A motion of either battle motion file started after delay (the battle file first, then the
    // puzzle file); length receives its length (0 when neither file has it). Null when absent.
    engine::Node* startEffect(const std::string& name, float& length, float delay, bool loop, float speed = 1.0f) const;
    // Every motion sprite of effect showing picture from shows picture to instead.
    static void replacePicture(engine::Node* effect, const std::string& from, const std::string& to);
    // Every motion sprite of effect shows picture.
    static void setPicture(engine::Node* effect, const std::string& picture);

    // ---- Party HP and the low-HP warning.
    // The counter runs from its value to value against total over duration after delay
    // (animate), or jumps. Then the warning starts after delay + duration when value / total is
    // low, or stops at once. Answers the counting time (0 without a counter or when jumping).
    float SetAvatarHealPointGauge(int value, float total, bool animate, float delay, float duration);
    // The warning as the party's HP stands (value against total): started after delay, or at once
    // (sound only) when the overlay is up; stopped above the threshold.
    void PlayHeartSound(int value, float total, float delay);
    // Shows the warning overlay and starts the looping sound when not yet on.
    void callback_SetAvatarHealPointGauge();
    void StopHeartSound();
    bool warningOn() const { return warning_.get() != nullptr; }
    unsigned warningSound() const { return warningSound_; }

    // ---- Member views.
    // The attack counter of a member counts from from to to in seconds after delay (shown).
    void RunAttackCounter(int slot, int from, int to, float seconds, float delay);
    // Hides every visible attack counter at 0.
    void ClearAvatarAttackCounter();
    // The skill gauge of a member: ready (counter 0 or below) shows the pulsing skill button and
    // the element's "ZQ_EFF_SkillOn_%d"; counting hides them and shows the count in mark 330.
    // readyEffect plays "ZQ_EFF_SkillReady" when it becomes ready. Answers the length of the last
    // effect started.
    float SetAvatarSkillGauge(int slot, int counter, int element, float delay, bool readyEffect);
    // Whether a touch on the member's portrait goes to its skill button (the skill is ready).
    bool touchesGoToSkillButton(int slot) const {
        return slot >= 0 && slot < 5 && touchesToButton_[static_cast<std::size_t>(slot)];
    }

    // ---- Buff icon bar.
    // The icon of a skill function in force joins the bar: "BuffIconStart" at delay on the top
    // part, then the looping "BuffIconLoop" at delay + its length at the bar's end, tag = the
    // icon tag. Tag 0 shows nothing. Answers the start effect's length.
    float AddBuffIcon(int iconTag, int iconNumber, float delay);
    // An icon placed at once with its loop ("BuffIconEnd" when runningOut), as a rebuild does.
    void PlaceBuffIcon(int iconTag, int iconNumber, bool runningOut);
    // Removes the bar icon with the tag and closes the gap.
    void RemoveIcon(int iconTag);
    // The bar icon with the tag plays "BuffIconEnd", looping.
    void RunOutIcon(int iconTag);
    void ClearBuffIcons();
    // Tags of the icons in the bar, left to right.
    std::vector<int> buffIconTags() const;

 private:
    // Adds a bar icon at the bar's end; its width from its last motion sprite.
    void addToBar(engine::Node* icon, int iconTag);
    void layoutBar();

    engine::WeakRef<engine::Node> dialog_;
    // Delayed calls on the dialog's nodes hold it weakly: they do nothing once this is gone.
    std::shared_ptr<bool> alive_;
    engine::WeakRef<engine::Node> warning_;
    unsigned warningSound_ = 0;
    std::array<bool, 5> touchesToButton_{};
};
