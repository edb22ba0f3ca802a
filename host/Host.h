#pragma once
// One run of zq-host: prepares the folders, the trace and the script, starts the engine at the
// surface size, and runs the frame loop until the run's end (frame or time limit, --until event,
// the script's "stop", an interrupt). The host plays the app's Java part meanwhile: it injects
// touches and keys, answers Java channels and delivers native events at the start of frames.
//
// A run is in-process and repeatable: it installs its trace sink, Java handler and roots for
// its duration and takes the scene down at the end, so tests can run one after another.
// GL thread (the thread that calls run()).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "host/Folders.h"
#include "host/JavaPart.h"
#include "host/Keyboard.h"
#include "host/NativeEvents.h"
#include "host/RunOptions.h"
#include "host/Screenshots.h"
#include "host/Script.h"
#include "host/ScriptRunner.h"
#include "host/TraceWriter.h"

namespace engine {
struct TraceEvent;
}
namespace devserver {
class FaultTable;
}

namespace host {

// How a run ended. exitCode: 0 the run reached its end, 1 it failed while running, 2 bad
// arguments or script (nothing ran), 3 time-out, 130 interrupted.
struct RunResult {
    int exitCode = 0;
    std::string reason;  // "frames", "until", "stop", "timeout", "interrupted", or an error text
    std::int64_t frames = 0;
};

class Host {
 public:
    // Frames of 1/60 s: the step of the virtual clock.
    static constexpr double kFrameSeconds = 1.0 / 60;
    // The wall clock's start for seeded runs: 2026-01-01 00:00:00 UTC.
    static constexpr std::int64_t kSeededWallStart = 1767225600;

    // Starts the engine at the surface size, as the native init entry does on a device: returns
    // false when the application refuses to launch (the run then ends with exit code 1 and the
    // reason given to failStartup, or a general one). Runs after "run_started" is traced. The
    // default creates the demo application.
    using Startup = std::function<bool(Host& host, int width, int height)>;
    // Work of the run's owner on the GL thread; see addFrameEndHook and addRunEndHook.
    using Hook = std::function<void()>;

    explicit Host(RunOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Runs once; a second call returns the first result.
    RunResult run();

    void setStartup(Startup startup) { startup_ = std::move(startup); }
    // The reason a refused start-up ends the run with; for the startup function to call.
    void failStartup(std::string reason) { startupFailure_ = std::move(reason); }
    // Runs at the end of every frame, after the director's frame and before the frame's
    // screenshots, so events it traces belong to that frame.
    void addFrameEndHook(Hook hook) { frameEndHooks_.push_back(std::move(hook)); }
    // Runs every frame after the frame's input (due events, script steps, drags) and before the
    // director's frame: what the input started can be settled before the frame goes on with it.
    void addFrameInputHook(Hook hook) { frameInputHooks_.push_back(std::move(hook)); }
    // Runs once when a started run ends (also after a refused start-up), before "run_ended" is
    // traced and the scene is taken down; not when the run fails before it starts (bad folders,
    // script or trace file).
    void addRunEndHook(Hook hook) { runEndHooks_.push_back(std::move(hook)); }
    // Takes ownership of the application object the startup creates (it lives for the run).
    void adoptApplication(std::unique_ptr<engine::Application> application);

    // The running development game server's faults, for the script's fault steps; null (the
    // default, and with --server) when the run has none. Not owned; the owner clears it before
    // the servers stop.
    void setServerFaults(devserver::FaultTable* faults) { serverFaults_ = faults; }

    NativeEvents& nativeEvents() { return events_; }
    JavaPart& javaPart() { return java_; }
    Keyboard& keyboard() { return keyboard_; }
    Screenshots& screenshots() { return screenshots_; }
    const RunOptions& options() const { return options_; }
    const Folders& folders() const { return folders_; }
    std::int64_t seed() const { return seed_; }
    // The frame being run (-1 before the first).
    std::int64_t currentFrame() const { return frame_; }

    // Injected input, in view pixels (y down). Each is traced as "touch" (phase, id, x, y).
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    // Activates the first menu item with the tag in the running scene; traced as "press" (tag,
    // found). False when no such item is shown and enabled.
    bool press(int tag);
    void enterBackground();
    void enterForeground();

 private:
    struct Drag {
        int id;
        ScriptStep step;
        std::int64_t startFrame;
        float x, y;  // where the finger is
    };

    std::optional<RunResult> prepare();
    void onTrace(const engine::TraceEvent& event);
    void runStep(const ScriptStep& step);
    void advanceDrags();
    void takeEventScreenshots();
    int freeTouchId() const;
    std::int64_t frameLimit() const;
    RunResult finish(RunResult result);

    RunOptions options_;
    Folders folders_;
    std::int64_t seed_ = 0;
    std::optional<RunResult> result_;

    NativeEvents events_;
    JavaPart java_;
    Keyboard keyboard_;
    Screenshots screenshots_;
    ScriptRunner script_;
    std::unique_ptr<TraceWriter> writer_;
    std::unique_ptr<engine::Application> application_;
    Startup startup_;
    std::string startupFailure_;
    std::vector<Hook> frameEndHooks_;
    std::vector<Hook> frameInputHooks_;
    std::vector<Hook> runEndHooks_;

    std::int64_t frame_ = -1;
    bool untilSeen_ = false;
    int killAtSeen_ = 0;
    bool stopRequested_ = false;
    std::vector<Drag> drags_;
    // Per --screenshot-at request; a seen one is taken at the end of the frame.
    enum class Shot { Waiting, Seen, Taken };
    std::vector<Shot> eventShots_;
    bool sinkInstalled_ = false;
    devserver::FaultTable* serverFaults_ = nullptr;
};

}  // namespace host
