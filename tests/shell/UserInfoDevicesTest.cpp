// Pilots' device definitions: assignment of a detected element, relinking by location, make and usage, kept
// calibration, and run-time links that never reach the preferences.
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"

#include "ShellTestEnvironment.h"

#include "platform/GameDeviceList.h"
#include "platform/VirtualGameDevice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Elements of every virtual device here: axes 0 and 1, buttons 2 and 3, hat 4 (horizontal) and 5 (vertical).
constexpr uint32_t kAxis0 = 0;
// Element 5, the vertical half of the hat, has no constant here; element 6 is past the last
// element and serves as the invalid index in the refusal checks.
constexpr uint32_t kAxis1 = 1;
constexpr uint32_t kButton0 = 2;
constexpr uint32_t kButton1 = 3;
constexpr uint32_t kHatHorizontal = 4;

// Each test starts from freshly reset preferences and pilots loaded from them, with one virtual
// stick attached and the device list built so that exactly one device is found.
class UserInfoDevicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        shelltest::FreshPreferences();
        // The thumbnail manager persists from one test to the next, so it is initialized only the
        // first time it is found uninitialized.
        if (!thumbnailManager.IsInitialized())
            ASSERT_TRUE(thumbnailManager.Initialize());
        ASSERT_TRUE(userInfo.Initialize());
        userInfo.SetUserInformationFromPreferences();
        // The vendor and product given here, 0x1234 and 0x5678, are what every assignment below is
        // expected to copy into its definition.
        ASSERT_TRUE(stick.Attach(2, 2, 1, 0x1234, 0x5678));
        ASSERT_TRUE(gameDevices.Build());
        ASSERT_EQ(gameDevices.CountDevices(), 1u);
        // The pointer belongs to the device list and is used only until TearDown releases the
        // list.
        device = gameDevices.GetDevice(0);
    }
    void TearDown() override
    {
        gameDevices.Release();
        stick.Detach();
    }

    VirtualGameDevice stick;
    GameDevice* device = nullptr;
};

TEST_F(UserInfoDevicesTest, AssignedElementsTakeTheScaleTheirCommandNeeds)
{
    // One assignment (command, element, whether it was moved up), followed by the definition
    // fields that assignment must produce.
    struct Case {
        const char* name;
        uint32_t command;
        uint32_t element;
        bool movedUp;
        uint32_t analog, direction;
        int32_t scaledMinimum, scaledMaximum, threshold;
    };
    // Buttons get analog 0, while axes and hat halves get analog 1. An element moved down gets
    // direction 0 and its scaled range reversed to 255 to 0, as both lowered axes and the
    // left-turn button show. Thrust from a lowered axis is the one row with a threshold other than
    // 191.
    const Case cases[] = {
        {"button fires", kFirePrimaryCommand, kButton0, true, 0, 0, 0, 255, 191},
        {"axis fires when raised", kRollCommand, kAxis1, true, 1, 1, 0, 255, 191},
        {"axis fires when lowered", kRollCommand, kAxis1, false, 1, 0, 255, 0, 191},
        {"hat half fires", kPauseCommand, kHatHorizontal, true, 1, 1, 0, 255, 191},
        {"button thrust", kThrustCommand, kButton1, true, 0, 1, 0, 255, 191},
        {"axis thrust lowered", kThrustCommand, kAxis0, false, 1, 0, 255, 0, 84},
        {"button turns left", kTurnLeftCommand, kButton0, false, 0, 0, 255, 0, 191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a copy of the default set, so it starts from untouched defaults and
        // the default set itself is never written.
        UserDeviceControlSet set = *userInfo.GetDefaultDeviceControlSet();
        ASSERT_TRUE(userInfo.AssignDeviceToControl(&set, c.command, device->deviceID, c.element, c.movedUp));
        const UserDeviceControlDefinition& definition = set.definitions[c.command];
        EXPECT_EQ(+definition.active, 1u);
        EXPECT_EQ(+definition.analog, c.analog);
        EXPECT_EQ(+definition.direction, c.direction);
        EXPECT_EQ(+definition.scaledMinimum, c.scaledMinimum);
        EXPECT_EQ(+definition.scaledMaximum, c.scaledMaximum);
        EXPECT_EQ(+definition.threshold, c.threshold);
        EXPECT_EQ(+definition.vendorID, 0x1234u);
        EXPECT_EQ(+definition.productID, 0x5678u);
        // Besides the make, the definition records the element's cookie and name, so that it can
        // be found again later.
        EXPECT_EQ(definition.Cookie(), device->elements[c.element].cookie);
        EXPECT_STREQ(definition.elementName, device->elements[c.element].name);
        // The assignment links the definition to the live device and element at once.
        EXPECT_EQ(+definition.linked, 1u);
        EXPECT_EQ(definition.LinkedDeviceID(), device->deviceID);
        EXPECT_EQ(definition.LinkedElement(), c.element);
        // The element's raw range becomes the definition's calibration, while the chosen scale is
        // written back into the element's user range.
        EXPECT_EQ(+definition.calibrationMinimum, device->elements[c.element].minimum);
        EXPECT_EQ(+definition.calibrationMaximum, device->elements[c.element].maximum);
        EXPECT_EQ(device->elements[c.element].userMinimum, c.scaledMinimum);
        EXPECT_EQ(device->elements[c.element].userMaximum, c.scaledMaximum);
    }
    UserDeviceControlSet set = *userInfo.GetDefaultDeviceControlSet();
    // The following three are refused: a command equal to the command count, element 6 (which this
    // device lacks), and a device identifier that no device has.
    EXPECT_FALSE(userInfo.AssignDeviceToControl(&set, kControlCommandCount, device->deviceID, kAxis0, true));
    EXPECT_FALSE(userInfo.AssignDeviceToControl(&set, kLoopCommand, device->deviceID, 6, true));
    EXPECT_FALSE(userInfo.AssignDeviceToControl(&set, kLoopCommand, device->deviceID + 100, kAxis0, true));
    // None of the refused assignments may leave the command it named active.
    EXPECT_EQ(+set.definitions[kLoopCommand].active, 0u);
}

TEST_F(UserInfoDevicesTest, ATurnAxisFillsBothTurnsAndAButtonUndoesThePartner)
{
    // One set is reused, so each case overwrites the turn pair left by the case before it.
    UserDeviceControlSet set = *userInfo.GetDefaultDeviceControlSet();
    struct Case {
        uint32_t command;
        bool movedUp;
        int32_t scaledMinimum, scaledMaximum;
        uint32_t direction, partnerDirection;
    };
    // Both turns always share one scale. Up on turn right or down on turn left gives -127 to 127,
    // and the other two give 127 to -127. The assigned command gets direction 1 when moved up, and
    // its partner takes the opposite direction.
    const Case cases[] = {
        {kTurnRightCommand, false, 127, -127, 0, 1},
        {kTurnRightCommand, true, -127, 127, 1, 0},
        {kTurnLeftCommand, true, 127, -127, 1, 0},
        {kTurnLeftCommand, false, -127, 127, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << (c.movedUp ? " up" : " down"));
        ASSERT_TRUE(userInfo.AssignDeviceToControl(&set, c.command, device->deviceID, kAxis0, c.movedUp));
        const uint32_t partnerCommand = c.command == kTurnLeftCommand ? kTurnRightCommand : kTurnLeftCommand;
        // The assigned command and its partner must both describe the same analog element with the
        // same scale and cookie.
        for (const uint32_t command : {c.command, partnerCommand}) {
            const UserDeviceControlDefinition& definition = set.definitions[command];
            EXPECT_EQ(+definition.active, 1u);
            EXPECT_EQ(+definition.analog, 1u);
            EXPECT_EQ(+definition.scaledMinimum, c.scaledMinimum);
            EXPECT_EQ(+definition.scaledMaximum, c.scaledMaximum);
            // Analog turns use threshold 41 in every orientation.
            EXPECT_EQ(+definition.threshold, 41);
            EXPECT_EQ(definition.LinkedElement(), kAxis0);
            EXPECT_EQ(definition.Cookie(), device->elements[kAxis0].cookie);
        }
        EXPECT_EQ(+set.definitions[c.command].direction, c.direction);
        EXPECT_EQ(+set.definitions[partnerCommand].direction, c.partnerDirection);
    }
    // A button on turn left clears the analog turn right entirely.
    ASSERT_TRUE(userInfo.AssignDeviceToControl(&set, kTurnLeftCommand, device->deviceID, kButton0, true));
    // The cleared definition is copied by value, so the comparison sees it exactly as this
    // assignment left it.
    const UserDeviceControlDefinition cleared = set.definitions[kTurnRightCommand];
    UserDeviceControlDefinition expected {};
    // The reserved fields are copied over so that the byte comparison ignores them; every other
    // byte of the cleared definition must be zero.
    expected.reserved1 = cleared.reserved1;
    memcpy(expected.reserved2, cleared.reserved2, sizeof(expected.reserved2));
    EXPECT_EQ(memcmp(&cleared, &expected, sizeof(expected)), 0);
    // The button makes turn left a non-analog definition.
    EXPECT_EQ(+set.definitions[kTurnLeftCommand].analog, 0u);
    // A button on turn right leaves a button-like turn left alone.
    ASSERT_TRUE(userInfo.AssignDeviceToControl(&set, kTurnRightCommand, device->deviceID, kButton1, true));
    // Unlike the analog partner above, a turn left defined by a button stays active on its own
    // element.
    EXPECT_EQ(+set.definitions[kTurnLeftCommand].active, 1u);
    EXPECT_EQ(set.definitions[kTurnLeftCommand].LinkedElement(), kButton0);
}

TEST_F(UserInfoDevicesTest, StoredDefinitionsFindTheirDeviceByLocationMakeOrUsage)
{
    // Three more devices: a second of the same make, and a game pad of another make.
    VirtualGameDevice twin;
    VirtualGameDevice pad;
    // The twin shares the stick's vendor and product. The pad has another make, and its extra
    // argument makes it report game pad usage, which is checked below.
    ASSERT_TRUE(twin.Attach(2, 2, 1, 0x1234, 0x5678));
    ASSERT_TRUE(pad.Attach(2, 2, 1, 0x2222, 0x3333, true));
    // Rebuilding the list finds all three devices; the cases rely on the devices appearing in the
    // order they were attached.
    ASSERT_TRUE(gameDevices.Build());
    ASSERT_EQ(gameDevices.CountDevices(), 3u);
    GameDevice* first = gameDevices.GetDevice(0);
    GameDevice* second = gameDevices.GetDevice(1);
    GameDevice* gamePad = gameDevices.GetDevice(2);
    // Virtual devices have no device node: give them ports by hand.
    first->locationID = 111;
    second->locationID = 222;
    gamePad->locationID = 333;
    ASSERT_EQ(gamePad->usage, GameDevice::kGamePadUsage);

    // A stored definition's location, make, device usage, cookie and element usage, with the
    // device and element it should be relinked to, or a null device when relinking must fail.
    struct Case {
        const char* name;
        uint32_t location, vendor, product, deviceUsage, cookie, elementUsagePage, elementUsage;
        const GameDevice* device;
        uint32_t element;
    };
    // Location 222 picks the second of two same-make devices, and an unmatched location falls back
    // to the first device of the make. A cookie matching nothing (99) is resolved by element
    // usage, and an unknown or zero vendor by device usage. Three cases leave the definition
    // unlinked: an unknown make with device usage 0, an element usage no device has, and an
    // element the usage-matched device lacks.
    const Case cases[] = {
        {"same port", 222, 0x1234, 0x5678, 4, 3, 0, 0, second, kButton0},
        {"another port: the first of the make", 999, 0x1234, 0x5678, 4, 3, 0, 0, first, kButton0},
        {"cookie gone: by element usage", 111, 0x1234, 0x5678, 0, 99, 9, 2, first, kButton1},
        {"make gone: by device usage", 0, 0x9999, 1, 4, 99, 1, 0x31, first, kAxis1},
        {"no make: straight to usage", 5, 0, 0x5678, 5, 1, 1, 0x30, gamePad, kAxis0},
        {"make gone and no usage", 0, 0x9999, 1, 0, 1, 1, 0x30, nullptr, 0},
        {"element gone", 111, 0x1234, 0x5678, 4, 99, 1, 0x99, nullptr, 0},
        {"usage device lacks the element", 0, 0, 0, 5, 1, 9, 40, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh definition built as if read from the preferences, with its own scale and
        // calibration to be pushed onto whichever element is found.
        UserDeviceControlDefinition definition {};
        definition.active = 1;
        definition.locationID = c.location;
        definition.vendorID = c.vendor;
        definition.productID = c.product;
        definition.deviceUsage = c.deviceUsage;
        definition.deviceUsagePage = 1;
        definition.elementUsagePage = c.elementUsagePage;
        definition.elementUsage = c.elementUsage;
        definition.SetCookie(c.cookie);
        definition.scaledMinimum = -127;
        definition.scaledMaximum = 127;
        definition.calibrationMinimum = -30000;
        definition.calibrationMaximum = 29000;
        // A stale link to device 7, element 7 is planted, so each case shows the link is either
        // replaced or cleared, never left as it was.
        definition.Link(7, 7);
        // The return value reports whether a device and an element were found.
        EXPECT_EQ(userInfo.ReconfigureDeviceControl(&definition), c.device != nullptr);
        if (c.device == nullptr) {
            // On failure the planted link is dropped.
            EXPECT_EQ(+definition.linked, 0u);
            continue;
        }
        EXPECT_EQ(+definition.linked, 1u);
        EXPECT_EQ(definition.LinkedDeviceID(), c.device->deviceID);
        EXPECT_EQ(definition.LinkedElement(), c.element);
        // A successful relink copies the definition's calibration and scale into the element it
        // found.
        const GameDeviceElement& element = c.device->elements[c.element];
        EXPECT_EQ(element.calibrationMinimum, -30000);
        EXPECT_EQ(element.calibrationMaximum, 29000);
        EXPECT_EQ(element.userMinimum, -127);
        EXPECT_EQ(element.userMaximum, 127);
    }
}

TEST_F(UserInfoDevicesTest, CalibrationIsKeptNarrowerAndLinksNeverReachThePreferences)
{
    // This is the live current set, so the assignments change what
    // SetPreferencesFromUserInformation will write.
    UserDeviceControlSet* set = userInfo.GetCurrentDeviceControlSet();
    ASSERT_TRUE(userInfo.AssignDeviceToControl(set, kThrustCommand, device->deviceID, kAxis1, true));
    ASSERT_TRUE(userInfo.AssignDeviceToControl(set, kFirePrimaryCommand, device->deviceID, kButton0, true));
    // After assignment, the element's calibration is widened to the full 0 to 255 range.
    device->elements[kAxis1].calibrationMinimum = 0;
    device->elements[kAxis1].calibrationMaximum = 255;
    ASSERT_TRUE(userInfo.SetPreferencesFromUserInformation());
    // Storing pulls the calibration back from the element into the definition, narrowed to 12 to
    // 242 rather than the element's 0 to 255.
    EXPECT_EQ(+set->definitions[kThrustCommand].calibrationMinimum, 12);
    EXPECT_EQ(+set->definitions[kThrustCommand].calibrationMaximum, 242);
    EXPECT_EQ(+set->definitions[kThrustCommand].linked, 1u) << "the links in memory stay";

    uint32_t size = 0;
    // The stored resource holds four whole pilot records, since the reset preferences led to the
    // four default pilots.
    const uint8_t* stored = preferences.GetPreferenceResource(UserInfo::kUserInformationID, &size);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(size, 4u * UserInformation::kSize);
    // The byte offset of the current pilot's record within the resource.
    const size_t pilot = static_cast<size_t>(userInfo.GetCurrentUserIndex()) * UserInformation::kSize;
    for (const uint32_t command : {kThrustCommand, kFirePrimaryCommand}) {
        SCOPED_TRACE(command);
        UserDeviceControlDefinition written {};
        // The definition is read from the stored bytes by field offsets, so the check sees what
        // was written rather than the set in memory.
        memcpy(&written, stored + pilot + offsetof(UserInformation, deviceSets) + offsetof(UserDeviceControlSet, definitions)
                + command * sizeof(UserDeviceControlDefinition), sizeof(written));
        EXPECT_EQ(+written.active, 1u);
        EXPECT_EQ(+written.vendorID, 0x1234u);
        // The stored copy is active with its make intact, but it carries no link and no linked
        // device or element.
        EXPECT_EQ(+written.linked, 0u);
        EXPECT_EQ(written.LinkedDeviceID(), 0u);
        EXPECT_EQ(written.LinkedElement(), 0u);
    }

    // Read back while the device is still there: the definitions are linked again to the same elements.
    userInfo.SetUserInformationFromPreferences();
    // Reading back rebuilds the sets in memory, so the reference is taken afresh from the current
    // set.
    const UserDeviceControlDefinition& thrust = userInfo.GetCurrentDeviceControlSet()->definitions[kThrustCommand];
    EXPECT_EQ(+thrust.linked, 1u);
    EXPECT_EQ(thrust.LinkedDeviceID(), device->deviceID);
    EXPECT_EQ(thrust.LinkedElement(), kAxis1);
    // Relinking also pushes the stored, narrowed calibration onto the element.
    EXPECT_EQ(device->elements[kAxis1].calibrationMinimum, 12);
    EXPECT_EQ(device->elements[kAxis1].calibrationMaximum, 242);

    // Without the device the definition stays stored but unlinked.
    gameDevices.Release();
    // The device list is now empty, so reading back can find no device for the stored definition.
    userInfo.SetUserInformationFromPreferences();
    // The definition itself survives, still active but unlinked.
    EXPECT_EQ(+userInfo.GetCurrentDeviceControlSet()->definitions[kThrustCommand].active, 1u);
    EXPECT_EQ(+userInfo.GetCurrentDeviceControlSet()->definitions[kThrustCommand].linked, 0u);
}

} // namespace
