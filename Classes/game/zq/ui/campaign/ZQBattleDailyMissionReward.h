#pragma once
// What a claimed daily-mission reward shows, shared by the daily-mission screens and the world
// map: the reward effect in the effect popup, then the reward popup saying what was received. A
// material card received is put into the player's treasure-material cards by the reward popup.
// GL thread only.

#include <cstdint>
#include <string>

#include "engine/Callback.h"

namespace Json {
class Value;
}
namespace engine {
class MenuItem;
class Node;
}  // namespace engine

// The first reward of a successful claim ("Reward"[0]).
struct DailyMissionReward {
    // 3: a card (param is its id); any other value: the gift type "strGiftType<n>".
    std::int32_t type = 0;
    std::int32_t count = 0;
    std::int32_t param = 0;
    // The card's unique number ("sl64AvatarUniqueNumber", 64-bit).
    std::int64_t uniqueNumber = 0;
};

class ZQBattleDailyMissionReward {
 public:
    static constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";
    static constexpr const char* kEffect = "DailyMissionGetReward";

    // The first object of the reply's "Reward" over previous (keys it lacks keep previous's
    // values); false when "Reward" holds no object.
    [[nodiscard]] static bool readReward(const Json::Value& reply, DailyMissionReward* reward);

    // Plays the reward effect in "ZQGambleEffectPopup.xml" on the first floor of parent, presses to
    // popupHandler; effectEnd runs on parent 0.1 s before the effect ends (it enables the
    // popup's button). False, with nothing opened, when the effect is missing. effect names the
    // motion of kMotionFile played (the world map's present plays its own).
    static bool displayEffect(const DailyMissionReward& reward, engine::Node* parent,
                              const engine::MenuCallback& popupHandler, const engine::CallFuncCallback& effectEnd,
                              const char* effect = kEffect);
    // Enables the effect popup's button (the end of the effect).
    static void enableEffectPopup();
    // An effect popup's button 105 scaled over the whole window, its item disabled until the
    // effect has almost played; the item (null without one).
    static engine::MenuItem* coverWindow(engine::Node* popup);

    // The reward popup: "ZQDefualtPopup.xml" on the first floor of parent with what was received
    // in label 300, its OK (105) carrying okTag, presses to handler. A material card is stored
    // first. A card of a kind that has no text of its own shows the generic reward text.
    static void showRewardPopup(const DailyMissionReward& reward, engine::Node* parent,
                                const engine::MenuCallback& handler, int okTag);
    // The reward text and its message key, as the popup shows them.
    static std::string rewardText(const DailyMissionReward& reward, std::string* messageKey);

    // Appends a card of cardId with uniqueNumber to the treasure-material cards.
    static void inputRewardMaterialCard(int cardId, std::int64_t uniqueNumber);
};
