/*
 * Edits one bill rate: an internal cost, a markup, a selling rate and a from/to period. Amount
 * ranges are set in the constructor. On show, FormShow opens the record handed over for dimension
 * 21, proposes a period for a new rate, and then binds the two date frames. Leaving the markup
 * edit recomputes the selling rate, while leaving the cost or selling edit only writes it into the
 * record. FormClose checks the period order and then saves, with closing_ keeping the focus
 * handler quiet during the save.
 */
#include "screens/TfrmBillRate.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QPushButton>

#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "frames/TdtFrame.h"
#include "platform/db/DbError.h"
#include "screens/DetailDialog.h"

namespace zl {
namespace {

constexpr int kBillRates = 21;
// The upper bound for every amount column; all of them must be 0 or more.
constexpr double kLargestAmount = 9e99;

}  // namespace

TfrmBillRate::TfrmBillRate(QWidget* owner) : FormDialog(owner) {
    setObjectName("frmBillRate");
    setWindowTitle("Bill rate");
    qEdit.SetFieldRange("bill_rate_selling", 0, kLargestAmount);
    qEdit.SetFieldRange("bill_rate_cost", 0, kLargestAmount);
    qEdit.SetFieldRange("bill_rate_markup", 0, kLargestAmount);
    // The maximum discount has no edit in this dialog, yet it is still held to a percentage.
    qEdit.SetFieldRange("bill_rate_maxdisc", 0, 100);

    auto* form = new QFormLayout;
    dtFrame1 = AddDateFrame(this, form, "dtFrame1", "From date: ");
    dtFrame2 = AddDateFrame(this, form, "dtFrame2", "To date: ");
    auto edit = [&](const char* name, const char* label, const char* column) {
        widgets::DBEdit* e = AddNamedEdit(this, form, name, label, &dsRate, column);
        e->SetFloatFormat("0.00", "0.000");
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "Internal cost: ", "bill_rate_cost");
    DBEdit2 = edit("DBEdit2", "Markup %:", "bill_rate_markup");
    DBEdit3 = edit("DBEdit3", "Selling rate (excluding taxes): ", "bill_rate_selling");
    // All three amount edits report their focus loss to eventFilter.
    for (widgets::DBEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        e->installEventFilter(this);

    btnOK = NewOKButton(this);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    LayOutForm(this, form, btnOK);
    adjustSize();
}

void TfrmBillRate::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // Reset on every show, so a dialog shown again after closing recomputes on focus loss once
    // more.
    closing_ = false;
    try {
        FormShow();
    } catch (const std::exception& e) {
        LogError("TfrmBillRate.FormShow", e.what(), "");
        // Any failure in FormShow is logged, and the adapter is closed.
        adapter_.Close();
    }
}

void TfrmBillRate::FormShow() {
    DimensionId = kBillRates;
    widgets::Centre(*this);
    // A rate that is gone has been reported and the dialog is closing.
    DimensionTable* rates = OpenHandedRecord(qEdit, DimensionId, "bill_rate", "bill_rate_id",
                                             adapter_, "TfrmBillRate.FormShow");
    if (!rates)
        return;
    // A new rate gets its proposed period before the date frames are bound to its columns.
    if (rates->GetEditMode() == DimensionTable::Add)
        proposePeriod();
    dtFrame1->bindField(qEdit, "bill_rate_from");
    dtFrame2->bindField(qEdit, "bill_rate_to");
}

void TfrmBillRate::proposePeriod() {
    ProposeRatePeriod(qEdit, "bill_rate", "billable_id", "bill_rate_from", "bill_rate_to");
}

void TfrmBillRate::DBEdit2Exit() {
    // With no record in edit there is nothing to recompute.
    if (!qEdit.Active() || !qEdit.Editing())
        return;
    // What was typed reaches the record first; a refused value has been explained.
    if (!DBEdit1->UpdateRecord() || !DBEdit2->UpdateRecord())
        return;
    const long double cost = qEdit.FieldByName("bill_rate_cost").AsFloat();
    const long double markup = qEdit.FieldByName("bill_rate_markup").AsFloat();
    // Example: cost 40 and markup 25 give 40 × (0.25 + 1) = 50. The product is computed in long
    // double and narrowed to double when it is stored.
    const long double selling = cost * (markup / 100.0L + 1.0L);
    try {
        // A product above kLargestAmount, such as cost 9e99 with markup 50, is refused by the
        // field range.
        qEdit.FieldByName("bill_rate_selling").SetAsFloat(static_cast<double>(selling));
    } catch (const db::RangeError& e) {
        // The product lies beyond what a rate may hold: the selling rate stays as it was.
        ui::ShowMessage(widgets::HandleOf(this), e.what(), "Invalid value", ui::Icon::Warning);
    }
}

bool TfrmBillRate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || closing_)
        return FormDialog::eventFilter(watched, event);
    // Only the user moving to another control leaves a field; another window taking the focus
    // (a message box) does not.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus lost because another window became active or a popup opened leaves the fields alone.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return FormDialog::eventFilter(watched, event);
    try {
        // DBEdit2 recomputes the selling rate; DBEdit1 and DBEdit3 only write their text; any
        // other watched object gets nothing.
        if (watched == DBEdit2)
            DBEdit2Exit();
        else if (watched == DBEdit1 || watched == DBEdit3)
            static_cast<widgets::DBEdit*>(watched)->UpdateRecord();  // a refusal is said here
    } catch (const std::exception& e) {
        // Each failure is logged under the handler it came from, and the event still reaches the
        // base filter.
        LogError(watched == DBEdit2 ? "TfrmBillRate.DBEdit2Exit" : "TfrmBillRate.FieldExit",
                 e.what(), "");
    }
    return FormDialog::eventFilter(watched, event);
}

bool TfrmBillRate::FormClose() {
    // A period out of order keeps the dialog open, and nothing is saved.
    if (!PeriodInOrder(dtFrame1, dtFrame2))
        return false;
    // Set before the save, so focus lost while saving triggers no recomputation.
    closing_ = true;
    // A failed save keeps the dialog open, its fields recomputing again.
    closing_ = SaveAndCloseRecord(qEdit, this, "TfrmBillRate.FormClose");
    return closing_;
}

}  // namespace zl
