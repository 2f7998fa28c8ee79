/*
 * Edits one image row of a component or assembly: a description, a file path picked through a file
 * dialog, and a button that opens the file with the desktop's program. On show, FormShow requires
 * dimension 29, opens the row whose id that dimension holds, and guards the parent of that row.
 * Choosing a file stores its path and, while the description still reads kNoValue, takes the file
 * name as the description. FormClose saves the row and closes the query unless the save asks to
 * keep the dialog open.
 */
#include "screens/TfrmBillableImage.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/DimCollection.h"
#include "core/EditForm.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "platform/desktop/Desktop.h"
#include "screens/DialogSupport.h"

namespace zl {
namespace {

// The dimension id of billable images, stored in DimensionId by the constructor.
constexpr int kBillableImages = 29;
// The text a new row's text columns start with.
constexpr const char* kNoValue = "[no value]";

}  // namespace

TfrmBillableImage::TfrmBillableImage(QWidget* owner) : FormDialog(owner) {
    setObjectName("frmBillableImage");
    setWindowTitle("Component or assembly image");
    DimensionId = kBillableImages;

    auto* form = new QFormLayout;
    DBEdit1 = new widgets::DBEdit(this);
    DBEdit1->setObjectName("DBEdit1");
    DBEdit1->SetDataSource(&dstEdit);
    DBEdit1->SetDataField("billable_image_descr");
    DBEdit1->setMinimumWidth(320);
    form->addRow("Image description: ", DBEdit1);

    auto* group = new QGroupBox("Image file", this);
    DBText1 = new widgets::DBText(group);
    DBText1->setObjectName("DBText1");
    DBText1->SetDataSource(&dstEdit);
    DBText1->SetDataField("billable_image_file");
    // The path can be selected and copied, but not typed into.
    DBText1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Button1 = new QPushButton("Choose image &file", group);
    Button1->setObjectName("Button1");
    btnView = new QPushButton("&View image", group);
    btnView->setObjectName("btnView");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(btnView);
    buttons->addStretch();
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(DBText1);
    inGroup->addLayout(buttons);

    btnOK = NewSaveAndCloseButton(this);

    OpenpictureDialog1 = new QFileDialog(this);
    OpenpictureDialog1->setObjectName("OpenpictureDialog1");
    // Only a file that exists can be picked. The trailing "*" in the filter lists every file, not
    // just images.
    OpenpictureDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenpictureDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenpictureDialog1->setNameFilter("Image files (*.bmp *.wmf *.jpg *.jpeg *.gif *.png *)");

    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Both buttons run their handlers through RunGuarded, each under its own tag.
        RunGuarded(
            "TfrmBillableImage.Button1Click", [this] { Button1Click(); },
            RefusedEntry::AlreadyShown);
    });
    connect(btnView, &QPushButton::clicked, this, [this] {
        RunGuarded(
            "TfrmBillableImage.btnViewClick", [this] { btnViewClick(); },
            RefusedEntry::AlreadyShown);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    adjustSize();
    widgets::Centre(*this);
}

void TfrmBillableImage::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    try {
        FormShow();
    } catch (const std::exception& e) {
        LogError("TfrmBillableImage.FormShow", e.what(), "");
        // Any failure in FormShow is logged, and the adapter is closed.
        adapter_.Close();
    }
}

void TfrmBillableImage::FormShow() {
    // Centred again on each show, as well as once in the constructor.
    widgets::Centre(*this);
    DimensionTable* images = Dimensions->Require(DimensionId, "TfrmBillableImage.FormShow");
    // Without the images dimension, the dialog closes at once.
    if (!images) {
        adapter_.Close();
        return;
    }
    // An image row that is gone has been reported and the dialog is closing.
    if (OpenRecordToEdit(qEdit, "billable_image", "billable_image_id", images->GetRecordId(),
                         adapter_, "TfrmBillableImage.FormShow"))
        images->GuardParentOfRow(qEdit);
}

void TfrmBillableImage::Button1Click() {
    // A file can be chosen only while the row is being edited.
    if (!qEdit.Active() || !qEdit.Editing())
        return;
    // A description typed just before counts as the user's own.
    if (!DBEdit1->UpdateRecord())
        return;
    // The dialog starts from the path already stored. An empty result leaves the record unchanged.
    const std::string path =
        ChooseFile(OpenpictureDialog1, qEdit.FieldByName("billable_image_file").AsString());
    if (path.empty())
        return;
    const QFileInfo chosen(QString::fromStdString(path));
    qEdit.FieldByName("billable_image_file").SetAsString(path);  // absolute already
    db::Field& descr = qEdit.FieldByName("billable_image_descr");
    // Example: with the description still "[no value]", choosing "C:/img/pump.png" sets it to
    // "pump.png"; a description that was typed stays as it is.
    if (descr.AsString() == kNoValue)
        descr.SetAsString(chosen.fileName().toStdString());
}

void TfrmBillableImage::btnViewClick() {
    if (!qEdit.Active())
        return;
    const std::string path = qEdit.FieldByName("billable_image_file").AsString();
    std::error_code error;
    // The error_code overload does not throw, so a missing path, a folder or a file that cannot be
    // examined just returns.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return;  // nothing to show, and nothing said
    // Through the desktop's program, as every stored document; a program is never run.
    OpenDocumentFile(widgets::HandleOf(this), path);
}

bool TfrmBillableImage::FormClose() {
    // KeepOpen stops the close; any other outcome closes the query and lets the dialog go.
    if (SaveRecord(qEdit, widgets::HandleOf(this), "TfrmBillableImage.FormClose") ==
        SaveOutcome::KeepOpen)
        return false;
    qEdit.Close();
    return true;
}

}  // namespace zl
