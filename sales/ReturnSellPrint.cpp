/*
 * Fetches the rows of one saved return by its number and gives them to a report built on the fixed
 * layout.
 */
#include "ReturnSellPrint.h"

#include "DraftPrint.h"

report::ReportData ReturnSellPrint::read(Database &db, const QString &returnsellid)
{
    // The list is split at a comma plus one blank, so a new column needs that exact separator;
    // with a bare comma two names would become one.
    return draftprint::read(db, QStringLiteral("returnsell"), QStringLiteral("returnsellid"),
                            QStringLiteral("returnsellid, sellid, returnselltime, client, taskman, address, "
                                           "telephone, noth, banknumber, bankname, mno, model, company, unit, depot, "
                                           "quantity, inprice, sumtotal, stockid, seid, sequantity, remark1, remark2, "
                                           "remark3, stotal, squantity, qrate")
                                .split(QStringLiteral(", ")),
                            returnsellid);
}

ReturnSellPrint::ReturnSellPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("销售退货单"));
}
