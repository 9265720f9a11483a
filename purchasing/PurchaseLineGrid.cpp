/*
 * Supplies the settings and the row logic of two grid layouts, chosen by a Kind, except in
 * applyTyping, which knows the order layout alone. gridSetup builds the static part; the other
 * functions read cells by the same column enums. Model and brand sit in columns 1 and 2 in both
 * layouts, which is what lets some code here use bare numbers.
 */
#include "PurchaseLineGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "NumberText.h"

namespace purchasegrid {

namespace {

using Command = StringGrid::Command;
using KeyFilter = StringGrid::KeyFilter;

void setGapTests(StringGrid::Setup &s)
{
    // F8 and 放弃本行 close the rows without a model; the other commands
    // those without a model or brand.
    const GridLines::RowTest modelBrand = GridLines::filled({1, 2});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
}

StringGrid::Setup inquirySetup()
{
    using namespace inquiry;
    StringGrid::Setup s;
    s.titles = QStringList{QStringLiteral("序号 "), QStringLiteral("型号名称 "), QStringLiteral("品牌 "),
                           QStringLiteral("数量"),  QStringLiteral("包装 "),     QStringLiteral("单位 "),
                           QStringLiteral("备注 ")};
    s.widths = {40, 150, 100, 80, 90, 70, 220};
    s.rowCount = 100;
    s.keyFilters = {{Quantity, KeyFilter::Digits}};
    // These are the columns for which pickerAt returns something other than None, each paired with
    // the column to its left; a picker added here needs its case there too.
    s.pickers = {{Model, LineNo}, {Company, Model}, {Pack, Quantity}, {Unit, Pack}};
    s.copyDownColumns = {Company, Pack, Unit};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}};
    setGapTests(s);
    return s;
}

StringGrid::Setup orderSetup()
{
    using namespace order;
    StringGrid::Setup s;
    s.titles = QStringList{QStringLiteral("序号"), QStringLiteral("型号规格"), QStringLiteral("品牌"),
                           QStringLiteral("数量"), QStringLiteral("单价"),     QStringLiteral("总金额"),
                           QStringLiteral("分类"), QStringLiteral("单位"),     QStringLiteral("包装"),
                           QStringLiteral("到货日期"), QStringLiteral("备注")};
    // Widths follow the enum order like the titles, eleven of each; the twelfth column is the
    // spare one, for which gridSetup sets spareWidth.
    s.widths = {40, 130, 90, 70, 80, 90, 80, 60, 70, 90, 150};
    s.rowCount = 101;
    s.keyFilters = {{Quantity, KeyFilter::Digits}, {UnitPrice, KeyFilter::Decimal}, {Total, KeyFilter::Decimal}};
    s.pickers = {{Model, LineNo}, {Company, Model}, {Class, Total}, {Unit, Class}, {Pack, Unit}};
    s.copyDownColumns = {Company, Class, Unit, Pack, EndTime};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()},
                       {UnitPrice, StringGrid::clSkyBlue()},
                       {Total, StringGrid::clCream()}};
    setGapTests(s);
    return s;
}

} // namespace

StringGrid::Setup gridSetup(Kind kind)
{
    StringGrid::Setup s = kind == Kind::Inquiry ? inquirySetup() : orderSetup();
    s.spareWidth = 3;
    s.keyColumn = 1;
    s.modelColumn = 1;
    return s;
}

GridLines::RowTest completeLine(Kind kind)
{
    if (kind == Kind::Inquiry)
        return GridLines::filled({inquiry::Model, inquiry::Company, inquiry::Quantity});
    return GridLines::filled({order::Model, order::Company, order::Quantity, order::UnitPrice});
}

Picker pickerAt(Kind kind, int col)
{
    if (col == 1)
        return Picker::Lookup;
    if (col == 2)
        return Picker::Brand;
    // From here the numbers differ by layout: column 4 is Pack in the inquiry but UnitPrice in the
    // order, so the inquiry must return before the order's switch.
    if (kind == Kind::Inquiry) {
        switch (col) {
        case inquiry::Pack: return Picker::Pack;
        case inquiry::Unit: return Picker::Unit;
        default: return Picker::None;
        }
    }
    switch (col) {
    case order::Pack: return Picker::Pack;
    case order::Unit: return Picker::Unit;
    case order::Class: return Picker::Class;
    default: return Picker::None;
    }
}

QStringList rowCells(const GridLines &lines, Kind kind, int row)
{
    // With the spare column a row has 8 cells for the inquiry and 12 for the order, and each
    // cell's index equals its enum value, as PurchaseOrderLine::fromCells expects of order cells.
    const int count = kind == Kind::Inquiry ? int(inquiry::ColumnCount) : int(order::ColumnCount);
    QStringList cells;
    for (int col = 0; col < count; ++col)
        cells << lines.cell(col, row);
    return cells;
}

void applyTyping(GridLines &lines, int row)
{
    using namespace order;
    // Rows below 1 are not lines. With quantity or price blank, an amount typed by hand survives;
    // once both parse, the next call overwrites it, 3 and 2.5 giving 7.50.
    if (row < 1 || lines.isBlank(Quantity, row) || lines.isBlank(UnitPrice, row))
        return;
    const std::optional<double> quantity = numbertext::parse(lines.cell(Quantity, row));
    const std::optional<double> price = numbertext::parse(lines.cell(UnitPrice, row));
    if (quantity && price)
        lines.setCell(Total, row, numfmt::formatFixed(*quantity * *price, 2));
}

Totals totalsOf(const GridLines &lines, Kind kind)
{
    const auto sumOf = [&lines](int col) -> std::optional<QString> {
        const GridLines::ColumnSum sum = lines.columnSum(col);
        // No filled cell differs from a sum of zero: one cell holding 0 gives 0.00, an empty
        // column gives nullopt.
        if (sum.filled == 0)
            return std::nullopt;
        return numfmt::formatFixed(sum.total, 2);
    };
    Totals totals;
    totals.quantity = sumOf(kind == Kind::Inquiry ? int(inquiry::Quantity) : int(order::Quantity));
    if (kind == Kind::Order)
        totals.amount = sumOf(order::Total);
    return totals;
}

} // namespace purchasegrid
