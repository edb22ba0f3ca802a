#pragma once
// Signal handling of the zq-host process: a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// prints one line with the signal and the frame it happened in, then ends the process with that
// signal; SIGINT and SIGTERM ask the frame loop to end the run at the next frame.

#include <cstdint>

namespace host {

// Installs the crash handlers. Process-wide; call once from main.
void installCrashHandlers();
// Installs the SIGINT/SIGTERM handlers that set the interrupt flag.
void installInterruptHandlers();

// The frame shown in the crash line. Any thread; async-signal-safe.
void setCrashFrame(std::int64_t frame);
// Whether SIGINT or SIGTERM has arrived since the last clear.
bool interruptRequested();
void clearInterrupt();

}  // namespace host
