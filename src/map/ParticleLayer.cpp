// The particle emitters: reading, writing, resolving and emitting.
#include "map/ParticleLayer.h"

#include "map/LayerRecordReader.h"
#include "map/LayerRecordWriter.h"
#include "map/MapFamilyConnections.h"

#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "shell/ScenarioConnections.h"

#include <cmath>
#include <new>
#include <vector>

ParticleLayer particleLayer;

ParticleLayer::~ParticleLayer()
{
    initialized = false;
}

// After Reset, AddNewEmitterWithProperties refuses new emitters until InitializeLayer succeeds
// again.
void ParticleLayer::Reset()
{
    emitters.Clear();
    initialized = false;
}

bool ParticleLayer::InitializeLayer()
{
    LOG_FUNCTION();
    videoTimer = VideoTimer::videoTimer;
    // On either failure the list and the initialized flag are left as they were.
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr) {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    emitters.Clear();
    initialized = false;
    MapFamilyConnections::ReseedRandomNumbers();
    initialized = true;
    LOG_RETURN(true);
}

bool ParticleLayer::InitializeLayerFromResource(const MResource* resource)
{
    LOG_FUNCTION();
    // The three callbacks reset the layer, initialise it and add one emitter per entry. An entry
    // that cannot be added is skipped silently, because the result of AddNewEmitterWithProperties
    // is discarded.
    if (!LayerRecordReader::BuildListLayer<ListLayerRecordHead, ParticleLayerRecordEntry, false>(
            resource, "particle layer", [&] { Reset(); }, [&] { return InitializeLayer(); },
            [&](const ParticleLayerRecordEntry& entry) {
                (void)AddNewEmitterWithProperties(entry.x, entry.y, entry.rate, entry.particleID);
            }))
        return LOG_FAILURE(false);
    // Resolves every loaded emitter again and purges flagged ones in a single pass after the last
    // entry.
    ProcessParticleLayer();
    LOG_RETURN(true);
}

bool ParticleLayer::AddNewEmitterWithProperties(float x, float y, float rate, uint32_t resourceID)
{
    if (!initialized)
        return false;
    auto* emitter = new (std::nothrow) ParticleLayerEmitter;
    if (emitter == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for a new emitter.", sizeof(ParticleLayerEmitter));
        return false;
    }
    emitter->resourceID = resourceID;
    emitter->x = x;
    emitter->y = y;
    emitter->emissionRate = rate;
    // The accumulator starts at a random share of one second's output; for example, a rate of 4
    // with a fraction of 0.25 starts it at 1.0.
    emitter->emissionAccumulator = static_cast<float>(RandomNumber::Fraction() * rate);
    // Resolved alone: the list holds no flagged emitter to purge while entries are added, and the whole-layer
    // processing after the last entry purges.
    ResolveEmitter(*emitter);
    emitters.Append(emitter);
    return true;
}

void ParticleLayer::ResolveEmitter(ParticleLayerEmitter& emitter) const
{
    // An emitter with no particle ID keeps its valid flag and index unchanged and gets no emitter
    // box.
    if (emitter.resourceID == kNone)
        return;
    uint32_t index = 0;
    const bool found = ScenarioConnections::FindRecord(ScenarioConnections::Store::Particles, emitter.resourceID, &index);
    // When the particle is not found, valid becomes 0, so Update skips the emitter, and its old
    // particleIndex is kept.
    emitter.valid = found ? 1 : 0;
    if (found)
        emitter.particleIndex = index;
    SetEmitterBox(emitter);
}

void ParticleLayer::Purge()
{
    (void)emitters.RemoveFlagged();
}

void ParticleLayer::ProcessParticleLayer()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The particle layer is not initialized.");
        (void)LOG_FAILURE(0);
        LOG_RETURN();
    }
    if (emitters.Empty())
        LOG_RETURN();
    emitters.ForEach([&](ParticleLayerEmitter& emitter) { ResolveEmitter(emitter); });
    Purge();
    // While the particle family is not connected, the emitters stay in the list but Update emits
    // nothing.
    if (!MapFamilyConnections::ParticlesConnected())
        LOG_VALUE("%d particle emitters wait: the particle family is not connected yet.", emitters.Count());
    LOG_EXIT();
}

void ParticleLayer::ProcessParticleLayerEmitter(ParticleLayerEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    ResolveEmitter(*emitter);
    Purge();
}

void ParticleLayer::Update()
{
    if (videoTimer == nullptr || !MapFamilyConnections::ParticlesConnected())
        return;
    const double step = videoTimer->GetTimeStep();
    emitters.ForEach([&](ParticleLayerEmitter& emitter) {
        if (emitter.valid != 1)
            return;
        // Accumulates step × rate; for example, 0.6 + 0.05 × 20 gives 1.6, which emits one
        // particle as a cluster and keeps 0.6 for the next step.
        emitter.emissionAccumulator = static_cast<float>(emitter.emissionAccumulator + step * emitter.emissionRate);
        // The test is strictly greater than 1, so an accumulator of exactly 1.0 waits for the next
        // step.
        if (emitter.emissionAccumulator > 1.0f) {
            const float whole = std::trunc(emitter.emissionAccumulator);
            MapFamilyConnections::particles.startCluster(emitter.particleIndex, static_cast<uint32_t>(whole), emitter.x,
                                                         emitter.y, 0.0, 0.0);
            emitter.emissionAccumulator -= whole;
        }
    });
}

MResource* ParticleLayer::GetParticleLayerResource(uint32_t resourceID, const char* description) const
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("The particle layer is not initialized.");
        return LOG_FAILURE(nullptr);
    }
    std::vector<ParticleLayerRecordEntry> written;
    emitters.ForEach([&](const ParticleLayerEmitter& emitter) {
        // Emitters whose ID does not fit in the 16-bit entry field are left out of the written
        // record.
        if (emitter.resourceID > kLargestParticleID)
            return;
        ParticleLayerRecordEntry entry {};
        entry.particleID = static_cast<uint16_t>(emitter.resourceID);
        entry.x = LayerRecordWriter::TruncateTo16(emitter.x);
        entry.y = LayerRecordWriter::TruncateTo16(emitter.y);
        entry.rate = LayerRecordWriter::TruncateTo16(emitter.emissionRate);
        written.push_back(entry);
    });
    // The data is written in the host's byte order.
    const std::vector<uint8_t> data = LayerRecordWriter::WriteParticles(written, MFile::hostEndianness);
    MResource* resource = LayerRecordWriter::CreateResource(LayerRecordType::kParticle, resourceID, description, data);
    LOG_RETURN(resource != nullptr ? resource : LOG_FAILURE(nullptr));
}
