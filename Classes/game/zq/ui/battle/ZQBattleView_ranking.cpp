// The ranking zone's top part (the score line, the stage clock and the time bonus) and the
// multi-clear effect.

#include <string>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "manager/ActionManager.h"
#include "manager/StringManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/CCEffectSprite.h"
#include "uicontrol/CCNumberSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

// The multi-clear step waits this long while its effect plays on.
constexpr float kMultiClearWait = 0.2f;
constexpr int kScoreSound = 55;
constexpr int kClockLabel = 300;
constexpr int kScoreLabel = 301;

// A null part, an absent child or one of another class is passed over, so callers need not check
// the top part first.
void setText(engine::Node* part, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<UnitTTF*>(part ? part->childByTag(tag) : nullptr)) label->initWithString(text);
}

}  // namespace

// Traces before the test, so steps that show nothing are recorded too. The answer is a fixed wait
// and not the length of the banner, which goes on over the next step.
float ZQBattleView::ShowMultiClear(const MultiClearStep& step, int clusters, bool maleLeader, float multiplier) {
    engine::trace::emit("battle_multi_clear", {{"clusters", clusters},
                                               {"effect", step.effect ? step.effect : ""},
                                               {"multiplier", static_cast<double>(multiplier)}});
    if (!step.shown()) return 0.0f;
    int sound = maleLeader ? step.maleSound : step.otherSound;
    // A number is drawn only for a step with a drawn voice, so other steps do not advance
    // cosmetic_.
    if (step.drawnVoice && cosmetic_.below(100) >= MultiClearStep::kDrawnVoiceBelow)
        sound = maleLeader ? step.drawnMaleSound : step.drawnOtherSound;
    PlaySound(sound, 0.0f);
    banner(kPuzzleEffects, step.effect, 0.5f, 0.3f, kBannerDepth);
    return kMultiClearWait;
}

// The text is built now, so a delayed call shows the total it was given and not a newer one.
void ZQBattleView::SetRankingData(int total, float delay, bool sound) {
    const std::string text =
        SafeFormat::format("%s %d", StringManager::getStringManager()->getStringValue("strScoreText").c_str(), total);
    engine::trace::emit("battle_score_line", {{"total", total}, {"delay", static_cast<double>(delay)}});
    if (sound) PlaySound(kScoreSound, delay);
    engine::Node* top = enemies_.part(ZQBattleEnemyView::kTopPart);
    engine::Node* dialog = dialog_.get();
    // Without a dialog there is no node to run the delay on, so the text is set at once.
    if (delay <= 0.0f || !dialog) {
        setText(top, kScoreLabel, text);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    dialog->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([this, alive, text] {
             // Tests alive before it touches this, then looks the top part up again, as the
             // pointer from the call may no longer be good.
             if (!alive.expired()) setText(enemies_.part(ZQBattleEnemyView::kTopPart), kScoreLabel, text);
         })}));
}

// Shows the bonus beside the score label, which lends only its position; without the label the
// effect is placed from the origin.
float ZQBattleView::RankingTimeBonus(int bonus) {
    engine::Node* top = enemies_.part(ZQBattleEnemyView::kTopPart);
    engine::Node* score = top ? top->childByTag(kScoreLabel) : nullptr;
    float length = 0.0f;
    engine::Node* effect = top ? ZQ::ActionManager::getActionManager()->startEffect(kPuzzleEffects, "TimeBonusEffect",
                                                                                    &length, false, false, 0.0f, false,
                                                                                    1.0f)
                               : nullptr;
    engine::trace::emit("battle_time_bonus",
                        {{"bonus", bonus}, {"length", static_cast<double>(effect ? length : 0.0f)}});
    if (!effect) {
        traceMissingOnce("TimeBonusEffect");
        return 0.0f;
    }
    // The first part shows the bonus's text picture, every later one "+bonus" in digit pictures.
    const std::string locale =
        locale_.empty() ? StringManager::getStringManager()->getStringValue("Locale") : locale_;
    const std::string text = "ZQ/" + locale + "/Image/ZQ_TimeBonus_Text.png";
    bool first = true;
    for (engine::Node* part : effect->children()) {
        if (first) {
            first = false;
            auto* sprite = dynamic_cast<CCEffectSprite*>(part);
            // The locale becomes a folder name, so one with a slash, backslash or dot is not used
            // and the motion's picture stays. For "ko" the path is
            // ZQ/ko/Image/ZQ_TimeBonus_Text.png.
            if (sprite && locale.find_first_of("/\\.") == std::string::npos) sprite->initWithFile(text);
            continue;
        }
        part->addChild(CCNumberSprite::numberSpriteWithString("+" + std::to_string(bonus), "ZQ/Image/", 2, false));
    }
    // The offset is divided by the content scale: at a factor of 2 the effect sits 10 points left
    // of the label and 15 below it.
    const float scale = engine::Director::instance().contentScaleFactor();
    const engine::Vec2 at = score ? score->position() : engine::Vec2(0, 0);
    effect->setPosition(at.x - 20.0f / scale, at.y - 30.0f / scale);
    top->addChild(effect, kBannerDepth);
    return length;
}

// Negative times show as 00:00 and 125 shows as 02:05. The minutes are not wrapped into hours, so
// 6000 shows as 100:00.
void ZQBattleView::SetStageClock(int seconds) {
    const int shown = seconds < 0 ? 0 : seconds;
    setText(enemies_.part(ZQBattleEnemyView::kTopPart), kClockLabel,
            SafeFormat::format("%02d:%02d", shown / 60, shown % 60));
}

// Hides the top part's children that the ranking zone does not show; tags that are absent are
// skipped.
void ZQBattleView::ShowRankingTop() {
    engine::Node* top = enemies_.part(ZQBattleEnemyView::kTopPart);
    if (!top) return;
    for (int tag : {200, 201, 202, 330, 331, 332}) {
        if (engine::Node* node = top->childByTag(tag)) node->setVisible(false);
    }
}
