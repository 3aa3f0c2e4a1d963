// How an object family plugs into play: the level start, the frame update, the collisions, the frame draw and the
// state log, each a step the play screen runs at the family's fixed place.
#pragma once

#include "interface/MapMarks.h"
#include "map/LayerView.h"

#include <cstdint>

// The families of play, in the frame update's order (the player's planes first, then step by step as the update
// runs them). The play screen calls each family at its place by this name; a family not registered is passed
// over. The order of this list is also the order of the counts in the state log.
enum class PlayFamilyId : uint32_t {
    player,
    enemyAircraft,
    enemyHelicopters,
    goodies,
    clouds,
    doodads,
    teleporters,
    carrier,
    particles,
    projectiles,
    debris,
    mapDecorations,
    mapEmitters,
    groundUnits,
    airBarriers,
    enemyRogues,
    bosses,
    groundBosses,
    snakeBosses,
    messages,
    faders,
    drones,
    itemIndicator,
    warpNexus,
    hud,
    billboard,
    distortions,
    weather,
    mapLayers,
    count
};

// One draw pass of a family drawn back to front: all shadows of the family, then all glows, then all bodies.
// A family drawn in one pass draws on Body and ignores the others.
enum class PlayDrawPass : uint8_t { Shadow, Glow, Body };

// Where the family is drawn in the frame's back-to-front order; a family may take two places (the player's planes
// below or above the flyers, by altitude; the distortions at ground and at sky level).
enum class PlayDrawPlace : uint8_t {
    backgroundLayers,
    tiles,
    mapDecorations,
    groundUnits,
    groundBosses,
    warpField,
    groundDistortions,
    carrier,
    teleporters,
    billboard,
    playerLow,
    airBarriers,
    snakeBosses,
    bosses,
    goodies,
    projectiles,
    enemyHelicopters,
    enemyAircraft,
    enemyRogues,
    playerHigh,
    groundUnitGlows,
    debris,
    particles,
    clouds,
    weather,
    skyDistortions,
    messages,
    informationPanel,
    warpBlackHole,
    faders,
    none
};

// What every draw of the frame receives: the view in play-field units and the zoom.
struct PlayView {
    // The visible play field, and the margin drawn beyond it when zoomed out: what every map layer draws.
    LayerView layers;
    double screenScale = 1.0;
    // Where the followed plane is drawn on the display, and its map position.
    double displayX = 0.0, displayY = 0.0;
    double shipX = 0.0, shipY = 0.0;
    double backgroundXOffset = 0.0, backgroundYOffset = 0.0;
};

// A family's steps; every one may be null. Plain function pointers over the family's own singletons.
struct PlayFamily {
    PlayFamilyId id = PlayFamilyId::count;
    // The level start's emptying: every object ended and the list updated, so its active list is empty.
    void (*emptyPool)() = nullptr;
    // The scenario unload's removal: every object ended outright, before the records and sprites it points into
    // are freed. Nothing of the objects runs (no fade, no last update, no effect of their end) and nothing starts
    // in their place, so afterwards the family holds nothing of the scenario. Null for a family without objects.
    void (*removeAll)() = nullptr;
    // The level start's share: the level's objects of the family (carrier, goodies, clouds, teleporters ...).
    void (*startLevel)() = nullptr;
    // The frame update's missile targeting, before anything moves.
    void (*updateTargeting)() = nullptr;
    void (*update)() = nullptr;
    // One pass at one of the family's draw places.
    void (*draw)(PlayDrawPlace place, PlayDrawPass pass, const PlayView& view) = nullptr;
    // Objects alive now, for the state log; null leaves the family out of the log.
    uint32_t (*count)() = nullptr;
    // What the family shows on the radar, the panel's boss display and the off-screen indicator.
    void (*marks)(MapMarks& marks) = nullptr;
};
