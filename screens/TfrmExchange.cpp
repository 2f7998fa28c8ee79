/*
 * Edits one exchange rate row: the from and to dates in date frames, and the rate in a bound edit.
 * On show, it opens the handed record, proposes a period for a new rate, then binds the date
 * frames. On close, it checks that the period is in order and saves. A failure during show closes
 * the dialog before the error is passed on.
 */
#include "screens/TfrmExchange.h"

#include <QFormLayout>
#include <QPushButton>

#include "core/EditForm.h"
#include "core/Globals.h"
#include "frames/TdtFrame.h"
#include "screens/DetailDialog.h"

namespace zl {
namespace {

constexpr int kExchangeRates = 27;
// The upper bound of the rate's field range, which runs from 0.
constexpr double kLargestRate = 9e99;

}  // namespace

TfrmExchange::TfrmExchange(QWidget* owner) : FormDialog(owner) {
    setObjectName("FormExchange");
    setWindowTitle("Rate of Exchange");
    qEdit.SetFieldRange("exchange_rate", 0, kLargestRate);

    auto* form = new QFormLayout;
    dtFrame1 = AddDateFrame(this, form, "dtFrame1", "From date: ");
    dtFrame2 = AddDateFrame(this, form, "dtFrame2", "To date: ");
    DBEdit1 =
        AddNamedEdit(this, form, "DBEdit1", "Rate of exchange (1: x):", &dsRate, "exchange_rate");
    DBEdit1->SetFloatFormat("0.00", "0.000");
    DBEdit1->setAlignment(Qt::AlignRight);
    RefuseWhenEntered(DBEdit1);

    btnOK = NewOKButton(this);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    LayOutForm(this, form, btnOK);
    adjustSize();
    widgets::Centre(*this);
}

void TfrmExchange::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    RunGuarded("TfrmExchange.FormShow", [this] {
        try {
            FormShow();
        } catch (...) {
            // The dialog is closed before the rethrow, so it does not stay up without a record.
            adapter_.Close();
            throw;
        }
    });
}

void TfrmExchange::FormShow() {
    DimensionId = kExchangeRates;
    widgets::Centre(*this);
    // A rate that is gone has been reported and the dialog is closing.
    DimensionTable* rates = OpenHandedRecord(qEdit, DimensionId, "exchange_rate",
                                             "exchange_rate_id", adapter_, "TfrmExchange.FormShow");
    if (!rates)
        return;
    // The period is proposed before the frames are bound, so that they show the proposed dates.
    if (rates->GetEditMode() == DimensionTable::Add)
        proposePeriod();
    dtFrame1->bindField(qEdit, "exchange_rate_from");
    dtFrame2->bindField(qEdit, "exchange_rate_to");
}

void TfrmExchange::proposePeriod() {
    ProposeRatePeriod(qEdit, "exchange_rate", "region_id", "exchange_rate_from",
                      "exchange_rate_to");
}

bool TfrmExchange::FormClose() {
    // Dates out of order keep the window open with nothing saved.
    if (!PeriodInOrder(dtFrame1, dtFrame2))
        return false;
    bool mayClose = false;
    RunGuarded(
        "TfrmExchange.FormClose",
        [this, &mayClose] { mayClose = SaveAndCloseRecord(qEdit, this, "TfrmExchange.FormClose"); },
        RefusedEntry::AlreadyShown);
    return mayClose;
}

}  // namespace zl
