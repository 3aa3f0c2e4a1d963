// Test helper: the air barrier world of one test.
#include "AirBarrierTestWorld.h"

#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

namespace barriertest {

AirBarrierPropertiesResource Barrier()
{
    // The layout defaults (three segments and half thickness 8, among others) with the
    // still-barrier settings laid over them.
    auto record = weaponstest::DefaultRecord<AirBarrierPropertiesResource>();
    record.healthMin = record.healthMax = 10.0f;
    record.circleCount = 0;
    record.rotates = 0;
    record.randomRotationDirection = 0;
    record.circlesVulnerable = record.wallVulnerable = 1;
    return record;
}

AirBarrierTestWorld::AirBarrierTestWorld()
{
    // Failures are reported but not fatal, so a test still gets a world to examine.
    EXPECT_TRUE(manager.Initialize());
    EXPECT_TRUE(pool.InitializeAirBarriers());
}

void AirBarrierTestWorld::Add(uint32_t id, const AirBarrierPropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(manager, id, record, order));
}

void AirBarrierTestWorld::Load(uint32_t order)
{
    // The ground world loads first, so the sheets, turrets, explosions and goodies a barrier names
    // already exist when its references resolve.
    ground.Load();
    // The byte order is a global setting: it is switched only around the barrier store's read and
    // then restored, so the other stores read in host order.
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = order;
    manager.ProcessRecords();
    MFile::currentEndianness = saved;
}

AirBarrier* AirBarrierTestWorld::Start(uint32_t index, double x, double y, double angle)
{
    AirBarrier* barrier = nullptr;
    // If the start is refused, the failure is reported and null is returned.
    EXPECT_TRUE(pool.StartAirBarrier(index, x, y, angle, &barrier));
    return barrier;
}

void AirBarrierTestWorld::Step(int count)
{
    for (int i = 0; i < count; ++i) {
        // The clock moves first, so the update sees the new time; the field is then cleared so
        // that only this frame's registrations count.
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        ground.enemies.field->ClearCollisionField();
        pool.UpdateAirBarriers(ground.playerX, ground.playerY, ground.playerVelocityX, ground.playerVelocityY);
    }
}

} // namespace barriertest
