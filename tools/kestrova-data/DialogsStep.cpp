// Generator step: "Dialogs.kstv", the dialog definitions of every screen.
#include "ContentFile.h"
#include "DialogContent.h"
#include "GeneratorStep.h"

#include "foundation/MFile.h"
#include "interface/DialogResource.h"

namespace {

// Builds every dialog, encodes each in host byte order and adds it under its id; it returns false
// at the first resource the file refuses, and only when all are added is the file written under
// data.
bool WriteDialogs(const std::filesystem::path& data)
{
    ContentFile file("Dialogs.kstv");
    for (const auto& [id, dialog] : DialogContent::BuildDialogs()) {
        const std::string description = "Dialog " + std::to_string(id);
        if (!file.AddResource(DialogResource::kResourceType, id, description.c_str(), dialog.Build(MFile::hostEndianness)))
            return false;
    }
    return file.Write(data);
}
KESTROVA_GENERATOR_STEP(WriteDialogs, 30);

} // namespace
