// A source check: no statement may hold two random draws, whose order C++ would leave unspecified.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads C++ text with comments, string and character literals and preprocessor lines blanked out, cuts it into
// statements at ';', '{' and '}' (the condition of an if, while, switch or for is a statement of its own, since it
// is evaluated before the body), and counts the calls of RandomNumber's draw operations in each. Draws are always
// written with their class name, so a call through anything else is not seen.
class RandomDrawLint {
public:
    struct Finding {
        std::filesystem::path file;
        int32_t line;
    };

    // The 1-based line of the first draw of every statement with two or more draws.
    static std::vector<int32_t> FindDoubleDraws(std::string_view source);
    // Every C++ source and header under the folder, recursively.
    static std::vector<Finding> CheckTree(const std::filesystem::path& folder);

    // Comments, literals and preprocessor lines turned into spaces, the line breaks kept.
    static std::string Blank(std::string_view source);
};
