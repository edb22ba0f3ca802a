#pragma once
// Screenshots of the running scene. The host decides when one is taken (a frame given on the
// command line, a script step); the writer makes the picture. The default writer composes the
// running scene at the frame size and writes it as a PNG (atomically; a relative path is
// relative to the working folder, except a script's, see scriptPicturePath). GL thread.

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

    // The default writer. Makes the picture's folder when it is missing.
    static bool writeRunningScene(const std::string& path, std::string& error);

    // Where a script's screenshot step writes FILE: a relative name is below folder (the run's
    // pictures folder, --shots), so that a script's pictures land in one place whichever folder
    // the run starts in; an absolute name stays as it is.
    static std::string scriptPicturePath(const std::string& folder, const std::string& file);

 private:
    Writer writer_;
};

}  // namespace host
