// The updater's zip extractor: any archive is either unpacked whole or refused with the target
// as it was (no staging folder left either). What is unpacked holds no symbolic link, device or
// FIFO, stays under the size cap, and no file keeps setuid, setgid, sticky or world-write bits.

#include "fuzz/FuzzSupport.h"

#include "updatemanager/src/resources/ZipExtractor.h"

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A small cap: inputs are small, and a cap that is reached must refuse, not fill the disk.
constexpr std::uint64_t kSizeCap = 1u << 20;

// Unpacked folders may come without read, write or search rights for their owner: given back, so
// that the target can be walked and removed.
void OpenUp(const fs::path& inTarget)
{
    std::error_code error;
    fs::permissions(inTarget, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(inTarget, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
}

void RemoveTarget(const fs::path& inTarget)
{
    std::error_code error;
    if (!fs::exists(inTarget, error))
        return;
    OpenUp(inTarget);
    fs::remove_all(inTarget, error);
    FUZZ_REQUIRE(!fs::exists(inTarget, error), "the target of the last input could be removed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string archive = fuzzsupport::Folder() / "input.zip";
    const fs::path target = fs::path(fuzzsupport::Folder().Path()) / "target";
    fuzzsupport::WriteFile(archive, fuzzsupport::Text(inData, inSize));
    RemoveTarget(target);
    fs::create_directories(target);
    // A file already there: a refused archive leaves it, an accepted one may replace it.
    fuzzsupport::WriteFile((target / "kept").string(), "kept");

    Corvane::UpdateManager::ZipExtractor extractor(kSizeCap);
    const bool extracted = extractor.Extract(archive, target.string());
    FUZZ_REQUIRE(extracted || !extractor.GetError().empty(), "a refusal says why");

    OpenUp(target);
    std::uint64_t total = 0;
    std::size_t entries = 0;
    for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it)
    {
        ++entries;
        struct stat info;
        FUZZ_REQUIRE(::lstat(it->path().c_str(), &info) == 0, "what is in the target can be looked at");
        FUZZ_REQUIRE(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode), "only files and folders are unpacked");
        FUZZ_REQUIRE((info.st_mode & (S_ISUID | S_ISGID | S_ISVTX | S_IWOTH)) == 0, "no dangerous mode bits");
        if (S_ISREG(info.st_mode))
            total += static_cast<std::uint64_t>(info.st_size);
    }
    if (!extracted)
    {
        FUZZ_REQUIRE(entries == 1 && fuzzsupport::ReadFile((target / "kept").string()) == "kept",
                     "a refused archive leaves the target as it was");
    }
    FUZZ_REQUIRE(total <= kSizeCap + 4, "the size cap holds");
    RemoveTarget(target);
    return 0;
}
