/*
 * Reads a saved goods-received draft into report data and binds such data to the receipt layout.
 * read runs first and its result is what the constructor expects, so printing needs no database
 * access in the constructor itself.
 */
#include "GoodsReceiptPrint.h"

#include "DraftPrint.h"
#include "GoodsReceiptDraftRows.h"

report::ReportData GoodsReceiptPrint::read(Database &db, const QString &stockno)
{
    report::ReportData data =
        draftprint::read(db, QStringLiteral("stocktable"), QStringLiteral("stockno"),
                         goodsreceiptrows::draftTable().columns + QStringList{QStringLiteral("stotal"),
                                                                             QStringLiteral("squantity")},
                         stockno);
    // Without rows there is nothing to sum, and the caller recognises a missing draft by the empty
    // rows.
    if (data.rows.isEmpty())
        return data;
    // The sums of the lines as saved (the draft's own sums are taken before
    // the save recomputes the amounts).
    draftprint::addSum(data, QStringLiteral("quantity"), QStringLiteral("sumQuantity"));
    // Summed apart from quantity because a line carries both values and they can differ.
    draftprint::addSum(data, QStringLiteral("inquantity"), QStringLiteral("sumInQuantity"));
    draftprint::addSum(data, QStringLiteral("total"), QStringLiteral("sumTotal"));
    return data;
}

GoodsReceiptPrint::GoodsReceiptPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("进货入库单"));
}
