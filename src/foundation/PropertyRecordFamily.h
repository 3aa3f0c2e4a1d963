// What a property manager tells the shared record reader about its family of records.
#pragma once

#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>

// One constant per family, next to its manager (Manager derives from ResourceManager):
//
//   inline constexpr PropertyRecordFamily<TurretManager> turretFamily{
//       .type = MResource::MakeType("TURR"),
//       .firstID = 1000,
//       .lastID = 1999,
//       .recordSize = sizeof(TurretRecord),
//       .layout = &recordLayout<TurretRecord>,
//       .notInitializedMessage = "TurretManager object is not initialized.",
//       .loadFailedMessage = "Could not load turret resources from the resource file.",
//       .referencesFailedMessage = "Could not resolve the turret references.",
//       .resolve = &TurretManager::UpdateExternalReferences,
//   };
//
// The layout flips the body and checks every declared limit; the member hooks, all optional, add what a layout
// cannot say. They run on the record at `index` of the manager's store.
template <typename Manager>
struct PropertyRecordFamily {
    uint32_t type = 0;
    uint32_t firstID = 0;
    uint32_t lastID = 0;
    uint32_t currentVersion = ResourceVersionHeader::kFirstVersion;
    // The exact length of every record; 0 for a family whose records may run past the layout (a variable tail),
    // which then only have to be at least the layout's size.
    uint32_t recordSize = 0;
    // The whole record, frame included. Required.
    const RecordLayout* layout = nullptr;
    const char* notInitializedMessage = "";
    const char* loadFailedMessage = "";
    const char* referencesFailedMessage = "";
    // The diagnostic pointer passes around the body conversion; the particle reader leaves them out.
    bool validatePointers = true;
    // Brings a record older than currentVersion to the current layout; its frame is in host order, its body still
    // in the file's. It may resize the record but never deletes it: false makes the reader delete it.
    bool (Manager::*update)(uint32_t index) = nullptr;
    // Converts what the layout cannot describe (a variable tail) to host order, after the layout's body flip.
    bool (Manager::*flip)(uint32_t index) = nullptr;
    // Turns the IDs by which records name other families' records into indexes or side-table entries.
    bool (Manager::*resolve)() = nullptr;
    // Rules beyond single-field limits (values that depend on each other), after the layout's validation.
    void (Manager::*validate)(uint32_t index) = nullptr;
};
