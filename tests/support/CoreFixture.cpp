/*
 * Gives each core test a data module installed as the global DataMod, with no current user or
 * business unit, and puts the process-wide state back afterwards. The constructor saves the HTTP
 * host settings and points both hosts at the fixture's own test server, and the destructor
 * restores them. ConnectAll opens the data module's connections in the order they depend on. The
 * read-back helpers open a connection of their own on a file, so they see what was written to it,
 * not what the data module's datasets hold.
 */
#include "tests/support/CoreFixture.h"

#include <filesystem>
#include <fstream>

#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "core/Passwords.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"

namespace zl::test {

// savedHosts_ copies http::Hosts() before the body changes it, so the destructor can restore the
// settings exactly as they were.
CoreFixture::CoreFixture() : savedHosts_(http::Hosts()) {
    http::Hosts().webHost = web.HostAndPort();
    http::Hosts().usageHost = web.HostAndPort();
    dm = std::make_unique<TDataMod>();
    // Code under test reaches the module through the DataMod global; the fixture owns it through
    // dm.
    DataMod = dm.get();
    CurUserId = 0;
    CurUserName.clear();
    CurBusUnitId = 0;
}

// The global is cleared before the module is destroyed, so nothing can reach it through DataMod
// while it is being torn down.
CoreFixture::~CoreFixture() {
    DataMod = nullptr;
    dm.reset();
    http::Hosts() = savedHosts_;
}

// A failed ASSERT_TRUE here returns only from this helper, not from the calling test.
void CoreFixture::ConnectAll() {
    ASSERT_TRUE(dm->Connect(dm->localConn, dm->LocalDbConnectionString()));
    ASSERT_TRUE(dm->Connect(dm->repConn, dm->MetaDbConnectionString()));
    // The settings query runs on localConn, so the local connection must be open first.
    ASSERT_TRUE(dm->openQuery(dm->localConn, dm->qConfig, "test", "select * from config"));
    ASSERT_TRUE(dm->Connect(dm->zlmConn, dm->BuildConnectionString(folder.MainDb())));
}

std::string CoreFixture::ErrorLog() const {
    return ReadFile(folder.DataFolder() + "zlm.err.log");
}

std::string CoreFixture::LastBoxFirstLine() const {
    const auto messages = prompter.Messages();
    if (messages.empty())
        return "";
    const std::string& text = messages.back().text;
    // When the text has no '\n', find returns npos and substr keeps the whole text. For example,
    // "Saved\nDetails" gives "Saved".
    return text.substr(0, text.find('\n'));
}

std::string CoreFixture::Stored(const std::string& path, const std::string& sql) const {
    db::Connection conn;
    conn.SetConnectionString("Data Source=" + path);
    conn.Open();
    db::Query q(&conn);
    q.SetSQL(sql);
    q.Open();
    // Only the first column of the first row is read.
    return q.IsEmpty() ? "<none>" : q.Fields(0).AsString();
}

std::vector<std::vector<std::string>> CoreFixture::StoredRows(const std::string& path,
                                                              const std::string& sql) const {
    db::Connection conn;
    conn.SetConnectionString("Data Source=" + path);
    conn.Open();
    db::Query q(&conn);
    q.SetSQL(sql);
    q.Open();
    std::vector<std::vector<std::string>> rows;
    // Nulls become "<null>" so they can be told apart from empty strings.
    for (q.First(); !q.Eof(); q.Next()) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < q.FieldCount(); ++i)
            row.push_back(q.Fields(i).IsNull() ? "<null>" : q.Fields(i).AsString());
    }
    return rows;
}

int CoreFixture::LogCount(const std::string& text) const {
    const std::string log = ErrorLog();
    int count = 0;
    // The search resumes one character past the last match, so overlapping matches are counted:
    // "aa" occurs twice in "aaa".
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

void CoreFixture::Exec(const std::string& sql) {
    // The failing statement is added to the assertion message.
    ASSERT_TRUE(dm->actionQuery(sql, "test")) << sql;
}

void CoreFixture::ExecElsewhere(const std::string& sql) const {
    db::Connection other;
    other.SetConnectionString("Data Source=" + folder.MainDb());
    other.Open();
    other.Execute(sql);
}

void CoreFixture::AddBillItem(int id, int assembly, int component, int service, int subAssembly,
                              double qty) {
    // The arguments are not inserted in column order: `assembly` goes to billable_id and
    // `subAssembly` goes to assembly_id.
    Exec(
        "insert into bill_item (bill_item_id, billable_id, component_id, service_id, "
        "assembly_id, bill_item_qty) values (" +
        std::to_string(id) + ", " + std::to_string(assembly) + ", " + std::to_string(component) +
        ", " + std::to_string(service) + ", " + std::to_string(subAssembly) + ", " +
        format::FloatToStr(qty) + ")");
}

std::vector<int> Keys(db::Query& rows) {
    std::vector<int> keys;
    for (int row = 0; row < rows.RecordCount(); ++row)
        keys.push_back(std::stoi(rows.TextAt(row, 0)));
    return keys;
}

void NarrowPasswordColumn(db::Connection& main) {
    db::TableDefinition entity = DeliveredEntityTable();
    const std::string wide = "entity_pwd VARCHAR(255)";
    // The table's create statement is edited as text and the table is then rebuilt from it.
    entity.create.replace(entity.create.find(wide), wide.size(), "entity_pwd VARCHAR(20)");
    db::RebuildTable(main, entity);
}

CoreFixture::SwappedReservation CoreFixture::ReserveThenSwapFolderForLink(const std::string& prefix,
                                                                          const std::string& ext) {
    namespace fs = std::filesystem;
    // Setting the repository in the config row makes NewDocPath reserve a path below the home
    // folder.
    EXPECT_TRUE(dm->actionQuery(
        dm->localConn, "update config set config_docrepository='" + folder.Home() + "/repository/'",
        "test"));
    SwappedReservation swapped;
    swapped.reserved = dm->NewDocPath(prefix, ext);
    const fs::path reserved(swapped.reserved);
    const fs::path numbered = reserved.parent_path();
    const fs::path elsewhere = folder.Home() + "/elsewhere";
    fs::create_directory(elsewhere);
    swapped.linkTarget = (elsewhere / reserved.filename()).string();
    std::ofstream(swapped.linkTarget).close();
    // The numbered folder is moved away first so its path is free for the symlink created next.
    fs::rename(numbered, folder.Home() + "/moved");
    fs::create_directory_symlink(elsewhere, numbered);
    return swapped;
}

}  // namespace zl::test
