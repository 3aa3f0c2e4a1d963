// The "DLOG" writer: control records laid out through the shared record layouts, in either byte order.
#include "interface/DialogResourceBuilder.h"
#include "interface/InterfaceText.h"

#include "foundation/MResource.h"
#include "interface/DialogResource.h"
#include "interface/DialogResourceHeader.h"

#include <cstring>
#include <span>

void DialogResourceBuilder::AddControl(uint32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
    const char* text, const char* properties)
{
    DialogControlResource record;
    // Zeroing the record first leaves the reserved bytes and the unused tails of both texts zero.
    memset(&record, 0, sizeof(record));
    record.kind = kind;
    record.left = left;
    record.right = right;
    record.top = top;
    record.bottom = bottom;
    // A null text leaves the field empty; a longer one is cut to fit with room for its terminator.
    if (text != nullptr)
        CopyText(record.text, text, DialogControlResource::kTextSize - 1);
    if (properties != nullptr)
        CopyText(record.properties, properties, DialogControlResource::kTextSize - 1);
    records.push_back(record);
}

void DialogResourceBuilder::AddFiller()
{
    // An empty, zero-sized record of kind 1, counted like any other control.
    AddControl(kFillerKind, 0, 0, 0, 0, "", "");
}

std::vector<uint8_t> DialogResourceBuilder::Build(uint32_t endianness) const
{
    // The buffer is sized and zeroed up front: two records give 100 + 2 x 596 = 1292 bytes.
    std::vector<uint8_t> bytes(DialogResourceHeader::kSize + DialogControlResource::kSize * records.size(), 0);
    DialogResourceHeader header;
    memset(&header, 0, sizeof(header));
    // The count is the number of records; the rest of the head stays zero.
    header.controlCount = static_cast<uint32_t>(records.size());
    // The host-order head is copied into the first 100 bytes by the shared layout, converted to
    // the requested order.
    const std::span<const uint8_t> headerBytes(reinterpret_cast<const uint8_t*>(&header), sizeof(header));
    (void)recordLayout<DialogResourceHeader>.WriteRecord(headerBytes,
        std::span<uint8_t>(bytes.data(), DialogResourceHeader::kSize), endianness);
    for (size_t index = 0; index < records.size(); ++index) {
        // Record index goes to byte 100 + 596 x index, written the same way.
        const std::span<const uint8_t> recordBytes(reinterpret_cast<const uint8_t*>(&records[index]),
            DialogControlResource::kSize);
        (void)recordLayout<DialogControlResource>.WriteRecord(recordBytes,
            std::span<uint8_t>(bytes.data() + DialogResourceHeader::kSize + index * DialogControlResource::kSize,
                DialogControlResource::kSize),
            endianness);
    }
    return bytes;
}

bool DialogResourceBuilder::CreateResource(MResource* resource, uint32_t dialogID, const char* description,
    uint32_t endianness) const
{
    if (resource == nullptr)
        return false;
    // Null gives false without building; otherwise the resource receives the built bytes and their
    // count.
    const std::vector<uint8_t> bytes = Build(endianness);
    return resource->CreateResource(DialogResource::kResourceType, dialogID, description,
        static_cast<uint32_t>(bytes.size()), bytes.data());
}
