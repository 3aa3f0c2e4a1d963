// The pilots' device definitions: assigning a detected element, relinking stored ones, keeping calibrations.
#include "shell/UserInfo.h"

#include "foundation/Logger.h"
#include "platform/GameDeviceList.h"

#include <cstdio>
#include <cstring>

namespace {

// FindElement returns this when neither search matches, and both callers test for it before
// indexing elements.
constexpr uint32_t kNoElement = 0xFFFFFFFF;

// The first element with the stored cookie, else the first with the stored usage and usage page.
uint32_t FindElement(const GameDevice& device, const UserDeviceControlDefinition& definition, bool byCookie)
{
    const auto count = static_cast<uint32_t>(device.elements.size());
    // With byCookie, a cookie match wins even over an earlier usage match. When no cookie matches,
    // the search falls through to usage and page instead of failing.
    if (byCookie) {
        const uint32_t cookie = definition.Cookie();
        for (uint32_t element = 0; element < count; ++element) {
            if (device.elements[element].cookie == cookie)
                return element;
        }
    }
    const uint32_t usage = definition.elementUsage;
    const uint32_t usagePage = definition.elementUsagePage;
    // Elements that share a usage and page look the same here, so the one with the lowest index is
    // chosen.
    for (uint32_t element = 0; element < count; ++element) {
        if (device.elements[element].usage == usage && device.elements[element].usagePage == usagePage)
            return element;
    }
    return kNoElement;
}

// Callers may pass minimum above maximum, for example 255 and 0, to invert which way the element
// raises the output.
void Scale(UserDeviceControlDefinition& definition, int32_t minimum, int32_t maximum, int32_t threshold)
{
    definition.scaledMinimum = minimum;
    definition.scaledMaximum = maximum;
    definition.threshold = threshold;
}

} // namespace

// Zeroes every stored field and unlinks the definition. With active at 0,
// ReconfigureAllDeviceControls and SaveDeviceCalibration both skip it.
void UserInfo::ClearDeviceDefinition(UserDeviceControlDefinition& definition)
{
    definition.active = 0;
    definition.analog = 0;
    definition.direction = 0;
    definition.vendorID = 0;
    definition.productID = 0;
    definition.locationID = 0;
    definition.deviceUsage = 0;
    definition.deviceUsagePage = 0;
    definition.elementUsage = 0;
    definition.elementUsagePage = 0;
    definition.SetCookie(0);
    // The whole name buffer is zeroed, not just its first byte, so no old text stays in the stored
    // record.
    memset(definition.elementName, 0, sizeof(definition.elementName));
    definition.Unlink();
    definition.threshold = 0;
    definition.scaledMinimum = 0;
    definition.scaledMaximum = 0;
    definition.calibrationMinimum = 0;
    definition.calibrationMaximum = 0;
}

// Records enough about the element to find it again later: the device's vendor, product, location
// and usages, plus the element's usage, cookie and name. It then links the element and starts its
// calibration at the raw range. Finally it chooses analog or button mode and a scaled range from
// the command and from movedUp, the way the user moved the element.
bool UserInfo::AssignDeviceToControl(UserDeviceControlSet* set, uint32_t command, uint32_t deviceID, uint32_t element,
                                     bool movedUp)
{
    LOG_FUNCTION();
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    GameDevice* device = list != nullptr ? list->FindDevice(deviceID) : nullptr;
    // Any missing or out-of-range input returns false before the set or the device is touched.
    if (set == nullptr || command >= kControlCommandCount || device == nullptr || element >= device->elements.size()) {
        LOG_MESSAGE("The device control to assign does not exist.");
        return LOG_FAILURE(false);
    }
    (void)list->ReadElementValue(*device, element);
    GameDeviceElement& item = device->elements[element];
    UserDeviceControlDefinition& definition = set->definitions[command];
    definition.active = 1;
    definition.vendorID = device->vendorID;
    definition.productID = device->productID;
    definition.locationID = device->locationID;
    definition.deviceUsage = device->usage;
    definition.deviceUsagePage = device->usagePage;
    definition.elementUsage = item.usage;
    definition.elementUsagePage = item.usagePage;
    definition.SetCookie(item.cookie);
    // The "%s" form truncates a long name to the buffer and always ends it with a terminator.
    snprintf(definition.elementName, sizeof(definition.elementName), "%s", item.name);
    definition.Link(deviceID, element);
    definition.calibrationMinimum = item.minimum;
    definition.calibrationMaximum = item.maximum;
    item.calibrationMinimum = item.minimum;
    item.calibrationMaximum = item.maximum;

    // Both the raw and the scaled spans are below 2, as in 0..1. The 64-bit subtraction matters:
    // for minimum -2147483648 and maximum 2147483647 the difference is 4294967295, which would
    // wrap in 32 bits.
    const bool buttonLike = static_cast<int64_t>(item.maximum) - item.minimum < 2
        && static_cast<int64_t>(item.scaledMaximum) - item.scaledMinimum < 2;
    const uint32_t direction = movedUp ? 1 : 0;
    // Without movedUp the range runs 255 down to 0, so moving the element the other way still
    // raises the output.
    const int32_t low = movedUp ? 0 : 255;
    const int32_t high = movedUp ? 255 : 0;
    switch (command) {
    case kTurnLeftCommand:
    case kTurnRightCommand: {
        UserDeviceControlDefinition& partner =
            set->definitions[command == kTurnLeftCommand ? kTurnRightCommand : kTurnLeftCommand];
        definition.direction = direction;
        // The axis case below writes both turn definitions from one element. An analog partner is
        // therefore cleared, so it does not stay bound to the shared axis while this side becomes
        // a button.
        if (buttonLike) {
            definition.analog = 0;
            Scale(definition, low, high, kButtonThreshold);
            if (partner.active == 1 && partner.analog == 1)
                ClearDeviceDefinition(partner);
            break;
        }
        definition.analog = 1;
        // Turning left wants the element's raised end to read as -127, turning right as +127.
        const bool raisedIsLeft = command == kTurnLeftCommand;
        // Turning left with movedUp gives turn -127, so Scale gets 127 and -127. Turning right
        // with movedUp gives turn 127, so Scale gets -127 and 127.
        const int32_t turn = movedUp == raisedIsLeft ? -127 : 127;
        Scale(definition, -turn, turn, kTurnThreshold);
        // The partner takes an exact copy, with the same element, range and threshold, and only
        // its direction flipped. Both turn commands therefore read one axis.
        partner = definition;
        partner.direction = movedUp ? 0 : 1;
        break;
    }
    case kThrustCommand:
        definition.analog = buttonLike ? 0 : 1;
        definition.direction = direction;
        Scale(definition, low, high, buttonLike ? kButtonThreshold : kThrustThreshold);
        break;
    default:
        // A button always gets 0..255 whatever movedUp is, and keeps its previous direction. An
        // analog element gets the range that depends on movedUp. Both use the button threshold.
        if (buttonLike) {
            definition.analog = 0;
        } else {
            definition.analog = 1;
            definition.direction = direction;
        }
        Scale(definition, buttonLike ? 0 : low, buttonLike ? 255 : high, kButtonThreshold);
        break;
    }
    // The live element takes the user range now, so it matches the stored definition without a
    // relink.
    item.userMinimum = definition.scaledMinimum;
    item.userMaximum = definition.scaledMaximum;
    LOG_RETURN(true);
}

bool UserInfo::ReconfigureDeviceControl(UserDeviceControlDefinition* definition)
{
    if (definition == nullptr)
        return false;
    // Unlinking first means any failed search below leaves the definition unlinked, not pointing
    // at an old device.
    definition->Unlink();
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    if (list == nullptr || !list->IsBuilt())
        return false;
    const uint32_t vendorID = definition->vendorID;
    const uint32_t productID = definition->productID;
    const uint32_t locationID = definition->locationID;
    const uint32_t deviceUsage = definition->deviceUsage;
    const uint32_t deviceUsagePage = definition->deviceUsagePage;
    const uint32_t deviceCount = list->CountDevices();

    GameDevice* found = nullptr;
    uint32_t element = kNoElement;
    bool tryUsage = true;
    // The search tries location with vendor and product first, then vendor and product at any
    // location, then device usage and page. A zero ID counts as unknown, so that step is skipped.
    if (locationID != 0 && vendorID != 0 && productID != 0) {
        for (uint32_t index = 0; index < deviceCount && found == nullptr; ++index) {
            GameDevice* device = list->GetDevice(index);
            if (device->locationID == locationID && device->vendorID == vendorID && device->productID == productID)
                found = device;
        }
    }
    if (found == nullptr && vendorID != 0 && productID != 0) {
        for (uint32_t index = 0; index < deviceCount && found == nullptr; ++index) {
            GameDevice* device = list->GetDevice(index);
            if (device->vendorID == vendorID && device->productID == productID)
                found = device;
        }
        // A known make that is not plugged in is not replaced by another make, unless the set names a usage.
        if (found == nullptr && deviceUsage == 0)
            tryUsage = false;
    }
    // A device matched by its make tries the stored cookie first. A device matched only by usage
    // is searched by element usage alone.
    if (found != nullptr) {
        element = FindElement(*found, *definition, true);
    } else if (tryUsage && deviceUsage != 0 && deviceUsagePage != 0) {
        for (uint32_t index = 0; index < deviceCount && found == nullptr; ++index) {
            GameDevice* device = list->GetDevice(index);
            if (device->usage == deviceUsage && device->usagePage == deviceUsagePage)
                found = device;
        }
        if (found != nullptr)
            element = FindElement(*found, *definition, false);
    }
    // The definition stays unlinked when no device or no element is found.
    if (found == nullptr || element == kNoElement)
        return false;
    // This reverses SaveDeviceCalibration: the stored user range and calibration go back onto the
    // live element.
    GameDeviceElement& item = found->elements[element];
    item.userMinimum = definition->scaledMinimum;
    item.userMaximum = definition->scaledMaximum;
    item.calibrationMinimum = definition->calibrationMinimum;
    item.calibrationMaximum = definition->calibrationMaximum;
    definition->Link(found->deviceID, element);
    return true;
}

// Every active definition of every user and set is relinked, and failures are ignored. A
// definition whose device is absent simply stays unlinked.
void UserInfo::ReconfigureAllDeviceControls()
{
    LOG_FUNCTION();
    for (UserInformation& user : users) {
        for (UserDeviceControlSet& set : user.deviceSets) {
            for (UserDeviceControlDefinition& definition : set.definitions) {
                if (definition.active == 1)
                    (void)ReconfigureDeviceControl(&definition);
            }
        }
    }
    LOG_EXIT();
}

// Copies each linked element's live calibration into its stored definition, pulled 5% inward from
// each end.
void UserInfo::SaveDeviceCalibration()
{
    GameDeviceList* list = GameDeviceList::gameDeviceList;
    if (list == nullptr)
        return;
    for (UserInformation& user : users) {
        for (UserDeviceControlSet& set : user.deviceSets) {
            for (UserDeviceControlDefinition& definition : set.definitions) {
                if (definition.active != 1 || definition.linked != 1)
                    continue;
                const GameDevice* device = list->FindDevice(definition.LinkedDeviceID());
                // The device may have left the list, or its element list may have changed since
                // linking, so both are checked before indexing.
                if (device == nullptr || definition.LinkedElement() >= device->elements.size())
                    continue;
                const GameDeviceElement& item = device->elements[definition.LinkedElement()];
                const double low = item.calibrationMinimum;
                const double high = item.calibrationMaximum;
                // For a low of 0 and a high of 1000, the minimum becomes 50 and the maximum 950.
                // The cast truncates toward zero.
                definition.calibrationMinimum = static_cast<int32_t>(0.95 * low + 0.05 * high);
                definition.calibrationMaximum = static_cast<int32_t>(0.05 * low + 0.95 * high);
            }
        }
    }
}
