/*
 * Edits a system user: a details tab of data-bound edits and a group membership tab with a check
 * list of user groups. The overrides share state. MayOpen sets ownPasswordOnly_, which decides
 * what RecordOpened leaves editable and whether AfterSave writes the memberships. RecordOpened
 * keeps the password as read and clears madeHash_, so that HashNewPassword can tell a newly typed
 * password from a stored hash or one it already made. BeforeSave checks the right again, validates
 * the login and password and hashes last. AfterSave logs a password change and writes the
 * membership changes, and RecordClosed closes both queries.
 */
#include "screens/TfrmSysUser.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DataMod.h"
#include "core/Globals.h"
#include "core/Passwords.h"
#include "core/Rights.h"
#include "platform/db/Unicode.h"
#include "screens/DialogSupport.h"
#include "screens/TfrmContactPerson.h"
#include "screens/TfrmUserGroup.h"
#include "widgets/QtPlatform.h"

namespace zl {

namespace {
// Dimension id of system users; LoginNameFree uses the same value, 4, in its query text.
constexpr int kSysUsers = 4;
// The text default of a new row's text columns.
constexpr const char* kNoValue = "[no value]";
}  // namespace

TfrmSysUser::TfrmSysUser(QWidget* owner) : RecordDialog(owner, "TfrmSysUser", kSysUsers) {
    setObjectName("frmSysUser");
    setWindowTitle("System user");
    PageControl1 = widgets::NewPageControl(this);
    PageControl1->setObjectName("PageControl1");

    auto* details = new QWidget;
    auto* form = new QFormLayout(details);
    edLogin = AddDataEdit(details, form, "Login name: ", &dstEdit, "entity_username");
    edPassword = AddDataEdit(details, form, "Password: ", &dstEdit, "entity_pwd");
    ShowAsPassword(edPassword);
    const std::pair<const char*, const char*> fields[] = {
        {"First name: ", "entity_first"},     {"Last name / surname: ", "entity_name"},
        {"Initials: ", "entity_initials"},    {"Title: ", "entity_title"},
        {"Employee number: ", "entity_code"}, {"Department: ", "entity_department"},
        {"Email:", "entity_email"},           {"Office telephone: ", "entity_officetel"},
        {"Cellular phone: ", "entity_cell"},  {"Facsimile:", "entity_fax"},
    };
    for (const auto& [label, column] : fields)
        AddDataEdit(details, form, label, &dstEdit, column);
    PageControl1->addTab(details, "User details");

    auto* membership = new QWidget;
    auto* membershipLayout = new QVBoxLayout(membership);
    membershipLayout->addWidget(
        new QLabel("Please select the user groups to which this user belongs", membership));
    // The list rows follow qGroup's row order, and CheckedIds relies on that order when it reads
    // the ticks back.
    cbGroup = new QListWidget(membership);
    cbGroup->setObjectName("cbGroup");
    membershipLayout->addWidget(cbGroup);
    PageControl1->addTab(membership, "Group membership");

    btnOK = NewSaveAndCloseButton(this);
    btnCancel = NewCancelButton();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(NewButtonRow(this, btnOK, btnCancel));
    resize(520, 560);
}

TfrmSysUser::~TfrmSysUser() = default;

// Example: with CurUserId 12, editing row 12 opens without MayChangeUsers; adding a row, or
// editing row 13, needs it. A CurUserId of 0 or less never counts as the user's own row.
bool TfrmSysUser::MayOpen(DimensionTable& users) {
    const bool ownRow = users.GetEditMode() == DimensionTable::EditRecord && CurUserId > 0 &&
                        users.GetRecordId() == CurUserId;
    ownPasswordOnly_ = false;
    if (!ownRow)
        return MayChangeUsers(widgets::HandleOf(this));
    // The own row opens either way; the right is asked once.
    ownPasswordOnly_ = !DataMod->checkRight(CurUserId, kChangeSettingsRight);
    return true;
}

void TfrmSysUser::RecordOpened(DimensionTable& /*users*/, DimensionTable* /*details*/) {
    // In own-password mode every data edit except the password becomes read-only; otherwise all of
    // them become editable again, which undoes an earlier open.
    for (auto* edit : findChildren<widgets::DBEdit*>())
        edit->setReadOnly(ownPasswordOnly_ && edit != edPassword);
    cbGroup->setEnabled(!ownPasswordOnly_);
    const int userId = qEdit.FieldByName("entity_id").AsInteger();
    // The password as read is kept so that HashNewPassword can tell it apart from newly typed
    // text.
    storedPassword_ = qEdit.FieldByName("entity_pwd").AsString();
    // Cleared on each open so that a hash made for another row is never taken for this one.
    madeHash_.clear();
    passwordChanged_ = false;
    DataMod->openQuery(DataMod->zlmConn, qGroup, "TfrmSysUser.openTables",
                       "select * from brwUserGroup");
    DataMod->openQuery(DataMod->zlmConn, qLink, "TfrmSysUser.openTables",
                       "select * from group_user_link where sys_user_id=" + std::to_string(userId));
    // Ticks each group that the user's group_user_link rows point to.
    FillCheckList(*cbGroup, qGroup, "Name", "entity_id", qLink, "user_group_id");
}

bool TfrmSysUser::RequireRealValue(widgets::DBEdit* edit) {
    const QString text = edit->text();
    if (!text.isEmpty() && text != kNoValue)
        return true;
    ui::ShowMessage(widgets::HandleOf(this), "Please enter a value here", "No value",
                    ui::Icon::Warning);
    // Both checked edits are on the first tab, so it is brought forward before the focus is set.
    PageControl1->setCurrentIndex(0);
    edit->setFocus();
    return false;
}

bool TfrmSysUser::BeforeSave() {
    // With no record, or after a cancel, there is nothing to check, and the close goes on.
    if (!editForm_->HasRecord() || editForm_->GetCancelled())
        return true;
    // Right 1 is asked again, unless the user changes his own password only, and the row is
    // still his own. Refused, the dialog closes with nothing stored.
    const bool ownRow = qEdit.FieldByName("entity_id").AsInteger() == CurUserId;
    // A refusal has already discarded the changes, so returning true lets the dialog close with
    // nothing stored.
    if (!(ownPasswordOnly_ && ownRow) && !MayStillChangeUsers(*editForm_, *this))
        return true;
    // A row that is not being edited has nothing new to validate or hash.
    if (!qEdit.Editing())
        return true;
    // Stops at the first failure, so the login name is looked up only once both values are real.
    if (!RequireRealValue(edLogin) || !RequireRealValue(edPassword) || !LoginNameFree())
        return false;
    if (!SetFullName(this, qEdit))
        return false;
    // Hashing comes after every check that can refuse, so a refused save leaves the typed text in
    // the edit.
    HashNewPassword();
    return true;
}

bool TfrmSysUser::LoginNameFree() {
    // Names are compared as the login compares them: whole and whatever their letter case.
    db::Query others;
    // Any other entity of dimension 4 whose lowercased username equals the typed name in
    // lowercase; this row's own id is excluded, so saving a user again is not a clash.
    if (!DataMod->openQuery(DataMod->zlmConn, others, "TfrmSysUser.FormClose",
                            "select entity_id from entity where dimension_id=4 and "
                            "lcase(entity_username)=? and entity_id<>?",
                            {db::ToLowerUtf8(edLogin->text().toStdString()),
                             static_cast<long long>(qEdit.FieldByName("entity_id").AsInteger())}))
        return false;  // the data module has told the user
    if (others.IsEmpty())
        return true;
    ui::ShowMessage(widgets::HandleOf(this),
                    "Another user already has this login name. Please enter another login name.",
                    "Login name", ui::Icon::Warning);
    PageControl1->setCurrentIndex(0);
    edLogin->setFocus();
    return false;
}

void TfrmSysUser::HashNewPassword() {
    db::Field& password = qEdit.FieldByName("entity_pwd");
    const std::string text = password.AsString();
    // Until a new password is typed the field holds a hash, which is never hashed again.
    const bool typed = text != storedPassword_ && text != madeHash_;
    // Example: stored hash S, and the user types "secret", which counts as typed, so its hash H
    // goes in and madeHash_ becomes H. If that save fails and is retried, the text equals
    // madeHash_, so it is not typed, and being a hash it is left alone. A stored password that is
    // not a hash is hashed even when nothing was typed.
    if (typed || !IsPasswordHash(text)) {
        madeHash_ = HashPassword(text);
        password.SetAsString(madeHash_);
    }
    // Once a typed password has been seen, this stays true across retried saves, so that AfterSave
    // logs the change.
    passwordChanged_ = passwordChanged_ || typed;
}

bool TfrmSysUser::AfterSave() {
    if (RecordSaved() && passwordChanged_)
        DataMod->logEvent("Password changed", qEdit.FieldByName("entity_username").AsString(),
                          qEdit.FieldByName("entity_id").AsInteger(), kSysUsers);
    // The user is stored first; the memberships are written only once the user is there, and
    // never by a user who may change no more than his password.
    if (RecordSaved() && !ownPasswordOnly_)
        ApplyLinkChanges(
            {"group_user_link", "group_user_link_id", "sys_user_id", "user_group_id",
             qEdit.FieldByName("entity_id").AsInteger(), CheckedIds(*cbGroup, qGroup, "entity_id"),
             LinkedIds(qLink, "user_group_id"), "Group membership changed",
             qEdit.FieldByName("entity_username").AsString(), kSysUsers},
            "TfrmSysUser.saveGroups");
    return true;
}

// Closes the two queries that RecordOpened opened.
void TfrmSysUser::RecordClosed() {
    qGroup.Close();
    qLink.Close();
}

}  // namespace zl
