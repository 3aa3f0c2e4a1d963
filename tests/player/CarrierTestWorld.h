// Test helper: a carrier of its own over in-memory records, with a fake plane, enemies, messages and HUD.
#pragma once

#include "WeaponsTestWorld.h"

#include "player/Carrier.h"
#include "player/CarrierManager.h"
#include "player/CarrierPlane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace carriertest {

// The plane the carrier drives; records every write.
class FakePlane : public CarrierPlane {
public:
    [[nodiscard]] bool CanBeCarried() const override { return carriable; }
    [[nodiscard]] double X() const override { return x; }
    [[nodiscard]] double Y() const override { return y; }
    [[nodiscard]] double Heading() const override { return heading; }
    [[nodiscard]] double CruiseSpeed() const override { return cruiseSpeed; }
    [[nodiscard]] double ThrustFactor() const override { return thrustFactor; }
    [[nodiscard]] double BaseHeight() const override { return baseHeight; }
    [[nodiscard]] bool TouchdownVoice(uint32_t*) const override { return false; }
    void SetPose(double newX, double newY, double newHeading) override
    {
        x = newX;
        y = newY;
        heading = newHeading;
    }
    void SetHeight(double newHeight) override { height = newHeight; }
    void SetAutomaticControl(bool automatic) override { automaticControl = automatic; }
    void SetCarrierFade(double fade) override { carrierFade = fade; }
    void SetSmokeSuppressed(bool suppressed) override { smokeSuppressed = suppressed; }
    void StartInvincibility(double) override { ++invincibilityStarts; }

    bool carriable = true;
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;
    double cruiseSpeed = 64.0;
    double thrustFactor = 1.0;
    double baseHeight = 32.0;
    double height = 32.0;
    double carrierFade = 0.0;
    bool automaticControl = false;
    bool smokeSuppressed = false;
    int invincibilityStarts = 0;
};

struct Message {
    std::string text;
    uint32_t type;
    double x, y, angle;
};
struct Voice {
    uint32_t character;
    uint32_t categoryIndex;
    double delay;
};
struct Enemy {
    bool active = true;
    double x = 0.0;
    double y = 0.0;
};

// One carrier test: the weapons world (clock at 10.0 s with 0.01 s steps, generator seeded), a carrier manager,
// a carrier of the test's own and the connections pointed at the fakes below. The collision field is the global
// one, set to the field given (or left without a field).
class CarrierTestWorld {
public:
    CarrierTestWorld();
    ~CarrierTestWorld();
    CarrierTestWorld(const CarrierTestWorld&) = delete;
    CarrierTestWorld& operator=(const CarrierTestWorld&) = delete;

    // A landing carrier: deck 128 long at the centre, capture areas 64 x 64 right at the deck ends, 20 degrees
    // tolerance, two collision circles (0, 0) r 40 and (0, 60) r 30, shield 100, cruising at 20 units/s.
    static CarrierPropertiesResource BasicRecord();
    // Adds the record under `id` and runs the manager's reading steps.
    void Load(const CarrierPropertiesResource& record, uint32_t id = 1000);
    // Starts the carrier on the held record with that ID.
    void Start(uint32_t id, double x, double y, double heading, uint32_t level = 0);
    // Adds a turret record whose weapon fires nothing, under `id`.
    void AddTurretRecord(uint32_t id);
    void SetField(double minX, double maxX, double minY, double maxY);
    void Step();
    void Steps(int count);
    [[nodiscard]] double Now() const { return weapons.Now(); }

    weaponstest::WeaponsTestWorld weapons;
    CarrierManager manager;
    std::unique_ptr<Carrier> carrier;
    FakePlane plane;
    bool planePresent = true;
    bool hudIdle = true;
    std::vector<Message> messages;
    std::vector<Voice> voices;
    std::vector<Enemy> enemies;

    static CarrierTestWorld* current;
};

} // namespace carriertest
