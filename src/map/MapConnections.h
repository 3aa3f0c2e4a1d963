// Connecting the map library to the scenario loader below it: its stores, its load item and its start-up.
#pragma once

#include "foundation/ResourceManager.h"

class MResourceFile;

// The shell cannot call the map library; the program and the tests call Install once at start-up, which
// initialises the map manager and the nine layer managers and connects their stores (so DestroyScenarioData frees
// the records and GameControl reads the map texts), the background-maps load item and the particle emitters'
// starter (the particle pool). Main thread only.
class MapConnections {
public:
    MapConnections() = delete;

    static void Install();
    // Disconnects the stores, the load item and the emitters' starter (tests); the stores keep their records.
    static void Uninstall();

    // The background-maps load item: the map records, the nine kinds of layer record, then the eleven global
    // layers built from map 0's records, redrawing the loading screen before each and after the last.
    static bool ReadBackgroundMaps(MResourceFile* file, ResourceLoadCallback progress);
};
