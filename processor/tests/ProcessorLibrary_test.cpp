// The library as the plug-in sees it: its one export, the factory, the processor's records and
// the binding of the engine library.

#include "processor/tests/ProcessorTestSupport.h"
#include "tests/support/TempDir.h"

#include <elf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {
namespace ProcessorLibrary_test {

namespace {

using namespace processortest;
namespace fs = std::filesystem;

// Serves both the probe for a loaded engine and the expected error texts, so the name has to match
// what the processor library looks for.
const std::string kEngineFileName = "libTolva-engine.so";

// Names of the symbols a shared object defines in its dynamic symbol table.
std::set<std::string> ExportedSymbols(const std::string& inPath)
{
    // Reads the whole file into memory and walks its section headers instead of loading the
    // library, so what is seen is the file's own dynamic symbol table and not symbols resolved
    // from its dependencies.
    std::ifstream file(inPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A missing or truncated file yields an empty set, which then fails the comparison in the
    // export test rather than passing unnoticed.
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    // Headers and symbols are copied into typed records, because offsets within the byte buffer
    // carry no promise of alignment.
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), bytes.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol section sh_link is the index of the string table that holds its
        // names; st_name is an offset into that table.
        const char* strings = bytes.data() + sections[section.sh_link].sh_offset;
        for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size; offset += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + section.sh_offset + offset, sizeof(symbol));
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // An undefined section index marks an import, which is not an export of this file, and
            // a name offset of 0 means no name. Local symbols fall out through the binding check.
            if (symbol.st_shndx != SHN_UNDEF && symbol.st_name != 0 &&
                (binding == STB_GLOBAL || binding == STB_WEAK || binding == STB_GNU_UNIQUE))
                names.insert(strings + symbol.st_name);
        }
    }
    return names;
}

// Linux keeps one directory per thread of the process under this path, so counting the entries
// counts the threads alive now.
std::size_t ThreadCount()
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/task"))
    {
        (void)entry;
        ++count;
    }
    return count;
}

bool EngineLoaded()
{
    // RTLD_NOLOAD never loads the library; it returns a handle just when the library is already
    // resident. That success still raises its reference count, so without the dlclose the probe
    // itself would keep the engine loaded and the lifetime test could not see it close.
    void* handle = dlopen(kEngineFileName.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(ProcessorLibrary, ExportsOnlyTheFactoryEntry)
{
    // Comparing whole sets catches an additional export as well as a missing one.
    EXPECT_EQ(ExportedSymbols(TOLVA_PROCESSOR_LIBRARY), std::set<std::string>{"GetProcessorFactory"});
}

// Two factories are alive together and must be distinct objects with equal texts.
TEST(ProcessorLibrary, EachFactoryCallGivesAnIndependentFactoryWithTheLibrarysTexts)
{
    ProcessorLibrary library;
    auto first = library.NewFactory();
    auto second = library.NewFactory();
    ASSERT_NE(first.get(), second.get());
    for (IProcessorFactory* factory : {first.get(), second.get()})
    {
        EXPECT_STREQ(factory->mVersion, "1.0.0");
        EXPECT_STREQ(factory->mVendor, "Corvane");
        EXPECT_STREQ(factory->mName, "Tolva-Pre");
        EXPECT_EQ(factory->GetInterfaceVersion(), 3u);
    }
    // The first factory is destroyed before the second is read again, which shows that the
    // second's texts do not depend on the first.
    first.reset();
    EXPECT_STREQ(second->mName, "Tolva-Pre");
}

TEST(ProcessorLibrary, ProcessorDescribesItselfThroughItsRecordAndBase)
{
    // Declared first and so destroyed last: the factory and the processor run code that lives in
    // the library, down to their destructors.
    ProcessorLibrary library;
    auto factory = library.NewFactory();
    std::unique_ptr<IProcessor_V3> processor(factory->CreateProcessor());

    const ProcessorInfo* info = processor->GetInfo();
    // The address is compared, not the content, so a copy of the record would fail. The same
    // pointer is read again after Init and must then show the new values.
    ASSERT_EQ(info, &processor->mInfo) << "the record lives inside the processor";
    EXPECT_EQ(info->mParameterNumber, 0u) << "set by Init";
    EXPECT_EQ(processor->mHandler, nullptr);

    RecordingHandler handler;
    ASSERT_TRUE(processor->Init(&handler));
    EXPECT_EQ(processor->mHandler, &handler);
    const ProcessorInfo expected{38, 2, 2, 0, 32, 3};
    EXPECT_EQ(std::memcmp(info, &expected, sizeof(expected)), 0);

    // Starting from the base pointer makes these casts depend on run-time type information, which
    // has to agree between the library and this program.
    IProcessor* root = processor.get();
    EXPECT_NE(dynamic_cast<IProcessor_V2*>(root), nullptr);
    EXPECT_NE(dynamic_cast<IProcessor_V3*>(root), nullptr);

    EXPECT_EQ(processor->GetInterfaceVersion(), 3u);
    EXPECT_EQ(processor->GetParameterCount(), 38u);
    EXPECT_EQ(processor->GetBlockSize(), 32u);
    EXPECT_EQ(processor->ReservedQuery1(), 0u);
    EXPECT_EQ(processor->ReservedQuery2(), 0u);
    // The cast selects the pointer overload of Process, which answers null data with false.
    EXPECT_FALSE(processor->Process(static_cast<ProcessData_V3*>(nullptr)));

    // Both outputs start with wrong contents, a non-null pointer and a count of 7, so the checks
    // prove that the call overwrites them although it has no events to give.
    MidiPacket* midi = reinterpret_cast<MidiPacket*>(&handler);
    uint32_t midiCount = 7;
    EXPECT_TRUE(processor->GetOutputMidiEvents(&midi, &midiCount));
    EXPECT_EQ(midi, nullptr);
    EXPECT_EQ(midiCount, 0u);

    const uint32_t size = 256;
    char bytes[256] = {};
    // The tooltip text takes data; a float parameter such as bypass is refused, and so is the
    // first id past the last one.
    EXPECT_TRUE(processor->SetParameterData(kToolTipText, bytes, size));
    EXPECT_FALSE(processor->SetParameterData(kBypass, bytes, size));
    EXPECT_FALSE(processor->SetParameterData(kParameterCount, bytes, size));
    uint32_t ioSize = size;
    // Reading the text by this call is refused even for the id that accepts data; a pending
    // tooltip comes out through GetOutputParameterData.
    EXPECT_FALSE(processor->GetParameterData(kToolTipText, bytes, ioSize));
    EXPECT_TRUE(processor->Terminate());
}

// The processor keeps no state of its own (the plug-in's parameters are all of it) and never reads
// a parameter data change's bytes: those calls answer true, read and write nothing, change nothing.
TEST(ProcessorLibrary, CarriesNoStateAndReadsNoParameterData)
{
    ProcessorLibrary library;
    auto factory = library.NewFactory();
    std::unique_ptr<IProcessor_V3> processor(factory->CreateProcessor());
    RecordingHandler handler;
    ASSERT_TRUE(processor->Init(&handler));
    // Moves one parameter off its default of 0.5, so that a state call which reset the parameters
    // would show in the comparison.
    ASSERT_TRUE(processor->SetParameter(kCh1InputGain, 0.7f));
    const auto values = [&] {
        std::vector<float> all(processor->GetParameterCount());
        for (uint32_t id = 0; id < all.size(); ++id)
            processor->GetParameter(id, &all[id]);
        return all;
    };
    const std::vector<float> before = values();

    // A recognisable fill, kept in a second copy, reveals a write by the calls that take this
    // buffer.
    std::vector<char> bytes(256, '\x5A');
    const std::vector<char> sent = bytes;
    EXPECT_TRUE(processor->SetState(bytes.data()));
    EXPECT_TRUE(processor->SetState(nullptr));
    EXPECT_TRUE(processor->SetParameterData(kToolTipText, bytes.data(), 256u));
    EXPECT_TRUE(processor->GetState(bytes.data()));
    EXPECT_TRUE(processor->GetState(nullptr));
    EXPECT_EQ(bytes, sent) << "nothing written";
    EXPECT_EQ(values(), before);
    EXPECT_TRUE(processor->Terminate());
}

TEST(ProcessorLibrary, EngineLibraryLivesExactlyAsLongAsTheProcessors)
{
    ProcessorLibrary library;
    auto factory = library.NewFactory();
    // Taken before the first processor exists, so threads started with the engine count as
    // additions and must be gone at the end.
    const std::size_t threadsBefore = ThreadCount();
    // The lifetime check needs a start without the engine; a processor still alive elsewhere in
    // the process would make it meaningless.
    ASSERT_FALSE(EngineLoaded());

    std::unique_ptr<IProcessor_V3> first(factory->CreateProcessor());
    std::unique_ptr<IProcessor_V3> second(factory->CreateProcessor());
    EXPECT_TRUE(EngineLoaded());

    // One of two processors goes, and the library must stay because the other still uses it.
    first.reset();
    EXPECT_TRUE(EngineLoaded());

    // The survivor still works, and a new processor still binds and logs.
    std::unique_ptr<IProcessor_V3> third(factory->CreateProcessor());
    third.reset();
    Block block;
    EXPECT_TRUE(second->Process(block.mData));

    second.reset();
    EXPECT_FALSE(EngineLoaded()) << "the engine library closes with its last processor";
    EXPECT_EQ(ThreadCount(), threadsBefore) << "no thread is left behind";
}

// A copy of the processor library alone in a temporary folder, with no engine anywhere on its
// search list.
class ProcessorEngineBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLibraryFolder = mRoot / "lib";
        fs::create_directories(mLibraryFolder);
        fs::create_directories(mRoot / "cwd");
        // Both variables point into the temporary folder before the library is opened, so an
        // engine installed in the real home folder cannot be found and change the result.
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        setenv("HOME", mRoot.c_str(), 1);
        fs::copy_file(TOLVA_PROCESSOR_LIBRARY, mLibraryFolder / "libTolvaProcessor.so");
        // The copy is opened, not the built file, so that "beside the library" means a folder
        // whose contents each test decides.
        mLibrary = std::make_unique<ProcessorLibrary>((mLibraryFolder / "libTolvaProcessor.so").string());
    }

    // Closes the library while the folder it was copied to still exists.
    void TearDown() override { mLibrary.reset(); }

    // The text of the exception that creating a processor throws; empty when none is thrown.
    std::string CreationError()
    {
        auto factory = mLibrary->NewFactory();
        try
        {
            // The processor is destroyed within this block, before the factory. A successful
            // creation therefore leaves no engine in use when the empty text is returned.
            std::unique_ptr<IProcessor_V3> processor(factory->CreateProcessor());
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return std::string();
    }

    // Must stay declared before mRoot, which is initialised from its path. It is also destroyed
    // after the members below it.
    testsupport::TempDir mFolder;
    const fs::path mRoot{mFolder.Path()};
    fs::path mLibraryFolder;
    std::unique_ptr<ProcessorLibrary> mLibrary;
};

TEST_F(ProcessorEngineBinding, MissingEngineIsReportedByName)
{
    EXPECT_EQ(CreationError(), "Failed to get an absolute path for: " + kEngineFileName);
}

TEST_F(ProcessorEngineBinding, EngineInTheWorkingDirectoryIsNotLoaded)
{
    fs::copy_file(TOLVA_ENGINE_LIBRARY, mRoot / "cwd" / kEngineFileName);
    // The working directory belongs to the whole process, so it is put back before the check.
    // CreationError turns a standard exception into text, which lets the restoring line run even
    // when creation fails.
    const fs::path previous = fs::current_path();
    fs::current_path(mRoot / "cwd");
    const std::string error = CreationError();
    fs::current_path(previous);
    EXPECT_EQ(error, "Failed to get an absolute path for: " + kEngineFileName);
}

TEST_F(ProcessorEngineBinding, UnloadableEngineIsReportedWithItsPath)
{
    // The stream is a temporary, closed and flushed at the end of the statement, so the file is
    // complete before the library looks for it.
    std::ofstream(mLibraryFolder / kEngineFileName) << "not a shared library";
    // A file that is found but cannot be loaded is reported with its full path, whereas a missing
    // one is reported by its bare name.
    EXPECT_EQ(CreationError(), "Failed to LoadLibrary from: " + (mLibraryFolder / kEngineFileName).string());
}

TEST_F(ProcessorEngineBinding, LibraryWithoutTheEngineFactoryIsReported)
{
    // A real shared library that lacks createDrennikVEngine.
    fs::copy_file(TOLVA_PROCESSOR_LIBRARY, mLibraryFolder / kEngineFileName);
    // Here loading succeeds and the lookup of the factory symbol fails. The message carries the
    // bare file name, unlike the load failure with its path.
    EXPECT_EQ(CreationError(), "Failed to load Factory: createDrennikVEngine, from " + kEngineFileName);
}

// The positive case for the same folder layout: with the real engine next to the library no
// exception is thrown, so the error text is empty.
TEST_F(ProcessorEngineBinding, EngineBesideTheLibraryIsBound)
{
    fs::copy_file(TOLVA_ENGINE_LIBRARY, mLibraryFolder / kEngineFileName);
    EXPECT_EQ(CreationError(), "");
}

} // namespace

} // namespace ProcessorLibrary_test
} // namespace
