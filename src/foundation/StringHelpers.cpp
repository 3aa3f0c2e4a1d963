// Free text helpers: length-prefixed (Pascal) strings, four-character codes as text, the hour of the day.
#include "foundation/StringHelpers.h"

#include <cstring>
#include <ctime>

void CToPStr(const char* text, uint8_t* out)
{
    if (out == nullptr)
        return;
    // strnlen stops at 255, so a 300-character text stores length 255 and its first 255
    // characters, and the length always fits the byte.
    const size_t length = text != nullptr ? strnlen(text, 255) : 0;
    out[0] = static_cast<uint8_t>(length);
    if (length > 0)
        memcpy(out + 1, text, length);
}

void PToCStr(const uint8_t* text, char* out)
{
    if (out == nullptr)
        return;
    if (text == nullptr) {
        out[0] = 0;
        return;
    }
    // Exactly text[0] bytes are copied, so out must hold text[0] + 1 bytes; a length byte of 0
    // leaves only the terminator.
    memcpy(out, text + 1, text[0]);
    out[text[0]] = 0;
}

void ConvertTypeToText(uint32_t type, char* out)
{
    if (out == nullptr)
        return;
    memcpy(out, &type, 4);
    out[4] = 0;
}

double GetCurrentHourFraction()
{
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return local.tm_hour + local.tm_min / 60.0 + local.tm_sec / 3600.0;
}
