// One "DLOG" dialog definition read from a resource file, checked and in host byte order.
#pragma once

#include "interface/DialogControlResource.h"
#include "interface/DialogResourceHeader.h"

#include <cstdint>
#include <memory>

class MResource;
class MResourceFile;

// Owns the resource it read. A read succeeds only for a resource whose length is exactly the head and its
// control records, whose count lies within 0 to kMaxControls, and whose texts are all terminated within their
// fields; any other is refused whole, so a definition can never be read past its end. Lives for one build of a
// DialogDefinition. Main thread only.
class DialogResource {
public:
    static constexpr uint32_t kResourceType = 0x444C4F47; // 'DLOG'
    // The size of the control table: a dialog never holds more.
    static constexpr int16_t kMaxControls = 128;

    DialogResource();
    ~DialogResource();
    DialogResource(const DialogResource&) = delete;
    DialogResource& operator=(const DialogResource&) = delete;

    // Reads ('DLOG', dialogID) from an open file and converts it from the file's byte order.
    [[nodiscard]] bool InitializeFromResourceFile(MResourceFile* file, uint32_t dialogID);
    // Checks and converts a resource already read (the file's byte order in MFile::currentEndianness); takes it
    // over whether or not it is accepted.
    [[nodiscard]] bool InitializeFromResource(MResource* resource, uint32_t dialogID);

    // Control record `index`, or null when not initialised or index lies outside 0 .. count - 1.
    [[nodiscard]] const DialogControlResource* GetDialogControlProperties(int16_t index) const;
    [[nodiscard]] bool IsInitialized() const { return initialized != 0; }
    [[nodiscard]] int16_t GetControlCount() const { return controlCount; }
    [[nodiscard]] uint32_t GetDialogID() const { return dialogID; }

private:
    void Release();

    uint8_t initialized = 0;
    uint32_t dialogID = 0;
    std::unique_ptr<MResource> resource;
    int16_t controlCount = 0;
    const DialogControlResource* firstControl = nullptr;
};
