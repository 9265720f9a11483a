#pragma once

#include "Database.h"
#include "PelodrinSchema.h"
#include "SchemaCatalogue.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace fixture {

template <typename T>
T *child(QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

inline void press(QObject *window, const char *name)
{
    child<QPushButton>(window, name)->click();
}

inline void type(QObject *window, const char *name, const QString &text)
{
    child<QLineEdit>(window, name)->setText(text);
}

inline QString text(QObject *window, const char *name)
{
    return child<QLineEdit>(window, name)->text();
}

// A real click, so that the grid's own signal runs.
inline void clickRow(QTableWidget *grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
}

// The first click of a double-click, then the double-click: offscreen, a
// lone double-click on a window that saw no mouse yet is not reported.
inline void doubleClick(QWidget *widget, QPoint at = {})
{
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

inline void doubleClickRow(QTableWidget *grid, int row)
{
    doubleClick(grid->viewport(), grid->visualItemRect(grid->item(row, 0)).center());
}

inline QStringList gridColumn(QTableWidget *grid, int column)
{
    QStringList values;
    for (int r = 0; r < grid->rowCount(); ++r)
        values << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return values;
}

// A modal step: double-click row n of the dialog's grid.
inline auto pickRow(int row)
{
    return [row](QDialog &dialog) {
        doubleClickRow(child<QTableWidget>(&dialog, "DBGridEh1"), row);
        return dialog.result();
    };
}

// A modal step: leave with the dialog's "退出".
inline auto pressExit()
{
    return [](QDialog &dialog) {
        press(&dialog, "exitButton");
        return dialog.result();
    };
}

// The rows of a query, each as "a|b|c".
inline QStringList rowsOf(Database &db, const QString &select)
{
    return testdb::rowTexts(db, select);
}

} // namespace fixture
