/*
 * Describes the dialog for one loan line and turns what is typed into the cells of that line. The
 * constructor lists the fields, six shown from the picked lot and two typed, and gives the dialog
 * loanLine as its line callback. loanLine checks the two typed values against the lot and returns
 * either the cells or nothing.
 */
#include "Frm_storageloan.h"

#include "DocumentSteps.h"
#include "LoanLine.h"
#include "MessageService.h"

namespace {

// Finds the inputs by object name, so bsSkinEdit1 and bsSkinEdit2 must stay the names used in the
// constructor's field list. An empty optional means that there is no line to write.
std::optional<QStringList> loanLine(LineDialog &d, const PickedBatch &lot)
{
    const QString quantity = d.text(QStringLiteral("bsSkinEdit1"));
    const QString price = d.text(QStringLiteral("bsSkinEdit2"));
    // The limit is the quantity of this one lot, the same text shown as 当前明细可用总数, not a total over
    // several lots.
    const QString refusal = loanentry::refusal(quantity, price, lot.quantity);
    if (!refusal.isEmpty()) {
        msgbox::info(&d, docwindow::systemInfoTitle(), refusal);
        return std::nullopt;
    }
    // Besides the typed values, the line takes the lot's stockid and stid along with its model,
    // brand and depot.
    return loanentry::lineCells(lot.model, lot.company, quantity, price, lot.stockid, lot.depot, lot.stid);
}

} // namespace

Tstorageloan::Tstorageloan(LineTarget &target, const PickedBatch &lot, QWidget *parent)
    : LineDialog({.objectName = QStringLiteral("storageloan"),
                  .caption = QStringLiteral("借出数量"),
                  .group = QStringLiteral("借出价格与数量"),
                  .fields = {LineField::shown(QStringLiteral("型号："), QStringLiteral("lbl2"), lot.model),
                             LineField::shown(QStringLiteral("品牌："), QStringLiteral("lbl4"), lot.company),
                             LineField::shown(QStringLiteral("当前明细可用总数："), QStringLiteral("bsSkinStdLabel4"),
                                              lot.quantity),
                             LineField::shown(QStringLiteral("进货平均价："), QStringLiteral("bsSkinStdLabel6"),
                                              lot.inprice),
                             LineField::shown(QStringLiteral("已借出数量："), QStringLiteral("bsSkinStdLabel8"),
                                              lot.loanquantity),
                             LineField::shown(QStringLiteral("库房名称："), QStringLiteral("bsSkinStdLabel10"),
                                              lot.depot),
                             LineField::typed(QStringLiteral("数量："), QStringLiteral("bsSkinEdit1"),
                                              typednumber::Kind::Whole),
                             LineField::typed(QStringLiteral("价格："), QStringLiteral("bsSkinEdit2"),
                                              typednumber::Kind::Decimal)},
                  .minimumSize = {340, 260},
                  .line = [lot](LineDialog &d) { return loanLine(d, lot); }},
                 target, parent)
{
}
