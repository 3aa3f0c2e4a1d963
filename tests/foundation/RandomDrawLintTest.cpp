// The lint that forbids two random draws in one statement: what it catches, what it lets pass, and the source tree.
#include "RandomDrawLint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef KESTROVA_SOURCE_ROOT
#error "KESTROVA_SOURCE_ROOT must name the source tree"
#endif

namespace {

TEST(RandomDrawLint, CatchesTwoDrawsInOneStatement)
{
    const struct {
        const char* name;
        const char* source;
        std::vector<int32_t> lines;
    } cases[] = {
        {"two in one sum", "x = RandomNumber::Fraction() + RandomNumber::Fraction();", {1}},
        {"nested in a range", "x = RandomNumber::Range(0.0, RandomNumber::Angle());", {1}},
        {"arguments of one call", "Start(RandomNumber::IntegerBelow(3),\n      RandomNumber::CoinFlip());", {1}},
        {"spread over lines", "double a =\n  RandomNumber::Fraction() *\n  RandomNumber :: Crank ();", {2}},
        {"one per statement", "a = RandomNumber::Fraction();\nb = RandomNumber::Fraction();", {}},
        {"return of two", "double F() { return RandomNumber::CentredRange(2.0) * RandomNumber::Fraction(); }", {1}},
        {"a condition and its body", "if (RandomNumber::CoinFlip()) x = RandomNumber::Fraction();", {}},
        {"two in one condition", "while (RandomNumber::CoinFlip() && RandomNumber::CoinFlip()) {}", {1}},
        {"for header parts", "for (i = RandomNumber::Crank(); i < RandomNumber::Crank(); ++i) {}", {}},
        {"ternary", "x = RandomNumber::CoinFlip() ? RandomNumber::Fraction() : 0.0;", {1}},
        {"in a comment", "// RandomNumber::Fraction() + RandomNumber::Fraction();\nx = 1;", {}},
        {"in a block comment", "/* RandomNumber::Fraction(); RandomNumber::Fraction()\n */ x = RandomNumber::Fraction();",
            {}},
        {"in a string", "Log(\"RandomNumber::Fraction()\", RandomNumber::Fraction());", {}},
        {"in a raw string", "Log(R\"x(RandomNumber::Fraction())x\", RandomNumber::Fraction());", {}},
        {"after a digit separator", "n = 1'000; x = RandomNumber::Fraction() + RandomNumber::Fraction();", {1}},
        {"the forms of a held state", "x = RandomNumber::FractionOf(s) + RandomNumber::CoinOf(s);", {}},
        {"the state itself", "RandomNumber::currentSeed = RandomNumber::currentSeed * 3;", {}},
        {"another class's Range", "x = Other::Range(1, 2) + RandomNumber::Range(1, 2);", {}},
        {"lambdas", "auto f = [] { return RandomNumber::Angle(); }; auto g = [] { return RandomNumber::Angle(); };", {}},
        {"third line", "a();\nb();\nc = RandomNumber::Fraction() - RandomNumber::Fraction();", {3}},
    };
    // Whole vectors are compared, and the case name labels any failure.
    for (const auto& test : cases)
        EXPECT_EQ(RandomDrawLint::FindDoubleDraws(test.source), test.lines) << test.name;
}

TEST(RandomDrawLint, BlankingKeepsLinesAndRemovesLiterals)
{
    // "#define X \" is 11 characters and its continuation "  y" is 3. The literals 'c' and "d\"e",
    // with the space between them and the space after, make another 11, so only "a" and "f"
    // survive.
    const std::string blanked = RandomDrawLint::Blank("a // b\n#define X \\\n  y\n'c' \"d\\\"e\" f");
    EXPECT_EQ(blanked, "a     \n" + std::string(11, ' ') + "\n   \n" + std::string(11, ' ') + "f");
}

TEST(RandomDrawLint, SourceTreeHasNoTwoDrawsInOneStatement)
{
    // KESTROVA_SOURCE_ROOT must be defined when compiling. The assertion stops a wrong root from
    // passing with no files to read.
    const std::filesystem::path root(KESTROVA_SOURCE_ROOT);
    ASSERT_TRUE(std::filesystem::exists(root / "src" / "foundation" / "RandomNumber.h")) << root;
    // A folder that does not exist gives no findings, since its iterator error ends the walk.
    for (const char* folder : {"src", "tools"}) {
        // Each finding fails the test at file:line, and the test goes on to report the rest.
        for (const auto& finding : RandomDrawLint::CheckTree(root / folder))
            ADD_FAILURE() << finding.file.string() << ":" << finding.line
                          << ": two random draws in one statement; draw into named values first";
    }
}

} // namespace
