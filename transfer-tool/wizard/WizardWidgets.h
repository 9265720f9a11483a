#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

// Small pieces the wizard's pages are built from.
namespace vess::wizardui {

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QList<int> selectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows << i;
    return rows;
}

// Buttons stacked between two lists, centred in height.
inline QVBoxLayout *buttonColumn(std::initializer_list<QPushButton *> buttons)
{
    auto *column = new QVBoxLayout;
    column->addStretch();
    for (QPushButton *b : buttons)
        column->addWidget(b);
    column->addStretch();
    return column;
}

} // namespace vess::wizardui
