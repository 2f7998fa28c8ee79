// A modal dialog whose every way of closing (a button, the close box) runs one close routine,
// which may refuse the close.
#pragma once

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>

#include "widgets/QtPlatform.h"

namespace zl::widgets {

// Gives the focus to the first field of `dialog`, in tab order, that takes an entry (a line or
// text edit, a number or date, a list to choose from) and is shown, enabled and writable, so
// that what the user types first goes into a field, never onto a button. Without one the focus
// stays where it is.
void FocusFirstEntry(QWidget& dialog);

class FormDialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

  protected:
    // Runs when the dialog is about to close; false keeps it open.
    virtual bool FormClose() { return true; }

    void closeEvent(QCloseEvent* event) override {
        if (FormClose())
            event->accept();
        else
            event->ignore();
    }
    // Escape presses "&Cancel" (btnCancel), with whatever that asks; a dialog without one stays
    // open, so that nothing typed is lost or kept half-done by a key.
    void reject() override {
        auto* cancel = findChild<QAbstractButton*>("btnCancel");
        if (cancel && cancel->isVisibleTo(this) && cancel->isEnabled())
            cancel->click();
    }
    // A dialog restored after being minimised is shown again by the window system: its set-up
    // (the show handlers) ran when it opened and must not run again over what was typed since.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Show && event->spontaneous())
            return true;
        // "Add new ..." and "Edit existing ..." come as the dialog opens: the whole title shows.
        if (event->type() == QEvent::WindowTitleChange)
            FitTitle(*this);
        const bool handled = QDialog::event(event);
        // After the show handlers, which open the record and decide which fields may be edited.
        if (event->type() == QEvent::Show)
            FocusFirstEntry(*this);
        return handled;
    }
};

}  // namespace zl::widgets
