// Helpers shared by the test programs: temporary folders, whole-file reads and writes, and the generated data.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace testsupport {

TempFolder::TempFolder()
{
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so after success the
    // pattern holds the name of the folder it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-test-XXXXXX").string();
    // On failure the path stays empty; the destructor checks for that before it removes anything,
    // and a test sees an empty Path().
    if (mkdtemp(pattern.data()) != nullptr)
        path = pattern;
}

TempFolder::~TempFolder()
{
    // Each filesystem call reports through this error code and does not throw, so the destructor
    // never throws; a folder that cannot be removed is left where it is.
    std::error_code error;
    if (!path.empty()) {
        // Tests make folders read-only to provoke write failures; give the owner access back before removing.
        for (auto& entry : std::filesystem::recursive_directory_iterator(path, error))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path, error);
    }
}

std::vector<std::string> TempFolder::ItemNames() const
{
    std::vector<std::string> names;
    // Only the folder's direct entries are listed; this overload throws when the folder cannot be
    // read.
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // directory_iterator yields entries in no fixed order, so the names are sorted to let a test
    // compare them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    // A missing or unreadable file fails the stream, and the two iterators then meet at once, so
    // the result is an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers a file that could not be opened as well as a failed write; either
    // one returns false.
    return static_cast<bool>(stream);
}

std::string ReadTextFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    // popen runs the command through the shell and reads only its standard output; GenerateData
    // adds 2>&1 so that error messages are captured too.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t count = 0;
    // Reading stops when fread returns 0, at the end of the output or on a read error; append
    // takes the count, so the buffer needs no terminator.
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    *status = pclose(pipe);
    return output;
}

bool GenerateData(const std::filesystem::path& folder, const std::string& steps)
{
    // The tool path and the folder are wrapped in single quotes so a folder name with spaces stays
    // one shell word; steps stays unquoted so that each step name becomes a separate argument.
    const std::string command = "'" KESTROVA_DATA_TOOL "' '" + folder.string() + "' " + steps + " 2>&1";
    int status = -1;
    const std::string output = RunCommand(command, &status);
    // A non-zero status fails the current test without stopping it, and the message carries the
    // command and everything it printed.
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return status == 0;
}

const std::filesystem::path& GeneratedData()
{
    // Because it is static, a folder generated here lives until the program exits and is removed
    // then; the empty temporary folder is created even when the shared folder is used.
    static const TempFolder own;
    // The lambda runs once, on the first call. Later calls return the same path, and that includes
    // an empty path after a failure, which is never retried.
    static const std::filesystem::path folder = [] {
        // Under ctest the variable is set for every test program: to the fixture's folder for those declared with
        // GENERATED_DATA, empty for the others, which must not write a folder of their own in every test.
        const char* shared = std::getenv("KESTROVA_TEST_DATA");
        if (shared != nullptr && shared[0] == 0) {
            ADD_FAILURE() << "this test program reads the generated data: declare it with GENERATED_DATA";
            return std::filesystem::path();
        }
        if (shared != nullptr) {
            std::error_code error;
            // The Scenarios subfolder counts as proof that the fixture wrote the data.
            if (std::filesystem::is_directory(std::filesystem::path(shared) / "Scenarios", error))
                return std::filesystem::path(shared);
            ADD_FAILURE() << "no generated data in " << shared << ": the fixture generated_data did not write it";
            return std::filesystem::path();
        }
        const std::filesystem::path data = own.Path() / "Kestrova Data";
        // An empty path tells the caller that generation failed.
        return GenerateData(data, "") ? data : std::filesystem::path();
    }();
    return folder;
}

} // namespace testsupport
