/*
 * Binds Qt input widgets to columns of a db::Query. A DataSource links to one query and keeps the
 * attached controls; scrolls and data changes refresh them, and before the query writes a record
 * it asks each control to write its pending entry, throwing RangeError when one refuses. Every
 * control builds on DataControl, which notes when the user changed the value, starts an edit on
 * that first change and writes only text that differs from the field; each subclass supplies Show,
 * and where needed Text or Write. DateEdit adds free typing of a whole date with its own parsing,
 * and refusals are reported through RefuseEntry, naming the field by its label.
 */
#include "widgets/DataControls.h"

#include <strings.h>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/db/DbError.h"
#include "platform/format/Format.h"
#include "platform/ui/Prompter.h"
#include "widgets/QtPlatform.h"

namespace zl::widgets {

namespace {

// Column names compare without regard to case, so a control's DataField matches however it was
// spelled.
bool SameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool IsText(db::FieldType type) {
    return type == db::FieldType::ftString || type == db::FieldType::ftWideString;
}

bool IsInteger(db::FieldType type) {
    return type == db::FieldType::ftSmallint || type == db::FieldType::ftInteger;
}

// The most characters a control may take for the field: its width for text, else no limit.
int MaxLength(const db::Field* field) {
    // A text field of size 10 gives 10; size 0, or a non-text field such as a float, gives 32767,
    // the largest maximum length a QLineEdit takes.
    return field && IsText(field->DataType()) && field->Size() > 0 ? field->Size() : 32767;
}

// What the user is told when `control` refuses an entry that is no valid `what` ("date").
std::string EntryRefused(const QWidget* control, const QString& what, const QString& format) {
    // A control with no labelled buddy gets a message beginning with 'This'.
    const QString label = FieldLabel(control);
    const QString subject = label.isEmpty() ? QString("This") : "'" + label + "'";
    return (subject + " is not a valid " + what + ". Please enter it as " + format + ".")
        .toStdString();
}

QString TimeFormat() {
    // Built from the configured separator, so the message names the same form that IsTimeOfDay
    // accepts.
    const QString separator = QChar(format::Settings().TimeSeparator);
    return "hh" + separator + "mm or hh" + separator + "mm" + separator + "ss";
}

// A time of day as hours and minutes, 00:00 to 23:59, with or without seconds (00 to 59): the
// program writes the time of a new row with its seconds.
bool IsTimeOfDay(const QString& text) {
    // Escaped so that a separator such as '.' matches only itself.
    const QString separator = QRegularExpression::escape(QChar(format::Settings().TimeSeparator));
    const QRegularExpression time("^([01][0-9]|2[0-3])" + separator + "[0-5][0-9](" + separator +
                                  "[0-5][0-9])?$");
    return time.match(text).hasMatch();
}

// The entry as a date in `format`: a four-digit year and two-digit month and day, or (not
// `exact`) a month and day of one digit too; the other characters as the format has them. An
// invalid date when the entry is not a real date in that form; no part is ever adjusted.
QDate ReadDate(const QString& entry, const QString& format, bool exact) {
    // With yyyy/MM/dd the pattern becomes ^([0-9]{4})/([0-9]{2})/([0-9]{2})$ when exact, and {1,2}
    // for month and day otherwise.
    QString pattern = "^";
    QString parts;  // y, M, d in the order of the format
    for (int i = 0; i < format.size();) {
        if (format.mid(i, 4) == "yyyy") {
            pattern += "([0-9]{4})";
            parts += 'y';
            i += 4;
        } else if (format.mid(i, 2) == "MM" || format.mid(i, 2) == "dd") {
            pattern += exact ? "([0-9]{2})" : "([0-9]{1,2})";
            parts += format[i];
            i += 2;
        } else {
            pattern += QRegularExpression::escape(format.mid(i, 1));
            ++i;
        }
    }
    const QRegularExpressionMatch match = QRegularExpression(pattern + "$").match(entry);
    // A format without exactly one four-letter year, two-letter month and two-letter day part
    // yields a count other than three and reads no date.
    if (parts.size() != 3 || !match.hasMatch())
        return {};
    int year = 0, month = 0, day = 0;
    for (int k = 0; k < 3; ++k) {
        const int value = match.captured(k + 1).toInt();
        (parts[k] == 'y' ? year : parts[k] == 'M' ? month : day) = value;
    }
    // QDate gives an invalid date instead of moving an impossible day, so month 2 with day 31 is
    // refused, not rolled over.
    return QDate(year, month, day);
}

}  // namespace

// The message belongs to the control's window; the focus then returns to the control so the user
// can correct the entry.
void RefuseEntry(QWidget* control, const std::string& why) {
    ui::ShowMessage(HandleOf(control ? control->window() : nullptr), why, "Invalid value",
                    ui::Icon::Warning);
    if (control)
        control->setFocus();
}

QString OneLine(QString text) {
    // Called for every cell a grid draws: most values hold no break.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    // A CRLF pair is matched before its single parts, so it becomes one space, not two.
    static const QRegularExpression breaks("\\r\\n|\\n|\\r");
    return text.replace(breaks, " ");
}

QString FieldLabel(const QWidget* field) {
    const QWidget* window = field ? field->window() : nullptr;
    if (!window)
        return {};
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    // Walks from the field up through its parents, so a label whose buddy is a container of the
    // field names it too.
    for (const QWidget* w = field; w && w != window; w = w->parentWidget())
        for (const QLabel* label : labels)
            if (label->buddy() == w) {
                // The shortcut & and a trailing colon are dropped: 'Date &due: ' becomes 'Date
                // due'.
                QString text = label->text().remove('&').trimmed();
                if (text.endsWith(':'))
                    text.chop(1);
                text = text.trimmed();
                if (!text.isEmpty())
                    return text;
            }
    return {};
}

// ----- data source -----------------------------------------------------------------------------

DataSource::DataSource(db::Query* query, QObject* parent) : QObject(parent) {
    SetDataSet(query);
}

DataSource::~DataSource() {
    // The link is reset first, so no query event reaches this object as it goes; each control then
    // forgets the source, so its own Unbind never calls back.
    link_.Reset(nullptr);
    for (DataControl* control : controls_)
        control->source_ = nullptr;
}

void DataSource::SetDataSet(db::Query* query) {
    link_.Reset(query);
    // A scroll shows the new row in every control.
    link_.OnAfterScroll([this] { RefreshAll(); });
    // A changed field refreshes only the controls bound to it; a bare state change refreshes none,
    // so the text being typed survives the edit that its first key starts.
    link_.OnDataChange([this](db::DataEvent event, const db::Field* field) {
        if (event == db::DataEvent::FieldChanged)
            RefreshField(field);
        else if (event != db::DataEvent::StateChanged)
            RefreshAll();
    });
    // Before the query writes a record, each control's pending entry goes into its field.
    link_.OnUpdateRecord([this] { UpdateRecord(); });
    // The controls show the new query's row at once, or nothing when it is not open.
    RefreshAll();
}

db::Field* DataSource::FindField(const std::string& name) const {
    db::Query* query = link_.Get();
    // An empty name, as a control has before SetDataField, finds no field.
    if (!query || !query->Active() || name.empty())
        return nullptr;
    return query->FindField(name);
}

bool DataSource::Editing() const {
    db::Query* query = link_.Get();
    return query && query->Editing();
}

void DataSource::Attach(DataControl* control) {
    controls_.push_back(control);
}

void DataSource::Detach(DataControl* control) {
    std::erase(controls_, control);
}

bool DataSource::BeginEdit(DataControl* from) {
    db::Query* query = link_.Get();
    if (!query || !query->Active())
        return false;
    if (!Editing()) {
        // Editing an empty dataset inserts a row, which shows every control again; the
        // control being typed in keeps what the user typed.
        starting_ = from;
        try {
            query->Edit();
        } catch (...) {
            starting_ = nullptr;
            throw;
        }
        starting_ = nullptr;
    }
    // False when Edit left the query browsing; the caller then shows the field again, dropping the
    // key's change.
    return Editing();
}

void DataSource::RefreshAll() {
    // A copy is walked, so controls attached or detached during a refresh do not disturb the loop.
    const auto controls = controls_;
    for (DataControl* control : controls)
        if (control != starting_)
            control->Refresh();
}

void DataSource::RefreshField(const db::Field* field) {
    const auto controls = controls_;
    for (DataControl* control : controls)
        if (field && SameName(control->DataField(), field->FieldName()))
            control->Refresh();
}

void DataSource::UpdateRecord() {
    const auto controls = controls_;
    // Stops at the first control that refuses; the ones after it are not asked.
    for (DataControl* control : controls)
        if (!control->UpdateRecord())
            throw db::RangeError("A value was refused.");
}

// ----- binding ---------------------------------------------------------------------------------

DataControl::~DataControl() {
    // Detached here, so the source never keeps a pointer to a destroyed control.
    Unbind();
}

void DataControl::Unbind() {
    if (source_)
        source_->Detach(this);
    source_ = nullptr;
}

void DataControl::SetDataSource(DataSource* source) {
    Unbind();
    source_ = source;
    if (source_)
        source_->Attach(this);
    // Shows the field at once; before a field name is set, that is an empty value.
    Refresh();
}

void DataControl::SetDataField(const std::string& name) {
    fieldName_ = name;
    Refresh();
}

db::Field* DataControl::Field() const {
    return source_ ? source_->FindField(fieldName_) : nullptr;
}

void DataControl::Refresh() {
    // While this is set, the widget's own change signals are ignored by UserChanged.
    showing_ = true;
    // The flag is cleared on leaving, even if Show throws.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{showing_};
    // A refresh drops any unwritten entry, as the control now shows the field again.
    modified_ = false;
    Show(Field());
}

bool DataControl::UpdateRecord() {
    // An entry still being typed is taken or refused first.
    if (!FinishEntry())
        return false;
    db::Field* field = Field();
    // There is nothing to write for an untouched control, a read-only or missing field, or a query
    // not in edit.
    if (!modified_ || !field || !field->CanModify() || !source_->Editing())
        return true;
    modified_ = false;
    // Text equal to the field's value is not written, so no FieldChanged is raised: a title typed
    // again as it was leaves the column unassigned.
    if (Text() == field->AsString())
        return true;
    try {
        Write(*field);
        return true;
    } catch (const db::RangeError& e) {
        // The field's value is shown again before the user reads why.
        Refresh();
        RefuseEntry(dynamic_cast<QWidget*>(this), e.what());
        return false;
    }
}

bool DataControl::UserChanged() {
    // Changes made by Show itself are not the user's.
    if (showing_)
        return false;
    if (!source_ || !Field())
        return false;
    // A read-only field, or a query that cannot enter edit, has the shown value put back.
    if (!Field()->CanModify() || !source_->BeginEdit(this)) {
        Refresh();
        return false;
    }
    // Marked only after BeginEdit, whose refreshes would clear the mark.
    modified_ = true;
    return true;
}

// ----- controls --------------------------------------------------------------------------------

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited fires only for the user's typing, not for setText in Show.
    connect(this, &QLineEdit::textEdited, this, [this] { UserChanged(); });
}

void DBEdit::SetTimeEntry() {
    // Connecting twice would check each entry twice.
    if (timeEntry_)
        return;
    timeEntry_ = true;
    // Refused as the user leaves the edit, not only when the record is saved.
    connect(this, &QLineEdit::editingFinished, this, [this] { UpdateRecord(); });
}

void DBEdit::Write(db::Field& field) {
    // An empty time passes and clears the field; any other text must be hours and minutes, with
    // optional seconds, using the configured separator.
    if (timeEntry_ && !text().isEmpty() && !IsTimeOfDay(text()))
        throw db::RangeError(EntryRefused(this, "time", TimeFormat()));
    DataControl::Write(field);
}

void DBEdit::SetFloatFormat(const std::string& shown, const std::string& edited) {
    shownFormat_ = shown;
    editedFormat_ = edited;
    Refresh();
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    // A pop-up (the context menu) takes the focus only for a moment: the edit goes on.
    if (event->reason() != Qt::PopupFocusReason && !editing_) {
        editing_ = true;
        // The edited form is shown unless an entry is pending, which a Refresh would drop.
        if (TwoForms() && !Modified())
            Refresh();
    }
    // Shown before the line edit's own handling, which selects the text for a Tab.
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A handler of this very focus change may have given the focus back (a refused value).
    if (event->reason() == Qt::PopupFocusReason || !editing_ || hasFocus())
        return;
    editing_ = false;
    // With a single form nothing needs switching, so the entry waits for the record to be posted.
    if (!TwoForms())
        return;
    // What was typed reaches the record before the shown form replaces it; a refused value
    // keeps the focus and the edited form.
    if (UpdateRecord()) {
        Refresh();
    } else if (hasFocus() && !editing_) {
        editing_ = true;
        Refresh();
    }
}

void DBEdit::Show(const db::Field* field) {
    // Set on every show, since the bound field can change.
    setMaxLength(MaxLength(field));
    // Shown 0.00 and edited 0.000 turn 2.5 into 2.50 outside the edit and 2.500 inside it.
    const std::string& mask = editing_ && TwoForms() ? editedFormat_ : shownFormat_;
    const bool formatted = field && !mask.empty() &&
                           (field->DataType() == db::FieldType::ftFloat ||
                            field->DataType() == db::FieldType::ftCurrency);
    if (formatted)
        setText(QString::fromStdString(format::FormatFloat(mask, field->AsFloat())));
    else
        setText(field ? QString::fromStdString(field->AsString()) : QString());
    // With no field this is false, so an unbound edit stays writable.
    setReadOnly(field && !field->CanModify());
}

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // textChanged also fires for setPlainText in Show, which UserChanged ignores while showing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { UserChanged(); });
}

void DBMemo::Show(const db::Field* field) {
    setPlainText(field ? QString::fromStdString(field->AsString()) : QString());
    setReadOnly(field && !field->CanModify());
}

DBText::DBText(QWidget* parent) : QLabel(parent) {
    // Plain text, so a value containing markup shows literally.
    setTextFormat(Qt::PlainText);
}

void DBText::Show(const db::Field* field) {
    value_ = field ? QString::fromStdString(field->AsString()) : QString();
    // value_ keeps the raw text, breaks included, for the tooltip.
    setText(wordWrap() ? value_ : OneLine(value_));
    ShowWhole();
}

QRect DBText::TextArea() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

bool DBText::Elided() const {
    // Only a single-line label can be cut off; a wrapped one breaks into lines instead.
    return !wordWrap() && fontMetrics().horizontalAdvance(text()) > TextArea().width();
}

void DBText::ShowWhole() {
    // The tooltip shows the whole value only while the text does not fit.
    setToolTip(Elided() ? value_ : QString());
}

QSize DBText::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    // Lets layouts shrink the label to about four characters, with the paint event eliding the
    // rest.
    if (!wordWrap())
        hint.setWidth(std::min(hint.width(), 4 * fontMetrics().averageCharWidth()));
    return hint;
}

void DBText::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Whether the text fits depends on the width, so the tooltip is recomputed after each resize.
    ShowWhole();
}

void DBText::paintEvent(QPaintEvent* event) {
    if (!Elided()) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel does not elide, so the frame and the shortened text are drawn here.
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = TextArea();
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                          foregroundRole());
}

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent) {
    // Editable by default, so typed text is written as typed.
    SetEditable(true);
    // activated fires only for a user's choice, not for setCurrentIndex in Show.
    connect(this, &QComboBox::activated, this, [this] { UserChanged(); });
}

void DBComboBox::SetItems(const QStringList& items) {
    clear();
    addItems(items);
    Refresh();
}

void DBComboBox::SetEditable(bool editable) {
    // Each switch to editable makes a new line edit, which is connected here; a call while already
    // editable connects nothing.
    if (editable && !isEditable()) {
        setEditable(true);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { UserChanged(); });
    } else {
        setEditable(editable);
    }
    Refresh();
}

void DBComboBox::Show(const db::Field* field) {
    const QString text = field ? QString::fromStdString(field->AsString()) : QString();
    if (isEditable()) {
        lineEdit()->setMaxLength(MaxLength(field));
        setEditText(text);
    } else {
        // findText gives -1 for a value that is no item, leaving nothing selected without touching
        // the field.
        setCurrentIndex(findText(text));
    }
}

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this] {
        // A chosen item is written at once, not at Post.
        if (UserChanged())
            UpdateRecord();
    });
}

void DBLookupComboBox::SetListSource(db::Query* list, const std::string& keyField,
                                     const std::string& displayField) {
    list_.Reset(list);
    keyField_ = keyField;
    displayField_ = displayField;
    // Only a data-set change rebuilds the items; other events on the list query do not.
    list_.OnDataChange([this](db::DataEvent event, const db::Field*) {
        if (event == db::DataEvent::DataSetChanged)
            ReloadList();
    });
    ReloadList();
}

void DBLookupComboBox::ReloadList() {
    clear();
    db::Query* list = list_.Get();
    const db::Field* key = list && list->Active() ? list->FindField(keyField_) : nullptr;
    const db::Field* shown = list && list->Active() ? list->FindField(displayField_) : nullptr;
    // One item per row: the display text on a single line, and the key as the item's data.
    if (key && shown)
        for (int row = 0; row < list->RecordCount(); ++row)
            addItem(OneLine(QString::fromStdString(list->TextAt(row, shown->Index()))),
                    QString::fromStdString(list->TextAt(row, key->Index())));
    // Selects the bound field's key again among the new items.
    Refresh();
}

void DBLookupComboBox::Show(const db::Field* field) {
    setCurrentIndex(field ? findData(QString::fromStdString(field->AsString())) : -1);
}

std::string DBLookupComboBox::Text() const {
    if (currentIndex() < 0)
        return Field() ? Field()->AsString() : std::string();
    return currentData().toString().toStdString();
}

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::clicked, this, [this] {
        if (UserChanged())
            UpdateRecord();
    });
}

std::string DBCheckBox::CheckedValue() const {
    // Defaults follow the field: 1 and 0 for an integer field, True and False otherwise.
    return !checked_.empty() ? checked_ : integer_ ? "1" : "True";
}

std::string DBCheckBox::UncheckedValue() const {
    return !unchecked_.empty() ? unchecked_ : integer_ ? "0" : "False";
}

void DBCheckBox::Show(const db::Field* field) {
    // integer_ is taken from the field at each show, before the default values are compared.
    integer_ = field && IsInteger(field->DataType());
    // Compared without regard to case, so 'true' checks a box whose value is 'True'.
    setChecked(field && SameName(field->AsString(), CheckedValue()));
}

std::string DBCheckBox::Text() const {
    return isChecked() ? CheckedValue() : UncheckedValue();
}

DBRadioGroup::DBRadioGroup(QWidget* parent) : QGroupBox(parent) {
    setLayout(new QVBoxLayout);
    // Only a user's click emits idClicked; setChecked in Show does not.
    connect(&buttons_, &QButtonGroup::idClicked, this, [this] {
        if (UserChanged())
            UpdateRecord();
    });
}

void DBRadioGroup::SetItems(const QStringList& captions, const QStringList& values) {
    // Deleting the old buttons also removes them from the group and the layout.
    for (QAbstractButton* button : buttons_.buttons())
        delete button;
    // Without values, each caption is stored as its own value.
    values_ = values.isEmpty() ? captions : values;
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        layout()->addWidget(button);
        // The id is the item's index, which Show compares with the value's position.
        buttons_.addButton(button, i);
    }
    Refresh();
}

void DBRadioGroup::Show(const db::Field* field) {
    const int index = field ? values_.indexOf(QString::fromStdString(field->AsString())) : -1;
    // An exclusive group cannot be emptied; none is chosen when the value is not an entry.
    buttons_.setExclusive(false);
    for (QAbstractButton* button : buttons_.buttons())
        button->setChecked(buttons_.id(button) == index);
    buttons_.setExclusive(true);
}

std::string DBRadioGroup::Text() const {
    const int index = ItemIndex();
    // A value that matches no entry, or a button beyond the list of values, hands the field's
    // value back unchanged.
    if (index < 0 || index >= values_.size())
        return Field() ? Field()->AsString() : std::string();
    return values_[index].toStdString();
}

QDate ToQDate(format::TDateTime value) {
    // Days counted from day zero; floor drops the fraction, the time of day, and rounds a negative
    // value down to the earlier day.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value)));
}

format::TDateTime FromQDate(const QDate& date) {
    return static_cast<format::TDateTime>(QDate(1899, 12, 30).daysTo(date));
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The minimum is day zero, which a null field shows.
    setMinimumDate(QDate(1899, 12, 30));
    // The configured short date format, which ReadDate also parses.
    setDisplayFormat(QString::fromStdString(format::Settings().ShortDateFormat));
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    // Only a press on the arrow, or in a read-only edit, reaches the base class.
    if (isReadOnly() || arrow.contains(event->position().toPoint())) {
        // The calendar shows the field's date: an entry is taken (or refused) first.
        if (FinishTyping())
            QDateEdit::mousePressEvent(event);
        return;
    }
    // The text: the cursor goes where the user clicked, also inside an entry being typed, and
    // the date stays as it is.
    setFocus(Qt::MouseFocusReason);
    QLineEdit* edit = lineEdit();
    edit->setCursorPosition(
        edit->cursorPositionAt(edit->mapFrom(this, event->position().toPoint())));
    // Accepted here, so the spin box does not handle the press.
    event->accept();
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const int key = event->key();
    // A printable key without Ctrl or Alt; Shift is allowed.
    const bool character = text.size() == 1 && text[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Keys that change the text as shown, and keys that only move or select within it.
    const bool erasing = key == Qt::Key_Backspace || key == Qt::Key_Delete ||
                         event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    const bool moving = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
                        key == Qt::Key_End || event->matches(QKeySequence::SelectAll) ||
                        event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Undo);
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    // The first character clears the text, so typing replaces the date; an erasing key keeps it,
    // so a part can be corrected.
    if (!typing_ && (character || erasing))
        StartTyping(erasing);
    if (typing_ && (character || erasing || moving)) {
        // Plain text editing by the line edit itself, unseen by the spin box, which would read
        // each change section by section and make up a date of its own.
        const QSignalBlocker blocker(lineEdit());
        QCoreApplication::sendEvent(lineEdit(), event);
        event->accept();
        // A strict, complete entry is taken at once, so the date changes as its last digit is
        // typed.
        if ((character || erasing) && ReadDate(lineEdit()->text(), displayFormat(), true).isValid())
            FinishTyping();
        return;
    }
    if (typing_ && key == Qt::Key_Escape) {
        // The entry is dropped; Escape goes no further.
        typing_ = false;
        ShowDate();
        event->accept();
        return;
    }
    // Any other key (Enter, a step up or down) takes the entry first; a refused one stops it.
    if (!FinishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    // A popup such as the calendar does not end the entry.
    if (event->reason() != Qt::PopupFocusReason)
        FinishTyping();
    QDateEdit::focusOutEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next) {
    // A refused entry keeps the focus here; Tab moves on only once the entry is taken.
    return !FinishTyping() || QWidget::focusNextPrevChild(next);
}

QValidator::State DateEdit::validate(QString& input, int& pos) const {
    // While typing, every text is Intermediate, so the spin box neither rejects nor fixes partial
    // input.
    return typing_ ? QValidator::Intermediate : QDateEdit::validate(input, pos);
}

void DateEdit::StartTyping(bool keepText) {
    typing_ = true;
    // Blocked so that clearing the text raises no signal.
    const QSignalBlocker blocker(lineEdit());
    if (!keepText)
        lineEdit()->clear();
}

void DateEdit::SetShownDate(const QDate& date) {
    typing_ = false;
    setDate(date);
    ShowDate();
}

void DateEdit::ShowDate() {
    // With special text set, the minimum date shows that text instead of a date.
    const bool special = !specialValueText().isEmpty() && date() == minimumDate();
    const QString shown = special ? specialValueText() : textFromDateTime(dateTime());
    // Set only when different, so an unchanged text keeps its cursor.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

bool DateEdit::FinishTyping() {
    if (!typing_)
        return true;
    // The lenient read also takes a one-digit month or day, which the strict check while typing
    // does not.
    const QDate entry = ReadDate(lineEdit()->text(), displayFormat(), false);
    typing_ = false;
    if (entry.isValid() && entry >= minimumDate() && entry <= maximumDate()) {
        // setDate is called only for a real change, since dateChanged writes to the record.
        if (entry != date())
            setDate(entry);
        ShowDate();
        return true;
    }
    // The field keeps its date while the user reads why.
    ShowDate();
    RefuseEntry(this, EntryRefused(this, "date", displayFormat()));
    return false;
}

DBDateEdit::DBDateEdit(QWidget* parent) : DateEdit(parent) {
    // A date set by the user or by code is written at once; dates set by Show are ignored.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (UserChanged())
            UpdateRecord();
    });
}

void DBDateEdit::BindField(db::Query& query, const std::string& column) {
    // The query is given to the own source before that source is bound, so binding shows the row
    // at once.
    ownSource_.SetDataSet(&query);
    SetDataField(column);
    SetDataSource(&ownSource_);
}

void DBDateEdit::Show(const db::Field* field) {
    // A missing field shows day zero, the minimum date.
    SetShownDate(ToQDate(field ? field->AsDateTime() : 0));
}

std::string DBDateEdit::Text() const {
    // UpdateRecord compares this with the field's string, so an unchanged date is not written
    // again.
    return format::DateTimeToStr(FromQDate(date()));
}

void DBDateEdit::Write(db::Field& field) {
    // Writes a whole day count, with no time of day.
    field.SetAsDateTime(FromQDate(date()));
}

}  // namespace zl::widgets
