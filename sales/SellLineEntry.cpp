/*
 * Checks the quantity and price typed for one sales line, then works out the grid row from them.
 * check comes first and returns either a refusal or two flags for the dialog to act on. line does
 * not repeat the stock and cost tests, so its caller must have settled them.
 */
#include "SellLineEntry.h"

#include "NumberFormat.h"
#include "NumberText.h"
#include "Rights.h"

namespace {

// Takes whole numbers only; "2.5" throws NotANumber.
double quantityOf(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw NotANumber(text);
    return double(value);
}

} // namespace

SellLineCheck SellLineEntry::check(const BatchTotals &totals, const QString &rightsString) const
{
    SellLineCheck c;
    if (quantity.trimmed().isEmpty() || price.trimmed().isEmpty()) {
        c.refusal = emptyText();
        return c;
    }
    if (quantityOf(quantity) > totals.stock) {
        c.refusal = aboveStockText();
        return c;
    }
    c.belowCost = numbertext::require(price) < totals.averageCost;
    // Filled in whether or not the price is below cost, so it means something only together with
    // belowCost.
    c.mayUndercut = rights::grants(rightsString, QStringLiteral("W"));
    return c;
}

QStringList SellLineEntry::line(const PickedBatch &batch, const BatchTotals &totals, double taxRate,
                                sell::PriceMode mode) const
{
    using namespace sell;
    const double q = quantityOf(quantity);
    const double p = numbertext::require(price);
    const double factor = 1 + taxRate / 100;

    QString net, gross;
    double netAmount = 0, grossAmount = 0;
    if (mode == PriceMode::GrossLed) {
        // The price is rounded before it is multiplied, so the amount agrees with the price in the
        // row. Gross 10 at 17% gives net 8.5470; 3 pieces make 25.641 net, 30 gross and 4.359 tax.
        const double netPrice = numfmt::roundTo(p / factor, 4);
        net = numfmt::formatFixed(netPrice, 4);
        gross = price.trimmed();
        grossAmount = p * q;
        netAmount = q * netPrice;
    } else {
        const double grossPrice = numfmt::roundTo(p * factor, 4);
        gross = numfmt::formatFixed(grossPrice, 4);
        net = price.trimmed();
        netAmount = q * p;
        grossAmount = q * grossPrice;
    }

    QStringList cells(ColumnCount);
    cells[Model] = batch.model;
    cells[Company] = batch.company;
    cells[Quantity] = quantity.trimmed();
    cells[CostPrice] = numfmt::formatFixed(totals.averageCost, 2);
    cells[NetPrice] = net;
    cells[GrossPrice] = gross;
    cells[Unit] = batch.unit;
    cells[Class] = batch.bearingClass;
    cells[Depot] = batch.depot;
    cells[NetAmount] = numfmt::formatGeneral(netAmount);
    cells[GrossAmount] = numfmt::formatGeneral(grossAmount);
    cells[Profit] = QStringLiteral("0");
    cells[Tax] = numfmt::formatGeneral(grossAmount - netAmount);
    cells[StockRef] = dialogStockRef();
    return cells;
}
