#pragma once
// Screenshots of the running scene. The host decides when one is taken (a frame given on the
// command line, a script step); the picture itself comes from a writer that the compositor
// provides. Until one is set, a screenshot is reported as not taken. GL thread.

#include <functional>
#include <string>

namespace host {

class Screenshots {
 public:
    // Writes a PNG of the running scene to path. Returns false and sets error to a one-line
    // reason on failure. Called on the GL thread between frames.
    using Writer = std::function<bool(const std::string& path, std::string& error)>;

    void setWriter(Writer writer) { writer_ = std::move(writer); }
    bool hasWriter() const { return static_cast<bool>(writer_); }

    // Takes one screenshot and traces "screenshot" (file, ok, and reason when it failed).
    bool take(const std::string& path);

 private:
    Writer writer_;
};

}  // namespace host
