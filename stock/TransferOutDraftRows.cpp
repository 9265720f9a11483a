/*
 * Describes moveselltable to the draft store, as the sale-row columns followed by dtotal, stotal
 * and squantity, built once on first use, and reads its rows back with their texts trimmed.
 */
#include "TransferOutDraftRows.h"

#include "StockDocumentTables.h"

namespace transferoutrows {

const DraftTable &draftTable()
{
    static const DraftTable table = [] {
        DraftTable t = stockdoc::moveSellTable().draft;
        t.columns << salerows::columns() << QStringLiteral("dtotal") << QStringLiteral("stotal")
                  << QStringLiteral("squantity");
        return t;
    }();
    return table;
}

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return salerows::rowsOf(records, salerows::Trim::All);
}

} // namespace transferoutrows
