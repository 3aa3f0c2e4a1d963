// Looks up the user-visible texts by their English key in the game's own localized string table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

// The table starts empty, so every key stands for itself; Initialize() adds the entries of the optional file
// "Strings.txt" in the data folder. Each line of that file is a key, one tab and the text (Mac Roman bytes;
// "\t", "\n" and "\\" escapes; lines starting with "#" and blank lines are skipped). Texts are used as printf
// formats by some callers, so an entry whose conversions differ from its key's is refused and the key is used.
// Every look-up reuses one result buffer. Main thread only.
class MStringLocalizer {
public:
    static constexpr uint32_t kResultSize = 10240;
    static constexpr const char* kStringTableName = "Strings.txt";

    MStringLocalizer();
    // A test's own localizer hands the static pointer back to the global one.
    ~MStringLocalizer();
    MStringLocalizer(const MStringLocalizer&) = delete;
    MStringLocalizer& operator=(const MStringLocalizer&) = delete;

    // Sets initialised and reads the data folder's table when there is one; a missing or bad file leaves the
    // table as it is. Always true.
    bool Initialize();
    // The localized text for key, or the key itself; "<no string given>" for a null key. The buffer is
    // overwritten by the next look-up.
    const char* GetLocalizedString(const char* key);
    // Copies at most size - 1 characters and a terminator; false when key or destination is null or size is 0.
    bool CopyLocalizedString(const char* key, char* destination, uint32_t size);

    // Adds the entries of a table file; false when it cannot be read. Entries already held are replaced.
    bool LoadStringTable(const std::filesystem::path& file);
    // Adds the entries of a table file's contents.
    void ParseStringTable(const char* bytes, uint32_t size);
    // Adds one entry; false (nothing added) when the text's printf conversions differ from the key's.
    bool AddLocalizedString(const char* key, const char* text);
    void ClearStringTable();
    [[nodiscard]] bool IsInitialized() const { return initialised != 0; }

    static MStringLocalizer* stringLocalizer;

private:
    uint8_t initialised = 0;
    char result[kResultSize] = {};
    std::unordered_map<std::string, std::string> table;
};

extern MStringLocalizer stringLocalizer;
