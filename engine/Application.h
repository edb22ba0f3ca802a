#pragma once
// The application object. The game derives from it and answers the platform's life-cycle calls:
// launch finished (set up the director and run the first scene), entered background and will
// enter foreground. The platform (the host) creates it, calls run(), and reaches it later
// through instance(). GL thread only.

namespace engine {

class Application {
 public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently created application that still exists, or null.
    static Application* instance();

    // Returns false when the application cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Reports the launch: applicationDidFinishLaunching runs to its end before run returns.
    // Returns 0, or -1 when the launch was refused.
    int run();
};

}  // namespace engine
