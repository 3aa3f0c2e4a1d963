// The plane's, the carrier's and the goodies' messages and voices, through the message list and the HUD.
#include "game/PlaneOverlays.h"

#include "interface/HudItems.h"
#include "interface/Message.h"
#include "interface/MessageList.h"
#include "player/CarrierConnections.h"
#include "player/PickupConnections.h"

namespace {

// The instance Connect installs as the planes' overlay.
PlaneOverlays planeOverlays;

} // namespace

bool PlaneOverlays::Message(const char* text, uint32_t type, double x, double y, double angle)
{
    // Missing list, missing text or a type above kMessageRed returns false; otherwise the message
    // starts with both trailing flags false.
    if (MessageList::messageList == nullptr || text == nullptr || type > kMessageRed)
        return false;
    MessageList::messageList->StartMessage(text, static_cast<MessageType>(type), x, y, angle, false, false);
    return true;
}

bool PlaneOverlays::HudIdle()
{
    // A missing or uninitialized HUD counts as not idle.
    return HudItems::hudItems != nullptr && HudItems::hudItems->initialized && HudItems::hudItems->IsIdle();
}

void PlaneOverlays::Voice(uint32_t character, uint32_t soundCategoryIndex, double* durationOut, double delay)
{
    // Characters at or above kVixTypes are ignored.
    if (HudItems::hudItems == nullptr || character >= HudItems::kVixTypes)
        return;
    HudItems::hudItems->StartVixEntry(static_cast<HudVixType>(character), soundCategoryIndex, durationOut, delay);
}

bool PlaneOverlays::StartMessage(const char* text, uint32_t type, double x, double y, double angle)
{
    // The overrides forward to the static services, so the planes and the hooks get the same
    // behaviour.
    return Message(text, type, x, y, angle);
}

bool PlaneOverlays::IsHudIdle() const
{
    return HudIdle();
}

void PlaneOverlays::StartVixEntry(uint32_t character, uint32_t soundCategoryIndex, double* durationOut, double delay)
{
    Voice(character, soundCategoryIndex, durationOut, delay);
}

void PlaneOverlays::Connect()
{
    PlayerAircraftOverlays::installed = &planeOverlays;
    PickupConnections::startMessage = Message;
    PickupConnections::hudIdle = HudIdle;
    // The pickups get Voice directly, duration output included.
    PickupConnections::startVixEntry = Voice;
    CarrierConnections::startMessage = Message;
    CarrierConnections::hudIdle = HudIdle;
    // The carrier's calls do not wait on the voice's length.
    CarrierConnections::startVixEntry = [](uint32_t character, uint32_t categoryIndex, double delay) {
        Voice(character, categoryIndex, nullptr, delay);
    };
}
