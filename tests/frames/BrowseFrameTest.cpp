/*
 * Drives TBrowseFrame, the list shown for a dimension, through a real database. bindDimension
 * builds a select over the dimension's list view with parent, type and order clauses and fills the
 * grid, while the Add, Edit, Delete, Print and Refresh actions act on the current row and keep the
 * dimension's current record on it. Reads after binding run on a worker: Filling() reports one in
 * progress, and the tests call FinishFill to let it finish. Rows read while a modal dialog, a
 * question or a report is open are held until it closes. RefreshingFrameTest adds a second
 * connection so that data can change behind the frame, as it would from another workstation.
 */
#include "frames/TBrowseFrame.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/Globals.h"
#include "core/ReportServer.h"
#include "platform/db/JetDialect.h"
#include "tests/support/FakeReportServer.h"
#include "tests/support/QtFixture.h"
#include "tests/support/StatementCounter.h"
#include "tests/support/TestDialogs.h"
#include "widgets/DBGrid.h"

namespace zl {
namespace {

// The helpers insert customers (dimension 1) and documents under dimensions 6 and 7 with fixed
// keys, so tests can check exact ids and row counts.
class BrowseFrameTest : public test::FrameFixture {
  protected:
    void AddCustomers() {
        Exec(
            "insert into entity (entity_id, dimension_id, allow_delete, entity_name, entity_first,"
            " entity_title) values (5001, 1, 0, \"Smith\", \"Ann\", \"Ms\"), (5002, 1, 0, "
            "\"smalley\", \"Bob\", \"Mr\"), (5003, 1, 0, \"Jones\", \"Cy\", \"Dr\")");
    }
    void AddQuotations() {
        // 6001 and 6002 belong to customer 17 with status 2 and 1, 6003 has customer 0, and 6004
        // is under dimension 7. A quotation list for parent 0 therefore has one row, for 17 it has
        // two, and status 2 narrows it to 6001.
        Exec(
            "insert into zlm_doc (zlm_doc_id, dimension_id, customer_id, doc_status_id, "
            "allow_delete, zlm_doc_ref) values (6001, 6, 17, 2, 0, \"Q1\"), (6002, 6, 17, 1, 0, "
            "\"Q2\"), (6003, 6, 0, 2, 0, \"Q3\"), (6004, 7, 17, 2, 0, \"O1\")");
    }
    // Returns the order combo's entries in the order they are displayed.
    std::vector<std::string> OrderEntries(TBrowseFrame& frame) {
        std::vector<std::string> entries;
        for (int i = 0; i < frame.cbOrder->count(); ++i)
            entries.push_back(frame.cbOrder->itemText(i).toStdString());
        return entries;
    }
};

TEST_F(BrowseFrameTest, TheListStatementFollowsParentTypeAndOrder) {
    AddQuotations();
    TBrowseFrame frame;
    test::TopLevelDialog dialog(6);
    frame.bindDimension(Dimensions->Find(6), &dialog);
    // The first open is in the order the combo shows.
    EXPECT_EQ(frame.cbOrder->currentText(), "Reference");
    // The double space after "where true" comes from the statement builder and is compared
    // exactly, so any change to how clauses are joined shows up here.
    EXPECT_EQ(frame.qBrowse.SQL(),
              "select * from [lstQuotation] where true  and [customer_id]=0 order by [Reference]");
    EXPECT_EQ(frame.qBrowse.RecordCount(), 1);
    EXPECT_EQ(frame.cbType->currentText(), "[all]");
    EXPECT_EQ(frame.labType->text(), "Status:");
    EXPECT_TRUE(frame.printButton->isVisible());

    // setParentID starts a new read, so FinishFill must run before the statement and counts are
    // checked.
    frame.setParentID(17);
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.SQL(),
              "select * from [lstQuotation] where true  and [customer_id]=17 order by [Reference]");
    EXPECT_EQ(frame.qBrowse.RecordCount(), 2);

    frame.cbType->setCurrentIndex(frame.cbType->findText("Sent"));  // doc_status 2
    frame.cbOrder->setCurrentIndex(frame.cbOrder->findText("Date"));
    // Setting combo indexes from code starts no read; openTables rebuilds the statement from the
    // combos as they stand.
    frame.openTables();
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.SQL(),
              "select * from [lstQuotation] where true  and [customer_id]=17 "
              "and [doc_status_id]=2 order by [Date]");
    ASSERT_EQ(frame.qBrowse.RecordCount(), 1);
    EXPECT_EQ(frame.qBrowse.FieldByName("zlm_doc_id").AsInteger(), 6001);
    // The dimension's current record follows the frame's current row.
    EXPECT_EQ(Dimensions->Find(6)->GetRecordId(), 6001);

    // The order list never offers the key or an id column; names with blanks are bracketed.
    EXPECT_EQ(OrderEntries(frame),
              (std::vector<std::string>{"Reference", "Date", "Description", "Status",
                                        "Customer reference", "Total"}));
    // "Customer reference" contains a blank. Opening with it must not fail or prompt, which shows
    // that the order clause brackets the name.
    frame.cbOrder->setCurrentIndex(frame.cbOrder->findText("Customer reference"));
    frame.openTables();
    frame.FinishFill();
    EXPECT_TRUE(frame.qBrowse.Active());
    EXPECT_EQ(prompter.Count(), 0u);
}

// Services (dimension 14) have no parent and no type, so only the order clause follows "where
// true". The type combo and label are hidden and no print button is shown.
TEST_F(BrowseFrameTest, AKindWithoutParentOrTypeAddsNoClauses) {
    TBrowseFrame frame;
    test::TopLevelDialog dialog(14);
    frame.bindDimension(Dimensions->Find(14), &dialog);
    EXPECT_EQ(frame.qBrowse.SQL(), "select * from [lstService] where true  order by [Code]");
    EXPECT_FALSE(frame.cbType->isVisibleTo(&frame));
    EXPECT_FALSE(frame.labType->isVisibleTo(&frame));
    EXPECT_FALSE(frame.printButton->isVisible());  // no report for services
    frame.openTables();
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.SQL(), "select * from [lstService] where true  order by [Code]");
    EXPECT_EQ(Dimensions->Find(14)->GetRecordId(), 0);  // an empty list
}

TEST_F(BrowseFrameTest, TheInitialTypeIsSelectedOnlyWhenItExists) {
    Exec("update dimension set type_initialid=3 where dimension_id=6");
    {
        // Each DimensionTable is built after its update, so it reads the current type_initialid.
        // The block destroys the first frame before the second is made.
        DimensionTable quotations(6);
        TBrowseFrame frame;
        frame.bindDimension(&quotations, nullptr);
        EXPECT_EQ(frame.cbType->currentText(), "Accepted");
        EXPECT_NE(frame.qBrowse.SQL().find(" and [doc_status_id]=3"), std::string::npos);
    }
    Exec("update dimension set type_initialid=99 where dimension_id=6");
    DimensionTable quotations(6);
    TBrowseFrame frame;
    frame.bindDimension(&quotations, nullptr);
    // An initial type that matches no entry falls back to index 0, "[all]", which adds no status
    // clause.
    EXPECT_EQ(frame.cbType->currentIndex(), 0);
    EXPECT_EQ(frame.cbType->currentText(), "[all]");
    // The combos take no typed text.
    EXPECT_FALSE(frame.cbType->isEditable());
    EXPECT_FALSE(frame.cbOrder->isEditable());
}

// Typing in edFind moves to the first row, in the current order, whose name starts with the typed
// text, ignoring case. A prefix that nothing matches leaves the row where it was.
TEST_F(BrowseFrameTest, SearchFollowsTheTypedTextInAnyCase) {
    AddCustomers();
    TBrowseFrame frame;
    frame.bindDimension(Dimensions->Find(1), nullptr);
    frame.openTables();
    frame.FinishFill();
    ASSERT_EQ(frame.cbOrder->currentText(), "full name");
    const auto name = [&] { return frame.qBrowse.FieldByName("full name").AsString(); };
    QTest::keyClicks(frame.edFind, "S");
    // Either "S" or "s" is accepted, so this check pins only that the search ignores case, not
    // which of the two rows comes first.
    EXPECT_EQ(name().substr(0, 1) == "S" || name().substr(0, 1) == "s", true);
    QTest::keyClicks(frame.edFind, "m");
    const std::string atSm = name();
    EXPECT_TRUE(atSm == "Smith Ann Ms" || atSm == "smalley Bob Mr") << atSm;
    QTest::keyClicks(frame.edFind, "x");  // no row starts with "smx"
    EXPECT_EQ(name(), atSm);
    // Backspace goes back to "sm", and the added "a" makes "sma", which only smalley matches.
    QTest::keyClick(frame.edFind, Qt::Key_Backspace);
    QTest::keyClicks(frame.edFind, "a");  // "sma"
    EXPECT_EQ(name(), "smalley Bob Mr");
    EXPECT_EQ(Dimensions->Find(1)->GetRecordId(), 5002);
    // Typing over the selected text replaces it, so the search starts again from "j".
    frame.edFind->selectAll();
    QTest::keyClicks(frame.edFind, "jo");  // typed over the selection
    EXPECT_EQ(name(), "Jones Cy Dr");
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(BrowseFrameTest, AddStandsOnTheNewRowAndDeleteOnTheFirst) {
    AddCustomers();
    TBrowseFrame frame;
    test::TopLevelDialog dialog(1);
    // The dialog stands in for the edit window: it sets the name and saves, so AddExecute's reread
    // can be checked against the stored row.
    dialog.whileShown = [](test::TopLevelDialog& d) {
        d.q.FieldByName("entity_name").SetAsString("Newman");
        d.SaveAndClose();
    };
    frame.bindDimension(Dimensions->Find(1), &dialog);
    frame.AddExecute();
    frame.FinishFill();
    EXPECT_EQ(dialog.windowTitle(), "Add new customer");
    const int added = Dimensions->Find(1)->GetRecordId();
    EXPECT_GT(added, 1000);
    EXPECT_EQ(frame.qBrowse.FieldByName("entity_id").AsInteger(), added);
    EXPECT_EQ(Main("select entity_name from entity where entity_id=" + std::to_string(added)),
              "Newman");

    frame.EditExecute();
    frame.FinishFill();
    EXPECT_EQ(dialog.windowTitle(), "Edit existing customer");
    EXPECT_EQ(frame.qBrowse.FieldByName("entity_id").AsInteger(), added);

    // Queues a Yes for the delete confirmation that DeleteExecute shows.
    prompter.Push(ui::Button::Yes);
    frame.DeleteExecute();
    frame.FinishFill();
    EXPECT_EQ(Main("select count(*) from entity where entity_id=" + std::to_string(added)), "0");
    EXPECT_EQ(frame.qBrowse.RecNo(), 1);
    // The current record follows the row under the cursor, not the deleted one.
    EXPECT_EQ(Dimensions->Find(1)->GetRecordId(), frame.qBrowse.Fields(0).AsInteger());
}

TEST_F(BrowseFrameTest, ACancelledAddLeavesTheCurrentRecordOnAListedRow) {
    AddCustomers();
    TBrowseFrame frame;
    test::TopLevelDialog dialog(1);
    dialog.whileShown = [](test::TopLevelDialog& d) { d.CancelAndClose(); };
    frame.bindDimension(Dimensions->Find(1), &dialog);
    frame.AddExecute();
    frame.FinishFill();
    EXPECT_EQ(Dimensions->Find(1)->GetRecordId(), frame.qBrowse.Fields(0).AsInteger());
    EXPECT_EQ(frame.qBrowse.RecNo(), 1);
}

// On an empty list, Edit shows a warning and Print does nothing. Delete checks the user's rights
// before checking that there is a row: user 5 has none, and user 2 gets "No record to delete.".
TEST_F(BrowseFrameTest, EmptyListsRightsAndTheGridKeys) {
    TBrowseFrame frame;
    test::TopLevelDialog dialog(14);
    frame.bindDimension(Dimensions->Find(14), &dialog);
    frame.EditExecute();
    frame.FinishFill();
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "There are no records to edit");
    EXPECT_EQ(prompter.Messages()[0].title, "Cannot edit");
    EXPECT_EQ(prompter.Messages()[0].icon, ui::Icon::Warning);
    frame.PrintExecute();  // nothing on an empty list
    EXPECT_EQ(prompter.Count(), 1u);

    CurUserId = 5;  // no rights
    frame.DeleteExecute();
    frame.FinishFill();
    EXPECT_EQ(prompter.Messages().back().text,
              "You do not have system rights to delete a record. Please contact your system "
              "administrator.");
    EXPECT_EQ(prompter.Messages().back().title, "Access denied");
    CurUserId = 2;
    frame.DeleteExecute();
    frame.FinishFill();
    EXPECT_EQ(prompter.Messages().back().text, "No record to delete.");

    // The Insert key adds, the Delete key deletes.
    QTest::keyClick(frame.grdBrowse, Qt::Key_Insert);
    frame.FinishFill();
    EXPECT_EQ(dialog.timesShown, 1);
    EXPECT_EQ(frame.qBrowse.RecordCount(), 1);
    prompter.Push(ui::Button::Yes);
    QTest::keyClick(frame.grdBrowse, Qt::Key_Delete);
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.RecordCount(), 0);
}

// Rates under billable 70 give three rows. The Selling float shows two decimals (3.14159 as
// "3.14", 2 as "2.00"), rows alternate white and light blue starting with white on row 0, and the
// text is left-aligned.
TEST_F(BrowseFrameTest, RowsAreStripedAndFloatsShowTwoDecimals) {
    Exec(
        "insert into bill_rate (bill_rate_id, billable_id, dimension_id, allow_delete, "
        "bill_rate_selling) values (7001, 70, 21, 0, 3.14159), (7002, 70, 21, 0, 2), "
        "(7003, 70, 21, 0, 1)");
    TBrowseFrame frame;
    frame.bindDimension(Dimensions->Find(21), nullptr);
    frame.setParentID(70);
    frame.FinishFill();
    auto& model = frame.grdBrowse->Model();
    const int selling = frame.qBrowse.FieldByName("Selling").Index();
    const auto text = [&](int row) {
        return model.data(model.index(row, selling), Qt::DisplayRole).toString().toStdString();
    };
    const auto background = [&](int row) {
        return model.data(model.index(row, selling), Qt::BackgroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(text(0), "3.14");
    EXPECT_EQ(text(1), "2.00");
    EXPECT_EQ(background(0), QColor(255, 255, 255));
    EXPECT_EQ(background(1), QColor(217, 217, 255));
    EXPECT_EQ(background(2), QColor(255, 255, 255));
    const int alignment = model.data(model.index(0, selling), Qt::TextAlignmentRole).toInt();
    EXPECT_TRUE(alignment & Qt::AlignLeft);
    // The key is titled "ID" and the other id columns are hidden.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "ID");
    EXPECT_TRUE(frame.grdBrowse->isColumnHidden(frame.qBrowse.FieldByName("billable_id").Index()));
}

TEST_F(BrowseFrameTest, PrintAsksTheReportServerForTheKindsReport) {
    AddQuotations();
    // The fake server records each call as text. The call begins with report id 1, then 3, which
    // matches CurBusUnitId, then 2 and the current row's key, and it names an .html output under
    // the document repository's reports folder.
    auto fake = test::FakeReportServer::Create();
    ReportServer = fake->NewClient();
    CurBusUnitId = 3;
    dm->qConfig.Edit();
    dm->qConfig.FieldByName("config_docrepository").SetAsString(folder.DataFolder() + "doc/");
    dm->qConfig.Post();
    TBrowseFrame frame;
    frame.bindDimension(Dimensions->Find(6), nullptr);
    frame.setParentID(17);
    frame.FinishFill();
    frame.PrintExecute();
    ASSERT_EQ(fake->calls.size(), 1u);
    const std::string& call = fake->calls[0];
    const std::string key = frame.qBrowse.Fields(0).AsString();
    EXPECT_EQ(call.rfind("ShowReport(1|3|2|" + key + "|", 0), 0u) << call;
    EXPECT_NE(call.find("|" + folder.DataFolder() + "doc/reports/0000000000/rep"),
              std::string::npos)
        << call;
    EXPECT_EQ(call.substr(call.size() - 6), ".html)");

    // Without a report the button hides, yet the menu's Print still asks for report 0.
    TBrowseFrame customers;
    AddCustomers();
    customers.bindDimension(Dimensions->Find(1), nullptr);
    EXPECT_FALSE(customers.printButton->isVisible());
    customers.Print->trigger();
    EXPECT_EQ(fake->calls.back().rfind("ShowReport(0|3|2|", 0), 0u);
}

TEST_F(BrowseFrameTest, ThePrintButtonKeepsToTheReportIdWhenTheToolBarIsLaidOut) {
    AddQuotations();
    TBrowseFrame services;
    TBrowseFrame quotations;
    services.bindDimension(Dimensions->Find(14), nullptr);  // no report
    quotations.bindDimension(Dimensions->Find(6), nullptr);
    // Showing and resizing twice runs the toolbar layout more than once. The print button's
    // visibility must still follow whether the dimension has a report.
    for (TBrowseFrame* frame : {&services, &quotations}) {
        frame->resize(900, 300);
        frame->show();
        QApplication::processEvents();
        frame->resize(1200, 400);  // a second layout pass
        QApplication::processEvents();
    }
    EXPECT_FALSE(services.btnDoPrint->isVisible());
    EXPECT_TRUE(quotations.btnDoPrint->isVisible());
    // The context menu keeps its Print entry either way.
    EXPECT_TRUE(services.PopupMenu1->actions().contains(services.Print));
    EXPECT_TRUE(services.Print->isVisible());
    EXPECT_TRUE(services.Print->isEnabled());
}

TEST_F(BrowseFrameTest, AKindIsBeingEditedOnlyWhileItsDialogIsOpen) {
    AddCustomers();
    TBrowseFrame frame;
    test::TopLevelDialog dialog(1);
    std::vector<bool> whileOpen;
    // Records AnyInEdit while the dialog is open. It must be true there and false before and after
    // each Add and Edit.
    dialog.whileShown = [&](test::TopLevelDialog& d) {
        whileOpen.push_back(Dimensions->AnyInEdit());
        d.SaveAndClose();
    };
    frame.bindDimension(Dimensions->Find(1), &dialog);
    EXPECT_FALSE(Dimensions->AnyInEdit());
    frame.AddExecute();
    frame.FinishFill();
    EXPECT_FALSE(Dimensions->AnyInEdit());
    frame.EditExecute();
    frame.FinishFill();
    EXPECT_FALSE(Dimensions->AnyInEdit());
    EXPECT_EQ(whileOpen, (std::vector<bool>{true, true}));
    EXPECT_EQ(Dimensions->Find(1)->GetEditMode(), DimensionTable::None);
}

TEST(OrderByClause, BracketsAnyColumnName) {
    EXPECT_EQ(OrderByClause("full name"), " order by [full name]");
    // A closing bracket inside the name is doubled, so "odd]name" stays one quoted name:
    // [odd]]name].
    EXPECT_EQ(OrderByClause("odd]name"), " order by [odd]]name]");
}

// The customers list bound, filled, and standing on `key`.
class RefreshingFrameTest : public BrowseFrameTest {
  protected:
    // Binds customers with the dialog, stands on 5002, and records the row count as listed, so
    // later tests measure changes against it.
    void SetUp() override {
        BrowseFrameTest::SetUp();
        AddCustomers();
        frame.bindDimension(Dimensions->Find(1), &dialog);
        ASSERT_TRUE(frame.qBrowse.Locate("entity_id", {db::Value{5002}}));
        listed = frame.qBrowse.RecordCount();
        // A separate connection to the same database: its changes reach the frame only through a
        // refresh.
        elsewhere.OpenLike(DataMod->zlmConn);  // another workstation
    }
    int Current() { return frame.qBrowse.FieldByName("entity_id").AsInteger(); }
    std::vector<int> Listed() { return test::Keys(frame.qBrowse); }
    TBrowseFrame frame;
    test::TopLevelDialog dialog{1};
    db::Connection elsewhere;
    int listed = 0;
};

TEST_F(RefreshingFrameTest, NothingChangedNothingIsRead) {
    // StatementCounter counts the statements run on zlmConn. A refresh with nothing changed must
    // run none and start no worker.
    test::StatementCounter counter(DataMod->zlmConn);
    frame.RefreshExecute();
    EXPECT_FALSE(frame.Filling());  // no worker started either
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(frame.qBrowse.RecordCount(), listed);
}

TEST_F(RefreshingFrameTest, AChangeElsewhereIsSeenAtTheNextRefreshOnTheSameRow) {
    elsewhere.Execute(
        "insert into entity (entity_id, dimension_id, allow_delete, entity_name) values (5004, "
        "1, 0, \"Adams\")");
    elsewhere.Execute("update entity set entity_first='Rob' where entity_id=5002");
    // The refresh starts a worker. Until FinishFill, the old rows stay listed and only the grid
    // shows a busy cursor. Afterwards 5004 is added, the current record stays 5002, and its
    // changed first name shows.
    frame.RefreshExecute();
    ASSERT_TRUE(frame.Filling());
    EXPECT_EQ(frame.grdBrowse->cursor().shape(), Qt::BusyCursor);  // on this list only
    EXPECT_EQ(frame.qBrowse.RecordCount(), listed);  // shown as it was until the rows arrive
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.RecordCount(), listed + 1);
    EXPECT_EQ(Current(), 5002);
    EXPECT_EQ(Dimensions->Find(1)->GetRecordId(), 5002);
    EXPECT_EQ(frame.qBrowse.FieldByName("full name").AsString(), "smalley Rob Mr");
    // The current row gone elsewhere: the list stands on its first row, as opened anew.
    ASSERT_GT(frame.qBrowse.RecNo(), 1);
    // When the current row is deleted elsewhere, the refreshed list stands on row 1 and the
    // dimension follows it.
    elsewhere.Execute("delete from entity where entity_id=5002");
    frame.RefreshExecute();
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.RecNo(), 1);
    EXPECT_EQ(Dimensions->Find(1)->GetRecordId(), frame.qBrowse.Fields(0).AsInteger());
    EXPECT_EQ(frame.grdBrowse->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RefreshingFrameTest, TheFirstFillIsInTheOrderShownAndARefreshKeepsTheRecordOnItsRow) {
    // Binary order of the full names ("[no customer]" delivered), not the order of the keys.
    EXPECT_EQ(frame.cbOrder->currentText(), "full name");
    // In binary order, uppercase letters sort before '[' and '[' sorts before lowercase, so
    // "Jones", "Smith", "[no customer]", "smalley" is the listed order.
    EXPECT_EQ(Listed(), (std::vector<int>{5003, 5001, 5, 5002}));
    ASSERT_TRUE(frame.qBrowse.Locate("entity_id", {db::Value{5001}}));
    elsewhere.Execute(
        "insert into entity (entity_id, dimension_id, allow_delete, entity_name) values (5004, "
        "1, 0, \"Young\")");
    frame.RefreshExecute();
    frame.FinishFill();
    // 'Y' sorts before '[', so Young (5004) lands third. 5001 keeps its row number 2 because it
    // sorts before the new row.
    EXPECT_EQ(Listed(), (std::vector<int>{5003, 5001, 5004, 5, 5002}));
    EXPECT_EQ(Current(), 5001);
    EXPECT_EQ(frame.qBrowse.RecNo(), 2);
}

TEST_F(RefreshingFrameTest, AfterARefreshTheCurrentRecordIsInView) {
    std::string values;
    // Sixty rows named Z0 to Z59 make the list far taller than the 200-pixel frame, so the current
    // row can be scrolled out of view.
    for (int i = 0; i < 60; ++i)
        values +=
            (i ? ", (" : "(") + std::to_string(5100 + i) + ", 1, 0, 'Z" + std::to_string(i) + "')";
    elsewhere.Execute(
        "insert into entity (entity_id, dimension_id, allow_delete, entity_name) "
        "values " +
        values);
    frame.RefreshExecute();
    frame.FinishFill();
    frame.resize(600, 200);
    frame.show();
    QApplication::processEvents();
    ASSERT_TRUE(frame.qBrowse.Locate("entity_id", {db::Value{5159}}));  // far down the list
    frame.grdBrowse->verticalScrollBar()->setValue(0);                  // the user looks at the top
    elsewhere.Execute("update entity set entity_first='Rob' where entity_id=5002");
    frame.RefreshExecute();
    frame.FinishFill();
    EXPECT_EQ(Current(), 5159);
    const QRect row = frame.grdBrowse->visualRect(frame.grdBrowse->currentIndex());
    // After the refresh, the grid must scroll back so that the current row's centre is inside the
    // viewport, even though the user had scrolled to the top.
    EXPECT_TRUE(frame.grdBrowse->viewport()->rect().contains(row.center())) << row.y();
}

TEST_F(RefreshingFrameTest, RefreshAppliesAnOrderChosenMeanwhile) {
    // An entry set without a read of its own: Refresh reads the list as the combos stand.
    frame.cbOrder->setCurrentIndex(frame.cbOrder->findText("Code"));
    frame.RefreshExecute();
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.SQL(), "select * from [lstCustomer] where true  order by [Code]");
    EXPECT_EQ(Current(), 5002);
}

TEST_F(RefreshingFrameTest, RowsOfARefreshArrivingUnderADialogAreShownWhenItCloses) {
    elsewhere.Execute("delete from entity where entity_id=5003");
    frame.RefreshExecute();
    QDialog box;
    int whileOpen = -1;
    // FinishFill inside the modal dialog finishes the read but leaves the old rows shown. They are
    // applied once the dialog closes, and qWaitFor runs the event loop until they are.
    test::WhenModal<QDialog>([&](QDialog& d) {
        frame.FinishFill();
        whileOpen = frame.qBrowse.RecordCount();
        d.accept();
    });
    box.exec();
    EXPECT_EQ(whileOpen, listed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.qBrowse.RecordCount() == listed - 1; }));
    EXPECT_EQ(Current(), 5002);
    EXPECT_FALSE(frame.Filling());
}

TEST_F(RefreshingFrameTest, ADeleteQuestionOpenWhileRowsArriveDeletesTheHighlightedRecord) {
    // Before the refresh, 5002 is on row 4 of the list.
    ASSERT_EQ(frame.qBrowse.RecNo(), 4);  // 5002
    // A customer listed first, read while the question is open.
    elsewhere.Execute(
        "insert into entity (entity_id, dimension_id, allow_delete, entity_name) values (5004, "
        "1, 0, \"Adams\")");
    frame.RefreshExecute();
    std::vector<int> whileAsked;
    // The rows read while the question is open are held, so the highlighted record is still 5002
    // on row 4 when Yes is given, and the delete hits it. Adams then sorts first because 'A' comes
    // before 'J'.
    prompter.onShow = [&](const ui::Message&) {
        frame.FinishFill();
        whileAsked = {Current(), frame.qBrowse.RecNo()};
    };
    prompter.Push(ui::Button::Yes);
    frame.DeleteExecute();
    prompter.onShow = nullptr;
    frame.FinishFill();
    EXPECT_EQ(whileAsked, (std::vector<int>{5002, 4}));
    EXPECT_EQ(Main("select count(*) from entity where entity_id=5002"), "0");
    EXPECT_EQ(Listed(), (std::vector<int>{5004, 5003, 5001, 5}));
}

TEST_F(RefreshingFrameTest, RowsArrivingWhileTheListPrintsWaitUntilTheReportIsClosed) {
    auto fake = test::FakeReportServer::Create();
    ReportServer = fake->NewClient();
    UseDocRepository();
    elsewhere.Execute(
        "insert into entity (entity_id, dimension_id, allow_delete, entity_name) values (5004, "
        "1, 0, \"Adams\")");
    frame.RefreshExecute();
    std::vector<int> whilePrinting;
    // The fake server calls this while the report is open: rows read then are held, so 5002 and
    // the old count remain until printing returns.
    fake->during = [&] {
        frame.FinishFill();
        whilePrinting = {Current(), frame.qBrowse.RecordCount()};
    };
    frame.PrintExecute();
    fake->during = nullptr;
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(whilePrinting, (std::vector<int>{5002, listed}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.qBrowse.RecordCount() == listed + 1; }));
    EXPECT_EQ(Current(), 5002);
}

TEST_F(RefreshingFrameTest, AnOrderChosenIsReadOnAWorkerAndArrivesOnTheRowTheUserChose) {
    const std::string before = frame.qBrowse.SQL();
    const std::string unordered = before.substr(0, before.find(" order by"));
    // Only the activated signal, as a user's choice would send it, starts a read on the worker.
    // The Locate meanwhile stands for the user moving to 5003, and the new rows must arrive on
    // that row rather than on 5002.
    frame.cbOrder->setCurrentIndex(1);
    emit frame.cbOrder->activated(1);
    ASSERT_TRUE(frame.Filling());
    EXPECT_EQ(frame.qBrowse.SQL(), before);  // shown as it was until the rows arrive
    EXPECT_EQ(frame.grdBrowse->cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(frame.qBrowse.Locate("entity_id", {db::Value{5003}}));  // moved meanwhile
    frame.FinishFill();
    EXPECT_EQ(frame.qBrowse.SQL(),
              unordered + OrderByClause(frame.cbOrder->itemText(1).toStdString()));
    EXPECT_EQ(Current(), 5003);
    EXPECT_EQ(Dimensions->Find(1)->GetRecordId(), 5003);
    EXPECT_EQ(frame.grdBrowse->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RefreshingFrameTest, AnEditIsReadBackOnAWorkerOnTheEditedRow) {
    // The dialog saves a new first name. The edit is read back on a worker, so the old full name
    // stays listed until FinishFill.
    dialog.whileShown = [](test::TopLevelDialog& d) {
        d.q.FieldByName("entity_first").SetAsString("Rob");
        d.SaveAndClose();
    };
    frame.EditExecute();
    ASSERT_TRUE(frame.Filling());
    EXPECT_EQ(frame.qBrowse.FieldByName("full name").AsString(), "smalley Bob Mr");
    frame.FinishFill();
    EXPECT_EQ(Current(), 5002);
    EXPECT_EQ(frame.qBrowse.FieldByName("full name").AsString(), "smalley Rob Mr");
}

TEST_F(RefreshingFrameTest, RowsAskedForUnderADialogArriveOnceItCloses) {
    elsewhere.Execute("delete from entity where entity_id=5003");
    // openTables under a modal dialog behaves like a refresh: the read finishes, but the rows
    // arrive only after the dialog closes.
    frame.openTables();
    QDialog box;
    test::WhenModal<QDialog>([&](QDialog& d) {
        frame.FinishFill();
        EXPECT_EQ(frame.qBrowse.RecordCount(), listed);
        d.accept();
    });
    box.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.Filling(); }));
    EXPECT_EQ(frame.qBrowse.RecordCount(), listed - 1);
    EXPECT_EQ(Current(), 5002);
}

TEST_F(RefreshingFrameTest, ARefreshThatFailsIsLoggedAndLeavesTheListAsItWas) {
    // Dropping the customers' list view makes the worker's select fail. The error is logged under
    // TBrowseFrame.openTables, the rows and current record stay as they were, and the busy cursor
    // is cleared.
    elsewhere.Execute("drop view " +
                      db::QuoteName(Dimensions->Find(1)->DimString("dimension_query")));
    frame.RefreshExecute();
    frame.FinishFill();
    EXPECT_NE(ErrorLog().find("TBrowseFrame.openTables;no such table"), std::string::npos)
        << ErrorLog();
    EXPECT_EQ(frame.qBrowse.RecordCount(), listed);
    EXPECT_EQ(Current(), 5002);
    EXPECT_EQ(frame.grdBrowse->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace zl
