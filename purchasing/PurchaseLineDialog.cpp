/*
 * Describes two dialogs as data for LineDialog: captions, fields and a callback that builds one
 * grid row from the texts typed. The picked lot supplies model, brand, pack and unit, and the
 * typed values are read back by the field names bsSkinEdit1 and bsSkinEdit2, so those names must
 * agree between the field lists and the callbacks. The rows are indexed by the column enums of
 * purchasegrid, one layout per dialog.
 */
#include "PurchaseLineDialog.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "PurchaseLineGrid.h"

namespace {

// The rows both dialogs share around the fields typed.
QList<LineField> purchaseFields(const QString &brandCaption, const QList<LineField> &typed, const PickedBatch &batch,
                                const BatchTotals &totals)
{
    // The typed fields go between the lot's model and brand above and its stock figures below; the
    // list is handed to LineDialog in this order.
    return QList<LineField>{LineField::shown(QStringLiteral("型号："), QStringLiteral("lbl2"), batch.model),
                            LineField::shown(brandCaption, QStringLiteral("lbl4"), batch.company)}
           + typed
           + QList<LineField>{LineField::shown(QStringLiteral("库存总数："), QStringLiteral("bsSkinStdLabel4"),
                                               totals.stockText()),
                              LineField::shown(QStringLiteral("进货平均价："), QStringLiteral("bsSkinStdLabel6"),
                                               totals.averageCostText())};
}

QStringList inquiryLine(const QString &quantity, const PickedBatch &batch)
{
    using namespace purchasegrid::inquiry;
    // The list gets its full eight cells first, because the indexed writes below need existing
    // entries; LineNo, Remark and Spare stay empty.
    QStringList cells(ColumnCount);
    cells[Model] = batch.model;
    cells[Company] = batch.company;
    cells[Quantity] = quantity;
    cells[Pack] = batch.pack;
    cells[Unit] = batch.unit;
    return cells;
}

// Builds the order row only when both texts parse as numbers; otherwise it shows one message and
// returns nullopt, so no row results.
std::optional<QStringList> orderLine(LineDialog &d, const PickedBatch &batch)
{
    using namespace purchasegrid::order;
    const QString quantityText = d.text(QStringLiteral("bsSkinEdit1")).trimmed();
    const QString priceText = d.text(QStringLiteral("bsSkinEdit2")).trimmed();
    const std::optional<double> quantity = numbertext::parse(quantityText);
    const std::optional<double> price = numbertext::parse(priceText);
    if (!quantity || !price) {
        // Names one text only: the quantity if the price parsed, else the price, so with both
        // unreadable the price is reported.
        msgbox::error(&d, NotANumber(price ? quantityText : priceText).message());
        return std::nullopt;
    }
    QStringList cells(ColumnCount);
    cells[Model] = batch.model;
    cells[Company] = batch.company;
    cells[Quantity] = quantityText;
    cells[UnitPrice] = priceText;
    // Quantity and price keep the text typed, while the amount comes from the parsed numbers: 3
    // and 2.5 multiply to 7.5.
    cells[Total] = numfmt::formatGeneral(*quantity * *price);
    cells[Class] = batch.bearingClass;
    cells[Unit] = batch.unit;
    cells[Pack] = batch.pack;
    return cells;
}

} // namespace

Tstorageinquire::Tstorageinquire(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals,
                                 QWidget *parent)
    : LineDialog({.objectName = QStringLiteral("storageinquire"),
                  .caption = QStringLiteral("询价"),
                  .group = QStringLiteral("询价数量"),
                  .fields = purchaseFields(QStringLiteral("品牌："),
                                           {LineField::typed(QStringLiteral("询价数量："), QStringLiteral("bsSkinEdit1"),
                                                             typednumber::Kind::Whole)},
                                           batch, totals),
                  .minimumSize = {320, 220},
                  .emptyText = QStringLiteral("询价数量不能为空! "),
                  .line = [batch](LineDialog &d) -> std::optional<QStringList> {
                      // The batch is captured by value because the callback is handed to
                      // LineDialog and must not depend on the caller's object living on.
                      return inquiryLine(d.text(QStringLiteral("bsSkinEdit1")).trimmed(), batch);
                  }},
                 target, parent)
{
}

Tstorageorder::Tstorageorder(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent)
    : LineDialog({.objectName = QStringLiteral("storageorder"),
                  .caption = QStringLiteral("订货"),
                  .group = QStringLiteral("订货价格与数量"),
                  .fields = purchaseFields(QStringLiteral("品牌：  "),
                                           {LineField::typed(QStringLiteral("数量："), QStringLiteral("bsSkinEdit1"),
                                                             typednumber::Kind::Whole),
                                            LineField::typed(QStringLiteral("价格："), QStringLiteral("bsSkinEdit2"),
                                                             typednumber::Kind::Decimal)},
                                           batch, totals),
                  .minimumSize = {320, 220},
                  .emptyText = QStringLiteral("数量和销售价格不能为空! "),
                  .line = [batch](LineDialog &d) { return orderLine(d, batch); }},
                 target, parent)
{
}
