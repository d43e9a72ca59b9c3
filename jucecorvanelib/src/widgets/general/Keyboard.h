#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/general/IKeyboard.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// One key of the image keyboard: a toggle bound to the key's parameter whose pictures show the
// key up and down. The keyboard plays it; its own clicks only reach the listeners.
class KeyboardKey : public ButtonControlled
{
public:
    KeyboardKey(const std::string& inName, unsigned inMidiNote, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                std::uint32_t inParamId)
        : KeyboardKey(inName, inMidiNote, inGenerator, inParamId, "Keyboard")
    {
    }

    // velocity / 127 to the key's parameter, as one edit gesture.
    void SendVelocity(int inVelocity);
    unsigned GetMidiNote() const { return mMidiNote; }

    void mouseDown(const juce::MouseEvent& inEvent) override { SmartComponent::mouseDown(inEvent); }
    void mouseUp(const juce::MouseEvent& inEvent) override { SmartComponent::mouseUp(inEvent); }

protected:
    // inKeyboardKind names the keyboard in the key's messages.
    KeyboardKey(const std::string& inName, unsigned inMidiNote, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                std::uint32_t inParamId, const char* inKeyboardKind);

private:
    unsigned mMidiNote;
    const char* mKeyboardKind;
};

// "keyboard": a piano keyboard of key pictures from one folder, whose file names carry each
// key's note and x position ("key_up_60_bounds_0_23.png"). Key i plays parameter first id + i.
// The keys are made by the last build hook.
class Keyboard : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::ISmartComponentListener,
                 public IKeyboard
{
public:
    struct SKeyInfo
    {
        std::string mDownImagePath;
        int mDownX = -1;
        std::string mUpImagePath;
        int mUpX = -1;
        KeyboardKey* mKey = nullptr; // owned by the child records
        int mOnX = 0;
        int mOffX = 0;
        int mOnWidth = 0;
        int mOnHeight = 0;
        int mOffWidth = 0;
        int mOffHeight = 0;
    };

    Keyboard(const std::string& inName, const std::string& inImageFolder, std::uint32_t inFirstParamId,
             unsigned inFirstNote, int inKeyCount, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             bool inTransparency, bool inAdjustSpacing, float inScaleX);

    static Keyboard* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void InitAsynchronouslyAtTheEnd() override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* inComponent) override;
    int ComputeVelocity(bool inIsBlackKey, bool inNoBlackKeyRule, const int& inY, const int& inKeyHeight) override;

    void NoteOnMouse(unsigned inKeyNum, int inVelocity);
    void NoteOffMouse();

    const std::map<unsigned, SKeyInfo>& GetKeys() const { return mKeys; }
    int GetCurrentKey() const { return mCurrentKey; }

private:
    void ReadKeysFolder(const juce::File& inFolder, int inKeyCount, unsigned inFirstNote);
    std::vector<std::unique_ptr<KeyboardKey>> LoadKeysImages();
    void LayoutKeys();
    void EvenWhiteKeyGaps();
    void ApplyKeyBounds(unsigned inNote, bool inOn);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<unsigned, SKeyInfo> mKeys;
    int mCurrentKey = -1;
    std::uint32_t mFirstParamId;
    unsigned mFirstNote;
    int mOriginX = 0;
    bool mTransparency;
    bool mAdjustSpacing;
    float mScaleX;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
