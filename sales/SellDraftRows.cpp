/*
 * Moves sales bill data between the window's header and line types and the rows of the draft
 * table. The party fields travel as one base-class part; the rest are copied one by one.
 */
#include "SellDraftRows.h"

#include "Sql.h"

namespace selldraftrows {

const DraftTable &draftTable()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const DraftTable table{QStringLiteral("selltable"), QStringLiteral("sellid"), QStringLiteral("mno"),
                                  QStringLiteral("sellid"),    QStringLiteral("sellid"), SellDraft::prefix(),
                                  salerows::columns()};
    return table;
}

QList<salerows::Row> rowsOf(const QList<QSqlRecord> &records)
{
    return salerows::rowsOf(records, salerows::Trim::Keys);
}

SaleRowHeader rowHeaderOf(const SellHeader &header, const QDate &selltime)
{
    SaleRowHeader row;
    // Assigns just the SaleParty part of the row; the fields outside it need their own lines
    // below.
    static_cast<SaleParty &>(row) = header;
    row.selltime = sql::dateText(selltime);
    row.types = header.types.trimmed();
    row.qrate = sell::rateText(header.taxRate);
    row.remark1 = header.remark;
    row.remark2 = header.preparer;
    return row;
}

SellHeader headerOf(const SaleRowHeader &row)
{
    SellHeader header;
    static_cast<SaleParty &>(header) = row;
    header.remark = row.remark1;
    header.preparer = row.remark2;
    return header;
}

SellLine lineOf(const SaleRowLine &row)
{
    SellLine line;
    static_cast<SaleRowLine &>(line) = row;
    return line;
}

} // namespace selldraftrows
