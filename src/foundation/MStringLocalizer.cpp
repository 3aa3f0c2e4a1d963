// Looks up the user-visible texts by their English key in the game's own localized string table.
#include "foundation/MStringLocalizer.h"

#include "foundation/Logger.h"
#include "foundation/MPath.h"

#include <cstdio>
#include <cstring>
#include <vector>

// The global localizer that the static pointer names until another localizer is constructed.
MStringLocalizer stringLocalizer;
MStringLocalizer* MStringLocalizer::stringLocalizer = &::stringLocalizer;

namespace {

// A table file larger than this is not ours.
constexpr long kMaximumTableSize = 4 * 1024 * 1024;

// The printf conversions of a text, each from its "%" to its conversion letter; "%%" is none.
std::vector<std::string> Conversions(const std::string& text)
{
    std::vector<std::string> found;
    // For "%d of %5.2f%%" the result is "%d" and "%5.2f"; the "%%" is skipped as a pair.
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%')
            continue;
        if (index + 1 < text.size() && text[index + 1] == '%') {
            ++index;
            continue;
        }
        size_t end = index + 1;
        // Flags, widths, precisions and length modifiers stay part of the conversion, so "%ld" and
        // "%d" count as different.
        while (end < text.size() && strchr("diouxXeEfFgGaAcspnm", text[end]) == nullptr)
            ++end;
        found.push_back(text.substr(index, end - index + 1));
        // The scan resumes after the conversion letter, so its characters are never taken as a new
        // "%".
        index = end;
    }
    return found;
}

std::string Unescape(const char* begin, const char* end)
{
    std::string text;
    for (const char* character = begin; character < end; ++character) {
        if (*character == '\\' && character + 1 < end) {
            ++character;
            // Any other escaped character stands for itself, so "\\" yields one backslash; a
            // backslash as the last character is kept as it is.
            text.push_back(*character == 't' ? '\t' : *character == 'n' ? '\n' : *character);
        } else {
            text.push_back(*character);
        }
    }
    return text;
}

} // namespace

// The newest localizer becomes the one the static pointer names.
MStringLocalizer::MStringLocalizer() { stringLocalizer = this; }

MStringLocalizer::~MStringLocalizer()
{
    // The pointer is restored only when this localizer is still the current one.
    if (stringLocalizer == this)
        stringLocalizer = &::stringLocalizer;
}

bool MStringLocalizer::Initialize()
{
    LOG_FUNCTION();
    // The flag is set before the file is read, so a missing or unreadable table is not looked for
    // again on every look-up.
    initialised = 1;
    MPath data;
    std::filesystem::path file;
    if (data.InitializePathToDataDirectory() && data.FileExists(kStringTableName)
        && data.GetFilePath(kStringTableName, &file)) {
        if (!LoadStringTable(file))
            LOG_MESSAGE("The localized string table could not be read.");
    }
    LOG_RETURN(true);
}

const char* MStringLocalizer::GetLocalizedString(const char* key)
{
    if (initialised == 0)
        Initialize();
    // A null key yields this placeholder.
    const char* text = "<no string given>";
    if (key != nullptr) {
        const auto entry = table.find(key);
        text = entry != table.end() ? entry->second.c_str() : key;
    }
    // Texts are cut to kResultSize - 1 (10239) characters so the terminator always fits.
    const size_t length = strnlen(text, kResultSize - 1);
    memcpy(result, text, length);
    result[length] = 0;
    return result;
}

bool MStringLocalizer::CopyLocalizedString(const char* key, char* destination, uint32_t size)
{
    if (key == nullptr || destination == nullptr || size == 0)
        return false;
    const char* text = GetLocalizedString(key);
    // With a size of 1 only the terminator is written.
    const size_t length = strnlen(text, size - 1);
    memcpy(destination, text, length);
    destination[length] = 0;
    return true;
}

bool MStringLocalizer::AddLocalizedString(const char* key, const char* text)
{
    if (key == nullptr || text == nullptr || key[0] == 0)
        return false;
    // Both sides are cut to the length a look-up can return before their conversions are compared.
    const std::string keyText(key, strnlen(key, kResultSize - 1));
    const std::string localized(text, strnlen(text, kResultSize - 1));
    // Callers hand some texts to printf: a translation must ask for the same arguments as its key.
    if (Conversions(keyText) != Conversions(localized)) {
        LOG_TEXT("The localized text for \"%s\" does not match its key's conversions.", keyText.c_str());
        return false;
    }
    // A later entry for the same key replaces the earlier one.
    table[keyText] = localized;
    return true;
}

bool MStringLocalizer::LoadStringTable(const std::filesystem::path& file)
{
    LOG_FUNCTION();
    FILE* stream = fopen(file.c_str(), "rb");
    if (stream == nullptr)
        return LOG_FAILURE(false);
    std::vector<char> bytes;
    bool readable = fseek(stream, 0, SEEK_END) == 0;
    const long size = readable ? ftell(stream) : -1;
    // The size comes from seeking to the end; a failed seek, a negative size or more than
    // kMaximumTableSize bytes refuses the file.
    readable = readable && size >= 0 && size <= kMaximumTableSize && fseek(stream, 0, SEEK_SET) == 0;
    if (readable) {
        bytes.resize(static_cast<size_t>(size));
        // A short read refuses the whole file.
        readable = fread(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    }
    fclose(stream);
    if (!readable)
        return LOG_FAILURE(false);

    // The size is at most 4 MiB, so it fits in 32 bits.
    ParseStringTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
    LOG_RETURN(true);
}

void MStringLocalizer::ParseStringTable(const char* bytes, uint32_t size)
{
    if (bytes == nullptr)
        return;
    const char* line = bytes;
    const char* end = bytes + size;
    while (line < end) {
        const char* lineEnd = static_cast<const char*>(memchr(line, '\n', static_cast<size_t>(end - line)));
        if (lineEnd == nullptr)
            lineEnd = end;
        const char* textEnd = lineEnd;
        // A carriage return before the line feed is dropped, so files with CRLF line ends parse
        // the same way.
        if (textEnd > line && textEnd[-1] == '\r')
            --textEnd;
        // Only the first tab separates key from text; any later tabs stay in the text.
        const char* tab = static_cast<const char*>(memchr(line, '\t', static_cast<size_t>(textEnd - line)));
        // Empty lines, comment lines, lines without a tab and lines starting with a tab (an empty
        // key) are skipped.
        if (line < textEnd && line[0] != '#' && tab != nullptr && tab > line) {
            const std::string key = Unescape(line, tab);
            const std::string text = Unescape(tab + 1, textEnd);
            // Texts with a zero byte inside are not texts.
            if (key.find('\0') == std::string::npos && text.find('\0') == std::string::npos)
                AddLocalizedString(key.c_str(), text.c_str());
        }
        line = lineEnd + 1;
    }
}

void MStringLocalizer::ClearStringTable() { table.clear(); }
