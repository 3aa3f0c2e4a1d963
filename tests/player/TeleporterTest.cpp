// Teleporters in play: arming and re-arming, drift, damage and smoke, and where each mode sends the plane.
#include "PickupTestWorld.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "player/PickupConnections.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pickuptest;

namespace {

constexpr double kPi = 3.141592653589793;

// Every record in these tests comes from here: a default teleporter record with only its mode and
// a 40-unit teleport radius set, so each test changes just the fields it checks.
TeleporterPropertiesResource Gate(uint32_t mode)
{
    auto record = DefaultRecord<TeleporterPropertiesResource>();
    record.teleportMode = mode;
    record.teleportRadius = 40.0f;
    return record;
}

// Each test adds its records to the world, loads them with Load(), and only then starts
// teleporters from them by ID.
class TeleporterTest : public testing::Test {
protected:
    PickupTestWorld world;
};

TEST_F(TeleporterTest, ReArmsAfterThePlaneLeavesAndTheDelayHasPassed)
{
    ASSERT_TRUE(AddRecord(world.teleporters, 1000, Gate(1)));
    auto delayed = Gate(1);
    delayed.rearmDelayUsed = 1;
    delayed.rearmDelay = 5.0f;
    ASSERT_TRUE(AddRecord(world.teleporters, 1001, delayed));
    world.Load();
    Teleporter* plain = world.StartTeleporter(1000, 1000, 1000);
    Teleporter* slow = world.StartTeleporter(1001, 3000, 3000);
    EXPECT_TRUE(plain->IsReady());

    // The plane sits on the plain gate, well inside its 40-unit radius, so after ShipEmerged the
    // gate stays disarmed for as long as the plane stays there.
    PickupTestWorld::planeX = PickupTestWorld::planeY = 1000;
    plain->ShipEmerged();
    world.Steps(30);
    EXPECT_FALSE(plain->IsReady()) << "disarmed while the plane is inside";
    // At x 1100 the plane is 100 units from the gate, beyond its radius, so two frames re-arm it.
    PickupTestWorld::planeX = 1100;
    world.Step();
    EXPECT_FALSE(plain->IsReady()) << "the frame the plane is seen outside only clears the flag";
    world.Step();
    EXPECT_TRUE(plain->IsReady());

    // The plane leaves the slow gate at once, so only its 5-second rearm delay keeps it disarmed.
    // The loop stops at readiness or after 10 seconds, and the 0.02 tolerance lets readiness fall
    // on the frame nearest the delay.
    PickupTestWorld::planeX = PickupTestWorld::planeY = 3000;
    slow->ShipEmerged();
    const double emergedAt = world.Now();
    PickupTestWorld::planeX = 0;
    world.Steps(2);
    EXPECT_FALSE(slow->IsReady());
    while (!slow->IsReady() && world.Now() < emergedAt + 10)
        world.Step();
    EXPECT_NEAR(world.Now(), emergedAt + 5.0, 0.02);
}

TEST_F(TeleporterTest, ArmedTeleportersRegisterAndWanderersDrift)
{
    auto wanderer = Gate(1);
    wanderer.wanders = 1;
    wanderer.speedMinimum = wanderer.speedMaximum = 20.0f;
    ASSERT_TRUE(AddRecord(world.teleporters, 1000, wanderer));
    ASSERT_TRUE(AddRecord(world.teleporters, 1001, Gate(1)));
    world.Load();
    Teleporter* drifting = world.StartTeleporter(1000, 2000, 2000, 0.0);
    Teleporter* fixed = world.StartTeleporter(1001, 1000, 1000, 1.0);
    world.Steps(100);
    // A wanderer moving at a fixed speed of 20 must end more than 19 units from where it started,
    // while the fixed gate keeps its exact start point.
    EXPECT_GT(std::hypot(drifting->x - 2000.0, drifting->y - 2000.0), 19.0);
    EXPECT_EQ(fixed->x, 1000.0f);
    EXPECT_EQ(fixed->y, 1000.0f);
    // This is the collision cell holding (1000, 1000), where the fixed gate sits. Its entry list
    // is walked for one carrying the teleporter flag and that gate's slot index.
    const Collisions::CollisionCell& cell
        = Collisions::collisions->Cell(Collisions::collisions->ColumnOf(1000), Collisions::collisions->RowOf(1000));
    bool registered = false;
    for (auto* entry = cell.first; entry != nullptr; entry = entry->next)
        registered |= entry->typeFlags == Teleporter::kCollisionFlag && entry->objectIndex == fixed->slotIndex;
    EXPECT_TRUE(registered);
}

TEST_F(TeleporterTest, DamageStopsTeleportingSmokesAndDestroys)
{
    auto record = Gate(1);
    record.damageable = 1;
    record.healthMinimum = record.healthMaximum = 100.0f;
    record.damageParticleUsed[0] = 1;
    record.damageParticleRate = 10.0f;
    ASSERT_TRUE(AddRecord(world.teleporters, 1000, record));
    ASSERT_TRUE(AddRecord(world.teleporters, 1001, Gate(1)));
    world.Load();
    Teleporter* target = world.StartTeleporter(1000, 1000, 1000);
    Teleporter* armoured = world.StartTeleporter(1001, 2000, 2000);
    // With health 100, damage point 0 starts smoking at half health, 50. The unused point 1 holds
    // -1.
    EXPECT_FLOAT_EQ(target->damageParticleHealth[0], 50.0f) << "only point 0: smoke below half";
    EXPECT_FLOAT_EQ(target->damageParticleHealth[1], -1.0f);

    // Even 1000 damage does nothing to a record that is not damageable.
    EXPECT_FALSE(armoured->DamageTeleporter(1000, 2000, 2000));
    EXPECT_EQ(armoured->state, Teleporter::kActive) << "not damageable: hits are ignored";
    // 30 damage leaves 70 health: the gate is damaged but still above its smoke threshold.
    EXPECT_FALSE(target->DamageTeleporter(30, 1000, 1000));
    EXPECT_EQ(target->state, Teleporter::kDamaged);
    world.Steps(100);
    EXPECT_LT(target->damageParticleAccumulator, 1.0f) << "below the minimum: the smoke clock runs";
    EXPECT_TRUE(target->active) << "a damaged teleporter stays";
    // 25 more leaves 45, below the threshold of 50, so smoke particles start.
    EXPECT_FALSE(target->DamageTeleporter(25, 1000, 1000));
    world.Steps(10);
    EXPECT_LT(target->damageParticleAccumulator, 1.0f) << "smoking: the whole particles were started";
    // The last 45 brings health to exactly 0. The hit reports destruction, and the next step
    // removes the gate, leaving only the armoured one active.
    EXPECT_TRUE(target->DamageTeleporter(45, 1000, 1000));
    EXPECT_EQ(target->state, Teleporter::kDestroyed);
    world.Step();
    EXPECT_FALSE(target->active);
    EXPECT_EQ(world.teleporterList.ActiveCount(), 1u);
}

// Where each mode sends the plane, from a seeded generator: the draws are those the rules name, in their order.
TEST_F(TeleporterTest, EachModeSendsThePlaneByItsRule)
{
    // Records 1001 to 1006 carry modes 1 to 6. Record 1010 is mode 1 with keepsHeading cleared, so
    // it draws a new heading.
    for (uint32_t mode = 1; mode <= 6; ++mode)
        ASSERT_TRUE(AddRecord(world.teleporters, 1000 + mode, Gate(mode)));
    auto spinning = Gate(1);
    spinning.keepsHeading = 0;
    ASSERT_TRUE(AddRecord(world.teleporters, 1010, spinning));
    world.Load();
    const double size = PickupTestWorld::kFieldSize;
    constexpr uint32_t kSeed = 777;

    // Mode 1: x then y, each uniform over the field.
    Teleporter* one = world.StartTeleporter(1001, 500, 500);
    // The two fractions are drawn from the seed and the generator is reseeded, so Teleport sees
    // the same draws. The expected point is therefore (size × u1, size × u2).
    RandomNumber::Seed(kSeed);
    const double u1 = RandomNumber::Fraction();
    const double u2 = RandomNumber::Fraction();
    RandomNumber::Seed(kSeed);
    TeleporterList::Destination to = world.teleporterList.Teleport(*one, 500, 500);
    EXPECT_EQ(to.mode, 1u);
    EXPECT_DOUBLE_EQ(to.x, size * u1);
    EXPECT_DOUBLE_EQ(to.y, size * u2);
    EXPECT_EQ(to.teleporter, nullptr);
    EXPECT_FALSE(to.headingChanged);

    // With a single teleporter, modes 2, 5 and 6 send the plane to a random point.
    world.teleporterList.RemoveAll();
    // Each lone gate is seeded the same way, so its random point shares mode 1's first draw for x.
    for (uint32_t mode : {2u, 5u, 6u}) {
        Teleporter* alone = world.StartTeleporter(1000 + mode, 700, 700);
        RandomNumber::Seed(kSeed);
        to = world.teleporterList.Teleport(*alone, 700, 700);
        EXPECT_EQ(to.teleporter, nullptr) << "mode " << mode;
        EXPECT_DOUBLE_EQ(to.x, size * u1) << "mode " << mode;
        world.teleporterList.RemoveAll();
    }

    // Mode 3: teleportDistance away in a random direction, clamped into the field.
    Teleporter* jump = world.StartTeleporter(1003, 100, 100);
    RandomNumber::Seed(kSeed);
    const double turn = RandomNumber::Angle();
    RandomNumber::Seed(kSeed);
    to = world.teleporterList.Teleport(*jump, 2000, 2000);
    EXPECT_NEAR(to.x, 2000 + std::cos(turn) * 256, 1e-9);
    EXPECT_NEAR(to.y, 2000 + std::sin(turn) * 256, 1e-9);
    RandomNumber::Seed(kSeed);
    to = world.teleporterList.Teleport(*jump, 10, 10);
    EXPECT_GE(to.x, 0.0);
    EXPECT_GE(to.y, 0.0);
    world.teleporterList.RemoveAll();

    // Modes 2, 5 and 6 with company: another teleporter, one of the same kind, the next of the same kind.
    Teleporter* a = world.StartTeleporter(1005, 100, 100);
    Teleporter* other = world.StartTeleporter(1002, 200, 200);
    Teleporter* b = world.StartTeleporter(1005, 300, 300);
    Teleporter* c = world.StartTeleporter(1005, 400, 400);
    Teleporter* lone6 = world.StartTeleporter(1006, 500, 500);
    // These are 39 different seeds, so the random choice of destination is exercised many times.
    for (uint32_t draw = 1; draw < 40; ++draw) {
        const uint32_t seed = draw * 0x9E3779B9u;
        RandomNumber::Seed(seed);
        to = world.teleporterList.Teleport(*other, 200, 200);
        ASSERT_NE(to.teleporter, nullptr);
        EXPECT_NE(to.teleporter, other) << "mode 2 never picks itself";
        RandomNumber::Seed(seed);
        to = world.teleporterList.Teleport(*a, 100, 100);
        EXPECT_TRUE(to.teleporter == b || to.teleporter == c) << "mode 5 stays in its kind";
    }
    // Every mode-5 teleport landed on b or c, so at least one of them was told the plane emerged
    // and is disarmed.
    EXPECT_FALSE(b->IsReady() && c->IsReady()) << "the destination is told the plane emerged";
    // Mode 6 uses the kind of the entered teleporter: a lone one of its kind sends the plane back out of itself.
    to = world.teleporterList.Teleport(*lone6, 500, 500);
    EXPECT_EQ(to.teleporter, lone6);
    EXPECT_EQ(to.x, 500.0);
    // In next-of-kind mode the order is the start order a, b, c. From b the next is c, and from c
    // it wraps to a.
    b->properties.teleportMode = TeleporterPropertiesResource::kNextOfKind;
    c->properties.teleportMode = TeleporterPropertiesResource::kNextOfKind;
    EXPECT_EQ(world.teleporterList.Teleport(*b, 0, 0).teleporter, c);
    EXPECT_EQ(world.teleporterList.Teleport(*c, 0, 0).teleporter, a) << "round again from the head";

    // Mode 4 draws one of 1 to 5 each time; a second 4 is a random point, and the heading is kept or drawn.
    Teleporter* random = world.StartTeleporter(1004, 600, 600);
    bool seen[6] = {};
    for (uint32_t draw = 1; draw < 200; ++draw) {
        const uint32_t seed = draw * 0x9E3779B9u;
        RandomNumber::Seed(seed);
        // This repeats the mode draw. For example, u = 0.62 gives floor(3.1) = 3, so mode 4. A
        // drawn 4 is reported as mode 1, a random point, which is why seen[4] must stay false.
        const uint32_t drawn = 1 + static_cast<uint32_t>(RandomNumber::Fraction() * 5) % 5;
        RandomNumber::Seed(seed);
        to = world.teleporterList.Teleport(*random, 600, 600);
        EXPECT_EQ(to.mode, drawn == 4 ? 1u : drawn);
        seen[to.mode] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[5]);
    EXPECT_FALSE(seen[4]);
    // Record 1010 does not keep the heading, so Teleport draws one, which must lie in [0, 2π).
    Teleporter* turner = world.StartTeleporter(1010, 800, 800);
    to = world.teleporterList.Teleport(*turner, 800, 800);
    EXPECT_TRUE(to.headingChanged);
    EXPECT_GE(to.heading, 0.0);
    EXPECT_LT(to.heading, 2 * kPi);
}

TEST_F(TeleporterTest, TheLevelPlacesTeleportersOnTheMapSlotsThenAtRandom)
{
    ASSERT_TRUE(AddRecord(world.teleporters, 1000, Gate(6)));
    world.Load();
    // The placement hook gives map slot 0 a fixed point and refuses every other slot. The second
    // copy therefore falls back to a random position, checked to lie at least 512 inside the
    // field's edges.
    PickupConnections::teleporterPlacement = [](uint32_t slot, double* x, double* y) {
        if (slot != 0)
            return false;
        *x = 1234;
        *y = 2345;
        return true;
    };
    // One teleporter ID is started twice, so both the map-slot path and the random path are used.
    const uint32_t ids[1] = {1000};
    const uint32_t counts[1] = {2};
    world.teleporterList.StartLevelTeleporters(ids, counts, 1);
    ASSERT_EQ(world.teleporterList.ActiveCount(), 2u);
    Teleporter* first = world.teleporterList.GetFirstActiveObject();
    Teleporter* second = world.teleporterList.GetNextActiveObject();
    EXPECT_EQ(first->x, 1234.0f);
    EXPECT_EQ(first->y, 2345.0f);
    EXPECT_EQ(first->resourceID, 1000u);
    EXPECT_GE(second->x, 512.0f);
    EXPECT_LE(second->x, 4096.0f - 512.0f);
}

} // namespace
