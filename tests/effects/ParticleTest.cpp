// Particles: motion and curves against computed values, the fixed order of random draws, the pool at its limit.
#include "EffectsTestWorld.h"

#include "foundation/RandomNumber.h"

#include <cmath>
#include <vector>

namespace {

// Angles are checked in radians.
constexpr double kPi = 3.14159265358979323846;

// Drives a single Particle directly, outside any list, so that its state after a known number of
// updates can be checked against formulas.
class ParticleTest : public effectstest::EffectsWorld {
protected:
    // Speed 100 toward +y falling to 0 over a life of 1 s; white, alpha 0.8; no drag, gusts or spin.
    static ParticleProperties Straight()
    {
        // Direction 0 moves along +y, so all the motion shows up in velocityY and y.
        ParticleProperties p;
        p.speed = 100.0;
        p.endSpeed = 0.0;
        p.lifetime = 1.0;
        p.direction = 0.0;
        for (int channel = 0; channel < 4; ++channel)
            p.startColor[channel] = p.endColor[channel] = channel == 3 ? 0.8 : 1.0;
        p.startScale = 1.0;
        p.endScale = 0.0;
        return p;
    }

    // Resets the update count and the clock to 100, so the particle's start time is 100 and
    // Advance counts from it.
    Particle StartedAtOrigin(const ParticleProperties& properties, uint32_t sheet = kSheet)
    {
        updates = 0;
        VideoTimer::videoTimer->gameTime = 100.0;
        Particle particle;
        EXPECT_TRUE(particle.Initialize());
        particle.StartParticle(sprites.GetSpriteFromResourceID(sheet), &properties, 0.0, 0.0, 0.0, 0.0);
        return particle;
    }

    // `frames` updates, the first at the start time (when nothing ran yet), each 0.01 s after the last; the clock
    // is set from the count so that it does not drift.
    void Advance(Particle& particle, uint32_t frames)
    {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            // Update k runs at 100 + (k - 1) × 0.01; setting the clock from the count avoids the
            // drift that repeated additions would build up.
            VideoTimer::videoTimer->gameTime = 100.0 + updates * VideoTimer::kFixedStep;
            ++updates;
            particle.Update();
        }
    }
    uint32_t updates = 0;
};

TEST_F(ParticleTest, MotionAndCurvesFollowTheirFormulasAtChosenTimes)
{
    // The k-th update runs at f = (k - 1) / 100 of the life and leaves the speed at 100 - k.
    struct TimeCase {
        uint32_t frames;
        double y;     // the sum of the speeds after each update, times the step
        double alpha; // 0.8 x (1 - f) with the linear alpha curve
        double scale; // 1 - g(f) of the cubic easing out
    };
    // The speed after update j is 100 - j, and each update moves by one step: 0.01 × Σ(100 - j)
    // for j = 1..k; position(1) is 0.99.
    const auto position = [](uint32_t k) { return 0.01 * (100.0 * k - k * (k + 1) / 2.0); };
    // 1 - (3f - 3f² + f³) is (1 - f)³; at f = 0.25 this gives 0.421875.
    const auto easeOut = [](double f) { return 1.0 - (3.0 * f - 3.0 * f * f + f * f * f); };
    const TimeCase cases[] = {
        {1, position(1), 0.8, 1.0},
        {26, position(26), 0.8 * 0.75, easeOut(0.25)},
        {51, position(51), 0.4, 0.125},
        {100, position(100), 0.8 * 0.01, easeOut(0.99)},
    };
    for (const TimeCase& test : cases) {
        SCOPED_TRACE(test.frames);
        VideoTimer::videoTimer->gameTime = 100.0;
        ParticleProperties properties = Straight();
        // Alpha curve 2 is linear; scale curve 6 is the cubic easing out of the table.
        properties.alphaCurve = 2;
        properties.scaleCurve = 6;
        Particle particle = StartedAtOrigin(properties);
        Advance(particle, test.frames);
        ASSERT_TRUE(particle.active);
        EXPECT_NEAR(particle.velocityY, 100.0 - test.frames, 1e-3) << "the speed falls in equal steps";
        EXPECT_NEAR(particle.y, test.y, 1e-3);
        EXPECT_NEAR(particle.x, 0.0, 1e-6);
        EXPECT_NEAR(particle.color[3], test.alpha, 1e-5);
        EXPECT_NEAR(particle.color[0], 1.0, 1e-6) << "colours stay when start and end agree";
        EXPECT_NEAR(particle.scale, test.scale, 1e-5);
    }
    VideoTimer::videoTimer->gameTime = 100.0;
    Particle particle = StartedAtOrigin(Straight());
    // Update 101 runs at 101.00, exactly the end time of the 1 s life, and the particle is still
    // alive.
    Advance(particle, 101);
    EXPECT_TRUE(particle.active) << "alive at its end time";
    EXPECT_NEAR(particle.velocityY, 0.0, 1e-3);
    // Update 102 runs at 101.01, after the end time.
    Advance(particle, 1);
    EXPECT_FALSE(particle.active) << "ended by the first update after its end time";
}

TEST_F(ParticleTest, CurvesColoursFramesAndSpinAtTheirEdges)
{
    // At f = 0.5, curves 1 and the out-of-range 0 and 9 give 0; 3 and 4 give f² and f³; 5 and 6
    // give 1 - (1 - f)² and 1 - (1 - f)³.
    for (const auto& [curve, f, expected] : std::vector<std::tuple<uint32_t, double, double>> {
             {1, 0.5, 0.0}, {0, 0.5, 0.0}, {9, 0.5, 0.0}, {2, 0.5, 0.5}, {3, 0.5, 0.25}, {4, 0.5, 0.125},
             {5, 0.5, 0.75}, {6, 0.5, 0.875}, {6, 1.0, 1.0}})
        EXPECT_DOUBLE_EQ(Particle::Curve(curve, f), expected) << curve << " at " << f;

    ParticleProperties reddening = Straight();
    // Green and blue move from 1 to 0 along the linear colour curve, so at f = 0.5 they are at
    // 0.5.
    reddening.endColor[1] = reddening.endColor[2] = 0.0;
    reddening.endColor[3] = 0.8;
    reddening.colorCurve = 2;
    Particle red = StartedAtOrigin(reddening);
    Advance(red, 51);
    EXPECT_NEAR(red.color[0], 1.0, 1e-5);
    EXPECT_NEAR(red.color[1], 0.5, 1e-5);
    EXPECT_NEAR(red.color[3], 0.8, 1e-5) << "alpha curve 1 keeps the alpha";

    ParticleProperties spread = Straight();
    // Mode 2 spreads the sheet's four frames over the life: halfway through it shows frame 4 × 0.5
    // = 2.
    spread.animationMode = 2;
    Particle lifeSpread = StartedAtOrigin(spread, kForwardSheet);
    Advance(lifeSpread, 51);
    EXPECT_FLOAT_EQ(lifeSpread.frame, 2.0f) << "frames 0 to 3 share the life";

    // Sampled in the middle of each frame's time, so that rounding of the steps cannot shift a frame.
    Particle looping = StartedAtOrigin(Straight(), kForwardSheet);
    // Six updates put the sample 0.05 s in, halfway through the first frame at 10 frames per
    // second.
    Advance(looping, 6);
    std::vector<int> shown;
    for (int frame = 0; frame < 9; ++frame) {
        shown.push_back(static_cast<int>(looping.frame));
        Advance(looping, 10);
    }
    EXPECT_EQ(shown, (std::vector<int> {0, 1, 2, 3, 0, 1, 2, 3, 0})) << "forward loop at 10 frames per second";
    // 3.95 + 0.1 passes the last frame (3), so the loop goes back to 0.
    looping.frame = 3.95f;
    Advance(looping, 1);
    EXPECT_EQ(looping.frame, 0.0f) << "3.95 advanced by 0.1 starts over";

    Particle backAndForth = StartedAtOrigin(Straight(), kBackAndForthSheet);
    Advance(backAndForth, 6);
    shown.clear();
    for (int frame = 0; frame < 9; ++frame) {
        shown.push_back(static_cast<int>(backAndForth.frame));
        Advance(backAndForth, 10);
    }
    // Back and forth shows each end frame twice: 3 then 3, and 0 then 0.
    EXPECT_EQ(shown, (std::vector<int> {0, 1, 2, 3, 3, 2, 1, 0, 0}));

    ParticleProperties spinning = Straight();
    spinning.rotates = 1;
    // Each update advances by one step of 0.01 s, so -1 rad/s takes 0.005 to -0.005, which wraps
    // to 2π - 0.005.
    spinning.rotationRate = -1.0;
    spinning.initialAngle = 0.005;
    Particle spin = StartedAtOrigin(spinning);
    Advance(spin, 1);
    EXPECT_NEAR(spin.angle, 2.0 * kPi - 0.005, 1e-5);
}

TEST_F(ParticleTest, DelaysSourcesAndBrokenLivesAreHandled)
{
    ParticleProperties delayed = Straight();
    // A delay of 0.5 s moves the start to 100.5 and the end to 101.5.
    delayed.delay = 0.5;
    Particle late = StartedAtOrigin(delayed);
    // The first 50 updates run from 100.00 to 100.49, all before the start, so the particle has
    // not moved.
    Advance(late, 50);
    EXPECT_FLOAT_EQ(late.y, 0.0f) << "still before its start time";
    // The next 101 updates run from 100.50 to 101.50; the last falls exactly on the end time.
    Advance(late, 101);
    EXPECT_TRUE(late.active) << "lives its whole life after the start time";
    Advance(late, 1);
    EXPECT_FALSE(late.active);

    // With one zero component of the source velocity there is no direction of travel.
    ParticleProperties relative = Straight();
    relative.direction = 0.0;
    relative.relativeToSource = 1;
    Particle along = StartedAtOrigin(relative);
    // A source velocity of (0, -100) has a zero x component, so the direction stays 0 and the
    // motion is along +y.
    along.StartParticle(sprites.GetSpriteFromResourceID(kSheet), &relative, 0.0, 0.0, 0.0, -100.0);
    EXPECT_NEAR(along.velocityY, 100.0, 1e-3);
    // A source velocity of (100, 100) has heading π/4, measured from +y toward +x, as the sine for
    // x and the cosine for y show.
    along.StartParticle(sprites.GetSpriteFromResourceID(kSheet), &relative, 0.0, 0.0, 100.0, 100.0);
    EXPECT_NEAR(along.velocityX, 100.0 * std::sin(kPi / 4.0), 0.1) << "heading pi/4";
    EXPECT_NEAR(along.velocityY, 100.0 * std::cos(kPi / 4.0), 0.1);

    // A life of zero or less ends at the first update, never producing a position that is not a number.
    for (const double life : {0.0, -1.0, std::nan("")}) {
        ParticleProperties broken = Straight();
        broken.lifetime = life;
        Particle particle = StartedAtOrigin(broken);
        Advance(particle, 1);
        EXPECT_FALSE(particle.active) << life;
        EXPECT_TRUE(std::isfinite(particle.y));
    }
}

// The generator's sequence, independently of RandomNumber.
struct Draws {
    uint32_t seed;
    double Next()
    {
        // The product wraps modulo 2^32 in unsigned arithmetic.
        seed = seed * 1664525u + 32767u;
        // Dividing by 2^32 gives a fraction in [0, 1).
        return seed / 4294967296.0;
    }
    // The generator's fraction is its seed times a constant a hair below 2^-32: the values agree to 1e-9.
};

TEST_F(ParticleTest, SetParticlePropertiesDrawsInItsFixedOrder)
{
    // Every drawn field gets a non-empty range, so each one uses a draw and the order of the draws
    // can be checked.
    auto record = effectstest::DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    record.speedMinimum = 50.0f;
    record.speedMaximum = 150.0f;
    record.endSpeedMaximum = 10.0f;
    record.lifetimeMaximum = 3.0f;
    record.offsetMaximum = 4.0f;
    record.directionMinimum = 0.0f;
    record.directionMaximum = 90.0f;
    record.delayMaximum = 0.5f;
    record.rotates = 1;
    record.randomRotationDirection = 1;
    record.rotationRateMinimum = 90.0f;
    record.rotationRateMaximum = 180.0f;
    for (int channel = 0; channel < 4; ++channel) {
        record.startColorMinimum[channel] = 0.0f;
        record.endColorMinimum[channel] = 0.5f;
    }

    for (const uint32_t seed : {1u, 0x12345678u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        RandomNumber::Seed(seed);
        // Starts the copy from the seed as Seed left it, so the first Next() matches the first
        // draw in SetParticleProperties.
        Draws draws {RandomNumber::currentSeed};
        ParticleProperties p;
        ParticleList::SetParticleProperties(&p, &record);
        EXPECT_NEAR(p.speed, 50.0 + 100.0 * draws.Next(), 1e-9);
        EXPECT_NEAR(p.endSpeed, 10.0 * draws.Next(), 1e-9);
        EXPECT_NEAR(p.lifetime, 1.0 + 2.0 * draws.Next(), 1e-9);
        EXPECT_NEAR(p.offset, 4.0 * draws.Next(), 1e-9);
        // The drawn angle in degrees is turned into radians.
        EXPECT_NEAR(p.direction, 90.0 * draws.Next() * kPi / 180.0, 1e-9);
        EXPECT_NEAR(p.delay, 0.5 * draws.Next(), 1e-9);
        // Because rotation is on, the initial angle is drawn over a whole turn.
        EXPECT_NEAR(p.initialAngle, 2.0 * kPi * draws.Next(), 1e-9);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(p.startColor[channel], draws.Next(), 1e-9) << channel;
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(p.endColor[channel], 0.5 + 0.5 * draws.Next(), 1e-9) << channel;
        const double rate = (90.0 + 90.0 * draws.Next()) * kPi / 180.0;
        // A draw below 0.5 negates the rotation rate.
        const bool negated = draws.Next() < 0.5;
        EXPECT_NEAR(p.rotationRate, negated ? -rate : rate, 1e-9);
        // Seventeen draws in all: speed, end speed, life, offset, direction, delay, angle, four
        // start channels, four end channels, rate and sign.
        EXPECT_EQ(RandomNumber::currentSeed, draws.seed) << "no draw more, none less";
    }

    // One or two channels vary; the others keep their minimum from start to end.
    record.randomChannels = 1;
    record.rotates = 0;
    record.randomRotationDirection = 0;
    for (int channel = 0; channel < 3; ++channel) {
        record.startColorMinimum[channel] = 0.2f;
        record.startColorMaximum[channel] = 1.0f;
    }
    int varied[6] = {};
    // Three hundred spread seeds are enough for every one of the six channel choices to come up.
    for (uint32_t seed = 0; seed < 300; ++seed) {
        RandomNumber::Seed(seed * 7919u);
        Draws draws {RandomNumber::currentSeed};
        // With rotation off there is no angle draw, so the seventh draw picks the channels.
        for (int skip = 0; skip < 6; ++skip)
            (void)draws.Next();
        // Six choices: each of the three channels alone, or each of the three pairs.
        const auto k = static_cast<uint32_t>(6.0 * draws.Next());
        ParticleProperties p;
        ParticleList::SetParticleProperties(&p, &record);
        ++varied[k];
        int atMinimum = 0;
        for (int channel = 0; channel < 3; ++channel)
            atMinimum += p.startColor[channel] == static_cast<double>(0.2f) ? 1 : 0;
        // At least one colour channel stays at its 0.2 minimum, since at most two vary.
        EXPECT_GE(atMinimum, 1);
        // With rotation off, the initial angle is not drawn and stays 0.
        EXPECT_EQ(p.initialAngle, 0.0);
    }
    for (const int times : varied)
        EXPECT_GT(times, 0);
}

// Starts beyond the pool's capacity are dropped, and the particles already running are left as
// they are.
TEST_F(ParticleTest, AFullPoolRefusesNewParticlesWithoutHarm)
{
    auto record = effectstest::DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    record.imageResourceID = kSheet;
    // A 10 s life keeps every particle alive through the single step below.
    record.lifetimeMinimum = record.lifetimeMaximum = 10.0f;
    auto imageless = record;
    imageless.imageResourceID = 6000;
    Load(particles, std::vector {std::pair {1000u, record}, std::pair {1001u, imageless}}, MFile::kLittleEndian);

    // A count of zero, an index naming no record, index 2 past the two records and the imageless
    // record 1 all start nothing.
    particleList.StartParticleCluster(0, 0, 0.0, 0.0, 0.0, 0.0);
    particleList.StartParticle(99999999, 0.0, 0.0, 0.0, 0.0);
    particleList.StartParticle(2, 0.0, 0.0, 0.0, 0.0);
    particleList.StartParticleCluster(1, 5, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(particleList.ActiveCount(), 0u);

    // Filling all but three slots sets up the partial fill below.
    particleList.StartParticleCluster(0, ParticleList::kCapacity - 3, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(particleList.ActiveCount(), ParticleList::kCapacity - 3);
    particleList.StartParticleCluster(0, 5, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(particleList.ActiveCount(), ParticleList::kCapacity) << "the three free slots, no more";
    // The head of the list is taken as the oldest particle; full-pool starts must not replace it
    // or restart it.
    const Particle* oldest = &particleList.Head()->element;
    const double oldestStart = oldest->startTime;
    particleList.StartParticleCluster(0, 10, 5.0, 5.0, 0.0, 0.0);
    particleList.StartParticle(0, 5.0, 5.0, 0.0, 0.0);
    EXPECT_EQ(particleList.ActiveCount(), ParticleList::kCapacity);
    EXPECT_EQ(&particleList.Head()->element, oldest) << "nothing is evicted";
    EXPECT_EQ(oldest->startTime, oldestStart);

    // One step of 0.01 s ends none of the 10 s lives.
    Step();
    EXPECT_EQ(particleList.ActiveCount(), ParticleList::kCapacity);
    particleList.RemoveAllParticles();
    EXPECT_EQ(particleList.ActiveCount(), 0u);
    particleList.StartParticleCluster(0, 3, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(particleList.ActiveCount(), 3u) << "the pool is usable again";
}

} // namespace
