#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}
class Button;
class CorvaneDialog;
class DeprecatedVelocityCurveEditor;
class OkCancelDialog;
class VelocityCurvePopupMenu;

// One profile of the velocity-curve menu: its name, and for a user profile a delete mark at the
// right whose click asks the menu to delete it.
class VelocityCurvePopupItem : public DeclarativeUI::SmartComponent
{
public:
    VelocityCurvePopupItem(const std::string& inName, bool inIsUser);

    void Draw(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;

    void SetMenu(VelocityCurvePopupMenu* inMenu) { mMenu = inMenu; }
    void SetCurrent(bool inCurrent) { mIsCurrent = inCurrent; }
    void SetHighlightTextColour(juce::Colour inColour) { mHighlightTextColour = inColour; }
    // The file the entry was listed from.
    void SetPath(const std::string& inPath) { mPath = inPath; }
    const std::string& GetPath() const { return mPath; }
    bool IsUser() const { return mIsUser; }
    bool IsCurrent() const { return mIsCurrent; }

private:
    juce::Font mIconFont;
    bool mIsUser;
    bool mIsCurrent = false;
    juce::Colour mHighlightTextColour;
    VelocityCurvePopupMenu* mMenu = nullptr;
    std::string mPath;
};

// The menu of velocity-curve profiles: the factory ones, the user ones with their delete marks,
// and "Save As". It lives until the menu's answer has been handled.
class VelocityCurvePopupMenu
{
public:
    static constexpr const char* kHeader = "Velocity Curve Presets";
    static constexpr const char* kSaveAs = "Save As";

    explicit VelocityCurvePopupMenu(const std::string& inFolderText);

    void SetLook(const juce::Font& inFont, juce::Colour inHover, juce::Colour inNormalText, juce::Colour inHighlightText,
                 int inItemHeight, int inItemWidth);
    void AddProfileItem(int inId, const std::string& inName, const std::string& inPath, bool inIsUser, bool inIsCurrent);
    // Deletes the listed file of a user entry and drops the entry; false when nothing went.
    bool DeleteProfile(int inId);
    // The header, the entries as ids 1 .. n, a separator and "Save As" as n + 1.
    void Rebuild();
    void AddSaveAs();

    juce::PopupMenu& GetMenu() { return mMenu; }
    int GetSaveAsId() const { return static_cast<int>(mItems.size()) + 1; }
    bool IsDeleteRequested() const { return mDeleteRequested; }
    void SetDeleteRequested(bool inRequested) { mDeleteRequested = inRequested; }
    VelocityCurvePopupItem* GetItem(int inId) const;
    std::size_t GetNbItems() const { return mItems.size(); }
    const std::string& GetUserFolderText() const { return mUserFolderText; }

private:
    void AddCustomItem(int inId, VelocityCurvePopupItem& inItem);

    // Entries go from the last to the first.
    struct SItems : std::vector<std::unique_ptr<VelocityCurvePopupItem>>
    {
        ~SItems()
        {
            while (!empty())
                pop_back();
        }
    };

    // Destroyed from the colours up: the font, the entries, the text, then the menu showing them.
    juce::PopupMenu mMenu;
    std::string mUserFolderText;
    SItems mItems;
    bool mDeleteRequested = false;
    juce::Font mFont;
    juce::Colour mHoverColour;
    juce::Colour mNormalTextColour;
    juce::Colour mHighlightTextColour;
    int mItemHeight = 0;
    int mItemWidth = 0;
};

// A velocity curve editor of the older kind with a library of profiles: its list button opens a
// menu of the factory profiles (in the bundle's resources) and the user's (in the program-data
// folder, made when the first is saved), sorted by name; choosing one loads it, "Save As" stores
// the curve under a typed name, a user profile's delete mark removes its file.
//
// Children: "<name> Editor" (the older velocity editor) and "<name> List Button".
class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kExtension = "vel";
    static constexpr const char* kFactoryFolder = "Factory";
    static constexpr const char* kUserFolder = "User";
    static constexpr const char* kSaveDialogName = "Save current velocity curve";
    static constexpr const char* kNameEditor = "velcurve";
    static constexpr int kMaxNameLength = 32;

    BrowsableVelocityEditor(const std::string& inName, juce::Colour inTextColour, juce::Colour inHoverColour);

    static BrowsableVelocityEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& ioShared);

    void InitAfterBuild() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;

    void ScanProfiles();
    void LoadProfile(const std::string& inName, bool inIsUser, int inIndex);
    bool SaveVelocityCurveFile(CorvaneDialog* inDialog);

    // Null puts JUCE's menu back.
    void SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter);

    // The factory profiles lie in the resources, the user's in the program-data folder.
    static std::string FactoryFolder();
    static std::string UserFolder();

    const std::vector<std::string>& GetProfileNames() const { return mProfileNames; }
    const std::vector<bool>& GetUserFlags() const { return mUserFlags; }
    const std::string& GetCurrentName() const { return mCurrentName; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    DeprecatedVelocityCurveEditor* GetEditor() const { return mEditor; }
    VelocityCurvePopupMenu* GetShownMenu() const { return mPopup.get(); }
    OkCancelDialog* GetSaveDialog() const { return mDialog.get(); }

private:
    void ShowMenu();
    void OnMenuResult(int inResult);
    void OpenSaveDialog();
    void ClearCurrentProfile();

    std::string mBaseName;
    DeprecatedVelocityCurveEditor* mEditor = nullptr;
    Button* mListButton = nullptr;
    std::vector<std::string> mProfileNames;
    std::vector<bool> mUserFlags;
    std::vector<std::string> mProfilePaths;
    std::string mCurrentName;
    int mCurrentIndex = -1;
    float mItemHeightRatio = 0.0f;
    juce::Colour mTextColour;
    juce::Colour mHoverColour;
    PendingMenu mPendingMenu;
    std::unique_ptr<VelocityCurvePopupMenu> mPopup;
    std::unique_ptr<OkCancelDialog> mDialog;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
