#pragma once

#include <sqlite3.h>

namespace Corvane {
namespace JuceCorvaneLib {

// The preset index's files seen through FileFaults: a VFS over the library's default one whose
// every file write (the database, its write-ahead log and journal) is a write point. A failed
// point is SQLite's "disk full" (or a write error), a point that ends the process first writes
// half the page, as a power cut tears it. Everything else passes straight to the default VFS.
class SqliteFaultVfs
{
public:
    static constexpr const char* kName = "tolva-file-faults";

    // Registers the VFS with the library whose functions these are (never as its default);
    // false when the library has no default VFS to stand on.
    bool Register(decltype(&::sqlite3_vfs_find) inFind, decltype(&::sqlite3_vfs_register) inRegister);
    void Unregister(decltype(&::sqlite3_vfs_unregister) inUnregister);
    bool IsRegistered() const { return mRegistered; }

private:
    sqlite3_vfs mVfs{};
    bool mRegistered = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
