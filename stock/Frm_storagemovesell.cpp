/*
 * Describes the dialog for one transfer-out line and builds that line from the typed quantity and
 * price. The constructor shows the stock total and average cost and passes the same two figures,
 * as numbers, to moveOutLine. That function first refuses unusable input, then asks about a price
 * below cost, and last builds the line with the target window's tax rate and price mode.
 */
#include "Frm_storagemovesell.h"

#include "DocumentSteps.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "TransferOutGrid.h"

namespace {

std::optional<QStringList> moveOutLine(LineDialog &d, const moveoutentry::LotOfLine &lot, double stock)
{
    const QString quantity = d.text(QStringLiteral("bsSkinEdit1"));
    const QString price = d.text(QStringLiteral("bsSkinEdit2"));
    // The quantity is held against the stock total from BatchTotals, not against the picked lot's
    // own quantity. This check comes before the cost question, so nobody is asked to confirm a
    // price that would be refused anyway.
    const QString refusal = moveoutentry::refusal(quantity, price, stock);
    if (!refusal.isEmpty()) {
        msgbox::info(&d, docwindow::systemInfoTitle(), refusal);
        return std::nullopt;
    }
    // The question appears only for a price below cost: with an average cost of 12.5, a price of
    // 10 asks and answering no gives no line.
    if (moveoutentry::belowCost(price, lot.averageCost)
        && !msgbox::question(&d, QStringLiteral("确认"), moveoutentry::belowCostQuestion()))
        return std::nullopt;
    // Tax rate and price mode are read from the target when the line is built, not when the dialog
    // opens.
    return moveout::lineToCells(
        moveoutentry::line(lot, quantity, price, d.target().taxRate(), d.target().priceMode()));
}

} // namespace

Tstoragemovesell::Tstoragemovesell(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals,
                                   QWidget *parent)
    : LineDialog(
          {.objectName = QStringLiteral("storagemovesell"),
           .caption = QStringLiteral("调出"),
           .group = QStringLiteral("调货价格与数量"),
           .groupObjectName = QStringLiteral("RzGroupBox1"),
           .fields = {LineField::typed(QStringLiteral("调出数量："), QStringLiteral("bsSkinEdit1"),
                                       typednumber::Kind::Whole),
                      LineField::typed(QStringLiteral("调出价格："), QStringLiteral("bsSkinEdit2"),
                                       typednumber::Kind::Decimal),
                      LineField::shown(QStringLiteral("库存总数："), QStringLiteral("bsSkinStdLabel4"),
                                       numfmt::formatGeneral(totals.stock)),
                      LineField::shown(QStringLiteral("进货平均价："), QStringLiteral("bsSkinStdLabel6"),
                                       numfmt::formatGeneral(totals.averageCost)),
                      LineField::note(QStringLiteral("备注：调出数量不能大于库存总数 量，      "),
                                      QStringLiteral("bsSkinStdLabel7"))},
           .minimumSize = {340, 220},
           .line =
               [lot = moveoutentry::LotOfLine{lot.model, lot.company, lot.unit, lot.bearingClass, lot.depot,
                                              totals.averageCost},
                stock = totals.stock](LineDialog &d) { return moveOutLine(d, lot, stock); }},
          target, parent)
{
}
