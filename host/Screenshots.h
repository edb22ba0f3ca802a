#pragma once
// Screenshots of the running scene. The host decides when one is taken (a frame given on the
// command line, a script step); the writer makes the picture. The default writer composes the
// running scene at the frame size and writes it as a PNG (atomically; a relative path is
// relative to the working folder). GL thread.

#include <functional>
#include <string>

namespace host {

class Screenshots {
 public:
    // Writes a picture of the running scene to path. Returns false and sets error to a one-line
    // reason on failure. Called on the GL thread between frames.
    using Writer = std::function<bool(const std::string& path, std::string& error)>;

    Screenshots();
    // An empty writer puts the default back.
    void setWriter(Writer writer);

    // Takes one screenshot and traces "screenshot" (path, ok, and reason when it failed).
    bool take(const std::string& path);

    // The default writer.
    static bool writeRunningScene(const std::string& path, std::string& error);

 private:
    Writer writer_;
};

}  // namespace host
