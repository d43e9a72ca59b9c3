#pragma once

#include "jucecorvanelib/src/PresetBrowser/SqliteFaultVfs.h"
#include "platform/DynamicLibrary.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The SQLite functions the preset database calls, resolved by name on one loaded library. The
// library is not linked: each Database holds the table of the library it was opened with, so
// that a second library loaded later never rebinds calls that are running on another thread.
// The header only gives the exact signatures.
#define TOLVA_SQLITE_FUNCTIONS(X) \
    X(sqlite3_libversion_number) \
    X(sqlite3_threadsafe) \
    X(sqlite3_open_v2) \
    X(sqlite3_close) \
    X(sqlite3_busy_handler) \
    X(sqlite3_progress_handler) \
    X(sqlite3_errmsg) \
    X(sqlite3_errstr) \
    X(sqlite3_prepare_v2) \
    X(sqlite3_bind_parameter_count) \
    X(sqlite3_bind_text) \
    X(sqlite3_bind_int64) \
    X(sqlite3_bind_double) \
    X(sqlite3_bind_null) \
    X(sqlite3_step) \
    X(sqlite3_reset) \
    X(sqlite3_clear_bindings) \
    X(sqlite3_finalize) \
    X(sqlite3_column_count) \
    X(sqlite3_column_name) \
    X(sqlite3_column_type) \
    X(sqlite3_column_text) \
    X(sqlite3_column_bytes) \
    X(sqlite3_column_int64) \
    X(sqlite3_sql) \
    X(sqlite3_expanded_sql) \
    X(sqlite3_free) \
    X(sqlite3_wal_checkpoint_v2) \
    X(sqlite3_db_config) \
    X(sqlite3_get_autocommit) \
    X(sqlite3_last_insert_rowid) \
    X(sqlite3_changes) \
    X(sqlite3_vfs_find) \
    X(sqlite3_vfs_register) \
    X(sqlite3_vfs_unregister)

// One loaded SQLite library with its function table. Usable only when every function was found,
// the library is at least kMinimumVersion and it was built thread-safe.
class SqliteLibrary
{
public:
    // 3.24 brought SQLITE_DBCONFIG_RESET_DATABASE and upserts.
    static constexpr int kMinimumVersion = 3024000;
    // Set by tests to a library file that is tried before any other place.
    static constexpr const char* kOverrideVariable = "TOLVA_SQLITE_LIBRARY";

    struct SFunctions
    {
#define TOLVA_SQLITE_MEMBER(name) decltype(&::name) name = nullptr;
        TOLVA_SQLITE_FUNCTIONS(TOLVA_SQLITE_MEMBER)
#undef TOLVA_SQLITE_MEMBER
    };

    // The places searched, in order: the override variable, the shared program-data folder, the
    // bundle's shared folder beside its resources, then the system's library by its soname. Only
    // absolute paths are built, so nothing is ever taken from the working folder.
    static std::vector<std::string> CandidatePaths();

    // Loads the first candidate that exists (the soname is always tried last); logs why it
    // failed otherwise. Never throws for a missing or unusable library. A usable library stays
    // loaded for the module's life and is shared by the databases opened on it.
    static std::shared_ptr<const SqliteLibrary> Load();

    // Loads exactly this file (tests).
    static std::shared_ptr<const SqliteLibrary> LoadFrom(const std::string& inPath);

    bool IsUsable() const { return mUsable; }
    const SFunctions& Api() const { return mFunctions; }
    // The VFS connections open their files with (SqliteFaultVfs); null for the library's default.
    const char* VfsName() const { return mFaultVfs.IsRegistered() ? SqliteFaultVfs::kName : nullptr; }
    const std::string& GetPath() const { return mPath; }

    SqliteLibrary(const SqliteLibrary&) = delete;
    SqliteLibrary& operator=(const SqliteLibrary&) = delete;
    SqliteLibrary() = default;
    ~SqliteLibrary();

private:
    bool Resolve();

    WrapperLib::DynamicLibrary mLibrary;
    SFunctions mFunctions;
    SqliteFaultVfs mFaultVfs;
    std::string mPath;
    bool mUsable = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
