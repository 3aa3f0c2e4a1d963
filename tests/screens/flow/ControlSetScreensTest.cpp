// The control set screens in the started program: a keyboard set created and edited by pressing keys, then read
// by the play input; a device set edited by moving a virtual device's elements, with their live values.
#include "screens/ControlSetScreens.h"

#include "foundation/KeyMap.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "platform/VirtualGameDevice.h"
#include "shell/ControlCommand.h"
#include "shell/Input.h"
#include "shell/InputCommands.h"
#include "shell/UserInfo.h"

#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace {

using namespace flowtest;

class ControlSetScreens : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartProgram()); }

    static int16_t Row(uint32_t command) { return static_cast<int16_t>(kFirstCommandRowControl + command); }
    // Opens the editor of the current set from its list.
    static void OpenEditor(uint32_t set, GameMode editMode)
    {
        ClickControl(static_cast<int16_t>(kFirstEditSetControl + set));
        ASSERT_EQ(RunUntilModeChanges(), editMode);
        ASSERT_TRUE(TickUntil([] { return !isFading; }));
        for (int tick = 0; tick < 40; ++tick)
            Tick();
    }
};

// Old virtual key codes of the keys pressed.
constexpr uint32_t kKeyZ = 6;
constexpr uint32_t kKeyX = 7;

TEST_F(ControlSetScreens, AKeyboardSetIsEditedByPressingKeysAndPlayReadsIt)
{
    UserInfo& pilots = *UserInfo::userInfo;
    ASSERT_TRUE(EnterScreen(kKeyboardSetsMode));
    const uint32_t sets = pilots.GetNumberKeyboardControlSets();
    ASSERT_LT(sets, 8u);
    EXPECT_EQ(std::string(controls[kNewSetNameControl].text), "Control set " + std::to_string(sets + 1));
    SetEditItemText(kNewSetNameControl, "Left hand");
    ClickControl(kCreateSetControl);
    ASSERT_EQ(pilots.GetNumberKeyboardControlSets(), sets + 1);
    const uint32_t set = pilots.GetCurrentKeyboardControlSetIndex();
    EXPECT_STREQ(pilots.GetKeyboardControlSetName(set), "Left hand");
    EXPECT_EQ(std::string(controls[kNewSetNameControl].text), "Control set " + std::to_string(sets + 2));
    EXPECT_EQ(controls[kFirstSetControl + set].state, static_cast<uint32_t>(kControlOn));

    OpenEditor(set, kKeyboardEditSetMode);
    EXPECT_STREQ(controls[kEditSetNameControl].text, "Left hand");
    // Fire primary takes Z.
    ClickControl(Row(kFirePrimaryCommand));
    EXPECT_EQ(currentControlFocus, kFirePrimaryCommand);
    TypeKey('z', kKeyZ);
    EXPECT_EQ(currentControlFocus, kNoControlFocus);
    EXPECT_EQ(+tempKeyboardControlSet.definitions[kFirePrimaryCommand].keyCode, kKeyZ);
    EXPECT_STREQ(controls[Row(kFirePrimaryCommand)].text, tempKeyboardControlSet.definitions[kFirePrimaryCommand].keyName);
    EXPECT_STRNE(controls[Row(kFirePrimaryCommand)].text, "");
    // A key already in use is taken as it comes: the row gets it and the other row keeps it too.
    ClickControl(Row(kLoopCommand));
    TypeKey('z', kKeyZ);
    EXPECT_EQ(+tempKeyboardControlSet.definitions[kLoopCommand].keyCode, kKeyZ);
    EXPECT_EQ(+tempKeyboardControlSet.definitions[kFirePrimaryCommand].keyCode, kKeyZ);
    // A row given no key within 5 s lets go.
    ClickControl(Row(kRollCommand));
    EXPECT_EQ(currentControlFocus, kRollCommand);
    controlFocusStart = VideoTimer::GetCurrentTime() - kControlFocusTime - 0.1;
    Tick();
    EXPECT_EQ(currentControlFocus, kNoControlFocus);
    // Nothing reaches the pilot's set before OK.
    EXPECT_NE(+pilots.GetCurrentKeyboardControlSet()->definitions[kLoopCommand].keyCode, kKeyZ);
    ClickControl(kEditOkControl);
    ASSERT_EQ(RunUntilModeChanges(), kKeyboardSetsMode);
    EXPECT_EQ(+pilots.GetCurrentKeyboardControlSet()->definitions[kLoopCommand].keyCode, kKeyZ);

    // Cancel drops an edit.
    OpenEditor(set, kKeyboardEditSetMode);
    ClickControl(Row(kFirePrimaryCommand));
    TypeKey('x', kKeyX);
    ClickControl(kEditCancelControl);
    ASSERT_EQ(RunUntilModeChanges(), kKeyboardSetsMode);
    EXPECT_EQ(+pilots.GetCurrentKeyboardControlSet()->definitions[kFirePrimaryCommand].keyCode, kKeyZ);
    ClickControl(kSetsOkControl);
    ASSERT_EQ(RunUntilModeChanges(), kMainMode);

    // Play reads the pilot's current set: Z fires and loops.
    ASSERT_TRUE(RestartFromPreferencesOnDisk());
    ASSERT_TRUE(InstallGameControlSets());
    uint32_t keyMap[kKeyMapWords] = {};
    SetKeyDown(keyMap, static_cast<int16_t>(kKeyZ), true);
    InputCommands commands;
    FillKeyboardInputCommands(keyMap, keyboardControlSet, &commands);
    EXPECT_TRUE(commands.firePrimary);
    EXPECT_TRUE(commands.loop);
    // X, whose edit was cancelled, fires nothing.
    SetKeyDown(keyMap, static_cast<int16_t>(kKeyZ), false);
    SetKeyDown(keyMap, static_cast<int16_t>(kKeyX), true);
    FillKeyboardInputCommands(keyMap, keyboardControlSet, &commands);
    EXPECT_FALSE(commands.firePrimary);

    // The set goes again, so that the other tests find the pilot as it was.
    ASSERT_TRUE(EnterScreen(kKeyboardSetsMode));
    ClickControl(static_cast<int16_t>(kFirstSetControl + set));
    ClickControl(kDeleteSetControl);
    EXPECT_EQ(pilots.GetNumberKeyboardControlSets(), sets);
    ClickControl(kSetsOkControl);
    ASSERT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(ControlSetScreens, ADeviceSetIsEditedWithAVirtualDevicesLiveValues)
{
    // An offscreen window never has the input focus, and SDL drops joystick events while no window of the program
    // has it. The hint is set here rather than left to the test's environment, which ctest does not always pass on.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    UserInfo& pilots = *UserInfo::userInfo;
    VirtualGameDevice stick;
    ASSERT_TRUE(stick.Attach(2, 2, 0, 0x1234, 0x5678));
    ASSERT_TRUE(EnterScreen(kDeviceSetsMode));
    const uint32_t set = pilots.GetCurrentDeviceControlSetIndex();
    OpenEditor(set, kDeviceEditSetMode);
    ClickControl(kFindDevicesControl);
    EXPECT_GE(GetNumberDevices(), 1);
    EXPECT_EQ(std::string(controls[kDeviceCountControl].text),
        "Devices found: " + std::to_string(GetNumberDevices()));

    // Button 0 pressed while fire primary waits.
    ClickControl(Row(kFirePrimaryCommand));
    ASSERT_EQ(currentControlFocus, kFirePrimaryCommand);
    ASSERT_TRUE(stick.SetButton(0, true));
    // The device's new value reaches the list within a few frames.
    EXPECT_TRUE(TickUntil([] {
        // Virtual devices take new values when the joysticks are updated, which no window event does here.
        SDL_JoystickUpdate();
        return currentControlFocus == kNoControlFocus;
    }, 3000));
    const UserDeviceControlDefinition& fire = tempDeviceControlSet.definitions[kFirePrimaryCommand];
    ASSERT_EQ(+fire.active, 1u);
    EXPECT_STREQ(controls[Row(kFirePrimaryCommand)].text, fire.elementName);
    // Its live value, as the row shows it: +255 and on while held, 0 and off when let go.
    int32_t value = 0;
    ASSERT_TRUE(ReadDeviceControlValue(deviceControlSet.definitions[kFirePrimaryCommand], &value));
    EXPECT_EQ(value, 255);
    InputCommands commands;
    GetDeviceInputCommands(&commands);
    EXPECT_TRUE(commands.firePrimary);
    ASSERT_TRUE(stick.SetButton(0, false));
    SDL_JoystickUpdate();
    Tick();
    ASSERT_TRUE(ReadDeviceControlValue(deviceControlSet.definitions[kFirePrimaryCommand], &value));
    EXPECT_EQ(value, 0);

    // Axis 0 pushed right while turn right waits: both turns follow it, and at rest it turns nowhere.
    ClickControl(Row(kTurnRightCommand));
    ASSERT_TRUE(stick.SetAxis(0, 32767));
    EXPECT_TRUE(TickUntil([] {
        // Virtual devices take new values when the joysticks are updated, which no window event does here.
        SDL_JoystickUpdate();
        return currentControlFocus == kNoControlFocus;
    }, 3000));
    EXPECT_EQ(+tempDeviceControlSet.definitions[kTurnRightCommand].analog, 1u);
    GetDeviceInputCommands(&commands);
    EXPECT_GT(commands.turn, 0.9);
    ASSERT_TRUE(stick.SetAxis(0, 0));
    SDL_JoystickUpdate();
    Tick();
    GetDeviceInputCommands(&commands);
    EXPECT_DOUBLE_EQ(commands.turn, 0.0);

    ClickControl(kEditOkControl);
    ASSERT_EQ(RunUntilModeChanges(), kDeviceSetsMode);
    EXPECT_EQ(+pilots.GetCurrentDeviceControlSet()->definitions[kFirePrimaryCommand].active, 1u);
    EXPECT_STREQ(pilots.GetCurrentDeviceControlSet()->definitions[kFirePrimaryCommand].elementName, fire.elementName);
    ClickControl(kSetsOkControl);
    ASSERT_EQ(RunUntilModeChanges(), kMainMode);
    ASSERT_TRUE(RestartFromPreferencesOnDisk());
    EXPECT_EQ(+pilots.GetCurrentDeviceControlSet()->definitions[kFirePrimaryCommand].active, 1u);
    EXPECT_EQ(+pilots.GetCurrentDeviceControlSet()->definitions[kTurnLeftCommand].analog, 1u);
    stick.Detach();
    (void)BuildDeviceList();
}

} // namespace
