/*
 * Builds a browsable velocity editor from markup against a temporary HOME, so that tests can put
 * profile files on disk, open the profile menu and read back what the editor holds. The text
 * helpers make, store and load profile files, while the rig holds the folders, the view and the
 * recorded menu. Construct the rig first, then call Build, and only then use the menu and point
 * helpers, since they follow pointers that Build sets. The resources folder is shared by the whole
 * process, so the rig changes it for its own lifetime and puts the old one back.
 */
#pragma once

// A velocity-curve profile browser built in a temporary HOME, with helpers for profile files.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/widgets/curves/BrowsableVelocityEditor.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {
namespace gui {

namespace velocityprofiles {

using namespace Corvane::JuceCorvaneLib;
namespace fs = std::filesystem;
using Points = DeprecatedVelocityCurveEditor::Points;

// Each string is pasted in as the raw attributes of one point, without escaping: a='1' becomes
// <velocity-curve-point a='1'/>. An empty list gives a root node without points.
inline std::string Profile(const std::vector<std::string>& inPoints)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    for (const std::string& point : inPoints)
        xml += "<velocity-curve-point " + point + "/>\n";
    return xml + "</rootnode>\n";
}

// Replaces a file that already exists. The temporary stream closes at the end of its statement, so
// the text can be read back as soon as this returns.
inline void Write(const fs::path& inPath, const std::string& inText)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath) << inText;
}

// A file that cannot be opened reads as an empty string.
inline std::string Read(const fs::path& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A browser over an older velocity editor of four pairs, in a temporary HOME: the bundle's
// resources under HOME/bundle/resources (factory profiles in HOME/bundle/resources/vel_profiles/
// Factory), the user's profiles under the program-data folder.
struct BrowserRig
{
    BrowserRig() : view(800, 600, 1)
    {
        // Saved before the change below, for the destructor to restore.
        previousResources = Corvane::Resources::getInstance()->GetResourcesFolder();
        Corvane::Resources::getInstance()->SetResourcesFolder(home.Folder() / "bundle/resources");
        factory = fs::path(home.Folder().Path()) / "bundle/resources/vel_profiles/Factory";
        // Asked for only now, when the home member has been constructed, so that the folder
        // belongs to the temporary HOME.
        user = BrowsableVelocityEditor::UserFolder();
    }
    ~BrowserRig() { Corvane::Resources::getInstance()->SetResourcesFolder(previousResources); }

    // The assertions leave only this function: after a failure the caller carries on, possibly
    // with a null browser or presenter.
    void Build()
    {
        testsupport::gui::ResetFrameworkState();
        RegisterCurveEditors();
        RegisterGeneralWidgets();
        auto& table = view.Builder().GetParameterTable();
        // 137 parameters, both ends included, the same range that the velocity editor's markup
        // names below. Only 428 gets a list of items.
        for (std::uint32_t id = 300; id <= 436; ++id)
        {
            DeclarativeUI::InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "P" + std::to_string(id);
            parameter.mItems = id == 428 ? std::vector<std::string>{"0", "1", "2", "3", "4"} : std::vector<std::string>{};
            table.AddParameter(parameter);
        }
        ASSERT_TRUE(view.Build("<browsablevelocityeditor title='vel' browser-text-color='FFFFFFFF' "
                               "browser-hover-color='FF303030' x='0' y='0' w='300' h='260'>"
                               "<velocitycurveeditor title='vel Editor' x='0' y='0' w='300' h='200'>" +
                                   testsupport::gui::ParamList(300, 436) +
                                   "</velocitycurveeditor>"
                                   "<button title='vel List Button' x='0' y='210' w='300' h='40'/>"
                                   "</browsablevelocityeditor>",
                               "Ostrum"))
            << view.Error();
        browser = view.Get<BrowsableVelocityEditor>("vel");
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(browser->GetEditor(), nullptr);
        presenter = std::make_shared<testsupport::gui::RecordingPresenter>();
        // The presenter is shared with the browser, so the rig can inspect the menu after the
        // browser has filled it.
        browser->SetMenuPresenter(presenter);
    }
    void OpenMenu()
    {
        // Hands the click straight to the browser's handler. The button must exist, as it is
        // dereferenced for the event.
        auto* button = view.Get<DeclarativeUI::SmartComponent>("vel List Button");
        browser->onSmartComponentClicked(button, testsupport::gui::MakeMouseEvent(*button, {5.0f, 5.0f}));
    }
    // "name" per profile entry ("name*" for a user one, "name+" for the current one), "|" and the
    // last item's id and text.
    std::string Menu() const
    {
        // Each entry also starts with its item id. For example, a factory profile A, a current
        // user profile B, a separator and an item Save could read "1:A 2:B*+ | 3:Save". Section
        // headers are left out.
        std::string text;
        for (juce::PopupMenu::MenuItemIterator it(presenter->mMenu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                continue;
            if (!text.empty())
                text += " ";
            if (item.customComponent != nullptr)
            {
                // Relies on the first child of a custom item being the profile entry, because the
                // cast is used without a null check.
                auto* entry = dynamic_cast<VelocityCurvePopupItem*>(item.customComponent->getChildComponent(0));
                text += std::to_string(item.itemID) + ":" + entry->GetName() + (entry->IsUser() ? "*" : "") +
                        (entry->IsCurrent() ? "+" : "");
            }
            else if (item.isSeparator)
                text += "|";
            else
                text += std::to_string(item.itemID) + ":" + item.text.toStdString();
        }
        return text;
    }
    Points EditorPoints() const { return browser->GetEditor()->GetPoints(); }

    // Declared before the view, so the temporary HOME exists when the view is constructed and goes
    // away after it.
    Corvane::JuceCorvaneLib::test::ScopedHome home;
    std::string previousResources;
    testsupport::gui::BuiltView view;
    fs::path factory;
    fs::path user;
    // Null until Build has found it in the view; the rig does not delete it.
    BrowsableVelocityEditor* browser = nullptr;
    std::shared_ptr<testsupport::gui::RecordingPresenter> presenter;
};

} // namespace velocityprofiles

} // namespace gui
} // namespace testsupport
