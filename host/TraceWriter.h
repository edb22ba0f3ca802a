#pragma once
// Writes trace events as JSON lines: {"frame":N,"t":seconds,"ev":"<name>", ...fields}. Texts are
// escaped so that every line is valid JSON whatever bytes a field holds (invalid UTF-8 becomes
// U+FFFD), and fields with secret names are written as "***". GL thread only.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Status.h"
#include "engine/Trace.h"

namespace host {

class TraceWriter {
 public:
    // Opens path for writing, truncating it; "-" writes to standard output. Returns null and sets
    // error to a one-line reason when the file cannot be opened.
    [[nodiscard]] static std::unique_ptr<TraceWriter> open(const std::string& path, std::string& error);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Writes one line and flushes it, so a crash loses nothing already written.
    void write(std::int64_t frame, double t, const engine::TraceEvent& event);
    // A failure, with its reason, once any write has failed (disk full, closed output); later
    // writes are skipped.
    engine::Status status() const { return status_; }

    // The line for one event, without the line feed. A field named "frame", "t" or "ev" is
    // written with a trailing "_" so that it cannot shadow the line's own keys.
    static std::string formatLine(std::int64_t frame, double t, const engine::TraceEvent& event);

 private:
    struct OpenKey {};

 public:
    TraceWriter(OpenKey, std::FILE* file, bool owned) : file_(file), owned_(owned) {}

 private:
    std::FILE* file_;
    bool owned_;
    engine::Status status_;
};

// Appends text as a quoted JSON string: quotes, backslashes and control characters escaped,
// valid UTF-8 kept, each byte of an invalid sequence replaced by U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace host
