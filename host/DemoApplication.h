#pragma once
// The application object zq-host starts while the game brings no start-up of its own: it sets
// up the director the way the game's launch does (the shared view, 60 frames a second, a 640 by
// 960 design frame with the fixed-width policy) and runs the demo scene. Going to the
// background pauses the director and stops its frame loop; coming back restarts them. GL thread.

#include "engine/Application.h"

namespace host {

class DemoApplication : public engine::Application {
 public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace host
