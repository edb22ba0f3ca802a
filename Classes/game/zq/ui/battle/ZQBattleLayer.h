#pragma once
// The battle layer of scene 4: the battle dialog built from "ZQBattleGame.xml", the battle's
// engine-free flow with its generator, and the view that presents it. The flow decides; the layer
// drives it one frame at a time (FrameMove), hands it the dialog's buttons and keeps its save
// points. It holds no battle rule of its own. While it is on the stage it takes touches (priority
// 0, not swallowed): each touch point is brought into board units and handed to the flow, and the
// board's pictures follow the flow's board and drag every frame.
//
// Trace: "battle_view_ready" (states, dialog, seed) once set up, "battle_save_point" (state,
// turn, saved), "battle_result" (won) and "battle_retry" when the flow asks for them; the view
// traces the steps. GL thread only.

#include <memory>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "uicontrol/BaseDialog.h"


class ZQBattleLayer final : public engine::Layer, public BattleFlowHost {
 public:
    static constexpr const char* kLayout = "ZQBattleGame.xml";
    // The dialog's parts the battle finds by tag.
    static constexpr int kTopPart = 51000;
    static constexpr int kFieldPart = 52000;
    static constexpr int kBoardPart = 53000;

    // A layer that plays setup with the battle generator seeded once with seed (autoreleased;
    // null when the engine layer cannot be made). Nothing is built before InitView.
    static ZQBattleLayer* create(const BattleSetup& setup, long seed);
    ~ZQBattleLayer() override;

    std::string className() const override { return "ZQBattleLayer"; }

    // Builds the dialog (a missing or broken layout leaves an empty dialog, and every part the
    // battle looks up reads as absent), makes the flow, schedules FrameMove and enters state 1.
    // False when the engine layer failed; the scene then shows empty.
    bool InitView();
    // The frame driver: the flow's frame step.
    void FrameMove(float dt);
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;
    // The battle dialog's buttons, by the pressed node's tag.
    void menu_Callback(engine::Ref* sender);

    BattleFlow* flow() { return flow_.get(); }
    ZQBattleView* view() { return view_.get(); }
    ZQBattleBoardView* boardView() { return &board_; }
    DefaultDialog* battleDialog() const { return dialog_.get(); }
    long seed() const { return seed_; }

    // ---- BattleFlowHost.
    void SaveBattlePoint(BattleFlow& flow) override;
    void callback_ResultBattle() override;
    void ShowRetryPopup() override;
    int& skillUniqueCounter() override;
    int& funcUniqueCounter() override;

 private:
    ZQBattleLayer(const BattleSetup& setup, long seed);

    BattleSetup setup_;
    long seed_;
    EngineBattleRandom random_;
    engine::WeakRef<DefaultDialog> dialog_;
    std::unique_ptr<ZQBattleView> view_;
    ZQBattleBoardView board_;
    // Last, so that it goes first: it holds references to the generator and the view.
    std::unique_ptr<BattleFlow> flow_;
};
