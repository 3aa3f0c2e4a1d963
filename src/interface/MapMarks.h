// What the families of play show of their objects to the overlays: radar icons and circles, the panel's boss
// display and the off-screen indicator's targets.
#pragma once

#include <cstdint>

// A family's marks hook calls these for each of its objects that shows; every overlay takes only what it draws.
// Positions are play-field units. Main thread only.
class MapMarks {
public:
    // Radar icon frames.
    enum Icon : uint32_t {
        kPlaneIcon = 1,
        kEnemyAircraftIcon = 2,
        kRogueIcon = 3,
        kGroundUnitIcon = 4,
        kGoodyIcon = 5,
        kComponentIcon = 6,
        kTeleporterIcon = 7,
        kSnakeHeadIcon = 9,
        kSnakeBodyIcon = 10,
        kWarpPointIcon = 13,
        kBarrierIcon = 14,
        kHelicopterIcon = 15,
    };
    // First of the twelve circle frames of each size class.
    enum CircleBase : uint32_t { kBossCircles = 16, kGroundBossCircles = 28, kCarrierCircles = 40 };
    // The off-screen indicator's records, in its drawing order.
    enum Target : uint32_t {
        kEnemyTarget,
        kHelicopterTarget,
        kCarrierTarget,
        kRogueTarget,
        kGroundBossTarget,
        kSnakeBossTarget,
        kBossTarget,
        kGroundUnitTarget,
        kGoodyTarget,
        kComponentTarget,
        kTargetKinds
    };

    virtual ~MapMarks() = default;
    virtual void Point(uint32_t /*frame*/, double /*x*/, double /*y*/) {}
    virtual void Circle(uint32_t /*base*/, double /*x*/, double /*y*/, double /*radius*/) {}
    // A boss-like unit for the panel's health display; `name` null when it shows none.
    virtual void Boss(double /*x*/, double /*y*/, double /*fraction*/, const char* /*name*/) {}
    // A candidate of an indicator record; `name` null for the record's own label.
    virtual void Candidate(uint32_t /*target*/, double /*x*/, double /*y*/, const char* /*name*/) {}
};

// Visits every family's marks, each family in the radar's order (carrier, barriers, ground units, teleporters,
// helicopters, aircraft, rogues, bosses, ground bosses, snake bosses, goodies, the controlled plane).
using MapMarksGatherer = void (*)(MapMarks& marks);
