#pragma once
// The engine's own demo scene (zq-host --demo-scene): what the engine can show, from the sample
// resources, laid out on a portrait screen from top to bottom:
//   - the logo sprite;
//   - a nine-slice panel holding a TTF title, a wrapped TTF text and a bitmap-font number line;
//   - the button: a menu item in the middle of the screen;
//   - a particle fountain between two squares, one pulsing, one spinning;
//   - a square running laps above a row of three tilted button sprites.
// A picture whose resource is missing shows as nothing (an empty sprite; no panel, number line or
// fountain), so the scene also runs on an empty assets folder. "demo_scene_built" says which
// resources were found (logo, panel, font, particles).
//
// It shows in the trace: "demo_tick" every second (count), "demo_lap" each time the moving
// square completes a lap (laps), and "demo_button_pressed" (presses) when the button is activated
// by a tap or by the script's "press" step. GL thread.

#include "engine/Scene.h"

namespace engine {
class LabelBMFont;
class ParticleSystem;
class Scale9Sprite;
class Sprite;
}  // namespace engine

namespace host {

class DemoScene : public engine::Scene {
 public:
    // The button's menu item tag, for "press".
    static constexpr int kButtonTag = 1;
    // Seconds between "demo_tick" events, and the moving square's lap time.
    static constexpr float kTickInterval = 1.0f;
    static constexpr float kLapSeconds = 2.0f;

    // Sample resources the scene shows, below the assets root.
    static constexpr const char* kLogoImage = "ZQ/Image/UI_Enter_Logo.png";
    static constexpr const char* kPanelImage = "ZQ/Image/ZQ_Popup_BG.png";
    static constexpr const char* kButtonImage = "ZQ/Image/ZQ_Button.png";
    static constexpr const char* kNumberFont = "ZQ/Font/ZQ_Number.fnt";
    static constexpr const char* kSparkEffect = "ZQ/effect/ZQ_Sample_Spark.plist";
    // The colour of the background.
    static constexpr unsigned char kBackground[3] = {24, 32, 64};

    static DemoScene* create();

    bool init() override;
    std::string className() const override { return "DemoScene"; }

    int ticks() const { return ticks_; }
    int laps() const { return laps_; }
    int presses() const { return presses_; }

    // The sample pictures, children of the scene for its whole life; null for the panel, the
    // number line and the fountain when their resource is missing.
    engine::Sprite* logo() const { return logo_; }
    engine::Scale9Sprite* panel() const { return panel_; }
    engine::LabelBMFont* numbers() const { return numbers_; }
    engine::ParticleSystem* fountain() const { return fountain_; }

 private:
    void addSamplePictures();
    void addMovingSquares();
    bool addButton();
    void tick(float dt);
    void lapDone();
    void buttonPressed(engine::Ref* sender);

    int ticks_ = 0;
    int laps_ = 0;
    int presses_ = 0;
    engine::Sprite* logo_ = nullptr;
    engine::Scale9Sprite* panel_ = nullptr;
    engine::LabelBMFont* numbers_ = nullptr;
    engine::ParticleSystem* fountain_ = nullptr;
};

}  // namespace host
