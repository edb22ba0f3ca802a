#include "host/Bench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Each bench plays its runs one after another in child processes; the two halves of this
// behaviour are separate cases so that a sanitized build on a loaded machine plays them side by
// side, each well inside the per-case limit.
TEST(Bench, TheSignatureIsTheSameOnEveryRun) {
    const std::vector<BenchRun> runs = benchRuns();
    const BenchResult first = runBench(runs);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_EQ(first.runs.size(), runs.size());
    const BenchResult second = runBench(runs);
    ASSERT_TRUE(second.error.empty()) << second.error;
    EXPECT_EQ(signatureText(first.signature), signatureText(second.signature));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_GT(first.runs[i].events, 0u) << runs[i].name;
        EXPECT_EQ(first.runs[i].signature, second.runs[i].signature) << runs[i].name;
    }

    const std::string report = benchReport(first);
    EXPECT_NE(report.find("runs: " + std::to_string(runs.size()) + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nsignature: " + signatureText(first.signature) + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\ntime: "), std::string::npos) << report;
}

TEST(Bench, TheSignatureChangesWithATracedBehaviour) {
    // The first two runs stand for the set: one whose behaviour changes and one that stays.
    const std::vector<BenchRun> all = benchRuns();
    ASSERT_GE(all.size(), 2u);
    const std::vector<BenchRun> runs(all.begin(), all.begin() + 2);
    const BenchResult first = runBench(runs);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_EQ(first.runs.size(), runs.size());

    // A longer start-up video moves every logo after it: the trace shows it, so does the signature.
    std::vector<BenchRun> changed = runs;
    changed[0].options.videoSeconds = 1.0;
    const BenchResult other = runBench(changed);
    ASSERT_TRUE(other.error.empty()) << other.error;
    EXPECT_NE(other.signature, first.signature);
    EXPECT_NE(other.runs[0].signature, first.runs[0].signature);
    EXPECT_EQ(other.runs[1].signature, first.runs[1].signature) << "the other runs are untouched";
}

TEST(Bench, FoldersAndLoopbackPortsStayOutOfTheSignature) {
    const std::vector<TraceReplacement> folders = {{"/tmp/zq-bench-Ab12/writable/.secrets", "<secrets>"},
                                                   {"/tmp/zq-bench-Ab12/writable", "<writable>"}};
    struct Case {
        const char* line;
        const char* normal;
    };
    const Case cases[] = {
        {R"({"ev":"run_started","writable":"/tmp/zq-bench-Ab12/writable/"})",
         R"({"ev":"run_started","writable":"<writable>/"})"},
        {R"({"folder":"/tmp/zq-bench-Ab12/writable/.secrets/","w":"/tmp/zq-bench-Ab12/writable"})",
         R"({"folder":"<secrets>/","w":"<writable>"})"},
        {R"({"game":"http://127.0.0.1:39935/zq/","download":"http://127.0.0.1:41879/"})",
         R"({"game":"http://127.0.0.1:port/zq/","download":"http://127.0.0.1:port/"})"},
        {R"({"url":"https://127.0.0.1/zq/","frame":132})", R"({"url":"https://127.0.0.1/zq/","frame":132})"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizedTraceLine(c.line, folders), c.normal) << c.line;
}

}  // namespace
}  // namespace host
