// Input: key events and a virtual game device through the default and edited control sets into the commands of
// a step, the device dead zones, thresholds and turn rules, and the detection of a moved element.
#include "shell/Input.h"

#include "shell/UserInfo.h"

#include "ShellTestEnvironment.h"

#include "interface/BackgroundDisplay.h"
#include "platform/GameDeviceList.h"
#include "platform/SDLEventTranslator.h"
#include "platform/VirtualGameDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Elements of the virtual device: axes 0 and 1, buttons 2 to 4, hat 5 (horizontal) and 6 (vertical).
constexpr uint32_t kAxis0 = 0;
constexpr uint32_t kAxis1 = 1;
constexpr uint32_t kButton0 = 2;
constexpr uint32_t kButton1 = 3;
constexpr uint32_t kHatVertical = 6;

// The commands as one line of text, so a table can name what it expects.
std::string Describe(const InputCommands& c)
{
    std::string text;
    // Names come in a fixed order joined by single spaces: pause, pause2, turn, thrust, primary,
    // secondary, tertiary, loop, roll, aerobrake, strafe. Turn and thrust show their value through
    // std::to_string with six decimals, so a full left turn reads "turn-1.000000". An empty string
    // means no command at all.
    auto flag = [&](bool on, const char* name) {
        if (on)
            text += std::string(text.empty() ? "" : " ") + name;
    };
    flag(c.pause, "pause");
    flag(c.pauseSecond, "pause2");
    if (c.turn != 0.0)
        text += std::string(text.empty() ? "" : " ") + "turn" + std::to_string(c.turn);
    if (c.thrust != 0.0)
        text += std::string(text.empty() ? "" : " ") + "thrust" + std::to_string(c.thrust);
    flag(c.firePrimary, "primary");
    flag(c.fireSecondary, "secondary");
    flag(c.fireTertiary, "tertiary");
    flag(c.loop, "loop");
    flag(c.roll, "roll");
    flag(c.aerobrake, "aerobrake");
    flag(c.strafe, "strafe");
    return text;
}

// Feeds one key event to the shared translator. The events it produces are dropped; only the key
// state it leaves for GetKeyboardInputCommands is wanted.
void SendKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    MPlatformEvent out[SDLEventTranslator::kMaxEventsPerSDLEvent] {};
    (void)eventTranslator.Translate(event, out);
}

// Presses every key and reads the commands once while all of them are down. It then releases the
// keys so the next case starts with none held.
std::string KeyboardCommandsWhileHeld(std::initializer_list<SDL_Scancode> keys)
{
    for (const SDL_Scancode key : keys)
        SendKey(key, true);
    InputCommands commands;
    commands.strafe = true; // the fill clears what was there
    GetKeyboardInputCommands(&commands);
    for (const SDL_Scancode key : keys)
        SendKey(key, false);
    return Describe(commands);
}

std::string DeviceCommands()
{
    InputCommands commands;
    // Loop is preset so that a fill which did not clear the commands first would show up as
    // "loop".
    commands.loop = true;
    GetDeviceInputCommands(&commands);
    return Describe(commands);
}

class InputTest : public testing::Test {
protected:
    // Each test starts from empty preferences and a reset translator, loads the pilot from those
    // preferences and installs the resulting control sets. After the test, input is shut down and
    // the translator reset again.
    void SetUp() override
    {
        shelltest::FreshPreferences();
        eventTranslator.Reset();
        ASSERT_TRUE(userInfo.Initialize());
        userInfo.SetUserInformationFromPreferences();
        ASSERT_TRUE(InstallGameControlSets());
    }
    void TearDown() override
    {
        ShutdownInput();
        eventTranslator.Reset();
    }
};

class DeviceInputTest : public InputTest {
protected:
    // The device is attached before InitializeInput so the device list can find it. The test then
    // relies on it being the only device, at index 0.
    void SetUp() override
    {
        InputTest::SetUp();
        ASSERT_TRUE(stick.Attach(2, 3, 1, 0x1234, 0x5678));
        ASSERT_TRUE(InitializeInput());
        ASSERT_EQ(GetNumberDevices(), 1);
        device = gameDevices.GetDevice(0);
    }
    void TearDown() override
    {
        // Input is shut down while the device is still attached, the reverse of the order in
        // SetUp.
        InputTest::TearDown();
        stick.Detach();
    }
    // Attaches an element to a command of the current pilot's set and installs the set, as the editor does.
    void Assign(uint32_t command, uint32_t element, bool movedUp)
    {
        // The assignment alone leaves the installed set unchanged; only InstallGameControlSets
        // makes it count.
        ASSERT_TRUE(userInfo.AssignDeviceToControl(userInfo.GetCurrentDeviceControlSet(), command, device->deviceID,
            element, movedUp));
        ASSERT_TRUE(InstallGameControlSets());
    }

    VirtualGameDevice stick;
    GameDevice* device = nullptr;
};

TEST_F(InputTest, KeysOfTheDefaultSetGiveTheirCommands)
{
    struct Case {
        std::initializer_list<SDL_Scancode> keys;
        const char* commands;
    };
    // In the default set, left and right held together give the right turn. Keys the set does not
    // name, such as left GUI, right shift and A, give nothing.
    const Case cases[] = {
        {{}, ""},
        {{SDL_SCANCODE_ESCAPE}, "pause"},
        {{SDL_SCANCODE_GRAVE}, "pause2"},
        {{SDL_SCANCODE_LEFT}, "turn-1.000000"},
        {{SDL_SCANCODE_RIGHT}, "turn1.000000"},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, "turn1.000000"},
        {{SDL_SCANCODE_UP}, "thrust1.000000"},
        {{SDL_SCANCODE_SPACE}, "primary"},
        {{SDL_SCANCODE_LALT}, "secondary"},
        {{SDL_SCANCODE_LSHIFT}, "tertiary"},
        {{SDL_SCANCODE_LCTRL}, "loop"},
        {{SDL_SCANCODE_Z}, "roll"},
        {{SDL_SCANCODE_X}, "aerobrake"},
        {{SDL_SCANCODE_DOWN}, "strafe"},
        {{SDL_SCANCODE_LGUI, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_A}, ""},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT},
            "turn-1.000000 thrust1.000000 primary tertiary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expecting \"" << c.commands << "\"");
        EXPECT_EQ(KeyboardCommandsWhileHeld(c.keys), c.commands);
    }
    // Released keys give nothing.
    EXPECT_EQ(KeyboardCommandsWhileHeld({}), "");
}

TEST_F(InputTest, AnEditedKeyboardSetIsWhatCounts)
{
    ASSERT_TRUE(userInfo.CreateKeyboardControlSet("Edited"));
    UserKeyboardControlSet* set = userInfo.GetCurrentKeyboardControlSet();
    set->definitions[kFirePrimaryCommand].keyCode = 0;          // a
    set->definitions[kFireSecondaryCommand].keyCode = 0x10001;  // s: only the low 16 bits are the key
    set->definitions[kTurnLeftCommand].active = 0;
    set->definitions[kThrustCommand].keyCode = 200;             // no such key
    // The active set changes only when it is installed.
    EXPECT_EQ(KeyboardCommandsWhileHeld({SDL_SCANCODE_A}), "");
    ASSERT_TRUE(InstallGameControlSets());

    struct Case {
        std::initializer_list<SDL_Scancode> keys;
        const char* commands;
    };
    // Once the set is installed, the old keys of the moved fire commands stop firing, and the
    // disabled left turn gives nothing. Thrust on a key that does not exist gives nothing too,
    // while the right turn still answers.
    const Case cases[] = {
        {{SDL_SCANCODE_A}, "primary"},
        {{SDL_SCANCODE_S}, "secondary"},
        {{SDL_SCANCODE_SPACE, SDL_SCANCODE_LALT}, ""},
        {{SDL_SCANCODE_LEFT}, ""},
        {{SDL_SCANCODE_UP}, ""},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT}, "turn1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expecting \"" << c.commands << "\"");
        EXPECT_EQ(KeyboardCommandsWhileHeld(c.keys), c.commands);
    }
}

TEST_F(InputTest, TheInstalledKeyboardSetSteersTheMenuFlyover)
{
    BackgroundDisplay& flyover = *BackgroundDisplay::backgroundDisplay;
    ASSERT_TRUE(userInfo.CreateKeyboardControlSet("Flyer"));
    UserKeyboardControlSet* set = userInfo.GetCurrentKeyboardControlSet();
    set->definitions[kTurnLeftCommand].keyCode = 0;         // a
    set->definitions[kTurnRightCommand].active = 0;         // no key
    set->definitions[kThrustCommand].keyCode = 0x20001;     // s: only the low 16 bits are the key
    set->definitions[kStrafeCommand].keyCode = 2;           // d
    set->definitions[kLoopCommand].keyCode = 3;             // not a flight key
    ASSERT_TRUE(InstallGameControlSets());
    // The expected keys belong to turn left, turn right, thrust and strafe, in that order. The
    // inactive right turn shows as 0xFFFF, and the loop's key is not among them.
    const std::vector<uint32_t> keys(std::begin(flyover.flightKeys), std::end(flyover.flightKeys));
    EXPECT_EQ(keys, (std::vector<uint32_t> {0, 0xFFFF, 1, 2}));

    // Another pilot's set reaches it the same way; a missing set changes nothing.
    ASSERT_TRUE(InstallKeyboardControlSet(nullptr));
    EXPECT_EQ(flyover.flightKeys[3], 2u);
    // The copy differs only in its right turn, so flightKeys[1] alone shows that this set was
    // installed.
    UserKeyboardControlSet other = *set;
    other.definitions[kTurnRightCommand].active = 1;
    other.definitions[kTurnRightCommand].keyCode = 124;
    ASSERT_TRUE(InstallKeyboardControlSet(&other));
    EXPECT_EQ(flyover.flightKeys[1], 124u);
}

TEST_F(DeviceInputTest, AVirtualDeviceDrivesTheCommandsOfItsSet)
{
    // The pilot's default device set assigns nothing.
    ASSERT_TRUE(stick.SetButton(0, true));
    EXPECT_EQ(DeviceCommands(), "");

    Assign(kTurnRightCommand, kAxis0, true);
    Assign(kThrustCommand, kAxis1, true);
    Assign(kFirePrimaryCommand, kButton0, true);
    Assign(kStrafeCommand, kHatVertical, false);
    struct Case {
        const char* name;
        int16_t axis0, axis1;
        bool button0;
        uint8_t hat;
        const char* commands;
    };
    // Axis 1 idles at its minimum of -32768. Turn values of 10232 and 10578 fall on either side of
    // the dead zone, and a turn just past it starts near a third of full rather than at zero;
    // thrust past its threshold does the same. Strafe is on the hat moved down, so hat up gives
    // nothing, and down combined with left still strafes.
    const Case cases[] = {
        {"centred and idle", 0, -32768, false, VirtualGameDevice::kHatCentred, ""},
        {"full right", 32767, -32768, false, VirtualGameDevice::kHatCentred, "turn1.000000"},
        {"full left", -32768, -32768, false, VirtualGameDevice::kHatCentred, "turn-1.000000"},
        {"just inside the dead zone", 10232, -32768, false, VirtualGameDevice::kHatCentred, ""},
        {"at the dead zone's edge", 10578, -32768, false, VirtualGameDevice::kHatCentred, "turn0.322835"},
        {"thrust below its threshold", 0, -11768, false, VirtualGameDevice::kHatCentred, ""},
        {"thrust at its threshold", 0, -11168, false, VirtualGameDevice::kHatCentred, "thrust0.329412"},
        {"full thrust", 0, 32767, false, VirtualGameDevice::kHatCentred, "thrust1.000000"},
        {"button", 0, -32768, true, VirtualGameDevice::kHatCentred, "primary"},
        {"hat down", 0, -32768, false, VirtualGameDevice::kHatDown, "strafe"},
        {"hat up", 0, -32768, false, VirtualGameDevice::kHatUp, ""},
        {"everything", -32768, 32767, true, VirtualGameDevice::kHatDown | VirtualGameDevice::kHatLeft,
            "turn-1.000000 thrust1.000000 primary strafe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(stick.SetAxis(0, c.axis0));
        ASSERT_TRUE(stick.SetAxis(1, c.axis1));
        ASSERT_TRUE(stick.SetButton(0, c.button0));
        ASSERT_TRUE(stick.SetHat(0, c.hat));
        EXPECT_EQ(DeviceCommands(), c.commands);
    }
}

TEST_F(DeviceInputTest, ADecidedTurnShutsOutTheRightTurn)
{
    // Buttons on both turns: with both pressed, the left turn decides.
    Assign(kTurnLeftCommand, kButton0, true);
    Assign(kTurnRightCommand, kButton1, true);
    struct Case {
        bool left, right;
        const char* commands;
    };
    // With both buttons down, the left turn is the one reported.
    const Case cases[] = {
        {false, false, ""}, {true, false, "turn-1.000000"}, {false, true, "turn1.000000"}, {true, true, "turn-1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        ASSERT_TRUE(stick.SetButton(0, c.left));
        ASSERT_TRUE(stick.SetButton(1, c.right));
        EXPECT_EQ(DeviceCommands(), c.commands);
    }
    // An analog left turn writes the turn every step, its dead zone included, so a right-turn button is not read.
    Assign(kTurnLeftCommand, kAxis0, false);
    Assign(kLoopCommand, kButton1, true);
    // Button 1 goes to the right turn directly in the installed set, and loop is switched off, so
    // only the turn could answer the pressed button.
    deviceControlSet.definitions[kTurnRightCommand] = deviceControlSet.definitions[kLoopCommand];
    deviceControlSet.definitions[kLoopCommand].active = 0;
    ASSERT_TRUE(stick.SetButton(0, false));
    ASSERT_TRUE(stick.SetButton(1, true));
    ASSERT_TRUE(stick.SetAxis(0, 0));
    EXPECT_EQ(DeviceCommands(), "");
    ASSERT_TRUE(stick.SetAxis(0, -32768));
    EXPECT_EQ(DeviceCommands(), "turn-1.000000");
}

TEST_F(DeviceInputTest, DefinitionsThatLeadNowhereContributeNothing)
{
    Assign(kFirePrimaryCommand, kButton0, true);
    Assign(kLoopCommand, kAxis1, true);
    ASSERT_TRUE(stick.SetButton(0, true));
    ASSERT_TRUE(stick.SetAxis(1, 32767));
    EXPECT_EQ(DeviceCommands(), "primary loop");

    // An element whose range is empty cannot be scaled.
    device->elements[kAxis1].maximum = device->elements[kAxis1].minimum;
    EXPECT_EQ(DeviceCommands(), "primary");
    // A button whose minimum equals its maximum is set aside the same way, which leaves no
    // command.
    device->elements[kButton0].minimum = device->elements[kButton0].maximum = 1;
    EXPECT_EQ(DeviceCommands(), "");

    // An installed link to an element or a device that is not in the list.
    ASSERT_TRUE(BuildDeviceList());
    deviceControlSet.definitions[kFirePrimaryCommand].Link(device->deviceID, 99);
    EXPECT_EQ(DeviceCommands(), "loop");
    deviceControlSet.definitions[kLoopCommand].Link(device->deviceID + 1000, kAxis1);
    EXPECT_EQ(DeviceCommands(), "");

    // No device input at all after shut-down.
    ASSERT_TRUE(InstallGameControlSets());
    ShutdownInput();
    EXPECT_EQ(DeviceCommands(), "");
}

TEST_F(DeviceInputTest, TheFirstElementToLeaveItsBandIsDetected)
{
    ASSERT_TRUE(stick.SetAxis(0, 1000));
    // Starting the configuration records each element's value at this moment, here 1000 for axis
    // 0. DetectDeviceInputAction compares later values with that record, so with nothing moved it
    // finds nothing.
    ASSERT_TRUE(InitializeDeviceConfiguration());
    uint32_t deviceID = 0;
    uint32_t element = 0;
    int32_t initial = 0;
    int32_t current = 0;
    bool increased = false;
    EXPECT_FALSE(DetectDeviceInputAction(&deviceID, &element, &initial, &current, &increased));

    // A tenth of the axis range is 6553: within that band around the recorded value nothing has moved.
    struct Case {
        int16_t axis0;
        bool button1;
        bool found;
        uint32_t element;
        int32_t current;
        bool increased;
    };
    // 7553 and -5553 lie exactly 6553 from 1000 and still count as unmoved, while one step further
    // either way is detected, with `increased` giving the direction. The recorded 1000 holds
    // across cases, and the button reports its recorded 0 and its current 1.
    const Case cases[] = {
        {7553, false, false, 0, 0, false},
        {-5553, false, false, 0, 0, false},
        {7554, false, true, kAxis0, 7554, true},
        {-5554, false, true, kAxis0, -5554, false},
        {1000, true, true, kButton1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis0 << " " << c.button1);
        ASSERT_TRUE(stick.SetAxis(0, c.axis0));
        ASSERT_TRUE(stick.SetButton(1, c.button1));
        EXPECT_EQ(DetectDeviceInputAction(&deviceID, &element, &initial, &current, &increased), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(deviceID, device->deviceID);
        EXPECT_EQ(element, c.element);
        EXPECT_EQ(initial, c.element == kAxis0 ? 1000 : 0);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(increased, c.increased);
    }

    // What the editor does next: attach the detected element and try it at once.
    ASSERT_TRUE(userInfo.AssignDeviceToControl(userInfo.GetCurrentDeviceControlSet(), kRollCommand, deviceID, element,
        increased));
    // Once the configuration is shut down, detection finds nothing even though button 1 is still
    // pressed.
    EXPECT_FALSE(ShutdownDeviceConfiguration());
    EXPECT_FALSE(DetectDeviceInputAction(&deviceID, &element, &initial, &current, &increased));
    ASSERT_TRUE(InstallDeviceControlSet(userInfo.GetCurrentDeviceControlSet()));
    // The roll comes from button 1, which is still held from the last case.
    EXPECT_EQ(DeviceCommands(), "roll");
}

TEST_F(InputTest, WithoutDevicesThereIsNothingToDetect)
{
    // With no device attached, the configuration cannot start and detection finds nothing, both
    // before and after ShutdownInput.
    ASSERT_TRUE(InitializeInput());
    EXPECT_FALSE(DevicesExist());
    EXPECT_FALSE(InitializeDeviceConfiguration());
    uint32_t deviceID = 0;
    uint32_t element = 0;
    EXPECT_FALSE(DetectDeviceInputAction(&deviceID, &element, nullptr, nullptr, nullptr));
    EXPECT_EQ(DeviceCommands(), "");
    ShutdownInput();
    EXPECT_FALSE(InitializeDeviceConfiguration());
    EXPECT_FALSE(DetectDeviceInputAction(&deviceID, &element, nullptr, nullptr, nullptr));
}

} // namespace
