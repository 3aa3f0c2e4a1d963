// Test-side "MRsrc01" container images built byte by byte in either byte order.
#include "ContainerBytes.h"

#include "foundation/CRC32.h"

#include <algorithm>
#include <cstring>

namespace containerbytes {

namespace {

// Writes the high byte first only in big-endian order, so 2024 (0x07E8) comes out as 07 E8
// big-endian and E8 07 little-endian.
void Append16(std::vector<uint8_t>& bytes, uint16_t value, bool bigEndian)
{
    if (bigEndian) {
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value));
    } else {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
}

// Grows the buffer by four bytes before filling it, because Put32 writes through bytes.at and
// would throw on bytes that do not exist yet.
void Append32(std::vector<uint8_t>& bytes, uint32_t value, bool bigEndian)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    Put32(bytes, static_cast<uint32_t>(at), value, bigEndian);
}

// Always appends exactly `width` bytes, cutting longer text and padding shorter text with zeros;
// "MRsrc01" into 8 bytes ends with one zero byte.
void AppendText(std::vector<uint8_t>& bytes, const std::string& text, size_t width)
{
    std::vector<uint8_t> field(width, 0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), width));
    bytes.insert(bytes.end(), field.begin(), field.end());
}

} // namespace

// Packs up to four characters with the first in the highest byte, padding short names with spaces
// and dropping any past the fourth; "AB" gives 'A','B',' ',' ' = 0x41422020.
uint32_t TypeCode(const std::string& type)
{
    uint32_t code = 0;
    for (size_t i = 0; i < 4; ++i)
        code = (code << 8) | static_cast<uint8_t>(i < type.size() ? type[i] : ' ');
    return code;
}

uint32_t Crc(const std::vector<uint8_t>& data)
{
    return CRC32::Compute(data.data(), static_cast<uint32_t>(data.size()));
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Out-of-range offsets throw std::out_of_range from bytes.at and are never read past the end.
uint32_t Get32(const std::vector<uint8_t>& bytes, uint32_t offset, bool bigEndian)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t byte = bytes.at(offset + i);
        value |= bigEndian ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return value;
}

void Put32(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value, bool bigEndian)
{
    for (uint32_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(bigEndian ? value >> (8 * (3 - i)) : value >> (8 * i));
}

// The header takes 32 bytes: 8 of signature text, six 16-bit numbers, the type count at 20, the
// resource count at 24 and "RTOC" at 28. These positions match the offset constants in the header
// file.
std::vector<uint8_t> Build(const std::vector<Resource>& resources, bool bigEndian)
{
    std::vector<uint8_t> bytes;
    AppendText(bytes, "MRsrc01", 8);
    for (const uint16_t value : {uint16_t{2024}, uint16_t{5}, uint16_t{6}, uint16_t{7}, uint16_t{8}, uint16_t{9}})
        Append16(bytes, value, bigEndian);
    // Counts distinct type codes, not distinct strings, so "AB" and "AB  " count once.
    std::vector<uint32_t> types;
    for (const Resource& resource : resources) {
        const uint32_t code = TypeCode(resource.type);
        bool seen = false;
        for (const uint32_t known : types)
            seen = seen || known == code;
        if (!seen)
            types.push_back(code);
    }
    Append32(bytes, static_cast<uint32_t>(types.size()), bigEndian);
    Append32(bytes, static_cast<uint32_t>(resources.size()), bigEndian);
    AppendText(bytes, "RTOC", 4);

    // Data blocks start after the 16-byte table entries. Each block is a 64-byte header plus its
    // data, so with two resources of 3 and 5 bytes the offsets are 64 and 131.
    uint32_t offset = 32 + 16 * static_cast<uint32_t>(resources.size());
    for (const Resource& resource : resources) {
        Append32(bytes, TypeCode(resource.type), bigEndian);
        Append32(bytes, resource.id, bigEndian);
        Append32(bytes, static_cast<uint32_t>(resource.data.size()), bigEndian);
        Append32(bytes, offset, bigEndian);
        offset += 64 + static_cast<uint32_t>(resource.data.size());
    }
    // The CRC covers only the resource data, and the length sits 56 bytes into each block, just
    // before "DATA".
    for (const Resource& resource : resources) {
        AppendText(bytes, "RSRC", 4);
        Append32(bytes, Crc(resource.data), bigEndian);
        Append32(bytes, TypeCode(resource.type), bigEndian);
        Append32(bytes, resource.id, bigEndian);
        AppendText(bytes, resource.description, 40);
        Append32(bytes, static_cast<uint32_t>(resource.data.size()), bigEndian);
        AppendText(bytes, "DATA", 4);
        bytes.insert(bytes.end(), resource.data.begin(), resource.data.end());
    }
    return bytes;
}

} // namespace containerbytes
