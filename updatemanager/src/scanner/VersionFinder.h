#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace UpdateManager {

// One rule for finding a product's installed version.
class VersionFinder
{
public:
    static constexpr const char* kUnknownVersion = "unknown";
    static constexpr const char* kNotInstalled = "not_installed";

    virtual ~VersionFinder() = default;
    // True when a version was found; outFound tells whether the finder's target exists.
    virtual bool Get(std::string& ioVersion, bool& outFound) const = 0;
};

// The version in an application bundle's Contents/Info.plist.
class FileVersionFinder : public VersionFinder
{
public:
    explicit FileVersionFinder(const std::string& inPath);
    bool Get(std::string& ioVersion, bool& outFound) const override;

    // "<pf86>" and "<pf64>" become "", "<data>" the program-data folder, "<user>" the home
    // folder, each only at the very beginning; "" when that gives no absolute path (no home).
    static std::string ReplaceKnownLocation(const std::string& inPath);
    const std::string& GetPath() const { return mPath; }

protected:
    std::string mPath;
};

// The "version" member of a JSON file.
class JsonVersionFinder : public FileVersionFinder
{
public:
    using FileVersionFinder::FileVersionFinder;
    bool Get(std::string& ioVersion, bool& outFound) const override;
};

// A registry value of the original platform; there is none here, so it finds nothing.
class RegKeyVersionFinder : public VersionFinder
{
public:
    RegKeyVersionFinder(const std::string& inKeyPath, const std::string& inValueName, const std::string& inThird);
    bool Get(std::string& ioVersion, bool& outFound) const override;

private:
    std::string mKey;
    std::string mComponent;
    std::string mValueName;
    std::string mThird;
};

// The finders of one product, asked in order.
class VersionFinderSet
{
public:
    bool Get(std::string& outVersion, bool& outFound) const;
    void Add(std::unique_ptr<VersionFinder> inFinder) { mFinders.push_back(std::move(inFinder)); }
    std::size_t Size() const { return mFinders.size(); }

private:
    std::vector<std::unique_ptr<VersionFinder>> mFinders;
};

} // namespace UpdateManager
} // namespace Corvane
