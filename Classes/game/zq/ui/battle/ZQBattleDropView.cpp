/*
 * Shows what a battle drops and keeps the running totals of coins, souls and materials in the top
 * bar. InitTopDialog sets the starting totals; ShowDrop then plays a motion at the drop's place
 * and schedules a callback for when it has ended. The callback raises the total and hands it to
 * arrive, which updates the label, plays a ring at the icon and asks for a sound. Totals therefore
 * change on arrival, not when the drop appears. The scheduled steps hold this view by plain
 * pointer, so it has to outlive them.
 */
#include "game/zq/ui/battle/ZQBattleDropView.h"

#include <algorithm>
#include <limits>

#include <tinyxml.h>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseSprite.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr const char* kPuzzleEffects = "ZQ/effect/ZQ_PuzzleEFF.xml";
// The coin counter is added one above this, so its number lies over the motion.
constexpr int kDropDepth = 600;
// The drop motion's child that shows what dropped.
constexpr int kDropPictureTag = 1;

// Accepts either label class; a null node or one of another class is left alone, so callers need
// not test what childByTag found.
void setLabelText(engine::Node* node, const std::string& text) {
    if (auto* ttf = dynamic_cast<UnitTTF*>(node)) {
        ttf->initWithString(text);
    } else if (auto* bm = dynamic_cast<UnitBMFont*>(node)) {
        bm->initWithString(text);
    }
}

// Adds in 64 bits, so the sum cannot overflow before it is limited: 2147483600 + 100 gives
// 2147483647, and 30 + (-50) gives 0.
int addClamped(int total, int amount) {
    const long long sum = static_cast<long long>(total) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < 0) return 0;
    return static_cast<int>(sum);
}

// Stops at 32767, where one more would not fit the type.
std::int16_t addOne(std::int16_t count) {
    return count < std::numeric_limits<std::int16_t>::max() ? static_cast<std::int16_t>(count + 1) : count;
}

}  // namespace

std::string ZQBattleDropView::dropIcon(int kind) {
    switch (kind) {
        case kDropSoul:
        case kDropSecretPlan: return "ZQ/Image/ZQ_UI_DropCardIcon.png";
        case kDropCoins: return "ZQ/Image/ZQ_UI_DropMeneyIcon.png";
        case kDropMaterial: return "ZQ/Image/ZQ_UI_DropBoxIcon.png";
        // An empty name tells ShowDrop to leave the motion's own picture as it is.
        default: return std::string();
    }
}

ZQBattleDropView::ZQBattleDropView(engine::Node* dialog) : dialog_(dialog) {}

// Looked up afresh at each call, so a dialog or top bar that has gone gives null here.
engine::Node* ZQBattleDropView::top() const {
    engine::Node* dialog = dialog_.get();
    return dialog ? dialog->childByTag(kTopPart) : nullptr;
}

void ZQBattleDropView::InitTopDialog(int coins, int souls, int materials) {
    coins_ = std::max(0, coins);
    // Limited to what the 16-bit counters hold: 40000 becomes 32767 and -3 becomes 0. The totals
    // are set even without a top bar, as later arrivals add to them.
    souls_ = static_cast<std::int16_t>(std::clamp(souls, 0, 32767));
    materials_ = static_cast<std::int16_t>(std::clamp(materials, 0, 32767));
    if (engine::Node* t = top()) {
        setLabelText(t->childByTag(kMaterialsLabel), std::to_string(materials_));
        setLabelText(t->childByTag(kSoulsLabel), std::to_string(souls_));
        setLabelText(t->childByTag(kCoinsLabel), std::to_string(coins_));
    }
}

// Answers the motion's length alone, without delay or the coin counter's extra 0.8 s. With delay
// 0.5 and length 1.2 it returns 1.2, a soul arrives at 1.7 and coins at 2.5. amount matters only
// for coins: a soul, secret plan or material counts as one.
float ZQBattleDropView::ShowDrop(int kind, int amount, int cardId, engine::Vec2 point, float delay) {
    engine::Node* dialog = dialog_.get();
    if (kind == kDropNone || !dialog) return 0.0f;
    const char* name = cardId >= 1 ? "ZQ_EFF_Get_Card" : "EFF_Get";
    float length = 0.0f;
    engine::Node* motion =
        ZQ::ActionManager::getActionManager()->startEffect(kPuzzleEffects, name, &length, false, false, delay, false, 1.0f);
    if (motion) {
        motion->setPosition(point);
        dialog->addChild(motion, kDropDepth);
        // The dropped thing's icon stands in the motion (a card's own picture is not composed in
        // battle: its icon shows instead).
        if (auto* picture = screenkit::child<engine::Sprite>(motion, kDropPictureTag)) {
            const std::string icon = dropIcon(kind);
            if (!icon.empty()) picture->initWithFile(writablePath(icon));
        }
    } else {
        // Without a motion the length is forced to 0, so the arrival still happens, right after
        // delay.
        length = 0.0f;
    }
    engine::trace::emit("battle_drop", {{"kind", kind},
                                        {"amount", amount},
                                        {"motion", name},
                                        {"made", motion != nullptr},
                                        {"length", static_cast<double>(length)}});
    engine::WeakRef<engine::Node> weakDialog(dialog);
    // Runs on the dialog rather than on the motion, so the step does not depend on the motion
    // having been made or still being there.
    auto later = [weakDialog](float after, std::function<void()> step) {
        if (engine::Node* d = weakDialog.get())
            d->runAction(engine::Sequence::create({engine::DelayTime::create(after), engine::CallFunc::create(step)}));
    };
    if (kind == kDropSoul || kind == kDropSecretPlan) {
        later(delay + length, [this] { callback_PureSoulReceived(); });
    } else if (kind == kDropMaterial) {
        later(delay + length, [this] { callback_MaterialCardReceived(); });
    } else if (kind == kDropCoins) {
        // "+%d" counting from 0 to the amount over half a second, then rising to the top bar.
        TiXmlElement element("DefaultCounter");
        element.SetAttribute("src", "ZQ/Image/zeropoint.png");
        element.SetAttribute("dur", "0.5");
        TiXmlElement font("UnitBMFont");
        font.SetAttribute("fntFile", kCoinFont);
        font.SetAttribute("src", "");
        element.InsertEndChild(font);
        DefaultCounter* counter = DefaultCounter::create(dialog, &element);
        if (counter) {
            counter->initWithString("ZQ/Image/zeropoint.png");
            counter->setTextFormat("+%d");
            counter->setScale(2.0f);
            counter->setPosition(point);
            dialog->addChild(counter, kDropDepth + 1);
            counter->setDuration(0.5f);
            counter->start(0, amount, 0, delay > 0.0f ? delay : 0.0f);
            // The closure belongs to an action of the counter itself, so it holds the counter
            // weakly; a strong reference would keep the counter alive through its own action.
            engine::WeakRef<DefaultCounter> weak(counter);
            // After delay + length come 0.1 s of rest, a rise of 70 units in 0.5 s and 0.2 s of
            // rest, 0.8 s in all, before the coins are added.
            counter->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay + length), engine::DelayTime::create(0.1f),
                 engine::EaseExponentialOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 70))),
                 engine::DelayTime::create(0.2f), engine::CallFunc::create([this, weak, amount] {
                     DefaultCounter* shown = weak.get();
                     std::string text;
                     if (shown && shown->bmFont1()) text = shown->bmFont1()->string();
                     engine::trace::emit("battle_coin_count", {{"amount", amount},
                                                               {"value", shown ? shown->getCurValue() : 0},
                                                               {"text", text}});
                     callback_PureCoinReceived(amount);
                     // Removal comes last, since it may free the counter together with the action
                     // that holds this closure.
                     if (shown) shown->removeFromParent();
                 })}));
        } else {
            // Uses the same 0.8 s as the counter's sequence, so the total changes at the same
            // moment without it.
            later(delay + length + 0.8f, [this, amount] { callback_PureCoinReceived(amount); });
        }
    }
    return length;
}

// total is what the label shows; added goes only to the trace. A missing icon costs just the ring,
// and without a dialog or top bar the trace and the sound still follow.
void ZQBattleDropView::arrive(int icon, int label, int total, int added, int sound) {
    engine::Node* dialog = dialog_.get();
    engine::Node* t = top();
    if (dialog && t) {
        if (engine::Node* mark = t->childByTag(icon)) {
            float length = 0.0f;
            // Its place on screen, in design points.
            const engine::Vec2 at = dialog->convertToNodeSpace(t->convertToWorldSpace(mark->position()));
            if (engine::Node* ring = ZQ::ActionManager::getActionManager()->startEffect(
                    kPuzzleEffects, "Destory_ring", &length, false, false, 0.0f, false, 1.0f)) {
                ring->setPosition(at);
                dialog->addChild(ring, kDropDepth);
            }
        }
        setLabelText(t->childByTag(label), std::to_string(total));
    }
    engine::trace::emit("battle_drop_counter", {{"label", label}, {"added", added}, {"total", total}});
    if (playSound_) playSound_(sound, 0.0f);
}

// Coins arrive as a whole amount in one step, unlike souls and materials, and have their own sound
// number.
void ZQBattleDropView::callback_PureCoinReceived(int amount) {
    coins_ = addClamped(coins_, amount);
    arrive(kCoinsIcon, kCoinsLabel, coins_, amount, 55);
}

// Serves secret plans too, so both raise the same total.
void ZQBattleDropView::callback_PureSoulReceived() {
    souls_ = addOne(souls_);
    arrive(kSoulsIcon, kSoulsLabel, souls_, 1, 1);
}

// The total is raised before arrive is called, because arrive only displays the number it is
// given.
void ZQBattleDropView::callback_MaterialCardReceived() {
    materials_ = addOne(materials_);
    arrive(kMaterialsIcon, kMaterialsLabel, materials_, 1, 1);
}
