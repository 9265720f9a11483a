/*
 * Asks for the quantity and price of one sales line and turns them into grid cells. The
 * constructor describes the fields and hands LineDialog a function that checks the typed values
 * against the stock totals and the user's rights. Outright refusals come first, then the
 * below-cost question, and only an entry that passes both is priced with the target bill's tax
 * rate and mode.
 */
#include "Frm_storagesell.h"

#include "LineTarget.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "SellLineEntry.h"

namespace {

// An empty result means that no line was made, whether the entry was refused, the question was
// declined or the right is lacking.
std::optional<QStringList> sellLine(LineDialog &d, const PickedBatch &batch, const BatchTotals &totals)
{
    // The field names must match those given to the typed fields in the constructor: the first is
    // the quantity, the second the price.
    const SellLineEntry entry{d.text(QStringLiteral("bsSkinEdit1")), d.text(QStringLiteral("bsSkinEdit2"))};
    const SellLineCheck check = entry.check(totals, CurrentRights);
    if (!check.refusal.isEmpty()) {
        msgbox::info(&d, SellLineCheck::refusalTitle(), check.refusal);
        return std::nullopt;
    }
    // The question comes before the check of the right, so a user without it who answers yes is
    // still turned down.
    if (check.belowCost) {
        if (!msgbox::question(&d, SellLineEntry::belowCostTitle(), SellLineEntry::belowCostQuestion(),
                              msgbox::Icon::Information))
            return std::nullopt;
        if (!check.mayUndercut) {
            msgbox::info(&d, SellLineCheck::refusalTitle(), SellLineEntry::noRightText());
            return std::nullopt;
        }
    }
    // Rate and mode are asked of the target here, when the line is made, not when the dialog
    // opened.
    return entry.line(batch, totals, d.target().taxRate(), d.target().priceMode());
}

} // namespace

// The line function captures batch and totals by value because it is stored in the dialog and runs
// after these reference parameters may be gone.
Tstoragesell::Tstoragesell(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent)
    : LineDialog({.objectName = QStringLiteral("storagesell"),
                  .caption = QStringLiteral("销售"),
                  .group = QStringLiteral("销售价格与数量"),
                  .fields = {LineField::shown(QStringLiteral("型号：  "), QStringLiteral("lbl2"), batch.model),
                             LineField::shown(QStringLiteral("品牌：  "), QStringLiteral("lbl4"), batch.company),
                             LineField::typed(QStringLiteral("销售数量："), QStringLiteral("bsSkinEdit1"),
                                              typednumber::Kind::Whole),
                             LineField::typed(QStringLiteral("销售价格："), QStringLiteral("bsSkinEdit2"),
                                              typednumber::Kind::Decimal),
                             LineField::shown(QStringLiteral("库存总数：       "), QStringLiteral("bsSkinStdLabel4"),
                                              totals.stockText()),
                             LineField::shown(QStringLiteral("进货平均价：        "),
                                              QStringLiteral("bsSkinStdLabel6"), totals.averageCostText()),
                             LineField::note(QStringLiteral("备注：销售数量不能大于库存总数 量，      "),
                                             QStringLiteral("bsSkinStdLabel7")),
                             LineField::note(QStringLiteral("销售价格不能低于进货平均价。         "),
                                             QStringLiteral("bsSkinStdLabel8"))},
                  .minimumSize = {360, 260},
                  .line = [batch, totals](LineDialog &d) { return sellLine(d, batch, totals); }},
                 target, parent)
{
}
