/*
 * Fills in one completed questionnaire, section by section. Each non-spontaneous show clears the
 * previous show's state and starts a timer. Its handler either creates a new completed record from
 * a questionnaire picked in a lookup, or opens the record being edited. It then opens that
 * record's customer, definition and sections, and lays out one TfQuestion row per answer of the
 * current section inside a scroll area. Each TfQuestion loads its answer and question, shows a
 * line edit, date picker or combo box by question type, and tracks whether the user changed it.
 * saveSection saves every row before the section moves, a printout runs or the window closes, and
 * calcScore then reloads the score.
 */
#include "screens/TfrmCompQuest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "core/Questionnaire.h"
#include "core/ReportServer.h"
#include "core/Rights.h"
#include "frames/TfrmLookup.h"
#include "platform/format/Format.h"
#include "screens/DialogSupport.h"

namespace zl {

namespace {

// Lookup kind passed to TfrmLookup to pick the questionnaire a new completed record is based on.
constexpr int kQuestionnaireKind = 33;
// Dimension kind whose edit mode says whether to append a new completed questionnaire or edit one.
constexpr int kCompletedKind = 37;
// Minimum row height. It also serves as the top gap before the first row and as the room left
// beside the rows for the vertical scroll bar.
constexpr int kRowHeight = 30;
constexpr int kDatePickerWidth = 130;

// Values of question_type; any other value shows no input and saves nothing new.
enum QuestionType { kFreeText = 0, kNumeric = 1, kDate = 2, kMultipleChoice = 3 };

// A TDateTime counts days from 1899-12-30, and floor drops the time of day: 2.75 becomes day 2,
// which is 1900-01-01, and -0.5 becomes 1899-12-29.
QDate ToQDate(format::TDateTime value) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value)));
}

// Yields whole days only, so the time of day is always zero.
format::TDateTime FromQDate(const QDate& date) {
    return static_cast<format::TDateTime>(QDate(1899, 12, 30).daysTo(date));
}

// A stored date answer: in the short date format, or in the stored form of a date column.
bool ReadDate(const std::string& text, format::TDateTime& out) {
    return format::TryStrToDate(text, out) || format::TryIsoToDateTime(text, out);
}

widgets::DBText* BoldText(QWidget* parent, const char* name, widgets::DataSource& source,
                          const char* column) {
    auto* text = new widgets::DBText(parent);
    text->setObjectName(name);
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    text->SetDataSource(&source);
    text->SetDataField(column);
    return text;
}

// Auto-default is off so that pressing Enter in an answer edit does not click a button.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Throws instead of returning null; both print handlers call it inside RunGuarded.
ReportServerClient& RequireReportServer() {
    if (!ReportServer)
        throw ReportServerError("The report server is not running.");
    return *ReportServer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TfQuestion

TfQuestion::TfQuestion(QWidget* parent) : QFrame(parent) {
    // All three inputs are built up front and hidden; Setup shows the one that fits the question
    // type.
    setObjectName("fQuestion");
    txtPrompt = new widgets::DBText(this);
    txtPrompt->setObjectName("txtPrompt");
    txtPrompt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPrompt->setWordWrap(true);
    // The input starts inside the prompt's width: the text keeps clear of it.
    txtPrompt->setContentsMargins(0, 0, 14, 0);
    txtPrompt->SetDataSource(&dsQuestAns);
    txtPrompt->SetDataField("question_prompt");

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    cbChoice = new QComboBox(this);
    cbChoice->setObjectName("cbChoice");
    dtPicker = new widgets::DateEdit(this);
    dtPicker->setObjectName("dtPicker");
    for (QWidget* input : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(cbChoice),
                           static_cast<QWidget*>(dtPicker)})
        input->hide();

    // Typing marks the answer changed, and leaving the edit checks the typed number against the
    // question's range at once.
    connect(Edit1, &QLineEdit::textChanged, this, &TfQuestion::userChanged);
    connect(Edit1, &QLineEdit::editingFinished, this, &TfQuestion::answerInRange);
    connect(cbChoice, &QComboBox::currentIndexChanged, this, &TfQuestion::userChanged);
    connect(dtPicker, &QDateEdit::dateChanged, this, &TfQuestion::userChanged);
}

void TfQuestion::userChanged() {
    // Changes made by the code itself, while filling_ is set, do not count as user changes.
    if (!filling_)
        changed_ = true;
}

// Worked example for a width of 690: the prompt is 230 wide, and the input starts at 230 and is
// int(1380/3.2) = 431 wide. A one-line prompt (24) gives a height of 30 with the input at 3. A
// two-line prompt (48) gives a height of 54 with the input at 15.
void TfQuestion::layOut() {
    const int width = this->width();
    const int inputLeft = width / 3;
    const int inputWidth = static_cast<int>(2 * width / 3.2);
    const int promptWidth = width / 3;
    // The prompt's needed height at its width sets the row's height, so a long prompt grows the
    // row instead of being cut.
    const int promptHeight = std::max(24, txtPrompt->heightForWidth(promptWidth));
    const int height = std::max(kRowHeight, promptHeight + kRowHeight - 24);
    resize(width, height);
    const int inputTop = (height - 24) / 2;
    txtPrompt->setGeometry(10, (height - promptHeight) / 2, promptWidth, promptHeight);
    Edit1->setGeometry(inputLeft, inputTop, inputWidth, 24);
    dtPicker->setGeometry(inputLeft, inputTop, kDatePickerWidth, 24);
    cbChoice->setGeometry(inputLeft, inputTop, inputWidth, 24);
}

// Returns false when the answer or its question cannot be opened or the answer is gone. type_ then
// stays -1 and no input is shown.
bool TfQuestion::Setup(int answerId) {
    static constexpr const char* kTag = "TfQuestion.Setup";
    answerId_ = answerId;
    type_ = -1;
    changed_ = false;
    layOut();
    if (!DataMod->OpenById(qEdit, "answer", answerId, kTag) ||
        !DataMod->openQuery(
            qQuestAns, "select * from qQuestionAnswer where answer_id=" + std::to_string(answerId),
            kTag))
        return false;
    if (qEdit.IsEmpty())
        return false;  // deleted meanwhile: nothing to show or save
    // The stored values are kept so saveAnswer can write only what differs, and so a refused
    // number can be put back.
    storedText_ = qEdit.FieldByName("answer_text").AsString();
    storedChoice_ = qEdit.FieldByName("choice_id").AsInteger();
    type_ = qQuestAns.FieldByName("question_type").AsInteger();
    const db::Field& low = qQuestAns.FieldByName("question_min");
    const db::Field& high = qQuestAns.FieldByName("question_max");
    min_ = low.AsFloat();
    max_ = high.AsFloat();
    // A new question holds 1 as both: a range only where the designer has set one.
    ranged_ = type_ == kNumeric && !low.IsNull() && !high.IsNull() && min_ < max_;
    filling_ = true;
    switch (type_) {
        case kFreeText:
        case kNumeric:
            // Typed text is limited to the column's size, so it always fits when saved.
            Edit1->setMaxLength(qEdit.FieldByName("answer_text").Size());
            Edit1->setText(QString::fromStdString(storedText_));
            Edit1->show();
            break;
        case kDate:
            showDate(storedText_);
            dtPicker->show();
            break;
        case kMultipleChoice:
            popCombo();
            cbChoice->show();
            break;
        default:
            break;
    }
    filling_ = false;
    return true;
}

void TfQuestion::showDate(const std::string& stored) {
    format::TDateTime date = 0;
    // dateUnreadable_ records whether the picker's lowest date stands for text that is not a date;
    // saveAnswer relies on it.
    dateUnreadable_ = !ReadDate(stored, date);
    if (dateUnreadable_) {
        // The picker's lowest date stands for the stored text, which it shows as it is.
        dtPicker->setSpecialValueText(QString::fromStdString(stored.empty() ? " " : stored));
        dtPicker->setDate(dtPicker->minimumDate());
    } else {
        dtPicker->setSpecialValueText(QString());
        dtPicker->setDate(ToQDate(date));
    }
}

void TfQuestion::popCombo() {
    cbChoice->clear();
    choiceIds_.clear();
    // On a failed query the combo stays empty and choiceIds_ stays empty, so saveAnswer keeps the
    // stored choice.
    if (!DataMod->openQuery(qChoice,
                            "select * from choice where question_id=" +
                                std::to_string(qQuestAns.FieldByName("question_id").AsInteger()),
                            "TfQuestion.popCombo"))
        return;
    int selected = -1;
    for (qChoice.First(); !qChoice.Eof(); qChoice.Next()) {
        const int id = qChoice.FieldByName("choice_id").AsInteger();
        if (id == storedChoice_)
            selected = static_cast<int>(choiceIds_.size());
        cbChoice->addItem(QString::fromStdString(qChoice.FieldByName("choice_text").AsString()));
        // choiceIds_ runs parallel to the combo items: item i holds the choice with id
        // choiceIds_[i].
        choiceIds_.push_back(id);
    }
    qChoice.Close();
    // An unanswered question shows no choice rather than the first one.
    cbChoice->setCurrentIndex(selected);
}

// Refuses only a changed, non-empty entry on a ranged question that is not a number inside
// min_..max_, bounds included. With a range of 1 to 5, "3" passes, while "7" and "abc" are
// refused. A refusal puts back the stored text and clears changed_ before the message is shown.
bool TfQuestion::answerInRange() {
    const std::string typed = Edit1->text().trimmed().toStdString();
    double value = 0;
    if (!ranged_ || !changed_ || typed.empty() ||
        (format::TryStrToFloat(typed, value) && value >= min_ && value <= max_))
        return true;
    filling_ = true;
    Edit1->setText(QString::fromStdString(storedText_));
    filling_ = false;
    changed_ = false;
    widgets::RefuseEntry(Edit1, db::RangeMessage(min_, max_));
    return false;
}

// Nothing is written unless the user changed the answer and the answer row is still there. A
// refused number returns KeepOpen, so the caller stops.
SaveOutcome TfQuestion::saveAnswer(ui::WindowHandle owner) {
    if (!changed_ || !qEdit.Active() || qEdit.IsEmpty())
        return SaveOutcome::Saved;
    if (!answerInRange())
        return SaveOutcome::KeepOpen;
    std::string text = storedText_;
    int choice = storedChoice_;
    switch (type_) {
        case kFreeText:
        case kNumeric:
            text = Edit1->text().toStdString();
            break;
        case kDate:
            // The lowest date stands for a stored text that is no date: left as it is.
            if (!(dateUnreadable_ && dtPicker->date() == dtPicker->minimumDate()))
                text = format::DateToStr(FromQDate(dtPicker->date()));
            break;
        case kMultipleChoice: {
            // A combo with no item chosen gives -1, which keeps the stored choice.
            const int item = cbChoice->currentIndex();
            if (item >= 0 && item < static_cast<int>(choiceIds_.size()))
                choice = choiceIds_[item];
            break;
        }
        default:
            break;
    }
    // Changing an answer and changing it back writes nothing and clears the change flag.
    if (text == storedText_ && choice == storedChoice_) {
        changed_ = false;
        return SaveOutcome::Saved;
    }
    // Only the fields that differ from the stored answer are set before the row is saved.
    qEdit.Edit();
    if (text != storedText_)
        qEdit.FieldByName("answer_text").SetAsString(text);
    if (choice != storedChoice_)
        qEdit.FieldByName("choice_id").SetAsInteger(choice);
    const SaveOutcome outcome = SaveRecord(qEdit, owner, "TfQuestion.saveAnswer");
    if (outcome == SaveOutcome::Saved) {
        storedText_ = text;
        storedChoice_ = choice;
        changed_ = false;
    } else if (outcome == SaveOutcome::Discarded) {
        changed_ = false;
    }
    return outcome;
}

// ---------------------------------------------------------------------------------------------
// TfrmCompQuest

TfrmCompQuest::TfrmCompQuest(QWidget* owner) : FormDialog(owner) {
    setObjectName("frmCompQuest");
    setWindowTitle("Completed questionnaire");

    auto* heading = new QGridLayout;
    auto addLine = [&](int row, const char* caption, widgets::DBText* value) {
        heading->addWidget(new QLabel(caption, this), row, 0);
        heading->addWidget(value, row, 1);
    };
    txtCustomer = BoldText(this, "txtCustomer", dsCustomer, "entity_fullname");
    txtDefinition = BoldText(this, "txtDefinition", dsDef, "questionnaire_name");
    txtSection = BoldText(this, "txtSection", dsSection, "quest_section_caption");
    txtDate = BoldText(this, "txtDate", dsEdit, "comp_quest_date");
    addLine(0, "Customer name: ", txtCustomer);
    addLine(1, "Questionnaire definition:", txtDefinition);
    addLine(2, "Current section: ", txtSection);
    addLine(3, "Questionnaire date: ", txtDate);
    heading->setColumnStretch(1, 1);

    sbSection = new QScrollArea(this);
    sbSection->setObjectName("sbSection");
    sbSection->setFixedSize(705, 329);
    // The rows' container is not resized by the scroll area. popSection sets its height, and that
    // height is what scrolls.
    sbSection->setWidgetResizable(false);
    sbSection->setStyleSheet("QScrollArea#sbSection { background: white; }");
    sectionRows_ = new QWidget;
    sectionRows_->setObjectName("sectionRows");
    sectionRows_->setAutoFillBackground(true);
    QPalette white = sectionRows_->palette();
    white.setColor(QPalette::Window, Qt::white);
    sectionRows_->setPalette(white);
    // The container is narrower than the scroll area by kRowHeight, which leaves room for the
    // vertical scroll bar.
    sectionRows_->resize(sbSection->width() - kRowHeight, 0);
    sbSection->setWidget(sectionRows_);
    sbSection->viewport()->setPalette(white);
    sbSection->viewport()->setAutoFillBackground(true);

    auto* scoreLine = new QHBoxLayout;
    scoreLine->addWidget(new QLabel("Completed questionnaire score: ", this));
    labScore = new QLabel("0.00", this);
    labScore->setObjectName("labScore");
    QFont bold = labScore->font();
    bold.setBold(true);
    labScore->setFont(bold);
    labScore->setMinimumWidth(100);
    scoreLine->addWidget(labScore);
    scoreLine->addStretch();

    btnPrevious = Button(this, "btnPrevious", "&Previous section");
    btnNext = Button(this, "btnNext", "&Next section");
    btnPrintBlank = Button(this, "btnPrintBlank", "&Print blank questionnaire");
    btnPrint = Button(this, "btnPrint", "&Print completed questionnaire");
    btnOK = Button(this, "btnOK", "&Save and Close");
    connect(btnPrevious, &QPushButton::clicked, this, &TfrmCompQuest::btnPreviousClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmCompQuest::btnNextClick);
    connect(btnPrintBlank, &QPushButton::clicked, this, &TfrmCompQuest::btnPrintBlankClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmCompQuest::btnPrintClick);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnPrevious, btnNext, btnPrintBlank, btnPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(sbSection);
    layout->addLayout(scoreLine);
    layout->addLayout(buttons);
    // The window takes the size of its fixed-size contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Started on each show and stopped on its first timeout, so the record is set up only after
    // the window is on screen.
    Timer1 = NewSetUpTimer(this, 2);
    connect(Timer1, &QTimer::timeout, this, &TfrmCompQuest::Timer1Timer);
    adjustSize();
    widgets::Centre(*this);
}

TfrmCompQuest::~TfrmCompQuest() = default;

void TfrmCompQuest::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (event->spontaneous())
        return;  // shown again by the window system, not a new show
    RunGuarded("TfrmCompQuest.FormShow", [this] {
        // Nothing of an earlier show may be shown, saved or deleted by this one.
        resetState();
        Timer1->start();
    });
}

void TfrmCompQuest::resetState() {
    // Stopped first, so a timeout still pending from an earlier show cannot run while state is
    // cleared.
    Timer1->stop();
    started_ = false;
    clearSection();
    closeTables();
    questionnaire_.reset();
    frmLookup.reset();
    pickedQuestionnaireId_ = 0;
    createdId_ = 0;
    compQuestId_ = 0;
    labScore->setText("0.00");
}

void TfrmCompQuest::closeTables() {
    qAnswer.Close();
    qSection.Close();
    qDef.Close();
    qCustomer.Close();
    qEdit.Close();
}

void TfrmCompQuest::Timer1Timer() {
    RunGuarded("TfrmCompQuest.Timer1Timer", [this] {
        // Stopped before any work, so the setup runs once per show even if it fails.
        Timer1->stop();
        const std::optional<int> compQuestId = createCompleted();
        if (!compQuestId || !openRecord(*compQuestId))
            return;
        openTables();
        if (!qSection.Active() || qSection.IsEmpty())
            return;  // closing
        calcScore();
        started_ = true;
        // The answers exist only now, after the window has shown.
        widgets::FocusFirstEntry(*this);
    });
}

std::optional<int> TfrmCompQuest::createCompleted() {
    static constexpr const char* kTag = "TfrmCompQuest.Timer1Timer";
    // Each failure path closes the window through adapter_ and returns nullopt.
    DimensionTable* completed = Dimensions->Require(kCompletedKind, kTag);
    if (!completed) {
        adapter_.Close();
        return std::nullopt;
    }
    if (completed->GetEditMode() != DimensionTable::Add)
        // Edit mode; any other mode has no record, which openRecord reports.
        return completed->GetEditMode() == DimensionTable::EditRecord ? completed->GetRecordId()
                                                                      : 0;
    // The lookup is held as a member while it runs, so resetState can drop it. An id of zero or
    // less means nothing was picked.
    frmLookup = std::make_unique<TfrmLookup>(this);
    pickedQuestionnaireId_ = frmLookup->lookupExecute(kQuestionnaireKind, false);
    frmLookup.reset();
    if (pickedQuestionnaireId_ <= 0) {
        adapter_.Close();
        return std::nullopt;
    }
    questionnaire_ = std::make_unique<Questionnaire>();
    // The list's parent is the customer the questionnaire is filled in for. A failure has been
    // shown; nothing was stored.
    if (!questionnaire_->Open(pickedQuestionnaireId_, completed->GetParentId()) ||
        !questionnaire_->appendCompleted()) {
        adapter_.Close();
        return std::nullopt;
    }
    // Remembers the record this show created, so openTables deletes only that record when the
    // questionnaire has no sections.
    createdId_ = questionnaire_->qCompQuest.FieldByName("comp_quest_id").AsInteger();
    return createdId_;
}

bool TfrmCompQuest::openRecord(int compQuestId) {
    if (!DataMod->OpenById(qEdit, "comp_quest", compQuestId, "TfrmCompQuest.Timer1Timer")) {
        adapter_.Close();
        return false;
    }
    if (qEdit.IsEmpty()) {
        // Deleted meanwhile, here or on another workstation.
        qEdit.Close();
        ui::ShowMessage(widgets::HandleOf(this), "There is no record to edit", "No record",
                        ui::Icon::Information);
        adapter_.Close();
        return false;
    }
    compQuestId_ = compQuestId;
    return true;
}

void TfrmCompQuest::openTables() {
    static constexpr const char* kTag = "TfrmCompQuest.openTables";
    const int questId = qEdit.FieldByName("questionnaire_id").AsInteger();
    // Failures of these two opens are not checked; they only leave the customer and definition
    // headings empty.
    DataMod->OpenById(qCustomer, "entity", qEdit.FieldByName("customer_id").AsInteger(), kTag);
    DataMod->OpenById(qDef, "questionnaire", questId, kTag);
    if (!DataMod->openQuery(
            qSection,
            "select * from quest_section where questionnaire_id=" + std::to_string(questId),
            kTag)) {
        adapter_.Close();
        return;
    }
    if (!qSection.IsEmpty()) {
        qSection.First();
        popSection();
        return;
    }
    ui::ShowMessage(widgets::HandleOf(this),
                    "There are no sections in the questionnaire. Please revise the questionnaire "
                    "definition in the My Organization window.",
                    "No section", ui::Icon::Information);
    // Only the record this show created goes; one that was stored before stays.
    if (createdId_ != 0 && compQuestId_ == createdId_) {
        qEdit.Delete();
        createdId_ = 0;
        compQuestId_ = 0;
    }
    adapter_.Close();
}

void TfrmCompQuest::clearSection() {
    // Each row is deleted, and Qt removes it from sectionRows_ as it goes; rows_ is then emptied
    // so no freed pointer stays in it.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        delete *it;
    rows_.clear();
    sectionRows_->resize(sbSection->width() - kRowHeight, 0);
}

void TfrmCompQuest::popSection() {
    clearSection();
    // Loads only the answers of the current section that belong to this completed questionnaire; a
    // failed query leaves the section empty.
    if (!DataMod->openQuery(
            qAnswer,
            "select * from answer where quest_section_id=" +
                std::to_string(qSection.FieldByName("quest_section_id").AsInteger()) +
                " and comp_quest_id=" + std::to_string(compQuestId_),
            "TfrmCompQuest.popSection"))
        return;
    const int rowWidth = sbSection->width() - kRowHeight;
    int top = kRowHeight;
    for (qAnswer.First(); !qAnswer.Eof(); qAnswer.Next()) {
        auto* row = new TfQuestion(sectionRows_);
        // Each row gets a unique object name from DataMod->nextID.
        row->setObjectName(QString::fromStdString(format::Format("fq%d", DataMod->nextID())));
        row->setGeometry(0, top, rowWidth, kRowHeight);
        rows_.push_back(row);
        // The result of Setup is ignored. A row whose answer could not be loaded stays with no
        // input, and saveAnswer skips it because it was never changed.
        row->Setup(qAnswer.FieldByName("answer_id").AsInteger());
        row->layOut();  // with its prompt
        row->show();
        // Rows stack by their real heights. Heights of 30, 54 and 30 place rows at 30, 60 and 114,
        // and the container ends at 144 + 15 = 159.
        top += row->height();
    }
    sectionRows_->resize(rowWidth, top + kRowHeight / 2);
}

bool TfrmCompQuest::saveSection() {
    // Stops at the first row that must stay open; earlier rows stay saved, and later rows are not
    // tried.
    for (TfQuestion* row : rows_)
        if (row->saveAnswer(widgets::HandleOf(this)) == SaveOutcome::KeepOpen)
            return false;
    return true;
}

void TfrmCompQuest::calcScore() {
    const int id = compQuestId_;
    if (id == 0)
        return;
    db::Query score;
    // An empty result shows 0.00, and a value such as 3.456 shows as "3.46". A failed query leaves
    // the last score shown.
    if (!DataMod->openQuery(DataMod->zlmConn, score, "TfrmCompQuest.calcScore",
                            "select * from qScore where comp_quest_id=" + std::to_string(id)))
        return;
    const double value = score.IsEmpty() ? 0.0 : score.FieldByName("score").AsFloat();
    labScore->setText(QString::fromStdString(format::Format("%1.2f", value)));
}

void TfrmCompQuest::btnPreviousClick() {
    RunGuarded("TfrmCompQuest.btnPreviousClick", [this] {
        if (!started_ || !saveSection())
            return;
        calcScore();
        // Record numbers start at 1, so a number below 2 means the first section is shown.
        if (qSection.RecNo() < 2) {
            ui::ShowMessage(widgets::HandleOf(this), "The current section is the first section.",
                            "First section", ui::Icon::Information);
            return;
        }
        qSection.Prior();
        popSection();
    });
}

void TfrmCompQuest::btnNextClick() {
    RunGuarded("TfrmCompQuest.btnNextClick", [this] {
        if (!started_ || !saveSection())
            return;
        calcScore();
        // The section query is held at the last record, so Next would not move.
        if (qSection.RecNo() >= qSection.RecordCount()) {
            ui::ShowMessage(widgets::HandleOf(this), "The current section is the last section.",
                            "Last section", ui::Icon::Information);
            return;
        }
        qSection.Next();
        popSection();
    });
}

void TfrmCompQuest::btnPrintClick() {
    RunGuarded("TfrmCompQuest.btnPrintClick", [this] {
        // The printout shows the answers as they stand on the screen.
        if (!started_ || !MayViewReports(widgets::HandleOf(this)) || !saveSection())
            return;
        calcScore();
        // Each printout gets a new document path.
        const std::string path = DataMod->NewDocPath("rep", ".html");
        RequireReportServer().PrintCompletedQuestionnaire(compQuestId_, CurBusUnitId, path);
    });
}

void TfrmCompQuest::btnPrintBlankClick() {
    RunGuarded("TfrmCompQuest.btnPrintBlankClick", [this] {
        if (!started_ || !MayViewReports(widgets::HandleOf(this)) || !saveSection())
            return;
        calcScore();
        const std::string path = DataMod->NewDocPath("rep", ".html");
        RequireReportServer().PrintBlankQuestionnaire(
            qEdit.FieldByName("questionnaire_id").AsInteger(), CurBusUnitId, path);
    });
}

bool TfrmCompQuest::FormClose() {
    bool mayClose = true;
    RunGuarded("TfrmCompQuest.FormClose", [this, &mayClose] {
        // Returning false keeps the window open while a row still holds a change that could not be
        // saved.
        if (started_ && !saveSection()) {
            mayClose = false;  // the user kept a change that could not be saved
            return;
        }
        // Cleared first, so the buttons do nothing once closing has begun.
        started_ = false;
        clearSection();
        qCustomer.Close();
        qDef.Close();
        questionnaire_.reset();
    });
    return mayClose;
}

}  // namespace zl
