/*
 * Runs particle systems built from a small plist description and checks their particles, counts,
 * drawn pixels and placement. The fixture writes the description and the texture it names into one
 * folder before a test begins, and the tests then create systems from that path or from a
 * dictionary in memory. Time moves only through fixed updates of 1/60 s, so frame counts convert
 * straight into seconds and the expected numbers can be worked out from the description.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Plist.h"
#include "engine/Renderer.h"
#include "visuals/VisualsTestSupport.h"

namespace {

using namespace engine;

const char* kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>40</integer>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>1.0</real>
  <key>particleLifespanVariance</key><real>0.3</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>30</real>
  <key>speed</key><real>60</real>
  <key>speedVariance</key><real>20</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-50</real>
  <key>sourcePositionx</key><real>32</real>
  <key>sourcePositiony</key><real>32</real>
  <key>sourcePositionVariancex</key><real>5</real>
  <key>startParticleSize</key><real>6</real>
  <key>finishParticleSize</key><real>2</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>dot.png</string>
</dict></plist>)";

class Particles : public ::testing::Test {
 protected:
    void SetUp() override {
        // The description names dot.png without a folder, so both files have to be written side by
        // side for the texture to be found.
        visuals_test::TempFolder::writeAll(folder_.root() + "spark.plist", kDescription);
        Image dot;
        // 4 x 4 pixels of 4 bytes make the 64 bytes, all 255 for opaque white.
        ASSERT_TRUE(dot.initWithRGBA(4, 4, std::vector<std::uint8_t>(64, 255)));
        ASSERT_TRUE(dot.saveToFile(folder_.root() + "dot.png"));
    }
    std::string file() const { return folder_.root() + "spark.plist"; }

    // Runs a system for frames of 1/60 s and returns a fingerprint of its particles.
    static std::vector<float> run(ParticleSystem& system, int frames) {
        for (int i = 0; i < frames; ++i) system.update(1.0f / 60);
        std::vector<float> out;
        for (const ParticleSystem::Particle& p : system.particles()) {
            // Five floats for a particle, in the system's own order, so two fingerprints are equal
            // only if count, order and exact values all agree.
            out.insert(out.end(), {p.position.x, p.position.y, p.size, p.color[3], p.timeToLive});
        }
        return out;
    }

    visuals_test::TempFolder folder_;
};

TEST_F(Particles, SameSeedGivesTheSameParticlesTwice) {
    RefPtr<ParticleSystem> a = ParticleSystem::create(file());
    RefPtr<ParticleSystem> b = ParticleSystem::create(file());
    ASSERT_TRUE(a && b);
    // The seeds go in before the first update, because particles emitted earlier would already
    // have used other random numbers.
    a->setRandomSeed(7);
    b->setRandomSeed(7);
    // 90 frames are 1.5 s, longer than the longest life of 1.3 s, so the comparison also covers
    // particles that replaced dead ones.
    std::vector<float> first = run(*a, 90);
    std::vector<float> second = run(*b, 90);
    // Two empty fingerprints would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // Another seed scatters them differently.
    RefPtr<ParticleSystem> c = ParticleSystem::create(file());
    c->setRandomSeed(8);
    EXPECT_NE(run(*c, 90), first);
    // And the drawn pixels agree too.
    Canvas ca(64, 64), cb(64, 64);
    Renderer ra(ca, 1, 1), rb(cb, 1, 1);
    a->visit(ra, AffineTransform::identity());
    b->visit(rb, AffineTransform::identity());
    EXPECT_EQ(ca.pixels(), cb.pixels());
    // Guards the pixel comparison: two blank canvases would match as well.
    EXPECT_GT(ra.quadCount(), 0u);
}

TEST_F(Particles, DescriptionDrivesEmissionLifeAndMotion) {
    RefPtr<ParticleSystem> s = ParticleSystem::create(file());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->totalParticles(), 40);
    EXPECT_FLOAT_EQ(s->emissionRate(), 40.0f);  // max particles over the life
    EXPECT_EQ(s->position(), Vec2(32, 32));
    EXPECT_EQ(s->blendFunc(), BlendFunc::additive());
    ASSERT_TRUE(s->texture());
    run(*s, 30);  // half a second at 40 a second
    // 0.5 s at 40 a second is 20, and none has died yet since the shortest life is 0.7 s. The
    // tolerance of 1 absorbs rounding in the summed frame times.
    EXPECT_NEAR(static_cast<double>(s->particleCount()), 20, 1);
    for (const ParticleSystem::Particle& p : s->particles()) {
        // Even the slowest launch, speed 40 at 30 degrees off vertical, rises at about 34.6, and
        // gravity takes away only 25 in half a second.
        EXPECT_GT(p.position.y, 0);  // launched upwards (angle 90 +/- 30)
        EXPECT_LT(p.size, 6.0f);
        EXPECT_GT(p.timeToLive, 0);
    }
    // Never more than the maximum alive, however long it runs.
    run(*s, 600);
    EXPECT_LE(s->particleCount(), 40u);
    // Stopped, the last particles die out within their longest life.
    s->stopSystem();
    // 80 frames are 1.33 s, just past the longest life of 1.3 s.
    run(*s, 80);
    EXPECT_EQ(s->particleCount(), 0u);
}

TEST_F(Particles, MissingKeysAndBadDescriptionsGiveDefaultsOrNothing) {
    Plist empty = Plist::makeDict();
    RefPtr<ParticleSystem> s = ParticleSystem::createWithDictionary(empty, folder_.root() + "none.plist");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->totalParticles(), 0);
    EXPECT_EQ(s->emissionRate(), 0);  // no life: no division by zero, no emission
    run(*s, 60);
    EXPECT_EQ(s->particleCount(), 0u);
    EXPECT_FALSE(s->texture());

    Plist huge = Plist::makeDict();
    // The low 32 bits of 1 << 40 are all zero, so narrowing the value before capping it would give
    // 0 instead of the maximum.
    huge.set("maxParticles", Plist::makeInteger(1LL << 40));
    // So short a life makes one frame's share of the emission about 166 times the maximum, which
    // has to be held back as well.
    huge.set("particleLifespan", Plist::makeReal(0.0001));
    RefPtr<ParticleSystem> capped = ParticleSystem::createWithDictionary(huge, "");
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->totalParticles(), ParticleSystem::kMaxParticles);
    run(*capped, 2);
    EXPECT_LE(capped->particleCount(), static_cast<std::size_t>(ParticleSystem::kMaxParticles));

    EXPECT_FALSE(ParticleSystem::create(folder_.root() + "missing.plist"));
    visuals_test::TempFolder::writeAll(folder_.root() + "bad.plist", "<plist><dict><key>x</key>");
    EXPECT_FALSE(ParticleSystem::create(folder_.root() + "bad.plist"));
    // An array at the root is refused, while the empty dictionary above is accepted.
    EXPECT_FALSE(ParticleSystem::createWithDictionary(Plist::makeArray(), ""));
}

TEST_F(Particles, TextureIsFoundBesideAnAlreadyLoadedDescription) {
    std::optional<Plist> description = Plist::load(file());
    ASSERT_TRUE(description);
    // No file called any-name.plist is written; the path serves to locate dot.png in the same
    // folder.
    RefPtr<ParticleSystem> s =
        ParticleSystem::createWithDictionary(*description, folder_.root() + "any-name.plist");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->texture());
    EXPECT_EQ(s->descriptionPath(), folder_.root() + "any-name.plist");
}

TEST_F(Particles, FreeParticlesStayInTheWorldWhenTheEmitterMoves) {
    RefPtr<Node> root = Node::create();
    RefPtr<ParticleSystem> s = ParticleSystem::create(file());
    root->addChild(s.get());
    s->setRandomSeed(1);
    run(*s, 10);
    ASSERT_FALSE(s->particles().empty());
    // Copied by value, so both position types below are asked about the same particle state.
    const ParticleSystem::Particle p = s->particles().front();
    const Vec2 before = s->convertToWorldSpace(s->drawnPosition(p));
    // No update runs between the two readings, so any difference comes from the move alone.
    s->setPosition(s->position() + Vec2(100, 0));
    const Vec2 after = s->convertToWorldSpace(s->drawnPosition(p));
    EXPECT_NEAR(after.x, before.x, 1e-3);
    s->setPositionType(ParticleSystem::PositionType::Grouped);
    EXPECT_NEAR(s->convertToWorldSpace(s->drawnPosition(p)).x, before.x + 100, 1e-3);
}

}  // namespace
