/*
 * Reads a saved draft as report data and prints it through a fixed layout; read runs first and its
 * result goes to the constructor.
 */
#include "QuotePrint.h"

#include "DraftPrint.h"
#include "QuoteDraftRows.h"

report::ReportData QuotePrint::read(Database &db, const QString &quoteid)
{
    report::ReportData data = draftprint::read(db, QStringLiteral("quotetable"), QStringLiteral("quoteid"),
                                               quotedraftrows::draftTable().columns, quoteid);
    // Needs the rows already read, since it works on them in place.
    draftprint::addSums(data);
    return data;
}

QuotePrint::QuotePrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("报价单"));
}
