// Test helper: a display selection of its own over fake hardware, with its own preferences store and OpenGL buffer.
#pragma once

#include "FakeDisplayKit.h"
#include "TestSupport.h"

#include "display/DisplayControl.h"
#include "display/GLBuffer.h"
#include "foundation/MPreferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace displaytest {

// Each test gets fresh singletons (the globals' pointers come back afterwards), a preferences folder of its own
// through XDG_CONFIG_HOME, and no display-selection setting in the environment. Fill `hardware`, then Start().
class DisplaySelectionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the kit over `hardware` and initialises the display control with the minimum game area.
    void Start(uint32_t minimumWidth = 1024, uint32_t minimumHeight = 768);
    // A fresh display control and preferences store, as after a restart; the preferences file is read back.
    void Restart();
    [[nodiscard]] const DisplayControl::Display& Shown(uint32_t display) const { return control->displays[display]; }

    FakeHardware hardware;
    std::unique_ptr<FakeDisplayKit> kit;
    testsupport::TempFolder temp;
    std::unique_ptr<MPreferences> store;
    std::unique_ptr<GLBuffer> buffer;
    std::unique_ptr<DisplayControl> control;

private:
    MPreferences* previousPreferences = nullptr;
    GLBuffer* previousBuffer = nullptr;
    DisplayControl* previousControl = nullptr;
    bool hadConfigHome = false;
    std::string savedConfigHome;
};

} // namespace displaytest
