/*
 * Two kinds of handler that share nothing but the way they are installed. The crash handler writes
 * its line straight to standard error and raises the signal again; the interrupt handler sets a
 * flag that the frame loop polls. The frame number reaches the crash handler through a lock-free
 * atomic, which setCrashFrame must keep up to date.
 */
#include "host/ProcessSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <initializer_list>

namespace host {

namespace {

// -1 means no frame has been set, and the crash line then leaves the frame out.
std::atomic<std::int64_t> crashFrame{-1};
volatile sig_atomic_t interrupted = 0;

static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the crash frame is read in a signal handler");

// Signal handlers may only use async-signal-safe calls: no stdio, no allocation.
void writeText(const char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0) {
        ssize_t w = ::write(STDERR_FILENO, text, n);
        // write may take only part of the text, so the loop goes on with the rest; an error gives
        // up, since a crashing process has nowhere to report it.
        if (w <= 0) return;
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

void writeNumber(std::int64_t value) {
    // Filled from the end backwards. The longest value, -9223372036854775808, needs 20 characters
    // and the closing zero, 21 of the 24 bytes.
    char buf[24];
    char* p = buf + sizeof buf;
    *--p = '\0';
    bool negative = value < 0;
    // Negated as unsigned, because the smallest 64-bit value has no positive counterpart and
    // negating it as signed would overflow.
    std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) *--p = '-';
    writeText(p);
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void onCrash(int sig) {
    writeText("zq-host: crashed: ");
    writeText(signalName(sig));
    std::int64_t frame = crashFrame.load(std::memory_order_relaxed);
    if (frame >= 0) {
        writeText(" in frame ");
        writeNumber(frame);
    }
    writeText("\n");
    // The handler was installed with SA_RESETHAND, so raising again ends the process with the
    // signal's own status (and a core file where enabled).
    ::raise(sig);
}

void onInterrupt(int) {
    interrupted = 1;
}

}  // namespace

void installCrashHandlers() {
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER leaves the signal unblocked inside the handler, so the raise at its end takes
    // effect at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &action, nullptr);
}

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // No flags are set, so the handler stays installed, and a second Ctrl-C only sets the flag
    // again.
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM}) ::sigaction(sig, &action, nullptr);
}

void setCrashFrame(std::int64_t frame) {
    crashFrame.store(frame, std::memory_order_relaxed);
}
bool interruptRequested() {
    return interrupted != 0;
}
void clearInterrupt() {
    interrupted = 0;
}

}  // namespace host
