#include "TransferOutGrid.h"

#include "GridCells.h"
#include "NumberFormat.h"
#include "NumberText.h"

namespace moveout {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    using KeyFilter = StringGrid::KeyFilter;
    StringGrid::Setup s;
    s.titles = QStringList{QStringLiteral("序号"),       QStringLiteral("型号规格"),   QStringLiteral("品牌"),
                           QStringLiteral("数量"),       QStringLiteral("成本价"),     QStringLiteral("不含税单价"),
                           QStringLiteral("含税单价"),   QStringLiteral("单位"),       QStringLiteral("分类"),
                           QStringLiteral("库房"),       QStringLiteral("不含税金额"), QStringLiteral("含税金额"),
                           QStringLiteral("调货毛利"),   QStringLiteral("应交税额"),   QStringLiteral("入库单号")};
    s.widths = {45, 120, 80, 60, 70, 80, 80, 50, 60, 70, 80, 80, 70, 70, 90};
    s.spareWidth = 5;
    s.rowCount = 100;
    s.keyColumn = Model;
    s.modelColumn = Model;
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    s.keyFilters = {{Quantity, KeyFilter::Digits}, {NoPrice, KeyFilter::Decimal}, {YesPrice, KeyFilter::Decimal}};
    s.pickers = {{Model, LineNo}};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}};
    s.questionTitle = QStringLiteral("Information");
    return s;
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Quantity});
}

QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    for (int col = 0; col < ColumnCount; ++col)
        cells << lines.cell(col, row);
    return cells;
}

TransferOutLine lineFromCells(const QStringList &cells, double ratePercent, PriceMode mode)
{
    TransferOutLine l;
    l.model = gridcells::text(cells, Model);
    l.company = gridcells::text(cells, Company);
    l.quantity = gridcells::wholeNumber(cells, Quantity);
    l.inprice = gridcells::number(cells, InPrice);
    l.noprice = gridcells::number(cells, NoPrice);
    l.yesprice = gridcells::number(cells, YesPrice);
    l.units = gridcells::text(cells, Units);
    l.bearingClass = gridcells::text(cells, Class);
    l.depot = gridcells::text(cells, Depot);
    l.selltotal = gridcells::number(cells, SellTotal);
    l.stockid = gridcells::text(cells, StockId);
    TransferOutDraft::price(l, ratePercent, mode);
    return l;
}

QStringList lineToCells(const TransferOutLine &l)
{
    QStringList cells(ColumnCount);
    cells[Model] = l.model;
    cells[Company] = l.company;
    cells[Quantity] = QString::number(l.quantity);
    cells[InPrice] = numfmt::formatFixed(l.inprice, 2);
    cells[NoPrice] = numfmt::formatFixed(l.noprice, 4);
    cells[YesPrice] = numfmt::formatFixed(l.yesprice, 2);
    cells[Units] = l.units;
    cells[Class] = l.bearingClass;
    cells[Depot] = l.depot;
    cells[Total] = numfmt::formatFixed(l.total, 2);
    cells[SumTotal] = numfmt::formatFixed(l.sumtotal, 2);
    cells[SellTotal] = numfmt::formatFixed(l.selltotal, 2);
    cells[TaxTotal] = numfmt::formatFixed(l.taxtotal, 2);
    cells[StockId] = l.stockid;
    return cells;
}

} // namespace moveout

namespace moveoutentry {

QString refusal(const QString &quantity, const QString &price, double stockTotal)
{
    if (quantity.trimmed().isEmpty() || price.trimmed().isEmpty())
        return emptyText();
    if (numbertext::require(quantity.trimmed()) > stockTotal)
        return overStockText();
    return {};
}

bool belowCost(const QString &price, double averageCost)
{
    return numbertext::require(price.trimmed()) < averageCost;
}

TransferOutLine line(const LotOfLine &lot, const QString &quantity, const QString &price, double ratePercent,
                     PriceMode mode)
{
    TransferOutLine l;
    l.model = lot.model;
    l.company = lot.company;
    l.units = lot.units;
    l.bearingClass = lot.bearingClass;
    l.depot = lot.depot;
    l.inprice = numfmt::roundTo(lot.averageCost, 2);
    l.quantity = static_cast<int>(numbertext::require(quantity.trimmed()));
    const double typed = numbertext::require(price.trimmed());
    (mode == PriceMode::GrossLed ? l.yesprice : l.noprice) = typed;
    TransferOutDraft::price(l, ratePercent, mode);
    l.stockid = QStringLiteral("11");
    return l;
}

} // namespace moveoutentry
