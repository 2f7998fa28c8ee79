/*
 * Tests the data module against the fixture's data folder. It covers building connection strings,
 * connecting and reopening, opening queries by SQL, by id or by field, running action queries
 * inside a transaction, counting child rows, and closing the files so their write-ahead logs are
 * left empty. Failures are checked through the prompter's boxes and the error log, which must
 * carry the caller's tag and never the database password. The last tests put the main file outside
 * the data folder, where it keeps the rollback journal. There a lock or a lost file held elsewhere
 * is waited out under the busy cursor, and the user is told only once per action.
 */
#include "core/DataMod.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/Globals.h"
#include "platform/db/BackgroundRead.h"
#include "platform/db/DbError.h"
#include "tests/support/CoreFixture.h"
#include "tests/support/OtherProcessLock.h"

namespace zl {
namespace {

using test::CoreFixture;

class DataModTest : public CoreFixture {
  protected:
    // The main file moved out of the data folder, as a shared one lies.
    std::string ConnectShared() {
        // ConnectAll creates and opens the data folder's files. The main connection is closed
        // before the copy so that the copied file holds every committed write.
        ConnectAll();
        std::filesystem::create_directory(folder.Home() + "/share");
        const std::string shared = folder.Home() + "/share/zlm.dat";
        dm->zlmConn.Close();
        std::filesystem::copy_file(folder.MainDb(), shared);
        EXPECT_TRUE(dm->Connect(dm->zlmConn, dm->BuildConnectionString(shared)));
        // The copy lies outside the data folder, so the reconnect must choose the rollback journal
        // ("delete") rather than WAL, and the tests that call this depend on that.
        EXPECT_EQ(dm->zlmConn.JournalMode(), "delete");
        return shared;
    }
};

// slow(): a millisecond a row until let go, so that a worker read holds the file's lock.
struct SlowRows {
    std::atomic<bool> letGo = false;
    std::atomic<int> rows = 0;
    // Registered as the SQL function slow(x). Each call counts a row, sleeps 1 ms while letGo is
    // false and returns its argument unchanged, so a 10000-row read lasts about ten seconds until
    // it is released.
    static void Row(sqlite3_context* context, int, sqlite3_value** values) {
        auto& slow = *static_cast<SlowRows*>(sqlite3_user_data(context));
        ++slow.rows;
        if (!slow.letGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sqlite3_result_value(context, values[0]);
    }
};

TEST_F(DataModTest, CreationSetsTheGlobalsOfEachDeliverable) {
    // These start at the opposite of what construction must write, so each expectation below shows
    // a change.
    CustomersOpen = false;
    BillableOpen = true;
    TDataMod program(Deliverable::Program);
    EXPECT_EQ(AppVersion, "3.01.15");
    EXPECT_TRUE(CustomersOpen);
    EXPECT_TRUE(InquiryOpen);
    EXPECT_FALSE(BillableOpen);
    EXPECT_FALSE(OrganizationOpen);
    EXPECT_FALSE(program.zlmConn.Connected());
    EXPECT_EQ(program.localConn.ConnectionString(), "");

    // A second module overwrites the global AppVersion, so the global holds the version of the
    // last module built.
    TDataMod library(Deliverable::ReportServer);
    EXPECT_EQ(AppVersion, "2.05.28");
}

TEST_F(DataModTest, ConnectionStringsNameTheFilesOfTheDataFolder) {
    // The path and the password are written straight into the string; the password checked here is
    // the one later tests require to be masked.
    EXPECT_EQ(dm->BuildConnectionString("/d/zlm.dat"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/zlm.dat;Mode=Share Deny None;"
              "Jet OLEDB:System database=\"\";Jet OLEDB:Database Password=qurnel;");
    EXPECT_EQ(dm->LocalDbConnectionString(), dm->BuildConnectionString(folder.LocalDb()));
    EXPECT_EQ(dm->MetaDbConnectionString(), dm->BuildConnectionString(folder.MetaDb()));

    ConnectAll();
    // The main connection string is read from the config row's config_dbpath, so editing that
    // field alone moves it.
    dm->qConfig.Edit();
    dm->qConfig.FieldByName("config_dbpath").SetAsString("/elsewhere/zlm.dat");
    dm->qConfig.Post();
    EXPECT_EQ(dm->MainDbConnectionString(), dm->BuildConnectionString("/elsewhere/zlm.dat"));
}

TEST_F(DataModTest, ConnectReopensAndAFailureLogsWithoutThePassword) {
    ConnectAll();
    ASSERT_TRUE(dm->Connect(dm->zlmConn, dm->BuildConnectionString(folder.MainDb())));
    EXPECT_TRUE(dm->zlmConn.Connected());
    EXPECT_EQ(prompter.Count(), 0u);

    // When the file does not exist, Connect fails, leaves the connection closed but keeps the new
    // string, and shows one box.
    const std::string missing = dm->BuildConnectionString(folder.DataFolder() + "db/none.dat");
    EXPECT_FALSE(dm->Connect(dm->zlmConn, missing));
    EXPECT_FALSE(dm->zlmConn.Connected());
    EXPECT_EQ(dm->zlmConn.ConnectionString(), missing);  // the new string stays set
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(LastBoxFirstLine(), "Exception occurred in: TDataMod.Connect");

    // The log line begins with the tag and a semicolon, and the password shows only as "***". The
    // box and the web request's path must not hold it either.
    const std::string log = ErrorLog();
    EXPECT_EQ(log.rfind("TDataMod.Connect;", 0), 0u);
    EXPECT_NE(log.find("Jet OLEDB:Database Password=***;"), std::string::npos);
    EXPECT_EQ(log.find("qurnel"), std::string::npos);
    EXPECT_EQ(prompter.Messages().back().text.find("qurnel"), std::string::npos);
    ASSERT_TRUE(web.WaitForRequests(1));
    EXPECT_EQ(web.Paths()[0].find("qurnel"), std::string::npos);
}

TEST_F(DataModTest, OpenQueryFailureShowsTheTaggedBoxAndLeavesTheQueryClosed) {
    ConnectAll();
    db::Query q;
    // openQuery binds the query to zlmConn when no connection is given.
    ASSERT_TRUE(dm->openQuery(q, "select * from entity where dimension_id=5", "TfrmMain.popBU"));
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.GetConnection(), &dm->zlmConn);

    // On failure the box's first line chains "TDataMod.openQuery > caller", and the log ends with
    // the SQL followed by CRLF.
    EXPECT_FALSE(dm->openQuery(q, "select * from no_such_table", "TfrmMain.popBU"));
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(LastBoxFirstLine(), "Exception occurred in: TDataMod.openQuery > TfrmMain.popBU");
    EXPECT_EQ(prompter.Messages().back().title, "Exception");
    EXPECT_NE(ErrorLog().find(";select * from no_such_table\r\n"), std::string::npos);

    // The connection given is the one used, whatever the query was bound to before.
    ASSERT_TRUE(dm->openQuery(dm->repConn, q, "test", "select * from synonym"));
    EXPECT_EQ(q.GetConnection(), &dm->repConn);
}

TEST_F(DataModTest, OpenByIdAndByFieldBuildTheirSelect) {
    ConnectAll();
    db::Query q;
    // The key column is the table name plus "_id", and both are bracketed.
    ASSERT_TRUE(dm->OpenById(q, "entity", 5, "test"));
    EXPECT_EQ(q.SQL(), "select * from [entity] where [entity_id]=5");
    EXPECT_EQ(q.RecordCount(), 1);
    // A negative id is written as it stands and simply matches no row.
    ASSERT_TRUE(dm->OpenById(q, "entity", -3, "test"));
    EXPECT_EQ(q.SQL(), "select * from [entity] where [entity_id]=-3");
    EXPECT_TRUE(q.IsEmpty());
    ASSERT_TRUE(dm->OpenByField(q, "dim_def", 6, "test", "dimension_id"));
    EXPECT_EQ(q.SQL(), "select * from [dim_def] where [dimension_id]=6");
    EXPECT_GT(q.RecordCount(), 0);
}

// Names read from the metadata are identifiers, whatever they hold: one with a space or a "]"
// finds its table, and one that reads like SQL is only a name that no table has.
TEST_F(DataModTest, TableAndColumnNamesAreQuotedAsIdentifiers) {
    ConnectAll();
    // Inside brackets a "]" is written as "]]".
    ASSERT_TRUE(dm->actionQuery(
        "create table [odd]] name] ([odd]] name_id] INTEGER PRIMARY KEY, [parent id] INTEGER)",
        "test"));
    ASSERT_TRUE(dm->actionQuery("insert into [odd]] name] values (7, 70)", "test"));
    ASSERT_TRUE(dm->actionQuery("insert into [odd]] name] values (8, 70)", "test"));

    db::Query q;
    // OpenById is given the raw name and doubles the "]" itself, in the table name and in the
    // derived key column alike.
    ASSERT_TRUE(dm->OpenById(q, "odd] name", 7, "test"));
    EXPECT_EQ(q.SQL(), "select * from [odd]] name] where [odd]] name_id]=7");
    EXPECT_EQ(q.FieldByName("parent id").AsInteger(), 70);
    ASSERT_TRUE(dm->OpenByField(q, "odd] name", 70, "test", "parent id"));
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(dm->getParentCount("odd] name", "parent id", 70), 2);
    EXPECT_EQ(prompter.Count(), 0u);

    // This name is quoted whole, so it names no table. OpenById fails with one box and
    // getParentCount returns 0, and the count below confirms that no statement inside the name
    // ran.
    const std::string hostile = "entity where 1=1; drop table entity; --";
    EXPECT_FALSE(dm->OpenById(q, hostile, 5, "test"));
    EXPECT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(dm->getParentCount("address", hostile, 5), 0);
    EXPECT_EQ(Stored(folder.MainDb(), "select count(*) from entity where entity_id=5"), "1");
}

TEST_F(DataModTest, ActionQueryCommitsOrRollsBackAndNeverLeavesTheFileLocked) {
    ConnectAll();
    ASSERT_TRUE(
        dm->actionQuery("update entity set entity_f1=\"checked\" where entity_id=5", "test"));
    EXPECT_EQ(Stored(folder.MainDb(), "select entity_f1 from entity where entity_id=5"), "checked");

    // A failed statement is rolled back, leaving the transaction level at 0. Otherwise the open
    // transaction would keep the file locked and the other connection's write would wait.
    EXPECT_FALSE(dm->actionQuery("update entity set no_column=1", "TfrmTest.go"));
    EXPECT_EQ(LastBoxFirstLine(), "Exception occurred in: TDataMod.actionQuery > TfrmTest.go");
    EXPECT_EQ(dm->zlmConn.TransactionLevel(), 0);
    // Another connection (the report server's) can write at once.
    db::Connection other;
    other.SetConnectionString(dm->BuildConnectionString(folder.MainDb()));
    other.Open();
    EXPECT_EQ(other.Execute("update entity set entity_f2='x' where entity_id=5"), 1);

    // Two statements where the second fails: the first is undone with it.
    EXPECT_FALSE(dm->actionQuery(
        "update entity set entity_f1='gone' where entity_id=5; insert into nowhere values (1)",
        "test"));
    EXPECT_EQ(Stored(folder.MainDb(), "select entity_f1 from entity where entity_id=5"), "checked");
}

TEST_F(DataModTest, GetParentCountCountsAndNeverRaises) {
    ConnectAll();
    // A parent with no rows counts 0 without a box, and the shared qAction query is left closed
    // afterwards.
    EXPECT_EQ(dm->getParentCount("quest_section", "questionnaire_id", 123456), 0);
    EXPECT_EQ(
        dm->getParentCount("dim_def", "dimension_id", 6),
        std::stoi(Stored(folder.MainDb(), "select count(*) from dim_def where dimension_id=6")));
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_FALSE(dm->qAction.Active());

    // A bad table gives 0 after the openQuery box, which is tagged with getParentCount as its
    // caller.
    EXPECT_EQ(dm->getParentCount("no_table", "x", 1), 0);
    EXPECT_EQ(LastBoxFirstLine(),
              "Exception occurred in: TDataMod.openQuery > TDataMod.getParentCount");
}

TEST_F(DataModTest, ClosingLeavesEachFileCompleteWithoutLogContent) {
    ConnectAll();
    // The report server's connections stay open, so closing alone would leave the logs behind.
    db::Connection others[3];
    const std::string files[] = {folder.MainDb(), folder.LocalDb(), folder.MetaDb()};
    for (int i = 0; i < 3; ++i) {
        others[i].SetConnectionString(dm->BuildConnectionString(files[i]));
        others[i].Open();
    }
    // The audit row goes to the local file, whose WAL log is non-empty until it is checkpointed.
    dm->logEvent("Application quit", "", 0, 0);
    ASSERT_GT(std::filesystem::file_size(folder.LocalDb() + "-wal"), 0u);
    // CloseConnections empties every -wal file even while other connections stay open. Only then
    // does a copy of the bare file hold the audit row.
    dm->CloseConnections();
    EXPECT_FALSE(dm->zlmConn.Connected() || dm->localConn.Connected() || dm->repConn.Connected());
    for (const std::string& file : files)
        EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u) << file;
    const std::string copy = folder.Home() + "/backup.dat";
    std::filesystem::copy_file(folder.LocalDb(), copy);
    EXPECT_EQ(Stored(copy, "select audit_descr from audit order by audit_id desc"),
              "Application quit");
}

TEST_F(DataModTest, AWriteToALostMainFileIsToldOnceAndAWaitShowsTheBusyCursor) {
    ConnectAll();
    ui::ScriptedCursor cursor;
    db::Connection other;
    other.SetConnectionString(dm->BuildConnectionString(folder.MainDb()));
    other.Open();
    // The other connection holds a write transaction for 200 ms. actionQuery waits it out, setting
    // the hourglass once and then restoring the default cursor.
    other.BeginTrans();
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.CommitTrans();
    });
    EXPECT_TRUE(dm->actionQuery("update entity set entity_f1='after' where entity_id=5", "test"));
    release.join();
    EXPECT_EQ(cursor.Shapes(),
              (std::vector<ui::CursorShape>{ui::CursorShape::HourGlass, ui::CursorShape::Default}));

    // The main file is renamed while open. Both writes fail, and the box appears once with its
    // title and error icon while the log gets a line per write.
    std::filesystem::rename(folder.MainDb(), folder.MainDb() + ".old");
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(dm->actionQuery("update entity set entity_f1='lost' where entity_id=5", "t"));
    const std::string told = "The database file " + folder.MainDb() +
                             " was moved, replaced or deleted while Zelmar was running. Nothing "
                             "more can be saved. Please restart Zelmar.";
    int shown = 0;
    for (const ui::Message& m : prompter.Messages())
        shown += m.text == told && m.title == "Database file" && m.icon == ui::Icon::Error;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(LogCount(told), 2);
    // Read through the connection that still holds the moved file: nothing of it changed.
    db::Query q(&other);
    q.SetSQL("select entity_f1 from entity where entity_id=5");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsString(), "after");
}

TEST_F(DataModTest, OnlyAFileInsideTheUsersOwnDataFolderUsesTheWriteAheadLog) {
    const std::string data = folder.DataFolder();
    const struct {
        std::string path;
        db::FileSharing sharing;
    } cases[] = {
        {folder.MainDb(), db::FileSharing::Private},
        {data + "db/../db/zlm.dat", db::FileSharing::Private},
        {folder.Home() + "/share/zlm.dat", db::FileSharing::Shared},
        {data + "../zlm-share/zlm.dat", db::FileSharing::Shared},
        {data.substr(0, data.size() - 1) + "x/db/zlm.dat", db::FileSharing::Shared},
        {"", db::FileSharing::Shared},
    };
    // Only a path that resolves inside the data folder is Private; ".." is resolved first. A
    // sibling folder whose name merely begins with the data folder's name is Shared, and so are an
    // empty path and an empty data folder.
    for (const auto& c : cases)
        EXPECT_EQ(SharingOf(c.path, data), c.sharing) << c.path;
    EXPECT_EQ(SharingOf(folder.MainDb(), ""), db::FileSharing::Shared);

    ConnectAll();
    EXPECT_EQ(dm->zlmConn.JournalMode(), "wal");
    EXPECT_EQ(dm->localConn.JournalMode(), "wal");
    // A main file chosen elsewhere in Options, as a shared one is, keeps the rollback journal;
    // so does the report server's connection to it.
    std::filesystem::create_directory(folder.Home() + "/share");
    const std::string shared = folder.Home() + "/share/zlm.dat";
    dm->CloseConnections();
    std::filesystem::copy_file(folder.MainDb(), shared);
    // A report-server module connecting to the same outside file also gets "delete".
    TDataMod server(Deliverable::ReportServer);
    for (TDataMod* m : {dm.get(), &server}) {
        ASSERT_TRUE(m->Connect(m->zlmConn, m->BuildConnectionString(shared)));
        EXPECT_EQ(m->zlmConn.JournalMode(), "delete");
    }
}

TEST_F(DataModTest, TheProgramsOwnSavesDoNotWaitForItsWorkerReadOfASharedFile) {
    ConnectShared();
    SlowRows slow;  // the worker read takes a spare reader that knows slow()
    auto reader = std::make_unique<db::Connection>();
    // OpenLike opens a connection like zlmConn, and the function is registered on this connection
    // only.
    reader->OpenLike(dm->zlmConn);
    sqlite3_create_function(reader->Handle(), "slow", 1, SQLITE_UTF8, &slow, &SlowRows::Row,
                            nullptr, nullptr);
    dm->zlmConn.Spares()->Give(std::move(reader));
    db::BackgroundRead read;
    // The recursive CTE yields 10000 rows, each passed through slow(), so the worker read keeps
    // the shared file busy until letGo is set.
    ASSERT_TRUE(read.Start(dm->zlmConn,
                           "with recursive n(i) as (select 1 union all select i + 1 from n where "
                           "i < 10000) select slow(i), entity_name from n, entity where "
                           "entity_id=5",
                           {}, nullptr));
    // Wait for the first row so that the saves below surely overlap the read.
    while (slow.rows == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    // Both nextID and the appended customer_type row are saves, and together they must finish
    // within a second while the read is still running.
    const int key = dm->nextID();
    db::Query types;
    ASSERT_TRUE(dm->openQuery(types, "select * from customer_type", "test"));
    dm->Append(types, "test");
    types.FieldByName("customer_type_descr").SetAsString("Wholesale");
    types.Post();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_TRUE(read.Running());
    // Another connection of the program's (the report server's) finds both saves stored, and
    // stores at once as well.
    const db::ChangeToken afterOwnSaves = dm->zlmConn.Changes();
    db::Connection other;
    other.OpenLike(dm->zlmConn);
    const auto elsewhere = std::chrono::steady_clock::now();
    // The update matches one row only when id_control's next_id is key + 1 and the "Wholesale" row
    // has that id, so it proves both saves were stored.
    EXPECT_EQ(other.Execute("update customer_type set customer_type_descr='Retail' where "
                            "customer_type_descr='Wholesale' and customer_type_id=(select next_id "
                            "from id_control where next_id=" +
                            std::to_string(key + 1) + ")"),
              1);
    EXPECT_LT(std::chrono::steady_clock::now() - elsewhere, std::chrono::milliseconds(1000));

    // Releasing slow() lets the read finish with all 10000 rows.
    slow.letGo = true;
    read.Wait();
    const auto outcome = read.Take();
    ASSERT_TRUE(outcome && outcome->rows);
    EXPECT_EQ(outcome->rows->rows.Rows(), 10000);
    EXPECT_EQ(outcome->token, afterOwnSaves);  // read after the program's own saves
}

TEST_F(DataModTest, AReadBlockedByAnotherWorkstationTellsOnceThatNothingWasLost) {
    const std::string shared = ConnectShared();
    auto other = std::make_unique<test::OtherProcessLock>(shared);  // in the middle of writing
    ui::ScriptedCursor cursor;
    ui::CountUserAction();  // the user opens a dialog: two reads of one action
    const auto start = std::chrono::steady_clock::now();
    db::Query q;
    // Both reads fail. The bounds allow about five seconds for the first and far less for the
    // second, since two full waits would exceed eight seconds.
    EXPECT_FALSE(dm->openQuery(q, "select * from entity where entity_id=5", "test.first"));
    EXPECT_FALSE(dm->openQuery(q, "select * from dimension", "test.second"));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::milliseconds(8000));
    const std::string told =
        "Another workstation is using the database and kept it locked for too long. Nothing "
        "was lost; please try again.";
    // One box is shown, for the first tag only, while both failures are logged.
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text,
              "Exception occurred in: TDataMod.openQuery > test.first\nException: " + told +
                  "\nselect * from entity where entity_id=5");
    EXPECT_EQ(LogCount(told), 2);
    EXPECT_EQ(cursor.Shapes(),
              (std::vector<ui::CursorShape>{ui::CursorShape::HourGlass, ui::CursorShape::Default}));
    // The user's next action, once the lock is gone, reads.
    other.reset();
    // A new user action lets reads wait and be told again.
    ui::CountUserAction();
    EXPECT_TRUE(dm->openQuery(q, "select * from entity where entity_id=5", "test.third"));
}

// A file that can no longer be used is told once in each action that meets it.
TEST_F(DataModTest, AFileMovedOrSwitchedToWalIsToldOncePerAction) {
    const std::string shared = ConnectShared();
    // Each action writes, reads and writes again, and it must show exactly one box. readsStop
    // gives whether the read fails as well.
    const auto twoActions = [&](const std::string& told, bool readsStop) {
        for (int action = 1; action <= 2; ++action) {
            ui::CountUserAction();
            const std::size_t before = prompter.Count();
            EXPECT_FALSE(dm->actionQuery("update entity set entity_f1='a' where entity_id=5", "t"));
            db::Query q;
            // The read fails when the file is in WAL elsewhere, but succeeds on the moved file,
            // which this connection still holds.
            EXPECT_NE(dm->openQuery(q, "select * from entity where entity_id=5", "t"), readsStop);
            EXPECT_FALSE(dm->actionQuery("update entity set entity_f1='b' where entity_id=5", "t"));
            ASSERT_EQ(prompter.Count(), before + 1) << action;
            EXPECT_NE(prompter.Messages().back().text.find(told), std::string::npos) << action;
        }
    };
    sqlite3* other = nullptr;  // another program switches the file to WAL and keeps it open
    ASSERT_EQ(sqlite3_open(shared.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    twoActions("The database file '" + shared +
                   "' lies on a network folder but is still open in WAL mode on another "
                   "workstation. Please close Zelmar everywhere and start it again.",
               true);
    sqlite3_close(other);

    // Reconnecting after the other handle closes gives a fresh connection, so only the move below
    // affects the next round.
    dm->zlmConn.Close();
    ASSERT_TRUE(dm->Connect(dm->zlmConn, dm->BuildConnectionString(shared)));
    std::filesystem::rename(shared, shared + ".moved");
    const std::string moved = "The database file " + shared +
                              " was moved, replaced or deleted while Zelmar was running. Nothing "
                              "more can be saved. Please restart Zelmar.";
    twoActions(moved, false);
    // Boxes 0 and 1 came from the WAL round, so box 2 is the first one about the move.
    EXPECT_EQ(prompter.Messages()[2].title, "Database file");
    // Two failed writes in each of two actions make four log lines.
    EXPECT_EQ(LogCount(moved), 4);
}

}  // namespace
}  // namespace zl
