#pragma once

#include "DraftStore.h"
#include "report/ReportData.h"

class Database;

// The printed stock document: the saved draft of one number, never the grid.
// Every row carries the draft's line count as maxnum; the print's values
// hold the draft's first row and the own company's name (company).
class StockDocumentPrint
{
public:
    // The draft's rows in line order with the kind's draft columns; none
    // when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const DraftTable &draft, const QString &number);
};
