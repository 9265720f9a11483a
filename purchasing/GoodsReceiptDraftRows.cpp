/*
 * Describes the draft table stocktable to the draft store and turns the records read from it into
 * typed rows. rowsOf passes each record through the shared receiving reader and then adds the
 * fields that reader does not fill, and headerOf flattens one such row into the header the window
 * shows.
 */
#include "GoodsReceiptDraftRows.h"

#include "NumberFormat.h"

#include <QVariant>

namespace goodsreceiptrows {

const DraftTable &draftTable()
{
    // Built on the first call and then shared by reference, so callers may keep the reference for
    // the program's lifetime.
    static const DraftTable table{QStringLiteral("stocktable"), QStringLiteral("stockno"), QStringLiteral("mno"),
                                  QStringLiteral("stockid"),    QStringLiteral("stockno"), GoodsReceiptDraft::prefix(),
                                  receivingrows::columns() << QStringLiteral("remark") << QStringLiteral("ReceType")
                                                         << QStringLiteral("CoinType")};
    return table;
}

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, [](const QSqlRecord &q) {
        Row r;
        // The cast assigns only the base part of the row. The derived fields have to be set one by
        // one below, with ReceType going to taxRate and CoinType to rate.
        static_cast<receivingrows::Row &>(r) = receivingrows::rowOf(q, receivingrows::Trim::Keys);
        r.taxRate = q.value(QStringLiteral("ReceType")).toString();
        r.rate = q.value(QStringLiteral("CoinType")).toString();
        r.remark = q.value(QStringLiteral("remark")).toString();
        return r;
    });
}

GoodsReceiptHeader headerOf(const Row &row)
{
    const ReceivingRowHeader &h = row.header;
    GoodsReceiptHeader header;
    header.stockno = h.stockno;
    header.supplier = h.supplier;
    header.type = h.type;
    header.coin = h.coin;
    header.cost = numfmt::formatGeneral(h.cost);
    header.telephone = h.telephone;
    header.address = h.address;
    header.fax = h.fax;
    header.taxRate = row.taxRate;
    header.rate = row.rate;
    header.remark = row.remark;
    return header;
}

} // namespace goodsreceiptrows
