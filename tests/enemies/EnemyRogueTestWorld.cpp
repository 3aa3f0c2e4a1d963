// Test helper: the rogue world of one test.
#include "EnemyRogueTestWorld.h"

#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

namespace enemiestest {

namespace {

// The placard hooks are plain function pointers with no context argument, so the fake placard they
// drive is reached through this pointer. The world sets it on construction and clears it on
// destruction.
FakePlacard* installedPlacard = nullptr;

// Reports idle only while a placard is installed and has not gone busy. With no placard installed,
// the rogue sees a busy placard.
bool PlacardIdle()
{
    return installedPlacard != nullptr && installedPlacard->idle;
}

// Records each started line with its type, sound and mad flag; the time argument is ignored. With
// busyAfterLine set, the placard stays busy until the test calls Free, so no second line can start
// in between. Returns false when no placard is installed.
bool PlacardStart(uint32_t type, uint32_t sound, double, bool mad)
{
    if (installedPlacard == nullptr)
        return false;
    installedPlacard->lines.push_back({type, sound, mad});
    if (installedPlacard->busyAfterLine)
        installedPlacard->idle = false;
    return true;
}

} // namespace

// Starts from the layout's default record and adds only what a rogue needs to fly and be hit: one
// used circle of radius 16, a fixed speed of 100 and its turn limits.
EnemyRoguePropertiesResource Ace()
{
    auto record = weaponstest::DefaultRecord<EnemyRoguePropertiesResource>();
    record.collisionCircleCount = 1;
    record.collisionCircleUsed[0] = 1;
    record.collisionCircleRadius[0] = 16.0f;
    record.speedMinimum = record.speedMaximum = 100.0f;
    record.turnRateMaximum = 180.0f;
    record.turnAcceleration = 360.0f;
    return record;
}

// The frozen flag, the placard hooks and the view values are captured in the initializer list,
// before the body overwrites them, so the destructor can restore them.
EnemyRogueTestWorld::EnemyRogueTestWorld()
    : previousFrozen(EnemyRogue::enemyUnitsFrozen)
    , previousIdle(EnemyRogueHud::isIdle)
    , previousStart(EnemyRogueHud::startEnemyEntry)
    , savedView {Transformation::shipTargetX, Transformation::shipTargetY, Transformation::visibleAreaHalfWidth,
        Transformation::visibleAreaHalfHeight, Transformation::shipTargetDisplayX, Transformation::shipTargetDisplayY}
{
    EXPECT_TRUE(rogueManager.Initialize());
    EXPECT_TRUE(rogues.InitializeRogues());
    EnemyRogue::enemyUnitsFrozen = false;
    installedPlacard = &placard;
    EnemyRogueHud::isIdle = PlacardIdle;
    EnemyRogueHud::startEnemyEntry = PlacardStart;
    Transformation::shipTargetX = Transformation::shipTargetY = 0.0;
    Transformation::visibleAreaHalfWidth = 512.0;
    Transformation::visibleAreaHalfHeight = 384.0;
    // The roll sheet has 8 frames of 32 by 32, and the parachute sheet is 24 by 32. Both are added
    // to the weapons world's sprites so that rogue records can name them.
    weapons.AddSprite(kRollSheet, 32, 32, 8);
    weapons.AddSprite(kParachuteSheet, 24, 32);
}

// Restores the frozen flag, the placard hooks and the first four saved view values. It also
// detaches the fake placard so the static pointer does not outlive the world.
EnemyRogueTestWorld::~EnemyRogueTestWorld()
{
    EnemyRogue::enemyUnitsFrozen = previousFrozen;
    EnemyRogueHud::isIdle = previousIdle;
    EnemyRogueHud::startEnemyEntry = previousStart;
    installedPlacard = nullptr;
    Transformation::shipTargetX = savedView[0];
    Transformation::shipTargetY = savedView[1];
    Transformation::visibleAreaHalfWidth = savedView[2];
    Transformation::visibleAreaHalfHeight = savedView[3];
}

void EnemyRogueTestWorld::AddRogue(uint32_t id, const EnemyRoguePropertiesResource& record, uint32_t order)
{
    EXPECT_TRUE(weaponstest::AddRecord(rogueManager, id, record, order));
}

// Loads the base world's stores first. It then decodes the rogue records under the requested byte
// order, only for the duration of ProcessRecords, and restores the previous order so later reads
// are unaffected.
void EnemyRogueTestWorld::LoadRogues(uint32_t order)
{
    Load();
    const uint32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = order;
    rogueManager.ProcessRecords();
    MFile::currentEndianness = saved;
}

// Starts the rogue at the pool's start altitude, aimed at the current carrier. A failed start is
// recorded as a test failure and null is returned.
EnemyRogue* EnemyRogueTestWorld::StartRogue(uint32_t index, double x, double y, double heading)
{
    EnemyRogue* rogue = nullptr;
    EXPECT_TRUE(rogues.StartEnemyRogue(
        index, x, y, heading, EnemyRogueList::kStartAltitude, EnemyTargets::CurrentCarrier(), &rogue));
    return rogue;
}

// Clearing the field before the update means the field afterwards holds only what this frame
// registered.
void EnemyRogueTestWorld::StepRogues(int count)
{
    for (int i = 0; i < count; ++i) {
        VideoTimer::videoTimer->gameTime += weaponstest::WeaponsTestWorld::kStep;
        field->ClearCollisionField();
        rogues.UpdateRogues();
        particles.UpdateParticles();
    }
}

// Counts collision entries, across every cell, whose flags share a bit with flag. A rogue that
// spans several cells is therefore counted once per cell.
uint32_t EnemyRogueTestWorld::Registered(uint16_t flag) const
{
    uint32_t found = 0;
    for (uint16_t column = 0; column < Collisions::kCells; ++column)
        for (uint16_t row = 0; row < Collisions::kCells; ++row)
            for (const Collisions::CollisionEntry* entry = field->Cell(column, row).first; entry != nullptr;
                 entry = entry->next)
                found += (entry->typeFlags & flag) != 0 ? 1 : 0;
    return found;
}

} // namespace enemiestest
