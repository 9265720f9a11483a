/*
 * Describes a line dialog with one typed quantity and turns that quantity into the cells of a
 * stocktaking line for the picked lot.
 */
#include "Frm_storageinv.h"

#include "InventoryGrid.h"

// The typed field accepts a sign because the sign carries the meaning: -3 records three pieces
// more than the books show, 3 records three missing. The line callback keeps its own copy of the
// lot's texts, so it does not depend on the caller's lot staying alive.
Tstorageinv::Tstorageinv(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent)
    : LineDialog(
          {.objectName = QStringLiteral("storageinv"),
           .caption = QStringLiteral("盘点"),
           .fields = {LineField::typed(QStringLiteral("盘盈数量："), QStringLiteral("bsSkinEdit1"),
                                       typednumber::Kind::SignedDecimal),
                      LineField::shown(QStringLiteral("库存总数：       "), QStringLiteral("bsSkinStdLabel4"),
                                       totals.stockText()),
                      LineField::note(QStringLiteral("备注信息: 输入负数时表示盘盈!             ")),
                      LineField::note(QStringLiteral("输入正数时表示盘亏!        "))},
           .minimumSize = {320, 180},
           .emptyText = inventoryentry::emptyText(),
           .line = [lot = inventoryentry::LotOfLine{lot.model, lot.company, lot.depot, lot.bearingClass, lot.pack,
                                                    lot.unit}](LineDialog &d) -> std::optional<QStringList> {
               return inventoryentry::lineCells(lot, d.text(QStringLiteral("bsSkinEdit1")));
           }},
          target, parent)
{
}
