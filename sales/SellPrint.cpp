/*
 * Reads the rows of a saved sales draft and hands them to a report document that uses one of three
 * layout files.
 */
#include "SellPrint.h"

#include "DraftPrint.h"

QString SellPrint::layoutPath(Layout layout)
{
    switch (layout) {
    case Layout::TaxInvoice: return QStringLiteral("Report/Sell.json");
    case Layout::PlainInvoice: return QStringLiteral("Report/Sell2.json");
    case Layout::Quantities: return QStringLiteral("Report/Sell3.json");
    }
    // Reached only by a value outside the enum; a new layout needs its own case above.
    return {};
}

report::ReportData SellPrint::read(Database &db, const QString &sellid)
{
    // The list is split at a comma and one space, so each literal that continues on the next line
    // must end with both.
    return draftprint::read(db, QStringLiteral("selltable"), QStringLiteral("sellid"),
                            QStringLiteral("sellid, selltime, client, address, telephone, noth, banknumber, bankname, "
                                           "mno, model, units, company, depot, quantity, noprice, total, taxtotal, "
                                           "sumtotal, dtotal, stotal, squantity, yesprice, qrate, remark1, remark2")
                                .split(QStringLiteral(", ")),
                            sellid);
}

SellPrint::SellPrint(Layout layout, const report::ReportData &data)
    : report::ReportDocument(layoutPath(layout), data)
{
    setCaption(QStringLiteral("销售单"));
}
