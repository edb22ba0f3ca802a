// Building widgets from layouts. A list builds a cell from its template for every new row while
// it scrolls, so building a 30-widget cell should stay under 50 us; the cell's widgets share the
// list's copy of the template instead of copying it again (a cell built outside any widget makes
// one copy of its template). Of what remains, rendering the labels' text is the larger part; a
// full screen (root, two bars, a middle panel of about 80 widgets) is built once per screen
// change. Pictures are cached after the first build, as they are in a running game; text labels
// render their text each time, as a new cell does. Each cell is torn down outside the timing.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/XmlLoad.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseDialog.h"

namespace {

struct World {
    World() {
        char pattern[] = "/tmp/zq-bench-layout-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        folder = std::string(made ? made : "/tmp") + "/";
        engine::FileSystem::instance().setWritableRoot(folder);
        engine::GLView::shared().setFrameSize(1080, 1920);
        engine::GLView::shared().setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::FixedWidth);
        engine::Director::instance().setGLView(&engine::GLView::shared());
        LayoutManager::getLayoutManager()->setScreenSizeInPixels(1080, 1920);
        for (const char* name : {"icon.png", "frame.png", "panel.png", "bar.png"}) picture(name, 96, 96);
    }
    void picture(const std::string& name, int w, int h) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 200);
        engine::Image image;
        image.initWithRGBA(w, h, std::move(pixels));
        // A benchmark over missing pictures would measure placeholders: stop instead.
        if (!image.saveToFile(folder + "ZQ/Image/" + name)) {
            std::fprintf(stderr, "cannot write the benchmark picture %s\n", name.c_str());
            std::abort();
        }
    }
    std::string folder;
};

World& world() {
    static World w;
    return w;
}

// A list cell: a frame, 18 pictures, 8 one-line labels and 3 boxed labels.
std::string cellLayout() {
    std::string xml = "<ROOT><DefaultDialog tag=\"LISTITEMDLG\" src=\"ZQ/Image/frame.png\" x=\"320\" y=\"60\">";
    for (int i = 1; i <= 18; ++i)
        xml += "<UnitSprite tag=\"SPRITE_" + std::to_string(i) + "\" src=\"ZQ/Image/icon.png\" x=\"" +
               std::to_string(20 + i * 30) + "\" y=\"60\" scaleX=\"0.5\" scaleY=\"0.5\"/>";
    for (int i = 1; i <= 8; ++i)
        xml += "<UnitTTF tag=\"FONT_TEXT_" + std::to_string(i) +
               "\" fontName=\"Arial\" fontSize=\"20\" src=\"Lv " + std::to_string(i * 7) + "\" x=\"" +
               std::to_string(40 + i * 60) + "\" y=\"20\" colorR=\"255\"/>";
    for (int i = 9; i <= 11; ++i)
        xml += "<UnitTTF tag=\"FONT_TEXT_" + std::to_string(i) +
               "\" fontName=\"Arial\" fontSize=\"18\" src=\"Card name\" alignment=\"left\" w=\"200\" h=\"24\" x=\"" +
               std::to_string(i * 40) + "\" y=\"100\"/>";
    return xml + "</DefaultDialog></ROOT>";
}

// A screen: root, bars, and a middle panel with a grid of pictures, labels and nine-slice boxes.
std::string screenLayout() {
    std::string xml =
        "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/frame.png\">"
        "<DefaultDialog tag=\"DEFAULTDLG_TOP\" src=\"ZQ/Image/bar.png\" w=\"640\" h=\"120\">"
        "<UnitTTF tag=\"FONT_TEXT_1\" fontName=\"Arial\" fontSize=\"36\" src=\"Title\" x=\"320\" y=\"60\"/>"
        "</DefaultDialog>"
        "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" src=\"ZQ/Image/bar.png\" w=\"640\" h=\"100\">";
    for (int i = 0; i < 6; ++i)
        xml += "<UnitSprite tag=\"SPRITE_" + std::to_string(i + 1) + "\" src=\"ZQ/Image/icon.png\" x=\"" +
               std::to_string(55 + i * 106) + "\" y=\"50\"/>";
    xml += "</DefaultDialog><DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" src=\"ZQ/Image/panel.png\">";
    for (int i = 0; i < 50; ++i)
        xml += "<UnitSprite tag=\"SPRITE_" + std::to_string(i + 1) + "\" src=\"ZQ/Image/icon.png\" x=\"" +
               std::to_string(40 + (i % 10) * 56) + "\" y=\"" + std::to_string(80 + (i / 10) * 120) + "\"/>";
    for (int i = 0; i < 24; ++i)
        xml += "<UnitTTF tag=\"FONT_TEXT_" + std::to_string(i + 1) +
               "\" fontName=\"Arial\" fontSize=\"22\" src=\"Item " + std::to_string(i) + "\" x=\"" +
               std::to_string(60 + (i % 6) * 100) + "\" y=\"" + std::to_string(40 + (i / 6) * 120) + "\"/>";
    for (int i = 0; i < 4; ++i)
        xml += "<Scale9GridPopupDialog tag=\"POPUPDLG" + std::to_string(i + 1) +
               "\" src=\"ZQ/Image/panel.png\" size=\"30\" w=\"280\" h=\"120\" x=\"" + std::to_string(160 + (i % 2) * 320) +
               "\" y=\"" + std::to_string(700 + (i / 2) * 140) + "\"/>";
    return xml + "</DefaultDialog></DefaultDialog></ROOT>";
}

void BM_BuildListCellFromTemplate(benchmark::State& state) {
    world();
    TiXmlDocument document;
    if (engine::XmlLoad::tiny(document, cellLayout()) != engine::XmlLoad::Outcome::Loaded) {
        state.SkipWithError("cell layout did not parse");
        return;
    }
    LayoutManager* manager = LayoutManager::getLayoutManager();
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    // The list: it keeps its own copy of its element, whose first child is the cell template;
    // cells are built from that copy (here: the holder's copy of ROOT).
    engine::RefPtr<DefaultDialog> list(DefaultDialog::create(scene.get(), document.FirstChildElement("ROOT"), {}));
    scene->addChild(list.get());
    const TiXmlElement* cell = list->getElement()->FirstChildElement();
    std::size_t widgets = 0;
    for (auto _ : state) {
        for (int row = 0; row < 1000; ++row) {
            DefaultDialog* built = manager->CreateDefaultDialog(list.get(), cell, engine::MenuCallback());
            widgets += built ? built->childCount() : 0;
            // Tearing the cell down (and the frame's end, which frees it) is the list's cost when a
            // row leaves, not the build's.
            state.PauseTiming();
            list->removeAllChildren(true);
            engine::AutoreleasePool::current().drain();
            state.ResumeTiming();
        }
    }
    state.counters["widgets"] = static_cast<double>(widgets / (state.iterations() * 1000));
}
// One iteration builds 1,000 cells: its time in milliseconds is the time of one cell in microseconds.
BENCHMARK(BM_BuildListCellFromTemplate)->Unit(benchmark::kMillisecond);

void BM_BuildFullScreenLayout(benchmark::State& state) {
    world();
    const std::string text = screenLayout();
    LayoutManager* manager = LayoutManager::getLayoutManager();
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    for (auto _ : state) {
        TiXmlDocument document;
        (void)engine::XmlLoad::tiny(document, text);
        DefaultDialog* root = manager->createDefaultDialog(scene.get(), engine::MenuCallback(), DrawListItemCallback(), &document);
        benchmark::DoNotOptimize(root);
        scene->removeAllChildren(true);
        engine::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_BuildFullScreenLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
