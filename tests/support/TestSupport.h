// Helpers shared by the test programs: temporary folders and whole-file reads and writes.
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

} // namespace testsupport
