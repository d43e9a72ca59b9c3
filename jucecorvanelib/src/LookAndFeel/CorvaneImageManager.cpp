/*
 * Finds, decodes and caches GUI images, keyed by the path as callers write it, with the skin and
 * size macros still in it. FindOrAddEntry resolves a path and, for PNG and JPEG, normally reads
 * just the size from the header; LoadEntry decodes the pixels when a caller needs them. SetSkin
 * and SetSize resolve the reloadable keys again through ReloadAll. Drawables have their own cache
 * and are decoded at once. PNG data goes through libpng here, other bitmaps through JUCE, and SVG
 * through the bounded XML reader.
 */
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

void ReplaceAll(std::string& ioText, const std::string& inFrom, const std::string& inTo)
{
    // The search resumes behind the inserted text, so a replacement that contains inFrom is not
    // expanded again. inFrom must not be empty, because an empty text matches at every position.
    for (std::size_t at = ioText.find(inFrom); at != std::string::npos; at = ioText.find(inFrom, at + inTo.size()))
        ioText.replace(at, inFrom.size(), inTo);
}

juce::String FromUtf8(const char* inText, std::size_t inSize)
{
    return juce::String::fromUTF8(inText, static_cast<int>(inSize));
}

// The guarded reader has bounded the depth, so descending once per level is safe here.
std::unique_ptr<juce::XmlElement> ToJuceXml(const rapidxml::xml_node<char>& inNode)
{
    auto element = std::make_unique<juce::XmlElement>(FromUtf8(inNode.name(), inNode.name_size()));
    for (const rapidxml::xml_attribute<char>* attribute : xml_tools::AllAttributes(&inNode))
    {
        const std::string value = xml_tools::GetAttributeText(attribute);
        element->setAttribute(FromUtf8(attribute->name(), attribute->name_size()), FromUtf8(value.data(), value.size()));
    }
    for (const rapidxml::xml_node<char>* child = inNode.first_node(); child; child = child->next_sibling())
    {
        // addChildElement takes ownership, hence the release. Children keep their document order,
        // and node types other than elements, data and CDATA are dropped.
        if (child->type() == rapidxml::node_element)
            element->addChildElement(ToJuceXml(*child).release());
        else if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
            element->addTextElement(FromUtf8(child->value(), child->value_size()));
    }
    return element;
}

// JUCE's own XML parser descends once per level without a bound, so an SVG file is read by the
// guarded reader and only its tree is handed to JUCE.
std::unique_ptr<juce::Drawable> ReadSvg(const std::string& inPath)
{
    // rapidxml nodes point into the text they were parsed from, so document and buffer both have
    // to live until ToJuceXml has copied the tree.
    std::unique_ptr<xml_tools::XmlDocument> document;
    std::string buffer;
    try
    {
        if (!ReadXml(inPath, document, buffer, false))
            return nullptr;
    }
    catch (const rapidxml::parse_error& error)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "drawable image ", inPath, " is not valid XML: ", error.what());
        return nullptr;
    }
    const xml_tools::XmlNode* root = document->first_node();
    // The name must match exactly, so a root with a prefix such as "svg:svg" is refused. Nothing
    // is logged here; GetDrawable reports the null.
    if (!root || std::string(root->name(), root->name_size()) != "svg")
        return nullptr;
    return juce::Drawable::createFromSVG(*ToJuceXml(*root));
}

// Every read is checked against the bytes that are really there.
class HeaderReader
{
public:
    explicit HeaderReader(const std::string& inPath) : mFile(inPath, std::ios::binary) {}
    bool IsOpen() const { return mFile.is_open(); }
    bool Read(std::uint8_t* outBytes, std::size_t inCount)
    {
        // A short read counts as a failure and leaves the stream in a failed state, so later reads
        // fail too.
        mFile.read(reinterpret_cast<char*>(outBytes), static_cast<std::streamsize>(inCount));
        return static_cast<std::size_t>(mFile.gcount()) == inCount;
    }
    bool Skip(std::size_t inCount)
    {
        // The bytes are read and not sought over, since a seek beyond the end of a file can
        // succeed and hide a truncated segment. Skipping 600 bytes takes reads of 256, 256 and 88.
        std::array<std::uint8_t, 256> scratch{};
        while (inCount > 0)
        {
            const std::size_t chunk = std::min(inCount, scratch.size());
            if (!Read(scratch.data(), chunk))
                return false;
            inCount -= chunk;
        }
        return true;
    }

private:
    std::ifstream mFile;
};

std::uint32_t BigEndian32(const std::uint8_t* inBytes)
{
    // Each byte is widened to unsigned before the shift; as an int, a first byte of 0x80 or more
    // would not fit when shifted by 24. The bytes 00 00 01 00 give 256.
    return (std::uint32_t(inBytes[0]) << 24) | (std::uint32_t(inBytes[1]) << 16) | (std::uint32_t(inBytes[2]) << 8) |
           std::uint32_t(inBytes[3]);
}

std::uint16_t BigEndian16(const std::uint8_t* inBytes)
{
    return static_cast<std::uint16_t>((inBytes[0] << 8) | inBytes[1]);
}

// inStart holds the two bytes the caller has already consumed to recognise the format. The outputs
// are written only on success.
bool ReadPngSize(HeaderReader& ioReader, const std::uint8_t* inStart, int& outWidth, int& outHeight)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::array<std::uint8_t, 8> signature{};
    std::copy(inStart, inStart + 2, signature.begin());
    if (!ioReader.Read(signature.data() + 2, 6) || !std::equal(signature.begin(), signature.end(), kSignature))
        return false;
    std::array<std::uint8_t, 16> header{}; // chunk length, "IHDR", width, height
    // IHDR has to be the first chunk, with 13 data bytes: four of width, four of height and five
    // more that are not needed and stay unread.
    if (!ioReader.Read(header.data(), header.size()) || BigEndian32(header.data()) != 13 ||
        std::string(reinterpret_cast<const char*>(header.data() + 4), 4) != "IHDR")
        return false;
    const std::uint32_t width = BigEndian32(header.data() + 8);
    const std::uint32_t height = BigEndian32(header.data() + 12);
    // The upper bound keeps both casts to int positive.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return false;
    outWidth = static_cast<int>(width);
    outHeight = static_cast<int>(height);
    return true;
}

bool IsStartOfFrame(std::uint8_t inMarker)
{
    // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return inMarker >= 0xC0 && inMarker <= 0xCF && inMarker != 0xC4 && inMarker != 0xC8 && inMarker != 0xCC;
}

// Starts just behind the two-byte start marker and hops from segment to segment until a frame
// header gives the size. Any break in the marker structure ends the walk with false.
bool ReadJpegSize(HeaderReader& ioReader, int& outWidth, int& outHeight)
{
    for (;;)
    {
        std::uint8_t byte = 0;
        if (!ioReader.Read(&byte, 1) || byte != 0xFF)
            return false;
        std::uint8_t marker = 0xFF;
        while (marker == 0xFF) // fill bytes
            if (!ioReader.Read(&marker, 1))
                return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (marker == 0xD9 || marker == 0xDA)
            return false; // end of image or scan data before any frame header
        std::array<std::uint8_t, 2> length{};
        if (!ioReader.Read(length.data(), 2))
            return false;
        const std::uint16_t segment = BigEndian16(length.data());
        // The length counts its own two bytes. A smaller value would make the subtraction before
        // Skip wrap round to a huge count.
        if (segment < 2)
            return false;
        if (IsStartOfFrame(marker))
        {
            std::array<std::uint8_t, 5> frame{}; // precision, height, width
            // Seven is the two length bytes plus the five read here.
            if (segment < 7 || !ioReader.Read(frame.data(), frame.size()))
                return false;
            // Height comes before width: the bytes 08 01 E0 02 80 mean 8-bit precision, height 480
            // and width 640.
            const int height = BigEndian16(frame.data() + 1);
            const int width = BigEndian16(frame.data() + 3);
            if (width == 0 || height == 0)
                return false;
            outWidth = width;
            outHeight = height;
            return true;
        }
        if (!ioReader.Skip(segment - 2u))
            return false;
    }
}

// PNG files are decoded here rather than by JUCE's reader: built on the system's libpng, that
// reader returns from its error callback, and libpng then jumps into a finished frame, so a damaged
// file crashes the process. The steps and the pixels are JUCE's own.
struct SPngRead
{
    std::FILE* mFile = nullptr;
    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;

    // Cleaning up in the destructor covers every early return of ReadPngFile. The read struct goes
    // before the file it reads from.
    ~SPngRead()
    {
        if (mPng)
            png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr);
        if (mFile)
            std::fclose(mFile);
    }
};

// Takes the place of libpng's default handler, which prints warnings to stderr.
void IgnorePngWarning(png_structp, png_const_charp) {}

// Only C objects live between each setjmp and libpng's jump back to it.
bool ReadPngHeader(png_structp inPng, png_infop inInfo, png_uint_32& outWidth, png_uint_32& outHeight,
                   int& outColourType)
{
    // setjmp gives 0 at first and non-zero when libpng jumps back after an error. ReadPngRows sets
    // its own jump point, because this one is no longer valid once the function has returned.
    if (setjmp(png_jmpbuf(inPng)))
        return false;
    png_read_info(inPng, inInfo);
    int bitDepth = 0;
    int interlace = 0;
    png_get_IHDR(inPng, inInfo, &outWidth, &outHeight, &bitDepth, &outColourType, &interlace, nullptr, nullptr);
    // These conversions bring every file to 8 bits per channel in RGB order. outColourType still
    // holds the type stored in the file, which ReadPngFile uses to decide about alpha.
    if (bitDepth == 16)
        png_set_strip_16(inPng);
    if (outColourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
        png_set_expand(inPng);
    if (outColourType == PNG_COLOR_TYPE_GRAY || outColourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(inPng);
    return true;
}

bool ReadPngRows(png_structp inPng, png_infop inInfo, png_bytepp ioRows)
{
    if (setjmp(png_jmpbuf(inPng)))
        return false;
    // Turns a transparent colour or palette transparency into a real alpha channel.
    if (png_get_valid(inPng, inInfo, PNG_INFO_tRNS))
        png_set_expand(inPng);
    // Adds opaque alpha only where the row has none by now, so every pixel ends up as four bytes
    // in the order R, G, B, A. The stride in ReadPngFile relies on that.
    png_set_add_alpha(inPng, 0xff, PNG_FILLER_AFTER);
    // All rows are needed at once, since an interlaced file visits them in several passes.
    png_read_image(inPng, ioRows);
    png_read_end(inPng, inInfo);
    return true;
}

// The decoded image; an invalid one when the file is damaged; nothing when it is no PNG file.
std::optional<juce::Image> ReadPngFile(const std::string& inPath)
{
    SPngRead read;
    read.mFile = std::fopen(inPath.c_str(), "rb");
    std::array<png_byte, 8> signature{};
    if (!read.mFile || std::fread(signature.data(), 1, signature.size(), read.mFile) != signature.size() ||
        png_sig_cmp(signature.data(), 0, signature.size()) != 0)
        return std::nullopt;
    read.mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
    read.mInfo = read.mPng ? png_create_info_struct(read.mPng) : nullptr;
    if (!read.mInfo)
        return juce::Image();
    png_init_io(read.mPng, read.mFile);
    // Tells libpng that the eight signature bytes have already been read from the file.
    png_set_sig_bytes(read.mPng, static_cast<int>(signature.size()));

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0;
    if (!ReadPngHeader(read.mPng, read.mInfo, width, height, colourType))
        return juce::Image();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<png_byte> pixels(stride * height);
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y)
        rows[y] = pixels.data() + stride * y;
    png_bytep transparentAlpha = nullptr;
    png_color_16p transparentColour = nullptr;
    int transparentCount = 0;
    // The count stays 0 without a tRNS chunk. A palette image with three alpha entries gives 3 and
    // so becomes ARGB, although its colour type has no alpha bit.
    png_get_tRNS(read.mPng, read.mInfo, &transparentAlpha, &transparentCount, &transparentColour);
    if (!ReadPngRows(read.mPng, read.mInfo, rows.data()))
        return juce::Image();

    bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentCount != 0;
    juce::Image image(hasAlpha ? juce::Image::ARGB : juce::Image::RGB, static_cast<int>(width),
                      static_cast<int>(height), hasAlpha);
    image.getProperties()->set("originalImageHadAlpha", image.hasAlphaChannel());
    // The image type may create another format than the one asked for, so the pixel layout written
    // below follows what the image really has.
    hasAlpha = image.hasAlphaChannel();
    const juce::Image::BitmapData target(image, juce::Image::BitmapData::writeOnly);
    for (std::size_t y = 0; y < height; ++y)
    {
        const png_byte* source = rows[y];
        std::uint8_t* pixel = target.getLinePointer(static_cast<int>(y));
        for (png_uint_32 x = 0; x < width; ++x, source += 4, pixel += target.pixelStride)
        {
            if (hasAlpha)
            {
                // JUCE keeps ARGB pixels premultiplied while PNG does not: red 255 at alpha 128 is
                // stored as about 128.
                reinterpret_cast<juce::PixelARGB*>(pixel)->setARGB(source[3], source[0], source[1], source[2]);
                reinterpret_cast<juce::PixelARGB*>(pixel)->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*>(pixel)->setARGB(0, source[0], source[1], source[2]);
            }
        }
    }
    return image;
}

} // namespace

void CorvaneImageManager::SetSize(const std::string& inSizeFolder)
{
    // An unchanged value returns early, because a reload goes back to disk for every reloadable
    // image and every drawable.
    if (inSizeFolder == mSize)
        return;
    mSize = inSizeFolder;
    ReloadAll();
}

void CorvaneImageManager::SetSkin(const std::string& inSkin)
{
    if (inSkin == mSkin)
        return;
    mSkin = inSkin;
    ReloadAll();
}

std::string CorvaneImageManager::ResolvePath(const std::string& inPath) const
{
    std::string path = inPath;
    // Macros are replaced before the test for a leading slash, so a macro may also supply the
    // start of an absolute path.
    ReplaceAll(path, kSkinMacro, mSkin);
    ReplaceAll(path, kSizeMacro, mSize);
    if (path.empty() || path[0] == '/')
        return path;
    std::string folder;
    if (Resources::getInstance()->FindFile(path, folder, false))
        return folder + path;
    // A file that was not found comes back as a relative path. The loading methods test for an
    // absolute path and so treat it as missing.
    return path;
}

// Chooses the format by the first two bytes and not by the file extension. False means only that
// the size is not known from the header; the file may still be a bitmap JUCE can decode.
bool CorvaneImageManager::ReadImageFileSize(const std::string& inPath, int& outWidth, int& outHeight)
{
    HeaderReader reader(inPath);
    std::array<std::uint8_t, 2> start{};
    if (!reader.IsOpen() || !reader.Read(start.data(), start.size()))
        return false;
    if (start[0] == 0x89 && start[1] == 'P')
        return ReadPngSize(reader, start.data(), outWidth, outHeight);
    if (start[0] == 0xFF && start[1] == 0xD8)
        return ReadJpegSize(reader, outWidth, outHeight);
    return false;
}

void CorvaneImageManager::SetClock(Clock inClock)
{
    mClock = std::move(inClock);
}

double CorvaneImageManager::Now() const
{
    // A clock set through SetClock must count in milliseconds, like JUCE's counter, since the
    // differences are added to mLoadingTimeMs.
    return mClock ? mClock() : juce::Time::getMillisecondCounterHiRes();
}

juce::Image CorvaneImageManager::DecodeBitmap(const std::string& inResolvedPath)
{
    const juce::File file(inResolvedPath);
    if (!juce::File::isAbsolutePath(inResolvedPath) || !file.existsAsFile())
        return juce::Image();
    // The decoders allocate what the header claims: a tiny file may claim gigabytes.
    int width = 0;
    int height = 0;
    // The product is taken in 64 bits: 100000 x 100000 is 10,000,000,000, which does not fit a
    // 32-bit int.
    if (ReadImageFileSize(inResolvedPath, width, height) && std::int64_t{width} * height > kMaxImagePixels)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "image refused: ", inResolvedPath, " claims ", width, " x ",
                                      height, " pixels, more than ", kMaxImagePixels);
        return juce::Image();
    }
    // An invalid image is returned as well, so a damaged PNG never goes on to JUCE's reader. Only
    // the empty optional, meaning no PNG signature, falls through.
    if (std::optional<juce::Image> png = ReadPngFile(inResolvedPath))
        return std::move(*png);
    return juce::ImageFileFormat::loadFrom(file);
}

juce::Image CorvaneImageManager::ReadImage(const std::string& inResolvedPath)
{
    const double start = Now();
    juce::Image image = DecodeBitmap(inResolvedPath);
    // Failed attempts count towards the total too.
    mLoadingTimeMs += Now() - start;
    return image;
}

bool CorvaneImageManager::PrepareEntry(SEntry& ioEntry)
{
    // Old pixels are dropped first, so a reload cannot go on showing the previous skin. True with
    // an invalid mImage means that the size is known and the pixels are still to be decoded, the
    // state LoadEntry and GetImageSize test for.
    ioEntry.mImage = juce::Image();
    if (juce::File::isAbsolutePath(ioEntry.mResolvedPath) &&
        ReadImageFileSize(ioEntry.mResolvedPath, ioEntry.mWidth, ioEntry.mHeight))
        return true;
    // Another format, or no such file: only decoding tells.
    ioEntry.mImage = ReadImage(ioEntry.mResolvedPath);
    return ioEntry.mImage.isValid();
}

// The pointer leads into mImages and must not be kept over calls that can erase the entry:
// ReloadAll, ClearCache or a LoadEntry whose decoding fails.
CorvaneImageManager::SEntry* CorvaneImageManager::FindOrAddEntry(const std::string& inKey, bool inReloadAllowed)
{
    if (inKey.empty())
        return nullptr;
    const auto found = mImages.find(inKey);
    // A known entry keeps the reload flag of its first request; inReloadAllowed is then ignored.
    if (found != mImages.end())
        return &found->second;
    SEntry entry;
    entry.mResolvedPath = ResolvePath(inKey);
    entry.mReloadAllowed = inReloadAllowed;
    // A failure is not cached, so each later request tries the file, and logs, again.
    if (!PrepareEntry(entry))
    {
        CLog::getInstance()->buildLog("gui", kLogError, "image could not be loaded : ", inKey, " (",
                                      entry.mResolvedPath, ")");
        return nullptr;
    }
    SEntry& stored = mImages[inKey];
    stored = std::move(entry);
    return &stored;
}

CorvaneImageManager::SEntry* CorvaneImageManager::LoadEntry(const std::string& inKey, bool inReloadAllowed)
{
    SEntry* entry = FindOrAddEntry(inKey, inReloadAllowed);
    if (!entry || entry->mImage.isValid())
        return entry;
    entry->mImage = ReadImage(entry->mResolvedPath);
    if (entry->mImage.isValid())
        return entry;
    // A readable header does not prove that the pixels decode. The entry is erased so that
    // FindCachedImage and GetImageSize do not go on treating it as a usable image.
    CLog::getInstance()->buildLog("gui", kLogError, "image could not be loaded : ", inKey, " (",
                                  entry->mResolvedPath, ")");
    mImages.erase(inKey);
    return nullptr;
}

bool CorvaneImageManager::LoadImage(const std::string& inPath, juce::Image& outImage, bool inStrip,
                                    bool inReloadAllowed)
{
    // For a strip the first numbered file stands for the whole: "knob.png" is looked up as
    // "knob1.png".
    SEntry* entry = LoadEntry(inStrip ? IndexedPath(inPath, 1) : inPath, inReloadAllowed);
    if (!entry)
        return false;
    outImage = entry->mImage;
    return true;
}

bool CorvaneImageManager::LoadImage(const std::string& inPath, std::string& outResolvedPath, bool inStrip,
                                    bool inReloadAllowed)
{
    // Stops at the entry without asking for pixels, so for a PNG or JPEG success can rest on the
    // header alone.
    SEntry* entry = FindOrAddEntry(inStrip ? IndexedPath(inPath, 1) : inPath, inReloadAllowed);
    if (!entry)
        return false;
    outResolvedPath = entry->mResolvedPath;
    return true;
}

juce::Image CorvaneImageManager::GetImage(const std::string& inPath)
{
    SEntry* entry = LoadEntry(inPath, true);
    return entry ? entry->mImage : juce::Image();
}

bool CorvaneImageManager::GetImageSize(const std::string& inPath, int& outWidth, int& outHeight)
{
    const SEntry* entry = FindOrAddEntry(inPath, true);
    // An entry without pixels always carries the header's size, because PrepareEntry accepts it on
    // no other ground. This answers a size query without decoding.
    if (entry && !entry->mImage.isValid())
    {
        outWidth = entry->mWidth;
        outHeight = entry->mHeight;
        return true;
    }
    entry = LoadEntry(inPath, true);
    if (!entry)
        return false;
    // Once decoded, the image itself is asked, since formats without a readable header never fill
    // mWidth and mHeight.
    outWidth = entry->mImage.getWidth();
    outHeight = entry->mImage.getHeight();
    return true;
}

juce::Image CorvaneImageManager::GetIndexedImage(const std::string& inPath, int inNumber)
{
    return GetImage(IndexedPath(inPath, inNumber));
}

// A path that is not in the cache gives null and is not added. A known one may still be decoded
// here if only its header has been read. The pointer lasts no longer than the cache entry.
const juce::Image* CorvaneImageManager::FindCachedImage(const std::string& inPath)
{
    if (mImages.find(inPath) == mImages.end())
        return nullptr;
    const SEntry* entry = LoadEntry(inPath, true);
    return entry ? &entry->mImage : nullptr;
}

std::string CorvaneImageManager::IndexedPath(const std::string& inPath, int inNumber)
{
    const std::size_t dot = inPath.rfind('.');
    const std::size_t slash = inPath.rfind('/');
    // A dot counts only behind the last slash. With number 3, "images/knob.png" becomes
    // "images/knob3.png" and "skins.v2/knob" becomes "skins.v2/knob3".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::size_t stemEnd = hasExtension ? dot : inPath.size();
    return inPath.substr(0, stemEnd) + std::to_string(inNumber) + inPath.substr(stemEnd);
}

bool CorvaneImageManager::IsFullyTransparent(const juce::Image& inImage)
{
    // An invalid image counts as transparent, and one without an alpha channel is answered without
    // a scan. Otherwise the first visible pixel ends the search.
    if (!inImage.isValid())
        return true;
    if (!inImage.hasAlphaChannel())
        return false;
    const juce::Image::BitmapData pixels(inImage, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return false;
    return true;
}

bool CorvaneImageManager::IsSvgPath(const std::string& inPath)
{
    const std::size_t dot = inPath.rfind('.');
    // The comparison is case-sensitive: "a.svg" matches and "a.SVG" does not.
    return dot != std::string::npos && inPath.compare(dot + 1, std::string::npos, "svg") == 0;
}

std::unique_ptr<juce::Drawable> CorvaneImageManager::ReadDrawable(const std::string& inResolvedPath)
{
    // The time is taken around the bitmap and SVG attempts together. DecodeBitmap is called
    // directly because ReadImage would add its share a second time.
    const double start = Now();
    std::unique_ptr<juce::Drawable> drawable;
    const juce::File file(inResolvedPath);
    if (juce::File::isAbsolutePath(inResolvedPath) && file.existsAsFile())
    {
        // Bitmaps first, as JUCE does; whatever is not one may be an SVG.
        const juce::Image image = DecodeBitmap(inResolvedPath);
        if (image.isValid())
            drawable = std::make_unique<juce::DrawableImage>(image);
        else
            drawable = ReadSvg(inResolvedPath);
    }
    mLoadingTimeMs += Now() - start;
    return drawable;
}

// The cache owns the drawable. Any SetSkin or SetSize that changes the value replaces these
// objects, so callers have to fetch the pointer again afterwards.
juce::Drawable* CorvaneImageManager::GetDrawable(const std::string& inPath)
{
    const auto found = mDrawables.find(inPath);
    if (found != mDrawables.end())
        return found->second.get();
    std::unique_ptr<juce::Drawable> drawable = ReadDrawable(ResolvePath(inPath));
    if (!drawable)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "drawable image was not found : ", inPath);
        return nullptr;
    }
    return (mDrawables[inPath] = std::move(drawable)).get();
}

std::string CorvaneImageManager::PredefinedImagePath(int inId)
{
    return mPredefinedPaths[inId];
}

void CorvaneImageManager::SetPredefinedImagePath(int inId, const std::string& inPath)
{
    // The path is stored as given, with its macros unresolved, so it stays right when the skin or
    // size changes later.
    mPredefinedPaths[inId] = inPath;
}

void CorvaneImageManager::ClearCache()
{
    // Skin, size and predefined paths are kept, so later requests fill both caches again under the
    // same settings.
    mImages.clear();
    mDrawables.clear();
}

void CorvaneImageManager::ReloadAll()
{
    for (auto it = mImages.begin(); it != mImages.end();)
    {
        SEntry& entry = it->second;
        // Such an entry keeps its resolved path and pixels whatever the new skin or size.
        if (!entry.mReloadAllowed)
        {
            ++it;
            continue;
        }
        // The key still holds the macros, so resolving it again leads to the file of the new skin
        // and size. PNG and JPEG pixels normally wait for the next LoadEntry.
        entry.mResolvedPath = ResolvePath(it->first);
        if (PrepareEntry(entry))
        {
            ++it;
            continue;
        }
        CLog::getInstance()->buildLog("gui", kLogError, "image could not be reloaded : ", it->first, " (",
                                      entry.mResolvedPath, ")");
        // erase returns the next entry, which is why the loop header does not advance. The message
        // comes first because it uses the key and path that are erased here.
        it = mImages.erase(it);
    }
    for (auto it = mDrawables.begin(); it != mDrawables.end();)
    {
        // Drawables have no reload flag and no header-only state, so each one is read in full at
        // once and dropped if that fails.
        it->second = ReadDrawable(ResolvePath(it->first));
        if (it->second)
            ++it;
        else
            it = mDrawables.erase(it);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
