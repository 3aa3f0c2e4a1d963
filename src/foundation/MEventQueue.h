// The run's one input event queue: platform keyboard and mouse events in, the game's event records out.
#pragma once

#include "foundation/MEventStructure.h"
#include "foundation/MPlatformEvent.h"
#include "foundation/MQueue.h"

#include <cstdint>

class VideoTimer;

// Owns up to 256 converted events in arrival order. The window's event handler adds them while the queue is
// started; the frame's input step, the dialog controls and some menu screens take them out. A full queue drops
// the new event. Adding and reading both happen on the main thread, so there is no lock.
class MEventQueue {
public:
    static constexpr uint32_t kQueueSize = 256;

    MEventQueue();
    MEventQueue(const MEventQueue&) = delete;
    MEventQueue& operator=(const MEventQueue&) = delete;

    // Binds the frame clock and empties the queue; the queue stays stopped. False when there is no clock.
    [[nodiscard]] bool Initialize();
    void StartEventQueue() { started = true; }
    void StopEventQueue() { started = false; }
    [[nodiscard]] bool IsStarted() const { return started; }

    // Converts and appends one platform event. True for a keyboard or mouse event on a started queue, also when
    // the record was dropped because the queue was full.
    bool AddNewEvent(const MPlatformEvent& event);
    [[nodiscard]] bool EventPending() const { return queue.Count() != 0; }
    [[nodiscard]] uint32_t NumberEventsPending() const { return queue.Count(); }
    // The oldest event, left in the queue; the all-zero record when empty.
    [[nodiscard]] MEventStructure PeekNextEvent() const { return queue.PeekItem(); }
    // Removes and returns the oldest event; the all-zero record when empty.
    MEventStructure GetNextEvent() { return queue.PopItem(); }
    bool FlushEvents();
    // Any slot of the queue, for inspection.
    [[nodiscard]] MEventStructure EventInSlot(uint32_t slot) const { return queue.GetItem(slot); }

    // Writes the display name of a converted key character into `name`, padded with zero bytes up to `size` and
    // always terminated (a longer name is cut to size - 1 characters). False when name is null or size is 0.
    static bool ConvertKeyCharacterToName(uint32_t keyCharacter, char* name, uint32_t size);

    // The conversion rules that AddNewEvent applies.
    static uint32_t ConvertKeyModifiers(uint32_t platformModifiers);
    static uint32_t ConvertKeyModifiersToCharacter(uint32_t platformModifiers);
    static uint32_t ConvertKeyCharacters(uint8_t character);
    static uint32_t ConvertMouseButton(uint32_t platformButton);
    static uint32_t ConvertMouseWheelAxis(uint32_t platformAxis);

    static MEventQueue* eventQueue;

private:
    // Stamps each event with its game time.
    const VideoTimer* clock = nullptr;
    bool started = false;
    MQueue<MEventStructure, kQueueSize> queue;
};

extern MEventQueue eventQueue;
