// Entity metadata: loading, defaults, deletion and grid set-up.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/Globals.h"
#include "tests/support/CoreFixture.h"

namespace zl {
namespace {

// A grid that remembers what was done to its columns.
class RecordingGrid : public ui::GridColumns {
  public:
    // After the move the parameter is empty, so the sizes come from the member widths. Every
    // column starts visible with an empty title.
    explicit RecordingGrid(std::vector<int> widths)
        : widths(std::move(widths)),
          visible(this->widths.size(), true),
          titles(this->widths.size()) {}
    int Count() const override { return static_cast<int>(widths.size()); }
    void SetVisible(int c, bool v) override { visible[c] = v; }
    int Width(int c) const override { return widths[c]; }
    void SetWidth(int c, int px) override { widths[c] = px; }
    void SetTitle(int c, const std::string& t) override { titles[c] = t; }
    std::vector<int> widths;
    std::vector<bool> visible;
    std::vector<std::string> titles;
};

class DimensionsTest : public test::CoreFixture {
  protected:
    // Every test starts with all connections open.
    void SetUp() override { ConnectAll(); }
    std::string Main(const std::string& sql) const { return Stored(folder.MainDb(), sql); }
};

TEST_F(DimensionsTest, TheCollectionHoldsEveryKindInTableOrder) {
    DimCollection dims;
    // Find returns null for ids that have no dimension row, such as 2 and 999.
    EXPECT_EQ(dims.Count(), 31);
    ASSERT_NE(dims.Find(6), nullptr);
    EXPECT_EQ(dims.Find(6)->DimString("dimension_table"), "zlm_doc");
    EXPECT_EQ(dims.Find(6)->DimString("dimension_parentfield"), "customer_id");
    EXPECT_EQ(dims.Find(6)->DimInt("dimension_reportid"), 1);
    EXPECT_EQ(dims.Find(2), nullptr);
    EXPECT_EQ(dims.Find(999), nullptr);

    EXPECT_FALSE(dims.AnyInEdit());
    // Any kind in an edit mode other than the default makes AnyInEdit true.
    dims.Find(24)->SetEditMode(DimensionTable::Add);
    EXPECT_TRUE(dims.AnyInEdit());
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(DimensionsTest, AKindWithoutItsRowReadsEmptyAndSaysWhy) {
    // Kind 2 has no dimension row, so its reads give "" and 0, each with a box and a log line
    // tagged by the reading method.
    DimensionTable missing(2);
    EXPECT_EQ(missing.GetDimensionId(), 2);
    EXPECT_EQ(missing.GetEditMode(), 0);
    EXPECT_EQ(missing.DimString("dimension_table"), "");
    EXPECT_EQ(LastBoxFirstLine(), "Exception occurred in: DimensionTable.DimString");
    EXPECT_NE(ErrorLog().find("DimensionTable.DimString;"), std::string::npos);
    EXPECT_EQ(missing.DimInt("dimension_reportid"), 0);
    EXPECT_EQ(LastBoxFirstLine(), "Exception occurred in: DimensionTable.DimInt");
    DimensionTable quotation(6);
    // An unknown column on a kind that exists also reads empty.
    EXPECT_EQ(quotation.DimString("no_such_column"), "");
}

TEST_F(DimensionsTest, KindsTheProgramUsesButTheDatabaseLacksAreReportedOnceTogether) {
    {
        DimCollection dims;
        EXPECT_TRUE(dims.Missing(ProgramDimensionIds()).empty());
        EXPECT_TRUE(ReportMissingDimensions(dims, nullptr));
        EXPECT_EQ(prompter.Count(), 0u);
    }
    ASSERT_TRUE(dm->actionQuery("delete from dimension where dimension_id in (17, 24)", "test"));
    DimCollection dims;
    // Missing keeps the order of the ids asked for and includes ids no row has, such as 999.
    EXPECT_EQ(dims.Missing({1, 17, 24, 999}), (std::vector<int>{17, 24, 999}));
    // The single box names only 17 and 24, and the call returns false.
    EXPECT_FALSE(ReportMissingDimensions(dims, nullptr));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text,
              "The database has no row in table dimension for the record kind(s) 17, 24. The "
              "windows and dialogs of these kinds will not open until the database is repaired.");
    EXPECT_EQ(prompter.Messages()[0].title, "Missing record kinds");
    // A caller that needs a missing kind gets none; the log says who asked.
    EXPECT_EQ(dims.Require(24, "TfrmBillItem.Timer1Timer"), nullptr);
    EXPECT_EQ(prompter.Count(), 1u);
    EXPECT_NE(
        ErrorLog().find("TfrmBillItem.Timer1Timer;No kind of record has the dimension id 24."),
        std::string::npos);
    EXPECT_EQ(dims.Require(1, "test"), dims.Find(1));
}

TEST_F(DimensionsTest, StartingValuesWriteTheTimeOnlyForTheExactWord) {
    // This adds a default row whose value is the word "Time" for the text column zlm_doc_descr of
    // kind 9.
    ASSERT_TRUE(
        dm->actionQuery("insert into dim_def (dim_def_id, dimension_id, dim_def_field, "
                        "dim_def_value) values (900, 9, \"zlm_doc_descr\", \"Time\")",
                        "test"));
    DimensionTable contactEvent(9);
    db::Query doc;
    // Id 0 matches no row, which gives an empty set to append to.
    ASSERT_TRUE(dm->OpenById(doc, "zlm_doc", 0, "test"));
    ASSERT_TRUE(dm->Append(doc, "test"));
    contactEvent.appendDefaults(doc);
    // zlm_doc_time receives a clock time in hh:mm:ss form, while the text column keeps the word
    // "Time" as it is.
    EXPECT_TRUE(std::regex_match(doc.FieldByName("zlm_doc_time").AsString(),
                                 std::regex(R"(\d{2}:\d{2}:\d{2})")));
    EXPECT_EQ(doc.FieldByName("zlm_doc_file").AsString(), "[none]");
    EXPECT_EQ(doc.FieldByName("zlm_doc_descr").AsString(), "Time");
    // Cancel drops the appended row, so nothing is stored.
    doc.Cancel();
}

TEST_F(DimensionsTest, DeleteChecksAsksErasesAndAudits) {
    DimensionTable components(10);
    db::Query list;
    ASSERT_TRUE(dm->openQuery(list, "select * from lstComponent", "test"));
    // An empty list is refused before any question is asked.
    EXPECT_FALSE(components.Delete(list, nullptr));
    EXPECT_EQ(prompter.Messages().back().text, "No record to delete.");
    EXPECT_EQ(prompter.Messages().back().title, "Table empty");

    ASSERT_TRUE(dm->actionQuery(
        "insert into billable (billable_id, dimension_id, allow_delete, billable_descr) values "
        "(800, 10, 1, \"Locked\"), (801, 10, 0, \"Bolt\")",
        "test"));
    ASSERT_TRUE(
        dm->actionQuery("insert into bill_rate (bill_rate_id, billable_id, dimension_id, "
                        "allow_delete) values (802, 801, 21, 0)",
                        "test"));
    ASSERT_TRUE(dm->openQuery(list, "select * from lstComponent order by billable_id", "test"));
    // Row 800, whose allow_delete is 1, comes first in billable_id order and is refused.
    EXPECT_FALSE(components.Delete(list, nullptr));
    EXPECT_EQ(prompter.Messages().back().text, "You cannot delete this record.");
    EXPECT_EQ(prompter.Messages().back().title, "Not allowed");

    list.Next();
    // Row 801 is current, and answering No leaves it stored.
    prompter.Push(ui::Button::No);
    EXPECT_FALSE(components.Delete(list, nullptr));
    EXPECT_EQ(prompter.Messages().back().text, "You will ERASE this record. Proceed?");
    EXPECT_EQ(prompter.Messages().back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(Main("select count(*) from billable where billable_id=801"), "1");

    // The audit row records CurUserId as sys_user_id.
    CurUserId = 2;
    prompter.Push(ui::Button::Yes);
    EXPECT_TRUE(components.Delete(list, nullptr));
    EXPECT_EQ(Main("select count(*) from billable where billable_id=801"), "0");
    EXPECT_EQ(Main("select count(*) from bill_rate where billable_id=801"), "1");  // no cascade
    EXPECT_EQ(Stored(folder.LocalDb(),
                     "select audit_descr || '/' || audit_extra || '/' || "
                     "record_id || '/' || dimension_id || '/' || sys_user_id "
                     "from audit"),
              "Record deleted/billable/801/10/2");
}

TEST_F(DimensionsTest, ADeletedDocumentTakesItsLinesWithItOrNothingGoes) {
    Exec(
        "insert into zlm_doc (zlm_doc_id, dimension_id, allow_delete) values (820, 6, 0), "
        "(821, 6, 0)");
    Exec(
        "insert into doc_item (doc_item_id, zlm_doc_id) values (822, 820), (823, 820), (824, 821)");
    DimensionTable quotations(6);
    db::Query list;
    ASSERT_TRUE(dm->openQuery(list, "select * from lstQuotation where zlm_doc_id=820", "test"));
    // A line that cannot be deleted keeps the document too.
    dm->zlmConn.Execute(
        "create trigger keep_lines before delete on doc_item begin select raise(abort, 'kept'); "
        "end");
    prompter.Push(ui::Button::Yes);
    EXPECT_FALSE(quotations.Delete(list, nullptr));
    EXPECT_EQ(Main("select count(*) from zlm_doc where zlm_doc_id=820") + "/" +
                  Main("select count(*) from doc_item where zlm_doc_id=820"),
              "1/2");

    dm->zlmConn.Execute("drop trigger keep_lines");
    CurUserId = 2;
    prompter.Push(ui::Button::Yes);
    EXPECT_TRUE(quotations.Delete(list, nullptr));
    EXPECT_EQ(Main("select group_concat(zlm_doc_id) from zlm_doc where zlm_doc_id > 819") + "/" +
                  Main("select group_concat(doc_item_id) from doc_item where zlm_doc_id > 819"),
              "821/824");
    EXPECT_EQ(Stored(folder.LocalDb(),
                     "select group_concat(audit_descr || '/' || audit_extra || '/' || record_id "
                     "|| '/' || dimension_id) from audit"),
              "Record deleted/zlm_doc/820/6");
}

TEST_F(DimensionsTest, AFailedDeleteIsNeitherReportedNorAuditedAsDone) {
    DimensionTable components(10);
    ASSERT_TRUE(
        dm->actionQuery("insert into billable (billable_id, dimension_id, allow_delete) "
                        "values (810, 10, 0)",
                        "test"));
    db::Query list;
    ASSERT_TRUE(dm->openQuery(list, "select * from lstComponent", "test"));
    // The table is renamed after the list was read, so the delete statement itself fails.
    ASSERT_TRUE(dm->actionQuery("alter table billable rename to billable_gone", "test"));
    prompter.Push(ui::Button::Yes);
    EXPECT_FALSE(components.Delete(list, nullptr));
    // The failure is tagged with DimensionTable.Delete as actionQuery's caller, and no audit row
    // is written.
    EXPECT_EQ(LastBoxFirstLine(),
              "Exception occurred in: TDataMod.actionQuery > DimensionTable.Delete");
    EXPECT_EQ(Stored(folder.LocalDb(), "select count(*) from audit"), "0");
}

TEST_F(DimensionsTest, GridShowsTheKeyAsIdAndHidesTheOtherIds) {
    DimensionTable customers(1);
    db::Query q;
    ASSERT_TRUE(dm->openQuery(
        q, "select entity_id, entity_name, region_id, allow_delete from entity", "test"));
    RecordingGrid grid({64, 500, 64, 64});
    // The key entity_id is titled "ID", while region_id and allow_delete are hidden. The 500-pixel
    // text column is cut to 300, and the other titles stay empty.
    customers.SetupGrid(q, grid);
    EXPECT_EQ(grid.visible, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(grid.titles[0], "ID");
    EXPECT_EQ(grid.titles[1], "");
    EXPECT_EQ(grid.widths[1], 300);

    // Only text columns are narrowed.
    ASSERT_TRUE(
        dm->openQuery(q, "select entity_id, entity_taxrate, entity_name from entity", "test"));
    RecordingGrid wide({400, 400, 120});
    customers.SetupGrid(q, wide);
    // entity_name at 120 is already below 300, and the 400-pixel id and tax-rate columns keep
    // their width.
    EXPECT_EQ(wide.widths, (std::vector<int>{400, 400, 120}));
}

}  // namespace
}  // namespace zl
