// The one shape of every object family's property manager: start-up, reading, per-record steps and editor side.
#pragma once

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceIDTranslator.h"
#include "foundation/PropertyRecordFamily.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceListManager.h"
#include "foundation/ResourceManager.h"
#include "foundation/ResourceVersionHeader.h"
#include "foundation/SingletonPointer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <tuple>

// A family manager (the particle, debris, explosion, cloud, enemy and weapon stores ...) is a ResourceManager of
// one record type that caches the singletons it needs, reads its ID range from the scenario through
// PropertyRecordReader and keeps the records in host order, resolved and within limits. Everything that is the
// same for every family lives here, with its log texts made from the class name and the family's noun; a family
// adds its record layout, its reference step and the rules its layout cannot state.
//
// Writing a family:
//
//   class CloudManager : public FamilyPropertyManager<CloudManager, CloudPropertiesResource, CloudImages> {
//   public:
//       static constexpr FamilyTraits kTraits{
//           .className = "CloudManager", .noun = "cloud", .pluralNoun = "cloud",
//           .type = MResource::MakeType("MOLN"), .firstID = 1000, .lastID = 1100, .capacity = 100,
//           .recordSize = 1156, .currentVersion = ResourceVersionHeader::kFirstVersion};
//       // In the order Initialize caches them; the first that is null fails it with its class name.
//       static constexpr auto Singletons()
//       {
//           return std::tuple{CacheSingleton(&CloudManager::sprites, &SpriteManager::spriteManager, "SpriteManager")};
//       }
//       CloudManager() { cloudManager = this; }
//       bool ReadCloudResources(MResourceFile* f, ResourceLoadCallback p) { return ReadResources(f, p); }
//       // The reference step: walk the records with ForEachHeldRecord, store what each ID resolves to in
//       // Resolved(index) and return false when anything was not found, after LogReferenceProblems().
//       bool UpdateExternalReferences();
//       static CloudManager* cloudManager;
//   private:
//       friend Base;                       // Base = the FamilyPropertyManager instance, declared below
//       SpriteManager* sprites = nullptr;
//   };
//
// Optional members the template calls when Derived declares them (public, or private with `friend Base`, or the
// template cannot see them and silently goes without; all on the record at a store index whose
// frame is in host order): `bool UpdateOlderRecord(uint32_t)` converts a record of an older version (without it,
// an older record that is not already the current size is deleted by the size test); `bool FlipExtra(uint32_t)`
// converts what the layout does not describe; `void ValidateExtra(uint32_t)` applies rules beyond single-field
// limits; `void AddReferencedResourceListInfo(uint32_t listID, uint32_t type, uint32_t resourceID)` lets a family
// follow a reference into the family it names when building a resource list.
//
// `Resolved` is what the reference step finds for one record (its sprite images, which cannot live in the 4-byte
// slots of a record on a 64-bit host); the table holds one per store slot and is cleared at every reference step.
// Main thread only.

// The fixed facts of one family.
struct FamilyTraits {
    const char* className = "";
    const char* noun = "";       // "cloud", "enemy aircraft"
    const char* pluralNoun = ""; // the capacity text of Initialize ("particles" for one family, else the noun)
    uint32_t type = 0;
    uint32_t firstID = 1000;
    uint32_t lastID = 0; // inclusive; one beyond the capacity, so a full range offers one record too many
    uint32_t capacity = 0;
    uint32_t recordSize = 0; // exact length of a current record
    uint32_t currentVersion = ResourceVersionHeader::kFirstVersion;
    // The diagnostic pointer passes around the body conversion; one family leaves them out.
    bool validatePointers = true;
    // What the reader logs when the reference step fails; null for the shared text.
    const char* referencesFailedMessage = nullptr;
};

// One singleton a manager caches in Initialize: the member it is stored in, the static pointer it is read from and
// the class name for the failure text.
template <typename Derived, typename Singleton>
struct CachedSingleton {
    Singleton* Derived::*member;
    Singleton* const* source;
    const char* className;
};

template <typename Derived, typename Singleton>
constexpr CachedSingleton<Derived, Singleton> CacheSingleton(Singleton* Derived::*member, Singleton* const* source,
                                                             const char* className)
{
    return {member, source, className};
}

struct NoResolvedReferences {};

template <typename Derived, typename Record, typename Resolved = NoResolvedReferences>
class FamilyPropertyManager : public ResourceManager {
public:
    using Base = FamilyPropertyManager<Derived, Record, Resolved>;

    FamilyPropertyManager() { BuildTexts(); }
    ~FamilyPropertyManager() = default;

    // Once at start-up: caches the singletons, then sizes the store. A second call changes nothing.
    [[nodiscard]] bool Initialize()
    {
        LOG_FUNCTION();
        if (IsInitialized()) {
            LOG_MESSAGE(texts.alreadyInitialized.c_str());
            return LOG_FAILURE(false);
        }
        bool cached = true;
        std::apply([&](const auto&... links) { ((cached = cached && Cache(links)), ...); }, Derived::Singletons());
        if (!cached)
            return LOG_FAILURE(false);
        resolved.reset(new (std::nothrow) Resolved[kTraits().capacity]());
        if (resolved == nullptr
            || !ResourceManager::Initialize(kTraits().type, kTraits().firstID, kTraits().capacity)) {
            resolved.reset();
            LOG_VALUE(texts.initializeFailed.c_str(), kTraits().capacity);
            return LOG_FAILURE(false);
        }
        LOG_RETURN(true);
    }

    // The scenario load item: loads the ID range and brings every record into its usable state. False only when
    // the manager is not initialised or the file cannot be read; bad records are logged and deleted.
    bool ReadResources(MResourceFile* file, ResourceLoadCallback progress)
    {
        LOG_FUNCTION();
        if (!PropertyRecordReader::ReadRecords(AsBase(), family, file, progress))
            return LOG_FAILURE(false);
        LOG_RETURN(true);
    }

    // The steps after loading, on records already in the store in the byte order of MFile::currentEndianness.
    // Tests and the fuzzer enter here.
    void ProcessRecords() { PropertyRecordReader::ProcessRecords(AsBase(), family); }

    // The version-update step: the per-index checks, then the family's conversion when it has one.
    bool UpdateResource(uint32_t index)
    {
        LOG_FUNCTION();
        if (CheckedRecord(index).empty())
            return LOG_FAILURE(false);
        if constexpr (requires(Derived& d) { d.UpdateOlderRecord(index); }) {
            if (!Self().UpdateOlderRecord(index))
                return LOG_FAILURE(false);
        }
        LOG_RETURN(true);
    }

    // The record's body to host order (the frame is converted by the reader before).
    bool FlipNecessaryBytes(uint32_t index)
    {
        const std::span<uint8_t> record = CheckedRecord(index);
        if (record.empty() || !Layout().FlipBytes(record, ResourceVersionHeader::kSize))
            return false;
        return RunFlipExtra(index);
    }

    // Brings the record back within its limits; true when something was corrected.
    bool ValidateResource(uint32_t index)
    {
        const std::span<uint8_t> record = CheckedRecord(index);
        uint32_t corrections = 0;
        if (record.empty() || !Layout().Validate(record, &corrections))
            return false;
        RunValidateExtra(index);
        return corrections > 0;
    }

    // The held record at a store index as its struct; null when there is none.
    [[nodiscard]] const Record* GetRecord(uint32_t index) const
    {
        if (index >= GetResourceCount())
            return nullptr;
        return RecordLayout::View<Record>(std::span<const uint8_t>(PropertyRecordReader::Record(*this, index)));
    }
    // What the last reference step found for the record at a store index; null when there is no such record.
    [[nodiscard]] const Resolved* GetResolved(uint32_t index) const
    {
        return resolved != nullptr && index < GetResourceCount() ? &resolved[index] : nullptr;
    }

    // Editor side. A record of the layout's defaults under the first free ID from the first ID; its index, or
    // ResourceManager::kNoIndex on failure.
    uint32_t CreateNewDefaultRecord(const char* description)
    {
        LOG_FUNCTION();
        Record record;
        (void)Layout().SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
        record.header = ResourceVersionHeader::Make(kTraits().type, kTraits().currentVersion);
        auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource());
        if (resource == nullptr) {
            LOG_MESSAGE(texts.createFailed.c_str());
            return LOG_FAILURE(kNoIndex);
        }
        if (!resource->CreateResource(kTraits().type, GetNextUnusedResourceID(kTraits().firstID),
                description != nullptr ? description : "", sizeof(record), reinterpret_cast<const uint8_t*>(&record))) {
            LOG_MESSAGE(texts.createDataFailed.c_str());
            return LOG_FAILURE(kNoIndex);
        }
        uint32_t index = kNoIndex;
        if (!AddResource(resource.get(), &index)) {
            LOG_MESSAGE(texts.addFailed.c_str());
            return LOG_FAILURE(kNoIndex);
        }
        (void)resource.release();
        LOG_VALUE(texts.countNow.c_str(), GetResourceCount());
        LOG_RETURN(index);
    }

    // Editor side: true (and the held ID) when a held record has the same length, description and field values;
    // pointer slots are not compared. Both records in host order.
    [[nodiscard]] bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* resourceID) const
    {
        if (resource == nullptr || resource->GetResourceDataPointer() == nullptr
            || resource->GetResourceLength() < sizeof(Record))
            return false;
        for (uint32_t index = 0; index < GetResourceCount(); ++index) {
            const MResource* held = GetResource(index);
            if (held == nullptr || held->GetResourceLength() != resource->GetResourceLength()
                || strcmp(held->GetResourceDescription(), resource->GetResourceDescription()) != 0
                || !SameFieldValues(held->GetResourceDataPointer(), resource->GetResourceDataPointer()))
                continue;
            if (resourceID != nullptr)
                *resourceID = held->GetResourceID();
            return true;
        }
        return false;
    }

    // Editor side: gives the resource the first free ID from the first ID and adds it (the store then owns it).
    bool InitializeFromResource(MResource* resource, uint32_t* resourceID)
    {
        LOG_FUNCTION();
        if (resource == nullptr)
            return LOG_FAILURE(false);
        const uint32_t id = GetNextUnusedResourceID(kTraits().firstID);
        resource->SetResourceID(id);
        if (!AddResource(resource))
            return LOG_FAILURE(false);
        if (resourceID != nullptr)
            *resourceID = id;
        LOG_RETURN(true);
    }

    // Editor side: every ID the layout marks as a reference goes through the resource-ID translator.
    bool TranslateResourceIDs(MResource* resource) const
    {
        const MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
        if (resource == nullptr || resource->GetResourceDataPointer() == nullptr || translator == nullptr)
            return false;
        return Layout().VisitReferences({resource->GetResourceDataPointer(), resource->GetResourceLength()},
            [translator](uint32_t type, uint32_t& id) { id = translator->GetTranslatedResourceID(type, id); });
    }

    // Editor side: adds what the record with that ID refers to to the level's resource list.
    void AddResourceListInfo(uint32_t listID, uint32_t resourceID)
    {
        ResourceListManager* lists = ResourceListManager::resourceListManager;
        uint32_t index = 0;
        if (lists == nullptr || !GetResourceIndex(resourceID, &index))
            return;
        const std::span<uint8_t> record = PropertyRecordReader::Record(*this, index);
        (void)Layout().VisitReferences(record, [&](uint32_t type, uint32_t& id) {
            if (id == kNoResourceID)
                return;
            (void)lists->AddResource(listID, type, id, kTraits().noun, resourceID);
            if constexpr (requires(Derived& d) { d.AddReferencedResourceListInfo(listID, type, id); })
                Self().AddReferencedResourceListInfo(listID, type, id);
        });
    }

    // Editor side: how many held records have what the predicate asks (the Status... queries).
    template <typename Predicate>
    [[nodiscard]] uint32_t CountRecords(Predicate&& predicate) const
    {
        uint32_t found = 0;
        for (uint32_t index = 0; index < GetResourceCount(); ++index) {
            const Record* record = GetRecord(index);
            if (record != nullptr && predicate(*record, index))
                ++found;
        }
        return found;
    }

    [[nodiscard]] static constexpr const FamilyTraits& kTraits() { return Derived::kTraits; }
    [[nodiscard]] static constexpr const RecordLayout& Layout() { return recordLayout<Record>; }

protected:
    // The bytes of the record at `index`, or an empty span after the index, resource or data messages.
    [[nodiscard]] std::span<uint8_t> CheckedRecord(uint32_t index) const
    {
        if (index >= GetResourceCount()) {
            LOG_VALUE(texts.indexTooLarge.c_str(), index);
            LOG_VALUE(texts.onlyCount.c_str(), GetResourceCount());
            return {};
        }
        const MResource* resource = GetResource(index);
        if (resource == nullptr) {
            LOG_VALUE(texts.resourceNull.c_str(), index);
            return {};
        }
        if (resource->GetResourceDataPointer() == nullptr) {
            LOG_VALUE(texts.dataNull.c_str(), index);
            return {};
        }
        return PropertyRecordReader::Record(*this, index);
    }

    // The reference step's walk: visit(index, record, resolved) for each held record, whose resolved entry was
    // cleared first; a record that cannot be had is logged and passed over. False when any visit returned false.
    template <typename Visitor>
    bool ForEachHeldRecord(Visitor&& visit)
    {
        bool allFound = true;
        for (uint32_t index = 0; index < GetResourceCount(); ++index) {
            const MResource* resource = GetResource(index);
            if (resource == nullptr) {
                LOG_VALUE(texts.obtainFailed.c_str(), index);
                continue;
            }
            Record* record = RecordLayout::View<Record>(PropertyRecordReader::Record(*this, index));
            if (record == nullptr) {
                LOG_VALUE(texts.obtainDataFailed.c_str(), index);
                continue;
            }
            if (resolved != nullptr)
                resolved[index] = Resolved {};
            Resolved scratch {};
            if (!visit(index, *record, resolved != nullptr ? resolved[index] : scratch))
                allFound = false;
        }
        if (!allFound)
            LogReferenceProblems();
        return allFound;
    }

    // A reference to another family's record: the index found in `store`, or kNoResourceID (after the
    // family's line) when the ID is not held. A reference to none (kNoResourceID) stays none without a line: the
    // record asks for nothing, so nothing is missing. False only for an ID that is not held.
    static bool ResolveIndex(const ResourceManager* store, uint32_t resourceID, uint32_t* slot, const char* missingFormat)
    {
        uint32_t index = 0;
        if (resourceID == kNoResourceID) {
            *slot = kNoResourceID;
            return true;
        }
        if (store != nullptr && store->GetResourceIndex(resourceID, &index)) {
            *slot = index;
            return true;
        }
        *slot = kNoResourceID;
        LOG_VALUE(missingFormat, resourceID);
        return false;
    }

    void LogReferenceProblems() const { LOG_MESSAGE(texts.referencesFailed.c_str()); }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    Base& AsBase() { return *this; }

    template <typename Singleton>
    bool Cache(const CachedSingleton<Derived, Singleton>& link)
    {
        return CacheSingletonPointer(Self().*link.member, *link.source, link.className);
    }

    bool RunFlipExtra(uint32_t index)
    {
        if constexpr (requires(Derived& d) { d.FlipExtra(index); })
            return Self().FlipExtra(index);
        return true;
    }
    void RunValidateExtra(uint32_t index)
    {
        if constexpr (requires(Derived& d) { d.ValidateExtra(index); })
            Self().ValidateExtra(index);
    }
    // Hooks in the reader's signature; the reader has already flipped and validated by the layout.
    bool ReaderUpdate(uint32_t index) { return UpdateResource(index); }
    bool ReaderFlip(uint32_t index) { return RunFlipExtra(index); }
    void ReaderValidate(uint32_t index) { RunValidateExtra(index); }
    bool ReaderResolve() { return Self().UpdateExternalReferences(); }

    // Field by field after the frame, so that pointer slots (whatever they hold) never make two records differ.
    static bool SameFieldValues(const uint8_t* first, const uint8_t* second)
    {
        for (const FieldDescriptor& field : Layout().Fields()) {
            if (field.offset < ResourceVersionHeader::kSize || field.kind == FieldKind::Pointer)
                continue;
            if (memcmp(first + field.offset, second + field.offset, field.ByteSize()) != 0)
                return false;
        }
        return true;
    }

    struct Texts {
        std::string alreadyInitialized, initializeFailed, notInitialized, loadFailed, referencesFailed;
        std::string indexTooLarge, onlyCount, resourceNull, dataNull, obtainFailed, obtainDataFailed;
        std::string createFailed, createDataFailed, addFailed, countNow;
    };

    void BuildTexts()
    {
        const FamilyTraits& t = kTraits();
        const std::string name = t.className;
        const std::string noun = t.noun;
        texts.alreadyInitialized = name + " object is already initialized.";
        texts.initializeFailed = "Could not initialize resource manager with %lld " + std::string(t.pluralNoun) + ".";
        texts.notInitialized = name + " object is not initialized.";
        texts.loadFailed = "Could not load " + noun + " resources from the resource file.";
        texts.referencesFailed = t.referencesFailedMessage != nullptr
            ? std::string(t.referencesFailedMessage)
            : "There were problems finding all the external references for the " + noun + ".";
        texts.indexTooLarge = "The " + noun + " resource index %lld is too large.";
        texts.onlyCount = "There are only %lld " + noun + " resources.";
        texts.resourceNull = "Unexpectedly found resource for " + noun + " resource %lld was NULL.";
        texts.dataNull = "Unexpectedly found resource data for " + noun + " resource %lld was NULL.";
        texts.obtainFailed = "Could not obtain " + noun + " resource %lld.";
        texts.obtainDataFailed = "Could not obtain " + noun + " resource data pointer %lld.";
        texts.createFailed = "Could not create a new " + noun + " resource.";
        texts.createDataFailed = "Could not create the resource data for the new " + noun + ".";
        texts.addFailed = "Could not add new " + noun + " resource to " + noun + " list.";
        texts.countNow = "Number of " + noun + " resources now %lld.";
        family = PropertyRecordFamily<Base> {
            .type = t.type,
            .firstID = t.firstID,
            .lastID = t.lastID,
            .currentVersion = t.currentVersion,
            .recordSize = t.recordSize,
            .layout = &Layout(),
            .notInitializedMessage = texts.notInitialized.c_str(),
            .loadFailedMessage = texts.loadFailed.c_str(),
            .referencesFailedMessage = texts.referencesFailed.c_str(),
            .validatePointers = t.validatePointers,
            .update = &Base::ReaderUpdate,
            .flip = &Base::ReaderFlip,
            .resolve = &Base::ReaderResolve,
            .validate = &Base::ReaderValidate,
        };
    }

    Texts texts;
    PropertyRecordFamily<Base> family;
    std::unique_ptr<Resolved[]> resolved;
};
