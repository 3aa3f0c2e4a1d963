// Dialog definitions: the "DLOG" format in both byte orders, refusal of malformed definitions, the property
// tags, and how a definition builds its controls (kinds, placement, defaults, radio groups, texts, images).
#include "InterfaceTestSupport.h"

#include "ContainerBytes.h"
#include "LogCapture.h"
#include "SpriteTestSupport.h"

#include "display/SpriteManager.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"
#include "foundation/MStringLocalizer.h"
#include "interface/DialogDefinition.h"
#include "interface/DialogList.h"
#include "interface/DialogResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using interfacetest::InstallDialogs;

// Radians in one degree. Angle tags are written in degrees and the control stores radians, so the
// expected angles are scaled by this.
constexpr double kDegree = 0.017453292519943295;

// Five records that stress the reader: a negative left edge, a coordinate beyond 16 bits, an inert
// filler at index 3, and a last control whose text and properties are each 255 characters, so the
// byte-for-byte comparison covers long fields.
DialogResourceBuilder SampleDialog()
{
    DialogResourceBuilder builder;
    builder.AddControl(kButtonControl, 10, 20, 110, 60, "Play", "<tf=L><in=55001>");
    builder.AddControl(kEditTextControl, -5, 100, 300, 130, "Pilot", "");
    // Only the low 16 bits of a coordinate count: 70000 stands for 4464.
    builder.AddControl(kStaticTextControl, 70000, 0, 70100, 30, "Far", "<tc=00990050>");
    // The filler builds no control and keeps its slot as a kNoControl entry at index 3.
    builder.AddFiller();
    builder.AddControl(kRadioButtonControl, 0, 200, 40, 230, std::string(255, 'r').c_str(), std::string(255, 'p').c_str());
    return builder;
}

// An open container holding one 'DLOG' resource with the given data, in the given order.
class DialogFile {
public:
    // Writes a container holding just this resource, named "Dialog", into a fresh temporary folder
    // as Dialogs.kstv, then opens it. bigEndian sets the container's own byte order, while the
    // resource bytes keep the order data was built in. Failures are recorded with EXPECT, so the
    // object is still built and the test's later checks report them.
    DialogFile(uint32_t id, const std::vector<uint8_t>& data, bool bigEndian)
    {
        EXPECT_TRUE(testsupport::WriteWholeFile(temp.Path() / "Dialogs.kstv",
            containerbytes::Build({{"DLOG", id, "Dialog", data}}, bigEndian)));
        MPath folder;
        const std::filesystem::path path = temp.Path();
        EXPECT_TRUE(folder.InitializePathFromDirectoryFSRef(&path));
        EXPECT_TRUE(file.OpenResourceFile(&folder, "Dialogs.kstv"));
    }
    // Closes the container and sets the shared MFile::currentEndianness back to the host order, so
    // a big-endian container does not leave its order set for later tests.
    ~DialogFile()
    {
        (void)file.CloseResourceFile();
        MFile::currentEndianness = MFile::hostEndianness;
    }
    // The pointer is valid only while this object lives, so callers keep the DialogFile in scope
    // for every read.
    MResourceFile* File() { return &file; }

private:
    // Declared before file, so it is destroyed after it: the folder and its file outlive the open
    // container.
    testsupport::TempFolder temp;
    MResourceFile file;
};

// Builds the same records into a little-endian and a big-endian container. In both, every record
// read back must equal the builder's copy byte for byte, indexes outside 0 .. 4 must give null,
// and the built definition must show the same kinds, bounds, texts and image IDs.
TEST(DialogResourceTest, ReadsTheSameRecordsInBothByteOrders)
{
    const DialogResourceBuilder builder = SampleDialog();
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        DialogFile dialogs(12000, builder.Build(bigEndian ? MFile::kBigEndian : MFile::kLittleEndian), bigEndian);
        DialogResource resource;
        ASSERT_TRUE(resource.InitializeFromResourceFile(dialogs.File(), 12000));
        ASSERT_EQ(resource.GetControlCount(), 5);
        for (int16_t index = 0; index < 5; ++index) {
            const DialogControlResource* read = resource.GetDialogControlProperties(index);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(memcmp(read, &builder.Records()[index], DialogControlResource::kSize), 0) << "control " << index;
        }
        // Index 5 is one past the last record and -1 is below the first; both give null instead of
        // a record.
        EXPECT_EQ(resource.GetDialogControlProperties(5), nullptr);
        EXPECT_EQ(resource.GetDialogControlProperties(-1), nullptr);

        DialogDefinition definition;
        // Zero offsets leave the bounds equal to the record's own coordinates, which the checks
        // below rely on.
        ASSERT_TRUE(definition.InitializeFromResourceFile(dialogs.File(), 12000, 0.0, 0.0));
        const DialogControl* built = definition.GetControls();
        EXPECT_EQ(built[0].kind, kButtonControl);
        EXPECT_EQ(built[1].bounds.left, -5);
        // 70000 − 65536 = 4464, the low 16 bits of the stored coordinate.
        EXPECT_EQ(built[2].bounds.left, 4464);
        EXPECT_EQ(built[3].kind, kNoControl);
        EXPECT_STREQ(built[0].text, "Play");
        // Read from the <in=55001> tag in the first control's properties.
        EXPECT_EQ(built[0].imageNormalResourceID, 55001u);
        // The edit text at index 1 is the first edit control; no control before it is one.
        EXPECT_EQ(definition.GetFirstEditControl(), 1);
    }
}

// A builder's data in little-endian order with one change made to its bytes.
struct Malformed {
    // name labels the trace, change edits or replaces the built bytes, and message is text the log
    // must contain after the refused read.
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* message;
};

// Overwrites the control count in the head at byte 32, little-endian. The negative-count case
// writes 0xFFFF here and the reader reports -1 controls, so it takes the count as a signed value
// from these bytes.
void SetCount(std::vector<uint8_t>& bytes, uint32_t count)
{
    containerbytes::Put32(bytes, 32, count, false);
}

// Each case starts from a valid two-button dialog, damages it, and expects the read to fail, leave
// the resource uninitialised, return no record and log a given message. The same file must then
// fail both a single add and the start-up pass through dialogList.
TEST(DialogResourceTest, RefusesMalformedDefinitionsWithoutReadingPastThem)
{
    // Offsets of control 0's text and properties within the resource: the head comes first, then
    // the records in order.
    constexpr uint32_t textOffset = DialogResourceHeader::kSize + offsetof(DialogControlResource, text);
    constexpr uint32_t propertiesOffset = DialogResourceHeader::kSize + offsetof(DialogControlResource, properties);
    // The logged lengths give the layout. The valid two-control resource is 1292 bytes and three
    // controls expect 1888, so a record is 596 bytes and the head is 1292 − 2 × 596 = 100, the
    // length the too-short case expects. The count must match the length exactly: one byte either
    // way is refused.
    const Malformed cases[] = {
        {"more controls than the table holds", [](std::vector<uint8_t>& bytes) {
             DialogResourceBuilder big;
             for (int i = 0; i < 129; ++i)
                 big.AddFiller();
             // The builder's own output with 129 fillers, one past the 128-control table, replaces
             // the two-button bytes.
             bytes = big.Build(MFile::kLittleEndian);
         }, "A dialog holds at most 128 controls."},
        {"negative count", [](std::vector<uint8_t>& bytes) { bytes.resize(100); SetCount(bytes, 0xFFFF); },
            "The dialog resource holds -1 controls."},
        {"count above the records", [](std::vector<uint8_t>& bytes) { SetCount(bytes, 3); },
            "The expected resource length is 1888."},
        {"count below the records", [](std::vector<uint8_t>& bytes) { SetCount(bytes, 1); },
            "The dialog resource length is   1292."},
        {"one byte short", [](std::vector<uint8_t>& bytes) { bytes.pop_back(); },
            "The dialog resource length is   1291."},
        {"one byte long", [](std::vector<uint8_t>& bytes) { bytes.push_back(0); },
            "The dialog resource length is   1293."},
        {"shorter than the head", [](std::vector<uint8_t>& bytes) { bytes.resize(40); },
            "The expected resource length is 100."},
        {"text without terminator", [](std::vector<uint8_t>& bytes) {
             // Overwrites the first 256 bytes of control 0's text, including the zero after "A",
             // so nothing terminates it.
             memset(bytes.data() + textOffset, 'x', 256);
         }, "The texts of control 0 are not terminated within their fields."},
        {"properties without terminator", [](std::vector<uint8_t>& bytes) {
             // propertiesOffset points into control 0; adding one record size moves it to control
             // 1's properties.
             memset(bytes.data() + propertiesOffset + DialogControlResource::kSize, '<', 256);
         }, "The texts of control 1 are not terminated within their fields."},
    };
    for (const Malformed& test : cases) {
        SCOPED_TRACE(test.name);
        DialogResourceBuilder builder;
        builder.AddControl(kButtonControl, 0, 0, 10, 10, "A", "");
        builder.AddControl(kButtonControl, 0, 0, 10, 10, "B", "");
        std::vector<uint8_t> bytes = builder.Build(MFile::kLittleEndian);
        test.change(bytes);
        DialogFile dialogs(8000, bytes, false);
        // Captures from here on, so only messages from the reads below are checked.
        LogCapture log;
        DialogResource resource;
        EXPECT_FALSE(resource.InitializeFromResourceFile(dialogs.File(), 8000));
        EXPECT_FALSE(resource.IsInitialized());
        EXPECT_EQ(resource.GetDialogControlProperties(0), nullptr);
        EXPECT_TRUE(log.Contains(test.message)) << log.Text();

        // dialogList is shared, so each attempt starts from a freshly initialised list.
        ASSERT_TRUE(dialogList.Initialize());
        // A malformed dialog is refused when added on its own.
        EXPECT_FALSE(dialogList.AddNewDialog(dialogs.File(), 8000));
        // The start-up step stops at this first dialog and reports the failure.
        ASSERT_TRUE(dialogList.Initialize());
        EXPECT_FALSE(dialogList.AddStartupDialogs(dialogs.File()));
        EXPECT_TRUE(log.Contains("Dialog 8000 could not be added successfully."));
    }
}

// Installs one single-button dialog for each start-up ID. With all of them present, start-up
// succeeds, the list holds kStartupDialogCount dialogs and 25 success messages are logged. With
// the fourth entry removed, start-up fails and logs the failure for dialog 12000.
TEST(DialogResourceTest, StartUpAddsAllDialogsOrStopsAtTheFirstMissing)
{
    testsupport::TempFolder temp;
    std::vector<std::pair<uint32_t, DialogResourceBuilder>> dialogs;
    for (const uint32_t id : DialogList::kStartupDialogIDs) {
        DialogResourceBuilder builder;
        builder.AddControl(kButtonControl, 0, 0, 10, 10, "OK", "");
        dialogs.emplace_back(id, builder);
    }
    // InstallDialogs writes all the pairs into Dialogs.kstv in temp, which the next lines open.
    ASSERT_TRUE(InstallDialogs(temp.Path(), dialogs));
    MPath folder;
    const std::filesystem::path path = temp.Path();
    ASSERT_TRUE(folder.InitializePathFromDirectoryFSRef(&path));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Dialogs.kstv"));
    ASSERT_TRUE(dialogList.Initialize());
    LogCapture log;
    EXPECT_TRUE(dialogList.AddStartupDialogs(&file));
    EXPECT_EQ(dialogList.GetDialogCount(), DialogList::kStartupDialogCount);
    // One success message per dialog added.
    EXPECT_EQ(log.Count("was added successfully."), 25);
    (void)file.CloseResourceFile();

    // The container was closed above, so after the fourth entry is erased the file is rewritten
    // and reopened.
    dialogs.erase(dialogs.begin() + 3);
    ASSERT_TRUE(InstallDialogs(temp.Path(), dialogs));
    ASSERT_TRUE(file.OpenResourceFile(&folder, "Dialogs.kstv"));
    ASSERT_TRUE(dialogList.Initialize());
    EXPECT_FALSE(dialogList.AddStartupDialogs(&file));
    EXPECT_TRUE(log.Contains("Dialog 12000 could not be added successfully."));
    // The list is not emptied when start-up stops; this count is what it still holds.
    EXPECT_EQ(dialogList.GetDialogCount(), 4u);
    (void)file.CloseResourceFile();
    // No DialogFile is used here, so the shared byte order is restored by hand.
    MFile::currentEndianness = MFile::hostEndianness;
}

// properties is the text handed to ExtractProperties. mask is the value it must return, one bit
// per colour tag read (background, text or border) and 0 when none is. check inspects the filled
// control.
struct TagCase {
    const char* properties;
    uint32_t mask;
    std::function<void(const DialogControl&)> check;
};

TEST(DialogDefinitionTest, ParsesPropertyTags)
{
    // A default control, for cases where a tag must leave a field unchanged.
    const DialogControl fresh;
    // Colour tags hold four two-digit pairs, each divided by 99. Angle tags (<ta>, <ac>, <an>) are
    // in degrees and stored in radians. A last tag without its '>' is still read when its value is
    // complete, as the unclosed <ta=-45> case shows.
    const TagCase cases[] = {
        {"<tf=M><tj=L><bg=00002050>", DialogDefinition::kBackgroundColorTagRead, [](const DialogControl& c) {
             // <tf=M> gives font type 2 and <tj=L> justification 0.
             EXPECT_EQ(c.fontType, 2u);
             EXPECT_EQ(c.justification, 0u);
             EXPECT_DOUBLE_EQ(c.backgroundColor.red, 0.0);
             EXPECT_DOUBLE_EQ(c.backgroundColor.blue, 20.0 / 99.0);
             // For a background the fourth pair is a transparency: alpha = (99 − 50) / 99 = 49/99.
             EXPECT_DOUBLE_EQ(c.backgroundColor.alpha, 49.0 / 99.0);
         }},
        {"<tc=99990000>", DialogDefinition::kTextColorTagRead, [](const DialogControl& c) {
             // 99 / 99 = 1.0 for red and green. Alpha is 1.0 here, and reading the tag also sets
             // hasTextColor.
             EXPECT_DOUBLE_EQ(c.textColor.red, 1.0);
             EXPECT_DOUBLE_EQ(c.textColor.green, 1.0);
             EXPECT_DOUBLE_EQ(c.textColor.blue, 0.0);
             EXPECT_DOUBLE_EQ(c.textColor.alpha, 1.0);
             EXPECT_EQ(c.hasTextColor, 1);
         }},
        {"<th=5><bw=2>", 0, [](const DialogControl& c) {
             // <th> is in tenths: 5 / 10 = 0.5.
             EXPECT_DOUBLE_EQ(c.textHighlight, 0.5);
             EXPECT_EQ(c.borderWidth, 2);
         }},
        {"<ta=-45>", 0, [](const DialogControl& c) { EXPECT_DOUBLE_EQ(c.textAngle, -45 * kDegree); }},
        {"<bd=00000000><ta=-45", DialogDefinition::kBorderColorTagRead,
            [](const DialogControl& c) { EXPECT_DOUBLE_EQ(c.textAngle, -45 * kDegree); }},
        {"<tf=X><tj=C>", 0, [&fresh](const DialogControl& c) {
             // The unknown font letter X leaves fontType as a fresh control has it, and
             // justification stays at the fresh value despite the <tj=C> after it.
             EXPECT_EQ(c.fontType, fresh.fontType);
             EXPECT_EQ(c.justification, fresh.justification);
         }},
        {"tf=M", 0, [&fresh](const DialogControl& c) { EXPECT_EQ(c.fontType, fresh.fontType); }},
        {"<in=52013>", 0, [](const DialogControl& c) { EXPECT_EQ(c.imageNormalResourceID, 52013u); }},
        {"<io=1234567><ic=7>", 0, [](const DialogControl& c) {
             // Only six digits of an image ID are taken: 1234567 becomes 123456, and the <ic=7>
             // after it is still read.
             EXPECT_EQ(c.imageOverResourceID, 123456u);
             EXPECT_EQ(c.imageClickResourceID, 7u);
         }},
        // A colour cut short by the end of the text is not read, and nothing after it either.
        {"<sd=3><tc=9999", 0, [](const DialogControl& c) {
             // The complete tag before the cut-short colour still applies.
             EXPECT_DOUBLE_EQ(c.shadowDistance, 3.0);
             EXPECT_EQ(c.hasTextColor, 0);
         }},
        {"<ts=150><sn=-20><dc=7><xo=-3><yo=+4><ac=90><an=x><ib=9>", 0, [](const DialogControl& c) {
             // <ts> is a percentage: 150 / 100 = 1.5. <sn=-20> likewise gives -0.2, and <dc=7> is
             // in tenths, giving 0.7. Offsets accept a sign, '+' included.
             EXPECT_DOUBLE_EQ(c.textScale, 1.5);
             EXPECT_DOUBLE_EQ(c.imageNormalScaling, -0.2);
             EXPECT_DOUBLE_EQ(c.imageClickDarkening, 0.7);
             EXPECT_DOUBLE_EQ(c.imageOverDeltaX, -3.0);
             EXPECT_DOUBLE_EQ(c.imageOverDeltaY, 4.0);
             EXPECT_DOUBLE_EQ(c.imageClickAngle, 90 * kDegree);
             // <an=x> has no number and leaves 0. The <ib=9> after it is not applied, so the badge
             // ID stays 0.
             EXPECT_DOUBLE_EQ(c.imageNormalAngle, 0.0);
             EXPECT_EQ(c.imageBadgeResourceID, 0u);
         }},
        {"<sd=3><zz=1><bw=4>", 0, [](const DialogControl& c) {
             // The unknown tag zz ends the parse: the <sd> before it applies and the <bw> after it
             // does not.
             EXPECT_DOUBLE_EQ(c.shadowDistance, 3.0);
             EXPECT_EQ(c.borderWidth, 0);
         }},
        // Colour digits are not checked: each pair is clamped to 0 .. 99.
        {"<bd=AA00!!99>", DialogDefinition::kBorderColorTagRead, [](const DialogControl& c) {
             // AA clamps to 99, giving 1.0, and "!!" clamps to 0. A fourth pair of 99 gives alpha
             // (99 − 99) / 99 = 0.
             EXPECT_DOUBLE_EQ(c.borderColor.red, 1.0);
             EXPECT_DOUBLE_EQ(c.borderColor.blue, 0.0);
             EXPECT_DOUBLE_EQ(c.borderColor.alpha, 0.0);
         }},
        {"<th=/>", 0, [](const DialogControl& c) { EXPECT_DOUBLE_EQ(c.textHighlight, 0.0); }},
        {"", 0, [&fresh](const DialogControl& c) { EXPECT_EQ(c.fontType, fresh.fontType); }},
    };
    for (const TagCase& test : cases) {
        SCOPED_TRACE(test.properties);
        DialogControl control;
        // Each case is parsed over its full strlen into a fresh control.
        EXPECT_EQ(DialogDefinition::ExtractProperties(test.properties, strlen(test.properties), &control), test.mask);
        test.check(control);
    }
    // The length bounds the parse even without a terminator.
    const char unterminated[6] = {'<', 't', 'f', '=', 'R', '>'};
    DialogControl control;
    DialogDefinition::ExtractProperties(unterminated, 5, &control);
    // 'R' gives font type 4. Length 5 cuts off the closing '>', yet the complete value is still
    // read.
    EXPECT_EQ(control.fontType, 4u);
}

// Builds `builder` as dialog `id` with the offsets and returns its definition.
class BuiltDialog {
public:
    // Writes the dialog as ID 7 in host order for both the data and the container, so the read
    // involves no byte swapping. built holds whether InitializeFromResourceFile succeeded, and the
    // tests assert it before indexing. file is declared last, so the container is closed before
    // definition is destroyed.
    BuiltDialog(const DialogResourceBuilder& builder, double xOffset = 0.0, double yOffset = 0.0)
        : file(7, builder.Build(MFile::hostEndianness), MFile::hostEndianness == MFile::kBigEndian)
    {
        built = definition.InitializeFromResourceFile(file.File(), 7, xOffset, yOffset);
    }
    bool built = false;
    DialogDefinition definition;
    // GetControls() is indexed directly, so the index must stay below the definition's control
    // count.
    const DialogControl& operator[](int32_t index) const { return definition.GetControls()[index]; }

private:
    DialogFile file;
};

// Each raw kind word goes into one record of a single dialog. Words the definition does not build
// give a kNoControl entry that is neither active nor visible, so later controls keep their
// indexes. 0x84 still builds a button and 0x10005 a check box.
TEST(DialogDefinitionTest, KindWordsBuildTheirControlsOrNone)
{
    struct Case {
        uint32_t kind;
        uint16_t built;
        bool live;
    };
    const Case cases[] = {
        {0x84, kButtonControl, true},
        {0x81, kNoControl, false},
        {256, kNoControl, false},
        {128, kUserAreaControl, true},
        {0x10005, kCheckBoxControl, true},
        {6, kRadioButtonControl, true},
        {16, kEditTextControl, true},
        {1, kNoControl, false},
        {3, kNoControl, false},
    };
    // Every case shares one dialog, so a control's index equals its case's index, and the static
    // text goes after the last case.
    DialogResourceBuilder builder;
    for (const Case& test : cases)
        builder.AddControl(test.kind, 0, 0, 50, 20, "x", "");
    builder.AddControl(kStaticTextControl, 0, 0, 50, 20, "label", "");
    BuiltDialog dialog(builder);
    ASSERT_TRUE(dialog.built);
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].kind);
        EXPECT_EQ(dialog[index].kind, cases[index].built);
        EXPECT_EQ(dialog[index].active, cases[index].live ? 1 : 0);
        EXPECT_EQ(dialog[index].visible, cases[index].live ? 1 : 0);
    }
    // Static text is built inactive: never hovered or clicked.
    EXPECT_EQ(dialog[std::size(cases)].kind, kStaticTextControl);
    EXPECT_EQ(dialog[std::size(cases)].active, 0);
    EXPECT_EQ(dialog[std::size(cases)].visible, 1);
}

// Kind 6 builds a radio button, as the kinds test shows. The 4 and the 1 between runs split them
// into groups at 0–2, 4–5 and 7–8.
TEST(DialogDefinitionTest, ConsecutiveRadioButtonsFormOneGroup)
{
    DialogResourceBuilder builder;
    for (const uint32_t kind : {6u, 6u, 6u, 4u, 6u, 6u, 1u, 6u, 6u})
        builder.AddControl(kind, 0, 0, 10, 10, "", "");
    BuiltDialog dialog(builder);
    ASSERT_TRUE(dialog.built);
    EXPECT_EQ(dialog[0].radioGroup, dialog[1].radioGroup);
    EXPECT_EQ(dialog[1].radioGroup, dialog[2].radioGroup);
    EXPECT_EQ(dialog[4].radioGroup, dialog[5].radioGroup);
    EXPECT_NE(dialog[2].radioGroup, dialog[4].radioGroup);
    // An inert filler separates groups too.
    EXPECT_EQ(dialog[7].radioGroup, dialog[8].radioGroup);
    EXPECT_NE(dialog[5].radioGroup, dialog[7].radioGroup);
}

// Three controls with the same rectangle that differ only in kind and justification.
TEST(DialogDefinitionTest, PlacesControlsInTheCentredDialogSpace)
{
    DialogResourceBuilder builder;
    builder.AddControl(kButtonControl, 10, 20, 110, 60, "Go", "");
    builder.AddControl(kCheckBoxControl, 10, 20, 110, 60, "Go", "<tj=R>");
    builder.AddControl(kEditTextControl, 10, 20, 110, 60, "Go", "<tj=L>");
    // A 1024 x 768 display area centres the 800 x 600 dialog space at (112, 84).
    BuiltDialog dialog(builder, 112.0, 84.0);
    ASSERT_TRUE(dialog.built);
    const DialogControl& button = dialog[0];
    EXPECT_EQ(button.bounds.left, 122);
    EXPECT_EQ(button.bounds.right, 222);
    EXPECT_EQ(button.bounds.top, 104);
    EXPECT_EQ(button.bounds.bottom, 144);
    // drawBounds flips y against the 768-high display: 768 − 104 = 664 at the top and 768 − 144 =
    // 624 at the bottom.
    EXPECT_EQ(button.drawBounds.top, 664);
    EXPECT_EQ(button.drawBounds.bottom, 624);
    // rectangle holds the same flipped edges as doubles.
    EXPECT_DOUBLE_EQ(button.rectangle.left, 122.0);
    EXPECT_DOUBLE_EQ(button.rectangle.bottom, 624.0);
    EXPECT_DOUBLE_EQ(button.rectangle.right, 222.0);
    EXPECT_DOUBLE_EQ(button.rectangle.top, 664.0);
    EXPECT_DOUBLE_EQ(button.width, 100.0);
    EXPECT_DOUBLE_EQ(button.height, 40.0);
    // A button centres its text: x = (122 + 222) / 2 = 172 and y = (664 + 624) / 2 = 644.
    EXPECT_DOUBLE_EQ(button.textX, 172.0);
    EXPECT_DOUBLE_EQ(button.textY, 644.0);
    // Right-justified text is anchored at the right edge, 222, and left-justified text at 122. The
    // vertical anchor stays at the centre, 644.
    EXPECT_DOUBLE_EQ(dialog[1].textX, 222.0);
    EXPECT_DOUBLE_EQ(dialog[2].textX, 122.0);
    EXPECT_DOUBLE_EQ(dialog[2].textY, 644.0);
}

// Each kind starts with its own font, justification, shadow and text colour, and only edit text
// starts with its background on; tags then override single fields. Every control here has
// highlight 0.2, border width 1 and no border, and fontHeight follows the font type.
TEST(DialogDefinitionTest, KindsTakeTheirDefaultsAndTagsOverride)
{
    struct Case {
        uint32_t kind;
        const char* properties;
        uint32_t font;
        uint32_t justification;
        double shadow;
        OpenGLColor text;
        uint8_t background;
        OpenGLColor fill;
    };
    const Case cases[] = {
        {kUserAreaControl, "", 2, 0, 1.0, defaultStaticTextColor, 0, defaultBackgroundColor},
        {kButtonControl, "", 1, 1, 2.0, defaultButtonTextColor, 0, defaultBackgroundColor},
        {kCheckBoxControl, "", 1, 0, 2.0, defaultCheckboxTextColor, 0, defaultBackgroundColor},
        {kRadioButtonControl, "", 1, 1, 2.0, defaultRadioButtonTextColor, 0, defaultBackgroundColor},
        {kStaticTextControl, "", 1, 0, 1.0, defaultStaticTextColor, 0, defaultBackgroundColor},
        {kEditTextControl, "", 1, 1, 1.0, defaultEditTextColor, 1, defaultEditTextBackgroundColor},
        // A text colour tag's fourth value is a fade: transparency 99 makes invisible text.
        {kButtonControl, "<tc=00990099><sd=5><tf=G>", 5, 1, 5.0, {0.0, 1.0, 0.0, 1.0}, 0, defaultBackgroundColor},
        // A background tag turns the background on; transparency 99 draws it opaque (alpha 0).
        {kUserAreaControl, "<bg=10203099><tj=C>", 2, 1, 1.0, defaultStaticTextColor, 1, {10 / 99.0, 20 / 99.0, 30 / 99.0, 0.0}},
    };
    DialogResourceBuilder builder;
    for (const Case& test : cases)
        builder.AddControl(test.kind, 0, 0, 50, 20, "x", test.properties);
    // An extra control after the cases, to show that a border colour tag turns hasBorder on.
    builder.AddControl(kUserAreaControl, 0, 0, 50, 20, "x", "<bd=99000000>");
    BuiltDialog dialog(builder);
    ASSERT_TRUE(dialog.built);
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& test = cases[index];
        // Cast because operator[] takes int32_t.
        const DialogControl& control = dialog[static_cast<int32_t>(index)];
        SCOPED_TRACE(testing::Message() << "kind " << test.kind << " " << test.properties);
        EXPECT_EQ(control.fontType, test.font);
        EXPECT_EQ(control.justification, test.justification);
        EXPECT_DOUBLE_EQ(control.shadowDistance, test.shadow);
        EXPECT_DOUBLE_EQ(control.textColor.red, test.text.red);
        EXPECT_DOUBLE_EQ(control.textColor.green, test.text.green);
        EXPECT_DOUBLE_EQ(control.textColor.blue, test.text.blue);
        EXPECT_DOUBLE_EQ(control.textColor.alpha, test.text.alpha);
        EXPECT_EQ(control.hasBackground, test.background);
        EXPECT_DOUBLE_EQ(control.backgroundColor.red, test.fill.red);
        EXPECT_DOUBLE_EQ(control.backgroundColor.alpha, test.fill.alpha);
        EXPECT_DOUBLE_EQ(control.textHighlight, 0.2);
        EXPECT_EQ(control.hasBorder, 0);
        EXPECT_EQ(control.borderWidth, 1);
        // Font types 0 .. 5 map to these heights; <tf=G> gives font 5 and so height 74.
        const double heights[] = {28, 28, 18, 18, 6, 74};
        EXPECT_DOUBLE_EQ(control.fontHeight, heights[test.font]);
    }
    EXPECT_EQ(dialog[static_cast<int32_t>(std::size(cases))].hasBorder, 1);
}

// The localizer maps "Launch" to "Decollage"; a text with no entry, such as "Name", is kept.
TEST(DialogDefinitionTest, TextsAreLocalizedAndTheFirstEditControlIsNamed)
{
    MStringLocalizer localizer;
    ASSERT_TRUE(localizer.AddLocalizedString("Launch", "Decollage"));
    DialogResourceBuilder builder;
    builder.AddControl(kButtonControl, 0, 0, 50, 20, "Launch", "");
    builder.AddControl(kStaticTextControl, 0, 0, 50, 20, "Name", "");
    builder.AddControl(kEditTextControl, 0, 0, 50, 20, "Pilot", "");
    builder.AddControl(kEditTextControl, 0, 0, 50, 20, "", "");
    BuiltDialog dialog(builder);
    ASSERT_TRUE(dialog.built);
    EXPECT_STREQ(dialog[0].text, "Decollage");
    // textLength follows the localized text: strlen("Decollage") = 9.
    EXPECT_EQ(dialog[0].textLength, 9);
    EXPECT_STREQ(dialog[1].text, "Name");
    // An edit field's cursor starts after its text, and "Pilot" has 5 characters.
    EXPECT_EQ(dialog[2].cursor, 5);
    // The lower index wins; the empty edit control at 3 is not chosen.
    EXPECT_EQ(dialog.definition.GetFirstEditControl(), 2);

    DialogResourceBuilder noEdit;
    noEdit.AddControl(kButtonControl, 0, 0, 50, 20, "OK", "");
    BuiltDialog plain(noEdit);
    // kNoEditControl is returned when the dialog holds no edit control.
    EXPECT_EQ(plain.definition.GetFirstEditControl(), DialogDefinition::kNoEditControl);
}

// A dialog with zero controls still builds. Initialize with only an ID and no container fails, but
// it keeps the ID and holds no controls.
TEST(DialogDefinitionTest, EmptyDialogAndNoPlatformFallback)
{
    DialogResourceBuilder empty;
    BuiltDialog dialog(empty);
    EXPECT_TRUE(dialog.built);
    EXPECT_EQ(dialog.definition.GetControlCount(), 0);

    DialogDefinition fallback;
    EXPECT_FALSE(fallback.Initialize(9000, 0.0, 0.0));
    EXPECT_EQ(fallback.GetDialogID(), 9000u);
    EXPECT_FALSE(fallback.HasControls());
}

// Runs each test with the GL context set up by interfacetest::GLContextTest.
class DialogImageTest : public interfacetest::GLContextTest {};

// Registers one 40 × 20 sprite under 55991. A control naming that ID finds it for normal, over,
// click and badge images, and text and image anchors follow the control's justification; an
// unregistered ID leaves the image null.
TEST_F(DialogImageTest, ControlsFindTheirImagesAndPlaceTextBesideThem)
{
    spritetest::Sheet sheet;
    sheet.width = 40;
    sheet.height = 20;
    const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
    // Also accepts a manager that an earlier test has already initialised.
    ASSERT_TRUE(spriteManager.Initialize() || spriteManager.IsInitialized());
    ASSERT_TRUE(spriteManager.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), 55991));
    DialogResourceBuilder builder;
    builder.AddControl(kCheckBoxControl, 100, 0, 300, 40, "Sound", "<in=55991>");
    builder.AddControl(kButtonControl, 100, 0, 300, 40, "Go", "<in=55991><io=4><ib=55991>");
    builder.AddControl(kButtonControl, 100, 0, 300, 40, "Go", "<in=55990>");
    BuiltDialog dialog(builder);
    ASSERT_TRUE(dialog.built);
    const SpriteImage* image = spriteManager.GetSpriteFromResourceID(55991);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(dialog[0].imageNormal, image);
    // With only <in> given, the over and click images are the normal one, and imageOverResourceID
    // takes its ID.
    EXPECT_EQ(dialog[0].imageOver, image);
    EXPECT_EQ(dialog[0].imageClick, image);
    EXPECT_EQ(dialog[0].imageOverResourceID, 55991u);
    // Left-justified: the image at the left edge, the text 4 units after it.
    EXPECT_DOUBLE_EQ(dialog[0].imageX, 100.0 + 20.0);
    // The image centre sits half the 40-unit width in, at 100 + 20. The text starts past the whole
    // image plus 4.
    EXPECT_DOUBLE_EQ(dialog[0].textX, 100.0 + 40.0 + 4.0);
    // Centred: both anchors at the centre.
    EXPECT_DOUBLE_EQ(dialog[1].imageX, 200.0);
    EXPECT_DOUBLE_EQ(dialog[1].imageY, 580.0);
    // <ib=55991> finds the badge sprite.
    EXPECT_EQ(dialog[1].imageBadge, image);
    // 55990 is not registered, so there is no image.
    EXPECT_EQ(dialog[2].imageNormal, nullptr);
    // Removes the sprite so later tests run without it.
    EXPECT_TRUE(spriteManager.DeleteSprite(55991, true));
}

} // namespace
