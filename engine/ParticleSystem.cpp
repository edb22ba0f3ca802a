/*
 * Turns a particle description into moving, fading quads. Loading fills the emitter's base values
 * and spreads, finds a texture and ends in a reset. Each update then emits new particles from the
 * time it has saved up, moves the survivors and closes the gaps left by dead ones, and draw
 * submits one quad per particle of visible size. A particle's rates of change are fixed at its
 * birth, so property changes mostly reach later particles, while gravity, the mode, the position
 * type, the texture and the blend are read each frame. Random values come from one stream per
 * system, so the order of the draws shapes the result.
 */
#include "engine/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Plist.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// An embedded picture inflates to at most this many bytes; a description claiming more is
// treated as damaged rather than allowed to exhaust memory.
constexpr std::size_t kMaxEmbeddedImageBytes = 16u * 1024 * 1024;

// Read once by each constructor; changing it leaves the streams of existing systems alone.
long defaultSeed = 0;

float radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// Collects six bits per character and emits a byte whenever eight are ready. For "TWFu", T (19)
// and W (22) make 1238 in 12 bits; shifting out the spare 4 gives 77, the letter M. Bits left over
// at the end that do not fill a byte are dropped.
std::string base64Decode(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) continue;  // whitespace, padding
        // Old bits may run off the top of the unsigned buffer without harm, because fewer than
        // eight pending bits remain after each round and the output is masked to one byte.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// Inflates gzip or zlib data (format detected by zlib) up to kMaxEmbeddedImageBytes.
bool inflateCapped(const std::string& in, std::string& out) {
    z_stream zs{};
    // 15 is the largest window size, and adding 32 turns on zlib's header detection.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    out.clear();
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - zs.avail_out);
        // Checked after each chunk, so out can pass the cap by at most one chunk before the data
        // is refused.
        if (out.size() > kMaxEmbeddedImageBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // input ended early
    }
    inflateEnd(&zs);
    // Only a stream that reached its proper end counts; truncated, corrupt or oversized data gives
    // false, and out may then hold a partial result.
    return rc == Z_STREAM_END;
}

BlendFactor blendFactorFromGL(std::int64_t gl, BlendFactor fallback) {
    switch (gl) {
        case 0:
            return BlendFactor::Zero;
        case 1:
            return BlendFactor::One;
        case 0x0300:
            return BlendFactor::SrcColor;
        case 0x0301:
            return BlendFactor::OneMinusSrcColor;
        case 0x0302:
            return BlendFactor::SrcAlpha;
        case 0x0303:
            return BlendFactor::OneMinusSrcAlpha;
        case 0x0304:
            return BlendFactor::DstAlpha;
        case 0x0305:
            return BlendFactor::OneMinusDstAlpha;
        case 0x0306:
            return BlendFactor::DstColor;
        case 0x0307:
            return BlendFactor::OneMinusDstColor;
        default:
            return fallback;
    }
}

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Keeps the separator, so a file name can be appended directly: "fx/fire.plist" gives "fx/", and a
// bare "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A NaN or infinity in the description reads as the fallback, just like a missing key.
float real(const Plist& d, const char* key, float fallback = 0) {
    double v = d.getReal(key, fallback);
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

}  // namespace

void ParticleSystem::setDefaultRandomSeed(long seed) {
    defaultSeed = seed;
}

ParticleSystem::ParticleSystem() : random_(defaultSeed) {}
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (!system->init() || !system->initWithFile(plistFile)) {
        // Gives up the reference held since construction; on success autorelease takes that over,
        // so a caller that wants to keep the system must retain it.
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithDictionary(const Plist& dictionary, const std::string& path) {
    auto* system = new ParticleSystem();
    if (!system->init() || !system->initWithDictionary(dictionary, path)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    scheduleUpdate(1);
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string full = FileSystem::instance().fullPathForName(plistFile);
    std::optional<Plist> description = Plist::load(full);
    if (!description) return false;
    if (!initWithDictionary(*description, full)) return false;
    // Replaces the resolved path that initWithDictionary stored, so descriptionPath() reports the
    // name the caller gave. The resolved path was still needed there to find the texture's folder.
    path_ = plistFile;
    return true;
}

bool ParticleSystem::initWithDictionary(const Plist& d, const std::string& path) {
    // Tested before any member changes, so a refused description leaves the system as it was.
    if (!d.isDict()) return false;
    path_ = path;
    // Clamped while still 64 bits wide: 5000000000 becomes 10000 instead of being cut down to some
    // unrelated int. This must come before the emission rate, which is worked out from the total.
    setTotalParticles(
        static_cast<int>(std::clamp<std::int64_t>(d.getInteger("maxParticles"), 0, kMaxParticles)));
    angle_ = real(d, "angle");
    angleVar_ = real(d, "angleVariance");
    duration_ = real(d, "duration", kDurationInfinity);
    blend_.src = blendFactorFromGL(d.getInteger("blendFuncSource", 0x0302), BlendFactor::SrcAlpha);
    blend_.dst =
        blendFactorFromGL(d.getInteger("blendFuncDestination", 0x0303), BlendFactor::OneMinusSrcAlpha);
    // Our textures hold premultiplied colour; the straight-alpha "over" becomes its
    // premultiplied twin, as the platform does for premultiplied pictures.
    if (blend_ == BlendFunc::alphaNonPremultiplied()) blend_ = BlendFunc::normal();
    // Builds keys such as "startColorRed" and "startColorVarianceRed".
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        startColor_[i] = real(d, ("startColor" + std::string(channels[i])).c_str());
        startColorVar_[i] = real(d, ("startColorVariance" + std::string(channels[i])).c_str());
        endColor_[i] = real(d, ("finishColor" + std::string(channels[i])).c_str());
        endColorVar_[i] = real(d, ("finishColorVariance" + std::string(channels[i])).c_str());
    }
    startSize_ = real(d, "startParticleSize");
    startSizeVar_ = real(d, "startParticleSizeVariance");
    endSize_ = real(d, "finishParticleSize");
    endSizeVar_ = real(d, "finishParticleSizeVariance");
    // Moves the node itself and leaves sourcePosition_ alone, so particles spawn around the node's
    // origin unless setSourcePosition has shifted that point.
    setPosition(Vec2(real(d, "sourcePositionx"), real(d, "sourcePositiony")));
    posVar_ = Vec2(real(d, "sourcePositionVariancex"), real(d, "sourcePositionVariancey"));
    startSpin_ = real(d, "rotationStart");
    startSpinVar_ = real(d, "rotationStartVariance");
    endSpin_ = real(d, "rotationEnd");
    endSpinVar_ = real(d, "rotationEndVariance");
    mode_ = d.getInteger("emitterType") == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    gravity_ = Vec2(real(d, "gravityx"), real(d, "gravityy"));
    speed_ = real(d, "speed");
    speedVar_ = real(d, "speedVariance");
    radialAccel_ = real(d, "radialAcceleration");
    radialAccelVar_ = real(d, "radialAccelVariance");
    tangentialAccel_ = real(d, "tangentialAcceleration");
    tangentialAccelVar_ = real(d, "tangentialAccelVariance");
    rotationIsDir_ = d.getBool("rotationIsDir");
    // Particles start at the maximum radius and travel to the minimum one; a "minRadius" of -1
    // equals kStartRadiusEqual and keeps the radius constant.
    startRadius_ = real(d, "maxRadius");
    startRadiusVar_ = real(d, "maxRadiusVariance");
    endRadius_ = real(d, "minRadius");
    endRadiusVar_ = 0;
    rotatePerSecond_ = real(d, "rotatePerSecond");
    rotatePerSecondVar_ = real(d, "rotatePerSecondVariance");
    life_ = real(d, "particleLifespan");
    lifeVar_ = real(d, "particleLifespanVariance");
    // Chosen so that the pool fills in about one average lifetime: 100 particles living 2 seconds
    // give 50 per second. Later calls to setLife or setTotalParticles do not recompute it. A life
    // of zero or less gives rate 0, which emits nothing.
    emissionRate_ = life_ > 0 ? static_cast<float>(totalParticles_) / life_ : 0;
    switch (d.getInteger("positionType", 0)) {
        case 1:
            positionType_ = PositionType::Relative;
            break;
        case 2:
            positionType_ = PositionType::Grouped;
            break;
        default:
            positionType_ = PositionType::Free;
            break;
    }

    // Clears any texture from an earlier load, since the embedded picture is tried only while this
    // is null.
    texture_.reset();
    const std::string textureName = d.getString("textureFileName");
    if (!textureName.empty()) {
        // With the description at "fx/fire.plist", the name "spark.png" is tried as "fx/spark.png"
        // first and then as given; a name starting with '/' is tried once, unchanged.
        std::string file = textureName[0] == '/' ? textureName : folderOf(path) + textureName;
        Texture* texture = TextureCache::instance().addImage(file);
        if (!texture && textureName[0] != '/') texture = TextureCache::instance().addImage(textureName);
        texture_ = texture;
    }
    // The embedded picture is base64 text around compressed image data. If this fails too, loading
    // still succeeds, and the system runs but draws nothing.
    if (!texture_) {
        const std::string data = d.getString("textureImageData");
        std::string inflated;
        if (!data.empty() && inflateCapped(base64Decode(data), inflated)) {
            Image image;
            if (image.initWithImageData(inflated.data(), inflated.size())) {
                // The cache needs a key even when the description names no file, so one is derived
                // from the description's path.
                const std::string key = textureName.empty() ? path + "#textureImageData" : textureName;
                texture_ = TextureCache::instance().addImage(image, key);
            }
        }
    }
    resetSystem();
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    // Reserving the full capacity up front spares addParticle from reallocating. When the limit
    // shrinks, the newest particles are dropped, because the vector is kept in order of emission.
    totalParticles_ = std::clamp(count, 0, kMaxParticles);
    particles_.reserve(static_cast<std::size_t>(totalParticles_));
    if (static_cast<int>(particles_.size()) > totalParticles_)
        particles_.resize(static_cast<std::size_t>(totalParticles_));
}

void ParticleSystem::setStartColor(const float rgba[4], const float variance[4]) {
    std::copy(rgba, rgba + 4, startColor_);
    std::copy(variance, variance + 4, startColorVar_);
}

void ParticleSystem::setEndColor(const float rgba[4], const float variance[4]) {
    std::copy(rgba, rgba + 4, endColor_);
    std::copy(variance, variance + 4, endColorVar_);
}

// Maps a stream value v to 2v - 1, so 0.75 becomes 0.5. Each call uses up one value.
float ParticleSystem::randomMinus1To1() {
    return static_cast<float>(random_.nextDouble() * 2.0 - 1.0);
}

// Gives the emitter's place in the space where emitted particles should stay put: the world for
// Free, the parent for Relative. For Grouped it is a constant, so moving the emitter creates no
// offset.
Vec2 ParticleSystem::emitterPosition() const {
    switch (positionType_) {
        case PositionType::Free:
            return convertToWorldSpace(Vec2());
        case PositionType::Relative:
            return position();
        case PositionType::Grouped:
            return Vec2();
    }
    return Vec2();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// The random stream is not rewound, so a restarted system continues with new values; call
// setRandomSeed as well to repeat a run.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    particles_.emplace_back();
    initParticle(particles_.back());
    return true;
}

// Adding, removing or reordering the draws below changes the particles that a given seed produces.
void ParticleSystem::initParticle(Particle& p) {
    // Zeroes the fields of the mode not in use as well, since only one branch below fills its own.
    p = Particle{};
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    // Stands in for a zero lifetime to avoid dividing by zero; such a particle is removed in the
    // same update that emits it.
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.position.x = sourcePosition_.x + posVar_.x * randomMinus1To1();
    p.position.y = sourcePosition_.y + posVar_.y * randomMinus1To1();
    float start[4], end[4];
    for (int i = 0; i < 4; ++i) start[i] = clamp01(startColor_[i] + startColorVar_[i] * randomMinus1To1());
    for (int i = 0; i < 4; ++i) end[i] = clamp01(endColor_[i] + endColorVar_[i] * randomMinus1To1());
    for (int i = 0; i < 4; ++i) {
        p.color[i] = start[i];
        // Change per second: fading from 1 to 0 over 2 seconds gives -0.5.
        p.deltaColor[i] = (end[i] - start[i]) / ttl;
    }
    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    if (endSize_ == kStartSizeEqual) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / ttl;
    }
    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;
    // Remembered so that drawnPosition can tell how far the emitter has moved since.
    p.startPosition = emitterPosition();
    const float a = radians(angle_ + angleVar_ * randomMinus1To1());
    if (mode_ == EmitterMode::Gravity) {
        const float s = speed_ + speedVar_ * randomMinus1To1();
        p.direction = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
        // Points the quad along its initial direction, replacing the start spin. Rotation is
        // negated again when drawn, so a direction of (0, 1) is stored as -90. It is set only at
        // birth, and deltaRotation still turns the quad afterwards.
        if (rotationIsDir_) p.rotation = -std::atan2(p.direction.y, p.direction.x) * 180.0f / kPi;
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        const float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = endRadius_ == kStartRadiusEqual ? 0 : (endRadius - startRadius) / ttl;
        p.angle = a;
        p.degreesPerSecond = radians(rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1());
    }
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (active_ && emissionRate_ > 0) {
        // Seconds per particle. At 50 per second this is 0.02, so a step of 0.05 from an empty
        // counter emits two particles and carries 0.01 over to the next frame.
        const float rate = 1.0f / emissionRate_;
        // Time spent full is not saved up. Slots freed by deaths further down become usable in the
        // next update.
        if (!isFull()) emitCounter_ += dt;
        // Bounded by the free slots: never more than totalParticles_ additions per frame.
        while (!isFull() && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }
    // Compacts in place: live never exceeds i, so a survivor is copied only onto a slot already
    // handled. If the second of three particles dies, the third moves to index 1 and the vector
    // shrinks to two. Order is kept. Particles emitted above are also advanced by the full dt
    // here.
    std::size_t live = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (mode_ == EmitterMode::Gravity) {
            Vec2 radial;
            const float length = p.position.length();
            // A particle exactly at the origin has no outward direction; radial then stays zero
            // and only gravity acts on it.
            if (length > 0) radial = p.position / length;
            Vec2 tangential(-radial.y, radial.x);
            radial = radial * p.radialAccel;
            tangential = tangential * p.tangentialAccel;
            Vec2 accel = (radial + tangential + gravity_) * dt;
            // Velocity changes before position, so this frame's acceleration already affects this
            // frame's movement.
            p.direction += accel;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Overwrites the spawn position, so the source position and its variance have no
            // effect in radius mode. The minus signs place the particle opposite its angle: angle
            // 0 at radius 10 gives (-10, 0).
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        for (int c = 0; c < 4; ++c) p.color[c] = clamp01(p.color[c] + p.deltaColor[c] * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        if (live != i) particles_[live] = p;
        ++live;
    }
    particles_.resize(live);
    // Must stay last, as leaving the parent may release the final reference to this system.
    if (autoRemoveOnFinish_ && !active_ && particles_.empty()) removeFromParent(true);
}

Vec2 ParticleSystem::drawnPosition(const Particle& p) const {
    if (positionType_ == PositionType::Grouped) return p.position;
    // Free and relative particles keep their place in the world (or the parent) when the
    // emitter moves after emitting them.
    const Vec2 diff = emitterPosition() - p.startPosition;
    // Cancels the emitter's movement. A particle at (5, 0) emitted with the emitter at (100, 0) is
    // drawn at (-25, 0) once the emitter reaches (130, 0), which is still 105 when neither
    // rotation nor scale applies.
    return p.position - diff;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || particles_.empty()) return;
    const Rect texels(Vec2(), texture_->contentSizeInPixels());
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const Vec2 at = drawnPosition(p);
        // Stored rotation runs opposite to the mathematical sense, hence the sign.
        const float r = -radians(p.rotation);
        const float c = std::cos(r), s = std::sin(r);
        // The quad spans 0 to size from its corner, so an unrotated particle of size 10 at (20,
        // 20) is shifted to (15, 15) and covers 15 to 25.
        const float half = p.size / 2;
        // The quad's corner (-half, -half) turned about its centre, then moved to the particle.
        AffineTransform local =
            AffineTransform::make(c, s, -s, c, at.x + (-half * c + half * s), at.y + (-half * s - half * c));
        Color3B color(static_cast<std::uint8_t>(std::lround(p.color[0] * 255)),
                      static_cast<std::uint8_t>(std::lround(p.color[1] * 255)),
                      static_cast<std::uint8_t>(std::lround(p.color[2] * 255)));
        // The particle's own alpha scales the node's opacity: 0.5 with opacity 200 gives 100.
        const auto alpha = static_cast<std::uint8_t>(std::lround(p.color[3] * opacity()));
        renderer.drawTexture(*texture_, texels, Size(p.size, p.size), local.then(world), color, alpha,
                             blend_);
    }
}

}  // namespace engine
