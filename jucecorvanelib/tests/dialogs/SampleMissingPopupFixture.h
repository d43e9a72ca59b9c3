#pragma once

// What the missing-sample pop-up's tests share: a samples manager of given sample parameters
// that reports what a test tells it to and records the files it is given, the pop-up's
// description and the look-and-feel constants it reads.
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "tests/support/gui/BuiltView.h"

#include <set>
#include <string>
#include <vector>

namespace dialogtest {

using Corvane::JuceCorvaneLib::ISamplesManager;

// Only the id list, the extension list and SetSampleFromPath carry behaviour; the remaining
// overrides return neutral values to satisfy the interface.
class FakeSamplesManager : public ISamplesManager
{
public:
    FakeSamplesManager(std::vector<std::uint32_t> inIds, std::vector<std::string> inExtensions = {".wav"})
        : mIds(std::move(inIds)), mExtensions(std::move(inExtensions))
    {
    }

    // Tells the current listeners about one sample, synchronously, so a test can check the pop-up
    // right after the call.
    void Report(std::uint32_t inId, std::int32_t inStatus, const std::string& inPath)
    {
        // Iterates over a copy because a listener may register or unregister during its callback,
        // which would invalidate iterators into mListeners.
        const std::set<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            listener->OnSampleChanged(inId, inStatus, inPath);
    }

    bool AddSamplePath(std::int32_t, const std::string&, std::uint32_t&, std::int32_t) override { return false; }
    bool SplitPath(const std::string&, std::string&, std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplePath(std::int32_t, std::int32_t, const std::string&, std::int32_t) override { return false; }
    std::int32_t SetSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string& inPath, std::uint32_t inId, bool inWrite) override
    {
        // Writes one readable entry per call, such as "1=/new/kick.aif", with " (not written)"
        // added when inWrite is false. Comparing entries therefore checks id, path and flag
        // together.
        mGiven.push_back(std::to_string(inId) + "=" + inPath + (inWrite ? "" : " (not written)"));
        return 0;
    }
    std::string GetSamplesFolder() override { return std::string(); }
    AudioSample GetSample(std::uint32_t) override { return AudioSample(); }
    std::vector<std::uint32_t> GetSampleParamIds() override { return mIds; }
    std::vector<std::string> GetExtensions() override { return mExtensions; }

    std::vector<std::uint32_t> mIds;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mGiven;
};

// These heights go into the XML and into the tests' expected positions alike, so changing one here
// keeps both in step. The bottom label's y of 220 is written out and fits 300 - 80.
inline constexpr int kTopHeight = 60;
inline constexpr int kBottomHeight = 80;

// The switches leave out a mandatory part to provoke a build error. The OK button is nested in the
// bottom label, so inWithOk has no effect once inWithBottom is false.
inline std::string PopupXml(const std::string& inTitle = "SampleMissingPopup", bool inWithOk = true,
                     bool inWithBottom = true)
{
    return "<sample-missing-popup title='" + inTitle + "' x='0' y='0' w='600' h='300'>"
           "<label title='SampleMissingPopup Top' x='0' y='0' w='600' h='" + std::to_string(kTopHeight) + "'/>" +
           (inWithBottom ? "<label title='SampleMissingPopup Bottom' x='0' y='220' w='600' h='" +
                               std::to_string(kBottomHeight) + "'>" +
                               (inWithOk ? "<button title='SampleMissingPopup Ok Button' x='250' y='20' w='100' h='40'/>"
                                         : "") +
                               "</label>"
                         : "") +
           "</sample-missing-popup>";
}

// Colours and the font name are stored as strings and font sizes as numbers, in two separate maps.
// The record belongs to one view, so every view that builds the pop-up needs its own call.
inline void SetStyleConstants(testsupport::gui::BuiltView& ioView)
{
    auto& shared = ioView.Builder().GetShared();
    shared.mStringConstants["BROWSER_INFOS_CONTAINER_BG_COLOR"] = "FF202020";
    shared.mStringConstants["BROWSER_FONT"] = "NoSuchFont.ttf";
    shared.mStringConstants["BROWSER_GLOB_COLOR_1"] = "FFEEEEEE";
    shared.mStringConstants["BROWSER_INFOS_CONTAINER_BG_2"] = "FF404040";
    shared.mConstants["BROWSER_INFO_FONTSIZE_TEXT"] = 14.0;
    shared.mConstants["BROWSER_FONTSIZE_TITLE_2"] = 18.0;
}

} // namespace dialogtest
