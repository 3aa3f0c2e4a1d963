// What the object pools need of their element classes.
#pragma once

#include <concepts>
#include <type_traits>

// A pooled element is default-constructible into an inactive state and has a public bool `active`, true while the
// element is in use. The pools read the flag and never write it. An element class whose members cannot simply be
// rebuilt (sprites, weapons, turrets) gives a ResetFields() that sets its own fields back to its constructor's
// values; otherwise the pool assigns a default-constructed element.
template <typename T>
concept PoolElement = std::default_initializable<T> && requires(const T& element) {
    { element.active } -> std::convertible_to<bool>;
};

template <typename T>
concept PoolElementWithUpdate = PoolElement<T> && requires(T& element) { element.Update(); };

// Gives an element its constructor's field values again.
template <PoolElement T>
void ResetPoolElement(T& element)
{
    if constexpr (requires { element.ResetFields(); }) {
        element.ResetFields();
    } else {
        static_assert(std::is_move_assignable_v<T>, "a pooled element needs ResetFields() or move assignment");
        element = T();
    }
}
