/*
 * Steps shared by dialogs that edit a document line or a rate: opening the record a dimension
 * hands over, saving and closing it, dropping a new line that was given up, proposing a rate's
 * period, and filling a new line from a chosen billable item. LineItemDialog uses them in order.
 * OpenLine opens the line and makes the item-type chooser only for a new line; PickNewLineItem
 * fills that line; RecomputeLineTotal keeps its total in step with the edits; and SaveLine stores
 * it.
 */
#include "screens/DetailDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include "core/DateAdjuster.h"
#include "core/DimCollection.h"
#include "core/EditForm.h"
#include "core/Globals.h"
#include "frames/TfrmLookup.h"
#include "screens/TfrmSelItemType.h"

namespace zl {

namespace {

// Dimension number under which an abandoned new line is deleted.
constexpr int kDocumentLines = 24;
// Day count handed to prevDates as the proposed period's length.
constexpr int kPeriodDays = 365;

}  // namespace

// A missing kind closes the form and returns null, while a record that cannot be opened returns
// null without closing it. The kind is returned so the caller can check its edit mode.
DimensionTable* OpenHandedRecord(db::Query& q, int dimension, const std::string& table,
                                 const std::string& keyColumn, ui::Dialog& form,
                                 const std::string& tag) {
    DimensionTable* kind = Dimensions->Require(dimension, tag);
    if (!kind) {
        form.Close();
        return nullptr;
    }
    if (!OpenRecordToEdit(q, table, keyColumn, kind->GetRecordId(), form, tag))
        return nullptr;
    kind->GuardParentOfRow(q);
    return kind;
}

// A KeepOpen outcome leaves both the dialog and the query open; any other outcome closes the
// query.
bool SaveAndCloseRecord(db::Query& q, QWidget* dialog, const std::string& tag) {
    if (SaveRecord(q, widgets::HandleOf(dialog), tag) == SaveOutcome::KeepOpen)
        return false;
    q.Close();
    return true;
}

// Cancel first, so unposted changes are dropped before the line is deleted. The dialog closes even
// when the line kind is not found.
void DropAbandonedLine(QWidget& dialog, db::Query& line, int dimension) {
    line.Cancel();
    if (DimensionTable* lines = Dimensions->Find(dimension))
        lines->Delete(line, widgets::HandleOf(&dialog));
    dialog.close();
}

void ProposeRatePeriod(db::Query& rate, const std::string& table, const std::string& parentColumn,
                       const std::string& fromColumn, const std::string& toColumn) {
    // The parent the rate belongs to is the one the row was stored under.
    const int parent = rate.FieldByName(parentColumn).AsInteger();
    // The parent comes from the row itself, so the rate row must already hold it.
    DateAdjuster adjuster;
    adjuster.prevDates(table, toColumn, parentColumn, parent, rate, fromColumn, toColumn,
                       kPeriodDays);
}

LineItemDialog::LineItemDialog(QWidget* owner) : FormDialog(owner) {
    // A 1 ms single-shot timer, restarted on every show, so its set-up runs once the dialog is on
    // screen.
    Timer1 = NewSetUpTimer(this, 1);
}

LineItemDialog::~LineItemDialog() = default;

void LineItemDialog::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    closing_ = false;
    Timer1->start();
}

bool LineItemDialog::OpenLine(db::Query& line, int dimension, const std::string& table,
                              const std::string& keyColumn, const std::string& tag) {
    // A new line (Add mode) is the only case that returns true and gets a fresh chooser, which
    // replaces any earlier one.
    DimensionTable* lines = OpenHandedRecord(line, dimension, table, keyColumn, adapter_, tag);
    // A line that is gone has been reported and the dialog is closing; an existing line is
    // edited by hand.
    if (!lines || lines->GetEditMode() != DimensionTable::Add)
        return false;
    frmSelItemType = std::make_unique<TfrmSelItemType>(this);
    return true;
}

bool LineItemDialog::SaveLine(db::Query& line, const std::string& tag) {
    // Stays true after a successful save; a refused save resets it so the dialog carries on as
    // open.
    closing_ = true;
    if (!SaveAndCloseRecord(line, this, tag)) {
        closing_ = false;
        return false;
    }
    return true;
}

const LineItemKind* PickNewLineItem(QWidget& dialog, db::Query& line, BillRate& rates,
                                    TfrmSelItemType& chooser, TfrmLookup& lookup) {
    // Each row gives the value stored in doc_item_billtype, the lookup dimension, the line's link
    // column and whether the assembly rate applies.
    static const LineItemKind kinds[] = {
        {0, 14, "service_id", false},
        {1, 10, "component_id", false},
        {2, 11, "assembly_id", true},
    };
    const int type = chooser.selectItemType();
    // A chooser result outside 0 to 2, such as -1, falls back to the second row.
    const LineItemKind& kind = kinds[type >= 0 && type <= 2 ? type : 1];
    const int id = lookup.lookupExecute(kind.lookupDimension, false);
    // An id of 0 or below means nothing was chosen: the new line is deleted and the dialog closed.
    if (id <= 0) {
        DropAbandonedLine(dialog, line, kDocumentLines);
        return nullptr;
    }
    line.FieldByName("doc_item_billtype").SetAsInteger(kind.type);
    line.FieldByName("doc_item_descr").SetAsString(lookup.strValue("billable_descr"));
    line.FieldByName("doc_item_code").SetAsString(lookup.strValue("billable_code"));
    // The item is set before the rate is read, so the rate belongs to the chosen item.
    rates.SetItemID(id);
    line.FieldByName(kind.linkColumn).SetAsInteger(id);
    line.FieldByName("doc_item_rate")
        .SetAsFloat(kind.assembly ? rates.getAssemblyRate() : rates.getRate());
    return &kind;
}

bool RecomputeLineTotal(db::Query& line, BillRate& rates,
                        std::initializer_list<widgets::DBEdit*> edits) {
    // Returns false, leaving the total as it was, unless the line is being edited and every edit's
    // UpdateRecord succeeds. The first refusal stops the loop.
    if (line.State() != db::DataSetState::dsEdit)
        return false;
    // What was typed reaches the record first.
    for (widgets::DBEdit* e : edits)
        if (!e->UpdateRecord())
            return false;
    rates.CalcItemTotal(line);
    return true;
}

}  // namespace zl
