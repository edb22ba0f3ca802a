// Every program the build makes answers --help (and -h) with its usage on standard output and
// exit status 0, writing nothing else; zq-host's usage names every fault the servers accept.

#include <string>

#include <gtest/gtest.h>

#include "common/ProgramRun.h"
#include "common/TempFolder.h"
#include "devserver/Fault.h"

namespace {

using testing_support::ProgramRun;
using testing_support::quoted;
using testing_support::runProgram;

// The name is what the tool must print after "usage: ", and the path is the built program, passed
// in by the build as a macro.
struct Tool {
    const char* name;
    const char* path;
};

// The test below walks this table, so a program that is not listed here is not checked.
const Tool kTools[] = {
    {"zq-host", ZQ_TOOL_zq_host},
    {"zq-board", ZQ_TOOL_zq_board},
    {"zq-battle-sim", ZQ_TOOL_zq_battle_sim},
    {"zq-devserver", ZQ_TOOL_zq_devserver},
    {"zq-skill-dump", ZQ_TOOL_zq_skill_dump},
    {"zq-placeholder", ZQ_TOOL_zq_placeholder},
    {"zq-skill-scenario", ZQ_TOOL_zq_skill_scenario},
    {"zq-zip", ZQ_TOOL_zq_zip},
};

TEST(ToolHelp, EveryToolPrintsItsUsageAndSucceeds) {
    for (const Tool& tool : kTools) {
        for (const char* flag : {"--help", "-h"}) {
            // Run in an empty folder, so that a tool taking the flag for a file name shows.
            testing_support::TempFolder folder{"zq-tool-help"};
            // The tool runs twice, once with standard error dropped and once with it merged into
            // the output. If both texts are equal, nothing went to standard error.
            const ProgramRun stdoutOnly =
                runProgram("cd " + quoted(folder.path()) + " && " + quoted(tool.path) + " " + flag + " 2>/dev/null");
            const ProgramRun both = runProgram("cd " + quoted(folder.path()) + " && " + quoted(tool.path) + " " + flag + " 2>&1");
            SCOPED_TRACE(std::string(tool.name) + " " + flag);
            EXPECT_EQ(stdoutOnly.status, 0) << both.out;
            EXPECT_NE(stdoutOnly.out.find("usage: " + std::string(tool.name)), std::string::npos) << both.out;
            EXPECT_EQ(both.out, stdoutOnly.out) << "a help answer writes nothing on standard error";
            EXPECT_TRUE(folder.names().empty()) << "a help answer writes no file";
        }
    }
}

TEST(ToolHelp, HostUsageNamesEveryFaultItAccepts) {
    const ProgramRun help = runProgram(quoted(ZQ_TOOL_zq_host) + " run --help");
    ASSERT_EQ(help.status, 0) << help.out;
    // The loop counts from the kind after None up to ErrorCode, so it relies on the values being
    // consecutive and on ErrorCode being the last. A kind added behind ErrorCode would go
    // unchecked.
    for (int kind = static_cast<int>(devserver::FaultKind::None) + 1;
         kind <= static_cast<int>(devserver::FaultKind::ErrorCode); ++kind) {
        const std::string name = devserver::faultKindName(static_cast<devserver::FaultKind>(kind));
        SCOPED_TRACE(name);
        // The name is parsed back as a user would type it, with errcode given a number, as in
        // "errcode:1". The next two checks want the same name in the usage and in kFaultForms, so
        // a new kind has to be added to the parser and to both texts.
        EXPECT_TRUE(devserver::parseFault(name == "errcode" ? "errcode:1" : name).has_value());
        EXPECT_NE(help.out.find(name), std::string::npos) << help.out;
        EXPECT_NE(std::string(devserver::kFaultForms).find(name), std::string::npos);
    }
    // The loop looks for bare names, so the argument that delay takes is checked separately.
    EXPECT_NE(help.out.find("delay:MS"), std::string::npos);
}

}  // namespace
