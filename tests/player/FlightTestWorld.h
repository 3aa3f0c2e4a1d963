// Test helper: one player plane flying in fixed 0.01 s steps over the weapons' test world, with the messages and
// voices it gives recorded.
#pragma once

#include "WeaponsTestWorld.h"

#include "effects/Collisions.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftOverlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace flighttest {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDegrees = kPi / 180.0;

// The message list and the HUD as the plane reaches them: what it showed and said.
class RecordingOverlays : public PlayerAircraftOverlays {
public:
    struct Message {
        std::string text;
        uint32_t type;
        double time;
    };
    struct Voice {
        uint32_t character;
        uint32_t category;
        double time;
    };
    bool StartMessage(const char* text, uint32_t type, double x, double y, double angle) override;
    [[nodiscard]] bool IsHudIdle() const override { return hudIdle; }
    void StartVixEntry(uint32_t character, uint32_t soundCategoryIndex, double* durationOut, double delay) override;

    bool hudIdle = true;
    double voiceDuration = 2.5;
    std::vector<Message> messages;
    std::vector<Voice> voices;
};

// A plane with a cruise speed of 100, full afterburner 200 reached in 2 s, turns of 180 degrees per second reached
// at 1440 per second squared, rolls and loops of 1 s per half turn, 100 units of fuel burnt at 1 per second, a
// shield of 100, no manoeuvre interval; 8 roll frames with 8 more of a second roll image, 12 loop frames. It flies
// (mode 1) at the origin with heading 0 at game time 10, controlled, over a field of +-4096.
class FlightRig {
public:
    static constexpr double kStep = weaponstest::WeaponsTestWorld::kStep;
    static constexpr uint32_t kNormalImage = 5100;
    static constexpr uint32_t kRollImage = 5101;
    static constexpr uint32_t kRollImage2 = 5102;
    static constexpr uint32_t kLoopImage = 5103;
    static constexpr uint32_t kContrailImage = 5104;
    static constexpr uint32_t kSwooshImage = 5105;
    static constexpr uint32_t kMechaImage = 5106;
    static constexpr uint32_t kParachuteImage = 5107;

    // The plane started and flying; the overlays installed until End.
    void Begin();
    void End();

    // The record every test starts from; change it, then Start() again.
    static PlayerAircraftPropertiesResource BaseRecord();
    // Starts the plane from `record` and lets it fly.
    void Start();
    // One frame: the commands `input` gives (may be empty), then the plane's update.
    void Step(const std::function<void()>& input = {});
    void Steps(int count, const std::function<void()>& input = {});
    void RunUntil(double time, const std::function<void()>& input = {});
    [[nodiscard]] double Now() const { return world.Now(); }
    [[nodiscard]] double HeadingDegrees() const { return plane.heading / kDegrees; }
    [[nodiscard]] double Speed() const { return std::hypot(plane.velocityX, plane.velocityY); }

    weaponstest::WeaponsTestWorld world;
    Collisions* savedCollisions = nullptr;
    std::unique_ptr<Collisions> field;
    RecordingOverlays overlays;
    PlayerAircraftPropertiesResource record {};
    PlayerAircraftImages images;
    PlayerAircraft plane;
};

class FlightTest : public testing::Test, public FlightRig {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
};

} // namespace flighttest
