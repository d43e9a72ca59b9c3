#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"

#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace ExclusiveComboboxValue_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::Combobox;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Item i of a four-item parameter.
float ItemValue(int inItem)
{
    return static_cast<float>(inItem) / 4.0f + 0.1f;
}

class ExclusiveComboboxValueTest : public ActionsTest
{
protected:
    // Parameters 1 to 3 with four items, 4 with five.
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        for (std::uint32_t id = 1; id <= 3; ++id)
            ioBuilder.AddParameter(id, "Source" + std::to_string(id), 0.0f, {"A", "B", "C", "D"});
        ioBuilder.AddParameter(4, "Wide", 0.0f, {"A", "B", "C", "D", "E"});
    }

    // Combo boxes C1 (in the display order given), C2, C3 on parameters 1 to 3, and an action over
    // the three parameters and the three combo boxes.
    void BuildThree(const std::string& inNonExclusive, const std::string& inOrderOfC1 = "")
    {
        const std::string order = inOrderOfC1.empty() ? "" : " display-order='" + inOrderOfC1 + "'";
        ASSERT_TRUE(Build("<combobox title='C1' param='1' x='0' y='0' w='50' h='10'" + order +
                              "/><combobox title='C2' param='2' x='0' y='10' w='50' h='10'/>"
                              "<combobox title='C3' param='3' x='0' y='20' w='50' h='10'/>",
                          "<exclusive_combobox title='x' non-excl-values='" + inNonExclusive +
                              "'><multiple_params param='1'/><multiple_params param='2'/><multiple_params param='3'/>"
                              "<combobox title='C1'/><combobox title='C2'/><combobox title='C3'/></exclusive_combobox>"))
            << mBuilder->GetLastError();
    }
    void SetItem(std::uint32_t inParamId, int inItem)
    {
        mBuilder->GetParameterTable().SetValueFromOutside(inParamId, ItemValue(inItem));
    }
    // The disabled entries of a combo box's menu, as a text of 0 and 1.
    std::string Disabled(const std::string& inTitle) const
    {
        std::string marks;
        for (bool disabled : dynamic_cast<Combobox*>(Component(inTitle))->GetDisabledItems())
            marks += disabled ? '1' : '0';
        return marks;
    }
};

TEST_F(ExclusiveComboboxValueTest, RefusesBadDescriptions)
{
    const std::string components = "<combobox title='C1' param='1' x='0' y='0' w='50' h='10'/>"
                                   "<label title='L' x='0' y='0' w='10' h='10'/>";
    const std::string constants = "<string name='BOX' value='C1'/>";
    struct SCase
    {
        std::string mContent;
        std::string mError;
    };
    const SCase cases[] = {
        {"<multiple_params param='1'/><multiple_params param='4'/>",
         "[ExclusiveComboboxValue] Not all the parameters have the same number of items"},
        {"<multiple_params param='1'/><item title='C1'/>", "[ExclusiveComboboxValue] Unknown node item"},
        {"<multiple_params param='1'/><combobox title='Nobody'/>",
         "The ExclusiveComboboxValue target component Nobody has not been found."},
        {"<multiple_params param='1'/><combobox title='L'/>",
         "The ExclusiveComboboxValue target component L has not been found."},
        // Titles are taken as written.
        {"<multiple_params param='1'/><combobox title='BOX'/>",
         "The ExclusiveComboboxValue target component BOX has not been found."},
        {"<multiple_params param='1'/><combobox/>", "Attribute (title) required not defined"},
        {"", "No parameter passed to component: x"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mContent);
        EXPECT_THAT(BuildError(components, "<exclusive_combobox title='x'>" + test.mContent + "</exclusive_combobox>",
                               constants),
                    StartsWith(test.mError));
    }
}

// The item a parameter takes is disabled in every menu and the one it leaves enabled again,
// except the non-exclusive items; two parameters on one item free it when the first leaves.
TEST_F(ExclusiveComboboxValueTest, ExcludesTheItemsTaken)
{
    BuildThree("0");
    SetItem(1, 2);
    EXPECT_EQ(Disabled("C1"), "0010");
    SetItem(1, 3);
    for (const char* box : {"C1", "C2", "C3"})
        EXPECT_EQ(Disabled(box), "0001") << box;
    SetItem(2, 0);
    EXPECT_EQ(Disabled("C2"), "0001");
    SetItem(2, 3);
    SetItem(1, 1);
    EXPECT_EQ(Disabled("C3"), "0100");
}

// "1,,3": the items 1, 0 and 3 stay enabled; a trailing comma adds nothing more.
TEST_F(ExclusiveComboboxValueTest, ReadsTheNonExclusiveList)
{
    BuildThree("1,,3,");
    for (int item : {0, 1, 3})
    {
        SetItem(1, item);
        EXPECT_EQ(Disabled("C2"), "0000") << item;
    }
    SetItem(1, 2);
    EXPECT_EQ(Disabled("C2"), "0010");
}

// The combo box marks menu entries: with a display order the item's entry is marked, and an
// item without an entry marks nothing.
TEST_F(ExclusiveComboboxValueTest, MarksEntriesThroughTheDisplayOrder)
{
    BuildThree("", "3_2_1_0");
    SetItem(2, 3);
    EXPECT_EQ(Disabled("C1"), "1000");
    EXPECT_EQ(Disabled("C3"), "0001");
    SetItem(2, 1);
    EXPECT_EQ(Disabled("C1"), "0010");

    NewBuilder();
    BuildThree("", "1_0");
    SetItem(2, 3);
    EXPECT_EQ(Disabled("C1"), "0000");
    SetItem(2, 0);
    EXPECT_EQ(Disabled("C1"), "0100");
}

// A combo box destroyed before the action is skipped; the others notify, then the action goes.
TEST_F(ExclusiveComboboxValueTest, SkipsAComboboxThatIsGone)
{
    BuildThree("");
    DUI::SmartComponent* box = Component("C2");
    ASSERT_TRUE(mView->ReleaseSmartChild(box));
    delete box;
    SetItem(1, 2);
    SetItem(3, 1);
    EXPECT_EQ(Disabled("C3"), "0110");
    mBuilder.reset();
    EXPECT_TRUE(mView->FindChild("C3", true)->GetListeners().empty());
}

} // namespace

} // namespace ExclusiveComboboxValue_test
} // namespace
