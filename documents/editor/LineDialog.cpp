/*
 * Builds a dialog from a LineForm and turns what the user types into one line of the target. The
 * constructor lays out the rows and records each typed field in m_typed, which the look-ups by
 * name and the checks on confirming walk in form order. Confirming runs in fixed steps: blanks,
 * numbers, the form's own line(), then the write, and a failure at one step leaves the target
 * untouched and the dialog open. The target is held by reference and must outlive the dialog.
 */
#include "LineDialog.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "NumberText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LineField LineField::shown(const QString &caption, const QString &objectName, const QString &text)
{
    // Members not named here keep their defaults, so callers can still set hooks or readOnly on
    // the returned field.
    return {.role = Role::Shown, .caption = caption, .objectName = objectName, .text = text};
}

LineField LineField::typed(const QString &caption, const QString &objectName,
                           std::optional<typednumber::Kind> number)
{
    return {.role = Role::Typed, .caption = caption, .objectName = objectName, .number = number};
}

LineField LineField::note(const QString &text, const QString &objectName)
{
    return {.role = Role::Note, .objectName = objectName, .text = text};
}

namespace {

Qt::WindowFlags flagsFor(LineForm::Entry entry)
{
    if (entry == LineForm::Entry::LineAfterLine)
        return Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint;
    // CustomizeWindowHint drops the default title bar buttons, which leaves a title without a
    // close button.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}

} // namespace

// The base class is initialised first, so form.entry is read before the form is moved into m_form.
LineDialog::LineDialog(LineForm form, LineTarget &target, QWidget *parent)
    : QDialog(parent, flagsFor(form.entry))
    , m_form(std::move(form))
    , m_target(target)
{
    setObjectName(m_form.objectName);
    setWindowTitle(m_form.caption);
    const bool oneLine = m_form.entry == LineForm::Entry::OneLine;

    QGroupBox *group = nullptr;
    if (!m_form.group.isEmpty()) {
        group = new QGroupBox(m_form.group, this);
        group->setObjectName(m_form.groupObjectName);
    }
    QWidget *rows = group ? static_cast<QWidget *>(group) : this;
    // Without a group the grid has no parent yet; it gets one when it is added to the dialog's
    // layout below.
    auto *grid = group ? new QGridLayout(group) : new QGridLayout;
    int row = 0;
    int column = 0; // of the caption-and-value pairs in the row
    QList<QLineEdit *> enterPath;
    for (const LineField &f : std::as_const(m_form.fields)) {
        if (f.role == LineField::Role::Note) {
            auto *note = new QLabel(f.text, rows);
            note->setObjectName(f.objectName);
            // With two columns and one pair already placed, column is 1: the note moves to the
            // next row, spans all four grid columns, and the next pair starts on the row after it.
            if (column > 0) { // a note starts a row of its own
                column = 0;
                ++row;
            }
            grid->addWidget(note, row++, 0, 1, 2 * m_form.columns);
            continue;
        }
        auto *label = new QLabel(f.caption, rows);
        QWidget *value = nullptr;
        if (f.role == LineField::Role::Shown) {
            value = docwindow::makeValue(label, rows, f.objectName, f.text);
        } else {
            QLineEdit *edit = addTypedField(f, rows, label);
            // The path can only be linked once all fields exist, so its fields are collected here
            // and joined after the buttons are made.
            if (f.onEnterPath)
                enterPath << edit;
            else
                docwindow::enterMovesFocus(edit, nullptr);
            value = edit;
        }
        // Each pair takes two grid columns: the second pair of a row has column 1 and lands in
        // grid columns 2 and 3.
        grid->addWidget(label, row, 2 * column);
        grid->addWidget(value, row, 2 * column + 1);
        if (++column == m_form.columns) {
            column = 0;
            ++row;
        }
    }

    QPushButton *ok = docwindow::makeButton(this, 1, oneLine ? QStringLiteral("确定") : QStringLiteral("保存"),
                                            &LineDialog::bsSkinButton1Click);
    if (oneLine)
        ok->setAutoDefault(true); // Enter on the focused button confirms
    QPushButton *cancel = docwindow::makeButton(this, 2, oneLine ? QStringLiteral("取消") : QStringLiteral("退出"),
                                                &LineDialog::bsSkinButton2Click);
    for (qsizetype i = 0; i < enterPath.size(); ++i) {
        // The last field leads to the confirm button in a one-line dialog; otherwise it has no
        // next widget.
        QWidget *next = i + 1 < enterPath.size() ? enterPath[i + 1] : (oneLine ? static_cast<QWidget *>(ok) : nullptr);
        docwindow::enterMovesFocus(enterPath[i], next);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    if (group)
        layout->addWidget(group);
    else
        layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(m_form.minimumSize));
}

QLineEdit *LineDialog::addTypedField(const LineField &f, QWidget *rows, QLabel *label)
{
    QLineEdit *edit = docwindow::makeEdit(rows, f.objectName, label);
    edit->setText(f.text);
    edit->setReadOnly(f.readOnly);
    if (f.number)
        typednumber::filterKeys(edit, *f.number);
    // textEdited fires only for the user's typing, not for setText, so a hook may set other fields
    // without starting their hooks. The lambda keeps its own copy of the hook.
    if (f.edited)
        connect(edit, &QLineEdit::textEdited, this, [this, edited = f.edited] { edited(*this); });
    if (f.doubleClicked)
        docwindow::onDoubleClick(edit, [this, edit, clicked = f.doubleClicked] { clicked(*this, *edit); });
    // Only fields listed here are found by field() and checked on confirming.
    m_typed.append({edit, f.number});
    return edit;
}

QLineEdit *LineDialog::field(const QString &objectName) const
{
    // Shown values and notes are not searched, so their names give null.
    for (const auto &[edit, number] : m_typed)
        if (edit->objectName() == objectName)
            return edit;
    return nullptr;
}

QString LineDialog::text(const QString &objectName) const
{
    const QLineEdit *edit = field(objectName);
    // An unknown name reads as an empty text, just like a blank field.
    return edit ? edit->text() : QString();
}

void LineDialog::bsSkinButton1Click()
{
    if (!m_form.emptyText.isEmpty()) {
        for (const auto &[edit, number] : std::as_const(m_typed)) {
            // Read-only fields are skipped, since the user could not type into them. The first
            // blank one ends the attempt.
            if (!edit->isReadOnly() && edit->text().trimmed().isEmpty()) {
                msgbox::info(this, docwindow::systemInfoTitle(), m_form.emptyText);
                return;
            }
        }
    }
    QList<std::pair<QLineEdit *, typednumber::Kind>> numbers;
    // Read-only number fields are checked too, unlike in the blank test above.
    for (const auto &[edit, number] : std::as_const(m_typed))
        if (number)
            numbers.append({edit, *number});
    if (!typednumber::check(this, numbers))
        return;
    std::optional<QStringList> cells;
    try {
        // Runs only after the number check has passed. Exceptions other than NotANumber leave this
        // method.
        cells = m_form.line(*this);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    }
    if (!cells)
        return;
    if (m_form.entry == LineForm::Entry::OneLine) {
        docwindow::writeLineAndClose(this, m_target, *cells, doneText());
        return;
    }
    // Declining keeps the dialog open with its fields as typed.
    if (!docwindow::confirmReplaceLine(this, m_target))
        return;
    m_target.writeLine(*cells);
    // Called after the write, so the form may clear the fields without losing the line.
    if (m_form.nextLine)
        m_form.nextLine(*this);
}

void LineDialog::bsSkinButton2Click()
{
    if (m_form.entry == LineForm::Entry::OneLine)
        reject();
    else
        close(); // a dialog left open beside its window is deleted on close
}
