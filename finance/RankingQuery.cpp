/*
 * Reads a ranking statement and shapes its rows into what the grid, the total boxes and an export
 * need. read() keeps the order the statement gives, and rank() numbers the rows by position
 * without sorting, so the ranks depend on the SQL alone. rank() is static and touches no database,
 * so rows read once can be ranked again with another limit. Field names are resolved to indexes up
 * front, and the row loops work by index.
 */
#include "RankingQuery.h"

#include "ConversionText.h"
#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

// "5" gives a limit of 5, blanks give none, and "5x" is refused. "-3" is a whole number and
// passes; rank() turns it into no rows.
TopLimit TopLimit::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return {false, std::nullopt, conversion::boxText(conversion::notAWholeNumber(t))};
    return {true, n, {}};
}

RankingQuery::RankingQuery(Database &db, const RankingSetup &setup)
    : m_db(db)
    , m_setup(setup)
{
}

RankingRows RankingQuery::read(const QDate &from, const QDate &to, ColumnTypes *types) const
{
    QVariantList values;
    // The second value is the day after `to`: 1 to 31 March binds 1 March and 1 April, which lets
    // a strict less-than cover the whole last day. An undated ranking binds nothing.
    if (m_setup.dated)
        values = {sql::dateText(from), sql::dateText(to.addDays(1))};
    QSqlQuery q = sql::exec(m_db, m_setup.sql, values);
    // The names once from one record, the values by index: a value read by
    // name asks the driver for the whole record again.
    QStringList names;
    // Taken before the first next(), so the names and types are there even when the result has no
    // rows.
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i).toLower();
        if (types)
            types->insert(names.last(), record.field(i).metaType());
    }
    RankingRows rows(names);
    const int columns = int(names.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        rows.append(std::move(row));
    }
    return rows;
}

int RankingQuery::dayCount(const QDate &from, const QDate &to)
{
    // 1 to 8 March gives 7. A single day gives 0, raised to 1, as does a reversed range.
    return std::max<qint64>(1, from.daysTo(to));
}

QString RankingQuery::cellText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numfmt::formatGeneral(value.toDouble());
    default:
        return value.toString().trimmed();
    }
}

Ranking RankingQuery::rank(const RankingSetup &setup, const RankingRows &result, std::optional<int> limit,
                           int days, const ColumnTypes &types)
{
    // A limit of 10 over 4 rows shows 4, and -3 shows none.
    const qsizetype shown = limit ? std::clamp<qsizetype>(*limit, 0, result.size()) : result.size();
    Ranking ranking;
    ranking.rows = RankingRows(result.fields());
    // The code relies on mno and fre standing after the query's own fields: count is looked up in
    // the result but used on the widened row.
    const int mno = ranking.rows.addField(QStringLiteral("mno"));
    const int count = setup.countField.isEmpty() ? -1 : result.fieldIndex(setup.countField);
    const int fre = setup.countField.isEmpty() ? -1 : ranking.rows.addField(QStringLiteral("fre"));
    const int width = int(ranking.rows.fields().size());
    // Every field by its index, looked up once.
    QList<int> columnFields;
    // Looked up after mno and fre were added, so a column or total may name those as well. -1
    // marks a column that is not filled from a field.
    for (const RankingColumn &c : setup.columns)
        columnFields << (c.fill == RankingColumn::Fill::Field ? ranking.rows.fieldIndex(c.field) : -1);
    QList<int> totalFields;
    for (const RankingTotal &t : setup.totals)
        totalFields << ranking.rows.fieldIndex(t.field);

    QList<double> sums(setup.totals.size(), 0.0);
    ranking.rows.reserve(shown);
    ranking.cells.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        QVariantList row = result.row(i);
        row.resize(width);
        row[mno] = QString::number(i + 1);
        // A count of 15 over 6 days gives 2.5, which a Frequency column shows with two decimals.
        // days is a free parameter, so the divisor is held at 1 or more here too.
        if (fre >= 0)
            row[fre] = row.value(count).toDouble() / std::max(1, days);
        QStringList cells;
        cells.reserve(setup.columns.size());
        for (qsizetype c = 0; c < setup.columns.size(); ++c) {
            switch (setup.columns.at(c).fill) {
            case RankingColumn::Fill::Field:
                cells << cellText(row.value(columnFields.at(c)));
                break;
            case RankingColumn::Fill::Rank:
                cells << row.at(mno).toString();
                break;
            case RankingColumn::Fill::Frequency:
                cells << numfmt::formatFixed(row.value(fre).toDouble(), 2);
                break;
            case RankingColumn::Fill::Empty:
                cells << QString();
                break;
            }
        }
        // Only rows within the limit are added, so the totals change with the top-N choice.
        for (qsizetype t = 0; t < setup.totals.size(); ++t)
            sums[t] += row.value(totalFields.at(t)).toDouble();
        ranking.rows.append(std::move(row));
        ranking.cells << cells;
    }
    for (qsizetype c = 0; c < setup.columns.size(); ++c) {
        switch (setup.columns.at(c).fill) {
        case RankingColumn::Fill::Field: {
            QList<QVariant> values;
            values.reserve(ranking.rows.size());
            for (qsizetype r = 0; r < ranking.rows.size(); ++r)
                values << ranking.rows.value(r, columnFields.at(c));
            // The type is found by the field name as the setup writes it, so that must be lower
            // case like the keys from read(). Without an entry an invalid QMetaType is passed
            // along with the values.
            ranking.columns << spreadsheetcolumn::ofStatement(types.value(setup.columns.at(c).field), values);
            break;
        }
        case RankingColumn::Fill::Rank:
        case RankingColumn::Fill::Frequency:
            ranking.columns << SpreadsheetColumn::Number;
            break;
        case RankingColumn::Fill::Empty:
            ranking.columns << SpreadsheetColumn::Text;
            break;
        }
    }
    for (qsizetype t = 0; t < setup.totals.size(); ++t) {
        // Rounding comes after summing: 1.4 + 1.4 shows as 3, where rounding each row first would
        // give 2.
        ranking.totals << (setup.totals.at(t).whole ? QString::number(qint64(std::llround(sums.at(t))))
                                                    : numfmt::formatGeneral(sums.at(t)));
    }
    return ranking;
}
