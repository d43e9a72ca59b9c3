/*
 * Turns a fixed table of presets into preset records, and the records into files with an XML list
 * beside them. For each table row one shared parameter store goes back to its defaults, takes the
 * row's settings and is read by the parameter bridge, which copies the values into the record. The
 * contents file is loaded before that store exists, because the store's constructor already
 * resolves parameter ids. Records keep the order of the table and the list keeps the order of the
 * records, so moving a table row changes which preset is listed first.
 */
#include "tools/factory-presets/FactoryPresetGenerator.h"

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/GUI/PresetParamWrapper.h"
#include "wrapperlib/src/Params/IParametersModifier.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace factorypresets {

using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetDataId;
namespace PresetUtils = Corvane::JuceCorvaneLib::PresetUtils;
namespace WrapperLib = Corvane::WrapperLib;

namespace {

// Slot 0's parameters at their descriptors' defaults, with the value operations the parameter
// bridge reads and writes.
class GeneratorParams : public WrapperLib::IParametersModifier
{
public:
    GeneratorParams()
    {
        // Slot 0 gets its instrument before its ids are resolved; the lookups by name and by index
        // below ask for slot 0 too.
        GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        ResolveParamIds(0);
    }

    void ResetToDefaults()
    {
        // Emptying the map first keeps a setting of the preceding preset from leaking into the
        // next one.
        mValues.clear();
        const WrapperLib::InstrumentParamDescProxy& proxy = GetParamDescProxy();
        for (bool vst : {false, true})
        {
            // Internal and VST parameters are counted separately but share one map, since the
            // encoded id tells them apart.
            const std::uint32_t count = vst ? proxy.GetVstParamCount(0) : proxy.GetInternalParamCount(0);
            for (std::uint32_t index = 0; index < count; ++index)
            {
                std::uint32_t id = 0;
                // An index that encodes to no id gets no entry, and reading such a value later
                // through at() would throw.
                if (proxy.EncodeParamId(0, index, vst, id))
                    mValues[id] = proxy.GetDescriptor(id).mData;
            }
        }
    }

    void Apply(const SSetting& inSetting)
    {
        std::uint32_t id = 0;
        if (!GetParamDescProxy().GetParamIdByName(0, inSetting.mParameter, id))
            throw std::runtime_error("no parameter " + inSetting.mParameter);
        const WrapperLib::ParamDescriptor& descriptor = GetDescriptor(id);
        float value = inSetting.mValue;
        if (!inSetting.mItem.empty())
        {
            // The item's text has to match exactly. Its position becomes the normalised value: the
            // second of two items gives 1 / 1 = 1, the second of three gives 1 / 2 = 0.5.
            const auto item = std::find(descriptor.mItems.begin(), descriptor.mItems.end(), inSetting.mItem);
            if (item == descriptor.mItems.end())
                throw std::runtime_error("no item " + inSetting.mItem + " of " + inSetting.mParameter);
            const std::size_t count = descriptor.mItems.size();
            // A list of one item would divide by zero, so its only item is 0.
            value = count <= 1 ? 0.0f
                               : static_cast<float>(item - descriptor.mItems.begin()) / static_cast<float>(count - 1);
        }
        // The range test is written as a negated "inside" test so that NaN, which fails both
        // comparisons, is refused too. Item positions lie within 0 to 1 by construction, so the
        // range matters for the numbers typed into the table.
        if (!descriptor.mData.IsFloat() || !(value >= 0.0f && value <= 1.0f))
            throw std::runtime_error("not a normalised float setting: " + inSetting.mParameter);
        mValues[id] = WrapperLib::ParamValue(value);
    }

    // An id without a value throws std::out_of_range here, whereas GetInternalValue answers it
    // with a null pointer and size 0.
    float GetVstParameterValue(std::uint32_t inParamId) override { return mValues.at(inParamId).GetFloat(); }
    void SetVstValue(std::uint32_t inParamId, std::uint32_t, float inValue) override
    {
        mValues[inParamId] = WrapperLib::ParamValue(inValue);
    }
    void GetInternalValue(std::uint32_t inParamId, std::uint32_t& outByteSize, const void*& outBytes) override
    {
        // Both outputs are set before the lookup, so an unknown id never leaves the caller's old
        // pointer or size in place.
        outByteSize = 0;
        outBytes = nullptr;
        const auto found = mValues.find(inParamId);
        if (found != mValues.end())
            found->second.CopyData(outBytes, outByteSize);
    }
    bool SetInternalValue(std::uint32_t inParamId, std::uint32_t inByteSize, const void* inBytes,
                          std::uint32_t) override
    {
        // The bytes are read as the type the descriptor's default has, and an id without an entry
        // gets one.
        mValues[inParamId].Set(inBytes, inByteSize, GetDescriptor(inParamId).mData.GetType());
        return true;
    }

private:
    std::map<std::uint32_t, WrapperLib::ParamValue> mValues;
};

std::string XmlEscaped(const std::string& inText)
{
    // Each character is looked at once, so the ampersand of an inserted entity is not escaped
    // again. An apostrophe stays as it is, because the list puts its paths in double quotes.
    std::string text;
    for (char c : inText)
    {
        switch (c)
        {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '"': text += "&quot;"; break;
        default: text += c;
        }
    }
    return text;
}

} // namespace

const std::vector<SFactoryPreset>& FactoryPresetTable()
{
    // Built on the first call and shared by later ones. A setting with an item text leaves its
    // number at 0, which Apply then ignores; a setting with an empty item text uses the number. A
    // row without settings, like the first, yields pure defaults.
    static const std::vector<SFactoryPreset> sTable = {
        {"Basics", "Init", "Template", "Corvane Sound Team", {"Initial"}, {}},
        {"Vocals",
         "Warm Vocal",
         "Lead",
         "Ines Marlow",
         {"Vintage Factory", "Soft"},
         {{"Ch1InputGain", "", 0.6f},
          {"Ch2InputGain", "", 0.6f},
          {"Ch1EnableHighPass", "On"},
          {"Ch2EnableHighPass", "On"},
          {"Ch1EnableEQ", "On"},
          {"Ch2EnableEQ", "On"},
          {"Ch1PresenceGain", "", 0.6f},
          {"Ch2PresenceGain", "", 0.6f},
          {"Ch1LowShelfGain", "", 0.45f},
          {"Ch2LowShelfGain", "", 0.45f}}},
        {"Drums",
         "Punchy Kick",
         "Percussion",
         "Jonah Reede",
         {"Hard", "Short"},
         {{"Ch1InputGain", "", 0.7f},
          {"Ch2InputGain", "", 0.7f},
          {"Ch1TransformerCircuit", "Circuit 2"},
          {"Ch2TransformerCircuit", "Circuit 2"},
          {"Ch1EnableEQ", "On"},
          {"Ch2EnableEQ", "On"},
          {"Ch1LowShelfGain", "", 0.65f},
          {"Ch2LowShelfGain", "", 0.65f},
          {"Ch1OutputTrim", "", 0.4f},
          {"Ch2OutputTrim", "", 0.4f}}},
        {"Bass",
         "Round DI",
         "Bass",
         "Ines Marlow",
         {"Dark", "Simple"},
         // Linked: channel 2 holds channel 1's settings, as the link plays them.
         {{"StereoLink", "On"},
          {"Ch1InputGain", "", 0.55f},
          {"Ch2InputGain", "", 0.55f},
          {"Ch1EnableEQ", "On"},
          {"Ch2EnableEQ", "On"},
          {"Ch1HighShelfGain", "", 0.4f},
          {"Ch2HighShelfGain", "", 0.4f},
          {"Ch1LowShelfGain", "", 0.6f},
          {"Ch2LowShelfGain", "", 0.6f}}},
        {"Mix",
         "Wide Bus",
         "Pad",
         "Jonah Reede",
         {"Ambient", "Bright"},
         {{"StereoMode", "M/S"},
          {"Ch1EnableEQ", "On"},
          {"Ch2EnableEQ", "On"},
          {"Ch2HighShelfGain", "", 0.62f},
          {"Ch2PresenceGain", "", 0.55f}}},
    };
    return sTable;
}

std::vector<PresetData> BuildFactoryPresets(const std::string& inContentsPath)
{
    WrapperLib::ContentLoader loader(0, std::vector<std::string>());
    if (loader.Init(inContentsPath, "") != 0)
        throw std::runtime_error("the contents file does not load: " + inContentsPath);
    GeneratorParams params;
    Corvane::JuceCorvaneLib::IPresetManager manager;
    WrapperLib::PresetParamWrapper wrapper(manager, params);
    const int row = PresetUtils::GetCurrentInstrumentId();
    std::vector<PresetData> presets;
    for (const SFactoryPreset& entry : FactoryPresetTable())
    {
        // The parameter store is reused for each row, so the reset has to come before the row's
        // settings.
        params.ResetToDefaults();
        for (const SSetting& setting : entry.mSettings)
            params.Apply(setting);
        PresetData preset;
        // The save is opened before the bridge is asked which parameters to process, and each of
        // those is then stored into this record.
        wrapper.BeginPresetSave();
        for (std::uint32_t id : wrapper.GetParamsToProcess(0))
            wrapper.StorePresetValues(preset, id);
        preset.mId = PresetDataId(entry.mPack, entry.mName, entry.mType, entry.mSoundDesigner, 0);
        preset.mId.mInstrumentId = row;
        preset.mId.mFactory = true;
        preset.mId.mCharacteristics = entry.mCharacteristics;
        preset.mId.mInstrumentVersion = wrapper.GetProductVersion(row);
        preset.mId.mTimeLastSave = kSaveTime;
        // Called once the values and the identity fields are filled in.
        preset.UpdateVariation();
        presets.push_back(std::move(preset));
    }
    return presets;
}

void WriteFactoryPresets(const std::vector<PresetData>& inPresets, const std::string& inFolder)
{
    namespace fs = std::filesystem;
    const std::string product = PresetUtils::kThisProductName;
    std::string featured = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1\">\n";
    for (const PresetData& preset : inPresets)
    {
        // Pack and name become parts of a path, so they are checked before one is built. A throw
        // here leaves the presets written earlier in the loop on disk.
        if (!PresetUtils::IsValidPathComponent(preset.mId.mPack) || !PresetUtils::IsValidPathComponent(preset.mId.mName))
            throw std::runtime_error("not a file name: " + preset.mId.ToString());
        const std::string relative =
            product + "/" + PresetUtils::kFactoryFolderName + "/" + preset.mId.mPack + "/" + preset.mId.mName;
        // The last path component is the preset file itself, named without an extension, so only
        // its parent is created.
        fs::create_directories(fs::path(inFolder + "/" + relative).parent_path());
        if (!Corvane::JuceCorvaneLib::WritePresetFile(inFolder + "/" + relative, preset))
            throw std::runtime_error("could not write " + relative);
        // Read by the init preset lookup and by the preset index, which prefixes the folder.
        featured += "  <item path=\"/" + XmlEscaped(relative) + "\"/>\n";
    }
    featured += "</rootnode>\n";
    // The stream creates no folders: the product folder is there because the loop wrote presets
    // below it.
    const std::string listPath = inFolder + "/" + product + "/" + PresetUtils::GetFeaturedPresetsFileName();
    std::ofstream list(listPath, std::ios::binary | std::ios::trunc);
    list << featured;
    // Flushing pushes the buffered text out, so both a failed open and a failed write show up in
    // this one test.
    if (!list.flush())
        throw std::runtime_error("could not write " + listPath);
}

} // namespace factorypresets
