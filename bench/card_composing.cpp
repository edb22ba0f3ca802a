// Composing cards. A card list shows four mini cells a row and builds a row for every row that
// scrolls in, so a row of four mini cells (build the cell from its layout, fill it, draw it into a
// picture) should stay under 4 ms; the card popup and the result screens compose big cards (the
// front with its art, or the back with stats and skills), one at a time. Each benchmark composes
// 100 different cards of the sample tables, from the sample layouts and pictures, with the
// composer's cache emptied every time so every card is drawn.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "uicontrol/BaseDialog.h"

namespace {

constexpr int kCards = 100;

struct World {
    World() {
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(ZQ_BINARY_DIR) / "resources" / "assets";
        const fs::path download = fs::path(ZQ_BINARY_DIR) / "resources" / "download";
        char pattern[] = "/tmp/zq-bench-cards-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        folder = std::string(made ? made : "/tmp") + "/";
        std::error_code error;
        // The sample assets, the language's files and every card's art, as a player's writable
        // folder holds them once the art has been downloaded.
        fs::copy(assets, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        fs::copy(fs::path(ZQ_SOURCE_DIR) / "resources" / "archive" / "en", folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        fs::copy(download / "ZQ", fs::path(folder) / "ZQ", fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 error);
        fs::copy_file(download / "ZQ.dat", fs::path(folder) / "ZQ.dat", fs::copy_options::overwrite_existing, error);
        if (!fs::exists(fs::path(folder) / "ZQCardFront.xml") || !fs::exists(fs::path(folder) / "ZQ.dat")) {
            std::fprintf(stderr, "the sample resources are not built (%s)\n", assets.c_str());
            std::abort();
        }
        engine::FileSystem::instance().setWritableRoot(folder);
        engine::GLView::shared().setFrameSize(1080, 1920);
        engine::GLView::shared().setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
        engine::Director::instance().setGLView(&engine::GLView::shared());
        LayoutManager::getLayoutManager()->setScreenSizeInPixels(1080, 1920);
        CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
        StringManager::getStringManager()->initData(std::string("ZQ/en/data/ZQStringData.xml"), true);
        auto data = std::make_unique<ZQUserGameData>();
        data->initXmData();
        GameContext::getCtx()->setZQUserGameData(std::move(data));
        GameContext::getCtx()->setZQCardManager(new ZQCardData());
        miniCell = LayoutManager::getLayoutManager()->getXmlDocWithFile("ZQ/xml/ZQ_CardMiniCell.xml");
    }
    ~World() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::string folder;
    std::unique_ptr<TiXmlDocument> miniCell;
};

World& world() {
    static World w;
    return w;
}

ZQCardData& composer() { return *GameContext::getCtx()->getZQCardManager(); }

// 100 different cards: the 35 sample cards at different levels.
_ST_BAKE_CARD card(int i, bool front) {
    _ST_BAKE_CARD bake;
    bake.cardId = 1 + i % 35;
    bake.level = 1 + i / 35 * 3;
    bake.experience = (bake.level - 1) * 100;
    bake.overLevel = static_cast<std::uint8_t>(i % 4);
    bake.scale = 0.5f;
    bake.front = front;
    return bake;
}

void BigCards(benchmark::State& state, bool front) {
    world();
    for (auto _ : state) {
        composer().clearCache();
        for (int i = 0; i < kCards; ++i) benchmark::DoNotOptimize(composer().bakeBigCardbyID(card(i, front)));
        engine::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

void BM_ComposeBigCardFronts(benchmark::State& state) { BigCards(state, true); }
void BM_ComposeBigCardBacks(benchmark::State& state) { BigCards(state, false); }

// One mini cell: built from its layout, filled and drawn into a picture of its size.
void composeMiniCell(int i, engine::RenderTexture* target) {
    LayoutManager* lm = LayoutManager::getLayoutManager();
    DefaultDialog* cell = lm->creatZQCard(world().miniCell.get());
    if (!cell) return;
    engine::RefPtr<DefaultDialog> keep(cell);
    _ST_AVATAR owned;
    owned.cardId = 1 + i % 35;
    owned.exp = i * 37;
    owned.overLevel = static_cast<std::uint8_t>(i % 3);
    lm->setCardMini(cell, owned, i % 2 == 0);
    cell->setAnchorPoint(engine::Vec2(0, 0));
    cell->setPosition(0, 0);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(cell);
    target->end();
}

void BM_ComposeMiniCells(benchmark::State& state) {
    world();
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(140, 180));
    for (auto _ : state) {
        for (int i = 0; i < kCards; ++i) composeMiniCell(i, target.get());
        engine::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

// A list row: four mini cells.
void BM_ComposeMiniCellRow(benchmark::State& state) {
    world();
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(140, 180));
    int row = 0;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) composeMiniCell(row * 4 + i, target.get());
        engine::AutoreleasePool::current().drain();
        ++row;
    }
}

BENCHMARK(BM_ComposeBigCardFronts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeBigCardBacks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeMiniCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeMiniCellRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
