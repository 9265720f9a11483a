/*
 * Reads and writes the parties of one kind, turning database values into the text cells of a
 * PartyRow and back. Searching, counting and paging build their WHERE clause in one place, so a
 * count and the pages read after it select by the same rule. Inserting and modifying check the
 * number cells first and then do their statements in one transaction, whose body works on its own
 * copies or on values fixed beforehand. Ids are trimmed before they are compared or stored.
 */
#include "PartyRecords.h"

#include "Database.h"
#include "NumberFormat.h"
#include "PartyIds.h"
#include "report/PrintTable.h"
#include "Sql.h"
#include "TransactionRunner.h"

#include <QSqlQuery>

PartyIdTaken::PartyIdTaken(const QString &id)
    : std::runtime_error(QStringLiteral("party id %1 exists").arg(id).toStdString())
    , m_id(id)
{
}

// The row is the index in the list handed to checkNumbers, counted from 0, so a caller whose list
// starts elsewhere must shift it.
PartyBadNumber::PartyBadNumber(const QString &text, int row, const QString &column)
    : NotANumber(text)
    , m_row(row)
    , m_column(column)
{
}

namespace {

// Decides both directions: these columns are shown as formatted numbers and parsed again before
// they are stored; the others travel as text.
bool isNumberColumn(const QString &column)
{
    return column == party::creditDays || column == party::creditLimit || column == party::balance;
}

QString placeholders(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

} // namespace

PartyRecords::PartyRecords(Database &db, PartyKind kind)
    : m_db(db)
    , m_kind(kind)
{
}

QList<PartyRow> PartyRecords::search(const QString &text) const
{
    return read(text, std::nullopt);
}

// Appends to values in the order of the question marks, so a caller must bind nothing in between.
// Text "ab" with key 40 gives two LIKE tests bound to %ab% and a key test bound to 40, joined by
// AND; empty text without a key gives no WHERE at all.
QString PartyRecords::condition(const QString &text, std::optional<qint64> afterKey, QVariantList *values) const
{
    QStringList parts;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        // The brackets matter once a key follows: AND binds tighter than OR, and without them rows
        // matching by name would ignore the key.
        parts << QStringLiteral("(") + d.likeInsensitive(QStringLiteral("name"), QStringLiteral("?"))
                     + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("code"), QStringLiteral("?"))
                     + QStringLiteral(")");
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        *values << pattern << pattern;
    }
    if (afterKey) {
        parts << party::leadingColumn + QStringLiteral(" > ?");
        *values << *afterKey;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

int PartyRecords::count(const QString &text) const
{
    QVariantList values;
    const QString where = condition(text, std::nullopt, &values);
    return sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM ") + table().table + where, values).toInt();
}

// The offset stays 0 because the key condition already skips what was read; pass the last key of
// the previous page, or none for the first page.
QList<PartyRow> PartyRecords::searchAfter(const QString &text, std::optional<qint64> afterKey, int count) const
{
    return read(text, std::pair{0, count}, afterKey);
}

QList<PartyRow> PartyRecords::read(const QString &text, std::optional<std::pair<int, int>> page,
                                   std::optional<qint64> afterKey) const
{
    const PartyTable &s = table();
    QVariantList values;
    QString statement = QStringLiteral("SELECT %1 FROM %2").arg(s.columns.join(QStringLiteral(", ")), s.table)
                        + condition(text, afterKey, &values);
    // The leading column is the key, so pages follow one another exactly.
    statement += QStringLiteral(" ORDER BY ") + party::leadingColumn;
    if (page)
        statement = m_db.dialect().pageRows(statement, page->first, page->second);

    // Credit days are a count; the supplier's cash, the limits and the
    // balances are money.
    const bool daysAsCount = m_kind == PartyKind::Customer;
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<PartyRow> rows;
    while (q.next()) {
        PartyRow row(m_kind);
        // The index serves both the table's column list and the row's cells, so the two must keep
        // the same order.
        for (int i = 0; i < party::kColumnCount; ++i) {
            const QString &column = s.columns[i];
            const QVariant v = q.value(column);
            QString shown;
            // Tested first, since a null converted to a number would show as 0 instead of an empty
            // cell.
            if (v.isNull())
                shown = QString();
            else if (column == party::leadingColumn)
                shown = QString::number(v.toLongLong());
            else if (column == party::creditDays && daysAsCount)
                shown = numfmt::formatGeneral(v.toDouble());
            else if (isNumberColumn(column))
                shown = numfmt::formatFixed(v.toDouble(), 2);
            else
                shown = m_kind == PartyKind::Customer ? v.toString().trimmed() : v.toString();
            row.setCell(i, shown);
        }
        rows << row;
    }
    return rows;
}

bool PartyRecords::exists(const QString &id) const
{
    return sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table().table, table().idColumn),
                       {id.trimmed()})
               .toInt()
           > 0;
}

// Stops at the first bad cell and names its row and column, which the plain conversion in
// storedValue cannot do.
void PartyRecords::checkNumbers(const QList<PartyRow> &rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        for (const QString &column : {party::creditDays, party::creditLimit}) {
            const QString text = rows[r].value(column);
            if (!numbertext::parse(text))
                throw PartyBadNumber(text, r, column);
        }
    }
}

QVariant PartyRecords::storedValue(const PartyRow &row, const QString &column) const
{
    if (isNumberColumn(column))
        return numbertext::require(row.value(column));
    return row.value(column).trimmed();
}

QList<PartyRow> PartyRecords::insert(QList<PartyRow> rows)
{
    // Done before the transaction starts, so one bad number in the list means nothing is written.
    checkNumbers(rows);
    const PartyTable &s = table();
    QStringList columns = s.columns.mid(1, 18); // all but the leading column and the balance
    columns << party::balance;
    const QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(s.table, columns.join(QStringLiteral(", ")), placeholders(columns.size()));

    return dbtx::runTransaction(m_db, [&](DbTransaction &tx) -> QList<PartyRow> {
        // Numbered afresh on every run of the transaction.
        QList<PartyRow> stored = rows;
        // A typed customer id that is already stored rejects the whole list before its first
        // insert. Suppliers skip this and get a new id below. So does the second of two customers
        // in one list sharing a free id: both pass here, but the first is stored by the time the
        // second is tested.
        if (m_kind == PartyKind::Customer) {
            for (const PartyRow &row : stored)
                if (!row.id().trimmed().isEmpty() && exists(row.id()))
                    throw PartyIdTaken(row.id().trimmed());
        }
        for (PartyRow &row : stored) {
            // Inside the transaction, so each row sees the ids stored before it:
            // two additions of one session were given the same id.
            if (row.id().trimmed().isEmpty() || exists(row.id()))
                row.setValue(s.idColumn, partyids::next(m_db, m_kind));
            QVariantList values;
            // Leaves out the balance appended as the nineteenth column; a new party starts at 0
            // whatever its cell says.
            for (const QString &column : columns.mid(0, 18))
                values << storedValue(row, column);
            values << 0.0;
            sql::exec(m_db, statement, values);
            row.setValue(s.idColumn, row.id().trimmed());
        }
        tx.commit();
        return stored;
    });
}

// Never includes the balance, so modifying a party cannot change it.
QStringList PartyRecords::modifiedColumns() const
{
    // The contact data and the remark; customers' credit data too.
    QStringList columns = table().columns.mid(1, 15);
    if (m_kind == PartyKind::Customer)
        columns << party::creditDays << party::creditLimit;
    return columns;
}

bool PartyRecords::modify(const QString &id, const PartyRow &fields)
{
    // Suppliers need no check, as their credit columns are not among the modified ones.
    if (m_kind == PartyKind::Customer)
        checkNumbers({fields});
    const PartyTable &s = table();
    const QString key = id.trimmed();
    const QString newName = fields.name().trimmed();

    QStringList assignments;
    QVariantList values;
    for (const QString &column : modifiedColumns()) {
        assignments << column + QStringLiteral(" = ?");
        values << storedValue(fields, column);
    }
    // Bound last, because the WHERE follows all the assignments.
    values << key;

    return dbtx::runTransaction(m_db, [&](DbTransaction &tx) -> bool {
        // The names the documents hold are the stored ones, whatever the grid showed.
        QStringList oldNames;
        // Must run before the UPDATE, which overwrites the names needed to find the documents.
        QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT name FROM %1 WHERE %2 = ?").arg(s.table, s.idColumn), {key});
        while (q.next()) {
            const QString name = q.value(QStringLiteral("name")).toString().trimmed();
            // Several rows may carry the id; each distinct name is renamed once.
            if (!oldNames.contains(name))
                oldNames << name;
        }
        // No party has this id: nothing has been written, and the caller learns it from false.
        if (oldNames.isEmpty())
            return false;
        sql::exec(m_db,
                  QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(s.table, assignments.join(QStringLiteral(", ")), s.idColumn),
                  values);
        for (const QString &oldName : oldNames) {
            for (const PartyNameColumn &target : s.renamed)
                sql::exec(m_db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(target.table, target.column),
                          {newName, oldName});
        }
        tx.commit();
        return true;
    });
}

// Returns the number of rows deleted, 0 when the id is not found.
int PartyRecords::remove(const QString &id)
{
    return sql::execCount(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table().table, table().idColumn),
                          {id.trimmed()});
}

QList<QVariantMap> PartyRecords::printRows(const QList<PartyRow> &rows)
{
    checkNumbers(rows);
    const QStringList columns = table().printColumns();
    QList<QVariantList> values;
    for (const PartyRow &row : rows) {
        QVariantList v;
        // Values follow the order of the print columns; number cells go in as numbers, the others
        // as the text shown.
        for (const QString &column : columns)
            v << (isNumberColumn(column) ? QVariant(numbertext::require(row.value(column))) : QVariant(row.value(column)));
        values << v;
    }
    return printtable::fillReadAndEmpty(m_db, table().printTable, columns, values);
}
