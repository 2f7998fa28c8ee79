// The add/edit controller of the top-level edit dialogs.
#include "core/EditForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "tests/support/CoreFixture.h"

namespace zl {
namespace {

// Stands in for a window: Move records where the controller centres it, Close only sets a flag,
// and Handle returns the object itself, so the owner of each message box can be compared with
// dialog.Handle().
class FakeDialog : public ui::Dialog {
  public:
    FakeDialog(int width, int height) : width(width), height(height) {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    void Move(int l, int t) override {
        left = l;
        top = t;
    }
    ui::WindowHandle Handle() const override { return const_cast<FakeDialog*>(this); }
    void Close() override { closed = true; }
    int width, height, left = -1, top = -1;
    bool closed = false;
};

// A text box whose content the test sets directly; it records whether focus was moved to it, which
// RequireValue does when it rejects an empty value.
class FakeEdit : public ui::TextEdit {
  public:
    std::string Text() const override { return text; }
    void SetFocus() override { focused = true; }
    std::string text;
    bool focused = false;
};

class EditFormTest : public test::CoreFixture {
  protected:
    // Each test gets a fresh dimension collection installed as the global Dimensions, where the
    // controller looks kinds up; TearDown clears the global before the fixture's unique_ptr frees
    // the collection, so no later code sees a dangling pointer.
    void SetUp() override {
        ConnectAll();
        dims = std::make_unique<DimCollection>();
        Dimensions = dims.get();
    }
    void TearDown() override { Dimensions = nullptr; }
    std::string Main(const std::string& sql) const { return Stored(folder.MainDb(), sql); }
    // Kind `id` about to be opened in `mode`, on `record` when one is given.
    DimensionTable& Kind(int id, int mode, int record = 0) {
        // The kind must exist in the delivered metadata, since Find's result is dereferenced
        // unchecked.
        DimensionTable& kind = *Dimensions->Find(id);
        // A record of 0 leaves the kind's current record id as it is, which the add tests rely on.
        if (record != 0)
            kind.SetRecordId(record);
        kind.SetEditMode(mode);
        return kind;
    }

    // The screen and dialog sizes leave odd differences, 625 and 467, so the centring checks catch
    // rounding as well as truncation.
    ui::ScriptedScreen screen{1025, 768};
    std::unique_ptr<DimCollection> dims;
    FakeDialog dialog{400, 301};
    // One query shared by every controller a test makes; the controller opens it on the kind's
    // table and closes it when destroyed.
    db::Query q;
};

TEST_F(EditFormTest, AddingAQuotationAppliesDefaultsKindParentAndStartingValuesInOrder) {
    DimensionTable& quotations = *Dimensions->Find(6);
    quotations.SetParentId(5);
    quotations.SetEditMode(DimensionTable::Add);
    // The business unit of the session, expected back in bus_unit_id of the new row.
    CurBusUnitId = 3;
    // Constructing the controller centres the dialog, opens the table with no rows and starts an
    // insert filled in order: defaults, the kind id, the parent id, then starting values.
    auto controller = std::make_unique<EditForm>(dialog, quotations, q);
    EXPECT_EQ(dialog.left, 312);  // (1025 - 400) / 2, truncated
    EXPECT_EQ(dialog.top, 233);   // (768 - 301) / 2, truncated
    EXPECT_EQ(q.State(), db::DataSetState::dsInsert);
    EXPECT_EQ(q.SQL(), "select * from [zlm_doc] where 1=0");  // columns only, no rows read
    EXPECT_EQ(q.FieldByName("dimension_id").AsInteger(), 6);
    // The parent id set above lands in customer_id, the parent column of kind 6.
    EXPECT_EQ(q.FieldByName("customer_id").AsInteger(), 5);
    EXPECT_EQ(q.FieldByName("doc_status_id").AsInteger(), 1);  // from the starting values
    EXPECT_TRUE(std::regex_match(q.FieldByName("zlm_doc_time").AsString(),
                                 std::regex(R"(\d{2}:\d{2}:\d{2})")));
    EXPECT_EQ(q.FieldByName("zlm_doc_descr").AsString(), "[no value]");
    EXPECT_EQ(q.FieldByName("bus_unit_id").AsInteger(), 3);
    // The key is issued when the dialog opens and handed back to the kind, so GetRecordId names
    // the record before it is stored.
    const int key = q.FieldByName("zlm_doc_id").AsInteger();
    EXPECT_EQ(quotations.GetRecordId(), key);
    EXPECT_EQ(Main("select count(*) from zlm_doc"), "0");  // written only on close

    // handleClose posts the insert; true means the dialog may close.
    EXPECT_TRUE(controller->handleClose());
    EXPECT_EQ(Main("select customer_id || '/' || dimension_id from zlm_doc where zlm_doc_id=" +
                   std::to_string(key)),
              "5/6");
    // Destroying the controller closes the query it opened.
    controller.reset();
    EXPECT_FALSE(q.Active());
}

TEST_F(EditFormTest, AKindWithoutParentKeepsTheAppendDefaults) {
    // Kind 15's parent id 77 never reaches customer_id, which keeps its zero, while dimension_id
    // is still filled in.
    DimensionTable& forecasts = *Dimensions->Find(15);
    forecasts.SetParentId(77);
    forecasts.SetEditMode(DimensionTable::Add);
    EditForm controller(dialog, forecasts, q);
    EXPECT_EQ(q.FieldByName("customer_id").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("dimension_id").AsInteger(), 15);
}

TEST_F(EditFormTest, EditingOpensOnlyTheRecordAndSavesIt) {
    // In edit mode only the chosen row is read, by its key column, and is put straight into edit
    // state; handleClose writes the change back.
    DimensionTable& customers = Kind(1, DimensionTable::EditRecord, 5);
    {
        EditForm controller(dialog, customers, q);
        EXPECT_EQ(q.SQL(), "select * from [entity] where [entity_id]=5");
        EXPECT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.State(), db::DataSetState::dsEdit);
        EXPECT_TRUE(controller.HasRecord());
        q.FieldByName("entity_first").SetAsString("Nobody");
        EXPECT_TRUE(controller.handleClose());
    }
    EXPECT_EQ(Main("select entity_first from entity where entity_id=5"), "Nobody");
    // After a successful edit the controller neither closes the dialog itself nor shows any
    // message.
    EXPECT_FALSE(dialog.closed);
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(EditFormTest, ARecordDeletedMeanwhileIsReportedAndNothingCanBeWritten) {
    // Key 123456 is not in the entity table, so opening finds no row.
    DimensionTable& customers = Kind(1, DimensionTable::EditRecord, 123456);
    const std::string before = Main("select group_concat(entity_name, '|') from entity");
    EditForm controller(dialog, customers, q);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "There is no record to edit");
    EXPECT_EQ(prompter.Messages()[0].title, "No record");
    // The box is owned by the dialog, so it is shown over it.
    EXPECT_EQ(prompter.Messages()[0].owner, dialog.Handle());
    EXPECT_TRUE(dialog.closed);
    EXPECT_FALSE(controller.HasRecord());
    // A closed query has no row that anything could be written into.
    EXPECT_FALSE(q.Active());
    EXPECT_THROW(q.Edit(), db::DbError);
    FakeEdit empty;
    // With no record, a required-value check passes even for an empty field, so nothing keeps the
    // dialog from closing.
    EXPECT_TRUE(controller.RequireValue(dialog.Handle(), empty, "entity_name"));
    EXPECT_TRUE(controller.handleClose());
    EXPECT_EQ(Main("select group_concat(entity_name, '|') from entity"), before);
}

TEST_F(EditFormTest, ARecordOrParentDeletedElsewhereIsToldAsDeletedAndNothingIsStored) {
    // Inserted through the test's connection and later deleted through another one, so the
    // controller's open query still holds the row when its post fails.
    Exec("insert into entity (entity_id, dimension_id, entity_name) values (9001, 1, 'Acme')");
    const std::string told =
        "This record was deleted on another workstation; your changes were not saved.";
    {
        EditForm controller(dialog, Kind(1, DimensionTable::EditRecord, 9001), q);
        q.FieldByName("entity_first").SetAsString("Jim");
        ExecElsewhere("delete from entity where entity_id=9001");
        EXPECT_TRUE(controller.handleClose());  // no later try could store it
        // The failed save counts as a cancel, so a caller checking GetCancelled does not take the
        // record as stored.
        EXPECT_TRUE(controller.GetCancelled());
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Messages().back().title, "Not saved");
        EXPECT_EQ(prompter.Messages().back().text, told);
    }
    EXPECT_EQ(Main("select count(*) from entity where entity_id=9001"), "0");
    // A new quotation of the customer, stored as its dialog opens.
    DimensionTable& quotations = Kind(6, DimensionTable::Add);
    quotations.SetParentId(9001);
    EditForm controller(dialog, quotations, q);
    // PostNew fails against the deleted parent, shows the same text as the edit above and closes
    // the dialog, leaving no row behind.
    EXPECT_FALSE(controller.PostNew());
    ASSERT_EQ(prompter.Count(), 2u);
    EXPECT_EQ(prompter.Messages().back().text, told);
    EXPECT_TRUE(dialog.closed);
    EXPECT_EQ(Main("select count(*) from zlm_doc where customer_id=9001"), "0");
}

TEST_F(EditFormTest, AKindIsInEditOnlyWhileItsControllerLives) {
    DimensionTable& customers = Kind(1, DimensionTable::Add);
    {
        // While a controller lives its kind counts as in edit; destroying it sets the kind's mode
        // back to None.
        EditForm controller(dialog, customers, q);
        EXPECT_TRUE(Dimensions->AnyInEdit());
        controller.handleClose();
    }
    EXPECT_FALSE(Dimensions->AnyInEdit());
    EXPECT_EQ(customers.GetEditMode(), DimensionTable::None);
}

TEST_F(EditFormTest, CancelAsksAndDropsOnlyOnYes) {
    DimensionTable& services = Kind(14, DimensionTable::Add);
    EditForm controller(dialog, services, q);
    // The prompter answers boxes with the buttons pushed, in order; No keeps the insert running
    // and the cancelled flag clear.
    prompter.Push(ui::Button::No);
    EXPECT_FALSE(controller.handleCancel(dialog.Handle()));
    const ui::Message asked = prompter.Messages().back();
    EXPECT_EQ(asked.text, "You will lose any changes you have made. Proceed?");
    EXPECT_EQ(asked.title, "Cancel");
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(asked.owner, dialog.Handle());
    EXPECT_EQ(q.State(), db::DataSetState::dsInsert);
    EXPECT_FALSE(controller.GetCancelled());

    prompter.Push(ui::Button::Yes);
    // Yes drops the insert and sets the flag, after which handleClose stores nothing in billable,
    // the table of kind 14.
    EXPECT_TRUE(controller.handleCancel(dialog.Handle()));
    EXPECT_TRUE(controller.GetCancelled());
    EXPECT_TRUE(controller.handleClose());
    EXPECT_EQ(Main("select count(*) from billable"), "0");

    // An empty required field no longer matters once the cancel is confirmed.
    FakeEdit empty;
    EXPECT_TRUE(controller.RequireValue(dialog.Handle(), empty, "billable_descr"));
    // No warning is shown, so focus is not moved either.
    EXPECT_FALSE(empty.focused);
}

TEST_F(EditFormTest, CancelOnAnUnchangedRecordClosesWithoutMarkingCancelled) {
    // With record 123456 missing, the cancel goes through and the flag stays false even with Yes
    // queued.
    DimensionTable& customers = Kind(1, DimensionTable::EditRecord, 123456);
    EditForm controller(dialog, customers, q);
    prompter.Push(ui::Button::Yes);
    EXPECT_TRUE(controller.handleCancel(nullptr));
    EXPECT_FALSE(controller.GetCancelled());
}

TEST_F(EditFormTest, ARequiredValueStopsTheCloseUntilItIsThere) {
    DimensionTable& customers = Kind(1, DimensionTable::Add);
    EditForm controller(dialog, customers, q);
    FakeEdit name;
    // An empty text fails the check, shows the warning and moves focus to the edit; the same call
    // passes once text is there.
    EXPECT_FALSE(controller.RequireValue(dialog.Handle(), name, "entity_name"));
    EXPECT_EQ(prompter.Messages().back().text, "Please enter a value here");
    EXPECT_EQ(prompter.Messages().back().title, "No value");
    EXPECT_EQ(prompter.Messages().back().icon, ui::Icon::Warning);
    EXPECT_TRUE(name.focused);
    name.text = "Acme";
    EXPECT_TRUE(controller.RequireValue(dialog.Handle(), name, "entity_name"));
}

TEST_F(EditFormTest, AFailedPostAsksWhetherToDiscardAndKeepsTheRecordOnNo) {
    DimensionTable& customers = Kind(1, DimensionTable::Add);
    EditForm controller(dialog, customers, q);
    // The post throws inside handleClose, so two boxes follow: the error log's own report,
    // answered by the first pushed button, then the question, answered by the second.
    q.FieldByName("entity_title").SetAsString("Professor Doctor");  // wider than its column
    prompter.Push(ui::Button::Ok);                                  // the warning of the log
    prompter.Push(ui::Button::No);
    EXPECT_FALSE(controller.handleClose());
    ASSERT_EQ(prompter.Count(), 2u);
    EXPECT_EQ(LastBoxFirstLine(), "The record could not be saved. Discard your changes and close?");
    // The log box begins with "Exception occurred in: " (23 characters), then
    // "EditForm.handleClose" (20), then the newline, 44 in all.
    EXPECT_EQ(prompter.Messages()[0].text.substr(0, 44),
              "Exception occurred in: EditForm.handleClose\n");
    EXPECT_EQ(prompter.Messages()[1].title, "Not saved");
    EXPECT_EQ(prompter.Messages()[1].buttons, ui::Buttons::YesNo);
    // No: what was typed is still there, in insert state, ready to be corrected.
    EXPECT_EQ(q.State(), db::DataSetState::dsInsert);
    EXPECT_EQ(q.FieldByName("entity_title").AsString(), "Professor Doctor");
    EXPECT_FALSE(controller.GetCancelled());
    // Once the value is shortened, the same controller posts it normally.
    q.FieldByName("entity_title").SetAsString("Prof");
    EXPECT_TRUE(controller.handleClose());
    EXPECT_EQ(Main("select count(*) from entity where entity_title='Prof'"), "1");
}

TEST_F(EditFormTest, AFailedPostAnsweredYesStoresNothingAndCloses) {
    DimensionTable& customers = Kind(1, DimensionTable::EditRecord, 5);
    const std::string before = Main("select entity_title from entity where entity_id=5");
    EditForm controller(dialog, customers, q);
    q.FieldByName("entity_title").SetAsString("Professor Doctor");
    prompter.Push(ui::Button::Ok);
    prompter.Push(ui::Button::Yes);
    // Yes cancels the edit back to browse state and sets the flag, and the stored title of record
    // 5 stays as it was.
    EXPECT_TRUE(controller.handleClose());
    EXPECT_TRUE(controller.GetCancelled());
    EXPECT_EQ(q.State(), db::DataSetState::dsBrowse);
    EXPECT_EQ(Main("select entity_title from entity where entity_id=5"), before);
}

TEST_F(EditFormTest, AFailedSaveIsToldEvenWhenTheLogCannotBeWritten) {
    // A folder where the log file should be: no line can be appended, so the log shows no box.
    std::filesystem::create_directory(folder.DataFolder() + "zlm.err.log");
    DimensionTable& customers = Kind(1, DimensionTable::Add);
    EditForm controller(dialog, customers, q);
    q.FieldByName("entity_title").SetAsString("Professor Doctor");
    prompter.Push(ui::Button::No);
    EXPECT_FALSE(controller.handleClose());
    // A single box: the question alone still tells the user the save failed.
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text,
              "The record could not be saved. Discard your changes and close?");
}

TEST_F(EditFormTest, WithoutAKeyThereIsNoNewRecordAndTheDialogCloses) {
    DimensionTable& customers = Kind(1, DimensionTable::Add, 5);
    // Dropping the key counter table makes issuing a new key fail, so the add cannot start.
    ASSERT_TRUE(dm->actionQuery("drop table id_control", "test"));
    const std::string before = Main("select count(*) from entity");
    EditForm controller(dialog, customers, q);
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(controller.HasRecord());
    // The record id set to 5 by Kind is cleared to 0, not left in place.
    EXPECT_EQ(customers.GetRecordId(), 0);
    EXPECT_TRUE(dialog.closed);
    EXPECT_EQ(LastBoxFirstLine(), "The new record could not be created. Nothing has been stored.");
    EXPECT_TRUE(controller.handleClose());
    EXPECT_EQ(Main("select count(*) from entity"), before);
}

// Each row: what is wrong with the kind's metadata, and a statement that makes it so.
struct BrokenKind {
    // Only names the case; the test runs sql.
    const char* what;
    const char* sql;
};

class EditFormBrokenKindTest : public EditFormTest,
                               public ::testing::WithParamInterface<BrokenKind> {};

TEST_P(EditFormBrokenKindTest, AnAddThatCannotBeCompletedIsLoggedCancelledAndClosed) {
    ASSERT_TRUE(dm->actionQuery(GetParam().sql, "test"));
    // A new collection is built so the changed metadata is read; the assignment frees the old one
    // and the global is pointed at the new one.
    dims = std::make_unique<DimCollection>();  // the metadata as it now stands
    Dimensions = dims.get();
    DimensionTable& quotations = Kind(6, DimensionTable::Add);
    const std::string before = Main("select count(*) from zlm_doc");
    EditForm controller(dialog, quotations, q);
    // The failure is logged under DoAdd, and the log text is printed when that mark is missing.
    EXPECT_NE(ErrorLog().find("EditForm.DoAdd;"), std::string::npos) << ErrorLog();
    EXPECT_EQ(LastBoxFirstLine(), "The new record could not be created. Nothing has been stored.");
    EXPECT_TRUE(dialog.closed);
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(quotations.GetRecordId(), 0);
    EXPECT_TRUE(controller.handleClose());
    EXPECT_EQ(Main("select count(*) from zlm_doc"), before);
}

// Three breakages, all of kind 6: the parent field names a column zlm_doc lacks, a default names a
// missing column, and a default for doc_status_id, which the add test reads as a number, is not a
// number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditFormBrokenKindTest,
    ::testing::Values(BrokenKind{"a parent column the table lacks",
                                 "update dimension set dimension_parentfield='no_such_parent' "
                                 "where dimension_id=6"},
                      BrokenKind{"a default column the table lacks",
                                 "insert into dim_def (dimension_id, dim_def_field, dim_def_value) "
                                 "values (6, 'no_such_column', 'x')"},
                      BrokenKind{"a default that does not convert",
                                 "insert into dim_def (dimension_id, dim_def_field, dim_def_value) "
                                 "values (6, 'doc_status_id', 'not a number')"}));

}  // namespace
}  // namespace zl
