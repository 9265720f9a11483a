/*
 * Reads the saved draft of one purchase return through the shared draft reader and hands the
 * resulting data, with the layout path, to the report base class.
 */
#include "PurchaseReturnPrint.h"

#include "DraftPrint.h"

report::ReportData PurchaseReturnPrint::read(Database &db, const QString &returnid)
{
    // The list is split on a comma plus one space, so a missing space would fuse two names into
    // one column.
    return draftprint::read(db, QStringLiteral("returntable"), QStringLiteral("returnid"),
                            QStringLiteral("returnid, returntime, stockno, supplier, mno, model, company, unit, "
                                           "quantity, price, pack, depot, total, taskman, squantity, stotal, remark, "
                                           "stquantity, restquantity, stid")
                                .split(QStringLiteral(", ")),
                            returnid);
}

PurchaseReturnPrint::PurchaseReturnPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("进货退货单"));
}
