/*
 * Describes the line grid of both settlement windows and fills and sums its cells. A Kind supplies
 * titles, widths and amount colour, setup() turns it into grid settings, cellsOf() makes a row
 * from a loaded line, and sumsOf() reads the edited cells back. They all rely on the Column enum
 * matching the order of the titles.
 */
#include "SettlementGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "Settlement.h"
#include "Sql.h"

namespace settlementgrid {

const Kind &receipts()
{
    // Titles and widths run in parallel from column 0, 13 of each here, the last being Profit.
    // Built on the first call and kept, so the reference stays valid.
    static const Kind k{{QStringLiteral("序号"), QStringLiteral("销售单号"), QStringLiteral("销售日期"),
                         QStringLiteral("总金额"), QStringLiteral("已收款额"), QStringLiteral("本次收款额"),
                         QStringLiteral("是否结清"), QStringLiteral("备注"), QStringLiteral("发票类型"),
                         QStringLiteral("税率 "), QStringLiteral("总数量 "), QStringLiteral("制单人"),
                         QStringLiteral("销售毛利")},
                        {36, 121, 108, 109, 112, 113, 89, 117, 99, 100, 120, 120, 105},
                        StringGrid::clCream()};
    return k;
}

const Kind &payments()
{
    // Twelve columns, ending at Taskman; rows for this grid are to be made with withProfit false.
    static const Kind k{{QStringLiteral("序号"), QStringLiteral("进货单号"), QStringLiteral("进货日期"),
                         QStringLiteral("总金额"), QStringLiteral("已付款额"), QStringLiteral("本次付款额"),
                         QStringLiteral("是否结清"), QStringLiteral("备注"), QStringLiteral("发票类型"),
                         QStringLiteral("税率 "), QStringLiteral("总数量 "), QStringLiteral("制单人")},
                        {36, 121, 108, 109, 112, 113, 89, 117, 99, 100, 120, 120},
                        StringGrid::clSkyBlue()};
    return k;
}

StringGrid::Setup setup(const Kind &kind)
{
    StringGrid::Setup s;
    s.titles = kind.titles;
    s.widths = kind.widths;
    s.spareWidth = 2;
    s.rowCount = 100;
    s.keyColumn = DocNo;
    s.modelColumn = DocNo;
    s.popupItems = {};
    // Amounts are never negative; the amount is checked against the line
    // when the cell is left.
    s.keyFilters = {{Amount, GridLines::Filter::Decimal}};
    s.pickers = {{Settled, Amount}};
    s.columnColours = {{Amount, kind.amountColour}, {Settled, StringGrid::clInfoBk()}};
    s.accessibleName = kind.titles.value(1);
    s.questionTitle = QStringLiteral("系统信息");
    return s;
}

// The position in the list is the column, so a new cell must go where the enum has it. Column 0
// and the amount, mark and remark start empty.
QStringList cellsOf(const OpenLine &l, bool withProfit)
{
    QStringList cells{QString(),
                      l.docNo,
                      sql::dateText(l.date),
                      numfmt::formatGeneral(l.total),
                      numfmt::formatGeneral(l.already),
                      QString(),
                      QString(),
                      QString(),
                      l.type,
                      l.tax,
                      QString::number(l.quantity),
                      l.taskman};
    if (withProfit)
        cells << numfmt::formatGeneral(l.profit);
    return cells;
}

// Blank or unreadable amounts are skipped. The second sum takes the whole total of a marked row,
// not its amount: a marked row with total 100 and amount 60 beside an unmarked one with total 50
// and amount 20 gives 80.00 and 100.00.
Sums sumsOf(const GridLines &lines, int lineCount)
{
    double amounts = 0;
    double settled = 0;
    for (int row = 1; row <= lineCount; ++row) {
        if (const std::optional<double> a = Settlement::amountOf(lines.cell(Amount, row)))
            amounts += *a;
        if (lines.cell(Settled, row) == Settlement::settledMark())
            settled += lines.cell(Total, row).toDouble();
    }
    return {numfmt::formatFixed(amounts, 2), numfmt::formatFixed(settled, 2)};
}

} // namespace settlementgrid
