/*
 * Runs SQL text on one SQLite connection, calling SQLite through the function table of a library
 * loaded at run time. A text goes through execute, which prepares or finds each statement, binds
 * the values, steps it in RunStatement and releases it; the executeFor forms only supply the row
 * callback that collects the cells. The recursive mutex guards the connection, the statement cache
 * and the settings, while the deadline and the lock-wait flag are atomics because Interrupt
 * changes them without the mutex. SQLite calls back into OnProgress and OnBusy during a step, and
 * these enforce the time bound. The transaction guard is built on the same execute.
 */
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "basictools/logger/CLog.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kCategory = "database";
// Statements whose text varies (literal keys) must not fill the cache for ever.
constexpr std::size_t kMaxCachedStatements = 256;

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

// A semicolon counts as blank, so "SELECT 1; " is one statement with nothing after it. An SQL
// comment does not: after "SELECT 1; -- x" execute goes round once more and gets no statement.
bool IsBlank(const char* inBegin, const char* inEnd)
{
    for (const char* c = inBegin; c < inEnd; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != ';')
            return false;
    return true;
}

} // namespace

DatabaseError::DatabaseError(const std::string& inMessage, int inCode)
    : std::runtime_error(inMessage)
    , mCode(inCode)
{
}

DatabaseRow::DatabaseRow(const SqliteLibrary::SFunctions& inApi, sqlite3_stmt* inStatement)
    : mApi(inApi)
    , mStatement(inStatement)
    , mColumnCount(inApi.sqlite3_column_count(inStatement))
{
}

bool DatabaseRow::IsNull(int inColumn) const
{
    // Ask for the type before reading the cell as text: SQLite leaves the type undefined once a
    // read has converted the value.
    return mApi.sqlite3_column_type(mStatement, inColumn) == SQLITE_NULL;
}

bool DatabaseRow::IsInteger(int inColumn) const
{
    return mApi.sqlite3_column_type(mStatement, inColumn) == SQLITE_INTEGER;
}

std::string DatabaseRow::GetText(int inColumn) const
{
    // The text is fetched before its length: this call may convert the cell to UTF-8, and the byte
    // count below then belongs to the converted text.
    const unsigned char* text = mApi.sqlite3_column_text(mStatement, inColumn);
    if (!text)
        return std::string();
    const int bytes = mApi.sqlite3_column_bytes(mStatement, inColumn);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

// SQLite converts what is not an integer: NULL reads as 0 and the text "12abc" as 12, so use
// IsNull or IsInteger where the difference matters.
std::int64_t DatabaseRow::GetInteger(int inColumn) const
{
    return mApi.sqlite3_column_int64(mStatement, inColumn);
}

const char* DatabaseRow::GetName(int inColumn) const
{
    return mApi.sqlite3_column_name(mStatement, inColumn);
}

Database::Database(const std::string& inPath, std::uint32_t inBusyTimeoutMs, bool inCheck)
    : Database(SqliteLibrary::Load(), inPath, inBusyTimeoutMs, inCheck)
{
}

Database::Database(std::shared_ptr<const SqliteLibrary> inLibrary, const std::string& inPath,
                   std::uint32_t inBusyTimeoutMs, bool inCheck)
    : mLibrary(std::move(inLibrary))
    , mPath(inPath)
    , mBusyTimeoutMs(inBusyTimeoutMs)
{
    // A missing library does not throw. The object exists with a null connection, and execute
    // answers kUnusable from then on.
    if (!mLibrary || !mLibrary->IsUsable())
    {
        Log(kLogError, "No usable sqlite library: the preset database stays closed");
        return;
    }
    openDatabase(inPath, inBusyTimeoutMs);
    if (inCheck && IsCorrupted())
        ReCreateDatabase();
}

Database::~Database()
{
    Close();
}

void Database::Close()
{
    // The mutex must be recursive: openDatabase and ReCreateDatabase call this while they already
    // hold it.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    FinalizeCache();
    if (mConnection)
        mLibrary->Api().sqlite3_close(mConnection);
    mConnection = nullptr;
}

void Database::openDatabase(const std::string& inPath, std::uint32_t inBusyTimeoutMs)
{
    if (!mLibrary || !mLibrary->IsUsable())
        return;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const SqliteLibrary::SFunctions& api = mLibrary->Api();
    Log(kLogNotice, "openDatabase");
    // A reopen drops the old handle and its idle cached statements first; a prepared statement
    // cannot be used on another connection.
    Close();
    mPath = inPath;
    sqlite3* connection = nullptr;
    // mMutex already serialises every call on this connection and its statements; SQLite's own
    // connection lock would be taken again for each cell a row callback reads.
    const int code = api.sqlite3_open_v2(inPath.c_str(), &connection,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                         mLibrary->VfsName());
    if (code != SQLITE_OK)
    {
        // SQLite usually hands out a handle even when opening fails, and the message lives inside
        // it, so it is copied before the handle is closed. A null handle means there was no memory
        // for one, and only the code can be put into words.
        const std::string message = connection ? api.sqlite3_errmsg(connection) : api.sqlite3_errstr(code);
        if (connection)
            api.sqlite3_close(connection);
        throw DatabaseError("Failed to open/create database : " + inPath + " : " + message, code);
    }
    // Set before the next calls: SetBusyTimeout installs its handler, and execute runs statements,
    // only on a usable connection.
    mConnection = connection;
    SetBusyTimeout(inBusyTimeoutMs);
    // SQLite calls OnProgress about every 1000 virtual machine instructions, which is how a long
    // statement notices its deadline.
    api.sqlite3_progress_handler(connection, 1000, &Database::OnProgress, this);

    std::string mode;
    // WAL mode is stored in the file, so it is read first and switched only when it differs; the
    // switch needs locks that other connections may hold. When the read fails, the mode is left as
    // it is.
    if (executeForText("PRAGMA journal_mode", mode) == SQLITE_OK && mode != "wal" && mode != "WAL")
        execute("PRAGMA journal_mode=WAL");
    // This setting belongs to the connection, not to the file, so each open has to repeat it. With
    // WAL, a power cut may lose the latest commits but does not damage the file.
    execute("PRAGMA synchronous=NORMAL");
}

bool Database::IsCorrupted()
{
    if (!IsUsable())
        return false;
    std::string answer;
    // A sound file gives the single row "ok", a damaged one a row for each problem. executeForText
    // keeps the last row, which is then a problem text and differs from "ok".
    const int code = executeForText("PRAGMA integrity_check", answer);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        return true;
    // Covers a locked file and also a check stopped by the statement limit: an integrity check
    // that needs longer than the default 10000 ms ends with SQLITE_INTERRUPT and counts as not
    // corrupted, so the constructor does not empty the database.
    if (code != SQLITE_OK)
    {
        Log(kLogWarning, "Integrity check of ", mPath, " not run (code ", code, ")");
        return false;
    }
    return answer != "ok";
}

bool Database::ReCreateDatabase()
{
    if (!IsUsable())
        return false;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const SqliteLibrary::SFunctions& api = mLibrary->Api();
    Log(kLogNotice, "ReCreateDatabase");
    FinalizeCache();

    // Reading the schema version makes SQLite look at the file header. Only SQLITE_NOTADB leads to
    // deletion below; a file with damaged pages but a valid header is reset in place.
    if (execute("PRAGMA schema_version") != SQLITE_NOTADB)
    {
        // Other instances may hold the file open: empty it where it is, under SQLite's locks.
        api.sqlite3_db_config(mConnection, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
        const int code = execute("VACUUM");
        // The flag is cleared before the result is looked at, so that it does not stay on when
        // VACUUM fails; while set, the connection treats the database as empty.
        api.sqlite3_db_config(mConnection, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
        if (code != SQLITE_OK)
            Log(kLogError, "Failed to reset database ", mPath, " (code ", code, ")");
        return code == SQLITE_OK;
    }

    // Not a database at all: no other instance can be using it as one.
    Close();
    // The side files go too, since a leftover "-wal" belongs to the old content and must not meet
    // the new file. For "p.db" the loop deletes "p.db", "p.db-wal" and "p.db-shm"; one that does
    // not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
    {
        const std::string file = mPath + suffix;
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            Log(kLogError, "Failed to delete ", file, " : ", std::strerror(errno));
    }
    // May throw DatabaseError, which leaves this object closed, as Close has already run.
    openDatabase(mPath, mBusyTimeoutMs);
    return true;
}

void Database::SetBusyTimeout(std::uint32_t inMilliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mBusyTimeoutMs = inMilliseconds;
    // SQLite keeps the pointer to this object, which is one reason the class cannot be copied.
    // OnBusy reads the timeout at each call, and without a connection the value is only stored.
    if (IsUsable())
        mLibrary->Api().sqlite3_busy_handler(mConnection, &Database::OnBusy, this);
}

// Counts from the next statement on: RunStatement computes its deadline once, at the start.
void Database::SetStatementLimit(std::uint32_t inMilliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mStatementLimitMs = inMilliseconds;
}

namespace {

std::int64_t SteadyNowNs()
{
    // The steady clock does not follow changes of the system time, so setting the clock neither
    // stops a statement early nor extends its bound.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Takes no lock on purpose: execute holds the mutex for the whole run, so waiting for it would
// mean waiting for the very statement to be stopped.
void Database::Interrupt()
{
    mWaitsForLocks.store(false);
    // The smallest value lies before any current time, so the next OnProgress or OnBusy call sees
    // the deadline as passed. The next statement overwrites it, whereas the flag above is not set
    // again.
    mStatementDeadline.store(std::numeric_limits<std::int64_t>::min());
}

bool Database::IsPastDeadline() const
{
    return SteadyNowNs() > mStatementDeadline.load();
}

int Database::OnProgress(void* inDatabase)
{
    return static_cast<Database*>(inDatabase)->IsPastDeadline() ? 1 : 0;
}

int Database::OnBusy(void* inDatabase, int inTries)
{
    // Waits like sqlite3_busy_timeout, in short steps, so that an interrupt or the statement's
    // time bound also ends a wait for another connection's lock.
    const Database& database = *static_cast<Database*>(inDatabase);
    // Returning 0 makes SQLite give up with SQLITE_BUSY. With a timeout of 12 ms, tries 0, 1 and 2
    // (0, 5 and 10 ms) each sleep and try 3 (15 ms) ends the wait; a timeout of 0 never waits. The
    // product is taken in 64 bits so that it cannot overflow.
    if (!database.mWaitsForLocks.load() || database.IsPastDeadline() ||
        static_cast<std::uint64_t>(inTries) * kBusyStepMs >= database.mBusyTimeoutMs)
        return 0;
    if (inTries == 0)
        Log(kLogNotice, "[execute] waiting for another connection's lock");
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyStepMs));
    return 1;
}

// Lets RunStatement skip building the expanded text when the log would drop the line.
bool Database::NoticeEnabled()
{
    return CLog::getInstance()->GetLevel(kCategory) <= kLogNotice;
}

std::string Database::ExpandedSql(sqlite3_stmt* inStatement, const std::string& inFallback)
{
    const SqliteLibrary::SFunctions& api = mLibrary->Api();
    // Gives the SQL with the bound values filled in, so "SELECT ?" with the text a becomes "SELECT
    // 'a'". The buffer comes from SQLite's allocator and must go back through sqlite3_free; it is
    // null when memory or the length limit does not allow it.
    char* expanded = api.sqlite3_expanded_sql(inStatement);
    if (!expanded)
        return inFallback;
    std::string text(expanded);
    api.sqlite3_free(expanded);
    return text;
}

void Database::LogFailure(int inCode, const std::string& inSql)
{
    // SQLite keeps only the message of the latest call, so log a failure before running anything
    // else on the connection.
    const char* message = mConnection ? mLibrary->Api().sqlite3_errmsg(mConnection) : nullptr;
    Log(kLogError, "[execute] query failed with error code ", inCode, " (",
        message ? message : "Unknown sqlite error", "): ", inSql);
}

// Works through the text one statement at a time and stops at the first failure; what earlier
// statements did stays done unless a transaction is open around them. Empty or blank text returns
// SQLITE_OK without running anything.
int Database::execute(const std::string& inSql, const SqlValues& inValues, const RowCallback& inRow)
{
    if (!IsUsable())
        return kUnusable;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Asked again under the lock, because another thread may have closed the connection while this
    // one waited for it.
    if (!IsUsable())
        return kUnusable;
    const SqliteLibrary::SFunctions& api = mLibrary->Api();

    const char* cursor = inSql.c_str();
    const char* const end = cursor + inSql.size();
    bool first = true;
    while (cursor < end && !IsBlank(cursor, end))
    {
        sqlite3_stmt* statement = nullptr;
        const char* tail = end;
        SCachedStatement* cached = nullptr;
        // A text of exactly one statement is kept prepared for its next run.
        auto found = first ? mCache.find(inSql) : mCache.end();
        // An entry in use means a row callback is running the same text as the statement that
        // called it. The inner run then gets a statement of its own, which is not cached and is
        // finalized afterwards.
        if (found != mCache.end() && !found->second.mInUse)
        {
            statement = found->second.mStatement;
            found->second.mInUse = true;
            cached = &found->second;
        }
        else
        {
            // Compiles only the first statement at the cursor and sets the tail just behind it. On
            // a cache hit the tail stays at the end, so the loop finishes after one round.
            const int code = api.sqlite3_prepare_v2(mConnection, cursor, static_cast<int>(end - cursor), &statement,
                                                    &tail);
            if (code != SQLITE_OK)
            {
                LogFailure(code, std::string(cursor, end));
                return code;
            }
            // The rest held only comments, which is success and not an error.
            if (!statement)
                break;
            if (first && found == mCache.end() && IsBlank(tail, end))
            {
                // There is no record of which entries are old, so a full cache drops every idle
                // one: with 256 idle entries, the next new text starts over with an almost empty
                // cache.
                if (mCache.size() >= kMaxCachedStatements)
                    FinalizeCache();
                // Marked in use from the start, so that a nested execute that clears the cache
                // does not finalize this statement while it runs.
                cached = &mCache[inSql];
                *cached = SCachedStatement{statement, true};
            }
        }

        const int parameters = api.sqlite3_bind_parameter_count(statement);
        const std::size_t wanted = first ? inValues.size() : 0;
        // The counts must match exactly, since SQLite would silently treat an unbound parameter as
        // NULL. Two "?" with one value give SQLITE_RANGE and the statement does not run; so does a
        // "?" in any statement after the first.
        int code = static_cast<std::size_t>(parameters) == wanted ? SQLITE_OK : SQLITE_RANGE;
        for (std::size_t i = 0; code == SQLITE_OK && i < wanted; ++i)
        {
            const SqlValue& value = inValues[i];
            const int index = static_cast<int>(i) + 1;
            switch (value.GetKind())
            {
            case SqlValue::EKind::kNull: code = api.sqlite3_bind_null(statement, index); break;
            case SqlValue::EKind::kInteger: code = api.sqlite3_bind_int64(statement, index, value.GetInteger()); break;
            case SqlValue::EKind::kReal: code = api.sqlite3_bind_double(statement, index, value.GetReal()); break;
            case SqlValue::EKind::kText:
                // The explicit length keeps NUL bytes inside the text, and SQLITE_TRANSIENT makes
                // SQLite take its own copy.
                code = api.sqlite3_bind_text(statement, index, value.GetText().data(),
                                             static_cast<int>(value.GetText().size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (code != SQLITE_OK)
        {
            Log(kLogError, "[execute] ", inValues.size(), " values for ", parameters, " parameters (code ", code,
                "): ", api.sqlite3_sql(statement));
            ReleaseStatement(statement, cached);
            return code;
        }

        const std::string sqlText = (tail == end && first) ? inSql : std::string(cursor, tail);
        code = RunStatement(statement, sqlText, inRow);
        // Reached after a throwing row callback too, as RunStatement turns that exception into a
        // code.
        ReleaseStatement(statement, cached);
        if (code != SQLITE_OK)
            return code;
        cursor = tail;
        first = false;
    }
    return SQLITE_OK;
}

int Database::RunStatement(sqlite3_stmt* inStatement, const std::string& inSql, const RowCallback& inRow)
{
    const SqliteLibrary::SFunctions& api = mLibrary->Api();
    // A statement run from a row callback has a bound of its own; the outer one's runs on after it.
    struct SDeadline
    {
        // Held by reference so that the destructor puts the outer deadline back on every way out
        // of RunStatement.
        std::atomic<std::int64_t>& mDeadline;
        const std::int64_t mOuter;
        ~SDeadline() { mDeadline.store(mOuter); }
    } deadline{mStatementDeadline, mStatementDeadline.load()};
    // Widened to 64 bits first: 10000 ms are 10,000,000,000 ns, too many for 32 bits. The bound is
    // set once, so retries and row callbacks all use up the same time.
    mStatementDeadline.store(SteadyNowNs() + std::int64_t{mStatementLimitMs} * 1000000);
    // After the bound is set: an interrupt that follows the statement's line stops it.
    if (NoticeEnabled())
        Log(kLogNotice, "[execute] ", ExpandedSql(inStatement, inSql));

    int retries = 0;
    bool delivered = false;
    int code = SQLITE_OK;
    try
    {
        for (;;)
        {
            code = api.sqlite3_step(inStatement);
            if (code == SQLITE_ROW)
            {
                // Set before the callback runs: after one row a retry would start from the
                // beginning and hand out the same rows twice.
                delivered = true;
                if (inRow)
                    inRow(DatabaseRow(api, inStatement));
                continue;
            }
            if (code == SQLITE_DONE)
                return SQLITE_OK;
            // Only this statement is tried again, and only while it has handed out no row.
            if (code == SQLITE_BUSY && !delivered && retries < kBusyRetries && mWaitsForLocks.load())
            {
                // These tries come on top of the waiting in OnBusy. With a busy timeout of 100 ms,
                // four steps and three pauses of 50 ms can take about 550 ms before SQLITE_BUSY is
                // returned.
                ++retries;
                Log(kLogNotice, "[execute] database busy, try ", retries, " of ", kBusyRetries, " in ",
                    kBusyRetryDelayMs, " ms");
                // A reset keeps the bound values, so the next try runs with the same ones.
                api.sqlite3_reset(inStatement);
                std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetryDelayMs));
                continue;
            }
            break;
        }
    }
    catch (...)
    {
        Log(kLogNotice, "[execute] PREVIOUS CMD THROW");
        // The exception ends here and the caller sees only this code: SQLITE_ERROR, or SQLITE_BUSY
        // when the statement had been retried before. SQLite itself has not failed, so its own
        // message is not logged.
        code = retries == 0 ? SQLITE_ERROR : SQLITE_BUSY;
        Log(kLogError, "[execute] query failed with error code ", code, " (exception in a row callback): ",
            ExpandedSql(inStatement, inSql));
        return code;
    }
    // This code results from OnProgress returning 1, which an expired bound and a call of
    // Interrupt both cause.
    if (code == SQLITE_INTERRUPT)
        Log(kLogError, "[execute] stopped after ", mStatementLimitMs, " ms");
    LogFailure(code, ExpandedSql(inStatement, inSql));
    return code;
}

void Database::ReleaseStatement(sqlite3_stmt* inStatement, SCachedStatement* inCached)
{
    const SqliteLibrary::SFunctions& api = mLibrary->Api();
    if (!inCached)
    {
        api.sqlite3_finalize(inStatement);
        return;
    }
    // The reset ends the statement's read, which would otherwise hold its snapshot and keep a
    // checkpoint from completing. It does not drop the bound values, so they are cleared
    // separately and cannot leak into the next run.
    api.sqlite3_reset(inStatement);
    api.sqlite3_clear_bindings(inStatement);
    // Elements of the cache keep their address while others come and go.
    inCached->mInUse = false;
}

void Database::FinalizeCache()
{
    if (!mLibrary)
        return;
    // A statement still running keeps its cache entry until it is released.
    for (auto it = mCache.begin(); it != mCache.end();)
    {
        if (it->second.mInUse)
        {
            ++it;
            continue;
        }
        mLibrary->Api().sqlite3_finalize(it->second.mStatement);
        it = mCache.erase(it);
    }
}

int Database::executeForText(const std::string& inSql, std::string& ioText, const SqlValues& inValues)
{
    // The target keeps its earlier content when there is no row, when the cell is NULL or when the
    // row has several columns; callers set their default beforehand.
    return execute(inSql, inValues, [&ioText](const DatabaseRow& inRow) {
        if (inRow.GetColumnCount() == 1 && !inRow.IsNull(0))
            ioText = inRow.GetText(0);
    });
}

int Database::executeForList(const std::string& inSql, std::vector<std::string>& ioList, const SqlValues& inValues)
{
    // Row borders are lost: the rows (a, NULL) and (b, c) append a, b, c.
    return execute(inSql, inValues, [&ioList](const DatabaseRow& inRow) {
        for (int column = 0; column < inRow.GetColumnCount(); ++column)
            if (!inRow.IsNull(column))
                ioList.push_back(inRow.GetText(column));
    });
}

namespace {

// A NULL cell writes no key. When several rows fill one map, a NULL in a later row therefore
// leaves the value of an earlier one in place. Of two columns with the same name, the later
// non-NULL one wins.
void FillMap(const DatabaseRow& inRow, std::map<std::string, std::string>& ioMap)
{
    for (int column = 0; column < inRow.GetColumnCount(); ++column)
        if (!inRow.IsNull(column) && inRow.GetName(column))
            ioMap[inRow.GetName(column)] = inRow.GetText(column);
}

} // namespace

int Database::executeForMap(const std::string& inSql, std::map<std::string, std::string>& ioMap,
                            const SqlValues& inValues)
{
    return execute(inSql, inValues, [&ioMap](const DatabaseRow& inRow) { FillMap(inRow, ioMap); });
}

int Database::executeForRows(const std::string& inSql, std::vector<std::map<std::string, std::string>>& ioRows,
                             const SqlValues& inValues)
{
    return execute(inSql, inValues, [&ioRows](const DatabaseRow& inRow) {
        // Added before the cells are read, so a row of nothing but NULLs still gives an empty map
        // and the index matches the row.
        ioRows.emplace_back();
        FillMap(inRow, ioRows.back());
    });
}

std::uint64_t Database::executeForCount(const std::string& inSql, const SqlValues& inValues)
{
    // Stays 0 when the statement fails, so a failure looks the same as a count of zero.
    std::uint64_t count = 0;
    execute(inSql, inValues, [&count](const DatabaseRow& inRow) {
        if (inRow.GetColumnCount() == 1 && !inRow.IsNull(0))
            count = static_cast<std::uint64_t>(inRow.GetInteger(0));
    });
    return count;
}

bool Database::ReadUserVersion(int& outVersion)
{
    bool read = false;
    const int code = execute("PRAGMA user_version", {}, [&](const DatabaseRow& inRow) {
        if (inRow.GetColumnCount() == 1)
        {
            outVersion = static_cast<int>(inRow.GetInteger(0));
            read = true;
        }
    });
    return code == SQLITE_OK && read;
}

int Database::GetUserVersion()
{
    int version = 0;
    return ReadUserVersion(version) ? version : 0;
}

int Database::SetUserVersion(int inVersion)
{
    // A pragma takes no bound value; the number is formatted here, never taken from outside.
    return execute("PRAGMA user_version = " + std::to_string(inVersion));
}

void Database::WalCheckpoint(int inMode)
{
    if (!IsUsable())
        return;
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The null name covers all attached databases. The result is dropped: a checkpoint that cannot
    // finish leaves its pages in the WAL for a later one.
    mLibrary->Api().sqlite3_wal_checkpoint_v2(mConnection, nullptr, inMode, nullptr, nullptr);
}

bool Database::IsInTransaction()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // SQLite is asked instead of keeping a flag, because some errors make it roll a transaction
    // back by itself.
    return IsUsable() && mLibrary->Api().sqlite3_get_autocommit(mConnection) == 0;
}

std::int64_t Database::GetLastInsertRowId()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The mutex is free again between execute and this call, so an insert by another thread
    // sharing this object can change the answer.
    return IsUsable() ? mLibrary->Api().sqlite3_last_insert_rowid(mConnection) : 0;
}

int Database::GetChanges()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Counts the rows of the latest INSERT, UPDATE or DELETE; a SELECT in between does not set it
    // back to 0.
    return IsUsable() ? mLibrary->Api().sqlite3_changes(mConnection) : 0;
}

std::string Database::GetCurrentTimestamp()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

DatabaseTransaction::DatabaseTransaction(Database& inDatabase)
    : mDatabase(inDatabase)
{
    // SQLite rejects a "BEGIN" inside an open transaction, so a nested guard only notes that it
    // has joined.
    if (mDatabase.IsInTransaction())
    {
        mJoined = true;
        return;
    }
    mOwn = mDatabase.execute("BEGIN IMMEDIATE") == SQLITE_OK;
}

DatabaseTransaction::~DatabaseTransaction() noexcept
{
    // A joined guard left without commit does nothing here; its work stands or falls with the
    // outer guard.
    if (mOwn && !mDone)
    {
        // The destructor is noexcept, so an exception leaving it would end the program.
        try
        {
            mDatabase.execute("ROLLBACK");
        }
        catch (...)
        {
        }
    }
}

bool DatabaseTransaction::commit()
{
    if (mDone)
        return false;
    // Set before the outcome is known, so that the destructor does not roll back a second time and
    // a second commit answers false.
    mDone = true;
    if (mJoined)
        return true;
    if (!mOwn)
        return false;
    if (mDatabase.execute("COMMIT") == SQLITE_OK)
        return true;
    // A "COMMIT" that fails as busy leaves the transaction open. Without this rollback, later
    // guards on the connection would join it and report success for work that is never committed.
    mDatabase.execute("ROLLBACK");
    CLog::getInstance()->buildLog(kCategory, kLogError, "COMMIT failed on ", mDatabase.GetPath(), ": rolled back");
    return false;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
