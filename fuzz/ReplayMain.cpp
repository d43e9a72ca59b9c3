// Runs a harness without libFuzzer: the empty input, every file given and every file of the
// folders given (in name order), then, with --mutations N, N inputs made from those by a few
// random byte edits with a fixed seed, so that every run is the same. The sanitizer tree runs
// the seeds and the inputs of fixed findings this way as a test; a broken contract or a
// sanitizer report ends the run with the input named.

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize);

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Written before each input, read only by the death reports below.
char gCurrentInput[512] = "the empty input";

void ReportCurrentInput()
{
    const char prefix[] = "replay: failed on ";
    [[maybe_unused]] auto written = write(STDERR_FILENO, prefix, sizeof(prefix) - 1);
    written = write(STDERR_FILENO, gCurrentInput, std::strlen(gCurrentInput));
    written = write(STDERR_FILENO, "\n", 1);
}

void OnAbort(int inSignal)
{
    ReportCurrentInput();
    std::signal(inSignal, SIG_DFL);
    std::raise(inSignal);
}

bool CollectInputs(const fs::path& inSource, std::vector<fs::path>& outInputs)
{
    std::error_code error;
    if (fs::is_directory(inSource, error))
    {
        for (const auto& entry : fs::directory_iterator(inSource, error))
            if (entry.is_regular_file(error))
                outInputs.push_back(entry.path());
        return !error;
    }
    if (fs::is_regular_file(inSource, error))
    {
        outInputs.push_back(inSource);
        return true;
    }
    return false;
}

void Run(const Bytes& inBytes)
{
    // Like libFuzzer, never hand a null pointer over, even for no bytes.
    static const std::uint8_t kNoBytes = 0;
    LLVMFuzzerTestOneInput(inBytes.empty() ? &kNoBytes : inBytes.data(), inBytes.size());
}

// One to four edits of the kinds that find most shallow faults of a reader: a flipped bit, a
// byte set to a boundary or random value, a byte inserted or erased, a chunk repeated, a cut.
Bytes Mutate(Bytes inBytes, std::mt19937& ioRandom)
{
    static const std::uint8_t kBoundaries[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    const int edits = 1 + static_cast<int>(ioRandom() % 4);
    for (int edit = 0; edit < edits; ++edit)
    {
        const std::size_t size = inBytes.size();
        const std::size_t at = size == 0 ? 0 : ioRandom() % size;
        switch (ioRandom() % 6)
        {
            case 0:
                if (size > 0)
                    inBytes[at] ^= static_cast<std::uint8_t>(1u << (ioRandom() % 8));
                break;
            case 1:
                if (size > 0)
                    inBytes[at] = ioRandom() % 2 ? kBoundaries[ioRandom() % std::size(kBoundaries)]
                                                 : static_cast<std::uint8_t>(ioRandom());
                break;
            case 2: inBytes.insert(inBytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(ioRandom())); break;
            case 3:
                if (size > 0)
                    inBytes.erase(inBytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 4:
            {
                const std::size_t length = std::min<std::size_t>(size - at, 1 + ioRandom() % 16);
                const Bytes chunk(inBytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  inBytes.begin() + static_cast<std::ptrdiff_t>(at + length));
                inBytes.insert(inBytes.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
                break;
            }
            default: inBytes.resize(at); break;
        }
    }
    return inBytes;
}

} // namespace

int main(int argc, char** argv)
{
    long mutations = 0;
    std::vector<fs::path> sources;
    for (int index = 1; index < argc; ++index)
    {
        if (std::strcmp(argv[index], "--mutations") == 0 && index + 1 < argc)
            mutations = std::strtol(argv[++index], nullptr, 10);
        else if (!CollectInputs(argv[index], sources))
        {
            std::fprintf(stderr, "replay: cannot read \"%s\"\n", argv[index]);
            return 2;
        }
    }
    std::sort(sources.begin(), sources.end());

    __sanitizer_set_death_callback(ReportCurrentInput);
    std::signal(SIGABRT, OnAbort);

    std::vector<Bytes> inputs{Bytes{}};
    Run(inputs.front());
    for (const auto& source : sources)
    {
        std::snprintf(gCurrentInput, sizeof(gCurrentInput), "\"%s\"", source.c_str());
        std::ifstream file(source, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad())
        {
            std::fprintf(stderr, "replay: cannot read \"%s\"\n", source.c_str());
            return 2;
        }
        Run(inputs.back());
    }

    std::mt19937 random(1);
    for (long mutation = 0; mutation < mutations; ++mutation)
    {
        const std::size_t base = static_cast<std::size_t>(mutation) % inputs.size();
        std::snprintf(gCurrentInput, sizeof(gCurrentInput), "mutation %ld (of %s)", mutation,
                      base == 0 ? "the empty input" : sources[base - 1].c_str());
        Run(Mutate(inputs[base], random));
    }
    std::printf("replay: %zu inputs, the empty one and %ld mutations passed\n", sources.size(), mutations);
    return 0;
}
