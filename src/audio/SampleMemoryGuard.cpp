// The players that keep sample addresses, and the silencing that comes before sample memory is freed.
#include "audio/SampleMemoryGuard.h"

#include "platform/Mixer.h"

namespace {

// A place with a null player is empty, and Unregister resets a place to that.
struct Registration {
    void* player = nullptr;
    SampleMemoryGuard::ForgetFunction forget = nullptr;
};

Registration registrations[SampleMemoryGuard::kMaximumPlayers];

} // namespace

// One pass finds either this player's place, whose function is replaced, or the first empty place,
// which is used only when the player has none.
bool SampleMemoryGuard::Register(void* player, ForgetFunction forget)
{
    if (player == nullptr || forget == nullptr)
        return false;
    Registration* freePlace = nullptr;
    for (Registration& registration : registrations) {
        if (registration.player == player) {
            registration.forget = forget;
            return true;
        }
        if (registration.player == nullptr && freePlace == nullptr)
            freePlace = &registration;
    }
    if (freePlace == nullptr)
        return false;
    freePlace->player = player;
    freePlace->forget = forget;
    return true;
}

void SampleMemoryGuard::Unregister(void* player)
{
    for (Registration& registration : registrations) {
        if (registration.player == player)
            registration = {};
    }
}

// The mixer silences the range first, then each registered player is told of [begin, begin +
// byteLength). A null pointer or zero length does nothing.
void SampleMemoryGuard::Release(const void* begin, size_t byteLength)
{
    if (begin == nullptr || byteLength == 0)
        return;
    if (Mixer::mixer != nullptr)
        Mixer::mixer->SilenceSampleMemory(begin, byteLength);
    const auto first = reinterpret_cast<uintptr_t>(begin);
    for (const Registration& registration : registrations) {
        if (registration.player != nullptr)
            registration.forget(registration.player, first, first + byteLength);
    }
}
