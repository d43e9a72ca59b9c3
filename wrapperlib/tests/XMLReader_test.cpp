/*
 * Checks how XML content files are opened and how the resources folder is derived from paths. An
 * absent file or an absent "rootnode" element leaves the reader invalid with a logged error,
 * whereas malformed XML throws from the constructor. The path tests work on strings through the
 * Resources singleton.
 */
#include "wrapperlib/src/Contents/XMLReader.h"

#include "basictools/Resources.h"
#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
namespace XMLReader_test {

using Corvane::WrapperLib::test::LogCapture;
using Corvane::WrapperLib::test::TempContentFile;

TEST(XMLReader, FindsTheFirstRootnode)
{
    struct Case
    {
        const char* mLabel;
        std::string mText;
        bool mValid;
        const char* mLog;
    };
    // The root may follow other elements, but its name must match exactly: neither "RootNode" nor
    // "rootnodes" counts. An empty file is reported like a file without a root.
    const Case cases[] = {
        {"one root", "<?xml version=\"1.0\"?><rootnode a=\"1\"/>", true, nullptr},
        {"two roots", "<rootnode a=\"1\"/><rootnode a=\"2\"/>", true, nullptr},
        {"after another element", "<other/><rootnode a=\"3\"/>", true, nullptr},
        {"other letter case", "<RootNode a=\"1\"/>", false, " Error on opening XML file : "},
        {"longer name", "<rootnodes a=\"1\"/>", false, " Error on opening XML file : "},
        {"empty file", "", false, " Error on opening XML file : "},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // Category "gui" is not lowered by the capture: errors pass anyway.
        TempContentFile file(c.mText);
        XMLReader reader(file.Path());
        EXPECT_EQ(reader.IsValid(), c.mValid) << c.mLabel;
        EXPECT_EQ(reader.GetRootNode() != nullptr, c.mValid) << c.mLabel;
        if (c.mValid)
        {
            EXPECT_STREQ(reader.GetRootNode()->name(), "rootnode");
        }
        if (c.mLog)
        {
            EXPECT_TRUE(log.Contains(std::string("[ XMLReader ] ") + c.mLog + file.Path())) << c.mLabel << log.Text();
        }
    }
    // The table shows that two roots are accepted; this shows which one is taken.
    TempContentFile two("<rootnode a=\"1\"/><rootnode a=\"2\"/>");
    XMLReader reader(two.Path());
    EXPECT_STREQ(reader.GetRootNode()->first_attribute("a")->value(), "1");
}

TEST(XMLReader, MissingAndBrokenFiles)
{
    LogCapture log;
    XMLReader missing("/nonexistent/folder/file.xml");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_TRUE(log.Contains("XMLReader.cpp:"));
    EXPECT_TRUE(log.Contains("[ XMLReader ]  File not found : /nonexistent/folder/file.xml"));

    TempContentFile broken("<rootnode><unclosed></rootnode");
    // A syntax error leaves as an exception, so callers need a handler besides the IsValid check.
    EXPECT_THROW(XMLReader reader(broken.Path()), std::exception);
}

TEST(XMLReader, ProductFolderOfAResourcesFolder)
{
    struct Case
    {
        const char* mResources;
        const char* mProduct;
        bool mAboveData;
    };
    // The result tells whether a "data" folder was stripped as well. It must be the whole folder
    // name: "database" stays part of the product folder. A trailing slash makes no difference.
    const Case cases[] = {
        {"/Apps/Host/data/resources", "/Apps/Host", true},
        {"/Apps/Host/data/resources/", "/Apps/Host", true},
        {"/Apps/Host/resources", "/Apps/Host", false},
        {"/Apps/Host/database/resources", "/Apps/Host/database", false},
    };
    for (const Case& c : cases)
    {
        // The start value shows that the product folder is written even when the answer is false.
        std::string product = "unchanged";
        EXPECT_EQ(Corvane::Resources::getInstance()->GetProductFolder(c.mResources, product), c.mAboveData)
            << c.mResources;
        EXPECT_EQ(product, c.mProduct) << c.mResources;
    }
}

TEST(XMLReader, NewResourcesPathBecomesTheResourcesFolder)
{
    // The singleton outlives the test, so "/A/" remains its resources folder for whatever runs
    // later in the process.
    Corvane::Resources* resources = Corvane::Resources::getInstance();
    // A missing slash is added, an existing one is not doubled, and an empty path leaves the
    // folder as it was.
    resources->AddNewResourcesPath("/A");
    EXPECT_EQ(resources->GetResourcesFolder(), "/A/");
    resources->AddNewResourcesPath("/A/");
    EXPECT_EQ(resources->GetResourcesFolder(), "/A/");
    resources->AddNewResourcesPath("");
    EXPECT_EQ(resources->GetResourcesFolder(), "/A/");
}

} // namespace XMLReader_test
} // namespace
