#pragma once
// What a dead enemy leaves, as the top bar shows it: the drop motion at the enemy's landing
// point with the dropped thing's icon, the coins counting up "+%d" and rising, and the three drop
// counters of the top part (label 330 coins beside icon 202, 331 souls and strategy cards beside
// 201, 332 material cards beside 200), each arrival marked by a ring on its icon and a sound.
// The counters only grow during a battle and show what arrived; they decide nothing.
//
// Lookups are by tag and null-checked; the dialog is held weakly.
//
// Trace: "battle_drop" (kind, amount, motion, length) when a drop shows, "battle_coin_count"
// (amount, value, text) as the rising coins count ends, "battle_drop_counter" (label, added, total)
// when an arrival adds to the top bar. GL thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class DefaultCounter;

class ZQBattleDropView {
 public:
    static constexpr int kTopPart = 51000;
    static constexpr int kCoinsLabel = 330;
    static constexpr int kSoulsLabel = 331;
    static constexpr int kMaterialsLabel = 332;
    static constexpr int kCoinsIcon = 202;
    static constexpr int kSoulsIcon = 201;
    static constexpr int kMaterialsIcon = 200;
    static constexpr const char* kCoinFont = "ZQ/Font/Minotaur27y.fnt";
    // The drop kinds of a hit (soul 1, coins 2, strategy card 3, material card 4).
    static std::string dropIcon(int kind);

    explicit ZQBattleDropView(engine::Node* dialog);
    ZQBattleDropView(const ZQBattleDropView&) = delete;
    ZQBattleDropView& operator=(const ZQBattleDropView&) = delete;

    void setSoundPlayer(std::function<void(int, float)> play) { playSound_ = std::move(play); }

    // The counters start from these (a resumed battle counts again what earlier kills dropped)
    // and are written into their labels.
    void InitTopDialog(int coins, int souls, int materials);
    int coins() const { return coins_; }
    int souls() const { return souls_; }
    int materials() const { return materials_; }

    // The drop of a dead enemy at point (dialog space), started after delay: its motion, then
    // the arrival at the top bar. Answers the motion's length.
    float ShowDrop(int kind, int amount, int cardId, engine::Vec2 point, float delay);

    void callback_PureCoinReceived(int amount);
    void callback_PureSoulReceived();
    void callback_MaterialCardReceived();

 private:
    engine::Node* top() const;
    void arrive(int icon, int label, int total, int added, int sound);

    engine::WeakRef<engine::Node> dialog_;
    std::function<void(int, float)> playSound_;
    int coins_ = 0;
    std::int16_t souls_ = 0;
    std::int16_t materials_ = 0;
};
