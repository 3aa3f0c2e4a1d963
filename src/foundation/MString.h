// The program's own growable, zero-terminated single-byte (Mac Roman) string with search, replace and path helpers.
#pragma once

#include <cstdint>

class MResource;

// Owns its buffer. The buffer is always zero-terminated, except after a failed allocation in a constructor, when
// there is no buffer at all (capacity 0, error set); Data() then answers an empty text. Comparisons and searches
// are byte-wise and case-sensitive. Buffers grow in steps of 128 bytes and never shrink. A failed allocation sets
// the error flag and leaves the text as it was; nothing else reports it.
class MString {
public:
    enum MStringStripLocation : int32_t {
        kStripStart = 0,
        kStripEnd = 1,
        kStripBoth = 2,
    };

    static constexpr int32_t kGrowthStep = 128;
    // Longest text a string can hold; keeps every size computation inside 32 bits.
    static constexpr int32_t kMaximumLength = 0x3FFFFF00;

    MString();
    MString(const char* text);
    // The number is a capacity (plus 16 bytes of slack), not a character or a decimal text.
    explicit MString(int32_t capacity);
    MString(const MString& other);
    ~MString();

    MString& operator=(const char* text);
    MString& operator=(const MString& other);
    void Assign(const char* text);
    void Assign(const MString& other);
    void Assign(const MString* other);

    [[nodiscard]] int32_t Length() const { return length; }
    [[nodiscard]] int32_t Capacity() const { return capacity; }
    [[nodiscard]] bool Error() const { return error != 0; }
    // The buffer itself; a caller may write up to Capacity() - 1 characters and then call Resize().
    [[nodiscard]] char* Data() const;
    // The address of the terminator.
    [[nodiscard]] char* DataEnd() const;

    bool operator==(const char* text) const;
    bool operator==(const MString& other) const;
    bool operator!=(const char* text) const;
    bool operator!=(const MString& other) const;
    bool operator<(const char* text) const;
    bool operator<(const MString& other) const;
    bool operator<=(const char* text) const;
    bool operator<=(const MString& other) const;
    bool operator>(const char* text) const;
    bool operator>(const MString& other) const;
    bool operator>=(const char* text) const;
    bool operator>=(const MString& other) const;

    // 0 when the index is negative or not below the length.
    char operator[](int32_t index) const;

    // Positions answer -1 when the text is absent, null or empty.
    [[nodiscard]] int32_t Index(const char* text) const;
    [[nodiscard]] int32_t Index(const MString& text) const;
    [[nodiscard]] int32_t ReverseIndex(const char* text) const;
    [[nodiscard]] int32_t ReverseIndex(const MString& text) const;
    // Overlapping occurrences count.
    [[nodiscard]] int32_t Count(const char* text) const;
    [[nodiscard]] int32_t Count(const MString& text) const;
    [[nodiscard]] int32_t Count(char character) const;

    // A count below 1 or above the text's length appends the whole text.
    void Add(const char* text, int32_t count);
    void Add(const char* text);
    void Add(char character);
    void Add(const MString& other, int32_t count);
    void Add(const MString& other);
    MString& operator+=(const char* text);
    MString& operator+=(const MString& other);

    void Set(int32_t index, char character);
    void Set(int32_t index, const char* text);
    void Set(int32_t index, const MString& text);
    void Insert(int32_t position, const char* text);
    void Insert(int32_t position, const MString& text);

    void Replace(const char* from, const char* to);
    void Replace(const char* from, const MString& to);
    void Replace(const MString& from, const char* to);
    void Replace(const MString& from, const MString& to);
    void ReplaceLast(const char* from, const char* to);
    void ReplaceLast(const char* from, const MString& to);
    void ReplaceLast(const MString& from, const char* to);
    void ReplaceLast(const MString& from, const MString& to);
    // Replaces occurrences until none is left, so text formed by a replacement is replaced too. When `to`
    // contains `from` that would never end: the search then goes on after each inserted text instead.
    void ReplaceAll(const char* from, const char* to);
    void ReplaceAll(const char* from, const MString& to);
    void ReplaceAll(const MString& from, const char* to);
    void ReplaceAll(const MString& from, const MString& to);
    void Remove(const char* text);
    void Remove(const MString& text);
    void RemoveAll(const char* text);
    void RemoveAll(const MString& text);
    void RemoveLast(const char* text);
    void RemoveLast(const MString& text);
    MString& operator-=(const char* text);
    MString& operator-=(const MString& text);

    friend MString operator+(const MString& left, const MString& right);
    friend MString operator+(const MString& left, const char* right);
    friend MString operator+(const char* left, const MString& right);
    friend MString operator-(const MString& left, const MString& right);
    friend MString operator-(const MString& left, const char* right);
    friend MString operator-(const char* left, const MString& right);

    // Ignored when n is negative or not below the capacity; zeroes the buffer from n on.
    void Truncate(int32_t n);
    void Strip(char character, MStringStripLocation where);
    [[nodiscard]] bool IsWhite() const;
    void Upper();
    void Lower();
    void Clear();
    [[nodiscard]] MString Clone() const;
    [[nodiscard]] MString SubString(int32_t start, int32_t count) const;
    [[nodiscard]] MString SubString(int32_t count) const;

    // Grows the buffer to exactly size bytes when it is smaller; false (and error set) when that fails.
    bool Resize(int32_t size);
    // Re-reads the length after a caller wrote characters into Data().
    void Resize();

    // Length-prefixed (Pascal) form: a length byte of at most 255, then the characters; no terminator.
    void Convert(uint8_t* out) const;
    void CreateFromPascalString(const uint8_t* text);

    // Sum of (character AND 127) x 2^(length - 1 - i), modulo 2^32.
    [[nodiscard]] uint32_t Hash() const;
    // Whole-string match against a pattern of literal characters and the classes /L /U /A /N /C /. and //.
    [[nodiscard]] bool HasPattern(const char* pattern) const;
    [[nodiscard]] bool HasPattern(const MString& pattern) const;

    // Path-name helpers for colon paths (more ":" than "/") and slash paths (everything else).
    [[nodiscard]] bool IsAbsoluteDirectory() const;
    [[nodiscard]] bool IsRelativeDirectory() const;
    [[nodiscard]] MString GetBaseName() const;
    [[nodiscard]] MString GetDirectoryName() const;
    void RemoveLastComponent();

    // Text resources ('TEXT'); defined with the resource class.
    [[nodiscard]] bool InitializeFromResource(MResource* resource);
    [[nodiscard]] MResource* CreateStringResource(uint32_t id, const char* description) const;

    // Test hook: the next `count` buffer allocations of any string fail (0 turns it off). Main thread only.
    static void FailNextAllocationsForTesting(int32_t count);

private:
    static char* AllocateBuffer(int32_t size);
    void AssignBytes(const char* text, int32_t count);
    void AppendBytes(const char* text, int32_t count);
    void ReplaceAt(int32_t position, int32_t removedCount, const char* to, int32_t toLength);
    // Replaces `from` found at `position` (nothing when it was not found, -1, or `to` is null).
    void ReplaceFound(int32_t position, const char* from, const char* to);
    [[nodiscard]] int32_t FindFrom(const char* text, int32_t textLength, int32_t start) const;
    [[nodiscard]] int32_t LastIndex(const char* text) const;
    [[nodiscard]] char Separator() const;
    [[nodiscard]] int32_t LastSeparator() const;

    char* data = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    int32_t growthStep = kGrowthStep;
    uint8_t error = 0;
};

// A list copies its items with this; it reports a failed allocation of the copy.
inline bool MListCopyItem(MString& destination, const MString& source)
{
    destination = source;
    return !destination.Error();
}
