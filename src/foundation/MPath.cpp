// A folder location (application, data, preferences folders) with listing, existence, rename and delete.
#include "foundation/MPath.h"

#include "foundation/Logger.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared by every MPath. When set, it takes the place of /proc/self/exe in SetFolderToApplication.
fs::path applicationLocation;

// Absolute, without "." and ".." steps and without a trailing separator.
fs::path NormalFolder(const fs::path& path)
{
    std::error_code error;
    // If the absolute form cannot be made, for instance when the current folder is gone, the path
    // is used as given.
    fs::path absolute = fs::absolute(path, error);
    if (error)
        absolute = path;
    // lexically_normal does not resolve links, so "/data/x/../y/" becomes "/data/y/", and the step
    // below turns it into "/data/y". The root "/" is kept, because it has no relative part.
    absolute = absolute.lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path())
        absolute = absolute.parent_path();
    return absolute;
}

// An environment folder counts only when it is absolute, as the XDG base directory rules say.
fs::path AbsoluteEnvironmentFolder(const char* variable)
{
    const char* value = getenv(variable);
    // A relative value is ignored. For example, XDG_CONFIG_HOME set to "cfg" gives an empty path,
    // and the caller falls back to the home folder.
    if (value == nullptr || value[0] != '/')
        return {};
    return fs::path(value);
}

fs::path HomeFolder()
{
    // HOME is used first and the password database second. An empty path comes back when neither
    // gives an absolute folder.
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return fs::path(home);
    const struct passwd* user = getpwuid(getuid());
    if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/')
        return fs::path(user->pw_dir);
    return {};
}

// Creates each missing folder of the path for the user alone; answers 0 or the errno of the failure.
int CreateUserFolders(const fs::path& path)
{
    fs::path partial;
    // Builds the path one component at a time from the root; folders that already exist give
    // EEXIST, are passed over and keep their own permissions. New folders get 0700, narrowed by
    // the umask.
    for (const fs::path& part : path) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno;
    // A last component that already exists as a file passes the mkdir loop, so this final stat
    // answers ENOTDIR for it.
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

bool ItemIsPresent(const fs::path& path)
{
    struct stat status {};
    // lstat does not follow links, so a dangling symbolic link still counts as present.
    return lstat(path.c_str(), &status) == 0;
}

bool IsFolder(const fs::path& path)
{
    struct stat status {};
    // stat follows links, so a link to a folder counts as a folder.
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Renames without replacing an existing item; answers 0 or an errno.
int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    // RENAME_NOREPLACE makes the kernel refuse with EEXIST when the destination exists, in one
    // step.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: test first.
    if (ItemIsPresent(to))
        return EEXIST;
    // In this fallback the presence test and the rename are separate calls.
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string PercentEncoded(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    // Letters, digits, "-._~" and "/" pass through; every other byte becomes "%" and two uppercase
    // hexadecimal digits, so a space becomes "%20". Multi-byte characters are encoded byte by
    // byte.
    for (const char character : path) {
        const unsigned char byte = static_cast<unsigned char>(character);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || strchr("-._~/", byte) != nullptr) {
            encoded.push_back(character);
        } else {
            encoded.push_back('%');
            // High four bits first, then low four bits.
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 15]);
        }
    }
    return encoded;
}

} // namespace

void MPath::SetApplicationDirectoryLocation(const fs::path& location) { applicationLocation = location; }

bool MPath::IsPlainFileName(const char* name)
{
    // Refuses null, empty, "." and ".." and any name holding "/". Leading dots are allowed, as in
    // ".hidden".
    if (name == nullptr || name[0] == 0)
        return false;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    return strchr(name, '/') == nullptr;
}

// The listing is not copied, so a copy starts with an empty listing.
MPath::MPath(const MPath& other)
    : initialised(other.initialised)
    , folder(other.folder)
{
}

MPath& MPath::operator=(const MPath& other)
{
    if (&other != this) {
        initialised = other.initialised;
        folder = other.folder;
    }
    return *this;
}

MPath::~MPath()
{
    initialised = 0;
    listing.ClearList();
}

void MPath::LogCurrentDirectory(const char* format) const { LOG_TEXT(format, folder.c_str()); }

// The folder here is set to the executable's own path, not its folder; callers reach the folder
// through MoveUpOneDirectory or parent_path. With applicationLocation set, the executable is
// assumed to be "kestrova" in that folder, and its presence is not checked.
bool MPath::SetFolderToApplication()
{
    // The executable stands where the old system had its application bundle: its folder is the application's.
    fs::path executable;
    if (!applicationLocation.empty()) {
        executable = NormalFolder(applicationLocation) / "kestrova";
    } else {
        std::error_code error;
        executable = fs::read_symlink("/proc/self/exe", error);
        if (error)
            executable.clear();
    }
    if (executable.empty() || !executable.has_parent_path())
        return false;
    folder = NormalFolder(executable);
    initialised = 1;
    return true;
}

bool MPath::InitializePathToApplicationDirectory(const char* subfolder)
{
    LOG_FUNCTION();
    // initialised is cleared first, so an early failure leaves the object unusable by the checks
    // in the other methods.
    initialised = 0;
    if (!SetFolderToApplication()) {
        LOG_MESSAGE("Main bundle could not be obtained.");
        return LOG_FAILURE(false);
    }
    // Turns the executable path into the folder that holds it.
    if (!MoveUpOneDirectory()) {
        LOG_MESSAGE("Could not move up into the spplication's directory.");
        return LOG_FAILURE(false);
    }
    if (subfolder != nullptr) {
        // KESTROVA_DATA is used only when the data folder is requested and the variable is
        // non-empty. A relative value is resolved against the current folder by NormalFolder.
        const char* dataSetting = getenv("KESTROVA_DATA");
        const fs::path dataLocation = strcmp(subfolder, kDataFolderName) == 0 && dataSetting != nullptr
                && dataSetting[0] != 0
            ? fs::path(dataSetting)
            : fs::path();
        if (!dataLocation.empty()) {
            if (!IsFolder(dataLocation)) {
                LOG_TEXT("Could not move down into the \"%s\" directory.", dataLocation.c_str());
                return LOG_FAILURE(false);
            }
            folder = NormalFolder(dataLocation);
        } else if (!MoveDownOneDirectory(subfolder)) {
            LOG_TEXT("Could not move down into the \"%s\" directory.", subfolder);
            return LOG_FAILURE(false);
        }
    }
    LogCurrentDirectory("Application directory URL ........ \"%s\"");
    LOG_RETURN(true);
}

bool MPath::InitializePathToDataDirectory() { return InitializePathToApplicationDirectory(kDataFolderName); }

bool MPath::InitializePathToResourcesDirectory()
{
    LOG_FUNCTION();
    initialised = 0;
    if (!SetFolderToApplication()) {
        LOG_MESSAGE("Main bundle could not be obtained.");
        return LOG_FAILURE(false);
    }
    // The resources folder is the application folder itself, with no subfolder.
    if (!MoveUpOneDirectory())
        return LOG_FAILURE(false);
    LogCurrentDirectory("Resource directory URL ........ \"%s\"");
    LOG_RETURN(true);
}

bool MPath::InitializePath()
{
    LOG_FUNCTION();
    initialised = 0;
    if (!SetFolderToApplication()) {
        LOG_MESSAGE("Main bundle could not be obtained.");
        return LOG_FAILURE(false);
    }
    LogCurrentDirectory("Main bundle URL ........ \"%s\"");
    // parent_path of the executable path gives the same folder as MoveUpOneDirectory, without its
    // checks.
    folder = folder.parent_path();
    LogCurrentDirectory("Parent directory URL ... \"%s\"");
    LOG_RETURN(true);
}

bool MPath::InitializePathToPreferencesDirectory()
{
    LOG_FUNCTION();
    initialised = 0;
    // With HOME at /home/u and no absolute XDG_CONFIG_HOME, this becomes /home/u/.config followed
    // by kPreferencesFolderName, created where missing.
    fs::path base = AbsoluteEnvironmentFolder("XDG_CONFIG_HOME");
    if (base.empty()) {
        const fs::path home = HomeFolder();
        if (!home.empty())
            base = home / ".config";
    }
    if (base.empty()) {
        LOG_VALUE("Got error %d trying to find preferences folder.", ENOENT);
        return LOG_FAILURE(false);
    }
    const fs::path preferences = NormalFolder(base / kPreferencesFolderName);
    const int error = CreateUserFolders(preferences);
    if (error != 0) {
        LOG_VALUE("Got error %d trying to find preferences folder.", error);
        return LOG_FAILURE(false);
    }
    // The created folder is checked once more and stored in normal form.
    if (!InitializePathFromDirectoryFSRef(&preferences)) {
        LOG_MESSAGE("Could not initialize path to the preferences directory.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool MPath::InitializePathFromFSRef(const fs::path* file)
{
    LOG_FUNCTION();
    initialised = 0;
    if (file == nullptr) {
        LOG_MESSAGE("The file reference pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // The item itself is tested with lstat, so a dangling link is accepted; its parent becomes the
    // folder.
    const fs::path item = NormalFolder(*file);
    if (!ItemIsPresent(item) || !item.has_parent_path()) {
        LOG_VALUE("Got error %d trying to obtain the parent FSRef.", ENOENT);
        return LOG_FAILURE(false);
    }
    folder = item.parent_path();
    initialised = 1;
    LOG_RETURN(true);
}

bool MPath::InitializePathFromDirectoryFSRef(const fs::path* directory)
{
    LOG_FUNCTION();
    initialised = 0;
    if (directory == nullptr) {
        LOG_MESSAGE("The directory reference pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // Links to folders are accepted; the stored path is normalised but its links are not resolved.
    if (!IsFolder(*directory)) {
        LOG_MESSAGE("Could not convert parent FSRef into a URL.");
        return LOG_FAILURE(false);
    }
    folder = NormalFolder(*directory);
    initialised = 1;
    LOG_RETURN(true);
}

bool MPath::MoveDownOneDirectory(const char* name)
{
    LOG_FUNCTION();
    if (initialised == 0) {
        LOG_MESSAGE("Object has not yet been initialized.");
        return LOG_FAILURE(false);
    }
    if (name == nullptr) {
        LOG_MESSAGE("Subdirectory given is NULL.");
        return LOG_FAILURE(false);
    }
    if (!IsPlainFileName(name)) {
        LOG_TEXT("The new directory URL could not be created for the subdirectory: \"%s\".", name);
        return LOG_FAILURE(false);
    }
    // The name is plain, so joining it cannot leave the folder or need normalising.
    const fs::path child = folder / name;
    if (!IsFolder(child)) {
        LOG_TEXT("The subdirectory \"%s\" does not exist.", name);
        return LOG_FAILURE(false);
    }
    folder = child;
    LogCurrentDirectory("Current directory URL ... \"%s\"");
    LOG_RETURN(true);
}

bool MPath::MoveUpOneDirectory()
{
    LOG_FUNCTION();
    if (initialised == 0) {
        LOG_MESSAGE("Object has not yet been initialized.");
        return LOG_FAILURE(false);
    }
    // At the root, parent_path of "/" is "/" again, so moving up there keeps the folder.
    folder = folder.parent_path();
    LogCurrentDirectory("Current directory URL ... \"%s\"");
    LOG_RETURN(true);
}

// Three outcomes: refused when uninitialised, null or not plain; missing; and present. FileExists
// answers false quietly for a missing item, while the others treat it as failure.
MPath::ItemState MPath::ExamineItem(const char* name, const char* nullMessage) const
{
    if (initialised == 0) {
        LOG_MESSAGE("Object has not yet been initialized.");
        return ItemState::kRefused;
    }
    if (name == nullptr) {
        LOG_MESSAGE(nullMessage);
        return ItemState::kRefused;
    }
    if (!IsPlainFileName(name)) {
        LOG_TEXT("File name \"%s\" is not a plain name inside the directory.", name);
        return ItemState::kRefused;
    }
    if (!ItemIsPresent(folder / name)) {
        LOG_TEXT("File \"%s\" does not exist in the directory.", name);
        return ItemState::kMissing;
    }
    LOG_TEXT("The file \"%s\" exists in the directory.", name);
    return ItemState::kPresent;
}

bool MPath::FileExists(const char* name) const
{
    LOG_FUNCTION();
    switch (ExamineItem(name, "File name pointer is NULL.")) {
    case ItemState::kRefused:
        return LOG_FAILURE(false);
    case ItemState::kMissing:
        LOG_RETURN(false);
    case ItemState::kPresent:
        break;
    }
    LOG_RETURN(true);
}

bool MPath::CreateDirectoryList(uint32_t* count)
{
    LOG_FUNCTION();
    if (initialised == 0) {
        LOG_MESSAGE("Object has not yet been initialized.");
        return LOG_FAILURE(false);
    }
    if (count == nullptr) {
        LOG_MESSAGE("The count pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!IsFolder(folder)) {
        *count = 0;
        LOG_MESSAGE("The current URL does not point to an existing directory.");
        return LOG_FAILURE(false);
    }
    std::vector<std::string> names;
    std::error_code error;
    // The iterator skips "." and ".." but includes hidden names. Any error partway discards the
    // names gathered so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    if (error) {
        *count = 0;
        LOG_VALUE("The error %d was obtained trying to get the directory items.", error.value());
        return LOG_FAILURE(false);
    }
    // Byte-wise order, so every run and every file system lists alike.
    std::sort(names.begin(), names.end());
    LOG_VALUE("Found that directory contains %d files.", names.size());
    // The old listing is cleared only after the new one has been read, so a failed listing keeps
    // the previous entries.
    listing.ClearList();
    for (const std::string& name : names) {
        const MString text(name.c_str());
        // Names that fail to convert or copy are skipped, so *count can be smaller than the number
        // found, and indexes refer only to the kept names.
        if (text.Error() || !listing.AddItem(&text))
            continue;
        LOG_TEXT("  File name is: \"%s\"", name.c_str());
    }
    *count = listing.Count();
    LOG_RETURN(true);
}

bool MPath::GetDirectoryEntry(uint32_t index, MString** name, bool* isDirectory)
{
    LOG_FUNCTION();
    if (name == nullptr) {
        LOG_MESSAGE("The entryName pointer is NULL.");
        return LOG_FAILURE(false);
    }
    // Indexes the last listing made by CreateDirectoryList; each lookup walks the list from its
    // head.
    MString* entry = listing.GetItem(index);
    if (entry == nullptr) {
        LOG_VALUE("Could not obtain entry %d in the directory listing.", index);
        return LOG_FAILURE(false);
    }
    *name = entry;
    LOG_TEXT("Successfully obtained directory entry \"%s\"", entry->Data());
    const fs::path item = folder / entry->Data();
    // The item may have gone since the listing was made; *name is already set even though false is
    // answered.
    if (!ItemIsPresent(item)) {
        LOG_MESSAGE("Directory entry catalog info could not be obtained.");
        return LOG_FAILURE(false);
    }
    // IsFolder follows links, so a link to a folder is reported as a folder.
    if (isDirectory != nullptr)
        *isDirectory = IsFolder(item);
    LOG_RETURN(true);
}

bool MPath::GetFileFSSpec(const char* name, fs::path* location) const
{
    LOG_FUNCTION();
    if (initialised == 0 || location == nullptr || !IsPlainFileName(name)) {
        LOG_MESSAGE("Directory entry name string reference could not be created.");
        return LOG_FAILURE(false);
    }
    // Unlike GetFilePath, the item must already exist (a dangling link counts).
    const fs::path item = folder / name;
    if (!ItemIsPresent(item)) {
        LOG_MESSAGE("Directory entry FSRef structure could not be created.");
        return LOG_FAILURE(false);
    }
    *location = item;
    LOG_RETURN(true);
}

uint32_t MPath::NumberContainedFiles() const
{
    if (initialised == 0)
        LOG_MESSAGE("Object has not yet been initialized.");
    return 0;
}

uint32_t MPath::NumberContainedDirectories() const
{
    if (initialised == 0)
        LOG_MESSAGE("Object has not yet been initialized.");
    return 0;
}

bool MPath::GetFilePath(const char* name, fs::path* path) const
{
    // Only the name is checked; the item need not exist.
    if (initialised == 0 || path == nullptr || !IsPlainFileName(name))
        return false;
    *path = folder / name;
    return true;
}

bool MPath::RenameItem(const char* from, const char* to, bool replace)
{
    if (to == nullptr) {
        LOG_MESSAGE("Destination file name pointer is NULL.");
        return false;
    }
    // The source must be a present, plain name.
    if (ExamineItem(from, "Source file name pointer is NULL.") != ItemState::kPresent)
        return false;
    bool renamed = false;
    // A destination that is not plain leaves renamed false. With replace, rename overwrites an
    // existing destination; without it, RenameNoReplace refuses one.
    if (IsPlainFileName(to)) {
        if (replace)
            renamed = rename((folder / from).c_str(), (folder / to).c_str()) == 0;
        else
            renamed = RenameNoReplace(folder / from, folder / to) == 0;
    }
    if (!renamed) {
        LOG_TEXT("Could not rename source file \"%s\".", from);
        LOG_TEXT("Trying to rename the file to \"%s\".", to);
        return false;
    }
    LOG_TEXT("Successfully renamed file \"%s\".", from);
    LOG_TEXT("New name of file is now \"%s\".", to);
    return true;
}

bool MPath::RenameFile(const char* from, const char* to)
{
    LOG_FUNCTION();
    if (!RenameItem(from, to, false))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool MPath::ReplaceFile(const char* from, const char* to)
{
    LOG_FUNCTION();
    if (!RenameItem(from, to, true))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool MPath::DeleteFile(const char* name)
{
    LOG_FUNCTION();
    if (ExamineItem(name, "File name pointer is NULL.") != ItemState::kPresent)
        return LOG_FAILURE(false);
    std::error_code error;
    // fs::remove deletes a file, link or empty folder, and answers false when nothing was removed.
    if (!fs::remove(folder / name, error) || error) {
        LOG_TEXT("Could not delete file \"%s\".", name);
        return LOG_FAILURE(false);
    }
    LOG_TEXT("Deleted file \"%s\" successfully.", name);
    LOG_RETURN(true);
}

bool MPath::MoveFileToTrash(const char* name)
{
    LOG_FUNCTION();
    if (ExamineItem(name, "File name pointer is NULL.") != ItemState::kPresent)
        return LOG_FAILURE(false);

    // The trash lies in the absolute XDG_DATA_HOME, or else in ~/.local/share, with "files" and
    // "info" subfolders created as needed.
    fs::path dataHome = AbsoluteEnvironmentFolder("XDG_DATA_HOME");
    if (dataHome.empty()) {
        const fs::path home = HomeFolder();
        if (!home.empty())
            dataHome = home / ".local" / "share";
    }
    const fs::path trash = dataHome / "Trash";
    if (dataHome.empty() || CreateUserFolders(trash / "files") != 0 || CreateUserFolders(trash / "info") != 0) {
        LOG_MESSAGE("The trash folder could not be located.");
        return LOG_FAILURE(false);
    }

    const fs::path item = folder / name;
    const fs::path trashed = trash / "files" / name;
    const fs::path information = trash / "info" / (std::string(name) + ".trashinfo");
    // The information file is made first and exclusively: it reserves the name in the trash.
    bool duplicate = ItemIsPresent(trashed);
    int descriptor = -1;
    if (!duplicate) {
        // O_EXCL with O_NOFOLLOW fails on any existing item of that name, link or not. EEXIST
        // leads to outright deletion; any other error gives up with the file untouched.
        descriptor = open(information.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno != EEXIST) {
            LOG_TEXT("The file \"%s\" could not be moved to the trash folder.", name);
            return LOG_FAILURE(false);
        }
        duplicate = descriptor < 0;
    }
    if (duplicate) {
        if (!DeleteFile(name)) {
            LOG_TEXT("The file \"%s\" could not be deleted outright.", name);
            return LOG_FAILURE(false);
        }
        LOG_RETURN(true);
    }

    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char date[32];
    // Local time in year-month-day, "T", then hour:minute:second form, with no zone.
    strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%S", &local);
    // Path records the absolute original location, percent-encoded, so the item can be put back
    // where it was.
    const std::string text = "[Trash Info]\nPath=" + PercentEncoded(item.string()) + "\nDeletionDate=" + date + "\n";
    const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(descriptor);
    // EIO stands for a short or failed write of the information file, so the move is never tried.
    const int error = written ? RenameNoReplace(item, trashed) : EIO;
    if (error != 0) {
        // The information file is removed on every failure, so it never describes an item that is
        // not in the trash.
        unlink(information.c_str());
        // EEXIST means the name in the trash was taken after the earlier test; the file is then
        // deleted outright, as for a duplicate.
        if (error == EEXIST) {
            if (!DeleteFile(name)) {
                LOG_TEXT("The file \"%s\" could not be deleted outright.", name);
                return LOG_FAILURE(false);
            }
            LOG_RETURN(true);
        }
        LOG_TEXT("The file \"%s\" could not be moved to the trash folder.", name);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}
