// Runs the data generator once per test program and hands its "Kestrova Data" folder to the tests that need the
// generated fonts and fixed content.
#pragma once

#include <filesystem>
#include <string>

namespace generateddata {

// The folder written by `kestrova-data` with all its steps (built on first use, removed at exit); empty when the
// generator could not run, after a failed expectation.
const std::filesystem::path& FullContent();
// A folder holding only the fonts, for the text tests.
const std::filesystem::path& FontsOnly();
// A folder holding only the generated scenarios (in its "Scenarios").
const std::filesystem::path& ScenariosOnly();
// A folder holding only the splash picture.
const std::filesystem::path& SplashOnly();
// A folder holding only the scenarios (in its "Scenarios").
const std::filesystem::path& ScenariosOnly();
// Runs a program and collects its standard output; the exit status through `status`.
std::string RunCommand(const std::string& command, int* status);

} // namespace generateddata
