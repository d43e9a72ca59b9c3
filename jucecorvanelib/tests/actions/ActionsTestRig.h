#pragma once

// The rig of the action tests: a builder over the in-memory parameter table whose description
// may hold probe components (one recording slot per signature tag), parameter widgets that echo
// every change of their parameter on "ParameterValueChangedWithParamId", and filter panels with a
// given number of items, besides the general widgets; parameters are named.
#include "jucecorvanelib/src/DeclarativeUI/FunctionType.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ItemGrid.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace actionstest {

namespace CJ = Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

using Calls = std::vector<std::string>;

// Registers the probe slot of one signature on an object; each call is recorded as
// "<owner>.<slot>(<arguments>)".
template <class Owner>
struct SProbeSlot
{
    Owner& mOwner;
    std::string mSlotName;
    std::string mOwnerName;
    Calls& mCalls;

    template <typename Signature>
    void operator()()
    {
        Calls& calls = mCalls;
        mOwner.template RegisterSlot<Signature>(
            mSlotName, testsupport::gui::SignalFormatter<Signature>::Make(
                           mOwnerName + "." + mSlotName, [&calls](const std::string& inText) { calls.push_back(inText); }));
    }
};

// One probe slot per signature tag, named after the tag ("e_void_int", ...).
template <class Owner>
void RegisterProbeSlots(Owner& ioOwner, const std::string& inOwnerName, Calls& ioCalls)
{
    for (int tag = 0; tag < DUI::kFunctionTypeCount; ++tag)
        DUI::VisitFunctionType(tag, SProbeSlot<Owner>{ioOwner, DUI::GetFunctionTypeName(tag), inOwnerName, ioCalls});
}

// "probe": a plain component with a probe slot of every signature tag.
class ProbeComponent : public DUI::SmartComponent
{
public:
    ProbeComponent(const std::string& inName, Calls& ioCalls) : SmartComponent(inName)
    {
        RegisterProbeSlots(*this, inName, ioCalls);
    }
};

// "probe_action": an action with a probe slot of every signature tag.
class ProbeAction : public DUI::ISmartComponentListener, public DUI::Slots
{
public:
    ProbeAction(const std::string& inName, Calls& ioCalls) : ISmartComponentListener(inName)
    {
        RegisterProbeSlots(*this, inName, ioCalls);
    }
    void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override {}
};

// "echo": a widget bound to "param" that emits every change of its parameter as a widget
// emits a user's change.
class EchoWidget : public DUI::SmartComponent, public DUI::IViewControlled
{
public:
    EchoWidget(const std::string& inName, DUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
        : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
    {
    }
    void UpdateViewFromModel(std::uint32_t inParamId) override
    {
        EmitValueChanged(inParamId, GetParameterController(inParamId)->GetValue());
    }
};

// "panel": a filter panel whose "items" items are 20 x 10, side by side every 25 pixels.
class FakePanel : public DUI::SmartComponent, public DUI::IItemGrid
{
public:
    FakePanel(const std::string& inName, int inItemCount) : SmartComponent(inName)
    {
        for (int index = 0; index < inItemCount; ++index)
        {
            mItems.push_back(std::make_unique<DUI::SmartComponent>(inName + " item " + std::to_string(index)));
            mItems.back()->setBounds(index * 25, 0, 20, 10);
            addAndMakeVisible(*mItems.back());
        }
    }
    int GetItemCount() const override { return static_cast<int>(mItems.size()); }
    juce::Rectangle<int> GetItemBounds(int inIndex) const override
    {
        if (inIndex < 0 || inIndex >= GetItemCount())
            return {};
        return mItems[static_cast<std::size_t>(inIndex)]->getBounds();
    }

private:
    std::vector<std::unique_ptr<DUI::SmartComponent>> mItems;
};

class ActionsBuilder : public CJ::BasicUIBuilder
{
public:
    ActionsBuilder(DUI::SmartComponent* inView, Calls& ioCalls) : BasicUIBuilder(inView), mCalls(ioCalls) {}
    ActionsBuilder(DUI::SmartComponent* inView, Calls& ioCalls, CJ::IPresetManager& inPresetManager)
        : BasicUIBuilder(inView, inPresetManager), mCalls(ioCalls)
    {
    }

    // A parameter resolved by its name (and by its decimal id).
    void AddParameter(std::uint32_t inId, const std::string& inName, float inValue = 0.0f,
                      std::vector<std::string> inItems = {})
    {
        DUI::InMemoryParameterTable::SParameter parameter;
        parameter.mId = inId;
        parameter.mName = inName;
        parameter.mValue = inValue;
        parameter.mItems = std::move(inItems);
        GetParameterTable().AddParameter(parameter);
        mNames[inName] = inId;
    }

    DUI::SmartComponent* CreateSpecificComponent(XmlNode* inNode, const std::string& inTitle) override
    {
        if (mMakeComponent)
            if (DUI::SmartComponent* component = mMakeComponent(inNode, inTitle, *this))
                return component;
        const std::string name = inNode->name();
        if (name == "probe")
            return new ProbeComponent(inTitle, mCalls);
        if (name == "echo")
            return new EchoWidget(inTitle, this,
                                  DUI::ParametersAttributes(inNode, inTitle, mShared).mParamId);
        if (name == "panel")
            return new FakePanel(inTitle, std::atoi(inNode->first_attribute("items")->value()));
        return nullptr;
    }
    DUI::ISmartComponentListener* CreateSpecificAction(XmlNode* inNode, const std::string& inTitle) override
    {
        return std::string(inNode->name()) == "probe_action" ? new ProbeAction(inTitle, mCalls) : nullptr;
    }
    std::uint32_t GetParamIdFromName(const std::string& inTitle, const std::string& inParamName,
                                     bool& ioInternal) const override
    {
        const auto found = mNames.find(inParamName);
        return found != mNames.end() ? found->second : BasicUIBuilder::GetParamIdFromName(inTitle, inParamName, ioInternal);
    }

    // A test's own components, asked first; null leaves the element to the rig.
    using ComponentMaker = std::function<DUI::SmartComponent*(XmlNode*, const std::string&, ActionsBuilder&)>;
    ComponentMaker mMakeComponent;

private:
    Calls& mCalls;
    std::map<std::string, std::uint32_t> mNames;
};

// Builds descriptions of components and actions through the real builder; Build may be called
// again, each time on a new builder and view.
class ActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        CJ::RegisterGeneralWidgets();
        NewBuilder();
    }
    void TearDown() override
    {
        mBuilder.reset();
        mView.reset();
    }

    // A new builder (and view) for the next Build.
    void NewBuilder()
    {
        mBuilder.reset();
        mView = std::make_unique<DUI::SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = mPresetManager ? std::make_unique<ActionsBuilder>(mView.get(), mCalls, *mPresetManager)
                                  : std::make_unique<ActionsBuilder>(mView.get(), mCalls);
        mBuilder->mMakeComponent = mMakeComponent;
        mCalls.clear();
        AddParameters(*mBuilder);
    }
    // The parameters every builder of the fixture starts with.
    virtual void AddParameters(ActionsBuilder&) {}

    // The components (inside a 400 x 300 root) and the actions; false with GetLastError on a fault.
    bool Build(const std::string& inComponents, const std::string& inActions, const std::string& inConstants = "")
    {
        const std::string path = GuiPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            << "<rootnode><constants>" << inConstants << "</constants><components x='0' y='0' w='400' h='300'>"
            << inComponents << "</components><actions>" << inActions << "</actions></rootnode>";
        return mBuilder->BuildUI(path, "", false);
    }

    // For the tables of build errors: the build's exception text (what()), or "built".
    std::string BuildError(const std::string& inComponents, const std::string& inActions,
                           const std::string& inConstants = "")
    {
        NewBuilder();
        if (Build(inComponents, inActions, inConstants))
            return "built";
        const std::string prefix = "[XML] Error on parse file " + GuiPath() + " : ";
        const std::string& error = mBuilder->GetLastError();
        return error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    }

    std::string GuiPath() const { return mDir / "gui/Main_gui.xml"; }

    template <class T>
    T* Action(const std::string& inTitle) const
    {
        return dynamic_cast<T*>(mBuilder->GetListener(inTitle));
    }
    DUI::SmartComponent* Component(const std::string& inTitle) const { return mBuilder->GetComponent(inTitle); }
    float Value(std::uint32_t inId) const { return mBuilder->GetParameterTable().FindParameter(inId)->mValue; }

    testsupport::TempDir mDir;
    Calls mCalls;
    // The builders' preset manager when set before SetUp (it outlives them); else their own idle one.
    CJ::IPresetManager* mPresetManager = nullptr;
    // The builders' maker of the test's own components when set before SetUp.
    ActionsBuilder::ComponentMaker mMakeComponent;
    std::unique_ptr<DUI::SmartComponent> mView;
    std::unique_ptr<ActionsBuilder> mBuilder;
};

} // namespace actionstest
