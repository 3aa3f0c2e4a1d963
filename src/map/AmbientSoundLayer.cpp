// The ambient sound emitters: reading, writing, resolving and the drone player's index table.
#include "map/AmbientSoundLayer.h"

#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"

#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/VideoTimer.h"

#include <algorithm>
#include <new>
#include <vector>

AmbientSoundLayer ambientSoundLayer;

AmbientSoundLayer::~AmbientSoundLayer()
{
    // The destructor only clears the flag.
    initialized = false;
}

void AmbientSoundLayer::Reset()
{
    emitters.Clear();
    // The slot table is emptied together with the list, so no slot keeps a pointer to a freed
    // emitter.
    std::fill(std::begin(emitterTable), std::end(emitterTable), nullptr);
    initialized = false;
}

bool AmbientSoundLayer::InitializeLayer()
{
    LOG_FUNCTION();
    // Each singleton is checked in turn. A missing one fails before Reset runs, which leaves the
    // existing emitters and flag as they were.
    soundEffectManager = SoundEffectManager::soundEffectManager;
    if (soundEffectManager == nullptr) {
        LOG_MESSAGE("The SoundEffectManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    soundEffects = SoundEffects::soundEffects;
    if (soundEffects == nullptr) {
        LOG_MESSAGE("The SoundEffects singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr) {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    Reset();
    MapFamilyConnections::ReseedRandomNumbers();
    initialized = true;
    LOG_RETURN(true);
}

bool AmbientSoundLayer::InitializeLayerFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    // BuildListLayer is given three callbacks: one to reset, one to initialize, and one to add
    // each record entry. An entry that can't be added is skipped without failing the build.
    if (!LayerRecordReader::BuildListLayer<ListLayerRecordHead, AmbientSoundLayerRecordEntry, false>(
            resource, "ambient sound layer", [&] { Reset(); }, [&] { return InitializeLayer(); },
            [&](const AmbientSoundLayerRecordEntry& entry) {
                (void)AddNewEmitterWithProperties(entry.x, entry.y, entry.volume, entry.strength, entry.soundEffectID);
            }))
        return LOG_FAILURE(false);
    // Once every entry is in, all emitters are resolved, and flagged ones are purged and
    // reindexed.
    ProcessAmbientSoundLayer();
    LOG_RETURN(true);
}

bool AmbientSoundLayer::AddNewEmitterWithProperties(float x, float y, float volume, float strength,
                                                    uint32_t resourceID)
{
    if (!initialized)
        return false;
    auto* emitter = new (std::nothrow) AmbientSoundLayerEmitter;
    if (emitter == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for a new emitter.", sizeof(AmbientSoundLayerEmitter));
        return false;
    }
    emitter->resourceID = resourceID;
    emitter->x = x;
    emitter->y = y;
    emitter->emissionVolume = volume;
    emitter->emissionStrength = strength;
    // Resolved alone: the list holds no flagged emitter to purge while entries are added.
    ResolveEmitter(*emitter);
    // The new emitter's slot is its list position before appending: with 3 emitters already in the
    // list it gets slot 3. Past kTableSlots it gets kNone and no table entry.
    emitter->tableIndex = emitters.Count() < kTableSlots ? emitters.Count() : kNone;
    if (emitters.Count() < kTableSlots)
        emitterTable[emitters.Count()] = emitter;
    emitters.Append(emitter);
    return true;
}

void AmbientSoundLayer::ResolveEmitter(AmbientSoundLayerEmitter& emitter) const
{
    // An emitter without a type is left unresolved, with its valid flag unchanged.
    if (emitter.resourceID == kNone)
        return;
    uint32_t index = 0;
    const bool found = soundEffectManager != nullptr && soundEffectManager->GetResourceIndex(emitter.resourceID, &index);
    // An unknown sound effect marks the emitter invalid and keeps its old soundEffectIndex; its
    // box is set either way.
    emitter.valid = found ? 1 : 0;
    if (found)
        emitter.soundEffectIndex = index;
    SetEmitterBox(emitter);
}

void AmbientSoundLayer::Purge()
{
    (void)emitters.RemoveFlagged();
    // Removal shifts list positions, so every slot is rebuilt afterwards.
    ReindexEmitterList();
}

void AmbientSoundLayer::ReindexEmitterList()
{
    std::fill(std::begin(emitterTable), std::end(emitterTable), nullptr);
    uint32_t position = 0;
    emitters.ForEach([&](AmbientSoundLayerEmitter& emitter) {
        // Slots follow list order: the first kTableSlots emitters get slots 0 and up, and every
        // emitter after them gets kNone.
        emitter.tableIndex = position < kTableSlots ? position : kNone;
        if (position < kTableSlots)
            emitterTable[position] = &emitter;
        ++position;
    });
}

void AmbientSoundLayer::ProcessAmbientSoundLayer()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The ambient sound layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    if (emitters.Empty())
        LOG_RETURN();
    emitters.ForEach([&](AmbientSoundLayerEmitter& emitter) { ResolveEmitter(emitter); });
    Purge();
    LOG_EXIT();
}

void AmbientSoundLayer::ProcessAmbientSoundLayerEmitter(AmbientSoundLayerEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    ResolveEmitter(*emitter);
    Purge();
}

AmbientSoundLayer::AmbientSoundLayerEmitter* AmbientSoundLayer::operator[](uint16_t index) const
{
    // An index past the filled slots returns the last filled one: with 5 slotted emitters, index 9
    // gives slot 4. The result is null only for an uninitialized or empty layer.
    const uint32_t slotted = std::min(emitters.Count(), kTableSlots);
    if (!initialized || slotted == 0)
        return nullptr;
    return emitterTable[index < slotted ? index : slotted - 1];
}

MResource* AmbientSoundLayer::GetAmbientSoundLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The ambient sound layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    std::vector<AmbientSoundLayerRecordEntry> written;
    emitters.ForEach([&](const AmbientSoundLayerEmitter& emitter) {
        // Emitters whose type ID is above kLargestSoundEffectID are left out of the record.
        if (emitter.resourceID > kLargestSoundEffectID)
            return;
        AmbientSoundLayerRecordEntry entry {};
        entry.soundEffectID = static_cast<uint16_t>(emitter.resourceID);
        // Position, volume and strength are each cut to 16 bits through TruncateTo16 for the
        // record.
        entry.x = LayerRecordWriter::TruncateTo16(emitter.x);
        entry.y = LayerRecordWriter::TruncateTo16(emitter.y);
        entry.volume = LayerRecordWriter::TruncateTo16(emitter.emissionVolume);
        entry.strength = LayerRecordWriter::TruncateTo16(emitter.emissionStrength);
        written.push_back(entry);
    });
    // The entries are written in the host's byte order and then wrapped as an ambient sound layer
    // record under the given ID.
    const std::vector<uint8_t> data = LayerRecordWriter::WriteAmbientSounds(written, MFile::hostEndianness);
    MResource* resource =
        LayerRecordWriter::CreateResource(LayerRecordType::kAmbientSound, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}
