// zq-host: runs the game headless on the engine stand-in and plays the phone app's part
// (--demo-scene: the engine's demo scene instead of the game); zq-host bench plays the fixed
// seeded runs and prints their signature.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/Bench.h"
#include "host/GameRun.h"
#include "host/Host.h"
#include "host/BattleRun.h"
#include "host/LayoutViewer.h"
#include "host/ProcessSignals.h"
#include "host/RunOptions.h"

int main(int argc, char** argv) {
    host::installCrashHandlers();
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseArguments(args);
    if (!parsed.parsed) {
        std::fprintf(stderr, "zq-host: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.parsed->command == host::Command::Help) {
        std::fputs(host::usageText().c_str(), stdout);
        return 0;
    }

    if (parsed.parsed->command == host::Command::Layout)
        return host::viewLayout(parsed.parsed->layout, std::cout, std::cerr);

    host::installInterruptHandlers();
    if (parsed.parsed->command == host::Command::Bench) {
        const host::BenchResult bench = host::runBench(host::benchRuns());
        std::fputs(host::benchReport(bench).c_str(), stdout);
        if (!bench.error.empty()) {
            std::fprintf(stderr, "zq-host: bench: %s\n", bench.error.c_str());
            return 1;
        }
        return 0;
    }
    const host::RunOptions& options = parsed.parsed->options;
    host::RunResult result;
    if (options.battleMap) {
        result = host::runBattle(options);
    } else if (options.demoScene) {
        host::Host demo(options);
        result = demo.run();
    } else {
        host::GameRun game(options);
        result = game.run();
    }
    if (result.exitCode != 0) std::fprintf(stderr, "zq-host: %s\n", result.reason.c_str());
    return result.exitCode;
}
