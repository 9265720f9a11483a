/*
 * Describes ten lookup tables as data and runs the same list, insert, update and delete code over
 * whichever definition a LookupTable is given. Statements are put together from the definition's
 * table and column names, while ids and typed values are bound. For a new entry the calls belong
 * in the order firstMissing, nextId, insert, because insert neither checks for required values nor
 * issues an id.
 */
#include "LookupTable.h"

#include "Database.h"
#include "LookupRows.h"
#include "NumberText.h"
#include "Sql.h"

#include <QRegularExpression>
#include <QSqlQuery>

QStringList LookupDef::columnNames() const
{
    QStringList names;
    for (const LookupColumn &c : columns)
        names << c.name;
    return names;
}

const QList<LookupDef> &lookupDefs()
{
    using K = LookupKind;
    // Shorthand for a required text column; numeric columns are written out with their two flags,
    // numeric first and required second.
    auto text = [](const char *name) { return LookupColumn{QString::fromLatin1(name)}; };
    // Built once and kept until the program ends, so references into the list stay valid for the
    // LookupTable objects that hold them.
    static const QList<LookupDef> defs = {
        {K::Industry, QStringLiteral("calling"), QStringLiteral("callingid"), {text("type")}},
        {K::Region, QStringLiteral("addressing"), QStringLiteral("addressid"), {text("main"), text("detail")}},
        {K::Class, QStringLiteral("classtable"), QStringLiteral("classid"), {text("code"), text("name"), text("class")}},
        {K::Brand, QStringLiteral("companytable"), QStringLiteral("codeid"), {text("code"), text("name")}},
        {K::Package, QStringLiteral("packtable"), QStringLiteral("packid"), {text("type")}},
        {K::Warehouse, QStringLiteral("depottable"), QStringLiteral("depotid"), {text("type")}},
        {K::Unit, QStringLiteral("unittable"), QStringLiteral("unitid"), {text("type")}},
        {K::Currency, QStringLiteral("cointable"), QStringLiteral("coinid"),
         {text("coin"), {QStringLiteral("rate"), true, true}}},
        // An empty tax rate passes the required test and fails as a number.
        {K::Invoice, QStringLiteral("invoicetable"), QStringLiteral("inid"),
         {text("type"), {QStringLiteral("qrate"), true, false}}},
        {K::Payment, QStringLiteral("payment"), QStringLiteral("payid"), {text("pay")}},
    };
    return defs;
}

// Needs an entry in lookupDefs for the kind asked for: a new LookupKind without one would run into
// Q_UNREACHABLE, which is undefined behaviour.
const LookupDef &lookupDef(LookupKind kind)
{
    for (const LookupDef &s : lookupDefs())
        if (s.kind == kind)
            return s;
    Q_UNREACHABLE();
}

namespace lookupids {

// Takes the largest numeric id, adds one and pads to three digits. From "001", "007" and "A9" the
// last is passed over, the largest is 7 and the result is "008"; gaps are not filled. Padding does
// not shorten, so "999" leads to "1000".
QString nextAfter(const QStringList &ids)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    qulonglong largest = 0;
    for (const QString &id : ids) {
        const QString trimmed = id.trimmed();
        if (!digits.match(trimmed).hasMatch())
            continue;
        // A run of digits too long for 64 bits fails here and is passed over like a text id.
        bool ok = false;
        const qulonglong n = trimmed.toULongLong(&ok);
        if (ok && n > largest)
            largest = n;
    }
    return QString::number(largest + 1).rightJustified(3, QLatin1Char('0'));
}

} // namespace lookupids

// Keeps references to both arguments, so the database and the definition must outlive this object.
LookupTable::LookupTable(Database &db, const LookupDef &def)
    : m_db(db)
    , m_def(def)
{
}

QList<LookupRow> LookupTable::list() const
{
    QList<LookupRow> rows;
    // The id is read as the first column; taking it off the front leaves the values in the
    // definition's column order.
    for (QStringList values : lookuprows::read(m_db, m_def.table, QStringList{m_def.idColumn} + m_def.columnNames())) {
        const QString id = values.takeFirst();
        rows << LookupRow{id, values};
    }
    return rows;
}

QString LookupTable::nextId() const
{
    QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT ") + m_def.idColumn + QStringLiteral(" FROM ") + m_def.table);
    QStringList ids;
    while (q.next())
        ids << q.value(m_def.idColumn).toString();
    return lookupids::nextAfter(ids);
}

// The index returned counts the definition's columns, without the id. For the currency table,
// "USD" with an empty rate gives 1. A list that is too short counts as empty at the end, since
// value() returns an empty text there.
int LookupTable::firstMissing(const QStringList &typed) const
{
    for (int i = 0; i < m_def.columns.size(); ++i)
        if (m_def.columns[i].required && typed.value(i).isEmpty())
            return i;
    return -1;
}

// Runs ahead of the statement in insert and modify, so a text that is no number throws before the
// database is touched.
QVariantList LookupTable::boundValues(const QStringList &typed) const
{
    QVariantList values;
    for (int i = 0; i < m_def.columns.size(); ++i) {
        const QString text = typed.value(i);
        if (m_def.columns[i].numeric)
            values << numbertext::require(text);
        else
            values << lookuprows::storedText(text);
    }
    return values;
}

void LookupTable::insert(const QString &id, const QStringList &typed)
{
    const QVariantList values = boundValues(typed);
    // Id first, then the columns, the same order in which the values are bound below.
    const QStringList columns = QStringList{m_def.idColumn} + m_def.columnNames();
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    sql::exec(m_db,
              QStringLiteral("INSERT INTO ") + m_def.table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
              QVariantList{id} + values);
}

int LookupTable::modify(const QString &id, const QStringList &typed)
{
    // Converted before the id is looked at, so a bad number throws even when the id is empty.
    const QVariantList values = boundValues(typed);
    if (id.isEmpty())
        return 0;
    QStringList sets;
    for (const QString &c : m_def.columnNames())
        sets << c + QStringLiteral(" = ?");
    // The SET marks come before the WHERE mark, so the id has to be bound last.
    return sql::execCount(m_db,
                          QStringLiteral("UPDATE ") + m_def.table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                              + QStringLiteral(" WHERE ") + m_def.idColumn + QStringLiteral(" = ?"),
                          values + QVariantList{id});
}

int LookupTable::remove(const QString &id)
{
    if (id.isEmpty())
        return 0;
    return sql::execCount(m_db,
                          QStringLiteral("DELETE FROM ") + m_def.table + QStringLiteral(" WHERE ") + m_def.idColumn
                              + QStringLiteral(" = ?"),
                          QVariantList{id});
}
