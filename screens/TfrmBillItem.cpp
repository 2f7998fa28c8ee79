/*
 * A dialog for one document line. The constructor builds a read-only item-type choice and eight
 * edits bound to the line; six of them are price fields with this dialog as their event filter.
 * Timer1's timeout first drops the line's field ranges, then has SetUpLine open and price a new
 * line, then puts the ranges back. Leaving a price field recomputes the total unless closing_ is
 * set, and FormClose hands the line to SaveLine.
 */
#include "screens/TfrmBillItem.h"

#include <QEvent>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "frames/TfrmLookup.h"
#include "screens/TfrmSelItemType.h"

namespace zl {

namespace {

// Beyond this size a line's total no longer holds its cents exactly.
constexpr double kLargestLineValue = 999999999999;

// Holds what is typed into the price fields to what a line can mean.
void LimitLineEntries(db::Query& line) {
    // Quantity and rate may be negative, up to kLargestLineValue either way; tax and discount are
    // percentages from 0 to 100.
    line.SetFieldRange("doc_item_qty", -kLargestLineValue, kLargestLineValue);
    line.SetFieldRange("doc_item_rate", -kLargestLineValue, kLargestLineValue);
    line.SetFieldRange("doc_item_tax", 0, 100);
    line.SetFieldRange("doc_item_discount", 0, 100);
}

}  // namespace

TfrmBillItem::TfrmBillItem(QWidget* owner) : LineItemDialog(owner) {
    setObjectName("frmBillItem");
    DBRadioGroup1 = new widgets::DBRadioGroup(this);
    DBRadioGroup1->setObjectName("DBRadioGroup1");
    DBRadioGroup1->setTitle("Item type");
    // The three labels store "0", "1" and "2" in doc_item_billtype; the group is disabled, so the
    // type is shown but cannot be changed here.
    DBRadioGroup1->SetItems({"Service", "Component", "Assembly"}, {"0", "1", "2"});
    DBRadioGroup1->SetDataSource(&dsEdit);
    DBRadioGroup1->SetDataField("doc_item_billtype");
    DBRadioGroup1->setEnabled(false);

    auto* form = new QFormLayout;
    // With price set, the edit gets a numeric format, right alignment and this dialog as its event
    // filter, so leaving it recomputes the total; description and code get none of these.
    auto edit = [&](const char* name, const char* label, const char* column, bool price) {
        widgets::DBEdit* e = AddNamedEdit(this, form, name, label, &dsEdit, column);
        if (price) {
            e->SetFloatFormat("0.00", "0.000");
            e->setAlignment(Qt::AlignRight);
            e->installEventFilter(this);
        }
        return e;
    };
    DBEdit1 = edit("DBEdit1", "Description: ", "doc_item_descr", false);
    DBEdit1->setMinimumWidth(320);
    DBEdit2 = edit("DBEdit2", "Code: ", "doc_item_code", false);
    DBEdit3 = edit("DBEdit3", "Quantity: ", "doc_item_qty", true);
    DBEdit4 = edit("DBEdit4", "Rate: ", "doc_item_rate", true);
    DBEdit5 = edit("DBEdit5", "Tax %: ", "doc_item_tax", true);
    DBEdit6 = edit("DBEdit6", "Discount %: ", "doc_item_discount", true);
    DBEdit7 = edit("DBEdit7", "Amount: ", "doc_item_total", true);
    DBEdit8 = edit("DBEdit8", "Rate of exchange:", "doc_item_roe", true);

    btnOK = NewSaveAndCloseButton(this);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    // Inserted at position 0 of the layout LayOutForm returns, so the item type sits above the
    // form.
    LayOutForm(this, form, btnOK)->insertWidget(0, DBRadioGroup1);

    connect(Timer1, &QTimer::timeout, this, &TfrmBillItem::Timer1Timer);
    adjustSize();
    widgets::Centre(*this);
}

TfrmBillItem::~TfrmBillItem() = default;

void TfrmBillItem::Timer1Timer() {
    // Stopped first, so one start of the timer runs the set-up only once.
    Timer1->stop();
    // The line's own values come in first (a customer's tax rate may lie above 100 %); what the
    // user types afterwards is held to what a line can mean.
    qEdit.ClearFieldRanges();
    // LimitLineEntries runs even when SetUpLine returns early, so the ranges are always back on
    // after the timeout.
    SetUpLine();
    LimitLineEntries(qEdit);
}

void TfrmBillItem::SetUpLine() {
    // Each set-up makes a new lookup form, and the old one is destroyed.
    frmLookup = std::make_unique<TfrmLookup>(this);
    // 24 is the dimension that DocumentDialog requires for its lines as kDocumentLine. If the line
    // cannot be opened, nothing is priced.
    if (!OpenLine(qEdit, 24, "doc_item", "doc_item_id", "TfrmBillItem.Timer1Timer"))
        return;
    // A null kind means no item was picked, and the line keeps what OpenLine gave it.
    const LineItemKind* kind = PickNewLineItem(*this, qEdit, rates_, *frmSelItemType, *frmLookup);
    if (!kind)
        return;
    // An assembly takes its cost rate from the assembly cost, any other kind from the plain cost.
    qEdit.FieldByName("doc_item_qty").SetAsFloat(frmLookup->numValue("billable_defqty"));
    qEdit.FieldByName("doc_item_costrate")
        .SetAsFloat(kind->assembly ? rates_.getAssemblyCost() : rates_.getCost());
    const int line = qEdit.FieldByName("doc_item_id").AsInteger();
    // Tax and rate of exchange are looked up for this line's id, and discount starts at 0.
    // CalcItemTotal then derives the total from all of these.
    qEdit.FieldByName("doc_item_tax").SetAsFloat(rates_.getCustomerTaxRate(line));
    qEdit.FieldByName("doc_item_discount").SetAsFloat(0);
    qEdit.FieldByName("doc_item_roe").SetAsFloat(rates_.getROE(line));
    rates_.CalcItemTotal(qEdit);
}

void TfrmBillItem::RecomputeTotal() {
    // The six price edits are handed over along with the line and its rates.
    RecomputeLineTotal(qEdit, rates_, {DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8});
}

bool TfrmBillItem::eventFilter(QObject* watched, QEvent* event) {
    // While closing_ is set, losing focus recomputes nothing; every event still goes on to the
    // base filter.
    if (event->type() == QEvent::FocusOut && !closing_)
        RecomputeTotal();
    return LineItemDialog::eventFilter(watched, event);
}

bool TfrmBillItem::FormClose() {
    return SaveLine(qEdit, "TfrmBillItem.FormClose");
}

}  // namespace zl
