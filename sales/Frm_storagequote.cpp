/*
 * Configures the shared priced-line form for one quotation line, with its own captions and its own
 * message for empty input.
 */
#include "Frm_storagequote.h"

#include "PricedLineForm.h"
#include "QuoteGrid.h"

// quote::pickedLine is passed as it is because it needs nothing beyond the lot, quantity and
// price; the other arguments go straight to the form and the base dialog.
Tstoragequote::Tstoragequote(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent)
    : LineDialog(pricedLineForm({.objectName = QStringLiteral("storagequote"),
                                 .caption = QStringLiteral("销售报价"),
                                 .group = QStringLiteral("报价价格与数量"),
                                 .quantityCaption = QStringLiteral("报价数量："),
                                 .priceCaption = QStringLiteral("报价价格："),
                                 .emptyText = QStringLiteral("数量和销售价格不能为空! "),
                                 .cells = &quote::pickedLine},
                                batch, totals),
                 target, parent)
{
}
