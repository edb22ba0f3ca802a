#pragma once
// Platform log lines. On a device these go to the system log; here each line is kept in a short
// in-memory history (for tests) and emitted as a "log" trace event with its tag, level and text.
// Writing a line never stops the program, assertion lines included.
//
// Thread: the GL thread (trace events are emitted from the calling thread). The history itself is
// locked, so reading it from a test thread is safe.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

// "debug", "info", "warn" or "error".
const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

class Log {
 public:
    // How many recent lines the history keeps; older ones are dropped first.
    static constexpr std::size_t kHistoryLimit = 1000;

    // Records one line as given.
    static void write(LogLevel level, const std::string& tag, const std::string& text);

    // printf-style line. The text is formatted into a string of the needed size, so a long value
    // is never cut. A null format writes nothing.
    static void print(LogLevel level, const std::string& tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    // An assertion that failed in the caller: records, at error level under the tag "assert", the
    // line "<file> function:<function> line:<line>". Execution continues. Null texts read "(null)".
    static void assertion(const char* file, const char* function, int line);

    // printf-style formatting into a string of exactly the needed size. A null format gives "";
    // a format the C library refuses (an invalid multibyte sequence) comes back unformatted.
    static std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string formatList(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

    // The recorded lines, oldest first, and a way to forget them (tests).
    static std::vector<LogLine> history();
    static void clearHistory();
};

}  // namespace engine
