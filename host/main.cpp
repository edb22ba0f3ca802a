// zq-host: runs the game headless on the engine stand-in and plays the phone app's part
// (--demo-scene: the engine's demo scene instead of the game).

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/GameRun.h"
#include "host/Host.h"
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
    const host::RunOptions& options = parsed.parsed->options;
    host::RunResult result;
    if (options.demoScene) {
        host::Host demo(options);
        result = demo.run();
    } else {
        host::GameRun game(options);
        result = game.run();
    }
    if (result.exitCode != 0) std::fprintf(stderr, "zq-host: %s\n", result.reason.c_str());
    return result.exitCode;
}
