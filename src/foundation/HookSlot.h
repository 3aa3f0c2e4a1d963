// One hook (a function pointer a higher library installs for a lower one) as the connection check walks it.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>

// A hook table lists its hooks once, beside its declaration: the connection check of the started program walks
// every list and reports each hook still null, except those marked optional with the reason they may stay null.
struct HookSlot {
    const char* name;
    // The address of the function pointer itself (every function pointer here is one plain code address).
    const void* address;
    // Why the hook may stay null; null for a hook the game cannot do without.
    const char* optional = nullptr;
    // A registry's slot (a family registered under its id) is no function pointer: this tells whether the slot at
    // `address` is taken. Null for a plain hook.
    bool (*taken)(const void* slot) = nullptr;

    [[nodiscard]] bool Installed() const
    {
        if (taken != nullptr)
            return taken(address);
        uintptr_t bits = 0;
        std::memcpy(&bits, address, sizeof bits);
        return bits != 0;
    }
};
static_assert(sizeof(void (*)()) == sizeof(uintptr_t));

// A hook of a table object (`PlayConnections::carrier`) or of a class's static hooks (`CarrierConnections`).
#define KESTROVA_HOOK(object, member) HookSlot{#member, &object.member, nullptr}
#define KESTROVA_OPTIONAL_HOOK(object, member, reason) HookSlot{#member, &object.member, reason}
#define KESTROVA_STATIC_HOOK(owner, member) HookSlot{#member, &owner::member, nullptr}
#define KESTROVA_OPTIONAL_STATIC_HOOK(owner, member, reason) HookSlot{#member, &owner::member, reason}
// A struct of hooks holds nothing else, so its list has one entry per pointer it holds: a hook added to the struct
// and not to its list stops the build.
#define KESTROVA_HOOKS_COVER(type, list) \
    static_assert(sizeof(type) == std::size(list) * sizeof(void (*)()), "every hook of " #type " is in its list")
