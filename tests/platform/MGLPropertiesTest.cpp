// OpenGL properties: initialised once, the substring extension test, no context, and the trace log's lines.
#include "LogCapture.h"
#include "PlatformTestSupport.h"

#include "platform/MGLProperties.h"

#include <string>

namespace {

// Opens a 320 by 240 window through the base fixture before each test, so a GL context is current
// unless a test releases it.
class GLPropertiesTest : public platformtest::WindowContextTest {
protected:
    void SetUp() override { OpenWindow("Kestrova", 320, 240, Rect { 0, 0, 600, 800 }, false); }
};

// Constructing the object registers it as MGLProperties::mGLProperties but reads nothing; the
// first IsExtensionSupported call initialises it. Matching is by substring, so "GL_ARB_multi" is
// found inside a longer name, while empty and null names are refused. A second Initialize returns
// false and leaves every field as it was.
TEST_F(GLPropertiesTest, InitialisesOnceAndOnDemand)
{
    MGLProperties properties;
    EXPECT_EQ(MGLProperties::mGLProperties, &properties);
    EXPECT_FALSE(properties.initialized);
    // The extension test initialises first; a name that begins a longer name counts.
    EXPECT_TRUE(properties.IsExtensionSupported("GL_ARB_multi"));
    EXPECT_TRUE(properties.initialized);
    EXPECT_GT(properties.vendor.Length(), 0);
    EXPECT_FALSE(properties.IsExtensionSupported("GL_KESTROVA_no_such_extension"));
    EXPECT_FALSE(properties.IsExtensionSupported(""));
    EXPECT_FALSE(properties.IsExtensionSupported(nullptr));

    const MString vendor = properties.vendor;
    const int32_t units = properties.textureUnits;
    properties.vendor = "changed";
    EXPECT_FALSE(properties.Initialize());
    EXPECT_TRUE(properties.vendor == "changed") << "a second Initialize reads nothing";
    EXPECT_EQ(properties.textureUnits, units);
}

TEST_F(GLPropertiesTest, WithoutAContextEverythingStaysEmpty)
{
    // Releases the current context so every GL query has nothing to read, yet Initialize still
    // returns true.
    SDL_GL_MakeCurrent(window.GetWindow(), nullptr);
    MGLProperties properties;
    EXPECT_TRUE(properties.Initialize());
    EXPECT_EQ(properties.vendor.Length(), 0);
    EXPECT_EQ(properties.fullVersion.Length(), 0);
    EXPECT_EQ(properties.shortVersion.Length(), 0);
    EXPECT_EQ(properties.extensions.Length(), 0);
    EXPECT_FALSE(properties.multitexture || properties.edgeClamp || properties.clientStorage || properties.textureRectangle);
    EXPECT_EQ(properties.textureUnits, 0);
}

// The first Initialize logs the vendor, the versions, each checked extension and the unit count.
// The second logs only that it was already initialised.
TEST_F(GLPropertiesTest, LogListsTheRendererAndOneExtensionPerLine)
{
    const LogCapture log;
    ASSERT_TRUE(log.IsCapturing());
    MGLProperties properties;
    ASSERT_TRUE(properties.Initialize());
    EXPECT_FALSE(properties.Initialize());
    const std::string text = log.Text();
    const std::string vendorLine = std::string("OpenGL vendor ........... ") + properties.vendor.Data();
    EXPECT_NE(text.find(vendorLine), std::string::npos);
    EXPECT_NE(text.find(std::string("OpenGL short version .... ") + properties.shortVersion.Data()), std::string::npos);
    EXPECT_NE(text.find("This video card supports GL_ARB_multitexture."), std::string::npos);
    EXPECT_NE(text.find("This video card does not support GL_APPLE_client_storage."), std::string::npos);
    EXPECT_NE(text.find("Number of multitexture units is "), std::string::npos);
    EXPECT_NE(text.find("The OpenGL properties object has already been initialized."), std::string::npos);

    // Every blank of the extension string became a new line indented by 26 blanks.
    const size_t start = text.find("OpenGL extensions ....... ");
    ASSERT_NE(start, std::string::npos);
    // The label is 26 characters long, so each blank of the extension string becomes a line break
    // plus 26 blanks, lining every extension up under the first. The list ends with one newline.
    std::string expected = "OpenGL extensions ....... ";
    for (int32_t i = 0; i < properties.extensions.Length(); ++i)
        expected += properties.extensions[i] == ' ' ? std::string("\n") + std::string(26, ' ') : std::string(1, properties.extensions[i]);
    expected += '\n';
    EXPECT_EQ(text.substr(start, expected.size()), expected);
}

} // namespace
