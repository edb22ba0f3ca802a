/*
 * Holds the textures and motion files of a PVP replay for as long as the scene lives. The
 * constructor loads both and records what it took in preloaded_ and motionFiles_; the destructor
 * walks the same lists to give them back. runThisScene makes the layer, initialises it, adds it as
 * a child and then replaces the running scene.
 */
#include "game/zq/ui/pvp/ZQPVPBattleScene.h"

#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/UserPvpFightData.h"
#include "game/zq/ui/battle/ZQBattleScene.h"
#include "game/zq/ui/battle/core/PvpReplayFlow.h"
#include "game/zq/ui/pvp/ZQPVPBattleLayer.h"
#include "manager/ActionManager.h"

const std::vector<std::string>& ZQPVPBattleScene::PreloadedTextureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (int i = 1; i <= 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                // Odd j gives a picture, even j the dummy: for i = 1, j = 1, 3, 5 yield 1_1, 1_2
                // and 1_3.
                all.push_back(j % 2 == 1 ? "ZQ/Image/EFF_ThunderEFF_" + std::to_string(i) + "_" + std::to_string(j / 2 + 1) + ".png"
                                         : std::string("ZQ/Image/EFF_ThunderEFF_Dummy.png"));
            }
        }
        const std::vector<std::string>& particles = ZQBattleScene::ParticleTextureNames();
        all.insert(all.end(), particles.begin(), particles.end());
        return all;
    }();
    return names;
}

ZQPVPBattleScene::ZQPVPBattleScene() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    for (const std::string& name : PreloadedTextureNames()) {
        // Pictures that fail to load are skipped. The dummy's name recurs, so the count is of list
        // entries, not of distinct pictures.
        if (engine::Texture* texture = cache.addImage(name)) preloaded_.emplace_back(texture);
    }
    motionFiles_.push_back(BattlePvpPresenter::kPvpEffects);
    GameContext* context = GameContext::getCtx();
    // Without game data only the common motion file is loaded.
    if (ZQUserGameData* data = context ? context->getZQUserGameData() : nullptr) {
        for (int id : PvpAction::specialFileIds(UserPvpFightData(*data->getZQUserPVPData()))) {
            motionFiles_.push_back(PvpAction::specialFile(id));
        }
    }
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    // A file that cannot be loaded has shown its message box; its motions then show nothing.
    for (const std::string& file : motionFiles_) static_cast<void>(motions->LoadXML(file));
    engine::trace::emit("pvp_replay_loaded", {{"textures", preloadedCount()},
                                              {"motionFiles", static_cast<int>(motionFiles_.size())}});
}

ZQPVPBattleScene::~ZQPVPBattleScene() {
    UnLoadPreTexture();
    ZQ::ActionManager* motions = ZQ::ActionManager::getActionManager();
    for (const std::string& file : motionFiles_) motions->RemoveXML(file);
}

void ZQPVPBattleScene::UnLoadPreTexture() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    // Each texture leaves the cache while the RefPtr still holds it; clearing afterwards makes a
    // second call, such as the destructor's, do nothing.
    for (const engine::RefPtr<engine::Texture>& texture : preloaded_) cache.removeTexture(texture.get());
    preloaded_.clear();
}

ZQPVPBattleLayer* ZQPVPBattleScene::makeLayer() {
    return ZQPVPBattleLayer::create(ZQPVPBattleLayer::kLayout);
}

void ZQPVPBattleScene::runThisScene() {
    // The virtual makeLayer is called here and not in the constructor, where a derived scene's
    // override would not yet apply.
    layer_ = makeLayer();
    if (layer_) {
        layer_->initView();
        addChild(layer_);
    }
    replaceRunningScene();
}
