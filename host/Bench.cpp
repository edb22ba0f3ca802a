#include "host/Bench.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

#include "devserver/world/GameWorld.h"
#include "engine/AtomicFile.h"
#include "host/GameRun.h"

#ifndef ZQ_DEFAULT_ASSETS_DIR
#define ZQ_DEFAULT_ASSETS_DIR "resources/assets"
#endif

namespace host {

namespace {

// A new empty folder under the system's temporary folder; empty when none can be made.
std::string makeBenchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zq-bench-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return std::string();
    return std::string(buffer.data());
}

BenchRun startupRun(std::string name, std::int64_t seed, int publisher, double videoSeconds) {
    BenchRun run;
    run.name = std::move(name);
    run.options.seed = seed;
    run.options.seconds = 20;
    run.options.publisher = publisher;
    run.options.videoSeconds = videoSeconds;
    // Local times in the trace (notification delays, dates) are the same on every machine.
    run.options.timeZone = "KST-9";
    return run;
}

// Every text of the run that names where it happened rather than what happened: its folders
// (the writable, caches and secrets folders are inside the bench folder, the development world's
// folder is in the source tree), longest first so that a folder inside another is replaced whole.
std::vector<TraceReplacement> runReplacements(const std::string& assets, const std::string& benchFolder) {
    std::vector<TraceReplacement> out;
    auto add = [&](const std::string& path, const char* name) {
        std::string bare = path;
        while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
        if (!bare.empty()) out.push_back({bare, name});
    };
    add(assets, "<assets>");
    add(GameRun::defaultDownloadFolder(), "<download>");
    add(devserver::GameWorld::defaultDataDir(), "<world>");
    add(benchFolder, "<bench>");
    std::stable_sort(out.begin(), out.end(), [](const TraceReplacement& a, const TraceReplacement& b) {
        return a.text.size() > b.text.size();
    });
    return out;
}

// Plays one run in a child process, so that every run starts from the state of a process that
// has run nothing, as a cold start on a device does: the process-wide objects (stored settings,
// the string table, the transport) bind their files and keep their values for the life of the
// process. The child writes the trace and how the run ended into folder.
RunResult runInChild(const RunOptions& options, const std::string& folder) {
    const std::string reasonFile = folder + "/reason.txt";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return RunResult{1, "cannot start a process for the run", 0};
    if (child == 0) {
        RunResult result;
        {
            GameRun game(options);
            result = game.run();
        }
        // Unwritten, the parent reads no reason; the exit status still tells the outcome.
        static_cast<void>(engine::AtomicFile::write(reasonFile, result.reason));
        std::fflush(nullptr);
        ::_exit(result.exitCode == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return RunResult{1, "lost the run's process", 0};
    }
    RunResult result;
    result.reason = engine::readWholeFile(reasonFile).value_or("");
    if (!WIFEXITED(status)) {
        result.exitCode = 1;
        result.reason = "the run's process ended by signal " + std::to_string(WTERMSIG(status));
    } else {
        result.exitCode = WEXITSTATUS(status);
        if (result.reason.empty()) result.reason = "the run wrote no result";
    }
    return result;
}

}  // namespace

std::vector<BenchRun> benchRuns() {
    return {
        startupRun("startup-publisher-1", 1, 1, 0.5),
        startupRun("startup-publisher-0", 2, 0, 0.5),
        startupRun("startup-slow-video", 3, 1, 4.0),
    };
}

std::uint64_t fnv1a(const std::string& text, std::uint64_t hash) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string signatureText(std::uint64_t signature) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, signature >>= 4) out[static_cast<std::size_t>(i)] = kDigits[signature & 0xf];
    return out;
}

std::string normalizedTraceLine(std::string line, const std::vector<TraceReplacement>& replacements) {
    for (const TraceReplacement& r : replacements) {
        if (r.text.empty()) continue;
        for (std::size_t at = line.find(r.text); at != std::string::npos; at = line.find(r.text, at + r.name.size()))
            line.replace(at, r.text.size(), r.name);
    }
    static const std::string kLoopback = "127.0.0.1:";
    for (std::size_t at = line.find(kLoopback); at != std::string::npos; at = line.find(kLoopback, at)) {
        at += kLoopback.size();
        std::size_t end = at;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        if (end > at) line.replace(at, end - at, "port");
    }
    return line;
}

BenchResult runBench(const std::vector<BenchRun>& runs) {
    BenchResult result;
    const auto started = std::chrono::steady_clock::now();
    std::uint64_t signature = fnv1a("zq-bench\n");
    for (const BenchRun& run : runs) {
        BenchRunResult out;
        out.name = run.name;
        const std::string folder = makeBenchFolder();
        if (folder.empty()) {
            result.error = run.name + ": cannot make a temporary folder";
            break;
        }
        RunOptions options = run.options;
        options.writable = folder + "/writable";
        options.fresh = true;
        options.trace = folder + "/trace.jsonl";
        options.lockstepNetwork = true;
        if (options.assets.empty()) options.assets = ZQ_DEFAULT_ASSETS_DIR;

        const RunResult ran = runInChild(options, folder);
        out.exitCode = ran.exitCode;
        out.reason = ran.reason;
        const std::vector<TraceReplacement> replacements = runReplacements(options.assets, folder);

        std::uint64_t own = fnv1a(run.name + "\n");
        signature = fnv1a(run.name + "\n", signature);
        std::ifstream trace(options.trace, std::ios::binary);
        for (std::string line; std::getline(trace, line);) {
            const std::string normal = normalizedTraceLine(line, replacements) + "\n";
            own = fnv1a(normal, own);
            signature = fnv1a(normal, signature);
            ++out.events;
        }
        out.signature = own;
        trace.close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);

        const bool ended = out.exitCode == 0;
        result.runs.push_back(out);
        if (!ended) {
            result.error = run.name + ": the run did not reach its end (" + out.reason + ")";
            break;
        }
        if (out.events == 0) {
            result.error = run.name + ": the run wrote no trace";
            break;
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.signature = signature;
    return result;
}

std::string benchReport(const BenchResult& result) {
    std::string out;
    for (const BenchRunResult& run : result.runs)
        out += run.name + ": " + std::to_string(run.events) + " events, " + signatureText(run.signature) + "\n";
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(3) << result.seconds;
    out += "runs: " + std::to_string(result.runs.size()) + "\n";
    out += "time: " + seconds.str() + " s\n";
    out += "signature: " + signatureText(result.signature) + "\n";
    return out;
}

}  // namespace host
