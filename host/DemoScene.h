#pragma once
// The scene zq-host runs until the game brings its own start-up: a coloured background, a few
// nodes moving by actions, a timer, and a menu with one button in the middle of the screen.
// It shows in the trace: "demo_tick" every second (count), "demo_lap" each time the moving
// square completes a lap (laps), and "demo_button_pressed" (presses) when the button is
// activated by a tap or by the script's "press" step. GL thread.

#include "engine/Scene.h"

namespace engine {
class Node;
}

namespace host {

class DemoScene : public engine::Scene {
 public:
    // The button's menu item tag, for "press".
    static constexpr int kButtonTag = 1;
    // Seconds between "demo_tick" events, and the moving square's lap time.
    static constexpr float kTickInterval = 1.0f;
    static constexpr float kLapSeconds = 2.0f;

    static DemoScene* create();

    bool init() override;
    std::string className() const override { return "DemoScene"; }

    int ticks() const { return ticks_; }
    int laps() const { return laps_; }
    int presses() const { return presses_; }

 private:
    void tick(float dt);
    void lapDone();
    void buttonPressed(engine::Ref* sender);

    int ticks_ = 0;
    int laps_ = 0;
    int presses_ = 0;
};

}  // namespace host
