// The two-draws-in-one-statement check over C++ text and over a source tree.
#include "RandomDrawLint.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Letters, digits and '_' make up identifiers; the cast to unsigned char keeps std::isalnum
// defined for bytes above 127.
bool IsIdentifierCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The pattern is built once, on the first call, and then shared. The \b stops names such as
// MyRandomNumber from matching. Only the seven listed names count, and each must be followed by
// '(', so FractionOf, CoinOf or currentSeed never match. Spaces are allowed around '::' and before
// '('.
const std::regex& DrawCall()
{
    static const std::regex pattern(
        R"(\bRandomNumber\s*::\s*(Crank|Fraction|Range|CentredRange|Angle|IntegerBelow|CoinFlip)\s*\()");
    return pattern;
}

int32_t LineAt(std::string_view text, size_t offset)
{
    return 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n'));
}

// Counts the draws of one statement and records it when there are two or more.
void CheckStatement(const std::string& text, size_t begin, size_t end, std::vector<int32_t>& lines)
{
    // An empty or inverted range is no statement.
    if (end <= begin)
        return;
    // The regular expression is slow in sanitized builds: only statements naming the class twice can fail.
    const std::string_view statement(text.data() + begin, end - begin);
    // This quick check needs two occurrences of "RandomNumber" in the statement, so
    // "Other::Range(1, 2) + RandomNumber::Range(1, 2)" returns here without running the
    // expression.
    const size_t firstName = statement.find("RandomNumber");
    if (firstName == std::string_view::npos || statement.find("RandomNumber", firstName + 1) == std::string_view::npos)
        return;
    const auto first = text.begin() + static_cast<ptrdiff_t>(begin);
    const auto last = text.begin() + static_cast<ptrdiff_t>(end);
    int32_t draws = 0;
    size_t firstDraw = 0;
    // Match positions are relative to `first`, so adding `begin` turns them into offsets in the
    // whole text, which is what LineAt needs.
    for (auto match = std::sregex_iterator(first, last, DrawCall()); match != std::sregex_iterator(); ++match) {
        if (draws == 0)
            firstDraw = begin + static_cast<size_t>(match->position(0));
        ++draws;
    }
    // Each statement is reported once, at the line of its first draw, however many draws it holds.
    if (draws >= 2)
        lines.push_back(LineAt(text, firstDraw));
}

// The offset just past the parenthesis that closes the one at `open`, or the text's end.
size_t PastClosingParenthesis(const std::string& text, size_t open)
{
    // `open` must hold '(', which makes depth 1 on the first step. Parentheses inside literals are
    // not told apart, so the text must already be blanked. An unbalanced '(' runs to the end of
    // the text.
    int32_t depth = 0;
    for (size_t at = open; at < text.size(); ++at) {
        if (text[at] == '(')
            ++depth;
        else if (text[at] == ')' && --depth == 0)
            return at + 1;
    }
    return text.size();
}

// Cuts [begin, end) into statements and checks each one. An if, while, switch or for followed by
// '(' ends the statement before the keyword. Its parenthesised part is then checked as a region of
// its own, and a new statement starts after the ')', so a condition and its body are never counted
// together.
void CheckRegion(const std::string& text, size_t begin, size_t end, std::vector<int32_t>& lines)
{
    size_t statement = begin;
    size_t at = begin;
    while (at < end) {
        const char c = text[at];
        // Braces cut statements too, so two lambda bodies in one declaration are checked apart.
        if (c == ';' || c == '{' || c == '}') {
            CheckStatement(text, statement, at, lines);
            statement = ++at;
            continue;
        }
        // Only the start of a word can be a keyword, so a name such as "verif(" does not count as
        // "if".
        if (IsIdentifierCharacter(c) && (at == 0 || !IsIdentifierCharacter(text[at - 1]))) {
            size_t wordEnd = at;
            while (wordEnd < end && IsIdentifierCharacter(text[wordEnd]))
                ++wordEnd;
            const std::string_view word(text.data() + at, wordEnd - at);
            size_t open = wordEnd;
            while (open < end && std::isspace(static_cast<unsigned char>(text[open])) != 0)
                ++open;
            // A keyword counts only when '(' follows it, after optional white space.
            if ((word == "if" || word == "while" || word == "switch" || word == "for") && open < end && text[open] == '(') {
                // Text before the keyword, such as an "else", is checked as its own statement.
                CheckStatement(text, statement, at, lines);
                // The min keeps a condition from running past the region being cut.
                const size_t close = std::min(end, PastClosingParenthesis(text, open));
                // A for header holds three statements of its own, cut at its semicolons.
                CheckRegion(text, open + 1, close > open + 1 ? close - 1 : close, lines);
                // Scanning resumes after the ')', with a fresh statement for the body.
                statement = at = close;
                continue;
            }
            // The whole word is skipped, so a keyword inside a longer word is never tried.
            at = wordEnd;
            continue;
        }
        ++at;
    }
    // Text after the last ';', '{' or '}' is still a statement, so a file without a final
    // terminator is checked to its end.
    CheckStatement(text, statement, end, lines);
}

} // namespace

// Every blanked character becomes a space and each '\n' is kept, so offsets and line numbers in
// the result match the source.
std::string RandomDrawLint::Blank(std::string_view source)
{
    std::string text(source);
    auto blank = [&text](size_t from, size_t to) {
        for (size_t at = from; at < to && at < text.size(); ++at) {
            if (text[at] != '\n')
                text[at] = ' ';
        }
    };
    // `lineStart` stays true over leading white space, so an indented '#' still starts a directive
    // line.
    bool lineStart = true;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\n') {
            lineStart = true;
            ++at;
            continue;
        }
        if (lineStart && c == '#') {
            // A preprocessor line, with its continuations.
            size_t end = at;
            // The line ends at the first '\n' that has no backslash before it, so "\\\n"
            // continuations are blanked along with the directive.
            while (end < text.size() && !(text[end] == '\n' && text[end - 1] != '\\'))
                ++end;
            blank(at, end);
            at = end;
            continue;
        }
        // Any other non-space character means a '#' later on this line is no directive.
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            lineStart = false;
        if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            // If there is no '\n', find gives npos and the min turns it into the text's end.
            // Otherwise the '\n' is left in place.
            const size_t end = std::min(text.find('\n', at), text.size());
            blank(at, end);
            at = end;
        } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            // An unterminated block comment blanks everything to the end.
            const size_t close = text.find("*/", at + 2);
            const size_t end = close == std::string::npos ? text.size() : close + 2;
            blank(at, end);
            at = end;
        } else if (c == 'R' && at + 1 < text.size() && text[at + 1] == '"'
            && (at == 0 || !IsIdentifierCharacter(text[at - 1]) || text[at - 1] == 'u' || text[at - 1] == 'U'
                || text[at - 1] == 'L' || text[at - 1] == '8')) {
            // A raw string: R"delimiter( ... )delimiter".
            const size_t open = text.find('(', at + 2);
            // With no '(' the raw string cannot close, so the rest of the text is blanked and the
            // scan stops.
            if (open == std::string::npos) {
                blank(at, text.size());
                break;
            }
            // For R"x(...)x" the closing sequence is )x" — a ')' then the delimiter then a quote —
            // and for R"(...)" it is just )".
            const std::string closing = ")" + text.substr(at + 2, open - at - 2) + "\"";
            const size_t close = text.find(closing, open + 1);
            const size_t end = close == std::string::npos ? text.size() : close + closing.size();
            blank(at, end);
            at = end;
        } else if (c == '"' || (c == '\'' && (at == 0 || !IsIdentifierCharacter(text[at - 1])))) {
            // A string or character literal; a quote right after a digit or letter is a digit separator.
            size_t end = at + 1;
            // The literal ends at its own quote or at a line break. A backslash skips the
            // character after it, so \" inside "d\"e" does not end the string.
            while (end < text.size() && text[end] != c && text[end] != '\n')
                end += text[end] == '\\' ? 2 : 1;
            // The closing quote is included, clamped to the text's end.
            end = std::min(end + 1, text.size());
            blank(at, end);
            at = end;
        } else {
            ++at;
        }
    }
    return text;
}

// Blanks the text first, so draws named in comments, literals or directives are never counted,
// then cuts the whole text into statements.
std::vector<int32_t> RandomDrawLint::FindDoubleDraws(std::string_view source)
{
    const std::string text = Blank(source);
    std::vector<int32_t> lines;
    CheckRegion(text, 0, text.size(), lines);
    return lines;
}

// Only regular files ending in .cpp, .h, .hpp or .cc, matched exactly, are read. An iteration
// error ends the walk quietly, and the findings gathered up to then are kept.
std::vector<RandomDrawLint::Finding> RandomDrawLint::CheckTree(const std::filesystem::path& folder)
{
    std::vector<Finding> findings;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const std::filesystem::path& file = entry->path();
        const std::string extension = file.extension().string();
        if (!entry->is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".hpp" && extension != ".cc"))
            continue;
        // Reading in binary keeps every byte, so offsets and line counts follow the file as
        // stored.
        std::ifstream stream(file, std::ios::binary);
        std::ostringstream contents;
        contents << stream.rdbuf();
        const std::string text = contents.str();
        for (const int32_t line : FindDoubleDraws(text))
            findings.push_back({file, line});
    }
    return findings;
}
