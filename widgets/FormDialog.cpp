/*
 * Gives the focus to the first field of a dialog, in tab order, that takes typed entries. It walks
 * the dialog's circular focus chain, maps a spin box's or combo box's inner line edit to its
 * owner, and takes the first one in this window that is tab-focusable, enabled, shown and
 * writable.
 */
#include "widgets/FormDialog.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zl::widgets {
namespace {

// The field `widget` belongs to: a spin box or a list keeps a line edit of its own inside.
QWidget* FieldOf(QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QLineEdit*>(widget) &&
        (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
        return parent;
    return widget;
}

bool TakesEntries(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* number = qobject_cast<QAbstractSpinBox*>(widget))
        return !number->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    // Every combo box counts, editable or not, since the user can still choose from its list.
    return qobject_cast<QComboBox*>(widget) != nullptr;
}

}  // namespace

void FocusFirstEntry(QWidget& dialog) {
    // The chain is circular, so the walk stops once it comes back to the dialog.
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain()) {
        QWidget* field = FieldOf(w);
        // The window check skips widgets in the chain that belong to another window.
        if (field->window() == &dialog && (field->focusPolicy() & Qt::TabFocus) &&
            field->isEnabled() && field->isVisibleTo(&dialog) && TakesEntries(field)) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

}  // namespace zl::widgets
