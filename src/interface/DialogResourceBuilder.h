// Writes "DLOG" dialog definition resources: the data generator's and the tests' one writer of the format.
#pragma once

#include "interface/DialogControlResource.h"

#include <cstdint>
#include <vector>

class MResource;

// Collects control records in host order and writes the resource in either byte order, through the same record
// layouts the reader uses. Texts longer than 255 characters are cut; reserved bytes are zero.
class DialogResourceBuilder {
public:
    DialogResourceBuilder() = default;

    // Appends one control record; coordinates in the 800 x 600 dialog space, y downward.
    void AddControl(uint32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
        const char* properties);
    // Appends a record of the inert kind 1 (built as no control): fills an index the screen does not use.
    void AddFiller();

    [[nodiscard]] uint32_t ControlCount() const { return static_cast<uint32_t>(records.size()); }
    [[nodiscard]] const std::vector<DialogControlResource>& Records() const { return records; }

    // The whole resource data in the byte order given (MFile::kLittleEndian or MFile::kBigEndian).
    [[nodiscard]] std::vector<uint8_t> Build(uint32_t endianness) const;
    // A 'DLOG' resource with that id holding Build(endianness).
    [[nodiscard]] bool CreateResource(MResource* resource, uint32_t dialogID, const char* description,
        uint32_t endianness) const;

    static constexpr uint32_t kFillerKind = 1;

private:
    std::vector<DialogControlResource> records;
};
