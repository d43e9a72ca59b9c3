#pragma once

#include "jucecorvanelib/src/PresetBrowser/SqliteLibrary.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// Raised only when the database file cannot be opened or created.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const std::string& inMessage, int inCode);
    int GetCode() const noexcept { return mCode; }

private:
    int mCode;
};

// One value bound to a "?" of a statement: texts and keys never enter the SQL text itself.
class SqlValue
{
public:
    enum class EKind
    {
        kNull,
        kInteger,
        kReal,
        kText
    };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(std::string inText) : mKind(EKind::kText), mText(std::move(inText)) {}
    SqlValue(const char* inText) : mKind(EKind::kText), mText(inText ? inText : "") {}
    SqlValue(double inValue) : mKind(EKind::kReal), mReal(inValue) {}
    template <typename T, typename = std::enable_if_t<std::is_integral<T>::value>>
    SqlValue(T inValue) : mKind(EKind::kInteger), mInteger(static_cast<std::int64_t>(inValue))
    {
    }

    EKind GetKind() const { return mKind; }
    std::int64_t GetInteger() const { return mInteger; }
    double GetReal() const { return mReal; }
    const std::string& GetText() const { return mText; }

private:
    EKind mKind = EKind::kNull;
    std::int64_t mInteger = 0;
    double mReal = 0.0;
    std::string mText;
};

using SqlValues = std::vector<SqlValue>;

// The current row of a running statement, valid only inside the row callback.
class DatabaseRow
{
public:
    DatabaseRow(const SqliteLibrary::SFunctions& inApi, sqlite3_stmt* inStatement);

    int GetColumnCount() const { return mColumnCount; }
    bool IsNull(int inColumn) const;
    bool IsInteger(int inColumn) const;
    // The cell's bytes, NUL bytes included; "" for NULL.
    std::string GetText(int inColumn) const;
    std::int64_t GetInteger(int inColumn) const;
    const char* GetName(int inColumn) const;

private:
    const SqliteLibrary::SFunctions& mApi;
    sqlite3_stmt* mStatement;
    int mColumnCount;
};

using RowCallback = std::function<void(const DatabaseRow&)>;

// One SQLite connection over a library loaded at run time. Failures of statements are reported
// by result code and a log line in category "database"; only opening the file throws.
class Database
{
public:
    // Returned by every statement while no usable library is loaded.
    static constexpr int kUnusable = 57005;
    static constexpr int kBusyRetries = 3;
    static constexpr int kBusyRetryDelayMs = 50;
    // A wait for another connection's lock looks at the time bound and interrupts this often.
    static constexpr int kBusyStepMs = 5;
    // No statement of ours runs this long; one that does (a trigger or view a file brought, a
    // damaged file) is stopped with SQLITE_INTERRUPT.
    static constexpr std::uint32_t kStatementLimitMs = 10000;

    // Loads the library (SqliteLibrary::Load), opens or creates the file in WAL mode and rebuilds
    // it when it is damaged. Throws DatabaseError when the file cannot be opened.
    // A second connection to a file just checked by the first may skip the check (inCheck false).
    Database(const std::string& inPath, std::uint32_t inBusyTimeoutMs, bool inCheck = true);
    Database(std::shared_ptr<const SqliteLibrary> inLibrary, const std::string& inPath, std::uint32_t inBusyTimeoutMs,
             bool inCheck = true);
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsUsable() const { return mConnection != nullptr; }
    const std::string& GetPath() const { return mPath; }

    void openDatabase(const std::string& inPath, std::uint32_t inBusyTimeoutMs);
    // True only when the check ran and did not answer "ok", or the file is no database at all;
    // a busy database is not damaged.
    bool IsCorrupted();
    // Empties the database in place under SQLite's locks, so other connections keep a valid file;
    // a file that is no database is deleted with its "-wal" and "-shm" and created anew. False
    // when the database could not be emptied (for example while another connection writes).
    bool ReCreateDatabase();
    void SetBusyTimeout(std::uint32_t inMilliseconds);
    // The time one statement may run (kStatementLimitMs unless set), row callbacks included.
    void SetStatementLimit(std::uint32_t inMilliseconds);
    // From any thread: the statement running now stops (SQLITE_INTERRUPT); the next ones run, but
    // a database locked by another connection fails them at once (SQLITE_BUSY) instead of being
    // waited for. For a connection that is about to end.
    void Interrupt();

    // Runs a text of one or more statements; the values are bound to the "?" of its first
    // statement. A busy statement is retried alone, kBusyRetries times after kBusyRetryDelayMs.
    // Returns 0 or the SQLite code.
    int execute(const std::string& inSql, const SqlValues& inValues = {}, const RowCallback& inRow = {});

    // Collecting forms: the single-column text of the last row; every non-NULL cell; column
    // name -> text of the last row; one such map per row; a COUNT(...) number.
    int executeForText(const std::string& inSql, std::string& ioText, const SqlValues& inValues = {});
    int executeForList(const std::string& inSql, std::vector<std::string>& ioList, const SqlValues& inValues = {});
    int executeForMap(const std::string& inSql, std::map<std::string, std::string>& ioMap,
                      const SqlValues& inValues = {});
    int executeForRows(const std::string& inSql, std::vector<std::map<std::string, std::string>>& ioRows,
                       const SqlValues& inValues = {});
    std::uint64_t executeForCount(const std::string& inSql, const SqlValues& inValues = {});

    // 0 when it cannot be read; ReadUserVersion tells a failed read apart.
    int GetUserVersion();
    bool ReadUserVersion(int& outVersion);
    int SetUserVersion(int inVersion);

    // SQLite's checkpoint modes: 0 passive, 1 full, 2 restart, 3 truncate.
    void WalCheckpoint(int inMode);

    bool IsInTransaction();
    std::int64_t GetLastInsertRowId();
    int GetChanges();

    // Whole seconds since 1970 as decimal text.
    static std::string GetCurrentTimestamp();

private:
    struct SCachedStatement
    {
        sqlite3_stmt* mStatement = nullptr;
        bool mInUse = false;
    };

    int RunStatement(sqlite3_stmt* inStatement, const std::string& inSql, const RowCallback& inRow);
    void ReleaseStatement(sqlite3_stmt* inStatement, SCachedStatement* inCached);
    void FinalizeCache();
    void Close();
    std::string ExpandedSql(sqlite3_stmt* inStatement, const std::string& inFallback);
    void LogFailure(int inCode, const std::string& inSql);
    bool NoticeEnabled();
    bool IsPastDeadline() const;
    static int OnProgress(void* inDatabase);
    static int OnBusy(void* inDatabase, int inTries);

    std::shared_ptr<const SqliteLibrary> mLibrary;
    sqlite3* mConnection = nullptr;
    std::string mPath;
    std::uint32_t mBusyTimeoutMs;
    std::uint32_t mStatementLimitMs = kStatementLimitMs;
    // When the statement running now is stopped (steady clock, nanoseconds); read by SQLite's
    // progress handler, brought forward by Interrupt from any thread.
    std::atomic<std::int64_t> mStatementDeadline{std::numeric_limits<std::int64_t>::max()};
    // Cleared by Interrupt: locks of other connections are no longer waited for.
    std::atomic<bool> mWaitsForLocks{true};
    // Statements of one connection must not interleave; a row callback may run statements too.
    std::recursive_mutex mMutex;
    std::unordered_map<std::string, SCachedStatement> mCache;
};

// Transaction guard: "BEGIN IMMEDIATE" when built (so two writers never both read before
// writing), "ROLLBACK" when left uncommitted. Inside an open transaction of the same connection
// it joins it and leaves the end to the outer guard.
class DatabaseTransaction
{
public:
    explicit DatabaseTransaction(Database& inDatabase);
    ~DatabaseTransaction() noexcept;

    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    // True when the work is committed (or left to the outer transaction). A failed "COMMIT" rolls
    // back and answers false.
    bool commit();
    // False when "BEGIN" failed: statements then run in SQLite's automatic transactions.
    bool IsOpen() const { return mOwn || mJoined; }

private:
    Database& mDatabase;
    bool mOwn = false;
    bool mJoined = false;
    bool mDone = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
