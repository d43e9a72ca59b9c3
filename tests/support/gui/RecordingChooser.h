#pragma once

// A file chooser for tests: keeps the requests a dialog would show and answers the pending one as
// the user would.
#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace testsupport {
namespace gui {

class RecordingChooser : public Corvane::JuceCorvaneLib::IFileChooserPresenter
{
public:
    void Show(juce::Component&, const Corvane::JuceCorvaneLib::SFileChooserRequest& inRequest,
              std::function<void(const juce::File&)> inOnResult) override
    {
        mRequests.push_back(inRequest);
        mOnResult = std::move(inOnResult);
    }
    void Dismiss(juce::Component&) override { ++mDismissed; }
    bool IsPending() const { return static_cast<bool>(mOnResult); }
    // juce::File(): cancelled.
    void Answer(const juce::File& inFile)
    {
        auto onResult = std::move(mOnResult);
        mOnResult = nullptr;
        if (onResult)
            onResult(inFile);
    }

    std::vector<Corvane::JuceCorvaneLib::SFileChooserRequest> mRequests;
    std::function<void(const juce::File&)> mOnResult;
    int mDismissed = 0;
};

} // namespace gui
} // namespace testsupport
