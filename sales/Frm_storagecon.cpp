/*
 * Configures the shared priced-line form for one contract line: the captions, the message for
 * empty input, and the function that turns the picked lot, quantity and price into grid cells.
 */
#include "Frm_storagecon.h"

#include "ContractGrid.h"
#include "PricedLineForm.h"

Tstoragecon::Tstoragecon(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent)
    : LineDialog(pricedLineForm({.objectName = QStringLiteral("storagecon"),
                                 .caption = QStringLiteral("合同"),
                                 .group = QStringLiteral("销售合同"),
                                 .quantityCaption = QStringLiteral("数量："),
                                 .priceCaption = QStringLiteral("价格："),
                                 .emptyText = QStringLiteral("数量和价格不能为空! "),
                                 .cells =
                                     [](const PickedBatch &batch, int quantity, double price) {
                                         // Today's date is taken when the cells are built, so a
                                         // dialog left open past midnight gives the new day.
                                         return contract::pickedLine(batch, quantity, price, QDate::currentDate());
                                     }},
                                batch, totals),
                 target, parent)
{
}
