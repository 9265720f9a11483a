#pragma once

#include "TypedNumber.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LineDialog;
class LineTarget;
class QLabel;
class QLineEdit;

// One row of a line dialog: a caption with the value it shows, a caption
// with a field the user types into, or a note across the dialog.
struct LineField {
    enum class Role { Shown, Typed, Note };

    Role role = Role::Typed;
    QString caption;
    QString objectName;
    QString text; // the value shown, the note, or what a typed field starts with
    // A typed number: only its keys pass, and 确定 refuses a text that is
    // no number of the kind.
    std::optional<typednumber::Kind> number;
    bool readOnly = false;
    bool onEnterPath = true; // off the path, Enter in the field does nothing
    std::function<void(LineDialog &)> edited;                   // each time the user changes the text
    std::function<void(LineDialog &, QLineEdit &)> doubleClicked; // a double-click on the field

    static LineField shown(const QString &caption, const QString &objectName, const QString &text);
    static LineField typed(const QString &caption, const QString &objectName,
                           std::optional<typednumber::Kind> number = std::nullopt);
    static LineField note(const QString &text, const QString &objectName = {});
};

// What a line dialog is: its names, its rows and what 确定 checks and writes.
struct LineForm {
    // How lines are entered.
    // OneLine: 确定 and 取消; Enter moves along the typed fields to 确定,
    // which Enter presses; 确定 asks before replacing a line, writes it, says
    // "执行成功! " and closes.
    // LineAfterLine: 保存 and 退出, above the other windows; Enter stops at
    // the last field; 保存 asks before replacing a line, writes it and stays
    // open for the next one (nextLine).
    enum class Entry { OneLine, LineAfterLine };

    QString objectName;
    QString caption;
    QString group;                // the box around the rows; none when empty
    QString groupObjectName = QStringLiteral("bsSkinGroupBox1");
    int columns = 1;              // caption-and-value pairs side by side
    QList<LineField> fields;
    QSize minimumSize;
    Entry entry = Entry::OneLine;
    // When set, 确定 first refuses a blank typed field with this text, before
    // the typed numbers are checked; otherwise line() checks for blanks.
    QString emptyText;
    // The line's grid cells from the typed fields, once every typed number
    // is one; nothing after telling the user why not. A NotANumber thrown
    // here is shown in the standard error box.
    std::function<std::optional<QStringList>(LineDialog &)> line;
    // LineAfterLine: clears the fields for the next line once one is written.
    std::function<void(LineDialog &)> nextLine;
};

// The one line dialog of the documents, built from its form: a look-up or
// document window opens it for the window's LineTarget, and 确定 writes the
// checked line into that window's target row.
class LineDialog : public QDialog
{
    Q_OBJECT
public:
    LineDialog(LineForm form, LineTarget &target, QWidget *parent);

    // A typed field by its object name, and its text as it stands.
    QLineEdit *field(const QString &objectName) const;
    QString text(const QString &objectName) const;
    LineTarget &target() const { return m_target; }

    static QString doneText() { return QStringLiteral("执行成功! "); }

    void bsSkinButton1Click(); // 确定 / 保存
    void bsSkinButton2Click(); // 取消 / 退出

private:
    // The field of a typed row, with its keys, hooks and check.
    QLineEdit *addTypedField(const LineField &f, QWidget *rows, QLabel *label);

    LineForm m_form;
    LineTarget &m_target;
    QList<std::pair<QLineEdit *, std::optional<typednumber::Kind>>> m_typed; // in the form's order
};
