// Reading, checking and byte-flipping one "DLOG" dialog definition resource.
#include "interface/DialogResource.h"

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <cstring>
#include <span>

namespace {

bool IsTerminated(const char* text, uint32_t size)
{
    // True when a zero byte lies within the first size bytes, so a string read from the field
    // cannot run past it.
    return memchr(text, 0, size) != nullptr;
}

} // namespace

DialogResource::DialogResource() = default;

DialogResource::~DialogResource() = default;

void DialogResource::Release()
{
    // Returns the object to unread; every read starts here so a refused read never leaves a
    // previous definition in place.
    initialized = 0;
    controlCount = 0;
    firstControl = nullptr;
    resource.reset();
}

bool DialogResource::InitializeFromResourceFile(MResourceFile* file, uint32_t id)
{
    LOG_FUNCTION();
    Release();
    if (file == nullptr) {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!file->IsOpen()) {
        LOG_MESSAGE("The resource file is not initialized.");
        return LOG_FAILURE(false);
    }
    // The resource returned is handed to InitializeFromResource, which takes ownership of it.
    MResource* read = file->GetResource(kResourceType, id);
    if (read == nullptr) {
        LOG_VALUE("The dialog resource with ID %d could not be read.", id);
        return LOG_FAILURE(false);
    }
    if (!InitializeFromResource(read, id))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool DialogResource::InitializeFromResource(MResource* read, uint32_t id)
{
    LOG_FUNCTION();
    Release();
    // Ownership is taken before any check, so every refusal below frees the resource by resetting
    // it.
    resource.reset(read);
    if (read == nullptr || read->GetResourceDataPointer() == nullptr) {
        LOG_VALUE("The dialog resource with ID %d could not be read.", id);
        resource.reset();
        return LOG_FAILURE(false);
    }
    dialogID = id;
    const uint32_t length = read->GetResourceLength();
    const std::span<uint8_t> bytes(read->GetResourceDataPointer(), length);

    // The count is only trusted once the length shows that the head is all there.
    int16_t count = 0;
    // A resource shorter than the head keeps a count of 0, so it fails the length test below
    // against 100 bytes.
    if (length >= DialogResourceHeader::kSize) {
        // The head is flipped in place to host order before the count is read from it.
        recordLayout<DialogResourceHeader>.FlipBytes(bytes);
        count = RecordLayout::View<DialogResourceHeader>(bytes)->ControlCount();
        if (count < 0 || count > kMaxControls) {
            LOG_VALUE("The dialog resource holds %d controls.", count);
            LOG_VALUE("A dialog holds at most %d controls.", kMaxControls);
            resource.reset();
            return LOG_FAILURE(false);
        }
    }
    // The length must match exactly: 3 controls need 100 + 596 x 3 = 1888 bytes.
    const uint32_t expected = DialogResourceHeader::kSize + DialogControlResource::kSize * static_cast<uint32_t>(count);
    if (length != expected) {
        LOG_VALUE("The dialog resource length is   %d.", length);
        LOG_VALUE("The expected resource length is %d.", expected);
        resource.reset();
        return LOG_FAILURE(false);
    }

    for (int16_t index = 0; index < count; ++index) {
        const std::span<uint8_t> record =
            bytes.subspan(DialogResourceHeader::kSize + DialogControlResource::kSize * static_cast<uint32_t>(index),
                DialogControlResource::kSize);
        // Each record is flipped in place; a later bad record refuses the whole resource even
        // after earlier ones are flipped.
        recordLayout<DialogControlResource>.FlipBytes(record);
        const DialogControlResource* control = RecordLayout::View<DialogControlResource>(record);
        if (!IsTerminated(control->text, DialogControlResource::kTextSize)
            || !IsTerminated(control->properties, DialogControlResource::kTextSize)) {
            LOG_VALUE("The texts of control %d are not terminated within their fields.", index);
            resource.reset();
            return LOG_FAILURE(false);
        }
    }

    controlCount = count;
    // The pointer lies inside the owned resource data and stays valid until the next Release.
    firstControl = count > 0
        ? RecordLayout::View<DialogControlResource>(bytes.subspan(DialogResourceHeader::kSize))
        : nullptr;
    initialized = 1;
    LOG_VALUE("The dialog resource with ID %d was read successfully.", id);
    LOG_RETURN(true);
}

const DialogControlResource* DialogResource::GetDialogControlProperties(int16_t index) const
{
    if (initialized == 0 || index < 0 || index >= controlCount)
        return nullptr;
    // Records follow one another from the first, so the index steps over whole records.
    return firstControl + index;
}
