/*
 * Edits a customer across tabs: general and custom data bound to qEdit, the address bound to
 * qAddr, and the customer's contact persons in frContact. RecordDialog calls the hooks in order.
 * OpeningRecord loads the lookup lists and the custom captions. RecordOpened opens the address row
 * and the contact list once the customer row is open. BeforeSave checks the name and rebuilds the
 * full name. AfterSave stores or drops the address, and RecordClosed closes both detail tables.
 * InstallAsNewCustomerDialog lets the lookup frame create a customer through this dialog.
 */
#include "screens/TfrmCustEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "frames/TfrmLookup.h"
#include "platform/db/DbError.h"
#include "screens/DialogSupport.h"
#include "widgets/QtPlatform.h"

namespace zl {
namespace {

// Dimension ids given to RecordDialog: customers as the main table and contact persons as its
// detail.
constexpr int kCustomers = 1;
constexpr int kContactPersons = 17;

}  // namespace

TfrmCustEdit::TfrmCustEdit(QWidget* owner)
    : RecordDialog(owner, "TfrmCustEdit", kCustomers, kContactPersons) {
    setObjectName("frmCustEdit");
    setWindowTitle("Customer");
    PageControl1 = widgets::NewPageControl(this);
    PageControl1->setObjectName("PageControl1");

    auto* general = new QWidget;
    auto* generalForm = new QFormLayout(general);
    cbType = new widgets::DBLookupComboBox(general);
    cbType->setObjectName("cbType");
    cbType->SetListSource(&qType, "customer_type_id", "customer_type_descr");
    cbType->SetDataSource(&dsEdit);
    cbType->SetDataField("customer_type_id");
    generalForm->addRow("Customer type: ", cbType);
    edName = AddDataEdit(general, generalForm,
                         "Customer name (organization name or surname for private individual) :",
                         &dsEdit, "entity_name");
    AddDataEdit(general, generalForm,
                "First name (private individual) or sub-name (organization):", &dsEdit,
                "entity_first");
    AddDataEdit(general, generalForm, "Title: ", &dsEdit, "entity_title");
    AddDataEdit(general, generalForm, "Initials: ", &dsEdit, "entity_initials");
    AddDataEdit(general, generalForm, "Customer code: ", &dsEdit, "entity_code");
    AddDataEdit(general, generalForm, "Legal reference: ", &dsEdit, "entity_legalref");
    AddDataEdit(general, generalForm, "Tax reference: ", &dsEdit, "entity_taxref");
    widgets::DBEdit* taxRate =
        AddDataEdit(general, generalForm, "Tax rate %: ", &dsEdit, "entity_taxrate");
    taxRate->SetFloatFormat("0.000");
    // The tax rate is held between 0 and 1000 percent.
    qEdit.SetFieldRange("entity_taxrate", 0, 1000);
    widgets::DBEdit* discount =
        AddDataEdit(general, generalForm, "Discount %: ", &dsEdit, "entity_discount");
    discount->SetFloatFormat("0.00", "0.000");
    // A percentage: more than all of the price cannot be given away.
    qEdit.SetFieldRange("entity_discount", 0, 100);
    cbRegion = new widgets::DBLookupComboBox(general);
    cbRegion->setObjectName("cbRegion");
    // The list is keyed by entity_id and shows "Region name". The chosen key is stored in the
    // customer's region_id.
    cbRegion->SetListSource(&qRegion, "entity_id", "Region name");
    cbRegion->SetDataSource(&dsEdit);
    cbRegion->SetDataField("region_id");
    generalForm->addRow("Region: ", cbRegion);
    PageControl1->addTab(general, "General");

    auto* address = new QWidget;
    auto* addressForm = new QFormLayout(address);
    const std::pair<const char*, const char*> addressFields[] = {
        {"Postal address: ", "address_postal1"},
        {"", "address_postal2"},
        {"", "address_postal3"},
        {"Postal code: ", "address_pcode"},
        {"Physical address: ", "address_phys1"},
        {"", "address_phys2"},
        {"", "address_phys3"},
        {"", "address_phys4"},
        {"Telephone 1: ", "address_tel1"},
        {"Telephone 2: ", "address_tel2"},
        {"Telephone 3: ", "address_tel3"},
        {"Cell: ", "address_cell"},
        {"E-mail 1: ", "address_email1"},
        {"E-mail 2: ", "address_email2"},
        {"Fax 1: ", "address_fax1"},
        {"Fax 2: ", "address_fax2"},
    };
    for (const auto& [label, column] : addressFields)
        AddDataEdit(address, addressForm, label, &dsAddr, column);
    PageControl1->addTab(address, "Address");

    auto* custom = new QWidget;
    auto* customForm = new QFormLayout(custom);
    // Five edits, bound to entity_f1 to entity_f5. For example, n = 0 gives entity_f1. Their
    // labels stay empty until OpeningRecord fills them.
    for (int n = 0; n < 5; ++n) {
        customLabels[n] = new QLabel(custom);
        auto* edit = new widgets::DBEdit(custom);
        const std::string column = "entity_f" + std::to_string(n + 1);
        edit->setObjectName(QString::fromStdString(column));
        edit->SetDataSource(&dsEdit);
        edit->SetDataField(column);
        customForm->addRow(customLabels[n], edit);
    }
    PageControl1->addTab(custom, "Custom data");

    frContact = new TchildFrame;
    frContact->setObjectName("frContact");
    PageControl1->addTab(frContact, "Contact persons");

    btnOK = new QPushButton("&Save and close", this);
    btnOK->setObjectName("btnOK");
    btnCancel = NewCancelButton();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(NewButtonRow(this, btnOK, btnCancel));
    // Wraps the name edit so that RequireValue in BeforeSave can check it.
    nameEdit_ = std::make_unique<widgets::LineEditAdapter>(*edName);
    resize(640, 520);
}

TfrmCustEdit::~TfrmCustEdit() = default;

void TfrmCustEdit::OpeningRecord() {
    // Both lookup lists are read again for every record opened, and the combos then reload so they
    // show the fresh rows.
    DataMod->openQuery(DataMod->zlmConn, qType, "TfrmCustEdit.openTables",
                       "select * from customer_type order by customer_type_descr");
    DataMod->openQuery(DataMod->zlmConn, qRegion, "TfrmCustEdit.openTables",
                       "select * from brwRegion");
    cbType->ReloadList();
    cbRegion->ReloadList();
    for (int n = 0; n < 5; ++n) {
        const std::string column = "config_entityf" + std::to_string(n + 1);
        // For example, n = 2 reads config_entityf3 as the caption of entity_f3. When qConfig is
        // not open or lacks the column, the label is blank.
        db::Field* caption =
            DataMod->qConfig.Active() ? DataMod->qConfig.FindField(column) : nullptr;
        customLabels[n]->setText(caption ? QString::fromStdString(caption->AsString()) : QString());
    }
}

void TfrmCustEdit::RecordOpened(DimensionTable& /*customers*/, DimensionTable* contacts) {
    // A new customer that could not be stored: the dialog is closing and no other row is opened.
    if (!editForm_->PostNew())
        return;
    // Read once PostNew has succeeded, so a new customer has the id that the address row and the
    // contact list are tied to.
    const int customerId = qEdit.FieldByName("entity_id").AsInteger();
    // Only this customer's address row is ever opened, and stored only while the customer is.
    qAddr.SetParentCheck("entity_id", "entity", "entity_id");
    // When the address cannot be opened, the address tab stays unbound, and the contact list is
    // still set up.
    if (DataMod->OpenByField(qAddr, "address", customerId, "TfrmCustEdit.openTables",
                             "entity_id")) {
        if (qAddr.IsEmpty()) {
            // A new customer, or one whose address was never stored: a new row of its own,
            // stored on save and dropped on cancel.
            if (DataMod->Append(qAddr, "TfrmCustEdit.FormShow"))
                qAddr.FieldByName("entity_id").SetAsInteger(customerId);
        } else {
            // An existing address is put in edit at once, so AfterSave's save covers it.
            qAddr.Edit();
        }
    }
    // A contact dialog is made for each opened customer. It is owned by this dialog and handed to
    // the frame.
    contactDialog_ = std::make_unique<TfrmContactPerson>(this);
    frContact->Setup(qContact, contacts, contactDialog_.get());
    // Ties the contact list to this customer's id.
    frContact->setParentID(customerId);
}

void TfrmCustEdit::InstallAsNewCustomerDialog() {
    TfrmLookup::InstallNewCustomerDialog([](QWidget* owner) {
        // A modal dialog is made for each call. The result is 0 when the dialog was cancelled or
        // the customers dimension is not found; otherwise it is the record id that the customers
        // dimension holds afterwards.
        TfrmCustEdit customer(owner);
        customer.exec();
        const DimensionTable* customers = Dimensions->Find(kCustomers);
        return customer.Cancelled() || !customers ? 0 : customers->GetRecordId();
    });
}

bool TfrmCustEdit::BeforeSave() {
    // An empty name stops the save before anything else is checked.
    if (!editForm_->RequireValue(widgets::HandleOf(this), *nameEdit_, "entity_name"))
        return false;
    // The full name is rebuilt only when the dialog was not cancelled and the customer row is in
    // edit.
    if (!editForm_->GetCancelled() && qEdit.Editing()) {
        try {
            if (!SetFullName(this, qEdit))
                return false;
        } catch (const db::RangeError&) {
            return false;  // a control refused a value and has said why
        } catch (const std::exception& e) {
            LogError("TfrmCustEdit.FormClose", e.what(), "");
        }
    }
    return true;
}

bool TfrmCustEdit::AfterSave() {
    // The address is saved only once the customer is.
    if (editForm_->GetCancelled()) {
        // On cancel, the address edit is dropped unstored and the dialog still closes.
        cancelled_ = true;
        if (qAddr.Editing())
            qAddr.Cancel();
        return true;
    }
    // Closing goes on unless saving the address asks to keep the window open.
    return SaveRecord(qAddr, widgets::HandleOf(this), "TfrmCustEdit.FormClose") !=
           SaveOutcome::KeepOpen;
}

void TfrmCustEdit::RecordClosed() {
    // Both detail tables are closed, so the next customer opens them afresh.
    qAddr.Close();
    frContact->closeTables();
}

}  // namespace zl
