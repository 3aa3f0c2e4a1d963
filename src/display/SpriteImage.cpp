// Sprite sheets: reading an "SPRT" block from a container, a resource or memory, reducing it, and the upload.
#include "display/SpriteImage.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "platform/MGLProperties.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

// Zero loads every sheet at full resolution. The factor is read on each parse, so changing it
// affects only sheets loaded afterwards.
uint32_t SpriteImage::loadingReductionFactor = 0;
// Sheet sizes are 16-bit, so they are at most 65535. With this default, `sheetWidth >= 65536` is
// never true and no sheet is reduced, even when a factor is set, until this limit is lowered.
uint32_t SpriteImage::minimumReductionSize = 65536;
// True by default. GetPixelColor, CreateRadarImage and ConvertToResource need the pixels, and
// ConvertToResource refuses a sheet whose `pixels` is null.
bool SpriteImage::keepPixelsAfterUpload = true;

namespace {

// The block must hold at least this many bytes, and the pixels start this many bytes into it.
constexpr uint32_t kHeaderSize = SpriteSheetHeader::kHeaderSize;

// The trace log takes one integer or one text per line; the scale and rate lines carry a double.
void LogDouble(const char* format, double value)
{
    // snprintf cuts a longer line to 127 characters and always terminates it.
    char text[128];
    snprintf(text, sizeof(text), format, value);
    LOG_MESSAGE(text);
}

// Text from the start of `field` up to its first zero byte, at most `size` characters.
MString FieldText(const uint8_t* field, size_t size)
{
    // The buffer starts zeroed, so the copy below is terminated without writing a zero.
    char text[64] = {};
    // The length is capped at 63 so the last byte stays zero. A 4-byte field with no zero in it
    // gives 4 characters; a 64-byte field gives at most 63.
    const size_t length = strnlen(reinterpret_cast<const char*>(field), size < sizeof(text) ? size : sizeof(text) - 1);
    memcpy(text, field, length);
    return MString(text);
}

} // namespace

// The name stays empty until a parse reads it from the header.
SpriteImage::SpriteImage()
    : name("")
{
}

SpriteImage::~SpriteImage()
{
    // Only memory is released here and no OpenGL call is made, so a sheet can be destroyed without
    // a current context.
    ReleaseBlock();
}

uint32_t SpriteImage::BytesPerPixel() const
{
    // Parse sets `format` from the header, so this is only 0 before the first parse or after
    // DeleteSpriteResource.
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    case GL_RGBA:
        return 4;
    default:
        return 0;
    }
}

void SpriteImage::ReleaseBlock()
{
    // A block borrowed from the resource is not deleted as an array; only a separate allocation
    // is.
    if (ownsData)
        delete[] data;
    // Deleting a null pointer does nothing, so a sheet without a resource passes through.
    delete resource;
    resource = nullptr;
    data = nullptr;
    // `pixels` points into `data`, so it must go with it.
    pixels = nullptr;
    ownsData = false;
}

void SpriteImage::ReleasePixels()
{
    // This returns early when the pixels are already gone, for example on a second call after the
    // header copy, or when there is no whole header.
    if (pixels == nullptr || data == nullptr || dataSize < kHeaderSize)
        return;
    // The header is copied before ReleaseBlock, because ReleaseBlock frees the block it is copied
    // from.
    auto* header = new (std::nothrow) uint8_t[kHeaderSize];
    // Without room for the copy the pixels simply stay.
    if (header == nullptr)
        return;
    memcpy(header, data, kHeaderSize);
    // This also deletes the resource. Afterwards the sheet holds none, and SetSpriteName no longer
    // updates a description.
    ReleaseBlock();
    // The new block is the header alone and `pixels` stays null. ConvertToResource and the pixel
    // readers then find nothing to use.
    data = header;
    dataSize = kHeaderSize;
    ownsData = true;
}

void SpriteImage::ComputeDrawnSizes()
{
    // A 256-pixel-wide sheet at scale 0.5 draws 128 wide, so its inverse is 1/128.
    drawnWidth = sheetWidth * horizontalScale;
    drawnHeight = sheetHeight * verticalScale;
    // A sheet of width 0 gives an inverse of 0 rather than infinity.
    inverseDrawnWidth = drawnWidth > 0.0 ? 1.0 / drawnWidth : 0.0;
    inverseDrawnHeight = drawnHeight > 0.0 ? 1.0 / drawnHeight : 0.0;
}

void SpriteImage::ComputeCorners()
{
    // A 64-pixel frame at horizontal scale 2 gives a scaled width of 128 and a half width of 64.
    scaledFrameWidth = frameWidth * horizontalScale;
    scaledFrameHeight = frameHeight * verticalScale;
    halfScaledFrameWidth = scaledFrameWidth * 0.5;
    halfScaledFrameHeight = scaledFrameHeight * 0.5;
    // The corners are centred on the origin. A 64 x 32 frame gives right 32, top 16, left -32 and
    // bottom -16.
    right = frameWidth * 0.5;
    top = frameHeight * 0.5;
    left = -right;
    bottom = -top;
    // These use the same scales as the drawn sizes. At scale 2, scaledRight becomes 64.
    scaledRight = right * horizontalScale;
    scaledTop = top * verticalScale;
    scaledLeft = left * horizontalScale;
    scaledBottom = bottom * verticalScale;
}

bool SpriteImage::InitializeFromFile(MResourceFile* file, uint32_t id)
{
    LOG_FUNCTION();
    // A null file returns before CleanUpPredecessor, so the previous sheet, its texture and its
    // block are left untouched.
    if (file == nullptr) {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return LOG_FAILURE(false);
    }
    // The old texture and block go before the new resource is fetched, so a failure below leaves
    // an empty sheet, not the old one.
    CleanUpPredecessor();
    initialized = false;
    resourceID = id;

    // The resource now belongs to the sheet. Each failure path below calls ReleaseBlock, which
    // deletes it.
    resource = file->GetResource(SpriteSheetHeader::kResourceType, id);
    if (resource == nullptr) {
        LOG_VALUE("Could not load resource %d from resource file.", id);
        return LOG_FAILURE(false);
    }
    dataSize = resource->GetResourceLength();
    data = resource->GetResourceDataPointer();
    // The block is borrowed from the resource and is not freed separately.
    ownsData = false;
    // A refused resource is not kept: a sheet that failed holds no block.
    if (data == nullptr) {
        LOG_ASSERT("The image data pointer was unexpectedly zero.");
        ReleaseBlock();
        return LOG_FAILURE(false);
    }
    if (dataSize < kHeaderSize) {
        LOG_VALUE("Resource size of %d bytes is too small for a sprite.", dataSize);
        ReleaseBlock();
        return LOG_FAILURE(false);
    }

    // On failure, ReleaseBlock frees whatever the parse left: the resource, or a reduced copy the
    // sheet owns.
    if (!ParseSpriteImageData()) {
        LOG_MESSAGE("Parsing the image data was not successful.");
        ReleaseBlock();
        return LOG_FAILURE(false);
    }
    // A reduced sheet has let its resource go.
    if (resource != nullptr)
        resource->SetResourceDescription(&name);
    // FinalizeSpriteSetup has already set this inside the parse; it is set again here on the
    // success path.
    initialized = true;
    LOG_RETURN(true);
}

bool SpriteImage::InitializeFromResource(MResource* source)
{
    LOG_FUNCTION();
    // Handing the sheet the resource it already holds must not release it.
    if (source != nullptr && source == resource) {
        // The fields are cleared without freeing anything, so the ReleaseBlock inside
        // CleanUpPredecessor finds no resource to delete. The old texture is still deleted.
        resource = nullptr;
        data = nullptr;
        pixels = nullptr;
    }
    CleanUpPredecessor();
    initialized = false;
    // Unlike InitializeFromFile, a null source arrives after the cleanup, so the previous sheet is
    // already gone.
    if (source == nullptr) {
        LOG_MESSAGE("The resource pointer is NULL.");
        return LOG_FAILURE(false);
    }

    // The source is taken over before any check. On each failure below it stays in `resource` and
    // is freed by the next cleanup or by the destructor.
    resource = source;
    resourceID = source->GetResourceID();
    dataSize = source->GetResourceLength();
    if (dataSize < kHeaderSize) {
        LOG_VALUE("Resource size of %d bytes is too small for a sprite.", dataSize);
        return LOG_FAILURE(false);
    }
    data = source->GetResourceDataPointer();
    ownsData = false;
    if (data == nullptr) {
        LOG_ASSERT("The image data pointer was unexpectedly zero.");
        return LOG_FAILURE(false);
    }

    if (!ParseSpriteImageData()) {
        LOG_MESSAGE("Parsing the image data was not successful.");
        // The block stays with the resource, which stays with the sheet; a reduced copy is the sheet's to free.
        if (ownsData)
            delete[] data;
        // The sheet stops pointing at the block and `pixels` is cleared. After a failed
        // reduction-free parse the resource itself stays held.
        ownsData = false;
        data = nullptr;
        pixels = nullptr;
        return LOG_FAILURE(false);
    }
    // The resource can be null here when a reduction or ReleasePixels during the parse has let it
    // go.
    if (resource != nullptr)
        resource->SetResourceDescription(&name);
    // No `initialized = true` is needed here: FinalizeSpriteSetup sets it during a successful
    // parse.
    LOG_RETURN(true);
}

bool SpriteImage::InitializeFromMemory(const uint8_t* block, uint32_t size)
{
    LOG_FUNCTION();
    // Copied before the predecessor goes, so a block that lies inside this sheet's own data stays readable.
    uint8_t* copy = nullptr;
    // Only a block large enough for a header is copied. A null or short block leaves `copy` null
    // and fails below, so no copy can be left behind.
    if (block != nullptr && size >= kHeaderSize) {
        copy = new (std::nothrow) uint8_t[size];
        if (copy != nullptr)
            memcpy(copy, block, size);
    }
    CleanUpPredecessor();
    initialized = false;
    if (block == nullptr) {
        LOG_MESSAGE("The image data pointer is NULL.");
        return LOG_FAILURE(false);
    }
    // A block from memory has no resource, so the ID logged by the parse is 0.
    resourceID = 0;
    dataSize = size;
    if (size < kHeaderSize) {
        LOG_VALUE("Resource size of %d bytes is too small for a sprite.", size);
        return LOG_FAILURE(false);
    }
    // A failed allocation is reported only after the size check, so each cause gets its own
    // message.
    if (copy == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for the sprite image resource.", size);
        return LOG_FAILURE(false);
    }
    data = copy;
    // The sheet owns the copy, so ReleaseBlock on failure, and later the destructor, free it.
    ownsData = true;

    if (!ParseSpriteImageData()) {
        LOG_MESSAGE("Parsing the image data was not successful.");
        ReleaseBlock();
        return LOG_FAILURE(false);
    }
    initialized = true;
    LOG_RETURN(true);
}

bool SpriteImage::ParseSpriteImageData()
{
    LOG_FUNCTION();
    LOG_MESSAGE("Parsing sprite data.");
    LOG_VALUE("  Resource .............. %d", resourceID);
    // Only FinalizeSpriteSetup sets this back, so any early return below leaves the sheet
    // uninitialized.
    initialized = false;

    SpriteSheetHeader header;
    // The size is checked again here because ApplyReductionFactor and WriteHeader below both rely
    // on a whole header.
    if (data == nullptr || dataSize < kHeaderSize || !SpriteSheetHeader::ReadHeader({data, dataSize}, &header)) {
        LOG_MESSAGE("  There is no sprite header to parse.");
        LOG_MESSAGE("  Sprite initialization failed!");
        return LOG_FAILURE(false);
    }

    // The magic is compared as text up to its first zero byte.
    const MString magic = FieldText(header.magic, sizeof(header.magic));
    if (magic != SpriteSheetHeader::kMagic) {
        LOG_TEXT("Sprite format incorrect: %s", magic.Data());
        LOG_MESSAGE("Sprite initialization failed!");
        return LOG_FAILURE(false);
    }
    // The name holds at most the field's size in characters, or 63 for a larger field.
    name = FieldText(header.name, sizeof(header.name));

    // The format chosen here fixes BytesPerPixel, which sizes the reduction, the opacity scan and
    // `textureBytes`.
    switch (header.format) {
    case SpriteSheetHeader::kFormatRGB:
        format = GL_RGB;
        LOG_MESSAGE("  Format ................ GL_RGB");
        break;
    case SpriteSheetHeader::kFormatRGBA:
        format = GL_RGBA;
        LOG_MESSAGE("  Format ................ GL_RGBA");
        break;
    case SpriteSheetHeader::kFormatLuminance:
        format = GL_LUMINANCE;
        LOG_MESSAGE("  Format ................ GL_LUMINANCE");
        break;
    case SpriteSheetHeader::kFormatLuminanceAlpha:
        format = GL_LUMINANCE_ALPHA;
        LOG_MESSAGE("  Format ................ GL_LUMINANCE_ALPHA");
        break;
    case SpriteSheetHeader::kFormatAlpha:
        format = GL_ALPHA;
        LOG_MESSAGE("  Format ................ GL_ALPHA");
        break;
    default:
        // No OpenGL format fits: uploading would read pixels of an unknown size.
        LOG_VALUE("  Unknown sprite format %d.", header.format);
        LOG_MESSAGE("  Sprite initialization failed!");
        return LOG_FAILURE(false);
    }

    // A tiled sheet uploads with GL_REPEAT; any other tiling value clamps at the edges.
    tiled = header.tiling == SpriteSheetHeader::kTiled;
    LOG_MESSAGE(tiled ? "  Tiling ................ Enabled" : "  Tiling ................ Disabled");

    sheetWidth = SpriteSheetHeader::Low16(header.width);
    sheetHeight = SpriteSheetHeader::Low16(header.height);
    framesAcross = SpriteSheetHeader::Low16(header.framesAcross);
    framesDown = SpriteSheetHeader::Low16(header.framesDown);

    // An unknown loop mode falls back to looping instead of failing the load.
    switch (header.loopMode) {
    case SpriteSheetHeader::kBackAndForth:
        loopMode = SpriteSheetHeader::kBackAndForth;
        LOG_MESSAGE("  Loop format ........... Back and forth");
        break;
    case SpriteSheetHeader::kLooping:
        loopMode = SpriteSheetHeader::kLooping;
        LOG_MESSAGE("  Loop format ........... Looping");
        break;
    case SpriteSheetHeader::kReverseLooping:
        loopMode = SpriteSheetHeader::kReverseLooping;
        LOG_MESSAGE("  Loop format ........... Reverse looping");
        break;
    default:
        loopMode = SpriteSheetHeader::kLooping;
        LOG_MESSAGE("  Loop format ........... Looping by default");
        break;
    }
    firstFrame = SpriteSheetHeader::Low16(header.firstFrame);
    lastFrame = SpriteSheetHeader::Low16(header.lastFrame);

    // This is checked before the divisions below, which would divide by zero.
    if (framesAcross == 0 || framesDown == 0) {
        LOG_VALUE("  Horizontal frames ..... %d", framesAcross);
        LOG_VALUE("  Vertical frames ....... %d", framesDown);
        LOG_MESSAGE("  A sprite needs at least one frame across and one down.");
        LOG_MESSAGE("  Sprite initialization failed!");
        return LOG_FAILURE(false);
    }
    // Integer division drops the remainder. A 100-pixel sheet 3 frames across gives 33-pixel
    // frames, and its last column lies outside every frame.
    frameWidth = static_cast<uint16_t>(sheetWidth / framesAcross);
    frameHeight = static_cast<uint16_t>(sheetHeight / framesDown);
    // Counted in 32 bits: 256 x 256 frames must not wrap to 0 and pass the limit.
    const uint32_t frames = static_cast<uint32_t>(framesAcross) * framesDown;

    LOG_VALUE("  Total sprite width .... %d", sheetWidth);
    LOG_VALUE("  Total sprite height ... %d", sheetHeight);
    LOG_VALUE("  Horizontal frames ..... %d", framesAcross);
    LOG_VALUE("  Vertical frames ....... %d", framesDown);
    LOG_VALUE("  Total frames .......... %d", frames);
    LOG_VALUE("  Frame width ........... %d", frameWidth);
    LOG_VALUE("  Frame height .......... %d", frameHeight);

    // `frameLeft` and the other frame tables hold kMaximumFrames entries, and FinalizeSpriteSetup
    // writes one per frame. For a limit of 64, 8 x 8 frames pass and 9 x 8 fail.
    if (frames > kMaximumFrames) {
        char text[96];
        snprintf(text, sizeof(text), "  Too many frames used (more than %d): %u", static_cast<int>(kMaximumFrames), frames);
        LOG_MESSAGE(text);
        LOG_MESSAGE("  Sprite initialization failed!");
        return LOG_FAILURE(false);
    }
    // After the check, the count fits in 16 bits.
    frameCount = static_cast<uint16_t>(frames);

    // The subtraction cannot wrap, since the block held a whole header at the first check. The
    // pixel count is 64-bit, so a huge width times height times bytes is compared as it is.
    const uint64_t pixelBytes = header.PixelBytes();
    if (pixelBytes > dataSize - kHeaderSize) {
        char text[128];
        snprintf(text, sizeof(text), "  The sprite's pixels need %llu bytes and the block holds %u.",
            static_cast<unsigned long long>(pixelBytes), dataSize - kHeaderSize);
        LOG_MESSAGE(text);
        LOG_MESSAGE("  Sprite initialization failed!");
        return LOG_FAILURE(false);
    }

    horizontalScale = SpriteSheetHeader::DecodeScale(header.horizontalScale);
    verticalScale = SpriteSheetHeader::DecodeScale(header.verticalScale);
    // A zero scale would give a sheet of no size and an infinite inverse; 1.0 is a new sheet's scale.
    if (horizontalScale <= 0.0) {
        LOG_MESSAGE("  Horizontal scaling of zero replaced by 1.0.");
        horizontalScale = 1.0;
    }
    if (verticalScale <= 0.0) {
        LOG_MESSAGE("  Vertical scaling of zero replaced by 1.0.");
        verticalScale = 1.0;
    }
    LogDouble("  Horizontal scaling .... %f", horizontalScale);
    LogDouble("  Vertical scaling ...... %f", verticalScale);
    // The frame rate, loop mode and frame range are stored for the animation code; the upload does
    // not use them.
    frameRate = SpriteSheetHeader::DecodeFixed(header.frameRate);
    LogDouble("  Frame rate ............ %f", frameRate);
    // The tag decides whether FinalizeSpriteSetup uploads packed 32-bit words or plain bytes.
    layoutTag = header.layoutTag;

    // From here on the block's header is in host order, whatever container it came from, so the reduction, the
    // radar copy and a resource made from the block read and write it without knowing its origin.
    (void)SpriteSheetHeader::WriteHeader(header, {data, dataSize}, MFile::hostEndianness);

    // The drawn sizes come from the full sheet. ApplyReductionFactor does not recompute them: it
    // divides the width by the divisor and multiplies the scale by it, so the product stays about
    // the same.
    ComputeDrawnSizes();
    ComputeCorners();
    // Zero until FinalizeSpriteSetup generates a name, so the cleanup deletes nothing for a sheet
    // that failed before that point.
    texture = 0;
    // The pixels start right after the host-order header.
    pixels = data + kHeaderSize;

    // Both a factor and a large enough sheet are needed.
    if (loadingReductionFactor != 0 && (sheetWidth >= minimumReductionSize || sheetHeight >= minimumReductionSize))
        (void)ApplyReductionFactor();

    if (!FinalizeSpriteSetup()) {
        LOG_MESSAGE("  Sprite initialization failed!");
        return LOG_FAILURE(false);
    }
    // This comes after the upload and after ComputePopularColors in FinalizeSpriteSetup, which
    // both read the pixels.
    if (!keepPixelsAfterUpload)
        ReleasePixels();
    LOG_MESSAGE("  Sprite initialization complete and successful.");
    LOG_RETURN(true);
}

bool SpriteImage::ApplyReductionFactor()
{
    // A factor of 0 returns before anything is logged or allocated.
    if (loadingReductionFactor == 0)
        return false;
    LOG_FUNCTION();

    // A factor above 3 keeps a divisor of 1. The sheet is then copied at the same size with
    // unchanged scales.
    uint32_t divisor = 1;
    if (loadingReductionFactor == 1)
        divisor = 2;
    else if (loadingReductionFactor == 2)
        divisor = 4;
    else if (loadingReductionFactor == 3)
        divisor = 8;
    // Halved at most twice: frames too small for the divisor keep some detail, and the sheet is still reduced.
    for (int32_t pass = 0; pass < 2; ++pass) {
        if (divisor > frameWidth || divisor > frameHeight) {
            divisor /= 2;
            // Zero is reached only from a divisor of 1, which means a frame of width or height 0.
            if (divisor == 0) {
                LOG_MESSAGE("Reduction amount too low because sprite is tiny.");
                return LOG_FAILURE(false);
            }
        }
    }

    const uint32_t bytesPerPixel = BytesPerPixel();
    // The new size is truncated: a 100-pixel sheet with divisor 8 becomes 12 pixels wide.
    const uint32_t newWidth = sheetWidth / divisor;
    const uint32_t newHeight = sheetHeight / divisor;
    const uint32_t newSize = kHeaderSize + bytesPerPixel * newWidth * newHeight;
    uint8_t* reduced = new (std::nothrow) uint8_t[newSize];
    if (reduced == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for s scaled-down copy of the image.", newSize);
        return LOG_FAILURE(false);
    }
    // The scales grow by the divisor so the reduced sheet draws at the same size: 256 pixels at
    // scale 1 become 128 pixels at scale 2.
    const double newHorizontalScale = horizontalScale * divisor;
    const double newVerticalScale = verticalScale * divisor;

    SpriteSheetHeader header;
    // The block's header is already in host order (written during the parse), so its fields are
    // edited directly.
    memcpy(&header, data, kHeaderSize);
    header.width = newWidth;
    header.height = newHeight;
    header.horizontalScale = SpriteSheetHeader::EncodeFixed(newHorizontalScale);
    header.verticalScale = SpriteSheetHeader::EncodeFixed(newVerticalScale);
    memcpy(reduced, &header, kHeaderSize);

    // Box filter, channel by channel; source rows and columns beyond the last whole box are dropped.
    const uint32_t boxArea = divisor * divisor;
    uint8_t* target = reduced + kHeaderSize;
    for (uint32_t y = 0; y < newHeight; ++y) {
        for (uint32_t x = 0; x < newWidth; ++x) {
            for (uint32_t channel = 0; channel < bytesPerPixel; ++channel) {
                uint32_t sum = 0;
                for (uint32_t row = y * divisor; row < y * divisor + divisor; ++row) {
                    // The row offset is computed in size_t, so a large row times width does not
                    // wrap in 32 bits.
                    const uint8_t* source = pixels + (static_cast<size_t>(row) * sheetWidth + x * divisor) * bytesPerPixel;
                    for (uint32_t column = 0; column < divisor; ++column)
                        sum += source[column * bytesPerPixel + channel];
                }
                *target++ = static_cast<uint8_t>(sum / boxArea);
            }
        }
    }

    // The old block and any resource go. From here on, the reduced copy is the sheet's own.
    ReleaseBlock();
    data = reduced;
    ownsData = true;
    dataSize = newSize;
    pixels = data + kHeaderSize;
    sheetWidth = static_cast<uint16_t>(newWidth);
    sheetHeight = static_cast<uint16_t>(newHeight);
    // Frames keep their count across and down; only their pixel size shrinks with the divisor.
    frameWidth = static_cast<uint16_t>(frameWidth / divisor);
    frameHeight = static_cast<uint16_t>(frameHeight / divisor);
    horizontalScale = newHorizontalScale;
    verticalScale = newVerticalScale;
    // A 64-pixel frame at scale 1 with divisor 2 becomes 32 pixels at scale 2, so `scaledRight`
    // stays 32.
    ComputeCorners();
    LOG_RETURN(true);
}

bool SpriteImage::FinalizeSpriteSetup()
{
    LOG_FUNCTION();
    LOG_MESSAGE("Finalizing sprite and loading it to the display card.");
    properties = MGLProperties::mGLProperties;
    if (properties == nullptr) {
        LOG_ASSERT("The MGLProperties singleton was NULL.");
        return LOG_FAILURE(false);
    }
    // This fails when the pixels are already gone, for example on a sheet whose pixels were
    // released after an earlier upload.
    if (pixels == nullptr) {
        LOG_MESSAGE("There are no pixels to load.");
        return LOG_FAILURE(false);
    }

    GLuint textureName = 0;
    // Needs the game's OpenGL context current. Failures after this point keep the texture, and the
    // next CleanUpPredecessor deletes it.
    glGenTextures(1, &textureName);
    texture = textureName;
    LOG_VALUE("Generated new texture identifier: %d", texture);
    if (texture == 0) {
        LOG_ASSERT("Generated texture ID was unexpectedly zero.");
        LOG_MESSAGE("Texture identifier was zero!");
        initialized = false;
        return LOG_FAILURE(false);
    }

    // Runs before the upload and before any ReleasePixels, while the pixels are still in memory.
    ComputePopularColors();

    glBindTexture(GL_TEXTURE_2D, texture);
    GLint wrap = GL_REPEAT;
    if (!tiled) {
        // The properties are initialised on first need, to learn whether edge clamping is
        // available.
        if (!properties->initialized)
            (void)properties->Initialize();
        wrap = properties->edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // An alignment of 1 reads rows packed tightly. An RGB row 5 pixels wide is 15 bytes, which a
    // 4-byte alignment would pad.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The ABGR tag uploads each texel as one packed word in host order rather than four separate
    // bytes.
    const GLenum type = layoutTag == SpriteSheetHeader::kTagABGR ? GL_UNSIGNED_INT_8_8_8_8_REV : GL_UNSIGNED_BYTE;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), sheetWidth, sheetHeight, 0, format, type, pixels);
    // Linear filtering reaches the transparent border of a sheet clamped with GL_CLAMP at its edges.
    opaque = wrap != GL_CLAMP && AllTexelsOpaque();

    // Four frames across give a step of 0.25 in s.
    columnStep = 1.0 / framesAcross;
    rowStep = 1.0 / framesDown;
    ComputeCorners();
    // For example, scaledRight 32 and scaledTop 24 give a radius of 40.
    radius = std::sqrt(scaledRight * scaledRight + scaledTop * scaledTop);
    initialized = true;

    // With 4 frames across and 4 down, frame 5 is column 1, row 1, covering s 0.25 to 0.5 and t
    // 0.25 to 0.5.
    for (uint32_t frame = 0; frame < frameCount; ++frame) {
        const uint32_t column = frame % framesAcross;
        const uint32_t row = frame / framesAcross;
        frameLeft[frame] = column * columnStep;
        frameRight[frame] = (column + 1) * columnStep;
        frameTop[frame] = row * rowStep;
        frameBottom[frame] = (row + 1) * rowStep;
    }
    // A format with no byte count is counted as 4 bytes a texel. A 256 x 256 RGBA sheet counts
    // 262144 bytes.
    textureBytes = static_cast<uint32_t>(sheetWidth) * sheetHeight * (BytesPerPixel() == 0 ? 4 : BytesPerPixel());
    LOG_MESSAGE("Sprite finalized and loaded to display card successfully.");
    LOG_RETURN(true);
}

bool SpriteImage::AllTexelsOpaque() const
{
    const size_t count = static_cast<size_t>(sheetWidth) * sheetHeight;
    if (layoutTag == SpriteSheetHeader::kTagABGR) {
        // Packed words in host order with alpha in the high byte; no other format uploads this way.
        if (format != GL_RGBA)
            return false;
        for (size_t texel = 0; texel < count; ++texel) {
            uint32_t word = 0;
            memcpy(&word, pixels + texel * 4, sizeof(word));
            // The alpha lies in the top byte of the host-order word, matching the reversed packed
            // upload.
            if (word >> 24 != 0xFFu)
                return false;
        }
        return true;
    }
    // The stride is the bytes per texel and `alpha` is the alpha byte's offset in it: byte 3 for
    // RGBA, 1 for luminance-alpha, 0 for alpha alone.
    size_t stride = 0;
    size_t alpha = 0;
    switch (format) {
    case GL_RGB:
    case GL_LUMINANCE:
        // Formats without an alpha channel count as opaque.
        return true;
    case GL_RGBA:
        stride = 4;
        alpha = 3;
        break;
    case GL_LUMINANCE_ALPHA:
        stride = 2;
        alpha = 1;
        break;
    case GL_ALPHA:
        stride = 1;
        break;
    default:
        return false;
    }
    for (size_t texel = 0; texel < count; ++texel) {
        if (pixels[texel * stride + alpha] != 0xFFu)
            return false;
    }
    return true;
}

bool SpriteImage::CleanUpPredecessor()
{
    // Whatever an earlier initialisation left, also after a failed one, so nothing leaks on a second attempt.
    if (texture != 0) {
        // Copied into a GLuint so glDeleteTextures gets the type it takes.
        const GLuint name = texture;
        glDeleteTextures(1, &name);
        texture = 0;
    }
    ReleaseBlock();
    initialized = false;
    // Cleared so a failed load never keeps an earlier sheet's opacity.
    opaque = false;
    // Always true; nothing in it can fail.
    return true;
}

void SpriteImage::SetSpriteName(const MString& newName)
{
    // The name is written into the block's header too, so a resource made later by
    // ConvertToResource carries it. The header stays even after ReleasePixels, so this still works
    // then.
    if (data != nullptr && dataSize >= kHeaderSize) {
        uint8_t* field = data + offsetof(SpriteSheetHeader, name);
        constexpr size_t kFieldSize = sizeof(SpriteSheetHeader::name);
        // The field is zeroed and at most its size minus one bytes are copied, so it always ends
        // with a zero.
        memset(field, 0, kFieldSize);
        const size_t length = strnlen(newName.Data(), kFieldSize - 1);
        memcpy(field, newName.Data(), length);
    }
    name = newName;
    // The description is handed the address of the member `name`.
    if (resource != nullptr)
        resource->SetResourceDescription(&name);
}

bool SpriteImage::ConvertToResource(uint32_t id, const char* description)
{
    LOG_FUNCTION();
    // A sheet loaded from a file or resource still holds one and is refused. A sheet from memory,
    // or one that was reduced, holds none.
    if (resource != nullptr) {
        LOG_MESSAGE("Cannot delete previous resource.");
        return LOG_FAILURE(false);
    }
    if (data == nullptr || pixels == nullptr) {
        LOG_MESSAGE("There is no sprite data to make a resource of.");
        return LOG_FAILURE(false);
    }
    resource = new (std::nothrow) MResource;
    if (resource == nullptr) {
        LOG_MESSAGE("Could not allocate a new resource for the sprite.");
        return LOG_FAILURE(false);
    }
    // On failure the new resource stays in `resource` and the block is untouched.
    if (!resource->CreateResource(SpriteSheetHeader::kResourceType, id, description, dataSize, data)) {
        LOG_MESSAGE("Could not create a new resource for the sprite.");
        return LOG_FAILURE(false);
    }
    // From here the sheet reads its block through the resource; its own allocation, if it had one,
    // is freed.
    if (ownsData)
        delete[] data;
    ownsData = false;
    data = resource->GetResourceDataPointer();
    pixels = data + kHeaderSize;
    LOG_RETURN(true);
}

void SpriteImage::DeleteSpriteResource()
{
    LOG_FUNCTION();
    // Unlike the destructor, this deletes the texture, so the game's OpenGL context must be
    // current.
    if (texture != 0) {
        LOG_VALUE("Deleting texture with ID %d.", texture);
        const GLuint textureName = texture;
        glDeleteTextures(1, &textureName);
    } else {
        LOG_VALUE("Texture ID was %d so it cannot be deleted.", 0);
    }
    if (resource != nullptr)
        LOG_MESSAGE("Deleting resource data.");
    if (data != nullptr && ownsData)
        LOG_MESSAGE("Deleting the image pointer allocated separately.");
    // The messages above are logged before ReleaseBlock clears `resource` and `ownsData`, which
    // they test.
    ReleaseBlock();

    properties = nullptr;
    initialized = false;
    resourceID = 0;
    dataSize = 0;
    sheetWidth = sheetHeight = 0;
    frameWidth = frameHeight = 0;
    framesAcross = framesDown = 0;
    frameCount = 0;
    drawnWidth = drawnHeight = 0.0;
    scaledFrameWidth = scaledFrameHeight = 0.0;
    halfScaledFrameWidth = halfScaledFrameHeight = 0.0;
    inverseDrawnWidth = inverseDrawnHeight = 0.0;
    columnStep = rowStep = 0.0;
    right = top = left = bottom = 0.0;
    scaledRight = scaledTop = scaledLeft = scaledBottom = 0.0;
    // The scales go back to 1.0, the value a new sheet has.
    horizontalScale = verticalScale = 1.0;
    radius = 0.0;
    texture = 0;
    format = 0;
    layoutTag = 0;
    loopMode = 0;
    firstFrame = lastFrame = 0;
    frameRate = 0.0;
    tiled = false;
    opaque = false;
    memset(frameLeft, 0, sizeof(frameLeft));
    memset(frameRight, 0, sizeof(frameRight));
    memset(frameTop, 0, sizeof(frameTop));
    memset(frameBottom, 0, sizeof(frameBottom));
    // The draw colour goes back to white.
    drawRed = drawGreen = drawBlue = 1.0;
    textureBytes = 0;
    memset(popularColors, 0, sizeof(popularColors));
    popularColorTotal = 0;
    popularColorCount = 0;
    LOG_EXIT();
}
