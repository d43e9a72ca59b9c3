/*
 * Exercises the SQLite wrapper against real files and real connections, from choosing and loading
 * the library to time bounds on single statements. Most cases share a fixture whose temporary
 * folder holds the database, and they check the wrapper through its return codes and through the
 * log lines a DatabaseLog captures. Where two connections contend, one keeps a transaction open on
 * the same file while the other tries to write. Some of these cases add a thread that watches the
 * log and acts once an expected line appears. The endless queries run in a child process, so a
 * statement that never returns ends that child and not the test run.
 */
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <chrono>
#include <thread>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace Database_test {

using test::DatabaseLog;
using test::ScopedHome;
using test::WriteFile;

// The file the dynamic loader gives for the system's library (so a test can plant it elsewhere).
std::string SystemLibraryFile()
{
    // Asked for by bare name, so the loader's own search decides which file it is.
    void* handle = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::string();
    Dl_info info{};
    std::string path;
    // dladdr maps the function's address back to the file it was loaded from. The name belongs to
    // the loader, so it is copied into path before dlclose.
    if (dladdr(dlsym(handle, "sqlite3_open_v2"), &info) && info.dli_fname)
        path = info.dli_fname;
    dlclose(handle);
    char resolved[PATH_MAX];
    // Symbolic links are resolved where possible. An empty path cannot be resolved and comes back
    // empty, which the caller's assertion then reports.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Changes the working folder of the whole process while the object lives, so relative paths in
// every thread are affected. Declare it after the object that owns the folder: it is then
// destroyed first, and the process has left the folder before its owner goes.
class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder(const std::string& inFolder)
    {
        char previous[PATH_MAX];
        mPrevious = getcwd(previous, sizeof(previous)) ? previous : "/";
        EXPECT_EQ(chdir(inFolder.c_str()), 0);
    }
    ~ScopedWorkingFolder() { EXPECT_EQ(chdir(mPrevious.c_str()), 0); }

private:
    std::string mPrevious;
};

// Which library a Database ends up with, for each way of placing one.
TEST(DatabaseLibrary, CandidatesAreTriedInOrderAndNeverTheWorkingFolder)
{
    // Looked up before any case touches the environment or the working folder. The lambdas below
    // hold it by reference.
    const std::string system = SystemLibraryFile();
    ASSERT_FALSE(system.empty());

    struct SCase
    {
        const char* mName;
        // Sets up the folders; returns the library path expected (empty: unusable).
        std::function<std::string(const testsupport::TempDir&)> mArrange;
    };
    // Each case expects one of three answers: the path of a placed library, the bare system name
    // when nothing valid is placed, or an empty string when the override names a file that cannot
    // serve.
    const SCase cases[] = {
        {"system library when nothing is placed", [](const testsupport::TempDir&) { return std::string("libsqlite3.so.0"); }},
        {"override variable first",
         [&](const testsupport::TempDir& inHome) {
             // A link gives a loadable library under a path that only this case uses. GetPath()
             // must answer the link itself, not the file it points to.
             const std::string copy = inHome / "override.so";
             EXPECT_EQ(symlink(system.c_str(), copy.c_str()), 0);
             ::setenv(SqliteLibrary::kOverrideVariable, copy.c_str(), 1);
             return copy;
         }},
        {"shared program-data folder",
         [&](const testsupport::TempDir& inHome) {
             Platform::CreateFolders(inHome / "data/Corvane/Shared");
             // Reached because no override is set in this case: the system library would load too,
             // so the expected path shows that this folder comes before it.
             const std::string placed = inHome / "data/Corvane/Shared/libsqlite3.so";
             EXPECT_EQ(symlink(system.c_str(), placed.c_str()), 0);
             return placed;
         }},
        {"a relative override is ignored",
         [&](const testsupport::TempDir&) {
             ::setenv(SqliteLibrary::kOverrideVariable, "libsqlite3.so", 1);
             // The relative name is also that of a file planted in the working folder, so the
             // system name shows that neither was used.
             return std::string("libsqlite3.so.0");
         }},
        {"a file that is no library makes it unusable",
         [&](const testsupport::TempDir& inHome) {
             WriteFile(inHome / "broken.so", "not a library");
             ::setenv(SqliteLibrary::kOverrideVariable, (inHome / "broken.so").c_str(), 1);
             // There is no falling back here: the system library is available, yet an override
             // that fails to load leaves the wrapper without one.
             return std::string();
         }},
        {"a library without the functions makes it unusable",
         [&](const testsupport::TempDir&) {
             ::setenv(SqliteLibrary::kOverrideVariable, "/lib/x86_64-linux-gnu/libm.so.6", 1);
             // The maths library loads without error, so it is the missing sqlite functions that
             // must rule it out.
             return std::string();
         }},
        {"a library older than 3.24 makes it unusable",
         [&](const testsupport::TempDir&) {
             ::setenv(SqliteLibrary::kOverrideVariable, TOLVA_FAKE_OLD_SQLITE, 1);
             return std::string();
         }},
    };

    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Built before mArrange runs, because its constructor clears TOLVA_SQLITE_LIBRARY: an
        // override left by the previous case is gone, while one set by this case stays.
        ScopedHome home;
        // Libraries planted in the working folder must never be picked up.
        WriteFile(home.Folder() / "libsqlite3.so", "planted");
        WriteFile(home.Folder() / "libsqlite3.so.0", "planted");
        ScopedWorkingFolder cwd(home.Folder().Path());
        const std::string expected = c.mArrange(home.Folder());

        // Created before Load() so that the messages about a rejected library are captured.
        DatabaseLog log;
        auto library = SqliteLibrary::Load();
        // With an unusable library the constructor does not throw. The object exists, and its
        // calls answer kUnusable, version 0 and empty results.
        Database database(library, home.Folder() / "db.db3", 1000);
        if (expected.empty())
        {
            EXPECT_FALSE(library->IsUsable());
            EXPECT_FALSE(database.IsUsable());
            EXPECT_EQ(database.execute("CREATE TABLE t (a)"), Database::kUnusable);
            EXPECT_EQ(database.GetUserVersion(), 0);
            std::vector<std::string> list;
            EXPECT_EQ(database.executeForList("SELECT 1", list), Database::kUnusable);
            EXPECT_TRUE(list.empty());
            EXPECT_TRUE(log.Contains("sqlite")) << log.Text();
            struct stat info{};
            EXPECT_NE(stat((home.Folder() / "db.db3").c_str(), &info), 0) << "no file without a library";
        }
        else
        {
            EXPECT_TRUE(library->IsUsable()) << log.Text();
            EXPECT_EQ(library->GetPath(), expected);
            EXPECT_TRUE(database.IsUsable());
            EXPECT_EQ(database.execute("CREATE TABLE t (a)"), 0);
        }
    }
}

TEST(DatabaseLibrary, OldLibraryIsNamedInTheLog)
{
    DatabaseLog log;
    auto library = SqliteLibrary::LoadFrom(TOLVA_FAKE_OLD_SQLITE);
    EXPECT_FALSE(library->IsUsable());
    EXPECT_TRUE(log.Contains("Unusable sqlite library")) << log.Text();
    // SQLite writes its version as major * 1000000 + minor * 1000 + patch, so 3023000 is 3.23.0,
    // just below the 3024000 that 3.24.0 would give.
    EXPECT_TRUE(log.Contains("3023000")) << log.Text();
}

// Each test gets its own fixture object and so its own folder, which lets the tests reuse the name
// db.db3. The folder is a member, so it outlives the connections declared in a test body.
class DatabaseTest : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& inName) const { return mFolder / inName; }

    testsupport::TempDir mFolder;
};

TEST_F(DatabaseTest, OpenFailureThrowsWithPathAndCode)
{
    const std::string path = PathOf("missing/folder/db.db3");
    try
    {
        // SQLite creates a missing file but not the missing folders above it, so this open has to
        // fail.
        Database database(path, 1000);
        FAIL() << "no exception";
    }
    catch (const DatabaseError& error)
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check. The SQLite message after the path is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Failed to open/create database : " + path + " : ", 0), 0u)
            << error.what();
        EXPECT_EQ(error.GetCode(), SQLITE_CANTOPEN);
    }
}

TEST_F(DatabaseTest, NewFileIsInWalModeWithNormalSync)
{
    Database database(PathOf("db.db3"), 1000);
    std::string mode;
    EXPECT_EQ(database.executeForText("PRAGMA journal_mode", mode), 0);
    EXPECT_EQ(mode, "wal");
    // 1 is NORMAL. Unlike the journal mode, which the file remembers, this setting belongs to the
    // connection and has to be made at each open.
    EXPECT_EQ(database.executeForCount("PRAGMA synchronous"), 1u);
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 0u);
    EXPECT_EQ(database.GetUserVersion(), 0);
    EXPECT_EQ(database.SetUserVersion(20), 0);
    EXPECT_EQ(database.GetUserVersion(), 20);
}

TEST_F(DatabaseTest, FileThatIsNoDatabaseIsReplacedWithItsSideFiles)
{
    const std::string path = PathOf("db.db3");
    // A page of x bytes lacks the header that every SQLite file starts with, so it is recognised
    // as no database. The side files have to go with it, since they would otherwise lie beside a
    // new database they do not belong to.
    WriteFile(path, std::string(4096, 'x'));
    WriteFile(path + "-wal", "garbage wal");
    WriteFile(path + "-shm", "garbage shm");
    Database database(path, 1000);
    EXPECT_FALSE(database.IsCorrupted());
    EXPECT_EQ(database.execute("CREATE TABLE t (a)"), 0);
    EXPECT_EQ(database.execute("INSERT INTO t VALUES (1)"), 0);
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t"), 1u);
}

TEST_F(DatabaseTest, ResetKeepsTheFileOfOtherConnections)
{
    const std::string path = PathOf("db.db3");
    Database first(path, 1000);
    Database other(path, 1000);
    ASSERT_EQ(first.execute("CREATE TABLE t (a); INSERT INTO t VALUES (1)"), 0);
    struct stat before{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    first.ReCreateDatabase();

    struct stat after{};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // An equal inode shows that the file was emptied in place. Deleting and creating it anew would
    // leave the other connection writing into a file that no longer has a name.
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was replaced under the other connection";
    EXPECT_EQ(first.executeForCount("SELECT COUNT(*) FROM sqlite_master"), 0u);
    EXPECT_EQ(other.executeForCount("SELECT COUNT(*) FROM sqlite_master"), 0u);
    // The other connection goes on writing into the same, valid file.
    EXPECT_EQ(other.execute("CREATE TABLE u (b)"), 0);
    EXPECT_EQ(first.executeForCount("SELECT COUNT(*) FROM sqlite_master WHERE name = 'u'"), 1u);
}

TEST_F(DatabaseTest, CollectingForms)
{
    Database database(PathOf("db.db3"), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE t (x, y)"), 0);
    ASSERT_EQ(database.execute("INSERT INTO t VALUES ('a', NULL), ('b', 'c')"), 0);

    std::vector<std::string> list;
    EXPECT_EQ(database.executeForList("SELECT x, y FROM t ORDER BY x", list), 0);
    // Cells are appended row by row and NULL is skipped: (a, NULL) adds one entry and (b, c) adds
    // two.
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));

    std::string text = "kept";
    // A result of the wrong shape is no error: the code is still 0, so a caller has to preset the
    // text to notice that nothing was stored.
    EXPECT_EQ(database.executeForText("SELECT x, y FROM t", text), 0);
    EXPECT_EQ(text, "kept") << "two columns leave the text alone";
    EXPECT_EQ(database.executeForText("SELECT x FROM t ORDER BY x", text), 0);
    EXPECT_EQ(text, "b") << "the last row wins";

    std::map<std::string, std::string> map;
    // Keys are column names and later rows overwrite earlier ones, except where they hold NULL.
    // Descending order gives (b, c) and then (a, NULL), so x ends as a while y keeps c.
    EXPECT_EQ(database.executeForMap("SELECT x, y FROM t ORDER BY x DESC", map), 0);
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"x", "a"}, {"y", "c"}}));

    std::vector<std::map<std::string, std::string>> rows;
    // The first SELECT names the column for both rows. A row holding only NULL still counts and
    // yields an empty map.
    EXPECT_EQ(database.executeForRows("SELECT NULL AS n UNION ALL SELECT 'v'", rows), 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].empty());
    EXPECT_EQ(rows[1].at("n"), "v");

    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t"), 2u);
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t WHERE x = ?", {"b"}), 1u);
}

TEST_F(DatabaseTest, BoundTextsComeBackByteForByte)
{
    Database database(PathOf("db.db3"), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)"), 0);
    // These texts would break a statement put together by joining strings. The one with an inner
    // zero byte needs its explicit length of 10, as it would otherwise end after three characters.
    const std::string texts[] = {
        "O'Brien", "''", "a'); DROP TABLE t; --", "semi;colon", std::string("nul\0inside", 10),
        "\xc3\xa9t\xc3\xa9 \xe2\x99\xab", "%_*", "",
    };
    for (const std::string& value : texts)
    {
        SCOPED_TRACE(value);
        ASSERT_EQ(database.execute("INSERT INTO t (v) VALUES (?)", {value}), 0);
        const std::int64_t key = database.GetLastInsertRowId();
        // Preset to something that is not among the texts, so that the empty text read back
        // differs from nothing having been stored.
        std::string back = "unset";
        EXPECT_EQ(database.executeForText("SELECT v FROM t WHERE k = ?", back, {key}), 0);
        EXPECT_EQ(back, value);
        EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t WHERE v = ?", {value}), 1u);
    }
    // All 8 rows are still there, so the text holding DROP TABLE was kept as data and not run.
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t"), std::size(texts));
}

TEST_F(DatabaseTest, FailuresReportCodeAndLogLine)
{
    Database database(PathOf("db.db3"), 1000);
    DatabaseLog log;
    EXPECT_EQ(database.execute("SELECT * FROM missing"), SQLITE_ERROR);
    EXPECT_EQ(log.Count("[execute] query failed with error code 1 (no such table: missing): SELECT * FROM missing"),
              1u)
        << log.Text();

    log.Clear();
    // Two values for one placeholder are refused with a code and a log line; the surplus value is
    // not silently dropped.
    EXPECT_EQ(database.execute("SELECT ?", {1, 2}), SQLITE_RANGE);
    EXPECT_EQ(log.Count("2 values for 1 parameters"), 1u) << log.Text();

    log.Clear();
    // The exception must not leave execute(): it is turned into SQLITE_ERROR and a log line.
    const int code = database.execute("SELECT 1", {}, [](const DatabaseRow&) { throw std::runtime_error("boom"); });
    EXPECT_EQ(code, SQLITE_ERROR);
    EXPECT_TRUE(log.Contains("exception in a row callback")) << log.Text();
    // The connection is still usable after the exception.
    EXPECT_EQ(database.executeForCount("SELECT 7"), 7u);
}

TEST_F(DatabaseTest, StatementsAreLoggedExpanded)
{
    Database database(PathOf("db.db3"), 1000);
    // The true argument lowers the log category to notice, without which successful statements
    // leave no line. Bound values appear as SQL literals, hence the doubled quote.
    DatabaseLog log(true);
    database.executeForCount("SELECT COUNT(*) FROM sqlite_master WHERE name = ?", {"it's"});
    EXPECT_EQ(log.Count("[execute] SELECT COUNT(*) FROM sqlite_master WHERE name = 'it''s'"), 1u) << log.Text();
}

TEST_F(DatabaseTest, SeveralStatementsInOneText)
{
    Database database(PathOf("db.db3"), 1000);
    // The blanks after the last semicolon must not count as a further, failing statement.
    EXPECT_EQ(database.execute("CREATE TABLE t (a); INSERT INTO t VALUES (1);  "), 0);
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t"), 1u);
    // A failing second statement leaves the first one done.
    EXPECT_EQ(database.execute("INSERT INTO t VALUES (2); INSERT INTO missing VALUES (3)"), SQLITE_ERROR);
    // Outside a transaction each statement commits by itself, so row 2 stays although the
    // statement after it failed.
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t"), 2u);
}

TEST_F(DatabaseTest, BusyStatementIsRetriedAloneAndGivesUpWithCode5)
{
    const std::string path = PathOf("db.db3");
    Database holder(path, 1000);
    Database waiter(path, 1000);
    ASSERT_EQ(holder.execute("CREATE TABLE t (a)"), 0);
    // Keeps SQLite's own wait short, so that the time measured below comes mainly from the pauses
    // between tries.
    waiter.SetBusyTimeout(10);

    DatabaseLog log(true);
    {
        // Held for good: four tries, three pauses, one error line.
        DatabaseTransaction lock(holder);
        ASSERT_TRUE(lock.IsOpen());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(waiter.execute("INSERT INTO t VALUES (1)"), SQLITE_BUSY);
        // Only a lower bound is checked, since a loaded machine may take longer.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3 * Database::kBusyRetryDelayMs));
        EXPECT_EQ(log.Count("query failed with error code 5"), 1u) << log.Text();
        EXPECT_EQ(log.Count("database busy, try "), 3u) << log.Text();
    }

    // Released during the retries: the reading statement before the blocked one runs only once.
    log.Clear();
    auto lock = std::make_unique<DatabaseTransaction>(holder);
    std::thread release([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits for the first retry line, so the lock is released only after the insert has been
        // blocked once. The deadline lets the thread commit and end even if that line never comes,
        // so join() cannot hang on this loop.
        while (log.Count("database busy, try 1 of 3") == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        lock->commit();
    });
    int rows = 0;
    EXPECT_EQ(waiter.execute("SELECT 1; INSERT INTO t VALUES (2)", {}, [&](const DatabaseRow&) { ++rows; }), 0);
    release.join();
    EXPECT_EQ(log.Count("database busy, try 1 of 3"), 1u) << log.Text();
    // The callback counts rows of SELECT 1. Repeating the whole text after the busy insert would
    // have made this 2 or more.
    EXPECT_EQ(rows, 1);
    // Only the second insert arrived; the first gave up while the lock was held.
    EXPECT_EQ(waiter.executeForCount("SELECT COUNT(*) FROM t"), 1u);
}

// A statement waiting for another connection's lock ends when another thread interrupts it, not
// after its busy timeout and retries; from then on the lock is not waited for, while a statement
// that needs no lock still runs.
TEST_F(DatabaseTest, InterruptEndsAWaitForAnotherConnectionsLock)
{
    const std::string path = PathOf("db.db3");
    Database holder(path, 1000);
    // The timeout is five times the 1000 ms allowed below, so an early return can only come from
    // the interrupt.
    Database waiter(path, 5000);
    ASSERT_EQ(holder.execute("CREATE TABLE t (a)"), 0);
    DatabaseTransaction lock(holder);
    ASSERT_TRUE(lock.IsOpen());
    DatabaseLog log(true);
    std::thread stopper([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (log.Count("waiting for another connection's lock") == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // Called after the wait has been logged, so that it meets a statement already waiting and
        // not one yet to start.
        waiter.Interrupt();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(waiter.execute("INSERT INTO t VALUES (1)"), SQLITE_BUSY);
    const auto interrupted = std::chrono::steady_clock::now() - start;
    stopper.join();
    EXPECT_EQ(log.Count("waiting for another connection's lock"), 1u) << log.Text();
    EXPECT_LT(interrupted, std::chrono::milliseconds(1000)) << "the 5 s busy timeout was waited for";

    const auto next = std::chrono::steady_clock::now();
    // The interrupt has a lasting effect on this connection: a later statement that meets the lock
    // fails at once, within less than one retry pause.
    EXPECT_EQ(waiter.execute("INSERT INTO t VALUES (2)"), SQLITE_BUSY);
    EXPECT_LT(std::chrono::steady_clock::now() - next, std::chrono::milliseconds(Database::kBusyRetryDelayMs))
        << "no retry and no wait after the interrupt";
    EXPECT_EQ(log.Count("database busy, try "), 0u) << log.Text();
    // In WAL mode a reader is not blocked by a writer. The count is 0 because neither insert got
    // through.
    EXPECT_EQ(waiter.executeForCount("SELECT COUNT(*) FROM t"), 0u) << "a read needs no lock and runs";
}

TEST_F(DatabaseTest, TransactionGuard)
{
    Database database(PathOf("db.db3"), 1000);
    ASSERT_EQ(database.execute("CREATE TABLE t (a)"), 0);
    {
        // Leaves its scope without commit(), so its destructor has to undo the insert.
        DatabaseTransaction transaction(database);
        EXPECT_TRUE(transaction.IsOpen());
        database.execute("INSERT INTO t VALUES (1)");
    }
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t"), 0u) << "left uncommitted: rolled back";
    {
        DatabaseTransaction outer(database);
        database.execute("INSERT INTO t VALUES (1)");
        {
            DatabaseTransaction inner(database);
            database.execute("INSERT INTO t VALUES (2)");
            // Answers true but ends nothing: the transaction belongs to the outer guard, whose
            // commit makes both rows permanent.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(database.IsInTransaction()) << "the inner guard joined the outer transaction";
        EXPECT_TRUE(outer.commit());
    }
    // Rows 1 and 2 of the nested block; the row of the first block was rolled back.
    EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM t"), 2u);
    EXPECT_FALSE(database.IsInTransaction());
}

TEST_F(DatabaseTest, TransactionThatCannotBeginReportsIt)
{
    const std::string path = PathOf("db.db3");
    Database holder(path, 1000);
    Database other(path, 1000);
    // Keeps the test short, since the refused BEGIN has to wait out this timeout.
    other.SetBusyTimeout(1);
    DatabaseTransaction held(holder);
    // Created after the first guard and without statement logging, so the BEGIN IMMEDIATE found
    // below comes from the refusal and not from the guard that succeeded.
    DatabaseLog log;
    DatabaseTransaction refused(other);
    EXPECT_FALSE(refused.IsOpen());
    // A guard that never opened must not report success, or a caller would take its unprotected
    // writes for a committed transaction.
    EXPECT_FALSE(refused.commit());
    EXPECT_TRUE(log.Contains("BEGIN IMMEDIATE")) << log.Text();
}

// A query with no end, as a trigger of a crafted file may run; the first is taken from it.
constexpr const char* kEndlessQuery =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n";

// Every statement stops at its bound with SQLITE_INTERRUPT, and the connection serves the next
// one. Run in a child whose alarm ends it should the statement never return.
TEST_F(DatabaseTest, AStatementStopsAtItsTimeBound)
{
    // In this style googletest starts the test program anew for the child instead of only forking,
    // so the child does not inherit a copy of a process with other threads in mid-work.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = PathOf("db.db3");
    EXPECT_EXIT(
        {
            ::alarm(20);
            Database database(path, 1000);
            database.SetStatementLimit(200);
            const auto start = std::chrono::steady_clock::now();
            const int code = database.execute(kEndlessQuery);
            const auto spent = std::chrono::steady_clock::now() - start;
            std::string one;
            const bool next = database.executeForText("SELECT 1", one) == 0 && one == "1";
            std::_Exit(code == SQLITE_INTERRUPT && spent < std::chrono::seconds(10) && next ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Another thread stops the statement running now, long before its own bound, and the next
// statement runs as usual.
TEST_F(DatabaseTest, InterruptStopsTheRunningStatementOnly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = PathOf("db.db3");
    EXPECT_EXIT(
        {
            ::alarm(20);
            Database database(path, 1000);
            DatabaseLog log(true);
            std::thread stopper([&] {
                // The statement's line comes once its bound is set, which the interrupt brings forward.
                while (log.Count(kEndlessQuery) == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Reached only once the endless query's own line is in the log, so the interrupt
                // cannot hit the SELECT 1 before it, whose code has to be 0.
                database.Interrupt();
            });
            const auto start = std::chrono::steady_clock::now();
            const int code = database.execute("SELECT 1");
            const int endless = database.execute(kEndlessQuery);
            const auto spent = std::chrono::steady_clock::now() - start;
            stopper.join();
            std::string one;
            const bool next = database.executeForText("SELECT 1", one) == 0 && one == "1";
            std::_Exit(code == 0 && endless == SQLITE_INTERRUPT && next &&
                               spent < std::chrono::milliseconds(Database::kStatementLimitMs / 2)
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Reads the clock before the call and compares the stamp with it in whole seconds.
TEST(DatabasePure, CurrentTimestampIsWholeSeconds)
{
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::string stamp = Database::GetCurrentTimestamp();
    // Checked first because stoll would stop quietly at a character that is no digit, such as a
    // decimal point.
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_GE(std::stoll(stamp), before);
    // A second may pass between the two clock readings: with before at 100, a stamp of 100 or 101
    // is accepted.
    EXPECT_LE(std::stoll(stamp), before + 1);
}

} // namespace Database_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
