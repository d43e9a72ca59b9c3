#pragma once

// A view built by a BasicUIBuilder from a description snippet written into a temporary resources
// folder, as the editor builds its GUI. Register the element rows the snippet needs first.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace testsupport {
namespace gui {

class BuiltView
{
public:
    // A slot other than 0 builds a product slot view.
    BuiltView(int inWidth = 400, int inHeight = 300, int inSlot = 0)
        : mView(std::make_unique<DUI::SmartComponent>("View"))
    {
        mView->setSize(inWidth, inHeight);
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
        mBuilder = std::make_unique<Corvane::JuceCorvaneLib::BasicUIBuilder>(mView.get(), inSlot);
    }
    ~BuiltView() { Close(); }

    // Deletes the builder and the view, as the editor's closing does; nothing of them is used after.
    void Close()
    {
        mBuilder.reset();
        mView.reset();
    }

    // The components inside a "components" element the size of the view; false with the
    // builder's error on failure.
    bool Build(const std::string& inComponents, const std::string& inProductName = "")
    {
        const std::string path = mDir / "gui/Main_gui.xml";
        juce::File(path).getParentDirectory().createDirectory();
        std::ofstream(path) << "<rootnode><components x='0' y='0' w='" << mView->getWidth() << "' h='"
                            << mView->getHeight() << "'>" << inComponents << "</components></rootnode>";
        return mBuilder->BuildUI(path, inProductName, false);
    }

    template <typename T>
    T* Get(const std::string& inTitle) const
    {
        return dynamic_cast<T*>(mBuilder->GetComponent(inTitle));
    }

    Corvane::JuceCorvaneLib::BasicUIBuilder& Builder() { return *mBuilder; }
    DUI::SmartComponent& View() { return *mView; }
    std::string Error() const { return mBuilder->GetLastError(); }

private:
    TempDir mDir;
    std::unique_ptr<DUI::SmartComponent> mView;
    std::unique_ptr<Corvane::JuceCorvaneLib::BasicUIBuilder> mBuilder;
};

// The "multiple_params" entries of the ids from inFirst to inLast, for an element's parameter list.
inline std::string ParamList(std::uint32_t inFirst, std::uint32_t inLast)
{
    std::string list;
    for (std::uint32_t id = inFirst; id <= inLast; ++id)
        list += "<multiple_params param='" + std::to_string(id) + "'/>";
    return list;
}

} // namespace gui
} // namespace testsupport
