/*
 * Edits one business unit through the shared record dialog. The General tab is bound to the unit's
 * row through dsEdit, and the Address tab to its single address row through dsAddr. When the base
 * dialog opens a record, RecordOpened opens or appends that address row and makes the address
 * edits read-only when there is none to edit. BeforeSave stores or drops the address before the
 * unit is saved, AfterSave calls PassOrganizationName once the unit is saved, and RecordClosed
 * closes the address row. The logo is kept only as a file path, picked with a file dialog and
 * opened with the desktop's program.
 */
#include "screens/TfrmBusUnit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "core/DataMod.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "core/ReportServer.h"
#include "screens/DialogSupport.h"
#include "widgets/QtPlatform.h"

namespace zl {
namespace {

// Handed to RecordDialog as the kind of record this dialog edits.
constexpr int kBusinessUnits = 5;

}  // namespace

TfrmBusUnit::TfrmBusUnit(QWidget* owner) : RecordDialog(owner, "TfrmBusUnit", kBusinessUnits) {
    setObjectName("FormBusUnit");
    setWindowTitle("Business Unit");
    PageControl1 = widgets::NewPageControl(this);
    PageControl1->setObjectName("PageControl1");

    auto* general = new QWidget;
    auto* generalForm = new QFormLayout(general);
    AddDataEdit(general, generalForm, "Business unit name:", &dsEdit, "entity_name");
    AddDataEdit(general, generalForm, "Our reference code:  ", &dsEdit, "entity_code");
    AddDataEdit(general, generalForm, "Legal reference number: ", &dsEdit, "entity_legalref");
    AddDataEdit(general, generalForm, "Tax reference number: ", &dsEdit, "entity_taxref");
    btnImage = new QPushButton("Business unit logo image", general);
    btnImage->setObjectName("btnImage");
    btnImage->setToolTip("Click here to pick an image file for use as a logo");
    btnView = new QPushButton("&View logo", general);
    btnView->setObjectName("btnView");
    auto* logoButtons = new QHBoxLayout;
    logoButtons->addWidget(btnImage);
    logoButtons->addWidget(btnView);
    logoButtons->addStretch();
    generalForm->addRow(logoButtons);
    // Shows the stored logo path in bold; btnImageClick is the only code here that changes the
    // path.
    DBText1 = new widgets::DBText(general);
    DBText1->setObjectName("DBText1");
    DBText1->SetDataSource(&dsEdit);
    DBText1->SetDataField("entity_logo");
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    // Mouse selection only, so the path can be copied but not typed over.
    DBText1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    generalForm->addRow(DBText1);
    PageControl1->addTab(general, "General");

    auto* address = new QWidget;
    auto* addressForm = new QFormLayout(address);
    auto heading = [&](const char* text) {
        auto* label = new QLabel(text, address);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        addressForm->addRow(label);
    };
    // Every address edit is collected so SetAddressEditable can switch them all at once; the
    // General tab's edits are not collected and are left as the base dialog sets them.
    auto edits = [&](const std::vector<std::pair<const char*, const char*>>& fields) {
        for (const auto& [label, column] : fields)
            addressEdits.push_back(AddDataEdit(address, addressForm, label, &dsAddr, column));
    };
    heading("Postal address");
    edits({{"Postal address line 1: ", "address_postal1"},
           {"Postal address line 2: ", "address_postal2"},
           {"Postal address line 3: ", "address_postal3"},
           {"Postal code: ", "address_pcode"}});
    heading("Physical address");
    edits({{"Physical address line 1: ", "address_phys1"},
           {"Physical address line 2: ", "address_phys2"},
           {"Physical address line 3: ", "address_phys3"},
           {"Physical address line 4: ", "address_phys4"},
           {"Telephone number 1: ", "address_tel1"},
           {"Telephone number 2: ", "address_tel2"},
           {"Telephone number 3: ", "address_tel3"},
           {"Mobile phone: ", "address_cell"},
           {"email 1: ", "address_email1"},
           {"email 2: ", "address_email2"},
           {"Facsimile number 1: ", "address_fax1"},
           {"Facsimile number 2: ", "address_fax2"}});
    PageControl1->addTab(address, "Address");

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    // Only a file that already exists can be chosen, so the stored logo path names a file at the
    // time it is picked.
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);

    btnOK = NewSaveAndCloseButton(this);
    btnCancel = NewCancelButton();
    // Each handler runs through RunGuarded under its own tag, so a failure in a click is handled
    // there instead of leaving the slot.
    connect(btnImage, &QPushButton::clicked, this,
            [this] { RunGuarded("TfrmBusUnit.btnImageClick", [this] { btnImageClick(); }); });
    connect(btnView, &QPushButton::clicked, this,
            [this] { RunGuarded("TfrmBusUnit.btnViewClick", [this] { btnViewClick(); }); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(NewButtonRow(this, btnOK, btnCancel));
    resize(560, 560);
    widgets::Centre(*this);
}

TfrmBusUnit::~TfrmBusUnit() = default;

void TfrmBusUnit::SetAddressEditable(bool editable) {
    for (widgets::DBEdit* edit : addressEdits)
        edit->setReadOnly(!editable);
}

// The read-only state follows openTables: the address is writable only when its row is open for
// editing or appending.
void TfrmBusUnit::RecordOpened(DimensionTable& units, DimensionTable* /*details*/) {
    // Set last: a data control shows itself writable again whenever its row set closes.
    SetAddressEditable(openTables(units.GetEditMode() == DimensionTable::Add));
}

bool TfrmBusUnit::openTables(bool adding) {
    // The unit's key is read from the unit's row before any new unit is posted.
    const int unitId = qEdit.FieldByName("entity_id").AsInteger();
    // The address is stored only while its unit is.
    qAddr.SetParentCheck("entity_id", "entity", "entity_id");
    if (!DataMod->OpenByField(qAddr, "address", unitId, "TfrmBusUnit.openTables", "entity_id"))
        return false;  // reported
    // Adding order matters: the unit is posted first, then one address row is appended, and that
    // row's entity_id is set.
    if (adding) {
        // The new unit is stored at once; its address row carries its key from the start.
        if (!editForm_->PostNew())
            return false;
        if (!DataMod->Append(qAddr, "TfrmBusUnit.FormShow"))
            return false;
        qAddr.FieldByName("entity_id").SetAsInteger(unitId);
        return true;
    }
    // A unit stored without an address gets none here: its fields stay read-only.
    if (!DataMod->Seek(qAddr, "entity_id", unitId) || qAddr.IsEmpty()) {
        qAddr.Close();
        return false;
    }
    // Puts the found address row into edit mode, so BeforeSave has pending changes to save.
    qAddr.Edit();
    return true;
}

void TfrmBusUnit::btnImageClick() {
    // A logo can only be picked while the unit's row is open and in edit or insert mode; otherwise
    // the click does nothing.
    if (!qEdit.Active() || !qEdit.Editing())
        return;
    // The dialog starts from the current path. An empty result means nothing was chosen, and the
    // stored path is kept.
    const std::string path = ChooseFile(OpenDialog1, qEdit.FieldByName("entity_logo").AsString());
    if (!path.empty())
        qEdit.FieldByName("entity_logo").SetAsString(path);
}

void TfrmBusUnit::btnViewClick() {
    if (!qEdit.Active())
        return;
    const std::string path = qEdit.FieldByName("entity_logo").AsString();
    std::error_code error;
    // The error_code overload makes a missing or unreadable path return quietly instead of
    // throwing. Folders and other non-regular files are not opened.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return;
    OpenDocumentFile(widgets::HandleOf(this), path);
}

bool TfrmBusUnit::BeforeSave() {
    // The address first: after a confirmed cancel its pending changes are dropped.
    if (editForm_->GetCancelled()) {
        if (qAddr.Active() && qAddr.Editing())
            qAddr.Cancel();
        return true;
    }
    // Only a KeepOpen outcome holds the dialog open, so the user can correct the address; a saved
    // or discarded address lets the unit's save proceed.
    return SaveRecord(qAddr, widgets::HandleOf(this), "TfrmBusUnit.FormClose") !=
           SaveOutcome::KeepOpen;
}

bool TfrmBusUnit::AfterSave() {
    // Printouts carry the first unit's name: a rename reaches the report server at once. The
    // unit is stored whatever the server answers, so the dialog closes all the same.
    if (RecordSaved())
        RunGuarded(Tag("FormClose"), [this] { PassOrganizationName(Tag("FormClose")); });
    return true;
}

void TfrmBusUnit::RecordClosed() {
    // Ends each record's use of the address row, so the next record's openTables starts from a
    // closed query.
    qAddr.Close();
}

}  // namespace zl
