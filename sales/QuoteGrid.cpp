/*
 * Supplies the quotation grid's setup and the rules that work on its cells. While the user types,
 * applyTyping keeps a row's amount in step and totalsOf adds up the columns; pickedLine and
 * rowCells convert between grid rows and cell lists. Column numbers are parameters where another
 * grid may place them differently.
 */
#include "QuoteGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "StockBatchLookup.h"

namespace quote {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    using KeyFilter = StringGrid::KeyFilter;
    StringGrid::Setup s;
    s.titles = QStringList{QStringLiteral("序号"), QStringLiteral("型号规格"), QStringLiteral("品牌"),
                           QStringLiteral("单价"), QStringLiteral("数量"),     QStringLiteral("金额"),
                           QStringLiteral("单位"), QStringLiteral("包装"),     QStringLiteral("货期")};
    // Nine titles and nine widths, in the order of the Column enum from LineNo to Delivery; a new
    // column must be added in both.
    s.widths = {48, 139, 98, 89, 84, 75, 81, 107, 189};
    s.spareWidth = 4;
    s.rowCount = 101;
    s.keyColumn = Model;
    s.modelColumn = Model;
    // Weaker than completeLine: price and quantity may still be empty here.
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    s.keyFilters = {{Price, KeyFilter::Decimal}, {Quantity, KeyFilter::Digits}, {Amount, KeyFilter::Decimal}};
    // The model opens the stock look-up, then the cursor goes to the line
    // number; after a brand the line number too, after a unit or package one
    // column left.
    s.pickers = {{Model, LineNo}, {Company, LineNo}, {Unit, Unit - 1}, {Pack, Pack - 1}};
    s.columnColours = {{Price, StringGrid::clSkyBlue()}, {Quantity, StringGrid::clCream()},
                       {Amount, StringGrid::clInfoBk()}};
    s.titleColour = QColor(192, 220, 192);
    return s;
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Price, Quantity});
}

void applyTyping(GridLines &lines, int row, int priceColumn, int quantityColumn, int amountColumn)
{
    // If either cell does not parse, the amount keeps its earlier text. A price of 2.5 and a
    // quantity of 4 give "10.00".
    const std::optional<double> price = numbertext::parse(lines.cell(priceColumn, row));
    const std::optional<double> quantity = numbertext::parse(lines.cell(quantityColumn, row));
    if (price && quantity)
        lines.setCell(amountColumn, row, numfmt::formatFixed(*price * *quantity, 2));
}

Totals totalsOf(const GridLines &lines, int quantityColumn, int amountColumn)
{
    double quantity = 0;
    double amount = 0;
    // Row 0 is skipped. Amounts are summed as the cells show them, not recalculated from price and
    // quantity.
    for (int row = 1; row < lines.rowCount(); ++row) {
        // A cell still being typed ("." say) counts as nothing yet.
        quantity += numbertext::parse(lines.cell(quantityColumn, row)).value_or(0);
        amount += numbertext::parse(lines.cell(amountColumn, row)).value_or(0);
    }
    return {numfmt::formatFixed(quantity, 2), numfmt::formatFixed(amount, 2)};
}

// Goes through QuoteLine so that a picked line is formatted like any other: 3 at 1.5 gives "1.50",
// "3" and "4.50". The delivery time stays empty.
QStringList pickedLine(const PickedBatch &batch, int quantity, double price)
{
    QuoteLine line;
    line.model = batch.model;
    line.company = batch.company;
    line.price = price;
    line.quantity = quantity;
    line.total = amountOf(price, quantity);
    line.unit = batch.unit;
    line.pack = batch.pack;
    return line.cells();
}

QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    // Starting at column 0 keeps list index and column number equal, as QuoteLine::fromCells
    // expects.
    for (int col = 0; col < lines.colCount(); ++col)
        cells << lines.cell(col, row);
    return cells;
}

} // namespace quote
