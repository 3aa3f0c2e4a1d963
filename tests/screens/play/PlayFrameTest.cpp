// What play draws and sounds, read back from real frames of the demo's first level in the started program: the
// map's decorations with their shadows, the billboard at every zoom, the hit's shake and damage flash, the bomb
// sights over a ground target, the ambient drones near their emitters and the arrival of the stage machine's
// aircraft.
#include "audio/SoundLoops.h"
#include "effects/Collisions.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyAircraftList.h"
#include "foundation/Transformation.h"
#include "foundation/VideoTimer.h"
#include "game/DamageRules.h"
#include "game/FrameDraw.h"
#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/PlayConnections.h"
#include "game/PlayerGoodies.h"
#include "ground/GroundUnit.h"
#include "ground/GroundUnitList.h"
#include "map/AmbientSoundLayer.h"
#include "map/ExtraLayer.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/Billboard.h"
#include "shell/GameGlobals.h"
#include "weapons/Weapon.h"

#include "PlayProgram.h"
#include "StartedProgram.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace flowtest;
using namespace playtest;

// One frame of play's own draw over a cleared buffer, read back (rows from the bottom, as the display's y).
struct Frame {
    GLint viewport[4] = {};
    std::vector<uint8_t> pixels;

    static Frame Draw()
    {
        Frame frame;
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawGameObjects();
        glFinish();
        glGetIntegerv(GL_VIEWPORT, frame.viewport);
        frame.pixels.resize(static_cast<size_t>(frame.viewport[2]) * frame.viewport[3] * 4);
        glReadPixels(frame.viewport[0], frame.viewport[1], frame.viewport[2], frame.viewport[3], GL_RGBA,
                     GL_UNSIGNED_BYTE, frame.pixels.data());
        return frame;
    }
    [[nodiscard]] int32_t Width() const { return viewport[2]; }
    [[nodiscard]] int32_t Height() const { return viewport[3]; }
    [[nodiscard]] const uint8_t* At(int32_t x, int32_t y) const
    {
        return &pixels[(static_cast<size_t>(y) * Width() + x) * 4];
    }
    // Read-back pixels per display unit.
    [[nodiscard]] double ScaleX() const { return Width() / static_cast<double>(displayAreaWidth); }
    [[nodiscard]] double ScaleY() const { return Height() / static_cast<double>(displayAreaHeight); }
};

// Where two frames differ: the pixel count, their centre (in display units) and their horizontal extent (pixels).
struct Difference {
    int64_t count = 0;
    double centreX = 0.0, centreY = 0.0;
    int32_t left = 0, right = -1;

    // `darker` counts only the pixels darker in `a` than in `b`.
    static Difference Of(const Frame& a, const Frame& b, bool darker = false)
    {
        Difference d;
        d.left = a.Width();
        double sumX = 0.0, sumY = 0.0;
        for (int32_t y = 0; y < a.Height(); ++y) {
            for (int32_t x = 0; x < a.Width(); ++x) {
                const uint8_t* p = a.At(x, y);
                const uint8_t* q = b.At(x, y);
                const int32_t change = (p[0] + p[1] + p[2]) - (q[0] + q[1] + q[2]);
                const bool differs = darker ? change < -12
                                            : std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 12;
                if (!differs)
                    continue;
                ++d.count;
                sumX += x;
                sumY += y;
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
            }
        }
        if (d.count > 0) {
            d.centreX = sumX / static_cast<double>(d.count) / a.ScaleX();
            d.centreY = sumY / static_cast<double>(d.count) / a.ScaleY();
        }
        return d;
    }
    [[nodiscard]] int32_t Width() const { return right - left + 1; }
};

PlayerAircraft& Plane()
{
    return *PlayerAircraftList::playerAircraftList->GetControlledAircraft();
}

// The longest frame whose steps play makes up in full.
constexpr double kFrameSeconds = 0.09;

// The play time passed in frames of that length.
void Fly(double seconds)
{
    for (double passed = 0.0; passed < seconds; passed += kFrameSeconds)
        TickFor(kFrameSeconds);
}

// Well inside the play field, where the view centres on a plane and no edge turns it.
bool Inside(double x, double y)
{
    const Collisions& field = *Collisions::collisions;
    return x > field.fieldMinX + 1500.0 && x < field.fieldMaxX - 1500.0 && y > field.fieldMinY + 1500.0
        && y < field.fieldMaxY - 1500.0;
}

class PlayFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BeginGame(0));
        ASSERT_TRUE(ReachPlayThroughTheHangar());
        // Past the level's opening billboard and the take-off, with the plane in the pilot's hands.
        const double start = VideoTimer::videoTimer->gameTime;
        const auto ready = [start] {
            const PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
            return Billboard::billboard->IsIdle() && plane != nullptr && plane->mode == PlayerAircraft::kFlying
                && !plane->automaticControl && VideoTimer::videoTimer->gameTime > start + 12.0;
        };
        for (int frame = 0; frame < 1000 && !ready(); ++frame)
            TickFor(kFrameSeconds);
        ASSERT_TRUE(ready());
        Plane().invincible = false;
        key7Down = false;
        screenScale = screenScaleTarget = 1.0;
    }
    void TearDown() override
    {
        key7Down = false;
        screenScale = screenScaleTarget = 1.0;
        EndGame();
    }

    // The plane put at (x, y), the view following it at zoom 1.
    static void PlacePlane(double x, double y)
    {
        Plane().x = x;
        Plane().y = y;
    }
};

TEST_F(PlayFrame, ADecorationInTheViewIsDrawnAtItsPlaceWithItsShadowBeneath)
{
    // A shadowed decoration well inside the field, so that the view centres on a plane beside it.
    ExtraLayer::ExtraLayerSprite* chosen = nullptr;
    for (ExtraLayer::ExtraLayerSprite* sprite = extraLayer.GetSpriteListHead(); sprite != nullptr && chosen == nullptr;
         sprite = sprite->next) {
        if (sprite->hasShadow == 1 && sprite->image != nullptr && Inside(sprite->x, sprite->y))
            chosen = sprite;
    }
    ASSERT_NE(chosen, nullptr) << "the demo's first map has shadowed decorations";
    ExtraLayer::ExtraLayerSprite& sprite = *chosen;
    // The plane 200 units to the left and below, so that it does not cover the decoration.
    PlacePlane(sprite.x - 200.0, sprite.y - 150.0);

    const Frame whole = Frame::Draw();
    const double expectedX = sprite.x - playView.layers.xMinimum;
    const double expectedY = sprite.y - playView.layers.yMinimum;
    sprite.hasShadow = 0;
    const Frame withoutShadow = Frame::Draw();
    const uint32_t resource = sprite.resourceID;
    sprite.resourceID = ExtraLayer::kNone;
    const Frame without = Frame::Draw();
    sprite.resourceID = resource;
    sprite.hasShadow = 1;

    const double reach = std::max(sprite.halfWidth, sprite.halfHeight);
    const Difference body = Difference::Of(withoutShadow, without);
    ASSERT_GT(body.count, 20) << "the decoration is drawn";
    EXPECT_NEAR(body.centreX, expectedX, reach / 2.0 + 2.0);
    EXPECT_NEAR(body.centreY, expectedY, reach / 2.0 + 2.0);
    const Difference shadow = Difference::Of(whole, withoutShadow, true);
    ASSERT_GT(shadow.count, 5) << "its shadow darkens the ground";
    // Beneath it: the shadow's visible part lies towards its offset from the decoration.
    if (sprite.shadowOffsetX != 0.0f)
        EXPECT_GT((shadow.centreX - expectedX) * sprite.shadowOffsetX, 0.0);
    if (sprite.shadowOffsetY != 0.0f)
        EXPECT_GT((shadow.centreY - expectedY) * sprite.shadowOffsetY, 0.0);
    EXPECT_NEAR(shadow.centreX, expectedX + sprite.shadowOffsetX, reach + 2.0);
    EXPECT_NEAR(shadow.centreY, expectedY + sprite.shadowOffsetY, reach + 2.0);
}

TEST_F(PlayFrame, TheBillboardKeepsItsSizeOnScreenWhenThePlayFieldIsZoomed)
{
    // The level's own first billboard, holding in the middle of the screen.
    PlayConnections::overlays.startBillboard(0, 0.0);
    ASSERT_TRUE(TickUntil([] { return Billboard::billboard->state == Billboard::kHolding; }, 600));
    Billboard& billboard = *Billboard::billboard;
    const auto width = [&billboard](double zoom) {
        key7Down = zoom != 1.0;
        screenScale = screenScaleTarget = zoom;
        const Frame shown = Frame::Draw();
        EXPECT_NEAR(screenScale, zoom, 0.05);
        billboard.state = Billboard::kWaiting;
        const Frame hidden = Frame::Draw();
        billboard.state = Billboard::kHolding;
        return Difference::Of(shown, hidden).Width();
    };
    const int32_t atOne = width(1.0);
    const int32_t atTwo = width(2.0);
    ASSERT_GT(atOne, 20) << "the billboard is drawn";
    EXPECT_NEAR(atTwo, atOne, 3) << "the same size at zoom 2";
    // Its own zoom is the bomb sights' too: they keep their size on screen the same way.
    EXPECT_FLOAT_EQ(Plane().bombSightScale, 1.0F / static_cast<float>(screenScale));
}

TEST_F(PlayFrame, AHitShakesTheViewUntilItsShakeRunsOut)
{
    PlacePlane(Collisions::collisions->fieldMinX + 3000.0, Collisions::collisions->fieldMinY + 3000.0);
    Plane().shield = Plane().maximumShield;
    DamagePlayerAircraft(0.5 * Plane().maximumShield, Plane().x, Plane().y, false);
    ASSERT_TRUE(Plane().shaking) << "the hit reached the plane";
    TickFor(0.05);
    (void)Frame::Draw();
    const double offsetX = Transformation::shipTargetX - Plane().x;
    const double offsetY = Transformation::shipTargetY - Plane().y;
    EXPECT_GT(std::hypot(offsetX, offsetY), 0.0) << "the view follows the shaken point";
    EXPECT_NEAR(offsetX, Plane().shakeX, 1e-6);
    EXPECT_NEAR(offsetY, Plane().shakeY, 1e-6);
    Fly(2.0);
    (void)Frame::Draw();
    EXPECT_EQ(Transformation::shipTargetX, Plane().x) << "the shake has run out";
    EXPECT_EQ(Transformation::shipTargetY, Plane().y);
}

TEST_F(PlayFrame, ASecondHitLongAfterTheFirstFlashesInProportionToItsSize)
{
    PlayerAircraft& plane = Plane();
    const double maximum = plane.maximumShield;
    ASSERT_GT(maximum, 0.0);
    plane.shield = static_cast<float>(0.8 * maximum);
    DamagePlayerAircraft(0.05 * maximum, plane.x, plane.y, false);
    ASSERT_TRUE(damageDisplay.active);
    // Between the hits the plane flies shielded in full, so that no enemy's shot starts a flash of its own.
    const auto flyUnharmed = [maximum] {
        Plane().shield = static_cast<float>(maximum);
        Plane().StartInvincibility(20.0);
        Fly(10.0);
        Plane().invincible = false;
    };
    flyUnharmed();
    ASSERT_FALSE(damageDisplay.active) << "the first flash has run out";
    const Frame before = Frame::Draw();
    // Two hits of different sizes long after the first flash, each after the last one has run out.
    double severities[2] = {};
    const double sizes[2] = {0.02, 0.1};
    for (int hit = 0; hit < 2; ++hit) {
        Plane().shield = static_cast<float>(0.8 * maximum);
        DamagePlayerAircraft(sizes[hit] * maximum, Plane().x, Plane().y, false);
        const double damage = sizes[hit] * maximum;
        const double expected = std::min(1.5, 0.5 + damage * (10.0 / maximum + 1.5 / (Plane().shield + damage)));
        EXPECT_NEAR(damageDisplay.severity, expected, 1e-9) << "as a fresh flash: hit " << hit;
        severities[hit] = damageDisplay.severity;
        if (hit == 0) {
            // The flash is drawn over the game area.
            const Frame flashed = Frame::Draw();
            int64_t redder = 0;
            for (size_t i = 0; i < flashed.pixels.size(); i += 4)
                redder += flashed.pixels[i] > before.pixels[i] + 20 ? 1 : 0;
            EXPECT_GT(redder, static_cast<int64_t>(flashed.pixels.size() / 4 / 2)) << "the red flash covers the screen";
        }
        flyUnharmed();
    }
    EXPECT_GT(severities[1], severities[0]) << "a larger hit flashes stronger";
}

TEST_F(PlayFrame, BombSightsShowWhileAGroundTargetIsOnScreen)
{
    const GroundUnit* target = nullptr;
    for (auto* node = GroundUnitList::groundUnitList->Head(); node != nullptr && target == nullptr; node = node->Next()) {
        if (node->element.active)
            target = &node->element;
    }
    ASSERT_NE(target, nullptr) << "the demo's first level has ground units";
    PlacePlane(target->x + 120.0, target->y + 80.0);
    Fly(0.2);
    EXPECT_TRUE(Plane().bombSightsShown) << "a ground unit on screen";
    // The sights are drawn where the plane's bombs fall: ahead of it by the throw of its bombing weapons.
    double throwAhead = 0.0, throwAside = 0.0;
    int sights = 0;
    for (const Weapon* weapon : {&Plane().primaryWeapon, &Plane().secondaryWeapon, &Plane().tertiaryWeapon}) {
        for (const Weapon::BombSight& sight : weapon->bombSights) {
            if (sight.throwX == 0.0 && sight.throwY == 0.0)
                continue;
            throwAhead += sight.offsetY + sight.throwX;
            throwAside += sight.offsetX + sight.throwY;
            ++sights;
        }
    }
    ASSERT_GT(sights, 0) << "the first plane drops bombs";
    throwAhead /= sights;
    throwAside /= sights;
    const Frame withSights = Frame::Draw();
    Plane().bombSightsShown = false;
    const Frame withoutSights = Frame::Draw();
    Plane().bombSightsShown = true;
    const Difference drawn = Difference::Of(withSights, withoutSights);
    ASSERT_GT(drawn.count, 20) << "the sights are drawn";
    const double planeX = Plane().x - playView.layers.xMinimum;
    const double planeY = Plane().y - playView.layers.yMinimum;
    const double ahead = (drawn.centreX - planeX) * std::sin(Plane().heading)
        + (drawn.centreY - planeY) * std::cos(Plane().heading);
    const double aside = (drawn.centreX - planeX) * std::cos(Plane().heading)
        - (drawn.centreY - planeY) * std::sin(Plane().heading);
    EXPECT_NEAR(ahead, throwAhead, 0.25 * throwAhead + 4.0) << sights << " sights";
    EXPECT_NEAR(aside, throwAside, 0.25 * throwAhead + 4.0);
    PlacePlane(target->x + 3000.0 < Collisions::collisions->fieldMaxX ? target->x + 3000.0 : target->x - 3000.0,
               target->y);
    Fly(0.2);
    bool groundUnitNear = false;
    for (auto* node = GroundUnitList::groundUnitList->Head(); node != nullptr; node = node->Next()) {
        const GroundUnit& unit = node->element;
        groundUnitNear = groundUnitNear
            || (unit.active && std::fabs(unit.x - Plane().x) < displayAreaWidth
                && std::fabs(unit.y - Plane().y) < displayAreaHeight);
    }
    if (!groundUnitNear)
        EXPECT_FALSE(Plane().bombSightsShown) << "no ground target on screen";
}

TEST_F(PlayFrame, AnAmbientEmitterIsHeardWhereThePlaneFliesOverIt)
{
    ASSERT_NE(SoundLoops::soundLoops, nullptr);
    ASSERT_TRUE(SoundLoops::soundLoops->IsAvailable() && SoundLoops::soundLoops->IsEnabled());
    const AmbientSoundLayerEmitter* heard = nullptr;
    for (const AmbientSoundLayerEmitter* emitter = ambientSoundLayer.GetEmitterListHead();
         emitter != nullptr && heard == nullptr; emitter = emitter->next) {
        if (emitter->valid == 1 && emitter->tableIndex != AmbientSoundLayer::kNone)
            heard = emitter;
    }
    ASSERT_NE(heard, nullptr) << "the demo's first map has emitters whose sounds are found";
    // Flying over it for a second and a half: the plane is held there each frame.
    for (double passed = 0.0; passed < 1.5; passed += kFrameSeconds) {
        PlacePlane(heard->x, heard->y);
        TickFor(kFrameSeconds);
    }
    const SoundLoops& drones = *SoundLoops::soundLoops;
    bool playing = false;
    for (uint32_t c = 0; c < SoundLoops::kDroneChannelCount; ++c) {
        const SoundLoopsChannel& channel = drones.GetDroneChannel(c);
        if (channel.state == SoundLoopsChannel::kIdle || channel.sourceType != SoundLoopsSourceType::AmbientEmitter
            || channel.sourceIndex != heard->tableIndex)
            continue;
        playing = true;
        EXPECT_TRUE(channel.hasSound);
        EXPECT_GT(channel.volumeValue & 0xFFFF, 0u) << "audible on the left";
        EXPECT_GT(channel.volumeValue >> 16, 0u) << "and on the right";
    }
    EXPECT_TRUE(playing) << "a drone channel plays the emitter the plane is over";
}

// Whether the aircraft stands in the collision grid of the last frame, where the shots and the plane find it.
bool InTheGrid(const EnemyAircraft& aircraft)
{
    const Collisions& grid = *Collisions::collisions;
    const Collisions::CollisionCell& cell = grid.Cell(grid.ColumnOf(aircraft.x), grid.RowOf(aircraft.y));
    for (const Collisions::CollisionEntry* entry = cell.first; entry != nullptr; entry = entry->next) {
        if (entry->typeFlags == Collisions::kEnemyAircraft && entry->objectIndex == aircraft.slotIndex)
            return true;
    }
    return false;
}

TEST_F(PlayFrame, TheStageMachinesAircraftSettleBeforeTheyCanBeHit)
{
    const double x = Plane().x + 400.0;
    const double y = Plane().y + 300.0;
    ASSERT_NE(PlayConnections::enemies.startAircraft, nullptr);
    std::vector<const EnemyAircraft*> before;
    for (auto* node = EnemyAircraftList::enemyAircraftList->Head(); node != nullptr; node = node->Next()) {
        if (node->element.active)
            before.push_back(&node->element);
    }
    ASSERT_TRUE(PlayConnections::enemies.startAircraft(0, x, y, 0.0));
    EnemyAircraft* started = nullptr;
    for (auto* node = EnemyAircraftList::enemyAircraftList->Head(); node != nullptr; node = node->Next()) {
        if (node->element.active && std::find(before.begin(), before.end(), &node->element) == before.end())
            started = &node->element;
    }
    ASSERT_NE(started, nullptr);
    EXPECT_FALSE(started->settling.isSettled) << "it arrives";
    Fly(1.0);
    ASSERT_TRUE(started->active);
    EXPECT_FALSE(started->settling.isSettled) << "still arriving after a second";
    EXPECT_FALSE(InTheGrid(*started)) << "out of reach of shots while it arrives";
    Fly(1.2);
    ASSERT_TRUE(started->active);
    EXPECT_TRUE(started->settling.isSettled) << "settled after its two seconds";
    EXPECT_TRUE(InTheGrid(*started));
}

} // namespace
