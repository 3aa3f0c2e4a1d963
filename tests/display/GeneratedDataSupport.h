// Runs the data generator once per test program and hands its "Kestrova Data" folder to the tests that need the
// generated fonts and fixed content.
#pragma once

#include <filesystem>
#include <string>

namespace generateddata {

// The folder written by `kestrova-data` with all its steps: the test fixture's when the program was built with one
// (KESTROVA_GENERATED_DATA) and it exists, else built on first use and removed at exit; empty when the generator
// could not run, after a failed expectation.
const std::filesystem::path& FullContent();
// A folder holding only the fonts, for the text tests.
const std::filesystem::path& FontsOnly();
// A folder holding the generated scenarios (in its "Scenarios"): the fixture's full folder where there is one.
const std::filesystem::path& ScenariosOnly();
// A folder holding only the splash picture.
const std::filesystem::path& SplashOnly();
// Runs a program and collects its standard output; the exit status through `status`.
std::string RunCommand(const std::string& command, int* status);

} // namespace generateddata
