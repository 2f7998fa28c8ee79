// What the user types stays what he typed, or is refused with a word; what the data holds never
// moves a window's controls.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/DataMod.h"
#include "core/Globals.h"
#include "frames/TBrowseFrame.h"
#include "frames/TdtFrame.h"
#include "screens/TfrmBillItem.h"
#include "screens/TfrmBillRate.h"
#include "screens/TfrmContact.h"
#include "screens/TfrmContactPerson.h"
#include "screens/TfrmCustEdit.h"
#include "screens/TfrmCustomer.h"
#include "screens/TfrmExchange.h"
#include "screens/TfrmInqItem.h"
#include "screens/TfrmQuotation.h"
#include "tests/support/TestDialogs.h"
#include "widgets/DataControls.h"

namespace zl {
namespace {

// Fixture for the data-entry checks; its helpers drive each dialog from the keyboard as a user
// would, and the tests then compare Texts() with the words each refusal should have shown, in the
// order typed.
class EntriesTest : public test::FrameFixture {
  protected:
    // Types `typed` over what `edit` shows and leaves it with Tab, as the user does: a Tab moves
    // the focus only in a window the platform has made active.
    static void TypeAndTab(QWidget& dialog, QLineEdit* edit, const char* typed) {
        // Activating only when needed spares a wait on a window that already has focus; the
        // expectation flags a platform that never activates it, since a Tab that moves nothing
        // could not be told apart from a refusal.
        if (!dialog.isActiveWindow()) {
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        }
        edit->setFocus();
        // Selecting first makes the keys replace the field's content instead of adding to it, so a
        // taken entry leaves exactly `typed` in the field.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // Tab is what leaves the field, so a field that refuses its entry is expected to keep the
        // focus.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // In the record `id`'s dialog, each of `typed` but the last is refused where it was typed;
    // the last is taken and saved.
    template <class D>
    static void RefusedWhereTyped(int kind, int id,
                                  const std::vector<std::pair<const char*, const char*>>& typed) {
        RunDialog<D>(kind, DimensionTable::EditRecord, id, [&](D& d) {
            for (const auto& [name, text] : typed) {
                // Controls are found by object name, so each `name` must be a control's objectName
                // in D.
                auto* edit = d.template findChild<widgets::DBEdit*>(name);
                TypeAndTab(d, edit, text);
                // Addresses, not texts, are compared, so only the list's last entry counts as the
                // taken one, even if an earlier entry types the same text.
                if (&text != &typed.back().second) {
                    EXPECT_EQ(d.focusWidget(), edit) << name << " " << text;
                }
            }
            // Saving after the last, accepted entry is what writes the typed values for the
            // caller's queries.
            d.btnOK->click();
        });
    }
    // A rate of `table` for 2024 given a To date before its From is refused with the focus on
    // it and nothing stored; one on its From (a period of one day) is stored.
    template <class D>
    void ShortenPeriod(int kind, const std::string& table) {
        // Row 9501 covers the whole of 2024: From 2024-01-01, To 2024-12-31.
        Exec("insert into " + table + " (" + table + "_id, dimension_id, allow_delete, " + table +
             "_from, " + table + "_to) values (9501, " + std::to_string(kind) +
             ", 0, '2024-01-01 00:00:00', '2024-12-31 00:00:00')");
        const std::string storedTo =
            "select " + table + "_to from " + table + " where " + table + "_id=9501";
        RunDialog<D>(kind, DimensionTable::EditRecord, 9501, [&](D& d) {
            // 2023-12-31 is one day before From, so OK must refuse and keep the dialog open.
            d.dtFrame2->dtPicker->setDate(QDate(2023, 12, 31));
            d.btnOK->click();
            // The refusal puts the focus on the offending picker, and the stored To is still the
            // year's end.
            EXPECT_EQ(d.focusWidget(), d.dtFrame2->dtPicker);
            EXPECT_EQ(Main(storedTo), "2024/12/31");
            // A To equal to From is a one-day period and must be accepted; this second OK closes
            // the dialog.
            d.dtFrame2->dtPicker->setDate(QDate(2024, 1, 1));
            d.btnOK->click();
        });
        // Read after RunDialog returns, so it sees what the accepted OK stored.
        EXPECT_EQ(Main(storedTo), "2024/01/01") << table;
    }
};

TEST_F(EntriesTest, ANameWithLineBreaksKeepsTheCustomersWindowsLayout) {
    // Three customers: a plain one, one whose name holds a CR LF and a bare LF, and one of 240
    // characters; none may resize or shift the window's tab control or name label.
    Exec(
        "insert into entity (entity_id, dimension_id, entity_name, entity_first, entity_title) "
        "values (9001, 1, 'Abbot', 'Ann', 'Ms'), (9002, 1, 'Smallwood' || char(13, 10) || "
        "'Trading' || char(10) || 'Company', 'David', 'Mr'), (9003, 1, '" +
        std::string(240, 'W') + "', '', '')");
    TfrmCustomer window;
    window.setCollection(Dimensions);
    // Lets the window's fill end so the browse has its rows before Locate.
    window.FinishFill();
    // A fixed size, so any growth or shift measured below comes from the record shown.
    window.resize(700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto pick = [&window](int id) {
        ASSERT_TRUE(window.customerFrame->qBrowse.Locate("entity_id", {db::Value{id}}));
        QApplication::processEvents();  // the layout's own pass
    };
    // The short name of 9001 gives the reference geometry the other two records are measured
    // against.
    pick(9001);
    const QRect tabs = window.PageControl1->geometry();
    const QRect name = window.customerName->geometry();
    for (int id : {9002, 9003}) {
        SCOPED_TRACE(id);
        pick(id);
        EXPECT_EQ(window.PageControl1->geometry(), tabs);
        EXPECT_EQ(window.customerName->geometry(), name);
        // The window itself must not grow to fit a long name either.
        EXPECT_EQ(window.size(), QSize(700, 500));
    }
    pick(9002);
    // On screen each line break becomes one space, CR LF included: 'Smallwood', 'Trading',
    // 'Company', then first name David and title Mr.
    EXPECT_EQ(window.customerName->text(), "Smallwood Trading Company David Mr");
    // The database keeps the breaks as typed; showing the name flattened leaves the stored value
    // untouched.
    EXPECT_EQ(Main("select entity_name from entity where entity_id=9002"),
              "Smallwood\r\nTrading\nCompany");
}

TEST_F(EntriesTest, AStepsDueDateAndTimeAreRefusedNamingTheirLabelsAndNothingIsStored) {
    // Step 8101 starts due 2024-03-05 at 10:15; the refused entries must leave both untouched.
    Exec(
        "insert into doc_item (doc_item_id, zlm_doc_id, dimension_id, sys_user_id, inq_status_id, "
        "doc_item_descr, doc_item_duedate, doc_item_duetime) values (8101, 8001, 22, 2, 1, "
        "'Call back', '2024-03-05 00:00:00', '10:15')");
    RunDialog<TfrmInqItem>(22, DimensionTable::EditRecord, 8101, [](TfrmInqItem& d) {
        QDateEdit* due = d.dtDue->dtPicker;
        // A day February lacks, the right digits in the wrong order, and no date at all; each gets
        // the same refusal naming the 'Date due' label.
        for (const char* typed : {"2026/02/31", "31/02/2026", "soon"}) {
            due->setFocus();
            QTest::keyClicks(due, typed);
            QTest::keyClick(due, Qt::Key_Return);  // refused: the dialog stays open
        }
        EXPECT_TRUE(d.isVisible());
        // A Tab moves the focus only in a window the platform has made active.
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.edDueTime->setFocus();
        d.edDueTime->selectAll();
        QTest::keyClicks(d.edDueTime, "25:99");
        QTest::keyClick(d.edDueTime, Qt::Key_Tab);
        // A refused time puts back what the field held before the entry, here the stored 10:15.
        EXPECT_EQ(d.edDueTime->text(), "10:15");
        // OK is pressed with the restored values, so the query below shows nothing refused was
        // written.
        d.btnOK->click();
    });
    const std::string date = "'Date due' is not a valid date. Please enter it as yyyy/MM/dd.";
    // Three date refusals, one per entry, then the time's, in the order they were typed.
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  date, date, date,
                  "'Time due' is not a valid time. Please enter it as hh:mm or hh:mm:ss."}));
    EXPECT_EQ(Main("select doc_item_duedate || ' ' || doc_item_duetime from doc_item where "
                   "doc_item_id=8101"),
              "2024-03-05 00:00:00 10:15");
}

TEST_F(EntriesTest, AnOverlongNameIsCutAtTheFieldAndTheFullNameLimitIsToldInTheDialogsWords) {
    // The customer starts as 'Acme' with no first name or title, which the length sums below rely
    // on.
    Exec("insert into entity (entity_id, dimension_id, entity_name) values (9001, 1, 'Acme')");
    bool stayedOpen = false;
    RunDialog<TfrmCustEdit>(1, DimensionTable::EditRecord, 9001, [&](TfrmCustEdit& d) {
        auto* name = d.findChild<QLineEdit*>("entity_name");
        auto* first = d.findChild<QLineEdit*>("entity_first");
        name->selectAll();
        // Ten more keys than the field accepts; the extra ones are dropped as typed.
        QTest::keyClicks(name, QString(260, 'N'));
        EXPECT_EQ(name->text().size(), 250);  // the column's width
        first->setFocus();
        // With 'Smallwood' as first name and an empty title the full name would be 250 + 1 + 9 + 1
        // + 0 = 261 characters, over the 150 the message states.
        QTest::keyClicks(first, "Smallwood");
        // Leaving the second tab showing checks that the refusal brings the first tab and the name
        // field back into view.
        d.PageControl1->setCurrentIndex(1);
        d.btnOK->click();
        // Read before the second OK, which is the one that closes the dialog.
        stayedOpen = d.isVisible();
        EXPECT_EQ(d.PageControl1->currentIndex(), 0);
        EXPECT_EQ(d.focusWidget(), name);
        name->selectAll();
        QTest::keyClicks(name, "Acme Trading");
        d.btnOK->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{
                  "The full name, made of 'Customer name (organization name or surname for "
                  "private individual)', 'First name (private individual) or sub-name "
                  "(organization)' and 'Title' with a space between them, may be at most 150 "
                  "characters long; it would be 261. Please shorten them."});
    // 'Acme Trading', a space, 'Smallwood', and the space before the empty title: the parts are
    // joined even when one is empty.
    EXPECT_EQ(Main("select entity_fullname from entity where entity_id=9001"),
              "Acme Trading Smallwood ");
}

// A line's tax, discount, quantity and rate, a birth month and day, a document's time.
TEST_F(EntriesTest, EntriesOutsideTheirMeaningAreRefusedWhereTyped) {
    // Customer 9001 and its contact person 9002, whose stored birth day 20 must survive the
    // refused entries.
    Exec(R"(insert into entity (entity_id, dimension_id, parent_id, entity_name, entity_birthmonth,
        entity_birthday) values (9001, 1, 0, 'Acme', 0, 0), (9002, 17, 9001, 'Zulu', 5, 20))");
    Exec(
        "insert into zlm_doc (zlm_doc_id, dimension_id, customer_id, zlm_doc_time) values "
        "(8001, 6, 9001, '14:03:27'), (8002, 9, 9001, '14:03:27')");
    Exec(
        "insert into doc_item (doc_item_id, zlm_doc_id, dimension_id, doc_item_descr, "
        "doc_item_qty, doc_item_rate, doc_item_tax, doc_item_discount) values (8101, 8001, 24, "
        "'Spade', 2, 10, 19, 5)");
    // Kind 9 is given customer 9001 as parent before the contact dialog on 8002 opens.
    Dimensions->Find(9)->SetParentId(9001);
    // 150 and -5 lie outside 0 to 100; 1E20 and -1E12 lie outside ±999999999999, -1E12 being one
    // past the lower bound; 100 in DBEdit6, the bound itself, is taken and stored as the discount.
    RefusedWhereTyped<TfrmBillItem>(24, 8101,
                                    {{"DBEdit6", "150"},
                                     {"DBEdit5", "-5"},
                                     {"DBEdit4", "1E20"},
                                     {"DBEdit3", "-1E12"},
                                     {"DBEdit6", "100"}});  // a bound itself is taken
    // Month and day 32 are each out of range; month 12 is then taken, leaving the stored day 20.
    RefusedWhereTyped<TfrmContactPerson>(
        17, 9002,
        {{"entity_birthmonth", "32"}, {"entity_birthday", "32"}, {"entity_birthmonth", "12"}});
    // 25:99 is no time of day; 14:05:27 replaces the stored 14:03:27.
    RefusedWhereTyped<TfrmQuotation>(6, 8001,
                                     {{"zlm_doc_time", "25:99"}, {"zlm_doc_time", "14:05:27"}});
    RefusedWhereTyped<TfrmContact>(9, 8002, {{"edTime", "25:99"}, {"edTime", "14:05:27"}});
    const std::string percent = "Please enter a value between 0 and 100.";
    const std::string size = "Please enter a value between -999999999999 and 999999999999.";
    // The common tail of both time messages; each is preceded below by its own label's first word.
    const std::string time = " time' is not a valid time. Please enter it as hh:mm or hh:mm:ss.";
    EXPECT_EQ(Texts(), (std::vector<std::string>{percent, percent, size, size,
                                                 "Please enter a value between 1 and 12.",
                                                 "Please enter a value between 1 and 31.",
                                                 "'Quotation" + time, "'Contact" + time}));
    // Only the discount moved, to 100; quantity 2, rate 10 and tax 19 are as inserted, shown with
    // a decimal place as stored.
    EXPECT_EQ(Main("select doc_item_qty || '/' || doc_item_rate || '/' || doc_item_tax || '/' || "
                   "doc_item_discount from doc_item where doc_item_id=8101"),
              "2.0/10.0/19.0/100.0");
    EXPECT_EQ(Main("select entity_birthmonth || '/' || entity_birthday from entity where "
                   "entity_id=9002"),
              "12/20");
    // Both documents now hold 14:05:27, one entered in each dialog.
    EXPECT_EQ(Main("select group_concat(zlm_doc_time) from zlm_doc"), "14:05:27,14:05:27");
}

TEST_F(EntriesTest, ARatePeriodWhoseToDateLiesBeforeItsFromIsRefusedAndNotStored) {
    // Exchange rates and bill rates share the one period rule, each in its own kind and table.
    ShortenPeriod<TfrmExchange>(27, "exchange_rate");
    ShortenPeriod<TfrmBillRate>(21, "bill_rate");
    // One refusal per table, from the To date before From; the one-day period raises none.
    EXPECT_EQ(Texts(),
              std::vector<std::string>(2, "'To date' cannot be earlier than 'From date'."));
}

}  // namespace
}  // namespace zl
