#pragma once
// What the battle shows, as one interface: every presentation step of the flow (banners, effects,
// cut-ins, orbs, numbers, gauges, sounds, music, the board cover) is one call. A call that starts
// something takes the delay in seconds after which it starts and answers a time as it says: a
// length (0 when nothing was shown) or an end time counted from the same origin as the delay. The
// flow adds these up and waits that long before the next state, so a presenter decides how long
// the battle pauses but never what happens in it: no call answers a rule, and none may move the
// battle (change a state, draw from the battle generator, touch the board).
//
// The steps come in slices along the battle's parts on screen: the stage (banners, sound, the
// menus, the ranking zone), the board, the party, the enemies, the tutorial script and the replay
// of a PVP fight. The skill
// engine's presentation steps are the same calls as SkillBattleHost's, so the view implements
// them once. The view (engine nodes) implements this interface; NullBattlePresenter shows nothing
// and takes no time, so a battle runs headless at one step per frame.
//
// Called on the GL thread only; the presenter outlives the flow that calls it.

#include "game/zq/ui/battle/core/BattleBoardPresenter.h"
#include "game/zq/ui/battle/core/BattleEnemyPresenter.h"
#include "game/zq/ui/battle/core/BattlePvpPresenter.h"
#include "game/zq/ui/battle/core/BattleStagePresenter.h"
#include "game/zq/ui/battle/core/BattleTeamPresenter.h"
#include "game/zq/ui/battle/core/BattleTutorialPresenter.h"

class BattlePresenter : public BattleStagePresenter,
                        public BattleBoardPresenter,
                        public BattleTeamPresenter,
                        public BattleEnemyPresenter,
                        public BattleTutorialPresenter,
                        public BattlePvpPresenter {
 public:
    ~BattlePresenter() override = default;
};
