// One gain parameter and an editor with a single knob drawn by its own look-and-feel: the least a
// JUCE plug-in with a custom editor does at scan time and when its editor opens.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

// Draws the knob, edits the gain and applies it to the audio, with the processor's parameter tree
// as the single place the gain is kept. The slider attachment ties the knob to the tree's "gain"
// parameter, processBlock reads that parameter through a cached atomic, and saving and restoring
// go through the tree as XML. The editor borrows the tree by reference, so it must be destroyed
// before its processor.
class KnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider(juce::Graphics& ioGraphics, int inX, int inY, int inWidth, int inHeight, float inPosition,
                          float inStartAngle, float inEndAngle, juce::Slider&) override
    {
        const auto bounds = juce::Rectangle<int>(inX, inY, inWidth, inHeight).toFloat().reduced(8.0f);
        const float radius = juce::jmin(bounds.getWidth(), bounds.getHeight()) / 2.0f;
        const auto centre = bounds.getCentre();
        ioGraphics.setColour(juce::Colour(0xff2b2e33));
        ioGraphics.fillEllipse(bounds.withSizeKeepingCentre(radius * 2.0f, radius * 2.0f));
        // inPosition runs from 0 to 1, so 0.5 points midway between the two end angles; with the
        // linear -24 to 24 range that is 0 dB.
        const float angle = inStartAngle + inPosition * (inEndAngle - inStartAngle);
        juce::Path pointer;
        // Built around the origin and pointing up, from the rim halfway to the middle, so the
        // rotation must come before the move to the centre; reversed, the pointer would swing
        // around the component's corner.
        pointer.addRoundedRectangle(-2.0f, -radius, 4.0f, radius * 0.5f, 2.0f);
        pointer.applyTransform(juce::AffineTransform::rotation(angle).translated(centre));
        ioGraphics.setColour(juce::Colour(0xffe8a33d));
        ioGraphics.fillPath(pointer);
    }
};

class GainEditor : public juce::AudioProcessorEditor
{
public:
    GainEditor(juce::AudioProcessor& inProcessor, juce::AudioProcessorValueTreeState& inState)
        : juce::AudioProcessorEditor(inProcessor), mAttachment(inState, "gain", mKnob)
    {
        mKnob.setLookAndFeel(&mLookAndFeel);
        mKnob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        mKnob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 20);
        addAndMakeVisible(mKnob);
        // setSize calls resized(), so it comes last, once the knob is set up and added.
        setSize(300, 240);
    }

    ~GainEditor() override { mKnob.setLookAndFeel(nullptr); }

    void paint(juce::Graphics& ioGraphics) override
    {
        ioGraphics.fillAll(juce::Colour(0xff17191c));
        ioGraphics.setColour(juce::Colours::white);
        ioGraphics.setFont(18.0f);
        ioGraphics.drawText("Gain", getLocalBounds().removeFromTop(36), juce::Justification::centred);
    }

    // The 36 pixels are the title strip in paint(); at 300 by 240 the knob gets 240 by 184 at (30,
    // 46).
    void resized() override { mKnob.setBounds(getLocalBounds().withTrimmedTop(36).reduced(30, 10)); }

private:
    // Members are destroyed in reverse: the attachment lets go of the knob while it exists, and
    // the look-and-feel outlives both.
    KnobLookAndFeel mLookAndFeel;
    juce::Slider mKnob;
    juce::AudioProcessorValueTreeState::SliderAttachment mAttachment;
};

class GainProcessor : public juce::AudioProcessor
{
public:
    GainProcessor()
        : juce::AudioProcessor(BusesProperties()
                                   .withInput("Input", juce::AudioChannelSet::stereo())
                                   .withOutput("Output", juce::AudioChannelSet::stereo())),
          mState(*this, nullptr, "state",
                 {std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{"gain", 1}, "Gain",
                                                              juce::NormalisableRange<float>(-24.0f, 24.0f), 0.0f)})
    {
        // The tree owns this atomic, which holds the value in decibels, not normalised to 0..1.
        mGain = mState.getRawParameterValue("gain");
    }

    const juce::String getName() const override { return "GainReference"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    bool isBusesLayoutSupported(const BusesLayout& inLayouts) const override
    {
        return inLayouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo() &&
               inLayouts.getMainInputChannelSet() == inLayouts.getMainOutputChannelSet();
    }

    void processBlock(juce::AudioBuffer<float>& ioBuffer, juce::MidiBuffer&) override
    {
        // One factor for the whole block: 0 dB gives 1, 24 dB about 15.8, -24 dB about 0.063.
        ioBuffer.applyGain(juce::Decibels::decibelsToGain(mGain->load()));
    }

    juce::AudioProcessorEditor* createEditor() override { return new GainEditor(*this, mState); }
    bool hasEditor() const override { return true; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& outData) override
    {
        if (auto xml = mState.copyState().createXml())
            copyXmlToBinary(*xml, outData);
    }

    void setStateInformation(const void* inData, int inSize) override
    {
        // Data that holds no readable XML yields null, and the current state stays.
        if (auto xml = getXmlFromBinary(inData, inSize))
            mState.replaceState(juce::ValueTree::fromXml(*xml));
    }

private:
    juce::AudioProcessorValueTreeState mState;
    std::atomic<float>* mGain = nullptr;
};

} // namespace

// JUCE's plug-in wrapper links to this function by name, so it stays outside the anonymous
// namespace; the caller owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new GainProcessor();
}
