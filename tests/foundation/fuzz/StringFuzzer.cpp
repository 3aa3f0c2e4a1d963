// Fuzz target for the string class and the localized string table: hostile texts, patterns and table files.
#include "foundation/MString.h"
#include "foundation/MStringLocalizer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The plain reading of "replace the first occurrence until none is left", for short runs.
bool ReferenceReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The 200-step cap ends runs that would never finish; false then tells the caller to skip the
    // comparison. Example: "aaa" with "a" to "b" takes three steps and gives "bbb".
    for (int32_t step = 0; step < 200; ++step) {
        const size_t position = text.find(from);
        if (position == std::string::npos)
            return true;
        text.replace(position, from.size(), to);
    }
    return false;
}

// The first byte gives the length modulo limit + 1, cut to the bytes left. Example: limit 8 and
// byte 20 give 20 % 9 = 2, so two characters are taken and three bytes consumed. With nothing left
// it returns an empty text and consumes nothing.
std::string TakeText(const uint8_t*& data, size_t& size, size_t limit)
{
    if (size == 0)
        return {};
    const size_t wanted = std::min<size_t>(data[0] % (limit + 1), size - 1);
    std::string text(reinterpret_cast<const char*>(data + 1), wanted);
    data += 1 + wanted;
    size -= 1 + wanted;
    // MString holds zero-terminated texts.
    for (char& character : text) {
        if (character == 0)
            character = '0';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The three texts are consumed in this order, and whatever remains afterwards is the table
    // file.
    const std::string from = TakeText(data, size, 8);
    const std::string to = TakeText(data, size, 8);
    const std::string text = TakeText(data, size, 255);

    MString string(text.c_str());
    (void)string.HasPattern(from.c_str());
    (void)string.Count(from.c_str());
    (void)string.Index(from.c_str());
    (void)string.ReverseIndex(from.c_str());
    (void)string.Hash();
    (void)string.IsAbsoluteDirectory();
    const MString base = string.GetBaseName();
    const MString folder = string.GetDirectoryName();
    // The start and length may be negative: empty pattern texts give start -3 and length -2. Only
    // the result's length is checked.
    const MString part = string.SubString(static_cast<int32_t>(from.size()) - 3, static_cast<int32_t>(to.size()) - 2);
    if (strlen(base.Data()) != static_cast<size_t>(base.Length()) || part.Length() > string.Length()
        || folder.Length() > string.Length())
        abort();

    MString replaced(text.c_str());
    replaced.ReplaceAll(from.c_str(), to.c_str());
    std::string expected = text;
    // The comparison runs only when the pattern is non-empty, the replacement does not contain it,
    // and the reference finished within its cap. In the other cases the plain reading never ends.
    if (!from.empty() && to.find(from) == std::string::npos && ReferenceReplaceAll(expected, from, to)
        && expected != replaced.Data())
        abort();
    if (strlen(replaced.Data()) != static_cast<size_t>(replaced.Length()))
        abort();

    MString edited(text.c_str());
    edited.ReplaceLast(from.c_str(), to.c_str());
    // The position comes from the replacement's size and may lie past the end of the edited text.
    edited.Insert(static_cast<int32_t>(to.size()), from.c_str());
    edited.Strip(from.empty() ? ' ' : from[0], MString::kStripBoth);
    edited.RemoveLastComponent();
    if (strlen(edited.Data()) != static_cast<size_t>(edited.Length()))
        abort();

    // The rest of the input is a table file.
    MStringLocalizer localizer;
    // The table is everything left after the three texts and may be empty.
    localizer.ParseStringTable(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    const char* localized = localizer.GetLocalizedString(from.c_str());
    char copy[16];
    // For any text, the copy must succeed and end inside the 16-byte buffer. The looked-up string
    // must be non-null and shorter than kResultSize; any breach aborts.
    if (!localizer.CopyLocalizedString(text.c_str(), copy, sizeof(copy)) || strlen(copy) >= sizeof(copy)
        || strlen(localized) >= MStringLocalizer::kResultSize)
        abort();
    return 0;
}
