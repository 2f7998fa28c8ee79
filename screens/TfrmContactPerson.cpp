/*
 * Edits one contact person row through a form of bound edits: each show opens the record handed
 * over by the dimension list, and each close saves it. SetFullName is shared with the customer
 * dialog. It rebuilds the full name from the last name, first names and title before the save. A
 * refused value, or a name that does not fit, keeps the window open with nothing saved. The
 * labels' ranges for birth month and birth day are also set on the query.
 */
#include "screens/TfrmContactPerson.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/EditForm.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "screens/DetailDialog.h"
#include "screens/DialogSupport.h"
#include "widgets/QtPlatform.h"

namespace zl {

// False leaves the caller's save undone, so the dialog stays open.
bool SetFullName(QWidget* dialog, db::Query& entity) {
    entity.UpdateRecord();  // the name parts as the user typed them
    if (!FullNameFits(dialog, entity))
        return false;
    // Last name first. For example, "Smith", "Anna" and "Dr" give "Smith Anna Dr". An empty part
    // still leaves its separating space, so "Smith" alone gives "Smith" followed by two spaces.
    entity.FieldByName("entity_fullname")
        .SetAsString(entity.FieldByName("entity_name").AsString() + " " +
                     entity.FieldByName("entity_first").AsString() + " " +
                     entity.FieldByName("entity_title").AsString());
    // Stored from the parts as the row holds them once saved: another workstation may have
    // changed a part this dialog did not touch.
    entity.SetDerivedColumn("entity_fullname",
                            "coalesce(entity_name,'') || ' ' || coalesce(entity_first,'') || ' ' "
                            "|| coalesce(entity_title,'')");
    return true;
}

TfrmContactPerson::TfrmContactPerson(QWidget* owner) : FormDialog(owner) {
    setObjectName("frmContactPerson");
    setWindowTitle("Contact person");
    auto* form = new QFormLayout;
    const std::pair<const char*, const char*> fields[] = {
        {"First name(s): ", "entity_first"},
        {"Last name: ", "entity_name"},
        {"Title: ", "entity_title"},
        {"Initials: ", "entity_initials"},
        {"Birth month (1-12): ", "entity_birthmonth"},
        {"Birth day (1-31): ", "entity_birthday"},
        {"Office telephone: ", "entity_officetel"},
        {"Home telephone: ", "entity_hometel"},
        {"Cell: ", "entity_cell"},
        {"Fax: ", "entity_fax"},
        {"E-mail: ", "entity_email"},
        {"Building: ", "entity_building"},
        {"Office: ", "entity_office"},
        {"Department: ", "entity_department"},
    };
    // Each edit is bound to dsEntity in the order of the table above and is at least 260 pixels
    // wide.
    for (const auto& [label, column] : fields)
        AddDataEdit(this, form, label, &dsEntity, column)->setMinimumWidth(260);
    // What the labels promise is held to as the user leaves the field.
    qEntity.SetFieldRange("entity_birthmonth", 1, 12);
    qEntity.SetFieldRange("entity_birthday", 1, 31);
    for (const char* column : {"entity_birthmonth", "entity_birthday"})
        RefuseWhenEntered(findChild<widgets::DBEdit*>(column));
    btnOK = NewSaveAndCloseButton(this);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    LayOutForm(this, form, btnOK);
    adjustSize();
    widgets::Centre(*this);
}

void TfrmContactPerson::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // 17 is the same dimension id the customer dialog gives for its contact persons. The row is
    // found by its entity_id.
    OpenHandedRecord(qEntity, 17, "entity", "entity_id", adapter_, "TfrmContactPerson.FormShow");
}

bool TfrmContactPerson::FormClose() {
    // Only a row in edit gets its full name rebuilt. Any other row goes straight to the save.
    if (qEntity.State() == db::DataSetState::dsEdit) {
        try {
            if (!SetFullName(this, qEntity))
                return false;
        } catch (const db::RangeError&) {
            return false;  // a control refused a value and has said why
        } catch (const std::exception& e) {
            // Any other error is logged and the save still goes ahead, with the full name as it
            // stood.
            LogError("TfrmContactPerson.FormClose", e.what(), "");
        }
    }
    // The save's result alone decides whether the window may close.
    return SaveAndCloseRecord(qEntity, this, "TfrmContactPerson.FormClose");
}

}  // namespace zl
