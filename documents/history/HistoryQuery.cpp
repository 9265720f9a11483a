#include "HistoryQuery.h"

#include "Database.h"
#include "NumberFormat.h"
#include "SchemaCatalogue.h"
#include "Sql.h"

#include <deque>

#include <QSqlRecord>

namespace {

// The list's order: date, model, then every other listed column, so that
// equal rows of a journal without a key still come in one order. An index
// on exactly these columns gives the first page without a sort.
QStringList listOrder(const HistoryMember &member)
{
    QStringList order{member.dateColumn, QStringLiteral("model")};
    for (const QString &column : member.selectedColumns())
        if (!order.contains(column, Qt::CaseInsensitive))
            order << column;
    return order;
}

} // namespace

HistoryQuery::HistoryQuery(Database &db, const HistoryMember &member)
    : m_db(db)
    , m_member(member)
{
}

QString HistoryQuery::condition(const QStringList &texts, const QDate &from, const QDate &to,
                                QVariantList *values, bool withFrom) const
{
    QStringList parts;
    const SqlDialect &d = m_db.dialect();
    for (int i = 0; i < m_member.filters.size(); ++i) {
        // An empty text still asks for a value: a line without one is never listed.
        parts << d.likeInsensitive(m_member.filters.at(i).column, QStringLiteral("?"));
        *values << QLatin1Char('%') + texts.value(i).trimmed() + QLatin1Char('%');
    }
    // Up to the start of the day after, so that lines stored with a time of
    // day on the last date are listed too.
    if (withFrom) {
        parts << fromBound();
        *values << sql::dateText(from);
    }
    parts << m_member.dateColumn + QStringLiteral(" < ?");
    *values << sql::dateText(to.addDays(1));
    if (m_member.positiveOnly)
        parts << QStringLiteral("quantity > 0");
    return parts.join(QStringLiteral(" AND "));
}

PagedStatement HistoryQuery::listing(const QStringList &texts, const QDate &from, const QDate &to) const
{
    PagedStatement s;
    s.order = listOrder(m_member);
    QStringList selected = m_member.selectedColumns();
    for (const QString &column : s.order)
        if (!selected.contains(column, Qt::CaseInsensitive))
            selected << column;
    s.select = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_member.table;
    s.conditions << condition(texts, from, to, &s.values, false);
    s.from = fromBound();
    s.fromValue = sql::dateText(from);
    // The date, the filtered columns and a positive quantity are never NULL
    // in the listed lines: a page seeks along as many as lead the order.
    QStringList neverNull{m_member.dateColumn};
    for (const HistoryField &f : m_member.filters)
        neverNull << f.column;
    if (m_member.positiveOnly)
        neverNull << QStringLiteral("quantity");
    while (s.seekColumns < s.order.size() && neverNull.contains(s.order.at(s.seekColumns), Qt::CaseInsensitive))
        ++s.seekColumns;
    return s;
}

QSqlQuery HistoryQuery::search(const QStringList &texts, const QDate &from, const QDate &to) const
{
    const PagedStatement statement = listing(texts, from, to);
    return sql::exec(m_db, statement.text(), statement.boundValues());
}

QString HistoryQuery::fromBound() const
{
    return m_member.dateColumn + QStringLiteral(" >= ?");
}

HistoryTotals HistoryQuery::totals(const QStringList &texts, const QDate &from, const QDate &to) const
{
    QVariantList values;
    const QString where = condition(texts, from, to, &values);
    QString amount = m_member.amountColumn.isEmpty() ? QStringLiteral("0") : m_member.amountColumn;
    if (m_member.amountPerUnit)
        amount += QStringLiteral(" * quantity");
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT COALESCE(SUM(quantity), 0) AS quantitysum, COALESCE(SUM(") + amount
                                + QStringLiteral("), 0) AS amountsum FROM ") + m_member.table
                                + QStringLiteral(" WHERE ") + where,
                            values);
    HistoryTotals totals;
    if (q.next()) {
        totals.quantity = q.value(QStringLiteral("quantitysum")).toDouble();
        totals.amount = q.value(QStringLiteral("amountsum")).toDouble();
    }
    return totals;
}

QString HistoryQuery::quantityText(double quantity) const
{
    return m_member.quantityTwoDecimals ? numfmt::formatFixed(quantity, 2) : numfmt::formatGeneral(quantity);
}

QString HistoryQuery::amountText(double amount) const
{
    return numfmt::formatGeneral(amount);
}

namespace historymembers {

void addListIndexes(SchemaCatalogue &catalogue, const QList<HistoryMember> &members)
{
    for (const HistoryMember &member : members)
        catalogue.addIndex(member.table,
                           {QStringLiteral("ix_") + member.table + QStringLiteral("_listorder"), listOrder(member)});
}

} // namespace historymembers

QStringList HistoryMember::selectedColumns() const
{
    QStringList names;
    for (const QList<HistoryColumn> *list : {&columns, &details}) {
        for (const HistoryColumn &c : *list) {
            if (!c.column.isEmpty() && !names.contains(c.column))
                names << c.column;
        }
    }
    return names;
}

namespace historymembers {
namespace {

// A deque: the windows keep references to their members.
std::deque<HistoryMember> &registered()
{
    static std::deque<HistoryMember> members;
    return members;
}

} // namespace

const HistoryMember &add(const HistoryMember &member)
{
    for (HistoryMember &m : registered()) {
        if (m.name == member.name) {
            m = member;
            return m;
        }
    }
    registered().push_back(member);
    return registered().back();
}

QList<const HistoryMember *> all()
{
    QList<const HistoryMember *> list;
    for (const HistoryMember &m : registered())
        list << &m;
    return list;
}

const HistoryMember *byName(const QString &name)
{
    for (const HistoryMember &m : registered()) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

} // namespace historymembers
