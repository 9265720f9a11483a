#pragma once

#include "RowInsert.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class Database;
class QSqlQuery;

// Where one kind of numbered document keeps its drafts: one row per line,
// the header repeated on every line, numbered in a counter table.
struct DraftTable {
    QString table;         // selltable
    QString numberColumn;  // sellid
    QString lineColumn;    // mno, 1 for the first line
    QString counterTable;  // sellid: every number ever issued
    QString counterColumn; // sellid
    QString prefix;        // "SE_"
    QStringList columns;   // what take() and find() read, by name
};

// A document's rows from the records the store returns, in their order.
template <class ReadRow>
auto rowsFrom(const QList<QSqlRecord> &records, ReadRow readRow)
{
    QList<decltype(readRow(QSqlRecord()))> rows;
    for (const QSqlRecord &record : records)
        rows << readRow(record);
    return rows;
}

// The drafts of one document kind. Rows are read by column name, never by
// position.
class DraftStore
{
public:
    DraftStore(Database &db, DraftTable table);

    const DraftTable &table() const { return m_table; }

    struct Saved {
        bool found = true;      // false: the numbered draft is gone, nothing saved
        QString number;         // the number the lines are saved under
        bool newNumber = false; // issued by this save
    };

    // Saves the lines in one transaction of its own: under a new number of
    // the day when number is empty, or in place of the rows of the draft of
    // that number. A draft that is gone meanwhile (posted or deleted at
    // another workstation) is not saved again under its old number. Each line
    // gets the number and its line number; the columns given are the rest.
    // Throws DbError; nothing is saved then.
    Saved save(const QString &number, const QList<sql::ColumnValues> &lines, const QDate &today);

    // Deletes the draft of the number and returns its rows in line order,
    // inside the caller's transaction; empty when there was none, so one
    // draft is never posted twice. Throws DbError.
    QList<QSqlRecord> take(const QString &number);

    // The rows of the draft of the number in line order, left in place.
    QList<QSqlRecord> find(const QString &number);

    // Deletes the draft of the number; the rows deleted.
    int remove(const QString &number);

private:
    QList<QSqlRecord> linesOf(QSqlQuery &query) const;

    Database &m_db;
    DraftTable m_table;
};
