#pragma once

#include "basictools/CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The process-wide cache of images and drawables, keyed by the path as the description writes
// it. Paths may hold the macros "__SKIN__" and "__SIZE__", expanded with the current skin and
// size folder; relative paths are found through the configuration search list. A new skin or
// size reloads every entry that allows reloading; nothing else reads a cached file again.
//
// A PNG or JPEG entry is decoded when its pixels are first asked for, not when it is loaded or
// reloaded: the editor's build loads every image at the largest size and then switches to the
// size it shows, and decoding dominated the first opening of the editor. Such a file's header is
// checked at once; a body that does not decode is logged and forgotten when it is first used.
class CorvaneImageManager : public CSingleton<CorvaneImageManager>
{
public:
    static constexpr const char* kSkinMacro = "__SKIN__";
    static constexpr const char* kSizeMacro = "__SIZE__";
    // A PNG or JPEG file whose header gives more pixels (256 MiB decoded) is refused before
    // anything is allocated for them.
    static constexpr std::int64_t kMaxImagePixels = 8192 * 8192;
    // Milliseconds of a steady counter; the loading time is measured with it.
    using Clock = std::function<double()>;

    void SetSize(const std::string& inSizeFolder);
    void SetSkin(const std::string& inSkin);
    std::string GetSize() const { return mSize; }
    std::string GetSkin() const { return mSkin; }
    // The time spent reading image and drawable files from disk so far (cache hits cost nothing).
    int GetLoadingTimeMs() const { return static_cast<int>(mLoadingTimeMs); }
    // An empty clock puts back the system's high-resolution counter.
    void SetClock(Clock inClock);

    // The path with the macros expanded and, when relative, found through the search list
    // (left relative when no folder holds it).
    std::string ResolvePath(const std::string& inPath) const;

    // Width and height from the file header (PNG IHDR or JPEG start-of-frame) without decoding.
    // False for a missing, short, corrupt or other file; the outputs are then untouched.
    static bool ReadImageFileSize(const std::string& inPath, int& outWidth, int& outHeight);

    // Loads the image of a path into the cache, or finds it there. With the strip flag the first
    // image of the numbered series (stem + "1" + extension) is meant. The reload flag lets a new
    // skin or size reload the entry. False when the file cannot be loaded.
    bool LoadImage(const std::string& inPath, juce::Image& outImage, bool inStrip, bool inReloadAllowed);
    // The same, giving the resolved path instead of the image: nothing is decoded yet.
    bool LoadImage(const std::string& inPath, std::string& outResolvedPath, bool inStrip, bool inReloadAllowed);

    // The image of a path, loaded on first use; null for an empty path or a failed load.
    juce::Image GetImage(const std::string& inPath);
    // The image of stem + number + extension.
    juce::Image GetIndexedImage(const std::string& inPath, int inNumber);
    // Width and height of the image of a path, loaded on first use; read from the file's header
    // while the pixels are not decoded yet. False for an empty path or a failed load.
    bool GetImageSize(const std::string& inPath, int& outWidth, int& outHeight);
    // The image already cached for exactly that path (decoded now if it was not yet), or null.
    const juce::Image* FindCachedImage(const std::string& inPath);

    // stem + number + extension, the stem ending at the last '.' that follows the last '/'.
    static std::string IndexedPath(const std::string& inPath, int inNumber);
    static bool IsFullyTransparent(const juce::Image& inImage);
    static bool IsSvgPath(const std::string& inPath);

    // The drawable of an image or SVG path, created once and owned here; null (logged) when
    // the file is missing.
    juce::Drawable* GetDrawable(const std::string& inPath);

    // The path registered under an id; empty (and the entry created) when none.
    std::string PredefinedImagePath(int inId);
    void SetPredefinedImagePath(int inId, const std::string& inPath);

    // Forgets every image and drawable; they load again on next use.
    void ClearCache();

private:
    struct SEntry
    {
        std::string mResolvedPath;
        // Invalid until first asked for.
        juce::Image mImage;
        // The size the file's header gives, until then.
        int mWidth = 0;
        int mHeight = 0;
        bool mReloadAllowed = true;
    };

    // The entry of a key, created when missing: decoded at once only when its header does not
    // show a PNG or JPEG file. Null (logged) when the file cannot be loaded.
    SEntry* FindOrAddEntry(const std::string& inKey, bool inReloadAllowed);
    // The same, with its pixels decoded; an entry that does not decode is logged and erased.
    SEntry* LoadEntry(const std::string& inKey, bool inReloadAllowed);
    // Points the entry at its resolved file, leaving the pixels for later when the header allows.
    // False when the file cannot be loaded.
    bool PrepareEntry(SEntry& ioEntry);
    // The pixels of a bitmap file within kMaxImagePixels; invalid when it is none, too large or damaged.
    static juce::Image DecodeBitmap(const std::string& inResolvedPath);
    juce::Image ReadImage(const std::string& inResolvedPath);
    std::unique_ptr<juce::Drawable> ReadDrawable(const std::string& inResolvedPath);
    void ReloadAll();
    double Now() const;

    std::map<std::string, SEntry> mImages;
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::map<int, std::string> mPredefinedPaths;
    std::string mSkin;
    std::string mSize;
    double mLoadingTimeMs = 0.0;
    Clock mClock;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
