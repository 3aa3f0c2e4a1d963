// Test helper: a display selection of its own over fake hardware, with its own preferences store and OpenGL buffer.
#include "DisplayTestFixture.h"

#include <cstdlib>

namespace displaytest {

void DisplaySelectionTest::SetUp()
{
    previousPreferences = MPreferences::preferences;
    previousBuffer = GLBuffer::glBuffer;
    previousControl = DisplayControl::displayControl;
    // getenv's pointer may be overwritten by the setenv below, so the old value is copied into
    // savedConfigHome before the variable is replaced.
    const char* configHome = getenv("XDG_CONFIG_HOME");
    hadConfigHome = configHome != nullptr;
    if (hadConfigHome)
        savedConfigHome = configHome;
    // Every preferences file this test writes or reads lands in its own temporary folder.
    setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    unsetenv("KESTROVA_SELECT_DISPLAY");

    store = std::make_unique<MPreferences>();
    ASSERT_TRUE(store->Initialize(MPreferences::kFileName));
    buffer = std::make_unique<GLBuffer>();
    control = std::make_unique<DisplayControl>();
}

void DisplaySelectionTest::TearDown()
{
    // The control is destroyed first because it holds a pointer to the kit's table. The kit
    // therefore has to outlive it.
    control.reset();
    buffer.reset();
    store.reset();
    kit.reset();
    MPreferences::preferences = previousPreferences;
    GLBuffer::glBuffer = previousBuffer;
    DisplayControl::displayControl = previousControl;
    // These statics are not covered by the saved pointers, so they are cleared by hand. Otherwise
    // a window or quit flag left by one test would carry into the next.
    DisplayControl::displayControlWindow = nullptr;
    DisplayControl::userSelectedQuit = false;
    if (hadConfigHome)
        setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

void DisplaySelectionTest::Start(uint32_t minimumWidth, uint32_t minimumHeight)
{
    // The kit is made here rather than in SetUp so each test can fill `hardware` before any
    // display code looks at it.
    kit = std::make_unique<FakeDisplayKit>(hardware);
    control->SetDisplayKit(kit->Kit());
    ASSERT_TRUE(control->Initialize(minimumWidth, minimumHeight));
}

void DisplaySelectionTest::Restart()
{
    // Read before the control is destroyed, so the restarted control gets the same minimum game
    // area.
    const uint32_t minimumWidth = control->minimumGameWidth;
    const uint32_t minimumHeight = control->minimumGameHeight;
    control.reset();
    // The old store goes before the new one is made. Reading the file back lets the new control
    // see whatever the previous one saved.
    store.reset();
    store = std::make_unique<MPreferences>();
    ASSERT_TRUE(store->Initialize(MPreferences::kFileName));
    store->ReadPreferencesFile();
    control = std::make_unique<DisplayControl>();
    control->SetDisplayKit(kit->Kit());
    ASSERT_TRUE(control->Initialize(minimumWidth, minimumHeight));
}

} // namespace displaytest
