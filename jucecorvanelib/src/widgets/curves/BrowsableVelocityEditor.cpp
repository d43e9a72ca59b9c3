#include "jucecorvanelib/src/widgets/curves/BrowsableVelocityEditor.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/widgets/general/AcceptingCallbacks.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "platform/PlatformPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace Corvane {
namespace JuceCorvaneLib {

namespace fs = std::filesystem;
namespace Names = WidgetNames;
using presetlog::Quoted;

namespace {

constexpr const char* kIconFont = "Corvane.ttf";
// Clicks right of this share of a user entry's width hit its delete mark.
constexpr float kDeleteMarkStart = 0.93f;

bool IsFolder(const std::string& inPath)
{
    std::error_code error;
    return !inPath.empty() && fs::is_directory(inPath, error);
}

// The profiles of one folder: (name, path) of its ".vel" files, sorted by name.
std::vector<std::pair<std::string, std::string>> ListProfiles(const std::string& inFolder)
{
    std::vector<std::pair<std::string, std::string>> profiles;
    std::error_code error;
    for (fs::directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == std::string(".") + BrowsableVelocityEditor::kExtension)
            profiles.emplace_back(it->path().stem().string(), it->path().string());
    std::sort(profiles.begin(), profiles.end());
    return profiles;
}

// A name typed for a new profile must stay a file name inside the user folder.
bool IsProfileFileName(const std::string& inName)
{
    return !inName.empty() && inName.front() != '.' && inName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// A point value of a profile file: its leading number, which must be one.
float PointValue(const rapidxml::xml_attribute<char>& inAttribute)
{
    return widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(&inAttribute), "point",
                                            std::string(inAttribute.name(), inAttribute.name_size()));
}

} // namespace

// ---- VelocityCurvePopupItem

VelocityCurvePopupItem::VelocityCurvePopupItem(const std::string& inName, bool inIsUser)
    : SmartComponent(inName), mIconFont(AFont::GetFont(kIconFont)), mIsUser(inIsUser)
{
    SetText(inName);
}

void VelocityCurvePopupItem::Draw(juce::Graphics& inGraphics)
{
    const auto* wrapper = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    const bool highlighted = wrapper && wrapper->isItemHighlighted();
    inGraphics.fillAll(highlighted ? GetHoverColour() : GetBackgroundColour());
    const int w = getWidth();
    const int h = getHeight();
    inGraphics.setFont(GetFont().withHeight(0.55f * static_cast<float>(h)));
    inGraphics.setColour(highlighted || mIsCurrent ? mHighlightTextColour : GetTextColour());
    inGraphics.drawText(juce::String::fromUTF8(GetText().c_str()),
                        juce::Rectangle<int>(static_cast<int>(0.09f * static_cast<float>(w)), 0,
                                             static_cast<int>(0.9f * static_cast<float>(w)), h),
                        juce::Justification::centredLeft, true);
    if (!mIsUser)
        return;
    inGraphics.setFont(mIconFont.withHeight(0.7f * static_cast<float>(h)));
    inGraphics.drawText(juce::String::fromUTF8(Names::kGlyphE905),
                        juce::Rectangle<int>(static_cast<int>(0.9f * static_cast<float>(w)), 0,
                                             static_cast<int>(0.1f * static_cast<float>(w)), h),
                        juce::Justification::centred, false);
}

void VelocityCurvePopupItem::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        if (mIsUser && mMenu != nullptr && inEvent.position.x > kDeleteMarkStart * static_cast<float>(getWidth()))
            mMenu->SetDeleteRequested(true);
    });
}

// ---- VelocityCurvePopupMenu

VelocityCurvePopupMenu::VelocityCurvePopupMenu(const std::string& inFolderText)
    : mUserFolderText(inFolderText + "/" + BrowsableVelocityEditor::kUserFolder)
{
}

void VelocityCurvePopupMenu::SetLook(const juce::Font& inFont, juce::Colour inHover, juce::Colour inNormalText,
                                     juce::Colour inHighlightText, int inItemHeight, int inItemWidth)
{
    mFont = inFont;
    mHoverColour = inHover;
    mNormalTextColour = inNormalText;
    mHighlightTextColour = inHighlightText;
    mItemHeight = inItemHeight;
    mItemWidth = inItemWidth;
}

VelocityCurvePopupItem* VelocityCurvePopupMenu::GetItem(int inId) const
{
    return inId >= 1 && static_cast<std::size_t>(inId) <= mItems.size() ? mItems[static_cast<std::size_t>(inId - 1)].get()
                                                                         : nullptr;
}

void VelocityCurvePopupMenu::AddCustomItem(int inId, VelocityCurvePopupItem& inItem)
{
    mMenu.addCustomItem(inId, inItem, inItem.getWidth(), inItem.getHeight(), true);
}

void VelocityCurvePopupMenu::AddProfileItem(int inId, const std::string& inName, const std::string& inPath,
                                            bool inIsUser, bool inIsCurrent)
{
    if (inId < 1)
        return;
    mItems.resize(static_cast<std::size_t>(inId));
    auto item = std::make_unique<VelocityCurvePopupItem>(inName, inIsUser);
    item->SetMenu(this);
    item->SetCurrent(inIsCurrent);
    item->SetPath(inPath);
    item->UpdateFontRatio(mFont);
    item->SetHoverColour(mHoverColour);
    item->setRepaintsOnMouseActivity(!mHoverColour.isTransparent());
    item->SetTextColour(mNormalTextColour);
    item->SetHighlightTextColour(mHighlightTextColour);
    if (inIsCurrent)
        item->SetBackgroundColour(mHoverColour.brighter(0.2f));
    item->setSize(mItemWidth, mItemHeight);
    mItems[static_cast<std::size_t>(inId - 1)] = std::move(item);
    AddCustomItem(inId, *mItems[static_cast<std::size_t>(inId - 1)]);
}

void VelocityCurvePopupMenu::AddSaveAs()
{
    mMenu.addSeparator();
    mMenu.addItem(GetSaveAsId(), kSaveAs, true, false);
}

bool VelocityCurvePopupMenu::DeleteProfile(int inId)
{
    VelocityCurvePopupItem* item = GetItem(inId);
    if (item == nullptr || !item->IsUser())
        return false;
    // The file the entry was listed from, not another one the search folders might find first.
    std::error_code error;
    if (!fs::remove(item->GetPath(), error))
    {
        presetlog::Log("description", kLogError, "[ DeleteProfile ] ", "Cannot delete ", Quoted(item->GetPath()),
                       error ? " : " + error.message() : std::string());
        return false;
    }
    mItems.erase(mItems.begin() + (inId - 1));
    return true;
}

void VelocityCurvePopupMenu::Rebuild()
{
    mMenu.clear();
    mMenu.addSectionHeader(kHeader);
    for (std::size_t i = 0; i < mItems.size(); ++i)
        AddCustomItem(static_cast<int>(i) + 1, *mItems[i]);
    AddSaveAs();
}

// ---- BrowsableVelocityEditor

BrowsableVelocityEditor::BrowsableVelocityEditor(const std::string& inName, juce::Colour inTextColour,
                                                 juce::Colour inHoverColour)
    : SmartComponent(inName), ISmartComponentListener(inName), mBaseName(inName), mTextColour(inTextColour),
      mHoverColour(inHoverColour), mPendingMenu(*this)
{
}

BrowsableVelocityEditor* BrowsableVelocityEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                         DeclarativeUI::SShared& ioShared)
{
    const auto* styleAttribute = xml_tools::FindAttribute(inNode, "predefined-style");
    const rapidxml::xml_node<char>* style = nullptr;
    if (styleAttribute != nullptr)
    {
        const auto found = ioShared.mStyles.find(xml_tools::GetAttributeText(styleAttribute));
        if (found == ioShared.mStyles.end())
            throw CException("Style " + xml_tools::GetAttributeText(styleAttribute) + " not existing", __FILE__, __LINE__);
        style = found->second;
    }
    const auto colour = [&](const char* inName) {
        const auto* attribute = DeclarativeUI::UIBuilderUtils::GetAttribute(inName, inNode, style);
        return attribute ? AColour::ColourFromAttribute(attribute, ioShared) : juce::Colour(0x00000000);
    };
    return new BrowsableVelocityEditor(inTitle, colour("browser-text-color"), colour("browser-hover-color"));
}

void BrowsableVelocityEditor::SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter)
{
    mPendingMenu.SetPresenter(std::move(inPresenter));
}

void BrowsableVelocityEditor::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    mEditor = dynamic_cast<DeprecatedVelocityCurveEditor*>(GetDirectChild(mBaseName + " Editor"));
    mListButton = dynamic_cast<Button*>(GetDirectChild(mBaseName + " List Button"));
    if (mEditor == nullptr)
        WIDGET_LOG_AT("gui", kLogError, "InitAfterBuild", "No older velocity curve editor named ", mBaseName,
                      " Editor: profiles cannot be loaded or saved");
    if (mListButton != nullptr)
        mListButton->AddListener(this);
    ScanProfiles();
    ClearCurrentProfile();
    mItemHeightRatio = getHeight() > 0 ? 52.0f / static_cast<float>(getHeight()) : 0.0f;
}

std::string BrowsableVelocityEditor::FactoryFolder()
{
    std::string resources = Resources::getInstance()->GetResourcesFolder();
    if (resources.empty())
    {
        presetlog::Log("description", kLogError, "Resources Folder not yet defined");
        return std::string();
    }
    while (!resources.empty() && (resources.back() == '/' || resources.back() == '\\'))
        resources.pop_back();
    const std::size_t slash = resources.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return resources.substr(0, slash) + "/" + Names::kVelocityProfilesFolder + kFactoryFolder;
}

std::string BrowsableVelocityEditor::UserFolder()
{
    const std::string data = Platform::ProgramDataFolder();
    return data.empty() ? std::string()
                        : data + "Corvane/" + PresetUtils::kThisProductName + "/vel_profiles/" + kUserFolder;
}

void BrowsableVelocityEditor::ScanProfiles()
{
    mProfileNames.clear();
    mUserFlags.clear();
    mProfilePaths.clear();
    const std::string factory = FactoryFolder();
    if (!IsFolder(factory))
        return;
    for (const std::string& folder : {factory, UserFolder()})
    {
        if (!IsFolder(folder))
            continue;
        for (auto& [name, path] : ListProfiles(folder))
        {
            mProfileNames.push_back(name);
            mUserFlags.push_back(folder != factory);
            mProfilePaths.push_back(path);
        }
    }
}

void BrowsableVelocityEditor::ClearCurrentProfile()
{
    mCurrentName.clear();
    mCurrentIndex = -1;
}

void BrowsableVelocityEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent&)
{
    widgetlog::GuardedFor(*this, "onSmartComponentClicked", [&] {
        if (inSender != nullptr && inSender == mListButton)
            ShowMenu();
    });
}

void BrowsableVelocityEditor::ShowMenu()
{
    ScanProfiles();
    mPopup = std::make_unique<VelocityCurvePopupMenu>(Names::kVelocityProfilesFolder);
    mPopup->SetLook(mListButton->GetFont(), mHoverColour, mListButton->GetTextColour(), mTextColour,
                    static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio), mListButton->getWidth());
    mPopup->GetMenu().addSectionHeader(VelocityCurvePopupMenu::kHeader);
    const bool unchanged = mEditor != nullptr && !mEditor->IsChanged();
    for (std::size_t i = 0; i < mProfileNames.size(); ++i)
        mPopup->AddProfileItem(static_cast<int>(i) + 1, mProfileNames[i], mProfilePaths[i], mUserFlags[i],
                               unchanged && static_cast<int>(i) == mCurrentIndex);
    mPopup->AddSaveAs();
    mPendingMenu.Show(mPopup->GetMenu(), juce::PopupMenu::Options().withTargetComponent(mListButton),
                      [this](int inResult) { OnMenuResult(inResult); });
}

void BrowsableVelocityEditor::OnMenuResult(int inResult)
{
    // The menu goes once its answer is handled, unless it is shown again.
    std::unique_ptr<VelocityCurvePopupMenu> popup = std::move(mPopup);
    if (popup == nullptr)
        return;
    if (popup->IsDeleteRequested())
    {
        popup->DeleteProfile(inResult);
        popup->Rebuild();
        popup->SetDeleteRequested(false);
        mPopup = std::move(popup);
        mPendingMenu.Show(mPopup->GetMenu(), juce::PopupMenu::Options().withTargetComponent(mListButton),
                          [this](int inAgain) { OnMenuResult(inAgain); });
        return;
    }
    const int saveAs = popup->GetSaveAsId();
    // The entry chosen is the one the menu showed; the folders may have changed meanwhile.
    const VelocityCurvePopupItem* chosen = popup->GetItem(inResult);
    const std::string name = chosen ? chosen->GetName() : std::string();
    const bool isUser = chosen && chosen->IsUser();
    ScanProfiles();
    if (inResult <= 0)
        return;
    if (inResult < saveAs && chosen != nullptr)
    {
        const auto at = std::find(mProfileNames.begin(), mProfileNames.end(), name);
        LoadProfile(name, isUser, at == mProfileNames.end() ? inResult - 1 : static_cast<int>(at - mProfileNames.begin()));
    }
    else if (inResult == saveAs)
        OpenSaveDialog();
}

void BrowsableVelocityEditor::OpenSaveDialog()
{
    if (mEditor == nullptr)
        return;
    const juce::String description("Please choose a new name \nfor this velocity curve");
    mDialog = std::make_unique<OkCancelDialog>(
        kSaveDialogName, description, [this](CorvaneDialog* inDialog) { return SaveVelocityCurveFile(inDialog); },
        std::string(), std::string());
    mDialog->setSize(300, 130);
    mDialog->SetDescription(description, 50);
    mDialog->SetPaddingW(20);
    mDialog->AddTextEditor(kNameEditor, std::string(), mCurrentName, 25, kMaxNameLength,
                           [](CorvaneDialog*) { return AcceptTextChange(); }, false);
    juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    mDialog->ShowModal([self](int) {
        juce::MessageManager::callAsync([self] {
            if (self != nullptr)
                self->mDialog.reset();
        });
    });
}

void BrowsableVelocityEditor::LoadProfile(const std::string& inName, bool inIsUser, int inIndex)
{
    if (mEditor == nullptr)
        return;
    const std::string folder = inIsUser ? UserFolder() : FactoryFolder();
    if (!IsFolder(folder))
        return;
    // The profile's own ".vel" file first; another file of that name only without one.
    std::string path;
    std::error_code error;
    if (fs::is_regular_file(folder + "/" + inName + "." + kExtension, error))
        path = folder + "/" + inName + "." + kExtension;
    else
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error) && it->path().stem().string() == inName)
                path = std::max(path, it->path().string());
    if (path.empty())
        return;
    try
    {
        std::unique_ptr<rapidxml::xml_document<char>> document = std::make_unique<rapidxml::xml_document<char>>();
        std::string buffer;
        const rapidxml::xml_node<char>* root = nullptr;
        if (ReadXml(path, document, buffer, false))
            root = document->first_node("rootnode");
        if (root == nullptr)
        {
            presetlog::Log("midi", kLogError, "[ ", "LoadProfile", " ] ",
                           " Error on opening XML file : filename_plug_prefmidi = ", Quoted(path));
            return;
        }
        DeprecatedVelocityCurveEditor::Points points;
        for (xml_tools::ChildNodeIterator point(root, Names::kVelocityCurvePointElement); point; ++point)
        {
            const auto* x = xml_tools::FindAttribute(*point, "x");
            const auto* y = xml_tools::FindAttribute(*point, "y");
            if (x == nullptr || y == nullptr)
                return;
            points.emplace_back(PointValue(*x), PointValue(*y));
        }
        mEditor->SetPoints(points);
        mEditor->SetChanged(false);
        mCurrentName = inName;
        mCurrentIndex = inIndex;
    }
    catch (const std::exception& inError)
    {
        presetlog::Log("description", kLogError, "[ ", "LoadProfile", " ] ", "[XML] Error on parse midi config file ",
                       Quoted(path), " : ", inError.what());
        ClearCurrentProfile();
    }
    catch (...)
    {
        presetlog::Log("description", kLogError, "[ ", "LoadProfile", " ] ", "[XML] Error on parse midi config file ",
                       Quoted(path));
        ClearCurrentProfile();
    }
}

bool BrowsableVelocityEditor::SaveVelocityCurveFile(CorvaneDialog* inDialog)
{
    if (mEditor == nullptr || inDialog == nullptr)
        return false;
    const std::string name = inDialog->GetAttributeValue(kNameEditor);
    if (!IsProfileFileName(name))
    {
        inDialog->ShowError("Please choose another name for this velocity curve", false);
        return false;
    }
    const std::string folder = UserFolder();
    const std::string path = folder + "/" + name + "." + kExtension;
    try
    {
        if (folder.empty() || !Platform::CreateFolders(folder))
        {
            presetlog::Log("midi", kLogError, "[ ", "SaveVelocityCurveFile", " ] ",
                           " Failed to save midi config pref on file ", Quoted(path));
            return false;
        }
        std::unique_ptr<xml_tools::XmlDocument> document = std::make_unique<xml_tools::XmlDocument>();
        xml_tools::XmlNode* root = xml_tools::InitDocument(document);
        if (root == nullptr)
        {
            presetlog::Log("midi", kLogError, "[ ", "SaveVelocityCurveFile", " ] ", " Error on opening XML document.");
            return false;
        }
        for (const auto& [x, y] : mEditor->GetPoints())
        {
            xml_tools::XmlNode* point = document->allocate_node(rapidxml::node_element, Names::kVelocityCurvePointElement);
            point->append_attribute(
                document->allocate_attribute("x", document->allocate_string(numbertext::FixedText(x).c_str())));
            point->append_attribute(
                document->allocate_attribute("y", document->allocate_string(numbertext::FixedText(y).c_str())));
            root->append_node(point);
        }
        if (!xml_tools::WriteXmlFile(path, document))
        {
            presetlog::Log("midi", kLogError, "[ ", "SaveVelocityCurveFile", " ] ",
                           " Failed to save midi config pref on file ", Quoted(path));
            return false;
        }
        return true;
    }
    catch (const std::exception& inError)
    {
        presetlog::Log("description", kLogError, "[ ", "SaveVelocityCurveFile", " ] ",
                       "[XML] Error on write midi config file ", Quoted(path), " : ", inError.what());
    }
    catch (...)
    {
        presetlog::Log("description", kLogError, "[ ", "SaveVelocityCurveFile", " ] ",
                       "[XML] Error on write midi config file ", Quoted(path));
    }
    return false;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
