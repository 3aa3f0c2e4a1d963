// Test helper: the weapons families of one test over in-memory records and sheets.
#include "WeaponsTestWorld.h"

#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "shell/General.h"

#include <gtest/gtest.h>

namespace weaponstest {

// The resource is owned by the unique_ptr until the store accepts it. If creating or adding it
// fails, the resource is freed on return. After AddResource succeeds, release() leaves the pointer
// with the store.
bool AddBytes(ResourceManager& store, uint32_t type, uint32_t id, const std::vector<uint8_t>& bytes)
{
    auto resource = std::make_unique<MResource>();
    if (!resource->CreateResource(type, id, "test record", static_cast<uint32_t>(bytes.size()), bytes.data()))
        return false;
    if (!store.AddResource(resource.get()))
        return false;
    (void)resource.release();
    return true;
}

void RecordingField::AddLargeUnit(double, double, double, uint16_t, uint16_t typeFlags)
{
    ++units;
    lastFlags = typeFlags;
}

// The offset of 128 keeps negative coordinates positive before the cast truncates them, and the
// mask wraps the cell into 0 to 127. For example, x = 100 gives 1.5625 + 128 = 129.56, which
// truncates to 129 and masks to 1. x = -100 gives 126.
void RecordingField::GetCell(double x, double y, uint16_t* cellX, uint16_t* cellY) const
{
    *cellX = static_cast<uint16_t>(static_cast<int64_t>(x / 64.0 + 128.0) & 127);
    *cellY = static_cast<uint16_t>(static_cast<int64_t>(y / 64.0 + 128.0) & 127);
}

void RecordingField::StartDoodad(SpriteImage* image, double x, double y, bool lasting, double duration)
{
    doodads.push_back({image, x, y, lasting, duration});
}

// The sheet is made on the heap and passed to the store by pointer. For an 8 by 16 sheet the
// halves are 4.0 and 8.0, and the radius is 16.
SpriteImage* AddTestSprite(SpriteManager& sprites, uint32_t id, uint16_t width, uint16_t height, uint16_t frames)
{
    auto* image = new SpriteImage();
    image->resourceID = id;
    image->initialized = true;
    image->frameWidth = width;
    image->frameHeight = height;
    image->scaledFrameWidth = width;
    image->scaledFrameHeight = height;
    image->halfScaledFrameWidth = width / 2.0;
    image->halfScaledFrameHeight = height / 2.0;
    image->frameCount = frames;
    image->firstFrame = 0;
    image->lastFrame = static_cast<uint16_t>(frames - 1);
    image->frameRate = 10.0;
    image->radius = width > height ? width : height;
    EXPECT_TRUE(sprites.InitializeNewSpriteFromPointer(image));
    return image;
}

// The global sprite manager, game time and difficulty are saved before they are changed, and the
// destructor restores them. The fixed seed makes every random draw repeat from run to run.
WeaponsTestWorld::WeaponsTestWorld()
    : previousSprites(SpriteManager::spriteManager)
{
    SpriteManager::spriteManager = &sprites;
    EXPECT_TRUE(sprites.Initialize());
    EXPECT_TRUE(Trigonometry::Initialize());
    VideoTimer::videoTimer->mode = VideoTimer::VideoTimerMode::FixedStep;
    VideoTimer::videoTimer->fixedStep = kStep;
    previousTime = VideoTimer::videoTimer->gameTime;
    VideoTimer::videoTimer->gameTime = 10.0;
    previousDifficulty = General::general->difficulty;
    General::general->difficulty = General::kMedium;
    RandomNumber::Seed(20261214);
    EXPECT_TRUE(projectiles.Initialize());
    EXPECT_TRUE(emitters.Initialize());
    EXPECT_TRUE(weapons.Initialize());
    EXPECT_TRUE(turrets.Initialize());
    EXPECT_TRUE(tentacles.Initialize());
    EXPECT_TRUE(list.Initialize());
    list.SetField(&field);
}

// The list is detached from the field first, so it holds no pointer to the field while the members
// are destroyed.
WeaponsTestWorld::~WeaponsTestWorld()
{
    list.SetField(nullptr);
    VideoTimer::videoTimer->gameTime = previousTime;
    General::general->difficulty = previousDifficulty;
    SpriteManager::spriteManager = previousSprites;
}

SpriteImage* WeaponsTestWorld::AddSprite(uint32_t id, uint16_t width, uint16_t height, uint16_t frames)
{
    return AddTestSprite(sprites, id, width, height, frames);
}

// A reference can resolve only against a family that has already been read. That is why
// projectiles come first and tentacles last, following the chain of references.
void WeaponsTestWorld::Load()
{
    projectiles.ProcessRecords();
    emitters.ProcessRecords();
    weapons.ProcessRecords();
    turrets.ProcessRecords();
    tentacles.ProcessRecords();
}

void WeaponsTestWorld::Step()
{
    // Each step adds kStep to the game time, so 100 steps move the clock by 1.0 s.
    VideoTimer::videoTimer->gameTime += kStep;
    list.UpdateTargeting();
    list.Update();
    list.CollideWithTargets();
}

void WeaponsTestWorld::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        Step();
}

double WeaponsTestWorld::Now() const
{
    return VideoTimer::videoTimer->gameTime;
}

void WeaponsTestWorld::SetNow(double time)
{
    VideoTimer::videoTimer->gameTime = time;
}

// If the ID is not held, the expectation fails but 0 is still returned, so the calling test goes
// on with index 0.
uint32_t WeaponsTestWorld::IndexOf(const ResourceManager& store, uint32_t id)
{
    uint32_t index = 0;
    EXPECT_TRUE(store.GetResourceIndex(id, &index)) << "record " << id;
    return index;
}

} // namespace weaponstest
