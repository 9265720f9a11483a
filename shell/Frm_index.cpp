/*
 * Builds a launcher dialog from the entry table: each entry placed under Tindex becomes a button,
 * and m_opener is bound to it to handle the opening. Adding or removing such an entry changes the
 * dialog without a change here.
 */
#include "Frm_index.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

Tindex::Tindex(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_opener(this)
{
    setObjectName(QStringLiteral("index"));
    setWindowTitle(QStringLiteral("查询历史记录"));
    // The close entry is handled by the dialog itself, with reject, instead of opening a window.
    m_opener.addLocalAction(entries::closeLauncher, [this] { reject(); });

    auto *group = new QGroupBox(QStringLiteral("查询历史记录"), this);
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    const QList<entries::Entry> buttons = entries::at(entries::Place::Launcher, {QStringLiteral("Tindex")});
    for (int i = 0; i < buttons.size(); ++i) {
        const entries::Entry &entry = buttons[i];
        auto *button = new QToolButton(group);
        button->setObjectName(entry.objectName);
        button->setText(entry.caption);
        button->setAccessibleName(entry.caption);
        button->setMinimumSize(120, 32);
        m_opener.bind(button, entry);
        // Two columns, filled row by row.
        grid->addWidget(button, i / 2, i % 2);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // Sized last, when the layout knows all the buttons.
    adjustSize();
}
