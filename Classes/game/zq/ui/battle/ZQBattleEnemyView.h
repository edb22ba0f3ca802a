#pragma once
// The enemies on the battle field, as engine nodes: the five enemy views of the field part
// (slot i at tag (i + 1) x 1000) with their body (1000: the enemy sprite 200, a touch target, and
// the target mark 201) and gauge panel (2000: the HP counter 400, the attack-turn icon 205 and
// number 330, the skill icon 206 and skill-turn number 331, decorations 202 to 204); their entry,
// their places in the row, their counters, the targeting marks, an enemy's strike on the party
// and an enemy's death. It decides nothing: the battle flow says what happens, this shows it and
// answers how long it takes (the motions' own lengths; a missing motion takes 0).
//
// Every lookup is by tag and null-checked: a layout without a part or child shows less, never
// crashes. The dialog is held weakly; once it is gone every call shows nothing. Cosmetic draws
// (effect angles) come from a stream of its own, never the battle generator.
//
// Trace: "enemy_view" (slot, shown, picture, placeholder) when a stage's enemy is set up,
// "enemy_create" (slot, boss, delay, length), "enemy_reposition" (count, scale, animate),
// "enemy_hp" (slot, from, to, max), "enemy_attack_turn" (slot, value), "enemy_skill_turn"
// (slot, value), "enemy_target_mark" (slot, order, image), "enemy_strike" (slot, length),
// "enemy_death" (slot, boss, impact length, destroy motion). GL thread only.

#include <array>
#include <cstdint>
#include <map>
#include <functional>
#include <string>

#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/zq/ui/battle/core/BattleEnemies.h"
#include "uicontrol/TargetingSprite.h"

namespace engine {
class Node;
}
class BaseCounter;

// What the view needs of one enemy when its stage is set up.
struct EnemyViewSetup {
    bool alive = false;
    int cardId = 0;
    int level = 0;
    int element = 0;
    int hp = 0;
    int maxHP = 0;
    int attackTurns = 0;
    bool skillIcon = false;
    bool skillTurnNumber = false;
    int skillTurns = 0;
    bool attackTurnMark = true;
};

class ZQBattleEnemyView {
 public:
    static constexpr int kSlots = 5;
    static constexpr int kTopPart = 51000;
    static constexpr int kFieldPart = 52000;
    static constexpr int kBoardPart = 53000;
    // Children of an enemy view.
    static constexpr int kBody = 1000;
    static constexpr int kGauges = 2000;
    static constexpr int kSprite = 200;
    static constexpr int kMark = 201;
    static constexpr int kHPCounter = 400;
    static constexpr int kAttackIcon = 205;
    static constexpr int kAttackNumber = 330;
    static constexpr int kSkillIcon = 206;
    static constexpr int kSkillNumber = 331;
    static constexpr int kBossGlowTag = 60001;
    // Width of an enemy view at scale 1 and the touch test's picture.
    static constexpr float kViewWidth = 171.0f;
    static constexpr const char* kTouchPicture = "ZQ/Image/zeropoint.png";
    // The enemy picture shown when the card's own cannot be had, by element (0 unknown).
    static std::string placeholderPicture(int element);
    // The mark of an enemy chosen order-th ("ZQ/Image/UI_target_%d.png").
    static std::string targetMarkImage(int order);
    // The hit sound of an enemy by element 1 to 4 and rank group (4 and above alike); 0 otherwise.
    static int hitSound(int element, int rankGroup);
    // The sound of an enemy's element as it strikes (13 to 18, 22 by element 1 to 7); 0 otherwise.
    static int elementSound(int element);

    explicit ZQBattleEnemyView(engine::Node* dialog);
    ZQBattleEnemyView(const ZQBattleEnemyView&) = delete;
    ZQBattleEnemyView& operator=(const ZQBattleEnemyView&) = delete;

    void setRandomSeed(long seed) { cosmetic_ = engine::Rand48(seed); }
    // How a sound is played (number, delay); set by the presenter.
    void setSoundPlayer(std::function<void(int, float)> play) { playSound_ = std::move(play); }

    engine::Node* dialog() const { return dialog_.get(); }
    engine::Node* part(int tag) const;
    engine::Node* view(int slot) const;
    engine::Node* body(int slot) const;
    TargetingSprite* sprite(int slot) const;
    engine::Node* mark(int slot) const;
    engine::Node* gauges(int slot) const;
    BaseCounter* hpCounter(int slot) const;
    engine::Node* gaugeChild(int slot, int tag) const;
    float enemyScale() const { return enemyScale_; }

    // Arms the five enemy sprites as touch targets reporting to callback, disables them, puts
    // every view on the enemy row and hides it.
    void InitEnemyView(const TargetingCallback& callback);
    // One enemy of a new stage: its picture (the card's, else the placeholder), its gauges and
    // counters; a dead or empty slot is hidden.
    void SetupEnemy(int slot, const EnemyViewSetup& setup);
    // The entry of an enemy after delay (the boss's own motion, else the drop-in); the panel shows
    // after delay + 0.25, which is answered. duration gets the boss motion's length. With
    // instant set (a stage entered without its banner) everything shows at once and 0 is answered.
    float ShowEnemyCreate(int slot, float delay, float& duration, bool isNew, bool boss, bool instant);
    // The living enemies slide to their places (in 0.5 s after delay when animate); delay + 0.5.
    float EnemyReposition(const EnemyLayout& layout, float delay, bool animate);
    // The y of the enemy row.
    float GetEnemyBasePosition() const;
    // The view brought to the front of the enemy row.
    void callback_Reorder(int slot);

    void SetEnemyHealPointGauge(int slot, int from, int to, int maximum, bool animate, float duration, float delay);
    void SetEnemyAttackTurnCount(int slot, int value, bool delayed, float delay);
    void ShowEnemyAttackTurn(int slot, bool show);
    float SetEnemySkillGauge(int slot, float delay, int value, int fallback);
    void ShowEnemySkillGauge(int slot, bool show);

    // The marks of the targeting order; the targeting ring stands on the target.
    void ShowTargetting(const std::array<int, kSlots>& order);
    void RemoveTargetEffect();
    engine::Node* targetEffect() const { return targetEffect_.get(); }

    // One enemy hit on the party, played now: the strike, the blood, the impact on the party
    // panel and the shake. Answers a (the strike motion's length), from which the party gauge's
    // delay is counted.
    float end_EnemyAttack(int slot, int element, int rankGroup);
    // An enemy skill striking the party members of struck (their views), played now: after 0.2 s
    // the body's attack motion with its tint to black and back and the element's sound, the
    // blood, and each struck view shaking with the impact motion on it. Answers c (the attack
    // motion's length), from which the party gauge's delay is counted.
    float callback_EnemySkillAttack(int slot, int element, int rankGroup, const std::vector<engine::Node*>& struck);

    // The death of an enemy at its landing point after delay: impact (not for a skill death),
    // the body's hit, red tint and fade, the destroy motion. Answers E, the impact's length.
    float EnemyDeath(int slot, int attackerElement, int enemyElement, int rankGroup, bool boss, float delay,
                     bool bySkill);
    // Where a hit on the enemy lands, in the dialog's space.
    engine::Vec2 landingPoint(int slot) const;

 private:
    float effectOn(engine::Node* parent, const char* file, const std::string& name, engine::Vec2 at, int depth,
                   float delay, float rotation, float scale, bool* made = nullptr);

    engine::WeakRef<engine::Node> dialog_;
    engine::WeakRef<engine::Node> targetEffect_;
    engine::Rand48 cosmetic_{0};
    std::function<void(int, float)> playSound_;
    float enemyScale_ = 1.0f;
    // A node about to shake stops and stands where it rests (its place when it first shook).
    engine::Vec2 stopAtShakeHome(engine::Node* node);
    // Where the shaken party nodes rest, by node.
    std::map<std::uint64_t, engine::Vec2> shakeHome_;
};
