// The four effect record families: reading in both byte orders, the older particle layout, malformed records,
// validation rules and reference resolution.
#include "EffectsTestWorld.h"
#include "LogCapture.h"

#include <cmath>
#include <cstring>

namespace {

using effectstest::AddBytes;
using effectstest::DefaultRecord;
using effectstest::FileBytes;

// Tests that read records run once with each byte order.
constexpr uint32_t kOrders[] = {MFile::kLittleEndian, MFile::kBigEndian};
// Marks an ID or index that refers to nothing; resolved indices hold it when no record matches.
constexpr uint32_t kNone = 99999999;

// No extra state: every test uses the shared world's stores or makes its own.
class EffectRecordsTest : public effectstest::EffectsWorld {};

// Values other than the defaults, each already within its valid range, so a round trip shows any
// change made by reading or validation.
ParticlePropertiesResource SampleParticle()
{
    auto record = DefaultRecord<ParticlePropertiesResource>(ParticlePropertiesResource::kCurrentVersion);
    record.imageResourceID = effectstest::EffectsWorld::kSheet;
    record.speedMinimum = 50.0f;
    record.speedMaximum = 150.0f;
    record.lifetimeMinimum = 0.5f;
    record.directionMinimum = 10.0f;
    record.directionMaximum = 80.0f;
    record.startColorMinimum[1] = 0.25f;
    record.colorCurve = 3;
    record.startScale = 2.0f;
    record.endScale = 0.5f;
    return record;
}

template <typename Record>
std::vector<uint8_t> Bytes(const Record& record)
{
    // Takes the host-memory bytes of a record so that two records can be compared byte for byte.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return {bytes, bytes + sizeof(record)};
}

// Fresh local stores for each order keep the second pass from seeing the records of the first.
TEST_F(EffectRecordsTest, EveryFamilyReadsTheSameRecordsFromEitherByteOrder)
{
    for (const uint32_t order : kOrders) {
        SCOPED_TRACE(order == MFile::kBigEndian ? "big-endian" : "little-endian");
        ParticleManager particleStore;
        DebrisManager debrisStore;
        ExplosionManager explosionStore;
        CloudManager cloudStore;
        ASSERT_TRUE(particleStore.Initialize() && debrisStore.Initialize() && explosionStore.Initialize()
            && cloudStore.Initialize());

        const ParticlePropertiesResource particle = SampleParticle();
        Load(particleStore, std::vector {std::pair {1000u, particle}}, order);
        ASSERT_EQ(particleStore.GetResourceCount(), 1u);
        // Equal bytes show that reading back into host order and validation left this valid record
        // unchanged.
        EXPECT_EQ(Bytes(*particleStore.GetRecord(0)), Bytes(particle));
        EXPECT_NE(particleStore.GetImage(0), nullptr);

        auto piece = DefaultRecord<DebrisPropertiesResource>();
        piece.imageID = kSheet;
        piece.glowImageID = kColoredSheet;
        piece.primaryParticleID = 1000;
        piece.gravity = 300.0f;
        Load(debrisStore, std::vector {std::pair {1000u, piece}}, order);
        ASSERT_EQ(debrisStore.GetResourceCount(), 1u);
        // Unary plus reads the field as a plain value for the comparison.
        EXPECT_EQ(+debrisStore.GetRecord(0)->gravity, 300.0f);
        // ID 1000 resolves to the only particle record, index 0; the secondary ID was never set
        // and resolves to the none marker.
        EXPECT_EQ(+debrisStore.GetRecord(0)->primaryParticleIndex, 0u);
        EXPECT_EQ(+debrisStore.GetRecord(0)->secondaryParticleIndex, kNone);
        EXPECT_NE(debrisStore.GetGlowImage(0), nullptr);

        auto explosion = DefaultRecord<ExplosionPropertiesResource>();
        explosion.particleID[2] = 1000;
        explosion.particleCount[2] = 7;
        explosion.debrisID[0] = 1000;
        explosion.debrisCount[0] = 3;
        // These arbitrary bytes would appear reordered in a big-endian read if the reserved word
        // were converted.
        std::memcpy(explosion.particleReserved, "\x01\x02\x03\x04", 4);
        Load(explosionStore, std::vector {std::pair {1000u, explosion}}, order);
        ASSERT_EQ(explosionStore.GetResourceCount(), 1u);
        EXPECT_EQ(+explosionStore.GetRecord(0)->particleCount[2], 7u);
        EXPECT_EQ(std::memcmp(explosionStore.GetRecord(0)->particleReserved, "\x01\x02\x03\x04", 4), 0)
            << "the reserved word is never converted";

        auto cloud = DefaultRecord<CloudPropertiesResource>();
        cloud.imageID = kSheet;
        cloud.height = 1000.0f;
        cloud.castsShadow = 7;
        Load(cloudStore, std::vector {std::pair {1000u, cloud}}, order);
        ASSERT_EQ(cloudStore.GetResourceCount(), 1u);
        // A cloud record with valid values also comes back unchanged in host memory.
        EXPECT_EQ(Bytes(*cloudStore.GetRecord(0)), Bytes(cloud));
    }
}

TEST_F(EffectRecordsTest, AFirstLayoutParticleIsConvertedInEitherByteOrder)
{
    for (const uint32_t order : kOrders) {
        SCOPED_TRACE(order == MFile::kBigEndian ? "big-endian" : "little-endian");
        ParticleManager store;
        ASSERT_TRUE(store.Initialize());
        ParticlePropertiesResource old = SampleParticle();
        old.header.version = ParticlePropertiesResource::kFirstLayoutVersion;
        // AddBytes does not set the byte order the way Load does, so it is set here and restored
        // once the records are processed.
        MFile::currentEndianness = order;
        // Only a first-layout record of exactly kFirstLayoutSize bytes is converted.
        AddBytes(store, ParticlePropertiesResource::kType, 1000,
            FileBytes(old, order, ParticlePropertiesResource::kFirstLayoutSize));
        // A first-layout record of any other length cannot be converted and is deleted.
        AddBytes(store, ParticlePropertiesResource::kType, 1001, FileBytes(old, order, 300));
        // A current record one byte long or short is deleted.
        AddBytes(store, ParticlePropertiesResource::kType, 1002, FileBytes(SampleParticle(), order, 377));
        // The lengths 377 and 375 sit on either side of the current size, 376 bytes.
        AddBytes(store, ParticlePropertiesResource::kType, 1003, FileBytes(SampleParticle(), order, 375));
        store.ProcessRecords();
        MFile::currentEndianness = savedOrder;

        ASSERT_EQ(store.GetResourceCount(), 1u);
        EXPECT_EQ(store.GetResourceIDFromIndex(0), 1000u);
        // The converted record is stored at the full current length, not at the first-layout
        // length.
        EXPECT_EQ(store.GetResourceDataLength(0), sizeof(ParticlePropertiesResource));
        const ParticlePropertiesResource* converted = store.GetRecord(0);
        EXPECT_EQ(+converted->header.version, ParticlePropertiesResource::kCurrentVersion);
        // The scale fields the first layout lacks are set to 1 and 0; the 2 and 0.5 of the sample
        // are not carried over.
        EXPECT_EQ(+converted->startScale, 1.0f);
        EXPECT_EQ(+converted->endScale, 0.0f);
        // From byte 32 to the end of the first layout, the converted record holds the old record's
        // bytes unchanged.
        EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(converted) + 32, reinterpret_cast<const uint8_t*>(&old) + 32,
                      ParticlePropertiesResource::kFirstLayoutSize - 32),
            0);
        // The description is the one AddBytes gave when it created the resource.
        EXPECT_STREQ(store.GetResource(0)->GetResourceDescription(), "effect");
    }
}

// Seven debris records are added; only the well-formed first and last should remain, in their
// original order.
TEST_F(EffectRecordsTest, MalformedRecordsAreDeletedAndTheirNeighboursKept)
{
    LogCapture log;
    const auto good = DefaultRecord<DebrisPropertiesResource>();
    auto otherType = good;
    // A header that names another family's type.
    otherType.header.recordType = ExplosionPropertiesResource::kType;
    auto badEnd = good;
    // A header whose end tag no longer matches.
    badEnd.header.endTag = 0;
    auto olderShort = good;
    // A different version, added cut to 100 bytes.
    olderShort.header.version = 0x01000000;
    MFile::currentEndianness = MFile::kBigEndian;
    AddBytes(debris, DebrisPropertiesResource::kType, 1000, FileBytes(good, MFile::kBigEndian));
    AddBytes(debris, DebrisPropertiesResource::kType, 1001, FileBytes(otherType, MFile::kBigEndian));
    AddBytes(debris, DebrisPropertiesResource::kType, 1002, FileBytes(badEnd, MFile::kBigEndian));
    // Twenty bytes, cut short of the full header and body.
    AddBytes(debris, DebrisPropertiesResource::kType, 1003, FileBytes(good, MFile::kBigEndian, 20));
    AddBytes(debris, DebrisPropertiesResource::kType, 1004, FileBytes(olderShort, MFile::kBigEndian, 100));
    // One byte longer than a debris record, which makes it a size failure and not a header
    // failure.
    AddBytes(debris, DebrisPropertiesResource::kType, 1005, FileBytes(good, MFile::kBigEndian, 249));
    AddBytes(debris, DebrisPropertiesResource::kType, 1006, FileBytes(good, MFile::kBigEndian));
    debris.ProcessRecords();
    MFile::currentEndianness = savedOrder;

    ASSERT_EQ(debris.GetResourceCount(), 2u);
    EXPECT_EQ(debris.GetResourceIDFromIndex(0), 1000u);
    EXPECT_EQ(debris.GetResourceIDFromIndex(1), 1006u);
    // Five records are deleted: three log the missing-header message, and 1005 is reported through
    // the size lines.
    EXPECT_EQ(log.Count("The version header information does not exist."), 3);
    // The logged sizes give the debris record length as 248 bytes.
    EXPECT_TRUE(log.Contains("The resource size was        249 bytes."));
    EXPECT_TRUE(log.Contains("The resource size should be  248 bytes."));
    // The size failure is reported only by those two lines and not by this deletion line.
    EXPECT_FALSE(log.Contains("Deleting resource ID 1005 as a result."));
}

// An arc as given in the file and the minimum and maximum expected once it has been validated.
struct ArcCase {
    float minimum, maximum, expectedMinimum, expectedMaximum;
};

TEST_F(EffectRecordsTest, ParticleAndDebrisArcsAreWrappedOrderedAndWidened)
{
    // Particle arcs: 400 wraps to 40 and is ordered after 30; -90 to 270 and -400 to -10 each span
    // at least a full turn and become 0 to 360.
    const ArcCase particleCases[] = {
        {400, 30, 30, 40}, {-90, 270, 0, 360}, {-400, -10, 0, 360}, {10, 80, 10, 80}, {0, 360, 0, 360}};
    // Debris headings keep their sign: -400 and 400 wrap to -40 and 40; 10 to 5 is reordered; -90
    // to 300 spans 390° and becomes the full circle.
    const ArcCase debrisCases[] = {{-400, 400, -40, 40}, {10, 5, 5, 10}, {0, 360, 0, 360}, {-90, 300, 0, 360}};
    uint32_t id = 1000;
    std::vector<std::pair<uint32_t, ParticlePropertiesResource>> particleRecords;
    for (const ArcCase& arc : particleCases) {
        auto record = SampleParticle();
        record.directionMinimum = arc.minimum;
        record.directionMaximum = arc.maximum;
        // The gust arc gets the same values and is checked only through its maximum.
        record.gustDirectionMinimum = arc.minimum;
        record.gustDirectionMaximum = arc.maximum;
        particleRecords.push_back({id++, record});
    }
    Load(particles, particleRecords, MFile::kBigEndian);
    for (uint32_t index = 0; index < std::size(particleCases); ++index) {
        SCOPED_TRACE(index);
        const ParticlePropertiesResource* record = particles.GetRecord(index);
        EXPECT_EQ(+record->directionMinimum, particleCases[index].expectedMinimum);
        EXPECT_EQ(+record->directionMaximum, particleCases[index].expectedMaximum);
        EXPECT_EQ(+record->gustDirectionMaximum, particleCases[index].expectedMaximum);
    }
    std::vector<std::pair<uint32_t, DebrisPropertiesResource>> debrisRecords;
    id = 1000;
    for (const ArcCase& arc : debrisCases) {
        auto record = DefaultRecord<DebrisPropertiesResource>();
        record.minimumHeading = arc.minimum;
        record.maximumHeading = arc.maximum;
        debrisRecords.push_back({id++, record});
    }
    Load(debris, debrisRecords, MFile::kLittleEndian);
    for (uint32_t index = 0; index < std::size(debrisCases); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(+debris.GetRecord(index)->minimumHeading, debrisCases[index].expectedMinimum);
        EXPECT_EQ(+debris.GetRecord(index)->maximumHeading, debrisCases[index].expectedMaximum);
    }
}

TEST_F(EffectRecordsTest, OutOfRangeValuesAreCorrected)
{
    auto particle = SampleParticle();
    // Colour channels are clamped to 0..1, so 1.5 becomes 1 and -0.2 becomes 0.
    particle.startColorMaximum[0] = 1.5f;
    particle.endColorMinimum[2] = -0.2f;
    // Curve numbers outside 1..6 are moved to the nearest end: 0 becomes 1 and 9 becomes 6.
    particle.colorCurve = 0;
    particle.alphaCurve = 9;
    // The animation mode is capped at 2, the rotation flag is reduced to 1, and a negative drag
    // becomes 0.
    particle.animationMode = 3;
    particle.rotates = 5;
    particle.drag = -1.0f;
    // A gust interval below zero is replaced by 1.
    particle.gustInterval = -2.0f;
    // A minimum of 200 above the maximum of 150 swaps the two.
    particle.speedMinimum = 200.0f;
    Load(particles, std::vector {std::pair {1000u, particle}}, MFile::kBigEndian);
    const ParticlePropertiesResource* p = particles.GetRecord(0);
    EXPECT_EQ(+p->startColorMaximum[0], 1.0f);
    EXPECT_EQ(+p->endColorMinimum[2], 0.0f);
    EXPECT_EQ(+p->colorCurve, 1u);
    EXPECT_EQ(+p->alphaCurve, 6u);
    EXPECT_EQ(+p->animationMode, 2u);
    EXPECT_EQ(+p->rotates, 1u);
    EXPECT_EQ(+p->drag, 0.0f);
    EXPECT_EQ(+p->gustInterval, 1.0f);
    EXPECT_EQ(+p->speedMinimum, 150.0f);
    EXPECT_EQ(+p->speedMaximum, 200.0f);

    auto piece = DefaultRecord<DebrisPropertiesResource>();
    // Elevations are limited to -180 at the bottom.
    piece.minimumElevation = -200.0f;
    piece.maximumElevation = -190.0f;
    // Zero gravity and zero flight time both become 1, while a zero fade time is allowed to stay
    // zero.
    piece.gravity = 0.0f;
    piece.flightTime = 0.0f;
    piece.fadeTime = 0.0f;
    // Spin is switched off when the record gives no spin rate.
    piece.useSpin = 1;
    Load(debris, std::vector {std::pair {1000u, piece}}, MFile::kLittleEndian);
    const DebrisPropertiesResource* d = debris.GetRecord(0);
    EXPECT_EQ(+d->minimumElevation, -180.0f);
    EXPECT_EQ(+d->gravity, 1.0f);
    EXPECT_EQ(+d->flightTime, 1.0f);
    EXPECT_EQ(+d->fadeTime, 0.0f);
    EXPECT_EQ(+d->useSpin, 0u) << "no spin rate";

    auto cloud = DefaultRecord<CloudPropertiesResource>();
    // Cloud speeds are swapped into order, a size below 1 percent rises to 1, and tints are
    // clamped to 0..100.
    cloud.minimumSpeed = 10.0f;
    cloud.maximumSpeed = 5.0f;
    cloud.sizePercent = 0.5f;
    cloud.tintPercent[0] = -5.0f;
    cloud.tintPercent[1] = 150.0f;
    // A negative height becomes 0, and the reserved block, filled with 0x5A here, is zeroed; its
    // first and last bytes are checked.
    cloud.height = -10.0f;
    std::memset(cloud.reserved, 0x5A, sizeof(cloud.reserved));
    Load(clouds, std::vector {std::pair {1000u, cloud}}, MFile::kBigEndian);
    const CloudPropertiesResource* c = clouds.GetRecord(0);
    EXPECT_EQ(+c->minimumSpeed, 5.0f);
    EXPECT_EQ(+c->maximumSpeed, 10.0f);
    EXPECT_EQ(+c->sizePercent, 1.0f);
    EXPECT_EQ(+c->tintPercent[0], 0.0f);
    EXPECT_EQ(+c->tintPercent[1], 100.0f);
    EXPECT_EQ(+c->height, 0.0f);
    EXPECT_EQ(c->reserved[0] | c->reserved[1023], 0);
}

// The use flags are rewritten from the outcome of resolving each cluster's ID and count, whatever
// the file held.
TEST_F(EffectRecordsTest, ExplosionUseFlagsFollowWhatResolvedNotTheFile)
{
    LogCapture log;
    Load(particles, std::vector {std::pair {1000u, SampleParticle()}}, MFile::kLittleEndian);
    auto explosion = DefaultRecord<ExplosionPropertiesResource>();
    explosion.useParticle[0] = 0; // named, loaded and counted: switched on
    explosion.particleID[0] = 1000;
    explosion.particleCount[0] = 4;
    explosion.useParticle[1] = 1; // not loaded: switched off
    explosion.particleID[1] = 1234;
    explosion.particleCount[1] = 4;
    explosion.useParticle[2] = 1; // no count: switched off
    explosion.particleID[2] = 1000;
    Load(explosions, std::vector {std::pair {1000u, explosion}}, MFile::kBigEndian);
    const ExplosionPropertiesResource* e = explosions.GetRecord(0);
    EXPECT_EQ(+e->useParticle[0], 1u);
    EXPECT_EQ(+e->useParticle[1], 0u);
    EXPECT_EQ(+e->useParticle[2], 0u);
    // An ID that resolves to no record leaves the none marker in its index.
    EXPECT_EQ(+e->particleIndex[1], kNone);
    // Slot 1 is reported as particle 2: the message counts slots from one.
    EXPECT_TRUE(log.Contains("Could not get index for particle 2 with ID 1234."));
    EXPECT_FALSE(log.Contains("99999999")) << "a cluster referring to none is not missing";
    // The one unresolved reference produces this summary twice.
    EXPECT_EQ(log.Count("There were problems finding all the external references for the explosion."), 2);
}

// Resolving an image can fail at load and succeed later, once the sheet exists.
TEST_F(EffectRecordsTest, AnImageLoadedLaterIsBoundByTheSecondReferencePass)
{
    LogCapture log;
    auto record = SampleParticle();
    // No sheet has ID 6000 yet when the record is read.
    record.imageResourceID = 6000;
    Load(particles, std::vector {std::pair {1000u, record}}, MFile::kLittleEndian);
    EXPECT_EQ(particles.GetImage(0), nullptr);
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 6000."));
    EXPECT_TRUE(log.Contains("There were problems finding all the images for the particles."));
    // The new sheet goes into the fixture's sprite store, where the particle store looks images
    // up.
    SpriteImage* late = AddSheet(6000, 0, 0, 0);
    // The second pass returns true once every image resolves and binds the very pointer that was
    // added.
    EXPECT_TRUE(particles.UpdateImageReferences());
    EXPECT_EQ(particles.GetImage(0), late);
}

} // namespace
