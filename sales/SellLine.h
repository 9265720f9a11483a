#pragma once

#include "LineTarget.h"
#include "SaleGrid.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sales bill grid has the columns of every sale grid.
namespace sell {
using namespace salegrid;

// Which typed price the other one follows from: 含税价为准 or 不含税价为准.
using PriceMode = ::PriceMode;

// The stock-in reference of every line taken through the line dialog.
inline QString dialogStockRef() { return QStringLiteral("11"); }

// The tax-rate text a bill is saved with: 17 gives "17%".
QString rateText(double taxRate);
// The rate of such a text ("17%" or "17"); false when it holds none.
bool parseRateText(const QString &text, double *taxRate);

// The grid's own arithmetic after a key, on the cells of one row: the price
// that follows from the leading one (seven decimals for a net price, two for
// a gross price), then the net amount (seven decimals), the gross amount and
// the tax (two). A cell that is empty or no number leaves what depends on it
// as it is.
void recalcRow(QStringList &cells, double taxRate, PriceMode mode);
} // namespace sell

// One line of a sales bill, named as the draft table names its columns.
struct SellLine : SaleRowLine {
    // Columns 1 to 14 of a grid row, texts trimmed; a blank number counts as
    // 0. Throws InvalidCell with the conversion's standard text.
    static SellLine fromCells(const QStringList &cells);
    // The 16 cells of a grid row (line number and column 15 empty), numbers
    // as plain decimal text.
    QStringList toCells() const;

    // As 保存 rewrites the row: the net price with four decimals, the gross
    // price, the amounts, the profit and the tax with two.
    QStringList savedCells() const;

    // The line as a save stores it: the values savedCells() shows, texts
    // trimmed.
    SellLine rounded() const;
};
