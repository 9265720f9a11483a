/*
 * Lists and totals the rows of one journal table over a range of days, driven by a setup that
 * names the table, its date, number and money columns and the columns to show. listing() turns the
 * setup into a paged statement, and read() runs that statement whole, passing each row through
 * cellsOf() and adding up the money. total() gets the sum from the database instead, with the same
 * range conditions, so both cover the same rows. A column without a database name stands for the
 * remaining debt, which is worked out per row.
 */
#include "DailyReport.h"

#include "Database.h"
#include "SchemaCatalogue.h"
#include "NumberFormat.h"
#include "Sql.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Leaving out the column name marks a value that is calculated and not selected. Titles hold
// Chinese text and need UTF-8 decoding; column names are plain ASCII.
DailyReportColumn col(const char *title, const char *column = "")
{
    return {QString::fromUtf8(title), QLatin1String(column)};
}

// A value as the list shows it: dates as yyyy-MM-dd, numbers in their
// shortest form.
QString textOf(const QVariant &value)
{
    // Must come before the switch: a null number keeps its numeric type and would otherwise be
    // shown as 0, not as an empty cell.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numfmt::formatGeneral(value.toDouble());
    case QMetaType::QDate:
        return sql::dateText(value.toDate());
    case QMetaType::QDateTime:
        return sql::dateText(value.toDate());
    default:
        return value.toString().trimmed();
    }
}

} // namespace

// Built on the first call and shared from then on. The values are matched by position, so their
// order must not change. The list of numbers has one entry more than the columns, 11 for 10 here,
// as titles() puts a serial number in front.
const DailyReportSetup &DailyReportSetup::sales()
{
    static const DailyReportSetup s{
        QStringLiteral("Tselldate"),
        QStringLiteral("selldate"),
        QStringLiteral("销售日报表"),
        QStringLiteral("sellclient"),
        QStringLiteral("srtime"),
        QStringLiteral("srid"),
        {col("销售单号", "srid"), col("型号", "model"), col("品牌", "company"), col("不含税价", "noprice"),
         col("含税价", "yesprice"), col("数量", "quantity"), col("总金额", "total"), col("客户", "client"),
         col("库房", "depot"), col("销售时间", "srtime")},
        {40, 110, 100, 70, 80, 80, 60, 90, 150, 70, 80},
        QStringLiteral("total"),
        QStringLiteral("总金额    "),
        QStringLiteral("导出EXCEL"),
        true};
    return s;
}

const DailyReportSetup &DailyReportSetup::goodsReceived()
{
    static const DailyReportSetup s{
        QStringLiteral("Tstockdate"),
        QStringLiteral("stockdate"),
        QStringLiteral("入库日报表"),
        QStringLiteral("stocksupplier"),
        QStringLiteral("srtime"),
        QStringLiteral("srid"),
        {col("入库单号", "srid"), col("入库日期", "srtime"), col("入库人", "taskman"), col("型号", "model"),
         col("品牌", "company"), col("数量", "quantity"), col("总额", "total"), col("供应商", "supplier")},
        {40, 110, 80, 70, 100, 70, 60, 90, 150},
        QStringLiteral("total"),
        QStringLiteral("总金额    "),
        QStringLiteral("导出为EXCEL"),
        true};
    return s;
}

// The last column has no database name, so listing() also selects total and alreadytotal, and
// cellsOf() calculates the cell from them and ontotal. The journal must have all three.
const DailyReportSetup &DailyReportSetup::receipts()
{
    static const DailyReportSetup s{
        QStringLiteral("Tsellpaydate"),
        QStringLiteral("sellpaydate"),
        QStringLiteral("销售收款日报"),
        QStringLiteral("sellpayment"),
        QStringLiteral("sellpaytime"),
        QStringLiteral("sellpay"),
        {col("收款单号", "sellpay"), col("收款日期", "sellpaytime"), col("购货单位", "client"),
         col("收款金额", "ontotal"), {DailyReport::remainingDebtTitle(), {}}},
        {40, 120, 90, 180, 100, 100},
        QStringLiteral("ontotal"),
        QStringLiteral("总收款额    "),
        QStringLiteral("打印"),
        false};
    return s;
}

QStringList DailyReportSetup::titles() const
{
    // The serial number shifts the titles by one: title 1 belongs to column 0. cellsOf() returns
    // no cell for it.
    QStringList t{QStringLiteral("序号")};
    for (const DailyReportColumn &c : columns)
        t << c.title;
    return t;
}

DailyReport::DailyReport(Database &db, const DailyReportSetup &setup)
    : m_db(db)
    , m_setup(setup)
{
}

namespace {

// The rows of a range: the date bounds the range, as every range does. Rows
// without a document number are left out, as the histories of the same
// journals leave them out; a page seeks along date and number.
QString rangeEnd(const DailyReportSetup &s, const QDate &to, QVariantList *values)
{
    *values << sql::dateText(to.addDays(1));
    // The end is exclusive and bound to the day after the last one: a range ending on the 31st
    // asks for less than the 1st, so rows with a time of day on the 31st still count. The value is
    // appended to the caller's list, which must already hold those of earlier placeholders.
    return s.dateColumn + QStringLiteral(" < ? AND ") + s.numberColumn + QStringLiteral(" IS NOT NULL");
}

QString rangeStart(const DailyReportSetup &s)
{
    // Binds nothing itself; the caller supplies the first day.
    return s.dateColumn + QStringLiteral(" >= ?");
}

} // namespace

PagedStatement DailyReport::listing(const QDate &from, const QDate &to) const
{
    const DailyReportSetup &s = m_setup;
    QStringList selected;
    for (const DailyReportColumn &c : s.columns) {
        if (!c.column.isEmpty())
            selected << c.column;
    }
    // One unnamed column is enough to need the amounts behind the remaining debt.
    const bool debt = std::any_of(s.columns.begin(), s.columns.end(),
                                  [](const DailyReportColumn &c) { return c.column.isEmpty(); });
    if (debt)
        selected << QStringLiteral("total") << QStringLiteral("alreadytotal");
    // read() adds up this column from the rows, so it has to be selected even where a setup
    // doesn't show it.
    if (!selected.contains(s.moneyColumn))
        selected << s.moneyColumn;
    PagedStatement l;
    l.select = QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), s.journal);
    l.conditions << rangeEnd(s, to, &l.values);
    l.from = rangeStart(s);
    l.fromValue = sql::dateText(from);
    // A day's rows by number, then by what they show, so that the order is
    // total.
    l.order = {s.dateColumn, s.numberColumn};
    // For receipts the order becomes sellpaytime, sellpay, client, ontotal, total, alreadytotal.
    for (const QString &column : selected)
        if (!l.order.contains(column))
            l.order << column;
    // Counts the leading order columns, date and number, so those two must stay first in the
    // order.
    l.seekColumns = 2;
    return l;
}

QStringList DailyReport::cellsOf(const QSqlRecord &row) const
{
    QStringList cells;
    for (const DailyReportColumn &c : m_setup.columns) {
        if (!c.column.isEmpty()) {
            cells << textOf(row.value(c.column));
            continue;
        }
        // The total less what was paid before and what this receipt pays: 1000 - 300 - 200 leaves
        // 500. A null amount counts as 0. Rounding removes binary remainders, such as 0.3 - 0.1
        // giving 0.19999999999999998.
        const double remaining = row.value(QStringLiteral("total")).toDouble()
                                 - row.value(QStringLiteral("alreadytotal")).toDouble()
                                 - row.value(QStringLiteral("ontotal")).toDouble();
        cells << numfmt::formatGeneral(numfmt::roundTo(remaining, 2));
    }
    return cells;
}

double DailyReport::total(const QDate &from, const QDate &to) const
{
    // The first day goes in before rangeEnd() appends the end, matching the order of the
    // placeholders.
    QVariantList values{sql::dateText(from)};
    const QString range = rangeStart(m_setup) + QStringLiteral(" AND ") + rangeEnd(m_setup, to, &values);
    // SUM over no rows is null, which COALESCE turns into 0.
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT COALESCE(SUM(%1), 0) AS listedtotal FROM %2 WHERE ")
                                    .arg(m_setup.moneyColumn, m_setup.journal)
                                + range,
                            values);
    return q.next() ? q.value(QStringLiteral("listedtotal")).toDouble() : 0;
}

DailyReportResult DailyReport::read(const QDate &from, const QDate &to) const
{
    const DailyReportSetup &s = m_setup;
    const PagedStatement l = listing(from, to);
    QSqlQuery q = sql::exec(m_db, l.text(), l.boundValues());
    DailyReportResult result;
    // Taken before the loop, so the column types are known even when the range has no rows.
    const QSqlRecord record = q.record();
    QList<QList<QVariant>> values(s.columns.size());
    while (q.next()) {
        const QSqlRecord row = q.record();
        for (int i = 0; i < s.columns.size(); ++i) {
            // The raw values are kept beside the formatted cells, since the column's kind is
            // decided from them and not from the text.
            if (!s.columns.at(i).column.isEmpty())
                values[i] << row.value(s.columns.at(i).column);
        }
        result.rows << cellsOf(row);
        result.total += row.value(s.moneyColumn).toDouble();
    }
    for (int i = 0; i < s.columns.size(); ++i) {
        const QString &column = s.columns.at(i).column;
        // A calculated column has no field in the record to take a type from, so it is set to
        // Number directly.
        result.columns << (column.isEmpty() ? SpreadsheetColumn::Number
                                            : spreadsheetcolumn::ofStatement(record.field(column).metaType(),
                                                                             values.at(i)));
    }
    return result;
}

void addDailyReportIndexes(SchemaCatalogue &catalogue)
{
    // Date and number lead the order in listing(), so this index serves both the range and the
    // paging. A new setup has to be added to this list to get one.
    for (const DailyReportSetup *s :
         {&DailyReportSetup::sales(), &DailyReportSetup::goodsReceived(), &DailyReportSetup::receipts()})
        catalogue.addIndex(s->journal,
                           {QStringLiteral("ix_") + s->journal + QStringLiteral("_daily"), {s->dateColumn, s->numberColumn}});
}
