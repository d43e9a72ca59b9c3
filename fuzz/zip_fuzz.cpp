// The zip reader: any bytes either read or throw CException; an archive of stored entries that
// reads writes back and reads again to the same entries.

#include "fuzz/FuzzSupport.h"

#include "basictools/CException.h"
#include "ziptool/src/ZipFile.h"

#include <set>
#include <sstream>

using Corvane::ZipFile;

namespace {

// The writer keeps stored entries only, one per name.
bool Writable(const ZipFile& inZip)
{
    std::set<std::string> names;
    for (const ZipFile::DirectoryEntry& entry : inZip.mDirectoryEntries)
        if (entry.mCompressionMethod != ZipFile::kStored || !names.insert(entry.mFileName).second)
            return false;
    return true;
}

std::vector<std::string> Names(const ZipFile& inZip)
{
    std::vector<std::string> names;
    for (const ZipFile::DirectoryEntry& entry : inZip.mDirectoryEntries)
        names.push_back(entry.mFileName);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    std::istringstream input(fuzzsupport::Text(inData, inSize));
    ZipFile zip;
    try
    {
        zip.Read(input);
    }
    catch (const Corvane::CException&)
    {
        return 0;
    }
    for (const ZipFile::DirectoryEntry& entry : zip.mDirectoryEntries)
        FUZZ_REQUIRE(zip.mDataMap.count(entry.mFileName) == 1, "every directory entry has its content");
    if (!Writable(zip))
        return 0;

    std::stringstream written;
    ZipFile::Write(written, zip);
    FUZZ_REQUIRE(written.good(), "the archive is written");
    std::istringstream again(written.str());
    ZipFile reread;
    try
    {
        reread.Read(again);
    }
    catch (const Corvane::CException& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        FUZZ_REQUIRE(false, "a written archive reads again");
    }
    FUZZ_REQUIRE(reread.mDataMap == zip.mDataMap, "the contents survive a round trip");
    FUZZ_REQUIRE(Names(reread) == Names(zip), "the entries keep their order");
    return 0;
}
