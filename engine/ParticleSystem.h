#pragma once
// A quad particle system: an emitter that spawns textured, coloured, sized and spinning quads
// and moves them each frame, in gravity mode (direction, speed, gravity, radial and tangential
// acceleration) or radius mode (particles circling the emitter at a changing radius). It is
// described by a particle-description property list (the keys of the common particle editors:
// "maxParticles", "duration", "particleLifespan", "angle", "speed", "gravityx", colours, sizes,
// spins, "emitterType", "blendFuncSource", "textureFileName", "textureImageData", ...), read
// from a file or an already loaded dictionary. The texture is looked up beside the description
// file; failing that, the description's embedded picture is used. Missing keys read as 0.
//
// Deterministic: every random draw comes from the system's own Rand48 stream (seeded with a
// fixed default, or setRandomSeed), and time comes from the frames it is stepped with, so the
// same description and seed give the same particles on every run. The system runs as the
// node's per-frame update once it is started (init schedules it); tests may call update(dt).
//
// Positions: "free" particles stay where they were emitted in the world when the emitter moves,
// "relative" ones follow the emitter's parent, "grouped" ones follow the emitter. GL thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Texture.h"

namespace engine {

class Plist;

class ParticleSystem : public Node {
 public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free, Relative, Grouped };
    // The end size or end radius equal to the start.
    static constexpr float kStartSizeEqual = -1;
    static constexpr float kStartRadiusEqual = -1;
    static constexpr float kDurationInfinity = -1;
    // More particles than this are never kept, whatever a description asks for.
    static constexpr int kMaxParticles = 10000;

    struct Particle {
        Vec2 position;  // relative to the emitter's origin at emission
        Vec2 startPosition;
        float color[4];  // straight red, green, blue, alpha in [0, 1]
        float deltaColor[4];
        float size;
        float deltaSize;
        float rotation;  // degrees
        float deltaRotation;
        float timeToLive;
        // Gravity mode.
        Vec2 direction;
        float radialAccel;
        float tangentialAccel;
        // Radius mode.
        float angle;             // radians
        float degreesPerSecond;  // radians per second
        float radius;
        float deltaRadius;
    };

    // From a description file; null when it cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    // From a loaded description; the texture is looked up in the folder of path (the part up to
    // and including its last '/' or '\'). Null when the dictionary is not a dictionary.
    static ParticleSystem* createWithDictionary(const Plist& dictionary, const std::string& path);

    ParticleSystem();
    std::string className() const override { return "ParticleSystem"; }

    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const Plist& dictionary, const std::string& path);

    // Reseeds the random stream (and restarts nothing): later draws follow the new seed.
    void setRandomSeed(long seed) { random_.seed48FromLong(seed); }
    // The seed new systems start with.
    static void setDefaultRandomSeed(long seed);

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Removes every particle and starts emitting again.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return static_cast<int>(particles_.size()) >= totalParticles_; }
    // Removes the system from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    // The position a particle is drawn at, in the emitter's space.
    Vec2 drawnPosition(const Particle& p) const;

    // --- Properties (as the description sets them) -----------------------------------------
    EmitterMode emitterMode() const { return mode_; }
    void setEmitterMode(EmitterMode mode) { mode_ = mode; }
    PositionType positionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    int totalParticles() const { return totalParticles_; }
    void setTotalParticles(int count);
    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float life() const { return life_; }
    void setLife(float seconds) { life_ = seconds; }
    float lifeVar() const { return lifeVar_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float angle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float angleVar() const { return angleVar_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    const Vec2& sourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& posVar() const { return posVar_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& gravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float speedVar() const { return speedVar_; }
    void setSpeedVar(float s) { speedVar_ = s; }
    float startSize() const { return startSize_; }
    void setStartSize(float s) { startSize_ = s; }
    float startSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float endSize() const { return endSize_; }
    void setEndSize(float s) { endSize_ = s; }
    float endSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    // Colours as red, green, blue, alpha in [0, 1].
    void setStartColor(const float rgba[4], const float variance[4]);
    void setEndColor(const float rgba[4], const float variance[4]);

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    // The description file or path given at creation.
    const std::string& descriptionPath() const { return path_; }

 protected:
    ~ParticleSystem() override;

 private:
    bool addParticle();
    void initParticle(Particle& p);
    float randomMinus1To1();
    Vec2 emitterPosition() const;

    Rand48 random_;
    std::string path_;
    std::vector<Particle> particles_;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::normal();

    EmitterMode mode_ = EmitterMode::Gravity;
    PositionType positionType_ = PositionType::Free;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    int totalParticles_ = 0;
    float duration_ = kDurationInfinity;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    float emissionRate_ = 0;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    Vec2 sourcePosition_, posVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startColor_[4] = {1, 1, 1, 1}, startColorVar_[4] = {0, 0, 0, 0};
    float endColor_[4] = {1, 1, 1, 1}, endColorVar_[4] = {0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    // Gravity mode.
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    bool rotationIsDir_ = false;
    // Radius mode.
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
};

}  // namespace engine
