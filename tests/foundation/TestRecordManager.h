// A property manager used only by the tests and the fuzzer: the test record family read through the shared reader.
#pragma once

#include "foundation/MResource.h"
#include "foundation/PropertyRecordFamily.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/ResourceManager.h"

#include "TestPropertiesRecord.h"

#include <cstdint>
#include <vector>

// Records the hooks' calls so tests can see the order of steps; the update step brings a version 1 record to
// version 2 by growing it (the new points stay zero, which the layout's limits accept).
class TestRecordManager : public ResourceManager {
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1999;

    TestRecordManager() { (void)Initialize(TestPropertiesRecord::kType, kFirstID, 100); }

    bool Read(MResourceFile* file, ResourceLoadCallback progress);
    void Process();

    bool UpdateTestResource(uint32_t index)
    {
        updatedIDs.push_back(GetResourceIDFromIndex(index));
        MResource* resource = GetResource(index);
        if (resource->GetResourceLength() == TestPropertiesRecord::kVersion1Size)
            return resource->ResizeResource(sizeof(TestPropertiesRecord));
        return true;
    }
    bool UpdateExternalReferences()
    {
        ++resolveCalls;
        return true;
    }
    void ValidateTestProperties(uint32_t index) { validatedIDs.push_back(GetResourceIDFromIndex(index)); }

    [[nodiscard]] const TestPropertiesRecord* Record(uint32_t index) const
    {
        return RecordLayout::View<TestPropertiesRecord>(PropertyRecordReader::Record(*this, index));
    }

    std::vector<uint32_t> updatedIDs;
    std::vector<uint32_t> validatedIDs;
    int resolveCalls = 0;
};

inline constexpr PropertyRecordFamily<TestRecordManager> testRecordFamily{
    .type = TestPropertiesRecord::kType,
    .firstID = TestRecordManager::kFirstID,
    .lastID = TestRecordManager::kLastID,
    .currentVersion = TestPropertiesRecord::kCurrentVersion,
    .recordSize = sizeof(TestPropertiesRecord),
    .layout = &recordLayout<TestPropertiesRecord>,
    .notInitializedMessage = "TestRecordManager object is not initialized.",
    .loadFailedMessage = "Could not load test resources from the resource file.",
    .referencesFailedMessage = "Could not resolve the test references.",
    .update = &TestRecordManager::UpdateTestResource,
    .resolve = &TestRecordManager::UpdateExternalReferences,
    .validate = &TestRecordManager::ValidateTestProperties,
};

inline bool TestRecordManager::Read(MResourceFile* file, ResourceLoadCallback progress)
{
    return PropertyRecordReader::ReadRecords(*this, testRecordFamily, file, progress);
}

inline void TestRecordManager::Process()
{
    PropertyRecordReader::ProcessRecords(*this, testRecordFamily);
}
