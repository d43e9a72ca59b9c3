// One "param" element of the processor contents file into one parameter descriptor.
#include "wrapperlib/src/Contents/ContentLoader.h"

#include "basictools/CException.h"
#include "basictools/FilePathIndexer.h"
#include "basictools/XmlTools.h"
#include "wrapperlib/src/Contents/ContentLoaderTools.h"
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"
#include "wrapperlib/src/Contents/AudioSample.h"

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Corvane {
namespace WrapperLib {

using namespace contenttools;

namespace {

// Value of processor_paramname that makes ReadParam reuse the full composed parameter name, block
// prefix included.
constexpr const char* kSameAsVstName = "SAME_AS_VST_NAME";
constexpr const char* kPreSonusHost = "PreSonus VST3 Host";
constexpr std::uint32_t kMappingParamDataSize = 4;
constexpr std::size_t kSamplePathSize = 260;

std::string Quoted(const char* inText)
{
    return std::string("\"") + inText + "\"";
}

} // namespace

// Replaces each IDX_ token, made of IDX_ and a block name, with the number that follows that block
// in the parameter's name, plus inOffset. For parameter Osc3_Level, the text LFO_IDX_Osc_Depth
// becomes LFO_3_Depth with offset 0 and LFO_2_Depth with offset -1. Text without a token comes
// back unchanged.
std::string ContentLoader::ResolveBlockIndexes(const std::string& inText, const std::string& inName,
                                               std::int32_t inOffset)
{
    static const std::string kIdx = "IDX_";
    if (inText.size() < kIdx.size())
        return inText;
    std::string result = inText;
    std::size_t position = result.find(kIdx);
    while (position != std::string::npos)
    {
        const std::size_t start = position + kIdx.size();
        const std::size_t nextUnderscore = result.find('_', start);
        // Position of the following token before the replacement changes the length of the string;
        // it is corrected at the end of the loop.
        const std::size_t nextIdx = result.find(kIdx, start);
        // The block name ends at the next underscore, at a token that follows directly, or at the
        // end of the text. A block name that itself contains an underscore can therefore not be
        // written in a token.
        const std::size_t end = std::min({nextUnderscore, nextIdx, result.size()});
        const std::string block = result.substr(start, end - start);
        if (block.empty())
            throw CException("Empty block name in '" + inText + "' for parameter " + inName, __FILE__, __LINE__);

        // The block name must be followed by the instance number (or end the name).
        bool found = false;
        std::string digits;
        // Tries one occurrence of the block name after another until one fits. For block Osc in
        // OscMix_Osc2 the first is followed by M and skipped, and the second gives 2. An
        // occurrence that ends the name stops the search without digits and is refused below as a
        // bad index.
        for (std::size_t at = inName.find(block); at != std::string::npos; at = inName.find(block, at + block.size()))
        {
            std::size_t after = at + block.size();
            if (after < inName.size() && !std::isdigit(static_cast<unsigned char>(inName[after])))
                continue;
            while (after < inName.size() && std::isdigit(static_cast<unsigned char>(inName[after])))
                digits += inName[after++];
            found = true;
            break;
        }
        if (!found)
            throw CException("Couldn't find idx in block " + block + " for parameter " + inName, __FILE__, __LINE__);

        std::int32_t number = 0;
        try
        {
            // Thrown just to reach the handler below, so that missing digits and a failed
            // conversion end in the same message, with the parameter name in it.
            if (digits.empty())
                throw std::invalid_argument("no digits");
            number = StrictInt(digits);
        }
        catch (const std::exception&)
        {
            throw CException("Bad block index for parameter " + inName + ": " + digits, __FILE__, __LINE__);
        }
        // Widened to 64 bits so that adding the offset cannot overflow when the number is near the
        // 32-bit limit.
        const std::string replacement = std::to_string(static_cast<std::int64_t>(number) + inOffset);
        const std::size_t replacedLength = kIdx.size() + block.size();
        // Removes the prefix and the block name but leaves the underscore after them, which
        // belongs to the surrounding text.
        result.replace(position, replacedLength, replacement);
        // Shifts the saved position by the change in length. In IDX_Osc_IDX_Lfo the second token
        // is at 8; replacing the 7 characters of the first by one digit moves it to 8 + 1 - 7 = 2.
        // Adding before subtracting keeps the unsigned value from wrapping on the way.
        position = nextIdx == std::string::npos ? std::string::npos : nextIdx + replacement.size() - replacedLength;
    }
    return result;
}

// Fills one descriptor from the attributes in a fixed sequence, because later groups test flags
// and data that earlier ones set. Contradictory attributes end in an exception, so the caller gets
// a complete descriptor or none. An absent optional attribute mostly leaves the descriptor's
// default in place.
ParamDescriptor ContentLoader::ReadParam(const XmlNode* inNode, const ItemLists& inItemLists, bool inIsVst,
                                         const std::string& inHostApplicationName, const std::string& inBlockNodeName,
                                         const std::string& inBlockDisplayName, const std::string& inBlockProcName,
                                         bool inUnderscore, bool inProcNameNoPrefix) const
{
    ParamDescriptor d;
    auto attribute = [inNode](const char* inName) { return FindAttribute(inNode, inName); };
    // Captures the descriptor by reference and passes its name along, so it must not be used
    // before mName is composed.
    auto boolOf = [&d](const XmlAttribute* inAttribute, const char* inName) {
        return BoolValue(inAttribute, d.mName, inName);
    };
    // The reported file and line are those of this lambda, so the message itself has to tell which
    // check failed.
    auto fail = [](const std::string& inMessage) { throw CException(inMessage, __FILE__, __LINE__); };
    const std::string separator = inUnderscore ? "_" : "";

    // Names, composed with the block instance that holds the parameter.
    const std::string name = RequiredValue(inNode, "name");
    // Block Osc1 and name Freq give Osc1_Freq, or Osc1Freq when the block turns underscores off.
    // An empty name is accepted inside a block, and the parameter is then called Osc1.
    d.mName = inBlockNodeName.empty() ? name : inBlockNodeName + (name.empty() ? "" : separator + name);
    const XmlAttribute* displayAttribute = attribute("display_name");
    // Falls back to the bare name, not the composed one, since the block's display text is put in
    // front just below.
    const std::string display = displayAttribute ? Value(displayAttribute) : name;
    // The joint is a space here whatever inUnderscore says: Osc1 and Freq show as Osc1 Freq.
    d.mDisplayName =
        inBlockDisplayName.empty() ? display : inBlockDisplayName + (display.empty() ? "" : " " + display);

    // Processor binding.
    const std::string instance = RequiredValue(inNode, "processor_instance");
    const ProcessorDescriptor& processor = ProcessorDescriptors::getInstance()->FindByName(instance);
    // An empty instance name in the returned descriptor is how a failed lookup is recognised.
    if (processor.mProcessorInstanceName.empty())
        fail("Processor name not defined " + instance);
    d.mProcessorIndex = processor.mProcessorId;

    const XmlAttribute* transmitted = attribute("transmittedtoprocessor");
    if (transmitted && !boolOf(transmitted, "transmittedtoprocessor"))
    {
        // With transmittedtoprocessor off, processor_paramname is neither required nor read.
        d.SetFlag(ParamFlags::kTransmittedToProcessor, false);
        d.mProcessorParamName = kDontTransmitToEngine;
        d.mHasProcessorParam = false;
    }
    else
    {
        d.SetFlag(ParamFlags::kTransmittedToProcessor, true);
        const XmlAttribute* procName = attribute("processor_paramname");
        if (!procName)
            fail("Param " + d.mName +
                 "] A ProcessorParamName is mandatory, with one of the following choice: SAME_AS_VST_NAME, "
                 "DONT_TRANSMIT_TO_ENGINE, engine param name");
        // The two reserved words are tested first and so take no prefix. Otherwise, for freq, a
        // block engine name osc1 gives osc1_freq; without one, the no-prefix setting gives plain
        // freq; failing that, the node name gives Osc1_freq. An empty value inside a prefixed
        // block yields the prefix alone.
        const std::string p = Value(procName);
        if (p == kSameAsVstName)
            d.mProcessorParamName = d.mName;
        else if (p == kDontTransmitToEngine)
        {
            // Clears just mHasProcessorParam. kTransmittedToProcessor stays set, so the checks
            // below that require transmittedtoprocessor to be 0 still refuse this parameter.
            d.mProcessorParamName = p;
            d.mHasProcessorParam = false;
        }
        else if (!inBlockProcName.empty())
            d.mProcessorParamName = inBlockProcName + (p.empty() ? "" : separator + p);
        else if (inProcNameNoPrefix)
            d.mProcessorParamName = p;
        else if (!inBlockNodeName.empty())
            d.mProcessorParamName = inBlockNodeName + (p.empty() ? "" : separator + p);
        else
            d.mProcessorParamName = p;
    }

    // Data or items.
    if (const XmlAttribute* dataSize = attribute("datasize"))
    {
        // Reached whenever datasize is present, even if it is 0. The attribute also takes
        // precedence over item children, which are then not read.
        if (inIsVst)
            fail("Param Data not allowed in vst params " + d.mName);
        const std::int64_t size = LenientInt(Value(dataSize));
        // Must precede the cast to an unsigned size, where a negative value would become a huge
        // allocation. Both 0 and kMaxDataSize are accepted.
        if (size < 0 || size > kMaxDataSize)
            fail(d.mName + ": datasize " + Value(dataSize) + " out of range (0 to " + std::to_string(kMaxDataSize) +
                 ")");
        const XmlAttribute* variable = attribute("variablesize");
        if (variable && boolOf(variable, "variablesize"))
        {
            // Depends on the processor binding having been read above.
            if (d.HasFlag(ParamFlags::kTransmittedToProcessor))
                fail(d.mName + ": variablesize param MUST have transmittedtoprocessor=" + Quoted("0"));
            d.SetFlag(ParamFlags::kVariableSize, true);
        }
        // Starts as zeros, which remain the content when datainitval is absent.
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size), 0);
        if (const XmlAttribute* initValue = attribute("datainitval"))
        {
            // The value is written as whole 4-byte floats, so a remainder could not be filled.
            if (size % 4 != 0)
                fail(d.mName + ": When using datainitval, the datasize should be a multiple of " + std::to_string(4));
            const float value = LenientFloat(Value(initValue));
            // Repeats the value over the whole buffer: datasize 16 with datainitval 0.5 gives four
            // floats of 0.5 in the machine's byte order. Copying bytes avoids treating the byte
            // buffer as an array of floats.
            for (std::size_t offset = 0; offset < buffer.size(); offset += sizeof(float))
                std::memcpy(buffer.data() + offset, &value, sizeof(float));
        }
        d.mData.SetData(buffer.data(), buffer.size());
    }
    else if (inNode->first_node("item") || inNode->first_node("item_list"))
    {
        ReadDiscreteParamAttributes(inNode, inItemLists, d);
    }

    // The offset of -1 turns block numbers that start at 1 into ids that start at 0: in Osc1_Freq,
    // IDX_Osc becomes 0. A plain number holds no token and is taken as written.
    if (const XmlAttribute* singleId = attribute("singleid"))
        d.mSingleId = StrictInt(ResolveBlockIndexes(Value(singleId), d.mName, -1));

    const XmlAttribute* midiAssignable = attribute("midiassignable");
    if (!inIsVst)
    {
        // The mere presence of the attribute is refused on an internal parameter, even with a
        // false value.
        if (midiAssignable)
            fail("An internal parameter cannot be midiassignable : " + d.mName);
        d.mMidiAssignable = false;
    }
    else if (midiAssignable)
    {
        d.mMidiAssignable = boolOf(midiAssignable, "midiassignable");
    }

    if (const XmlAttribute* mappable = attribute("mappable"))
    {
        // The presence of mappable, not its value, opens this group, so mapping_param is required
        // even when mappable is off.
        d.mMappable = boolOf(mappable, "mappable");
        // Offset 0 keeps the number as it stands in the name, because the result names another
        // parameter: for Osc2_Freq, Map_IDX_Osc becomes Map_2.
        d.mMappingParamName = ResolveBlockIndexes(RequiredValue(inNode, "mapping_param"), d.mName, 0);
        if (const XmlAttribute* amount = attribute("amount_param"))
            d.mAmountParamName = ResolveBlockIndexes(Value(amount), d.mName, 0);
        if (const XmlAttribute* nbMapping = attribute("nb_mapping"))
            d.mNbMapping = static_cast<std::uint32_t>(StrictInt(Value(nbMapping)));
        if (const XmlAttribute* mappedSlot = attribute("mapped_slot"))
            d.mMappedSlot = StrictInt(ResolveBlockIndexes(Value(mappedSlot), d.mName, 0));
        const XmlAttribute* mapAssignable = attribute("map_assignable");
        d.mMapAssignable = mapAssignable ? boolOf(mapAssignable, "map_assignable") : true;
    }

    const XmlAttribute* isMapping = attribute("is_mapping_param");
    if (isMapping && boolOf(isMapping, "is_mapping_param"))
    {
        d.mIsMappingParam = true;
        // These two are defaults for a mapping parameter; the storage attributes read further down
        // can still clear them.
        d.SetFlag(ParamFlags::kSavedInState, true);
        d.SetFlag(ParamFlags::kSavedInPreset, true);
        const std::uint8_t none[kMappingParamDataSize] = {0xFF, 0xFF, 0xFF, 0xFF};
        d.mData.SetData(none, kMappingParamDataSize);
    }
    const XmlAttribute* isAmount = attribute("is_mapping_amount_param");
    if (isAmount && boolOf(isAmount, "is_mapping_amount_param"))
    {
        // Works because is_mapping_param was read first; the macro name check below relies on both
        // in the same way.
        if (d.mIsMappingParam)
            fail("Param " + d.mName + " can't have is_mapping_param and is_mapping_amount_param at the same time.");
        d.mIsMappingAmountParam = true;
    }
    const XmlAttribute* isMacroName = attribute("is_macro_name_param");
    if (isMacroName && boolOf(isMacroName, "is_macro_name_param"))
    {
        if (d.mIsMappingParam || d.mIsMappingAmountParam)
            fail("Param " + d.mName +
                 " can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the same time.");
        // The data comes from the datasize branch above, so this test has to stay after it.
        if (!d.mData.IsData())
            fail("Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)");
        d.mIsMacroNameParam = true;
    }

    if (const XmlAttribute* defaultValue = attribute("defaultvalnorm"))
    {
        const float value = LenientFloat(Value(defaultValue));
        d.mData.SetFloat(value);
        // The default doubles as the reset value. An explicit resetvalnorm is read afterwards and
        // replaces it: defaultvalnorm 0.5 with resetvalnorm 0 starts at 0.5 and resets to 0.
        d.mResetValue = value;
    }
    if (const XmlAttribute* resetable = attribute("resetable"))
        d.mResetable = boolOf(resetable, "resetable");
    if (const XmlAttribute* resetValue = attribute("resetvalnorm"))
        d.mResetValue = LenientFloat(Value(resetValue));
    if (const XmlAttribute* unitId = attribute("vstunitid"))
        d.mVstUnitId = static_cast<std::int32_t>(LenientInt(Value(unitId)));

    const XmlAttribute* mapping = attribute("mapping");
    const XmlAttribute* mappingMin = attribute("mapping-min");
    const XmlAttribute* mappingMax = attribute("mapping-max");
    if (mapping || mappingMin || mappingMax)
    {
        // Bounds given without a mapping name select the linear curve.
        const std::string tag = mapping ? Value(mapping) : "linear";
        const MappingTools::IPotardMapping* curve = MappingTools::CreatePotardMapping(tag);
        float minimum = 0.0f;
        float maximum = 0.0f;
        // A direct curve ignores the bounds and keeps 0 for both; the others need both attributes,
        // so giving just one of them is an error.
        if (!curve->IsDirect())
        {
            minimum = LenientFloat(RequiredValue(inNode, "mapping-min"));
            maximum = LenientFloat(RequiredValue(inNode, "mapping-max"));
        }
        // -1 is what the mapping receives when no precision is given. The finetune attribute is
        // looked at just when mapping-precision is present.
        std::int32_t steps = -1;
        std::int32_t fineSteps = -1;
        if (const XmlAttribute* precision = attribute("mapping-precision"))
        {
            steps = static_cast<std::int32_t>(LenientInt(Value(precision)));
            fineSteps = steps;
            if (const XmlAttribute* fine = attribute("mapping-precision-finetune"))
            {
                const auto fineValue = static_cast<std::int32_t>(LenientInt(Value(fine)));
                // -1 means no separate fine precision: with mapping-precision 100, a finetune of
                // 1000 gives 100 and 1000, while -1 gives 100 and 100.
                if (fineValue != -1)
                    fineSteps = fineValue;
            }
        }
        d.mMapping = MappingTools::Mapping(tag, steps, minimum, maximum);
        // Set after the assignment above, which replaces the whole mapping object.
        d.mMapping.mPrecisionFinetune = fineSteps;
    }

    // VST3 flags: at most one of the five attributes, and none on an internal parameter.
    const XmlAttribute* noFlag = attribute("vstnoflag");
    const XmlAttribute* bypass = attribute("bypass");
    const XmlAttribute* automatable = attribute("automatable");
    const XmlAttribute* midiCc = attribute("midicc");
    const XmlAttribute* programChange = attribute("isprogramchange");
    // Counts attributes that are present, whatever their values, so automatable 0 next to bypass 1
    // is already a conflict.
    const int flagAttributes = (noFlag ? 1 : 0) + (bypass ? 1 : 0) + (automatable ? 1 : 0) + (midiCc ? 1 : 0) +
                               (programChange ? 1 : 0);
    if (flagAttributes >= 2)
        fail("Attributes vstnoflag, bypass, automatable, midicc, and isprogramchange are exclusive.");
    if (!inIsVst)
    {
        if (flagAttributes == 1)
            fail("Internal parameter " + d.mName + " can't have vst flags.");
        d.mVstFlags = ParamVstFlags::kNoFlags;
    }
    else if (noFlag)
    {
        // Accepts just the value that has an effect; writing vstnoflag 0 is an error rather than a
        // silent no-op. The branches for bypass, automatable and midicc follow the same rule.
        if (Value(noFlag) != "1")
            fail("Useless parameters vstnoflag");
        d.mVstFlags = ParamVstFlags::kNoFlags;
    }
    else if (bypass)
    {
        if (Value(bypass) != "1")
            fail("Useless parameters bypass");
        d.mVstFlags = ParamVstFlags::kIsBypass | ParamVstFlags::kCanAutomate;
    }
    else if (automatable)
    {
        if (Value(automatable) != "0")
            fail("Useless parameters CanAutomate");
        // For this host the automation bit is removed and the remaining default flags are kept.
        // For other hosts the flags are replaced by read-only alone.
        if (inHostApplicationName == kPreSonusHost)
            d.mVstFlags &= ~ParamVstFlags::kCanAutomate;
        else
            d.mVstFlags = ParamVstFlags::kIsReadOnly;
    }
    else if (midiCc)
    {
        // A plain text comparison: any value other than exactly 0 marks the parameter as hidden.
        if (Value(midiCc) == "0")
            fail("Useless parameters IsMidiCCHelper");
        d.mVstFlags = ParamVstFlags::kIsHidden;
    }
    else if (programChange && boolOf(programChange, "isprogramchange"))
    {
        // With isprogramchange off, this branch is not taken and the default flags stay, although
        // the attribute still counted in the exclusivity test.
        d.mVstFlags = ParamVstFlags::kIsProgramChange;
    }

    if (const XmlAttribute* unit = attribute("unit"))
    {
        const std::string unitName = Value(unit);
        std::uint32_t code = kUnitNoUnit;
        if (!FindUnitCode(unitName, code))
            fail("Unit not defined " + unitName + " for param " + d.mName);
        d.mUnit = code;
        // The unit that stands for no unit is stored with an empty name, not with the text from
        // the attribute.
        d.mUnitName = code == kUnitNoUnit ? std::string() : unitName;
    }

    // Storage and load flags, in this order: the later ones win.
    if (const XmlAttribute* prefFile = attribute("savedinpreffile"))
    {
        const bool on = boolOf(prefFile, "savedinpreffile");
        d.SetFlag(ParamFlags::kSavedInPrefFile, on);
        // Turning the preference file on also takes the parameter out of state and preset. Turning
        // it off changes nothing but its own flag and does not bring the other two back.
        if (on)
        {
            d.SetFlag(ParamFlags::kSavedInState, false);
            d.SetFlag(ParamFlags::kSavedInPreset, false);
            d.SetFlag(ParamFlags::kNotSetModified, true);
        }
    }
    if (const XmlAttribute* notSetModified = attribute("notsetmodified"))
    {
        const bool on = boolOf(notSetModified, "notsetmodified");
        // Can undo the flag set by savedinpreffile: with savedinpreffile 1 and notsetmodified 0,
        // the parameter counts as a modification again but stays out of state and preset.
        d.SetFlag(ParamFlags::kNotSetModified, on);
        if (on)
        {
            d.SetFlag(ParamFlags::kSavedInState, false);
            d.SetFlag(ParamFlags::kSavedInPreset, false);
        }
    }
    struct SFlagAttribute
    {
        const char* mName;
        std::uint64_t mFlag;
    };
    // Explicit attributes come last so that they override the side effects above: savedinpreffile
    // 1 with savedinstate 1 stores the parameter in both places.
    for (const SFlagAttribute& flag : {SFlagAttribute{"savedinstate", ParamFlags::kSavedInState},
                                       SFlagAttribute{"savedinpreset", ParamFlags::kSavedInPreset},
                                       SFlagAttribute{"ignoreonload", ParamFlags::kIgnoreOnLoad},
                                       SFlagAttribute{"resetonload", ParamFlags::kResetOnLoad}})
    {
        if (const XmlAttribute* value = attribute(flag.mName))
            d.SetFlag(flag.mFlag, boolOf(value, flag.mName));
    }
    if (const XmlAttribute* engineListener = attribute("enginelistener"))
        d.mEngineListener = boolOf(engineListener, "enginelistener");

    const XmlAttribute* optimizeSave = attribute("optimizesave");
    const XmlAttribute* optimizeLoad = attribute("optimizeload");
    const std::string ignoreOnLoadConflict = d.mName + ": Can't have optimizeload and ignoreonload on a parameter.";
    if (const XmlAttribute* optimizeBoth = attribute("optimizesaveload"))
    {
        if (optimizeSave || optimizeLoad)
            fail(d.mName + ": Can't have " + (optimizeSave ? "optimizesave" : "optimizeload") +
                 " if optimizesaveload is present.");
        // Needs ignoreonload to have been read by the loop above. The conflict is raised before
        // the value is looked at, so optimizesaveload 0 is refused as well.
        if (d.HasFlag(ParamFlags::kIgnoreOnLoad))
            fail(ignoreOnLoadConflict);
        const bool on = boolOf(optimizeBoth, "optimizesaveload");
        d.SetFlag(ParamFlags::kOptimizeSave, on);
        d.SetFlag(ParamFlags::kOptimizeLoad, on);
    }
    else
    {
        if (optimizeSave)
            d.SetFlag(ParamFlags::kOptimizeSave, boolOf(optimizeSave, "optimizesave"));
        if (optimizeLoad)
        {
            if (d.HasFlag(ParamFlags::kIgnoreOnLoad))
                fail(ignoreOnLoadConflict);
            d.SetFlag(ParamFlags::kOptimizeLoad, boolOf(optimizeLoad, "optimizeload"));
        }
    }

    if (const XmlAttribute* stream = attribute("stream"))
    {
        // The presence of the attribute makes the parameter a stream, and its value is just the
        // id, so 0 does not turn it off.
        d.mIsStream = true;
        d.mStreamId = StrictInt(Value(stream));
    }
    if (const XmlAttribute* hideOnMono = attribute("hide-on-mono"))
        d.SetFlag(ParamFlags::kHideOnMono, boolOf(hideOnMono, "hide-on-mono"));

    // Special data parameters: the first one set ends the read.
    const XmlAttribute* fileIndexer = attribute("is_file_indexer");
    if (fileIndexer && boolOf(fileIndexer, "is_file_indexer"))
    {
        d.SetFlag(ParamFlags::kFileIndexer, true);
        d.SetFlag(ParamFlags::kVariableSize, true);
        // Stricter than the audio sample object below: DONT_TRANSMIT_TO_ENGINE is not enough,
        // because it leaves this flag set.
        if (d.HasFlag(ParamFlags::kTransmittedToProcessor))
            fail(d.mName + ": file indexer param MUST have transmittedtoprocessor=" + Quoted("0"));
        std::int64_t capacity = FilePathIndexer::kDefaultMaxPaths;
        if (const XmlAttribute* maxPaths = attribute("indexer_max_paths_count"))
        {
            capacity = LenientInt(Value(maxPaths));
            if (capacity > kMaxIndexerPaths)
                fail(d.mName + ": indexer_max_paths_count " + Value(maxPaths) + " out of range (at most " +
                     std::to_string(kMaxIndexerPaths) + ")");
            // Zero and negative counts fall back to the default, while too large ones were refused
            // above. Both tests have to come before the narrowing to 32 bits.
            if (capacity <= 0)
                capacity = FilePathIndexer::kDefaultMaxPaths;
        }
        const FilePathIndexer indexer(-1, -1, static_cast<std::int32_t>(capacity));
        // The initial content is a serialized new indexer, so the data starts in the indexer's own
        // format rather than as the plain bytes set up by datasize.
        const std::string bytes = indexer.Serialize();
        d.mData.SetData(bytes.data(), bytes.size());
        return d;
    }
    const XmlAttribute* sampleObject = attribute("is_audio_sample_object");
    if (sampleObject && boolOf(sampleObject, "is_audio_sample_object"))
    {
        d.SetFlag(ParamFlags::kAudioSampleObject, true);
        d.SetFlag(ParamFlags::kVariableSize, true);
        // Satisfied by DONT_TRANSMIT_TO_ENGINE or by transmittedtoprocessor 0, since both clear
        // mHasProcessorParam.
        if (d.mHasProcessorParam)
            fail(d.mName + ": audio sample object param MUST have processor_paramname=" +
                 Quoted(kDontTransmitToEngine));
        // A default-constructed sample supplies the initial bytes, in the serialized form of a
        // real one.
        const std::string bytes = JuceCorvaneLib::SerializeAudioSample(JuceCorvaneLib::ISamplesManager::AudioSample());
        d.mData.SetData(bytes.data(), bytes.size());
        return d;
    }
    const XmlAttribute* samplePath = attribute("is_audio_sample_path");
    if (samplePath && boolOf(samplePath, "is_audio_sample_path"))
    {
        // Unlike the two kinds above, a sample path may be sent to the processor and is not marked
        // as variable in size.
        d.SetFlag(ParamFlags::kAudioSamplePath, true);
        d.mData.SetData(nullptr, kSamplePathSize);
    }
    return d;
}

} // namespace WrapperLib
} // namespace Corvane
