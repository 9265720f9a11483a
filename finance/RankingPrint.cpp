/*
 * Turns ranked rows into a printable report in two separate steps: read() passes them through the
 * print table and adds the range and the sums, layout() computes bands and items from the setup.
 * The two meet by name: detail cells refer to a column of the rows, summary cells to sumName() of
 * that column in the values. The constructor joins a layout with finished data, so the data has to
 * be read before it.
 */
#include "RankingPrint.h"

#include "NumberFormat.h"
#include "report/PrintTable.h"

#include <algorithm>
#include <cmath>

namespace {

using Type = RankingPrintColumn::Type;

QString sumName(const QString &column) { return QStringLiteral("sum_") + column; }

// A Text column that is summed counts as numeric for its width, although bound() still passes its
// values on as text.
bool numeric(const RankingPrintColumn &c) { return c.type != Type::Text || c.summed; }

// A null in a Number or Whole column becomes 0, because the conversions give 0 for it; a null text
// becomes a null QString.
QVariant bound(const RankingPrintColumn &c, const QVariant &value)
{
    switch (c.type) {
    case Type::Number:
        return value.toDouble();
    case Type::Whole:
        return value.toLongLong();
    case Type::Text:
        break;
    }
    return value.isNull() ? QString() : value.toString().trimmed();
}

// Widths in millimetres: the rank narrow, numbers alike, the keys share the rest.
QList<double> widths(const RankingSetup &setup, double page)
{
    QList<double> w;
    double fixed = 0;
    int keys = 0;
    for (const QString &name : setup.printOrder) {
        const RankingPrintColumn *c = setup.printColumn(name);
        // A width of 0 marks a key column until the fixed widths are known. With a page of 190, a
        // rank, two numeric columns and two keys, 18 + 30 + 30 = 78 is fixed and each key gets
        // (190 - 78) / 2 = 56.
        const double width = name == QLatin1String("mno") ? 18 : numeric(*c) ? 30 : 0;
        fixed += width;
        keys += width == 0 ? 1 : 0;
        w << width;
    }
    for (double &width : w) {
        if (width == 0)
            width = keys ? (page - fixed) / keys : 0;
    }
    return w;
}

report::ReportItem item(report::ItemKind kind, const QString &text, double x, double y, double width, double height)
{
    report::ReportItem i;
    i.kind = kind;
    i.text = text;
    i.x = x;
    i.y = y;
    i.width = width;
    i.height = height;
    return i;
}

report::ReportItem systemItem(report::SystemValue value, const QString &prefix, const QString &suffix, double x,
                              double width)
{
    // System items share y 12 and height 6 with the range items, so they all stand on one line of
    // the page header.
    report::ReportItem i = item(report::ItemKind::System, {}, x, 12, width, 6);
    i.system = value;
    i.prefix = prefix;
    i.suffix = suffix;
    return i;
}

} // namespace

report::ReportData RankingPrint::read(Database &db, const RankingSetup &setup, const RankingRows &ranked,
                                      const QString &from, const QString &to)
{
    QStringList columns;
    QList<int> fields;
    for (const RankingPrintColumn &c : setup.printColumns) {
        columns << c.column;
        // The indexes run parallel to printColumns, so the loop below can pair column and field by
        // position without searching names for each row.
        fields << ranked.fieldIndex(c.field);
    }
    QList<QVariantList> rows;
    for (qsizetype r = 0; r < ranked.size(); ++r) {
        QVariantList values;
        for (qsizetype c = 0; c < setup.printColumns.size(); ++c)
            values << bound(setup.printColumns.at(c), ranked.value(r, fields.at(c)));
        rows << values;
    }
    report::ReportData data;
    data.rows = printtable::fillReadAndEmpty(db, setup.printTable, columns, rows);
    // The table gives its rows back in no particular order; the print is in rank order.
    std::stable_sort(data.rows.begin(), data.rows.end(), [](const QVariantMap &a, const QVariantMap &b) {
        // Compared as integers, because the rank is carried as text, where "10" would sort before
        // "2".
        return a.value(QStringLiteral("mno")).toString().toInt() < b.value(QStringLiteral("mno")).toString().toInt();
    });
    for (const RankingPrintColumn &c : setup.printColumns) {
        if (!c.summed)
            continue;
        // Summed over the rows read back from the table, so the total belongs to the lines
        // printed. A Number total keeps its fraction; for the other types it is rounded, 2.5
        // giving 3.
        double sum = 0;
        for (const QVariantMap &row : data.rows)
            sum += row.value(c.column).toDouble();
        data.values.insert(sumName(c.column), c.type == Type::Number ? numfmt::formatGeneral(sum)
                                                                     : QString::number(qint64(std::llround(sum))));
    }
    data.values.insert(QStringLiteral("from"), from);
    data.values.insert(QStringLiteral("to"), to);
    return data;
}

report::ReportLayout RankingPrint::layout(const RankingSetup &setup)
{
    using report::ItemKind;
    report::ReportLayout layout;
    const double page = layout.contentSize().width();
    const QList<double> w = widths(setup, page);

    report::ReportBand header;
    header.kind = report::BandKind::PageHeader;
    // The 28 mm hold the title from 0 to 10, the range line from 12 to 18 and the column headings
    // from 20 to 28; moving one of them means checking the others and this height.
    header.height = 28;
    report::ReportItem title = item(ItemKind::Text, setup.printTitle, 0, 0, page, 10);
    title.align = Qt::AlignHCenter;
    title.font.pointSize = 16;
    title.font.bold = true;
    header.items << title;
    if (!setup.rangeCaption.isEmpty()) {
        report::ReportItem from = item(ItemKind::Value, QStringLiteral("from"), 0, 12, 45, 6);
        from.prefix = setup.rangeCaption;
        report::ReportItem to = item(ItemKind::Value, QStringLiteral("to"), 45, 12, 35, 6);
        to.prefix = QStringLiteral("至 ");
        header.items << from << to;
    }
    if (!setup.printDateCaption.isEmpty())
        header.items << systemItem(report::SystemValue::PrintDate, setup.printDateCaption, {}, 80, 50);
    // The range and date items occupy 0 to 130 from the left and these two the last 60 mm, so the
    // line needs a page at least 190 mm wide to keep them apart.
    header.items << systemItem(report::SystemValue::PageCount, QStringLiteral("共"), QStringLiteral("页"), page - 60, 30)
                 << systemItem(report::SystemValue::Page, QStringLiteral("第"), QStringLiteral("页"), page - 30, 30);
    // This has to follow the append directly: last() is still the page number here, while the loop
    // below adds column headings to the same list.
    header.items.last().align = Qt::AlignRight;

    report::ReportBand detail;
    detail.kind = report::BandKind::Detail;
    detail.height = 7;
    report::ReportBand summary;
    summary.kind = report::BandKind::Summary;
    const QStringList captions = setup.subtotalCaption.isEmpty()
                                     ? QStringList{setup.summaryCaption}
                                     : QStringList{setup.subtotalCaption, setup.summaryCaption};
    // Each caption gets a 7 mm row, so a subtotal caption makes the band 14 mm high. Both rows
    // then refer to the same sum values.
    summary.height = 7 * captions.size();

    double x = 0;
    for (int i = 0; i < setup.printOrder.size(); ++i) {
        // The pointer is dereferenced directly, so every name in printOrder has to be that of a
        // print column.
        const RankingPrintColumn &c = *setup.printColumn(setup.printOrder.at(i));
        report::ReportItem heading = item(ItemKind::Text, c.heading, x, 20, w.at(i), 8);
        heading.align = Qt::AlignHCenter;
        heading.frame = true;
        heading.font.bold = true;
        header.items << heading;

        report::ReportItem cell = item(ItemKind::Field, c.column, x, 0, w.at(i), 7);
        cell.align = c.align;
        cell.frame = true;
        cell.money = c.money;
        detail.items << cell;

        for (int row = 0; row < captions.size(); ++row) {
            // The first column carries the row's caption even if it is summed itself. A later
            // column without a sum still gets an empty item, so that the frame runs on across the
            // row.
            report::ReportItem sum = i == 0 ? item(ItemKind::Text, captions.at(row), x, 7 * row, w.at(i), 7)
                                     : c.summed ? item(ItemKind::Value, sumName(c.column), x, 7 * row, w.at(i), 7)
                                                : item(ItemKind::Text, {}, x, 7 * row, w.at(i), 7);
            sum.frame = true;
            sum.align = i == 0 ? Qt::AlignLeft : Qt::AlignRight;
            sum.money = c.summed && c.type == Type::Number && setup.summaryMoney;
            summary.items << sum;
        }
        x += w.at(i);
    }
    layout.bands << header << detail << summary;
    return layout;
}

RankingPrint::RankingPrint(const RankingSetup &setup, const report::ReportData &data)
    : report::ReportDocument(layout(setup), data)
{
    setCaption(setup.printCaption);
}
