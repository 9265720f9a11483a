/*
 * Describes the contract grid as data: its columns, the tests on a row and the cells a picked lot
 * fills in. The rules are written in the column numbers of ContractLine.h, so titles, widths and
 * tests must change together with that enum. Amounts come from the quotation's functions, which
 * keeps picked and typed lines alike.
 */
#include "ContractGrid.h"

#include "GridLines.h"
#include "QuoteLine.h"
#include "StockBatchLookup.h"

namespace contract {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    using KeyFilter = StringGrid::KeyFilter;
    StringGrid::Setup s;
    // Titles and widths each have eight entries in the order of the enum Column, starting with the
    // line number.
    s.titles = QStringList{QStringLiteral("序号"),      QStringLiteral("型号规格 "), QStringLiteral("品牌 "),
                           QStringLiteral("数量 "),     QStringLiteral("单价 "),     QStringLiteral("总金额 "),
                           QStringLiteral("单位 "),     QStringLiteral("到货日期 ")};
    s.widths = {49, 123, 103, 100, 95, 101, 96, 102};
    s.spareWidth = 0;
    s.rowCount = 50;
    s.keyColumn = Model;
    s.modelColumn = Model;
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    s.keyFilters = {{Quantity, KeyFilter::Digits}, {Price, KeyFilter::Decimal}, {Amount, KeyFilter::Decimal}};
    // Each pair is a picker column and the column just before it; {Unit, Unit - 1} is {6, 5}.
    s.pickers = {{Model, LineNo}, {Company, Model}, {Unit, Unit - 1}};
    // A picker stays armed while other columns are selected.
    s.armedSurvivesOtherColumns = true;
    // Enter from 单位 opens the next row.
    s.enterWrapsToNextRow = true;
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}, {Price, StringGrid::clSkyBlue()},
                       {Amount, StringGrid::clInfoBk()}};
    s.titleColour = QColor(192, 220, 192);
    return s;
}

GridLines::RowTest completeLine()
{
    // Stricter than the model and brand test of the popup commands; unit and arrival date may stay
    // empty.
    return GridLines::filled({Model, Company, Quantity, Price});
}

QStringList pickedLine(const PickedBatch &batch, int quantity, double price, const QDate &arrival)
{
    ContractLine line;
    line.model = batch.model;
    line.company = batch.company;
    line.quantity = quantity;
    line.price = price;
    line.total = quote::amountOf(price, quantity);
    line.endtime = arrival;
    QStringList cells = line.cells();
    cells[Unit].clear();
    return cells;
}

} // namespace contract
