/*
 * Drives the document-template and campaign dialogs through their real modal windows and checks
 * the rows they store with SQL. Each dialog is scripted by a WhenModal handler that is registered
 * before the call that opens the dialog. ChooseFile nests a template-dialog handler inside the
 * file-dialog handler, so both are armed before the file dialog is accepted. The fixture's opener
 * and prompter record desktop opens and message boxes, and the tests assert on those records. The
 * last test places an inquiry list in a main window's MDI area and checks that generating a
 * campaign refreshes it.
 */
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/Globals.h"
#include "frames/TBrowseFrame.h"
#include "screens/TfrmCampaign.h"
#include "screens/TfrmDocTemplate.h"
#include "screens/TfrmInquiry.h"
#include "tests/support/TestDialogs.h"

namespace zl {
namespace {

using test::WhenModal;

// Chooses `path` in the next file dialog, then runs `then` on the template dialog.
void ChooseFile(const std::string& path, std::function<void(TfrmDocTemplate&)> then) {
    WhenModal<QFileDialog>([path, then](QFileDialog& files) {
        // The edit is found by its object name; ASSERT_NE returns only from this lambda, so a
        // missing edit fails the test and leaves the dialog open.
        auto* name = files.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(path));
        // The template dialog appears only once the file dialog is accepted, so its handler must
        // be armed here, before accept; an empty `then` arms nothing.
        if (then)
            WhenModal<TfrmDocTemplate>(then);
        // Calls the dialog's accept slot by name through the meta-object system, as if the user
        // had confirmed the typed path.
        QMetaObject::invokeMethod(&files, "accept");
    });
}

class TemplateCampaignTest : public test::FrameFixture {
  protected:
    std::string NewFile(const std::string& path) {
        // A minimal RTF body is enough for the chosen path to name an existing file.
        std::ofstream(path) << "{\\rtf1 letter}";
        return path;
    }
    void RunTemplate(int mode, int record) {
        // Dimension 26 is the one paired with the template dialog in this file, also read back
        // through Dimensions->Find(26); the null script means callers drive the dialog with
        // WhenModal handlers instead.
        RunDialog<TfrmDocTemplate>(26, mode, record, nullptr);
    }
    std::string Template(int id, const char* column) {
        // Callers pass a '|'-joined column expression, so a single string comparison checks
        // several columns of one row.
        return Main(std::string("select ") + column +
                    " from doc_template where doc_template_id=" + std::to_string(id));
    }
};

// A file in the data folder is stored relative to it, for every workstation to find its own copy;
// a file elsewhere keeps its full path.
TEST_F(TemplateCampaignTest, ANewTemplateTakesTheChosenFileAndItsFileCanBeReplaced) {
    // This file lies inside the data folder; the second one lies outside it, so the two storage
    // rules are both exercised.
    const std::string first = NewFile(folder.DataFolder() + "doc/welcome.rtf");
    const std::string second = NewFile(folder.Home() + "/reminder.rtf");
    ChooseFile(first, [](TfrmDocTemplate& d) {
        EXPECT_EQ(d.windowTitle(), "Document template");
        // The name field starts out as the chosen file's base name, "welcome.rtf".
        EXPECT_EQ(d.DBEdit1->text(), "welcome.rtf");
        d.DBMemo1->setPlainText("Sent to new customers");
        d.btnOk->click();
    });
    RunTemplate(DimensionTable::Add, 0);
    // After the Add dialog closes, the dimension holds the new row's id, which the queries below
    // use.
    const int id = Dimensions->Find(26)->GetRecordId();
    EXPECT_EQ(Template(id,
                       "doc_template_name || '|' || doc_template_file || '|' || "
                       "doc_template_descr"),
              "welcome.rtf|doc/welcome.rtf|Sent to new customers");

    WhenModal<TfrmDocTemplate>([&](TfrmDocTemplate& d) {
        // The dialog's set-up finishes after it is shown, so the test waits for qEdit to become
        // active before reading fields.
        ASSERT_TRUE(QTest::qWaitFor([&d] { return d.qEdit.Active(); }));  // the set-up has run
        EXPECT_EQ(d.DBText1->text().toStdString(), "doc/welcome.rtf");
        d.btnEdit->click();  // opened by the desktop, never run
        // Armed before btnRTF is clicked: the file dialog picks the second file, and the template
        // dialog that follows is confirmed with OK.
        ChooseFile(second, [](TfrmDocTemplate& d2) { d2.btnOk->click(); });
        d.btnRTF->click();
    });
    RunTemplate(DimensionTable::EditRecord, id);
    EXPECT_EQ(Template(id, "doc_template_name || '|' || doc_template_file"),
              "reminder.rtf|" + second);
    // Exactly one open was sent to the opener, for the full path of the first file, even though it
    // is stored relatively.
    ASSERT_EQ(opener.Targets().size(), 1u);
    EXPECT_EQ(opener.Targets()[0], first);
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(TemplateCampaignTest, DismissingTheFirstPickStoresNothingAndAMissingFileIsNotOpened) {
    // Counted beforehand, so the cancelled Add can be shown to leave the table unchanged.
    const std::string count = Main("select count(*) from doc_template");
    UseDocRepository();
    QString opened;
    WhenModal<QFileDialog>([&opened](QFileDialog& files) {
        opened = files.directory().absolutePath();
        // Rejecting the first file pick ends the Add without storing a row.
        files.reject();
    });
    RunTemplate(DimensionTable::Add, 0);
    EXPECT_EQ(Main("select count(*) from doc_template"), count);
    // Templates are looked for in the document repository, not the program's working folder.
    EXPECT_EQ(opened.toStdString() + "/", folder.DataFolder() + "doc/");

    // A template whose absolute path does not exist, used to test Edit on a missing file.
    Exec(
        "insert into doc_template (doc_template_id, doc_template_name, doc_template_file) values "
        "(9100, \"Gone\", \"/nowhere/gone.rtf\")");
    WhenModal<TfrmDocTemplate>([](TfrmDocTemplate& d) {
        ASSERT_TRUE(QTest::qWaitFor([&d] { return d.qEdit.Active(); }));
        d.btnEdit->click();
        d.btnOk->click();
    });
    RunTemplate(DimensionTable::EditRecord, 9100);
    // Edit on the missing file sends nothing to the opener and shows one message instead.
    EXPECT_TRUE(opener.Targets().empty());
    ExpectMessages({{"Please select an existing document first.", "Document not found"}});
}

TEST_F(TemplateCampaignTest, ANewCampaignStartsWithItsDefaultsAndAsksBeforeASecondGeneration) {
    // The default lookup shows "First", whose id is 9202 and not the lower 9201, and 9202 is the
    // template the stored campaign carries.
    Exec(
        "insert into doc_template (doc_template_id, doc_template_name, doc_template_descr) values "
        "(9201, \"Later\", \"zz\"), (9202, \"First\", \"\")");
    RunDialog<TfrmCampaign>(28, DimensionTable::Add, 0, [this](TfrmCampaign& d) {
        EXPECT_EQ(d.windowTitle(), "Campaign");
        EXPECT_EQ(d.DBComboBox1->currentText(), "Generate and send emails");
        EXPECT_EQ(d.DBEdit1->text(), "Unnamed campaign");
        EXPECT_EQ(d.DBEdit2->text(), "A");
        EXPECT_EQ(d.DBEdit3->text(), "ZZZ");
        EXPECT_EQ(d.DBLookupComboBox1->currentText(), "First");
        // The generated flag cannot be ticked by hand, and it starts unticked.
        EXPECT_FALSE(d.DBCheckBox1->isEnabled());
        EXPECT_FALSE(d.DBCheckBox1->isChecked());

        // The first generation asks nothing; it ticks the flag and shows one message.
        d.btnGenerate->click();
        EXPECT_TRUE(d.DBCheckBox1->isChecked());
        ExpectMessages({{"Campaign created", "Campaign"}});

        // The queued No answers the repeat question; count 2 is the earlier "created" message plus
        // that question.
        prompter.Push(ui::Button::No);
        d.btnGenerate->click();  // asked, and answered No: nothing more
        ASSERT_EQ(prompter.Count(), 2u);
        EXPECT_EQ(prompter.Messages()[1].text,
                  "This campaign has been generated already. Are you sure you want to do so "
                  "again?");
        EXPECT_EQ(prompter.Messages()[1].title, "Already generated");

        // Answered Yes, the run adds the question and a new "created" message, giving 4 messages
        // with "created" at index 3.
        prompter.Push(ui::Button::Yes);
        d.btnGenerate->click();
        ASSERT_EQ(prompter.Count(), 4u);
        EXPECT_EQ(prompter.Messages()[3].text, "Campaign created");
        d.btnOK->click();
    });
    // group_concat would join several rows, so the single value shows exactly one campaign row for
    // dimension 28, with flag 1, template 9202 and range A-ZZZ.
    EXPECT_EQ(Main("select group_concat(zlm_doc_id || '/' || zlm_doc_campaigngenerated || '/' || "
                   "doc_template_id || '/' || zlm_doc_campaignfrom || '-' || "
                   "zlm_doc_campaignto) from zlm_doc where dimension_id=28"),
              std::to_string(Dimensions->Find(28)->GetRecordId()) + "/1/9202/A-ZZZ");
}

TEST_F(TemplateCampaignTest, GeneratingRefreshesTheInquiryListInsideTheMainWindow) {
    // The inquiry window sits in an MDI area of a main window, the setting in which the refresh is
    // checked.
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* inquiries = new TfrmInquiry;
    area->addSubWindow(inquiries);
    inquiries->setCollection(Dimensions);
    ASSERT_TRUE(InquiryOpen);
    // FinishFill waits for the list's fill, so the count taken next is complete.
    inquiries->inquiryFrame->FinishFill();
    const int listed = inquiries->inquiryFrame->qBrowse.RecordCount();
    // An inquiry stored meanwhile, as the campaign run stores them.
    Exec(
        "insert into zlm_doc (zlm_doc_id, dimension_id, customer_id, bus_unit_id, zlm_doc_ref, "
        "allow_delete) values (9301, 18, 0, " +
        std::to_string(CurBusUnitId) + ", \"Campaign inquiry\", 0)");
    RunDialog<TfrmCampaign>(28, DimensionTable::Add, 0, [](TfrmCampaign& d) {
        d.btnGenerate->click();
        d.btnOK->click();
    });
    inquiries->inquiryFrame->FinishFill();  // the refresh reads on a worker
    // The directly inserted row appears only after the refresh that generation sets off, giving
    // one more record than before.
    EXPECT_EQ(inquiries->inquiryFrame->qBrowse.RecordCount(), listed + 1);
}

}  // namespace
}  // namespace zl
