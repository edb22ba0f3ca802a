#pragma once
// Pictures of what the screen shows: the running scene composed at the frame size (the GL
// view's pixels, design units scaled by the view's policy) on opaque black. The host takes
// these for "--screenshot" and scripted screenshot steps. GL thread.

#include <string>

namespace engine {

class Image;

class Screenshot {
 public:
    // Composes the running scene into image (frame size, opaque). False without a running
    // scene or a frame size.
    static bool compose(Image& image);
    // Composes and writes a PNG to exactly path (atomically, creating folders; a relative path
    // is relative to the working folder), packed by Image::encodePNGFast, as pictures taken
    // this often should be. The caller traces it (the host's "screenshot").
    [[nodiscard]] static bool saveToFile(const std::string& path);
};

}  // namespace engine
