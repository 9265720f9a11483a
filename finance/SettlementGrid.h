#pragma once

#include "OpenLines.h"
#include "StringGrid.h"

#include <QColor>
#include <QString>
#include <QStringList>

class GridLines;

// The line grid of the receipt and payment windows. Column 0 holds the line
// numbers; the payment grid has no gross-profit column.
namespace settlementgrid {

enum Column { DocNo = 1, DocDate, Total, Already, Amount, Settled, Remark, InvoiceType, Tax, Quantity, Taskman, Profit };

struct Kind {
    QStringList titles; // from column 0
    QList<int> widths;
    QColor amountColour;
};

const Kind &receipts();
const Kind &payments();

StringGrid::Setup setup(const Kind &kind);

// The loaded line's cells from column 0 (the amount, mark and remark empty).
QStringList cellsOf(const OpenLine &line, bool withProfit);

struct Sums {
    QString amounts; // 本次收款明细合计
    QString settled; // 本次结清销售额合计: the totals of the rows marked 清
};

// Over rows 1 to lineCount, two decimals.
Sums sumsOf(const GridLines &lines, int lineCount);

} // namespace settlementgrid
