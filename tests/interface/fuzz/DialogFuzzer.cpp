// Fuzz target: hostile "DLOG" dialog definitions through the reader and the builder, and raw property tags.
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "interface/DialogDefinition.h"
#include "interface/DialogResource.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Input: a first byte whose bit 0 chooses the data's byte order, then the resource data. The same data is also
// parsed as a property-tag text of its own length. A definition that reads must build whole controls whose texts
// end within their buffers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool bigEndian = (data[0] & 1) != 0;
    const uint8_t* body = data + 1;
    const uint32_t length = static_cast<uint32_t>(size - 1);

    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    auto* resource = new MResource();
    if (resource->CreateResource(DialogResource::kResourceType, 1, "fuzz", length, body)) {
        DialogResource dialog;
        if (dialog.InitializeFromResource(resource, 1)) {
            DialogDefinition definition;
            if (definition.InitializeFromDialogResource(dialog, 112.0, 84.0)) {
                for (int32_t index = 0; index < definition.GetControlCount(); ++index) {
                    const DialogControl& control = definition.GetControls()[index];
                    if (memchr(control.text, 0, sizeof(control.text)) == nullptr
                        || memchr(control.properties, 0, sizeof(control.properties)) == nullptr
                        || control.textLength != static_cast<int32_t>(strlen(control.text)))
                        abort();
                }
            }
        }
    } else {
        delete resource;
    }
    MFile::currentEndianness = MFile::hostEndianness;

    DialogControl control;
    DialogDefinition::ExtractProperties(reinterpret_cast<const char*>(body), length, &control);
    return 0;
}
