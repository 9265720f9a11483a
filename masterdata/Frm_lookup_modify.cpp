/*
 * Builds the labelled edits for lookup values and runs the dialog that updates or deletes one
 * lookup row. The dialog keeps its own copy of the row, and that copy's id, not the typed text,
 * selects the record. A reported error leaves the dialog open with the typed text intact, while
 * success accepts it, so the caller can tell a change from a plain exit.
 */
#include "Frm_lookup_modify.h"

#include "FocusMoves.h"
#include "Frm_append_lookup.h"
#include "MessageService.h"
#include "NumberText.h"
#include "Sql.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QList<QLineEdit *> addLookupEdits(QGridLayout *layout, const QStringList &labels, bool enterMovesOn)
{
    QList<QLineEdit *> edits;
    for (int i = 0; i < labels.size(); ++i) {
        auto *label = new QLabel(labels[i]);
        auto *edit = new QLineEdit;
        // Names count from 1 and the list from 0, so edits[0] is bsSkinEdit1.
        edit->setObjectName(QStringLiteral("bsSkinEdit%1").arg(i + 1));
        edit->setAccessibleName(labels[i].trimmed());
        label->setBuddy(edit);
        layout->addWidget(label, i, 0);
        layout->addWidget(edit, i, 1);
        edits << edit;
    }
    // The last edit is left unconnected because nothing follows it: of three edits, 1 leads to 2
    // and 2 to 3.
    if (enterMovesOn)
        for (int i = 0; i + 1 < edits.size(); ++i)
            QObject::connect(edits[i], &QLineEdit::returnPressed, edits[i + 1],
                             [next = edits[i + 1]] { focus::moveTo(next); });
    return edits;
}

TLookupModify::TLookupModify(const LookupListConfig &config, LookupTable &table, const LookupRow &row, QWidget *parent)
    : QDialog(parent)
    , m_table(table)
    , m_row(row)
{
    setObjectName(config.modifyClassName);
    setWindowTitle(config.modifyCaption);

    auto *group = new QGroupBox(config.modifyGroup, this);
    m_edits = addLookupEdits(new QGridLayout(group), config.labelsOfModify(), config.enterMovesInModify);
    // value(i) gives an empty text when the row holds fewer values than there are labels.
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(row.values.value(i));

    auto *modifyButton = new QPushButton(QStringLiteral("修改"), this);
    modifyButton->setObjectName(QStringLiteral("modifyButton"));
    auto *deleteButton = new QPushButton(QStringLiteral("删除"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    auto *exitButton = new QPushButton(QStringLiteral("退出"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    // Push buttons in a QDialog are auto-default, so without this Enter in an edit would click one
    // of them.
    for (QPushButton *b : {modifyButton, deleteButton, exitButton})
        b->setAutoDefault(false);
    connect(modifyButton, &QPushButton::clicked, this, &TLookupModify::modifyButtonClick);
    connect(deleteButton, &QPushButton::clicked, this, &TLookupModify::deleteButtonClick);
    connect(exitButton, &QPushButton::clicked, this, &TLookupModify::exitButtonClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(modifyButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(340, sizeHint().height());
}

void TLookupModify::modifyButtonClick()
{
    QStringList typed;
    for (QLineEdit *edit : m_edits)
        typed << edit->text();
    try {
        m_table.modify(m_row.id, typed);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    accept();
}

void TLookupModify::deleteButtonClick()
{
    try {
        m_table.remove(m_row.id);
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    accept();
}

void TLookupModify::exitButtonClick()
{
    reject();
}
