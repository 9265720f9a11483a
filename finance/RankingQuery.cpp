#include "RankingQuery.h"

#include "ConversionText.h"
#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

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

QList<QVariantMap> RankingQuery::read(const QDate &from, const QDate &to, ColumnTypes *types) const
{
    QVariantList values;
    if (m_setup.dated)
        values = {sql::dateText(from), sql::dateText(to.addDays(1))};
    QSqlQuery q = sql::exec(m_db, m_setup.sql, values);
    // The names once from one record, the values by index: a value read by
    // name asks the driver for the whole record again.
    QStringList names;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i).toLower();
        if (types)
            types->insert(names.last(), record.field(i).metaType());
    }
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), q.value(i));
        rows << row;
    }
    return rows;
}

int RankingQuery::dayCount(const QDate &from, const QDate &to)
{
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

Ranking RankingQuery::rank(const RankingSetup &setup, const QList<QVariantMap> &result, std::optional<int> limit,
                           int days, const ColumnTypes &types)
{
    const qsizetype shown = limit ? std::clamp<qsizetype>(*limit, 0, result.size()) : result.size();
    Ranking ranking;
    QList<double> sums(setup.totals.size(), 0.0);
    for (qsizetype i = 0; i < shown; ++i) {
        QVariantMap row = result.at(i);
        row.insert(QStringLiteral("mno"), QString::number(i + 1));
        if (!setup.countField.isEmpty())
            row.insert(QStringLiteral("fre"), row.value(setup.countField).toDouble() / std::max(1, days));
        QStringList cells;
        for (const RankingColumn &c : setup.columns) {
            switch (c.fill) {
            case RankingColumn::Fill::Field:
                cells << cellText(row.value(c.field));
                break;
            case RankingColumn::Fill::Rank:
                cells << row.value(QStringLiteral("mno")).toString();
                break;
            case RankingColumn::Fill::Frequency:
                cells << numfmt::formatFixed(row.value(QStringLiteral("fre")).toDouble(), 2);
                break;
            case RankingColumn::Fill::Empty:
                cells << QString();
                break;
            }
        }
        for (int t = 0; t < setup.totals.size(); ++t)
            sums[t] += row.value(setup.totals.at(t).field).toDouble();
        ranking.rows << row;
        ranking.cells << cells;
    }
    for (const RankingColumn &c : setup.columns) {
        switch (c.fill) {
        case RankingColumn::Fill::Field: {
            QList<QVariant> values;
            for (const QVariantMap &row : std::as_const(ranking.rows))
                values << row.value(c.field);
            ranking.columns << spreadsheetcolumn::ofStatement(types.value(c.field), values);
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
    for (int t = 0; t < setup.totals.size(); ++t) {
        ranking.totals << (setup.totals.at(t).whole ? QString::number(qint64(std::llround(sums.at(t))))
                                                    : numfmt::formatGeneral(sums.at(t)));
    }
    return ranking;
}
