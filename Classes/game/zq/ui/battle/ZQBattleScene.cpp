#include "game/zq/ui/battle/ZQBattleScene.h"

#include "engine/Clock.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/BattleSetupFromGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "manager/ActionManager.h"

namespace {

constexpr const char* kPVPEffects = "ZQ/effect/ZQ_PVPEFF.xml";

struct NextBattle {
    BattleSetup setup;
    long seed = 0;
};

std::optional<NextBattle>& nextBattle() {
    static std::optional<NextBattle> next;
    return next;
}

// The battle the campaign put into the game data; an empty set-up without game data.
BattleSetup setupFromGameData() {
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* data = context ? context->getZQUserGameData() : nullptr;
    BattleSetupSources sources;
    if (data) {
        sources.battle = data->getZQUserBattleData();
        sources.cards = data->getZQcardInfoData();
        sources.maps = data->getZQMapInfoData();
        sources.settings = ZQBattleInfo::share();
        sources.mapId = data->getZQMapInfoData()->getCurMapID();
        sources.zone = data->getZQMapInfoData()->getCurBattleZoneNum();
    }
    return MakeBattleSetup(sources);
}

}  // namespace

void ZQBattleScene::setNextBattle(const BattleSetup& setup, long seed) {
    nextBattle() = NextBattle{setup, seed};
}

void ZQBattleScene::clearNextBattle() {
    nextBattle().reset();
}

ZQBattleScene::ZQBattleScene() {
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    motions->LoadXML(ZQBattleView::kBattleEffects);
    motions->LoadXML(ZQBattleView::kPuzzleEffects);
}

ZQBattleScene::~ZQBattleScene() {
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    motions->RemoveXML(ZQBattleView::kBattleEffects);
    motions->RemoveXML(ZQBattleView::kPuzzleEffects);
    motions->RemoveXML(kPVPEffects);
}

void ZQBattleScene::runThisScene() {
    BattleSetup setup;
    // The battle generator is seeded once, here: from the engine clock unless a seed was given.
    long seed = static_cast<long>(engine::Clock::instance().wall().seconds);
    if (std::optional<NextBattle>& next = nextBattle()) {
        setup = next->setup;
        seed = next->seed;
        next.reset();
    } else {
        setup = setupFromGameData();
    }
    layer_ = ZQBattleLayer::create(setup, seed);
    if (layer_) {
        addChild(layer_);
        layer_->InitView();
    }
    replaceRunningScene();
}
