#pragma once
// The logo layer, the first scene the engine runs. It shows the edition's logos one after the
// other by swapping the picture of one sprite (no transitions) and ends by creating and running
// scene 1, the init scene:
//   publisher 1: a blank picture, the start-up video until the Java part reports its end, the
//                publisher's logo for 1.0 s, the maker's logo for 0.7 s;
//   publisher 0: the maker's logo 1.0 s, the publisher's logo 1.0 s, the maker's logo 0.7 s;
//   any other:   the maker's logo 1.0 s.
// Each logo shown is traced as "logo_shown" (path, duration in seconds, loaded). A picture that
// cannot be loaded leaves the sprite empty and the sequence goes on; without the video's end
// report the publisher's edition stays on the blank picture. GL thread only.

#include <string>

#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class Enterance : public engine::Layer {
 public:
    static constexpr const char* kBlankImage = "ZQ/Image/zeropoint.png";
    static constexpr const char* kPublisherLogo = "ZQ/Image/UI_Enter_Logo_Halvo.png";
    static constexpr const char* kMakerLogo = "ZQ/Image/UI_Enter_Logo.png";
    // The child tag of the logo sprite.
    static constexpr int kLogoTag = 1;

    // A new scene holding one new logo layer (autoreleased).
    static engine::Scene* scene();
    // A new initialised layer (autoreleased), or null when initialisation fails.
    static Enterance* create();

    bool init() override;
    std::string className() const override { return "Enterance"; }

    // The steps of the sequence; each unschedules itself first, so each runs once. The float
    // (time since the last call) is ignored.
    void schedule_KakaoLogo(float dt);
    void schedule_NextLogo(float dt);
    void schedule_NextLogo2(float dt);
    void schedule_ViewLoading(float dt);

 private:
    engine::Sprite* logo() const;
    // Shows path on the logo sprite (empty when it cannot be loaded), scaled to cover the window.
    void showLogo(const std::string& path, float seconds);
    void scaleToFill();
};
