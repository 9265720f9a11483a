/*
 * Sets up the filing of inquiry and order drafts into their ledger tables. Each function pairs a
 * draft table with a ledger table, the ledger columns to fill and the success, failure and missing
 * texts of its draft class. No rows move here; that is left to the returned DraftFiling when its
 * file() is called.
 */
#include "PurchaseFilings.h"

#include "InquiryDraft.h"
#include "InquiryDraftRows.h"
#include "PurchaseOrderDraft.h"
#include "PurchaseOrderDraftRows.h"

DraftFiling inquiryFiling(Database &db)
{
    // The ledger keeps neither the line number nor the remarks.
    return DraftFiling(db, inquiryrows::draftTable(), QStringLiteral("inquiretable2"),
                       {QStringLiteral("inquireid"), QStringLiteral("supplier"), QStringLiteral("inquiretime"),
                        QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("quantity"),
                        QStringLiteral("pack"), QStringLiteral("unit"), QStringLiteral("remark"),
                        QStringLiteral("inquireman"), QStringLiteral("taskman"), QStringLiteral("telephone"),
                        QStringLiteral("fax"), QStringLiteral("address")},
                       {InquiryDraft::successText(), InquiryDraft::failureText(), InquiryDraft::missingText()});
}

DraftFiling purchaseOrderFiling(Database &db)
{
    // No line number, sums or exchange rate in the ledger. Its unit column
    // is "unit", the draft's "units": the draft is taken with the ledger's
    // name for it.
    const QStringList ledger{
        QStringLiteral("orderid"),   QStringLiteral("supplier"),  QStringLiteral("type"),     QStringLiteral("coin"),
        QStringLiteral("ordertime"), QStringLiteral("model"),     QStringLiteral("company"),  QStringLiteral("quantity"),
        QStringLiteral("unitprice"), QStringLiteral("total"),     QStringLiteral("class"),    QStringLiteral("unit"),
        QStringLiteral("pack"),      QStringLiteral("endtime"),   QStringLiteral("remark"),   QStringLiteral("telephone"),
        QStringLiteral("fax"),       QStringLiteral("taskman"),   QStringLiteral("orderman"), QStringLiteral("remark1"),
        QStringLiteral("remark2"),   QStringLiteral("remark3"),   QStringLiteral("remark4")};
    // A copy by value, so changing its columns leaves the draft's own definition as it is.
    DraftTable taken = purchaseorderrows::draftTable();
    // mno is taken with the draft although the ledger list has no such column.
    taken.columns = QStringList{QStringLiteral("mno")} + ledger;
    // The whole name is matched, so unitprice is left alone and entry 12, counted from mno as 0,
    // becomes units AS unit. The ledger list must keep unit, or indexOf() gives -1.
    taken.columns.replace(taken.columns.indexOf(QStringLiteral("unit")), QStringLiteral("units AS unit"));
    return DraftFiling(db, taken, QStringLiteral("ordertable2"), ledger,
                       {PurchaseOrderDraft::successText(), PurchaseOrderDraft::failureText(),
                        PurchaseOrderDraft::missingText()});
}
