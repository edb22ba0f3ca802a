#pragma once
// zq-host bench: plays a fixed set of seeded runs of the game and prints how many, the time they
// took and one signature, a hash of their traces. A change that should not alter what the game
// does prints the same signature; a change of traced behaviour prints another.
//
// Each run plays in a process of its own (a child of the caller, as a cold start on a device),
// fresh in its own temporary writable folder, against the development servers, with the network
// in lockstep (every request is answered before the next frame), so its trace depends on its
// seed and options only. What differs from one run to the next without
// the game behaving differently is left out of the signature: the run's folders and the
// servers' loopback ports are replaced by fixed names before hashing.
//
// Call it from a thread of a process that runs no game of its own at the time (the runs are
// forked from it); one bench at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "host/RunOptions.h"

namespace host {

// One seeded run of the set.
struct BenchRun {
    std::string name;
    RunOptions options;  // seed and length set; folders and trace are the bench's own
};

// The fixed set: the start-up road for each edition of the game and with a slow start-up video.
// A new kind of run (a battle) joins the end of the list, which changes the signature once.
std::vector<BenchRun> benchRuns();

struct BenchRunResult {
    std::string name;
    int exitCode = 0;
    std::string reason;  // how the run ended (RunResult::reason)
    std::size_t events = 0;
    std::uint64_t signature = 0;  // of this run's trace alone
};

struct BenchResult {
    std::vector<BenchRunResult> runs;
    double seconds = 0;  // real time for the whole set
    std::uint64_t signature = 0;
    // Empty when every run reached its end; else why the bench failed.
    std::string error;
};

// Plays the runs in order. A run that does not reach its end fails the bench (error says which).
BenchResult runBench(const std::vector<BenchRun>& runs);

// The trace line as it goes into the signature: every occurrence of a replaced text (the run's
// folders) becomes its name, and the port of every "127.0.0.1:PORT" becomes the word "port".
struct TraceReplacement {
    std::string text;
    std::string name;
};
std::string normalizedTraceLine(std::string line, const std::vector<TraceReplacement>& replacements);

// 64-bit FNV-1a, continued from hash.
std::uint64_t fnv1a(const std::string& text, std::uint64_t hash = 14695981039346656037ull);

// The signature as 16 lowercase hexadecimal digits.
std::string signatureText(std::uint64_t signature);

// What zq-host bench prints: one line per run, then "runs: N", "time: S s" and "signature: HEX".
std::string benchReport(const BenchResult& result);

}  // namespace host
