/*
 * Tests how the host's name is fetched from its context and turned into UTF-8. FakeHost stands in
 * for the host: it can withhold the interface or let getName fail, and it counts references, so a
 * test can see that the interface obtained was released. Each failure gives an empty name.
 */
#include "basictools/HostApplicationName.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
namespace HostApplicationName_test {

using namespace Steinberg;

namespace {

// A host context that may or may not offer IHostApplication.
class FakeHost : public Vst::IHostApplication
{
public:
    FakeHost(const char16_t* inName, bool inOffersHost, tresult inNameResult)
        : mName(inName), mOffersHost(inOffersHost), mNameResult(inNameResult)
    {
    }

    tresult PLUGIN_API getName(Vst::String128 outName) override
    {
        // Zeroes all 128 units; as the loop copies at most 127, the name stays terminated.
        std::memset(outName, 0, sizeof(Vst::String128));
        for (int i = 0; mName[i] && i < 127; ++i)
            outName[i] = static_cast<Vst::TChar>(mName[i]);
        // The name is filled in even when the result is a failure, so a caller that ignored the
        // result would be noticed.
        return mNameResult;
    }
    tresult PLUGIN_API createInstance(TUID, TUID, void** outObject) override
    {
        *outObject = nullptr;
        return kNotImplemented;
    }
    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObject) override
    {
        if (mOffersHost && FUnknownPrivate::iidEqual(inIid, Vst::IHostApplication_iid))
        {
            // The caller receives a reference of its own and has to release it.
            addRef();
            *outObject = static_cast<Vst::IHostApplication*>(this);
            return kResultOk;
        }
        *outObject = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(++mRefs); }
    // Never deletes: the fakes live on the stack, and their count starts at 1 and must be back
    // there at the end.
    uint32 PLUGIN_API release() override { return static_cast<uint32>(--mRefs); }

    int mRefs = 1;

private:
    const char16_t* mName;
    bool mOffersHost;
    tresult mNameResult;
};

} // namespace

TEST(HostApplicationName, NameInUtf8AndInterfaceReleased)
{
    // The three special characters take two, three and four bytes in UTF-8; the last is a
    // surrogate pair in UTF-16.
    FakeHost host(u"H\u00f4te \u2713 \U0001F3B5", true, kResultOk);
    EXPECT_EQ(GetHostApplicationName(&host), "H\xC3\xB4te \xE2\x9C\x93 \xF0\x9F\x8E\xB5");
    EXPECT_EQ(host.mRefs, 1);
}

TEST(HostApplicationName, EmptyOnEveryFailure)
{
    EXPECT_EQ(GetHostApplicationName(nullptr), "");

    FakeHost noInterface(u"Name", false, kResultOk);
    EXPECT_EQ(GetHostApplicationName(&noInterface), "");

    FakeHost nameFails(u"Name", true, kResultFalse);
    EXPECT_EQ(GetHostApplicationName(&nameFails), "");
    EXPECT_EQ(nameFails.mRefs, 1);
}

TEST(Utf16ToUtf8, ValidAndInvalidText)
{
    EXPECT_EQ(Corvane::Utf16ToUtf8(u"abc"), "abc");
    EXPECT_EQ(Corvane::Utf16ToUtf8(u""), "");
    EXPECT_EQ(Corvane::Utf16ToUtf8(nullptr), "");
    // 0xD800 needs a low surrogate after it, but 'b' follows. The whole text is given up: the
    // result is empty, not "ab".
    const char16_t loneSurrogate[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(Corvane::Utf16ToUtf8(loneSurrogate), "");
}

} // namespace HostApplicationName_test
} // namespace
