// XML document loading through the depth-checked loaders: a deeply nested document is refused in
// time linear in its size (the refusal must not get slower per byte as the nesting grows), and
// the depth checks add little to an ordinary wide document.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>

#include "engine/XmlLoad.h"

namespace {

std::string nested(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<a k=\"v\">";
    for (int i = 0; i < levels; ++i) text += "</a>";
    return text;
}

// A local store of about 1 MB: many keys under one root.
std::string wide() {
    std::string text = "<?xml version=\"1.0\"?><ROOT>";
    for (int i = 0; i < 20000; ++i) text += "<Key" + std::to_string(i) + " value=\"some stored text &amp; more\" />";
    return text + "</ROOT>";
}

void BM_TinyDeepRefused(benchmark::State& state) {
    const std::string text = nested(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TiXmlDocument document;
        benchmark::DoNotOptimize(engine::XmlLoad::tiny(document, text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyDeepRefused)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_PugiDeepRefused(benchmark::State& state) {
    const std::string text = nested(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(engine::XmlLoad::pugi(document, text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugiDeepRefused)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_TinyWideStore(benchmark::State& state) {
    const std::string text = wide();
    for (auto _ : state) {
        TiXmlDocument document;
        benchmark::DoNotOptimize(engine::XmlLoad::tiny(document, text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyWideStore)->Unit(benchmark::kMillisecond);

void BM_TinyWideStoreScanOnly(benchmark::State& state) {
    const std::string text = wide();
    for (auto _ : state) benchmark::DoNotOptimize(engine::XmlLoad::tinyXmlScanPasses(text.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyWideStoreScanOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
