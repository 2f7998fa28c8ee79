/*
 * Drives the data-aware widgets with real keys, clicks and focus changes against the main database
 * that TestDataFolder provides. Each test binds controls to the customers query through a
 * DataSource, then opens, moves, edits, posts or cancels the query. It checks three things: what
 * the controls show, what the query's buffer holds and, read back on a second connection, what was
 * stored. Queries are given SQL in SetUp but never opened there, so each test decides when bound
 * controls first see a row. EntryFormTest lays a date and a time control out in a form window, so
 * labels, focus and the recorded messages can be checked together.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDataFolder.h"
#include "widgets/DataControls.h"

namespace zl::widgets {
namespace {

// The delivered main database with three customers, two regions and two documents, and a
// dataset over the customers.
class DataControlsTest : public testing::Test {
  protected:
    // Only the connection is opened here; the customers query gets its SQL but stays closed, so
    // bound controls show nothing until a test calls Open.
    void SetUp() override {
        conn.SetConnectionString("Data Source=" + folder.MainDb());
        conn.Open();
        // Customer 101 points at region 202 and 102 at region 0, which no region has, and 103 has
        // dimension 5; the lookup and radio tests rely on these to hit both a matching and a
        // non-matching entry.
        conn.Execute(
            "insert into entity (entity_id, dimension_id, entity_name, entity_title, entity_code, "
            "region_id, allow_delete) values "
            "(101, 1, 'Smith', 'Mr', 'T', 202, 0), (102, 1, 'Jones', 'Dr', 'F', 0, 1), "
            "(103, 5, 'Brown', 'Ms', 'B', 201, 0), (201, 16, 'North', '', '', 0, 1), "
            "(202, 16, 'South', '', '', 0, 1)");
        q.SetSQL("select * from entity where entity_id between 101 and 103 order by entity_id");
    }

    // One column of a stored row, read on a connection of its own.
    std::string Stored(int id, const std::string& column, const std::string& table = "entity") {
        // A connection of its own reads the row as stored, so the result tells a posted value from
        // one still waiting in the query's edit buffer.
        db::Connection other;
        other.SetConnectionString("Data Source=" + folder.MainDb());
        other.Open();
        db::Query read(&other);
        // The id column is named after the table, as in entity_id or zlm_doc_id; only the first
        // field of the first row is returned.
        read.SetSQL("select " + column + " from " + table + " where " + table +
                    "_id=" + std::to_string(id));
        read.Open();
        return read.Fields(0).AsString();
    }

    // Binds a control to a column of the customers, or of another source.
    template <class Control>
    void Bind(Control& control, const char* field, DataSource& from) {
        // The source is set before the field name, so its Refresh finds no field; the Refresh from
        // SetDataField shows the value once the query is open.
        control.SetDataSource(&from);
        control.SetDataField(field);
    }
    template <class Control>
    void Bind(Control& control, const char* field) {
        Bind(control, field, customers);
    }

    // The columns assigned from now on.
    std::vector<std::string>& WatchAssignments() {
        // Only FieldChanged events are counted, so the list holds the columns whose values were
        // assigned, in order, and no scrolls or state changes.
        q.OnDataChange([this](db::DataEvent event, const db::Field* field) {
            if (event == db::DataEvent::FieldChanged)
                assigned.push_back(field->FieldName());
        });
        // Returned by reference, so the caller sees the columns that later calls such as Post add.
        return assigned;
    }

    // Two documents being edited, the first dated 2024-03-05, the second without a date.
    void OpenDocuments() {
        // Document 302 has a null date, which the date control shows as its minimum date.
        conn.Execute(
            "insert into zlm_doc (zlm_doc_id, dimension_id, zlm_doc_date) values "
            "(301, 6, '2024-03-05 00:00:00'), (302, 6, null)");
        docs.SetSQL("select * from zlm_doc where zlm_doc_id > 300 order by zlm_doc_id");
        docs.Open();
        // The query is left in edit mode before any control is bound to it.
        docs.Edit();
    }

    // Declared first, so it is built before the connection that opens its database and destroyed
    // after it.
    test::TestDataFolder folder;
    db::Connection conn;
    db::Query q{&conn};
    db::Query docs{&conn};
    // Declared last, so it is destroyed first and its link to q goes before q does.
    DataSource customers{&q};
    std::vector<std::string> assigned;
};

TEST_F(DataControlsTest, ControlsShowTheCurrentRow) {
    DBEdit name;
    Bind(name, "entity_name");
    DBText title;
    // The field name is given in capitals and must still find entity_title.
    Bind(title, "ENTITY_TITLE");
    // Before Open the query is not active, so the source finds no field and the edit stays empty.
    EXPECT_EQ(name.text(), "");

    q.Open();
    EXPECT_EQ(name.text(), "Smith");
    EXPECT_EQ(title.text(), "Mr");
    q.Next();
    EXPECT_EQ(name.text(), "Jones");
    EXPECT_EQ(title.text(), "Dr");
    q.Last();
    EXPECT_EQ(name.text(), "Brown");
    // A closed query has no active field, so each control falls back to an empty text.
    q.Close();
    EXPECT_EQ(name.text(), "");
    EXPECT_EQ(title.text(), "");
}

TEST_F(DataControlsTest, TypingThenPostWritesOnlyTheTypedColumn) {
    DBEdit name;
    Bind(name, "entity_name");
    DBEdit title;
    Bind(title, "entity_title");
    q.Open();
    q.Next();
    // Another user changes the title meanwhile: only changed columns are written back.
    conn.Execute("update entity set entity_title='Prof' where entity_id=102");

    // Selecting all makes the typed text replace the whole value instead of adding to it.
    name.selectAll();
    QTest::keyClicks(&name, "Jonas");
    // The first edited key starts the edit through BeginEdit.
    EXPECT_EQ(q.State(), db::DataSetState::dsEdit);
    // Typed again as it was: no change to write.
    title.selectAll();
    QTest::keyClicks(&title, "Dr");
    // Watching starts only now, so the list holds just the assignments Post makes.
    auto& columns = WatchAssignments();
    // Post asks each control to update the record; the title was marked modified, but its text
    // equals the field, so only the name is assigned.
    q.Post();

    EXPECT_EQ(columns, std::vector<std::string>{"entity_name"});
    EXPECT_EQ(Stored(102, "entity_name"), "Jonas");
    // The other connection's title survives because the title column was never assigned.
    EXPECT_EQ(Stored(102, "entity_title"), "Prof");
    EXPECT_EQ(name.text(), "Jonas");
}

TEST_F(DataControlsTest, UntouchedControlsChangeNothing) {
    DBEdit name;
    Bind(name, "entity_name");
    DBMemo title;
    Bind(title, "entity_title");
    q.Open();
    conn.Execute("update entity set entity_name='Smythe' where entity_id=101");
    auto& columns = WatchAssignments();
    // Edit and Post with no typing: no control is marked modified, so nothing is assigned and the
    // other connection's name stays.
    q.Edit();
    q.Post();
    EXPECT_TRUE(columns.empty());
    EXPECT_EQ(Stored(101, "entity_name"), "Smythe");

    // A value set by code shows at once and is not overwritten by the control.
    q.Edit();
    // The FieldChanged event refreshes the memo, which clears its modified mark, so Post does not
    // write its earlier text back over the code's value.
    q.FieldByName("entity_title").SetAsString("Sir");
    EXPECT_EQ(title.toPlainText(), "Sir");
    q.Post();
    EXPECT_EQ(Stored(101, "entity_title"), "Sir");
}

TEST_F(DataControlsTest, LeavingAnEditedRowWritesThePendingEdit) {
    DBMemo title;
    Bind(title, "entity_title");
    q.Open();
    title.selectAll();
    QTest::keyClicks(&title, "Dame");
    // Moving on while editing makes the query post the row, which stores the typed title first;
    // the memo then shows row 102.
    q.Next();
    EXPECT_EQ(Stored(101, "entity_title"), "Dame");
    EXPECT_EQ(title.toPlainText(), "Dr");
}

TEST_F(DataControlsTest, CancelShowsTheStoredValueAgain) {
    DBEdit name;
    Bind(name, "entity_name");
    q.Open();
    // Typing starts an edit; Cancel shows the stored name again and clears the mark, so the next
    // Edit and Post write nothing.
    QTest::keyClicks(&name, "xyz");
    q.Cancel();
    EXPECT_EQ(name.text(), "Smith");
    q.Edit();
    q.Post();
    EXPECT_EQ(Stored(101, "entity_name"), "Smith");
}

TEST_F(DataControlsTest, MaxLengthFollowsTheFieldWidth) {
    DBEdit title;
    Bind(title, "entity_title");
    DBEdit month;
    Bind(month, "entity_birthmonth");
    q.Open();
    // entity_title is a text field ten wide; entity_birthmonth is not text and gets 32767, the
    // line edit's no-limit value.
    EXPECT_EQ(title.maxLength(), 10);
    EXPECT_EQ(month.maxLength(), 32767);
    title.selectAll();
    QTest::keyClicks(&title, "Professor Emeritus");
    // Only the first ten of the eighteen typed characters are kept, the tenth being the space.
    EXPECT_EQ(title.text(), "Professor ");
    // Typed into a combo, the same width holds.
    DBComboBox titles;
    titles.SetItems({"Mr", "Ms"});
    Bind(titles, "entity_title");
    // An editable combo applies the same width to its line edit.
    EXPECT_EQ(titles.lineEdit()->maxLength(), 10);
}

TEST_F(DataControlsTest, TypingIntoAnEmptyDatasetInsertsAndKeepsTheText) {
    db::Query types(&conn);
    types.SetSQL("select * from customer_type");
    types.Open();
    DataSource source(&types);
    DBEdit descr;
    Bind(descr, "customer_type_descr", source);
    // The query is open but empty; the first key makes BeginEdit insert a row, and the control
    // being typed in is skipped by the refresh that follows, so the first letter is not lost.
    QTest::keyClicks(&descr, "Retail");
    EXPECT_EQ(types.State(), db::DataSetState::dsInsert);
    EXPECT_EQ(descr.text(), "Retail");
    types.Post();
    db::Query read(&conn);
    read.SetSQL("select customer_type_descr from customer_type");
    read.Open();
    // Exactly one row shows the insert happened once, not once for each key.
    ASSERT_EQ(read.RecordCount(), 1);
    EXPECT_EQ(read.Fields(0).AsString(), "Retail");
}

TEST_F(DataControlsTest, ControlsOfAViewAreReadOnly) {
    db::Query regions(&conn);
    regions.SetSQL("select * from brwRegion");
    regions.Open();
    DataSource source(&regions);
    DBEdit name;
    // The view's column name contains a space; the control turns read-only because the field
    // cannot be modified.
    Bind(name, "Region name", source);
    EXPECT_EQ(name.text(), "North");
    EXPECT_TRUE(name.isReadOnly());
}

TEST_F(DataControlsTest, LookupShowsAndWritesKeys) {
    db::Query regions(&conn);
    regions.SetSQL("select * from brwRegion order by entity_id");
    regions.Open();
    DBLookupComboBox region;
    // Keys come from entity_id and the names shown from 'Region name', one item for each row of
    // the list query.
    region.SetListSource(&regions, "entity_id", "Region name");
    Bind(region, "region_id");
    q.Open();
    ASSERT_EQ(region.count(), 2);
    EXPECT_EQ(region.itemText(0), "North");
    // Customer 101 holds 202, found among the items' key data.
    EXPECT_EQ(region.currentText(), "South");
    q.Next();  // region 0 is no entry
    // findData finds no item with key 0, so the index is -1.
    EXPECT_EQ(region.currentIndex(), -1);
    q.Prior();

    // Up selects North; the activation starts an edit and writes key 201 at once, without waiting
    // for Post.
    QTest::keyClick(&region, Qt::Key_Up);
    EXPECT_EQ(q.State(), db::DataSetState::dsEdit);
    EXPECT_EQ(q.FieldByName("region_id").AsInteger(), 201);
    q.Post();
    EXPECT_EQ(Stored(101, "region_id"), "201");
    EXPECT_EQ(region.currentText(), "North");

    // The list follows its dataset.
    conn.Execute(
        "insert into entity (entity_id, dimension_id, entity_name) values (203, 16, 'East')");
    // Requery reloads the list from its dataset; the current key, 201, stays selected.
    regions.Requery();
    EXPECT_EQ(region.count(), 3);
    EXPECT_EQ(region.currentText(), "North");
}

TEST_F(DataControlsTest, CheckBoxWritesItsValues) {
    DBCheckBox allowDelete;
    Bind(allowDelete, "allow_delete");
    DBCheckBox code;
    // Custom values replace the defaults; allow_delete keeps the defaults, which for an integer
    // field are 1 and 0.
    code.SetValueChecked("T");
    code.SetValueUnchecked("F");
    Bind(code, "entity_code");
    q.Open();
    // Customer 101 has allow_delete 0, and its entity_code 'T' matches the checked value.
    EXPECT_FALSE(allowDelete.isChecked());
    EXPECT_TRUE(code.isChecked());

    // A click writes to the field at once, not at Post.
    allowDelete.click();
    EXPECT_EQ(q.FieldByName("allow_delete").AsString(), "1");
    code.click();
    EXPECT_EQ(q.FieldByName("entity_code").AsString(), "F");
    q.Post();
    EXPECT_EQ(Stored(101, "allow_delete"), "1");
    EXPECT_EQ(Stored(101, "entity_code"), "F");

    q.Next();
    EXPECT_TRUE(allowDelete.isChecked());
    EXPECT_FALSE(code.isChecked());
    allowDelete.click();
    q.Post();
    // Row 102 had 1, so the click unchecks the box and writes 0.
    EXPECT_EQ(Stored(102, "allow_delete"), "0");
}

TEST_F(DataControlsTest, RadioGroupWritesTheChosenValue) {
    DBRadioGroup kind;
    // Captions are shown and values are stored: Customer is 1 and Region is 16.
    kind.SetItems({"Customer", "Region"}, {"1", "16"});
    Bind(kind, "dimension_id");
    q.Open();
    // Customer 101 has dimension 1, the first value.
    EXPECT_EQ(kind.ItemIndex(), 0);
    kind.Button(1)->click();
    EXPECT_EQ(q.FieldByName("dimension_id").AsInteger(), 16);
    q.Post();
    EXPECT_EQ(Stored(101, "dimension_id"), "16");
    q.Last();  // dimension 5 is no entry
    // Customer 103's dimension 5 is no value of the group, so no button is checked.
    EXPECT_EQ(kind.ItemIndex(), -1);
}

TEST_F(DataControlsTest, AValueOutsideTheFieldsRangeIsRefusedByEveryControl) {
    // The messages shown are read back from it.
    ui::ScriptedPrompter prompter;
    // The tax rate takes 0 to 1000 and the dimension 1 to 10, so the radio value 16 lies outside.
    q.SetFieldRange("entity_taxrate", 0, 1000);
    q.SetFieldRange("dimension_id", 1, 10);
    // Both controls sit in one window so the message's owner can be checked against it.
    QWidget window;
    auto* rate = new DBEdit(&window);  // writes when the record is posted
    Bind(*rate, "entity_taxrate");
    auto* kind = new DBRadioGroup(&window);  // writes at the click
    kind->SetItems({"Customer", "Region"}, {"1", "16"});
    Bind(*kind, "dimension_id");
    q.Open();
    window.show();

    rate->selectAll();
    QTest::keyClicks(rate, "2000");
    // Post runs UpdateRecord on each control; the edit's write throws, the control shows the
    // stored value and the message, and the source turns the refusal into a RangeError.
    EXPECT_THROW(q.Post(), db::RangeError);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Please enter a value between 0 and 1000.");
    EXPECT_EQ(prompter.Messages()[0].title, "Invalid value");
    // The owner is the window that holds the control, not the control itself.
    EXPECT_EQ(prompter.Messages()[0].owner, static_cast<void*>(&window));
    EXPECT_TRUE(rate->text().isEmpty());             // the stored value (none) shown again
    EXPECT_EQ(q.State(), db::DataSetState::dsEdit);  // nothing posted, nothing lost

    // The click writes at once and is refused at once; the group shows the stored value 1 again.
    kind->Button(1)->click();
    EXPECT_EQ(prompter.Count(), 2u);
    EXPECT_EQ(prompter.Messages()[1].text, "Please enter a value between 1 and 10.");
    EXPECT_EQ(kind->ItemIndex(), 0);
    EXPECT_EQ(q.FieldByName("dimension_id").AsInteger(), 1);

    rate->selectAll();
    QTest::keyClicks(rate, "1000");
    q.Post();
    EXPECT_EQ(Stored(101, "entity_taxrate"), "1000");
    EXPECT_EQ(Stored(101, "dimension_id"), "1");
}

TEST_F(DataControlsTest, ComboBoxWritesItsText) {
    DBComboBox code;
    code.SetItems({"B", "F", "T"});
    Bind(code, "entity_code");
    q.Open();
    // Customer 101's code T is shown as the edit text.
    EXPECT_EQ(code.currentText(), "T");
    code.lineEdit()->selectAll();
    // Typed text need not be an item; it is written as typed.
    QTest::keyClicks(code.lineEdit(), "Typed");
    q.Post();
    EXPECT_EQ(Stored(101, "entity_code"), "Typed");

    // A combo that is not editable selects the item whose text matches the value.
    code.SetEditable(false);
    // A stored value that is no entry shows nothing and stays as it is.
    conn.Execute("update entity set entity_code='Q' where entity_id=102");
    q.Requery();
    q.Next();
    // findText finds no item Q, so nothing is selected.
    EXPECT_EQ(code.currentIndex(), -1);
    q.Edit();
    // Nothing was chosen, so Post leaves Q in the column.
    q.Post();
    EXPECT_EQ(Stored(102, "entity_code"), "Q");
    q.Edit();
    q.FieldByName("entity_code").SetAsString("F");
    q.Post();
    EXPECT_EQ(code.currentText(), "F");
    // Down from F selects T; the activation starts an edit, and the next Post stores T.
    QTest::keyClick(&code, Qt::Key_Down);
    q.Post();
    EXPECT_EQ(Stored(102, "entity_code"), "T");
}

TEST_F(DataControlsTest, DateEditWritesEveryChange) {
    OpenDocuments();
    DBDateEdit date;
    DateFieldControl& frame = date;
    frame.BindField(docs, "zlm_doc_date");
    EXPECT_EQ(date.date(), QDate(2024, 3, 5));

    // A date set by code is written at once, like one chosen by the user, through the dateChanged
    // handler.
    date.setDate(QDate(2024, 3, 9));
    EXPECT_EQ(docs.FieldByName("zlm_doc_date").AsString(), "2024/03/09");
    docs.Next();
    // The null date of document 302 shows as day zero of the date count, the edit's minimum date.
    EXPECT_EQ(date.date(), QDate(1899, 12, 30));
    docs.First();
    EXPECT_EQ(date.date(), QDate(2024, 3, 9));
}

TEST_F(DataControlsTest, ADateFieldKeepsItsDateOnAClickAndTakesATypedDateAsTyped) {
    OpenDocuments();
    DBDateEdit date;
    date.BindField(docs, "zlm_doc_date");
    date.resize(160, 26);
    date.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&date));
    const auto stored = [this] { return docs.FieldByName("zlm_doc_date").AsString(); };

    // A click in the text, on the year and elsewhere, only places the cursor.
    for (int x : {8, 40, 70}) {
        // Clicks in the text only place the cursor, whatever section they hit.
        QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(x, date.height() / 2));
        EXPECT_EQ(date.date(), QDate(2024, 3, 5)) << x;
    }
    // Each case types a whole date, possibly after selecting all or clicking; the first character
    // replaces the text, and a complete two-digit entry is taken at its last digit.
    const struct {
        const char* how;
        std::function<void()> before;
        const char* typed;
        QDate expected;
    } cases[] = {
        {"into the filled field", [] {}, "2026/11/01", QDate(2026, 11, 1)},
        {"after Ctrl+A", [&date] { QTest::keyClick(&date, Qt::Key_A, Qt::ControlModifier); },
         "2023/11/01", QDate(2023, 11, 1)},
        {"after a click",
         [&date] {
             QTest::mouseClick(&date, Qt::LeftButton, {}, {50, 13});
         },
         "2025/02/28", QDate(2025, 2, 28)},
        {"a short day and month, taken on Enter", [] {}, "2025/1/5\r", QDate(2025, 1, 5)},
    };
    // The last case has a one-digit month and day, which the strict read never takes, so the entry
    // waits for Enter to read it the lenient way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.before();
        QTest::keyClicks(&date, c.typed);
        EXPECT_EQ(date.date(), c.expected);
        // Each taken date also reaches the record, as the field's slash-separated string.
        EXPECT_EQ(stored(), c.expected.toString("yyyy/MM/dd").toStdString());
    }
    // Something that is no date is refused when the user leaves it.
    ui::ScriptedPrompter prompter;
    // Month 13 is no date, so Tab refuses it, the earlier date shows again and one message is
    // counted.
    QTest::keyClicks(&date, "2025/13");
    QTest::keyClick(&date, Qt::Key_Tab);
    EXPECT_EQ(date.date(), QDate(2025, 1, 5));
    EXPECT_EQ(date.text(), "2025/01/05");
    EXPECT_EQ(prompter.Count(), 1u);

    // An empty field takes a typed date too.
    docs.Next();
    docs.Edit();
    date.setFocus();
    // Setting the focus does not start typing; the empty date shows as the minimum date.
    EXPECT_EQ(date.date(), QDate(1899, 12, 30));
    QTest::keyClicks(&date, "2026/11/01");
    // The first typed digit clears the shown text, so the typed date replaces the minimum date
    // entirely.
    EXPECT_EQ(stored(), "2026/11/01");
}

// A date and a time field on a form, as the dialogs lay them out, over the first document,
// dated 2024-03-05 at 10:15; and a field to move on to.
class EntryFormTest : public DataControlsTest {
  protected:
    // The base setup runs first, so the customer rows and the docs query exist; 10:15 is set in
    // the edit buffer only, not stored.
    void SetUp() override {
        DataControlsTest::SetUp();
        OpenDocuments();
        docs.FieldByName("zlm_doc_time").SetAsString("10:15");
        // The window takes the layout, and the widgets added to it, so date and time are deleted
        // with the window.
        auto* form = new QFormLayout(&window);
        date = new DBDateEdit;
        // The label's & marks a shortcut; FieldLabel strips it and the colon, giving the name that
        // the messages quote.
        form->addRow("Date &due: ", date);
        time = new DBEdit;
        form->addRow("Time due: ", time);
        // A plain field, so Tab has somewhere to go after the time.
        form->addRow("Next: ", new QLineEdit);
        date->BindField(docs, "zlm_doc_date");
        time->SetDataSource(&source);
        time->SetDataField("zlm_doc_time");
        // The time is checked when editing finishes, not only at Post.
        time->SetTimeEntry();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Reads the query's edit buffer, not the stored row.
    std::string InRecord(const char* column) { return docs.FieldByName(column).AsString(); }
    // The one message shown since `before` messages.
    std::string Told(std::size_t before) const {
        // Gives the text only when exactly one message arrived, else the count, so a missing or
        // doubled message fails the comparison visibly.
        const auto messages = prompter.Messages();
        return messages.size() == before + 1
                   ? messages.back().text
                   : "(" + std::to_string(messages.size() - before) + " messages)";
    }

    ui::ScriptedPrompter prompter;
    QWidget window;
    // Destroyed before the window; its destructor clears the time control's link, so that
    // control's later destruction has no source to detach from.
    DataSource source{&docs};
    DBDateEdit* date = nullptr;
    DBEdit* time = nullptr;
};

TEST_F(EntryFormTest, ADateThatIsNoRealDateInTheFormatIsRefusedNamingTheField) {
    const std::string refused = "'Date due' is not a valid date. Please enter it as yyyy/MM/dd.";
    // Each entry fails the strict format: day 31 of month 2, the wrong order, letters, dashes, or
    // a part too many.
    const struct {
        const char* typed;
        Qt::Key leave;
    } cases[] = {
        {"2026/02/31", Qt::Key_Return}, {"2026/02/31", Qt::Key_Tab}, {"31/02/2026", Qt::Key_Tab},
        {"letters", Qt::Key_Return},    {"2026-03-07", Qt::Key_Tab}, {"2026/3/7/1", Qt::Key_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.leave == Qt::Key_Tab ? " Tab" : " Enter"));
        const std::size_t before = prompter.Count();
        // Each case begins afresh; the first typed key clears what the previous case left shown.
        date->setFocus();
        QTest::keyClicks(date, c.typed);
        QTest::keyClick(date, c.leave);
        EXPECT_EQ(Told(before), refused);
        EXPECT_EQ(date->date(), QDate(2024, 3, 5));
        EXPECT_EQ(date->text(), "2024/03/05");
        EXPECT_EQ(InRecord("zlm_doc_date"), "2024/03/05");
        // The refusal gives the focus back, so the user can correct the entry.
        EXPECT_TRUE(date->hasFocus());
    }
    // An entry still being typed when the record is saved is refused by the save.
    const std::size_t before = prompter.Count();
    // Day 30 of month 2 fits the pattern but is no real date, so it stays an entry being typed.
    QTest::keyClicks(date, "2026/02/30");
    // The save asks the controls to update the record; the pending entry is refused there and the
    // source throws.
    EXPECT_THROW(docs.Post(), db::RangeError);
    EXPECT_EQ(Told(before), refused);
    // The refused entry was dropped, so the second Post succeeds and keeps the old date.
    docs.Post();
    EXPECT_EQ(Stored(301, "zlm_doc_date", "zlm_doc"), "2024/03/05");
}

TEST_F(EntryFormTest, EditingTheDayAloneKeepsTheYearAndMonth) {
    // A click after the day, two Backspaces and the new day.
    const QRect text = date->findChild<QLineEdit*>()->geometry();
    // The point lies a little past the end of the shown text, so the cursor lands after the day.
    const int end = text.left() + date->fontMetrics().horizontalAdvance("2024/03/05") + 4;
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(end, date->height() / 2));
    // An erasing key keeps the text, unlike a first character, so only the day is removed.
    QTest::keyClick(date, Qt::Key_Backspace);
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->text(), "2024/03/");
    // The two digits complete a strict entry, which is taken without leaving the field.
    QTest::keyClicks(date, "07");
    EXPECT_EQ(date->text(), "2024/03/07");
    EXPECT_EQ(InRecord("zlm_doc_date"), "2024/03/07");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->date(), QDate(2024, 3, 7));
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(EntryFormTest, TabLeavesADateForTheNextFieldWhereTheTimeIsTyped) {
    // The second round types nothing, so Tab must leave the date as the first round set it.
    for (const char* typed : {"2026/12/14", ""}) {
        SCOPED_TRACE(typed);
        date->setFocus();
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Tab);
        // Tab with a valid or untouched date moves on to the time field.
        ASSERT_TRUE(time->hasFocus());
        QTest::keyClicks(time, "09:30");
        QTest::keyClick(time, Qt::Key_Tab);
        EXPECT_EQ(InRecord("zlm_doc_date"), "2026/12/14");
        EXPECT_EQ(InRecord("zlm_doc_time"), "09:30");
    }
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(EntryFormTest, ATimeFieldTakesHoursMinutesAndSecondsOfTheDay) {
    const std::string refused =
        "'Time due' is not a valid time. Please enter it as hh:mm or hh:mm:ss.";
    // Hours need two digits from 00 to 23, and minutes and seconds 00 to 59; an empty entry is
    // taken and clears the time.
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {
        {"25:99", false},   {"24:00", false},    {"12:60", false},   {"9:30", false},
        {"ab:cd", false},   {"12:30:60", false}, {"12:30:5", false}, {"12:30:", false},
        {"12:30:15", true}, {"23:59", true},     {"00:00", true},    {"23:59:59", true},
        {"", true},
    };
    // The value expected in both the record and the control, changed only by a taken entry.
    std::string held = "10:15";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::size_t before = prompter.Count();
        time->setFocus();
        time->selectAll();
        // Backspace on the selection empties the edit as a user would, marking it modified even
        // when the case types nothing.
        QTest::keyClick(time, Qt::Key_Backspace);
        QTest::keyClicks(time, c.typed);
        QTest::keyClick(time, Qt::Key_Tab);
        if (c.taken) {
            held = c.typed;
            EXPECT_EQ(prompter.Count(), before);
        } else {
            EXPECT_EQ(Told(before), refused);
            // A refused time keeps the focus in the edit.
            EXPECT_TRUE(time->hasFocus());
        }
        EXPECT_EQ(InRecord("zlm_doc_time"), held);
        // After a refusal the control shows the record's value again.
        EXPECT_EQ(time->text().toStdString(), held);
    }
    // Saved without leaving the field, the entry is refused all the same.
    const std::size_t before = prompter.Count();
    time->selectAll();
    // Typed without Tab; Post's update refuses it just as leaving the edit does.
    QTest::keyClicks(time, "25:99");
    EXPECT_THROW(docs.Post(), db::RangeError);
    EXPECT_EQ(Told(before), refused);
}

TEST_F(DataControlsTest, AValueWithLineBreaksShowsOnOneLineWhereOneLineIsShown) {
    const std::string name = "Smallwood\r\nDavid\nJunior\rthe Third";
    // The name holds a CRLF, an LF and a CR, each of which becomes a single space where only one
    // line is shown.
    conn.Execute("update entity set entity_name='" + name + "' where entity_id=101");
    DBText shown;
    Bind(shown, "entity_name");
    DBText wrapped;
    wrapped.setWordWrap(true);
    Bind(wrapped, "entity_name");
    DBLookupComboBox list;
    // The customers query itself serves as the lookup list.
    list.SetListSource(&q, "entity_id", "entity_name");
    q.Open();
    EXPECT_EQ(shown.text(), "Smallwood David Junior the Third");
    EXPECT_EQ(list.itemText(0), "Smallwood David Junior the Third");
    EXPECT_EQ(wrapped.text().toStdString(), name);  // a text that wraps keeps its lines
    // Only the display changes; the stored value keeps its breaks.
    EXPECT_EQ(Stored(101, "entity_name"), name);
}

TEST_F(DataControlsTest, ANumberShowsOneFormAndIsEditedInAnother) {
    conn.Execute("update entity set entity_discount=2.5 where entity_id=101");
    q.Open();
    q.Edit();
    DBEdit discount;
    Bind(discount, "entity_discount");
    // Two decimals are shown and three while editing; only float and currency fields use these
    // forms.
    discount.SetFloatFormat("0.00", "0.000");
    EXPECT_EQ(discount.text(), "2.50");
    // The focus event is sent directly, so the test needs no shown window.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&discount, &in);
    EXPECT_EQ(discount.text(), "2.500");
    discount.selectAll();
    QTest::keyClicks(&discount, "7.5");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Focus out writes 7.5 through UpdateRecord and then refreshes into the shown form.
    QApplication::sendEvent(&discount, &out);
    // What was typed is in the record before the shorter form shows it.
    EXPECT_EQ(q.FieldByName("entity_discount").AsFloat(), 7.5);
    EXPECT_EQ(discount.text(), "7.50");
}

TEST_F(DataControlsTest, ASourceGoneLeavesItsControlsAlone) {
    DBEdit name;
    {
        DataSource source(&q);
        Bind(name, "entity_name", source);
        q.Open();
    }
    EXPECT_EQ(name.GetDataSource(), nullptr);
    q.Next();
    // With no link, the control keeps showing what it last showed.
    EXPECT_EQ(name.text(), "Smith");
    {
        DataSource source(&q);
        auto edit = std::make_unique<DBEdit>();
        Bind(*edit, "entity_name", source);
        // The control's destructor detaches it from the source, so Post finds no control left to
        // write.
        edit.reset();
        auto& columns = WatchAssignments();
        q.Next();
        q.Edit();
        q.Post();
        EXPECT_TRUE(columns.empty());
    }
}

TEST_F(DataControlsTest, ControlsMayOutliveTheirDatasets) {
    auto types = std::make_unique<db::Query>(&conn);
    types->SetSQL("select * from customer_type");
    auto regions = std::make_unique<db::Query>(&conn);
    regions->SetSQL("select * from brwRegion");
    DataSource source(types.get());
    DBEdit descr;
    Bind(descr, "customer_type_descr", source);
    DBLookupComboBox region;
    region.SetListSource(regions.get(), "entity_id", "Region name");
    types->Open();
    regions->Open();
    // Both queries are deleted while the source and the lookup still refer to them.
    types.reset();
    regions.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(descr.Field(), nullptr);
    // A new dataset can still be given to the source afterwards.
    source.SetDataSet(&q);
    q.Open();
    // customer_type_descr is no column of entity, so nothing shows.
    EXPECT_EQ(descr.text(), "");
    region.ReloadList();
    // ReloadList finds no list, so the combo is emptied.
    EXPECT_EQ(region.count(), 0);
}

}  // namespace
}  // namespace zl::widgets
