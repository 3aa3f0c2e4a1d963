// Test-side "MRsrc01" container images built byte by byte in either byte order, independently of the writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace containerbytes {

struct Resource {
    std::string type; // four characters
    uint32_t id = 0;
    std::string description;
    std::vector<uint8_t> data;
};

// Byte offsets of the fields that the corruption tests change.
constexpr uint32_t kTypeCountOffset = 20;
constexpr uint32_t kResourceCountOffset = 24;
constexpr uint32_t kFirstTocEntryOffset = 32;
constexpr uint32_t kTocLengthField = 8;
constexpr uint32_t kTocOffsetField = 12;
constexpr uint32_t kEntryLengthField = 56;

uint32_t TypeCode(const std::string& type);
uint32_t Crc(const std::vector<uint8_t>& data);
std::vector<uint8_t> Bytes(const std::string& text);

// A complete container holding `resources` in the order given (callers sort them when they want a sorted
// file), with the date 2024-05-06 07:08:09 and every number in the chosen order.
std::vector<uint8_t> Build(const std::vector<Resource>& resources, bool bigEndian);

// Reads or replaces a 32-bit number stored in the given order.
uint32_t Get32(const std::vector<uint8_t>& bytes, uint32_t offset, bool bigEndian);
void Put32(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value, bool bigEndian);

} // namespace containerbytes
