/*
 * Edits one questionnaire question in a dialog: its general fields, where its prompt and answer go
 * on the printout, its type, and the choices that belong to it. Each show runs FormShow, which
 * opens the question's row from the question table, numbers a newly added question after the
 * others of its section, and stores the row while editing stays open. It then hands the choice
 * table and a reused TfrmChoice dialog to the child frame, keyed by the question id. The choice
 * frame is enabled only while the row is open and the type is multiple choice; rgTypeClick checks
 * this after each type click and at the end of FormShow. FormClose saves the row and releases the
 * choice tables only when the save lets the dialog close.
 */
#include "screens/TfrmQuestion.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/EditForm.h"
#include "core/Globals.h"
#include "screens/DetailDialog.h"

namespace zl {

namespace {

// Dimension kinds passed to Dimensions->Require for the question table and the choice table.
constexpr int kQuestionKind = 35;
constexpr int kChoiceKind = 36;
// Item index of "Multiple choice" in rgType; its stored value "3" is the same number.
constexpr int kMultipleChoice = 3;

}  // namespace

TfrmQuestion::TfrmQuestion(QWidget* owner) : FormDialog(owner) {
    setObjectName("frmQuestion");
    setWindowTitle("Question");
    // Positions and widths the printout can lay out; checked whoever assigns them.
    qEdit.SetFieldRange("question_promptwidth", 1, 100);
    qEdit.SetFieldRange("question_answerwidth", 1, 100);
    qEdit.SetFieldRange("question_promptrow", 1, 99999);
    qEdit.SetFieldRange("question_answerrow", 1, 99999);
    qEdit.SetFieldRange("question_promptcol", 1, 999999);
    qEdit.SetFieldRange("question_answercol", 1, 999999);

    auto* general = new QFormLayout;
    // edName is kept so that FormShow can put the focus on it.
    edName = AddDataEdit(this, general, "Question name: ", &dsEdit, "question_name");
    edName->setMinimumWidth(300);
    AddDataEdit(this, general, "Prompt: ", &dsEdit, "question_prompt");
    AddDataEdit(this, general, "Default value: ", &dsEdit, "question_default");
    AddDataEdit(this, general, "Minimum numeric value: ", &dsEdit, "question_min");
    AddDataEdit(this, general, "Maximum numeric value: ", &dsEdit, "question_max");
    AddDataEdit(this, general, "Display order: ", &dsEdit, "question_dispord");
    AddDataEdit(this, general, "Question weighting: ", &dsEdit, "question_weight")
        ->SetFloatFormat("0.00");

    grpPrintout = new QGroupBox("Printout settings", this);
    grpPrintout->setObjectName("grpPrintout");
    auto* printout = new QFormLayout(grpPrintout);
    const std::pair<const char*, const char*> positions[] = {
        {"Prompt row: ", "question_promptrow"},      {"Prompt column:", "question_promptcol"},
        {"Prompt width %:", "question_promptwidth"}, {"Answer row: ", "question_answerrow"},
        {"Answer column: ", "question_answercol"},   {"Answer width %:", "question_answerwidth"},
    };
    for (const auto& [label, column] : positions)
        RefuseWhenEntered(AddDataEdit(grpPrintout, printout, label, &dsEdit, column));

    rgType = new widgets::DBRadioGroup(this);
    rgType->setObjectName("rgType");
    rgType->setTitle("Question type");
    // The stored values "0" to "3" follow the item order, so ItemIndex and question_type agree,
    // and kMultipleChoice relies on that.
    rgType->SetItems({"Free text", "Numeric", "Date", "Multiple choice"}, {"0", "1", "2", "3"});
    // Side by side: the four types fit on one line of five columns.
    if (auto* row = qobject_cast<QBoxLayout*>(rgType->layout())) {
        row->setDirection(QBoxLayout::LeftToRight);
        row->addStretch();
    }
    rgType->SetDataSource(&dsEdit);
    rgType->SetDataField("question_type");
    // Each of the four buttons runs rgTypeClick again under RunGuarded, using the same tag.
    for (int i = 0; i < 4; ++i)
        connect(rgType->Button(i), &QAbstractButton::clicked, this,
                [this] { RunGuarded("TfrmQuestion.rgTypeClick", [this] { rgTypeClick(); }); });

    labChoices = new QLabel("Question choices: ", this);
    labChoices->setObjectName("labChoices");
    choiceFrame = new TchildFrame(this);
    choiceFrame->setObjectName("choiceFrame");
    // Stays disabled until FormShow has opened a question and found that it is multiple choice.
    choiceFrame->setEnabled(false);
    choiceFrame->setMinimumHeight(140);

    btnOK = NewSaveAndCloseButton(this);
    // The button only closes the dialog; the saving is done in FormClose, not in this slot.
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);

    auto* top = new QGridLayout;
    top->addLayout(general, 0, 0);
    top->addWidget(grpPrintout, 0, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rgType);
    layout->addWidget(labChoices);
    // Stretch factor 1 gives the choice frame whatever height is left when the dialog grows.
    layout->addWidget(choiceFrame, 1);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    resize(800, 560);
    widgets::Centre(*this);
}

TfrmQuestion::~TfrmQuestion() = default;

void TfrmQuestion::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // The base show runs first, then FormShow under RunGuarded.
    RunGuarded("TfrmQuestion.FormShow", [this] { FormShow(); });
}

void TfrmQuestion::FormShow() {
    // Nothing of an earlier show can be added to until this question is known.
    choiceFrame->setEnabled(false);
    DimensionTable* questions = Dimensions->Require(kQuestionKind, "TfrmQuestion.FormShow");
    DimensionTable* choices = Dimensions->Require(kChoiceKind, "TfrmQuestion.FormShow");
    // Both tables are needed; if either is missing, the adapter is closed and the frame stays
    // disabled.
    if (!questions || !choices) {
        adapter_.Close();
        return;
    }
    // Loads the row whose question_id is the question table's record id; on failure nothing else
    // is set up and the frame stays disabled.
    if (!OpenRecordToEdit(qEdit, "question", "question_id", questions->GetRecordId(), adapter_,
                          "TfrmQuestion.FormShow"))
        return;
    questions->GuardParentOfRow(qEdit);
    // Only a question being added gets a computed place; an edited one keeps its stored order and
    // positions.
    if (questions->GetEditMode() == DimensionTable::Add)
        PlaceNewQuestion();
    edName->setFocus();
    // The row is stored, with editing kept open, before the choice frame is keyed on its
    // question_id.
    StoreAndKeepEditing(qEdit, "TfrmQuestion.FormShow");
    // The choice dialog is built on the first show and reused on later shows.
    if (!choiceDialog_)
        choiceDialog_ = std::make_unique<TfrmChoice>(this);
    choiceFrame->Setup(qChoice, choices, choiceDialog_.get());
    choiceFrame->setParentID(qEdit.FieldByName("question_id").AsInteger());
    // After the set-up, which opens the frame: only a multiple-choice question takes choices.
    rgTypeClick();
}

// Puts the prompt and the answer on the same printout row as the order: prompt in column 1 and
// answer in column 2, each at 50%. Example: if the highest other order is 4, the order, prompt row
// and answer row all become 5.
void TfrmQuestion::PlaceNewQuestion() {
    // One after the highest of the other questions of its own section (whichever list opened
    // it): the first question of a section is number 1, and a deleted question leaves no two
    // questions on one place.
    const int highest = HighestOtherOrder(
        "question", "question_dispord", "quest_section_id",
        qEdit.FieldByName("quest_section_id").AsInteger(), "question_id",
        qEdit.FieldByName("question_id").AsInteger(), "TfrmQuestion.PlaceNewQuestion");
    if (highest < 0)
        return;  // it could not be read, and that has been reported
    const int order = highest + 1;
    qEdit.FieldByName("question_dispord").SetAsInteger(order);
    qEdit.FieldByName("question_promptrow").SetAsInteger(order);
    qEdit.FieldByName("question_promptcol").SetAsInteger(1);
    qEdit.FieldByName("question_promptwidth").SetAsInteger(50);
    qEdit.FieldByName("question_answerrow").SetAsInteger(order);
    qEdit.FieldByName("question_answercol").SetAsInteger(2);
    qEdit.FieldByName("question_answerwidth").SetAsInteger(50);
}

void TfrmQuestion::rgTypeClick() {
    // False whenever the row is closed or another type is chosen, so switching away from multiple
    // choice disables the frame but leaves its choices untouched.
    choiceFrame->setEnabled(qEdit.Active() && rgType->ItemIndex() == kMultipleChoice);
}

// Returns whether the dialog may close. mayClose starts out true, so it changes only when
// SaveAndCloseRecord returns a result.
bool TfrmQuestion::FormClose() {
    bool mayClose = true;
    RunGuarded("TfrmQuestion.FormClose", [this, &mayClose] {
        mayClose = SaveAndCloseRecord(qEdit, this, "TfrmQuestion.FormClose");
        if (!mayClose)
            return;
        // The choice tables are closed only after a save that lets the dialog close; after a
        // refused save they stay open.
        choiceFrame->closeTables();
        choiceFrame->setEnabled(false);
    });
    return mayClose;
}

}  // namespace zl
