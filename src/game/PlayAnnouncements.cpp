// The kept announcements of play.
#include "game/PlayAnnouncements.h"

#include <cstdio>

PlayAnnouncements::Entry PlayAnnouncements::entries[kCapacity] = {};
uint32_t PlayAnnouncements::next = 0;
uint32_t PlayAnnouncements::size = 0;
uint32_t PlayAnnouncements::totals[4] = {};

void PlayAnnouncements::Add(Kind kind, uint32_t value, double time, const char* text)
{
    // The buffer overwrites the oldest entry once full; totals keep counting past it.
    Entry& entry = entries[next];
    entry.kind = kind;
    entry.value = value;
    entry.time = time;
    // Null text is stored as empty, and longer text is cut to 63 characters.
    std::snprintf(entry.text, sizeof(entry.text), "%s", text != nullptr ? text : "");
    next = (next + 1) % kCapacity;
    if (size < kCapacity)
        ++size;
    // kind must be one of the four Kind values, or totals is indexed out of range.
    ++totals[static_cast<uint32_t>(kind)];
}

void PlayAnnouncements::Clear()
{
    // Only the counts are reset; old entries stay but are no longer reachable through Size and At.
    next = 0;
    size = 0;
    for (uint32_t& total : totals)
        total = 0;
}

uint32_t PlayAnnouncements::Size()
{
    return size;
}

const PlayAnnouncements::Entry& PlayAnnouncements::At(uint32_t index)
{
    // The oldest kept entry, e.g. next 5 with size 64 gives slot 5; an out-of-range index returns
    // the oldest.
    const uint32_t first = (next + kCapacity - size) % kCapacity;
    return entries[(first + (index < size ? index : 0)) % kCapacity];
}

uint32_t PlayAnnouncements::Total(Kind kind)
{
    return totals[static_cast<uint32_t>(kind)];
}
