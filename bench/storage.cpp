// Storage benchmarks: unpacking a resource-sized archive (beside /usr/bin/unzip on the same
// archive, reported as a ratio), Base64 throughput, and entry reads from a large resource pack.
// The archives are generated into a temporary folder at start.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "platform/Base64.h"
#include "platform/CCPackFileSystem.h"
#include "platform/CCWriteableFileSystem.h"
#include "tools/ZipBuilder.h"

// Times archive extraction, Base64 and pack reads on data generated from fixed patterns and seeds,
// so repeated runs work on the same contents. The extraction benchmark takes its input from
// resourceArchive, built on first use, while the pack benchmark writes its own archive; both put
// their files under the one folder that workspace() owns and removes at exit. Input is prepared
// ahead of the timed loops, and a failed extraction or read ends the benchmark through
// SkipWithError.
extern char** environ;

namespace {

// FTW_DEPTH hands over a folder's contents before the folder, which remove can delete only when
// empty, and FTW_PHYS deletes links instead of following them. The result is ignored, so a path
// that does not exist yet, as on the first extraction pass, does no harm.
void removeTree(const std::string& path) {
    ::nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

struct Workspace {
    std::string root;
    Workspace() {
        char pattern[] = "/tmp/zq-bench-storage-XXXXXX";
        if (::mkdtemp(pattern)) root = pattern;
    }
    ~Workspace() {
        if (!root.empty()) removeTree(root);
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

// About 3,000 files and 50 MB of archive: mostly incompressible picture-like files, with XML
// text among them, spread over a few dozen folders.
const std::string& resourceArchive() {
    static const std::string path = [] {
        std::mt19937 rng(20180108);
        tools::ZipBuilder zip;
        std::size_t archived = 0;
        for (int i = 0; archived < (50u << 20); ++i) {
            const std::string folder = "ZQ/res" + std::to_string(i % 40) + "/";
            // The first 40 files each land in a different folder, so each folder entry is added
            // once, ahead of its first file.
            if (i < 40) zip.folder(folder);
            std::string data;
            if (i % 4 == 3) {
                while (data.size() < 8000 + rng() % 8000)
                    data +=
                        "<Row id=\"" + std::to_string(rng() % 100000) + "\" name=\"card\" value=\"12\"/>\n";
                // Repetitive XML is counted at a sixth of its length as an estimate of its
                // compressed size: 9,000 bytes add 1,500. Random data counts in full because it
                // hardly shrinks.
                archived += data.size() / 6;
            } else {
                data.resize(10000 + rng() % 20000);
                for (char& c : data) c = static_cast<char>(rng());
                archived += data.size();
            }
            zip.file(folder + "file" + std::to_string(i) + (i % 4 == 3 ? ".xml" : ".png"), std::move(data));
        }
        std::string p = workspace().root + "/Resources_bench.zip";
        if (!zip.write(p)) std::abort();
        return p;
    }();
    return path;
}

double runUnzip(const std::string& archive, const std::string& dest) {
    std::vector<std::string> args = {"/usr/bin/unzip", "-q", "-o", archive, "-d", dest};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn, and
    // the list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    // A failed spawn, a death by signal and a non-zero exit code all give -1, which no real
    // duration can be. The time includes starting the process.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
}

void BM_ExtractArchiveAgainstUnzip(benchmark::State& state) {
    const std::string& archive = resourceArchive();
    const std::string ours = workspace().root + "/ours";
    const std::string theirs = workspace().root + "/unzip";
    double oursTotal = 0, unzipTotal = 0;
    for (auto _ : state) {
        // Both trees go before the clock starts, so each pass extracts afresh and the deleting is
        // not timed.
        removeTree(ours);
        removeTree(theirs);
        auto start = std::chrono::steady_clock::now();
        bool ok = CCWriteableFileSystem::ExtractZip(archive, ours);
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double unzip = runUnzip(archive, theirs);
        if (!ok || unzip < 0) {
            state.SkipWithError("extraction failed");
            return;
        }
        // Under manual time only this extraction counts; the unzip run of the same pass goes into
        // the counters alone.
        state.SetIterationTime(elapsed);
        oursTotal += elapsed;
        unzipTotal += unzip;
    }
    state.counters["files"] = CCWriteableFileSystem::currentCount();
    state.counters["unzip_ms"] = unzipTotal * 1000 / static_cast<double>(state.iterations());
    // 0.4 s against 0.8 s gives 0.5, so a value below 1 means quicker than unzip.
    state.counters["ratio_to_unzip"] = oursTotal / unzipTotal;
}
BENCHMARK(BM_ExtractArchiveAgainstUnzip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

std::string randomBytes(std::size_t size) {
    std::mt19937 rng(7);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

void BM_Base64Encode10MB(benchmark::State& state) {
    const std::string bytes = randomBytes(10u << 20);
    for (auto _ : state) benchmark::DoNotOptimize(__base64_encode(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64Encode10MB)->Unit(benchmark::kMillisecond);

void BM_Base64Decode10MB(benchmark::State& state) {
    const std::string text = __base64_encode(randomBytes(10u << 20));
    for (auto _ : state) benchmark::DoNotOptimize(__base64_decode(text));
    // Throughput here is counted in encoded text, four characters for every three bytes, while the
    // encoding benchmark counts raw bytes; equal figures do not mean equal work.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Base64Decode10MB)->Unit(benchmark::kMillisecond);

void BM_PackGet1000Of5000(benchmark::State& state) {
    const std::string writable = workspace().root + "/pack/";
    tools::ZipBuilder zip;
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) {
        std::string name = "ZQ/data/Table" + std::to_string(i) + ".xml";
        std::string body = "<Table>";
        for (int r = 0; r < 20; ++r) body += "<Row id=\"" + std::to_string(i * 20 + r) + "\" value=\"1\"/>";
        zip.file(name, body + "</Table>");
        // Every fifth of the 5,000 names is kept, which gives the 1,000 entries to read.
        if (i % 5 == 0) names.push_back(name);
    }
    // A failed write may mean that the folder is missing, so it is made and the write tried once
    // more. The result of mkdir is not checked because the second write shows whether it helped.
    if (!zip.write(writable + "ZQ.dat")) {
        ::mkdir(writable.c_str(), 0755);
        if (!zip.write(writable + "ZQ.dat")) {
            state.SkipWithError("cannot write the pack");
            return;
        }
    }
    // The writable root is shared by the whole program, so it points at the pack's folder just for
    // the opening and is then put back.
    const std::string previous = engine::FileSystem::instance().writableRoot();
    engine::FileSystem::instance().setWritableRoot(writable);
    CCPackFileSystem pack;
    pack.zip_open(nullptr);
    engine::FileSystem::instance().setWritableRoot(previous);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& name : names) {
            std::size_t size = 0;
            std::unique_ptr<char[]> bytes = pack.zip_get(name.c_str(), &size);
            if (!bytes) {
                state.SkipWithError("entry missing");
                return;
            }
            total += size;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_PackGet1000Of5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
