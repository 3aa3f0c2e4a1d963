// The registry of the families in play: registered once at start-up, called at their places by the play screen.
#pragma once

#include "game/PlayFamily.h"

#include "foundation/HookSlot.h"

#include <cstdint>
#include <span>

// Static registry, one slot per PlayFamilyId. Registration happens before start-up (each library's Install
// function); the play screen then calls the steps. Main thread only.
class PlayFamilies {
public:
    PlayFamilies() = delete;

    // False when the id is out of range or already taken (the first registration stays).
    static bool Register(const PlayFamily& family);
    // Forgets one family, or every one (tests).
    static void Unregister(PlayFamilyId id);
    static void Clear();

    [[nodiscard]] static bool IsRegistered(PlayFamilyId id);
    [[nodiscard]] static const PlayFamily* Find(PlayFamilyId id);
    // The log name of the family ("particles", "enemyAircraft" ...); "" for an id out of range.
    [[nodiscard]] static const char* Name(PlayFamilyId id);
    // The id of a log name; PlayFamilyId::count for an unknown one.
    [[nodiscard]] static PlayFamilyId IdOf(const char* name);

    // Every registered family's removal, in registry order: what the scenario unload runs (connected to the shell
    // by RegisterEveryPlayFamily) before the scenario's data is freed.
    static void RemoveAllObjects();

    // Each runs the family's step when it is registered and has one.
    static void EmptyPool(PlayFamilyId id);
    static void StartLevel(PlayFamilyId id);
    static void UpdateTargeting(PlayFamilyId id);
    static void Update(PlayFamilyId id);
    // The three passes (shadow, glow, body) of every family drawn at the place, in registry order.
    static void Draw(PlayDrawPlace place, const PlayView& view);
    // The family's marks for the overlays, when it has any.
    static void Marks(PlayFamilyId id, MapMarks& marks);
    // The family's count, or false when it has none.
    static bool Count(PlayFamilyId id, uint32_t* count);
    // The places a family draws at; none after the first when it has one.
    static void DrawPlaces(PlayFamilyId id, PlayDrawPlace* first, PlayDrawPlace* second);

    // The list the connection check walks: one slot per id, taken once its family is registered.
    [[nodiscard]] static std::span<const HookSlot> HookList();

private:
    static PlayFamily families[static_cast<uint32_t>(PlayFamilyId::count)];
};
