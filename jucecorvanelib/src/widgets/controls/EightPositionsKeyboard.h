#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/IKeyboard.h"
#include "jucecorvanelib/src/widgets/general/Keyboard.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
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

// One part of a key of the eight-position keyboard (a white key's upper or lower part, or a
// black key). Its picture is one of eight: its own state and whether the nearest white and black
// keys to its left are down, each a bit of the position index.
class EightPositionsKeyboardKey : public KeyboardKey
{
public:
    static constexpr std::uint32_t kPositionCount = 8;

    EightPositionsKeyboardKey(const std::string& inTitle, unsigned inMidiNote,
                              DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);

    // Only where the current picture is drawn (alpha above 63), so that overlapping parts share
    // the mouse by their pictures.
    bool hitTest(int inX, int inY) override;
    void Draw(juce::Graphics& inGraphics) override;
    bool ShouldSaveBounds() const override { return false; }

    // The paths keep "__SIZE__" for the size folder, so that a new size reloads them.
    void AddPositionPath(const std::string& inPath) { mPositionPaths.push_back(inPath); }
    std::string GetKeyPositionImagePath(std::uint32_t inPosition) const;
    juce::Image GetKeyPositionImage(std::uint32_t inPosition) const;

    void SetLeftWhitePressed(bool inPressed);
    void SetLeftBlackPressed(bool inPressed);
    bool IsLeftWhitePressed() const { return mLeftWhitePressed; }
    bool IsLeftBlackPressed() const { return mLeftBlackPressed; }
    // The position of the flags and the key's state; the picture reloads when it changed.
    void UpdatePosition();
    void ReloadImage();
    std::uint32_t GetPosition() const { return mPosition; }
    // The share of the picture's height, from the top, that its opaque part covers (read from row
    // 10 down); 1 without a picture.
    float GetOpaqueHeightRatio() const;

private:
    std::uint32_t mPosition = 0;
    bool mLeftWhitePressed = false;
    bool mLeftBlackPressed = false;
    std::vector<std::string> mPositionPaths;
    juce::Image mImage;
};

// "eight-positions-keyboard": a playable keyboard drawn from a folder of key pictures, one
// sub-folder "key_<note>" per key with a picture per position ("pos_<N>_x_<x>.png" for the upper
// part or the whole key, "lower_pos_<N>_x_<x>.png" for a white key's front). Key k plays
// parameter first id + k; the keys are made by the last build hook.
class EightPositionsKeyboard : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener,
                               public IKeyboard
{
public:
    struct SKeyInfo
    {
        using Paths = std::array<std::string, EightPositionsKeyboardKey::kPositionCount>;
        using Sizes = std::array<std::int32_t, EightPositionsKeyboardKey::kPositionCount>;

        Paths mLowerImagePaths;
        Paths mUpperImagePaths;
        Sizes mPosX{};
        Sizes mWidth{};
        Sizes mLowerHeight{};
        Sizes mUpperHeight{};
        EightPositionsKeyboardKey* mLowerKey = nullptr; // owned by the child records
        EightPositionsKeyboardKey* mUpperKey = nullptr;
    };

    EightPositionsKeyboard(const std::string& inTitle, const std::string& inImagePath, std::uint32_t inFirstParamId,
                           std::uint32_t inMidiFirst, std::int32_t inNbKeys,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator, bool inTransparency,
                           float inScaleKeysPosX);
    ~EightPositionsKeyboard() override;

    static EightPositionsKeyboard* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                          DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void InitAsynchronouslyAtTheEnd() override;
    void OnResized() override { UpdateLayout(); }
    void PropagateToChildren() override { UpdateLayout(); }

    virtual void OnKeyClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent);
    virtual void NoteOffMouse();
    virtual void OnKeyDragged(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent);
    virtual void OnKeyStateChanged(DeclarativeUI::SmartComponent* inComponent);
    int ComputeVelocity(bool inIsBlackKey, bool inNoBlackKeyRule, const int& inY, const int& inKeyHeight) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
    {
        OnKeyClicked(inComponent, inEvent);
    }
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { NoteOffMouse(); }
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
    {
        OnKeyDragged(inComponent, inEvent);
    }
    void onSmartComponentStateChanged(DeclarativeUI::SmartComponent* inComponent) override
    {
        OnKeyStateChanged(inComponent);
    }

    void NoteOnMouse(unsigned inKeyNum, int inVelocity);
    // "black-key-height": the visible black key's height in keyboard pixels.
    void SetBlackKeyHeight(std::int32_t inHeight);

    const std::map<std::uint32_t, SKeyInfo>& GetKeysInfos() const { return mMapKeysInfos; }
    std::int32_t GetCurrentKey() const { return mCurrentKey; }
    std::int32_t GetTotalWidth() const { return mTotalWidth; }
    float GetBlackKeyHeightRatio() const { return mBlackKeyHeightRatio; }
    const DeclarativeUI::SmartComponent& GetTransformedComponent() const { return mTransformedComponent; }

private:
    void FillMapKeysInfos(const juce::File& inKeyFolder, const std::string& inStoredKeyFolder, std::int32_t inNbKeys,
                          std::uint32_t inMidiFirst);
    void ReadKeyFolder(const juce::File& inFolder, const std::string& inStoredFolder, std::uint32_t inNote);
    // Lower and upper part of each record in turn (no lower part: null).
    std::vector<std::unique_ptr<EightPositionsKeyboardKey>> CreateKeys();
    void StackKeys();
    void UpdateKeyBounds(std::uint32_t inNote);
    void UpdateLayout();
    SKeyInfo* FindKey(std::int64_t inNote);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<std::uint32_t, SKeyInfo> mMapKeysInfos;
    std::int32_t mCurrentKey = -1;
    std::uint32_t mFirstParamId;
    std::uint32_t mMidiFirst;
    bool mTransparency;
    float mScale = 1.0f;
    float mScaleKeysPosX;
    std::int32_t mTotalWidth = 0;
    DeclarativeUI::SmartComponent mTransformedComponent;
    std::int32_t mLastDragX = 0;
    std::int32_t mLastDragY = 0;
    float mBlackKeyHeightRatio = 1.0f;
    bool mHasBlackKeyHeight = false;
    std::int32_t mBlackKeyHeight = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
