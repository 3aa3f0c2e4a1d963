// Runs the data generator once per test program for the tests that need the generated fonts and fixed content.
#include "GeneratedDataSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace generateddata {

namespace {

// Runs the generator on the folder with the given steps and returns the folder when it exits with
// status 0, else an empty path after a failed expectation; without a built generator it fails at
// once.
std::filesystem::path Generate(testsupport::TempFolder& folder, const std::string& steps)
{
#ifdef KESTROVA_DATA_TOOL
    int status = -1;
    // The folder path is single-quoted, and standard error is merged into the captured output so
    // that a failure prints the generator's messages.
    const std::string output =
        RunCommand(std::string(KESTROVA_DATA_TOOL) + " '" + folder.Path().string() + "' " + steps + " 2>&1", &status);
    EXPECT_EQ(status, 0) << output;
    return status == 0 ? folder.Path() : std::filesystem::path();
#else
    ADD_FAILURE() << "the data generator was not built";
    return {};
#endif
}

// The folder the tests' fixture generated once for every test program, when this one was built to use it.
std::filesystem::path FixtureFolder()
{
#ifdef KESTROVA_GENERATED_DATA
    // The built-in folder is used only if it holds a "Scenarios" directory; the error_code form
    // keeps a missing folder from throwing.
    const std::filesystem::path folder(KESTROVA_GENERATED_DATA);
    std::error_code error;
    if (std::filesystem::is_directory(folder / "Scenarios", error))
        return folder;
#endif
    return {};
}

} // namespace

std::string RunCommand(const std::string& command, int* status)
{
    // On a popen failure the status is -1 and the output empty; otherwise the status is pclose's
    // result, which is 0 only for a command that exited with 0.
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t count = 0;
    // Reads until fread returns 0, at end of output or on an error.
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    *status = pclose(pipe);
    return output;
}

const std::filesystem::path& FullContent()
{
    // Function-local statics: the first call runs the generator at most once per program, and the
    // temporary folder lives until exit. An empty step list runs every step.
    static testsupport::TempFolder folder;
    static const std::filesystem::path fixture = FixtureFolder();
    static const std::filesystem::path path = fixture.empty() ? Generate(folder, "") : fixture;
    return path;
}

const std::filesystem::path& FontsOnly()
{
    static testsupport::TempFolder folder;
    // Never uses the built-in folder; it always generates its own.
    static const std::filesystem::path path = Generate(folder, "WriteFonts");
    return path;
}

const std::filesystem::path& ScenariosOnly()
{
    static testsupport::TempFolder folder;
    static const std::filesystem::path fixture = FixtureFolder();
    static const std::filesystem::path path = fixture.empty() ? Generate(folder, "WriteScenarios") : fixture;
    return path;
}

const std::filesystem::path& SplashOnly()
{
    static testsupport::TempFolder folder;
    static const std::filesystem::path path = Generate(folder, "WriteSplashScreen");
    return path;
}

} // namespace generateddata
