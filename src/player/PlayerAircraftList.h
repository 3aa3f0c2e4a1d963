// The pool of the player's planes: starts them from their records, chooses the controlled one and counts them.
#pragma once

#include "foundation/LinkedObjectList.h"
#include "player/PlayerAircraft.h"

#include <cstdint>

class PlayerAircraftManager;
class VideoTimer;

// The global `playerAircraftList`. Every plane the player has in a game (flying, waiting on the carrier, for sale,
// lost) is one object of its active list; one of them is the controlled plane. Allocated once at start-up and kept
// until exit. Main thread only.
class PlayerAircraftList : public LinkedObjectList<PlayerAircraft> {
public:
    static constexpr uint16_t kCapacity = 32;
    // The images every plane shares, set by start-up before Initialize.
    static constexpr uint32_t kContrailImageID = 53004;
    static constexpr uint32_t kSwooshImageID = 53010;
    static constexpr uint32_t kBombSightImageID = 53007;

    PlayerAircraftList();
    ~PlayerAircraftList();
    PlayerAircraftList(const PlayerAircraftList&) = delete;
    PlayerAircraftList& operator=(const PlayerAircraftList&) = delete;

    // Once at start-up: allocates and initialises the 32 planes.
    [[nodiscard]] bool Initialize();
    // Starts a plane from the 'SHIP' record at that store index, waiting on the carrier, and recounts. False when the
    // pool is full (aircraftOut untouched) or the record is missing.
    bool StartPlayerAircraft(uint32_t slot, uint32_t resourceIndex, double startX, double startY, double startHeading,
        double startHeight, PlayerAircraft** aircraftOut);
    bool StartPlayerAircraftWithResourceID(uint32_t slot, uint32_t resourceID, double startX, double startY,
        double startHeading, double startHeight, PlayerAircraft** aircraftOut);
    // Makes the flyable plane with that ladder slot the controlled one (flying, at the previous plane's place) and
    // puts every other flyable plane on the carrier. Without a match the first flyable plane of the active list is
    // chosen. False only when no plane is flyable; the controlled plane is then null.
    bool SetControlledAircraft(uint32_t slot);
    // The same by pool index.
    bool SetControlledAircraftIndex(uint32_t index);
    void CountAircraft();

    [[nodiscard]] PlayerAircraft* GetControlledAircraft() const { return controlledAircraft; }
    [[nodiscard]] uint32_t GetTotalAircraft() const { return totalAircraft; }
    [[nodiscard]] uint32_t GetAvailableAircraft() const { return availableAircraft; }
    [[nodiscard]] uint32_t GetLostAircraft() const { return lostAircraft; }
    // A slot number for a plane from outside the ladder (an extra-plane goody): the lowest above every ladder slot
    // that no plane of the active list carries.
    [[nodiscard]] uint32_t GetUnusedSlot() const;

    bool initialized = false;
    VideoTimer* videoTimer = nullptr;
    PlayerAircraftManager* playerAircraftManager = nullptr;
    PlayerAircraft* controlledAircraft = nullptr;
    uint32_t totalAircraft = 0;
    uint32_t availableAircraft = 0;
    uint32_t lostAircraft = 0;
    uint32_t contrailImageID = PlayerAircraft::kNone;
    uint32_t swooshImageID = 0;
    uint32_t bombSightImageID = PlayerAircraft::kNone;

    static PlayerAircraftList* playerAircraftList;

private:
    template <typename Matches>
    bool ChooseControlledAircraft(Matches&& matches);

    PlayerAircraftList* previousInstance = nullptr;
};

extern PlayerAircraftList playerAircraftList;
