/*
 * Runs the preset browser's model on real SQLite files in temporary folders and checks what
 * opening a file does to its schema, rows and log. Each test prepares a path, constructs a model
 * on it, since the constructor does the schema and instrument work, and then looks at the result
 * with plain SQL through the model's own database. Several tests open the same path through a
 * second connection or model, to stand for another process that reads, holds a lock or competes
 * for a status value. Logs are set up before the model they watch, because the messages of
 * interest come from the constructor.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserModel_test {

using test::DatabaseLog;
using test::WriteFile;

// Standard output while it lives: the model writes nothing there.
class CapturedStdout
{
public:
    CapturedStdout() : mPrevious(std::cout.rdbuf(mText.rdbuf())) {}
    // Puts the old buffer back before mText is destroyed, so std::cout never points at a dead
    // buffer.
    ~CapturedStdout() { std::cout.rdbuf(mPrevious); }
    std::string Text() const { return mText.str(); }

private:
    // Must stay declared before mPrevious: members are initialised in this order, and the
    // initialiser of mPrevious already hands this stream's buffer to std::cout.
    std::ostringstream mText;
    std::streambuf* mPrevious;
};

// Kept in the order that ORDER BY name returns, because the tests compare it with the result of
// Tables as a whole list. A new table has to be inserted at its sorted place.
const std::vector<std::string> kTableNames = {
    "Characteristics", "Instruments", "Packs", "Playlists", "Preset_Characteristics", "Preset_Id",
    "Preset_Metadata", "Preset_Playlists", "Preset_ProductIds", "Sound_Designers", "Status", "Types", "Variations",
};

// Asks for tables only, so indexes, triggers and views do not appear in the list.
std::vector<std::string> Tables(Database& inDatabase)
{
    std::vector<std::string> names;
    inDatabase.executeForList("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", names);
    return names;
}

// The progress lines of the database's log, in order.
std::vector<std::string> ProgressLines(const DatabaseLog& inLog)
{
    // Cuts off whatever the log puts before the message, and the line end after it, so the
    // expected texts need no log prefix. A line holding neither start text is dropped.
    std::vector<std::string> lines;
    for (const std::string& line : inLog.Lines())
        for (const char* start : {"Creating table", "Adding Instruments"})
            if (const std::size_t at = line.find(start); at != std::string::npos)
                lines.push_back(line.substr(at, line.find_last_not_of("\r\n") + 1 - at));
    return lines;
}

// What a file holds before the model opens it, and what it holds afterwards; the progress goes to
// the log's debug lines, never to the host's standard output.
TEST(PresetBrowserModel, SchemaVersionRule)
{
    const std::string product = PresetUtils::GetProductName(30);
    // The order is that of the messages, not the sorted one of kTableNames. The texts are compared
    // exactly, including the missing space before the colon in two of them.
    const std::vector<std::string> expectedNew = {
        "Creating table Status : success", "Creating table Characteristics : success",
        "Creating table Instruments : success", "Creating table Packs : success",
        "Creating table Preset_Characteristics : success", "Creating table Preset_Id : success",
        "Creating table Sound_Designers : success", "Creating table Types : success",
        "Creating table Variations : success", "Creating table Preset_Playlists : success",
        "Creating table Playlists : success", "Creating table Preset_ProductIds: success",
        "Creating table Preset_Metadata: success", "Adding Instruments : success"};
    // A kept file gets no table messages, but the product passed to the model is still reported.
    const std::vector<std::string> onlyInstruments = {"Adding Instruments : success"};
    struct SCase
    {
        const char* mName;
        // Prepares the file at the path.
        std::function<void(const std::string&)> mArrange;
        int mVersionAfter;
        std::vector<std::string> mTablesAfter;
        std::vector<std::string> mProgress;
    };
    // Returns a function that writes a file with the given statements and version. Its connection
    // closes when that function returns, so the model later opens a file nobody else holds.
    auto withSchema = [](int inVersion, const char* inStatements) {
        return [=](const std::string& inPath) {
            Database database(inPath, 1000);
            ASSERT_EQ(database.execute(inStatements), 0);
            database.SetUserVersion(inVersion);
        };
    };
    const std::vector<std::string> legacy = {"Legacy"};
    // The stored version decides what happens to a file with foreign tables. 19 is emptied,
    // rebuilt and becomes 20; 0 keeps its tables and is only marked 20; 21 keeps both tables and
    // number. A file of 2048 letters is no database and ends up like a new one.
    const SCase cases[] = {
        {"new file", [](const std::string&) {}, 20, kTableNames, expectedNew},
        {"version 19 is emptied and rebuilt", withSchema(19, "CREATE TABLE Legacy (a); INSERT INTO Legacy VALUES (1)"),
         20, kTableNames, expectedNew},
        {"version 0 with tables is kept", withSchema(0, "CREATE TABLE Legacy (a); INSERT INTO Legacy VALUES (1)"), 20,
         legacy, onlyInstruments},
        {"version 21 is used unchanged", withSchema(21, "CREATE TABLE Legacy (a); INSERT INTO Legacy VALUES (1)"), 21,
         legacy, onlyInstruments},
        {"a file that is no database", [](const std::string& inPath) { WriteFile(inPath, std::string(2048, 'z')); },
         20, kTableNames, expectedNew},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        testsupport::TempDir folder;
        const std::string path = folder / "db.db3";
        // Runs before the output and the log are captured, so that only the model's own messages
        // are counted.
        c.mArrange(path);
        CapturedStdout out;
        DatabaseLog log(true, "debug");
        PresetBrowserModel model(path, {product});
        Database& database = model.GetDatabase();
        EXPECT_EQ(database.GetUserVersion(), c.mVersionAfter);
        EXPECT_EQ(Tables(database), c.mTablesAfter);
        EXPECT_EQ(out.Text(), "");
        EXPECT_EQ(ProgressLines(log), c.mProgress);
        for (const std::string& line : log.LinesContaining("Adding Instruments"))
        {
            EXPECT_NE(line.find("debug"), std::string::npos) << line;
        }
        // Only the kept files still have the table; in the rebuilt ones this query would fail.
        if (c.mTablesAfter == legacy)
        {
            EXPECT_EQ(database.executeForCount("SELECT COUNT(*) FROM Legacy"), 1u) << "data kept";
        }
    }
}

// A file whose schema we did not make: a trigger or view at any version, or tables other than
// ours at our version. The file is made anew before any of its statements runs, so the status
// exchange of every start returns at once. Run in a child whose alarm ends it should it hang.
TEST(PresetBrowserModel, AFileOfAnotherSchemaIsRebuiltBeforeItRunsAnything)
{
    // In this style the child starts the test program again and runs this test up to the death
    // test, instead of forking a process that may have threads. The child therefore prepares its
    // own file first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A recursion without a limit, so the count never finishes. If a trigger with this body fired
    // even once, the exchange would not return.
    const char* endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n";
    // Versions 21 and 0 are among the cases on purpose: SchemaVersionRule keeps plain foreign
    // tables at those versions, whereas a trigger or a view leads to a rebuild there too.
    const struct
    {
        const char* mName;
        std::string mStatements;
        int mVersion;
    } cases[] = {
        {"trigger at a status write", std::string("CREATE TRIGGER t BEFORE INSERT ON Status BEGIN ") + endless + "; END",
         20},
        {"trigger of a newer version", std::string("CREATE TRIGGER t BEFORE UPDATE ON Status BEGIN ") + endless + "; END",
         21},
        {"view", "CREATE VIEW v AS SELECT 1", 0},
        {"a column missing", "DROP TABLE Status; CREATE TABLE Status (name TEXT PRIMARY KEY, value TEXT)", 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        testsupport::TempDir folder;
        const std::string path = folder / "db.db3";
        {
            // Starts from a file the model made itself and stores a status row before the schema
            // is changed. The row gives the update trigger something to fire on, and its absence
            // later shows that the file was made anew.
            PresetBrowserModel model(path, {});
            std::string value = "1";
            std::uint64_t stamp = 0;
            ASSERT_EQ(model.ExchangeStatus("DBUpdate", value, stamp, 1), 0);
            ASSERT_EQ(model.GetDatabase().execute(c.mStatements), 0);
            model.GetDatabase().SetUserVersion(c.mVersion);
        }
        // The child exits with 0 only if the exchange succeeded with an empty old value, no
        // trigger or view is left, and tables and version are the model's own. A hang ends by the
        // alarm signal after 20 seconds, which is not an exit with code 0 and so fails the test.
        EXPECT_EXIT(
            {
                ::alarm(20);
                PresetBrowserModel model(path, {});
                std::string value = "1";
                std::uint64_t stamp = 0;
                const bool exchanged = model.ExchangeStatus("DBUpdate", value, stamp, 1) == 0 && value.empty();
                const bool ours = model.GetDatabase().executeForCount(
                                      "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')") == 0 &&
                                  Tables(model.GetDatabase()) == kTableNames &&
                                  model.GetDatabase().GetUserVersion() == 20;
                std::_Exit(exchanged && ours ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The other side of the rule above: a file the model made is our schema, at every later open,
// and keeps its rows; nothing is rebuilt.
TEST(PresetBrowserModel, AFileOfOurSchemaIsKeptAtEveryOpen)
{
    testsupport::TempDir folder;
    const std::string path = folder / "db.db3";
    {
        PresetBrowserModel model(path, {});
        // The row serves as a marker: a rebuild would leave the same tables but lose it.
        ASSERT_EQ(model.GetDatabase().execute("INSERT INTO Packs (name, factory) VALUES ('Kept', 0)"), 0);
    }
    // The second pass shows that the first reopening left the file in a state that is still
    // recognised.
    for (int open = 1; open <= 2; ++open)
    {
        SCOPED_TRACE(open);
        DatabaseLog log;
        PresetBrowserModel model(path, {});
        EXPECT_EQ(model.GetDatabase().executeForCount("SELECT COUNT(*) FROM Packs WHERE name = 'Kept'"), 1u);
        EXPECT_EQ(Tables(model.GetDatabase()), kTableNames);
        EXPECT_FALSE(log.Contains("another making")) << log.Text();
    }
}

TEST(PresetBrowserModel, DefaultsOfAPresetRowAndPackUniqueness)
{
    testsupport::TempDir folder;
    PresetBrowserModel model(folder / "db.db3", {});
    Database& database = model.GetDatabase();
    // Names only the columns without a default under test; the others are filled in by the schema.
    ASSERT_EQ(database.execute("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, "
                               "time_last_save) VALUES ('n', 1, 30, 1, 1, '/p', '0')"),
              0);
    std::map<std::string, std::string> row;
    database.executeForMap("SELECT rating, comment, favorite, instrument_variation_key_id, featured_idx, mode, "
                           "hide_in_browser, sample_duration FROM Preset_Id",
                           row);
    // The values are compared as text, so "0.0" for the rating and "0" for the whole numbers are
    // different results.
    EXPECT_EQ(row, (std::map<std::string, std::string>{{"rating", "0.0"},
                                                        {"comment", ""},
                                                        {"favorite", "0"},
                                                        {"instrument_variation_key_id", "1"},
                                                        {"featured_idx", "10000"},
                                                        {"mode", "0"},
                                                        {"hide_in_browser", "0"},
                                                        {"sample_duration", "0"}}));
    // Name and kind are unique together: a factory "Bass" and a user "Bass" may both exist, but a
    // second user "Bass" is refused.
    EXPECT_EQ(database.execute("INSERT INTO Packs (name, factory) VALUES ('Bass', 1), ('Bass', 0)"), 0);
    EXPECT_EQ(database.execute("INSERT INTO Packs (name, factory) VALUES ('Bass', 0)"), SQLITE_CONSTRAINT);
    std::vector<std::string> indexes;
    // SQLite stores no SQL text for the indexes it creates itself for unique and primary keys, so
    // the condition leaves just the ones made by a CREATE INDEX statement.
    database.executeForList("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Preset_Playlists' "
                            "AND sql IS NOT NULL ORDER BY name",
                            indexes);
    EXPECT_EQ(indexes, (std::vector<std::string>{"idx_Preset_Playlists_place", "idx_Preset_Playlists_preset"}));
}

TEST(PresetBrowserModel, InstrumentRowsOfKnownProductsOnly)
{
    testsupport::TempDir folder;
    DatabaseLog log(true, "debug");
    const std::string product = PresetUtils::GetProductName(30);
    const std::string displayName = PresetUtils::GetInstrumentName(2);
    // The unknown name is skipped without disturbing the rest. The other two show that a product
    // name and an instrument name are both accepted, giving the ids 30 and 2 in the order of the
    // list.
    PresetBrowserModel model(folder / "db.db3", {"No Such Product", product, displayName});
    EXPECT_EQ(model.GetInstrumentIds(), (std::vector<std::string>{"30", "2"}));
    std::vector<std::map<std::string, std::string>> rows;
    model.GetDatabase().executeForRows("SELECT key_id, name, version, category_id FROM Instruments ORDER BY key_id", rows);
    // Fatal, because both rows are indexed below. Sorted by key, row 0 is instrument 2 and row 1
    // is instrument 30.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::map<std::string, std::string>{{"key_id", "2"},
                                                            {"name", displayName},
                                                            {"version", std::to_string(PresetUtils::GetInstrumentVersion(2))},
                                                            {"category_id", std::to_string(PresetUtils::GetInstrumentCategory(2))}}));
    EXPECT_EQ(rows[1].at("name"), product);

    // A second call leaves unchanged rows unwritten (another connection sees no commit), brings
    // a stale row back, and without remembering keeps the id list.
    Database observer(folder / "db.db3", 1000);
    // SQLite changes this number for a connection only when another connection commits, so it has
    // to be read through the observer and not through the model's own database. Two readings are
    // comparable only on the same connection.
    const auto dataVersion = [&observer] {
        std::string version;
        observer.executeForText("PRAGMA data_version", version);
        return version;
    };
    const std::string unchanged = dataVersion();
    model.AddInstruments({product}, false);
    EXPECT_EQ(dataVersion(), unchanged);
    model.GetDatabase().execute("UPDATE Instruments SET name = 'Old' WHERE key_id = 30");
    model.AddInstruments({product}, false);
    EXPECT_NE(dataVersion(), unchanged);
    // Finding the product's name again shows that 'Old' was replaced, and the total of two below
    // shows that the row was updated in place and instrument 2 was left alone.
    EXPECT_EQ(model.GetDatabase().executeForCount("SELECT COUNT(*) FROM Instruments WHERE name = ?", {product}), 1u);
    EXPECT_EQ(model.GetDatabase().executeForCount("SELECT COUNT(*) FROM Instruments"), 2u);
    EXPECT_EQ(model.GetInstrumentIds().size(), 2u);
    // An empty list logs nothing and, remembering, empties the ids.
    const std::size_t before = log.Count("Adding Instruments");
    // The ids are emptied only because of the second argument; the calls with false above left
    // both in place.
    model.AddInstruments({}, true);
    EXPECT_TRUE(model.GetInstrumentIds().empty());
    EXPECT_EQ(log.Count("Adding Instruments"), before);
}

TEST(PresetBrowserModel, LockHeldElsewhereIsWaitedFor)
{
    testsupport::TempDir folder;
    const std::string path = folder / "db.db3";
    Database other(path, 1000);
    // Opened before the model exists, so the constructor meets the lock at its first attempt to
    // write.
    auto held = std::make_unique<DatabaseTransaction>(other);
    ASSERT_TRUE(held->IsOpen());
    // Lets go after 300 ms from a second thread, since the main thread is by then inside the
    // model's constructor. Had the constructor given up earlier, the version and the tables
    // checked below would be missing.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held->commit();
    });
    PresetBrowserModel model(path, {PresetUtils::GetProductName(30)});
    release.join();
    EXPECT_EQ(model.GetDatabase().GetUserVersion(), 20);
    EXPECT_EQ(Tables(model.GetDatabase()), kTableNames);
}

TEST(PresetBrowserModel, OutdatedFileUnderAForeignWriterIsLeftAlone)
{
    testsupport::TempDir folder;
    const std::string path = folder / "db.db3";
    Database other(path, 1000);
    ASSERT_EQ(other.execute("CREATE TABLE Legacy (a); PRAGMA user_version = 19"), 0);
    // Stays open throughout the model's constructor, unlike in the test above, so waiting does not
    // help and the emptying has to fail.
    DatabaseTransaction held(other);
    ASSERT_TRUE(held.IsOpen());
    DatabaseLog log;
    PresetBrowserModel model(path, {});
    EXPECT_TRUE(log.Contains("Cannot empty the outdated preset database")) << log.Text();
    held.commit();
    // With version 20 on it, a later open would no longer see from the number that the file is
    // outdated, although it still holds Legacy. Left at 19, it can be rebuilt next time.
    EXPECT_EQ(other.GetUserVersion(), 19) << "never marked current while its old tables are there";
}

TEST(PresetBrowserModel, StatusExchangeLetsOnlyOneInstanceSeeTheOldValue)
{
    testsupport::TempDir folder;
    const std::string path = folder / "db.db3";
    PresetBrowserModel first(path, {});
    PresetBrowserModel second(path, {});

    std::string value = "1";
    // Starts at a value other than zero, to show that the exchange sets it even when there is no
    // row.
    std::uint64_t stamp = 99;
    // The value goes in as the new one and comes back as the old one. This is why it is set to "1"
    // again before the next call: the first exchange has replaced it with an empty string.
    ASSERT_EQ(first.ExchangeStatus("DBUpdate", value, stamp, 1), 0);
    EXPECT_EQ(value, "") << "no row yet";
    EXPECT_EQ(stamp, 0u);
    value = "1";
    ASSERT_EQ(second.ExchangeStatus("DBUpdate", value, stamp, 1), 0);
    EXPECT_EQ(value, "1");
    // The stamp belongs to the row that was replaced, written a moment ago by the first model; the
    // two seconds allow for rounding and a slow run.
    EXPECT_NEAR(static_cast<double>(stamp), std::stod(Database::GetCurrentTimestamp()), 2.0);

    // The outcome depends on how the threads happen to overlap, so the race is repeated, each time
    // from a stored "0".
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_EQ(first.WriteStatus("DBUpdate", "0"), 0);
        std::string a = "1", b = "1";
        std::uint64_t ta = 0, tb = 0;
        // Starts at a value other than 0, so a success can only come from the call itself.
        int codeA = -1, codeB = -1;
        // Each thread has its own model, and thus its own connection, and its own variables. The
        // main thread reads these only after both joins.
        std::thread ta_thread([&] { codeA = first.ExchangeStatus("DBUpdate", a, ta, 0); });
        std::thread tb_thread([&] { codeB = second.ExchangeStatus("DBUpdate", b, tb, 0); });
        ta_thread.join();
        tb_thread.join();
        ASSERT_EQ(codeA, 0);
        ASSERT_EQ(codeB, 0);
        // Whoever comes first gets "0" and stores "1"; the other then gets that "1", so the sum is
        // 1. If reading and writing were separate steps, both could read "0" and the sum would be
        // 2.
        EXPECT_EQ((a == "0") + (b == "0"), 1) << "round " << round << ": " << a << " / " << b;
    }
}

} // namespace PresetBrowserModel_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
