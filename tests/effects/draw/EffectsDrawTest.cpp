// Effects drawn over a test picture in a live OpenGL context and read back: an explosion's particles, clouds with
// their shadows and distortion waves. Run offscreen and once more under X11.
#include "effects/CloudList.h"
#include "effects/CloudManager.h"
#include "effects/Collisions.h"
#include "effects/DebrisList.h"
#include "effects/DebrisManager.h"
#include "effects/DistortionList.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleList.h"
#include "effects/ParticleManager.h"
#include "foundation/RandomNumber.h"

#include "EffectsTestWorld.h"
#include "SpriteTestSupport.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using effectstest::DefaultRecord;

// GL fixture that builds two solid sprite sheets in memory and initialises every effect manager
// and list against a live context. It also puts back the global timer, memory flag and sprite
// manager after each test.
class EffectsDrawTest : public spritetest::GLTest {
protected:
    static constexpr uint32_t kSpark = 5000;
    static constexpr uint32_t kCloud = 5001;

    void SetUp() override
    {
        GLTest::SetUp();
        // A copy of the global timer is kept so TearDown can restore it after this test switches
        // to fixed steps.
        savedTimer = *VideoTimer::videoTimer;
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        VideoTimer::videoTimer->gameTime = 50.0;
        savedLowMemory = General::general->lowMemoryMode;
        General::general->lowMemoryMode = false;
        (void)Trigonometry::Initialize();
        // The visible area matches the buffer and the ship target sits at the origin. The tests
        // rely on this to read pixels at the same coordinates where they place effects.
        Transformation::SetVisibleArea(kWidth, kHeight);
        Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
        Transformation::shipTargetDisplayX = Transformation::shipTargetDisplayY = 0.0;
        ASSERT_TRUE(sprites.Initialize());
        spritetest::Sheet spark;
        spark.width = spark.height = 8;
        spark.fill = {255, 255, 200, 255};
        const std::vector<uint8_t> sparkBlock = spritetest::BuildBlock(spark);
        ASSERT_TRUE(sprites.InitializeNewSpriteFromData(sparkBlock.data(), static_cast<uint32_t>(sparkBlock.size()), kSpark));
        spritetest::Sheet cloud;
        cloud.width = cloud.height = 64;
        cloud.fill = {240, 240, 255, 255};
        const std::vector<uint8_t> cloudBlock = spritetest::BuildBlock(cloud);
        ASSERT_TRUE(sprites.InitializeNewSpriteFromData(cloudBlock.data(), static_cast<uint32_t>(cloudBlock.size()), kCloud));
        // Stops at the first manager that fails to initialise, because of the short-circuit &&
        // chain.
        ASSERT_TRUE(particles.Initialize() && debris.Initialize() && particleList.InitializeParticles()
            && debrisList.InitializeDebris() && explosions.Initialize() && clouds.Initialize() && grid.Initialize()
            && cloudList.InitializeClouds() && distortions.Initialize());
        // A square field of ±4096 around the origin holds every effect position used below.
        grid.SetCollisionField(-4096.0, 4096.0, -4096.0, 4096.0);
    }
    void TearDown() override
    {
        // Every sprite resource created for the test is deleted before the GL context is torn
        // down.
        for (uint32_t index = 0; index < sprites.GetSpriteCount(); ++index)
            sprites.GetSpriteImage(index)->DeleteSpriteResource();
        *VideoTimer::videoTimer = savedTimer;
        // The copy restored above may hold fixed-step settings, so real-time mode is set
        // explicitly afterwards.
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);
        General::general->lowMemoryMode = savedLowMemory;
        // Restores the pointer captured when the fixture was constructed.
        SpriteManager::spriteManager = savedSprites;
        GLTest::TearDown();
    }

    // Adds one record as resource 1000 in host byte order and processes it, so start calls refer
    // to it by index 0.
    template <typename Manager, typename Record>
    void Load(Manager& manager, const Record& record)
    {
        effectstest::AddBytes(manager, Record::kType, 1000, effectstest::FileBytes(record, MFile::hostEndianness));
        manager.ProcessRecords();
    }

    // Each frame advances game time by one fixed step, then updates particles, debris, clouds and
    // distortions in that order.
    void Advance(uint32_t frames)
    {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            VideoTimer::videoTimer->gameTime += VideoTimer::kFixedStep;
            particleList.UpdateParticles();
            debrisList.UpdateDebris();
            cloudList.UpdateClouds();
            distortions.UpdateDistortions(1.0);
        }
    }

    // Vertical stripes 8 pixels wide, red and green, over the whole buffer.
    void DrawStripes()
    {
        // Draws with texturing and blending off so the stripes are pure colours. Texturing is
        // switched back on because the effects draw textured quads.
        Clear(0, 0, 0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glBegin(GL_QUADS);
        for (int32_t x = 0; x < kWidth; x += 8) {
            if ((x / 8) % 2 == 0)
                glColor3ub(220, 40, 40);
            else
                glColor3ub(40, 220, 40);
            glVertex2i(x, 0);
            glVertex2i(x + 8, 0);
            glVertex2i(x + 8, kHeight);
            glVertex2i(x, kHeight);
        }
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }

    std::vector<uint8_t> Frame() const
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        // glReadPixels returns rows bottom first, in the same y order that ReadPixel and Differs
        // index.
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Compares only the RGB channels at one pixel, with a tolerance of 24 per channel; alpha is
    // ignored.
    static bool Differs(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t x, int32_t y)
    {
        const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
        for (size_t channel = 0; channel < 3; ++channel)
            if (std::abs(a[at + channel] - b[at + channel]) > 24)
                return true;
        return false;
    }

    VideoTimer savedTimer;
    bool savedLowMemory = true;
    SpriteManager* savedSprites = SpriteManager::spriteManager;
    SpriteManager sprites;
    ParticleManager particles;
    DebrisManager debris;
    ParticleList particleList;
    DebrisList debrisList;
    ExplosionManager explosions;
    CloudManager clouds;
    Collisions grid;
    CloudList cloudList;
    DistortionList distortions;
};

// Sixty sparks at 10 to 60 units per second are drawn after 30 steps. The test checks that they
// light the centre and change no pixel beyond the burst.
TEST_F(EffectsDrawTest, AnExplosionsParticlesShowAroundItsPointOnly)
{
    auto spark = DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    spark.imageResourceID = kSpark;
    spark.speedMinimum = 10.0f;
    spark.speedMaximum = 60.0f;
    spark.lifetimeMinimum = spark.lifetimeMaximum = 2.0f;
    spark.additive = 1;
    spark.startScale = spark.endScale = 1.0f;
    Load(particles, spark);
    auto explosion = DefaultRecord<ExplosionPropertiesResource>();
    explosion.particleID[0] = 1000;
    explosion.particleCount[0] = 60;
    Load(explosions, explosion);

    Clear(0, 0, 90);
    const std::vector<uint8_t> before = Frame();
    ASSERT_TRUE(explosions.StartExplosion(0, nullptr, 128.0, 128.0, 0.0, 0.0, 0.0));
    Advance(30);
    particleList.DrawParticles();
    const std::vector<uint8_t> after = Frame();
    EXPECT_GT(ReadPixel(128, 128)[0], 150) << "the burst brightens its centre";
    int changedNear = 0;
    int changedFar = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const double distance = std::hypot(x - 128.0, y - 128.0);
            if (Differs(before, after, x, y))
                (distance < 30.0 ? changedNear : changedFar) += distance >= 30.0 && distance < 36.0 ? 0 : 1;
        }
    }
    EXPECT_GT(changedNear, 500);
    EXPECT_EQ(changedFar, 0) << "no particle flies farther than 60 x 0.3 s plus its size";
}

// The particle pass draws its quads in batches; the picture must be the one drawing each particle by itself gave:
// same corners, turn, scale, frame, colour, blend and order, under the caller's model-view matrix.
TEST_F(EffectsDrawTest, ParticlesDrawnTogetherLookAsWhenDrawnOneByOne)
{
    // Four 16-pixel frames, each a ramp of its own colour, drawn 1.5 times as wide as high: a wrong frame, turn,
    // corner or scale shows.
    constexpr uint32_t kRamps = 5002;
    // The 32 by 32 sheet holds four 16-pixel frames. Frame 0 ramps red, frame 1 green, frame 2
    // blue and frame 3 red and green, with the other channels at 30. Alpha rises with y in every
    // frame.
    spritetest::Sheet ramps;
    ramps.width = ramps.height = 32;
    ramps.across = ramps.down = 2;
    ramps.lastFrame = 3;
    ramps.horizontalScale = 1.5;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            const uint32_t quarter = (y / 16) * 2 + x / 16;
            const auto ramp = static_cast<uint8_t>(40 + (x % 16) * 13);
            ramps.pixels.insert(ramps.pixels.end(), {quarter == 0 || quarter == 3 ? ramp : uint8_t(30),
                quarter == 1 || quarter == 3 ? ramp : uint8_t(30), quarter == 2 ? ramp : uint8_t(30),
                static_cast<uint8_t>(90 + (y % 16) * 10)});
        }
    const std::vector<uint8_t> rampBlock = spritetest::BuildBlock(ramps);
    ASSERT_TRUE(sprites.InitializeNewSpriteFromData(rampBlock.data(), static_cast<uint32_t>(rampBlock.size()), kRamps));

    // The lit particles animate, rotate and shrink from scale 2 to 1 while additive. The smoke
    // copy uses the spark sheet with normal blending, alpha 0.6 and a fixed scale of 3.
    auto lit = DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    lit.imageResourceID = kRamps;
    lit.speedMinimum = 5.0f;
    lit.speedMaximum = 40.0f;
    lit.lifetimeMinimum = lit.lifetimeMaximum = 2.0f;
    lit.additive = 1;
    lit.animationMode = 2;
    lit.rotates = 1;
    lit.rotationRateMinimum = 20.0f;
    lit.rotationRateMaximum = 200.0f;
    lit.startScale = 2.0f;
    lit.endScale = 1.0f;
    lit.scaleCurve = 2;
    lit.endColorMinimum[1] = lit.endColorMaximum[1] = 0.2f;
    auto smoke = lit;
    smoke.imageResourceID = kSpark;
    smoke.additive = 0;
    smoke.startColorMinimum[0] = 0.1f;
    smoke.startColorMinimum[3] = smoke.startColorMaximum[3] = 0.6f;
    smoke.startScale = smoke.endScale = 3.0f;
    effectstest::AddBytes(particles, ParticlePropertiesResource::kType, 1000,
        effectstest::FileBytes(lit, MFile::hostEndianness));
    effectstest::AddBytes(particles, ParticlePropertiesResource::kType, 1001,
        effectstest::FileBytes(smoke, MFile::hostEndianness));
    particles.ProcessRecords();
    // Runs of one, two and three alike, so the batch breaks between sheets and blends in many places.
    RandomNumber::Seed(11);
    // Particles whose index mod 6 is below 3 take record 0; the rest alternate by parity. They
    // start on a 7 by 5 grid spaced 9 and 8 units apart.
    for (uint32_t particle = 0; particle < 60; ++particle)
        particleList.StartParticle(particle % 6 < 3 ? 0 : particle % 2, 100.0 + particle % 7 * 9.0,
            120.0 + particle % 5 * 8.0, 0.0, 0.0);
    Advance(25);

    // Both passes apply the same model-view translation of (7, -5), so the batched pass must
    // honour the caller's matrix.
    const auto atCamera = [] {
        glMatrixMode(GL_MODELVIEW);
        glTranslated(7.0, -5.0, 0.0);
    };
    Clear(20, 30, 60);
    atCamera();
    particleList.DrawParticles();
    const std::vector<uint8_t> together = Frame();

    Clear(20, 30, 60);
    atCamera();
    glEnable(GL_BLEND);
    int drawn = 0;
    for (const auto* node = particleList.Head(); node != nullptr; node = node->Next()) {
        const Particle& one = node->element;
        // The reference pass skips what the list would not draw: inactive particles and those
        // whose start time is still ahead.
        if (!one.active || one.startTime > one.time)
            continue;
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Additive particles add their source-alpha-weighted colour. The others blend over what
        // lies below.
        glBlendFunc(GL_SRC_ALPHA, one.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(one.color[0], one.color[1], one.color[2], one.color[3]);
        one.image->RenderImage(one.x, one.y, static_cast<uint16_t>(one.frame), one.angle, one.scale, one.scale);
        ++drawn;
    }
    // All 60 particles must still be live and started after 25 steps, or the comparison would
    // cover fewer.
    ASSERT_EQ(drawn, 60);
    const std::vector<uint8_t> oneByOne = Frame();

    int changed = 0;
    int differing = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
            // A pixel counts as covered when its red or blue channel differs from the clear colour
            // (20, 30, 60).
            changed += oneByOne[at + 2] != 60 || oneByOne[at] != 20 ? 1 : 0;
            for (size_t channel = 0; channel < 3; ++channel)
                if (std::abs(together[at + channel] - oneByOne[at + channel]) > 2) {
                    ++differing;
                    break;
                }
        }
    EXPECT_GT(changed, 3000) << "the particles cover a good part of the picture";
    // Corners placed in double precision on the processor rather than by the matrix in single precision may move
    // an edge pixel across the sampling point.
    EXPECT_LE(differing, changed / 200) << differing << " of " << changed << " covered pixels differ";
}

TEST_F(EffectsDrawTest, ADebrisPieceShowsItsBodyAndCastsItsShadow)
{
    // Zero speed and elevation keep the single piece at its start point, so its body and shadow
    // land where the test reads.
    auto piece = DefaultRecord<DebrisPropertiesResource>();
    piece.imageID = kCloud;
    piece.minimumSpeed = piece.maximumSpeed = 0.0f;
    piece.minimumElevation = piece.maximumElevation = 0.0f;
    piece.gravity = 1.0f;
    piece.tintFromSourceImage = 0;
    piece.randomFrame = 0;
    piece.headingJitter = 0.0f;
    Load(debris, piece);
    ASSERT_TRUE(debrisList.StartDebrisCluster(0, nullptr, 1, 100.0, 150.0, 40.0, 0.0, 0.0));
    Advance(1);
    Clear(128, 128, 128);
    // Shadows are drawn first, then glows, then bodies, so each body covers its own shadow where
    // they overlap.
    debrisList.DrawDebrisShadows();
    debrisList.DrawDebrisGlows();
    debrisList.DrawDebris();
    EXPECT_GT(ReadPixel(100, 150)[0], 200) << "the piece's own light sheet";
    EXPECT_LT(ReadPixel(150, 100)[0], 110) << "its shadow, 40 units right of and below it";
}

TEST_F(EffectsDrawTest, CloudsCoverWhatLiesBelowAndCastTheirShadowDownAndRight)
{
    // A motionless cloud 20 units up with a 60% shadow.
    auto cloud = DefaultRecord<CloudPropertiesResource>();
    cloud.imageID = kCloud;
    cloud.minimumSpeed = cloud.maximumSpeed = 0.0f;
    cloud.height = 20.0f;
    cloud.shadowPercent = 60.0f;
    Load(clouds, cloud);
    ASSERT_TRUE(cloudList.StartCloud(0, 90.0, 160.0, nullptr));
    Advance(1);
    Clear(128, 128, 128);
    cloudList.DrawClouds();
    const auto body = ReadPixel(90, 160);
    EXPECT_GT(body[0], 200) << "the cloud itself, tinted white";
    // The shadow's centre lies 20 units right of and below the cloud, at 0.92 of its size: (110, 140), a square of
    // half side 29 at the cloud's random rotation. This point lies within 29 of it and beyond the cloud's corners.
    const auto shadow = ReadPixel(126, 124);
    EXPECT_LT(shadow[0], 100);
    // A pixel away from both the cloud and its shadow must keep the grey clear colour.
    EXPECT_NEAR(ReadPixel(200, 230)[0], 128, 4) << "the background elsewhere";
}

TEST_F(EffectsDrawTest, DistortionWavesBendThePictureInsideTheirDiscOnly)
{
    distortions.SetDetail(2);
    ASSERT_TRUE(distortions.SetUpDistortions());

    // An expanding wave with strong ripples (shape 8, size 0), half way through its life.
    DrawStripes();
    const std::vector<uint8_t> stripes = Frame();
    // Index 27 starts a wave; indexes 0 and 43 are expected to be refused.
    ASSERT_TRUE(distortions.StartDistortion(27, 128.0, 128.0, false, nullptr, nullptr, nullptr));
    EXPECT_FALSE(distortions.StartDistortion(0, 128.0, 128.0, false, nullptr, nullptr, nullptr));
    EXPECT_FALSE(distortions.StartDistortion(43, 128.0, 128.0, false, nullptr, nullptr, nullptr));
    Advance(62);
    // The layer flags choose which waves are drawn. A wave started with false is drawn only by the
    // pass whose first flag is set.
    distortions.DrawDistortions(1.0, false, true);
    EXPECT_EQ(Frame(), stripes) << "a first-layer wave is not drawn by the second-layer pass";
    distortions.DrawDistortions(1.0, true, false);
    const std::vector<uint8_t> bent = Frame();
    int inside = 0;
    int outside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            if (Differs(stripes, bent, x, y))
                ++(std::hypot(x - 128.0, y - 128.0) <= 0.75 * 128.0 + 2.0 ? inside : outside);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);

    // A black hole (shape 9, size 0) at the height of its opening swallows its centre.
    distortions.ClearDistortions();
    DrawStripes();
    // Started with true, this wave is drawn by the pass that skipped the first one.
    ASSERT_TRUE(distortions.StartDistortion(30, 128.0, 128.0, true, nullptr, nullptr, nullptr));
    Advance(62);
    distortions.DrawDistortions(1.0, false, true);
    const auto centre = ReadPixel(128, 128);
    // The centre must be almost black (RGB sum below 30). Pixel (2, 2) near the corner must stay
    // as the stripes left it.
    EXPECT_LT(centre[0] + centre[1] + centre[2], 30);
    EXPECT_FALSE(Differs(stripes, Frame(), 2, 2));

    // A wave far outside the picture copies nothing and draws nothing on it.
    distortions.ClearDistortions();
    DrawStripes();
    // The wave is thousands of units off screen. With both layers drawn, the frame must stay
    // identical to the stripes.
    ASSERT_TRUE(distortions.StartDistortion(3, 5000.0, -7000.0, false, nullptr, nullptr, nullptr));
    Advance(40);
    distortions.DrawDistortions(1.0, true, true);
    EXPECT_EQ(Frame(), stripes);
}

} // namespace
