/*
 * Formats log lines, keeps the recent ones in a mutex-guarded history and passes each on as a
 * trace event. print and assertion build their text through formatList and end in write, which
 * does both the storing and the tracing.
 */
#include "engine/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/Trace.h"

namespace engine {

namespace {

struct History {
    std::mutex mutex;
    std::deque<LogLine> lines;
};

History& logHistory() {
    // Built on first use, so logging during static initialisation of other code finds a ready
    // history.
    static History h;
    return h;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, const std::string& tag, const std::string& text) {
    {
        History& h = logHistory();
        std::lock_guard<std::mutex> lock(h.mutex);
        h.lines.push_back(LogLine{level, tag, text});
        while (h.lines.size() > kHistoryLimit) h.lines.pop_front();
    }
    // The history lock is already released here, so tracing does not run under it.
    trace::emit("log", {{"tag", tag}, {"level", logLevelName(level)}, {"text", text}});
}

void Log::print(LogLevel level, const std::string& tag, const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args);
    va_end(args);
    write(level, tag, text);
}

void Log::assertion(const char* file, const char* function, int line) {
    write(LogLevel::Error, "assert",
          format("%s function:%s line:%d", file ? file : "(null)", function ? function : "(null)", line));
}

std::string Log::format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args);
    va_end(args);
    return text;
}

std::string Log::formatList(const char* format, va_list args) {
    if (!format) return std::string();
    // The first pass only measures; the arguments are consumed twice, so the list is copied.
    va_list measure;
    // vsnprintf leaves a va_list unusable for a second pass.
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) return std::string(format);
    // The extra byte holds the terminator that vsnprintf writes, and the resize below drops it.
    // For "%d" with 42, needed is 2, the buffer takes 3 bytes and the text ends with 2 characters.
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    int written = std::vsnprintf(text.data(), text.size(), format, args);
    if (written < 0) return std::string(format);
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::vector<LogLine> Log::history() {
    History& h = logHistory();
    std::lock_guard<std::mutex> lock(h.mutex);
    // Callers get a copy, so they can read it without the lock while new lines arrive.
    return std::vector<LogLine>(h.lines.begin(), h.lines.end());
}

void Log::clearHistory() {
    History& h = logHistory();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.lines.clear();
}

}  // namespace engine
