#pragma once

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// An extra file of a preset in an export archive, as an import reads it: where the importing side
// writes it and the whole file.
struct FileToImport
{
    static constexpr unsigned kArchiveVersion = 1;
    // Every version reads alike.
    template <class Archive>
    void serialize(Archive& ioArchive, unsigned)
    {
        ioArchive & path & content;
    }

    std::string path;
    std::string content;
};

// A file on disk that an export reads into the archive, stored there as FileToImport::path.
struct FileToExport
{
    std::string source;
    std::string destination;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
