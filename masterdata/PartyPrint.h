#pragma once

#include "PartyTable.h"
#include "report/ReportDocument.h"

// The printed customer or supplier list: the company's name, the title, the
// print date and the page numbers above the boxed columns of the rows.
class TPartyPrint : public report::ReportDocument
{
public:
    // Report/Client.json, Report/Supplier.json
    static QString layoutPath(PartyKind kind);

    TPartyPrint(PartyKind kind, const QList<QVariantMap> &rows, const QString &companyName);
};
