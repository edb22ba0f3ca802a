// zq-devserver: the development game, download and chat servers as a standalone program.
//
//   zq-devserver [--port N] [--download-port N] [--chat-port N] [--data DIR] [--world DIR]
//                [--log FILE] [--tls CERT KEY] [--version N] [--fault CMD=FAULT]...
//                [--start-road MODE] [--chat-fault FAULT]
//
// Prints the two base URLs and the chat address ("game URL", "download URL", "chat HOST:PORT"),
// then serves on 127.0.0.1 until interrupted (SIGINT or SIGTERM). The chat FAULT is one of the
// names of devserver/chat/ChatFault.h (split, burst, big, badlength[:N], short, nonul, badcount,
// close, backlog), with an optional "#N".
// FAULT is one of drop, cutshort, 404, empty, nonjson, array, maintenance, errcode:N, delay:MS, each with
// an optional "#N" for the next N requests only (drop#1 fails the first); the command "*" sets the fault for every request. MODE is how the start road's checks answer: normal,
// maintenance, newer (a newer app version) or redirect (the connect answer names another address).
// --world names the development world's folder (players and answers, in the form of
// devserver/world/data/; default the built-in one). --version replaces the "slGoogleVersion" every world answer carries (a client below it is asked
// to update).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "devserver/DevServers.h"
#include "devserver/chat/ChatFault.h"

namespace {

constexpr const char* kUsage =
    "usage: zq-devserver [--port N] [--download-port N] [--chat-port N] [--data DIR] [--world DIR] "
    "[--log FILE] [--tls CERT KEY] [--version N] [--fault CMD=FAULT]... [--start-road MODE] [--chat-fault FAULT]\n"
    "       zq-devserver --help\n";

int usage(const std::string& reason) {
    std::fprintf(stderr, "zq-devserver: %s\n%s", reason.c_str(), kUsage);
    return 2;
}

bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    port = std::atoi(text.c_str());
    return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::DevServersConfig config;
    std::vector<std::pair<std::string, devserver::Fault>> faults;
    std::optional<devserver::ChatFault> chatFault;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::size_t n) { return i + n < args.size(); };
        if (a == "--help" || a == "-h") {
            std::printf("%s  FAULT: %s, with #N for the next N requests only\n", kUsage, devserver::kFaultForms);
            return 0;
        }
        if (a == "--port" || a == "--download-port" || a == "--chat-port") {
            if (!value(1)) return usage(a + " needs a port number");
            int& port = a == "--port" ? config.gamePort : a == "--download-port" ? config.downloadPort : config.chatPort;
            if (!parsePort(args[++i], port)) return usage("bad port: " + args[i]);
        } else if (a == "--chat-fault") {
            if (!value(1)) return usage("--chat-fault needs a fault");
            chatFault = devserver::parseChatFault(args[++i]);
            if (!chatFault) return usage("bad chat fault: " + args[i]);
        } else if (a == "--data") {
            if (!value(1)) return usage("--data needs a folder");
            config.dataDir = args[++i];
        } else if (a == "--world") {
            if (!value(1)) return usage("--world needs a folder");
            config.world.dataDir = args[++i];
        } else if (a == "--log") {
            if (!value(1)) return usage("--log needs a file");
            config.logFile = args[++i];
        } else if (a == "--tls") {
            if (!value(2)) return usage("--tls needs a certificate file and a key file");
            config.tls = devserver::TlsFiles{args[i + 1], args[i + 2]};
            i += 2;
        } else if (a == "--version") {
            if (!value(1)) return usage("--version needs a number");
            const std::string& text = args[++i];
            char* end = nullptr;
            const long version = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || version <= 0 || version > 2147483647L)
                return usage("bad version: " + text);
            config.world.googleVersion = static_cast<int>(version);
        } else if (a == "--fault") {
            if (!value(1)) return usage("--fault needs CMD=FAULT");
            const std::string& faultArg = args[++i];
            std::size_t eq = faultArg.find('=');
            std::optional<devserver::Fault> fault =
                eq == std::string::npos ? std::nullopt : devserver::parseFault(faultArg.substr(eq + 1));
            if (!fault || eq == 0) return usage("bad fault: " + faultArg);
            faults.emplace_back(faultArg.substr(0, eq), *fault);
        } else if (a == "--start-road") {
            if (!value(1)) return usage("--start-road needs a mode");
            const std::optional<devserver::StartRoad::Mode> mode = devserver::StartRoad::parseMode(args[++i]);
            if (!mode) return usage("bad start-road mode: " + args[i]);
            config.startRoad = *mode;
        } else {
            return usage("unknown argument: " + a);
        }
    }

    // Block the stop signals before any server thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServers servers;
    if (!servers.start(config)) {
        std::fprintf(stderr, "zq-devserver: %s\n", servers.lastError().c_str());
        return 1;
    }
    for (const auto& [cmd, fault] : faults) servers.game().faults().apply(cmd, fault);
    if (chatFault) servers.chat().setFault(*chatFault);
    std::printf("game %s\ndownload %s\nchat %s\n", servers.gameBaseUrl().c_str(), servers.downloadBaseUrl().c_str(),
                servers.chatAddress().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    servers.stop();
    return 0;
}
