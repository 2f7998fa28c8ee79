/*
 * Edits a user group and the operations granted to it, and holds the link helpers that the system
 * user dialog also uses. FillCheckList fills a check list from an item query and ticks the items
 * found in a link query. CheckedIds reads the ticks back by position against the same item query,
 * and ApplyLinkChanges writes only the difference from the link ids read at open, in one
 * transaction. MayStillChangeUsers checks the change-users right again at save and discards the
 * edit if the right is gone. The group dialog opens both queries for each record, writes the
 * rights after its row is saved, and closes the queries on record close.
 */
#include "screens/TfrmUserGroup.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <iterator>

#include "core/DataMod.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "core/Rights.h"
#include "platform/db/Connection.h"
#include "screens/DialogSupport.h"
#include "widgets/QtPlatform.h"

namespace zl {
namespace {

// Dimension id of user groups, given to RecordDialog and to the audit row.
constexpr int kUserGroups = 3;

}  // namespace

bool ApplyLinkChanges(const LinkRewrite& links, const std::string& tag) {
    // Only what was ticked or unticked in this dialog changes: another administrator may have
    // granted or revoked other links since the dialog read them, and those stay as stored.
    std::vector<int> before = links.storedIds, after = links.otherIds;
    // std::set_difference needs both ranges sorted. Example: stored {2,5,7} and ticked {5,7,9}
    // give added {9} and removed {2}.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<int> added, removed;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(removed));
    // Nothing changed: no keys are taken, no transaction is opened and no audit row is written.
    if (added.empty() && removed.empty())
        return true;
    // One block of keys covers all inserts: with 3 ids added and firstKey 100, the rows get 100,
    // 101 and 102. Keys are requested only when something is added.
    const int firstKey = added.empty() ? 0 : DataMod->nextIDs(static_cast<int>(added.size()));
    if (!added.empty() && firstKey == 0)
        return false;  // the counter has said why; the stored links stay as they were
    const std::string owner = links.ownerColumn + "=" + std::to_string(links.ownerId);
    std::string error;
    bool stored = false;
    try {
        // Any Execute that throws skips Commit, so stored stays false.
        db::Transaction transaction(DataMod->zlmConn);
        for (int other : removed)
            DataMod->zlmConn.Execute("delete from " + links.table + " where " + owner + " and " +
                                     links.otherColumn + "=" + std::to_string(other));
        // A link granted meanwhile by someone else is not written twice.
        for (std::size_t i = 0; i < added.size(); ++i)
            DataMod->zlmConn.Execute(
                "insert into " + links.table + "(" + links.keyColumn + ", " + links.ownerColumn +
                ", " + links.otherColumn + ") select " +
                std::to_string(firstKey + static_cast<int>(i)) + "," +
                std::to_string(links.ownerId) + "," + std::to_string(added[i]) +
                " where not exists (select 1 from " + links.table + " where " + owner + " and " +
                links.otherColumn + "=" + std::to_string(added[i]) + ")");
        transaction.Commit();
        stored = true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The audit row is written only after a commit, and only when an event text is given.
    if (stored) {
        if (!links.auditEvent.empty())
            DataMod->logEvent(links.auditEvent, links.ownerName, links.ownerId,
                              links.ownerDimension);
        return true;
    }
    // Reported only now that the transaction has rolled back and released the database.
    LogError(tag, error, "");
    return false;
}

// Pairs list row i with query row i and stops when either runs out, so the list must have been
// filled from this query in its order; an inactive query yields no ids.
std::vector<int> CheckedIds(const QListWidget& list, db::Query& q, const std::string& column) {
    std::vector<int> ids;
    if (!q.Active())
        return ids;
    int i = 0;
    for (q.First(); !q.Eof() && i < list.count(); q.Next(), ++i) {
        if (list.item(i)->checkState() == Qt::Checked)
            ids.push_back(q.FieldByName(column).AsInteger());
    }
    return ids;
}

// An inactive query yields an empty vector, and duplicate values are kept as read.
std::vector<int> LinkedIds(db::Query& links, const std::string& column) {
    std::vector<int> ids;
    if (links.Active())
        for (links.First(); !links.Eof(); links.Next())
            ids.push_back(links.FieldByName(column).AsInteger());
    return ids;
}

void FillCheckList(QListWidget& list, db::Query& items, const std::string& textColumn,
                   const std::string& idColumn, db::Query& links, const std::string& linkColumn) {
    // Cleared even when items is inactive, so a failed open leaves an empty list rather than an
    // older one.
    list.clear();
    if (!items.Active())
        return;
    const std::vector<int> linked = LinkedIds(links, linkColumn);
    for (items.First(); !items.Eof(); items.Next()) {
        auto* item = new QListWidgetItem(
            QString::fromStdString(items.FieldByName(textColumn).AsString()), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const int id = items.FieldByName(idColumn).AsInteger();
        // A linear search through the linked ids for each item.
        const bool held = std::find(linked.begin(), linked.end(), id) != linked.end();
        item->setCheckState(held ? Qt::Checked : Qt::Unchecked);
    }
}

// True when there is no record, after a cancel, or while the right is still held; only in the
// remaining case are the changes discarded.
bool MayStillChangeUsers(EditForm& editor, QWidget& dialog) {
    if (!editor.HasRecord() || editor.GetCancelled() || MayChangeUsers(widgets::HandleOf(&dialog)))
        return true;
    editor.Discard();
    return false;
}

TfrmUserGroup::TfrmUserGroup(QWidget* owner) : RecordDialog(owner, "TfrmUserGroup", kUserGroups) {
    setObjectName("frmUserGroup");
    setWindowTitle("User Group");
    PageControl1 = widgets::NewPageControl(this);
    PageControl1->setObjectName("PageControl1");

    auto* details = new QWidget;
    auto* form = new QFormLayout(details);
    edName = AddDataEdit(details, form, "User group name: ", &dstEdit, "entity_name");
    edCode = AddDataEdit(details, form, "User group code: ", &dstEdit, "entity_code");
    PageControl1->addTab(details, "Group details");

    cbSysOp = new QListWidget;
    cbSysOp->setObjectName("cbSysOp");
    PageControl1->addTab(cbSysOp, "Group rights");

    btnOK = NewSaveAndCloseButton(this);
    btnCancel = NewCancelButton();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(NewButtonRow(this, btnOK, btnCancel));
    resize(480, 400);
}

TfrmUserGroup::~TfrmUserGroup() = default;

bool TfrmUserGroup::MayOpen(DimensionTable& /*groups*/) {
    // Every group needs the right to open; unlike the user dialog, there is no exception for the
    // user's own row.
    return MayChangeUsers(widgets::HandleOf(this));
}

void TfrmUserGroup::RecordOpened(DimensionTable& /*groups*/, DimensionTable* /*details*/) {
    const int groupId = qEdit.FieldByName("entity_id").AsInteger();
    // The links are loaded before the operations so that FillCheckList can tick them.
    DataMod->openQuery(DataMod->zlmConn, qLink, "TfrmUserGroup.openTables",
                       "select * from group_right where user_group_id=" + std::to_string(groupId));
    DataMod->openQuery(DataMod->zlmConn, qSysOp, "TfrmUserGroup.openTables",
                       "select * from sys_op");
    FillCheckList(*cbSysOp, qSysOp, "sys_op_descr", "sys_op_id", qLink, "sys_op_id");
}

bool TfrmUserGroup::BeforeSave() {
    // Refused, the dialog closes with nothing stored: the user has been told why.
    MayStillChangeUsers(*editForm_, *this);
    return true;
}

bool TfrmUserGroup::AfterSave() {
    // The group is stored first; its rights are written only once it is there.
    if (RecordSaved())
        ApplyLinkChanges(
            {"group_right", "group_right_id", "user_group_id", "sys_op_id",
             qEdit.FieldByName("entity_id").AsInteger(), CheckedIds(*cbSysOp, qSysOp, "sys_op_id"),
             LinkedIds(qLink, "sys_op_id"), "Group rights changed",
             qEdit.FieldByName("entity_name").AsString(), kUserGroups},
            "TfrmUserGroup.saveSysOp");
    return true;
}

// Closes the two queries that RecordOpened opened.
void TfrmUserGroup::RecordClosed() {
    qLink.Close();
    qSysOp.Close();
}

}  // namespace zl
