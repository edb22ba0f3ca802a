#pragma once
// The screen of the PVP replay: builds the replay's dialog from its layout (both teams' names,
// grades and cards, the fighters' names and gauges, the skip button), hands the game's PVP data
// to the engine-free replay flow (PvpReplayFlow) with the battle view as its presenter, drives it
// one frame at a time, and owns the result popup: its button is inert for its first second, then
// returns to the main menu (scene 3), where the PVP result opens.
//
// Trace: the view's "battle_state", "battle_effect", "battle_sound", "battle_music" and
// "battle_gauge"; "pvp_replay_skipped" (round) and "pvp_result_pressed" (enabled). GL thread only.

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/core/BattlePvpPresenter.h"

class DefaultDialog;
class PopupDialog;
class PvpReplayFlow;
class UserPvpFightData;
class ZQBattleView;
class ZQUserPVPData;

class ZQPVPBattleLayer : public engine::Layer {
 public:
    static constexpr const char* kLayout = "ZQPVPBattleGame.xml";
    static constexpr const char* kResultPopup = "ZQPVPResultPopup.xml";
    static constexpr int kSkipButton = 2105;
    static constexpr int kResultButton = 105;

    // A layer on layout (autoreleased; null when the engine layer cannot be made).
    static ZQPVPBattleLayer* create(const std::string& layout);
    ~ZQPVPBattleLayer() override;

    std::string className() const override { return "ZQPVPBattleLayer"; }

    // Builds the screen from the game's PVP data and enters state 29. False without game data
    // (the screen then shows empty and nothing plays).
    bool initView();
    void FrameMove(float dt);
    void callBackEndStateMove(int id);
    void SetWaitState(float seconds);
    float DecreaseWaitSecond(float dt);
    void onEnter() override;
    void onExit() override;
    // Claimed and otherwise ignored.
    bool ccTouchBegan(engine::Touch*) override { return true; }

    // The screen's buttons: each plays sound 19; the skip (2105) shows the result at once.
    void menuCallback(engine::Ref* sender);
    // The result popup's button (105 within its group): once enabled, back to the main menu.
    void menuResultPopupCallback(engine::Ref* sender);
    // Enables the result popup's button (1 s after the result opened).
    void callfunc_EffectEnd();

    PvpReplayFlow* flow() { return flow_.get(); }
    DefaultDialog* dialog() const;
    bool resultButtonEnabled() const { return resultEnabled_; }

 protected:
    explicit ZQPVPBattleLayer(std::string layout);

 private:
    void showResult(const PvpResultShow& show);
    void setResultButton(bool enabled);
    void fillTeam(bool mine, ZQUserPVPData& pvp);

    std::string layout_;
    engine::WeakRef<DefaultDialog> dialog_;
    engine::WeakRef<PopupDialog> popup_;
    std::unique_ptr<ZQBattleView> view_;
    std::unique_ptr<UserPvpFightData> fight_;
    EngineBattleRandom cosmetic_{48};
    std::unique_ptr<PvpReplayFlow> flow_;
    bool resultEnabled_ = false;
    bool leaving_ = false;
};
