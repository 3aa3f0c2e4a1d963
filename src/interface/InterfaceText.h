// Bounded text copies for the fixed text buffers of the interface records.
#pragma once

#include <cstddef>
#include <cstring>

// Copies at most `maxLength` characters of `source` and a terminator; `destination` holds maxLength + 1 bytes.
inline void CopyText(char* destination, const char* source, size_t maxLength)
{
    const size_t length = strnlen(source, maxLength);
    memcpy(destination, source, length);
    destination[length] = 0;
}
