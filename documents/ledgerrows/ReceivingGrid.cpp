/*
 * Describes the receiving grid and derives its calculated cells from the typed ones. applyTyping()
 * handles one row, in an order where each result feeds the next: price and rate give the local
 * price, which with the quantity gives the total. Cells hold text, so each step parses its inputs
 * and formats its result, and the rounding carries over. setRates() and totalsOf() cover the lines
 * counted with keyTest(), starting at row 1.
 */
#include "ReceivingGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "NumberText.h"

namespace receivinggrid {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    using KeyFilter = StringGrid::KeyFilter;
    StringGrid::Setup s;
    s.titles = QStringList{QString(),
                           QStringLiteral("型号规格"),
                           QStringLiteral("品牌"),
                           QStringLiteral("进货数量"),
                           QStringLiteral("库房"),
                           QStringLiteral("单位"),
                           QStringLiteral("包装"),
                           QStringLiteral("分类"),
                           QStringLiteral("入库数量 "),
                           QStringLiteral("进货进价"),
                           QStringLiteral("汇率"),
                           QStringLiteral("进货本币价"),
                           QStringLiteral("进货成本价"),
                           QStringLiteral("零售价"),
                           QStringLiteral("批发价"),
                           QStringLiteral("最低价"),
                           QStringLiteral("进货人"),
                           QStringLiteral("进货金额"),
                           QStringLiteral("总金额"),
                           QStringLiteral("进货日期")};
    // Titles and widths are matched by column index, so a new column needs an entry at the same
    // place in both lists; each has 20 now.
    s.widths = {28, 110, 70, 64, 70, 44, 50, 60, 64, 64, 44, 76, 76, 64, 64, 64, 60, 80, 80, 80};
    s.rowCount = 100;
    s.keyColumn = Model;
    s.modelColumn = Model;
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    s.keyFilters = {{Quantity, KeyFilter::Digits}, {InQuantity, KeyFilter::Digits}};
    for (int col : {Price, Rate, InPrice, PriceCost, Retail, Job, MinPrice, Total, CostTotal})
        s.keyFilters.insert(col, KeyFilter::Decimal);
    // After a pick the cursor moves one column to the left.
    for (int col : {Company, Depot, Unit, Pack, Class})
        s.pickers.insert(col, col - 1);
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}, {Price, StringGrid::clSkyBlue()},
                       {Total, StringGrid::clSkyBlue()}};
    // F8 empties the row last selected once a model cell with text was selected.
    s.modelTextSurvivesOtherColumns = true;
    return s;
}

QString rateText(double rate)
{
    return numfmt::formatGeneral(rate);
}

void applyTyping(GridLines &lines, int row, double rate)
{
    const auto blank = [&](int col) { return lines.isBlank(col, row); };
    const auto number = [&](int col) { return numbertext::parse(lines.cell(col, row)); };

    // The received quantity is overwritten from the ordered quantity on every call.
    lines.setCell(InQuantity, row, lines.cell(Quantity, row));
    // A rate already in the row is kept; the given rate only fills a blank.
    if (blank(Rate))
        lines.setCell(Rate, row, rateText(rate));
    // A price or rate that does not parse leaves InPrice as it was.
    if (blank(Price)) {
        lines.setCell(Price, row, QStringLiteral("0"));
    } else if (const auto price = number(Price), lineRate = number(Rate); price && lineRate) {
        lines.setCell(InPrice, row, numfmt::formatFixed(*price * *lineRate, 2));
    }
    // Must follow the price step, because it reads the InPrice cell just written, already rounded
    // to two decimals. Price 0.333 at rate 1 gives 0.33, so quantity 3 makes 0.9900, not 0.9990.
    if (blank(Quantity) || blank(InPrice)) {
        lines.setCell(Total, row, QStringLiteral("0"));
    } else if (const auto quantity = number(Quantity), inprice = number(InPrice); quantity && inprice) {
        lines.setCell(Total, row, numfmt::formatFixed(*quantity * *inprice, 4));
    }
}

// Writes only the rate cells; the local price and total of a row follow when applyTyping() runs on
// it.
bool setRates(GridLines &lines, double rate)
{
    const QString text = rateText(rate);
    bool changed = false;
    const int count = lines.lineCount(lines.keyTest());
    for (int row = 1; row <= count; ++row) {
        // Compared as text, so a rate typed with extra zeros is rewritten and counts as a change.
        if (lines.cell(Rate, row) != text) {
            lines.setCell(Rate, row, text);
            changed = true;
        }
    }
    return changed;
}

QStringList shownCells(const ReceivingLine &line)
{
    QStringList cells = line.toCells();
    // Uses the same decimals as applyTyping(), so a line from a record looks like a typed one.
    cells[InPrice] = numfmt::formatFixed(line.inprice, 2);
    cells[Total] = numfmt::formatFixed(line.total, 4);
    return cells;
}

bool takesPricing(const GridLines &lines, int row)
{
    // Tests for blanks only: a price of "0" counts as filled.
    return !lines.isBlank(Quantity, row) && !lines.isBlank(Price, row);
}

Totals totalsOf(const GridLines &lines)
{
    const int count = lines.lineCount(lines.keyTest());
    if (count == 0)
        return {QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")};
    const auto sum = [&](int col) {
        // A cell that does not parse adds 0 instead of stopping the sum.
        double total = 0;
        for (int row = 1; row <= count; ++row)
            total += numbertext::parse(lines.cell(col, row)).value_or(0);
        return total;
    };
    return {numfmt::formatFixed(sum(Quantity), 2), numfmt::formatFixed(sum(Total), 4),
            numfmt::formatFixed(sum(InQuantity), 2)};
}

} // namespace receivinggrid
