// Text services: loading a string table, looking texts up, and filtering chat lines.
// The word filter is measured next to a naive per-word scan (the baseline it replaces): masking a
// 200-character chat line against 5,000 listed words should stay under 20 µs per line.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Trace.h"
#include "manager/StringManager.h"
#include "platform/CVkWordFilter.h"

namespace {

constexpr int kTableEntries = 10000;
constexpr int kWords = 5000;
constexpr std::size_t kChatLineBytes = 200;

// The file is generated on the first call only, because the path is a function-local static; later
// calls return the same path without writing again. A failed write is printed and the path is
// still returned.
std::string tablePath() {
    static const std::string path = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<String><GameString>\n";
        xml += "<String name=\"Locale\" value=\"en\"/>\n";
        for (int i = 0; i < kTableEntries; ++i) {
            xml += "<String name=\"strKey" + std::to_string(i) + "\" value=\"Text number " +
                   std::to_string(i) + " with &amp; an escape and some words to read\"/>\n";
        }
        xml += "</GameString></String>\n";
        std::string file = std::string(ZQ_BINARY_DIR) + "/bench/scratch/strings_10000.xml";
        if (const engine::Status written = engine::AtomicFile::write(file, xml); !written) {
            std::fprintf(stderr, "%s\n", written.reason().c_str());
        }
        return file;
    }();
    return path;
}

// Random words of 3 to 8 bytes: ASCII letters of both cases and Hangul syllables (3 bytes each).
std::vector<std::string> listedWords() {
    // The fixed seed gives the same list on each call, so the automaton and the baseline are timed
    // on the same words and the same line.
    std::mt19937 random(5000);
    std::vector<std::string> words;
    for (int i = 0; i < kWords; ++i) {
        std::string w;
        // The length is a target from 3 to 8, and a syllable is added whole, so a word can end
        // past it: at 7 bytes with a target of 8, a syllable makes it 10.
        std::size_t length = 3 + random() % 6;
        while (w.size() < length) {
            if (random() % 3 == 0) {
                // 11172 syllables from 0xAC00 end at 0xD7A3, a range where UTF-8 needs three
                // bytes. For 0xAC00 the three lines below give EA B0 80.
                unsigned syllable = 0xAC00 + random() % 11172;
                w += static_cast<char>(0xE0 | (syllable >> 12));
                w += static_cast<char>(0x80 | ((syllable >> 6) & 0x3F));
                w += static_cast<char>(0x80 | (syllable & 0x3F));
            } else {
                w += static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
            }
        }
        words.push_back(w);
    }
    return words;
}

// A chat line of about 200 bytes: ordinary words with two listed words inside.
std::string chatLine(const std::vector<std::string>& words) {
    std::string line = "hey everyone, who wants to team up for the guild war tonight? ";
    line += words[17] + " lol ";
    while (line.size() < kChatLineBytes - 20) line += "my deck is ready and the boss falls fast ";
    line += words[4321];
    line.resize(kChatLineBytes, '!');
    return line;
}

// The baseline: one search of the line per listed word, from the last word to the first.
std::string naiveReplace(const std::vector<std::string>& lowerWords, const std::string& text) {
    std::string out = text;
    std::string low = text;
    // Only ASCII letters change, and each byte stays one byte, so an offset found in the lowered
    // copy is valid in out. Bytes of Hangul syllables pass through untouched.
    for (char& c : low) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    std::string scan = low;
    for (auto w = lowerWords.rbegin(); w != lowerWords.rend(); ++w) {
        // A word made only of '*' would match its own mask again and the search below would never
        // end. An empty word is skipped here too, since find would return 0 for it each time.
        if (w->find_first_not_of('*') == std::string::npos) continue;
        bool touched = false;
        std::size_t d;
        while ((d = scan.find(*w)) != std::string::npos) {
            // Masking scan as well as out moves the search on to the next occurrence; out collects
            // the masks of all words.
            for (std::size_t k = d; k < d + w->size(); ++k) out[k] = scan[k] = '*';
            touched = true;
        }
        // Each word must see the unmasked text, or overlapping words would be missed. With "abc"
        // and "bcd" listed and the text "abcd", "bcd" first turns scan into "a***"; after the
        // reset "abc" is still found, and out becomes "****".
        if (touched) scan = low;
    }
    // Each replacement shortens a run by one star, so a run of six ends as three, while runs of
    // one to three stay. Stars already in the text count too.
    std::size_t run;
    while ((run = out.find("****")) != std::string::npos) out.replace(run, 4, "***");
    return out;
}

void BM_StringTableLoad10000(benchmark::State& state) {
    engine::trace::setSink({});
    std::string path = tablePath();
    StringManager table;
    for (auto _ : state) {
        table.initData(path, false);
        benchmark::DoNotOptimize(table.size());
    }
    // Shown so that a load that took nothing is noticed: the file holds 10,001 entries, Locale and
    // strKey0 to strKey9999.
    state.counters["entries"] = static_cast<double>(table.size());
}
BENCHMARK(BM_StringTableLoad10000)->Unit(benchmark::kMillisecond);

void BM_StringTableMillionLookups(benchmark::State& state) {
    StringManager table;
    table.initData(tablePath(), false);
    std::vector<std::string> keys;
    // Every seventh key gives 1,429 keys, built before the timing so that string building is not
    // measured. The million lookups go round them about 700 times.
    for (int i = 0; i < kTableEntries; i += 7) keys.push_back("strKey" + std::to_string(i));
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < 1000000; ++i)
            total += table.getStringValue(keys[static_cast<std::size_t>(i) % keys.size()]).size();
        benchmark::DoNotOptimize(total);
    }
    // Counts single lookups, not passes, so the reported rate is lookups per second.
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_StringTableMillionLookups)->Unit(benchmark::kMillisecond);

void BM_ChatLineMask_Automaton(benchmark::State& state) {
    std::vector<std::string> words = listedWords();
    CVkWordFilter filter;
    for (const std::string& w : words) filter.add(w);
    std::string line = chatLine(words);
    std::string out;
    filter.replace(line, out);  // builds the automaton outside the timing
    for (auto _ : state) {
        filter.replace(line, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Compared after the timing, so the slow baseline costs nothing in the result. naiveReplace
    // lowers only the text, so it needs words already in lower case. A difference changes the
    // label but does not fail the run.
    state.SetLabel(out == naiveReplace(filter.lowerWords(), line) ? "same as baseline"
                                                                  : "DIFFERS FROM BASELINE");
}
BENCHMARK(BM_ChatLineMask_Automaton)->Unit(benchmark::kMicrosecond);

void BM_ChatLineMask_NaivePerWordBaseline(benchmark::State& state) {
    std::vector<std::string> words = listedWords();
    CVkWordFilter filter;
    for (const std::string& w : words) filter.add(w);
    std::string line = chatLine(words);
    for (auto _ : state) {
        // The working copies that naiveReplace makes of the line are part of the measured time.
        std::string out = naiveReplace(filter.lowerWords(), line);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ChatLineMask_NaivePerWordBaseline)->Unit(benchmark::kMicrosecond);

void BM_NameCheck_Automaton(benchmark::State& state) {
    std::vector<std::string> words = listedWords();
    CVkWordFilter filter;
    for (const std::string& w : words) filter.add(w);
    // words[17] starts at byte 62 and is at most 10 bytes long, while words[4321] is appended only
    // once the line has reached 180 bytes, so a cut at 150 separates them.
    std::string line = chatLine(words).substr(0, 150);  // holds only words[17], near the start
    std::string clean(kChatLineBytes, 'q');
    // An untimed call first, so that work done on first use stays out of the loop. Each pass then
    // times two checks together.
    filter.check(line);
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.check(clean));
        benchmark::DoNotOptimize(filter.check(line));
    }
}
BENCHMARK(BM_NameCheck_Automaton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
