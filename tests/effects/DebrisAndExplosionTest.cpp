// Debris clusters and pieces, the full debris pool, and explosions starting their particle and debris clusters.
#include "EffectsTestWorld.h"
#include "LogCapture.h"

#include "foundation/RandomNumber.h"

#include <cmath>
#include <vector>

namespace {

// Headings are compared in radians, so this constant turns quarter turns and bounds into radian
// values.
constexpr double kPi = 3.14159265358979323846;

// Each test here gets the shared effects world plus particle record 1000, because debris pieces
// name it for their bursts and explosions name it for their particle clusters.
class DebrisAndExplosionTest : public effectstest::EffectsWorld {
protected:
    void SetUp() override
    {
        EffectsWorld::SetUp();
        auto particle = effectstest::DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
        particle.imageResourceID = kSheet;
        // A 5 s life is 500 fixed steps of 0.01 s, so burst particles outlive every check in these
        // tests and their counts stay steady.
        particle.lifetimeMinimum = particle.lifetimeMaximum = 5.0f;
        Load(particles, std::vector {std::pair {1000u, particle}}, MFile::kLittleEndian);
    }

    // A piece without jitter, scatter, delay or spin, thrown at 200 units per second at 30 degrees.
    static DebrisPropertiesResource Piece()
    {
        auto piece = effectstest::DefaultRecord<DebrisPropertiesResource>();
        piece.imageID = kSheet;
        piece.minimumSpeed = piece.maximumSpeed = 200.0f;
        piece.minimumElevation = piece.maximumElevation = 30.0f;
        piece.headingJitter = 0.0f;
        piece.tintFromSourceImage = 0;
        piece.randomFrame = 0;
        piece.randomSpinDirection = 0;
        // The burst needs this flag and ID 1000 to resolve to the fixture's particle record; the 6
        // here is the count the landing test expects when the fade begins.
        piece.usePrimaryParticle = 1;
        piece.primaryParticleID = 1000;
        piece.primaryParticleCount = 6;
        return piece;
    }

    // Collects the active pieces from the head of the list onward; the arc test relies on
    // neighbours in this order being a quarter turn apart.
    std::vector<Debris*> Active()
    {
        std::vector<Debris*> pieces;
        for (auto* node = debrisList.Head(); node != nullptr; node = node->Next())
            pieces.push_back(&node->element);
        return pieces;
    }
};

TEST_F(DebrisAndExplosionTest, AClusterSpreadsItsPiecesEvenlyOverTheArc)
{
    Load(debris, std::vector {std::pair {1000u, Piece()}}, MFile::kBigEndian);
    // A count of zero still reports success, but nothing is started.
    EXPECT_TRUE(debrisList.StartDebrisCluster(0, nullptr, 0, 0.0, 0.0, 10.0, 0.0, 0.0));
    EXPECT_EQ(debrisList.ActiveCount(), 0u);
    // Four pieces over the whole circle leave 2π / 4 = π/2 between each heading and the next.
    ASSERT_TRUE(debrisList.StartDebrisCluster(0, nullptr, 4, 0.0, 0.0, 10.0, 0.0, 0.0));
    const std::vector<Debris*> pieces = Active();
    ASSERT_EQ(pieces.size(), 4u);
    for (size_t piece = 1; piece < pieces.size(); ++piece)
        EXPECT_NEAR(pieces[piece]->heading - pieces[piece - 1]->heading, kPi / 2.0, 1e-5);
    for (const Debris* piece : pieces) {
        EXPECT_GT(piece->heading, -kPi / 2.0);
        EXPECT_LE(piece->heading, 2.0 * kPi + 1e-6);
        // The launch speed on the ground plane is speed x cos^2(elevation).
        EXPECT_NEAR(std::hypot(piece->velocityX, piece->velocityY), 200.0 * 0.75, 1e-3);
    }
}

TEST_F(DebrisAndExplosionTest, APieceLandsFadesBurstsAndEnds)
{
    auto grounded = Piece();
    // A negative elevation sends the piece downward from height 0, so it reaches the ground on its
    // first update.
    grounded.minimumElevation = grounded.maximumElevation = -10.0f;
    grounded.fadeTime = 0.5f;
    grounded.inheritVelocity = 1;
    grounded.inheritVelocityPercent = 50.0f;
    Load(debris, std::vector {std::pair {1000u, grounded}}, MFile::kLittleEndian);
    Debris* piece = nullptr;
    // The piece starts at the origin at height 0, with a source velocity of 40 along x.
    ASSERT_TRUE(debrisList.StartDebris(0, nullptr, 0.0, 0.0, 0.0, 0.0, 40.0, 0.0, &piece));
    ASSERT_NE(piece, nullptr);
    // Twice half the source velocity is added: the whole of it.
    EXPECT_NEAR(piece->velocityX, 40.0, 1e-4);
    Step();
    EXPECT_EQ(piece->height, 0.0f) << "started at height 0 going down: lands in its first update";
    EXPECT_EQ(piece->x, 0.0f) << "a landed piece stays";
    EXPECT_EQ(particleList.ActiveCount(), 0u);
    Step();
    // The second update turns the landed piece to fading, and that change fires the primary
    // particle burst.
    EXPECT_EQ(piece->state, Debris::kFading);
    EXPECT_EQ(particleList.ActiveCount(), 6u) << "the burst fires once, when the fade begins";
    // A 0.5 s fade is 50 steps; 49 more steps keep it going, and the next two end it and free its
    // slot.
    Step(49);
    EXPECT_EQ(particleList.ActiveCount(), 6u);
    Step(2);
    EXPECT_FALSE(piece->active);
    EXPECT_EQ(debrisList.ActiveCount(), 0u);
}

TEST_F(DebrisAndExplosionTest, AFullDebrisPoolStopsAClusterWithoutHarm)
{
    // The capture records log lines so the failure messages below can be checked.
    LogCapture log;
    auto imageless = Piece();
    // No sheet is registered under 6000 (the world only has 5000 to 5003), so this record has no
    // sprite image.
    imageless.imageID = 6000;
    Load(debris, std::vector {std::pair {1000u, Piece()}, std::pair {1001u, imageless}}, MFile::kLittleEndian);
    // Index 1 is the imageless record: the cluster fails before any piece starts.
    EXPECT_FALSE(debrisList.StartDebrisCluster(1, nullptr, 3, 0.0, 0.0, 10.0, 0.0, 0.0));
    EXPECT_TRUE(log.Contains("The sprite image pointer was NULL."));
    // Index 5 is past the two loaded records.
    EXPECT_FALSE(debrisList.StartDebrisCluster(5, nullptr, 3, 0.0, 0.0, 10.0, 0.0, 0.0));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));

    // Filling all but two slots means the next cluster can place only two of its five pieces.
    ASSERT_TRUE(debrisList.StartDebrisCluster(0, nullptr, DebrisList::kCapacity - 2, 0.0, 0.0, 10.0, 0.0, 0.0));
    // The cluster reports failure, yet the two free slots are still used, which brings the pool to
    // exactly kCapacity.
    EXPECT_FALSE(debrisList.StartDebrisCluster(0, nullptr, 5, 0.0, 0.0, 10.0, 0.0, 0.0));
    EXPECT_TRUE(log.Contains("A new debris could not be started."));
    EXPECT_EQ(debrisList.ActiveCount(), DebrisList::kCapacity);
    Step();
    EXPECT_EQ(debrisList.ActiveCount(), DebrisList::kCapacity) << "every piece still flies";
    // Twenty steps of 0.01 s are enough for the default fade of this record to end every piece.
    debrisList.FadeAllDebris();
    Step(20);
    EXPECT_EQ(debrisList.ActiveCount(), 0u) << "the wind-down fades every piece out";
}

TEST_F(DebrisAndExplosionTest, AnExplosionStartsItsScaledParticlesThenItsDebris)
{
    LogCapture log;
    Load(debris, std::vector {std::pair {1000u, Piece()}}, MFile::kLittleEndian);
    auto explosion = effectstest::DefaultRecord<ExplosionPropertiesResource>();
    // Particle slots 0 and 5 and debris slot 3 are filled; each other slot keeps the record
    // defaults.
    explosion.particleID[0] = 1000;
    explosion.particleCount[0] = 10;
    explosion.particleID[5] = 1000;
    explosion.particleCount[5] = 1;
    explosion.debrisID[3] = 1000;
    explosion.debrisCount[3] = 5;
    Load(explosions, std::vector {std::pair {1000u, explosion}}, MFile::kBigEndian);

    struct ComplexityCase {
        uint32_t complexity;
        uint16_t particles; // 10 and 1 scaled, plus 0.5, truncated
        uint16_t pieces;
    };
    // At complexity 0 nothing is cut: 10 + 1 particles and 5 pieces; higher complexities give
    // fewer of each.
    for (const ComplexityCase& test : {ComplexityCase {0, 11, 5}, ComplexityCase {2, 7, 3}, ComplexityCase {3, 4, 2},
             ComplexityCase {4, 2, 1}}) {
        SCOPED_TRACE(test.complexity);
        // Between cases the debris is faded out first; fading pieces fire their bursts, so the
        // particles are removed only after the steps.
        debrisList.FadeAllDebris();
        Step(20);
        particleList.RemoveAllParticles();
        // TearDown restores this global from the saved value.
        General::general->graphicalComplexity = test.complexity;
        // The explosion is at (50, 60) at height 40; its pieces must take that height.
        EXPECT_TRUE(explosions.StartExplosion(0, nullptr, 50.0, 60.0, 40.0, 0.0, 0.0));
        EXPECT_EQ(particleList.ActiveCount(), test.particles);
        EXPECT_EQ(debrisList.ActiveCount(), test.pieces);
        if (debrisList.Head() != nullptr)
            EXPECT_EQ(debrisList.Head()->element.height, 40.0f) << "debris start at the explosion's height";
    }
    // This index names no loaded explosion, so the call fails and logs the missing resource.
    EXPECT_FALSE(explosions.StartExplosion(99999999, nullptr, 0.0, 0.0, 0.0, 0.0, 0.0));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
}

} // namespace
