#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib {

// The user's preferences kept between uses of the plug-in, apart from presets and host
// projects: float values and byte data of preference parameters, and named GUI values, in one
// small XML file per product.
class Preferences
{
public:
    struct SParamValue
    {
        std::string mName;
        float mValue = 0.0f;
    };

    struct SParamData
    {
        std::string mName;
        std::vector<uint8_t> mData;
    };

    Preferences();
    virtual ~Preferences();

    // One record per name: an existing record of the name is updated, else one is appended.
    void SetValue(const std::string& inName, float inValue);
    void SetData(const std::string& inName, const void* inBytes, int64_t inByteCount);

    // GUI values only; outValue is left alone when the name is absent.
    bool GetValue(const std::string& inName, float& outValue) const;
    void SetValueDirect(const std::string& inName, float inValue);

    void Clear();

    // The file's path: the one set with SetFilePath, else the default (see the source).
    std::string GetFilePath() const;
    void SetFilePath(const std::string& inPath);

    // Replaces the contents with the file's; false (keeping what was read) on a fault.
    bool Load();
    // Writes the contents to the file, replacing it only once the new file is complete.
    bool Save();

    const std::vector<SParamValue>& GetParamValues() const { return mParamValues; }
    const std::vector<SParamData>& GetParamData() const { return mParamData; }
    const std::map<std::string, float>& GetGuiValues() const { return mGuiValues; }

private:
    std::string DefaultFilePath(bool& outIsUserFolder) const;

    std::vector<SParamValue> mParamValues;
    std::vector<SParamData> mParamData;
    // Where each name's record lies in the list: a file of many records loads in linear time.
    std::unordered_map<std::string, std::size_t> mValueIndex;
    std::unordered_map<std::string, std::size_t> mDataIndex;
    std::map<std::string, float> mGuiValues;
    std::string mFilePath;
};

// Where the user's preference files live (one place for every such file): the file of that name
// in the maker's and product's folder under the user's configuration folder; "tmp/" + name beside
// the resources folder when no such folder can be derived; "/tmp/" + name without a resources
// folder. outIsUserFolder is true in the first case (the folder is then made on demand).
std::string UserPreferenceFilePath(const std::string& inFileName, bool& outIsUserFolder);

} // namespace Corvane::WrapperLib
