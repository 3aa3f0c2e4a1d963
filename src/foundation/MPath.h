// A folder location (application, data, preferences folders) with listing, existence, rename and delete.
#pragma once

#include "foundation/MList.h"
#include "foundation/MString.h"

#include <cstdint>
#include <filesystem>

// Holds one absolute folder path and the names of its last listing. Every name handed to an operation must be a
// plain name inside the current folder (IsPlainFileName): not empty, no "/", not "." or "..". Names are the
// file system's bytes, used as single-byte text. Roots: the application folder is the executable's folder; the
// data folder is "Kestrova Data" beside it, or $KESTROVA_DATA; the preferences folder is
// $XDG_CONFIG_HOME/kestrova (default ~/.config/kestrova), created when missing. Main thread only.
class MPath {
public:
    static constexpr const char* kDataFolderName = "Kestrova Data";
    static constexpr const char* kPreferencesFolderName = "kestrova";

    MPath() = default;
    // The copy has the same folder and an empty listing.
    MPath(const MPath& other);
    MPath& operator=(const MPath& other);
    ~MPath();

    // Each initialising operation first clears initialised. A subfolder of "Kestrova Data" gives the data
    // folder, which $KESTROVA_DATA may place elsewhere.
    [[nodiscard]] bool InitializePathToApplicationDirectory(const char* subfolder);
    [[nodiscard]] bool InitializePathToDataDirectory();
    // There is no application bundle: its resources folder is the application folder.
    [[nodiscard]] bool InitializePathToResourcesDirectory();
    [[nodiscard]] bool InitializePathToPreferencesDirectory();
    // The folder that holds the given file or folder.
    [[nodiscard]] bool InitializePathFromFSRef(const std::filesystem::path* file);
    // The given folder itself; it must exist.
    [[nodiscard]] bool InitializePathFromDirectoryFSRef(const std::filesystem::path* folder);
    [[nodiscard]] bool InitializePath();

    // The named folder inside the current one becomes current; it must exist. A failed move changes nothing.
    [[nodiscard]] bool MoveDownOneDirectory(const char* name);
    [[nodiscard]] bool MoveUpOneDirectory();
    // True when a file or folder of that name exists in the current folder.
    [[nodiscard]] bool FileExists(const char* name) const;
    // Lists the current folder sorted by name (byte-wise) and stores the number of names listed in *count.
    [[nodiscard]] bool CreateDirectoryList(uint32_t* count);
    // Points *name at the index-th listed name (owned by the listing until the next listing or destruction).
    [[nodiscard]] bool GetDirectoryEntry(uint32_t index, MString** name, bool* isDirectory);
    // The full path of the named item of the current folder; the item must exist.
    [[nodiscard]] bool GetFileFSSpec(const char* name, std::filesystem::path* location) const;
    [[nodiscard]] uint32_t NumberContainedFiles() const;
    [[nodiscard]] uint32_t NumberContainedDirectories() const;

    // Gives an existing item a new name; fails when an item of the new name already exists.
    [[nodiscard]] bool RenameFile(const char* from, const char* to);
    // Renames from over to, replacing an existing file in one step (the last step of writing a file safely).
    [[nodiscard]] bool ReplaceFile(const char* from, const char* to);
    // Deletes a file or an empty folder.
    [[nodiscard]] bool DeleteFile(const char* name);
    // Moves the item into the user's trash ($XDG_DATA_HOME/Trash, default ~/.local/share/Trash) with its
    // trash information file; deletes it outright when the trash already holds an item of that name.
    [[nodiscard]] bool MoveFileToTrash(const char* name);

    // True for a name that stays inside its folder: not null, not empty, no "/", not "." or "..".
    [[nodiscard]] static bool IsPlainFileName(const char* name);
    // The current folder joined with a plain name; false for an uninitialised path or a name that is not plain.
    [[nodiscard]] bool GetFilePath(const char* name, std::filesystem::path* path) const;
    [[nodiscard]] bool IsInitialized() const { return initialised != 0; }
    [[nodiscard]] const std::filesystem::path& GetFolder() const { return folder; }
    [[nodiscard]] uint32_t ListedCount() const { return listing.Count(); }

    // Tests and tools place the application folder elsewhere; an empty path returns to the executable's folder.
    static void SetApplicationDirectoryLocation(const std::filesystem::path& location);

private:
    enum class ItemState { kRefused, kMissing, kPresent };

    [[nodiscard]] bool SetFolderToApplication();
    // The checks and messages shared by the operations on one named item.
    [[nodiscard]] ItemState ExamineItem(const char* name, const char* nullMessage) const;
    // Renames item `from` to `to` in this folder, over an item of that name only when `replace`; logged.
    [[nodiscard]] bool RenameItem(const char* from, const char* to, bool replace);
    void LogCurrentDirectory(const char* format) const;

    uint8_t initialised = 0;
    std::filesystem::path folder;
    MList<MString> listing;
};
