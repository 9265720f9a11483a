/*
 * Reads one draft through the shared column list as report data and gives that data to the report
 * layout.
 */
#include "ContractPrint.h"

#include "ContractDraftRows.h"
#include "DraftPrint.h"

report::ReportData ContractPrint::read(Database &db, const QString &contractid)
{
    report::ReportData data = draftprint::read(db, QStringLiteral("contract"), QStringLiteral("contractid"),
                                               contractdraftrows::draftTable().columns, contractid);
    // Needs the data already read, since the sums are added to it.
    draftprint::addSums(data);
    return data;
}

ContractPrint::ContractPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("销售合同"));
}
