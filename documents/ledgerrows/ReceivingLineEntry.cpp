/*
 * Holds the arithmetic and the check of one typed receiving line, working on texts. The amount is
 * in the document's currency until toCells applies the rate. refusal() looks only for blanks, so a
 * price that is no number comes to light when toCells throws.
 */
#include "ReceivingLineEntry.h"

#include "ReceivingLine.h"
#include "NumberFormat.h"
#include "NumberText.h"

using namespace receivinggrid;

QString ReceivingLineEntry::amountFor(const QString &quantity, const QString &price)
{
    const auto q = numbertext::parse(quantity);
    const auto p = numbertext::parse(price);
    if (!q || !p)
        return {};
    return numfmt::formatFixed(*q * *p, 2);
}

QString ReceivingLineEntry::refusal() const
{
    for (const QString *field : {&model, &company, &quantity, &price, &amount})
        if (field->trimmed().isEmpty())
            return incompleteMessage();
    return {};
}

// A price of 10, an amount of 30.00 and a rate of 6.8 give a local price of 68 and a local amount
// of 204.
QStringList ReceivingLineEntry::toCells(const QString &rateText) const
{
    // Every number first, so that a bad one leaves the row untouched.
    const double rate = numbertext::require(rateText);
    const double localPrice = rate * numbertext::require(price);
    // Starts from the amount shown, already rounded to two decimals, not from quantity times local
    // price.
    const double localAmount = numbertext::require(amount) * rate;

    // Columns not assigned below, such as cost price and retail, stay empty.
    QStringList cells(ColumnCount);
    cells[Model] = model.trimmed();
    cells[Company] = company.trimmed();
    cells[Quantity] = quantity.trimmed();
    cells[Price] = price.trimmed();
    cells[InQuantity] = inquantity.trimmed();
    cells[Depot] = depot.trimmed();
    cells[Unit] = unit.trimmed();
    cells[Pack] = pack.trimmed();
    cells[Class] = bearingClass.trimmed();
    cells[Taskman] = taskman.trimmed();
    cells[StockTime] = stocktime.trimmed();
    cells[Rate] = rateText.trimmed();
    cells[InPrice] = numfmt::formatGeneral(localPrice);
    cells[Total] = numfmt::formatGeneral(localAmount);
    return cells;
}

void ReceivingLineEntry::clearForNextLine()
{
    model.clear();
    quantity.clear();
    price.clear();
    inquantity.clear();
    amount.clear();
}
