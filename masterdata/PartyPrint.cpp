/*
 * Ties a printed list to its kind: kind picks the layout file and the caption, while rows and
 * company name go to the base report.
 */
#include "PartyPrint.h"

QString TPartyPrint::layoutPath(PartyKind kind)
{
    return kind == PartyKind::Customer ? QStringLiteral("Report/Client.json") : QStringLiteral("Report/Supplier.json");
}

TPartyPrint::TPartyPrint(PartyKind kind, const QList<QVariantMap> &rows, const QString &companyName)
    : report::ReportDocument(layoutPath(kind), {rows, {{QStringLiteral("company"), companyName}}})
{
    setCaption(kind == PartyKind::Customer ? QStringLiteral("客户资料打印") : QStringLiteral("供应商资料打印"));
}
