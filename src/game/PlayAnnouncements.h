// What play announced: the billboard events and messages of the level, kept for the overlays and the tests.
#pragma once

#include <cstdint>

// The last kCapacity announcements in order (older ones drop out), each with the game time. The play screen's
// world writes here and then hands the announcement to the overlay hooks when those are connected. Main thread.
class PlayAnnouncements {
public:
    static constexpr uint32_t kCapacity = 64;
    static constexpr uint32_t kTextSize = 64;

    enum class Kind : uint8_t { Billboard, Message, IndicatorMode, MusicChunk };
    struct Entry {
        Kind kind = Kind::Billboard;
        uint32_t value = 0; // billboard event, message type, indicator mode or chunk type
        double time = 0.0;
        char text[kTextSize] = {};
    };

    static void Add(Kind kind, uint32_t value, double time, const char* text);
    static void Clear();
    [[nodiscard]] static uint32_t Size();
    // 0 is the oldest kept.
    [[nodiscard]] static const Entry& At(uint32_t index);
    // Announcements of the kind since the last Clear (not limited to the kept ones).
    [[nodiscard]] static uint32_t Total(Kind kind);

private:
    static Entry entries[kCapacity];
    static uint32_t next;
    static uint32_t size;
    static uint32_t totals[4];
};
