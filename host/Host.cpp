/*
 * Drives an application frame by frame from a script and ends with an exit code and a reason.
 * run() prepares folders, script and trace file, sets the clock and the trace sink, launches the
 * application and loops: input is delivered, the main loop runs once, then hooks and pictures
 * follow. Traced events come back through onTrace(), which feeds the trace file and the script's
 * triggers and sets flags that run() acts on later. Once the sink is installed, each return of
 * run() goes through finish(), which undoes the set-up so that another run can follow in the same
 * process.
 */
#include "host/Host.h"
#include "host/MiddleSteps.h"
#include "host/CardPopupSteps.h"
#include "host/ChatSteps.h"
#include "host/GuideSteps.h"
#include "host/PopupSteps.h"

#include "devserver/Fault.h"

#include "engine/AtomicFile.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/GLView.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "engine/Trace.h"
#include "host/DemoApplication.h"
#include "host/ProcessSignals.h"

#ifndef ZQ_DEFAULT_ASSETS_DIR
#define ZQ_DEFAULT_ASSETS_DIR "resources/assets"
#endif

namespace host {

namespace {

// The frame count is 0 because these results stand for runs that end before their first frame.
RunResult failure(int code, std::string reason) {
    return RunResult{code, std::move(reason), 0};
}

// The folder as an absolute path, so the roots stay right whatever the working folder becomes.
std::string absoluteFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // When no absolute path can be made, the path stays as given. The normalising works on the
    // text alone: "a/../b" becomes "b" without a look at the disk.
    return withTrailingSlash(ec ? path : absolute.lexically_normal().string());
}

// With the error code overload, a path that cannot be examined counts as no folder instead of
// throwing.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// A seed for unseeded runs: different each run, printed in run_started so the run can be
// repeated with --seed.
std::int64_t seedFromRealTime() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // The process id keeps runs started in the same microsecond apart: its low 11 bits land in
    // bits 20 to 30, so process 1 flips bit 20. The mask leaves 31 bits, so the seed is never
    // negative.
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(micros) ^ (static_cast<std::uint64_t>(::getpid()) << 20)) & 0x7FFFFFFFu);
}

const char* phaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Ended:
            return "ended";
        case engine::TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

void traceTouch(engine::TouchPhase phase, int id, float x, float y) {
    engine::trace::emit("touch", {{"phase", phaseName(phase)}, {"id", id}, {"x", x}, {"y", y}});
}

// Whether node and all its ancestors are visible.
bool shownOnScreen(const engine::Node* node) {
    // The walk ends at the node without a parent; a null node counts as shown.
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

// Depth-first, in child order: the first menu item with the tag that is shown and enabled, else
// the first with the tag at all.
void findMenuItems(engine::Node* node, int tag, engine::MenuItem*& usable, engine::MenuItem*& any) {
    if (!node || usable) return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && item->tag() == tag) {
        if (!any) any = item;
        if (item->isEnabled() && shownOnScreen(item)) {
            usable = item;
            return;
        }
    }
    // Copy: a child list cannot change during the search, but stay safe for odd subclasses.
    std::vector<engine::Node*> children = node->children();
    // Once a usable item is found, the remaining calls return at their first line, so the first
    // match in child order stays.
    for (engine::Node* child : children) findMenuItems(child, tag, usable, any);
}

}  // namespace

Host::Host(RunOptions options) : options_(std::move(options)), java_(events_) {
    if (options_.videoSeconds) java_.setVideoDelay(*options_.videoSeconds);
    // One state per entry of screenshotsAt, under the same index. A request goes from Waiting to
    // Seen in onTrace() and to Taken in takeEventScreenshots().
    eventShots_.assign(options_.screenshotsAt.size(), Shot::Waiting);
    screenshots_.setWidth(options_.shotWidth);
    // The default start-up, which a caller can replace before run(). The host takes ownership
    // before the application runs, so the raw pointer is kept for the call; a return of 0 counts
    // as launched.
    startup_ = [](Host& host, int width, int height) {
        engine::GLView::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
        auto application = std::make_unique<DemoApplication>();
        engine::Application* app = application.get();
        host.adoptApplication(std::move(application));
        return app->run() == 0;
    };
}

Host::~Host() {
    // The sink holds a pointer to this host, so it must not outlive it. After finish() the flag is
    // off and a sink set by someone else is left alone.
    if (sinkInstalled_) engine::trace::setSink({});
}

void Host::adoptApplication(std::unique_ptr<engine::Application> application) {
    application_ = std::move(application);
}

// Returns nothing on success. Unusable options and files give exit code 2, a folder that cannot be
// written gives 1. The trace sink is not set yet, so these failures are told only through the
// result.
std::optional<RunResult> Host::prepare() {
    // The zone is set for the whole process, before the application starts, and is not put back
    // after the run.
    if (options_.timeZone) {
        ::setenv("TZ", options_.timeZone->c_str(), 1);
        ::tzset();
    }

    std::string error;
    // Folders.
    if (!options_.assets.empty()) {
        if (!isFolder(options_.assets))
            return failure(2, "the assets folder " + options_.assets + " does not exist");
        folders_.assets = absoluteFolder(options_.assets);
    } else {
        folders_.assets = withTrailingSlash(ZQ_DEFAULT_ASSETS_DIR);
    }
    if (!options_.writable.empty()) {
        folders_.writable = absoluteFolder(options_.writable);
    } else {
        std::optional<std::string> folder = defaultWritableFolder(error);
        if (!folder) return failure(2, error);
        folders_.writable = *folder;
    }
    folders_.caches = cachesFolderFor(folders_.writable);
    folders_.secrets = secretsFolderFor(folders_.writable);
    // The reset must come before the folders are made below, since the caches and secrets folders
    // lie inside the writable one and are deleted with its contents.
    if (options_.fresh) {
        if (const engine::Status emptied = emptyFolder(folders_.writable); !emptied) return failure(2, emptied.reason());
    }
    // Without its folders nothing the game keeps (settings, the local store, the secrets) would
    // outlive the run, while the game went on as if it did: the run ends here instead. The
    // secrets folder is only the user's.
    const std::pair<const std::string*, unsigned> kept[] = {
        {&folders_.writable, 0755}, {&folders_.caches, 0755}, {&folders_.secrets, 0700}};
    // The writable folder comes first because the other two lie inside it; the first failure ends
    // the run.
    for (const auto& [folder, mode] : kept) {
        if (const engine::Status usable = ensureWritableFolder(*folder, mode); !usable)
            return failure(1, "the writable folder cannot be used: " + usable.reason());
    }

    // Script.
    if (!options_.script.empty()) {
        std::optional<std::string> text = engine::readWholeFile(options_.script);
        if (!text) return failure(2, "cannot read the script " + options_.script);
        ScriptParseResult parsed = parseScript(*text, options_.script);
        if (!parsed.steps) return failure(2, parsed.error);
        script_ = ScriptRunner(std::move(*parsed.steps));
    }

    // Trace.
    if (!options_.trace.empty()) {
        // Opened last, so a bad folder or script ends the run before the trace file is opened.
        writer_ = TraceWriter::open(options_.trace, error);
        if (!writer_) return failure(2, error);
    }
    return std::nullopt;
}

// Runs inside each emit, in the middle of whatever code traced the event, so apart from the kill
// it only records: pictures and the end of the run are left to the frame loop.
void Host::onTrace(const engine::TraceEvent& event) {
    // The event is written before anything reacts to it. A negative frame number is written as 0.
    if (writer_)
        writer_->write(std::max<std::int64_t>(frame_, 0), engine::Clock::instance().monotonicSeconds(),
                       event);
    script_.noteEvent(event, frame_);
    // Only a flag: the frame that traced the event still runs to its end, and run() stops before
    // the next one.
    if (!options_.until.empty() && event.name == options_.until) untilSeen_ = true;
    // With a count of 3, the first two matching events only raise the counter and the third kills
    // the process.
    if (!options_.killAt.empty() && event.name == options_.killAt && ++killAtSeen_ >= options_.killAtCount) {
        // The line above is written and flushed; nothing of the run goes on, as after a kill.
        ::raise(SIGKILL);
    }
    // Only a waiting request reacts, so each request gets one picture, for the first time its
    // event is traced.
    for (std::size_t i = 0; i < options_.screenshotsAt.size(); ++i)
        if (eventShots_[i] == Shot::Waiting && event.name == options_.screenshotsAt[i].event)
            eventShots_[i] = Shot::Seen;
}

void Host::takeEventScreenshots() {
    // Taking one traces "screenshot", which may itself be the event another request waits for:
    // go on until no request is left seen but not taken.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < eventShots_.size(); ++i) {
            if (eventShots_[i] != Shot::Seen) continue;
            // The state never goes back, so the outer loop ends after at most one picture per
            // request, even when the pictures' own events set off further requests.
            eventShots_[i] = Shot::Taken;
            screenshots_.take(options_.screenshotsAt[i].file);
            again = true;
        }
    }
}

// The smaller of the frame and second limits wins; -1 stands for no limit chosen yet.
std::int64_t Host::frameLimit() const {
    std::int64_t limit = -1;
    if (options_.frames) limit = *options_.frames;
    if (options_.seconds) {
        // A part of a frame counts as a whole one, but the small slack keeps rounding errors in
        // the division from adding a frame: 120.0000001 gives 120, while 120.4 gives 121.
        auto bySeconds = static_cast<std::int64_t>(std::ceil(*options_.seconds / kFrameSeconds - 1e-6));
        limit = limit < 0 ? bySeconds : std::min(limit, bySeconds);
    }
    // The default length applies only when neither option is given. An explicit limit of 0 frames
    // stays 0 and ends the run before its first frame.
    if (limit < 0)
        limit = static_cast<std::int64_t>(std::llround(RunOptions::kDefaultSeconds / kFrameSeconds));
    return limit;
}

RunResult Host::run() {
    if (result_) return *result_;
    // A failure here returns without finish(): no sink, Java part or keyboard is installed yet,
    // and the run-end hooks do not run.
    if (std::optional<RunResult> failed = prepare()) {
        result_ = *failed;
        return *result_;
    }

    engine::FileSystem& files = engine::FileSystem::instance();
    files.setAssetsRoot(folders_.assets);
    files.setWritableRoot(folders_.writable);
    files.setCachesRoot(folders_.caches);

    seed_ = options_.seed ? *options_.seed : seedFromRealTime();
    engine::Clock& clock = engine::Clock::instance();
    clock.reset();
    // A seeded run also starts at a fixed wall time, since the seed alone would not make times
    // read from the clock repeat.
    if (options_.seed) {
        clock.setWallStart(kSeededWallStart);
    } else {
        auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        // On virtual time a run starts on a whole second, so the clock's seconds turn at the same
        // frames in every run (a countdown read one frame after a server's time shows the same
        // seconds); a real-time run keeps the real fraction.
        clock.setWallStart(now / 1000000, options_.realtime ? now % 1000000 : 0);
    }

    // Installed after the clock is set, because onTrace() stamps each event with the clock's time,
    // and before run_started so that this event is recorded.
    engine::trace::setSink([this](const engine::TraceEvent& e) { onTrace(e); });
    sinkInstalled_ = true;
    java_.install();
    keyboard_.install();
    // An interrupt left over from an earlier run in this process would otherwise end this one
    // before its first frame.
    clearInterrupt();

    engine::trace::emit("run_started",
                        {{"size", std::to_string(options_.width) + "x" + std::to_string(options_.height)},
                         {"width", options_.width},
                         {"height", options_.height},
                         {"seed", seed_},
                         {"writable", folders_.writable},
                         {"assets", folders_.assets},
                         {"fresh", options_.fresh}});

    // The device's friends, unless the run's owner gave the Java part its own; then the outcomes
    // the command line chose.
    if (!java_.friendListsLoaded()) {
        const std::string friends =
            options_.kakaoFriends.empty() ? JavaPart::defaultFriendListsFile() : options_.kakaoFriends;
        std::string friendsError;
        // An unreadable default file is only traced and the run goes on; only a file named on the
        // command line ends it.
        if (!java_.loadFriendLists(friends, friendsError)) {
            engine::trace::emit("java_data_unreadable", {{"path", friends}, {"reason", friendsError}});
            // A file the command line named is not quietly replaced by empty lists.
            if (!options_.kakaoFriends.empty())
                return finish(failure(1, "--kakao-friends " + friends + ": " + friendsError));
        }
    }
    for (const DeviceOutcome& outcome : options_.outcomes) java_.apply(outcome);

    // The start-up may have got partway before it refused, so the run still ends through finish(),
    // with its hooks and teardown.
    if (!startup_(*this, options_.width, options_.height))
        return finish(
            failure(1, startupFailure_.empty() ? "the application refused to launch" : startupFailure_));

    engine::Director& director = engine::Director::instance();
    const std::int64_t limit = frameLimit();
    // Taken after the start-up, so the time spent launching does not count against the real-time
    // pace of the frames.
    auto started = std::chrono::steady_clock::now();
    RunResult result;
    for (frame_ = 0;; ++frame_) {
        // Reasons to end are checked between frames; frame_ frames have run.
        if (untilSeen_) {
            result = RunResult{0, "until", frame_};
            break;
        }
        if (interruptRequested()) {
            result = RunResult{130, "interrupted", frame_};
            break;
        }
        // A trace that can no longer be written ends the run with code 1, unless the awaited event
        // or an interrupt was seen first.
        if (writer_ && !writer_->status()) {
            result = RunResult{1, writer_->status().reason(), frame_};
            break;
        }
        // Checked last, so an awaited event traced in the last allowed frame still gives code 0
        // and not the timeout's 3. With a limit of 2, frames 0 and 1 run.
        if (frame_ >= limit) {
            result =
                options_.until.empty() ? RunResult{0, "frames", frame_} : RunResult{3, "timeout", frame_};
            break;
        }

        setCrashFrame(frame_);
        // All input comes before the main loop, in this order: due native events, keyboard
        // notices, script steps, drags under way, then the input hooks, which can therefore wait
        // on what the earlier ones set off.
        events_.deliverDue(clock.monotonicSeconds());
        keyboard_.deliverNotices();
        for (const ScriptStep& step : script_.takeDue(frame_)) runStep(step);
        // Looked at after all steps due in this frame, so steps listed behind the stop still run,
        // but the frame itself does not and is not counted.
        if (stopRequested_) {
            result = RunResult{0, "stop", frame_};
            break;
        }
        advanceDrags();
        for (const Hook& hook : frameInputHooks_) hook();

        director.mainLoop(static_cast<float>(kFrameSeconds));
        for (const Hook& hook : frameEndHooks_) hook();

        // These go before the event pictures: each may trace "screenshot", and a request waiting
        // for that event is then served in the same frame.
        for (const ScreenshotRequest& shot : options_.screenshots)
            if (shot.frame == frame_) screenshots_.take(shot.file);
        takeEventScreenshots();

        if (options_.realtime) {
            // Each due time is counted from the start and not from the previous frame, so small
            // delays do not add up. After a slow frame the due time may have passed; the sleep
            // then returns at once and the run catches up.
            auto due = started + std::chrono::microseconds(std::llround((frame_ + 1) * kFrameSeconds * 1e6));
            std::this_thread::sleep_until(due);
        }
    }
    for (const ScreenshotRequest& shot : options_.screenshots) {
        // Frames are numbered from 0, so a run of 10 frames reached frames 0 to 9, and a picture
        // asked for at frame 10 is reported as not taken.
        if (shot.frame < result.frames) continue;
        engine::trace::emit("screenshot",
                            {{"path", shot.file},
                             {"ok", false},
                             {"reason", "the run ended before frame " + std::to_string(shot.frame)}});
    }
    return finish(result);
}

RunResult Host::finish(RunResult result) {
    // The hooks run first, while the application still stands and what they trace still reaches
    // the trace file and the script's triggers.
    for (const Hook& hook : runEndHooks_) hook();
    for (std::size_t i = 0; i < eventShots_.size(); ++i) {
        // A request can still be in the seen state here when its event came after the last
        // pictures were taken, for example from a run-end hook or from a step in the frame that a
        // stop cut short.
        if (eventShots_[i] == Shot::Taken) continue;
        const ScreenshotAtEvent& shot = options_.screenshotsAt[i];
        engine::trace::emit("screenshot",
                            {{"path", shot.file},
                             {"ok", false},
                             {"reason", eventShots_[i] == Shot::Waiting
                                            ? "the event " + shot.event + " was not emitted"
                                            : "the run ended before the frame of " + shot.event}});
    }
    // A step left waiting means the script did not do what it says; a stop step ends it on purpose.
    if (result.reason != "stop") {
        for (const ScriptStep& step : script_.unfired()) {
            const std::string error = "the trigger \"" + triggerText(step) + "\" never fired before the run ended";
            engine::trace::emit("script_error", {{"line", step.line}, {"error", error}});
            std::fprintf(stderr, "zq-host: %s:%d: %s\n", options_.script.c_str(), step.line, error.c_str());
        }
    }
    // The sink stays in place for now, so touches cancelled below, and anything else the teardown
    // traces, follow this event in the trace.
    engine::trace::emit("run_ended", {{"frames", result.frames}, {"reason", result.reason}});
    // Take the run down so that another run (tests) starts clean.
    // A drag still under way when the run ends is cancelled where the finger is.
    std::vector<Drag> drags = std::move(drags_);
    // A vector that was moved from has no guaranteed content, so it is emptied explicitly.
    drags_.clear();
    for (const Drag& drag : drags) {
        traceTouch(engine::TouchPhase::Cancelled, drag.id, drag.x, drag.y);
        engine::Director::instance().touchDispatcher().touchesCancelled({drag.id}, {drag.x}, {drag.y});
    }
    // The director ends while the application, the Java part and the keyboard are still in place,
    // so whatever it calls on its way out finds them.
    engine::Director::instance().end();
    application_.reset();
    java_.uninstall();
    keyboard_.uninstall();
    // Cleared after the Java part is uninstalled, since that part was built on this queue and
    // answers still waiting in it must not reach a later run.
    events_.clear();
    engine::trace::setSink({});
    sinkInstalled_ = false;
    writer_.reset();
    setCrashFrame(-1);
    result_ = result;
    return result;
}

// The lowest id that no drag holds: with drags on 0 and 2 the result is 1. A tap is over within
// its step and is not listed, so the next touch may use its id again.
int Host::freeTouchId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(drags_.begin(), drags_.end(), [id](const Drag& d) { return d.id == id; });
        if (!used) return id;
    }
}

// Each touch is traced before it is dispatched, so events that its handlers trace come after it.
void Host::touchBegan(int id, float x, float y) {
    traceTouch(engine::TouchPhase::Began, id, x, y);
    engine::Director::instance().touchDispatcher().touchesBegan({id}, {x}, {y});
}

void Host::touchMoved(int id, float x, float y) {
    traceTouch(engine::TouchPhase::Moved, id, x, y);
    engine::Director::instance().touchDispatcher().touchesMoved({id}, {x}, {y});
}

void Host::touchEnded(int id, float x, float y) {
    traceTouch(engine::TouchPhase::Ended, id, x, y);
    engine::Director::instance().touchDispatcher().touchesEnded({id}, {x}, {y});
}

// A popup's button gets the tag first, then a shown and enabled menu item, then a shown widget.
// The press event is traced here only when neither the popup nor the widget took the tap; false
// means nothing did.
bool Host::press(int tag) {
    if (tapPopupButton(tag)) return true;
    engine::MenuItem* usable = nullptr;
    engine::MenuItem* any = nullptr;
    findMenuItems(engine::Director::instance().runningScene(), tag, usable, any);
    if (!usable && tapShownWidget(tag)) return true;
    engine::trace::emit("press", {{"tag", tag}, {"found", usable != nullptr}});
    if (!usable) return false;
    // Keep the item alive through its own callback, which may remove it from the scene.
    engine::RefPtr<engine::MenuItem> keep(usable);
    usable->activate();
    return true;
}

// The event is traced even when no application exists, with the field telling so.
void Host::enterBackground() {
    engine::Application* app = engine::Application::instance();
    engine::trace::emit("background", {{"application", app != nullptr}});
    if (app) app->applicationDidEnterBackground();
}

void Host::enterForeground() {
    engine::Application* app = engine::Application::instance();
    engine::trace::emit("foreground", {{"application", app != nullptr}});
    if (app) app->applicationWillEnterForeground();
}

// A step that cannot be done is traced as a script_error and the run goes on with its exit code
// unchanged.
void Host::runStep(const ScriptStep& step) {
    switch (step.kind) {
        case StepKind::Tap: {
            int id = freeTouchId();
            // Both halves of a tap are dispatched before this frame's main loop, so no frame
            // passes between them.
            touchBegan(id, step.x1, step.y1);
            touchEnded(id, step.x1, step.y1);
            break;
        }
        case StepKind::Drag: {
            int id = freeTouchId();
            touchBegan(id, step.x1, step.y1);
            // The start frame is what advanceDrags() measures progress from, so the first move
            // comes one frame later.
            drags_.push_back({id, step, frame_, step.x1, step.y1});
            break;
        }
        case StepKind::Press:
            press(step.tag);
            break;
        case StepKind::Type:
            keyboard_.type(step.text);
            break;
        case StepKind::Delete:
            keyboard_.deleteBackward();
            break;
        case StepKind::Return:
            keyboard_.pressReturn();
            break;
        case StepKind::Background:
            enterBackground();
            break;
        case StepKind::Foreground:
            enterForeground();
            break;
        case StepKind::Answer:
            events_.post(step.answer, engine::Clock::instance().monotonicSeconds());
            break;
        case StepKind::Screenshot:
            // Taken ahead of this frame's main loop, unlike the pictures asked for by frame or
            // event, which follow it.
            screenshots_.take(Screenshots::scriptPicturePath(options_.shotsFolder, step.text));
            break;
        case StepKind::Stop:
            stopRequested_ = true;
            break;
        case StepKind::Outcome:
            java_.apply(step.outcome);
            break;
        case StepKind::Popup: {
            std::string error;
            if (!openScriptPopup(step.text, step.tag, error))
                engine::trace::emit("script_error", {{"line", step.line}, {"error", error}});
            break;
        }
        case StepKind::Effect:
        case StepKind::Pinch:
            engine::trace::emit("script_error",
                                {{"line", step.line}, {"error", "effect and pinch steps run in the layout viewer"}});
            break;
        case StepKind::Middle: {
            std::string error;
            if (!changeScriptMiddle(step.text, step.parameter, error))
                engine::trace::emit("script_error", {{"line", step.line}, {"error", error}});
            break;
        }
        case StepKind::Map: {
            std::string error;
            if (!setScriptMap(step.tag, error))
                engine::trace::emit("script_error", {{"line", step.line}, {"error", error}});
            break;
        }
        case StepKind::CardPopup: {
            std::string error;
            if (!openScriptCardPopup(step.tag, step.experience, error))
                engine::trace::emit("script_error", {{"line", step.line}, {"error", error}});
            break;
        }
        case StepKind::Fault:
            // The fault table is there only while development servers run; GameRun takes it away
            // again when it stops them.
            if (!serverFaults_) {
                engine::trace::emit("script_error",
                                    {{"line", step.line}, {"error", "this run has no development game server"}});
                break;
            }
            serverFaults_->apply(step.text, step.fault);
            engine::trace::emit("script_fault", {{"line", step.line}, {"cmd", step.text}, {"fault", step.name}});
            break;
        case StepKind::Widgets:
            traceWidgetTree(step.under);
            break;
        case StepKind::Guide:
        case StepKind::GuideNext: {
            std::string error;
            // A guide step carries the guide's id in tag and its first step in experience;
            // resuming needs only the id.
            const bool done = step.kind == StepKind::Guide ? startScriptGuide(step.tag, step.experience, error)
                                                           : resumeScriptGuide(step.tag, error);
            if (!done) engine::trace::emit("script_error", {{"line", step.line}, {"error", error}});
            break;
        }
        case StepKind::Chat: {
            std::string error;
            if (!runScriptChat(step, error)) engine::trace::emit("script_error", {{"line", step.line}, {"error", error}});
            break;
        }
    }
}

// Moves each finger along a straight line, one point per frame. A drag begun in frame 10 from x
// 100 to 200 over 4 frames moves to 125, 150, 175 and 200 in frames 11 to 14, and is lifted in
// frame 14.
void Host::advanceDrags() {
    for (std::size_t i = 0; i < drags_.size();) {
        // The reference is held across the touch calls, so nothing they set off may add to drags_;
        // new drags come from runStep() before this loop.
        Drag& drag = drags_[i];
        std::int64_t done = frame_ - drag.startFrame;
        if (done <= 0) {
            ++i;
            continue;
        }
        const ScriptStep& s = drag.step;
        float f = static_cast<float>(done) / static_cast<float>(s.dragFrames);
        drag.x = s.x1 + (s.x2 - s.x1) * f;
        drag.y = s.y1 + (s.y2 - s.y1) * f;
        touchMoved(drag.id, drag.x, drag.y);
        if (done >= s.dragFrames) {
            // The finger is lifted at the exact end point of the step, free of the rounding in the
            // computed position.
            touchEnded(drag.id, s.x2, s.y2);
            // Erasing moves the next drag into this index, so i is not advanced.
            drags_.erase(drags_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

}  // namespace host
