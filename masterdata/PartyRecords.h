#pragma once

#include "NumberText.h"
#include "PartyTable.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>
#include <utility>

class Database;

// A customer row that was not saved because its id is stored already.
class PartyIdTaken : public std::runtime_error
{
public:
    explicit PartyIdTaken(const QString &id);
    QString id() const { return m_id; }

private:
    QString m_id;
};

// A credit cell that is not a number: which row and which column.
class PartyBadNumber : public NotANumber
{
public:
    PartyBadNumber(const QString &text, int row, const QString &column);
    int row() const { return m_row; }         // index into the rows given
    QString column() const { return m_column; }

private:
    int m_row;
    QString m_column;
};

// The rows of clienttable2 or suppliertable2. Database failures throw
// DbError; a credit cell that is not a number throws PartyBadNumber before
// anything is written.
class PartyRecords
{
public:
    PartyRecords(Database &db, PartyKind kind);

    const PartyTable &table() const { return partyTable(m_kind); }

    // Every column of the parties whose name or query code contains the text,
    // compared without case; every party for an empty text. Values come as
    // the lists show them: money with two decimals, customers' texts trimmed.
    QList<PartyRow> search(const QString &text) const;

    // How many parties search(text) gives.
    int count(const QString &text) const;
    // The next count of those rows after the party whose leading column
    // (the key the rows are ordered by) is afterKey; from the first when
    // there is none. A list reads one page after another this way, each a
    // seek along the key however far down it is.
    QList<PartyRow> searchAfter(const QString &text, std::optional<qint64> afterKey, int count) const;

    bool exists(const QString &id) const;

    // Checks the rows' credit cells; throws PartyBadNumber for the first cell
    // that is not a number.
    static void checkNumbers(const QList<PartyRow> &rows);

    // Inserts the rows with a balance of 0, all or none, and returns them as
    // stored. A customer whose id is stored already stops the save
    // (PartyIdTaken). Otherwise a row without an id, or whose id an earlier
    // row of the save or another workstation took meanwhile, gets the next id
    // of the day.
    QList<PartyRow> insert(QList<PartyRow> rows);

    // Writes the contact data of the party with the id (for customers the
    // credit data too; never the id or the balance) and carries its new name
    // into the tables that refer to parties by name, in one transaction: on
    // any failure every table keeps the old values. False when no party has
    // the id, with nothing changed.
    bool modify(const QString &id, const PartyRow &fields);

    // Deletes the party with the id; documents keep its name. Returns the
    // number of rows deleted.
    int remove(const QString &id);

    // Fills the print table with grid cells 1 to 17 of the rows, reads them
    // back for the report and empties the table, in one transaction.
    QList<QVariantMap> printRows(const QList<PartyRow> &rows);

private:
    // The parties whose name or query code contains the text (all for an
    // empty one), after a key, into the condition's values.
    QString condition(const QString &text, std::optional<qint64> afterKey, QVariantList *values) const;
    // Every row, or one page of them: skip and count.
    QList<PartyRow> read(const QString &text, std::optional<std::pair<int, int>> page,
                         std::optional<qint64> afterKey = std::nullopt) const;
    QStringList modifiedColumns() const;
    QVariant storedValue(const PartyRow &row, const QString &column) const;

    Database &m_db;
    PartyKind m_kind;
};
