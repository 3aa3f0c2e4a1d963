// Text resources ('TEXT'): a string from a resource's data and a resource from a string.
#include "foundation/MResource.h"
#include "foundation/MString.h"

#include <cstring>
#include <new>
#include <string>

bool MString::InitializeFromResource(MResource* resource)
{
    if (resource == nullptr || !resource->IsInitialized())
        return false;
    // The data need not hold a terminator: the text ends at the first NUL or at the end of the data.
    const auto* text = reinterpret_cast<const char*>(resource->GetResourceDataPointer());
    const std::string bounded(text, strnlen(text, resource->GetResourceLength()));
    Assign(bounded.c_str());
    return true;
}

MResource* MString::CreateStringResource(uint32_t id, const char* description) const
{
    auto* resource = new (std::nothrow) MResource;
    if (resource == nullptr)
        return nullptr;
    const uint32_t size = static_cast<uint32_t>(Length()) + 1;
    if (!resource->CreateResource(MResource::MakeType("TEXT"), id, description, size,
                                  reinterpret_cast<const uint8_t*>(Data()))) {
        delete resource;
        return nullptr;
    }
    return resource;
}
