/*
 * Takes CorvaneImageManager through the life of an image: reading its size from the header,
 * resolving the skin and size macros in its path, decoding it, caching it and dropping it. Most
 * tests write small files of one colour into a temporary folder, so that the colour read back
 * tells which file, and which version of it, was decoded. The manager is a singleton whose skin,
 * size, clock and cache carry over between calls, so the order of the calls inside a test matters.
 * A counting clock shows when a file is really read, and the log shows why one was refused.
 */
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"

#include "basictools/Resources.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
namespace CorvaneImageManager_test {

namespace {

using Corvane::JuceCorvaneLib::CorvaneImageManager;
using testsupport::TempDir;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::WriteImageFile;

class ImageManagerTest : public ::testing::Test
{
protected:
    // Relative image paths are resolved against the resources folder, so it has to point at this
    // test's own folder before the manager loads anything.
    void SetUp() override { Corvane::Resources::getInstance()->SetResourcesFolder(mFolder.Path()); }
    void TearDown() override { testsupport::gui::ResetFrameworkState(); }

    CorvaneImageManager& Manager() { return *CorvaneImageManager::getInstance(); }
    // Samples the top row at half the width, which is enough for the images of a single colour
    // used here. The image must be valid and not empty.
    juce::Colour CentreOf(const juce::Image& inImage) { return inImage.getPixelAt(inImage.getWidth() / 2, 0); }

    TempDir mFolder;
};

// Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty string.
std::string ReadBytes(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the file can
// be read straight after the call.
void WriteBytes(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inBytes;
}

TEST_F(ImageManagerTest, ReadsSizesFromPngAndJpegHeaders)
{
    const std::string png = WriteImageFile(mFolder / "a.png", 37, 21, juce::Colours::red);
    const std::string jpeg = WriteImageFile(mFolder / "b.jpg", 64, 48, juce::Colours::green);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(CorvaneImageManager::ReadImageFileSize(png, width, height));
    EXPECT_EQ(width, 37);
    EXPECT_EQ(height, 21);
    ASSERT_TRUE(CorvaneImageManager::ReadImageFileSize(jpeg, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
}

TEST_F(ImageManagerTest, ShortCorruptOrMissingFilesAnswerFalse)
{
    const std::string png = ReadBytes(WriteImageFile(mFolder / "a.png", 8, 8, juce::Colours::red));
    const std::string jpeg = ReadBytes(WriteImageFile(mFolder / "b.jpg", 8, 8, juce::Colours::red));
    // Every cut before the size fields is refused, never read past the end.
    std::vector<std::string> damaged;
    // A PNG starts with an 8-byte signature, and its header keeps the width in bytes 16 to 19 and
    // the height in 20 to 23. A cut at 23 is therefore one byte short of a complete size.
    for (std::size_t length : {0u, 1u, 2u, 7u, 8u, 15u, 20u, 23u})
        damaged.push_back(png.substr(0, length));
    for (std::size_t length = 0; length < jpeg.size(); length += 7)
    {
        const std::string cut = jpeg.substr(0, length);
        // Keep only cuts that end before the frame header's size fields.
        const std::size_t sof = jpeg.find("\xFF\xC0");
        // From the start of the frame marker come 2 bytes of marker, 2 of length, 1 of precision,
        // 2 of height and 2 of width, so the size is complete only at sof + 9.
        if (sof == std::string::npos || length < sof + 9)
            damaged.push_back(cut);
    }
    std::string badChunk = png;
    // Offset 12 is the first letter of the chunk type, after the 8-byte signature and the 4-byte
    // chunk length.
    badChunk[12] = 'X'; // "IHDR" spoiled
    damaged.push_back(badChunk);
    std::string zeroSize = png;
    // Bytes 16 to 19 are the width; a width of zero has to be refused although the rest of the
    // header is intact.
    std::fill(zeroSize.begin() + 16, zeroSize.begin() + 20, '\0');
    damaged.push_back(zeroSize);
    std::string badSegment = jpeg;
    // Bytes 4 and 5 hold the length of the first segment after the start marker. That length
    // counts its own two bytes, so 1 is impossible, and a reader that trusted it would step
    // backwards.
    badSegment[4] = '\0';
    badSegment[5] = '\1'; // a segment length below 2
    damaged.push_back(badSegment);
    damaged.push_back("GIF89a....");
    damaged.push_back(std::string("\xFF\xD8\xFF\xD9", 4)); // end of image before any frame

    int index = 0;
    for (const std::string& bytes : damaged)
    {
        // The names have no extension, so only the bytes can reveal the format. The index has
        // already moved on when the message is printed: "case 1" is the file damaged0.
        const std::string path = mFolder / ("damaged" + std::to_string(index++));
        WriteBytes(path, bytes);
        // The value -7 cannot be a real size, so finding it afterwards proves that a failed read
        // leaves both outputs untouched.
        int width = -7;
        int height = -7;
        EXPECT_FALSE(CorvaneImageManager::ReadImageFileSize(path, width, height)) << "case " << index;
        EXPECT_EQ(width, -7);
        EXPECT_EQ(height, -7);
    }
    int width = 0;
    int height = 0;
    EXPECT_FALSE(CorvaneImageManager::ReadImageFileSize(mFolder / "missing.png", width, height));
}

// A PNG whose header claims width x height, with a valid checksum, and the start of its pixel
// data: libpng reads the header as valid and stops at the data.
std::string PngClaiming(std::uint32_t inWidth, std::uint32_t inHeight)
{
    std::string header("IHDR", 4);
    // PNG stores numbers with the highest byte first: 8192 is 0x2000 and is written as 00 00 20
    // 00.
    for (std::uint32_t value : {inWidth, inHeight})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((value >> shift) & 0xFF);
    // The explicit length is needed because the literal contains zero bytes, at which the string
    // would otherwise end.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, no interlace
    // This is the usual CRC-32, computed bit by bit over the chunk type and data but not the chunk
    // length. Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
    // polynomial is applied only when that bit is set.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : header)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // Twelve bytes: the 8-byte signature, then the header chunk's length, 13.
    std::string bytes("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    bytes += header;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((crc >> shift) & 0xFF);
    // The data chunk announces 16 bytes; the 20 zeros fill those and the 4 bytes of its checksum.
    return bytes + std::string("\x00\x00\x00\x10IDAT", 8) + std::string(20, '\0');
}

// The peak resident size of the process, which Linux reports in KiB. It never falls, so a
// difference of two readings shows only growth beyond the earlier peak.
long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Sizes in a header are claims: past kMaxImagePixels the file is refused, and logged, before any
// memory is taken for its pixels (as an image or a drawable); at the bound it is decoded.
TEST_F(ImageManagerTest, AHeaderClaimingMorePixelsThanTheBoundIsRefusedBeforeAllocating)
{
    constexpr std::uint32_t kSide = 8192;
    // 8192 x 8192 is 67,108,864 pixels, exactly the bound. Widening one factor first keeps the
    // product in 64 bits. If the bound changes, this stops the build until the cases are adapted.
    static_assert(std::int64_t{kSide} * kSide == CorvaneImageManager::kMaxImagePixels);
    struct SCase
    {
        const char* mName;
        std::uint32_t mWidth;
        std::uint32_t mHeight;
    };
    // The first case exceeds the bound by a single row of 8192 pixels. The second claims 10^12
    // pixels, more than 32 bits can count.
    const SCase past[] = {{"one row past", kSide, kSide + 1}, {"a million square", 1000000, 1000000}};
    ScopedGuiLog log;
    const long before = PeakRssKiB();
    for (const SCase& c : past)
    {
        SCOPED_TRACE(c.mName);
        log.Clear();
        const std::string name = std::string(c.mName) + ".png";
        WriteBytes(mFolder / name, PngClaiming(c.mWidth, c.mHeight));
        EXPECT_FALSE(Manager().GetImage(name).isValid());
        EXPECT_EQ(Manager().GetDrawable(name), nullptr);
        // Two lines, one for each call: the refusal is logged for the image and again for the
        // drawable.
        EXPECT_EQ(log.LinesContaining("image refused: ").size(), 2u) << log.Text();
    }
    // At 4 bytes a pixel the smaller case alone would need about 256 MiB, so an allocation that
    // was really used would go far past this 64 MiB limit.
    EXPECT_LT(PeakRssKiB() - before, 64 * 1024) << "KiB more at the peak";

    log.Clear();
    // This case comes after the memory check because a file at the bound may have memory taken for
    // its pixels. It also fails to give an image, but for its missing data, so the log must hold
    // no refusal.
    WriteBytes(mFolder / "at.png", PngClaiming(kSide, kSide));
    EXPECT_FALSE(Manager().GetImage("at.png").isValid()) << "its pixels are missing";
    EXPECT_FALSE(log.Contains("image refused: ")) << log.Text();
}

TEST_F(ImageManagerTest, MacrosSelectTheFileAndOnlyANewSkinOrSizeReloads)
{
    WriteImageFile(mFolder / "img/dark/x1/bg.png", 4, 4, juce::Colours::red);
    WriteImageFile(mFolder / "img/light/x1/bg.png", 4, 4, juce::Colours::green);
    WriteImageFile(mFolder / "img/light/x2/bg.png", 4, 4, juce::Colours::yellow);
    const std::string path = "img/__SKIN__/__SIZE__/bg.png";
    Manager().SetSkin("dark");
    Manager().SetSize("x1");
    EXPECT_EQ(Manager().ResolvePath(path), mFolder.Path() + "/img/dark/x1/bg.png");

    std::string resolved;
    // This overload returns the path of the file behind the macros rather than its pixels. The
    // last argument lets the entry follow later changes of skin or size.
    ASSERT_TRUE(Manager().LoadImage(path, resolved, false, true));
    EXPECT_EQ(resolved, mFolder.Path() + "/img/dark/x1/bg.png");
    // Besides checking the colour, this lookup makes the manager decode the red pixels before the
    // file is overwritten below.
    EXPECT_EQ(CentreOf(Manager().GetImage(path)), juce::Colours::red);

    // The file changes on disk: the cache keeps what it read.
    WriteImageFile(mFolder / "img/dark/x1/bg.png", 4, 4, juce::Colours::blue);
    // Setting the skin that is already in force must not reload anything; a reload would show the
    // new blue file.
    Manager().SetSkin("dark");
    EXPECT_EQ(CentreOf(Manager().GetImage(path)), juce::Colours::red);

    Manager().SetSkin("light");
    EXPECT_EQ(CentreOf(Manager().GetImage(path)), juce::Colours::green);
    Manager().SetSize("x2");
    EXPECT_EQ(CentreOf(Manager().GetImage(path)), juce::Colours::yellow);
    Manager().SetSkin("dark");
    Manager().SetSize("x1");
    // Returning to the first skin and size reads the file again: it is blue now, so the red image
    // was not kept while other folders were shown.
    EXPECT_EQ(CentreOf(Manager().GetImage(path)), juce::Colours::blue);
}

TEST_F(ImageManagerTest, EntriesThatRefuseReloadingKeepTheirImage)
{
    WriteImageFile(mFolder / "dark.png", 2, 2, juce::Colours::red);
    WriteImageFile(mFolder / "light.png", 2, 2, juce::Colours::green);
    Manager().SetSkin("dark");
    juce::Image fixed;
    juce::Image following;
    // With the last argument false the entry is tied to the first file it resolved to.
    ASSERT_TRUE(Manager().LoadImage(mFolder / "__SKIN__.png", fixed, false, false));
    EXPECT_EQ(CentreOf(fixed), juce::Colours::red);
    Manager().SetSkin("light");
    // light.png exists and is green, so red here means that the entry stayed as it was, not that
    // the new file was missing.
    EXPECT_EQ(CentreOf(Manager().GetImage(mFolder / "__SKIN__.png")), juce::Colours::red);

    // Only dark.png and light.png exist, so this succeeds because the size macro is still replaced
    // by nothing. With the size "none-" the path becomes none-light.png, which does not exist.
    ASSERT_TRUE(Manager().LoadImage(mFolder / "__SIZE__light.png", following, false, true));
    Manager().SetSize("none-"); // the new size leaves no file behind that path: the entry goes
    EXPECT_EQ(Manager().FindCachedImage(mFolder / "__SIZE__light.png"), nullptr);
}

// What the editor's build does: every image is loaded at the largest size, then the size shown is
// chosen. Only what is drawn is decoded, once, from the folder of the size shown.
TEST_F(ImageManagerTest, PixelsAreDecodedWhenFirstAskedFor)
{
    WriteImageFile(mFolder / "150%/bg.png", 6, 6, juce::Colours::red);
    WriteImageFile(mFolder / "100%/bg.png", 4, 4, juce::Colours::green);
    double now = 0.0;
    // Each look at the clock adds 5 ms, so a read timed by one look before and one after counts as
    // 5. The lambda refers to the local variable and must not be called once that is gone.
    Manager().SetClock([&now] { return now += 5.0; });
    const int before = Manager().GetLoadingTimeMs();
    Manager().SetSize("150%");
    std::string resolved;
    ASSERT_TRUE(Manager().LoadImage("__SIZE__/bg.png", resolved, false, true));
    EXPECT_EQ(resolved, mFolder.Path() + "/150%/bg.png");
    int width = 0;
    int height = 0;
    ASSERT_TRUE(Manager().GetImageSize("__SIZE__/bg.png", width, height)); // from the header
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 6);
    Manager().SetSize("100%");
    // Loading the path, asking for the size and changing the folder have all happened by now, and
    // none of them may have cost a decode.
    EXPECT_EQ(Manager().GetLoadingTimeMs() - before, 0) << "nothing decoded before it is asked for";

    // Looking up a known entry decodes it if need be. The width of 4 shows that the pixels come
    // from the 100% folder, although the entry was loaded while 150% was set.
    const juce::Image* image = Manager().FindCachedImage("__SIZE__/bg.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(CentreOf(*image), juce::Colours::green);
    EXPECT_TRUE(Manager().GetImage("__SIZE__/bg.png").isValid());
    EXPECT_EQ(Manager().GetLoadingTimeMs() - before, 5) << "decoded once";
    // Asking for the pixels decodes at once.
    juce::Image pixels;
    ASSERT_TRUE(Manager().LoadImage(WriteImageFile(mFolder / "now.png", 2, 2, juce::Colours::red), pixels, false, true));
    EXPECT_TRUE(pixels.isValid());
}

TEST_F(ImageManagerTest, ABodyThatDoesNotDecodeIsLoggedAndForgottenWhenFirstUsed)
{
    ScopedGuiLog log;
    std::string bytes = ReadBytes(WriteImageFile(mFolder / "a.png", 8, 8, juce::Colours::red));
    // The signature and the whole header chunk take 33 bytes, so 40 bytes leave the size readable
    // and only 7 bytes of what follows.
    bytes.resize(40); // the header stands, the pixels are gone
    WriteBytes(mFolder / "cut.png", bytes);
    std::string resolved;
    // Success here means only that the header could be read; the damage shows when the pixels are
    // first wanted, and the entry is then dropped.
    EXPECT_TRUE(Manager().LoadImage("cut.png", resolved, false, true));
    EXPECT_FALSE(Manager().GetImage("cut.png").isValid());
    EXPECT_TRUE(log.Contains("image could not be loaded : cut.png")) << log.Text();
    EXPECT_EQ(Manager().FindCachedImage("cut.png"), nullptr);
    // A file the header check does not know is decoded at once, and refused when it does not decode.
    WriteBytes(mFolder / "other.gif", "GIF89a....");
    EXPECT_FALSE(Manager().LoadImage("other.gif", resolved, false, true));
}

// PNG files are decoded by the manager itself: the pixels are JUCE's reader's, byte for byte.
TEST_F(ImageManagerTest, PngPixelsEqualJucesReader)
{
    // Alpha is x * 6 + y, from 0 to 234, so the image covers fully and partly transparent pixels,
    // where rounding in premultiplied colours could differ. Blue wraps round: 36 * 18 = 648 is
    // stored as 136.
    juce::Image gradient(juce::Image::ARGB, 37, 19, true);
    for (int y = 0; y < gradient.getHeight(); ++y)
        for (int x = 0; x < gradient.getWidth(); ++x)
            gradient.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(x * 7), static_cast<juce::uint8>(y * 13),
                                                   static_cast<juce::uint8>(x * y), static_cast<juce::uint8>(x * 6 + y)));
    // An image without an alpha channel, to check that the pixel format agrees with JUCE's choice
    // as well as the colours.
    juce::Image opaque(juce::Image::RGB, 5, 3, true);
    opaque.clear(opaque.getBounds(), juce::Colours::darkorange);
    int index = 0;
    for (const juce::Image& source : {gradient, opaque})
    {
        const std::string path = mFolder / ("p" + std::to_string(index++) + ".png");
        {
            // The inner block closes the stream, so the whole file is on disk before either reader
            // opens it.
            juce::FileOutputStream out{juce::File(path)};
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(source, out));
        }
        const juce::Image ours = Manager().GetImage(path);
        const juce::Image juces = juce::ImageFileFormat::loadFrom(juce::File(path));
        ASSERT_TRUE(ours.isValid());
        ASSERT_EQ(ours.getFormat(), juces.getFormat()) << path;
        ASSERT_EQ(ours.getBounds(), juces.getBounds());
        for (int y = 0; y < ours.getHeight(); ++y)
            for (int x = 0; x < ours.getWidth(); ++x)
                ASSERT_EQ(ours.getPixelAt(x, y).getARGB(), juces.getPixelAt(x, y).getARGB()) << x << "," << y;
    }
}

TEST_F(ImageManagerTest, StripsAndIndexedFrames)
{
    WriteImageFile(mFolder / "knob1.png", 3, 3, juce::Colours::red);
    WriteImageFile(mFolder / "knob2.png", 3, 3, juce::Colours::green);
    std::string resolved;
    // With the third argument true the path stands for numbered files: there is no knob.png, and
    // the entry resolves to its first frame, knob1.png. Without a first frame the load fails, as
    // for other.png below.
    ASSERT_TRUE(Manager().LoadImage("knob.png", resolved, true, true));
    EXPECT_EQ(resolved, mFolder.Path() + "/knob1.png");
    EXPECT_EQ(CentreOf(Manager().GetIndexedImage("knob.png", 2)), juce::Colours::green);
    EXPECT_FALSE(Manager().GetIndexedImage("knob.png", 3).isValid());
    EXPECT_FALSE(Manager().LoadImage("other.png", resolved, true, true));

    // The number goes in front of the extension, or at the end if there is none. The dot in
    // "a.dir" belongs to a folder and must not be taken for the start of an extension.
    EXPECT_EQ(CorvaneImageManager::IndexedPath("a/knob.png", 12), "a/knob12.png");
    EXPECT_EQ(CorvaneImageManager::IndexedPath("a.dir/knob", 2), "a.dir/knob2");
    EXPECT_EQ(CorvaneImageManager::IndexedPath("knob", 1), "knob1");
}

TEST_F(ImageManagerTest, CacheQueriesAndPredefinedPaths)
{
    const std::string path = WriteImageFile(mFolder / "c.png", 2, 2, juce::Colours::red);
    // FindCachedImage does not load a path it has not met, so the answer is null although the file
    // exists; GetImage creates the entry.
    EXPECT_EQ(Manager().FindCachedImage(path), nullptr);
    EXPECT_FALSE(Manager().GetImage("").isValid());
    EXPECT_TRUE(Manager().GetImage(path).isValid());
    ASSERT_NE(Manager().FindCachedImage(path), nullptr);
    Manager().ClearCache();
    EXPECT_EQ(Manager().FindCachedImage(path), nullptr);

    juce::Image clear(juce::Image::ARGB, 3, 3, true);
    EXPECT_TRUE(CorvaneImageManager::IsFullyTransparent(clear));
    // An image without pixels counts as transparent.
    EXPECT_TRUE(CorvaneImageManager::IsFullyTransparent(juce::Image()));
    // The faint pixel is the last one, so the check must scan the whole image and treat even an
    // alpha of 2 or 3 out of 255 as visible.
    clear.setPixelAt(2, 2, juce::Colours::white.withAlpha(0.01f));
    EXPECT_FALSE(CorvaneImageManager::IsFullyTransparent(clear));

    EXPECT_TRUE(CorvaneImageManager::IsSvgPath("a/b.svg"));
    EXPECT_FALSE(CorvaneImageManager::IsSvgPath("a/b.svg.png"));
    EXPECT_FALSE(CorvaneImageManager::IsSvgPath("svg"));

    // A number without a path gives an empty string rather than an error.
    EXPECT_EQ(Manager().PredefinedImagePath(4), "");
    Manager().SetPredefinedImagePath(3, "images/export.png");
    EXPECT_EQ(Manager().PredefinedImagePath(3), "images/export.png");
}

// The loading time adds up the file reads, found or not; what comes from the cache costs nothing.
// The clock moves 5 ms at every look, so each read takes exactly 5 ms.
TEST_F(ImageManagerTest, DrawablesAreMadeOnceAndMissingOnesAreLogged)
{
    ScopedGuiLog log;
    double now = 0.0;
    Manager().SetClock([&now] { return now += 5.0; });
    const int before = Manager().GetLoadingTimeMs();
    std::ofstream(mFolder / "icon.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)";
    juce::Drawable* drawable = Manager().GetDrawable("icon.svg");
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(Manager().GetLoadingTimeMs() - before, 5);
    // The same pointer comes back, since the manager keeps the drawable; callers use it without
    // deleting it.
    EXPECT_EQ(Manager().GetDrawable("icon.svg"), drawable);
    EXPECT_EQ(Manager().GetLoadingTimeMs() - before, 5);
    EXPECT_EQ(Manager().GetDrawable("missing.svg"), nullptr);
    EXPECT_TRUE(log.Contains("drawable image was not found : missing.svg"));
    // The failed lookup cost one read as well: 5 + 5 = 10. The bitmap below adds one more read for
    // its two requests, which makes 15.
    EXPECT_EQ(Manager().GetLoadingTimeMs() - before, 10);

    WriteImageFile(mFolder / "a.png", 4, 4, juce::Colours::red);
    EXPECT_TRUE(Manager().GetImage("a.png").isValid());
    EXPECT_TRUE(Manager().GetImage("a.png").isValid());
    EXPECT_EQ(Manager().GetLoadingTimeMs() - before, 15);
}

// An icon's SVG drawn into a 10x10 image; the colour at its centre.
juce::Colour DrawnCentre(juce::Drawable& inDrawable)
{
    juce::Image image(juce::Image::ARGB, 10, 10, true);
    juce::Graphics g(image);
    inDrawable.drawWithin(g, {0.0f, 0.0f, 10.0f, 10.0f}, juce::RectanglePlacement::stretchToFit, 1.0f);
    return image.getPixelAt(5, 5);
}

// Menu icons come from files a description names: an SVG nested far deeper than any icon once
// overflowed the stack of JUCE's XML parser. Nested groups, styles and bitmaps still draw.
TEST_F(ImageManagerTest, SvgIconsAreReadWithinBoundsAndStillDraw)
{
    ScopedGuiLog log;
    const std::string open = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)";
    std::string deep = open;
    // The groups are closed again further down, so the document is well formed and its depth is
    // the only ground for refusing it.
    for (int level = 0; level < 300000; ++level)
        deep += "<g>";
    deep += R"(<rect width="10" height="10" fill="red"/>)";
    for (int level = 0; level < 300000; ++level)
        deep += "</g>";
    deep += "</svg>";
    WriteBytes(mFolder / "deep.svg", deep);
    EXPECT_EQ(Manager().GetDrawable("deep.svg"), nullptr);
    EXPECT_TRUE(log.Contains("nested deeper than"));
    // Two lines are expected: one gives the reason, the other is the general message also used for
    // a file that does not exist.
    EXPECT_TRUE(log.Contains("drawable image was not found : deep.svg"));

    WriteBytes(mFolder / "broken.svg", open + "<g><rect></g></svg>");
    EXPECT_EQ(Manager().GetDrawable("broken.svg"), nullptr);
    EXPECT_TRUE(log.Contains("broken.svg is not valid XML"));
    // Well-formed XML is not enough: the root element has to be an svg.
    WriteBytes(mFolder / "notsvg.svg", "<html><body/></html>");
    EXPECT_EQ(Manager().GetDrawable("notsvg.svg"), nullptr);

    // The bodies cover a fill inherited from a group, a fill from a style sheet, and a '#' written
    // as the reference &#x23;, which must be expanded before the colour can be read. The first
    // literal needs the delimiter x because its transform contains )", which would end a plain raw
    // string.
    const struct
    {
        const char* mName;
        std::string mBody;
        juce::Colour mCentre;
    } drawn[] = {
        {"grouped.svg", R"x(<g transform="translate(0,0)"><g fill="#00ff00"><rect x="0" y="0" width="10" height="10"/></g></g>)x",
         juce::Colours::lime},
        {"styled.svg", R"(<style>.a { fill: #0000ff; }</style><rect class="a" width="10" height="10"/>)",
         juce::Colours::blue},
        {"entity.svg", R"(<rect width="10" height="10" style="fill:&#x23;ff0000"/>)", juce::Colours::red},
    };
    for (const auto& icon : drawn)
    {
        WriteBytes(mFolder / icon.mName, open + icon.mBody + "</svg>");
        juce::Drawable* drawable = Manager().GetDrawable(icon.mName);
        ASSERT_NE(drawable, nullptr) << icon.mName;
        EXPECT_EQ(DrawnCentre(*drawable), icon.mCentre) << icon.mName;
    }
    WriteImageFile(mFolder / "bitmap.png", 10, 10, juce::Colours::red);
    // GetDrawable also serves bitmap files, so callers need not tell the two kinds of icon apart.
    juce::Drawable* bitmap = Manager().GetDrawable("bitmap.png");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(DrawnCentre(*bitmap), juce::Colours::red);
}

} // namespace

} // namespace CorvaneImageManager_test
} // namespace
