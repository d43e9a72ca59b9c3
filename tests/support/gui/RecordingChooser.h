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
    void ConfirmOverwrite(juce::Component&, const juce::File& inFile, std::function<void(bool)> inOnAnswer) override
    {
        mOverwriteQuestions.push_back(inFile);
        mOnOverwrite = std::move(inOnAnswer);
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

    // Answers the pending overwrite question.
    void AnswerOverwrite(bool inReplace)
    {
        auto onAnswer = std::move(mOnOverwrite);
        mOnOverwrite = nullptr;
        if (onAnswer)
            onAnswer(inReplace);
    }

    std::vector<Corvane::JuceCorvaneLib::SFileChooserRequest> mRequests;
    std::vector<juce::File> mOverwriteQuestions;
    std::function<void(bool)> mOnOverwrite;
    std::function<void(const juce::File&)> mOnResult;
    int mDismissed = 0;
};

} // namespace gui
} // namespace testsupport
