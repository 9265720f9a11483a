#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// Reading the small reference tables that lists and pickers show.
namespace lookuprows {

// A value as the lists show it: numbers in their shortest form ("17",
// "6.83"), NULL as the empty text.
QString displayText(const QVariant &value);

// A typed text as it is stored: trimmed, and an empty text rather than NULL.
QString storedText(const QString &typed);

// The columns of every row, in the order the database returns the rows.
// With a search column and a non-empty text, only the rows whose column
// contains the text, compared without case; the text is a bound pattern.
// Throws DbError.
QList<QStringList> read(Database &db, const QString &table, const QStringList &columns,
                        const QString &searchColumn = {}, const QString &text = {});

} // namespace lookuprows
