#pragma once

#include "RankingRows.h"
#include "RankingSetup.h"
#include "report/ReportDocument.h"

#include <QList>
#include <QVariantMap>

class Database;

// The print of a ranking: the ranked rows through the ranking's print table,
// filled, read back and emptied in one transaction, printed in rank order on
// a layout made from the ranking's print columns. The values hold from, to
// and sum_<column> for every summed column.
class RankingPrint : public report::ReportDocument
{
public:
    // Throws DbError; the print table is then as before.
    static report::ReportData read(Database &db, const RankingSetup &setup, const RankingRows &ranked,
                                   const QString &from, const QString &to);
    static report::ReportLayout layout(const RankingSetup &setup);

    RankingPrint(const RankingSetup &setup, const report::ReportData &data);
};
