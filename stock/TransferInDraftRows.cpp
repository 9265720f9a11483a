/*
 * Describes the draft table and turns its records into header and line pairs, using the shared
 * receiving row code for both.
 */
#include "TransferInDraftRows.h"

#include "StockDocumentTables.h"

namespace transferinrows {

const DraftTable &draftTable()
{
    static const DraftTable table = [] {
        // Extends a copy, so the shared table description stays unchanged; the static runs this
        // once.
        DraftTable t = stockdoc::moveStockTable().draft;
        t.columns << receivingrows::columns();
        return t;
    }();
    return table;
}

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return receivingrows::rowsOf(records, receivingrows::Trim::All);
}

} // namespace transferinrows
