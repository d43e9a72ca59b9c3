#include "jucecorvanelib/src/widgets/controls/ConfirmationButton.h"

#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace ConfirmationButton_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;

const std::string kPopup = testsupport::gui::MessagePopupXml(100, 50);

// Two confirmation buttons on parameters 1 and 2, beside the editor's message pop-up.
struct Confirm
{
    explicit Confirm(const std::string& inPopup = kPopup)
    {
        RegisterGeneralWidgets();
        RegisterDialogs();
        RegisterControlsAndCables();
        for (std::uint32_t id : {1u, 2u})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mItems = {"Off", "On"};
            Table().AddParameter(parameter);
        }
        built = view.Build("<confirmationbutton title='Wipe' param='1' x='0' y='0' w='20' h='20' "
                           "info-text='Erase the whole pattern?'/>"
                           "<confirmationbutton title='Reset' param='2' x='30' y='0' w='20' h='20'/>" +
                           inPopup);
        if (!built)
            return;
        wipe = view.Get<ConfirmationButton>("Wipe");
        reset = view.Get<ConfirmationButton>("Reset");
        popup = MessagePopup::Find(view.View());
        popup->CloseComponent({});
    }

    InMemoryParameterTable& Table() { return view.Builder().GetParameterTable(); }
    void Press(ConfirmationButton& inButton) { inButton.mouseDown(MakeMouseEvent(inButton, {5, 5})); }
    void Answer(int inButton) { popup->onSmartComponentClicked(popup->GetButton(inButton), MakeMouseEvent(*popup, {1, 1})); }

    BuiltView view{400, 300};
    bool built = false;
    ConfirmationButton* wipe = nullptr;
    ConfirmationButton* reset = nullptr;
    MessagePopup* popup = nullptr;
};

TEST(ConfirmationButton, OkLetsTheClickThroughAndCancelDropsIt)
{
    Confirm c;
    ASSERT_TRUE(c.built) << c.view.Error();
    c.Press(*c.wipe);
    EXPECT_TRUE(c.popup->isVisible());
    EXPECT_TRUE(c.Table().GetWrites().empty()); // nothing before the answer
    EXPECT_EQ(c.popup->GetTitle()->GetText(), "Warning");
    EXPECT_EQ(c.popup->GetMessage()->GetText(), "Erase the whole pattern?");
    c.Answer(1);
    EXPECT_TRUE(c.Table().GetWrites().empty());
    EXPECT_FALSE(c.wipe->GetToggleState());

    c.Press(*c.wipe);
    c.Answer(0);
    ASSERT_EQ(c.Table().GetWritesOf(1).size(), 1u);
    EXPECT_EQ(c.Table().GetWritesOf(1)[0].mValue, 1.0f);
    EXPECT_TRUE(c.wipe->GetToggleState());
    EXPECT_EQ(c.Table().GetEdits().size(), 2u);
}

TEST(ConfirmationButton, EachButtonShowsItsOwnTextInTheOnePopup)
{
    Confirm c;
    ASSERT_TRUE(c.built) << c.view.Error();
    c.Press(*c.reset);
    EXPECT_EQ(c.popup->GetMessage()->GetText(), "");
    c.Answer(0);
    EXPECT_EQ(c.Table().GetWritesOf(2).size(), 1u);
    EXPECT_TRUE(c.Table().GetWritesOf(1).empty());
    c.Press(*c.wipe);
    EXPECT_EQ(c.popup->GetMessage()->GetText(), "Erase the whole pattern?");
}

TEST(ConfirmationButton, ADisabledButtonAsksNothing)
{
    Confirm c;
    ASSERT_TRUE(c.built) << c.view.Error();
    c.wipe->setEnabled(false);
    c.Press(*c.wipe);
    EXPECT_FALSE(c.popup->isVisible());
    c.wipe->setEnabled(true);
    c.view.View().setEnabled(false); // a disabled parent disables it too
    c.Press(*c.wipe);
    EXPECT_FALSE(c.popup->isVisible());
}

TEST(ConfirmationButton, AnAnswerAfterTheButtonIsGoneDoesNothing)
{
    Confirm c;
    ASSERT_TRUE(c.built) << c.view.Error();
    c.Press(*c.wipe);
    c.view.View().removeChildComponent(c.wipe);
    c.view.View().ReleaseSmartChild(c.wipe);
    delete c.wipe;
    c.Answer(0);
    EXPECT_TRUE(c.Table().GetWrites().empty());
}

TEST(ConfirmationButton, AGuiWithoutTheMessagePopupIsRefused)
{
    Confirm c("");
    EXPECT_FALSE(c.built);
    EXPECT_NE(c.view.Error().find("Mandatory component MessagePopup not found"), std::string::npos) << c.view.Error();
}

} // namespace

} // namespace ConfirmationButton_test
} // namespace
