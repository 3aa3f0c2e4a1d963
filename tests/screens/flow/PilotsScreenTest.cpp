// The pilots screen and the camera in the started program: a pilot created, photographed from a test camera,
// chosen, kept over a restart and retired; the camera's centre crop; and the screen without any camera.
#include "screens/PilotsScreen.h"

#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "platform/CameraSource.h"
#include "shell/DigitalCamera.h"
#include "shell/Thumbnail.h"
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"

#include "LogCapture.h"
#include "StartedProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace flowtest;

// Still colour bars: every frame is the same, so a crop can be compared with a frame read elsewhere.
constexpr const char* kBars = "smptebars=size=640x480:rate=30";

// Each test starts the program, then points the camera at the colour bars as a test source, so the
// camera opens that source rather than a device whenever the screen or a test starts the grabber.
class PilotsScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        DigitalCamera::SetTestSource("lavfi", kBars);
    }
    // Stops the grabber, clears the test source and points the device folder back at "/dev",
    // because the last test sends the camera to an empty folder and later tests must find the
    // usual one.
    void TearDown() override
    {
        (void)DigitalCamera::digitalCamera->StopSequenceGrabber();
        DigitalCamera::SetTestSource("", "");
        DigitalCamera::SetDeviceFolder("/dev");
    }

    // Looks only at the red, green and blue bytes of each 4-byte pixel, skipping alpha. An
    // all-black frame therefore counts as not arrived yet, which works because the bars always
    // contain coloured pixels.
    static bool FrameArrived()
    {
        const uint8_t* frame = DigitalCamera::digitalCamera->GetFrame();
        for (uint32_t at = 0; at < DigitalCamera::kFrameBytes; at += 4) {
            if (frame[at] != 0 || frame[at + 1] != 0 || frame[at + 2] != 0)
                return true;
        }
        return false;
    }
    // The pilot buttons are consecutive controls, one per slot, starting at
    // kFirstPilotButtonControl.
    static int16_t Button(uint32_t slot) { return static_cast<int16_t>(kFirstPilotButtonControl + slot); }
};

// The shorter side is scaled to 128 and the longer side truncated, then centred. For 640 x 480 the
// width is 640·128/480 = 170.67, giving 170, and cropX is (170 − 128)/2 = 21. For 1920 x 1080 the
// width is 227.55, giving 227, and cropX is 49. A square 128 needs no crop.
TEST_F(PilotsScreen, TheCameraCropsTheCentreOfAFrameScaledToAShorterSideOf128)
{
    struct Case {
        int32_t width, height, destinationWidth, destinationHeight, cropX, cropY;
    };
    for (const Case& c : {Case {640, 480, 170, 128, 21, 0}, Case {480, 640, 128, 170, 0, 21},
             Case {128, 128, 128, 128, 0, 0}, Case {1920, 1080, 227, 128, 49, 0}}) {
        DigitalCamera::Crop crop;
        ASSERT_TRUE(DigitalCamera::ComputeCrop(c.width, c.height, &crop));
        EXPECT_EQ(crop.destinationWidth, c.destinationWidth) << c.width;
        EXPECT_EQ(crop.destinationHeight, c.destinationHeight) << c.width;
        EXPECT_EQ(crop.cropX, c.cropX) << c.width;
        EXPECT_EQ(crop.cropY, c.cropY) << c.width;
    }
    DigitalCamera::Crop crop;
    // A zero side has no crop, so ComputeCrop reports failure.
    EXPECT_FALSE(DigitalCamera::ComputeCrop(0, 480, &crop));

    DigitalCamera& camera = *DigitalCamera::digitalCamera;
    ASSERT_TRUE(camera.IsInitialized());
    ASSERT_TRUE(camera.StartSequenceGrabber());
    // Starting a grabber that is already running still succeeds.
    EXPECT_TRUE(camera.StartSequenceGrabber());
    EXPECT_EQ(camera.GetCrop().destinationWidth, 170);
    EXPECT_EQ(camera.GetCrop().cropX, 21);
    // Each try pulls a frame with Update and checks it for colour, giving up after 200.
    ASSERT_TRUE(TickUntil([&camera] {
        camera.Update();
        return FrameArrived();
    }, 200));

    // The same source scaled to 170 x 128 elsewhere: the frame is its columns 21 to 148.
    CameraSource reference;
    ASSERT_TRUE(reference.OpenWithFormat("lavfi", kBars));
    std::vector<uint8_t> scaled(170 * 128 * 4);
    ASSERT_TRUE(TickUntil([&] {
        return reference.ReadFrame(scaled.data(), 170, 128, 170 * 4) == CameraSource::FrameResult::kNewFrame;
    }, 200));
    const uint8_t* frame = camera.GetFrame();
    int32_t differing = 0;
    for (int32_t row = 0; row < 128; ++row) {
        for (int32_t column = 0; column < 128; ++column) {
            // The camera frame is 128 wide, and its column c is column c + 21 of the 170-wide
            // reference. For example, row 0, column 0 reads reference bytes 84 to 86.
            const uint8_t* expected = &scaled[static_cast<size_t>((row * 170 + column + 21) * 4)];
            const uint8_t* got = &frame[(row * 128 + column) * 4];
            // A pixel counts as differing if its colour bytes differ or if its alpha is not fully
            // opaque.
            differing += std::memcmp(expected, got, 3) != 0 || got[3] != 255;
        }
    }
    EXPECT_EQ(differing, 0);

    Thumbnail photograph;
    ASSERT_TRUE(photograph.Initialize());
    // The thumbnail takes a byte-for-byte copy of the current 128-wide RGBA frame.
    ASSERT_TRUE(camera.CopyToThumbnail(&photograph));
    EXPECT_EQ(photograph.GetWidth(), 128u);
    EXPECT_EQ(photograph.GetPixelFormat(), Thumbnail::kFormatRGBA);
    EXPECT_EQ(std::memcmp(photograph.GetPixels().data(), frame, DigitalCamera::kFrameBytes), 0);
    EXPECT_TRUE(camera.StopSequenceGrabber());
    // A second stop reports that nothing was running, and with the grabber stopped no thumbnail
    // can be copied.
    EXPECT_FALSE(camera.StopSequenceGrabber());
    EXPECT_FALSE(camera.CopyToThumbnail(&photograph));
}

TEST_F(PilotsScreen, APilotIsCreatedPhotographedChosenKeptOverARestartAndRetired)
{
    UserInfo& pilots = *UserInfo::userInfo;
    ASSERT_TRUE(EnterScreen(kPilotsMode));
    const uint32_t before = pilots.GetNumberUsers();
    // The test needs room for one more pilot.
    ASSERT_LT(before, UserInfo::kMaxUsers);
    ASSERT_TRUE(DigitalCamera::digitalCamera->SequenceGrabberExists());
    EXPECT_TRUE(controls[kTakePictureControl].visible != 0);
    EXPECT_FALSE(controls[kRetirePilotControl].active == 0 && before >= 2);

    SetEditItemText(kPilotNameFieldControl, "Vesna Orel");
    ClickControl(kCreatePilotControl);
    ASSERT_EQ(pilots.GetNumberUsers(), before + 1);
    // A created pilot is appended, so its slot equals the count before, and it becomes the current
    // pilot.
    const uint32_t slot = before;
    EXPECT_EQ(pilots.GetCurrentUserIndex(), slot);
    EXPECT_STREQ(pilots.GetUserName(), "Vesna Orel");
    EXPECT_TRUE(controls[Button(slot)].state == kControlOn);
    // The name field offers "Pilot" again.
    EXPECT_STREQ(controls[kPilotNameFieldControl].text, "Pilot");
    // The picture area is shifted up by one delta per slot, so slot 3 sits at pilotPictureAreaY −
    // 3·pilotPictureDeltaY.
    EXPECT_DOUBLE_EQ(pilotPictureCurrentY, pilotPictureAreaY - slot * pilotPictureDeltaY);

    // Waiting for a coloured frame first ensures the photograph is taken from the bars rather than
    // an empty frame.
    ASSERT_TRUE(TickUntil([] { return FrameArrived(); }, 200));
    ClickControl(kTakePictureControl);
    ClickControl(kTakePictureControl);
    const uint32_t photograph = pilots.GetSpecificUserInformation(slot)->photograph;
    ASSERT_NE(photograph, UserInfo::kNoPhotograph);
    ASSERT_TRUE(ThumbnailManager::thumbnailManager->ResourceExists(photograph));
    EXPECT_TRUE(pilotThumbnailAvailable);
    EXPECT_EQ(pilotThumbnail.GetWidth(), 128u);
    // A second press within the flash takes no second picture.
    EXPECT_EQ(ThumbnailManager::thumbnailManager->GetResourceCountInRange(ThumbnailManager::kFirstPilotID,
                  ThumbnailManager::kLastPilotID),
        1u);
    // The flash and the brightness fade must finish before the pilot buttons are clicked.
    EXPECT_TRUE(TickUntil([] { return !pictureTakenAlready && !brightnessIsFading; }, 2000));

    ClickControl(Button(0));
    EXPECT_EQ(pilots.GetCurrentUserIndex(), 0u);
    ClickControl(Button(slot));
    EXPECT_EQ(pilots.GetCurrentUserIndex(), slot);
    ClickControl(kPilotsOkControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    // Leaving the screen releases the grabber.
    EXPECT_FALSE(DigitalCamera::digitalCamera->SequenceGrabberExists());

    // The restart reads the preferences back from disk, so the name and the photograph's resource
    // number must survive it.
    ASSERT_TRUE(RestartFromPreferencesOnDisk());
    ASSERT_EQ(pilots.GetNumberUsers(), before + 1);
    EXPECT_STREQ(pilots.GetSpecificUserInformation(slot)->name, "Vesna Orel");
    EXPECT_EQ(pilots.GetSpecificUserInformation(slot)->photograph, photograph);
    EXPECT_TRUE(ThumbnailManager::thumbnailManager->ResourceExists(photograph));

    ASSERT_TRUE(EnterScreen(kPilotsMode));
    EXPECT_TRUE(pilotThumbnailAvailable);
    ClickControl(kRetirePilotControl);
    EXPECT_EQ(pilots.GetNumberUsers(), before);
    // Retiring the last pilot makes the one before it current and deletes its photograph resource.
    EXPECT_EQ(pilots.GetCurrentUserIndex(), slot - 1);
    EXPECT_FALSE(ThumbnailManager::thumbnailManager->ResourceExists(photograph));
    ClickControl(kPilotsOkControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    // A second restart shows that the retirement was written to disk.
    ASSERT_TRUE(RestartFromPreferencesOnDisk());
    EXPECT_EQ(pilots.GetNumberUsers(), before);
}

TEST_F(PilotsScreen, CancelUndoesACreatedPilot)
{
    UserInfo& pilots = *UserInfo::userInfo;
    (void)pilots.SetPreferencesFromUserInformation();
    // The count is read after the user information has been written to the preferences, which is
    // the state Cancel is expected to return to.
    const uint32_t before = pilots.GetNumberUsers();
    ASSERT_TRUE(EnterScreen(kPilotsMode));
    SetEditItemText(kPilotNameFieldControl, "Brief Visitor");
    ClickControl(kCreatePilotControl);
    EXPECT_EQ(pilots.GetNumberUsers(), before + 1);
    ClickControl(kPilotsCancelControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(pilots.GetNumberUsers(), before);
    EXPECT_FALSE(DigitalCamera::digitalCamera->SequenceGrabberExists());
}

TEST_F(PilotsScreen, WithoutACameraThePictureButtonIsHiddenAndNothingFails)
{
    // An empty temporary folder as the device folder, with no test source, leaves the camera with
    // nothing to open.
    testsupport::TempFolder noDevices;
    DigitalCamera::SetTestSource("", "");
    DigitalCamera::SetDeviceFolder(noDevices.Path().string());
    LogCapture log;
    ASSERT_TRUE(EnterScreen(kPilotsMode));
    EXPECT_FALSE(DigitalCamera::digitalCamera->SequenceGrabberExists());
    EXPECT_EQ(controls[kTakePictureControl].visible, 0);
    EXPECT_EQ(controls[kTakePictureControl].active, 0);
    Thumbnail picture;
    EXPECT_FALSE(DigitalCamera::digitalCamera->CopyToThumbnail(&picture));
    // Ten ticks run the screen's updates without a camera, so any error they log would be caught
    // below.
    for (int tick = 0; tick < 10; ++tick)
        Tick();
    EXPECT_FALSE(log.Contains("ERROR"));
    ClickControl(kPilotsCancelControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

} // namespace
