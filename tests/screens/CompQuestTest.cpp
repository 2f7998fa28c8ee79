/*
 * Drives the completed-questionnaire window end to end against a seeded database. Each test stores
 * survey definitions or answers, then registers WhenModal-based steps that act on a dialog once it
 * is shown. It opens the window through Show or a browse list and checks the stored rows
 * afterwards as text. WhenPicking answers the questionnaire pick that an Add opens, and
 * WhenStarted holds back its step until the window reports it has started. Answers, Answer,
 * StoredScore and LastBox read the answer rows, the score and the last message box back as strings
 * for the assertions.
 */
#include "screens/TfrmCompQuest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/Globals.h"
#include "frames/TBrowseFrame.h"
#include "frames/TfrmLookup.h"
#include "platform/format/Format.h"
#include "tests/support/FakeReportServer.h"
#include "tests/support/TestDialogs.h"

namespace zl {
namespace {

using test::WhenModal;

// Acts on the window once its start-up has finished.
void WhenStarted(std::function<void(TfrmCompQuest&)> step, int triesLeft = 500) {
    // When the window has not started by the time the registered step runs, the helper registers
    // itself again with one try fewer. At zero tries the step is dropped without running, so its
    // assertions never execute and only the checks after the show notice.
    WhenModal<TfrmCompQuest>([step, triesLeft](TfrmCompQuest& window) {
        if (window.Started())
            step(window);
        else if (triesLeft > 0)
            WhenStarted(step, triesLeft - 1);
    });
}

// Picks the questionnaire with that key in the pick dialog.
void WhenPicking(int questionnaireId) {
    WhenModal<TfrmLookup>([questionnaireId](TfrmLookup& pick) {
        EXPECT_EQ(pick.windowTitle(), "Look up questionnaire");
        // The step still presses OK if Locate finds no row; the expectation records that failure
        // rather than stopping the test.
        EXPECT_TRUE(pick.qLookup.Locate("questionnaire_id", {db::Value{questionnaireId}}));
        pick.btnOK->click();
    });
}

// static_cast does not check the type, so callers pass only label widgets such as the window's
// text fields.
std::string Text(QWidget* label) {
    return static_cast<QLabel*>(label)->text().toStdString();
}

class CompQuestTest : public test::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Business unit 3 is what the print calls carry as their second argument, as the first
        // test checks.
        CurBusUnitId = 3;
        UseDocRepository();
        Exec(
            "insert into entity (entity_id, dimension_id, entity_name, entity_fullname) values "
            "(9001, 1, \"Acme\", \"Acme Trading\")");
        // A survey of two sections with every kind of question; the favourite product has far
        // more choices than a list usually offers.
        Exec(
            "insert into questionnaire (questionnaire_id, dimension_id, questionnaire_name) "
            "values (9500, 33, \"Customer survey\"), (9600, 33, \"Empty form\")");
        Exec(
            "insert into quest_section (quest_section_id, questionnaire_id, dimension_id, "
            "quest_section_caption, quest_section_dispord) values (9510, 9500, 34, \"About "
            "you\", 1), (9520, 9500, 34, \"Your order\", 2)");
        // Question 9511 starts with "nobody". Question 9512 has an empty default and a minimum of
        // 2.5, which the form shows as its starting text. Question 9513 is the one shown with a
        // date picker, and 9524 is the question the first test leaves unanswered.
        Exec(
            "insert into question (question_id, quest_section_id, dimension_id, question_type, "
            "question_prompt, question_default, question_min, question_dispord) values "
            "(9511, 9510, 35, 0, \"Your name\", \"nobody\", 0, 1), "
            "(9512, 9510, 35, 1, \"Staff\", \"\", 2.5, 2), "
            "(9513, 9510, 35, 2, \"Founded\", \"\", 0, 3), "
            "(9521, 9520, 35, 3, \"Favourite product\", \"\", 0, 1), "
            "(9522, 9520, 35, 3, \"Delivery\", \"\", 0, 2), "
            "(9524, 9520, 35, 3, \"Newsletter\", \"\", 0, 3), "
            "(9523, 9520, 35, 0, \"Remarks\", \"\", 0, 4)");
        std::string products;
        // Builds 300 value tuples: choice ids 20001 to 20300 with scores 1 to 300, so the last
        // choice, 20300, is also the best at 300.
        for (int i = 1; i <= 300; ++i)
            products += std::string(i > 1 ? ", " : "") + "(" + std::to_string(20000 + i) +
                        ", 9521, 36, \"Product " + std::to_string(i) + "\", " + std::to_string(i) +
                        ")";
        Exec(
            "insert into choice (choice_id, question_id, dimension_id, choice_text, "
            "choice_score) values " +
            products);
        // Delivery scores 0, 5 or 10 and the newsletter 1 or 0, so the best total over the three
        // choice questions is 300 + 10 + 1 = 311.
        Exec(
            "insert into choice (choice_id, question_id, dimension_id, choice_text, "
            "choice_score) values (9531, 9522, 36, \"Slow\", 0), (9532, 9522, 36, \"Fair\", 5), "
            "(9533, 9522, 36, \"Fast\", 10), (9541, 9524, 36, \"Yes\", 1), (9542, 9524, 36, "
            "\"No\", 0)");
    }
    void TearDown() override {
        // Resets the global business unit so it does not carry into later tests.
        CurBusUnitId = 0;
        FrameFixture::TearDown();
    }
    // A stored completed questionnaire of the survey's first section with these date answers.
    void StoreCompleted(int id, int questionnaireId, const std::string& dateAnswer) {
        Exec(
            "insert into comp_quest (comp_quest_id, questionnaire_id, customer_id, dimension_id, "
            "comp_quest_date, comp_quest_time) values (" +
            std::to_string(id) + ", " + std::to_string(questionnaireId) +
            ", 9001, 37, '2024-01-10 00:00:00', '09:30')");
        // Answer keys run from id + 1 to id + 3, so callers storing several records must space
        // their ids at least 4 apart; the date test steps by 10.
        Exec(
            "insert into answer (answer_id, comp_quest_id, question_id, quest_section_id, "
            "dimension_id, choice_id, answer_text, answer_completed, answer_comptime) values (" +
            std::to_string(id + 1) + ", " + std::to_string(id) + ", 9511, 9510, 38, 0, 'Jo', 0, " +
            "'09:30'), (" + std::to_string(id + 2) + ", " + std::to_string(id) +
            ", 9512, 9510, 38, 0, '7', 0, '09:30'), (" + std::to_string(id + 3) + ", " +
            std::to_string(id) + ", 9513, 9510, 38, 0, '" + dateAnswer + "', 0, '09:30')");
    }
    // Opens the window as the list would for customer 9001, with the record id naming the
    // completed questionnaire to edit. The scope keeps the mode set on the dimension until Show
    // returns.
    void Show(int mode, int recordId = 0) {
        DimensionTable* completed = Dimensions->Find(37);
        completed->SetParentId(9001);
        completed->SetRecordId(recordId);
        EditModeScope scope(*completed, mode);
        window.exec();
    }
    // Every column of the answer rows, typed and quoted, in key order.
    std::string Answers(int compQuestId) const {
        // quote() keeps each value's type visible, so 7 and '7', or NULL and an empty text, read
        // differently; rows are joined with newlines.
        return Main(
            "select group_concat(r, char(10)) from (select quote(answer_id)||','||"
            "quote(comp_quest_id)||','||quote(question_id)||','||quote(quest_section_id)||','||"
            "quote(dimension_id)||','||quote(choice_id)||','||quote(allow_delete)||','||"
            "quote(answer_text)||','||quote(answer_completed)||','||quote(answer_comptime) as r "
            "from answer where comp_quest_id=" +
            std::to_string(compQuestId) + " order by answer_id)");
    }
    std::string Answer(int compQuestId, int questionId, const std::string& column) const {
        return Main("select " + column + " from answer where comp_quest_id=" +
                    std::to_string(compQuestId) + " and question_id=" + std::to_string(questionId));
    }
    // Reads the stored score formatted to two decimals, the same text the window's score label is
    // compared with.
    std::string StoredScore(int compQuestId) const {
        return Main("select printf('%.2f', score) from qScore where comp_quest_id=" +
                    std::to_string(compQuestId));
    }
    // The last message box as "text|title".
    std::string LastBox() const {
        // Returns an empty string when no box was shown, which the cancelled case of the no-pick
        // test expects.
        const auto messages = prompter.Messages();
        return messages.empty() ? "" : messages.back().text + "|" + messages.back().title;
    }
    // One window object serves every Show of a test, so a later show must not display anything
    // left from an earlier one.
    TfrmCompQuest window;
};

TEST_F(CompQuestTest, ASurveyIsFilledInScoredPrintedAndReopenedWithItsAnswersUntouched) {
    auto fake = test::FakeReportServer::Create();
    ReportServer = fake->NewClient();
    TBrowseFrame list;
    list.bindDimension(Dimensions->Find(37), &window);
    list.setParentID(9001);
    // The date label shows today in the program's short date format.
    const std::string today = format::DateToStr(format::Date());
    int created = 0;
    std::string answersAtClose;

    // Registered before AddExecute, because Add opens the pick first and only then the window.
    WhenPicking(9500);
    WhenStarted([&](TfrmCompQuest& w) {
        created = w.CompQuestId();
        EXPECT_EQ(Main("select questionnaire_id||'/'||customer_id||'/'||dimension_id from "
                       "comp_quest where comp_quest_id=" +
                       std::to_string(created)),
                  "9500/9001/37");
        // Creation stores one answer for each of the seven questions of both sections, not only
        // for the section shown.
        EXPECT_EQ(
            Main("select count(*) from answer where comp_quest_id=" + std::to_string(created)),
            "7");
        EXPECT_EQ(Text(w.txtCustomer), "Acme Trading");
        EXPECT_EQ(Text(w.txtDefinition), "Customer survey");
        EXPECT_EQ(Text(w.txtSection), "About you");
        EXPECT_EQ(Text(w.txtDate), today);
        EXPECT_EQ(Text(w.labScore), "0.00");

        // Rows 30 apart inside the 705 wide box, each 30 narrower; inputs at a third.
        ASSERT_EQ(w.Rows().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Row i sits at y = 30 × (i + 1), giving 30, 60 and 90. Its width is 705 − 30 = 675,
            // and a third of 675 gives the inputs' left edge of 225.
            EXPECT_EQ(w.Rows()[i]->geometry(), QRect(0, 30 * (i + 1), 675, 30));
            EXPECT_TRUE(w.Rows()[i]->objectName().startsWith("fq"));
        }
        TfQuestion* name = w.Rows()[0];
        TfQuestion* staff = w.Rows()[1];
        TfQuestion* founded = w.Rows()[2];
        EXPECT_EQ(name->txtPrompt->geometry().left(), 10);
        EXPECT_EQ(name->txtPrompt->width(), 225);
        EXPECT_EQ(name->txtPrompt->text(), "Your name");
        EXPECT_EQ(name->Edit1->geometry(), QRect(225, 3, 421, 24));
        EXPECT_EQ(founded->dtPicker->x(), 225);
        EXPECT_EQ(name->Edit1->text(), "nobody");
        // Staff has no default, so it starts at its minimum of 2.5.
        EXPECT_EQ(staff->Edit1->text(), "2.5");
        EXPECT_TRUE(founded->dtPicker->isVisibleTo(founded));
        EXPECT_FALSE(founded->Edit1->isVisibleTo(founded));
        EXPECT_EQ(founded->dtPicker->date(), QDate::currentDate());

        // keyClicks appends to the field, so clearing first replaces the "nobody" default.
        name->Edit1->clear();
        QTest::keyClicks(name->Edit1, "Jane");
        founded->dtPicker->setDate(QDate(2020, 2, 29));
        // Previous on the first section still saves the section before refusing to move, as the
        // stored Jane and date below show.
        w.btnPrevious->click();
        EXPECT_EQ(LastBox(), "The current section is the first section.|First section");
        EXPECT_EQ(Text(w.txtSection), "About you");
        EXPECT_EQ(Answer(created, 9511, "answer_text"), "Jane");
        // The picked date is stored in the short date format, year/month/day.
        EXPECT_EQ(Answer(created, 9513, "answer_text"), "2020/02/29");
        EXPECT_EQ(Answer(created, 9512, "answer_text"), "2.5");

        w.btnNext->click();
        EXPECT_EQ(Text(w.txtSection), "Your order");
        ASSERT_EQ(w.Rows().size(), 4u);
        TfQuestion* product = w.Rows()[0];
        TfQuestion* delivery = w.Rows()[1];
        EXPECT_EQ(product->cbChoice->count(), 300);
        EXPECT_EQ(product->ChoiceIds().back(), 20300);
        // Unanswered questions show no choice.
        EXPECT_EQ(product->cbChoice->currentIndex(), -1);
        EXPECT_EQ(delivery->cbChoice->currentIndex(), -1);
        EXPECT_EQ(product->cbChoice->geometry(), QRect(225, 3, 421, 24));

        // Index 299 is choice 20300, scored 300.
        product->cbChoice->setCurrentIndex(299);
        w.btnNext->click();
        EXPECT_EQ(LastBox(), "The current section is the last section.|Last section");
        EXPECT_EQ(Answer(created, 9521, "choice_id"), "20300");
        // 300 of the best 300 + 10 + 1.
        EXPECT_EQ(StoredScore(created), "96.46");
        EXPECT_EQ(Text(w.labScore), "96.46");

        // A choice made just before printing is in the printout and in the score.
        delivery->cbChoice->setCurrentIndex(2);
        w.btnPrint->click();
        EXPECT_EQ(Answer(created, 9522, "choice_id"), "9533");
        EXPECT_EQ(Text(w.labScore), StoredScore(created));
        // With Fast at 10 the score becomes 310 / 311 = 0.99678, so 99.68.
        EXPECT_EQ(Text(w.labScore), "99.68");
        w.btnPrintBlank->click();
        ASSERT_EQ(fake->calls.size(), 2u);
        // Both printouts go under a ten-digit folder of the document repository.
        const std::string repository = folder.DataFolder() + "doc/reports/0000000000/rep";
        // rfind(prefix, 0) == 0 tests that the call starts with the record key, business unit 3
        // and the repository path.
        EXPECT_EQ(
            fake->calls[0].rfind(
                "PrintCompletedQuestionnaire(" + std::to_string(created) + "|3|" + repository, 0),
            0u)
            << fake->calls[0];
        EXPECT_EQ(fake->calls[1].rfind("PrintBlankQuestionnaire(9500|3|" + repository, 0), 0u)
            << fake->calls[1];
        // The completed printout ends in an HTML file name given as the call's last argument.
        EXPECT_EQ(fake->calls[0].substr(fake->calls[0].size() - 6), ".html)");
        EXPECT_NE(fake->calls[0], fake->calls[1]);

        // Going back reloads the first section from the stored answers, showing Jane and the
        // picked date.
        w.btnPrevious->click();
        EXPECT_EQ(Text(w.txtSection), "About you");
        EXPECT_EQ(w.Rows()[0]->Edit1->text(), "Jane");
        EXPECT_EQ(w.Rows()[2]->dtPicker->date(), QDate(2020, 2, 29));
        // Left unsaved until OK, which the check after the close confirms.
        w.Rows()[1]->Edit1->setText("12");
        w.btnOK->click();
    });
    // Runs the whole registered sequence: the pick, the start and the step above.
    list.AddExecute();
    ASSERT_NE(created, 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Answer(created, 9512, "answer_text"), "12");  // saved by the close
    // The question nobody answered keeps its starting answer.
    EXPECT_EQ(Answer(created, 9524, "quote(choice_id)||quote(answer_text)"), "0'[no value]'");
    // Snapshot of every answer column, compared after the edit-mode show.
    answersAtClose = Answers(created);

    // Edit mode: shown, moved through and closed without a change writes nothing.
    WhenStarted([&](TfrmCompQuest& w) {
        EXPECT_EQ(w.CompQuestId(), created);
        EXPECT_EQ(Text(w.labScore), "99.68");
        EXPECT_EQ(w.Rows()[1]->Edit1->text(), "12");
        w.btnNext->click();
        // The stored choice 20300 comes back as index 299, and the never-answered newsletter shows
        // no choice.
        EXPECT_EQ(w.Rows()[0]->cbChoice->currentIndex(), 299);
        EXPECT_EQ(w.Rows()[2]->cbChoice->currentIndex(), -1);
        w.btnPrevious->click();
        w.close();
    });
    // The step above checks that this opens the record just created.
    list.EditExecute();
    EXPECT_EQ(Answers(created), answersAtClose);
    // The edit created no second completed questionnaire.
    EXPECT_EQ(Main("select count(*) from comp_quest"), "1");
}

TEST_F(CompQuestTest, NoPickCreatesNothingAndCloses) {
    struct Case {
        const char* name;
        bool questionnairesDefined;
        std::string box;
    };
    // Case order matters: the delete in the second case stays in force for the rest of the loop.
    const Case cases[] = {
        {"cancelled", true, ""},
        {"nothing to pick", false, "There are no records in the lookup table|No record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.questionnairesDefined)
            Exec("delete from questionnaire");
        WhenModal<TfrmLookup>([](TfrmLookup& pick) { pick.btnCancel->click(); });
        Show(DimensionTable::Add);
        EXPECT_FALSE(window.isVisible());
        // Started stays false, so no section was loaded.
        EXPECT_FALSE(window.Started());
        EXPECT_EQ(Main("select count(*) from comp_quest"), "0");
        EXPECT_EQ(Main("select count(*) from answer"), "0");
        EXPECT_EQ(LastBox(), c.box);
    }
}

TEST_F(CompQuestTest, ADefinitionWithoutSectionsDropsOnlyTheRecordThisShowCreated) {
    const std::string noSection =
        "There are no sections in the questionnaire. Please revise the questionnaire definition "
        "in the My Organization window.|No section";
    // Add mode: the new record goes again.
    WhenPicking(9600);
    // 9600 has no sections, so the record this Add stored is removed again.
    Show(DimensionTable::Add);
    EXPECT_EQ(LastBox(), noSection);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Main("select count(*) from comp_quest"), "0");

    // A record created by the next show, whose definition loses its sections afterwards, is
    // kept when it is opened again: only the show that creates a record may drop it.
    WhenPicking(9500);
    int created = 0;
    WhenStarted([&](TfrmCompQuest& w) {
        created = w.CompQuestId();
        w.close();
    });
    Show(DimensionTable::Add);
    ASSERT_NE(created, 0);
    const std::string answers = Answers(created);
    // Points the stored record at the sectionless definition after it was created.
    Exec("update comp_quest set questionnaire_id=9600 where comp_quest_id=" +
         std::to_string(created));
    // Editing shows the same box, but this show did not create the record, so the row and its
    // answers stay.
    Show(DimensionTable::EditRecord, created);
    EXPECT_EQ(LastBox(), noSection);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(
        Main("select count(*) from comp_quest where comp_quest_id=" + std::to_string(created)),
        "1");
    EXPECT_EQ(Answers(created), answers);
}

TEST_F(CompQuestTest, AMissingRecordSaysSoAndShowsNothingOfTheShowBefore) {
    StoreCompleted(9700, 9500, "2024/01/10");
    Exec(
        "insert into answer (answer_id, comp_quest_id, question_id, quest_section_id, "
        "dimension_id, choice_id, answer_text) values (9704, 9700, 9522, 9520, 38, 9533, "
        "'[no value]')");  // the best choice: 100
    // Three rows for the first section and a score from the one stored choice; the failing show
    // below must display none of this.
    WhenStarted([](TfrmCompQuest& w) {
        EXPECT_EQ(Text(w.labScore), "100.00");
        EXPECT_EQ(w.Rows().size(), 3u);
        w.close();
    });
    Show(DimensionTable::EditRecord, 9700);

    Exec("delete from answer where comp_quest_id=9700");
    Exec("delete from comp_quest where comp_quest_id=9700");
    std::string seen;
    // The box hook records the window's state at the moment the box appears, before the window
    // closes.
    prompter.onShow = [&](const ui::Message&) {
        seen = std::to_string(window.Rows().size()) + "|" + Text(window.labScore) + "|" +
               Text(window.txtSection) + "|" + Text(window.txtCustomer);
    };
    Show(DimensionTable::EditRecord, 9700);
    EXPECT_EQ(LastBox(), "There is no record to edit|No record");
    // Zero rows, a zero score and empty labels: nothing of the earlier 9700 show survives.
    EXPECT_EQ(seen, "0|0.00||");
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Started());
    // No answers were created for the missing record either.
    EXPECT_EQ(Main("select count(*) from answer"), "0");
}

TEST_F(CompQuestTest, AFailedCreationOpensNothing) {
    // A starting answer longer than the answer column takes: the creation fails as a whole.
    Exec(
        "insert into questionnaire (questionnaire_id, dimension_id, questionnaire_name) values "
        "(9800, 33, \"Broken\")");
    Exec(
        "insert into quest_section (quest_section_id, questionnaire_id, dimension_id, "
        "quest_section_caption, quest_section_dispord) values (9810, 9800, 34, \"Only\", 1)");
    // The second question's default is 300 characters, more than the answer column takes. The
    // counts below show that the first question's answer did not stay either.
    Exec(
        "insert into question (question_id, quest_section_id, dimension_id, question_type, "
        "question_prompt, question_default, question_dispord) values (9811, 9810, 35, 3, "
        "\"First\", \"\", 1), (9812, 9810, 35, 0, \"Second\", \"" +
        std::string(300, 'x') + "\", 2)");
    WhenPicking(9800);
    Show(DimensionTable::Add);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Started());
    EXPECT_EQ(Main("select count(*) from comp_quest"), "0");
    EXPECT_EQ(Main("select count(*) from answer"), "0");
    // The failure is logged under the creating method's tag.
    EXPECT_NE(ErrorLog().find("Questionnaire.appendCompleted;"), std::string::npos);
    const auto messages = prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);  // the failure, and no "No section" or "No record"
    EXPECT_EQ(messages[0].title, "Exception");
}

TEST_F(CompQuestTest, ALongPromptShowsWholeOnTheLinesItNeeds) {
    const std::string prompt =
        "How many people in your organisation take part in choosing the suppliers of the "
        "materials and services that you buy every year?";
    Exec("update question set question_prompt='" + prompt + "' where question_id=9511");
    StoreCompleted(9900, 9500, "2024/01/10");
    WhenStarted([&prompt](TfrmCompQuest& w) {
        ASSERT_EQ(w.Rows().size(), 3u);
        const widgets::DBText* label = w.Rows()[0]->txtPrompt;
        EXPECT_EQ(label->text().toStdString(), prompt);
        // The prompt label is at least as tall as its wrapped text needs, and taller than the 24
        // pixels of a one-line input.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_GT(label->height(), 24);
        // The row holds its prompt, and the next row follows below it.
        EXPECT_GE(w.Rows()[0]->height(), label->geometry().bottom());
        // QRect::bottom is top + height − 1, so the next row starts at the pixel right after the
        // first row ends.
        EXPECT_EQ(w.Rows()[1]->y(), w.Rows()[0]->geometry().bottom() + 1);
        w.close();
    });
    Show(DimensionTable::EditRecord, 9900);
}

TEST_F(CompQuestTest, StoredDatesAreReadInEitherFormAndAnUnreadableOneIsKept) {
    struct Case {
        std::string stored;
        QDate shown;  // invalid: the stored text itself is shown
    };
    // Slash and dash forms, with or without a time, parse; "soon" and an empty text do not.
    const Case cases[] = {
        {"2023/12/31", QDate(2023, 12, 31)},
        {"2024-03-05 00:00:00", QDate(2024, 3, 5)},
        {"2024-03-06", QDate(2024, 3, 6)},
        {"soon", QDate()},
        {"", QDate()},
    };
    // Ids step by 10 because each store uses keys id to id + 3.
    int id = 9900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreCompleted(id, 9500, c.stored);
        const std::string before = Answers(id);
        WhenStarted([&c](TfrmCompQuest& w) {
            QDateEdit* picker = w.Rows()[2]->dtPicker;
            if (c.shown.isValid()) {
                EXPECT_EQ(picker->date(), c.shown);
            } else {
                // An unreadable value leaves the picker at its minimum date while its text shows
                // the stored string; an empty string shows as one space.
                EXPECT_EQ(picker->date(), picker->minimumDate());
                EXPECT_EQ(picker->text().toStdString(), c.stored.empty() ? " " : c.stored);
            }
            // Moving between sections saves the first section, which must write an unreadable text
            // back unchanged.
            w.btnNext->click();
            w.btnPrevious->click();
            w.close();
        });
        Show(DimensionTable::EditRecord, id);
        // Every stored form, readable or not, reads back exactly as it was.
        EXPECT_EQ(Answers(id), before);
        id += 10;
    }
    // A date the user picks is written in the short date format, even over unreadable text.
    WhenStarted([](TfrmCompQuest& w) {
        w.Rows()[2]->dtPicker->setDate(QDate(2025, 7, 4));
        w.close();
    });
    // 9930 is the fourth case, stored as "soon"; picking a date replaces that text.
    Show(DimensionTable::EditRecord, 9930);
    EXPECT_EQ(Answer(9930, 9513, "answer_text"), "2025/07/04");
}

TEST_F(CompQuestTest, ANumericAnswerOutsideItsQuestionsRangeIsRefusedAndNotStored) {
    Exec("update question set question_max=60 where question_id=9512");  // from 2.5
    StoreCompleted(9700, 9500, "");
    WhenStarted([&](TfrmCompQuest& w) {
        QLineEdit* staff = w.Rows()[1]->Edit1;
        // Focus plus select-all makes the typing replace "7" instead of appending to it.
        staff->setFocus();
        staff->selectAll();
        QTest::keyClicks(staff, "99");
        // OK with 99, above the maximum of 60, keeps the window open, puts focus back in the field
        // and leaves 7 stored.
        w.btnOK->click();
        EXPECT_EQ(w.focusWidget(), staff);
        EXPECT_EQ(Answer(9700, 9512, "answer_text"), "7");
        staff->selectAll();
        // 60 equals the maximum, so it is accepted and the OK then closes the window.
        QTest::keyClicks(staff, "60");
        w.btnOK->click();
    });
    Show(DimensionTable::EditRecord, 9700);
    // Exactly one message over the whole test: the refusal, naming both bounds.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please enter a value between 2.5 and 60."});
    EXPECT_EQ(Answer(9700, 9512, "answer_text"), "60");
}

TEST_F(CompQuestTest, AFailedPrintoutIsLoggedAndShownAfterTheSectionWasSaved) {
    StoreCompleted(9700, 9500, "2024/01/10");
    auto fake = test::FakeReportServer::Create();
    // The fake fails the call with this text, which the window reports as an exception naming its
    // print handler.
    fake->result = com::E_UNEXPECTED;
    fake->failureText = "The printer is out of paper.";
    ReportServer = fake->NewClient();
    WhenStarted([&](TfrmCompQuest& w) {
        // setText changes the field without keystrokes; printing still saves it first, as the
        // stored Jill shows.
        w.Rows()[0]->Edit1->setText("Jill");
        w.btnPrint->click();
        EXPECT_EQ(Answer(9700, 9511, "answer_text"), "Jill");
        EXPECT_EQ(LastBox(),
                  "Exception occurred in: TfrmCompQuest.btnPrintClick\nException: The printer is "
                  "out of paper.\n|Exception");
        EXPECT_NE(ErrorLog().find("TfrmCompQuest.btnPrintClick;The printer is out of paper."),
                  std::string::npos);
        // With no report server the blank printout fails before reaching the fake, so the fake
        // records only one call.
        ReportServer.reset();
        w.btnPrintBlank->click();
        EXPECT_NE(ErrorLog().find("TfrmCompQuest.btnPrintBlankClick;The report server is not "
                                  "running."),
                  std::string::npos);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Started());
        w.close();
    });
    Show(DimensionTable::EditRecord, 9700);
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].rfind("PrintCompletedQuestionnaire(9700|3|", 0), 0u);
}

// The answers exist only once the window has started: the keyboard is then in the first one.
TEST_F(CompQuestTest, OpensWithTheFocusInTheFirstAnswer) {
    StoreCompleted(9700, 9500, "2024/01/10");
    WhenStarted([&](TfrmCompQuest& w) {
        // The window must be active before the focus widget can be compared.
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::focusWidget(), w.Rows()[0]->Edit1);
        w.close();
    });
    Show(DimensionTable::EditRecord, 9700);
}

}  // namespace
}  // namespace zl
