// The pool of 100 teleporters: starts, the level's teleporters, where a teleport sends the plane, the draw passes.
#pragma once

#include "player/PickupPool.h"
#include "player/Teleporter.h"

#include <cstdint>

class TeleporterManager;
class VideoTimer;

// The global `teleporterList`. A full pool refuses a new teleporter ("A new teleporter could not be started.").
// The game's ship pass finds the plane inside an armed teleporter and asks Teleport where it comes out. Main thread
// only.
class TeleporterList : public PickupPool<Teleporter> {
public:
    static constexpr uint16_t kCapacity = 100;
    static constexpr uint32_t kMapSlots = 20;

    // Where a teleport ends: the point, the teleporter the plane comes out of (null for a point of the field), the
    // mode that chose it, and the plane's new heading when the teleporter does not keep it.
    struct Destination {
        double x = 0.0;
        double y = 0.0;
        Teleporter* teleporter = nullptr;
        uint32_t mode = 0;
        bool headingChanged = false;
        double heading = 0.0;
    };

    TeleporterList();
    ~TeleporterList();

    [[nodiscard]] bool InitializeTeleporters();
    // The record at that store index keeps `resourceID`, which groups teleporters for modes 5 and 6.
    bool StartTeleporter(uint32_t resourceIndex, uint32_t resourceID, double x, double y, double heading,
        double height, Teleporter** out);
    bool StartTeleporterWithResourceID(uint32_t resourceID, double x, double y, double heading, double height,
        Teleporter** out);
    // The level start: `counts[i]` teleporters of the record `ids[i]`, each on the next of the map's teleporter
    // slots or, when that slot is off, at a random point 512 inside the field (x drawn first); a random heading;
    // height 32.
    void StartLevelTeleporters(const uint32_t* ids, const uint32_t* counts, uint32_t kinds);

    // The plane at (planeX, planeY) entered `entered`: the destination by its mode (4 draws one of 1 to 5; a 4
    // drawn again, and a mode 0, send the plane to a random point), the destination teleporter told the plane
    // emerged, and the new heading drawn unless the record keeps it. Every draw comes from the shared generator.
    Destination Teleport(Teleporter& entered, double planeX, double planeY);

    void UpdateTeleporters() { Update(); }
    static TeleporterList* teleporterList;

private:
    void RandomPoint(Destination* destination) const;
    Teleporter* RandomOther(const Teleporter& entered);
    Teleporter* RandomOfKind(const Teleporter& entered);
    Teleporter* NextOfKind(const Teleporter& entered);

    VideoTimer* videoTimer = nullptr;
    TeleporterManager* teleporterManager = nullptr;
    TeleporterList* previousInstance = nullptr;
};

extern TeleporterList teleporterList;
