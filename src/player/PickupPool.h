// What the goody and teleporter pools share: numbered slots, emptying at a level start and the three draw passes.
#pragma once

#include "foundation/LinkedObjectList.h"
#include "foundation/PoolInitialization.h"

#include <GL/gl.h>

#include <cstdint>

// A pool of `capacity` pickups (one node more: the pool keeps one as the end of its search) whose elements know their
// slot number, the identifier the collision grid and the drone player use. Elements have `state` (0 inactive) and
// DrawShadow, DrawGlow and Draw. Main thread only.
template <typename Element>
class PickupPool : public LinkedObjectList<Element> {
public:
    using Node = typename LinkedObjectList<Element>::Node;

    // Every slot inactive with state 0, then the pool's update unlinks them.
    void RemoveAll()
    {
        for (uint16_t slot = 0; slot < this->Allocated(); ++slot) {
            Element* element = this->GetObject(slot);
            element->active = false;
            element->state = 0;
        }
        this->Update();
    }

    // Every shadow, then every glow, then every pickup, with texturing and blending on.
    void DrawAllPasses() const
    {
        if (!initialized)
            return;
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        DrawShadows();
        DrawGlows();
        DrawObjects();
    }
    void DrawShadows() const
    {
        for (const Node* node = this->Head(); node != nullptr; node = node->Next())
            node->element.DrawShadow();
    }
    void DrawGlows() const
    {
        for (const Node* node = this->Head(); node != nullptr; node = node->Next())
            node->element.DrawGlow();
    }
    void DrawObjects() const
    {
        for (const Node* node = this->Head(); node != nullptr; node = node->Next())
            node->element.Draw();
    }

    [[nodiscard]] bool IsReady() const { return initialized; }

protected:
    // Allocates and initialises the slots and numbers them; false (logged with the texts) on failure.
    [[nodiscard]] bool SetUpSlots(uint16_t capacity, const PoolTexts& texts)
    {
        if (!InitializePoolSlots(*this, static_cast<uint16_t>(capacity + 1), capacity, texts))
            return false;
        for (uint16_t slot = 0; slot < this->Allocated(); ++slot)
            this->GetObject(slot)->slotIndex = slot;
        return true;
    }

    bool initialized = false;
};
