// Helpers shared by the test programs: temporary folders, whole-file reads and writes, and the generated data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the object dies.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    // Names of every item directly in the folder, sorted, so a test sees leftover temporary files too.
    [[nodiscard]] std::vector<std::string> ItemNames() const;

private:
    std::filesystem::path path;
};

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file);
bool WriteWholeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
std::string ReadTextFile(const std::filesystem::path& file);

// The whole "Kestrova Data" folder as the data generator writes it, shared by every test of a run and read only: a
// test that changes data works on a copy of the files it changes. Under ctest it is the folder the fixture
// `generated_data` wrote once for the run ($KESTROVA_TEST_DATA, set for the programs declared with GENERATED_DATA);
// a test program started by hand writes one of its own on first use, removed at exit. Empty, after a failed
// expectation, when there is none.
const std::filesystem::path& GeneratedData();
// Runs a shell command and collects its standard output; the exit status (as from pclose) through `status`.
std::string RunCommand(const std::string& command, int* status);
// Runs the data generator into `folder` with only the named steps (space-separated; all of them when empty), for a
// test that needs a data folder of its own; false, after a failed expectation, when it fails.
bool GenerateData(const std::filesystem::path& folder, const std::string& steps);

} // namespace testsupport
