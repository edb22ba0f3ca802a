#pragma once
// Screenshots of the running scene. The host decides when one is taken (a frame given on the
// command line, a script step); the writer makes the picture. The default writer composes the
// running scene at the frame size and writes it as a PNG (atomically; a relative path is
// relative to the working folder, except a script's, see scriptPicturePath). GL thread.

#include <functional>
#include <string>

namespace engine {
class Image;
}

namespace host {

class Screenshots {
 public:
    // Writes a picture of the running scene to path. Returns false and sets error to a one-line
    // reason on failure. Called on the GL thread between frames.
    using Writer = std::function<bool(const std::string& path, std::string& error)>;

    // An empty writer puts the default back.
    void setWriter(Writer writer);
    // The default writer scales the pictures down to this many pixels across (0: full size).
    void setWidth(int width) { width_ = width; }

    // Takes one screenshot and traces "screenshot" (path, ok, and reason when it failed).
    bool take(const std::string& path);

    // The default writer. Makes the picture's folder when it is missing. A width above 0 and
    // below the frame's scales the picture down to it (scaleDown).
    static bool writeRunningScene(const std::string& path, std::string& error, int width = 0);

    // Scales the picture down to width pixels across, the height in proportion (at least 1);
    // each pixel is the mean of the block of pixels it covers. A picture no wider than width, or a
    // width below 1, is left as it is.
    static void scaleDown(engine::Image& image, int width);

    // Where a script's screenshot step writes FILE: a relative name is below folder (the run's
    // pictures folder, --shots), so that a script's pictures land in one place whichever folder
    // the run starts in; an absolute name stays as it is.
    static std::string scriptPicturePath(const std::string& folder, const std::string& file);

 private:
    Writer writer_;  // empty: writeRunningScene
    int width_ = 0;
};

}  // namespace host
