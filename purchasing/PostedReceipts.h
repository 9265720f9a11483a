#pragma once

#include "PagedQueryModel.h"
#include "PurchaseReturnLine.h"

#include <QList>
#include <QString>

class Database;

// One posted goods receipt as the receipt picker lists it: once per
// warehouse its open lines lie in.
struct PostedReceiptSummary {
    QString stockno;
    QString supplier;
    QString depot;
    qlonglong squantity = 0; // sum of the purchased quantities
    double stotal = 0;       // sum of the amounts
};

// The posted goods receipts (stocktable2) a purchase return is made from.
class PostedReceipts
{
public:
    explicit PostedReceipts(Database &db);

    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }

    // The receipts with goods not yet returned, summed over their open lines
    // whose model, brand or number contains the text (all open lines for an
    // empty text), by number, warehouse and supplier: the columns stockno,
    // squantity, stotal, supplier, depot. The open lines' partial index
    // gives them in this order, so a page reads only its own receipts.
    PagedStatement listing(const QString &text) const;
    static PostedReceiptSummary summaryOf(const QSqlRecord &row);
    // Every row of listing(). Throws DbError.
    QList<PostedReceiptSummary> find(const QString &text);

    // Every line of the receipt in line order, those returned in full
    // included, as a return of the whole purchased quantity prepared by
    // taskman. Throws DbError.
    QList<PurchaseReturnLine> linesOf(const QString &stockno, const QString &taskman);

private:
    Database &m_db;
};
