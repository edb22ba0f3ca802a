// A 1,000-row list flung from its first row to its last and back, at frames of 1/60 s: the work
// of the list per frame (touches, rows built as they come into view, the glide, the spring and
// the clean-up at rest) should stay under 1 ms. Two kinds of row: a bare list cell, and a cell
// built by the layout manager from a list's template (a picture, a label and a button) and
// filled by the screen, as every list of the game builds its rows. "frame" is the time per
// frame, "cells" the rows built per run end to end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "engine/XmlLoad.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/cclistview/CCListView.h"

namespace {

// Measures what one frame of a scrolling list costs, for plain cells and for cells laid out from
// XML. Both benchmarks call world() for the screen and pictures, put a list on a new scene and
// pass it to runEndToEnd. That drives flingToEnd down and back up with simulated touches and
// fixed-length frames, then turns the totals into counters. The Director is shared, so a completed
// run clears its scene, ends the Director and drains the autorelease pool.
constexpr unsigned kRows = 1000;

// The pictures are written under the writable root with the same relative names that the XML
// layout gives in src. mkdtemp rewrites the pattern in place, hence the array, and when it returns
// null the pictures go under /tmp itself.
struct World {
    World() {
        char pattern[] = "/tmp/zq-bench-lists-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        folder = std::string(made ? made : "/tmp") + "/";
        engine::FileSystem::instance().setWritableRoot(folder);
        engine::GLView::shared().setFrameSize(1080, 1920);
        engine::GLView::shared().setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
        engine::Director::instance().setGLView(&engine::GLView::shared());
        LayoutManager::getLayoutManager()->setScreenSizeInPixels(1080, 1920);
        picture("ZQ/Image/card.png", 80, 90);
        picture("ZQ/Image/button.png", 120, 60);
        picture("ZQ/Image/zeropoint.png", 2, 2);
    }
    void picture(const std::string& name, int w, int h) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 200);
        engine::Image image;
        image.initWithRGBA(w, h, std::move(pixels));
        if (!image.saveToFile(folder + name)) {
            std::fprintf(stderr, "cannot write the benchmark picture %s\n", name.c_str());
            std::abort();
        }
    }
    std::string folder;
};

World& world() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static limits the setup to the first call.
    static World w;
    return w;
}

class BareRows : public engine::Ref, public CCListViewDelegate {
 public:
    void CCListView_numberOfCells(CCListView*, _CCListViewProtrolData* data) override { data->nNumberOfRows = kRows; }
    void CCListView_cellForRow(CCListView*, _CCListViewProtrolData* data) override {
        data->cell = CCListViewCell::create(engine::Color4B(40, 40, 40, 255), 600, 100);
    }
    void CCListView_didClickCellAtRow(CCListView*, _CCListViewProtrolData*) override {}
    void CCListView_didScrollToRow(CCListView*, _CCListViewProtrolData*) override {}
    void CCListView_didTouchBegan(CCListView*, _CCListViewProtrolData*) override {}
    void CCListView_didTouchMoved(CCListView*, _CCListViewProtrolData*) override {}
    void CCListView_didLongTouch(CCListView*, _CCListViewProtrolData*) override {}
};

// The screen's side of a layout list: names each row in its label.
class Screen : public engine::Ref {
 public:
    // Rows count from 0, so row 0 reads "Card 1". Nothing happens if the cell is null or child 300
    // is missing or not a label.
    void draw(DefaultDialog* cell, int row, int) {
        if (auto* label = dynamic_cast<engine::LabelTTF*>(cell ? cell->childByTag(300) : nullptr))
            label->setString("Card " + std::to_string(row + 1));
    }
    void pressed(engine::Ref*) {}
};

void frame() {
    // The step is fixed rather than taken from the clock, so a slow machine moves the list by the
    // same time per frame.
    engine::Director::instance().mainLoop(1.0f / 60);
}

// Flicks the list (upwards when forward) until its far end is in view; returns the frames run.
long flingToEnd(CCListView* list, bool forward) {
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    const engine::Rect view = list->getViewRect();
    const float x = view.midX();
    // The drag starts a fifth of the height inside one edge and covers three fifths towards the
    // other. In a view 500 high, going forward, it runs from 100 to 400 above the bottom, so the
    // touch stays within the list.
    const float from = forward ? view.minY() + view.size.height * 0.2f : view.maxY() - view.size.height * 0.2f;
    const float step = (forward ? 1 : -1) * view.size.height * 0.2f;
    long frames = 0;
    // The cap ends the loop even if the list cannot reach its far end.
    for (int flick = 0; flick < 10000; ++flick) {
        const unsigned last = list->getVisibleFirstRow() + list->getVisibleCount();
        // Tested before each flick, so a list already at its end runs no frames. With 1,000 rows,
        // first row 995 and 5 visible add up to 1,000 and stop the forward trip.
        if (forward ? last >= list->getNumberOfRows() : list->getVisibleFirstRow() == 0) break;
        // View positions grow upwards but touches are given from the top, so y is flipped with the
        // design height set in World: 900 becomes 1020. The two heights must change together.
        touches.touchesBegan({1}, {x}, {1920 - from});
        for (int i = 1; i <= 3; ++i) {
            frame();
            ++frames;
            touches.touchesMoved({1}, {x}, {1920 - (from + step * i)});
        }
        touches.touchesEnded({1}, {x}, {1920 - (from + step * 3)});
        // The next test and flick wait until the glide and the spring have died down; the frames
        // these take are counted too.
        while (list->getState() != CCListViewStateWatting) {
            frame();
            ++frames;
        }
    }
    return frames;
}

void runEndToEnd(benchmark::State& state, CCListView* list) {
    long frames = 0;
    const std::uint64_t cellsBefore = list->getCellsCreated();
    for (auto _ : state) {
        frames += flingToEnd(list, true);
        frames += flingToEnd(list, false);
    }
    // Rate and invert together give measured seconds divided by frames: 2 s over 4,000 frames
    // reads 0.0005 s.
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells"] = benchmark::Counter(static_cast<double>(list->getCellsCreated() - cellsBefore),
                                                 benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_BareListFlungEndToEnd(benchmark::State& state) {
    world();
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    engine::Director::instance().runWithScene(scene.get());
    auto* rows = new BareRows();
    rows->autorelease();
    // After autorelease the pool owns the first reference, and draining it could free the
    // delegate; this second one holds it until the list is gone.
    engine::RefPtr<BareRows> keep(rows);
    CCListView* list = CCListView::viewWithMode(CCListViewModeVertical, 1, -129);
    list->setContentSize(engine::Size(600, 500));
    list->setDelegate(rows);
    list->setPosition(240, 700);
    scene->addChild(list);
    runEndToEnd(state, list);
    scene->removeAllChildren();
    engine::Director::instance().end();
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_BareListFlungEndToEnd)->Unit(benchmark::kMillisecond);

void BM_LayoutListFlungEndToEnd(benchmark::State& state) {
    world();
    LayoutManager* manager = LayoutManager::getLayoutManager();
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    engine::Director::instance().runWithScene(scene.get());
    auto* screen = new Screen();
    screen->autorelease();
    engine::RefPtr<Screen> keep(screen);
    // The row template is 600 by 100, the size of a bare cell, and sits at half its size, 300 and
    // 50. The row count comes from kRows, so both benchmarks scroll lists of equal length.
    const std::string xml =
        "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\"><BaseListView tag=\"BASELISTVIEW1\" src=\"ZQ/Image/zeropoint.png\" "
        "x=\"20\" y=\"230\" w=\"600\" h=\"500\" row=\"" + std::to_string(kRows) + "\">"
        "<DefaultDialog tag=\"LISTITEMDLG\" src=\"ZQ/Image/zeropoint.png\" pattern=\"2\" w=\"600\" h=\"100\" x=\"300\" "
        "y=\"50\"><UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/card.png\" x=\"60\" y=\"50\"/>"
        "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"30\" src=\"Card\" x=\"300\" y=\"50\"/>"
        "<BaseButton tag=\"BUTTON_ACTION1\" src=\"ZQ/Image/button.png\" x=\"520\" y=\"50\"/></DefaultDialog>"
        "</BaseListView></DefaultDialog></ROOT>";
    TiXmlDocument document;
    if (engine::XmlLoad::tiny(document, xml) != engine::XmlLoad::Outcome::Loaded) {
        state.SkipWithError("the benchmark's layout does not parse");
        return;
    }
    manager->createDefaultDialog(scene.get(), engine::MenuCallback(screen, &Screen::pressed),
                                 DrawListItemCallback(screen, &Screen::draw), &document);
    BaseListView* widget = manager->getListView1();
    if (!widget || !widget->getListView()) {
        state.SkipWithError("the layout built no list");
        return;
    }
    runEndToEnd(state, widget->getListView());
    scene->removeAllChildren();
    engine::Director::instance().end();
    engine::AutoreleasePool::current().drain();
    // The manager is a shared object that outlives this run, so it is reset once the scene has let
    // go of the dialog.
    manager->reset();
}
BENCHMARK(BM_LayoutListFlungEndToEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
