// One dialog's controls as built from its "DLOG" definition: placed, given their defaults, looks and texts.
#pragma once

#include "interface/DialogControl.h"
#include "interface/DialogControlResource.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class MResourceFile;
class DialogResource;

// Owns its array of count + 2 control records (two spare records past the last control). Built once when the
// dialog cache adds its id, and copied into the control table each time the dialog is laid out; nothing writes
// back into it. A failed build leaves the definition without records and with a count of 0. Main thread only.
class DialogDefinition {
public:
    static constexpr uint16_t kNoEditControl = 65535;
    // The dialog space in which definitions are laid out; a larger display area centres it with the offsets.
    static constexpr double kDialogWidth = 800.0;
    static constexpr double kDialogHeight = 600.0;

    // Bits of the ExtractProperties result the builder reads.
    static constexpr uint32_t kTextColorTagRead = 8;
    static constexpr uint32_t kBackgroundColorTagRead = 32;
    static constexpr uint32_t kBorderColorTagRead = 64;

    DialogDefinition();
    ~DialogDefinition();
    DialogDefinition(const DialogDefinition&) = delete;
    DialogDefinition& operator=(const DialogDefinition&) = delete;

    // Builds the records from the file's ('DLOG', dialogID), the controls moved by the offsets.
    [[nodiscard]] bool InitializeFromResourceFile(MResourceFile* file, uint32_t dialogID, double xOffset, double yOffset);
    // Builds the records from a dialog resource already read.
    [[nodiscard]] bool InitializeFromDialogResource(const DialogResource& resource, double xOffset, double yOffset);
    // The build from the platform's own dialog resources: there are none on this platform, so it stores the id
    // and fails.
    [[nodiscard]] bool Initialize(int16_t dialogID, double xOffset, double yOffset);

    // Parses the property tags of `properties` (at most `length` characters, stopping earlier at a NUL) into the
    // control's fields; fields without a tag keep their value. 0 for an empty text or one that does not start
    // with "<"; otherwise the mask of the colour tags read (kTextColorTagRead and its siblings).
    static uint32_t ExtractProperties(const char* properties, size_t length, DialogControl* control);
    // The colour form alone, on exactly eight characters "RRGGBBTT".
    static void ExtractColorProperty(const char* digits, OpenGLColor* color);
    // The signed number form alone, reading at most `length` characters; `consumed` receives the characters used
    // (sign, digits and a following ">").
    static int16_t ExtractSignedShortProperty(const char* text, size_t length, int16_t* consumed);

    [[nodiscard]] uint32_t GetDialogID() const { return dialogID; }
    [[nodiscard]] int32_t GetControlCount() const { return controlCount; }
    [[nodiscard]] uint16_t GetFirstEditControl() const { return firstEditControl; }
    [[nodiscard]] const DialogControl* GetControls() const { return controls.get(); }
    [[nodiscard]] bool HasControls() const { return ownsArray != 0; }

private:
    void Release();
    void BuildControl(const DialogControlResource* record, uint16_t* radioGroup, int32_t index);
    // Looks up the four images of the control's resource IDs; a missing over or click image takes the normal
    // one. Returns the normal image's drawn width (0 without one).
    static double AttachImages(DialogControl* control);

    std::unique_ptr<DialogControl[]> controls;
    uint8_t ownsArray = 0;
    uint32_t dialogID = 0;
    int32_t controlCount = 0;
    uint16_t firstEditControl = kNoEditControl;
    double xOffset = 0.0;
    double yOffset = 0.0;
};
