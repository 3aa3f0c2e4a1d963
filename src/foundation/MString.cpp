// The program's own growable, zero-terminated single-byte (Mac Roman) string with search, replace and path helpers.
#include "foundation/MString.h"

#include "foundation/Logger.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

// Answered by Data() when an allocation failure left the string without a buffer.
char emptyText[1] = {0};

// The number of buffer allocations still set to fail. Each AllocateBuffer call with a positive
// size uses up one.
int32_t failAllocations = 0;

// Bounds the replacements of one ReplaceAll beyond one per character, for replacements that keep forming new
// occurrences; what is left after that stays as it is.
constexpr int64_t kExtraReplacements = 4096;

// A null text counts as length 0, which lets callers treat null as empty. Longer texts are clipped
// to kMaximumLength, and only that many bytes are copied.
int32_t TextLength(const char* text)
{
    if (text == nullptr)
        return 0;
    const size_t length = strlen(text);
    return length > static_cast<size_t>(MString::kMaximumLength) ? MString::kMaximumLength
                                                                  : static_cast<int32_t>(length);
}

// Tests ASCII ranges only. Mac Roman letters above 127 count as neither lower nor upper case, nor
// as digits.
bool IsLower(unsigned char character) { return character >= 'a' && character <= 'z'; }
bool IsUpper(unsigned char character) { return character >= 'A' && character <= 'Z'; }
bool IsDigit(unsigned char character) { return character >= '0' && character <= '9'; }

} // namespace

void MString::FailNextAllocationsForTesting(int32_t count) { failAllocations = count > 0 ? count : 0; }

// A size of zero or less gives null without using up a test failure.
char* MString::AllocateBuffer(int32_t size)
{
    if (size <= 0)
        return nullptr;
    if (failAllocations > 0) {
        --failAllocations;
        return nullptr;
    }
    // Zero-filled, so bytes past the terminator are always defined.
    return new (std::nothrow) char[static_cast<size_t>(size)]();
}

MString::MString()
{
    data = AllocateBuffer(kGrowthStep);
    if (data != nullptr)
        capacity = kGrowthStep;
    else
        error = 1;
}

MString::MString(const char* text)
{
    const int32_t textLength = TextLength(text);
    // The buffer gets 16 spare bytes beyond the text. It is zero-filled, so the terminator after
    // the copied bytes is already in place.
    data = AllocateBuffer(textLength + 16);
    if (data == nullptr) {
        error = 1;
        return;
    }
    capacity = textLength + 16;
    memcpy(data, text != nullptr ? text : "", static_cast<size_t>(textLength));
    length = textLength;
}

MString::MString(int32_t size)
{
    // The size is clamped to 0..kMaximumLength before the 16 spare bytes are added. A size of -5
    // gives a 16-byte buffer.
    const int32_t wanted = std::clamp(size, int32_t(0), kMaximumLength) + 16;
    data = AllocateBuffer(wanted);
    if (data != nullptr)
        capacity = wanted;
    else
        error = 1;
}

MString::MString(const MString& other)
{
    // The copy gets at least the source's capacity, so it grows no sooner than the original would.
    const int32_t wanted = std::max(other.capacity, other.length + 16);
    data = AllocateBuffer(wanted);
    if (data == nullptr) {
        error = 1;
        return;
    }
    capacity = wanted;
    memcpy(data, other.Data(), static_cast<size_t>(other.length));
    length = other.length;
}

MString::~MString()
{
    delete[] data;
    data = nullptr;
    length = 0;
    capacity = 0;
    error = 0;
}

void MString::AssignBytes(const char* text, int32_t count)
{
    // The error is cleared first, so after the call it reflects only this assignment.
    error = 0;
    if (count < 0 || count > kMaximumLength) {
        error = 1;
        return;
    }
    // Reuses the buffer when count plus the terminator fits. memmove is needed because the text
    // may overlap the destination.
    if (data != nullptr && count + 1 <= capacity) {
        // The text may lie inside this very buffer.
        memmove(data, text, static_cast<size_t>(count));
        data[count] = 0;
        length = count;
        return;
    }
    // Rounds count + 1 down to whole growth steps, adds one more step, then 16. If growthStep were
    // 256, count 10 would give 256 * (11 / 256 + 1) + 16 = 272.
    const int32_t newCapacity = growthStep * ((count + 1) / growthStep + 1) + 16;
    char* buffer = AllocateBuffer(newCapacity);
    if (buffer == nullptr) {
        error = 1;
        return;
    }
    // The new buffer is zero-filled, so data[count] is already the terminator. The old buffer is
    // freed only after the copy, since the text may lie inside it.
    memcpy(buffer, text, static_cast<size_t>(count));
    delete[] data;
    data = buffer;
    capacity = newCapacity;
    length = count;
}

void MString::AppendBytes(const char* text, int32_t count)
{
    if (count <= 0)
        return;
    // Compared by subtraction, so length + count cannot overflow int32_t.
    if (count > kMaximumLength - length) {
        error = 1;
        return;
    }
    // The fast path needs strictly more than 16 spare bytes beyond the new length. memmove allows
    // the appended text to come from this same buffer.
    if (data != nullptr && length + count + 16 < capacity) {
        memmove(data + length, text, static_cast<size_t>(count));
        length += count;
        data[length] = 0;
        return;
    }
    // Same rounding as AssignBytes, applied to length + count + 16. If growthStep were 256, length
    // 100 plus count 200 would give 256 * (316 / 256 + 1) + 16 = 528.
    const int32_t newCapacity = growthStep * ((length + count + 16) / growthStep + 1) + 16;
    char* buffer = AllocateBuffer(newCapacity);
    if (buffer == nullptr) {
        error = 1;
        return;
    }
    // Data() stands in for a missing buffer, so a string with no buffer copies zero bytes here.
    memcpy(buffer, Data(), static_cast<size_t>(length));
    // Copied before the old buffer goes: the text may lie inside it.
    memcpy(buffer + length, text, static_cast<size_t>(count));
    delete[] data;
    data = buffer;
    capacity = newCapacity;
    length += count;
}

MString& MString::operator=(const char* text)
{
    Assign(text);
    return *this;
}

MString& MString::operator=(const MString& other)
{
    Assign(other);
    return *this;
}

void MString::Assign(const char* text) { AssignBytes(text != nullptr ? text : "", TextLength(text)); }

void MString::Assign(const MString& other)
{
    if (&other == this)
        return;
    AssignBytes(other.Data(), other.length);
}

void MString::Assign(const MString* other)
{
    if (other == nullptr)
        return;
    Assign(*other);
}

// Never null. After a failed allocation the shared emptyText stands in, so callers can always read
// a terminated text.
char* MString::Data() const { return data != nullptr ? data : emptyText; }

char* MString::DataEnd() const { return Data() + length; }

// These comparisons use strcmp, so they stop at the first zero byte and ignore length. A null text
// compares as "".
bool MString::operator==(const char* text) const { return strcmp(Data(), text != nullptr ? text : "") == 0; }
bool MString::operator==(const MString& other) const { return strcmp(Data(), other.Data()) == 0; }
bool MString::operator!=(const char* text) const { return !(*this == text); }
bool MString::operator!=(const MString& other) const { return !(*this == other); }
bool MString::operator<(const char* text) const { return strcmp(Data(), text != nullptr ? text : "") < 0; }
bool MString::operator<(const MString& other) const { return strcmp(Data(), other.Data()) < 0; }
bool MString::operator<=(const char* text) const { return strcmp(Data(), text != nullptr ? text : "") <= 0; }
bool MString::operator<=(const MString& other) const { return strcmp(Data(), other.Data()) <= 0; }
bool MString::operator>(const char* text) const { return strcmp(Data(), text != nullptr ? text : "") > 0; }
bool MString::operator>(const MString& other) const { return strcmp(Data(), other.Data()) > 0; }
bool MString::operator>=(const char* text) const { return strcmp(Data(), text != nullptr ? text : "") >= 0; }
bool MString::operator>=(const MString& other) const { return strcmp(Data(), other.Data()) >= 0; }

// An index outside 0..length-1 yields 0 instead of reading past the text.
char MString::operator[](int32_t index) const
{
    if (index < 0 || index >= length)
        return 0;
    return data[index];
}

// start may equal length, which finds nothing. Null or empty search text gives -1 rather than
// start.
int32_t MString::FindFrom(const char* text, int32_t textLength, int32_t start) const
{
    if (text == nullptr || textLength <= 0 || start < 0 || start > length)
        return -1;
    const size_t position = std::string_view(Data(), static_cast<size_t>(length))
                                .find(std::string_view(text, static_cast<size_t>(textLength)), static_cast<size_t>(start));
    return position == std::string_view::npos ? -1 : static_cast<int32_t>(position);
}

// Searches the whole string backwards. Null or empty text gives -1.
int32_t MString::LastIndex(const char* text) const
{
    const int32_t textLength = TextLength(text);
    if (textLength == 0)
        return -1;
    const size_t position = std::string_view(Data(), static_cast<size_t>(length))
                                .rfind(std::string_view(text, static_cast<size_t>(textLength)));
    return position == std::string_view::npos ? -1 : static_cast<int32_t>(position);
}

int32_t MString::Index(const char* text) const { return FindFrom(text, TextLength(text), 0); }
int32_t MString::Index(const MString& text) const { return FindFrom(text.Data(), text.length, 0); }
int32_t MString::ReverseIndex(const char* text) const { return LastIndex(text); }
int32_t MString::ReverseIndex(const MString& text) const { return LastIndex(text.Data()); }

// The search restarts one byte after each find, so overlapping occurrences count: "aaa" holds "aa"
// twice.
int32_t MString::Count(const char* text) const
{
    if (data == nullptr)
        return 0;
    const int32_t textLength = TextLength(text);
    int32_t found = 0;
    for (int32_t position = FindFrom(text, textLength, 0); position >= 0;
         position = FindFrom(text, textLength, position + 1))
        ++found;
    return found;
}

int32_t MString::Count(const MString& text) const { return Count(text.Data()); }

int32_t MString::Count(char character) const
{
    return static_cast<int32_t>(std::count(Data(), Data() + length, character));
}

// A count outside 1..strlen(text) means the whole text, so Add(text) passes 0 to append all of it.
void MString::Add(const char* text, int32_t count)
{
    if (text == nullptr)
        return;
    const int32_t textLength = TextLength(text);
    if (count < 1 || count > textLength)
        count = textLength;
    AppendBytes(text, count);
}

void MString::Add(const char* text) { Add(text, 0); }

void MString::Add(char character)
{
    // A zero byte would end the text before its length.
    if (character == 0)
        return;
    AppendBytes(&character, 1);
}

void MString::Add(const MString& other, int32_t count)
{
    if (&other == this)
        return;
    if (count < 1 || count > other.length)
        count = other.length;
    AppendBytes(other.Data(), count);
}

void MString::Add(const MString& other) { Add(other, 0); }

MString& MString::operator+=(const char* text)
{
    Add(text);
    return *this;
}

MString& MString::operator+=(const MString& other)
{
    Add(other);
    return *this;
}

// Never lengthens the string. An index out of range, or a zero byte that would cut the text, is
// ignored.
void MString::Set(int32_t index, char character)
{
    if (index < 0 || index >= length || character == 0)
        return;
    data[index] = character;
}

// Overwrites in place and clips at the end. Set(3, "xyz") on "abcd" writes only the 'x', and the
// length stays 4.
void MString::Set(int32_t index, const char* text)
{
    if (text == nullptr || index < 0 || index >= length)
        return;
    const int32_t count = std::min(TextLength(text), length - index);
    memmove(data + index, text, static_cast<size_t>(count));
}

void MString::Set(int32_t index, const MString& text) { Set(index, text.Data()); }

// Callers keep position and removedCount within length. The scratch string asks for capacity - 16,
// and its constructor adds 16 back, so it starts with this string's capacity.
void MString::ReplaceAt(int32_t position, int32_t removedCount, const char* to, int32_t toLength)
{
    // Built aside, so a failed allocation leaves the text as it was and `to` may lie inside this buffer.
    MString result(std::max(capacity - 16, int32_t(0)));
    result.AppendBytes(Data(), position);
    result.AppendBytes(to, toLength);
    result.AppendBytes(Data() + position + removedCount, length - position - removedCount);
    if (result.error != 0 || result.data == nullptr) {
        error = 1;
        return;
    }
    // Swapping hands the old buffer to result, whose destructor frees it.
    std::swap(data, result.data);
    std::swap(length, result.length);
    std::swap(capacity, result.capacity);
}

void MString::Insert(int32_t position, const char* text)
{
    if (text == nullptr)
        return;
    // position is clamped, so -3 inserts at the front and a position past the end appends.
    position = std::clamp(position, int32_t(0), length);
    ReplaceAt(position, 0, text, TextLength(text));
}

void MString::Insert(int32_t position, const MString& text)
{
    if (&text == this) {
        const MString copy(text);
        Insert(position, copy.Data());
        return;
    }
    Insert(position, text.Data());
}

// A negative position means the search found nothing, and nothing changes. A null replacement also
// does nothing, which is why the Remove forms pass "".
void MString::ReplaceFound(int32_t position, const char* from, const char* to)
{
    if (to == nullptr || position < 0)
        return;
    ReplaceAt(position, TextLength(from), to, TextLength(to));
}

void MString::Replace(const char* from, const char* to) { ReplaceFound(Index(from), from, to); }

void MString::Replace(const char* from, const MString& to) { Replace(from, to.Data()); }
void MString::Replace(const MString& from, const char* to) { Replace(from.Data(), to); }
void MString::Replace(const MString& from, const MString& to) { Replace(from.Data(), to.Data()); }

void MString::ReplaceLast(const char* from, const char* to) { ReplaceFound(LastIndex(from), from, to); }

void MString::ReplaceLast(const char* from, const MString& to) { ReplaceLast(from, to.Data()); }
void MString::ReplaceLast(const MString& from, const char* to) { ReplaceLast(from.Data(), to); }
void MString::ReplaceLast(const MString& from, const MString& to) { ReplaceLast(from.Data(), to.Data()); }

void MString::ReplaceAll(const char* from, const char* to)
{
    const int32_t fromLength = TextLength(from);
    // Returns early when there is no occurrence, leaving the text and the error flag untouched.
    if (fromLength == 0 || to == nullptr || Index(from) < 0)
        return;
    // Copies first: either text may lie inside this buffer.
    const std::string search(from, static_cast<size_t>(fromLength));
    const std::string replacement(to);
    // When the replacement contains the search text, rereading it would replace forever. Such
    // replacements therefore go straight to output, and the boundary keeps matches from starting
    // inside them. Other replacements are reread.
    const bool replacementHoldsSearch = replacement.find(search) != std::string::npos;

    // Replacing the first occurrence and searching again from the start is the same as moving characters onto
    // the output one at a time and replacing as soon as the output ends with the searched text: the output never
    // holds an occurrence, and the replacement goes back onto the input so that text it forms is found again.
    std::string output;
    output.reserve(static_cast<size_t>(length));
    std::string pending; // characters to read again, the next one last
    size_t boundary = 0; // with replacementHoldsSearch: no occurrence may start before this output position
    int64_t replacements = 0;
    // Caps the number of replacements at length + 4096. For a 10-byte string that is at most 4106
    // replacements.
    const int64_t maximumReplacements = length + kExtraReplacements;
    int32_t next = 0;
    while (next < length || !pending.empty()) {
        if (!pending.empty()) {
            output.push_back(pending.back());
            pending.pop_back();
        } else {
            output.push_back(data[next++]);
        }
        // Checks for a match only when the output is at least as long as the search text, and only
        // when the candidate match does not start before the boundary.
        if (output.size() < search.size() || output.size() - search.size() < boundary
            || replacements >= maximumReplacements
            || output.compare(output.size() - search.size(), search.size(), search) != 0)
            continue;
        output.resize(output.size() - search.size());
        ++replacements;
        if (replacementHoldsSearch) {
            output += replacement;
            boundary = output.size();
        } else {
            // The replacement is pushed reversed, so pending.back() is its first character. "aab"
            // with "ab" to "b" goes "aab" → "a" + pending "b" → "ab" → "b", the same result as
            // repeatedly replacing the first occurrence.
            pending.append(replacement.rbegin(), replacement.rend());
        }
        // The size limit is checked after each replacement, so runaway growth stops early with
        // error set and the text unchanged.
        if (output.size() + pending.size() > static_cast<size_t>(kMaximumLength)) {
            error = 1;
            return;
        }
    }
    // The final text plus its terminator must fit within kMaximumLength.
    if (output.size() + 1 > static_cast<size_t>(kMaximumLength)) {
        error = 1;
        return;
    }
    const int32_t oldCapacity = capacity;
    // The result is built aside, so a failed allocation leaves the old text and only sets error.
    MString result(std::max(oldCapacity - 16, int32_t(0)));
    result.AppendBytes(output.data(), static_cast<int32_t>(output.size()));
    if (result.error != 0 || result.data == nullptr) {
        error = 1;
        return;
    }
    std::swap(data, result.data);
    std::swap(length, result.length);
    std::swap(capacity, result.capacity);
}

void MString::ReplaceAll(const char* from, const MString& to) { ReplaceAll(from, to.Data()); }
void MString::ReplaceAll(const MString& from, const char* to) { ReplaceAll(from.Data(), to); }
void MString::ReplaceAll(const MString& from, const MString& to) { ReplaceAll(from.Data(), to.Data()); }

void MString::Remove(const char* text) { Replace(text, ""); }
void MString::Remove(const MString& text) { Replace(text.Data(), ""); }
void MString::RemoveAll(const char* text) { ReplaceAll(text, ""); }
void MString::RemoveAll(const MString& text) { ReplaceAll(text.Data(), ""); }
void MString::RemoveLast(const char* text) { ReplaceLast(text, ""); }
void MString::RemoveLast(const MString& text) { ReplaceLast(text.Data(), ""); }

MString& MString::operator-=(const char* text)
{
    Remove(text);
    return *this;
}

MString& MString::operator-=(const MString& text)
{
    Remove(text);
    return *this;
}

MString operator+(const MString& left, const MString& right)
{
    MString result(left);
    result.Add(right);
    return result;
}

MString operator+(const MString& left, const char* right)
{
    MString result(left);
    result.Add(right);
    return result;
}

MString operator+(const char* left, const MString& right)
{
    MString result(left);
    result.Add(right);
    return result;
}

MString operator-(const MString& left, const MString& right)
{
    MString result(left);
    result.Remove(right);
    return result;
}

MString operator-(const MString& left, const char* right)
{
    MString result(left);
    result.Remove(right);
    return result;
}

MString operator-(const char* left, const MString& right)
{
    MString result(left);
    result.Remove(right);
    return result;
}

// Zeroes every byte from n to the end of the buffer. An n at or beyond capacity does nothing.
void MString::Truncate(int32_t n)
{
    if (data == nullptr || n < 0 || n >= capacity)
        return;
    memset(data + n, 0, static_cast<size_t>(capacity - n));
    length = n;
}

void MString::Strip(char character, MStringStripLocation where)
{
    if (data == nullptr || length == 0)
        return;
    // A leading run is shifted out with memmove, and a trailing run is cut by moving the
    // terminator. A string made only of that character empties in the start pass, and the end pass
    // is then skipped.
    if ((where == kStripStart || where == kStripBoth) && data[0] == character) {
        int32_t run = 0;
        while (run < length && data[run] == character)
            ++run;
        memmove(data, data + run, static_cast<size_t>(length - run));
        length -= run;
        data[length] = 0;
    }
    if ((where == kStripEnd || where == kStripBoth) && length >= 1 && data[length - 1] == character) {
        int32_t end = length;
        while (end > 0 && data[end - 1] == character)
            --end;
        length = end;
        data[length] = 0;
    }
}

// An empty string counts as white. isspace gets the byte as unsigned char and follows the current
// C locale.
bool MString::IsWhite() const
{
    for (int32_t index = 0; index < length; ++index) {
        if (isspace(static_cast<unsigned char>(data[index])) == 0)
            return false;
    }
    return true;
}

// Changes ASCII letters only. Mac Roman accented letters are left as they are.
void MString::Upper()
{
    for (int32_t index = 0; index < length; ++index) {
        if (IsLower(static_cast<unsigned char>(data[index])))
            data[index] = static_cast<char>(data[index] - 'a' + 'A');
    }
}

void MString::Lower()
{
    for (int32_t index = 0; index < length; ++index) {
        if (IsUpper(static_cast<unsigned char>(data[index])))
            data[index] = static_cast<char>(data[index] - 'A' + 'a');
    }
}

// Zeroes the whole buffer but keeps its capacity.
void MString::Clear()
{
    if (data != nullptr)
        memset(data, 0, static_cast<size_t>(capacity));
    length = 0;
}

MString MString::Clone() const { return MString(*this); }

// start is raised to at least 0, and a start at or past the end gives an empty string. A count
// below 1 reaches Add, which then takes everything from start to the first zero byte.
MString MString::SubString(int32_t start, int32_t count) const
{
    start = std::max(start, int32_t(0));
    if (start >= length)
        return MString(int32_t(1));
    count = std::min(count, length - start);
    MString result(std::max(count, int32_t(0)) + 1);
    result.Add(Data() + start, count);
    return result;
}

MString MString::SubString(int32_t count) const { return SubString(0, count); }

// Only grows. A size not above capacity answers true with nothing changed. Growing keeps the
// contents and the length.
bool MString::Resize(int32_t size)
{
    error = 0;
    if (size <= capacity)
        return true;
    if (size > kMaximumLength + 16) {
        error = 1;
        return false;
    }
    char* buffer = AllocateBuffer(size);
    if (buffer == nullptr) {
        error = 1;
        return false;
    }
    memcpy(buffer, Data(), static_cast<size_t>(length));
    delete[] data;
    data = buffer;
    capacity = size;
    return true;
}

// Recounts length up to the first zero byte within capacity - 1, for text written directly through
// Data(), and then terminates it.
void MString::Resize()
{
    if (data == nullptr || capacity < 1)
        return;
    length = static_cast<int32_t>(strnlen(data, static_cast<size_t>(capacity - 1)));
    data[length] = 0;
}

// Writes a length byte and then at most 255 characters, with no terminator. out must hold count +
// 1 bytes.
void MString::Convert(uint8_t* out) const
{
    if (out == nullptr)
        return;
    const int32_t count = std::min(length, int32_t(255));
    out[0] = static_cast<uint8_t>(count);
    memcpy(out + 1, Data(), static_cast<size_t>(count));
}

// Stops at the first zero byte inside the counted characters, so the length byte is an upper
// bound.
void MString::CreateFromPascalString(const uint8_t* text)
{
    if (text == nullptr)
        return;
    const char* characters = reinterpret_cast<const char*>(text + 1);
    AssignBytes(characters, static_cast<int32_t>(strnlen(characters, text[0])));
}

uint32_t MString::Hash() const
{
    // Horner's rule: the powers of two beyond 2^31 drop out modulo 2^32.
    uint32_t sum = 0;
    // The high bit of each byte is dropped. For "AB" the sum is 65 * 2 + 66 = 196.
    for (int32_t index = 0; index < length; ++index)
        sum = sum * 2 + (static_cast<unsigned char>(data[index]) & 127u);
    return sum;
}

// The pattern must cover the whole string, one element per character. "/L", "/U", "/A", "/N" and
// "/C" stand for ASCII lower case, upper case, letters, digits and alphanumerics, and "/." for any
// character. A '/' before any other character matches that character literally, so "//" matches
// "/". "/U/N/N" matches "A12" but not "A1".
bool MString::HasPattern(const char* pattern) const
{
    LOG_FUNCTION();
    if (pattern == nullptr) {
        LOG_MESSAGE("The input text pointer is NULL.");
        return LOG_FAILURE(false);
    }
    const int32_t patternLength = TextLength(pattern);
    LOG_TEXT("String:  %s", Data());
    LOG_TEXT("Pattern: %s", pattern);
    LOG_VALUE("Pattern length is %d", patternLength);
    LOG_VALUE("String  length is %d", length);

    int32_t patternIndex = 0;
    int32_t stringIndex = 0;
    bool match = true;
    while (patternIndex < patternLength) {
        LOG_MESSAGE("");
        LOG_VALUE("Examining pattern index %d", patternIndex);
        LOG_VALUE("Examining string  index %d", stringIndex);
        if (stringIndex >= length) {
            LOG_MESSAGE("At the end of the string but not the end of the pattern.");
            match = false;
            break;
        }
        const unsigned char character = static_cast<unsigned char>(data[stringIndex]);
        unsigned char element = static_cast<unsigned char>(pattern[patternIndex]);
        LOG_VALUE("Pattern index at <%c>", element);
        LOG_VALUE("String  index at <%c>", character);
        bool elementMatches = false;
        if (element == '/') {
            LOG_MESSAGE("Found / in pattern data.");
            ++patternIndex;
            if (patternIndex >= patternLength) {
                // A lone "/" at the end names no character.
                match = false;
                break;
            }
            element = static_cast<unsigned char>(pattern[patternIndex]);
            LOG_VALUE("Going to next character <%c>", element);
            switch (element) {
            case 'L':
                elementMatches = IsLower(character);
                LOG_VALUE(elementMatches ? "Character <%c> IS in range [a-z]" : "Character <%c> not in range [a-z]",
                    character);
                break;
            case 'U':
                elementMatches = IsUpper(character);
                LOG_VALUE(elementMatches ? "Character <%c> IS in range [A-Z]" : "Character <%c> not in range [A-Z]",
                    character);
                break;
            case 'A':
                elementMatches = IsLower(character) || IsUpper(character);
                LOG_VALUE(elementMatches ? "Character <%c> IS in range [a-zA-Z]"
                                         : "Character <%c> not in range [a-zA-Z]",
                    character);
                break;
            case 'N':
                elementMatches = IsDigit(character);
                LOG_VALUE(elementMatches ? "Character <%c> IS in range [0-9]" : "Character <%c> not in range [0-9]",
                    character);
                break;
            case 'C':
                elementMatches = IsLower(character) || IsUpper(character) || IsDigit(character);
                LOG_VALUE(elementMatches ? "Character <%c> IS in range [a-zA-Z0-9]"
                                         : "Character <%c> not in range [a-zA-Z0-9]",
                    character);
                break;
            case '.':
                elementMatches = true;
                LOG_VALUE("Character <%c> automatically in correct range", character);
                break;
            default:
                LOG_VALUE("Comparing pattern character <%c>", element);
                elementMatches = character == element;
                if (!elementMatches)
                    LOG_VALUE("Character does not match <%c>", character);
                break;
            }
        } else {
            LOG_VALUE("Comparing pattern character <%c>", element);
            elementMatches = character == element;
            if (elementMatches)
                LOG_VALUE("Character <%c> in pattern and string match.", character);
            else
                LOG_VALUE("Character does not match <%c>", character);
        }
        if (!elementMatches) {
            LOG_MESSAGE("Breaking out of loop as patterns are not equal.");
            match = false;
            break;
        }
        ++patternIndex;
        ++stringIndex;
    }
    // The pattern is used up but characters remain, so the string does not match.
    if (match && stringIndex < length) {
        LOG_MESSAGE("At the end of the pattern but not the end of the string.");
        match = false;
    }
    LOG_MESSAGE(match ? "PATTERNS MATCH" : "PATTERNS DO NOT MATCH");
    LOG_RETURN(match);
}

bool MString::HasPattern(const MString& pattern) const { return HasPattern(pattern.Data()); }

// ':' is chosen only when colons outnumber slashes. Ties, including a text with neither, give '/'.
char MString::Separator() const { return Count(':') > Count('/') ? ':' : '/'; }

int32_t MString::LastSeparator() const
{
    const char separator = Separator();
    for (int32_t index = length - 1; index >= 0; --index) {
        if (data[index] == separator)
            return index;
    }
    return -1;
}

// Colon paths are absolute unless they start with ':', and slash paths are absolute when they
// start with '/'. On a tie the path is absolute unless it starts with '/', so "abc" is absolute.
bool MString::IsAbsoluteDirectory() const
{
    const int32_t colons = Count(':');
    const int32_t slashes = Count('/');
    const char first = (*this)[0];
    if (colons > slashes)
        return first != ':';
    if (slashes > colons)
        return first == '/';
    return first != '/';
}

bool MString::IsRelativeDirectory() const { return !IsAbsoluteDirectory(); }

// "a/b/c" gives "c". A string with no separator is returned whole.
MString MString::GetBaseName() const
{
    const int32_t separator = LastSeparator();
    if (separator < 0)
        return Clone();
    return MString(Data() + separator + 1);
}

// "a/b/c" gives "a/b". A string with no separator is returned whole, not emptied.
MString MString::GetDirectoryName() const
{
    const int32_t separator = LastSeparator();
    if (separator < 0)
        return Clone();
    MString result(separator + 1);
    result.AppendBytes(Data(), separator);
    return result;
}

// "a/b" becomes "a", and "/a" becomes empty. A string with no separator is left unchanged.
void MString::RemoveLastComponent()
{
    const int32_t separator = LastSeparator();
    if (separator < 0)
        return;
    Truncate(separator);
}
