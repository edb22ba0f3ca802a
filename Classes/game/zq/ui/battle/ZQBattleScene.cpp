#include "game/zq/ui/battle/ZQBattleScene.h"

#include "engine/Clock.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/data/BattleSnapshot.h"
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
        sources.player = data->getZQUserCommonData();
        sources.team = data->getZQTeamData();
        sources.tutorial = data->getZQTutorialData();
        sources.otherCards = data->getZQTheOtherCardData();
        sources.mapId = data->getZQMapInfoData()->getCurMapID();
        sources.zone = data->getZQMapInfoData()->getCurBattleZoneNum();
    }
    return MakeBattleSetup(sources);
}

// The running snapshot of a battle being resumed (the game data decoded it as the scene was made);
// none for a fresh battle.
std::optional<Json::Value> resumeSnapshot() {
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* data = context ? context->getZQUserGameData() : nullptr;
    if (!data || !data->GetIsDecoding()) return std::nullopt;
    const char* stored = data->GetZQUserBattleData("S");
    if (!stored) return std::nullopt;
    std::string why;
    return BattleSnapshot::decode(stored, &why);
}

// A resumed battle plays the set-up that was entered, as its set-up snapshot keeps it (an older
// snapshot without one leaves the set-up made from the game data). A battle being entered keeps
// its set-up first, before its first save point marks it as in progress, so that a kill from then
// on resumes this battle.
void keepOrTakeEntrySetup(ZQUserGameData& data, bool fromGameData, BattleSetup& setup) {
    if (fromGameData && data.GetIsDecoding()) {
        const std::optional<Json::Value> entered = data.GetBattleEntrySetup();
        std::string why;
        std::optional<BattleSetup> taken = entered ? BattleSetupJson::read(*entered, &why) : std::nullopt;
        if (taken) {
            setup = std::move(*taken);
        } else if (entered) {
            engine::trace::emit("battle_entry_setup_refused", {{"reason", why}});
        }
        return;
    }
    if (!fromGameData) {
        // A battle handed in whole (not made from the game data) puts its stages where the
        // campaign leaves them, so that the snapshots of this battle check against them.
        std::vector<_ST_BATTLE_STAGE> stages;
        for (const BattleStageSetup& stage : setup.stages) stages.push_back(stage.stage);
        data.getZQUserBattleData()->SetBattleStageList(stages);
    }
    const bool saved = data.SaveBattleEntrySnapshot(BattleSetupJson::write(setup));
    engine::trace::emit("battle_entry_saved", {{"map", setup.mapId}, {"saved", saved}});
}

}  // namespace

void ZQBattleScene::setNextBattle(const BattleSetup& setup, long seed) {
    nextBattle() = NextBattle{setup, seed};
}

void ZQBattleScene::clearNextBattle() {
    nextBattle().reset();
}

const std::vector<std::string>& ZQBattleScene::ParticleTextureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const char* name :
             {"BlockRemoveEmitter.png", "BlockRemoveEmitter1.png", "BossBackEmitter.png", "BossEmitter.png",
              "DestroyBlockEmitter.png", "DestroyBlockEmitter1.png", "HPEmitter.png", "HPEmitter1.png",
              "OrbEndEmitter.png", "particleGetSoul.png", "SkillHoleEmitter.png", "SkillHoleParticle.png",
              "SkillOrbEmitter.png", "SkillOrbParticle.png", "StrengthenStartEmitter.png"})
            all.push_back(std::string("ZQ/Particle/") + name);
        return all;
    }();
    return names;
}

const std::vector<std::string>& ZQBattleScene::PreloadedTextureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = ParticleTextureNames();
        for (const char* name :
             {"ZQ_EFF_attack1_3.jpg", "ZQ_EFF_attack1_4.jpg", "ZQ_EFF_attack1_5.jpg", "ZQ_EFF_attack1_6.jpg",
              "ZQ_EFF_attack2_1.jpg", "ZQ_EFF_attack2_3.jpg", "ZQ_EFF_attack2_4.jpg", "ZQ_EFF_attack3_1.png",
              "ZQ_EFF_attack3_2.png", "ZQ_EFF_attack3_3.png", "ZQ_EFF_attack3_4.png", "ZQ_EFF_attack3_5.jpg",
              "ZQ_EFF_attack4_1.jpg", "ZQ_EFF_attack4_3.jpg", "ZQ_EFF_attack4_4.jpg", "ZQ_EFF_attack4_5.jpg",
              "ZQ_EFF_67_1.png", "ZQ_EFF_67_2.png", "ZQ_EFF_67_3.png", "ZQ_EFF_67_4.png"})
            all.push_back(std::string("ZQ/Image/") + name);
        return all;
    }();
    return names;
}

void ZQBattleScene::LoadPreTexture() {
    preloaded_.clear();
    engine::TextureCache& cache = engine::TextureCache::instance();
    for (const std::string& name : PreloadedTextureNames()) {
        if (engine::Texture* texture = cache.addImage(name)) preloaded_.emplace_back(texture);
    }
}

void ZQBattleScene::UnLoadPreTexture() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    for (const engine::RefPtr<engine::Texture>& texture : preloaded_) cache.removeTexture(texture.get());
    preloaded_.clear();
}

ZQBattleScene::ZQBattleScene() {
    LoadPreTexture();
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    // A file that cannot be loaded has shown its message box already; the battle plays on
    // without those effects.
    static_cast<void>(motions->LoadXML(ZQBattleView::kBattleEffects));
    static_cast<void>(motions->LoadXML(ZQBattleView::kPuzzleEffects));
}

ZQBattleScene::~ZQBattleScene() {
    UnLoadPreTexture();
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    motions->RemoveXML(ZQBattleView::kBattleEffects);
    motions->RemoveXML(ZQBattleView::kPuzzleEffects);
    motions->RemoveXML(kPVPEffects);
}

void ZQBattleScene::runThisScene() {
    BattleSetup setup;
    // The battle generator is seeded once, here: from the engine clock unless a seed was given.
    long seed = static_cast<long>(engine::Clock::instance().wall().seconds);
    bool fromGameData = false;
    if (std::optional<NextBattle>& next = nextBattle()) {
        setup = next->setup;
        seed = next->seed;
        next.reset();
        // A set-up that brings no map record takes the one of the game's map table.
        GameContext* context = GameContext::getCtx();
        if (ZQUserGameData* data = context ? context->getZQUserGameData() : nullptr; data && !setup.map.known)
            setup.map = MapSetupOf(*data->getZQMapInfoData(), setup.mapId);
    } else {
        setup = setupFromGameData();
        fromGameData = true;
    }
    if (GameContext* context = GameContext::getCtx()) {
        if (ZQUserGameData* data = context->getZQUserGameData()) keepOrTakeEntrySetup(*data, fromGameData, setup);
    }
    layer_ = ZQBattleLayer::create(setup, seed);
    if (GameContext* context = GameContext::getCtx()) {
        if (ZQUserGameData* data = context->getZQUserGameData()) data->ReadZQNewAvatarsData();
    }
    if (layer_) {
        if (fromGameData) {
            if (std::optional<Json::Value> running = resumeSnapshot()) layer_->setResume(std::move(*running));
        }
        addChild(layer_);
        layer_->InitView();
    }
    replaceRunningScene();
}
